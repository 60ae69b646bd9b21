// The estate agent as a player uses it: a house kind picked, its plot
// placed on the estate, dragged bigger and bought.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "platform/game_constants.h"
#include "platform/user_settings.h"
#include "play_steps.h"
#include "ui/radar.h"
#include "ui/select_box.h"
#include "world/chain_walks.h"
#include "world/houses.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/house_plot.h"
#include "world/map_file.h"
#include "world/spfx_types.h"
#include "world/team_info.h"

namespace {

// Cells of the plot's sides.
int32_t LowX(const HousePlot& q) { return q.farx - q.sizex; }
int32_t LowY(const HousePlot& q) { return q.fary - q.sizey; }

struct DragCase {
  const char* side;
  int32_t dx, dy;  // cells the pointer is dragged from the house cell
};

// Pressed on a fitting plot, the pointer dragged past one of its sides and let
// go: the plot reaches out to the pointer on that side and keeps its other
// sides where they were, as long as the pointer stays there.
TEST(EstateAgentPlay, ADragStretchesThePlotTowardsThePointer) {
  const DragCase cases[] = {{"far x", 4, 0}, {"far y", 0, 4}, {"low x", -4, 0}, {"far x and y", 3, 3}};
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    play::ChooseKind(p, HK_DINER1);
    // A cell near the estate's edge, with room on the other sides; a first
    // click there turns the door to the nearest edge.
    const auto [cx, cy] = play::DinerCell();
    ASSERT_TRUE(play::ClickCell(p, cx, cy));
    for (const DragCase& c : cases) {
      SCOPED_TRACE(c.side);
      ASSERT_TRUE(play::PointAt(p, cx + 1, cy + 1));
      ASSERT_TRUE(play::PointAt(p, cx, cy));
      p.Frames(2);
      ASSERT_TRUE(PlayerPlot.placed) << "the plot fits by the estate's edge";
      ASSERT_EQ(PlayerPlot.fitphase, 0);
      const HousePlot before = PlayerPlot;
      const int32_t hx = before.farx - before.cornerdx, hy = before.fary - before.cornerdy;
      const std::optional<ScreenRect> from = p.CellOnScreen(hx, hy), to = p.CellOnScreen(hx + c.dx, hy + c.dy);
      ASSERT_TRUE(from && to);
      p.Drag(from->cx(), from->cy(), to->cx(), to->cy());
      p.Frames(4);
      const HousePlot after = PlayerPlot;
      ASSERT_EQ(after.fitphase, 1) << "the press took the plot to its first step";
      ASSERT_TRUE(after.placed);
      if (c.dx > 0) EXPECT_GE(after.farx, hx + c.dx);
      if (c.dx < 0) EXPECT_LE(LowX(after), hx + c.dx);
      if (c.dy > 0) EXPECT_GE(after.fary, hy + c.dy);
      EXPECT_GT((after.sizex + 1) * (after.sizey + 1), (before.sizex + 1) * (before.sizey + 1)) << "the plot grew";
      if (c.dx >= 0) EXPECT_EQ(LowX(after), LowX(before)) << "its low x side stays";
      if (c.dy >= 0) EXPECT_EQ(LowY(after), LowY(before)) << "its low y side stays";
      if (c.dx == 0) EXPECT_EQ(after.farx, before.farx) << "its far x side stays";
      if (c.dy == 0) EXPECT_EQ(after.fary, before.fary) << "its far y side stays";
      EXPECT_EQ(after.farx - after.cornerdx, hx) << "the house keeps its cell";
      EXPECT_EQ(after.fary - after.cornerdy, hy);
      // A right click takes the plot back to the pointer.
      p.RightClick(to->cx(), to->cy());
      ASSERT_EQ(PlayerPlot.fitphase, 0);
      ASSERT_EQ(p.Mode(), gmEstateAgent);
    }
  });
}

