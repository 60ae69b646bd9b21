#include "net/lockstep.h"

#include "net/network.h"

#include <cstdio>

#include "game/game_state.h"
#include "game/housekeeping.h"
#include "media/object_drawing.h"
#include "net/command_checks.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/end_game_reasons.h"
#include "net/net_team.h"
#include "net/relay.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/random.h"
#include "ui/map_view.h"

std::atomic<int32_t> SyncCount{0};
std::atomic<int32_t> AllowedSyncCount{1};
std::atomic<int32_t> TimerSyncCount{1};
std::atomic<int32_t> NextSync{1};
std::atomic<int32_t> PlayAhead{1};
std::atomic<int32_t> TicksPerSync{3};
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

static std::atomic<uint32_t> DepartedTeams{0};

void PostDepartedTeam(int32_t team) {
  if (GangInRange(uint32_t(team))) DepartedTeams.fetch_or(1u << team);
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
                      NewServer < 0 && RingRoom(0) >= 6;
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
  if (NewServer >= 0 || RingRoom(0) < 6) return;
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

// Server change: stage 0 drops the stream and switches, stage 1 lets queuing start again.
static void ServerChangeStages() {
  if (NewServerStage == 0) {
    if (InternalClock > NewServerTime - 15) {
      std::lock_guard guard(NetRingLock());
      fNetworkBusy = 1;
      ResetRingPositions();
      ServerNode = int32_t(NewServer);
      ServerTeam = int32_t(NewServerTeam);
      TimerSyncCount = int32_t(AllowedSyncCount);
      fNetworkBusy = 0;
      NewServerStage = 1;
    }
  } else if (InternalClock > NewServerTime) {
    NewServer = -1;
  }
}

void SyncStep(int32_t force) {
  if (fInGameStep) return;  // a pop-up inside the game step: no second step inside it
  if (!force && fPauseWait && NumNodes == 1) return;

  uint32_t departed = DepartedTeams.exchange(0);
  for (int32_t t = 1; t < NumNetTeams; ++t) {
    if (!(departed & (1u << t))) continue;
    AddCommandWord(cmdEndGameForPlayer);
    AddCommandWord(uint16_t(t));
    AddCommandWord(ReasonComputerLeft);
    SendCommands();
  }

  if (NewServer >= 0) ServerChangeStages();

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

  for (;;) {
    if (SyncCount < AllowedSyncCount)
      Housekeeping();
    else
      DoCommands();
    if (fSkippedSync) {
      char line[40];
      std::snprintf(line, sizeof line, "Skipped Sync=%i", int(SyncCount));
      ErrLog("ERR.TXT", line);
    }
    if (!MasterHasWords() && SyncCount >= AllowedSyncCount) break;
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
  for (auto& h : SyncSeedHistory) h = 0;
  DepartedTeams = 0;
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
