#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/housekeeping.h"
#include "game/team_money.h"
#include "media/sound_ids.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "platform/errors.h"
#include "game/mission_tables.h"
#include "game_fixture.h"
#include "hand_world.h"
#include "service_calls.h"
#include "sim/scheduler.h"
#include "ui/screen_state.h"
#include "ui/map_view.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/team_ids.h"

namespace {

// What an object's program sees each time it runs: once per sub-tick, before
// the sub-tick's event.
struct Seen {
  int32_t sync, loop, day, event, interval, drawTick;
  bool operator==(const Seen&) const = default;
};
std::vector<Seen> seen;

int32_t Watcher(OPPN*) {
  seen.push_back({int32_t(SyncCount), LoopCounter, GameTime, EventCounter, IntervalCount, fDrawTick});
  return 0;
}

OPPN* AddObject(int32_t scrny) {
  OPPN* p = AllocOppn();
  InsertOppn(OppnList, p, scrny, scrny);
  p->main_prg = PrgId::Object_prg;
  return p;
}

class Housekeeping : public ::testing::TestWithParam<int32_t> {};

TEST_P(Housekeeping, TwentyEventsMakeADayAtAnySpeed) {
  const int32_t speed = GetParam();
  FreshGame();
  PrgOverride watch(PrgId::Object_prg, Watcher);
  AddObject(10);
  seen.clear();
  GameSpeed = speed;
  const int32_t steps = 5 * 20 / speed + 3;
  for (int32_t s = 0; s < steps; s++) ::Housekeeping();
  EXPECT_EQ(SyncCount, steps);
  EXPECT_EQ(LoopCounter, steps * speed);
  ASSERT_EQ(int32_t(seen.size()), steps * speed);
  for (int32_t i = 0; i < int32_t(seen.size()); i++) {
    int32_t k = i + 1;  // sub-ticks run so far
    // Day 0 has 19 sub-ticks (events 0..18): the interval starts at 0 and the
    // day rolls when it reaches 20. Every later day runs events 0..19.
    int32_t day = k / 20, event = day == 0 ? k - 1 : k % 20;
    Seen want{i / speed + 1, k, day, event, k % 20, (i % speed) == speed - 1};
    EXPECT_EQ(seen[i], want) << "sub-tick " << k << " at speed " << speed;
  }
  EXPECT_EQ(WhereText, nullptr);
  EXPECT_EQ(CrashAction, -1);
  EXPECT_EQ(fInGameStep, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Housekeeping, ::testing::Values(1, 2, 3, 7, 20, 64));

TEST(HousekeepingStep, ASecondSpeedStepCrossesIntoANewDayBetweenItsEvents) {
  FreshGame();
  PrgOverride watch(PrgId::Object_prg, Watcher);
  AddObject(10);
  for (int i = 0; i < 18; i++) ::Housekeeping();  // 18 sub-ticks: events 0..17
  seen.clear();
  GameSpeed = 2;
  ::Housekeeping();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].day, 0);
  EXPECT_EQ(seen[0].event, 18);
  EXPECT_EQ(seen[1].day, 1);
  EXPECT_EQ(seen[1].event, 0);
  EXPECT_EQ(EventCounter, 1);
  EXPECT_EQ(CashShownDirty, 1);
}

TEST(HousekeepingStep, EventsOutsideTheTableRunNothing) {
  FreshGame();
  EventCounter = 19;
  IntervalCount = 0;
  GameTime = 4;
  // A slow day (more than 20 sub-ticks, as GTU may make it) goes past event 19.
  GTU = 66;
  for (int i = 0; i < 3; i++) ::Housekeeping();
  EXPECT_EQ(EventCounter, 22);
  EXPECT_EQ(GameTime, 4);
  GTU = 60;
  for (int32_t e : {-7, 20, 1000}) RunHousekeepingEvent(e);
  EXPECT_EQ(SubTicksPerDay(), 20);
}

