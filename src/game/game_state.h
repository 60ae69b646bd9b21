// Game-state globals and the team records the command stream works on.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> MyTeam;        // this computer's player's team
extern std::atomic<int32_t> fGameActive;   // a game is running
extern std::atomic<int32_t> fNetworkGame;
extern int32_t GameSpeed;                  // sub-ticks per synchronisation step
extern uint32_t CheatMask;
extern int32_t EndGameReason;
extern int32_t SavedModeChanged;

// The fixed description of each team.
#include "game/team_info.h"

// The state of one team; six records (teams 0 to 4 and a spare).
#include "game/team_data.h"

// The six team records (teams 0 to 4 and the spare).
extern TeamData* TeamRecords;

// Until the real game step lands, the placeholder step counts the step and
// then runs this when it is set (tests give it a small world of their own).
extern void (*PlaceholderGameStep)();

// Rebuilds the lists of active, human and computer teams.
void MakeTeamLists();
// Removes a team's people and releases its houses.
void KillTeamHoldings(int32_t team);
extern int32_t LoopCounter;  // sub-ticks since the game began
