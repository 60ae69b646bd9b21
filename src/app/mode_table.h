// The game's mode table: one row per mode, with its handler.
#pragma once
#include "platform/mode_stack.h"

extern const ModeDef GameModeTable[ModeCount];
// Points ModeTable at GameModeTable.
void InstallModeTable();
