// Game initialisation, the command line and the closing of the sound system.
#pragma once
#include <cstdint>

void ParseCommandLine(int argc, char** argv);
// Reads the installation and settings, gives the globals their start values,
// allocates the global buffers, starts the timer. Returns 1.
int32_t InitGame();
void CloseSoundSystem();
