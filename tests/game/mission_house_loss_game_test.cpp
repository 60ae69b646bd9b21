// Houses a mission protects or counts, lost or taken over in the running game
// on the mission's generated chapter map: the player's take-over order runs
// through the game step to its end, or the house is destroyed, and the
// mission is failed, or its take-overs counted, as the mission says.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "campaign_fixture.h"
#include "game/mission_setup.h"
#include "ui/text_ids.h"
#include "world/fences_tenants.h"
#include "world/house_kind_ids.h"
#include "world/tenant_class_ids.h"

namespace {

using campaign::Me;
using campaign::Mission;

class MissionHouseLoss : public ::testing::Test {
 protected:
  static void TakeOver(Mission& m, HOUSE* h, int32_t team = Me, int32_t gangsters = 3) { m.TakeOver(h, team, gangsters); }
  // Days until the house has changed hands or the player's game ended.
  static void RunUntilTaken(Mission& m, HOUSE* h, int32_t owner, int32_t days) {
    for (int32_t d = 0; d < days && h->team == owner && EndGameReason == ReasonNone; d++) m.RunDays(1);
  }
  static bool Shown(const Mission& m, int32_t text) {
    return std::any_of(m.calls->messages.begin(), m.calls->messages.end(),
                       [&](const PostedMessage& p) { return p.msg.text == text && p.delay < 0; });
  }
  void TearDown() override { EndGameReason = ReasonNone; }
};

// A house the mission highlights is mission-critical: the player taking it
// over fails the mission, a rival taking it does not.
TEST_F(MissionHouseLoss, TakingAMissionCriticalHouseFailsTheMissionWhenThePlayerTakesIt) {
  struct Case {
    int32_t takerSlot;
    bool failed;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.takerSlot);
    Mission m(12);
    const int32_t owner = Mission::Slot(3), taker = Mission::Slot(c.takerSlot);
    ASSERT_TRUE(CreateMissionHouse(HK_DINER1, owner, TeamRecords[owner].HQ->hblk, 2, 2, 0));
    HOUSE* h = SetHouseHighlight(HK_DINER1, owner, 1);
    ASSERT_TRUE(h && (h->FLAGS2 & 0x2000000));
    TakeOver(m, h, taker);
    RunUntilTaken(m, h, owner, 60);
    EXPECT_EQ(h->team, taker);
    m.RunUntilEnd(3);
    EXPECT_EQ(EndGameReason, c.failed ? ReasonMissionFailed : ReasonNone);
    EndGameReason = ReasonNone;
  }
}

// Mission 22 marks the rival's Diner3 as mission-critical.
HOUSE* CriticalDiner(int32_t slot3) {
  HOUSE* h = FindTeamHouse(slot3, HK_DINER3, nullptr);
  return h && (h->FLAGS2 & 0x2000000) ? h : nullptr;
}

TEST_F(MissionHouseLoss, DestroyingTheMissionCriticalHouseFailsTheMission) {
  Mission m(22);
  HOUSE* h = CriticalDiner(Mission::Slot(3));
  ASSERT_TRUE(h);
  DestroyHouse(h, 0);
  EXPECT_TRUE(m.RunUntilEnd(3));
  EXPECT_EQ(EndGameReason, ReasonMissionFailed);
}

// Missions 11 to 13: the cousin's Under3 of designated team 2 (slot 3), which
// the chapter map places and lets to the cousin, must not change hands while
// the cousin lives there, whoever takes it.
TEST_F(MissionHouseLoss, TheCousinsUndertakerTakenOverFailsMissionsElevenToThirteen) {
  for (int32_t taker : {Me, 2}) {
    SCOPED_TRACE(taker);
    Mission m(12);
    const int32_t owner = Mission::Slot(3);
    HOUSE* h = FindTeamHouse(owner, HK_UNDER3, nullptr);
    ASSERT_TRUE(h) << "the map's Under3 of slot 3";
    EXPECT_EQ(h->tenantclass, TC_COUSINA);
    TakeOver(m, h, Mission::Slot(taker), 10);  // the cousin's gang defends it
    RunUntilTaken(m, h, owner, 60);
    EXPECT_EQ(h->team, Mission::Slot(taker));
    EXPECT_TRUE(m.RunUntilEnd(3));
    EXPECT_EQ(EndGameReason, ReasonMissionFailed);
    EXPECT_TRUE(Shown(m, TXT_HOUSE_NOT_TO_TOUCH));
    EndGameReason = ReasonNone;
  }
}

// Mission 40 counts the player's take-overs of designated team 3's (slot 4's)
// let houses; another rival's house is not counted.
TEST_F(MissionHouseLoss, MissionFortyCountsTakeOversOfTheThirdTeamsLetHouses) {
  struct Case {
    int32_t slot;
    int32_t counted;
  };
  for (const Case c : {Case{4, 1}, Case{3, 0}}) {
    SCOPED_TRACE(c.slot);
    Mission m(40);
    const int32_t owner = Mission::Slot(c.slot);
    ASSERT_TRUE(TeamInfo[owner].Active);
    HOUSE* h = CreateMissionHouse(HK_DINER1, owner, TeamRecords[owner].HQ->hblk, 2, 2, 1);
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->FLAGS & HF_LET);
    const int32_t before = Flags[141];
    TakeOver(m, h);
    RunUntilTaken(m, h, owner, 120);  // a walk across the map
    EXPECT_EQ(h->team, Me);
    EXPECT_EQ(Flags[141] - before, c.counted);
  }
}

}  // namespace
