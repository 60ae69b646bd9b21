// One synchronisation step of game logic.
#pragma once
#include <cstdint>

void Housekeeping();

extern int32_t LoopCounter;  // sub-ticks since the mission's start
