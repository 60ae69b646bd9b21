#include "net/net_game_setup.h"

#include <cstdio>
#include <cstring>

#include "host/net_session.h"
#include "host/timer.h"
#include "net/direct_play.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/network.h"
#include "net/node_table.h"
#include "net/relay.h"
#include "net/transport.h"
#include "platform/clock.h"
#include "platform/user_settings.h"
#include "platform/window_proc.h"
#include "world/world_state.h"

SessionEntry SessionEntries[4];
char CheatWordInput[32];
char* pTextField = CheatWordInput;
int32_t TextFieldSize = sizeof CheatWordInput;
int32_t TextFieldWidth = 800;

int32_t LastPublishTime = 0;

void SetupTextFieldToCheatWords() {
  if (pTextField == ChatInput) return;
  pTextField = CheatWordInput;
  TextFieldSize = sizeof CheatWordInput;
  TextFieldWidth = 800;
}

static HostNetSession* Session() {
  return pDirectPlay && pDirectPlay->session.Started() ? &pDirectPlay->session : nullptr;
}

void EnumNetSessions() {
  if (HostNetSession* s = Session()) s->EnumSessions(GameApplicationId);
}

static void CopyCut(char* to, int32_t size, const char* from, size_t n) {
  std::memset(to, 0, size_t(size));
  if (n > size_t(size - 1)) n = size_t(size - 1);
  std::memcpy(to, from, n);
  for (int32_t i = 0; i < size - 1 && to[i]; ++i)
    if (uint8_t(to[i]) < 32) to[i] = '?';
}

void EnumSessionsCallback(const HostSessionDesc& d) {
  if (d.user1 != 0 || d.user2 != BuildFingerprint) return;
  SessionEntry* e = nullptr;
  for (auto& r : SessionEntries)
    if (r.InUse && std::memcmp(r.identity.guid, d.instance, 16) == 0) e = &r;
  for (auto& r : SessionEntries)
    if (!e && !r.InUse) e = &r;
  if (!e) return;
  e->InUse = 1;
  e->LastSeen = InternalClock;
  e->Players = d.curPlayers > 4 ? 4 : int32_t(d.curPlayers);
  std::memcpy(e->identity.guid, d.instance, 16);
  e->identity.id = 0;
  const char* p = d.name;
  const char* end = d.name + strnlen(d.name, sizeof d.name);
  const char* bar = static_cast<const char*>(std::memchr(p, '|', size_t(end - p)));
  CopyCut(e->Title, sizeof e->Title, p, size_t((bar ? bar : end) - p));
  p = bar ? bar + 1 : end;
  for (int32_t i = 0; i < 4; ++i) {
    if (i >= e->Players || p >= end) {
      std::memset(e->PlayerNames[i], 0, sizeof e->PlayerNames[i]);
      continue;
    }
    bar = static_cast<const char*>(std::memchr(p, '|', size_t(end - p)));
    CopyCut(e->PlayerNames[i], sizeof e->PlayerNames[i], p, size_t((bar ? bar : end) - p));
    p = bar ? bar + 1 : end;
  }
}

void ForgetSession(const Identity* who) {
  for (auto& r : SessionEntries)
    if (std::memcmp(&r.identity, who, sizeof *who) == 0) r.InUse = 0;
  if (fInSession && ServerIdentity.id == who->id) {
    fInSession = 0;
    fBrowsing = 1;
    fSessionHost = 0;
  }
}

int32_t JoinNoAnswer = 0;
int32_t JoinRefused = 0;
// The game whose session this computer opened to join it.
static uint8_t JoinedGuid[16];
int32_t JoinedAt = 0;
// How long a host may leave a set-up join (or a client) without its record.
constexpr int32_t SetupAnswerTicks = 300;

static bool WaitingForSetup() { return fJoinedSession && fBrowsing && !fSessionHost && !fInSession; }

static int32_t JoinedEntry() {
  if (!WaitingForSetup()) return -1;
  for (int32_t e = 0; e < 4; e++)
    if (SessionEntries[e].InUse && std::memcmp(SessionEntries[e].identity.guid, JoinedGuid, 16) == 0) return e;
  return -1;
}

int32_t JoinWaitingEntry() { return JoiningEntry >= 0 ? JoiningEntry : JoinedEntry(); }

