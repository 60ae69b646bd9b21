// The computer teams.
#pragma once
#include <cstdint>

#include "world/world_setup.h"

// The computer teams' state, kept whole in saved slots.
constexpr int32_t AITeamStateBytes = 1120;
extern uint8_t AITeamState[AITeamStateBytes];

// Sets up the computer-team state of a team record.
void InitAITeam(int32_t team);
// Housekeeping event 16: one token of one computer team.
void RunAIToken();
// The block where the plot fits, with its corner, margins, extent and door side filled in; -1 for none.
int32_t FindBuildSite(int32_t team, int32_t block, HousePlot& plot = GamePlot);
// Every cell of the plot with far corner (x, y) is on the map, open to building and not taken.
bool PlotIsFree(const HousePlot& plot, int32_t x, int32_t y);
// A further block claimed for the team, or -1.
int32_t AIClaimHBlk(int32_t team);
// Switch that keeps the computer teams from acting.
extern int32_t fAIOff;
