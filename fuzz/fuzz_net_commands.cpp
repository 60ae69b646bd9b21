// Command words from the network on one input. A game of three computers on
// this one's side: it is the server (team 1) or a client (team 2). The input
// is either messages as the transport delivers them (the receive path, the
// server's merge of a client's run, the master stream on a client) or raw
// words standing in the master stream; then the executor reads the stream.
// Whatever the words, each command runs or is refused, and nothing may read
// or write out of bounds.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "game/game_reset.h"
#include "game/game_state.h"
#include "net/command_rings.h"
#include "net/do_commands.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/node_table.h"
#include "net/relay.h"
#include "net/setup_block.h"
#include "net/transport.h"
#include "platform/clock.h"
#include "ui/screen_state.h"
#include "ui/ui_state.h"
#include "world/arena.h"
#include "world/pools.h"

namespace {

// Each message of the input: two bytes of length, one byte naming the sending
// node, then the message's bytes. What this computer sends is dropped.
class FuzzTransport : public NetTransport {
 public:
  const uint8_t* p = nullptr;
  size_t left = 0;
  int32_t SendTo(int32_t, const uint8_t*, uint32_t) override { return 0; }
  int32_t Receive(uint8_t* buf, uint32_t cap, int32_t* fromNode) override {
    if (left < 3) return -1;
    size_t n = size_t(p[0] | p[1] << 8) % 600;
    *fromNode = int32_t(p[2] % 4) - 1;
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
constexpr uint32_t PlayerBase = 0x1000;

void StartGame(bool server) {
  ArenaInit();
  InitOppnPools();
  InitTeamRecords();
  InitNetBuffers();
  ClearSelection();
  ClearNodeTable();
  for (uint32_t k = 0; k < 3; k++) AddNodeId(PlayerBase + k);
  const int32_t me = server ? 0 : 1;
  myIDs = PlayerBase + uint32_t(me);
  NumNodes = 3;
  LocalNode = GetLocalNode();
  MyTeam = me + 1;
  ResetNetTeams();
  // Teams 1 to 3 play at nodes 0 to 2; the council is the computer's.
  for (int t = 0; t < 5; ++t) {
    const bool played = t >= 1 && t <= 3;
    TeamInfo[t].Active = t <= 3;
    TeamInfo[t].Computer = t == 0;
    TeamRecords[t].Status = 0;
    if (played) NetTeam[t].Node = t - 1;
    CurrGame.TeamNode[t] = int8_t(played ? t - 1 : -1);
  }
  ServerNode = 0;
  ServerTeam = 1;
  fNetworkGame = 1;
  GameSpeed = 1;
  CheatMask = 0;
  fIgnoreComplaints = 0;
  CommandsRefused = 0;
  TalkWritePos = 0;
  fGamePaused = fGameHalted = 0;
  ResetSyncState();
  fGameActive = 1;
  SetNetTransport(&Wire);
}

// Reads the master stream as the game steps would, a step allowed each time.
void RunCommands() {
  for (int32_t i = 0; i < 64 && MasterHasWords() && fGameActive; i++) {
    SyncCount = int32_t(AllowedSyncCount);
    DoCommands();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp("commands");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  data++;
  size--;
  FuzzRun([&] {
    StartGame(mode & 1);
    if (mode & 2) {
      // Raw words standing committed in the master stream.
      const uint32_t n = uint32_t(size / 2) < RingWords ? uint32_t(size / 2) : RingWords;
      uint16_t* ring = RingOf(0);
      for (uint32_t i = 0; i < n; i++) ring[RingIndex(i)] = uint16_t(data[2 * i] | data[2 * i + 1] << 8);
      NetTeam[0].W = NetTeam[0].E = NetTeam[0].RecvPos = n;
    } else {
      Wire.p = data;
      Wire.left = size;
      while (Wire.left >= 3) {
        std::lock_guard guard(NetRingLock());
        ReceiveNetMessages();
      }
    }
    RunCommands();
  });
  SetNetTransport(nullptr);
  return 0;
}