// The lockstep driver runs the game steps the markers allow; a pop-up inside
// a step (here: an object's program) cannot nest another step.
int32_t Nester(OPPN*) {
  seen.push_back({int32_t(SyncCount), LoopCounter, GameTime, EventCounter, IntervalCount, fInGameStep});
  SyncStep(0);
  SyncStep(1);
  ::Housekeeping();
  return 0;
}

TEST(HousekeepingStep, TheLockstepDriverRunsStepsAndNeverNestsThem) {
  FreshGame();
  PrgOverride nest(PrgId::Object_prg, Nester);
  AddObject(10);
  seen.clear();
  AllowedSyncCount = 6;
  SyncStep(1);
  EXPECT_EQ(SyncCount, 6);
  EXPECT_EQ(LoopCounter, 6);
  ASSERT_EQ(seen.size(), 6u);
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(seen[i].sync, i + 1);
    EXPECT_EQ(seen[i].drawTick, 1);  // fInGameStep while the step runs
  }
  EXPECT_EQ(fInGameStep, 0);
}

TEST(Conditions, OneSlotPerSubTickInTurn) {
  FreshGame();
  std::vector<int32_t> slots;
  for (int i = 0; i < 15; i++) {
    slots.push_back(CondCheckCount);
    CheckConditions();
  }
  EXPECT_EQ(slots, (std::vector<int32_t>{143, 144, 145, 146, 147, 148, 149, 143, 144, 145, 146, 147, 148, 149,
                                         143}));
  // A slot number from a damaged saved game starts the turn again.
  CondCheckCount = 12345;
  CheckConditions();
  EXPECT_EQ(CondCheckCount, 144);
}

TEST(Conditions, PoliceStationOfThePlayerIsMarkedOnce) {
  FreshGame(2);
  CondCheckCount = 143;
  CheckConditions();
  EXPECT_EQ(Flags[0], 0);
  EXPECT_EQ(Flags[143], 0);
  TeamRecords[3].KindComplete[HK_POLICE] = 1;  // another team's station does not count
  CondCheckCount = 143;
  CheckConditions();
  EXPECT_EQ(Flags[0], 0);
  TeamRecords[2].KindComplete[HK_POLICE] = 1;
  CondCheckCount = 143;
  CheckConditions();
  EXPECT_EQ(Flags[0], 1);
  EXPECT_EQ(Flags[143], -1);
  Flags[0] = 0;
  CondCheckCount = 143;
  CheckConditions();
  EXPECT_EQ(Flags[0], 0);  // the slot is retired
}

// One check of a team's bankruptcy slot on a day, with its cash.
struct BankruptStep {
  int32_t day, cash;
  int32_t since;    // the stored first day + 1 after the check, 0 unset
  int32_t slot;     // the slot's flag after the check
  bool speedReset;  // SetNormalSpeed ran (the player is told)
  bool ended;       // EndGameForPlayer with ReasonBankrupt was queued
};

struct BankruptCase {
  const char* name;
  int32_t team;
  bool computer, server;
  std::vector<BankruptStep> steps;
};

void PrintTo(const BankruptCase& c, std::ostream* os) { *os << c.name; }

class Bankruptcy : public ::testing::TestWithParam<BankruptCase> {};

