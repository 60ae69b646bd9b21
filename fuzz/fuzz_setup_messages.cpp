// Set-up messages from the network on one input, with no game running. The
// first byte picks this computer's state: the host of a session of three
// nodes, a client in such a session, or a browsing computer that has joined
// one. Then each message: two bytes of length, one byte naming the sending
// player (0 to 3; 3 is no player of the session), then the message's bytes.
// Whatever arrives, every record stays within its tables and nothing may
// read or write out of bounds.
#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "game/game_state.h"
#include "net/lockstep.h"
#include "net/net_game_setup.h"
#include "net/node_table.h"
#include "net/relay.h"
#include "net/setup_messages.h"
#include "net/transport.h"
#include "platform/clock.h"

namespace {

constexpr uint32_t Ids[4] = {0x100, 0x200, 0x300, 0x999};

class FuzzTransport : public NetTransport {
 public:
  const uint8_t* p = nullptr;
  size_t left = 0;
  uint32_t last = 0;
  int32_t SendTo(int32_t, const uint8_t*, uint32_t) override { return 0; }
  int32_t SendToPlayer(uint32_t, const uint8_t*, uint32_t) override { return 0; }
  uint32_t LastSenderId() const override { return last; }
  uint32_t SessionHostId() const override { return Ids[0]; }
  int32_t Receive(uint8_t* buf, uint32_t cap, int32_t* fromNode) override {
    if (left < 3) return -1;
    size_t n = size_t(p[0] | p[1] << 8) % 600;
    last = Ids[p[2] % 4];
    *fromNode = FindNodeId(last);
    p += 3;
    left -= 3;
    if (n > left) n = left;
    std::memcpy(buf, p, n < cap ? n : cap);
    p += n;
    left -= n;
    return int32_t(n);
  }
};

FuzzTransport Wire;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp("setup");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int role = data[0] % 3;
  fGameActive = 0;
  ClearNodeTable();
  for (uint32_t id : {Ids[0], Ids[1], Ids[2]}) AddNodeId(id);
  myIDs = role == 0 ? Ids[0] : Ids[1];
  fSessionHost = role == 0;
  fInSession = role != 2;
  fBrowsing = role == 2;
  fJoinedSession = role != 0;
  fStartGame = 0;
  ServerIdentity = Identity{};
  ServerIdentity.id = Ids[0];
  ResetSetupBlock();
  RefreshNodes();
  LocalNode = GetLocalNode();
  CurrGame.TeamNode[1] = 0;
  CurrGame.TeamNode[2] = 1;
  Wire.p = data + 1;
  Wire.left = size - 1;
  SetNetTransport(&Wire);
  FuzzRun([] { ReceiveNetMessages(); });
  SetNetTransport(nullptr);

  Check(NodeCount >= 0 && NodeCount <= 4);
  Check(LocalNode >= 0 && LocalNode < 4);
  for (int8_t v : CurrGame.TeamNode) Check(v >= -1 && v < 4);
  Check(CurrGame.Level >= 0 && CurrGame.Level <= MaxLevelNo);
  Check(CurrGame.Difficulty >= 0 && CurrGame.Difficulty <= MaxDifficulty);
  Check(std::memchr(CurrGame.Title, 0, sizeof CurrGame.Title) != nullptr);
  for (auto& n : CurrGame.NodeName) Check(std::memchr(n, 0, sizeof n) != nullptr);
  for (auto& l : ChatLines) Check(std::memchr(l, 0, ChatLineBytes - 1) != nullptr);
  return 0;
}
