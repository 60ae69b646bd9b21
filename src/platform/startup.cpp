/*
 * Holds the entry function, which ignores its arguments and returns 0.
 */
#include "platform/startup.h"

int GameMain(int, char**) { return 0; }
