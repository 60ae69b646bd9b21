// The hover frame on the button under the pointer and the hint text shown
// below it after the pointer has rested there.
#pragma once
#include <cstdint>

struct BUTTON;

extern BUTTON* HintButton;       // the button whose hint countdown runs
extern BUTTON* HighlightedButton;  // the button with the hover frame
extern int32_t HintDelay;        // frames before the hover hint shows; negative just after one
extern int32_t LastSpecialHint;  // key of the last special hint, shown once it is the same twice
extern int32_t HoverHintItem;    // house kind 0..48, or 0x6000 + a HOUSE index
extern int32_t HoverHintY;       // screen y of the special hint of that item

// One hint: the button code, its text number and whether the text is chosen in code.
struct HintRow {
  int32_t code, text, special;
};
extern const HintRow HintTable[129];  // ended by code 0

// The hover frame and the hint countdown of one frame; a due hint goes to help box 1.
void UpdateHoverHint();