TEST_P(Bankruptcy, HumanTeamsAtMinus2000For121DaysAreOut) {
  const BankruptCase& c = GetParam();
  FreshGame(1, 1, 0, c.computer ? 1u << c.team : 0);
  if (!c.computer && c.team != 1) TeamInfo[c.team].Active = 1, TeamInfo[c.team].Computer = 0;
  if (!c.server) ServerNode = 1;
  int32_t slot = 145 + c.team;
  for (const BankruptStep& s : c.steps) {
    GameTime = s.day;
    TeamRecords[c.team].Cash = s.cash;
    GameSpeed = 5;
    uint32_t before = NetTeam[0].E;
    CondCheckCount = slot;
    ServiceCalls calls;
    CheckConditions();
    SCOPED_TRACE(testing::Message() << "day " << s.day << " cash " << s.cash);
    EXPECT_EQ(Flags[FlagBankruptSince + c.team], s.since);
    EXPECT_EQ(Flags[slot], s.slot);
    EXPECT_EQ(GameSpeed, s.speedReset ? 1 : 5);
    // The team is told once, with the bankruptcy warning (kind 2, its text, the TENTO5 sound).
    if (s.speedReset) {
      ASSERT_EQ(calls.messages.size(), 1u);
      const GameMsg& m = calls.messages[0].msg;
      EXPECT_EQ(m.kind, 2u);
      EXPECT_EQ(m.sender, 0);
      EXPECT_EQ(m.recipient, c.team);
      EXPECT_EQ(m.x, 0);
      EXPECT_EQ(m.y, 0);
      EXPECT_EQ(m.text, 316);
      EXPECT_EQ(m.sound, SND_TENTO5);
      EXPECT_EQ(m.picture, 0);
      EXPECT_EQ(calls.messages[0].delay, 0);
    } else {
      EXPECT_TRUE(calls.messages.empty());
    }
    std::vector<uint16_t> words;
    for (uint32_t p = before; p != NetTeam[0].E; p++) words.push_back(RingOf(0)[RingIndex(p)]);
    if (s.ended)
      EXPECT_EQ(words, (std::vector<uint16_t>{cmdEndGameForPlayer, uint16_t(c.team), ReasonBankrupt}));
    else
      EXPECT_TRUE(words.empty());
  }
  ServerNode = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bankruptcy,
    ::testing::Values(
        BankruptCase{"human at -2000: told, then out 121 days later",
                     1,
                     false,
                     true,
                     {{10, -2000, 11, 0, true, false},
                      {50, -2000, 11, 0, false, false},
                      {130, -2500, 11, 0, false, false},
                      {131, -2000, 11, -1, false, true},
                      {400, -2000, 11, -1, false, false}}},
        BankruptCase{"climbing above -2000 in between clears the count",
                     1,
                     false,
                     true,
                     {{10, -3000, 11, 0, true, false},
                      {60, -1999, 0, 0, false, false},
                      {131, -3000, 132, 0, true, false},
                      {251, -3000, 132, 0, false, false},
                      {252, -3000, 132, -1, false, true}}},
        BankruptCase{"a bankruptcy from day 0 is told once",
                     3,
                     false,
                     true,
                     {{0, -2000, 1, 0, true, false},
                      {0, -2000, 1, 0, false, false},
                      {120, -2000, 1, 0, false, false},
                      {121, -2000, 1, -1, false, true}}},
        BankruptCase{"a computer team is never bankrupt",
                     2,
                     true,
                     true,
                     {{10, -90000, 0, 0, false, false}, {500, -90000, 0, 0, false, false}}},
        BankruptCase{"only the server sends the command; every computer retires the slot",
                     1,
                     false,
                     false,
                     {{10, -2000, 11, 0, true, false}, {131, -2000, 11, -1, false, false}}}));

TEST(Conditions, TheCouncilsSlotNeverEndsAGame) {
  FreshGame();
  TeamRecords[TEAM_COUNCIL].Cash = -100000;
  for (int day = 0; day < 300; day += 50) {
    GameTime = day;
    CondCheckCount = 145;
    CheckConditions();
  }
  EXPECT_EQ(Flags[145], 0);
  EXPECT_EQ(Flags[FlagBankruptSince], 0);
}

TEST(TimedHouseStates, AClosedHouseOpensOnItsDay) {
  FreshGame();
  HOUSE* closed = AllocHouse();
  HOUSE* forever = AllocHouse();
  HouseList({closed, forever});
  closed->FLAGS2 = 0x200 | 0x8;
  closed->ReleaseDay = 3;
  forever->FLAGS2 = 0x200;  // no day set: stays closed
  std::vector<int32_t> openedOn;
  while (GameTime < 6) {
    ::Housekeeping();
    if (!(closed->FLAGS2 & 0x200) && openedOn.empty()) openedOn = {GameTime, EventCounter};
  }
  // Event 12 of day 3: the 13th event has run, EventCounter is past it.
  EXPECT_EQ(openedOn, (std::vector<int32_t>{3, 13}));
  EXPECT_EQ(closed->FLAGS2, 0x8u);
  EXPECT_EQ(closed->ReleaseDay, 0);
  EXPECT_EQ(forever->FLAGS2, 0x200u);
  pHouseList = nullptr;
}

