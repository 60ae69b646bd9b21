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

}  // namespace
