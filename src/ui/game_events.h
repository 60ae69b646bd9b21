// The in-game event dispatcher of every in-game screen.
#pragma once
#include <cstdint>

// Serves the input codes of the screen frame and the control panel; returns
// the code when it is not one of them.
int32_t ProcessGameEvent(int32_t code);
// The pointer shows its refusal, with a text on the status line (0 none).
void PointerMessage(int32_t text);