TEST(TimedHouseStates, OnlyThePlayersOwnLetHousesAreRecentEvents) {
  struct {
    const char* name;
    int32_t team;
    uint32_t flags, flags2;
    bool event;
  } cases[] = {
      {"the player's complete let house", 2, 0x4002, 0x200000, true},
      {"another team's", 3, 0x4002, 0x200000, false},
      {"not let", 2, 0x4000, 0x200000, false},
      {"not complete", 2, 0x0002, 0x200000, false},
      {"without the mark", 2, 0x4002, 0, false},
      {"closed for a while", 2, 0x4002, 0x200200, false},
  };
  for (const auto& c : cases) {
    FreshGame(2);
    HOUSE* h = AllocHouse();
    HouseList({h});
    h->team = c.team;
    h->FLAGS = c.flags;
    h->FLAGS2 = c.flags2;
    LoopCounter = 77;
    ClearRecentEvents();
    UpdateTimedHouseStates();
    EXPECT_EQ(fEventFlash != 0, c.event) << c.name;
    EXPECT_EQ(RecentEvents[0].time, c.event ? 77 : 0) << c.name;
    pHouseList = nullptr;
  }
}

TEST(TimedHouseStates, AtMostOneRaidADayOnTheFirstHouseThePoliceWatch) {
  struct House {
    uint32_t flags, flags2;
    int32_t interest;
  };
  struct {
    const char* name;
    std::vector<House> houses;
    int raided;  // index of the raided house, -1 none
  } cases[] = {
      {"the first above 100000 in list order", {{0x4002, 0, 100001}, {0x4002, 0, 900000}}, 0},
      {"100000 itself is not enough", {{0x4002, 0, 100000}, {0x4002, 0, 100001}}, 1},
      {"only complete let houses", {{0x4000, 0, 500000}, {0x0002, 0, 500000}, {0x4002, 0, 500000}}, 2},
      {"not while closed or already raided",
       {{0x4002, 0x200, 500000}, {0x4002, 0x200000, 500000}, {0x4006, 0x8, 500000}},
       2},
      {"no house watched", {{0x4002, 0, 0}, {0x4002, 0, -5}}, -1},
  };
  for (const auto& c : cases) {
    FreshGame(2);
    std::vector<HOUSE*> houses;
    for (const House& h : c.houses) {
      HOUSE* p = AllocHouse();
      p->team = 3;
      p->FLAGS = h.flags;
      p->FLAGS2 = h.flags2;
      p->PoliceInterest = h.interest;
      houses.push_back(p);
    }
    HouseList(houses);
    for (int day = 0; day < 2; day++) {  // the limit holds per day, not per game
      ServiceCalls calls;
      UpdateTimedHouseStates();
      std::vector<HOUSE*> want;
      if (c.raided >= 0) want.push_back(houses[size_t(c.raided)]);
      EXPECT_EQ(calls.raids, want) << c.name << ", day " << day;
    }
    pHouseList = nullptr;
  }
}

