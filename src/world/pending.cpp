// Placeholder bodies for functions that later work fills in.
#include "platform/mode_stack.h"
#include "world/oppn.h"
#include "world/slot_modes.h"

// Mode handlers not built yet leave their mode at once.
void AutoLoad() { PullMode(); }
void LoadGame() { PullMode(); }
void SaveGame() { PullMode(); }

void CheckOppnSize(uint32_t) {}
