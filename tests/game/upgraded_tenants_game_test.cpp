// A let house upgraded through the house screen's orders: what its tenants
// turn out afterwards.
#include "campaign_fixture.h"

#include <algorithm>
#include <iterator>

#include "game/house_values.h"
#include "ui/house_screens.h"

namespace {

using campaign::Mission;

// A diner built, let to a tenant told what to turn out, kept repaired by a
// posted fixer (or the tenant leaves the ageing house) and upgraded. Tenants
// on the class's usual occupant turn out its upgraded form; the alternative
// and the rent stay as the player set them, and the screen offers what the
// house now turns out.
TEST(UpgradedTenants, TheUsualOccupantTakesItsUpgradedFormAndOtherSettingsStay) {
  const TenantClass& c = TenantClasses[TC_LEVEL1A];
  ASSERT_NE(c.OccupantTypes[0], c.OccupantTypes[2]) << "the class has an upgraded form";
  struct Case {
    const char* name;
    int32_t chosen, after;
  } cases[] = {
      {"the usual occupant", c.OccupantTypes[0], c.OccupantTypes[2]},
      {"the alternative", c.OccupantTypes[1], c.OccupantTypes[1]},
      {"rented out", OccRentedOut, OccRentedOut},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Mission m(2, campaign::Services::Watched, 0);
    HOUSE* h = m.BuildOne(HK_DINER1);
    ASSERT_TRUE(h);
    campaign::BuyTenant(m, h, TC_LEVEL1A, k.chosen == OccRentedOut ? -1 : k.chosen);
    ASSERT_EQ(h->OccupantType, k.chosen);
    ASSERT_TRUE(m.PostRepairer(h));
    ASSERT_TRUE(m.MeetUpgradeNeeds(h));
    ASSERT_TRUE(m.Upgrade(h));
    ASSERT_EQ(h->kind, HK_DINER2);
    ASSERT_EQ(h->tenantclass, TC_LEVEL1A) << "the tenants stayed";
    EXPECT_EQ(h->OccupantType, k.after);
    EXPECT_EQ(h->OccupantRent, SetRent(h, k.after, h->tenantclass)) << "the rent of what they turn out";
    int32_t choices[3];
    HouseProductChoices(h, choices);
    EXPECT_NE(std::find(std::begin(choices), std::end(choices), h->OccupantType), std::end(choices))
        << "the house screen offers it";
  }
}

}  // namespace
