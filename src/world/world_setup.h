// The new-game world set-up.
#pragma once
#include <cstdint>

// Set while the world is being set up: new houses are made without build
// animations. The in-game view and the map load's reset clear it.
extern int32_t fSettingUp;

// Sets up the world of a new game on the loaded map.
void SetUpNewWorld();
