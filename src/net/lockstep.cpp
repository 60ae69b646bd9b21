#include "net/lockstep.h"

#include "net/network.h"

#include <cstdio>
#include <cstring>

#include "game/housekeeping.h"
#include "media/object_drawing.h"
#include "net/command_checks.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/control_commands.h"
#include "net/do_commands.h"
#include "net/end_game_reasons.h"
#include "net/net_team.h"
#include "net/node_table.h"
#include "net/relay.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/random.h"
#include "ui/map_view.h"
#include "world/world_state.h"

std::atomic<int32_t> PlayAhead{1};
std::atomic<int32_t> TimeTillBroadcast{0};
std::atomic<int32_t> LastBroadcastSync{0};
std::atomic<int32_t> NetTickDepth{0};
std::atomic<int32_t> fNetworkBusy{0};
std::atomic<int32_t> fOverflow{0};
std::atomic<int32_t> fAllTeamsReady{1};
std::atomic<int32_t> fGamePaused{0};
std::atomic<int32_t> fGameHalted{0};
std::atomic<uint32_t> SyncSeedHistory[16];
std::atomic<int32_t> fInSync{1};
std::atomic<int32_t> fOutOfSyncSent{0};
std::atomic<int32_t> fSkippedSync{0};
std::atomic<int32_t> LastSendTime{0};
std::atomic<int32_t> NewServer{-1};
std::atomic<int32_t> NewServerTeam{0};
std::atomic<int32_t> NewServerTime{0};
std::atomic<int32_t> NewServerStage{0};
std::atomic<int32_t> ServerNode{0};
std::atomic<int32_t> ServerTeam{1};
std::atomic<int32_t> LocalNode{0};
std::atomic<int32_t> NumNodes{1};
std::atomic<int32_t> ChangeOldServer{-1};
std::atomic<int32_t> ChangeReported{0};
std::atomic<int32_t> ChangeOldEnd{0};
std::atomic<int32_t> ChangeSwitchTime{0};
std::atomic<int32_t> ChangeReportTime{0};
std::atomic<int32_t> ServerStreamEnd{0};
std::atomic<int32_t> ChangeOldServerId{0};

std::atomic<int32_t> DepartedTeams{0};
std::atomic<int32_t> GoneTeams{0};
std::atomic<int32_t> GonePosted{0};
std::atomic<int32_t> LostServer{-1};
std::atomic<int32_t> LostServerTeam{0};
std::atomic<int32_t> HandoverWaiting{0};
std::atomic<int32_t> HandoverEnd{-1};
std::atomic<int32_t> HandoverTeam{0};
std::atomic<int32_t> HandoverTime{0};
std::atomic<int32_t> HandoverHeld[5];

void PostDepartedTeam(int32_t team) {
  if (GangInRange(uint32_t(team))) DepartedTeams.fetch_or(1 << team);
}

void NetworkTick() {
  if (NetTickDepth.fetch_add(1) + 1 > 1) {
    NetTickDepth -= 1;
    NetTeam[0].Recurse += 1;
    return;
  }
  if (IsServer() && TimerSyncCount - SyncCount > OverflowSteps) fOverflow = 1;
  TimeTillBroadcast -= 1;

  // The main thread holds the lock while it queues: then this tick only counts down.
  std::recursive_mutex& lock = NetRingLock();
  if (!fNetworkBusy && fGameActive && lock.try_lock()) {
    if (!fNetworkBusy) {
      const NetTeamRecord& master = NetTeam[0];
      if (IsServer() && master.W - master.R > OverflowWords) fOverflow = 1;
      // A step is issued only when its marker can be written: it fits, and no
      // server change holds the stream (else the new server's first marker
      // would skip the step numbers of the periods it waited).
      bool mayIssue = !fGamePaused && !fGameHalted && fAllTeamsReady && IsServer() && !fOverflow &&
                      !StreamHeld() && RingRoom(0) >= 6;
      if (TimeTillBroadcast <= 0) {
        TimeTillBroadcast = int32_t(TicksPerSync);
        if (mayIssue)
          TimerSyncCount += 1;
        else
          LastBroadcastSync = TimerSyncCount - 1;  // the period still ends with a broadcast
      }
      if (NumNodes > 1) ReceiveNetMessages();
      if (LastBroadcastSync != TimerSyncCount) {
        LastBroadcastSync = int32_t(TimerSyncCount);
        if (mayIssue) AddAdvanceSync();
        ServerBroadcast();
      }
    }
    lock.unlock();
  }
  NetTickDepth -= 1;
}

