// Placeholder bodies for functions that later work fills in.
#include "platform/mode_stack.h"
#include "world/oppn.h"
#include "world/slot_modes.h"

// Mode handlers not built yet leave their mode at once.
void AutoLoad() { PullMode(); }
void LoadGame() { PullMode(); }
void SaveGame() { PullMode(); }

#include "world/spfx_types.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Only the dummy row until the map's item table is filled in; every other
// row is the end row.
SpfxType SpfxTypes[SpfxTypeRows + 1] = {{.code = -1}};
#include "world/saved_slots.h"

char SlotDescription[32];
int32_t WriteSlot(int32_t) { return 1; }

#include <cstdlib>

#include "world/house_blocks.h"

int32_t Direction4(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* distance) {
  int32_t dx = x1 - x0, dy = y1 - y0;
  if (distance) *distance = std::abs(dx) + std::abs(dy);
  if (std::abs(dx) > std::abs(dy)) return dx > 0 ? 0 : 2;
  return dy > 0 ? 1 : 3;
}