void AgeSessions() {
  for (auto& r : SessionEntries)
    if (r.InUse && InternalClock - r.LastSeen > 120) {
      Identity who = r.identity;
      ForgetSession(&who);
    }
  if (fInSession && !fSessionHost && InternalClock - LastServerContact > SetupAnswerTicks) {
    fInSession = 0;
    fBrowsing = 1;
    NetClose();
    JoinNoAnswer = 1;
    fSetupChanged = 1;
  }
  // A host that let this computer into its session but never sent its record,
  // or whose game is no longer found: the session is left, so that Join can
  // be pressed again.
  if (WaitingForSetup() && (JoinedEntry() < 0 || InternalClock - JoinedAt > SetupAnswerTicks)) {
    NetClose();
    JoinNoAnswer = 1;
    fSetupChanged = 1;
  }
}

void PublishSessionDesc(int32_t closed) {
  HostNetSession* s = Session();
  if (!s) return;
  HostSessionDesc d{};
  std::memcpy(d.application, GameApplicationId, 16);
  d.maxPlayers = 4;
  d.user1 = uint32_t(closed);
  d.user2 = BuildFingerprint;
  char t[15], n[4][9];
  std::memcpy(t, CurrGame.Title, sizeof t);
  t[14] = 0;
  for (int i = 0; i < 4; ++i) {
    std::memcpy(n[i], CurrGame.NodeName[i], 9);
    n[i][8] = 0;
  }
  std::snprintf(d.name, sizeof d.name, "%s|%s|%s|%s|%s", t, n[0], n[1], n[2], n[3]);
  s->SetSessionDesc(d);
}

int32_t JoiningEntry = -1;

// A name one of the game's players already goes by is told apart by a
// number ("Player 2"), so that no two players of one game share a name.
void TellNameApart(const SessionEntry& e) {
  auto taken = [&e](const char* name) {
    for (int32_t i = 0; i < e.Players && i < 4; i++)
      if (std::strncmp(e.PlayerNames[i], name, sizeof e.PlayerNames[i]) == 0) return true;
    return false;
  };
  PlayerName[sizeof PlayerName - 1] = 0;
  if (!taken(PlayerName)) return;
  // The name without a number of this kind, cut to leave room for one.
  char base[sizeof PlayerName];
  std::memcpy(base, PlayerName, sizeof base);
  size_t n = std::strlen(base);
  if (n >= 2 && base[n - 2] == ' ' && base[n - 1] >= '0' && base[n - 1] <= '9') n -= 2;
  if (n > sizeof base - 3) n = sizeof base - 3;
  while (n > 0 && base[n - 1] == ' ') n--;
  base[n] = 0;
  for (int32_t k = 2; k <= 9; k++) {
    char name[sizeof PlayerName];
    std::snprintf(name, sizeof name, "%s%s%d", base, n ? " " : "", int(k));
    if (taken(name)) continue;
    std::memcpy(PlayerName, name, sizeof name);
    return;
  }
}

// The name goes as it went first: a host that took the first join lists it
// already, and it is not told apart from itself.
static void SendJoin() {
  std::memset(SetupOut.Data, 0, sizeof SetupOut.Data);
  std::memcpy(SetupOut.Data, PlayerName, NodeNameBytes);
  const Identity everyone{};  // into the session opened, to all its players
  SendSetupToSession(SetupJoin, &everyone);
}

void JoinNetGame(int32_t e) {
  if (e < 0 || e > 3 || !SessionEntries[e].InUse) return;
  JoinNoAnswer = 0;
  JoinRefused = 0;
  StartFailText = 0;
  if (!fJoinedSession) {
    if (JoiningEntry >= 0) return;  // the host has been asked already
    HostNetSession* s = Session();
    if (!s || !s->BeginJoin(SessionEntries[e].identity.guid)) return;
    JoiningEntry = e;
    fSetupChanged = 1;
    return;
  }
  SendJoin();
}

