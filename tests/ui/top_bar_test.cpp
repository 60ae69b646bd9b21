// The top bar: the rolling cash counter and where the cash and the date are drawn.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_state.h"
#include "media/colour_tables.h"
#include "net/lockstep.h"
#include "frame_fixture.h"
#include "ui/frame_pacing.h"
#include "ui/screen_state.h"
#include "ui/top_bar.h"
#include "ui/ui_state.h"

namespace {

TEST(CashCounter, RollsInFourStepsAFrame) {
  EXPECT_EQ(RollCash(0, 3000), 1111);
  EXPECT_EQ(RollCash(1111, 3000), 2222);
  EXPECT_EQ(RollCash(0, -250), -111);
  EXPECT_EQ(RollCash(500, 500), 500);
  EXPECT_EQ(RollCash(2990, 3000), 2991) << "10 apart: only the step of 1";
  EXPECT_EQ(RollCash(2980, 3000), 2991) << "20 apart: a step of 10, then of 1";
  int32_t s = 0, frames = 0;
  while (s != 3000 && frames < 100) {
    const int32_t next = RollCash(s, 3000);
    EXPECT_LE(next, 3000);
    EXPECT_GT(next, s);
    s = next;
    frames++;
  }
  EXPECT_EQ(s, 3000);
  EXPECT_GT(frames, 2);
  EXPECT_EQ(RollCash(INT32_MIN + 5, INT32_MAX - 5), INT32_MIN + 5 + 1111);
}

TEST_F(Presenting, TheNegativeCashCounterAlternatesEveryFourSteps) {
  std::vector<TeamData> teams(6);
  TeamData* const saved = TeamRecords;
  TeamRecords = teams.data();
  MyTeam = 1;
  teams[1].Cash = -250;
  ShownCash = -250;
  CashShownDirty = 0;
  fCashChanged = 1;
  fGamePanel = 1;
  void (*hook)() = FrameWaitHook;
  FrameWaitHook = TickingFrameWait;
  for (int32_t step : {0, 4, 8, 12}) {
    SyncCount = step;
    Display();
    EXPECT_EQ(Work(28, 7), ColourTables[(step & 4) ? 3 : 14]) << step;
    EXPECT_EQ(fCashChanged, 1) << "a negative amount is drawn every frame";
  }
  teams[1].Cash = 100;
  ShownCash = 100;
  fCashChanged = 0;
  WorkScreen[7 * ScreenWidth + 28] = 1;
  Display();
  EXPECT_EQ(Work(28, 7), 1) << "an unchanged amount is not drawn again";
  FrameWaitHook = hook;
  fGamePanel = 0;
  SyncCount = 0;
  TeamRecords = saved;
}

}  // namespace
