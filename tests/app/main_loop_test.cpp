/*
 * Drives MainLoopPass one pass at a time over a copy of the mode table whose handlers record the
 * globals they see and then pull, push or keep the mode. The tests compare those records and the
 * mode stack afterwards. The modes, stack and view are globals shared between tests, so each test
 * sets the ones it depends on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "app/startup.h"
#include "ui/map_view.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/map_file.h"

namespace {

// What each handler saw when it was called.
struct Seen {
  int32_t mode, curr_function, game_window_mode, game_panel, queued, mode_changed, last_input;
};
std::vector<Seen> Calls;

void Record() {
  Calls.push_back({CurrMode, CurrFunction, GameWindowMode, fGamePanel, QueuedCode, ModeChanged,
                   LastInputTime});
}
void RecordAndPull() {
  Record();
  PullMode();
}
void RecordAndPushMenu() {
  Record();
  PushMode(gmChangeOpts);
}

// The real table with handlers of the test's own.
std::vector<ModeDef> FixtureTable() {
  std::vector<ModeDef> t(ModeTable, ModeTable + ModeCount);
  // Rows without a handler keep their null, which ModeWithoutHandlerIsLeft relies on.
  for (auto& d : t)
    if (d.Handler) d.Handler = RecordAndPull;
  t[gmMainMenu].Handler = RecordAndPushMenu;
  return t;
}

TEST(MainLoop, TitleThenMenuThenExit) {
  auto table = FixtureTable();
  Calls.clear();
  StartModes();
  EXPECT_EQ(CurrMode, gmShowTitle);
  EXPECT_EQ(std::vector<int32_t>(ModeStack, ModeStack + ModeDepth),
            (std::vector<int32_t>{gmExit2Dos, gmMainMenu}));

  // Leftovers the pass must deal with before the title's handler runs: the handler has to see no
  // queued code, and 40, the clock's value, as the last input time.
  QueuedCode = 0x2000123;
  InternalClock = 40;
  StatusMessage = "left over";
  EXPECT_TRUE(MainLoopPass(table.data()));  // title pulls back to the menu
  EXPECT_EQ(CurrMode, gmMainMenu);
  EXPECT_EQ(StatusMessage, nullptr);
  EXPECT_EQ(ModeChanged, 0);

  EXPECT_TRUE(MainLoopPass(table.data()));  // the menu pushes the options screen
  EXPECT_EQ(CurrMode, gmChangeOpts);
  EXPECT_TRUE(MainLoopPass(table.data()));  // options pull back to the menu
  // With the menu now pulling too, the mode beneath it, gmExit2Dos, becomes current and the pass
  // returns false.
  table[gmMainMenu].Handler = RecordAndPull;
  EXPECT_FALSE(MainLoopPass(table.data()));  // leaving the menu ends the loop
  EXPECT_EQ(CurrMode, gmExit2Dos);

  // Four passes make four calls, one handler each: title, menu, options, menu.
  ASSERT_EQ(Calls.size(), 4u);
  EXPECT_EQ(Calls[0].mode, gmShowTitle);
  EXPECT_EQ(Calls[0].queued, 0);
  EXPECT_EQ(Calls[0].mode_changed, 0);
  EXPECT_EQ(Calls[0].last_input, 40);
  EXPECT_EQ(Calls[1].mode, gmMainMenu);
  EXPECT_EQ(Calls[2].mode, gmChangeOpts);
  EXPECT_EQ(Calls[3].mode, gmMainMenu);
}

TEST(MainLoop, SeedsStateFromTheModeRow) {
  auto table = FixtureTable();
  struct Row {
    int32_t mode, curr_function, game_window_mode, game_panel;
  } rows[] = {{gmEstateAgent, 3, 0, 1}, {gmFactory, 4, 0, 1}, {gmMainMenu, 10, 1, 0},
              {gmInGameOpts, 0, 1, 0}, {gmScrollMap, 0, 0, 1}};
  for (const Row& r : rows) {
    Calls.clear();
    ModeDepth = 1;
    ModeStack[0] = gmExit2Dos;
    CurrMode = r.mode;
    // 99, 2 and 7 appear in no expected row, so a value the pass failed to set would show up.
    CurrFunction = 99;
    GameWindowMode = 2;
    fGamePanel = 7;
    table[r.mode].Handler = Record;
    MainLoopPass(table.data());
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].curr_function, r.curr_function) << r.mode;
    EXPECT_EQ(Calls[0].game_window_mode, r.game_window_mode) << r.mode;
    EXPECT_EQ(Calls[0].game_panel, r.game_panel) << r.mode;
  }
}

TEST(MainLoop, ModeWithoutHandlerIsLeft) {
  auto table = FixtureTable();
  ModeDepth = 2;
  ModeStack[0] = gmExit2Dos;
  ModeStack[1] = gmMainMenu;
  CurrMode = gmShowDemo;
  EXPECT_TRUE(MainLoopPass(table.data()));
  // The menu's handler would have pushed gmChangeOpts, so finding gmMainMenu here also shows that
  // the pass ends after the pull without running the next mode.
  EXPECT_EQ(CurrMode, gmMainMenu);
}

// A house to centre on moves nothing at once: the pass leaves the origin and
// hands the way there to the map view's scrolling as offsets.
TEST(MainLoop, CentreOnHouseBecomesScrollOffsets) {
  auto table = FixtureTable();
  const int32_t width = MapWidth, height = MapHeight;
  MapWidth = MapHeight = 200;
  HOUSE house{};
  house.cornerx = 120;
  house.cornery = 90;
  CurrMode = gmScrollMap;
  Xorigin = 10;
  Yorigin = 20;
  CentreOnHouse(&house);  // where the view would go
  // The expected offsets are the distance from the starting origin (10, 20) to where CentreOnHouse
  // put it. The asserts below demand that both differ from zero, since otherwise a pass that did
  // nothing would match.
  const int32_t toX = Xorigin - 10, toY = Yorigin - 20;
  ASSERT_NE(toX, 0);
  ASSERT_NE(toY, 0);

  Xorigin = 10;
  Yorigin = 20;
  ScrollOffsetX = ScrollOffsetY = 0;
  ModeDepth = 1;
  ModeStack[0] = gmExit2Dos;
  PendingCentreHouse = &house;
  // Record keeps the mode, so the pass is judged on the scrolling alone.
  table[gmScrollMap].Handler = Record;
  Calls.clear();
  MainLoopPass(table.data());
  EXPECT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Xorigin, 10);
  EXPECT_EQ(Yorigin, 20);
  EXPECT_EQ(ScrollOffsetX, toX);
  EXPECT_EQ(ScrollOffsetY, toY);
  EXPECT_EQ(PendingCentreHouse, nullptr);
  // The offsets and map size are shared globals, so they are put back for the tests that follow.
  ScrollOffsetX = ScrollOffsetY = 0;
  MapWidth = width;
  MapHeight = height;
}

}  // namespace
