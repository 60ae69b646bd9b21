// The script data block: entry points that code starts directly.
#pragma once
#include <cstdint>

extern const uint16_t* MarkerMoveScript;  // the current-object marker's movement
extern const uint16_t* CursorAnimScript;  // the map cursor's animation
