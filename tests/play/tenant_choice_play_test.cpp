// The tenant choice screen as a player meets it with one tenant waiting.
#include <gtest/gtest.h>

#include <string>

#include "game/game_tables.h"
#include "play_steps.h"

namespace {

// Mission 1's first diner built with one tenant raised at the headquarters:
// of the classes of the first two levels, those of the waiting tenant's level say
// how many wait and offer Let; those of another level say none wait and
// offer nothing to press.
TEST(TenantChoicePlay, OnlyAClassWithTenantsWaitingCanBeLet) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    HOUSE* diner = nullptr;
    play::BuildTheFirstDiner(p, &diner);
    ASSERT_TRUE(diner);
    ASSERT_TRUE(p.ClickButton(play::TenantsPage));
    ASSERT_TRUE(p.WaitForMode(gmViewTenants));
    ASSERT_TRUE(p.ClickArea(play::TenantRows));
    ASSERT_TRUE(p.ClickButton(play::OpenHouse));
    ASSERT_TRUE(p.WaitForMode(gmHouseData));
    ASSERT_TRUE(p.ClickButton(play::NewTenant));
    ASSERT_TRUE(p.WaitForMode(gmAssignTenant));
    const int32_t* waiting = TeamRecords[MyTeam].Cadets;
    ASSERT_TRUE(p.WaitFor([&] { return waiting[TenantClasses[0].OccupantTypes[0]] > 0; }, 1200, "a tenant raised"));
    int32_t offered = 0, refused = 0;
    for (int32_t k = 0; k < 4; k++) {
      SCOPED_TRACE(TenantClasses[k].name);
      ASSERT_TRUE(p.ClickArea(play::FirstClass + k));
      p.Frames(4);
      const int32_t n = waiting[TenantClasses[k].OccupantTypes[0]];
      if (n > 0) {
        offered++;
        EXPECT_TRUE(p.WaitForText(std::to_string(n) + " raised so far", 20));
        EXPECT_TRUE(p.ButtonRect(play::BuyTenant).has_value()) << "Let offered";
      } else {
        refused++;
        EXPECT_TRUE(p.WaitForText("None yet", 20));
        EXPECT_FALSE(p.ButtonRect(play::BuyTenant).has_value()) << "no Let for a class nobody waits in";
      }
    }
    EXPECT_GT(offered, 0);
    EXPECT_GT(refused, 0);
  });
}

}  // namespace
