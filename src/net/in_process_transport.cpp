/*
 * Passes messages between computers through one inbox queue for each. A port turns a node into a
 * player id through NodeTable; Deliver then drops the message or queues a copy, and the receiver's
 * Take pops the front. Both hold the network's one mutex while they touch the queues and the
 * random generator.
 */
#include "net/in_process_transport.h"

#include <cstring>

class InProcessNetwork::Port : public NetTransport {
 public:
  Port(InProcessNetwork* net, int32_t computer) : net_(net), computer_(computer) {}
  int32_t SendTo(int32_t node, const uint8_t* data, uint32_t size) override {
    if (node < 0 || node >= 4 || NodeTable[node] == FreeNodeId) return 1;
    return net_->Deliver(computer_, NodeTable[node], data, size);
  }
  int32_t Receive(uint8_t* buf, uint32_t cap, int32_t* fromNode) override {
    uint32_t id = 0;
    int32_t size = net_->Take(computer_, buf, cap, &id);
    if (size >= 0) *fromNode = FindNodeId(id);
    if (size >= 0) last_ = id;
    return size;
  }
  uint32_t LastSenderId() const override { return last_; }
  std::vector<uint32_t> TakeDestroyedPlayers() override {
    std::lock_guard guard(net_->lock_);
    std::vector<uint32_t> out;
    // The swap empties the stored list, so a departure is handed out once.
    out.swap(net_->departed_.at(computer_));
    return out;
  }
  int32_t SendToPlayer(uint32_t id, const uint8_t* data, uint32_t size) override {
    // Id 0 means everyone else. Deliver takes the non-recursive lock itself, so it must not be
    // held here.
    if (id != 0) return net_->Deliver(computer_, id, data, size);
    for (int32_t k = 0; k < int32_t(net_->inbox_.size()); ++k)
      if (k != computer_) net_->Deliver(computer_, PlayerId(k), data, size);
    return 0;
  }

 private:
  InProcessNetwork* net_;
  int32_t computer_;
  uint32_t last_ = 0;
};

InProcessNetwork::InProcessNetwork(int32_t nodes, uint32_t seed, int32_t lossPercent,
                                   int32_t reorderPercent)
    : rng_(seed), loss_(lossPercent), reorder_(reorderPercent), inbox_(nodes), cut_(nodes, false), departed_(nodes) {
  for (int32_t n = 0; n < nodes; ++n) ports_.push_back(std::make_unique<Port>(this, n));
}

// Defined here because unique_ptr needs the complete Port to delete it.
InProcessNetwork::~InProcessNetwork() = default;

NetTransport* InProcessNetwork::Endpoint(int32_t computer) { return ports_.at(computer).get(); }

void InProcessNetwork::SetCut(int32_t node, bool cut) {
  std::lock_guard guard(lock_);
  cut_.at(node) = cut;
}

// Messages it had already queued can still be received.
void InProcessNetwork::Depart(int32_t computer) {
  std::lock_guard guard(lock_);
  cut_.at(computer) = true;
  for (int32_t k = 0; k < int32_t(departed_.size()); ++k)
    if (k != computer) departed_[k].push_back(PlayerId(computer));
}

// Only the notices are posted; traffic flows on unless SetCut stops it.
void InProcessNetwork::Isolate(int32_t computer) {
  std::lock_guard guard(lock_);
  for (int32_t k = 0; k < int32_t(departed_.size()); ++k)
    if (k != computer) departed_.at(computer).push_back(PlayerId(k));
}

int32_t InProcessNetwork::Deliver(int32_t from, uint32_t toId, const uint8_t* data,
                                  uint32_t size) {
  std::lock_guard guard(lock_);
  // Ids below PlayerId(0) wrap to a negative index and are refused: 0x0fff gives -1.
  int32_t to = int32_t(toId - PlayerId(0));
  if (to < 0 || to >= int32_t(inbox_.size())) return 1;
  ++sent_;
  // Draws run 0 to 99, so a loss of 0 drops nothing and 100 everything. A cut link uses up no
  // draw, which shifts the later ones.
  if (cut_[from] || cut_[to] || int32_t(rng_() % 100) < loss_) {
    ++lost_;
    return 0;  // unguaranteed: a lost message is not a failed send
  }
  Message m{PlayerId(from), std::vector<uint8_t>(data, data + size)};
  auto& box = inbox_[to];
  // With A, B waiting, a reordered C gives A, C, B.
  if (!box.empty() && int32_t(rng_() % 100) < reorder_)
    box.insert(box.end() - 1, std::move(m));  // overtakes the last one waiting
  else
    box.push_back(std::move(m));
  return 0;
}

int32_t InProcessNetwork::Take(int32_t computer, uint8_t* buf, uint32_t cap, uint32_t* fromId) {
  std::lock_guard guard(lock_);
  auto& box = inbox_.at(computer);
  if (box.empty()) return -1;
  Message m = std::move(box.front());
  box.pop_front();
  std::memcpy(buf, m.bytes.data(), m.bytes.size() < cap ? m.bytes.size() : cap);
  *fromId = m.fromId;
  // The full length, even when only cap bytes were copied.
  return int32_t(m.bytes.size());
}
