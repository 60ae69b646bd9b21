// The in-game panels as a player meets them: opened from the control panel,
// pressed, read and closed through the real program's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "platform/mode_stack.h"
#include "sim/char_types.h"
#include "ui/radar.h"
#include "ui/select_box.h"
#include "ui/world_radar.h"
#include "world/hblk_list.h"
#include "sim/map_cursor.h"
#include "world/house.h"
#include "world/map_file.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/world_setup.h"
#include "world/oppn.h"
#include "platform/user_settings.h"
#include "ui/help_boxes.h"
#include "ui/homebase.h"
#include "ui/map_view.h"
#include "ui/panel_layout.h"
#include "ui/ui_state.h"
#include "world/house_blocks.h"
#include "media/work_screen.h"
#include "play_steps.h"
#include "support/player.h"
#include "ui/front_end.h"
#include "world/team_data.h"
#include "world/team_info.h"

namespace {

constexpr int32_t SetupTeamPicture = 800;  // 800 .. 803: the Greens, Reds, Blues, Yellows
constexpr int32_t SetupEasy = 812, SetupStart = 816;
constexpr int32_t Reds = 1;

// Page buttons of the control panel and the Back button of every panel.
enum : int32_t {
  pgHomebase = 541, pgPolice = 642, pgCityHall = 543, pgFactory = 545, pgWorldRadar = 542, pgEstateAgent = 656,
  pgAllMen = 690, pgTenants = 724, pgMessages = 647, pgBriefing = 544, btBack = 565,
};

// From the title through the menu and the set-up screen into the first
// mission's map view, playing the gang whose picture is the n-th.
bool EnterMission(Player& p, int32_t gang = Reds) {
  if (!play::ToMainMenu(p)) return false;
  if (!p.ClickButton(mcCampaign) || !p.WaitForMode(gmNetGame)) return false;
  if (!p.ClickButton(SetupTeamPicture + gang) || !p.ClickButton(SetupEasy) || !p.ClickButton(SetupStart)) return false;
  for (int32_t i = 0; i < 4 && p.Mode() != gmScrollMap; i++) {
    if (!p.WaitFor([&] { return p.Mode() == gmScrollMap || p.ButtonRect(mcContinue).has_value(); }, 3000,
                   "a Continue button or the map view"))
      return false;
    if (p.Mode() != gmScrollMap) p.ClickButton(mcContinue);
    p.Frames(2);
  }
  return p.WaitForMode(gmScrollMap);
}

// Opens a panel from the control panel's page button and lets it draw.
bool OpenPage(Player& p, int32_t page, int32_t mode) {
  if (!p.ClickButton(page)) return false;
  if (!p.WaitForMode(mode, 200)) return false;
  p.Frames(4);
  return true;
}

// The pixels of a rectangle of the picture, row by row.
std::vector<uint32_t> Pixels(const Picture& pic, const ScreenRect& r) {
  std::vector<uint32_t> out;
  for (int32_t y = r.y; y < r.y + r.h; y++)
    for (int32_t x = r.x; x < r.x + r.w; x++) out.push_back(pic.at(x, y));
  return out;
}

// A pixel of the display's format as 0xRRGGBB.
uint32_t Rgb(uint16_t p) {
  auto channel = [p](uint32_t mask) -> uint32_t {
    int shift = 0;
    while (mask && !((mask >> shift) & 1)) shift++;
    return mask ? ((uint32_t(p) & mask) >> shift) * 255 / (mask >> shift) : 0;
  };
  return channel(RedMask) << 16 | channel(GreenMask) << 8 | channel(BlueMask);
}

// The gang a strong colour reads as: 0 none (greys, browns, skin), else 1 Green,
// 2 Red, 3 Blue, 4 Yellow, 5 purple (no gang's).
int32_t GangHue(uint32_t rgb) {
  const int32_t r = int32_t(rgb >> 16 & 255), g = int32_t(rgb >> 8 & 255), b = int32_t(rgb & 255);
  const int32_t hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi < 110 || hi - lo < 90) return 0;
  if (r > b + 60 && g > b + 60 && std::abs(r - g) < 70) return 4;
  if (r > g + 70 && b > g + 70) return 5;
  if (r == hi && r > g + 70 && r > b + 70) return 2;
  if (g == hi && g > r + 50 && g > b + 40) return 1;
  if (b == hi && b > r + 60) return 3;
  return 0;
}

// How many pixels of the rectangle read as each gang's colour.
std::array<int32_t, 6> GangHues(const Picture& pic, const ScreenRect& r) {
  std::array<int32_t, 6> n{};
  for (uint32_t c : Pixels(pic, r)) n[size_t(GangHue(c))]++;
  return n;
}

std::string HueCounts(const std::array<int32_t, 6>& n) {
  return "green " + std::to_string(n[1]) + ", red " + std::to_string(n[2]) + ", blue " + std::to_string(n[3]) +
         ", yellow " + std::to_string(n[4]) + ", purple " + std::to_string(n[5]);
}

void Keep(const Picture& pic, const std::string& name) {
  if (const char* dir = std::getenv("BF_PLAY_SHOTS")) pic.SavePpm(std::string(dir) + "/" + name + ".ppm");
}

// Every panel screen shows the same Back button in its bottom-left corner,
// and pressing it returns to the map view.
TEST(PanelsPlay, EveryPanelDrawsItsBackButtonAndBackLeavesIt) {
  struct Case {
    const char* name;
    int32_t page, mode;
  } const cases[] = {
      {"city hall", pgCityHall, gmCityHall}, {"police", pgPolice, gmPolice},     {"messages", pgMessages, gmMessages},
      {"all men", pgAllMen, gmAllMen},       {"tenants", pgTenants, gmViewTenants}, {"factory", pgFactory, gmFactory},
      {"headquarters", pgHomebase, gmHomebase}, {"estate agent", pgEstateAgent, gmEstateAgent},
  };
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    std::vector<uint32_t> face;  // the Back button as the first screen draws it
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(OpenPage(p, c.page, c.mode));
      const std::optional<ScreenRect> back = p.ButtonRect(btBack);
      ASSERT_TRUE(back.has_value());
      // Its face without the corners, where the panel's picture may show through.
      const ScreenRect inner{back->x + 6, back->y + 6, back->w - 12, back->h - 12};
      const Picture shot = p.Screen();
      Keep(shot, std::string("back-") + c.name);
      if (face.empty())
        face = Pixels(shot, inner);
      else
        EXPECT_TRUE(Pixels(shot, inner) == face) << "the Back button is not drawn as on the first screen";
      ASSERT_TRUE(p.ClickButton(btBack));
      EXPECT_TRUE(p.WaitForMode(gmScrollMap, 100));
    }
  });
}

