// UDP sockets for the network layer.
#pragma once
#include <netinet/in.h>

#include <cstdint>

// The loopback address at the port (0: any free one).
sockaddr_in HostLoopbackAddress(uint16_t port);

// True when a UDP socket can be bound on loopback and a datagram sent to it
// comes back: the network layer is usable on this computer.
bool HostUdpLoopbackWorks();