void AddAdvanceSync() {
  std::lock_guard guard(NetRingLock());
  if (StreamHeld() || RingRoom(0) < 6) return;
  int32_t step = TimerSyncCount;
  uint16_t check = 0;
  if (SyncCount >= step - 5) check = uint16_t(SyncSeedHistory[(step - 5) & 15] & 0xffff);
  uint32_t seed = RndSeed;
  AddServerWord(cmdAdvanceSync);
  AddServerWord(uint16_t(step & 0xffff));
  AddServerWord(uint16_t(step >> 16));
  AddServerWord(check);
  AddServerWord(uint16_t(seed & 0xffff));
  AddServerWord(uint16_t(seed >> 16));
  NetTeam[0].E = NetTeam[0].W;
  fNetworkBusy = 0;
}

void ExecuteAdvanceSync(int32_t step, uint16_t check, uint32_t seed) {
  if (step > AllowedSyncCount) {
    uint32_t v = SyncCount == AllowedSyncCount ? uint32_t(RndSeed) : 0;
    AllowedSyncCount = step;
    SyncSeedHistory[step & 15] = v;
  }
  uint16_t mine = uint16_t(SyncSeedHistory[(AllowedSyncCount - 5) & 15] & 0xffff);
  if (mine && check) {
    if (mine == check) {
      fInSync = 1;
    } else {
      fInSync = 0;
      if (!fOutOfSyncSent) {
        if (fNetworkGame) {
          AddCommandWord(cmdOutOfSync);
          AddCommandWord(uint16_t(int32_t(MyTeam)));
          SendCommands();
        }
        fOutOfSyncSent = 1;
      }
    }
  }
  RndSeed = seed;
}

static void QueueTeamCommand(uint16_t code, int32_t team) {
  AddCommandWord(code);
  AddCommandWord(uint16_t(team));
  SendCommands();
}

static uint32_t NodeIdAt(int32_t node) { return node >= 0 && node < 4 ? NodeTable[node] : FreeNodeId; }

void BeginServerChange() {
  ChangeOldServer = int32_t(ServerNode);
  ChangeOldServerId = int32_t(NodeIdAt(ServerNode));
  ChangeReported = 0;
  ChangeOldEnd = 0;
  ChangeReportTime = int32_t(InternalClock) - TicksPerSync;
}

// The teams whose computers the old server waits for: every other computer's
// human team, less those already posted as gone.
static uint32_t TeamsToReport() {
  uint32_t teams = 0;
  for (int32_t t = 1; t < NumNetTeams; ++t)
    if (NetTeam[t].Node >= 0 && NetTeam[t].Node != LocalNode) teams |= 1u << t;
  return teams & ~uint32_t(DepartedTeams.load());
}

void NoteChangeReport(int32_t team, int32_t pos) {
  // The stream stands still from the ChangeServer on: a client that asks for
  // words from its end has received it whole, ChangeServer included.
  if (NewServer < 0 || NewServerStage != 0 || LocalNode != ChangeOldServer) return;
  if (pos >= 0 && uint32_t(pos) == NetTeam[0].E) ChangeReported |= 1 << team;
}

// A client's report to the old server: a message with no words that asks for
// the old stream from the position received (every TicksPerSync ticks).
static void ReportToOldServer(uint32_t pos) {
  if (InternalClock - ChangeReportTime < TicksPerSync) return;
  ChangeReportTime = int32_t(InternalClock);
  SendChangeReport(ChangeOldServer, pos);
}

// This client holds the old server's stream up to the end its latest runs named.
static bool HoldsWholeOldStream() {
  const NetTeamRecord& m = NetTeam[0];
  return m.E == m.RecvPos && m.RecvPos == uint32_t(int32_t(ServerStreamEnd));
}

