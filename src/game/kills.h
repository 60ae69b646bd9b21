// Kills and attacks as the game keeps count of them.
#pragma once
#include <cstdint>

struct OPPN;

// A blow brought the victim's strength to 0 and it has no spare life.
void PersonKilled(OPPN* killer, OPPN* victim);
