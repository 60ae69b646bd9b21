// The frame end: pacing over clock ticks, the rolling cash counter, the
// presenter with its help boxes, the panel layout and the panel screens' exit test.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/game_state.h"
#include "host/video.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "media/screen_fixture.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/file_thread.h"
#include "platform/mode_stack.h"
#include "platform/window_proc.h"
#include "support/fatal_catch.h"
#include "ui/buttons.h"
#include "ui/frame_end.h"
#include "ui/mouse_pointer.h"
#include "platform/user_settings.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/services_pending.h"

namespace {

int WaitCalls;
// Installed as FrameWaitHook, this moves the clock one tick per call, so WaitCalls equals the
// ticks a frame waited and the pacing results don't depend on real time.
void Tick() {
  WaitCalls++;
  InternalClock++;
}

class FrameEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook is a global shared with other tests, so the old one is kept here and put back in
    // TearDown.
    saved_ = FrameWaitHook;
    FrameWaitHook = Tick;
    WaitCalls = 0;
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
  EXPECT_EQ(WaitCalls, 3);
  EXPECT_EQ(InternalClock, 103);
  EXPECT_EQ(LastSwap, 103);
  // A frame whose work took longer than 3 ticks does not wait.
  WaitCalls = 0;
  InternalClock = 110;
  Display();
  EXPECT_EQ(WaitCalls, 0);
  EXPECT_EQ(LastSwap, 110);
  // Over frames of varied work, frames are never closer than 3 ticks.
  const int work[] = {0, 1, 2, 3, 4, 7, 0, 2, 5, 1};
  // Work of 1 tick leaves 2 to wait, so the swaps are 3 apart. Work of 7 is past the limit
  // already, so they are 7 apart.
  for (int w : work) {
    const int32_t before = LastSwap;
    InternalClock += w;
    Display();
    EXPECT_EQ(LastSwap - before, w > 3 ? w : 3) << w;
  }
}

TEST_F(FrameEnd, DisplayDuringAFileLoadIsFatal) {
  // TearDown doesn't reset this depth, so the test must put it back to 0 itself or later Display
  // calls would be fatal too.
  FileLoadDepth = 1;
  // The literal is split after \x1b because D is a hex digit and would otherwise be read as part
  // of the escape.
  EXPECT_EQ(FatalTextOf([] { Display(); }), "Interrupts for Mouse during \x1b" "Display()");
  FileLoadDepth = 0;
}

TEST(CashCounter, RollsInFourStepsAFrame) {
  // The steps are 1000, 100, 10 and 1, and one that is too large for the remaining distance is
  // left out. From 0 to 3000 all four fit, giving 1111; towards -250 the 1000 is left out, giving
  // -111.
  EXPECT_EQ(RollCash(0, 3000), 1111);
  EXPECT_EQ(RollCash(1111, 3000), 2222);
  EXPECT_EQ(RollCash(0, -250), -111);
  EXPECT_EQ(RollCash(500, 500), 500);
  EXPECT_EQ(RollCash(2990, 3000), 2991) << "10 apart: only the step of 1";
  EXPECT_EQ(RollCash(2980, 3000), 2991) << "20 apart: a step of 10, then of 1";
  int32_t s = 0, frames = 0;
  // The limit of 100 frames ends the loop if the roll stalls. Each call must move forward without
  // passing the target.
  while (s != 3000 && frames < 100) {
    const int32_t next = RollCash(s, 3000);
    EXPECT_LE(next, 3000);
    EXPECT_GT(next, s);
    s = next;
    frames++;
  }
  EXPECT_EQ(s, 3000);
  // The first two calls give 1111 and 2222, so 3000 can't be reached in two frames.
  EXPECT_GT(frames, 2);
  // The distance here is 4294967285, which wraps to -11 in 32 bits and would roll the counter the
  // wrong way.
  EXPECT_EQ(RollCash(INT32_MIN + 5, INT32_MAX - 5), INT32_MIN + 5 + 1111);
}

