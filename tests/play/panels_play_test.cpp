// The in-game panels as a player meets them: opened from the control panel,
// pressed, read and closed through the real program's screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/mode_stack.h"
#include "support/player.h"
#include "ui/front_end.h"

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
  while (p.Mode() == gmShowTitle) p.Key(SDLK_SPACE);
  if (!p.WaitForMode(gmMainMenu)) return false;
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

}  // namespace
