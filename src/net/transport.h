// How messages travel between the computers of a game. A node is an index of
// the node table; every message is one unguaranteed datagram.
#pragma once
#include <cstdint>
#include <vector>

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
  // The player id of the sender of the message Receive took last (0 none).
  virtual uint32_t LastSenderId() const { return 0; }
  // Sends one message to a player id, or to every other player for id 0.
  virtual int32_t SendToPlayer(uint32_t, const uint8_t*, uint32_t) { return 1; }
  // The player id of the host of the session this computer is in (0 none).
  virtual uint32_t SessionHostId() const { return 0; }
  // Player ids the session reported gone since the last call.
  virtual std::vector<uint32_t> TakeDestroyedPlayers() { return {}; }
};

// The transport the network tick uses; none in a game on one computer.
void SetNetTransport(NetTransport* transport);
NetTransport* CurrentNetTransport();
