// The character program: list control, waits, recoil, blows, and walkers on
// a generated chapter map.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "kept_types_fixture.h"
#include "game/housekeeping.h"
#include "net/lockstep.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/intelligence.h"
#include "sim/movement.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/tasks.h"
#include "support/fatal_catch.h"
#include "support/walker_world.h"
#include "world/map_file.h"
#include "world/pools.h"

namespace {

class Character : public KeptTypesWorld {
 protected:
  void SetUp() override {
    KeptTypesWorld::SetUp();
    SetWalkerType();
    // Starts well above zero so that the tests can set times in the past, such as LoopCounter -
    // 100 = 900, without going negative.
    LoopCounter = 1000;
  }
};

// The word index of a list position in the table.
int32_t Word(const uint32_t* p) { return p ? int32_t(ActListPos(p) / 4) : -1; }

// Each case puts a fresh character on one subaction of a real list, dispatches it once and looks
// at where the list position ends up. The expected positions are tied to the layout of the lists,
// so inserting a word into one of them shifts the numbers here.
TEST_F(Character, ListControlReadsItsOperandsAndMovesThePosition) {
  struct Case {
    const char* what;
    uint32_t list;   // a list of the table
    int32_t at;      // word of the subaction in it
    std::function<void(OPPN*)> before;
    // Counts the subaction word and its operands: satSetTask at word 0 takes one operand and ends
    // at 2. Jumps may go backwards, and a change to another list is written as the distance
    // between the two lists in words.
    int32_t after;   // word of the position afterwards, relative to the list
    // What the handler leaves in its again argument, and whether it sets fetchNext to 1 to ask for
    // the next subaction.
    bool again, done;
    std::function<void(OPPN*)> check;
  };
  auto none = [](OPPN*) {};
  // The two satRepeatTill cases sit on either side of the limit: 99 ticks after the start the
  // position goes back to word 5, the satDummy, and at 100 it moves on to word 9.
  const Case cases[] = {
      {"satSetLoop", alToHQ, 4, none, 5, true, true,
       [](OPPN* p) { EXPECT_EQ(Word(p->subactionLoop), int32_t(alToHQ / 4) + 5); }},
      {"satRepeatTill while waiting", alToHQ, 6, [](OPPN* p) { p->activitycount = LoopCounter - 99; }, 5, true,
       true, none},
      {"satRepeatTill when the time is up", alToHQ, 6, [](OPPN* p) { p->activitycount = LoopCounter - 100; }, 9,
       true, true, none},
      {"satStartTime", alToHQ, 3, none, 4, true, true, [](OPPN* p) { EXPECT_EQ(p->activitycount, LoopCounter); }},
      {"satDummy ends the tick", alToHQ, 5, none, 6, false, true, none},
      {"satJump", alPatrol, 9, none, 5, true, true, none},
      {"satUntilFlag without the flag", alCarriedOff, 1, none, 0, true, true, none},
      {"satUntilFlag with the flag", alCarriedOff, 1, [](OPPN* p) { p->sqf_gp0 = 1; }, 3, true, true, none},
      {"satSetTask", alBackToPatrol, 0, none, 2, true, true, [](OPPN* p) { EXPECT_EQ(p->task, tkPatrol); }},
      {"satResetMoveSpeed", alBackToPatrol, 2, [](OPPN* p) { SetMoveSpeed(p, 9, 9); }, 3, true, true,
       [](OPPN* p) { EXPECT_EQ(p->movespeed, 4); }},
      {"satNewActLst", alBackToPatrol, 3, none, int32_t(alPatrol / 4) - int32_t(alBackToPatrol / 4), true, true,
       [](OPPN* p) { EXPECT_EQ(Word(p->subactionLoop), int32_t(alPatrol / 4)); }},
      {"satInitAction", alUndesIdle3, 2, none, 4, true, true, none},
      {"satCall", alFollower, 2, none, 4, true, true, none},
      {"satPerformSeq starts its script", alWorkAtHouse, 2, none, 4, false, false,
       [](OPPN* p) { EXPECT_NE(p->seq_ptr.get(), nullptr); }},
      {"satWaitTrigger clears the trigger", alUndesIdle1, 2, [](OPPN* p) { p->sqf_trigger = 1; }, 3, false, false,
       [](OPPN* p) { EXPECT_EQ(p->sqf_trigger, 0); }},
      {"sat2Delay", alNewGang, 1, none, 3, false, false,
       [](OPPN* p) { EXPECT_EQ(p->activitycount, LoopCounter + 10); }},
      {"satFinish resumes an interrupted task", alAttackPerson, 2,
       [](OPPN* p) {
         // An interrupted task is one whose list is kept in savsubactionLoop; finishing must go
         // back to it and clear both flags.
         p->savsubactionLoop = ActListAt(alStand);
         p->sqf_interrupted = 1;
         p->sqf_noresponse = 1;
       },
       int32_t(alStand / 4) - int32_t(alAttackPerson / 4), true, true,
       [](OPPN* p) {
         EXPECT_EQ(p->sqf_interrupted, 0);
         EXPECT_EQ(p->sqf_noresponse, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPPN* p = CreateChar(1, ctWorker, 100, 100);
    const uint32_t* list = ActListAt(c.list);
    p->subaction = int32_t(list[c.at]);
    // The position already stands behind the subaction word, because the handler reads its
    // operands from there.
    p->subactionList = list + c.at + 1;
    p->newSubaction = 1;
    // Cleared first, so that a 1 found after the dispatch can only come from the handler.
    p->fetchNext = 0;
    c.before(p);
    bool again = false;
    DispatchSat(p, uint32_t(p->subaction), again);
    // List names are byte offsets into the table and Word counts in words of four bytes, hence the
    // division.
    EXPECT_EQ(Word(p->subactionList) - int32_t(c.list / 4), c.after);
    EXPECT_EQ(again, c.again);
    EXPECT_EQ(p->fetchNext == 1, c.done);
    c.check(p);
  }
}

// An operand below the expected number range must stop the program with a fatal text instead of
// being used as an index or a task.
TEST_F(Character, NegativeNumberOperandsStop) {
  OPPN* p = CreateChar(1, ctWorker, 100, 100);
  static uint32_t* words = ArenaNew<uint32_t>(2, "bad operand");
  words[0] = 5;  // below ActNumber
  p->subactionList = words;
  p->newSubaction = 1;
  bool again = false;
  EXPECT_EQ(FatalTextOf([&] { DispatchSat(p, satInitAction, again); }), "Illegal Action in Action List");
  // Back to the same operand, since the first dispatch may have read past it.
  p->subactionList = words;
  EXPECT_EQ(FatalTextOf([&] { DispatchSat(p, satSetTask, again); }), "Illegal Task in Action List");
}

// A list that waits: satStartTime, satSetLoop, satDummy, satRepeatTill #100.
TEST_F(Character, RepeatTillKeepsTheCharacterOnItsWaitForAHundredTicks) {
  OPPN* p = CreateChar(1, ctWorker, 100, 100);
  // Twelve bytes into the list is word 3, the satStartTime, so the wait is timed from the first
  // run.
  StartTask(p, tkWork, ActListAt(alToHQ + 12));
  int32_t waiting = 0;
  for (int32_t tick = 0; tick < 300; tick++, LoopCounter++) {
    Intelligence_prg(p);
    // Counted after each run, so a tick counts as waiting when the run ended on satDummy. The 300
    // ticks leave ample room for the list to run out after the wait.
    waiting += p->subaction == satDummy;
  }
  EXPECT_EQ(waiting, 100);
  EXPECT_EQ(p->subaction, satNone);
}

// The flag and the aggressor are set by hand in place of a real blow. One run must turn them into
// a hit-back task aimed at the aggressor and clear the aggressor field.
TEST_F(Character, ABlowIsSeenOnlyInTheNextRun) {
  OPPN* p = CreateChar(1, ctWorker, 100, 100);
  OPPN* a = CreateChar(2, ctWorker, 900, 100);  // far off: the answer is a long walk
  p->flags |= 0x8;
  p->aggressor = a;
  Intelligence_prg(p);
  EXPECT_EQ(p->task, tkHitBack);
  EXPECT_EQ(p->destOppn.get(), a);
  EXPECT_EQ(p->aggressor.get(), nullptr);
  // Without an aggressor nothing new is started.
  StartTask(p, tkWork, ActListAt(alStand));
  Intelligence_prg(p);
  EXPECT_EQ(p->task, tkWork);
}

// Recoiling, a character's subactions stand still, but its walk goes on.
TEST_F(Character, RecoilFreezesSubactionsButNotTheWalk) {
  // One byte for each cell of a map 16 cells wide and 4 high. A cell is 16 units across, so cell 1
  // has its middle at 1 * 16 + 8 = 24.
  std::vector<uint8_t> cells(size_t(16 * 4), 0x11);
  uint8_t* saved = Cold;
  const int32_t w = MapWidth, h = MapHeight;
  Cold = cells.data();
  MapWidth = 16;
  MapHeight = 4;
  OPPN* p = CreateChar(1, ctWorker, 1 * 16 + 8, 1 * 16 + 8);
  StartTask(p, tkWork, ActListAt(alWalk));
  // Cell 14 is 208 units away, far enough that five runs do not finish the walk.
  p->DestnX = 14 * 16 + 8;
  p->DestnY = 1 * 16 + 8;
  Intelligence_prg(p);
  ASSERT_EQ(p->subaction, satMoveRoad);
  p->sqf_recoil = 1;
  p->fetchNext = 1;  // a fetch is due, but must wait
  const int32_t x = p->xpos;
  const uint32_t* at = p->subactionList;
  for (int32_t i = 0; i < 5; i++) Intelligence_prg(p);
  EXPECT_GT(p->xpos, x);
  EXPECT_EQ(p->subaction, satMoveRoad);
  EXPECT_EQ(p->subactionList.get(), at);
  EXPECT_EQ(p->fetchNext, 1);
  p->sqf_recoil = 0;
  // With the recoil over, the fetch that was held back takes place, and the list moves on past
  // satMoveRoad.
  Intelligence_prg(p);
  EXPECT_EQ(p->subaction, satStop);  // the walk was done: satSetLoop and satStop have run
  Cold = saved;
  MapWidth = w;
  MapHeight = h;
}

// Characters leave a house one at a time, 5 to 14 ticks apart.
TEST_F(Character, LeavingAHouseWaitsForTheOneBefore) {
  HOUSE* h = ArenaNew<HOUSE>(1, "test house");
  h->cornerx = h->cornery = 4;
  h->doorx = 5, h->doory = 4;
  // A leaving time already in the past, so the first man has nobody to wait for.
  h->leavetime = LoopCounter - 100;
  std::vector<OPPN*> men;
  for (int i = 0; i < 3; i++) {
    OPPN* p = CreateChar(1, ctWorker, 0, 0);
    p->currSite = h;
    p->sqf_inhouse = 1;
    StartTask(p, tkWork, ActListAt(alWalk));
    men.push_back(p);
  }
  std::vector<int32_t> left;
  // Three men make two gaps of at most 14 ticks, so 60 ticks are enough for all of them to get
  // out.
  for (int32_t tick = 0; tick < 60; tick++, LoopCounter++)
    for (OPPN* p : men) {
      // Read before the run, so that the change from inside to outside gives the exact tick of
      // leaving.
      const bool in = p->sqf_inhouse;
      Intelligence_prg(p);
      if (in && !p->sqf_inhouse) left.push_back(LoopCounter);
    }
  ASSERT_EQ(left.size(), 3u);
  for (size_t i = 1; i < left.size(); i++) {
    EXPECT_GE(left[i] - left[i - 1], 5);
    EXPECT_LE(left[i] - left[i - 1], 14);
  }
}

// --- walkers on a generated chapter map ---------------------------------------------

class Walkers : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetWalkerType changes the global table, so the whole of it is copied here and put back in
    // TearDown.
    std::memcpy(saved_, CharTypes, sizeof saved_);
    SetWalkerType();
  }
  void TearDown() override {
    FreeMapData();
    std::memcpy(CharTypes, saved_, sizeof saved_);
  }
  CharType saved_[CharTypeCount];
};

// An FNV-1a style hash over the raw bytes of the characters in chain order, followed by the random
// seed. Any differing field or a different order changes the result, and the seed shows up an
// extra random draw even before it has moved anybody.
uint64_t WorldChecksum() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* d, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(d);
    for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
  };
  for (OPPN* p = OppnList; p; p = p->next) mix(p, sizeof *p);
  const uint32_t seed = RndSeed;
  mix(&seed, sizeof seed);
  return h;
}

