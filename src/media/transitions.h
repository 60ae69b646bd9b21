// Screen transitions: the finished work screen (or one rectangle of it) is
// brought onto the display with one of the effects named by a letter.
#pragma once
#include <cstdint>

// Brings the work screen onto the display with effect `letter`; w + h = 0 is
// the whole screen. Speed 0 is the effect's default.
void ScreenTransition(char letter, int32_t x, int32_t y, int32_t w, int32_t h, int32_t speed);