// Stage 0 switches (drops the rest of the old stream), stage 1 lets queuing
// start again; after it a client still reports to the old server a while.
static void ServerChangeStages() {
  bool oldServer = ChangeOldServer == LocalNode;
  if (NewServer < 0) {  // the change is over here: the report tail
    if (InternalClock - ChangeSwitchTime > ServerChangeReportTail || ServerNode == ChangeOldServer ||
        NodeIdAt(ChangeOldServer) != uint32_t(int32_t(ChangeOldServerId))) {
      ChangeOldServer = -1;
      return;
    }
    if (!oldServer) ReportToOldServer(uint32_t(int32_t(ChangeOldEnd)));
    return;
  }
  if (NewServerStage == 0) {
    if (!oldServer) {
      std::lock_guard guard(NetRingLock());
      ReportToOldServer(NetTeam[0].RecvPos);
    }
    if (InternalClock <= NewServerTime - 15) return;
    // Waiting for a computer that is gone is of no use.
    bool oldGone = false;
    for (int32_t t = 1; t < NumNetTeams; ++t)
      oldGone = oldGone || (NetTeam[t].Node == ChangeOldServer && (GoneTeams & (1 << t)));
    bool lapsed = InternalClock > NewServerTime + ServerChangeTimeout || oldGone;
    if (oldServer) {
      uint32_t waiting = TeamsToReport() & ~uint32_t(int32_t(ChangeReported));
      if (waiting && !lapsed) return;
      for (int32_t t = 1; t < NumNetTeams; ++t)
        if (waiting & (1u << t)) PostDepartedTeam(t);
    } else {
      std::lock_guard guard(NetRingLock());
      if (!HoldsWholeOldStream() && !lapsed) return;
    }
    std::lock_guard guard(NetRingLock());
    fNetworkBusy = 1;
    ChangeOldEnd = int32_t(NetTeam[0].RecvPos);
    ResetRingPositions();
    ServerStreamEnd = 0;
    ServerNode = int32_t(NewServer);
    ServerTeam = int32_t(NewServerTeam);
    TimerSyncCount = int32_t(AllowedSyncCount);
    ChangeSwitchTime = int32_t(InternalClock);
    fNetworkBusy = 0;
    NewServerStage = 1;
  } else {
    if (!oldServer && ServerNode != ChangeOldServer) ReportToOldServer(uint32_t(int32_t(ChangeOldEnd)));
    if (InternalClock > NewServerTime) NewServer = -1;
  }
}

// A human team still played from a computer of the game, other than this one's.
static bool PlayedElsewhere(int32_t t, uint32_t gone) {
  const int32_t node = NetTeam[t].Node;
  return TeamInfo[t].Active && !TeamInfo[t].Computer && node >= 0 && node != LocalNode && !(gone & (1u << t));
}

// The game's own rule for the next server: the next human team after the
// lost server's, cyclically, whose computer is still here.
static int32_t NextServerTeam(int32_t from, uint32_t gone) {
  for (int32_t k = 1; k <= 4; ++k) {
    int32_t u = (from + k - 1) % 4 + 1;
    if (u == MyTeam || PlayedElsewhere(u, gone)) return u;
  }
  return MyTeam;
}

static void BeginHandover() {
  std::lock_guard guard(NetRingLock());
  fNetworkBusy = 1;
  const uint32_t gone = uint32_t(GoneTeams.load());
  const int32_t u = NextServerTeam(ServerTeam, gone);
  LostServer = int32_t(ServerNode);
  LostServerTeam = int32_t(ServerTeam);
  ForgetRunSender();
  ServerNode = NetTeam[u].Node;
  ServerTeam = u;
  HandoverTime = int32_t(InternalClock);
  NetTeamRecord& m = NetTeam[0];
  m.RecvPos = m.W = m.E;  // a run half received is asked for again
  m.Req = -1;
  for (int32_t t = 1; t < NumNetTeams; ++t) {
    NetTeamRecord& r = NetTeam[t];
    r.R = r.W = r.E = r.SendPos = r.SendStart = r.RecvPos = 0;
    r.Req = -1;
    HandoverHeld[t] = int32_t(m.E);
  }
  if (IsServer()) {
    uint32_t waiting = 0;
    for (int32_t t = 1; t < NumNetTeams; ++t)
      if (PlayedElsewhere(t, gone) && NetTeam[t].Node != LostServer) waiting |= 1u << t;
    HandoverWaiting = int32_t(waiting);
    HandoverEnd = int32_t(m.E);
    HandoverTeam = int32_t(MyTeam);
  } else {
    HandoverEnd = -1;
  }
  ChangeReportTime = int32_t(InternalClock) - TicksPerSync;
  fNetworkBusy = 0;
}

