/*
 * Runs the mode stack through a table of cases and checks the mode table row by row. Each case
 * writes ModeStack, CurrMode and the current house straight into the globals, performs its pushes,
 * pulls or jumps, and compares what is left behind. CurrMode is not itself on the stack: a push
 * stores the mode being left, if its row says so, and a pull takes the top entry back into
 * CurrMode. The globals outlive a test, so the tests that move between modes set depth and current
 * mode first.
 */
#include "platform/mode_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "support/fatal_catch.h"
#include "ui/ui_state.h"
#include "world/house.h"

namespace {

HOUSE TheHouse;
HOUSE* TestHouse() { return &TheHouse; }
// Starts from a blank HOUSE so that no field of an earlier case lingers. It rewrites the one
// object CurrHouse points to, which lets a house change state, team or id under an unchanged
// pointer.
void SetHouse(int32_t id, int32_t state, int32_t team) {
  TheHouse = HOUSE{};
  TheHouse.id = id;
  TheHouse.STATE = state;
  TheHouse.team = team;
}

// Describes the current house at the start of a case. With None, CurrHouse is null. The last three
// each put one value off: state 6 for Destroyed, team 2 against MyTeam 1 for OtherTeam, id 78
// against CurrHouseID 77 for NewId.
enum class House { None, Valid, Destroyed, OtherTeam, NewId };
enum class Op { Push, Pull, Jump };

struct Step {
  Op op;
  int32_t mode = 0;
};

struct Case {
  const char* name;
  // Lowest entry first; the mode being shown is not in it but in current.
  std::vector<int32_t> stack;
  int32_t current;
  House house;
  std::vector<Step> steps;
  std::vector<int32_t> want_stack;
  int32_t want_current;
  int32_t want_result;  // of the last JumpToMode; -1 when none
  bool want_house_cleared;
  bool want_redraw;
  const char* want_fatal = "";
};

constexpr int32_t E = gmExit2Dos, M = gmMainMenu, S = gmScrollMap;

// A pull that lands on a mode needing a house drops it when the house no longer fits. In
// PullSkipsDestroyedHouse the pull takes gmHouseData off {E, M, S, gmHouseData}, finds state 6,
// clears the house and takes S, leaving {E, M}. Pushing gmEstateAgent or gmViewTenants cuts the
// stack just above its lowest S: {E, M, S, gmHomebase, S, gmHouseData} becomes {E, M, S}. Pulling
// from a house screen with others stacked goes below the lowest of them: {E, M, S, gmHomebase,
// gmHouseData} ends with S current and {E, M} stacked.
const Case Cases[] = {
    {"StartOrder", {}, E, House::None, {{Op::Push, M}, {Op::Push, gmShowTitle}},
     {E, M}, gmShowTitle, -1, false, false},
    {"PullTitleThenMenuEndsAtExit", {E, M}, gmShowTitle, House::None, {{Op::Pull}, {Op::Pull}},
     {}, E, -1, false, true},
    {"PredecessorWithoutPushOnLeaveIsPassed", {E, M, S}, gmWorldRadar, House::None,
     {{Op::Push, gmCityHall}, {Op::Pull}}, {E, M}, S, -1, false, true},
    {"EstateAgentCollapsesToMap", {E, M, S, gmHomebase}, gmHouseData, House::Valid,
     {{Op::Push, gmEstateAgent}}, {E, M, S}, gmEstateAgent, -1, true, false},
    {"ViewTenantsCollapsesToMap", {E, M, S, gmHomebase}, gmHouseData, House::Valid,
     {{Op::Push, gmViewTenants}}, {E, M, S}, gmViewTenants, -1, true, false},
    {"CollapseCutsAboveLowestMap", {E, M, S, gmHomebase, S, gmHouseData}, gmSiteData, House::Valid,
     {{Op::Push, gmEstateAgent}}, {E, M, S}, gmEstateAgent, -1, true, false},
    {"CollapseWithoutMapStillClearsHouse", {E}, M, House::Valid, {{Op::Push, gmEstateAgent}},
     {E, M}, gmEstateAgent, -1, true, false},
    {"HouseScreenReturnsBelowLowestHouseScreen", {E, M, S, gmHomebase, gmHouseData}, gmSiteData,
     House::Valid, {{Op::Pull}}, {E, M}, S, -1, true, true},
    {"HouseScreenAloneIsPlainPull", {E, M, S}, gmHouseData, House::Valid, {{Op::Pull}},
     {E, M}, S, -1, false, true},
    {"PullOntoValidHouse", {E, M, S, gmHouseData}, gmAssignTenant, House::Valid, {{Op::Pull}},
     {E, M, S}, gmHouseData, -1, false, true},
    {"PullSkipsDestroyedHouse", {E, M, S, gmHouseData}, gmAssignTenant, House::Destroyed,
     {{Op::Pull}}, {E, M}, S, -1, true, true},
    {"PullSkipsHouseOfOtherTeam", {E, M, S, gmHouseData}, gmAssignTenant, House::OtherTeam,
     {{Op::Pull}}, {E, M}, S, -1, true, true},
    {"PullSkipsReplacedHouse", {E, M, S, gmHouseData}, gmAssignTenant, House::NewId, {{Op::Pull}},
     {E, M}, S, -1, true, true},
    {"PullSkipsEveryHouseModeBelow", {E, M, S, gmHouseData, gmEditGadgets}, gmAssignTenant,
     House::Destroyed, {{Op::Pull}}, {E, M}, S, -1, true, true},
    {"NullHouseIsNotSkipped", {E, M, S, gmHouseData}, gmAssignTenant, House::None, {{Op::Pull}},
     {E, M, S}, gmHouseData, -1, false, true},
    {"PullOffEmptyStackIsFatal", {}, E, House::None, {{Op::Pull}}, {}, E, -1, false, false,
     "Attempt to pull off empty stack"},
    {"JumpToCurrentKeepsStack", {E, M, S}, gmHouseData, House::Valid, {{Op::Jump, gmHouseData}},
     {E, M, S}, gmHouseData, 1, false, false},
    {"JumpToLowestEntry", {E, M, S, gmHouseData, S}, gmFactory, House::Valid, {{Op::Jump, S}},
     {E, M}, S, 1, false, true},
    {"JumpToAbsentModeChangesNothing", {E, M, S}, gmHouseData, House::Valid,
     {{Op::Jump, gmCityHall}}, {E, M, S}, gmHouseData, 0, false, false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ModeStackTable : public ::testing::TestWithParam<Case> {};

TEST_P(ModeStackTable, Runs) {
  const Case& c = GetParam();
  // Written directly, not through PushMode, so the starting stack does not depend on the push
  // rules under test.
  ModeDepth = int32_t(c.stack.size());
  for (size_t i = 0; i < c.stack.size(); i++) ModeStack[i] = c.stack[i];
  CurrMode = c.current;
  MyTeam = 1;
  SetHouse(77, 3, 1);
  CurrHouseID = 77;
  CurrHouse = c.house == House::None ? nullptr : TestHouse();
  if (c.house == House::Destroyed) SetHouse(77, 6, 1);
  if (c.house == House::OtherTeam) SetHouse(77, 3, 2);
  if (c.house == House::NewId) SetHouse(78, 3, 1);
  // Kept because CurrHouse is also null when a case begins with None; only a change from set to
  // null counts as cleared.
  HOUSE* before = CurrHouse;
  fRedrawScreen = 0;
  ModeChanged = 0;

  int32_t result = -1;
  std::string fatal = FatalTextOf([&] {
    for (const Step& s : c.steps) {
      if (s.op == Op::Push) PushMode(s.mode);
      if (s.op == Op::Pull) PullMode();
      if (s.op == Op::Jump) result = JumpToMode(s.mode);
    }
  });
  EXPECT_EQ(fatal, c.want_fatal);
  // Stack, mode and flags are compared only when the steps ran to their end.
  if (*c.want_fatal) return;

  EXPECT_EQ(std::vector<int32_t>(ModeStack, ModeStack + ModeDepth), c.want_stack);
  EXPECT_EQ(CurrMode, c.want_current);
  EXPECT_EQ(result, c.want_result);
  EXPECT_EQ(CurrHouse == nullptr && before != nullptr, c.want_house_cleared);
  EXPECT_EQ(fRedrawScreen != 0, c.want_redraw);
  // Holds for a jump that finds nothing too: JumpToAbsentModeChangesNothing returns 0 and still
  // expects 1 here.
  EXPECT_EQ(ModeChanged, 1);
}

// The case names become test names, so they must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ModeStackTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sixteen stacked modes are allowed; any push beyond is fatal, also when the
// current mode would not be stored.
TEST(ModeStack, SixteenDeepLimit) {
  // gmWorldRadar has fPushOnLeave 0, so a push from it would not grow the stack; gmHouseData would
  // be stored.
  for (int32_t current : {int32_t(gmHouseData), int32_t(gmWorldRadar)}) {
    ModeDepth = 0;
    CurrMode = gmExit2Dos;
    // The first push stores gmExit2Dos and the next 14 store gmScrollMap, which makes 15. The push
    // after the loop stores one more and leaves the chosen mode current above a full stack.
    for (int i = 0; i < 15; i++) PushMode(gmScrollMap);
    ASSERT_EQ(ModeDepth, 15);
    PushMode(current);
    ASSERT_EQ(ModeDepth, 16);
    EXPECT_EQ(FatalTextOf([] { PushMode(gmCityHall); }), "Too many Modes on stack!");
    EXPECT_EQ(ModeDepth, 16);
  }
}

TEST(ModeTable, RowsMatchTheirIds) {
  const char* names[] = {"StartGame", "ScrollMap", "EstateAgent", "MainMenu", "Exit2Dos", "ShowTitle"};
  int32_t ids[] = {gmStartGame, gmScrollMap, gmEstateAgent, gmMainMenu, gmExit2Dos, gmShowTitle};
  for (int i = 0; i < 6; i++) EXPECT_STREQ(ModeTable[ids[i]].Name, names[i]);
  EXPECT_EQ(ModeTable[gmShowDemo].Handler, nullptr);
  EXPECT_EQ(ModeTable[gmExit2Dos].Handler, nullptr);
  // The two skipped rows are the only ones allowed to have no handler; a new mode without one
  // fails here.
  for (int32_t m = 0; m < ModeCount; m++) {
    if (m == gmShowDemo || m == gmExit2Dos) continue;
    EXPECT_NE(ModeTable[m].Handler, nullptr) << m;
  }
  EXPECT_EQ(ModeTable[gmFactory].CurrFunction, 4);
  EXPECT_EQ(ModeTable[gmEstateAgent].CurrFunction, 3);
  EXPECT_EQ(ModeTable[gmViewTenants].PanelWidth, 480);
  EXPECT_EQ(ModeTable[gmPrison].fHouseScreen, 1);
  EXPECT_EQ(ModeTable[gmPrison].fNeedsHouse, 0);
  EXPECT_EQ(ModeTable[gmToInGameOpts].fPushOnLeave, 0);
}

// Every row of the mode table: what it stores, shows and seeds.
TEST(ModeTable, EveryRow) {
  struct Row {
    const char* name;
    // In order: fPushOnLeave, GameWindowMode, fNeedsHouse, fHouseScreen, fCollapseToMap,
    // CurrFunction, fGamePanel, fNoMapOrders and PanelWidth, as paired up in the comparison below.
    // The rows are indexed by mode id, so their order must follow the ids; with a row too few, the
    // last name stays null and no longer matches.
    int32_t pol, gwm, nh, hs, cm, cf, gp, nmo, pw;
  } rows[ModeCount] = {
      {"StartGame", 1, 1, 0, 0, 0, 0, 0, 0, 0},
      {"ScrollMap", 1, 0, 0, 0, 0, 0, 1, 0, 0},
      {"ExitGame", 1, 1, 0, 0, 0, 0, 0, 0, 0},
      {"EndGame", 1, 1, 0, 0, 0, 0, 0, 0, 0},
      {"NetGame", 1, 1, 0, 0, 0, 0, 0, 0, 0},
      {"StartMission", 1, 1, 0, 0, 0, 0, 0, 0, 0},
      {"SaveStart", 1, 1, 0, 0, 0, 0, 0, 0, 0},
      {"ReStartMission", 1, 1, 0, 0, 0, 0, 0, 0, 0},
      {"AutoLoad", 1, 1, 0, 0, 0, 0, 0, 0, 0},
      {"EstateAgent", 1, 0, 0, 0, 1, 3, 1, 0, 416},
      {"WorldRadar", 0, 0, 0, 0, 0, 0, 1, 1, 416},
      {"CityHall", 0, 0, 0, 0, 0, 0, 1, 1, 416},
      {"ViewMissions", 0, 0, 0, 0, 0, 0, 1, 1, 416},
      {"Messages", 0, 0, 0, 0, 0, 0, 1, 1, 416},
      {"ViewTenants", 1, 0, 0, 0, 1, 0, 1, 1, 480},
      {"AllMen", 0, 0, 0, 0, 0, 0, 1, 0, 256},
      {"Police", 0, 0, 0, 0, 0, 0, 1, 1, 352},
      {"Prison", 0, 0, 0, 1, 0, 0, 1, 1, 352},
      {"Homebase", 1, 0, 1, 1, 0, 0, 1, 1, 416},
      {"HouseData", 1, 0, 1, 1, 0, 0, 1, 1, 416},
      {"SiteData", 1, 0, 1, 1, 0, 0, 1, 1, 352},
      {"Resource", 1, 0, 1, 1, 0, 0, 1, 1, 352},
      {"Factory", 1, 0, 1, 1, 0, 4, 1, 0, 288},
      {"EditGadgets", 1, 0, 1, 0, 0, 0, 1, 1, 256},
      {"AssignTenant", 1, 0, 1, 0, 0, 0, 1, 1, 416},
      {"ToolData", 0, 0, 0, 0, 0, 0, 1, 1, 352},
      {"UndesAbodes", 1, 0, 1, 1, 0, 0, 1, 1, 352},
      {"Utility", 1, 0, 1, 1, 0, 0, 1, 1, 352},
      {"ShowEndGame", 1, 1, 0, 0, 0, 0, 0, 1, 800},
      {"MainMenu", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"ChangeOpts", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"ToInGameOpts", 0, 1, 0, 0, 0, 0, 0, 1, 800},
      {"InGameOpts", 1, 1, 0, 0, 0, 0, 0, 1, 800},
      {"FromInGameOpts", 1, 1, 0, 0, 0, 0, 0, 1, 800},
      {"Briefing", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"Briefing2", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"MapIntro", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"LevelComplete", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"LoadGame", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"SaveGame", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"ShowDemo", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"IntroText", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"Exit2Dos", 1, 1, 0, 0, 0, 10, 0, 1, 800},
      {"ShowTitle", 1, 1, 0, 0, 0, 10, 0, 1, 800},
  };
  for (int32_t m = 0; m < ModeCount; m++) {
    const ModeDef& d = ModeTable[m];
    const Row& r = rows[m];
    EXPECT_STREQ(d.Name, r.name) << m;
    EXPECT_EQ(std::vector<int32_t>({d.fPushOnLeave, d.GameWindowMode, d.fNeedsHouse, d.fHouseScreen,
                                    d.fCollapseToMap, d.CurrFunction, d.fGamePanel, d.fNoMapOrders,
                                    d.PanelWidth}),
              std::vector<int32_t>({r.pol, r.gwm, r.nh, r.hs, r.cm, r.cf, r.gp, r.nmo, r.pw}))
        << r.name;
  }
}

}  // namespace
