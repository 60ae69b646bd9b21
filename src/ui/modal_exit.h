// The exit test of the modal loops of the panel screens.
#pragma once
#include <cstdint>

struct HOUSE;

extern int32_t IdleBase;           // InternalClock at the last ResetIdleTimer
extern uint32_t ModalPassCount;    // + 1 each ResetIdleTimer
extern int32_t ModeBeforeMapJump;  // the mode a jump to the map view came from
extern int32_t fPanelChanged;      // an open panel screen rebuilds itself
extern int32_t fPanelCloseRequest; // the map mouse asked the open panel screen to close
extern int32_t fMapJumpRequest;    // the map mouse asked for a jump to the map view

// Whether the panel screen of the house (or none) ends its loop; at most one mode change a call.
bool ModalLoopShouldExit(HOUSE* house, int32_t timeout);
// Starts the idle time and the pass anew; returns the new pass count.
uint32_t ResetIdleTimer();
