/*
 * Moves network messages and departures between the session and the game. The session's callbacks
 * put messages into a fixed ring and destroyed players into a list under a lock; the game drains
 * these through Receive and NetSystemMessages, which turn player ids into node numbers. Sending
 * skips the ring and goes straight to the session. StartNetworkLink creates the one link, and
 * NetClose ends its session but keeps the object.
 */
#include "net/direct_play.h"

#include <cstring>

#include "net/command_checks.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/node_table.h"
#include "net/setup_messages.h"

DirectPlayLink* pDirectPlay = nullptr;

const uint8_t GameApplicationId[16] = {0x42, 0x46, 0x32, 0x2d, 0x6e, 0x65, 0x74, 0x2d,
                                       0x67, 0x61, 0x6d, 0x65, 0x9a, 0x31, 0xc4, 0x07};

bool DirectPlayLink::Start(const HostNetConfig& config) {
  return session.Start(
      config, [this](uint32_t id, const uint8_t* d, uint32_t n) { Arrived(id, d, n); },
      [this](HostSysMsg k, uint32_t id) { System(k, id); });
}

void DirectPlayLink::Stop() { session.Stop(); }

// The receive thread is the ring's only writer: a slot is filled before the
// write index that hands it over moves on.
void DirectPlayLink::Arrived(uint32_t fromId, const uint8_t* data, uint32_t size) {
  // Counted before the size and room checks, so messages dropped below are included.
  CntRead += 1;
  if (size > sizeof ring_[0].bytes) return;  // the layer carries nothing larger
  uint32_t w = InputWrite.load(std::memory_order_relaxed);
  uint32_t next = (w + 1) % InputSlots;
  // One slot stays unused so that equal indices can mean empty: 64 slots hold 63 messages. With w
  // at 63 and the read index at 0, next is 0 and the message is dropped and counted.
  if (next == InputRead.load(std::memory_order_acquire)) {
    OvflR += 1;
    return;
  }
  InputSlot& s = ring_[w];
  s.fromId = fromId;
  s.size = size;
  std::memcpy(s.bytes, data, size);
  // Pairs with the acquire load in NetGetMessage: a reader that sees the new index also sees the
  // filled slot.
  InputWrite.store(next, std::memory_order_release);
}

void DirectPlayLink::System(HostSysMsg kind, uint32_t id) {
  if (kind != HostSysMsg::DestroyPlayer) return;
  std::lock_guard guard(departedLock_);
  if (departed_.size() < 64) departed_.push_back(id);
}

std::vector<uint32_t> DirectPlayLink::TakeDestroyedPlayers() {
  std::lock_guard guard(departedLock_);
  std::vector<uint32_t> out;
  // The swap empties the list under the lock, so a departure is handed out once.
  out.swap(departed_);
  return out;
}

int32_t DirectPlayLink::NetGetMessage(InputSlot& out) {
  NetTeam[0].Taken += 1;
  uint32_t r = InputRead.load(std::memory_order_relaxed);
  if (r == InputWrite.load(std::memory_order_acquire)) return 0;
  const InputSlot& s = ring_[r];
  out.fromId = s.fromId;
  out.size = s.size;
  std::memcpy(out.bytes, s.bytes, s.size);
  // The slot is given back after the copy; any earlier, the receive thread could overwrite bytes
  // still being read.
  InputRead.store((r + 1) % InputSlots, std::memory_order_release);
  return 1;
}

int32_t DirectPlayLink::SendTo(int32_t node, const uint8_t* data, uint32_t size) {
  if (node < 0 || node >= 4 || NodeTable[node] == FreeNodeId) return 1;
  return session.Send(NodeTable[node], data, size);
}

int32_t DirectPlayLink::SendToPlayer(uint32_t id, const uint8_t* data, uint32_t size) {
  return session.Send(id, data, size);
}

int32_t DirectPlayLink::Receive(uint8_t* buf, uint32_t cap, int32_t* fromNode) {
  InputSlot s;
  if (!NetGetMessage(s)) return -1;
  NetTeam[0].OvflR = OvflR;
  lastFrom_ = s.fromId;
  *fromNode = FindNodeId(s.fromId);
  std::memcpy(buf, s.bytes, s.size < cap ? s.size : cap);
  return int32_t(s.size);
}

bool StartNetworkLink() {
  // A later call makes no second link and only reports whether the session has started.
  if (pDirectPlay) return pDirectPlay->session.Started();
  pDirectPlay = new DirectPlayLink;
  return pDirectPlay->Start(HostNetConfigFromEnv());
}

void NetClose() {
  if (pDirectPlay) {
    pDirectPlay->session.Close();
    pDirectPlay->session.SetHostMigration(false);
  }
  ClearNodeTable();
  myIDs = 0;
  fJoinedSession = 0;
}

void NetSystemMessages() {
  NetTransport* link = CurrentNetTransport();
  if (!link) return;
  // Every computer notes who is gone: the server turns it into a departure
  // in the stream, and a client whose server is gone starts a handover. On
  // the set-up screen the host lets the player's node go.
  for (uint32_t id : link->TakeDestroyedPlayers()) {
    SetupPlayerGone(id);
    int32_t n = FindNodeId(id);
    if (n < 0 || n == LocalNode) continue;
    // Several teams may share a node, and each gets its own bit: team 3 sets 8.
    for (int32_t t = 1; t < NumNetTeams; ++t)
      if (NetTeam[t].Node == n) GoneTeams |= 1 << t;
  }
}