// Loads the map, sets the seeds and runs the walkers for the given ticks. It returns the checksum
// of the end state and stores in moved how many men ended up somewhere other than their start.
uint64_t RunWalkers(int32_t ticks, int32_t* moved) {
  auto streets = LoadWalkerMap(11);
  StreetPicker pick{streets, 99};
  RndSeed = 4242;
  auto men = AddWalkers(100, pick);
  std::vector<int32_t> start;
  // Packs both coordinates into one number for a single comparison: x 200 and y 100 give 13107300.
  // This needs y below 65536.
  for (OPPN* p : men) start.push_back(p->xpos * 65536 + p->ypos);
  for (int32_t t = 0; t < ticks; t++) {
    LoopCounter++;
    ProcessNME();
    // Every 500 ticks the men who have arrived get a new destination. They draw from one shared
    // picker in order, so a single difference in arrivals would change the destinations of those
    // after it.
    if (t % 500 == 499)
      for (OPPN* p : men)
        if (Arrived(p)) SendWalker(p, pick.Next());
  }
  *moved = 0;
  for (size_t i = 0; i < men.size(); i++) *moved += start[i] != men[i]->xpos * 65536 + men[i]->ypos;
  return WorldChecksum();
}

TEST_F(Walkers, TwoWorldsOfAHundredWalkersStayIdentical) {
  int32_t movedA, movedB;
  const uint64_t a = RunWalkers(10000, &movedA);
  const uint64_t b = RunWalkers(10000, &movedB);
  EXPECT_EQ(a, b);
  // Two worlds in which nobody walks would match as well, so most of the men must have moved.
  EXPECT_GT(movedA, 90);
  EXPECT_EQ(movedA, movedB);
}