// Playing the Reds, what stands for the player's gang is red: its houses and
// men on the radar, its houses on the estates map, the men list's figures;
// and the council's men read as no gang.
TEST(PanelsPlay, TeamColoursFollowTheGangPicked) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p, Reds));
    const int32_t me = 2;  // the Reds' team
    ASSERT_EQ(int32_t(MyTeam), me);
    const HOUSE* hq = TeamRecords[me].HQ.get();
    ASSERT_NE(hq, nullptr);
    p.Frames(2);

    // The radar: the headquarters' plot.
    int32_t rx = 0, ry = 0;
    RadarPointOfCell(hq->farx - hq->sizex / 2, hq->fary - hq->sizey / 2, &rx, &ry);
    Picture shot = p.Screen();
    Keep(shot, "colours-map");
    EXPECT_EQ(GangHue(shot.at(6 + rx, 454 + ry)), Reds + 1) << "the radar shows the headquarters in " << std::hex
                                                           << shot.at(6 + rx, 454 + ry);

    // The estates map: the headquarters' outline.
    ASSERT_TRUE(OpenPage(p, pgWorldRadar, gmWorldRadar));
    shot = p.Screen();
    Keep(shot, "colours-estates");
    const uint16_t* corner = WorldRadarPixelAddr(hq->farx * 16 + 15, hq->fary * 16 + 15);
    ASSERT_NE(corner, nullptr);
    const int32_t at = int32_t(corner - WorkScreen);
    const ScreenRect around{at % ScreenWidth - 3, at / ScreenWidth - 3, 7, 7};
    const auto estates = GangHues(shot, around);
    EXPECT_GT(estates[2], 0) << HueCounts(estates);
    EXPECT_EQ(estates[1] + estates[3] + estates[4] + estates[5], 0) << HueCounts(estates);
    ASSERT_TRUE(p.ClickButton(btBack));

    // The headquarters' film in the view panel: no other gang's colour.
    ASSERT_TRUE(OpenPage(p, pgHomebase, gmHomebase));
    p.Frames(20);
    shot = p.Screen();
    Keep(shot, "colours-headquarters");
    const auto film = GangHues(shot, {652, 454, 140, 140});
    EXPECT_EQ(film[1] + film[3] + film[4] + film[5], 0) << HueCounts(film);
    ASSERT_TRUE(p.ClickButton(btBack));

    // The men list: every figure in the Reds' colours, none in another gang's.
    ASSERT_TRUE(OpenPage(p, pgAllMen, gmAllMen));
    shot = p.Screen();
    Keep(shot, "colours-men");
    // Each row: the portrait at its left, the state icon's box from 92 on.
    for (const ScreenRect& column : {ScreenRect{PanelX + 80, PanelY + 16, 44, 3 * 44 - 5},
                                     ScreenRect{PanelX + 80 + 92, PanelY + 16, 36, 3 * 44 - 5}}) {
      const auto men = GangHues(shot, column);
      EXPECT_GT(men[2], 0) << HueCounts(men);
      EXPECT_EQ(men[1] + men[3] + men[5], 0) << HueCounts(men);
    }
    ASSERT_TRUE(p.ClickButton(btBack));

    // The view panel: a man picked from the list has his name in the gang's colour.
    ASSERT_TRUE(OpenPage(p, pgAllMen, gmAllMen));
    p.Click(PanelX + 100, PanelY + 30);
    ASSERT_TRUE(p.ClickButton(btBack));
    ASSERT_TRUE(p.WaitForMode(gmScrollMap, 100));
    p.Frames(4);
    shot = p.Screen();
    Keep(shot, "colours-view-panel");
    const auto name = GangHues(shot, {652, 454, 140, 13});
    EXPECT_GT(name[2], 0) << HueCounts(name);
    EXPECT_EQ(name[1] + name[3] + name[4] + name[5], 0) << HueCounts(name);

    // The council's men: their colour ramp is no gang's.
    for (int32_t i = 0; i < 8; i++) {
      const uint32_t rgb = Rgb(ColourTable(MenSetSlot)[248 + i]);
      EXPECT_EQ(GangHue(rgb), 0) << "the council's men in " << std::hex << rgb;
    }
  });
}

int32_t ColourDistance(uint32_t a, uint32_t b) {
  int32_t d = 0;
  for (int32_t s = 0; s < 24; s += 8) d += std::abs(int32_t(a >> s & 255) - int32_t(b >> s & 255));
  return d;
}

// The all-men page says what it is: its name stands in the band at its top,
// clear of the men's rows.
TEST(PanelsPlay, TheAllMenPageShowsItsName) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    ASSERT_TRUE(OpenPage(p, pgAllMen, gmAllMen));
    const ScreenRect band{PanelX + 8, PanelY + 2, PanelW - 16, 9};
    int32_t white = 0;
    for (uint32_t c : Pixels(p.Screen(), band)) white += (c & 0xE0E0E0) == 0xE0E0E0;
    EXPECT_GT(white, 20) << "no name in the band";
  });
}

