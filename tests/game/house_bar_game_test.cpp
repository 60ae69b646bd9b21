// The days a house has left, as its screen shows them, for a house the player
// builds in a running mission.
#include <gtest/gtest.h>

#include <algorithm>

#include "campaign_fixture.h"

namespace {

using campaign::Mission;

// An empty house waits a year for its cockroaches from the day it stood, even
// when it stands long after the mission began.
TEST(HouseBarGame, AnEmptyHouseWaitsForItsNestFromTheDayItStood) {
  constexpr int32_t Before = 400, Settle = 30;
  Mission m(9, campaign::Services::Real);
  m.RunDays(Before);
  ASSERT_EQ(EndGameReason, ReasonNone);
  HOUSE* h = m.BuildOne(HK_DINER1);
  ASSERT_TRUE(h);
  const int32_t stood = GameTime;
  m.RunDays(Settle);
  ASSERT_EQ(h->tenantclass, TC_EMPTY) << "a new business stands empty";
  ASSERT_EQ(h->ObjectBytes[PROD_MOUSETRAP], 0);
  const int32_t loss = h->AgeDecayToday + h->ExtraDamage + h->FloodDamageToday + h->StressDamageToday;
  ASSERT_GT(loss, 0) << "it ages";
  const int32_t withNest = h->AgeDecayToday + h->ExtraDamage + h->FloodDamageToday +
                           TenantClasses[TC_COCKROACH].StressDamage;
  const int32_t nestIn = 360 - (GameTime - stood);
  ASSERT_GT(nestIn, 0);
  const int32_t expected = std::min({h->HTK / loss, h->HTK / withNest + nestIn, 999});
  EXPECT_EQ(HouseDaysLeft(h), expected) << "decay alone " << h->HTK / loss << ", nest in " << nestIn;
}

}  // namespace
