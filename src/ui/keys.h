// Keyboard state helpers.
#pragma once

// Clears the Shift and Ctrl flags.
void ClearKeys();
