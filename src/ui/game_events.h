// The in-game event dispatcher of every in-game screen.
#pragma once
#include <cstdint>

// Serves the input codes of the screen frame and the control panel; returns
// the code when it is not one of them.
int32_t ProcessGameEvent(int32_t code);
