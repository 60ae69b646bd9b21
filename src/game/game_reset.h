// The team records and the reset of the game globals at every map load.
#pragma once
#include <cstdint>

// Start-up, after the arena exists: the six team records, the five delivery
// rings, the team name buffers and the computer teams' men targets.
void InitTeamRecords();
// Fills one team record with its defaults.
void InitTeamData(int32_t team);
// The map load's reset: 1 for a new game, 0 when the next chapter's map is
// loaded. A world restored from a saved slot keeps what the slot gave it.
void ResetGameVariables(int32_t newGame);

// The computer teams' men targets: a pair per computer-team ordinal.
constexpr int32_t AIMenTargetPairs = 4;
extern const int32_t* AIMenTargetTable;
