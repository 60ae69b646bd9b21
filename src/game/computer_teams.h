// The computer teams.
#pragma once
#include <cstdint>

// The computer teams' state, kept whole in saved slots.
constexpr int32_t AITeamStateBytes = 1120;
extern uint8_t AITeamState[AITeamStateBytes];

// Sets up the computer-team state of a team record.
void InitAITeam(int32_t team);
// Housekeeping event 16: one token of one computer team.
void RunAIToken();
// The block where the building plot fits, with its corner, margins, extent and door side filled in; -1 for none.
int32_t FindBuildSite(int32_t team, int32_t block);