// With a man chosen and a house open behind the page, the page shows its
// buttons for sending him; none of them covers the page's name.
TEST(PanelsPlay, TheAllMenPagesButtonsLeaveItsNameWhole) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    ASSERT_TRUE(OpenPage(p, pgHomebase, gmHomebase));  // the headquarters: the house the men may be sent to
    ASSERT_TRUE(OpenPage(p, pgAllMen, gmAllMen));
    // The name's pixels in the top rows of the page, before any button there shows.
    const ScreenRect top{PanelX, PanelY, PanelW, 24};
    const Picture bare = p.Screen();
    std::vector<std::pair<int32_t, int32_t>> name;
    for (int32_t y = top.y; y < top.y + top.h; y++)
      for (int32_t x = top.x; x < top.x + top.w; x++)
        if ((bare.at(x, y) & 0xE0E0E0) == 0xE0E0E0) name.emplace_back(x, y);
    ASSERT_GT(name.size(), 20u) << "no name at the top of the page";

    p.Click(PanelX + 100, PanelY + 30);  // the first man's row
    ASSERT_TRUE(p.WaitFor([&] { return NumSelected > 0; }, 20, "a man chosen"));
    p.Frames(4);
    const std::vector<int32_t> shown = p.ButtonsShown();
    int32_t covered = 0;
    for (int32_t code : shown) {
      const std::optional<ScreenRect> r = p.ButtonRect(code);
      if (!r || r->w > 64 || r->h > 64) continue;  // the page's areas, not drawn
      for (const auto& [x, y] : name) covered += r->Contains(x, y);
      EXPECT_EQ(covered, 0) << "button " << code << " covers the page's name";
      covered = 0;
    }
    const Picture after = p.Screen();
    int32_t lost = 0;
    for (const auto& [x, y] : name) lost += after.at(x, y) != bare.at(x, y);
    EXPECT_EQ(lost, 0) << "pixels of the page's name gone once the man is chosen";
  });
}

// The police and tenants pages draw the radar without terrain: the house
// blocks stay in their earth's colour as the map view's radar shows them,
// and the headquarters' plot stands apart from its block.
TEST(PanelsPlay, RadarOfThePoliceAndTenantsPagesShowsTheBlocks) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    const HOUSE* hq = TeamRecords[int32_t(MyTeam)].HQ.get();
    ASSERT_NE(hq, nullptr);
    const HBlk& block = HBlkList[hq->hblk];
    auto radarAt = [&](int32_t x, int32_t y) {
      int32_t rx = 0, ry = 0;
      RadarPointOfCell(x, y, &rx, &ry);
      return p.Screen().at(6 + rx, 454 + ry);
    };
    const uint32_t earth = radarAt(block.x0 + 2, block.y0 + 2);
    for (const auto& [page, mode] : {std::pair{pgPolice, gmPolice}, std::pair{pgTenants, gmViewTenants}}) {
      SCOPED_TRACE(page);
      ASSERT_TRUE(OpenPage(p, page, mode));
      Keep(p.Screen(), "radar-" + std::to_string(page));
      const uint32_t shown = radarAt(block.x0 + 2, block.y0 + 2);
      EXPECT_LT(ColourDistance(shown, earth), 150) << std::hex << "the block in " << shown << ", its earth " << earth;
      if (mode == gmPolice) {
        const uint32_t plot = radarAt(hq->farx - hq->sizex / 2, hq->fary - hq->sizey / 2);
        EXPECT_GT(ColourDistance(plot, shown), 120) << std::hex << "the plot in " << plot << " on " << shown;
      }
      ASSERT_TRUE(p.ClickButton(btBack));
      ASSERT_TRUE(p.WaitForMode(gmScrollMap, 100));
    }
  });
}

// The first mission's police headquarters (the council's, put up for a map
// without one): the police page's view panel plays the station's film, a
// picture of it that moves, not a flat panel with a word on it.
TEST(PanelsPlay, ThePolicePagesViewPanelShowsThePoliceStation) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    ASSERT_NE(PoliceHQ, nullptr) << "the city has a police headquarters";
    ASSERT_TRUE(OpenPage(p, pgPolice, gmPolice));
    std::set<uint32_t> pictures;
    size_t commonest = 0, pixels = 0;
    for (int32_t f = 0; f < 40; f++) {
      p.Frames(1);
      const Picture shot = p.Screen();
      std::map<uint32_t, size_t> count;
      uint32_t hash = 0;
      for (int32_t y = 454; y < 594; y++)
        for (int32_t x = 652; x < 792; x++) count[shot.at(x, y)]++, hash = hash * 31 + shot.at(x, y);
      pictures.insert(hash);
      for (const auto& [colour, n] : count) commonest = std::max(commonest, n);
      pixels = 140 * 140;
    }
    Keep(p.Screen(), "police-panel");
    EXPECT_GE(pictures.size(), 3u) << "the film does not move";
    EXPECT_LT(commonest, pixels * 2 / 5) << "one colour covers " << commonest << " of the panel's " << pixels << " pixels";
  });
}

struct ScreenPoint {
  int32_t x, y;
};

// Where the map view shows a map position (map units).
ScreenPoint OnScreen(int32_t x, int32_t y) {
  const int32_t mx = x - Xorigin * 16, my = y - Yorigin * 16;
  return {ViewX + (mx - my), ViewY + (mx + my) / 2 - 8};
}

struct Where {
  int32_t x, y;
  bool operator==(const Where&) const = default;
};

// The map position the map view shows at a screen point (map units).
Where OnMap(int32_t sx, int32_t sy) {
  const int32_t ox = sx - ViewX, oy = sy - ViewY + 8;
  return {ox / 2 + oy + Xorigin * 16, oy - ox / 2 + Yorigin * 16};
}

// Whether one of the player's selected men is bound for (near) the place.
bool SelectedManBoundFor(const Where& place) {
  for (OPPN* o = TeamRecords[int32_t(MyTeam)].ManList.get(); o; o = o->nextteam.get())
    if (o->sqf_selected && std::abs(o->DestnX - place.x) < 48 && std::abs(o->DestnY - place.y) < 48) return true;
  return false;
}

