// Placeholder bodies for functions that later work fills in.
#include "game/game_modes.h"
#include "game/game_state.h"
#include "game/housekeeping.h"
#include "platform/mode_stack.h"

void Housekeeping() {}

int32_t MyTeam;

// Mode handlers not built yet leave their mode at once.
void StartGame() { PullMode(); }
void ExitGame() { PullMode(); }
void EndGame() { PullMode(); }
void StartMission() { PullMode(); }
void SaveStart() { PullMode(); }
void ReStartMission() { PullMode(); }
int32_t LoopCounter;
