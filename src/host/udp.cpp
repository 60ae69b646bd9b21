/*
 * Builds loopback addresses and tests UDP by having one socket send a datagram to itself.
 */
#include "host/udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

sockaddr_in HostLoopbackAddress(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

bool HostUdpLoopbackWorks() {
  const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  bool ok = false;
  // Port 0 lets the system choose; getsockname then writes the real port into addr, which sendto
  // needs.
  sockaddr_in addr = HostLoopbackAddress(0);
  socklen_t len = sizeof addr;
  if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    static const char probe[] = "probe";
    if (sendto(s, probe, sizeof probe, 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == ssize_t(sizeof probe)) {
      pollfd p{s, POLLIN, 0};
      char back[sizeof probe] = {};
      // Polling first limits the wait to two seconds, so a lost datagram gives false instead of
      // blocking recv.
      ok = poll(&p, 1, 2000) == 1 && recv(s, back, sizeof back, 0) == ssize_t(sizeof probe) &&
           std::memcmp(back, probe, sizeof probe) == 0;
    }
  }
  close(s);
  return ok;
}
