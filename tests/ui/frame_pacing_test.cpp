// The frame end's pace over clock ticks.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/file_thread.h"
#include "support/fatal_catch.h"
#include "frame_fixture.h"
#include "ui/frame_pacing.h"
#include "ui/ui_state.h"

namespace {

class FrameEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = FrameWaitHook;
    FrameWaitHook = TickingFrameWait;
    FrameWaitCalls = 0;
    fGamePanel = 0;
    InternalClock = 0;
    LastSwap = 0;
  }
  void TearDown() override {
    FrameWaitHook = saved_;
    InternalClock = 0;
  }
  void (*saved_)();
};

TEST_F(FrameEnd, DisplayWaitsForThreeTicksSinceTheLastFrame) {
  InternalClock = 100;
  LastSwap = 100;
  Display();
  EXPECT_EQ(FrameWaitCalls, 3);
  EXPECT_EQ(InternalClock, 103);
  EXPECT_EQ(LastSwap, 103);
  // A frame whose work took longer than 3 ticks does not wait.
  FrameWaitCalls = 0;
  InternalClock = 110;
  Display();
  EXPECT_EQ(FrameWaitCalls, 0);
  EXPECT_EQ(LastSwap, 110);
  // Over frames of varied work, frames are never closer than 3 ticks.
  const int work[] = {0, 1, 2, 3, 4, 7, 0, 2, 5, 1};
  for (int w : work) {
    const int32_t before = LastSwap;
    InternalClock += w;
    Display();
    EXPECT_EQ(LastSwap - before, w > 3 ? w : 3) << w;
  }
}

TEST_F(FrameEnd, DisplayDuringAFileLoadIsFatal) {
  FileLoadDepth = 1;
  EXPECT_EQ(FatalTextOf([] { Display(); }), "Interrupts for Mouse during \x1b" "Display()");
  FileLoadDepth = 0;
}

}  // namespace
