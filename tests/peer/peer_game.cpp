/*
 * Brings the game up inside a test process and runs its main loop from the network set-up screen.
 * StartGameProgram must have returned true before PlayFromSetUpScreen is called. The frame hook
 * takes no argument, so the test's look function reaches it through a file-wide pointer, which is
 * set before the hook is installed.
 */
#include "peer/peer_game.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/fatal_exit.h"
#include "app/game_hooks.h"
#include "app/game_init.h"
#include "app/startup.h"
#include "game/game_state.h"
#include "host/events.h"
#include "host/window.h"
#include "media/load_sprites.h"
#include "media/sound.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/file_thread.h"
#include "platform/memory.h"
#include "platform/mode_stack.h"
#include "platform/window_proc.h"
#include "ui/frame_pacing.h"
#include "ui/language_text.h"
#include "ui/mouse_pointer.h"

namespace {

void (*Look)() = nullptr;

// The player looks, and the frame wait gives the other threads their turn.
void LookHook() {
  if (Look) Look();
  // Without this sleep, a wait that spins on the hook could starve the timer and file threads.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

int EnvInt(const char* name, int otherwise) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : otherwise;
}

bool StartGameProgram(char** argv) {
  InstallGameHooks();
  InstallGameFatalHandler();
  HostInstallQuitSignals();
  fStopClock = 1;
  ErrLogOpen("ERR.TXT");
  // A count of 1 hides everything after argv[0] from the game's parser.
  ParseCommandLine(1, argv);
  if (!CreateGameWindow()) return false;
  InitSoundSystem();
  StartFileThread();
  MemPeak = 0;
  InitGame();
  LoadSprites();
  ShowLoadedPointer();
  LoadLanguageText();
  return true;
}

void PlayFromSetUpScreen(bool network, void (*look)()) {
  Look = look;
  FrameWaitHook = LookHook;
  ModeDepth = 0;
  CurrMode = gmExit2Dos;
  PushMode(gmMainMenu);
  fNetworkGame = network ? 1 : 0;
  fDemo = 0;
  PushMode(gmNetGame);
  while (MainLoopPass(ModeTable)) {
  }
  ShutdownGame();
}
