// Placeholder bodies for functions that later work fills in.

#include "world/fence_types.h"
#include "world/services_pending.h"

int32_t LoadFromSlot;
void FreeWorldPools() {}
int32_t ReadSlot(int32_t, uint32_t) { return 0; }
void SetUpNewWorld() {}

// Fence type t: post row 1 + 6t (panels follow), end row 6 + 6t.
static struct FenceRows {
  FenceRows() {
    for (int32_t t = 0; t < FenceTypeCount; t++) {
      FenceTypes[t].postRow = 1 + 6 * t;
      FenceTypes[t].endRow = 6 + 6 * t;
    }
  }
} fenceRows;
FenceType FenceTypes[FenceTypeCount];
