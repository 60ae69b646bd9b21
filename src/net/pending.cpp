// Placeholder bodies for functions that later work fills in.
#include "net/command_log.h"
#include "net/setup_block.h"
#include "net/world_commands.h"

// Command and network logs: logging is off.
int32_t fLogging = 0;
void OpenLogFiles() {}
void CloseLogFiles() {}
void LogCommand(int32_t, const OPPN*, const HOUSE*, const char*) {}
void NetLogWord(uint16_t) {}
void ResetNetLogCounter() {}


