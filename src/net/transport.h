// How messages travel between the computers of a game. A node is an index of
// the node table; every message is one unguaranteed datagram.
#pragma once
#include <cstdint>

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // Sends one message to a node; 0 on success, else a failure code.
  virtual int32_t SendTo(int32_t node, const uint8_t* data, uint32_t size) = 0;
  // Takes the next message that has arrived: copies at most cap bytes into buf
  // and returns the message's real size (a larger one is taken and dropped by
  // the caller), or -1 when none is waiting. fromNode is the sender's node as
  // the transport knows it, never what the message claims.
  virtual int32_t Receive(uint8_t* buf, uint32_t cap, int32_t* fromNode) = 0;
};

// The transport the network tick uses; none in a game on one computer.
void SetNetTransport(NetTransport* transport);
NetTransport* CurrentNetTransport();
