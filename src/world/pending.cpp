// Placeholder bodies for functions that later work fills in.
#include "platform/mode_stack.h"
#include "world/oppn.h"
#include "world/slot_modes.h"

// Mode handlers not built yet leave their mode at once.
void LoadGame() { PullMode(); }
void SaveGame() { PullMode(); }


#include "world/consistency_checks.h"

void CheckPeopleCounts() {}
void ClearPeopleCountReports() {}

#include "world/services_pending.h"

int32_t fSettingUp;
void SetUpNewWorld() {}
void SetHouseSign(HOUSE*, int32_t) {}
void StartChar(int32_t, int32_t, int32_t, HOUSE*, HOUSE*, int32_t) {}

#include "world/house_kinds.h"
int32_t HouseKindHintText(int32_t) { return 0; }