// A panel opens and closes over the map view without moving it, and the
// right click on the map that closes a panel gives the selected men no order.
// (The men list is not closed by a map click: there the click is an order,
// see WalkToPlay.)
TEST(PanelsPlay, PanelsOpenAndCloseOverAStillMapAndTheClosingClickOrdersNobody) {
  struct Case {
    const char* name;
    int32_t page, mode;
  } const cases[] = {
      {"police", pgPolice, gmPolice},          {"city hall", pgCityHall, gmCityHall},
      {"messages", pgMessages, gmMessages},    {"tenants", pgTenants, gmViewTenants},
      {"headquarters", pgHomebase, gmHomebase}, {"estates", pgWorldRadar, gmWorldRadar},
      {"estate agent", pgEstateAgent, gmEstateAgent},
  };
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    // The men list's first man picked, the list left.
    ASSERT_TRUE(OpenPage(p, pgAllMen, gmAllMen));
    p.Click(PanelX + 100, PanelY + 30);
    ASSERT_TRUE(p.ClickButton(btBack));
    ASSERT_TRUE(p.WaitForMode(gmScrollMap, 100));
    ASSERT_GT(NumSelected, 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Where view{Xorigin, Yorigin};
      ASSERT_TRUE(OpenPage(p, c.page, c.mode));
      EXPECT_TRUE((Where{Xorigin, Yorigin} == view)) << "the map moved from " << view.x << "," << view.y << " to "
                                                     << Xorigin << "," << Yorigin << " as the panel opened";
      const Where place = OnMap(200, 330);  // a street left of every panel
      p.RightClick(200, 330);
      ASSERT_TRUE(p.WaitForMode(gmScrollMap, 100));
      EXPECT_TRUE((Where{Xorigin, Yorigin} == view)) << "the map moved from " << view.x << "," << view.y << " to "
                                                     << Xorigin << "," << Yorigin << " as the panel closed";
      p.Frames(30);
      EXPECT_FALSE(SelectedManBoundFor(place)) << "the click that closed the panel sent a man there";
    }
    // On the bare map view the same click is an order.
    const Where place = OnMap(200, 330);
    p.RightClick(200, 330);
    p.Frames(30);
    EXPECT_TRUE(SelectedManBoundFor(place)) << "a right click on the map sent nobody";
  });
}

// The estate agent's list as a mouse player uses it: it opens on a kind the
// gang can build, a click on a row picks the kind shown there, the arrow keys
// step, and the category button takes the list back to its top.
TEST(PanelsPlay, EstateAgentListFollowsTheMouse) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    ASSERT_TRUE(OpenPage(p, pgEstateAgent, gmEstateAgent));
    Keep(p.Screen(), "estate-agent");
    EXPECT_GT(CanBuyHouseType(CurrHouseNo, CurrHouseSet, 0), 0) << "the list opens on kind " << CurrHouseNo;
    const std::optional<ScreenRect> list = p.ButtonRect(662);
    ASSERT_TRUE(list.has_value());
    const int32_t pitch = 76;  // the rows of the first categories, 75 high
    auto clickRow = [&](int32_t row) {
      p.Click(list->cx(), list->y + row * pitch + pitch / 2);
      p.Frames(2);
    };
    // Clicking the last row again and again walks the list down to its end,
    // the first row back up to its start: every kind of the category is met.
    std::set<int32_t> met{CurrHouseNo}, listed;
    for (int32_t k = 0; k < HouseKindCount; k++)
      if (CanBuyHouseType(k, CurrHouseSet, 1)) listed.insert(k);
    for (int32_t i = 0; i < int32_t(listed.size()) + 2; i++) clickRow(4), met.insert(CurrHouseNo);
    EXPECT_EQ(CurrHouseNo, *listed.rbegin()) << "the last row did not lead to the list's end";
    for (int32_t i = 0; i < int32_t(listed.size()) + 2; i++) clickRow(0), met.insert(CurrHouseNo);
    EXPECT_EQ(CurrHouseNo, *listed.begin()) << "the first row did not lead to the list's start";
    // A list that fits in its rows is walked row by row.
    for (int32_t row = 0; row < 5; row++) clickRow(row), met.insert(CurrHouseNo);
    EXPECT_EQ(met, listed);
    clickRow(0);
    // A click on a row picks the kind drawn there: the one after the chosen.
    const int32_t box = BoxPosn, chosen = CurrHouseNo;
    clickRow(box + 1);
    EXPECT_GT(CurrHouseNo, chosen);
    const int32_t top = CurrHouseNo;
    p.Key(SDLK_DOWN);
    p.Frames(2);
    EXPECT_NE(CurrHouseNo, top) << "Down did not step";
    ASSERT_TRUE(p.ClickButton(658));  // the small businesses, the first mission's only category
    p.Frames(2);
    EXPECT_EQ(CurrHouseSet, 2);
    EXPECT_EQ(BoxPosn, 0) << "the category button left the list where it was";
    EXPECT_GT(CanBuyHouseType(CurrHouseNo, CurrHouseSet, 0), 0) << "the category's top is kind " << CurrHouseNo;
  });
}

// The estate agent's category buttons keep their places: a click on one
// chooses its category, and clicking the same spot again keeps it.
TEST(PanelsPlay, TheCategoryButtonsStayWhereTheyAre) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    CheatMask |= 0x100;  // every kind on offer, so that every category shows
    ASSERT_TRUE(OpenPage(p, pgEstateAgent, gmEstateAgent));
    std::map<int32_t, ScreenRect> places;
    for (int32_t code = 657; code <= 661; code++)
      if (const std::optional<ScreenRect> r = p.ButtonRect(code)) places[code] = *r;
    ASSERT_GE(places.size(), 2u) << "the first mission offers more than one category";
    for (int32_t round = 0; round < 2; round++)
      for (const auto& [code, r] : places)
        for (int32_t again = 0; again < 2; again++) {
          SCOPED_TRACE(testing::Message() << "button " << code << " click " << again);
          p.Click(r.cx(), r.cy());
          p.Frames(4);
          EXPECT_EQ(CurrHouseSet, 1 << (code - 657));
          for (const auto& [other, at] : places) {
            const std::optional<ScreenRect> now = p.ButtonRect(other);
            ASSERT_TRUE(now) << other << " went away";
            EXPECT_EQ(now->x, at.x);
            EXPECT_EQ(now->y, at.y) << other << " moved";
          }
        }
  });
}

std::string Describe(const std::vector<std::pair<ShownText, ShownText>>& over);

// Sets the language of the installation.
void SetLanguage(const std::filesystem::path& folder, int32_t language) {
  const std::filesystem::path file = folder / "SETTINGS" / "INSTALL.DAT";
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const size_t at = text.find("Language=");
  ASSERT_NE(at, std::string::npos);
  text.replace(at + 9, 1, std::to_string(language));
  std::ofstream(file, std::ios::binary) << text;
}