// The mission's timed arrivals: on each day, one character for every row of
// the mission's section with that day, counted from the mission's start.
TEST(ScheduledArrivals, OneCharacterPerRowOfTheDay) {
  FreshGame(1, 1, 37, 0x1c);
  const int32_t first = FindTriggerSection(37);
  // The section's rows, read here from the table: word 0 the day, word 1 the slot.
  struct Row {
    int32_t index, day, slot;
  };
  std::vector<Row> rows;
  for (int32_t i = first; MissionTriggers[i] != TriggerMarker; i += TriggerRowWords)
    rows.push_back({i, MissionTriggers[i], MissionTriggers[i + 1]});
  ASSERT_GE(rows.size(), 2u);
  StartTriggers = first;
  MissionStartTime = 200;
  int32_t order[5] = {0, 1, 4, 2, 3};  // slots 2..4 play teams 4, 2 and 3
  std::memcpy(TeamOrder, order, sizeof order);
  TeamInfo[2].Active = 0;  // a team not yet in the game arrives as a new gang
  int32_t seen = 0;
  for (int32_t day = 0; day <= 20; day++) {
    GameTime = MissionStartTime + day;
    ServiceCalls calls;
    ScheduledArrivals();
    std::vector<Row> due;
    for (const Row& r : rows)
      if (r.day == day) due.push_back(r);
    ASSERT_EQ(calls.characters.size(), due.size()) << "day " << day;
    for (size_t k = 0; k < due.size(); k++) {
      const CreatedCharacter& ch = calls.characters[k];
      int32_t team = order[due[k].slot];
      EXPECT_EQ(ch.team, team) << "day " << day;
      EXPECT_EQ(ch.role, team == 2 ? ActRole::NewGang : ActRole::Reinforcement) << "day " << day;
      EXPECT_EQ(ch.oppn.taskcount, due[k].index) << "the row is found again by its index";
    }
    seen += int32_t(due.size());
  }
  EXPECT_EQ(seen, int32_t(rows.size()));
  // A day counts from the mission's start, not from the game's.
  GameTime = rows[0].day;
  {
    ServiceCalls calls;
    ScheduledArrivals();
    EXPECT_TRUE(calls.characters.empty());
  }
  // Network games have no timed arrivals.
  fNetworkGame = 1;
  GameTime = MissionStartTime + rows[0].day;
  {
    ServiceCalls calls;
    ScheduledArrivals();
    EXPECT_TRUE(calls.characters.empty());
  }
  fNetworkGame = 0;
}

// A small world of moving, spawning and dying objects that spend money: all
// of it driven by Random through the real game step.
int32_t Wanderer(OPPN* p) {
  p->xpos += int32_t(Random(33)) - 16;
  p->ypos += int32_t(Random(33)) - 16;
  p->scrny = (p->xpos + p->ypos) >> 1;
  uint32_t roll = Random(100);
  if (roll < 3 && OppnFreeCount > 40) {
    OPPN* c = AllocOppn();
    InsertOppn(p, c, p->xpos, p->ypos);
    c->main_prg = PrgId::Object_prg;
  } else if (roll < 5) {
    KillOppn(p);
    return 0;
  } else if (roll < 20) {
    SpendMoney(int32_t(Random(5000)), 1 + int32_t(Random(4)), int32_t(Random(16)));
  }
  return 0;
}

struct WorldImage {
  std::vector<uint8_t> oppns, teams, flags;
  uint32_t seed;
  int32_t day, loop;
  bool operator==(const WorldImage&) const = default;
};

WorldImage RunWorld(uint32_t seed, int32_t days) {
  FreshGame(1, 1, 0, 0x1c);
  PrgOverride wander(PrgId::Object_prg, Wanderer);
  RndSeed = seed;
  for (int i = 0; i < 30; i++) AddObject(int32_t(Random(2000)));
  AllowedSyncCount = 1 << 30;
  GameSpeed = 3;
  while (GameTime < days) ::Housekeeping();
  WorldImage w;
  auto bytes = [](const void* p, size_t n) {
    auto b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
  };
  w.oppns = bytes(OppnArea, sizeof *OppnArea);
  w.teams = bytes(TeamRecords, sizeof(TeamData) * TeamRecordCount);
  w.flags = bytes(Flags, sizeof Flags);
  w.seed = RndSeed;
  w.day = GameTime;
  w.loop = LoopCounter;
  return w;
}

TEST(Determinism, TwoWorldsFromTheSameSeedAreIdenticalAfterNDays) {
  WorldImage a = RunWorld(4242, 12);
  WorldImage b = RunWorld(4242, 12);
  EXPECT_EQ(a.day, 12);
  EXPECT_TRUE(a == b);
  WorldImage c = RunWorld(4243, 12);
  EXPECT_FALSE(a.oppns == c.oppns);  // the seed matters, so the comparison can fail
}

}  // namespace
