// Placeholder bodies for functions that later work fills in.
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "media/work_screen.h"
#include "platform/exit_routines.h"
#include "platform/file_thread.h"
#include "platform/game_constants.h"
#include "platform/game_init.h"
#include "net/command_rings.h"
#include "platform/install_paths.h"
#include "platform/packed_file.h"
#include "platform/sine_table.h"
#include "platform/user_settings.h"
#include "world/arena.h"
#include "world/pools.h"
#include "game/game_reset.h"

int16_t* SineTable;  // game initialisation

// Command line: no options are read yet.
void ParseCommandLine(int, char**) {}

// Game initialisation: only what the running program needs today.
int32_t InitGame() {
  InitPaths();
  OpenPackedFiles();
  ReadINIFiles();
  RegisterExitRoutine([] { WriteSystemINI(); });
  ArenaInit();
  InitScreenBuffers();
  InitOppnPools();
  InitNetBuffers();  // command rings and talk buffer, before the timer runs
  InitTeamRecords();
  ResetGameVariables(1);
  StartTimer();
  fStopClock = 0;
  return 1;
}

void CloseSoundSystem() { CloseSoundHook(); }
