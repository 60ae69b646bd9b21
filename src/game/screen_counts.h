// What the in-game screen furniture and its hints read of the game's counters.
#pragma once
#include <cstdint>

// MyTeam's houses with an active complaint, recounted by the complaints event.
extern int32_t MyComplaintCount;
