// Help boxes and tutorial hints: what the frame end calls of them.
#pragma once
#include <cstdint>

// Lays the text out in the slot's box for the point (x, y).
void SetHelpBox(int32_t slot, const char* text, int32_t x, int32_t y, int32_t tail);
// The tutorial hint of the current screen in slot 0.
void ShowTutorialHint();
