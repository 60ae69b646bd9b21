// Game-state services: removing a team's holdings, the objective flags and the
// complaint limits; the shared state itself is in world/world_state.h.
#pragma once
#include <cstdint>

#include "world/world_state.h"

// Removes a team's people and releases its houses.
void KillTeamHoldings(int32_t team);

// The current mission's objective flags: 1 where the objective is met.
constexpr int32_t ObjectiveFlagCount = 16;
extern int32_t ObjectiveFlags[ObjectiveFlagCount];
// The days a complaint of the kind gives its house before it escalates (0: no limit).
int32_t ComplaintDayLimit(int32_t kind);
