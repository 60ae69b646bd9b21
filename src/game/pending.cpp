// Placeholder bodies for functions that later work fills in.
#include "game/game_modes.h"
#include "game/game_state.h"
#include "game/housekeeping.h"
#include "platform/mode_stack.h"


// Mode handlers not built yet leave their mode at once.
void StartGame() { PullMode(); }
void ExitGame() { PullMode(); }
void EndGame() { PullMode(); }
void StartMission() { PullMode(); }
void SaveStart() { PullMode(); }
void ReStartMission() { PullMode(); }
int32_t LoopCounter;
#include "game/game_state.h"
#include "game/housekeeping.h"
#include "net/lockstep.h"

void (*PlaceholderGameStep)() = nullptr;
void Housekeeping() {
  SyncCount += 1;
  if (PlaceholderGameStep) PlaceholderGameStep();
}

std::atomic<int32_t> fGameActive{0};
std::atomic<int32_t> fNetworkGame{0};
int32_t GameSpeed = 1;
int32_t EndGameReason = 0;
int32_t SavedModeChanged = 0;

static TeamData TeamDataStore[6];
TeamData* TeamRecords = TeamDataStore;

void MakeTeamLists() {}
void KillTeamHoldings(int32_t) {}
