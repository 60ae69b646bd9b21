/*
 * Gives the shared game state its storage and start values, and rebuilds the team lists from
 * TeamInfo. Values without an initialiser start at zero, as globals do.
 */
#include "world/world_state.h"

std::atomic<int32_t> MyTeam{1};
int32_t StartChapter;
std::atomic<int32_t> fGameActive{0};
std::atomic<int32_t> fNetworkGame{0};
int32_t GameSpeed = 1;
int32_t EndGameReason = 0;
int32_t SavedModeChanged = 0;

TeamData* TeamRecords;
uint8_t* TeamDeliveryBuffers[TeamCount];

int32_t LevelNo;
int32_t Difficulty;
int32_t fDemo;
int32_t TeamOrder[5] = {0, 1, 2, 3, 4};
int32_t MissionStartTime;
int32_t StartTriggers;
int32_t MissionNum;
int32_t fGameRestored;
int32_t fMissionSaved;
int32_t MissionCharKills[28];
int32_t MissCount[4];
int32_t CemeteryDeaths;
int32_t TimeOfCompletion;
int32_t aiTeam;
int32_t PoliceResponse;

std::atomic<int32_t> SyncCount{0};
std::atomic<int32_t> AllowedSyncCount{1};
std::atomic<int32_t> TimerSyncCount{1};
std::atomic<int32_t> NextSync{1};
std::atomic<int32_t> TicksPerSync{3};

int32_t LoopCounter;
int32_t IntervalCount;
int32_t GameTime;
int32_t EventCounter;
int32_t CondCheckCount = FlagFirstCondSlot;
int32_t GTU = 60;
int32_t fDrawTick;
int32_t fInGameStep;
int32_t OutsideWorkTime;

int32_t NumStatsSoFar;
int32_t CurrComplaint;
int32_t ComplaintCycle;

int32_t Flags[FlagCount];
TeamListsBlock TeamLists;

// Each list is emptied first, so a second call rebuilds it instead of appending. The loop starts
// at TEAM_GREEN, which leaves the council out, and each list ends up in rising team order. With
// teams 1, 2 and 3 active and 2 played by the computer, the lists become 1, 2, 3 for active, 1, 3
// for human and 2 for computer.
void MakeTeamLists() {
  TeamListEntry* lists[3] = {&TeamLists.ActiveTeams, &TeamLists.HumanTeams, &TeamLists.ComputerTeams};
  for (TeamListEntry* l : lists) *l = TeamListEntry{};
  for (int32_t t = TEAM_GREEN; t < TeamCount; t++) {
    if (!TeamInfo[t].Active) continue;
    TeamListEntry& a = TeamLists.ActiveTeams;
    a.Team[a.Count++] = t;
    TeamListEntry& b = TeamInfo[t].Computer ? TeamLists.ComputerTeams : TeamLists.HumanTeams;
    b.Team[b.Count++] = t;
  }
}
