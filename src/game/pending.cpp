// Placeholder bodies for functions that later work fills in.
#include "game/housekeeping.h"

void Housekeeping() {}