void SendHandoverReport() {
  const NetTeamRecord& m = NetTeam[0];
  uint32_t from = m.E;
  const int32_t ask = HandoverEnd;
  if (ask >= 0 && int32_t(m.E - uint32_t(ask)) > 0 && int32_t(m.E - uint32_t(ask)) <= int32_t(RingWords))
    from = uint32_t(ask);
  uint32_t n = m.E - from;
  if (n > MaxRunWords) n = MaxRunWords;
  uint8_t msg[sizeof(NetMsgHeader) + 2 * MaxRunWords];
  NetMsgHeader h{uint32_t(int32_t(NextSync)), XFER_HANDOVER, uint16_t(2 * n), uint16_t(int32_t(MyTeam)),
                 from, m.E, -1};
  std::memcpy(msg, &h, sizeof h);
  const uint16_t* ring = RingOf(0);
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t w = ring[RingIndex(from + i)];
    std::memcpy(msg + sizeof h + 2 * i, &w, 2);
  }
  SendHandoverMessage(ServerNode, msg, uint32_t(sizeof h + 2 * n));
}

void TakeHandoverReport(int32_t team, uint32_t first, uint32_t end, const uint16_t* words, uint32_t n) {
  if (LostServer < 0 || !IsServer() || !GangInRange(uint32_t(team))) return;
  NetTeamRecord& m = NetTeam[0];
  HandoverHeld[team] = int32_t(end);
  HandoverWaiting &= ~(1 << team);
  if (int32_t(end - uint32_t(int32_t(HandoverEnd))) > 0) {
    HandoverEnd = int32_t(end);
    HandoverTeam = team;
  }
  if (team != HandoverTeam || int32_t(first - m.W) > 0 || int32_t(first + n - m.W) <= 0) return;
  // The words this computer lacks, up to the end that client holds.
  uint32_t skip = m.W - first;
  if (RingRoom(0) < n - skip) return;
  uint16_t* ring = RingOf(0);
  for (uint32_t i = skip; i < n; ++i) ring[RingIndex(m.W++)] = words[i];
  m.RecvPos = m.W;
  if (m.W == end) m.E = m.W;  // the client's end is a command's end
}

// The handover's steps at every SyncStep: the client reports, the new
// server asks for the tail it lacks and, once it holds and has run the
// longest stream, issues steps again.
static void HandoverStages() {
  std::lock_guard guard(NetRingLock());
  const bool due = InternalClock - ChangeReportTime >= TicksPerSync;
  if (due) ChangeReportTime = int32_t(InternalClock);
  if (!IsServer()) {
    if (due) SendHandoverReport();
    return;
  }
  NetTeamRecord& m = NetTeam[0];
  // Reports are waited for a while; a tail a client has reported, twice as long.
  const int32_t since = InternalClock - HandoverTime;
  const bool lapsed = since > HandoverTimeout;
  const bool whole = m.E == uint32_t(int32_t(HandoverEnd)) || since > 2 * HandoverTimeout;
  if (!whole && due) {
    NetMsgHeader h{uint32_t(int32_t(NextSync)), XFER_HANDOVER, 0, uint16_t(int32_t(MyTeam)), m.E, m.E, int32_t(m.W)};
    SendHandoverMessage(NetTeam[HandoverTeam].Node, reinterpret_cast<const uint8_t*>(&h), sizeof h);
  }
  if ((!lapsed && HandoverWaiting != 0) || !whole) return;
  if (m.R != m.E) return;  // what it holds is run first, even after the time-out
  const uint32_t waiting = uint32_t(HandoverWaiting.exchange(0));
  GoneTeams |= int32_t(waiting);  // not heard from: gone
  fNetworkBusy = 1;
  m.W = m.RecvPos = m.E;
  for (int32_t t = 1; t < NumNetTeams; ++t) {
    NetTeamRecord& r = NetTeam[t];
    const uint32_t held = uint32_t(int32_t(HandoverHeld[t]));
    r.SendStart = r.SendPos = int32_t(m.E - held) >= 0 && m.E - held <= RingWords ? held : m.E;
  }
  TimerSyncCount = int32_t(AllowedSyncCount);
  LostServer = -1;
  fNetworkBusy = 0;
}

