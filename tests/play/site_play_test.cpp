// A building site's screen as a player reads it with his men on the site.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/team_money.h"
#include "play_steps.h"
#include "media/fonts.h"
#include "ui/name_tables.h"
#include "ui/text_layout.h"
#include "ui/panel_layout.h"
#include "world/chain_walks.h"

namespace {

enum : int32_t { MakeFixer = 699 };

// A fixer trained from the workers at home and sent to the diner's site: the
// site screen lists him with his job in the share column, apart from his name.
TEST(SitePlay, AFixerOnTheSiteStandsWithHisJobApartFromHisName) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(play::BuyDinerSite(p));
    HOUSE* site = play::MyNewestHouse(HK_DINER1);
    ASSERT_TRUE(site);

    // The workers sent home, and a fixer trained from them.
    const int32_t needed = int32_t(MenNeededAtHQ(ctFixer, MyTeam));
    ASSERT_TRUE(p.WaitFor([&] { return int32_t(play::WorkersOutside().size()) >= needed; }, 300, "the workers out"));
    for (int32_t i = 0; i < needed; i++) {
      OPPN* w = play::WorkersOutside()[0];
      ASSERT_TRUE(play::ClickCell(p, w->xpos / 16, w->ypos / 16));
      ASSERT_TRUE(p.ClickButton(play::ReturnHome));
      ASSERT_TRUE(p.WaitFor([&] { return w->destSite.get() || w->sqf_inhouse; }, 20, "the worker going home"));
    }
    auto atHome = [] {
      int32_t n = 0;
      for (OPPN* o = TeamRecords[MyTeam].ManList.get(); o; o = o->nextteam.get()) n += o->oppntype == ctWorker && o->sqf_inhouse;
      return n;
    };
    ASSERT_TRUE(p.WaitFor([&] { return atHome() >= needed; }, 3000, "the workers at home"));
    ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
    ASSERT_TRUE(p.WaitForMode(gmHomebase));
    ASSERT_TRUE(p.ClickButton(MakeFixer));
    ASSERT_TRUE(p.ClickButton(play::Back));
    OPPN* fixer = nullptr;
    ASSERT_TRUE(p.WaitFor(
        [&] {
          for (OPPN* o = TeamRecords[MyTeam].ManList.get(); o && !fixer; o = o->nextteam.get())
            if (o->oppntype == ctFixer && !o->sqf_inhouse && o->htk > 0) fixer = o;
          return fixer != nullptr;
        },
        6000, "the fixer out of the headquarters"));

    // Sent to the site with a right click, then the site opened.
    ASSERT_TRUE(p.WaitFor([&] { return play::ClickCell(p, fixer->xpos / 16, fixer->ypos / 16) && CurrOppn == fixer; },
                          20, "the fixer picked"));
    const std::optional<ScreenRect> at = p.CellOnScreen(site->cornerx, site->cornery);
    ASSERT_TRUE(at);
    p.RightClick(at->cx(), at->cy());
    ASSERT_TRUE(p.WaitFor([&] { return fixer->currSite.get() == site; }, 3000, "the fixer on the site"));
    p.Frames(30);
    ASSERT_TRUE(play::ClickCell(p, site->cornerx, site->cornery));
    ASSERT_TRUE(p.WaitForMode(gmSiteData, 100));
    // His name stands at the text's left (the column's own redraws keep it
    // from the shown texts); his job must not run on from it.
    ASSERT_TRUE(p.WaitForText("fixer", 20)) << p.TextDump();
    const std::optional<ScreenRect> job = p.WhereIs("fixer");
    ASSERT_TRUE(job);
    CurrFont = pBodyFont;
    const std::string name = std::string(ForenameTable[fixer->forename]) + " " + SurnameTable[fixer->surname];
    EXPECT_GE(job->x, PanelTextLeft + TextWidth(name.c_str(), 1) + 8) << "\"" << name << "\" runs into his job";
    EXPECT_EQ(job->x, PanelTextLeft + 170) << "in the share column";
  });
}

// The site screen's view panel has nothing to show: it reads as a screen
// switched off, dark as the radar round its map, not as a coloured box.
TEST(SitePlay, TheViewPanelOfASiteIsAnUnlitScreen) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(play::BuyDinerSite(p));
    HOUSE* site = play::MyNewestHouse(HK_DINER1);
    ASSERT_TRUE(site);
    p.Frames(10);
    ASSERT_TRUE(play::ClickCell(p, site->cornerx, site->cornery));
    ASSERT_TRUE(p.WaitForMode(gmSiteData, 100));
    p.Frames(10);
    const Picture shot = p.Screen();
    if (const char* dir = std::getenv("BF_PLAY_SHOTS")) shot.SavePpm(std::string(dir) + "/site-view-panel.ppm");
    int32_t bright = 0, n = 0;
    for (int32_t y = 454; y < 594; y++)
      for (int32_t x = 652; x < 792; x++, n++) {
        const uint32_t c = shot.at(x, y);
        bright += std::max({c >> 16 & 255, c >> 8 & 255, c & 255}) > 64;
      }
    EXPECT_LT(bright, n / 20) << bright << " of the view panel's " << n << " pixels are lit";
  });
}

}  // namespace
