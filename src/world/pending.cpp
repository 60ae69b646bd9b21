// Placeholder bodies for functions that later work fills in.
#include <cstring>

#include "platform/mode_stack.h"
#include "world/house_fields.h"
#include "world/oppn_size.h"
#include "world/slot_modes.h"

// Mode handlers not built yet leave their mode at once.
void AutoLoad() { PullMode(); }
void LoadGame() { PullMode(); }
void SaveGame() { PullMode(); }

void CheckOppnSize(int32_t) {}

// Until the HOUSE record is declared, its fields are read at their offsets.
static int32_t HouseField(const HOUSE* house, int offset) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(house) + offset, 4);
  return v;
}
int32_t HouseId(const HOUSE* house) { return HouseField(house, 36); }
int32_t HouseState(const HOUSE* house) { return HouseField(house, 48); }
int32_t HouseTeam(const HOUSE* house) { return HouseField(house, 52); }
#include "world/spfx_types.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Only the dummy row until the map's item table is filled in; every other
// row is the end row.
SpfxType SpfxTypes[SpfxTypeRows + 1] = {{.code = -1}};
#include "world/saved_slots.h"

char SlotDescription[32];
int32_t WriteSlot(int32_t) { return 1; }
