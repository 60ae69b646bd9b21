// The process entry: start-up, the main loop and shutdown.
#pragma once
#include <cstdint>

struct ModeDef;

int GameMain(int argc, char** argv);

// The first modes: gmShowTitle current over gmExit2Dos and gmMainMenu.
void StartModes();
// One pass of the main loop over the mode table: runs the current mode's
// handler. False when the loop ends (gmExit2Dos is current).
bool MainLoopPass(const ModeDef* table);
// The normal shutdown order; ends the process with code 0.
[[noreturn]] void ShutdownGame();
