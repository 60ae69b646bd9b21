// The start-up test of the network and its exit routine.
#include "host/udp.h"
#include "net/direct_play.h"
#include "net/lockstep.h"
#include "net/network.h"
#include "platform/exit_routines.h"

std::atomic<int32_t> fNetworkAvailable{0};

int32_t OpenIPXConnection() { return HostUdpLoopbackWorks() ? 1 : 0; }

void TestNetwork() {
  fNetworkAvailable = 0;
  fNetworkBusy = 0;
  fNetworkAvailable = OpenIPXConnection();
  RegisterExitRoutine(ShutdownNetwork);
}

void ShutdownNetwork() {
  if (!fNetworkAvailable) return;
  if (CurrentNetTransport() == pDirectPlay) SetNetTransport(nullptr);
  if (pDirectPlay) {
    pDirectPlay->Stop();  // stops the receive thread and closes the socket
    delete pDirectPlay;
    pDirectPlay = nullptr;
  }
  fNetworkAvailable = 0;
}