// Sent along the streets of the map, Workers reach the cells StartTask gave
// them, through the real game step, and never stand where nobody may walk.
TEST_F(Walkers, WalkTheStreetsToTheirDestinations) {
  auto streets = LoadWalkerMap(11);
  StreetPicker pick{streets, 7};
  auto men = AddWalkers(40, pick);
  std::vector<std::pair<int32_t, int32_t>> dest;
  // Noted at the start, because a walker's own destination fields may change once it goes on to
  // something else.
  for (OPPN* p : men) dest.push_back({p->DestnX, p->DestnY});
  std::vector<bool> reached(men.size(), false);
  int32_t offGround = 0;
  for (int32_t step = 0; step < 6000; step++) {
    AllowedSyncCount = SyncCount + 1;
    SyncStep(1);
    for (size_t i = 0; i < men.size(); i++) {
      OPPN* p = men[i];
      // Shifting by 4 turns units into cells, so 232 becomes 14. A cell with none of the bits in
      // 0x13 counts as forbidden ground, checked for each man after each step.
      offGround += !(ColdAt(p->xpos >> 4, p->ypos >> 4) & 0x13);
      // Once reached stays reached, even if the man walks on. Being less than one step away on
      // both axes is enough: at speed 4, 3 units off counts and 4 does not.
      reached[i] = reached[i] || (std::abs(p->xpos - dest[i].first) < p->movespeed &&
                                  std::abs(p->ypos - dest[i].second) < p->movespeed);
    }
  }
  int32_t arrived = 0;
  for (size_t i = 0; i < men.size(); i++) {
    arrived += reached[i];
    // Adds a failure without ending the test, so all the men who did not get there are listed with
    // their cells.
    if (!reached[i])
      ADD_FAILURE() << "a walker from team " << men[i]->teamno << " at " << (men[i]->xpos >> 4) << ","
                    << (men[i]->ypos >> 4) << " never reached " << (dest[i].first >> 4) << "," << (dest[i].second >> 4);
  }
  EXPECT_EQ(offGround, 0);
  EXPECT_EQ(arrived, int32_t(men.size()));
}

}  // namespace
