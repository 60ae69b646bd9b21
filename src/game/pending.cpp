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

std::atomic<int32_t> MyTeam{1};
std::atomic<int32_t> fGameActive{0};
std::atomic<int32_t> fNetworkGame{0};
int32_t GameSpeed = 1;
uint32_t CheatMask = 0;
int32_t EndGameReason = 0;
int32_t SavedModeChanged = 0;

TeamInfoRecord TeamInfo[5];
static TeamData TeamDataStore[6];
TeamData* TeamRecords = TeamDataStore;

void MakeTeamLists() {}
void KillTeamHoldings(int32_t) {}
#include "game/level_defs.h"

// Until the chapter table exists: the first chapter's files.
const char* const* CurrentLevelSpriteFiles() {
  static const char* const names[4] = {"OBJ01A.SPR", "OBJ01A.SHD", "OBJ03A.SPR", "OBJ03A.SHD"};
  return names;
}

#include "game/kills.h"

void PersonKilled(OPPN*, OPPN*) {}
void CountTeamAttack(int32_t) {}
