/*
 * Calls the handlers of the undesirables' acts directly on hand-made houses, people and blocks,
 * without running the game step, and checks what one call leaves behind. The fixture fixes the day
 * at 500, so a 500 found in a house or block field is the stamp of the handler that ran. RunSat
 * plays a handler's first pass, and its result tells whether the man may move on; later passes
 * call the handler itself and read fetchNext. Acts that are undone are tested as pairs, since the
 * second handler relies on what the first stored in the man, his target or the block.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game_fixture.h"
#include "hand_world.h"
#include "platform/game_constants.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/intelligence.h"
#include "sim/sat_cases.h"
#include "sim/undes_acts.h"
#include "support/fatal_catch.h"
#include "world/arena.h"
#include "world/fence_type_ids.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"

namespace {

// Gives each test a fresh game and a small block table. Other globals a test changes, such as the
// council's HQ or LevelNo, are not put back here, so the test has to do that itself.
class UndesActsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshGame(1);
    GameTime = 500;
    // Four records are allocated but three counted: index 3 is real memory past the valid range,
    // so a handler that ignores the count leaves a visible mark there.
    HBlkList = ArenaNew<HBlk>(4, "test blocks");
    HBlkCount = 3;
  }
  void TearDown() override {
    pHouseList = nullptr;
    HBlkList = nullptr;
    HBlkCount = 0;
  }
};

// Every act has its lists, and every act list ends by going home.
TEST_F(UndesActsTest, EveryActHasItsListsAndGoesHomeAtTheEnd) {
  for (int32_t i = 0; i < UndesActCount; i++) {
    SCOPED_TRACE(UndesActs[i].name);
    const UndesAct& a = UndesActs[i];
    ASSERT_NE(a.actList.get(), nullptr);
    ASSERT_NE(a.abodeList.get(), nullptr);
    ASSERT_NE(a.abortList.get(), nullptr);
    ASSERT_NE(a.arrestList.get(), nullptr);
    EXPECT_EQ(a.actTask, i == ACT_PRIEST5_FREE ? 2 : 0);
    // Comparing the two conditions checks both directions: this act must have no flic, and the
    // others must have one.
    EXPECT_EQ(a.flic == nullptr, i == ACT_GHOST4_INVIS);
    // Follow the list (and the lists it hands on to) to its end.
    const uint32_t* w = reinterpret_cast<const uint32_t*>(a.actList.get());
    bool home = false;
    // The step limit keeps lists that hand on to each other in a circle from hanging the test.
    for (int32_t steps = 0; steps < 200 && w && *w != satNone; steps++) {
      if (*w == satGoHome) home = true;
      if (*w == satNewActLst) {
        // The word after satNewActLst names the next list. The walk restarts there, so the usual
        // advance must be skipped.
        w = ActListOperand(w[1]);
        continue;
      }
      // A step is its own word plus its operands: with two operands the next step lies three words
      // on. A wrong operand count would make the walk read operands as steps.
      w += 1 + OperandsOf(*w).count;
    }
    EXPECT_TRUE(home);
    // The arrest lists end in the police cage.
    const uint32_t* r = reinterpret_cast<const uint32_t*>(a.arrestList.get());
    bool caged = false;
    for (int32_t steps = 0; steps < 50 && r && *r != satNone; steps++) {
      if (*r == satCagePerson) caged = true;
      if (*r == satNewActLst) {
        r = ActListOperand(r[1]);
        continue;
      }
      r += 1 + OperandsOf(*r).count;
    }
    EXPECT_TRUE(caged);
  }
}

// A Hoods act from an abode: five Hoods, the leader first in the object list,
// each counted inside once, chained in creation order.
TEST_F(UndesActsTest, AHoodsActMakesAGangOfFive) {
  HOUSE* abode = MakeHouse(2, HK_HOODS);
  abode->forename = 7;
  abode->surname = 9;
  OPPN* l = StartUndesAct(abode, ACT_HOOD1_EXTORT);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(OppnList->next.get(), l) << "the leader runs first";
  EXPECT_EQ(abode->teampresent[2], 5);
  EXPECT_EQ(abode->tenantOppn.get(), l);
  EXPECT_EQ(l->leader.get(), l);
  int32_t n = 0;
  // The gang hangs on the worker links, from the leader to the last man, whose link is null; the
  // count of 5 must agree with the abode's teampresent.
  for (OPPN* m = l; m; m = m->worker, n++) {
    EXPECT_EQ(m->oppntype, ctHoods);
    EXPECT_EQ(m->leader.get(), l);
    EXPECT_EQ(m->actioncode, ACT_HOOD1_EXTORT);
    EXPECT_EQ(m->owner.get(), abode);
    EXPECT_EQ(m->sqf_inhouse, 1);
    EXPECT_EQ(m->forename, 7);
    if (m != l) { EXPECT_EQ(m->subactionLoop.get(), ActListAt(alFollower)); }
  }
  EXPECT_EQ(n, 5);
  // Started from an abode, the leader begins on the act's abodeList; one spawned from the town
  // hall begins on its actList instead.
  EXPECT_EQ(l->subactionLoop.get(), reinterpret_cast<const uint32_t*>(UndesActs[ACT_HOOD1_EXTORT].abodeList.get()));
}

// A council undesirable from the town hall, sent at a target; none without a town hall.
TEST_F(UndesActsTest, ACouncilUndesirableComesFromTheTownHall) {
  HOUSE* target = MakeHouse(1, HK_DINER1, 30, 30);
  EXPECT_EQ(SpawnUndesAct(ACT_GHOST1_HAUNT, target, 0), nullptr);
  HOUSE* hall = MakeHouse(0, HK_TOWNHALL);
  TeamRecords[0].HQ = hall;
  OPPN* g = SpawnUndesAct(ACT_GHOST1_HAUNT, target, 0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->teamno, 0);
  EXPECT_EQ(g->targetSite.get(), target);
  // No abode sent it, so it has no owner, though it starts inside the hall and is counted there.
  EXPECT_EQ(g->owner.get(), nullptr);
  EXPECT_EQ(g->currSite.get(), hall);
  EXPECT_EQ(hall->teampresent[0], 1);
  EXPECT_EQ(g->subactionLoop.get(), reinterpret_cast<const uint32_t*>(UndesActs[ACT_GHOST1_HAUNT].actList.get()));
  EXPECT_EQ(SpawnUndesAct(UndesActCount, target, 0), nullptr) << "an act past the table";
  // The fixture does not clear the HQ, and this house belongs to this test's world.
  TeamRecords[0].HQ = nullptr;
}

// Arson: cut to 30 %, then 2 % a call, then the fire starts once and the loop
// ends at once: the arsonist goes straight on to the loop's end.
TEST_F(UndesActsTest, ArsonByTheHouseStrength) {
  // An odd value, so that 77 in ExtraDamage can have come from nowhere else.
  ArsonDamage = 77;
  struct Case {
    const char* name;
    int32_t htk, pending;
    int32_t htkAfter, pendingAfter;
    bool loopEnds;
  } cases[] = {
      {"full strength: cut to 30 %", 1000, 0, 300, 0, false},
      {"29 %: 2 % less", 290, 0, 270, 0, false},
      {"4 %: the fire starts", 40, 0, 40, 77, true},
      {"4 % with fire pending: unchanged", 40, 5, 40, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HOUSE* h = MakeHouse(1, HK_DINER1);
    h->hblk = 1;
    h->HTK = c.htk;
    h->ExtraDamage = c.pending;
    OPPN* p = CreateChar(0, ctHoods, 100, 100);
    p->targetSite = h;
    LoopCounter = 10000;
    // The loop has just begun by this clock. Ending it early shows as a start set back by 5000,
    // from 10000 to 5000.
    p->activitycount = LoopCounter;
    const uint32_t* after = ActListAt(alActArson);  // the act list just past its satArson word
    while (*after != satArson) after++;
    after++;
    p->subactionList = after;
    RunSat(SatArson, p);
    EXPECT_EQ(h->HTK, c.htkAfter);
    EXPECT_EQ(h->ExtraDamage, c.pendingAfter);
    EXPECT_EQ(h->Intimidate, 500);
    EXPECT_EQ(HBlkList[1].LastEvent, 500);
    EXPECT_EQ(p->activitycount == LoopCounter - 5000, c.loopEnds);
    if (c.loopEnds) {
      EXPECT_EQ(*p->subactionList.get(), uint32_t(satRepeatTill)) << "next: the loop's end";
    } else {
      EXPECT_EQ(p->subactionList.get(), after) << "next: about the plot";
    }
  }
}

// A tenth of the full 1000 is 100, so the first call can take no more than 50 from 150, and the
// second finds the house at the floor and takes nothing.
TEST_F(UndesActsTest, IgnitingNeverTakesAHouseBelowATenth) {
  HOUSE* h = MakeHouse(1, HK_DINER1);
  h->HTK = 150;
  HouseKinds[HK_BOOZE1].htkown = HouseKinds[HK_BOOZE1].htkforeign = 1000;
  OPPN* p = CreateChar(0, ctSabot, 100, 100);
  p->targetSite = h;
  RunSat(SatIgniteHouse, p);
  EXPECT_EQ(h->HTK, 100);
  RunSat(SatIgniteHouse, p);
  EXPECT_EQ(h->HTK, 100);
}

// Block indices come from commands: out of range they do nothing; block 0 is
// annoyed and calmed like any other.
TEST_F(UndesActsTest, AnnoyingABlockChecksTheIndex) {
  OPPN* p = CreateChar(0, ctHoods, 100, 100);
  for (int32_t b : {0, 2}) {
    SCOPED_TRACE(b);
    // The annoy and infest handlers read the block's index from taskcount.
    p->taskcount = b;
    RunSat(SatAnnoyBlock, p);
    EXPECT_NE(HBlkList[b].BlkFlags & 2u, 0u);
    EXPECT_EQ(HBlkList[b].LastEvent, 500);
    RunSat(SatUnAnnoyBlock, p);
    EXPECT_EQ(HBlkList[b].BlkFlags & 2u, 0u);
  }
  // One below the range, the first index past the count, and one far beyond the table.
  for (int32_t b : {-1, 3, 1 << 20}) {
    p->taskcount = b;
    EXPECT_TRUE(RunSat(SatAnnoyBlock, p));
    EXPECT_TRUE(RunSat(SatInfestBlock, p)) << "an infestation of no block ends at once";
  }
  EXPECT_EQ(HBlkList[3].BlkFlags, 0u) << "the record past the count is untouched";
}

// The infestation waits until the block's infestation day is cleared.
TEST_F(UndesActsTest, AnInfestationLastsUntilTheBlockIsClear) {
  OPPN* p = CreateChar(0, ctGhost, 120, 140);
  // Set beforehand to show that the infestation clears this bit while it lasts and sets it again
  // at the end.
  p->flags |= 1;
  p->taskcount = 1;
  EXPECT_FALSE(RunSat(SatInfestBlock, p));
  EXPECT_EQ(HBlkList[1].HauntTime, 500);
  EXPECT_EQ(HBlkList[1].HauntX, 120);
  EXPECT_EQ(p->flags & 1u, 0u);
  bool again = false;
  SatInfestBlock(p, again);
  EXPECT_EQ(p->fetchNext, 0) << "still waiting";
  // Stands in for whatever ends the infestation: the handler waits on this field, not on a timer
  // of its own.
  HBlkList[1].HauntTime = 0;
  SatInfestBlock(p, again);
  EXPECT_EQ(p->fetchNext, 1);
  EXPECT_NE(p->flags & 1u, 0u);
}

// The hooker's dancer: nothing in the first 51 ticks, then the nearest within 200.
TEST_F(UndesActsTest, ADancerIsFoundAfterFiftyOneTicksWithin200) {
  for (int32_t dist : {150, 250}) {
    SCOPED_TRACE(dist);
    // A new world for each distance, so the man of the first case cannot be found in the second.
    FreshGame(1);
    OPPN* hk = CreateChar(0, ctHooker, 1000, 1000);
    OPPN* man = CreateChar(2, ctWorker, 1000 + dist, 1000);
    man->htk = 10;
    ASSERT_NE(man->flags & 0x80, 0u);
    hk->newSubaction = 1;
    hk->fetchNext = 0;
    bool again = false;
    int32_t ticks = 0;
    while (hk->fetchNext == 0 && ticks < 100) {
      SatFindDancer(hk, again);
      ticks++;
      if (ticks <= 51) { EXPECT_NE(man->subactionLoop.get(), ActListAt(alUndesIdle3)); }
    }
    // The search ends on tick 52 whether or not somebody is near enough, so a hooker without a
    // dancer is not held up.
    EXPECT_EQ(ticks, 52);
    EXPECT_EQ(man->destOppn.get() == hk, dist < 200);
  }
}

TEST_F(UndesActsTest, PicketMaraudHauntAndPartyAreUndone) {
  HOUSE* h = MakeHouse(1, HK_DINER1);
  OPPN* p = CreateChar(0, ctBruto, 100, 100);
  p->targetSite = h;
  // A living bystander at the target, there to be frightened off by the marauding.
  OPPN* by = CreateChar(1, ctWorker, 100, 100);
  by->htk = 10;
  by->currSite = h;
  RunSat(SatPicket, p);
  EXPECT_EQ(h->Picket, 500);
  EXPECT_EQ(p->sqf_hostile, 1);
  RunSat(SatUnPicket, p);
  EXPECT_EQ(h->Picket, 0);
  EXPECT_EQ(p->sqf_hostile, 0);
  RunSat(SatMaraud, p);
  EXPECT_NE(h->FLAGS & HF_MARAUDED, 0u);
  EXPECT_EQ(by->subactionLoop.get(), ActListAt(alFleeHome)) << "bystanders flee";
  RunSat(SatUnMaraud, p);
  EXPECT_EQ(h->FLAGS & HF_MARAUDED, 0u);
  // For the haunting and the party the man is placed inside the house.
  p->currSite = h;
  p->sqf_inhouse = 1;
  h->FLAGS |= HF_HAUNTED;
  h->groundmark = -1;
  h->PartyStart = 9;
  RunSat(SatUnHaunt, p);
  RunSat(SatUnParty, p);
  EXPECT_EQ(h->FLAGS & HF_HAUNTED, 0u);
  EXPECT_EQ(h->groundmark, 0);
  EXPECT_EQ(h->PartyStart, 0);
  // Without a target the clean-up passes quietly, while starting to maraud is a fatal error that
  // names the missing field.
  p->targetSite = nullptr;
  EXPECT_TRUE(RunSat(SatUnMaraud, p)) << "no target: nothing";
  EXPECT_EQ(FatalTextOf([&] { RunSat(SatMaraud, p); }).find("targetSite in satMaraud") != std::string::npos, true);
}

TEST_F(UndesActsTest, TakingOverAndFences) {
  HOUSE* council = MakeHouse(0, HK_DINER1);
  OPPN* g = CreateChar(2, ctGangster, 100, 100);
  g->targetSite = council;
  TakeOverHouse(g);
  EXPECT_EQ(council->team, 0) << "a council house is not taken";
  HOUSE* own = MakeHouse(2, HK_DINER1);
  OPPN* w = CreateChar(2, ctWorker, 100, 100);
  // A marker: the refusal must leave the destination as it was.
  w->DestnX = 5;
  EXPECT_FALSE(ChooseFencePosn(w, own)) << "a builder does not break its own fence";
  EXPECT_EQ(w->DestnX, 5);
  own->fence = 3;
  w->targetSite = own;
  DestroyFence(w);
  EXPECT_EQ(own->fence, FENCE_BROKEN);
}

// Possession: the victim changes team for the time, then goes back.
TEST_F(UndesActsTest, APossessedVictimChangesTeamAndComesBack) {
  OPPN* ghost = CreateChar(0, ctGhost, 100, 100);
  OPPN* v = CreateChar(3, ctGangster, 200, 200);
  v->htk = 10;
  SetDestOppn(ghost, v);
  EXPECT_FALSE(RunSat(SatPossessPerson, ghost));
  EXPECT_EQ(v->teamno, 0);
  EXPECT_NE(v->flags & 0x200000, 0u);
  // The ghost keeps the victim's old team in taskcount, and the release takes it from there.
  // Overwriting it during the possession would send the victim back to the wrong team.
  EXPECT_EQ(ghost->taskcount, 3);
  EXPECT_EQ(ghost->count, 6000);
  bool again = false;
  ghost->fetchNext = 0;
  SatPossessPerson(ghost, again);
  EXPECT_EQ(ghost->xpos, 202) << "follows the victim";
  EXPECT_EQ(ghost->fetchNext, 0);
  v->htk = 0;  // the victim dies: the possession ends
  SatPossessPerson(ghost, again);
  EXPECT_EQ(ghost->fetchNext, 1);
  // Alive again, so that the release is checked on a living victim.
  v->htk = 10;
  RunSat(SatUnPossessOther, ghost);
  EXPECT_EQ(v->teamno, 3);
  EXPECT_EQ(v->flags & 0x200000, 0u);
  EXPECT_EQ(ghost->destOppn.get(), nullptr);
  // An already possessed victim is left alone.
  OPPN* w = CreateChar(3, ctGangster, 200, 200);
  w->htk = 10;
  // This bit marks a possessed person. A second possession would record the borrowed team as the
  // old one, so the handler passes on at once and changes nothing.
  w->flags |= 0x200000;
  SetDestOppn(ghost, w);
  EXPECT_TRUE(RunSat(SatPossessPerson, ghost));
  EXPECT_EQ(w->teamno, 3);
}

}  // namespace

namespace {

// Mission 40's objective flag 132: a Gangster of designated team 2 (slot 3)
// possessed by a ghost; a possessed man of another team leaves it clear.
TEST_F(UndesActsTest, MissionFortyMarksThePossessionOfTheSecondTeamsGangster) {
  struct Case {
    const char* name;
    int32_t level, victimTeam, victimType;
    int32_t flag;
  };
  // Each case after the first changes one thing, the slot, the type or the mission, and that alone
  // must keep the flag clear.
  const Case cases[] = {
      {"slot 3's gangster", 40, 3, ctGangster, 1},
      {"slot 2's gangster", 40, 2, ctGangster, 0},
      {"slot 3's worker", 40, 3, ctWorker, 0},
      {"another mission", 39, 3, ctGangster, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slots and team numbers are made equal, so victimTeam 3 is the team in slot 3.
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
    LevelNo = c.level;
    Flags[132] = 0;
    OPPN* ghost = CreateChar(1, ctGhost, 100, 100);
    OPPN* v = CreateChar(c.victimTeam, c.victimType, 200, 200);
    v->htk = 10;
    SetDestOppn(ghost, v);
    RunSat(SatPossessPerson, ghost);
    // The possession itself succeeds in all the cases, so a clear flag cannot come from a
    // possession that failed.
    EXPECT_NE(v->flags & 0x200000, 0u) << "possessed";
    EXPECT_EQ(Flags[132], c.flag);
  }
  LevelNo = 0;
}

}  // namespace
