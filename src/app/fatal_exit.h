// The game's own end of a fatal error.
#pragma once
#include <cstdint>

// Writes the error log, closes sound, timer, file thread and display, shows
// the text and ends the process with 1; off the main thread it reports and
// ends at once; inside the exit routines it reports and lets the exit go on.
[[noreturn]] void GameFatalExit(const char* text, uint32_t code);
// Makes GameFatalExit the end of every fatal error.
void InstallGameFatalHandler();
