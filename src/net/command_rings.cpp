#include "net/command_rings.h"

#include <cstring>

#include "net/command_checks.h"
#include "net/command_log.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/relay.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/memory.h"
#include "world/world_state.h"

NetTeamRecord NetTeam[NumNetTeams];

static std::recursive_mutex RingLock;

int32_t MasterSender = 0;
std::recursive_mutex& NetRingLock() { return RingLock; }

// This thread holds the lock from its first queued word to SendCommands.
static thread_local bool QueueHeld = false;
// A word of the words queued since the last commit found no room: the whole
// batch is dropped at SendCommands, so no command is ever half written.
static thread_local bool QueueRefused = false;

static void BeginQueue() {
  if (!QueueHeld) {
    RingLock.lock();
    QueueHeld = true;
  }
  fNetworkBusy = 1;
}

static void EndQueue() {
  if (QueueHeld) {
    QueueHeld = false;
    RingLock.unlock();
  }
}

void InitNetBuffers() {
  for (int rec = 0; rec < NumNetTeams; ++rec) {
    auto* ring = ArenaNew<uint16_t>(RingBufferWords, "Network inbuff");
    if (!ring) FatalError("Insufficient memory for network buffs", 0);
    std::memset(ring, 0x55, RingBufferBytes);
    NetTeam[rec].Ring = RingRefOf(ring);
  }
  if (!TalkBuffer) {
    TalkBuffer = static_cast<char*>(MemAlloc(TalkBufferSize, "Talk buffer"));
    if (!TalkBuffer) FatalError("Insuff. mem for Talk buffer", 0);
  }
}

void FreeNetBuffers() {
  MemFree(TalkBuffer, TalkBufferSize);
  TalkBuffer = nullptr;
}

void ForgetRunSender() { MasterSender = -1; }

// A stream from its start: sender 0 (the server's) on every computer.
static void StreamFromStart() {
  MasterSender = 0;
  CommandOrigin = 0;
}

void ResetRingPositions() {
  std::lock_guard guard(RingLock);
  StreamFromStart();
  for (auto& t : NetTeam) {
    t.R = t.W = t.E = 0;
    t.SendPos = t.SendStart = t.RecvPos = 0;
    t.Req = -1;
  }
}

void ResetNetTeams() {
  std::lock_guard guard(RingLock);
  StreamFromStart();
  for (auto& t : NetTeam) {
    uint32_t ring = t.Ring;
    char name[sizeof t.Name];
    std::memcpy(name, t.Name, sizeof name);
    std::memset(&t, 0, sizeof t);
    t.Ring = ring;
    std::memcpy(t.Name, name, sizeof name);
    t.Node = -1;
    t.Req = -1;
  }
}

// A ring filled by receiving: a client's master stream, the server's copy of a client's ring.
static bool FilledByReceiving(int rec) {
  if (rec == 0) return !IsServer();
  return rec != MyTeam;
}

uint32_t RingRoom(int rec) {
  std::lock_guard guard(RingLock);
  const NetTeamRecord& r = NetTeam[rec];
  uint32_t end = FilledByReceiving(rec) ? r.RecvPos : r.W;
  uint32_t behind = end - r.R;
  if (rec == 0 && IsServer() && NumNodes > 1) {
    // Every client is still to be sent the words from its SendStart on.
    for (int t = 1; t < NumNetTeams; ++t) {
      const NetTeamRecord& c = NetTeam[t];
      if (c.Node < 0 || c.Node == LocalNode) continue;
      if (end - c.SendStart > behind) behind = end - c.SendStart;
    }
  } else if (rec != 0 && rec == MyTeam && !IsServer()) {
    // A client's own ring is read only by sending.
    behind = end - NetTeam[ServerTeam].SendStart;
  }
  return behind >= RingWords ? 0 : RingWords - behind;
}

void AddCommandWord(uint16_t word) {
  if (StreamHeld()) return;
  BeginQueue();
  int32_t team = MyTeam;
  if (!TeamInRange(uint32_t(team))) return;
  if (QueueRefused || RingRoom(team) == 0) {
    QueueRefused = true;
    return;
  }
  NetTeamRecord& r = NetTeam[team];
  RingOf(team)[RingIndex(r.W)] = word;
  r.W += 1;
}

void AddCommandLong(uint32_t value) {
  AddCommandWord(uint16_t(value & 0xffff));
  AddCommandWord(uint16_t(value >> 16));
}

bool AddServerWord(uint16_t word) {
  if (StreamHeld()) return false;
  std::lock_guard guard(RingLock);
  if (RingRoom(0) == 0) return false;
  fNetworkBusy = 1;
  NetTeamRecord& m = NetTeam[0];
  RingOf(0)[RingIndex(m.W)] = word;
  m.W += 1;
  return true;
}

bool CopyRunToMaster(int rec) {
  std::lock_guard guard(RingLock);
  NetTeamRecord& src = NetTeam[rec];
  uint32_t n = src.E - src.R;
  if (n == 0) return true;
  const int32_t sender = rec == MyTeam ? 0 : rec;
  const bool mark = sender != MasterSender;
  if (StreamHeld() || RingRoom(0) < n + (mark ? 2 : 0)) return false;
  if (mark) {
    AddServerWord(cmdRunFrom);
    AddServerWord(uint16_t(sender));
    MasterSender = sender;
  }
  const uint16_t* ring = RingOf(rec);
  for (uint32_t i = 0; i < n; ++i) AddServerWord(ring[RingIndex(src.R + i)]);
  NetTeam[0].E = NetTeam[0].W;
  src.R = src.E;
  return true;
}

void SendCommands() {
  BeginQueue();
  int32_t team = MyTeam;
  if (TeamInRange(uint32_t(team))) {
    NetTeamRecord& mine = NetTeam[team];
    if (QueueRefused) {
      mine.W = mine.E;
      QueueRefused = false;
    }
    mine.E = mine.W;
    if (!StreamHeld()) {
      if (IsServer()) {
        // Checked like a client's run, and refused whole when it is not
        // well-formed or the master stream has no room: the words are lost.
        if (!RunIsWellFormed(RingOf(team), mine.R, mine.E) || !CopyRunToMaster(team))
          mine.R = mine.E;
      } else {
        ClientSendRun();
      }
    }
  }
  LastSendTime = int32_t(InternalClock);
  fNetworkBusy = 0;
  EndQueue();
}

uint16_t GetCommandWord() {
  std::lock_guard guard(RingLock);
  NetTeamRecord& m = NetTeam[0];
  uint16_t word = RingOf(0)[RingIndex(m.R)];
  m.R += 1;
  NetLogWord(word);
  return word;
}

bool MasterHasWords() {
  std::lock_guard guard(RingLock);
  return NetTeam[0].R != NetTeam[0].E;
}
