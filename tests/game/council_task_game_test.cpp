// The campaign missions whose win is a council task, played on their
// generated chapter maps with every service real: the mission asks for the
// task, the council offers it and its marker cousin arrives by the travel
// point nearest the headquarters and walks in; the player's orders take the
// cousin where the task wants it and keep the house up; the real game step
// counts the stay, judges the task and ends the mission on the level-complete
// screen. The houses the objectives name are made as the mission houses are
// (building them is the estate agent's and the workers' work).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "campaign_fixture.h"
#include "game/computer_teams.h"
#include "game/placed_objects.h"
#include "platform/mode_stack.h"
#include "sim/carried_items.h"
#include "sim/product_ids.h"
#include "world/house_kind_ids.h"

namespace {

using campaign::Me;
using campaign::Mission;
using campaign::Services;

class CouncilTaskGame : public ::testing::Test {
 protected:
  // The rivals' raids on the player's houses are the computer teams' own
  // tests; here the houses the task needs stand, so the computer teams rest.
  void SetUp() override { fAIOff = 1; }
  // A complete house of the kind for the player, on one of the player's
  // blocks; a block is bought on the radar when none has room.
  HOUSE* Build(Mission& m, int32_t kind) {
    for (int32_t round = 0; round < 2; round++) {
      for (int32_t b = 0; b < HBlkCount; b++)
        if (HBlkList[b].Owner == Me)
          if (HOUSE* h = CreateMissionHouse(kind, Me, b, 2, 2, 0)) return h;
      TeamRecords[Me].Cash += 1000000;
      m.BuyBlocks(1);
      m.RunDays(1);
    }
    ADD_FAILURE() << "no room for a house of kind " << kind;
    return nullptr;
  }
  // Days until the task of the kind has been offered; its marker, or null.
  OPPN* Offered(Mission& m, int32_t kind) {
    for (int32_t d = 0; d < 60 && !GetCouncilTask(Me, kind).Deadline; d++) m.RunDays(1);
    return TaskMarkerOppn(GetCouncilTask(Me, kind));
  }
  // The marker has arrived by the travel point nearest the headquarters'
  // door and walks in there by itself.
  void ArrivesAndWalksIn(Mission& m, OPPN* marker) {
    const HOUSE* hq = TeamRecords[Me].HQ;
    const int32_t tp = NearestTravelPoint(Me, hq->doorx, hq->doory, nullptr);
    ASSERT_GE(tp, 0);
    EXPECT_LE(std::abs(marker->blkxpos - TubeList[tp].cellx) + std::abs(marker->blkypos - TubeList[tp].celly), 2)
        << "the marker starts at the travel point";
    EXPECT_EQ(marker->oppntype, ctCousin);
    EXPECT_EQ(marker->teamno, Me);
    for (int32_t d = 0; d < 15 && !(marker->sqf_inhouse && marker->currSite.get() == hq); d++) m.RunDays(1);
    EXPECT_TRUE(marker->sqf_inhouse && marker->currSite.get() == hq) << "the marker went into the headquarters";
  }
  // The player sends the person into the house (a right click on its door).
  void SendInto(Mission& m, OPPN* p, HOUSE* h) {
    int32_t x, y;
    HouseDoorPosn(h, &x, &y, 0);
    m.Queue({cmdMove, uint16_t(HouseIndex(h)), h->id, uint16_t(x), uint16_t(y), 1, p->id, uint16_t(OppnIndex(p)), 0});
  }
  // Plays until the mission is complete or the game ends, the player
  // repairing the houses every ten days.
  bool PlayToTheEnd(Mission& m, int32_t days, std::vector<HOUSE*> upkeep) {
    for (int32_t d = 0; d < days && !m.Complete() && EndGameReason == ReasonNone; d++) {
      if (d % 10 == 0)
        for (HOUSE* h : upkeep) m.Queue({cmdRepairFence, 0, uint16_t(HouseIndex(h)), h->id});
      m.RunDays(1);
    }
    return m.Complete();
  }
  void TaskDone(int32_t kind) {
    const CouncilTask t = GetCouncilTask(Me, kind);
    EXPECT_EQ(t.Deadline, 0);
    EXPECT_GT(t.DoneTime, t.OfferTime);
    EXPECT_GE(t.DoneCount, CouncilTasks[kind].RequiredCount);
    EXPECT_EQ(t.fMarkerLost, 0);
    EXPECT_EQ(t.MarkerOppn | t.MarkerHouse, 0u) << "the marker was sent away";
  }
  void TearDown() override {
    EndGameReason = ReasonNone;
    fAIOff = 0;
  }
};

// Mission 25: the cousin must live in a Knock3 for the task's count of days.
TEST_F(CouncilTaskGame, Mission25TheCousinMovesIntoTheKnock3AndStaysTheYear) {
  Mission m(25, Services::Real);
  HOUSE* k3 = Build(m, HK_KNOCK3);
  ASSERT_TRUE(k3);
  OPPN* marker = Offered(m, 2);
  ASSERT_TRUE(marker) << "the task was offered with its marker";
  ArrivesAndWalksIn(m, marker);
  SendInto(m, marker, k3);
  for (int32_t d = 0; d < 15 && GetCouncilTask(Me, 2).MarkerOppn; d++) m.RunDays(1);
  const CouncilTask moved = GetCouncilTask(Me, 2);
  EXPECT_EQ(TaskMarkerHouse(moved), k3) << "moving in hands the task to the house";
  EXPECT_EQ(moved.fMarkerLost, 0);
  EXPECT_EQ(k3->tenantclass, TC_COUSINA);
  EXPECT_TRUE(PlayToTheEnd(m, 450, {k3})) << "done count " << GetCouncilTask(Me, 2).DoneCount << ", end "
                                           << EndGameReason;
  EXPECT_EQ(EndGameReason, ReasonNone);
  TaskDone(2);
  EXPECT_EQ(k3->tenantclass, TC_EMPTY) << "the cousin left the house";
}

// Mission 25 again: a cousin left in the headquarters never counts, and the
// task fails ten days after its deadline.
TEST_F(CouncilTaskGame, Mission25ACousinLeftAtTheHeadquartersFailsTheTask) {
  Mission m(25, Services::Real);
  ASSERT_TRUE(Build(m, HK_KNOCK3));
  OPPN* marker = Offered(m, 2);
  ASSERT_TRUE(marker);
  const int32_t deadline = GetCouncilTask(Me, 2).Deadline;
  EXPECT_FALSE(PlayToTheEnd(m, deadline - GameTime + 20, {}));
  EXPECT_EQ(EndGameReason, ReasonCouncilTaskFailed);
  EXPECT_GE(GameTime, deadline + 10);
  EXPECT_EQ(GetCouncilTask(Me, 2).DoneCount, 0);
}

// Missions 37 and 46 left alone: the mission asks for its task a month in,
// the council offers it at that kind's next visit, and the player's game
// ends ten days after the task's long deadline.
TEST_F(CouncilTaskGame, AnIdlePlayersLongTaskEndsTheGameTenDaysAfterItsDeadline) {
  const struct {
    int32_t level, kind;
  } cases[] = {{37, 4}, {46, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Mission m(c.level, Services::Real);
    const int32_t start = MissionStartTime;
    ASSERT_TRUE(Offered(m, c.kind));
    const CouncilTask t = GetCouncilTask(Me, c.kind);
    EXPECT_GE(t.OfferTime, start + 31);
    EXPECT_LT(t.OfferTime, start + 31 + CouncilTaskKinds) << "offered at the kind's first visit once asked";
    EXPECT_EQ(t.Deadline, t.OfferTime + CouncilTasks[c.kind].TimeAllowed);
    EXPECT_FALSE(PlayToTheEnd(m, t.Deadline - GameTime + 20, {}));
    EXPECT_EQ(EndGameReason, ReasonCouncilTaskFailed);
    EXPECT_GE(GameTime, t.Deadline + 10);
    EXPECT_LE(GameTime, t.Deadline + 10 + CouncilTaskKinds) << "failed at the first visit ten days on";
    EXPECT_EQ(GetCouncilTask(Me, c.kind).DoneCount, 0);
    EndGameReason = ReasonNone;
  }
}

// Mission 37: with the three businesses standing, the cousin's stay anywhere counts.
TEST_F(CouncilTaskGame, Mission37TheCousinStaysWhileTheBusinessesStand) {
  Mission m(37, Services::Real);
  std::vector<HOUSE*> houses;
  for (int32_t k : {HK_HORSE2, HK_FILMS2, HK_HOTEL3}) houses.push_back(Build(m, k));
  for (HOUSE* h : houses) ASSERT_TRUE(h);
  OPPN* marker = Offered(m, 4);
  ASSERT_TRUE(marker);
  ArrivesAndWalksIn(m, marker);
  const int32_t cash = TeamRecords[Me].Cash;
  EXPECT_TRUE(PlayToTheEnd(m, 150, houses)) << "done count " << GetCouncilTask(Me, 4).DoneCount;
  EXPECT_EQ(EndGameReason, ReasonNone);
  TaskDone(4);
  EXPECT_GT(TeamRecords[Me].Cash, cash) << "the bonus was paid";
}

// Mission 46: the player's Speak3 with its generator and telephone, and the
// council's takings, while the cousin stays in a complete house.
TEST_F(CouncilTaskGame, Mission46TheCousinStaysWhileTheSpeakeasyIsEquipped) {
  Mission m(46, Services::Real);
  HOUSE* s3 = Build(m, HK_SPEAK3);
  ASSERT_TRUE(s3);
  // The gadgets as their delivery installs them (the factory's work).
  for (int32_t g : {PROD_GENERATOR, PROD_TELEPHONE}) InstallPlacedObject(g, s3->cornerx, s3->cornery, Me);
  ASSERT_NE(s3->GadgetCondition[PROD_GENERATOR], 0);
  TeamRecords[Mission::Slot(0)].TakingsMission = 10000;  // the council's takings (bribes' work)
  OPPN* marker = Offered(m, 3);
  ASSERT_TRUE(marker);
  ArrivesAndWalksIn(m, marker);
  EXPECT_TRUE(PlayToTheEnd(m, 80, {s3})) << "done count " << GetCouncilTask(Me, 3).DoneCount;
  EXPECT_EQ(EndGameReason, ReasonNone);
  TaskDone(3);
}

}  // namespace