// The display starts black and the work screen holds a pattern in which neighbouring pixels
// differ, so a single pixel tells whether an area was copied and from the right place.
class Presenting : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    lpDDSPrimary = HostCreateSurface(ScreenWidth, ScreenHeight, nullptr);
    std::memset(lpDDSPrimary->pixels, 0, size_t(ScreenWidth) * ScreenHeight * 2);
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++) WorkScreen[i] = uint16_t(i * 7 + 1);
    fAppActive = 1;
    UpdateCount = 0;
    fUpdateAll = 0;
    // The slots are globals, so they are emptied before and after each test to keep one test's
    // boxes out of the next.
    for (HelpSlot& s : HelpSlots) s = HelpSlot{};
  }
  void TearDown() override {
    for (HelpSlot& s : HelpSlots) s = HelpSlot{};
    HostFreeSurface(lpDDSPrimary);
    lpDDSPrimary = nullptr;
    ScreenTest::TearDown();
  }
  static uint16_t Shown(int x, int y) { return lpDDSPrimary->pixels[y * ScreenWidth + x]; }
  static uint16_t Work(int x, int y) { return WorkScreen[y * ScreenWidth + x]; }
};

TEST_F(Presenting, UpdateRectanglesReachTheDisplayAndTheListEmpties) {
  AddUpdateRect(11, 10, 20, 20);  // widened to even pairs: x 10..31
  PresentFrame();
  EXPECT_EQ(Shown(10, 10), Work(10, 10));
  // The height isn't widened, so the rectangle covers rows 10 to 29. This is its last pixel; x 32
  // and row 30 lie just outside.
  EXPECT_EQ(Shown(31, 29), Work(31, 29));
  EXPECT_EQ(Shown(32, 10), 0);
  EXPECT_EQ(Shown(10, 30), 0);
  EXPECT_EQ(UpdateCount, 0);
  // While the game is not the active application nothing is copied.
  fAppActive = 0;
  AddUpdateRect(100, 100, 10, 10);
  PresentFrame();
  EXPECT_EQ(Shown(100, 100), 0);
  fAppActive = 1;
}

TEST_F(Presenting, HelpBoxesAreShownAndTakenOutOfTheWorkScreenAgain) {
  const std::vector<uint16_t> before(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight);
  // The box starts at 200, 300 and measures 80 by 40, so 240, 320 is its middle and x 199 is the
  // column just left of it.
  HelpSlots[1] = HelpSlot{"Hint", 200, 300, 80, 40, 2, 240, 0, 0, 0, 0, 0};
  PresentFrame();
  // The box is drawn into the work screen for the copy and its background is then put back, so
  // game drawing never has to allow for it.
  EXPECT_EQ(std::memcmp(before.data(), WorkScreen, before.size() * 2), 0) << "the work screen is as it was";
  EXPECT_EQ(Shown(240, 320), ColourTables[0]) << "the box's inside, colour 0 without a hold time";
  EXPECT_EQ(Shown(199, 320), 0) << "nothing else was copied";
  HelpSlots[1].holdUntil = 500;
  PresentFrame();
  EXPECT_EQ(Shown(240, 320), ColourTables[3]) << "colour 3 while held";
  // A closed box is copied out once more, then no longer.
  HelpSlots[1].text = nullptr;
  PresentFrame();
  EXPECT_EQ(Shown(240, 320), Work(240, 320));
  // The shown size outlives the text by one frame, so that the old area can be wiped from the
  // display. Zero means nothing is left to wipe.
  EXPECT_EQ(HelpSlots[1].shownW, 0);
  // A box larger than its save area, or off the screen, is not drawn.
  HelpSlots[0] = HelpSlot{"Big", 0, 0, 400, 200, 2, 0, 0, 0, 0, 0, 0};
  HelpSlots[1] = HelpSlot{"Off", 900, 700, 50, 30, 2, 0, 0, 0, 0, 0, 0};
  // With the display black again, a zero at 100, 100, which is inside the big box, proves that the
  // box wasn't copied.
  std::memset(lpDDSPrimary->pixels, 0, size_t(ScreenWidth) * ScreenHeight * 2);
  PresentFrame();
  EXPECT_EQ(Shown(100, 100), 0);
  EXPECT_EQ(std::memcmp(before.data(), WorkScreen, before.size() * 2), 0);
}

