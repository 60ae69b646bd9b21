// Braziers and the control map they stamp.
#pragma once
#include <cstdint>

struct OPPN;

// Set when the control map must be rebuilt whole at the next brazier update.
extern int32_t fBrazierMapRebuild;
// The strength a brazier stamps at k = distance + 10 - level: 3, 2, 1, 0, or -1 for none.
int32_t BrazierStrength(int32_t k);
// The level a brazier aims for at a distance d (map units) from its headquarters' centre.
int32_t BrazierTarget(int32_t d);
// Stamps one brazier's control into the control map; its cap from the first rival met.
void StampBrazierLevel(OPPN* brazier);
