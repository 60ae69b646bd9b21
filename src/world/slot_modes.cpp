/*
 * Pushes the game-start mode only after the autosave slot reads successfully.
 */
#include "world/slot_modes.h"

#include "platform/mode_stack.h"
#include "world/saved_slots.h"

void AutoLoad() {
  PullMode();
  if (!ReadSlot(AutoSaveSlot, ssStartLoad)) return;
  PushMode(gmStartGame);
  LoadFromSlot = 1;
}
