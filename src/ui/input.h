// Input state shared with the command executor.
#pragma once
#include <cstdint>

// Clears the pause, the pointer's animated frame and every pending button press and release.
void ResetInput();
void EndMouseDrag();
void SetButtonStateById(uint32_t code, int32_t on);
