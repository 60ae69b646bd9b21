// The houses a campaign mission marks or makes at its start.
#pragma once
#include <cstdint>

struct HOUSE;

// Turns the mission highlight of the team's first house of the kind that is
// empty or the gang's own on (on nonzero) or off; returns that house or null.
HOUSE* SetHouseHighlight(int32_t kind, int32_t team, int32_t on);
// Builds a complete house of the kind for the team on the block, with the
// margins mx, my round it and, when tenant is set, its kind's tenant; null
// when the team is out or the block has no room.
HOUSE* CreateMissionHouse(int32_t kind, int32_t team, int32_t block, int32_t mx, int32_t my, int32_t tenant);

// Never set: the title screens are always shown.
extern int32_t fSkipTitle;