// After the click that fixes the plot's place, the plot follows the pointer
// as it moves, no button held, and the next click ends the sizing: the plot
// then stays as it was while the pointer moves on.
TEST(EstateAgentPlay, AfterTheFirstClickThePlotGrowsAsThePointerMovesAndAClickFixesIt) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(play::PlaceTheDinerPlot(p));
    ASSERT_TRUE(p.WaitFor([] { return PlayerPlot.placed != 0 && PlayerPlot.fitphase == 0; }, 20, "the plot fitting"));
    p.Frames(2);
    const HousePlot least = PlayerPlot;
    const int32_t hx = least.farx - least.cornerdx, hy = least.fary - least.cornerdy;
    ASSERT_TRUE(play::ClickCell(p, hx, hy));
    ASSERT_TRUE(p.WaitFor([] { return PlayerPlot.fitphase == 1; }, 20, "the plot's place fixed"));
    ASSERT_TRUE(play::PointAt(p, hx + 3, hy + 3));
    ASSERT_TRUE(p.WaitFor([&] { return PlayerPlot.farx >= hx + 3 && PlayerPlot.fary >= hy + 3; }, 40,
                          "the plot reaching the pointer"));
    const HousePlot grown = PlayerPlot;
    EXPECT_EQ(grown.fitphase, 1);
    EXPECT_EQ(LowX(grown), LowX(least)) << "its low x side stays";
    EXPECT_EQ(LowY(grown), LowY(least)) << "its low y side stays";
    const std::optional<ScreenRect> at = p.CellOnScreen(hx + 3, hy + 3);
    ASSERT_TRUE(at);
    p.Click(at->cx(), at->cy());
    ASSERT_TRUE(p.WaitFor([] { return PlayerPlot.fitphase == 2; }, 20, "the size fixed"));
    ASSERT_TRUE(play::PointAt(p, hx + 1, hy + 1));
    p.Frames(10);
    EXPECT_EQ(PlayerPlot.fitphase, 2);
    EXPECT_EQ(PlayerPlot.sizex, grown.sizex) << "the size stays after the click";
    EXPECT_EQ(PlayerPlot.sizey, grown.sizey);
    EXPECT_EQ(LowX(PlayerPlot), LowX(grown));
    EXPECT_EQ(LowY(PlayerPlot), LowY(grown));
  });
}

// With the details shown, every line of the information column, for every
// kind of every category on offer, ends before the kind list's pictures; and
// the view panel's texts stay inside the view panel.
TEST(EstateAgentPlay, TheDetailsAndTheViewPanelTextsStayInTheirColumns) {
  constexpr int32_t ViewLeft = 652, ViewRight = 792, ViewTop = 454;
  constexpr uint32_t AnyKindMayBeBought = 0x100;  // the cheat that offers every kind
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    CheatMask |= AnyKindMayBeBought;
    play::ChooseKind(p, HK_DINER1);
    ASSERT_TRUE(p.ClickButton(654));  // the details
    ASSERT_TRUE(p.WaitForText("Still available", 40));
    const std::optional<ScreenRect> list = p.ButtonRect(662), details = p.ButtonRect(654);
    ASSERT_TRUE(list && details);
    int32_t checked = 0;
    for (int32_t set = 657; set <= 661; set++) {
      const std::vector<int32_t> shown = p.ButtonsShown();
      if (std::find(shown.begin(), shown.end(), set) == shown.end()) continue;
      ASSERT_TRUE(p.ClickButton(set));
      p.MoveTo(100, 300);  // off the panel, where no hover hint covers it
      p.Frames(4);
      for (int32_t step = 0, last = -1; step < 20 && CurrHouseNo != last; step++) {
        last = CurrHouseNo;
        SCOPED_TRACE(testing::Message() << "set " << set << " kind " << CurrHouseNo);
        p.Frames(20);  // past a flash of the view panel's warning
        for (const ShownText& t : p.Texts()) {
          const ScreenRect& r = t.rect;
          if (r.x >= details->x + details->w && r.x < list->x && r.y < ViewTop) {
            checked++;
            EXPECT_LE(r.x + r.w, list->x) << "\"" << t.text << "\" runs into the kind list";
          }
          if (r.y >= ViewTop && r.x + r.w > ViewLeft) {
            EXPECT_GE(r.x, ViewLeft) << "\"" << t.text << "\"";
            EXPECT_LE(r.x + r.w, ViewRight) << "\"" << t.text << "\" runs out of the view panel";
          }
        }
        p.Key(SDLK_DOWN);
        p.Frames(2);
      }
    }
    EXPECT_GT(checked, 100) << "the details of many kinds were seen: " << p.TextDump();
  });
}

