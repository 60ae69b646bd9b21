// A materials yard of the player's on a campaign map, run by the real game
// step for longer than its strength lasts: nobody repairing it, it falls to
// age and its material stops coming; a fixer repairing on his own by its
// door keeps it standing and making.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "campaign_fixture.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"

namespace {

using campaign::Me;
using campaign::Mission;

// Days until age decay alone takes a new house of the kind to nothing: a
// day's loss grows by the decay rate every 360 days of age, up to the most.
int32_t DaysToFall(int32_t kind) {
  const HouseKind& k = HouseKinds[kind];
  int64_t lost = 0;
  int32_t day = 0;
  while (lost < k.htkown && day < 100000) {
    day++;
    lost += std::min<int64_t>(int64_t(day) * k.decayrate / 360, k.maxdecay);
  }
  return day;
}

// The player's complete house with the id, null once it has fallen.
HOUSE* Standing(int32_t id) {
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
    if (h->id == id && h->team == Me && h->STATE != HS_DESTROYED) return h;
  return nullptr;
}

struct UpkeepCase {
  const char* name;
  bool repairer;  // a fixer repairing on his own posted at the yard
  bool stands;    // the yard outlasts its strength
};

class YardUpkeep : public ::testing::TestWithParam<UpkeepCase> {};

TEST_P(YardUpkeep, AYardStandsAndMakesOnlyWhileItIsRepaired) {
  const UpkeepCase& c = GetParam();
  Mission m(29, campaign::Services::Watched, 0);
  HOUSE* yard = m.BuildOne(HK_CEMENT);
  ASSERT_TRUE(yard);
  m.BuyWorkers(1);
  ASSERT_TRUE(m.SendInside(yard, 1));
  if (c.repairer) ASSERT_TRUE(m.PostRepairer(yard));
  const int32_t id = yard->id;
  const int32_t fall = yard->buildtime + DaysToFall(HK_CEMENT);
  ASSERT_GT(fall, GameTime);
  m.RunDays(fall - GameTime + 10);
  ASSERT_EQ(Standing(id) != nullptr, c.stands) << "day " << GameTime;
  // The store spent: only a yard that stands fills it again (none works
  // while a rival's picket stands at it: the picket leaves first).
  for (int32_t d = 0; d < 300 && c.stands && yard->Picket; d++) m.RunDays(1);
  int32_t& cement = TeamRecords[Me].ResourceStock[0];
  cement = 0;
  m.RunDays(30);
  if (c.stands)
    EXPECT_GT(cement, 0);
  else
    EXPECT_EQ(cement, 0);
}

INSTANTIATE_TEST_SUITE_P(Campaign, YardUpkeep,
                         ::testing::Values(UpkeepCase{"NobodyRepairing", false, false},
                                           UpkeepCase{"AFixerRepairingOnHisOwn", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
