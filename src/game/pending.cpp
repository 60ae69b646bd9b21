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

#include "world/services_pending.h"

int32_t LevelNo;
int32_t Difficulty;
int32_t GameTime;
int8_t KindCountOnMap[49];
int8_t KindLimitOnMap[49];
int32_t Flags[150];
static int32_t ChapterOf(int32_t mission) {
  static const int32_t first[7] = {0, 11, 21, 29, 37, 43, 49};
  int32_t c = 0;
  for (int32_t i = 0; i < 7; i++)
    if (mission >= first[i]) c = i;
  return c;
}
const char* ChapterMapName(int32_t mission) {
  static const char* const names[7] = {"LEV01.DAT", "LEV02.DAT", "LEV03.DAT", "LEV04.DAT",
                                       "LEV05.DAT", "LEV06.DAT", "LEV07.DAT"};
  return names[ChapterOf(mission)];
}
int32_t ChapterFirstBlockText() {
  static const int32_t first[7] = {960, 973, 989, 1002, 1036, 1052, 1066};
  return first[ChapterOf(LevelNo)];
}
void ResetGameVariables(int32_t) {}
void ChargeMoney(int32_t amount, int32_t team, int32_t) { TeamRecords[team].Cash -= amount; }
int32_t SpendMoney(int32_t amount, int32_t team, int32_t) {
  TeamData& t = TeamRecords[team];
  if (amount > 0 && t.Cash < amount) return 0;
  t.Cash -= amount;
  return 1;
}
void AddHouseToTeam(HOUSE*) {}
void CreditMaterial(int32_t, int32_t) {}
void ApplyRentSetting(HOUSE*) {}
void TakeOffProtectedList(HOUSE*, int32_t) {}
void PutOnProtectedList(HOUSE*, int32_t) {}
void UpdateKindCounters(HOUSE*) {}
void MoveHouseCounts(HOUSE*, int32_t, int32_t) {}

#include "game/screen_counts.h"
uint32_t MenNeededAtHQ(int32_t, int32_t) { return 2; }
int32_t MyComplaintCount;