// The view panel shows the kind on offer: its picture in the top left
// corner beside the footprint, not a bare panel.
TEST(EstateAgentPlay, TheViewPanelShowsThePictureOfTheKindOnOffer) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    play::ChooseKind(p, HK_DINER1);
    p.Frames(4);
    const Picture shot = p.Screen();
    std::set<uint32_t> colours;
    for (int32_t y = 456; y < 520; y++)
      for (int32_t x = 654; x < 720; x++) colours.insert(shot.at(x, y));
    EXPECT_GE(colours.size(), 24u) << "the top left of the view panel holds no picture";
  });
}

// The wide estate agent says what each cell of plot beyond the least costs,
// and a plot dragged bigger costs that much more a cell in the view panel.
TEST(EstateAgentPlay, TheDetailsSayWhatACellMoreOfPlotCosts) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    play::ChooseKind(p, HK_DINER1);
    ASSERT_TRUE(p.ClickButton(654));  // the details
    ASSERT_TRUE(p.WaitForText("Extra cell: $", 40));
    const ScreenRect label = *p.WhereIs("Extra cell: $");
    int32_t perCell = -1;
    for (const ShownText& t : p.Texts())
      if (t.rect.y == label.y && t.rect.x == label.x + label.w) perCell = std::atoi(t.text.c_str());
    ASSERT_GT(perCell, 0) << p.TextDump();
    auto price = [&] {
      for (const ShownText& t : p.Texts())
        if (t.text.rfind("Price: $", 0) == 0 && t.rect.x >= 652) return std::atoi(t.text.c_str() + 8);
      return -1;
    };
    auto area = [] { return (PlayerPlot.sizex + 1) * (PlayerPlot.sizey + 1); };
    const auto [cx, cy] = play::DinerCell();
    ASSERT_TRUE(play::ClickCell(p, cx, cy));
    ASSERT_TRUE(play::PointAt(p, cx + 1, cy + 1));
    ASSERT_TRUE(play::PointAt(p, cx, cy));
    ASSERT_TRUE(p.WaitFor([] { return PlayerPlot.placed != 0; }, 20, "the plot fitting"));
    p.Frames(4);
    const int32_t least = price(), leastArea = area();
    const std::optional<ScreenRect> from = p.CellOnScreen(cx, cy), to = p.CellOnScreen(cx + 3, cy + 3);
    ASSERT_TRUE(from && to);
    p.Drag(from->cx(), from->cy(), to->cx(), to->cy());
    p.Frames(4);
    ASSERT_GT(area(), leastArea) << "the plot did not grow";
    EXPECT_EQ(price() - least, perCell * (area() - leastArea)) << "from $" << least << " for " << leastArea << " cells";
  });
}

// While the plot is placed the view panel says what its garden does to the
// tenants: too small for them to grow at the least size, and the less stress
// the bigger the plot is dragged.
TEST(EstateAgentPlay, TheViewPanelShowsWhatThePlotsGardenDoesToTheTenants) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(play::PlaceTheDinerPlot(p));
    const auto [cx, cy] = play::DinerCell();
    ASSERT_TRUE(p.WaitFor([] { return PlayerPlot.placed != 0; }, 20, "the plot fitting"));
    ASSERT_EQ((PlayerPlot.sizex + 1) * (PlayerPlot.sizey + 1), (HouseKinds[HK_DINER1].footw + 4) * (HouseKinds[HK_DINER1].footh + 4))
        << "the least plot";
    EXPECT_TRUE(p.WaitForText("Garden too small", 40));
    struct Step {
      int32_t dx, dy;
    };
    for (const Step s : {Step{3, 3}, Step{5, 5}}) {
      SCOPED_TRACE(s.dx);
      const std::optional<ScreenRect> from = p.CellOnScreen(cx, cy), to = p.CellOnScreen(cx + s.dx, cy + s.dy);
      ASSERT_TRUE(from && to);
      p.Drag(from->cx(), from->cy(), to->cx(), to->cy());
      const int32_t extra = (PlayerPlot.sizex + 1) * (PlayerPlot.sizey + 1) - StandardPlotArea(HK_DINER1);
      char stress[32];
      std::snprintf(stress, sizeof stress, "Garden: stress %+d%%", -(extra * GardenStressRelief) / 20);
      EXPECT_TRUE(p.WaitForText(stress, 40));
      p.RightClick(to->cx(), to->cy());  // back to the least plot
      ASSERT_TRUE(play::PointAt(p, cx, cy));
    }
  });
}