void SyncStep(int32_t force) {
  if (fInGameStep) return;  // a pop-up inside the game step: no second step inside it
  if (!force && fPauseWait && NumNodes == 1) return;

  // The server's computer is gone: every computer takes the next one on its own.
  // (During a server change the change goes on without it.)
  if (fNetworkGame && !StreamHeld() && !IsServer() && (GoneTeams & (1 << ServerTeam))) BeginHandover();
  if (LostServer >= 0) HandoverStages();
  // The server turns every computer the session reports gone into a departure.
  if (IsServer() && !StreamHeld()) {
    const uint32_t fresh = uint32_t(GoneTeams.load() & ~GonePosted.load());
    GonePosted |= int32_t(fresh);
    for (int32_t t = 1; t < NumNetTeams; ++t)
      if ((fresh & (1u << t)) && t != MyTeam && TeamInfo[t].Active && !TeamInfo[t].Computer) PostDepartedTeam(t);
  }

  // Nothing can be queued while a server change is pending: departures wait for its end.
  uint32_t departed = StreamHeld() ? 0 : uint32_t(DepartedTeams.exchange(0));
  for (int32_t t = 1; t < NumNetTeams; ++t) {
    if (!(departed & (1u << t))) continue;
    AddCommandWord(cmdEndGameForPlayer);
    AddCommandWord(uint16_t(t));
    AddCommandWord(ReasonComputerLeft);
    SendCommands();
  }

  if (NewServer >= 0 || ChangeOldServer >= 0) ServerChangeStages();

  if (IsServer()) {
    for (int32_t t = 0; t < NumNetTeams; ++t) {
      int32_t due = NetTeam[t].PulloutTime;
      if (due && InternalClock > due) {
        QueueTeamCommand(cmdKillNode, t);
        NetTeam[t].PulloutTime = 0;
      }
    }
  } else {
    bool request;
    {
      std::lock_guard guard(NetRingLock());
      request = NetTeam[ServerTeam].Req >= 0;
    }
    if (InternalClock - LastSendTime > 120 || request) SendCommands();  // keep-alive
  }

  // A computer that has fallen behind runs its steps back to back, but a
  // computer slower than the game's pace would never leave this loop: it
  // would stop drawing and reading its player's input. So the frame loop gets
  // its turn after CatchUpTicks; the world is the same either way, as only
  // the stream's order decides it.
  const int32_t began = InternalClock;
  for (;;) {
    const bool step = SyncCount < AllowedSyncCount;
    if (step)
      Housekeeping();
    else
      DoCommands();
    if (fSkippedSync) {
      char line[40];
      std::snprintf(line, sizeof line, "Skipped Sync=%i", int(SyncCount));
      ErrLog("ERR.TXT", line);
    }
    if (!MasterHasWords() && SyncCount >= AllowedSyncCount) break;
    if (step && InternalClock - began >= CatchUpTicks) return;  // still behind: fOverflow stays
  }
  fOverflow = 0;
}

void RestoreScreenRects() { RestoreBackground(); }

void UpdateGame(int32_t force) {
  if (ViewW) {
    ScrollMap(PointerButtonCode);
    RestoreScreenRects();
    SyncStep(force);
    SetClipRect(ViewX, ViewY, ViewW, ViewH, 0);
    PrintNME();
  } else {
    SyncStep(force);
  }
}

void ResetSyncState() {
  InternalClock = 0;
  LastSendTime = 0;
  SyncCount = 0;
  TimerSyncCount = 1;
  AllowedSyncCount = 1;
  PlayAhead = 1;
  NextSync = SyncCount + PlayAhead;
  fOverflow = 0;
  TimeTillBroadcast = 0;
  LastBroadcastSync = 0;
  fInSync = 1;
  fOutOfSyncSent = 0;
  fSkippedSync = 0;
  NewServer = -1;
  NewServerStage = 0;
  ChangeOldServer = -1;
  ChangeReported = 0;
  ChangeReportTime = 0;
  ServerStreamEnd = 0;
  for (auto& h : SyncSeedHistory) h = 0;
  DepartedTeams = 0;
  ResetDeparturesTold();
  GoneTeams = 0;
  GonePosted = 0;
  LostServer = -1;
  HandoverWaiting = 0;
  HandoverEnd = -1;
  fAllTeamsReady = (IsServer() && NumNodes > 1) ? 0 : 1;
}

void StartLocalLockstep() {
  NumNodes = 1;
  LocalNode = 0;
  ServerNode = 0;
  ServerTeam = int32_t(MyTeam);
  ResetNetTeams();
  NetTeam[MyTeam].Node = 0;
  NetTeam[MyTeam].FirstRnd = RndSeed;
  ResetSyncState();
}
