// Blowing up one's own house as a player does it: a fixer picked, the
// demolish button on his page, a right click on the house.
#include <gtest/gtest.h>

#include <optional>

#include "game/team_money.h"
#include "play_steps.h"
#include "ui/top_bar.h"

namespace {

enum : int32_t { DemolishButton = 555 };

// The gang's finished diner blown up by its fixer gives back a quarter of
// the diner's price, and the cash counter on the panel shows it.
TEST(DemolishPlay, BlowingUpTheOwnDinerGivesBackAQuarterOfItsPrice) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    HOUSE* diner = nullptr;
    OPPN* fixer = nullptr;
    play::BuildTheDinerAndTrainAFixer(p, &diner, &fixer);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The fixer picked again, the demolish button on his page, a right click on the diner.
    ASSERT_TRUE(play::PickOnTheMap(p, fixer));
    ASSERT_TRUE(p.ClickButton(DemolishButton));
    const std::optional<ScreenRect> house = p.CellOnScreen(diner->cornerx, diner->cornery);
    ASSERT_TRUE(house);
    p.RightClick(house->cx(), house->cy());
    int32_t before = TeamRecords[MyTeam].Cash, refund = 0;
    ASSERT_TRUE(p.WaitFor(
        [&] {
          const int32_t now = TeamRecords[MyTeam].Cash;
          if (play::MyNewestHouse(HK_DINER1) == diner && diner->STATE != HS_DESTROYED) {
            before = now;
            return false;
          }
          refund = now - before;
          return true;
        },
        3000, "the diner blown up"));
    EXPECT_EQ(refund, HouseKinds[HK_DINER1].baseprice / 4);
    const int32_t cash = TeamRecords[MyTeam].Cash;
    EXPECT_TRUE(p.WaitFor([&] { return ShownCash == TeamRecords[MyTeam].Cash; }, 600, "the counter caught up"))
        << "shows " << ShownCash << " of " << cash;
  });
}

}  // namespace
