// The exit test of the panel screens' loops.
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "ui/modal_exit.h"
#include "ui/ui_state.h"
#include "world/house.h"

namespace {

// Checks when a panel's loop is told to stop and which mode is then on top. The fixture stacks
// main menu, scroll map and city hall, so one pull lands on the map at depth 1 and a second would
// reach the main menu. The house starts with no reason to leave: the player's own team and STATE
// 3.
class ModalExit : public ::testing::Test {
 protected:
  void SetUp() override {
    ModeDepth = 0;
    CurrMode = gmMainMenu;
    PushMode(gmScrollMap);
    PushMode(gmCityHall);
    ModeChanged = 0;
    fPanelChanged = 0;
    fPanelCloseRequest = 0;
    fMapJumpRequest = 0;
    MyTeam = 1;
    house_ = HOUSE{};
    house_.team = 1;
    house_.STATE = 3;
  }
  void TearDown() override {
    ModeDepth = 0;
    CurrMode = gmMainMenu;
    ModeChanged = 0;
  }
  HOUSE house_;
};

TEST_F(ModalExit, OneModeChangeACallAtMost) {
  house_.STATE = 6;
  fPanelCloseRequest = 1;
  fMapJumpRequest = 1;
  EXPECT_TRUE(ModalLoopShouldExit(&house_, 0));
  EXPECT_EQ(CurrMode, gmScrollMap) << "one pull, not two";
  EXPECT_EQ(ModeDepth, 1);
}

// The checks build on each other's state, so their order matters.
TEST_F(ModalExit, RequestsAndTimeOuts) {
  EXPECT_FALSE(ModalLoopShouldExit(&house_, 0));
  house_.Redraw = 1;
  // Redraw ends the loop without touching the mode.
  EXPECT_TRUE(ModalLoopShouldExit(&house_, 0));
  EXPECT_EQ(CurrMode, gmCityHall);
  house_.Redraw = 0;
  house_.team = 2;  // another team's house, no one of ours inside
  EXPECT_TRUE(ModalLoopShouldExit(&house_, 0));
  EXPECT_EQ(CurrMode, gmScrollMap);
  PushMode(gmCityHall);
  ModeChanged = 0;
  house_.team = 2;
  // The index is MyTeam: one of ours inside keeps the panel open in another team's house.
  house_.teampresent[1] = 1;
  EXPECT_FALSE(ModalLoopShouldExit(&house_, 0));
  fPanelCloseRequest = 1;
  EXPECT_TRUE(ModalLoopShouldExit(nullptr, 0));
  EXPECT_EQ(Flags[115], -1);
  EXPECT_EQ(fPanelCloseRequest, 0);
  EXPECT_EQ(CurrMode, gmScrollMap);
  PushMode(gmCityHall);
  ModeChanged = 0;
  fMapJumpRequest = 1;
  EXPECT_TRUE(ModalLoopShouldExit(nullptr, 0));
  EXPECT_EQ(ModeBeforeMapJump, gmCityHall);
  EXPECT_EQ(CurrMode, gmScrollMap);
  PushMode(gmCityHall);
  ModeChanged = 0;
  InternalClock = 1000;
  EXPECT_EQ(ResetIdleTimer(), ModalPassCount);
  InternalClock = 1059;
  // 59 ticks since the reset is under the limit of 60, and exactly 60 ends the loop.
  EXPECT_FALSE(ModalLoopShouldExit(nullptr, 60));
  InternalClock = 1060;
  EXPECT_TRUE(ModalLoopShouldExit(nullptr, 60));
  // The clock still stands 60 past the reset, so a limit of 0 switches the time-out off.
  EXPECT_FALSE(ModalLoopShouldExit(nullptr, 0));
  fPanelChanged = 1;
  EXPECT_TRUE(ModalLoopShouldExit(nullptr, 0));
  ResetIdleTimer();
  EXPECT_EQ(fPanelChanged, 0);
  InternalClock = 0;
  Flags[115] = 0;
}

}  // namespace