// The host's answer to a join: the session opened, or (refused, unanswered)
// the computer browsing again, free to try once more.
static void TakeJoinAnswer() {
  HostNetSession* s = Session();
  const HostJoinState state = s ? s->JoinState() : HostJoinState::None;
  if (state == HostJoinState::Waiting) return;
  const int32_t e = JoiningEntry;
  JoiningEntry = -1;
  fSetupChanged = 1;
  if (state == HostJoinState::None) JoinNoAnswer = 1;
  if (state == HostJoinState::Refused) JoinRefused = 1;
  if (state != HostJoinState::Joined) return;
  ClearNodeTable();
  myIDs = s->PlayerId();
  AddNodeId(myIDs);
  RefreshNodes();
  NodeInfo[LocalNode].identity = MyIdentity;
  fJoinedSession = 1;
  std::memcpy(JoinedGuid, SessionEntries[e].identity.guid, sizeof JoinedGuid);
  JoinedAt = InternalClock;
  if (SessionEntries[e].InUse) TellNameApart(SessionEntries[e]);
  SendJoin();
}

bool CreateNetGame() {
  HostNetSession* s = Session();
  if (!s) return false;
  NetClose();
  fInSession = 1;
  fSessionHost = 1;
  fBrowsing = 0;
  JoinNoAnswer = 0;
  JoinRefused = 0;
  StartFailText = 0;
  std::memset(CurrGame.Title, 0, sizeof CurrGame.Title);
  std::memcpy(CurrGame.Title, GameName, sizeof CurrGame.Title - 1);
  ResetSetupBlock();
  SetupTextFieldToCheatWords();
  fSetupChanged = 1;
  HostSessionDesc d{};
  std::memcpy(d.application, GameApplicationId, 16);
  d.maxPlayers = 4;
  std::snprintf(d.name, sizeof d.name, "%s||||", CurrGame.Title);
  if (!s->Create(d)) return false;
  myIDs = s->PlayerId();
  AddNodeId(myIDs);
  RefreshNodes();
  NodeInfo[LocalNode].identity = MyIdentity;
  ServerIdentity = MyIdentity;
  return true;
}

void CloseNetSession(bool reduce) {
  PublishSessionDesc(1);
  BroadcastSetup(SetupClose);
  Identity me = MyIdentity;
  ForgetSession(&me);
  if (reduce) ReduceToLocalNode();
  NetClose();
}

void LeaveNetGame() {
  if (NumNodes <= 1 && NodeCount <= 1) return;
  NumNodes = NodeCount;
  ReduceToLocalNode();
  for (auto& t : NetTeam) t.Node = -1;
  fNetworkGame = 0;
  NetClose();
  NumNodes = 1;
  LocalNode = 0;
}

void BeginNetworkSetup() {
  for (auto& r : SessionEntries) r.InUse = 0;
  std::memset(ChatInput, 0, sizeof ChatInput);
  ResetSetupBlock();
  NetClose();
  LocalNode = 0;
  ServerNode = 0;
  ServerTeam = int32_t(MyTeam);
  NumNodes = 1;
  fGoReceived = 0;
  fStartGame = 0;
  fSessionHost = 0;
  fInSession = 0;
  fBrowsing = 1;
  myIDs = 0;
  JoiningEntry = -1;
  JoinNoAnswer = 0;
  JoinRefused = 0;
  fSetupChanged = 1;
  LastPublishTime = InternalClock;
  if (StartNetworkLink()) SetNetTransport(pDirectPlay);
}

void NetworkSetupPass() {
  if (JoiningEntry >= 0) TakeJoinAnswer();
  ReceiveNetMessages();
  if (HostNetSession* s = Session())
    for (const HostSessionDesc& d : s->TakeSessions()) EnumSessionsCallback(d);
  AgeSessions();
  if (InternalClock - LastPublishTime > 60 || fSetupChanged) {
    fSetupChanged = 0;
    LastPublishTime = InternalClock;
    if (fSessionHost) {
      PublishSetup();
    } else if (!fInSession) {
      // Also while a joined host's record is awaited: its game stays listed,
      // and the join, which may have been lost, is sent again.
      EnumNetSessions();
      if (JoinedEntry() >= 0) SendJoin();
    }
  }
}

int32_t RunStartHandshakeWith(void (*wait)()) {
  HandshakeBegin();
  for (;;) {
    int32_t r = HandshakeStep();
    if (r != 0) return r;
    wait();
  }
}

// Messages stay answered while the clock moves on by a tick.
static void PollUntilTick() {
  int32_t now = InternalClock;
  for (int i = 0; i < 40 && InternalClock == now; ++i) {
    PollMessages();
    HostSleep(1);
  }
}

int32_t RunStartHandshake() { return RunStartHandshakeWith(PollUntilTick); }
