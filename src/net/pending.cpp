// Placeholder bodies for functions that later work fills in.
#include "net/net_modes.h"
#include "net/network.h"
#include "platform/mode_stack.h"

// Until the set-up screen lands, every game is a local one and starts at once.
void NetGame() {
  PullMode();
  PushMode(gmStartGame);
}
#include "net/setup_block.h"
#include "net/world_commands.h"


