// Placeholder bodies for functions that later work fills in.

#include "world/services_pending.h"

void UpdateBrazierMap() {}
void StartItemBuild(int32_t, int32_t) {}
