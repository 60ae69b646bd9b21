/*
 * Tells a panel screen's loop when to stop: on a change to its house or panel, a request to close
 * or jump to the map, idle time run out, or a pending mode change.
 */
#include "ui/modal_exit.h"

#include "game/game_state.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "ui/ui_state.h"
#include "world/house.h"

int32_t IdleBase;
uint32_t ModalPassCount;
int32_t ModeBeforeMapJump;
int32_t fPanelChanged;
int32_t fMapJumpRequest;
int32_t fPanelCloseRequest;

bool ModalLoopShouldExit(HOUSE* house, int32_t timeout) {
  bool result = fPanelChanged;
  // At most one mode change a call: a second pull would leave the game.
  if (house) {
    const int32_t me = MyTeam;
    // The range test on me keeps the index into teampresent within 0 to 4.
    if (house->STATE >= 6 || (house->team != me && me >= 0 && me < 5 && !house->teampresent[me])) {
      PullMode();
      return true;
    }
    if (house->Redraw) result = true;
  }
  if (fPanelCloseRequest) {
    fPanelCloseRequest = 0;
    Flags[115] = -1;
    PullMode();
    return true;
  }
  if (fMapJumpRequest) {
    fMapJumpRequest = 0;
    // Noted first, while CurrMode still names the mode being left.
    ModeBeforeMapJump = CurrMode;
    JumpToMode(gmScrollMap);
    return true;
  }
  if (timeout && InternalClock - IdleBase >= timeout) result = true;
  return result || ModeChanged;
}

uint32_t ResetIdleTimer() {
  ModalPassCount++;
  fPanelChanged = 0;
  IdleBase = InternalClock;
  return ModalPassCount;
}
