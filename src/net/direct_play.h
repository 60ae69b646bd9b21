// The network link of a computer: its session (host/net_session.h), the ring
// of received messages the receive thread fills, and the players that the
// receive thread has seen leave. Node numbers are indices of the node table.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "host/net_session.h"
#include "net/transport.h"

// One received message as the receive thread stored it.
struct InputSlot {
  uint32_t fromId;
  uint32_t size;
  uint8_t bytes[534];
};
constexpr int32_t InputSlots = 64;

class DirectPlayLink : public NetTransport {
 public:
  // Binds the socket and starts the receive thread.
  bool Start(const HostNetConfig& config);
  void Stop();

  int32_t SendTo(int32_t node, const uint8_t* data, uint32_t size) override;
  int32_t Receive(uint8_t* buf, uint32_t cap, int32_t* fromNode) override;
  uint32_t LastSenderId() const override { return lastFrom_; }
  int32_t SendToPlayer(uint32_t id, const uint8_t* data, uint32_t size) override;
  uint32_t SessionHostId() const override { return session.HostPlayerId(); }
  std::vector<uint32_t> TakeDestroyedPlayers() override;

  // Copies the oldest received message out: 1 when one was there, 0 when the ring was empty.
  int32_t NetGetMessage(InputSlot& out);

  mutable HostNetSession session;
  // Counters of the receive thread.
  std::atomic<int32_t> CntRead{0}, OvflR{0};

 private:
  void Arrived(uint32_t fromId, const uint8_t* data, uint32_t size);  // receive thread
  void System(HostSysMsg kind, uint32_t id);                          // receive thread

  InputSlot ring_[InputSlots];
  std::atomic<uint32_t> InputWrite{0}, InputRead{0};
  std::mutex departedLock_;
  std::vector<uint32_t> departed_;
  uint32_t lastFrom_ = 0;
};

// The link of this computer; none until the first network visit of the set-up screen.
extern DirectPlayLink* pDirectPlay;

// Starts this computer's link (the first network visit of the set-up screen); false when it cannot.
bool StartNetworkLink();
// Closes the session this computer is in and empties the node table.
void NetClose();
// Turns players the session reported gone into departed teams (on the session's host only).
void NetSystemMessages();
// The game's application id: sessions of other programs are never listed.
extern const uint8_t GameApplicationId[16];
