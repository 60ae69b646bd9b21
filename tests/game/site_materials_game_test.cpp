// A player's building site short of a material waits for it however the last
// day's work falls: it is finished only with every unit its kind takes.
#include <gtest/gtest.h>

#include "campaign_fixture.h"

namespace {

using namespace campaign;

TEST(SiteMaterialsGame, AFactorySiteShortOfOneUnitWaitsForItAndIsFinishedOnceItComes) {
  for (int32_t material = 0; material < 3; material++) {
    SCOPED_TRACE("material " + std::to_string(material));
    Mission m(1, Services::Real, 2, 4242);
    TeamData& d = TeamRecords[Me];
    const int32_t need = HouseKinds[HK_GADGET].materials[material];
    ASSERT_GT(need, 0);
    for (int32_t k = 0; k < 3; k++) d.ResourceStock[k] = 50;
    d.ResourceStock[material] = need - 1;
    HOUSE* f = m.PlaceSite(HK_GADGET);
    ASSERT_TRUE(f);
    m.SendWorkers({f});
    for (int32_t day = 0; day < 60 && !(f->FLAGS & HF_COMPLETE); day++) {
      m.RunDays(1);
      if (m.SiteLeft(f)) m.SendWorkers({f});
    }
    EXPECT_FALSE(f->FLAGS & HF_COMPLETE) << "finished with " << f->MaterialsDelivered[material] << " of " << need;
    EXPECT_EQ(f->STATE, HS_BUILDING) << "the site waits for the material";
    EXPECT_EQ(f->MaterialsDelivered[material] + d.ResourceStock[material], need - 1);

    d.ResourceStock[material] += 1;
    for (int32_t day = 0; day < 30 && !(f->FLAGS & HF_COMPLETE); day++) {
      m.RunDays(1);
      if (m.SiteLeft(f)) m.SendWorkers({f});
    }
    EXPECT_TRUE(f->FLAGS & HF_COMPLETE) << "the unit came and the site still waits, state " << f->STATE;
    EXPECT_EQ(f->MaterialsDelivered[material], need);
  }
}

}  // namespace
