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

#include "world/consistency_checks.h"
#include "world/house_list.h"
#include "world/world_setup.h"

int32_t LoadFromSlot;
int32_t fSettingUp;
void CheckPeopleCounts() {}
void ClearPeopleCountReports() {}

HOUSE* pHouseList;
HBlk* HBlkList;
int32_t HBlkCount;
void HouseDoorCell(const HOUSE*, int32_t* x, int32_t* y) { *x = *y = 0; }
void HouseDoorPosn(const HOUSE*, int32_t* x, int32_t* y, int32_t) { *x = *y = 0; }
void SetHouseSign(HOUSE*, int32_t) {}
int32_t CanBuyHouseType(int32_t, int32_t, int32_t) { return 0; }
