// Placeholder bodies for functions that later work fills in.
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/game_init.h"
#include "platform/sine_table.h"
#include "sim/script_data.h"
#include "world/arena.h"
#include "world/pools.h"

int16_t* SineTable;  // game initialisation

// Command line: no options are read yet.
void ParseCommandLine(int, char**) {}

// Game initialisation: only what the running program needs today.
int32_t InitGame() {
  ArenaInit();
  InitOppnPools();
  InitScriptData();
  StartTimer();
  fStopClock = 0;
  return 1;
}

void CloseSoundSystem() { CloseSoundHook(); }
