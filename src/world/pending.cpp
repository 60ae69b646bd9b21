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

#include "world/services_pending.h"

int32_t LoadFromSlot;
int32_t fSettingUp;
int32_t ReadSlot(int32_t, uint32_t) { return 0; }
void SetUpNewWorld() {}
void SetHouseSign(HOUSE*, int32_t) {}
void StartChar(int32_t, int32_t, int32_t, HOUSE*, HOUSE*, int32_t) {}