TEST_F(Presenting, TheNegativeCashCounterAlternatesEveryFourSteps) {
  std::vector<TeamData> teams(6);
  TeamData* const saved = TeamRecords;
  // Display reads the cash through this global, so it points at the local records until the saved
  // pointer is put back, which must happen before the vector goes.
  TeamRecords = teams.data();
  MyTeam = 1;
  teams[1].Cash = -250;
  // The shown amount equals the real one, so nothing rolls and the colour alone can change.
  ShownCash = -250;
  CashShownDirty = 0;
  fCashChanged = 1;
  fGamePanel = 1;
  void (*hook)() = FrameWaitHook;
  // This fixture doesn't install the ticking wait, so the test does it before calling Display.
  FrameWaitHook = Tick;
  for (int32_t step : {0, 4, 8, 12}) {
    SyncCount = step;
    Display();
    // Bit 2 of the step picks the colour: steps 0 and 8 give 14, steps 4 and 12 give 3.
    EXPECT_EQ(Work(28, 7), ColourTables[(step & 4) ? 3 : 14]) << step;
    EXPECT_EQ(fCashChanged, 1) << "a negative amount is drawn every frame";
  }
  teams[1].Cash = 100;
  ShownCash = 100;
  fCashChanged = 0;
  // A marker value that any redraw of the counter would overwrite.
  WorkScreen[7 * ScreenWidth + 28] = 1;
  Display();
  EXPECT_EQ(Work(28, 7), 1) << "an unchanged amount is not drawn again";
  FrameWaitHook = hook;
  fGamePanel = 0;
  SyncCount = 0;
  TeamRecords = saved;
}

TEST_F(Presenting, TheViewPanelAreaIsSavedAndPutBack) {
  // The area starts at 652, 454 and is 140 pixels square. The two samples lie in its rows 10 and
  // 4.
  const uint16_t at = Work(652 + 5, 454 + 10), top = Work(657, 458);
  SaveRadarArea(0, 140);
  for (int y = 454; y < 594; y++)
    for (int x = 652; x < 792; x++) WorkScreen[y * ScreenWidth + x] = 0;
  // The arguments are a first row and a row count. Starting at row 5, this brings back row 10 but
  // leaves row 4 blank.
  RestoreRadarArea(5, 300);  // cut to the area's rows
  EXPECT_EQ(Work(657, 464), at);
  EXPECT_EQ(Work(657, 454 + 4), 0);
  RestoreRadarArea(-10, 15);  // rows 0 to 4
  EXPECT_EQ(Work(657, 458), top);
  EXPECT_EQ(Work(657, 459), uint16_t((459 * 800 + 657) * 7 + 1));
  EXPECT_EQ(Work(792, 464), uint16_t((464 * 800 + 792) * 7 + 1)) << "nothing right of the area";
}

TEST(PanelLayout, ViewAndPanelTextPositionsFollowThePanelWidth) {
  // These two are inputs to SetPanelLayout: the text runs from 32 + 16 = 48 to 32 + 416 - 16 =
  // 432.
  PanelY = 32, PanelH = 416;
  SetPanelLayout(416);
  // The map view gets what the panel leaves of 800 pixels: 800 - 416 = 384. A panel of 900 would
  // give -100, which is held at 0.
  EXPECT_EQ(MapViewW, 384);
  EXPECT_EQ(PanelX, 384);
  EXPECT_EQ(PanelTextLeft, 448);
  EXPECT_EQ(PanelTextWidth, 332);
  EXPECT_EQ(PanelTextCentre, 384 + 166 + 64);
  EXPECT_EQ(PanelTextTop, 48);
  EXPECT_EQ(PanelTextBottom, 432);
  SetPanelLayout(0);
  EXPECT_EQ(MapViewW, 800);
  SetPanelLayout(900);
  EXPECT_EQ(MapViewW, 0);
  SetPanelLayout(0);
}

