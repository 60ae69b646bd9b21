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

}  // namespace
