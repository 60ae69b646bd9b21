// The characters' frames in the generated set, drawn through the sprite
// printer: every frame of every type draws something, and the men and the
// undesirables a team sends out show that team's colours in every frame.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
