// Placeholder bodies for functions that later work fills in.
#include "media/display.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "platform/sine_table.h"


int16_t* SineTable;  // game initialisation
#include <thread>

#include "media/spool.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/file_thread.h"
#include "platform/game_init.h"
#include "world/arena.h"

// Command line: no options are read yet.
void ParseCommandLine(int, char**) {}

// Game initialisation: only what the running program needs today.
int32_t InitGame() {
  ArenaInit();
  StartTimer();
  fStopClock = 0;
  return 1;
}

void CloseSoundSystem() { CloseSoundHook(); }


bool FileThreadIdle() {
  return !fFileThreadBusy && !fFileRequest && !bNewSpoolFile && !bCloseSpoolFile;
}
