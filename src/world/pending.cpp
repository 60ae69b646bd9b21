// Placeholder bodies for functions that later work fills in.
#include "platform/mode_stack.h"
#include "world/oppn.h"
#include "world/slot_modes.h"

// Mode handlers not built yet leave their mode at once.
void AutoLoad() { PullMode(); }
void LoadGame() { PullMode(); }
void SaveGame() { PullMode(); }

#include "world/saved_slots.h"

char SlotDescription[32];
int32_t WriteSlot(int32_t) { return 1; }

#include "game/game_state.h"
#include "game/house_values.h"
#include "world/fences_tenants.h"
#include "world/house.h"

// Until the tenants' persons walk: a tenant moves in and out at once, with
// the rent figures of its class.
void AddTenant(HOUSE* house, int32_t tenantclass, int32_t) {
  house->tenantclass = tenantclass;
  house->changetime = GameTime;
  if (tenantclass < 14) house->FLAGS |= 0x80;
  house->FLAGS &= ~(0x100u | 0x400u);
  house->rent = CalcHouseIncome(house, -1, nullptr, nullptr);
  SetRent(house, 8, -1);
  house->FLAGS2 |= 0x4000000;
}
OPPN* RemoveTenant(HOUSE* house, const uint16_t*, int32_t) {
  if (!(house->FLAGS & 0x2)) return nullptr;
  house->tenantOppn = nullptr;
  house->changetime = GameTime;
  house->tenantclass = 14;
  house->OccupantType = 8;
  house->FLAGS |= 0x100;
  house->FLAGS &= ~(0x80u | 0x400u | 0x40000000u);
  return nullptr;
}

#include "world/consistency_checks.h"

void CheckPeopleCounts() {}
void ClearPeopleCountReports() {}

#include "world/services_pending.h"

int32_t LoadFromSlot;
int32_t fSettingUp;
HOUSE* PoliceHQ;
int32_t ReadSlot(int32_t, uint32_t) { return 0; }
void SetUpNewWorld() {}
void SetHouseSign(HOUSE*, int32_t) {}
void StartChar(int32_t, int32_t, int32_t, HOUSE*, HOUSE*, int32_t) {}

#include "world/house_kinds.h"
int32_t HouseKindHintText(int32_t) { return 0; }

#include "world/houses.h"
void DestroyHouse(HOUSE*, int32_t) {}
