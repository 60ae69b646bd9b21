// A let house's tenants through the days of the first chapter's map: kept in
// repair, the workers they turn out grow a step within their lease; left to
// wear, they complain that the house is falling down before the strain drives
// them out.
#include <gtest/gtest.h>

#include <algorithm>

#include "campaign_fixture.h"
#include "game/game_tables.h"
#include "game/house_values.h"
#include "net/commands.h"
#include "platform/game_constants.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/tenant_class_ids.h"

namespace {

using campaign::Mission;

constexpr int32_t HouseFallingDown = 2;  // the complaint of a house below four tenths of its strength
constexpr int32_t RepairEvery = 30;      // days between the player's repairs of a kept house

// A diner the player built on the first chapter's map, let to tenants who
// turn out workers.
HOUSE* LetToWorkers(Mission& m) {
  HOUSE* h = m.BuildOne(HK_DINER1);
  if (!h) return nullptr;
  campaign::BuyTenant(m, h, TC_LEVEL1A, OccWorkers);
  return h->OccupantType == OccWorkers ? h : nullptr;
}

TEST(TenantDays, TheWorkersOfAHouseRepairedEveryMonthGrowAStepWithinTheirLease) {
  Mission m(1);  // a mission that does not end on its own meanwhile
  HOUSE* h = LetToWorkers(m);
  ASSERT_TRUE(h);
  const TenantClass& c = TenantClasses[h->tenantclass];
  const int32_t rent = h->OccupantRent, cadets = TeamRecords[campaign::Me].Cadets[OccWorkers];
  const int32_t letAt = GameTime;
  ASSERT_GT(rent, RepairEvery) << "a growth step outlasts one month's wear";
  int32_t day = 0, counted = 0, highest = h->StressTotal;
  for (; h->GrowthSteps == 0 && GameTime - letAt < c.LeaseTime; day++) {
    if (day % RepairEvery == RepairEvery - 1) m.Queue({cmdRepairFence, 0, uint16_t(HouseIndex(h)), uint16_t(h->id)});
    const int32_t before = h->GrowthCounter;
    m.RunDays(1);
    highest = std::max(highest, h->StressTotal);
    counted += h->GrowthCounter > before;
  }
  EXPECT_EQ(h->GrowthSteps, 1) << "after " << day << " days, counter " << h->GrowthCounter << ", stress at most "
                               << highest;
  EXPECT_LT(highest, c.GrowthStress) << "the kept house's wear never stopped the growth";
  EXPECT_GE(counted, rent - 1) << "the step took the rent's worth of counted days";
  EXPECT_EQ(h->GrowthCounter, 0) << "the next step starts from nothing";
  EXPECT_EQ(h->OccupantRent, rent * (BirthSlowdownPC + 100) / 100) << "each step raises the rent";
  EXPECT_GT(TeamRecords[campaign::Me].Cadets[OccWorkers], cadets) << "the grown workers join the team's cadets";
  EXPECT_TRUE(h->FLAGS & HF_LET) << "the tenants stay on";
}

TEST(TenantDays, TheTenantsOfAHouseLeftToWearComplainItIsFallingDownBeforeTheyLeave) {
  Mission m(1);
  HOUSE* h = LetToWorkers(m);
  ASSERT_TRUE(h);
  const TenantClass& c = TenantClasses[h->tenantclass];
  const int32_t letAt = GameTime;
  int32_t complainedAt = -1, strengthThen = -1, leftAt = -1;
  while (leftAt < 0 && h->STATE < HS_DESTROYED && GameTime - letAt < c.LeaseTime) {
    m.RunDays(1);
    if (complainedAt < 0 && h->ComplaintKind == HouseFallingDown && h->tenantclass == TC_LEVEL1A)
      complainedAt = GameTime, strengthThen = h->HTK * 100 / h->maxhtk;
    if (h->tenantclass == TC_EMPTY) leftAt = GameTime;
  }
  ASSERT_GT(complainedAt, 0) << "no complaint by day " << GameTime << ", strength " << h->HTK << "/" << h->maxhtk;
  EXPECT_LT(strengthThen, 40);
  ASSERT_GT(leftAt, 0) << "the tenants stayed to day " << GameTime;
  EXPECT_GT(leftAt, complainedAt) << "the complaint came first";
  EXPECT_GT(h->StressTotal, 999) << "the strain drove them out, not the lease";
  EXPECT_LT(GameTime - letAt, c.LeaseTime);
  EXPECT_LT(h->STATE, HS_DESTROYED) << "they left a standing house";
  EXPECT_EQ(h->GrowthSteps, 0) << "unrepaired, the house's wear stopped their growth short of a step";
}

}  // namespace
