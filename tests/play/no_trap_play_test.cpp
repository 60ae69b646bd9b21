// No screen traps the player: in every modal screen and editor the way out
// (Esc, or the screen's own) leaves it for the screen it was opened from.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "play_steps.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"

namespace {

struct Way {
  const char* screen;
  std::function<void(Player&)> open;
  int32_t mode;                       // the screen's mode once open
  std::function<void(Player&)> leave;  // Esc unless given
  int32_t back;                       // the mode the way out leads to
};

void Esc(Player& p) { p.Key(SDLK_ESCAPE); }
std::function<void(Player&)> Click(int32_t code) {
  return [code](Player& p) { p.ClickButton(code); };
}

// No question box is up over the screen left.
bool NoBox(const Player& p) {
  return !p.Shows("Leave this game?") && !p.Shows("Quit Brickfeud 2?") && !p.Shows("Give up the mission?");
}

void Walk(Player& p, const std::vector<Way>& ways) {
  for (const Way& w : ways) {
    SCOPED_TRACE(w.screen);
    w.open(p);
    ASSERT_TRUE(p.WaitForMode(w.mode, 600)) << w.screen << " did not open";
    p.Frames(3);
    (w.leave ? w.leave : Esc)(p);
    EXPECT_TRUE(p.WaitForMode(w.back, 600)) << "the way out of " << w.screen;
    p.Frames(3);
    EXPECT_EQ(p.Mode(), w.back);
    EXPECT_TRUE(NoBox(p)) << p.TextDump();
    if (p.Mode() != w.back) return;  // the rest would start from the wrong screen
  }
}

TEST(NoTrapPlay, TheFrontEndsScreensCanBeLeft) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(play::ToMainMenu(p));
    Walk(p, {
                {"options", Click(mcOptions), gmChangeOpts, nullptr, gmMainMenu},
                {"options, by Back", Click(mcOptions), gmChangeOpts, Click(mcBack), gmMainMenu},
                {"load screen", Click(mcLoadGame), gmLoadGame, nullptr, gmMainMenu},
                {"load screen, by Back", Click(mcLoadGame), gmLoadGame, Click(mcBack), gmMainMenu},
                {"set-up screen", Click(mcCampaign), gmNetGame, nullptr, gmMainMenu},
                {"set-up screen, by Back", Click(mcCampaign), gmNetGame, Click(817), gmMainMenu},
                {"title", Click(mcTitle), gmShowTitle, [](Player& q) { q.Key(SDLK_SPACE); }, gmMainMenu},
                {"quit box", Click(mcQuit), gmMainMenu, [](Player& q) { q.Key(SDLK_ESCAPE); }, gmMainMenu},
            });
  });
}

// The leave-game box over the map, then every panel page, each left with Esc
// and with its Back.
TEST(NoTrapPlay, ThePanelPagesCanBeLeft) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    p.Key(SDLK_ESCAPE);
    ASSERT_TRUE(p.WaitForText("Leave this game?"));
    p.Key(SDLK_n);
    p.Frames(3);
    ASSERT_EQ(p.Mode(), gmScrollMap);
    ASSERT_TRUE(NoBox(p));
    const struct {
      const char* name;
      int32_t page, mode;
    } pages[] = {{"headquarters", play::HeadquartersPage, gmHomebase}, {"police", 642, gmPolice},
                 {"city hall", 543, gmCityHall},                       {"gadgets", 545, gmFactory},
                 {"estates", 542, gmWorldRadar},                       {"estate agent", play::BuildPage, gmEstateAgent},
                 {"men", 690, gmAllMen},                               {"tenants", play::TenantsPage, gmViewTenants},
                 {"messages", 647, gmMessages},                        {"briefing", 544, gmBriefing2}};
    std::vector<Way> game;
    for (const auto& pg : pages) {
      game.push_back({pg.name, Click(pg.page), pg.mode, nullptr, gmScrollMap});
      if (pg.mode != gmBriefing2) game.push_back({pg.name, Click(pg.page), pg.mode, Click(565), gmScrollMap});
    }
    Walk(p, game);
  });
}

