// Placeholder bodies for functions that later work fills in.
#include "world/saved_slots.h"

char SlotDescription[32];
int32_t WriteSlot(int32_t) { return 1; }
