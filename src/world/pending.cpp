// Placeholder bodies for functions that later work fills in.
#include "platform/mode_stack.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/slot_modes.h"

// Mode handlers not built yet leave their mode at once.




#include "world/house_kinds.h"
#include "world/world_setup.h"
int32_t HouseKindHintText(int32_t) { return 0; }

