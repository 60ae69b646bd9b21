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
OPPN* RemoveTenant(HOUSE*, const uint16_t*, int32_t) { return nullptr; }
