// Blowing up one's own house as a player does it: a fixer picked, the
// demolish button on his page, a right click on the house.
#include <gtest/gtest.h>

#include <optional>

#include "game/team_money.h"
#include "play_steps.h"
#include "ui/top_bar.h"

namespace {

enum : int32_t { DemolishButton = 555, MakeFixer = 699 };

int32_t HomeWorkers() {
  int32_t n = 0;
  for (OPPN* o = TeamRecords[MyTeam].ManList.get(); o; o = o->nextteam.get()) n += o->oppntype == ctWorker && o->sqf_inhouse;
  return n;
}

OPPN* FixerOutside() {
  for (OPPN* o = TeamRecords[MyTeam].ManList.get(); o; o = o->nextteam.get())
    if (o->oppntype == ctFixer && !o->sqf_inhouse && o->htk > 0) return o;
  return nullptr;
}

// The gang's finished diner blown up by its fixer gives back a quarter of
// the diner's price, and the cash counter on the panel shows it.
TEST(DemolishPlay, BlowingUpTheOwnDinerGivesBackAQuarterOfItsPrice) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(play::BuyDinerSite(p));
    HOUSE* diner = play::MyNewestHouse(HK_DINER1);
    ASSERT_TRUE(diner);

    // A worker sent to the site with a right click builds it.
    ASSERT_TRUE(p.WaitFor([] { return !play::WorkersOutside().empty(); }, 300, "a worker out"));
    OPPN* builder = play::WorkersOutside()[0];
    ASSERT_TRUE(play::ClickCell(p, builder->xpos / 16, builder->ypos / 16));
    ASSERT_TRUE(p.WaitForText("Idle:"));
    const std::optional<ScreenRect> site = p.CellOnScreen(diner->cornerx, diner->cornery);
    ASSERT_TRUE(site);
    p.RightClick(site->cx(), site->cy());
    ASSERT_TRUE(p.WaitFor([&] { return (diner->FLAGS & HF_COMPLETE) != 0; }, 3000, "the diner built"));

    // The workers sent home, and a fixer trained from them.
    const int32_t needed = int32_t(MenNeededAtHQ(ctFixer, MyTeam));
    ASSERT_TRUE(p.WaitFor([&] { return int32_t(play::WorkersOutside().size()) >= needed; }, 600, "the workers out"));
    for (int32_t i = 0; i < needed; i++) {
      OPPN* w = play::WorkersOutside()[0];
      ASSERT_TRUE(p.WaitFor([&] { return play::ClickCell(p, w->xpos / 16, w->ypos / 16) && CurrOppn == w; }, 20,
                            "the worker picked"));
      ASSERT_TRUE(p.ClickButton(play::ReturnHome));
      ASSERT_TRUE(p.WaitFor([&] { return w->destSite.get() || w->sqf_inhouse; }, 20, "the worker going home"));
    }
    ASSERT_TRUE(p.WaitFor([&] { return HomeWorkers() >= needed; }, 3000, "the workers at home"));
    ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
    ASSERT_TRUE(p.WaitForMode(gmHomebase));
    ASSERT_TRUE(p.ClickButton(MakeFixer));
    ASSERT_TRUE(p.ClickButton(play::Back));
    OPPN* fixer = nullptr;
    ASSERT_TRUE(p.WaitFor([&] { return (fixer = FixerOutside()) != nullptr; }, 6000, "the fixer out"));

    // The fixer picked again, the demolish button on his page, a right click on the diner.
    ASSERT_TRUE(p.WaitFor(
        [&] { return !fixer->sqf_inhouse && play::ClickCell(p, fixer->xpos / 16, fixer->ypos / 16) && CurrOppn == fixer; },
        600, "the fixer picked again"));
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