// A plot just bought shows nothing of its house yet: a click anywhere on it
// opens its site screen, before building starts as after.
TEST(EstateAgentPlay, AJustBoughtPlotOpensItsSiteScreenWhereverItIsClicked) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(play::BuyDinerSite(p));
    HOUSE* site = play::MyNewestHouse(HK_DINER1);
    ASSERT_TRUE(site);
    ASSERT_LT(site->STATE, 2) << "no building has started";
    struct Spot {
      const char* name;
      int32_t x, y;
    };
    const int32_t x0 = site->farx - site->sizex, y0 = site->fary - site->sizey;
    const Spot spots[] = {{"the house's cell", site->cornerx, site->cornery},
                          {"the garden's low corner", x0 + 1, y0 + 1},
                          {"the plot's far corner", site->farx - 1, site->fary - 1}};
    for (const Spot& s : spots) {
      SCOPED_TRACE(s.name);
      p.Frames(30);  // the view settles after the last screen
      ASSERT_TRUE(play::ClickCell(p, s.x, s.y));
      EXPECT_TRUE(p.WaitForMode(gmSiteData, 20));
      EXPECT_EQ(CurrHouse, site);
      ASSERT_TRUE(p.ClickButton(565));
      ASSERT_TRUE(p.WaitForMode(gmScrollMap));
    }
  });
}

// A bought site's fence carries the gang's sign beside its door, in the
// gang's colour.
TEST(EstateAgentPlay, ABoughtSiteShowsItsGangsSign) {
  struct Gang {
    int32_t picture;  // the set-up screen's gang picture
    const char* name;
    std::function<bool(uint32_t)> colour;
  };
  const Gang gangs[] = {
      {1, "Reds", [](uint32_t c) { return (c >> 16 & 255) > 150 && (c >> 8 & 255) < 90 && (c & 255) < 90; }},
      {2, "Blues", [](uint32_t c) { return (c & 255) > 150 && (c >> 16 & 255) < 110 && (c & 255) > (c >> 8 & 255) + 40; }},
  };
  for (const Gang& g : gangs) {
    SCOPED_TRACE(g.name);
    PlayGame({}, [&](Player& p) {
      play::StartCampaign(p, g.picture);
      ASSERT_TRUE(play::BuyDinerSite(p));
      HOUSE* site = play::MyNewestHouse(HK_DINER1);
      ASSERT_TRUE(site);
      const int32_t row = TeamInfo[MyTeam].spfxindex;
      ASSERT_GT(row, 0);
      ASSERT_LT(row + 1, SpfxTypeRows) << "the gang's sign code names two overlay rows";
      int32_t sx = -1, sy = -1;
      for (int32_t y = site->fary - site->sizey; y <= site->fary; y++)
        for (int32_t x = site->farx - site->sizex; x <= site->farx; x++) {
          // An item still going up is lowered by SPFX_BUILDING.
          for (const int32_t v : {int32_t(SpfxAt(x, y)), int32_t(uint16_t(SpfxAt(x, y) + SPFX_BUILDING))})
            if (v == row * 5 + MyTeam || v == (row + 1) * 5 + MyTeam) sx = x, sy = y;
        }
      ASSERT_GE(sx, 0) << "no sign on the site's fence";
      EXPECT_LE(std::abs(sx - site->doorx) + std::abs(sy - site->doory), 4) << "the sign stands beside the door";
      p.Frames(60);  // the fence is up
      const std::optional<ScreenRect> at = p.CellOnScreen(sx, sy);
      ASSERT_TRUE(at);
      const Picture shot = p.Screen();
      int32_t coloured = 0;
      for (int32_t y = std::max(at->cy() - 40, 0); y < std::min(at->cy() + 8, 600); y++)
        for (int32_t x = std::max(at->cx() - 16, 0); x < std::min(at->cx() + 16, 800); x++) coloured += g.colour(shot.at(x, y));
      EXPECT_GT(coloured, 30) << "the sign's board in the gang's colour";
    });
  }
}

