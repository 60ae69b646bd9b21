// What the test programs that play the game program itself share: the game's
// start-up up to its loaded data, and the main loop entered at the set-up
// screen from the main menu with a player that looks every frame.
#pragma once

// The environment variable as a number, or otherwise when it is unset or empty.
int EnvInt(const char* name, int otherwise);

// The game program's start-up, as its own start runs it, up to the loaded
// sprites and texts; the command line is not read. False without a window.
bool StartGameProgram(char** argv);

// The main menu's network (network true) or campaign button: the set-up
// screen current over the main menu, then the main loop until it ends, with
// look called at every frame wait. Ends the process.
[[noreturn]] void PlayFromSetUpScreen(bool network, void (*look)());
