// The hooker sent to hold up a police officer, through the abode screen's
// order and the real game step. The officer she is sent to is held up, even
// one of the council's who sees her coming and goes for her (she has him
// before he has her); another officer of another team on patrol on her way
// takes her in when she comes within his sight, long before she reaches the
// one she was sent to. Officers on the player's own pay let her be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "campaign_fixture.h"
#include "sim/act_lists.h"
#include "sim/undes_ids.h"
#include "world/chain_walks.h"
#include "world/team_ids.h"

namespace {

using campaign::Me;
using campaign::Mission;

constexpr int32_t PatrolSight = 120;  // map units in x and in y an officer on patrol sees round him
constexpr int32_t HoldUpReach = 60;   // how near she comes to the officer before she holds him up
constexpr int32_t TakenIn = 0x600;    // an undesirable's actioncode bits once arrested

struct Case {
  const char* name;
  const char* officers;
  int32_t team;       // the officer she is sent to hold up
  int32_t bystander;  // the team of another officer on patrol on her way there, -1 none
  bool heldUp;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.officers; }

class HookerDistraction : public ::testing::TestWithParam<Case> {};

TEST_P(HookerDistraction, SheHoldsUpTheOfficerUnlessAnotherTeamsPatrolSeesHerOnHerWay) {
  const Case& c = GetParam();
  Mission m(30);
  HOUSE* abode = CreateMissionHouse(HK_HOOKER, Me, TeamRecords[Me].HQ->hblk, 2, 2, 0);
  ASSERT_TRUE(abode);
  abode->FLAGS |= HF_PRODUCES;
  int32_t x, y;
  ASSERT_TRUE(campaign::OpenGround(&x, &y));
  OPPN* officer = CreateChar(c.team, ctPolice, x, y);
  ASSERT_TRUE(officer);
  StartTask(officer, tkPatrol, ActListAt(alPatrol));
  officer->DestnX = x, officer->DestnY = y;
  OPPN* other = nullptr;
  if (c.bystander >= 0) {
    int32_t dx, dy;
    HouseDoorPosn(abode, &dx, &dy, 0);
    other = CreateChar(c.bystander, ctPolice, (dx + x) / 2, (dy + y) / 2);
    ASSERT_TRUE(other);
    StartTask(other, tkPatrol, ActListAt(alPatrol));
    other->DestnX = other->xpos, other->DestnY = other->ypos;
  }
  m.RunTicks(20);

  m.Queue({cmdCommandUndes, uint16_t(HouseIndex(abode)), uint16_t(abode->id), uint16_t(ACT_HOOKER5_DISTRACT)});
  m.RunTicks(12);
  OPPN* hooker = abode->tenantOppn;
  ASSERT_TRUE(hooker);
  m.Queue({cmdTargetUndes, uint16_t(OppnIndex(hooker)), uint16_t(hooker->id), uint16_t(ACT_HOOKER5_DISTRACT),
           uint16_t(officer->xpos), uint16_t(officer->ypos)});
  int32_t closest = INT32_MAX, seenAt = -1;
  bool waylaid = false;
  for (int32_t t = 0; t < 40000 && !abode->AbodeMarks[1] && !(hooker->actioncode & TakenIn); t++) {
    m.RunTicks(1);
    const int32_t d = std::max(std::abs(hooker->xpos - officer->xpos), std::abs(hooker->ypos - officer->ypos));
    closest = std::min(closest, d);
    OPPN* seer = other && other->task == tkPursue ? other : officer->task == tkPursue ? officer : nullptr;
    if (seenAt < 0 && seer) seenAt = std::max(std::abs(hooker->xpos - seer->xpos), std::abs(hooker->ypos - seer->ypos));
    waylaid |= officer->subactionLoop.get() == ActListAt(alWaylaid);
  }
  if (c.heldUp) {
    EXPECT_TRUE(abode->AbodeMarks[1]) << "the act succeeded";
    EXPECT_TRUE(waylaid);
    EXPECT_FALSE(hooker->actioncode & TakenIn);
    EXPECT_LE(closest, HoldUpReach);
  } else {
    EXPECT_TRUE(hooker->actioncode & TakenIn) << "taken in";
    EXPECT_FALSE(abode->AbodeMarks[1]);
    EXPECT_FALSE(waylaid);
    EXPECT_GT(seenAt, 0);
    EXPECT_LT(seenAt, PatrolSight) << "seen within the patrol's sight";
    EXPECT_GT(closest, HoldUpReach) << "never near enough to the officer she was sent to";
  }
}

INSTANTIATE_TEST_SUITE_P(Officers, HookerDistraction,
                         ::testing::Values(Case{"Council", "the council's officer", TEAM_COUNCIL, -1, true},
                                           Case{"Own", "an officer on the player's pay", Me, -1, true},
                                           Case{"CouncilsOnTheWay", "another of the council's on her way", TEAM_COUNCIL,
                                                TEAM_COUNCIL, false},
                                           Case{"BothOwn", "both on the player's pay", Me, Me, true},
                                           Case{"OwnWithTheCouncilsOnTheWay", "the player's, the council's on her way",
                                                Me, TEAM_COUNCIL, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
