// The front end as a player meets it: the title, the main menu and its quit box.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/mode_stack.h"
#include "play_steps.h"
#include "support/player.h"
#include "ui/front_end.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

TEST(FrontEndPlay, KeysSkipTheTitleAndTheQuitBoxEndsTheProgram) {
  const auto start = Clock::now();
  const PlayEnd end = PlayGame({}, [&](Player& p) {
    std::printf("first frame after %.2f s\n", Since(start));
    ASSERT_TRUE(play::ToMainMenu(p));
    std::printf("menu after %.2f s, frame %u\n", Since(start), p.Frame());
    ASSERT_TRUE(p.ClickButton(mcQuit));
    EXPECT_TRUE(p.WaitForText("Quit Brickfeud 2?"));
    p.ExpectEnd();
    p.Key(SDLK_y);
    EXPECT_EQ(p.WaitForEnd(), 0);
  });
  std::printf("ended after %.2f s\n", Since(start));
  EXPECT_TRUE(end.programEnded);
  EXPECT_EQ(end.exitCode, 0);
}

// The first logo comes in from the left over the black screen, its edge
// ragged. Once most of it shows, the rest follows within a few pictures: no
// jagged piece of the black screen lingers over its sky while the player
// looks at the logo.
TEST(FrontEndPlay, TheFirstLogoComesInWholeWithoutALingeringPieceOfBlack) {
  PlayOptions o;
  o.turnsInReveals = true;
  PlayGame(o, [&](Player& p) {
    ASSERT_TRUE(p.WaitForMode(gmShowTitle));
    // Every picture until the logo stands still, every fourth pixel of every
    // fourth row of each.
    auto sample = [](const Picture& s) {
      std::vector<uint32_t> v;
      for (int32_t y = 0; y < s.height; y += 4)
        for (int32_t x = 0; x < s.width; x += 4) v.push_back(s.at(x, y));
      return v;
    };
    std::vector<std::vector<uint32_t>> shown;
    int32_t still = 0;
    while (still < 10 && shown.size() < 2000 && p.Mode() == gmShowTitle) {
      p.Frames(1);
      shown.push_back(sample(p.Screen()));
      const std::vector<uint32_t>& now = shown.back();
      const bool black = std::count(now.begin(), now.end(), 0u) > int64_t(now.size() / 2);
      still = !black && shown.size() > 1 && now == shown[shown.size() - 2] ? still + 1 : 0;
    }
    ASSERT_EQ(still, 10) << "the first logo never stood still";
    const std::vector<uint32_t>& logo = shown.back();
    // The pictures that show all but a tenth of the logo and not all of it.
    int32_t almost = 0;
    for (const std::vector<uint32_t>& s : shown) {
      size_t missing = 0;
      for (size_t i = 0; i < s.size(); i++) missing += s[i] != logo[i];
      almost += missing > 0 && missing < s.size() / 10;
    }
    EXPECT_LE(almost, 3) << "the last tenth of the first logo took " << almost << " pictures to come in";
  });
}

// The title's pictures (the black screen, the three logos, the last logo
// drawn again and the intro film) each give way to a key or a click at once,
// even while it is being revealed: a player pressing all the time is at the
// main menu after one press a picture, with no reveal played out.
TEST(FrontEndPlay, EveryTitlePictureGivesWayToAKeyOrAClickAtOnce) {
  constexpr int32_t Pictures = 6;
  for (const bool click : {false, true}) {
    PlayOptions o;
    o.turnsInReveals = true;
    PlayGame(o, [&](Player& p) {
      int32_t presses = 0;
      while (p.Mode() == gmShowTitle && presses < 100) {
        if (click)
          p.Click(400, 300);
        else
          p.Key(SDLK_SPACE);
        presses++;
      }
      EXPECT_TRUE(p.WaitForMode(gmMainMenu, 2));
      EXPECT_LE(presses, Pictures) << (click ? "clicks" : "keys") << ", at frame " << p.Frame();
      // A press and the next picture's first frames: a reveal played out after a
      // press would show some 30 pictures more.
      EXPECT_LE(p.Frame(), uint32_t(presses * 4)) << (click ? "clicks" : "keys") << ": a reveal ran on after a press";
    });
  }
}

}  // namespace