// A plot pointed at on a rival gang's estate says in the view panel that the
// estate is another gang's; one on the player's own estate does not.
TEST(EstateAgentPlay, APlotOnARivalsEstateSaysItIsAnotherGangs) {
  constexpr int32_t ViewLeft = 652, ViewRight = 792, ViewTop = 454, ViewBottom = 594;
  const std::string theirs = "Owned by a rival";
  auto inViewPanel = [&](const Player& p) {
    for (const ShownText& t : p.Texts())
      if (t.text == theirs && t.rect.x + t.rect.w > ViewLeft && t.rect.y >= ViewTop) return true;
    return false;
  };
  // The pointer over cells of the estate until the plot fits on it; where it
  // does not, a click there turns its door to the estate's nearest edge.
  auto fitOn = [](Player& p, const HBlk& b, int32_t block) {
    auto fits = [&] { return PlayerPlot.placed && PlayerPlot.fitblock == block; };
    for (int32_t dy = 4; dy < b.y1 - b.y0 - 4; dy += 3)
      for (int32_t dx = 4; dx < b.x1 - b.x0 - 4; dx += 3) {
        const int32_t cx = b.x0 + dx, cy = b.y0 + dy;
        if (!play::PointAt(p, cx, cy)) continue;
        p.Frames(2);
        if (fits()) return true;
        if (PlayerPlot.placed || !play::ClickCell(p, cx, cy)) continue;
        play::PointAt(p, cx + 1, cy + 1);
        play::PointAt(p, cx, cy);
        p.Frames(2);
        if (fits()) return true;
      }
    return false;
  };
  PlayGame({{"-J3"}}, [&](Player& p) {
    play::StartCampaign(p);
    int32_t rival = -1;
    for (int32_t t = 1; t < TeamCount && rival < 0; t++)
      if (t != MyTeam && TeamInfo[t].Active && TeamRecords[t].HQ) rival = t;
    ASSERT_GE(rival, 0) << "the third chapter has no rival gang";
    play::ChooseKind(p, HK_DINER1);

    const int32_t home = TeamRecords[MyTeam].HQ->hblk;
    ASSERT_TRUE(fitOn(p, HBlkList[home], home)) << "no plot fits on the home estate";
    p.Frames(20);
    EXPECT_FALSE(inViewPanel(p)) << p.TextDump();

    // The rival's estate brought into the map view by a click on the radar.
    const int32_t block = TeamRecords[rival].HQ->hblk;
    const HBlk& b = HBlkList[block];
    ASSERT_EQ(b.Owner, rival);
    int32_t rx = 0, ry = 0;
    RadarPointOfCell((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, &rx, &ry);
    p.Click(6 + rx, 454 + ry);
    p.Frames(10);
    ASSERT_TRUE(fitOn(p, b, block)) << "no plot fits on the rival's estate";
    ASSERT_TRUE(p.WaitFor([&] { return inViewPanel(p); }, 40, theirs)) << p.TextDump();
    for (const ShownText& t : p.Texts()) {
      const ScreenRect& r = t.rect;
      if (r.y < ViewTop || r.x + r.w <= ViewLeft) continue;
      EXPECT_GE(r.x, ViewLeft) << "\"" << t.text << "\" runs out of the view panel";
      EXPECT_LE(r.x + r.w, ViewRight) << "\"" << t.text << "\" runs out of the view panel";
      EXPECT_LE(r.y + r.h, ViewBottom) << "\"" << t.text << "\" runs out of the view panel";
    }
    EXPECT_EQ(p.Mode(), gmEstateAgent);
  });
}

}  // namespace
