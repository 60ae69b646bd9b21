// The end of every screen pass: the furniture, the pointer's picture, the wait
// for the frame interval, the hover hint and the presented frame.
#pragma once
#include <cstdint>

#include "platform/clock.h"  // FrameWaitHook

extern uint32_t FrameCounter;        // + 1 each frame; times the button flashing
extern int32_t CursorSprite;         // pointer image of what a click would do, 0 none (the map cursor sets it)
inline int32_t& ActionPointerSprite = CursorSprite;  // the same picture, by the display's name
extern int32_t ShownActionPointer;   // -1 after a reset
extern int32_t LastSwap;             // InternalClock at the end of the previous frame (saved)
extern int32_t GameWindowMode;       // 0 in game, 1 full screen, 2 while a pop-up shows
extern int32_t fGamePanel;           // the in-game control panel is live


// Ends a pass of a screen loop: draws, waits out the frame interval and presents.
void Display();
