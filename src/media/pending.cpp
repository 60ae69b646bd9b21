// Placeholder bodies for functions that later work fills in.

#include "world/services_pending.h"

void LoadLevelSprites() {}
void FreeLevelSprites() {}
void PlaySound(int32_t, int32_t) {}
