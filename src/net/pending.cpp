// Placeholder bodies for functions that later work fills in.
#include "net/net_modes.h"
#include "net/network.h"
#include "platform/mode_stack.h"

// Until the set-up screen lands, every game is a local one and starts at once.
void NetGame() {
  PullMode();
  PushMode(gmStartGame);
}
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


