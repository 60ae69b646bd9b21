// The new-game world set-up.
#pragma once
#include <cstdint>

struct HOUSE;

// Set while the world is being set up: new houses are made without build
// animations. The in-game view and the map load's reset clear it.
extern int32_t fSettingUp;
// The police headquarters (kind 36), null until the set-up makes it.
extern HOUSE* PoliceHQ;