// In Chinese the buttons' captions stay inside their buttons, clear of the
// bevel: the panel row, the headquarters page's column and order row, and
// the messages screen's switches either way.
TEST(PanelsPlay, ChineseCaptionsFitTheirButtons) {
  PlayOptions o;
  o.prepare = [](const std::filesystem::path& f) { SetLanguage(f, 6); };
  PlayGame(o, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    auto check = [&](const std::vector<int32_t>& codes, const std::string& where) {
      p.MoveTo(400, 200);  // no button lit under the pointer
      p.Frames(2);
      const Picture shot = p.Screen();
      Keep(shot, "chinese-" + where);
      for (int32_t code : codes) {
        const std::optional<ScreenRect> r = p.ButtonRect(code);
        ASSERT_TRUE(r.has_value()) << code;
        int32_t onBevel = 0;
        for (int32_t y = r->y; y < r->y + r->h; y++)
          for (int32_t x = r->x; x < r->x + r->w; x++) {
            const bool ring = y < r->y + 2 || y >= r->y + r->h - 2 || x < r->x + 2 || x >= r->x + r->w - 2;
            const uint32_t c = shot.at(x, y);
            onBevel += ring && (c >> 16 & 255) >= 240 && (c >> 8 & 255) >= 240;  // the captions' white
          }
        EXPECT_EQ(onBevel, 0) << where << ": the caption of button " << code << " runs onto its edge";
      }
    };
    check({pgHomebase, pgPolice, pgCityHall, pgFactory, pgWorldRadar, pgEstateAgent, pgAllMen, pgTenants,
           pgMessages, pgBriefing, 533, 534, 527, 526},
          "panel-row");
    ASSERT_TRUE(OpenPage(p, pgHomebase, gmHomebase));
    check({567, 701, 699, 700, 702, 631, 557, btBack, 677, 678, 574, 589}, "headquarters");
    // The messages screen's switches, on and then off.
    ASSERT_TRUE(p.ClickButton(btBack));
    ASSERT_TRUE(p.WaitForMode(gmScrollMap, 200));
    ASSERT_TRUE(OpenPage(p, pgMessages, gmMessages));
    check({649, 650, 651}, "switches-on");
    for (int32_t s : {649, 650, 651}) {
      ASSERT_TRUE(p.ClickButton(s));
      p.Frames(2);
    }
    check({649, 650, 651}, "switches-off");
  });
}

// The headquarters page: its men rows' pictures in the gang's colours, its
// headings apart, and no figure without a label in its corner while nothing
// wears the house down.
TEST(PanelsPlay, HeadquartersPageReadsAsATable) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    ASSERT_TRUE(OpenPage(p, pgHomebase, gmHomebase));
    p.TakeOverprints();  // the front end's and the map view's frames are not this page's
    p.Frames(30);
    const Picture shot = p.Screen();
    Keep(shot, "headquarters");
    // The worker, fixer and gangster rows from y 150, 26 apart.
    const auto icons = GangHues(shot, {PanelTextLeft + 62, 150, 36, 3 * 26 - 2});
    EXPECT_GT(icons[2], 0) << HueCounts(icons);
    EXPECT_EQ(icons[1] + icons[3] + icons[5], 0) << HueCounts(icons);
    const ScreenRect corner{PanelX + PanelW - 30, 420, 30, 28};
    for (const ShownText& t : p.Texts())
      EXPECT_FALSE(corner.Contains(t.rect.cx(), t.rect.cy())) << "\"" << t.text << "\" stands in the corner";
    const auto over = p.TakeOverprints();
    EXPECT_TRUE(over.empty()) << Describe(over);
  });
}

std::string Describe(const std::vector<std::pair<ShownText, ShownText>>& over) {
  std::string out;
  auto one = [](const ShownText& t) {
    return "\"" + t.text + "\" at " + std::to_string(t.rect.x) + "," + std::to_string(t.rect.y) + " " +
           std::to_string(t.rect.w) + "x" + std::to_string(t.rect.h);
  };
  for (const auto& [a, b] : over) out += "  " + one(a) + " under " + one(b) + "\n";
  return out;
}

// No panel prints one text over another.
TEST(PanelsPlay, TextsOfEveryPanelStandApart) {
  struct Case {
    const char* name;
    int32_t page, mode;
  } const cases[] = {
      {"headquarters", pgHomebase, gmHomebase}, {"police", pgPolice, gmPolice},     {"city hall", pgCityHall, gmCityHall},
      {"factory", pgFactory, gmFactory},        {"estates", pgWorldRadar, gmWorldRadar},
      {"estate agent", pgEstateAgent, gmEstateAgent}, {"all men", pgAllMen, gmAllMen},
      {"tenants", pgTenants, gmViewTenants},    {"messages", pgMessages, gmMessages},
  };
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    p.TakeOverprints();  // the front end's screens are not these
    p.Frames(4);
    EXPECT_TRUE(p.TakeOverprints().empty()) << "the map view";
    // The view panel's picture without a man keeps its top rows clear: a man's
    // name is printed there over it.
    {
      const Picture shot = p.Screen();
      int32_t letters = 0;
      for (uint32_t c : Pixels(shot, {654, 456, 136, 12})) letters += (c >> 16 & 255) > 200 && (c >> 8 & 255) > 200 && (c & 255) > 200;
      EXPECT_EQ(letters, 0) << "the view panel's picture has words where a man's name goes";
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(OpenPage(p, c.page, c.mode));
      p.TakeOverprints();  // the map view's last help box is drawn as its frame is shown
      p.Frames(30);
      const auto over = p.TakeOverprints();
      EXPECT_TRUE(over.empty()) << Describe(over);
      ASSERT_TRUE(p.ClickButton(btBack));
      ASSERT_TRUE(p.WaitForMode(gmScrollMap, 100));
      p.TakeOverprints();
    }
  });
}

// Picks the men list's first man (the fixer) and goes back to the map view.
bool PickFirstMan(Player& p) {
  if (!OpenPage(p, pgAllMen, gmAllMen)) return false;
  p.Click(PanelX + 100, PanelY + 30);
  return p.ClickButton(btBack) && p.WaitForMode(gmScrollMap, 100) && NumSelected == 1;
}

bool Shown(const Player& p, int32_t code) { return p.ButtonRect(code).has_value(); }

