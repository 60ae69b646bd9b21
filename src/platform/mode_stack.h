// The mode table and the mode stack: every screen of the game is one mode.
#pragma once
#include <cstdint>

// Every mode, by its number in the mode table.
enum GameMode : int32_t {
  gmStartGame = 0,
  gmScrollMap = 1,
  gmExitGame = 2,
  gmEndGame = 3,
  gmNetGame = 4,  // the game set-up screen every new game passes, local or network
  gmStartMission = 5,
  gmSaveStart = 6,
  gmReStartMission = 7,
  gmAutoLoad = 8,
  gmEstateAgent = 9,
  gmWorldRadar = 10,
  gmCityHall = 11,
  gmViewMissions = 12,
  gmMessages = 13,
  gmViewTenants = 14,
  gmAllMen = 15,
  gmPolice = 16,
  gmPrison = 17,
  gmHomebase = 18,
  gmHouseData = 19,
  gmSiteData = 20,
  gmResource = 21,
  gmFactory = 22,
  gmEditGadgets = 23,
  gmAssignTenant = 24,
  gmToolData = 25,
  gmUndesAbodes = 26,
  gmUtility = 27,
  gmShowEndGame = 28,
  gmMainMenu = 29,
  gmChangeOpts = 30,
  gmToInGameOpts = 31,
  gmInGameOpts = 32,
  gmFromInGameOpts = 33,
  gmBriefing = 34,
  gmBriefing2 = 35,
  gmMapIntro = 36,
  gmLevelComplete = 37,
  gmLoadGame = 38,
  gmSaveGame = 39,
  gmShowDemo = 40,
  gmIntroText = 41,
  gmExit2Dos = 42,
  gmShowTitle = 43,
};

// Modes, and the depth of the mode stack.
constexpr int32_t ModeCount = 44;
constexpr int32_t ModeStackSize = 16;

// A mode's handler.
using ModeHandler = void (*)();

// A row of the mode table.
struct ModeDef {
  int32_t fPushOnLeave;    // stored on the stack when another mode is pushed over it
  int32_t GameWindowMode;  // 0 in-game map and panels, 1 full-screen modes
  int32_t fNeedsHouse;     // shows CurrHouse; PullMode skips it when that house is gone
  int32_t fHouseScreen;    // leaving it returns below the lowest house screen
  ModeHandler Handler;     // runs its own frame loop until ModeChanged; null for none
  int32_t fCollapseToMap;  // pushing it cuts the stack back to just above the lowest gmScrollMap
  int32_t CurrFunction;    // start value of CurrFunction
  int32_t fGamePanel;      // the in-game control panel is live
  int32_t fNoMapOrders;    // a map click gives no order
  int32_t PanelWidth;      // width of the right-hand panel in pixels
  const char* Name;
};

// The game's mode table (ModeCount rows), installed by the start-up.
extern const ModeDef* ModeTable;

extern int32_t CurrMode;  // the mode whose handler runs
// The modes to go back to, and how many there are.
extern int32_t ModeStack[ModeStackSize];
extern int32_t ModeDepth;
extern int32_t ModeChanged;    // the running handler's loop ends when set
extern int32_t fRedrawScreen;  // the screen that comes back redraws itself whole

// The house the screens show, as the stack sees it; the UI that owns the
// chosen house sets both. ModeHouseState: 0 none chosen, 1 chosen and still
// shown, 2 chosen but no longer to be shown. ModeHouseDrop forgets it, and
// with closePanel shuts its panel too. Null: the stack keeps no house.
extern int32_t (*ModeHouseState)();
extern void (*ModeHouseDrop)(bool closePanel);

// Makes a mode current and keeps the way back on the stack.
void PushMode(int32_t mode);
// Goes back to the mode below on the stack.
void PullMode();
// 1 when the mode (current or on the stack) is now current, 0 when absent.
int32_t JumpToMode(int32_t mode);
