// The first mission won from the main menu the way a player wins it, with
// clicks and keys alone, to the next mission's briefing: a worker sent home and made a tenant, a diner bought
// on a plot dragged to its largest, built, let, and its tenants set to turn
// out workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "play_steps.h"
#include "game/house_values.h"
#include "sim/char_types.h"
#include "ui/house_screens.h"
#include "sim/characters.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/oppn.h"

namespace {

// The panel buttons the player presses.
enum : int32_t {
  ReturnHome = 559, MakeTenant = 701, Back = 565, SendWorker = 566, TenantRows = 728, OpenHouse = 727,
  NewTenant = 604, FirstClass = 605, BuyTenant = 630, FirstProduct = 576
};

// The player's workers out on the map.
std::vector<OPPN*> WorkersOutside() {
  std::vector<OPPN*> out;
  for (OPPN* o = TeamRecords[MyTeam].ManList.get(); o; o = o->nextteam.get())
    if (o->oppntype == ctWorker && !o->sqf_inhouse && o->htk > 0) out.push_back(o);
  return out;
}
// The player's diner, as the tenants list shows it.
HOUSE* Diner() {
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
    if (h->team == MyTeam && h->kind == HK_DINER1) return h;
  return nullptr;
}

TEST(MissionOnePlay, WonFromTheMainMenuWithClicksAndKeys) {
  int32_t days = -1;
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    const int32_t firstDay = p.Day();

    // The gang's two workers come out of the headquarters; one is clicked on
    // and sent back in.
    ASSERT_TRUE(p.WaitFor([] { return WorkersOutside().size() >= 2; }, 200, "the workers out of the headquarters"));
    OPPN* w = WorkersOutside()[0];
    ASSERT_TRUE(play::ClickCell(p, w->xpos / 16, w->ypos / 16));
    ASSERT_TRUE(p.ClickButton(ReturnHome));

    // The diner: the plot put by the estate's edge, the door facing it, then
    // dragged out for a big garden (short of the headquarters' plot), and bought.
    play::ChooseKind(p, HK_DINER1);
    const HBlk& home = play::HomeEstate();
    const int32_t cx = home.x0 + 7, cy = home.y0 + 4;
    ASSERT_TRUE(play::ClickCell(p, cx, cy));
    ASSERT_TRUE(play::PointAt(p, cx + 1, cy + 1));
    ASSERT_TRUE(play::PointAt(p, cx, cy));
    ASSERT_TRUE(p.WaitForText("Move the plot where"));
    const std::optional<ScreenRect> from = p.CellOnScreen(cx, cy), to = p.CellOnScreen(cx - 6, cy + 10);
    ASSERT_TRUE(from && to);
    p.Drag(from->cx(), from->cy(), to->cx(), to->cy());
    p.Click(to->cx(), to->cy());
    p.Click(to->cx(), to->cy());
    ASSERT_TRUE(p.WaitForMode(gmScrollMap));
    HOUSE* diner = Diner();
    ASSERT_TRUE(diner) << "the diner's site is the player's";
    const HouseKind& k = HouseKinds[HK_DINER1];
    std::printf("the diner's plot: %d x %d cells, %d x %d at the least\n", diner->sizex + 1, diner->sizey + 1,
                k.footw + 4, k.footh + 4);
    EXPECT_GT(diner->extraarea, 0) << "the drag made the garden bigger than a diner's standard one";

    // The other worker clicked on and sent to the site with a right click.
    OPPN* builder = nullptr;
    for (OPPN* o : WorkersOutside())
      if (o != w) builder = o;
    ASSERT_TRUE(builder);
    ASSERT_TRUE(play::ClickCell(p, builder->xpos / 16, builder->ypos / 16));
    ASSERT_TRUE(p.WaitForText("Idle:"));
    const std::optional<ScreenRect> site = p.CellOnScreen(diner->cornerx, diner->cornery);
    ASSERT_TRUE(site);
    p.RightClick(site->cx(), site->cy());
    ASSERT_TRUE(p.WaitFor([&] { return builder->destSite.get() == diner || builder->currSite.get() == diner; }, 20,
                          "the worker on his way to the site"));

    // At home, the worker made a tenant on the headquarters' page.
    ASSERT_TRUE(p.WaitFor([&] { return w->sqf_inhouse != 0; }, 3000, "the worker at home"));
    ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
    ASSERT_TRUE(p.WaitForMode(gmHomebase));
    ASSERT_TRUE(p.ClickButton(MakeTenant));
    ASSERT_TRUE(p.WaitForText("New tenants on the way"));
    ASSERT_TRUE(p.ClickButton(Back));

    // The diner built; opened from the tenants' list and let.
    ASSERT_TRUE(p.WaitFor([&] { return (diner->FLAGS & HF_COMPLETE) != 0; }, 3000, "the diner built"));
    std::printf("the diner stood on day %d\n", p.Day() - firstDay);
    ASSERT_TRUE(p.ClickButton(play::TenantsPage));
    ASSERT_TRUE(p.WaitForMode(gmViewTenants));
    ASSERT_TRUE(p.ClickArea(TenantRows));
    ASSERT_TRUE(p.ClickButton(OpenHouse));
    ASSERT_TRUE(p.WaitForMode(gmHouseData));
    ASSERT_TRUE(p.ClickButton(NewTenant));
    ASSERT_TRUE(p.WaitForMode(gmAssignTenant));
    ASSERT_TRUE(p.ClickArea(FirstClass));
    ASSERT_TRUE(p.ClickButton(BuyTenant));
    ASSERT_TRUE(p.WaitForMode(gmHouseData));

    // Its tenants set to turn out workers: the button with the worker's picture.
    int32_t choices[3];
    HouseProductChoices(diner, choices);
    const int32_t* workers = std::find(choices, choices + 3, OccWorkers);
    ASSERT_NE(workers, choices + 3) << "the diner's tenants can turn out workers";
    const int32_t raiseWorkers = FirstProduct + int32_t(workers - choices);
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(raiseWorkers).has_value(); }, 60, "the workers' button"));
    ASSERT_TRUE(p.ClickButton(raiseWorkers));
    ASSERT_TRUE(p.WaitForText("Tenants now raise workers"));
    ASSERT_TRUE(p.ClickButton(Back));

    // Won: the level-complete step leads on to the second mission's briefing.
    ASSERT_TRUE(p.WaitFor([] { return LevelNo == 1 && CurrMode == gmBriefing; }, 3000, "the next mission's briefing"));
    days = p.Day() - firstDay;
    ASSERT_TRUE(p.WaitForText("Ground Work"));
  });
  std::printf("mission 1 won in %d game days\n", days);
  EXPECT_GT(days, 0);
}

}  // namespace
