// Placeholder bodies for functions that later work fills in.
#include "game/game_state.h"
#include "game/housekeeping.h"
#include "net/lockstep.h"

void (*PlaceholderGameStep)() = nullptr;
void Housekeeping() {
  SyncCount += 1;
  if (PlaceholderGameStep) PlaceholderGameStep();
}

std::atomic<int32_t> MyTeam{1};
std::atomic<int32_t> fGameActive{0};
std::atomic<int32_t> fNetworkGame{0};
int32_t GameSpeed = 1;
uint32_t CheatMask = 0;
int32_t EndGameReason = 0;
int32_t SavedModeChanged = 0;

TeamInfoRecord TeamInfo[5];
static TeamDataRecord TeamDataStore[6];
TeamDataRecord* TeamData = TeamDataStore;

void MakeTeamLists() {}
void KillTeamHoldings(int32_t) {}
