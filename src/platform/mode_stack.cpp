/*
 * Switches screens by changing CurrMode and setting ModeChanged, which ends the running handler's
 * loop; no handler is called here. PushMode stores the mode being left if its row asks for that,
 * while PullMode and JumpToMode cut the stack back to a stored mode. ModeTable must be set before
 * a push or pull.
 */
#include "platform/mode_stack.h"

#include "platform/errors.h"

const ModeDef* ModeTable;

int32_t CurrMode;
int32_t ModeStack[ModeStackSize];
int32_t ModeDepth;
int32_t ModeChanged;
int32_t fRedrawScreen;
int32_t (*ModeHouseState)();
void (*ModeHouseDrop)(bool closePanel);

static int32_t HouseState() { return ModeHouseState ? ModeHouseState() : 0; }
static void DropHouse(bool closePanel) {
  if (ModeHouseDrop) ModeHouseDrop(closePanel);
}

void PushMode(int32_t mode) {
  if (ModeDepth >= ModeStackSize) FatalError("Too many Modes on stack!", 0);
  if (ModeTable[CurrMode].fPushOnLeave) ModeStack[ModeDepth++] = CurrMode;
  if (ModeTable[mode].fCollapseToMap) {
    // The loop has no break, so the lowest gmScrollMap decides: a stack of 1, 9, 1, 13 ends with
    // depth 1.
    for (int32_t i = ModeDepth - 1; i >= 0; i--)
      if (ModeStack[i] == gmScrollMap) ModeDepth = i + 1;
    DropHouse(false);
  }
  CurrMode = mode;
  ModeChanged = 1;
}

void PullMode() {
  bool lost = false;
  if (ModeTable[CurrMode].fHouseScreen) {
    // Cutting at the lowest house screen drops it too, so the pull below lands on the mode stored
    // beneath it.
    for (int32_t i = 0; i < ModeDepth; i++) {
      if (ModeTable[ModeStack[i]].fHouseScreen) {
        ModeDepth = i;
        lost = true;
        break;
      }
    }
  }
  for (;;) {
    if (ModeDepth == 0) FatalError("Attempt to pull off empty stack", 0);
    CurrMode = ModeStack[--ModeDepth];
    // Only state 2 skips a mode; with no house chosen (0) it still comes back.
    if (!ModeTable[CurrMode].fNeedsHouse || HouseState() != 2) break;
    lost = true;
  }
  if (lost) DropHouse(true);
  fRedrawScreen = 1;
  ModeChanged = 1;
}

int32_t JumpToMode(int32_t mode) {
  int32_t result = 0;
  if (mode == CurrMode) {
    result = 1;
  } else {
    for (int32_t i = 0; i < ModeDepth; i++) {
      if (ModeStack[i] == mode) {
        ModeDepth = i;
        CurrMode = mode;
        fRedrawScreen = 1;
        result = 1;
        break;
      }
    }
  }
  ModeChanged = 1;
  return result;
}
