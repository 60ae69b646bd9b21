// A tenant bought for a new house of the player's, on the first chapter's
// map: once the player has them turn out workers, every day of the house's
// first month counts toward their growth, the house's wear notwithstanding.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "game/house_values.h"
#include "game/tenant_class_ids.h"
#include "net/commands.h"
#include "world/house.h"
#include "world/house_kind_ids.h"

namespace {

using campaign::Mission;

TEST(TenantGrowth, TheWorkersOfANewLetHouseCountEveryDayOfItsFirstMonth) {
  Mission m(1);  // a mission that does not end on the first growth days
  HOUSE* h = m.BuildOne(HK_DINER1);
  ASSERT_TRUE(h);
  campaign::BuyTenant(m, h, TC_LEVEL1A, OccWorkers);
  ASSERT_EQ(h->OccupantType, OccWorkers);
  ASSERT_GT(h->OccupantRent, 30) << "a growth step takes longer than the month";
  const int32_t start = GameTime;
  m.RunDays(30);
  EXPECT_LT(h->HTK, h->maxhtk) << "the house has worn";
  EXPECT_GE(h->GrowthCounter, GameTime - start - 1) << "stress " << h->StressTotal;
  EXPECT_EQ(h->GrowthSteps, 0);
}

}  // namespace
