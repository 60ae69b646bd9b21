// Help boxes and tutorial hints: the two boxes, and how a frame shows them.
#pragma once
#include <cstdint>

#include "media/work_screen.h"  // REGN

// Help-box slots: 0 the tutorial hint, 1 hover hints and remarks at the pointer.
struct HelpSlot {
  const char* text;  // the laid-out text; null: the slot is empty
  int32_t x, y, w, h;
  int32_t tail;      // 0 tail up, 1 tail down, other none
  int32_t tailX;
  int32_t holdUntil; // InternalClock; 0 none
  int32_t shownX, shownY, shownW, shownH;  // the box copied to the display last frame, w 0 none
};
// The two help-box slots.
extern HelpSlot HelpSlots[2];
constexpr int32_t HelpBoxPixels = 40960;  // the most a box may cover

// The boxes drawn into the work screen for one presented frame.
struct DrawnHelpBoxes {
  REGN box[2];    // each box cut to the screen
  bool drawn[2];  // the box is in the work screen, its background saved
};

// Lays the text out in the slot's box for the point (x, y).
void SetHelpBox(int32_t slot, const char* text, int32_t x, int32_t y, int32_t tail);
// The tutorial hint of the current screen in slot 0.
void ShowTutorialHint();
// Saves the work screen under each box with a text and draws the box there.
DrawnHelpBoxes DrawHelpBoxes();
// Copies each drawn box to the display surface, and once more the place of a box closed since.
void CopyHelpBoxes(const DrawnHelpBoxes& boxes);
// Puts the saved work screen back under each drawn box.
void RemoveHelpBoxes(const DrawnHelpBoxes& boxes);
// The tutorial hints of orders may show again.
void ResetTutorialHints();