// Each panel (and the map view's order row) shows the buttons its state calls
// for and hides the others: the first mission's start, the Reds on Easy, two
// workers and a fixer at home, no loan, no police station, no factory, no
// houses yet, nothing owed.
TEST(PanelsPlay, EveryPanelShowsTheButtonsItsStateCallsFor) {
  struct Case {
    const char* name;
    int32_t page, mode;  // page 0: the map view
    bool pickMan;        // with the fixer picked from the men list first
    std::vector<int32_t> shown, hidden;
  } const cases[] = {
      // Home base: loan, repay, bribe; to tenant, to fixer, to gangster, back to a worker; no worker to buy
      // with two at home; the upgrade or its explanation; the money page's button in the men page.
      {"headquarters", pgHomebase, gmHomebase, false,
       {567, 701, 699, 700, 702, 631, 557, btBack, 677, 678, 680, 589}, {703, 679, 681, 682, 687, 688}},
      {"police without a station", pgPolice, gmPolice, false, {btBack}, {}},
      {"city hall, no tax due", pgCityHall, gmCityHall, false, {btBack}, {689}},
      {"no factory", pgFactory, gmFactory, false, {btBack}, {663, 567, 672, 570, 673, 664, 583, 571}},
      {"own block on the estates map", pgWorldRadar, gmWorldRadar, false, {706, btBack}, {705}},
      // The first mission offers the diner alone: only the small businesses' category.
      {"estate agent", pgEstateAgent, gmEstateAgent, false, {654, 658, 653, btBack}, {657, 659, 660, 661}},
      {"men list, nobody picked", pgAllMen, gmAllMen, false, {btBack}, {695, 692, 694, 560, 559, 696, 693}},
      {"men list, one picked", pgAllMen, gmAllMen, true, {694, 559, 696, btBack}, {692, 693, 560}},
      {"tenants, no houses", pgTenants, gmViewTenants, false, {btBack}, {726, 725, 727}},
      {"messages alone", pgMessages, gmMessages, false, {649, 650, 651, btBack}, {652}},
      // A fixer's orders; no hospital to send him to.
      {"map view, the fixer picked", 0, gmScrollMap, true, {551, 555, 554, 559, 531, 556}, {560, 592, 583}},
  };
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (c.pickMan) {
        ASSERT_TRUE(PickFirstMan(p));
      }
      if (c.page) {
        ASSERT_TRUE(OpenPage(p, c.page, c.mode));
      }
      p.Frames(2);
      for (int32_t code : c.shown) EXPECT_TRUE(Shown(p, code)) << code << " is not shown";
      for (int32_t code : c.hidden) EXPECT_FALSE(Shown(p, code)) << code << " is shown";
      if (c.page) {
        ASSERT_TRUE(p.ClickButton(btBack));
        ASSERT_TRUE(p.WaitForMode(gmScrollMap, 100));
      }
      if (NumSelected) {  // the map view's deselect order
        ASSERT_TRUE(p.ClickButton(556));
        p.Frames(2);
      }
    }
  });
}

// One press of each button does what its screen's switch says.
TEST(PanelsPlay, OnePressOfEachButtonDoesWhatItsScreenSays) {
  struct Case {
    const char* name;
    int32_t page, mode;  // the screen the button is on (page 0: the map view with the fixer picked)
    int32_t button;
    std::function<bool(Player&)> done;
    std::string what;
  };
  const int32_t me = 2;
  auto loan = [me] { return TeamRecords[me].Loan; };
  const Case cases[] = {
      {"money page", pgHomebase, gmHomebase, 680, [](Player& p) { return HomebasePage == 1 && Shown(p, 681); },
       "the money page with its button to the graph"},
      {"graph page", pgHomebase, gmHomebase, 681, [](Player& p) { return HomebasePage == 2 && Shown(p, 682); },
       "the graph page with its kinds"},
      {"men page", pgHomebase, gmHomebase, 679, [](Player& p) { return HomebasePage == 0 && Shown(p, 680); },
       "the men page again"},
      {"to fixer with two workers", pgHomebase, gmHomebase, 699,
       [](Player& p) { return p.Shows("Not enough workers at home"); }, "the refusal at the pointer"},
      {"repay without a loan", pgHomebase, gmHomebase, 678, [](Player& p) { return p.Shows("You have no loan"); },
       "the refusal at the pointer"},
      {"loan", pgHomebase, gmHomebase, 677, [&](Player&) { return loan() > 0; }, "a loan taken"},
      {"repay", pgHomebase, gmHomebase, 678, [&](Player&) { return loan() == 0; }, "the loan repaid"},
      {"repair an unworn headquarters", pgHomebase, gmHomebase, 557,
       [](Player& p) { return p.Shows("Nothing to repair."); }, "the pop-up saying so"},
      {"gadgets", pgHomebase, gmHomebase, 631, [](Player& p) { return p.Mode() == gmEditGadgets; },
       "the gadgets screen"},
      {"headquarters' Back", pgHomebase, gmHomebase, btBack, [](Player& p) { return p.Mode() == gmScrollMap; },
       "the map view"},
      {"go to the block", pgWorldRadar, gmWorldRadar, 706, [](Player& p) { return p.Mode() == gmScrollMap; },
       "the map view on the block"},
      {"details", pgEstateAgent, gmEstateAgent, 654, [](Player&) { return fEstateInfo && PanelW == 288; },
       "the wide estate agent"},
      {"details off", pgEstateAgent, gmEstateAgent, 654, [](Player&) { return !fEstateInfo && PanelW == 160; },
       "the narrow estate agent"},
      {"door", pgEstateAgent, gmEstateAgent, 653, [](Player&) { return CurrDirn == 1; }, "the door turned"},
      {"help messages", pgMessages, gmMessages, 649, [](Player&) { return fIgnoreHelpMess == 1; },
       "help messages off"},
      {"help messages again", pgMessages, gmMessages, 649, [](Player&) { return fIgnoreHelpMess == 0; },
       "help messages on"},
      {"hints", pgMessages, gmMessages, 650, [](Player&) { return fIgnoreHints == 1; }, "hints off"},
      {"hints again", pgMessages, gmMessages, 650, [](Player&) { return fIgnoreHints == 0; }, "hints on"},
      {"help boxes", pgMessages, gmMessages, 651, [](Player&) { return fIgnoreHelpBox == 1; }, "help boxes off"},
      {"help boxes again", pgMessages, gmMessages, 651, [](Player&) { return fIgnoreHelpBox == 0; },
       "help boxes on"},
      {"demolish", 0, gmScrollMap, 555, [](Player&) { return CurrFunction == 6; }, "a house to pick"},
      {"demolish again", 0, gmScrollMap, 555, [](Player&) { return CurrFunction == 0; }, "no house to pick"},
      {"deselect", 0, gmScrollMap, 556, [](Player& p) { return NumSelected == 0 && !Shown(p, 551); },
       "nobody picked, no orders"},
      {"police's Back", pgPolice, gmPolice, btBack, [](Player& p) { return p.Mode() == gmScrollMap; }, "the map view"},
      {"city hall's Back", pgCityHall, gmCityHall, btBack, [](Player& p) { return p.Mode() == gmScrollMap; },
       "the map view"},
      {"briefing", 0, gmScrollMap, pgBriefing, [](Player& p) { return p.Mode() == gmBriefing2; }, "the briefing"},
  };
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    ASSERT_TRUE(PickFirstMan(p));
    CurrDirn = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Back to the map view screen by screen, unless the case's screen is open.
      while (p.Mode() != c.mode && p.Mode() != gmScrollMap) {
        const int32_t was = p.Mode();
        ASSERT_TRUE(p.ClickButton(p.ButtonRect(btBack) ? int32_t(btBack) : int32_t(mcContinue)));
        ASSERT_TRUE(p.WaitFor([&] { return p.Mode() != was && !ModeChanged; }, 300, "the screen left"));
      }
      if (p.Mode() != c.mode) {
        ASSERT_TRUE(OpenPage(p, c.page, c.mode));
      }
      ASSERT_TRUE(p.ClickButton(c.button));
      EXPECT_TRUE(p.WaitFor([&] { return c.done(p); }, 60, c.what));
      // A pop-up is answered with Esc; a text at the pointer is let go by.
      if (p.Mode() == c.mode && c.page && !Shown(p, btBack)) {
        p.Key(SDLK_ESCAPE);
        EXPECT_TRUE(p.WaitFor([&] { return Shown(p, btBack); }, 100, "the pop-up closed"));
      }
      if (c.what == "the refusal at the pointer") p.Frames(150);  // its box held, so the next one shows
    }
  });
}

