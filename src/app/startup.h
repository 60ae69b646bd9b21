// The process entry: start-up, the main loop and shutdown.
#pragma once
#include <cstdint>

struct ModeDef;

// The game from start-up to shutdown: what main() runs.
int GameMain(int argc, char** argv);
// The start-up of GameMain up to the first modes: the hooks, the command
// line, the window, sound, the file thread, the game's data and texts.
// False when no window could be made.
bool StartProgram(int argc, char** argv);
// The main loop of GameMain until gmExit2Dos, then the shutdown.
[[noreturn]] void RunProgram();

// The first modes: gmShowTitle current over gmExit2Dos and gmMainMenu.
void StartModes();
// One pass of the main loop over the mode table: runs the current mode's
// handler. False when the loop ends (gmExit2Dos is current).
bool MainLoopPass(const ModeDef* table);
// The normal shutdown order; ends the process with code 0.
[[noreturn]] void ShutdownGame();
