// Game-flow state other subsystems read.
#pragma once
#include <cstdint>

extern int32_t MyTeam;  // this computer's team, 1 to 4 (0 the council)