// The player's newest house, or none.
HOUSE* NewestOwnHouse() {
  HOUSE* found = nullptr;
  for (HOUSE* h = pHouseList ? pHouseList->next.get() : nullptr; h && h->next; h = h->next.get())
    if (h->team == int32_t(MyTeam) && !(h->FLAGS & HF_HQ) && (!found || h->id > found->id)) found = h;
  return found;
}

// Buys the kind the estate agent opens on: the pointer goes over the map view
// until the plot fits, and three clicks place, size and buy it.
bool BuyFirstKind(Player& p) {
  if (!OpenPage(p, pgEstateAgent, gmEstateAgent)) return false;
  for (int32_t y = 80; y < 430; y += 12)
    for (int32_t x = 20; x < PanelX - 20; x += 12) {
      p.MoveTo(x, y);
      p.Frames(1);
      if (!PlayerPlot.placed) continue;
      for (int32_t i = 0; i < 3 && p.Mode() == gmEstateAgent; i++) p.Click(x, y);
      return p.WaitForMode(gmScrollMap, 100) && p.WaitFor([] { return NewestOwnHouse() != nullptr; }, 100, "the site");
    }
  ADD_FAILURE() << "no plot fits in sight";
  return false;
}

// Clicks the house's building where the map view shows it.
bool ClickHouse(Player& p, const HOUSE* h) {
  const HouseKind& k = HouseKinds[h->kind];
  const ScreenPoint at = OnScreen((h->cornerx - k.footw / 2) * 16 + 8, (h->cornery - k.footh / 2) * 16 + 8);
  if (at.x < 0 || at.x >= ViewX + ViewW || at.y < ViewY || at.y >= ViewY + ViewH) {
    ADD_FAILURE() << "the house is out of sight at " << at.x << "," << at.y;
    return false;
  }
  p.Click(at.x, at.y);
  return true;
}

// The building site's screen as a player meets it after buying a house and
// sending a worker: no hint or text printed over another.
TEST(PanelsPlay, SiteScreenTextsStandApart) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    ASSERT_TRUE(BuyFirstKind(p));
    HOUSE* site = NewestOwnHouse();
    p.Frames(10);
    p.TakeOverprints();
    ASSERT_TRUE(ClickHouse(p, site));
    ASSERT_TRUE(p.WaitForMode(gmSiteData, 100));
    p.Frames(2);
    p.TakeOverprints();  // the map view's last help box is drawn as the frame is shown: not over the panel
    p.Frames(10);
    Keep(p.Screen(), "site");
    auto over = p.TakeOverprints();
    EXPECT_TRUE(over.empty()) << Describe(over);
    // The worker button's hint, with the pointer resting on it, leaves the screen's texts readable.
    ASSERT_TRUE(p.Shows("Diner"));
    const std::optional<ScreenRect> worker = p.ButtonRect(566);
    ASSERT_TRUE(worker.has_value());
    p.MoveTo(worker->cx(), worker->cy());
    ASSERT_TRUE(p.WaitForText("Send a worker", 60));
    Keep(p.Screen(), "site-hint");
    // The hint's box stands clear of the column the screen's texts start in.
    const HelpSlot& hint = HelpSlots[1];
    EXPECT_LE(hint.x + hint.w, PanelTextLeft - 2) << "the hint's box reaches over the screen's texts";
    EXPECT_TRUE(p.Shows("Diner"));
    ASSERT_TRUE(p.ClickButton(566));  // a worker to the site
    // His line under "Men at work": a name, and his job in the share column.
    auto workerLine = [&] {
      for (const ShownText& t : p.Texts())
        if (t.rect.y >= 316 && t.rect.y < 420 && t.rect.x >= PanelX && t.rect.w > 20 && t.text.find("No worker") == std::string::npos)
          return true;
      return false;
    };
    ASSERT_TRUE(p.WaitFor(workerLine, 2000, "a worker on the site"));
    p.Frames(10);
    Keep(p.Screen(), "site-worker");
    over = p.TakeOverprints();
    EXPECT_TRUE(over.empty()) << Describe(over);
    std::printf("%s", p.TextDump().c_str());
  });
}

