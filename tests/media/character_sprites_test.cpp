// The characters' frames in the generated set, drawn through the sprite
// printer: every frame of every type draws something, and the men and the
// undesirables a team sends out show that team's colours in every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "media/sprite_numbers.h"
#include "sim/char_types.h"
#include "sprite_fixture.h"

namespace {

class CharacterSprites : public SpriteTest {
 protected:
  static constexpr int X = 400, Y = 300, Half = 60;
  // The pixels of one frame printed in a team's colours on an empty screen.
  static std::vector<uint16_t> Drawn(int32_t id, int32_t team) {
    for (int y = Y - Half; y < Y + Half; y++) std::fill_n(&WorkScreen[y * ScreenWidth + X - Half], 2 * Half, 0);
    PrintTeam = team;
    PrintFrame(id, X, Y);
    std::vector<uint16_t> out;
    for (int y = Y - Half; y < Y + Half; y++)
      out.insert(out.end(), &WorkScreen[y * ScreenWidth + X - Half], &WorkScreen[y * ScreenWidth + X + Half]);
    return out;
  }
};

TEST_F(CharacterSprites, EveryFrameDrawsAndTeamPeopleWearTheirTeamsColours) {
  // Types whose frames carry the team colours: the men, what the abodes send
  // out, and the rivals' wasters.
  const std::set<int32_t> teamed = {ctWorker, ctFixer,  ctGangster, ctBruto,  ctPriest, ctSabot,
                                    ctGhost,  ctHoods,  ctHooker,   ctZombie, ctWaster};
  for (int32_t type = 0; type < ctDummy; type++) {
    for (int32_t e = 0; e < spr::CharEnd; e++) {
      const int32_t id = spr::CharFrame(type, 0, 0) + e;
      const std::string where = std::string(CharTypes[type].name) + " entry " + std::to_string(e);
      std::vector<std::vector<uint16_t>> teams;
      for (int32_t team = 1; team <= 4; team++) teams.push_back(Drawn(id, team));
      EXPECT_GT(std::count_if(teams[0].begin(), teams[0].end(), [](uint16_t p) { return p != 0; }), 20) << where;
      if (!teamed.count(type)) continue;
      for (int32_t a = 0; a < 4; a++)
        for (int32_t b = a + 1; b < 4; b++)
          EXPECT_NE(teams[size_t(a)], teams[size_t(b)]) << where << ": teams " << a + 1 << " and " << b + 1;
    }
  }
}

// The men's faces (the Men list's portraits and the cadet pictures) wear the
// headgear of their figures on the map, in every team's colours: the colour
// the top of the head shows most, just under its outline, in the middle of the
// picture, is the figure's.
TEST_F(CharacterSprites, EachMansFaceWearsTheHeadgearOfHisFigure) {
  // The main colour of the three pixels under the topmost one in the column x.
  auto headgear = [](int32_t id, int32_t team, int32_t x, int32_t y, int32_t column) -> int32_t {
    for (int j = 0; j < ScreenHeight; j++) std::fill_n(&WorkScreen[j * ScreenWidth], ScreenWidth, 0);
    PrintTeam = team;
    PrintFrame(id, x, y);
    int j = 0;
    while (j < ScreenHeight && WorkScreen[j * ScreenWidth + column] == 0) j++;
    std::vector<uint16_t> top;
    for (int k = j + 1; k <= j + 3 && k < ScreenHeight; k++) top.push_back(WorkScreen[k * ScreenWidth + column]);
    if (top.size() < 3) return -1;
    for (uint16_t c : top)
      if (std::count(top.begin(), top.end(), c) >= 2) return c;
    return top[0];
  };
  struct Man {
    const char* name;
    int32_t type;
    int32_t portrait;  // the Misc entry of the team-1 portrait
    bool portraitByTeam;
    int32_t cadet;     // the Misc entry of the cadet picture
  };
  const Man men[] = {{"worker", ctWorker, spr::MiscPortraitWorker, true, spr::MiscCadetFirst + 5},
                     {"fixer", ctFixer, spr::MiscPortraitFixer, false, spr::MiscCadetFirst + 6},
                     {"gangster", ctGangster, spr::MiscPortraitGangster, false, spr::MiscCadetFirst + 7}};
  for (const Man& m : men)
    for (int32_t team = 1; team <= 4; team++) {
      const std::string where = std::string(m.name) + ", team " + std::to_string(team);
      const int32_t figure = headgear(spr::CharFrame(m.type, spr::CharStand, 0), team, X, Y, X);
      ASSERT_GE(figure, 0) << where;
      const int32_t portrait = spr::Id(spr::BankMisc, m.portrait + (m.portraitByTeam ? team - 1 : 0));
      EXPECT_EQ(headgear(portrait, team, X, Y, X + 21), figure) << where << ": the Men list's portrait";
      EXPECT_EQ(headgear(spr::Id(spr::BankMisc, m.cadet), team, X, Y, X + 16), figure) << where << ": the cadet picture";
    }
}

// A worker's portrait in the Men list wears his figure's overalls: the strong
// colour most of the figure's coloured pixels show is the colour of the
// portrait's coat, for the workers of every team.
TEST_F(CharacterSprites, EachWorkersPortraitWearsTheOverallsOfHisFigure) {
  // 0 grey or dull, else the channel that stands out: 1 red, 2 green, 3 blue, 4 yellow.
  auto hue = [](uint16_t p) {
    auto channel = [p](uint32_t mask) -> int32_t {
      int shift = 0;
      while (mask && !((mask >> shift) & 1)) shift++;
      return mask ? int32_t(((uint32_t(p) & mask) >> shift) * 255 / (mask >> shift)) : 0;
    };
    const int32_t r = channel(RedMask), g = channel(GreenMask), b = channel(BlueMask);
    if (std::max({r, g, b}) < 110 || std::max({r, g, b}) - std::min({r, g, b}) < 90) return 0;
    if (r > b + 60 && g > b + 60 && std::abs(r - g) < 70) return 4;
    if (r > g + 70 && r > b + 70) return 1;
    if (g > r + 50 && g > b + 40) return 2;
    if (b > r + 60 && b > g + 20) return 3;
    return 0;
  };
  // The hue most pixels of the rectangle show, leaving the dull ones out.
  auto mainHue = [&](int32_t x0, int32_t y0, int32_t w, int32_t h) {
    int32_t n[5] = {};
    for (int32_t y = y0; y < y0 + h; y++)
      for (int32_t x = x0; x < x0 + w; x++) n[hue(WorkScreen[y * ScreenWidth + x])]++;
    int32_t best = 0;
    for (int32_t k = 1; k < 5; k++)
      if (n[k] > n[best] || best == 0) best = n[k] ? k : best;
    return best;
  };
  for (int32_t team = 1; team <= 4; team++) {
    Drawn(spr::CharFrame(ctWorker, spr::CharStand, 0), team);
    const int32_t figure = mainHue(X - Half, Y - Half, 2 * Half, 2 * Half);
    EXPECT_NE(figure, 0) << "team " << team << ": the figure wears a strong colour";
    for (int j = Y - Half; j < Y + Half; j++) std::fill_n(&WorkScreen[j * ScreenWidth + X - Half], 2 * Half, 0);
    PrintTeam = team;
    PrintFrame(spr::Id(spr::BankMisc, spr::MiscPortraitWorker + team - 1), X, Y);
    EXPECT_EQ(mainHue(X, Y + 34, 42, 8), figure) << "team " << team << ": the portrait's coat";
  }
}

}  // namespace
