// The computer teams.
#pragma once
#include <cstdint>

// Sets up the computer-team state of a team record.
void InitAITeam(int32_t team);
// Housekeeping event 16: one token of one computer team.
void RunAIToken();
// A block with a free plot for the game plot's kind (its far corner filled in), or -1.
int32_t FindBuildSite(int32_t team, int32_t block);
// A further block claimed for the team, or -1.
int32_t AIClaimHBlk(int32_t team);
// Switch that keeps the computer teams from acting.
extern int32_t fAIOff;