class ModalExit : public ::testing::Test {
 protected:
  void SetUp() override {
    ModeDepth = 0;
    CurrMode = gmMainMenu;
    // Each push stacks the current mode, so the test starts in the city hall with two modes
    // beneath it, and one pull leads back to the scroll map.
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
  // Several reasons to leave hold at once. If each pulled a mode, the stack would drop past the
  // scroll map.
  house_.STATE = 6;
  fPanelCloseRequest = 1;
  fMapJumpRequest = 1;
  EXPECT_TRUE(ModalLoopShouldExit(&house_, 0));
  EXPECT_EQ(CurrMode, gmScrollMap) << "one pull, not two";
  EXPECT_EQ(ModeDepth, 1);
}

TEST_F(ModalExit, RequestsAndTimeOuts) {
  EXPECT_FALSE(ModalLoopShouldExit(&house_, 0));
  // A redraw ends the loop but leaves the mode alone, so the same panel can be entered again.
  house_.Redraw = 1;
  EXPECT_TRUE(ModalLoopShouldExit(&house_, 0));
  EXPECT_EQ(CurrMode, gmCityHall);
  house_.Redraw = 0;
  house_.team = 2;  // another team's house, no one of ours inside
  EXPECT_TRUE(ModalLoopShouldExit(&house_, 0));
  EXPECT_EQ(CurrMode, gmScrollMap);
  PushMode(gmCityHall);
  ModeChanged = 0;
  house_.team = 2;
  // One of our own people inside keeps another team's house open.
  house_.teampresent[1] = 1;
  EXPECT_FALSE(ModalLoopShouldExit(&house_, 0));
  fPanelCloseRequest = 1;
  // The requests work without a house as well. A close request is used up here, so it can't also
  // close the next panel.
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
  // The idle time is counted from this reset at 1000. With a limit of 60, 1059 is still too early
  // and 1060 leaves; a limit of 0 turns the time-out off.
  EXPECT_EQ(ResetIdleTimer(), ModalPassCount);
  InternalClock = 1059;
  EXPECT_FALSE(ModalLoopShouldExit(nullptr, 60));
  InternalClock = 1060;
  EXPECT_TRUE(ModalLoopShouldExit(nullptr, 60));
  EXPECT_FALSE(ModalLoopShouldExit(nullptr, 0));
  fPanelChanged = 1;
  EXPECT_TRUE(ModalLoopShouldExit(nullptr, 0));
  ResetIdleTimer();
  EXPECT_EQ(fPanelChanged, 0);
  InternalClock = 0;
  Flags[115] = 0;
}

}  // namespace

namespace {

class HoverHint : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    pointer_ = std::make_unique<MousePointerObject>();
    MousePointer = pointer_.get();
    HighlightedButton = HintButton = nullptr;
    HintDelay = 0;
    fIgnoreHelpBox = 0;
    button_ = BUTTON{};
    // The highlight rectangle is relative to the button, so its frame starts at 300 + 3 = 303, 457
    // + 1 = 458.
    button_.x = 300, button_.y = 457, button_.w = 34, button_.h = 25;
    button_.hx = 3, button_.hy = 1, button_.hw = 32, button_.hh = 26;
    button_.code = 533;
    button_.enabled = button_.visible = 1;
  }
  void TearDown() override {
    // The fixture owns the pointer object, so the global must let go of it before the fixture is
    // destroyed.
    MousePointer = nullptr;
    HighlightedButton = HintButton = nullptr;
    HintDelay = 0;
    ScreenTest::TearDown();
  }
  std::unique_ptr<MousePointerObject> pointer_;
  BUTTON button_;
};

TEST_F(HoverHint, TheHoveredButtonIsFramedAndItsHintCountsDown) {
  MousePointer.load()->hovered = &button_;
  UpdateCount = 0;
  UpdateHoverHint();
  EXPECT_EQ(HighlightedButton, &button_);
  EXPECT_EQ(WorkScreen[(458) * ScreenWidth + 303], ColourTables[31]) << "the highlight frame";
  EXPECT_EQ(UpdateCount, 1);
  EXPECT_EQ(HintButton, &button_);
  EXPECT_EQ(HintDelay, 20);
  // The first call set the delay to 20, so 19 more bring it to 1, and the next one shows the hint
  // and jumps to -12.
  for (int i = 0; i < 19; i++) UpdateHoverHint();
  EXPECT_EQ(HintDelay, 1);
  UpdateHoverHint();
  EXPECT_EQ(HintDelay, -12) << "the hint is shown";
  UpdateHoverHint();
  EXPECT_EQ(HintDelay, -13) << "and keeps counting below zero while the pointer stays";
  // Another button right after a hint: its hint comes on the next frame.
  BUTTON other = button_;
  other.code = 534;
  MousePointer.load()->hovered = &other;
  UpdateHoverHint();
  // The negative delay left by the last hint is what shortens the wait from 20 to 1.
  EXPECT_EQ(HintDelay, 1);
  // A button without hints (the map view) never counts down; the negative delay recovers.
  BUTTON view = button_;
  view.flags = BF_NOHINT;
  view.code = 528;
  MousePointer.load()->hovered = &view;
  HintDelay = -3;
  UpdateHoverHint();
  EXPECT_EQ(HintButton, nullptr);
  EXPECT_EQ(HintDelay, -2);
  // A help slot whose hold time has passed is emptied.
  HelpSlots[1].text = "x";
  HelpSlots[1].holdUntil = 10;
  // A clock equal to the hold time already counts as passed.
  InternalClock = 10;
  UpdateHoverHint();
  EXPECT_EQ(HelpSlots[1].text, nullptr);
  InternalClock = 0;
}

}  // namespace
