// A network of up to four computers inside one process, losing and
// reordering messages from a seed, for running several games side by side.
// Computer k has the player id PlayerId(k); nodes are looked up in the node
// table of the computer whose state is current when it sends or receives.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "net/node_table.h"
#include "net/transport.h"

// Computers of a game in one process, linked by queues that lose and reorder at will.
class InProcessNetwork {
 public:
  // lossPercent of the messages vanish; reorderPercent arrive behind a later one.
  InProcessNetwork(int32_t nodes, uint32_t seed, int32_t lossPercent, int32_t reorderPercent);
  ~InProcessNetwork();
  InProcessNetwork(const InProcessNetwork&) = delete;
  InProcessNetwork& operator=(const InProcessNetwork&) = delete;

  static uint32_t PlayerId(int32_t computer) { return 0x1000u + uint32_t(computer); }
  NetTransport* Endpoint(int32_t computer);
  // Stops (or resumes) everything to and from a node, as if its cable were pulled.
  void SetCut(int32_t node, bool cut);
  // The computer is gone for good: cut, and every other one's session reports it gone.
  void Depart(int32_t computer);
  // The computer's own session reports every other one gone (its network is gone).
  void Isolate(int32_t computer);
  uint64_t Sent() const { return sent_; }
  uint64_t Lost() const { return lost_; }

 private:
  struct Message {
    uint32_t fromId;
    std::vector<uint8_t> bytes;
  };
  class Port;
  int32_t Deliver(int32_t from, uint32_t toId, const uint8_t* data, uint32_t size);
  int32_t Take(int32_t computer, uint8_t* buf, uint32_t cap, uint32_t* fromId);

  std::mutex lock_;
  std::mt19937 rng_;
  int32_t loss_, reorder_;
  std::vector<std::deque<Message>> inbox_;
  std::vector<std::unique_ptr<Port>> ports_;
  std::vector<bool> cut_;
  std::vector<std::vector<uint32_t>> departed_;  // ids each computer is yet to be told are gone
  uint64_t sent_ = 0, lost_ = 0;
};
