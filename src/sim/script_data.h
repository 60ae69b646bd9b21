// The script data block: entry points that code starts directly.
#pragma once
#include <cstdint>

extern const uint16_t* MarkerMoveScript;  // the current-object marker's movement
extern const uint16_t* CursorAnimScript;  // the map cursor's animation
extern const uint16_t* ItemBuildScript;   // an overlay item being put up
extern const uint16_t* DebrisScript;      // debris of an item cleared from a claimed block
extern const uint16_t* HouseBuildScript;  // the effect made with a new house
extern const uint16_t* CornerScript2;     // the second corner object of every house
