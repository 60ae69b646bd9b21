// Placeholder bodies for functions that later work fills in.
#include "net/net_modes.h"
#include "net/network.h"
#include "platform/mode_stack.h"

std::atomic<int32_t> fNetworkGame{0};
void NetworkTick() {}
void TestNetwork() {}
void ShutdownNetwork() {}
void CloseLogFiles() {}

void NetGame() { PullMode(); }
