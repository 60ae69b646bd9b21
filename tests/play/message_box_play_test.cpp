// The message boxes of a running game as a player meets them: the game goes
// on behind a box, the top bar with it, and "Go there" shows the place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "game/housekeeping.h"
#include "play_steps.h"
#include "ui/game_messages.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/screen_state.h"
#include "ui/text_ids.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"

namespace {

// The top bar's date as the player sees it.
std::vector<uint32_t> DateShown(const Player& p) {
  const Picture s = p.Screen();
  std::vector<uint32_t> v;
  for (int32_t y = 6; y < 6 + 17; y++)
    for (int32_t x = 227; x < 227 + 78; x++) v.push_back(s.at(x, y));
  return v;
}

// Luminance of a 0xRRGGBB pixel, 0 .. 255.
int32_t Luma(uint32_t c) { return int32_t((299 * ((c >> 16) & 255) + 587 * ((c >> 8) & 255) + 114 * (c & 255)) / 1000); }

// How well the text printed in rect stands off its ground: the ground's
// colours are those round the rect (each at least a tenth of that band), the
// ink the commonest colour inside that is none of them; the answer is the
// least luminance step from the ink to a ground colour.
int32_t InkContrast(const Picture& s, const ScreenRect& r) {
  std::map<uint32_t, int32_t> band, inside;
  int32_t bandCount = 0;
  for (int32_t y = r.y - 3; y < r.y + r.h + 3; y++)
    for (int32_t x = r.x - 3; x < r.x + r.w + 3; x++) {
      if (x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
      if (r.Contains(x, y)) inside[s.at(x, y)]++;
      else band[s.at(x, y)]++, bandCount++;
    }
  uint32_t ink = 0;
  int32_t most = 0;
  for (const auto& [c, n] : inside)
    if (!band.count(c) && n > most) ink = c, most = n;
  int32_t least = 255;
  for (const auto& [c, n] : band)
    if (n * 10 >= bandCount) least = std::min(least, std::abs(Luma(c) - Luma(ink)));
  return most ? least : 0;
}

// Enough for a text to read at a glance.
constexpr int32_t Readable = 100;

// The box on screen now and the message it shows.
const GameMsg* BoxShown() {
  if (GameWindowMode != 2 || !MessageRing) return nullptr;
  return &MessageRing[(MsgRead + MessageLogCount - 1) % MessageLogCount];
}

// The second chapter's first fire on the player's estate: its box left open
// a while, then "Go there". Behind the box the game goes on, unless the
// player has it stand still while he is away ("Pause while away"); either
// way the top bar's date shows the game's day, and the game takes up again
// where it stood when the box closes, with no days skipped.
TEST(MessageBoxPlay, TheDateFollowsTheGameBehindABoxAndGoThereShowsThePlace) {
  struct Case {
    const char* setting;
    bool runsOn;
  };
  for (const Case c : {Case{"PauseWait=No", true}, Case{"PauseWait=Yes", false}}) {
    SCOPED_TRACE(c.setting);
    PlayOptions o;
    o.args = {"-J2"};
    o.prepare = [&](const std::filesystem::path& folder) { play::ChangeSetting(folder, "PauseWait=No", c.setting); };
    PlayGame(o, [&](Player& p) {
      play::StartCampaign(p);
      ASSERT_TRUE(p.WaitFor([] { return BoxShown() && BoxShown()->text == TXT_FIRE_IN_HOUSE; }, 400000,
                            "the box of a house on fire"));
      const GameMsg fire = *BoxShown();
      const int32_t day = p.Day();
      const std::vector<uint32_t> date = DateShown(p);
      // Long enough for several days of a running game.
      const int32_t frames = 6 * SubTicksPerDay();
      p.Frames(frames);
      ASSERT_NE(BoxShown(), nullptr) << "the box waits for the player";
      if (c.runsOn) {
        EXPECT_GE(p.Day(), day + 3) << "the game goes on behind the box";
        EXPECT_NE(DateShown(p), date) << "the top bar's date moves on with the game";
      } else {
        EXPECT_EQ(p.Day(), day) << "the game stands still behind the box";
        EXPECT_EQ(DateShown(p), date);
      }
      OPPN* const selected = CurrOppn;
      const int32_t closed = p.Day();
      ASSERT_TRUE(p.ClickButton(PopUpGoThere));
      p.Frames(SubTicksPerDay());
      EXPECT_EQ(BoxShown(), nullptr);
      EXPECT_LE(p.Day(), closed + 2) << "no days skipped when the box closes";
      EXPECT_EQ(CurrOppn, selected) << "the click on Go there selects nobody on the map";
      const std::optional<ScreenRect> at = p.CellOnScreen(std::abs(fire.x), fire.y);
      ASSERT_TRUE(at.has_value()) << "the place is in the view";
      const int32_t midX = ViewX + ViewW / 2, midY = ViewY + ViewH / 2;
      EXPECT_LT(std::abs(at->cx() - midX), 64) << at->cx() << " against " << midX;
      EXPECT_LT(std::abs(at->cy() - midY), 64) << at->cy() << " against " << midY;
    });
  }
}

// The first time an act is done to the player, its box plays the act's
// film over the quiz show's card, the words printed below it in dark ink:
// they read on the card.
TEST(MessageBoxPlay, TheWordsOfAnActsFilmBoxReadOnItsCard) {
  PlayGame({{"-J3"}}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(p.WaitFor([] { return BoxShown() && (BoxShown()->kind & 0xFF) == 3; }, 400000, "an act's film box"));
    std::string words = GetMessageText(BoxShown()->text);
    words = words.substr(0, std::min(words.find('{'), size_t(16)));
    ASSERT_TRUE(p.WaitForText(words, 60)) << p.TextDump();
    const ScreenRect at = *p.WhereIs(words);
    EXPECT_GE(InkContrast(p.Screen(), at), Readable) << words;
  });
}

}  // namespace
