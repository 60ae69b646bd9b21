// The front end as a player meets it: the title, the main menu and its quit box.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/mode_stack.h"
#include "support/player.h"
#include "ui/front_end.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

TEST(FrontEndPlay, KeysSkipTheTitleAndTheQuitBoxEndsTheProgram) {
  const auto start = Clock::now();
  const PlayEnd end = PlayGame({}, [&](Player& p) {
    std::printf("first frame after %.2f s\n", Since(start));
    while (p.Mode() == gmShowTitle) p.Key(SDLK_SPACE);
    ASSERT_TRUE(p.WaitForMode(gmMainMenu));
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