// A man clicked on the map: the view panel plays his film, the whole figure
// (his face above his body) in his gang's colours and in no other gang's.
TEST(PanelsPlay, ViewPanelShowsTheClickedManWholeInHisGangsColours) {
  for (const int32_t gang : {Reds, 3}) {
    SCOPED_TRACE("gang picture " + std::to_string(gang));
    PlayGame({}, [gang](Player& p) {
      ASSERT_TRUE(EnterMission(p, gang));
      OPPN* man = nullptr;
      ASSERT_TRUE(p.WaitFor(
          [&] {
            for (OPPN* o = TeamRecords[MyTeam].ManList.get(); o && !man; o = o->nextteam.get())
              if (o->oppntype == ctWorker && !o->sqf_inhouse && o->htk > 0) man = o;
            return man != nullptr;
          },
          200, "a worker out of the headquarters"));
      const std::optional<ScreenRect> at = p.CellOnScreen(man->xpos / 16, man->ypos / 16);
      ASSERT_TRUE(at);
      p.Click(at->cx(), at->cy());
      ASSERT_TRUE(p.WaitFor([&] { return CurrOppn == man; }, 20, "the worker picked"));
      // His film comes from the file thread: its first picture, then each
      // frame of his walk, between the strips with his name and his job.
      ASSERT_TRUE(p.WaitFor(
          [&] {
            const auto n = GangHues(p.Screen(), {656, 480, 132, 85});
            return n[size_t(gang + 1)] > 40;
          },
          200, "the man's film in the view panel"));
      for (int32_t f = 0; f < 8; f++) {
        p.Frames(1);
        const Picture shot = p.Screen();
        Keep(shot, "view-panel-man-" + std::to_string(gang) + "-" + std::to_string(f));
        const auto panel = GangHues(shot, {652, 454, 140, 140});
        for (int32_t g = 1; g <= 5; g++)
          if (g != gang + 1) EXPECT_EQ(panel[size_t(g)], 0) << "frame " << f << ": " << HueCounts(panel);
        int32_t ownTop = -1, ownCount = 0, skinTop = -1, skinCount = 0;
        for (int32_t y = 480; y < 565; y++)
          for (int32_t x = 656; x < 788; x++) {
            const uint32_t c = shot.at(x, y);
            const int32_t r = int32_t(c >> 16 & 255), g = int32_t(c >> 8 & 255), b = int32_t(c & 255);
            if (GangHue(c) == gang + 1) ownCount++, ownTop = ownTop < 0 ? y : ownTop;
            if (r > 200 && g > 150 && g < 215 && b > 105 && b < 170 && r > g + 25 && g > b + 25)
              skinCount++, skinTop = skinTop < 0 ? y : skinTop;
          }
        EXPECT_GT(ownCount, 40) << "frame " << f << ": the man's clothes in his gang's colour";
        EXPECT_GT(skinCount, 10) << "frame " << f << ": his face and hands";
        EXPECT_TRUE(skinTop >= 0 && ownTop >= 0 && skinTop < ownTop)
            << "frame " << f << ": his face (from row " << skinTop << ") above his clothes (from row " << ownTop << ")";
      }
    });
  }
}

// The messages screen's three switches say on their faces whether help
// messages, hints and help boxes are on (a green word) or off (a red word and
// the picture crossed out); a click turns one over and the other two keep
// theirs, and the screen opened again shows them as they were left.
TEST(PanelsPlay, TheMessagesSwitchesSayWhetherEachIsOnOrOff) {
  struct Switch {
    const char* name;
    int32_t button;
    const int32_t* ignored;
  };
  const Switch switches[] = {{"help messages", 649, &fIgnoreHelpMess},
                             {"hints", 650, &fIgnoreHints},
                             {"help boxes", 651, &fIgnoreHelpBox}};
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(EnterMission(p));
    ASSERT_TRUE(OpenPage(p, pgMessages, gmMessages));
    // Whether each switch's face reads as on: green and no red, or off: red and no green.
    auto expectFaces = [&](const std::array<bool, 3>& on, const std::string& when) {
      p.MoveTo(400, 200);  // no button lit under the pointer
      p.Frames(2);
      const Picture shot = p.Screen();
      Keep(shot, "switches-" + when);
      for (size_t i = 0; i < 3; i++) {
        const std::optional<ScreenRect> r = p.ButtonRect(switches[i].button);
        ASSERT_TRUE(r.has_value()) << switches[i].name;
        const std::array<int32_t, 6> hues = GangHues(shot, *r);
        if (on[i]) {
          EXPECT_GT(hues[1], 5) << when << ": " << switches[i].name << " reads as on; " << HueCounts(hues);
          EXPECT_EQ(hues[2], 0) << when << ": " << switches[i].name << " reads as on; " << HueCounts(hues);
        } else {
          EXPECT_GT(hues[2], 5) << when << ": " << switches[i].name << " reads as off; " << HueCounts(hues);
          EXPECT_EQ(hues[1], 0) << when << ": " << switches[i].name << " reads as off; " << HueCounts(hues);
        }
        EXPECT_EQ(*switches[i].ignored != 0, !on[i]) << when << ": " << switches[i].name;
      }
    };
    std::array<bool, 3> on = {true, true, true};
    expectFaces(on, "at first");
    for (size_t i = 0; i < 3; i++) {
      SCOPED_TRACE(switches[i].name);
      for (bool turnOn : {false, true, false}) {
        ASSERT_TRUE(p.ClickButton(switches[i].button));
        on[i] = turnOn;
        ASSERT_TRUE(p.WaitFor([&] { return (*switches[i].ignored != 0) == !turnOn; }, 60, "the switch turned"));
        expectFaces(on, std::string(switches[i].name) + (turnOn ? " on" : " off"));
      }
    }
    // Closed and opened again: all three still off.
    ASSERT_TRUE(p.ClickButton(btBack));
    ASSERT_TRUE(p.WaitForMode(gmScrollMap, 200));
    ASSERT_TRUE(OpenPage(p, pgMessages, gmMessages));
    expectFaces(on, "opened again");
  });
}

}  // namespace
