// The end of every screen pass: the in-game screen furniture, the frame pace,
// the hover hint and the frame presenter; the panel layout and the exit test
// of the panel screens.
#pragma once
#include <cstdint>

#include "ui/screen_state.h"  // CashShownDirty, ShownCash, fPanelChanged

struct HOUSE;
struct BUTTON;

extern int32_t fCashChanged;     // the cash counter is drawn again
extern const char* LastStatusText;
extern int32_t fTaskIcons;       // the council-task icons are drawn again
extern BUTTON* HintButton;
extern int32_t HintDelay;        // frames before the hover hint shows; negative just after one
extern int32_t LastSpecialHint;
extern int32_t HoverHintItem;    // house kind 0..48, or 0x6000 + a HOUSE index
extern int32_t HoverHintY;
extern uint32_t FrameCounter;
extern int32_t ActionPointerSprite;  // pointer image of the current function, 0 none
extern int32_t ShownActionPointer;   // -1 after a reset
extern int32_t IdleBase;
extern uint32_t ModalPassCount;
extern int32_t ModeBeforeMapJump;
extern int32_t LastSwap;         // InternalClock at the end of the previous frame (saved)

// Help-box slots: 0 the tutorial hint, 1 hover hints and remarks at the pointer.
struct HelpSlot {
  const char* text;  // the laid-out text; null: the slot is empty
  int32_t x, y, w, h;
  int32_t tail;      // 0 tail up, 1 tail down, other none
  int32_t tailX;
  int32_t holdUntil; // InternalClock; 0 none
  int32_t shownX, shownY, shownW, shownH;  // the box copied to the display last frame, w 0 none
};
extern HelpSlot HelpSlots[2];
constexpr int32_t HelpBoxPixels = 40960;  // the most a box may cover

// Flash colours, one per frame: sequence A from 0, sequence B from 56; 0 ends each.
constexpr int32_t FlashSequenceB = 56;
extern const uint8_t (&FlashColours)[136];

struct HintRow {
  int32_t code, text, special;
};
extern const HintRow HintTable[129];  // ended by code 0

// Called in the frame wait between polls of the pointer (a short sleep).
extern void (*FrameWaitHook)();

void Display();
void UpdateHoverHint();
void PresentFrame();
void SetPanelLayout(int32_t panelWidth);
extern int32_t PanelTextLeft, PanelTextWidth, PanelTextCentre, PanelTextTop, PanelTextBottom;
void SaveRadarArea(int32_t row, int32_t n);
void RestoreRadarArea(int32_t row, int32_t n);
bool ModalLoopShouldExit(HOUSE* house, int32_t timeout);
uint32_t ResetIdleTimer();

// Moves the shown cash towards c in the four steps of one frame.
int32_t RollCash(int32_t shown, int32_t c);
