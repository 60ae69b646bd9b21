// What the platform layer calls above itself, bound to the game's own code.
#pragma once

// Installs the mode table, the clock tick's clients (pointer, network tick),
// the file thread's spool work and the quit handler. The start-up calls it
// first; so do the tests before they drive any of these.
void InstallGameHooks();
