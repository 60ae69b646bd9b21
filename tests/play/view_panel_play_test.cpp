// The view panel below the map keeps showing a whole picture when the player
// goes from a screen with a film there to a page that leaves the panel as it
// was: never only the parts of the film that move, over an empty panel.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "play_steps.h"
#include "ui/select_box.h"
#include "world/house_kind_ids.h"

namespace {

// The view panel's square of the screen.
constexpr int32_t PanelX = 652, PanelY = 454, PanelSide = 140;
// Its top rows, where the films print their titles.
constexpr int32_t TitleRows = 34;

enum : int32_t { AllMenPage = 690 };

// The colours of the rows from..from + n of the view panel.
std::set<uint32_t> ColoursOfRows(const Picture& shot, int32_t from, int32_t n) {
  std::set<uint32_t> out;
  for (int32_t y = PanelY + from; y < PanelY + from + n; y++)
    for (int32_t x = PanelX; x < PanelX + PanelSide; x++) out.insert(shot.at(x, y));
  return out;
}

bool SameRows(const Picture& a, const Picture& b, int32_t from, int32_t n) {
  for (int32_t y = PanelY + from; y < PanelY + from + n; y++)
    for (int32_t x = PanelX; x < PanelX + PanelSide; x++)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

// A screen with a film in the view panel, then a page that leaves the panel as it was.
struct Visit {
  const char* name;
  int32_t fromPage;  // the page button of the screen with the film; 0: the map view's own film
  int32_t fromMode;
  int32_t toPage;
  int32_t toMode;
};

TEST(ViewPanelPlay, AFilmStaysWholeWhenThePlayerOpensAnotherPage) {
  const Visit visits[] = {
      {"headquarters to all men", play::HeadquartersPage, gmHomebase, AllMenPage, gmAllMen},
      {"map view to tenants", 0, gmScrollMap, play::TenantsPage, gmViewTenants},
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.name);
    PlayGame({}, [&](Player& p) {
      play::StartCampaign(p);
      if (v.fromPage) ASSERT_TRUE(p.ClickButton(v.fromPage));
      ASSERT_TRUE(p.WaitForMode(v.fromMode));
      p.Frames(60);
      const Picture before = p.Screen();
      ASSERT_GT(ColoursOfRows(before, 0, TitleRows).size(), 2u) << "a film with its title in the view panel";

      ASSERT_TRUE(p.ClickButton(v.toPage));
      ASSERT_TRUE(p.WaitForMode(v.toMode));
      for (int32_t look = 0; look < 4; look++) {
        p.Frames(30);
        const Picture after = p.Screen();
        if (ColoursOfRows(after, 0, PanelSide).size() == 1) continue;  // an empty panel is whole too
        // Something shows: then the film's title is there as it was, not
        // only the moving parts of the film over the panel.
        EXPECT_TRUE(SameRows(before, after, 0, TitleRows))
            << "the view panel lost the film's title and shows only what moves";
        if (HasFailure()) return;
      }
    });
  }
}

// A man's page: his film under his name. Another page shows its own
// picture or film in the panel meanwhile (the estate agent the kind on
// offer, the headquarters their film); back on the map with the man still
// chosen, his film's title is there again as it was, not the other page's
// picture with only the moving parts of a film over it; also when his film
// had played to its end before.
TEST(ViewPanelPlay, AMansFilmIsWholeAgainAfterAnotherPage) {
  struct Detour {
    const char* name;
    int32_t watched;  // frames his page shows first
    bool estateAgent;  // else the headquarters
  };
  const Detour detours[] = {
      {"estate agent", 60, true},
      {"estate agent after his film's end", 1500, true},
      {"headquarters", 60, false},
  };
  for (const Detour& d : detours) {
    SCOPED_TRACE(d.name);
    PlayGame({}, [&](Player& p) {
      play::StartCampaign(p);
      ASSERT_TRUE(p.WaitFor([] { return !play::WorkersOutside().empty(); }, 200, "a worker out"));
      OPPN* w = play::WorkersOutside()[0];
      ASSERT_TRUE(p.WaitFor([&] { return play::ClickCell(p, w->xpos / 16, w->ypos / 16) && CurrOppn == w; }, 20,
                            "the worker picked"));
      p.Frames(d.watched);
      const Picture his = p.Screen();
      // Below the strip with his name: the film's title.
      constexpr int32_t From = 16, Rows = 20;
      ASSERT_GT(ColoursOfRows(his, From, Rows).size(), 2u) << "the film's title under his name";

      if (d.estateAgent) {
        play::ChooseKind(p, HK_DINER1);
      } else {
        ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
        ASSERT_TRUE(p.WaitForMode(gmHomebase));
      }
      p.Frames(60);
      ASSERT_FALSE(SameRows(his, p.Screen(), From, Rows)) << "the other page shows its own picture there";
      ASSERT_TRUE(p.ClickButton(play::Back));
      ASSERT_TRUE(p.WaitForMode(gmScrollMap));
      ASSERT_EQ(CurrOppn, w) << "the worker still chosen";
      for (int32_t look = 0; look < 4; look++) {
        p.Frames(30);
        EXPECT_TRUE(SameRows(his, p.Screen(), From, Rows)) << "look " << look;
      }
    });
  }
}

}  // namespace
