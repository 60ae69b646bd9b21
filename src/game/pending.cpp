// Placeholder bodies for functions that later work fills in.
#include "game/housekeeping.h"

void Housekeeping() {}

int32_t LoopCounter;
