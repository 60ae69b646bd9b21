/*
 * Carries the process from start to exit: StartProgram brings the subsystems up, RunProgram
 * repeats MainLoopPass until the exit mode is current, and ShutdownGame takes sound, timer, file
 * thread and display down. Screens follow one another through the mode stack: a pass runs the
 * handler of CurrMode, and the mode it leaves current runs next. ShutdownGame is also the quit
 * handler, so ShuttingDown sends a second entry straight to ProcessExit.
 */
#include "app/startup.h"

#include "app/fatal_exit.h"
#include "app/game_hooks.h"
#include "app/game_init.h"

#include "host/events.h"
#include "host/window.h"
#include "media/load_sprites.h"
#include "media/sound.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/exit_routines.h"
#include "platform/file_thread.h"
#include "platform/memory.h"
#include "platform/mode_stack.h"
#include "platform/window_proc.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/ui_state.h"
#include "world/oppn.h"

void StartModes() {
  ModeDepth = 0;
  // The exit mode lies at the bottom, so leaving the title and then the menu ends the main loop.
  CurrMode = gmExit2Dos;
  PushMode(gmMainMenu);
  PushMode(gmShowTitle);
}

bool MainLoopPass(const ModeDef* table) {
  ModeChanged = 0;
  fMapJumpRequest = 0;
  fPanelCloseRequest = 0;
  QueuedCode = 0;
  const ModeDef& mode = table[CurrMode];
  CurrFunction = mode.CurrFunction;
  GameWindowMode = mode.GameWindowMode;
  CursorSprite = 0;
  fGamePanel = mode.fGamePanel;
  LastInputTime = InternalClock;
  SetPanelLayout(mode.PanelWidth);
  if (PendingCentreHouse) {
    // The view glides there: the map view works the offsets off.
    int32_t x = Xorigin, y = Yorigin;
    CentreOnHouse(PendingCentreHouse);
    // If Xorigin was 100 and centring gives 160, the offset is 60 and Xorigin returns to 100.
    ScrollOffsetX = Xorigin - x;
    ScrollOffsetY = Yorigin - y;
    Xorigin = x;
    Yorigin = y;
    PendingCentreHouse = nullptr;
  }
  ErrLog("ERR.TXT", "Mode %s", mode.Name);
  if (mode.Handler)
    mode.Handler();
  else
    PullMode();  // a mode without a handler is left at once
  EndMouseDrag();
  ModeChanged = 0;
  StatusMessage = nullptr;
  HighlightedButton = nullptr;
  return CurrMode != gmExit2Dos;
}

static bool ShuttingDown;

void ShutdownGame() {
  if (ShuttingDown || ExitInProgress()) ProcessExit(0);
  ShuttingDown = true;
  StopCurrentSound();
  if (MousePointer) MouseHide(MousePointer);
  CloseSoundSystem();
  StopTimer();
  StopFileThread();
  EndDisplay();
  HostSetCursorVisible(true);
  HostMinimiseWindow();
  ProcessExit(0);
}

bool StartProgram(int argc, char** argv) {
  ShuttingDown = false;
  InstallGameHooks();
  InstallGameFatalHandler();
  HostInstallQuitSignals();
  fStopClock = 1;
  ErrLogOpen("ERR.TXT");
  ErrLog("ERR.TXT", "Program execution started");
  ParseCommandLine(argc, argv);
  if (!CreateGameWindow()) return false;
  InitSoundSystem();
  StartFileThread();
  // The system palette and COM need nothing on this platform.
  MemPeak = 0;
  CheckOppnSize(456);
  InitGame();
  // Must follow InitGame, which resets the SpriteBanks entries.
  LoadSprites();
  ShowLoadedPointer();
  LoadLanguageText();
  StartModes();
  return true;
}

void RunProgram() {
  while (MainLoopPass(ModeTable)) {
  }
  ErrLog("ERR.TXT", "Exiting normally");
  ShutdownGame();
}

int GameMain(int argc, char** argv) {
  if (!StartProgram(argc, argv)) return 1;
  RunProgram();
}
