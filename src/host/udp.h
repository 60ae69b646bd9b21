// UDP sockets for the network layer.
#pragma once

// True when a UDP socket can be bound on loopback and a datagram sent to it
// comes back: the network layer is usable on this computer.
bool HostUdpLoopbackWorks();