// The in-game options, their save screen and its name editor, and a
// building site's screen.
TEST(NoTrapPlay, TheOptionsTheSaveScreenAndItsEditorCanBeLeft) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    std::vector<Way> game;
    game.push_back({"in-game options", Click(play::OptionsPage), gmInGameOpts, nullptr, gmScrollMap});
    game.push_back({"in-game options, by Back", Click(play::OptionsPage), gmInGameOpts, Click(mcBack), gmScrollMap});
    game.push_back({"save screen", [](Player& q) {
                      q.ClickButton(play::OptionsPage);
                      q.WaitForMode(gmInGameOpts);
                      q.ClickButton(mcSaveGame);
                    },
                    gmSaveGame, nullptr, gmInGameOpts});
    game.push_back({"save screen, by Back", Click(mcSaveGame), gmSaveGame, Click(mcBack), gmInGameOpts});
    game.push_back({"save-name editor", [](Player& q) {
                      q.ClickButton(mcSaveGame);
                      q.WaitForMode(gmSaveGame);
                      q.ClickButton(mcSlotFirst + 2);
                      q.Type("abc");
                    },
                    gmSaveGame,
                    [](Player& q) {
                      q.Key(SDLK_ESCAPE);  // the editor ends and nothing is saved
                      EXPECT_TRUE(q.WaitForText("Empty Slot", 20)) << "the slot's own name again";
                      EXPECT_FALSE(q.Shows("abc"));
                      q.Key(SDLK_ESCAPE);
                    },
                    gmInGameOpts});
    game.push_back({"in-game options, closing", [](Player&) {}, gmInGameOpts, nullptr, gmScrollMap});
    // A building site's screen.
    game.push_back({"building site",
                    [](Player& q) {
                      play::BuyDinerSite(q);
                      q.Frames(3);
                      const play::Cell c = play::DinerCell();
                      play::ClickCell(q, c.x, c.y);
                    },
                    gmSiteData, nullptr, gmScrollMap});
    Walk(p, game);
  });
}

// The screens of a built house: its data screen and the tenant choice, opened
// from the tenants' list and from the map.
TEST(NoTrapPlay, AHousesScreensCanBeLeft) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(play::BuyDinerSite(p));
    const auto [cx, cy] = play::DinerCell();
    // The site's screen sends a worker; the diner stands some days later.
    ASSERT_TRUE(p.WaitDays(3));
    ASSERT_TRUE(play::ClickCell(p, cx, cy));
    ASSERT_TRUE(p.WaitForMode(gmSiteData));
    ASSERT_TRUE(p.ClickButton(566));
    p.Key(SDLK_ESCAPE);
    ASSERT_TRUE(p.WaitForMode(gmScrollMap));
    ASSERT_TRUE(p.WaitFor(
        [] {
          for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
            if (h->team == MyTeam && h->kind == HK_DINER1) return (h->FLAGS & HF_COMPLETE) != 0;
          return false;
        },
        3000, "the diner built"));
    auto toTenants = [](Player& q) {
      q.ClickButton(play::TenantsPage);
      q.WaitForMode(gmViewTenants);
    };
    auto toHouse = [](Player& q) {
      q.ClickArea(728);
      q.ClickButton(727);
    };
    Walk(p, {
                {"house data from the list", [&](Player& q) { toTenants(q), toHouse(q); }, gmHouseData, nullptr,
                 gmViewTenants},
                {"tenant choice", [&](Player& q) { toHouse(q), q.WaitForMode(gmHouseData), q.ClickButton(604); },
                 gmAssignTenant, nullptr, gmHouseData},
                {"tenant choice, by Back", Click(604), gmAssignTenant, Click(565), gmHouseData},
                {"house data, by Back", [](Player&) {}, gmHouseData, Click(565), gmViewTenants},
                {"tenants' list", [](Player&) {}, gmViewTenants, nullptr, gmScrollMap},
                {"house data from the map", [&](Player& q) { play::ClickCell(q, cx, cy); }, gmHouseData, nullptr,
                 gmScrollMap},
            });
  });
}

}  // namespace
