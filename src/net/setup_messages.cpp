/*
 * Passes the set-up record, chat, joins and leaves between a host and its clients, and runs the
 * handshake that starts the game. An arriving payload is copied to SetupIn and its sender's id to
 * InFromId, where the helpers read them. Outgoing data is put in SetupOut.Data first, then a send
 * function adds the header and addresses it. The host decides CurrGame and the node order; clients
 * take its record after checking it. HandshakeBegin has to run before HandshakeStep, which returns
 * 0 for as long as it needs another call.
 */
#include "net/setup_messages.h"

#include <cstdio>
#include <cstring>

#include "net/direct_play.h"
#include "net/lockstep.h"
#include "net/net_game_setup.h"
#include "net/node_table.h"
#include "net/relay.h"
#include "net/transport.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/script_data.h"
#include "ui/game_messages.h"
#include "ui/language_text.h"
#include "world/team_ids.h"
#include "world/world_state.h"

int32_t fSessionHost = 0, fInSession = 0, fBrowsing = 0, fJoinedSession = 0;
int32_t fStartGame = 0, fGoReceived = 0, fSetupChanged = 0;
int32_t MyTeamChoice = -1;
Identity ServerIdentity{}, MyIdentity{};
int32_t LastServerContact = 0;
// Set by FindSenderNode and meaningful only after that returned 1.
int32_t SenderNode = 0;
NodeInfoRecord NodeInfo[4];
char ChatLines[4][ChatLineBytes];
char ChatInput[ChatLineBytes];
SetupMsg SetupOut, SetupIn;
int32_t SetupMessagesDropped = 0;
SetupBlock CurrGame;

// Equal for every copy of one build, different for another build; it takes
// in the action-list table and the script block, whose positions saved
// slots hold.
static constexpr uint32_t Fingerprint(const char* s) {
  // FNV-1a hash; the product wraps modulo 2 to the 32nd.
  uint32_t h = 2166136261u;
  for (; *s; ++s) h = (h ^ uint8_t(*s)) * 16777619u;
  return h;
}
const uint32_t BuildFingerprint = Fingerprint("Brickfeud 2 " __DATE__ " " __TIME__) ^ ActListLayoutStamp() ^ ScriptLayoutStamp();

// The player id the message in hand came from, as the transport saw it.
static uint32_t InFromId = 0;

static void LetGoAtStart(int32_t n);
static bool AnswerLetGo(uint32_t fromId);

// ---------------------------------------------------------------------------
// Senders

static uint8_t SendBuffer[sizeof(NetMsgHeader) + SetupPayloadBytes];

// Sets only the kind, sender and target node, so the caller has to fill SetupOut.Data beforehand.
// A message has the same size whatever its kind: 22 header bytes and 93 of payload make 115.
static uint32_t FillSetup(uint32_t subKind, uint8_t toNode) {
  RefreshNodes();
  NetMsgHeader h{};
  h.kind = XFER_SETUP;
  h.bytes = uint16_t(SetupPayloadBytes);
  h.team = uint16_t(int32_t(LocalNode));
  h.resend = -1;
  SetupOut.SubKind = subKind;
  SetupOut.Sender = MyIdentity;
  SetupOut.ToNode = toNode;
  std::memcpy(SendBuffer, &h, sizeof h);
  std::memcpy(SendBuffer + sizeof h, &SetupOut, sizeof SetupOut);
  return sizeof SendBuffer;
}

static int32_t SendToId(uint32_t id, uint32_t size) {
  NetTransport* t = CurrentNetTransport();
  return t ? t->SendToPlayer(id, SendBuffer, size) : -1;
}

void SendSetupToAll(uint32_t subKind) {
  RefreshNodes();
  for (int32_t n = 0; n < NumNodes; ++n) {
    if (n == LocalNode) continue;
    // Built anew for each node because ToNode differs: a client takes its own node number from it.
    uint32_t size = FillSetup(subKind, uint8_t(n));
    if (NodeTable[n] != FreeNodeId) SendToId(NodeTable[n], size);
  }
}

int32_t SendSetupToNode(uint32_t subKind, int32_t node) {
  RefreshNodes();
  if (node == LocalNode || node < 0 || node >= 4 || NodeTable[node] == FreeNodeId) return 0;
  uint32_t size = FillSetup(subKind, uint8_t(node));
  return SendToId(NodeTable[node], size) == 0 ? 1 : 0;
}

int32_t SendSetupToServer(uint32_t subKind) {
  if (fSessionHost || fBrowsing) return 0;
  // A ToNode of 0xff names no node; a SetupState carrying it would be dropped, as that needs a
  // value below 4.
  uint32_t size = FillSetup(subKind, 0xff);
  return SendToId(ServerIdentity.id, size) == 0 ? 1 : 0;
}

int32_t BroadcastSetup(uint32_t subKind) {
  uint32_t size = FillSetup(subKind, 0xff);
  int32_t r = SendToId(0, size);
  if (r == 0) return 1;
  ErrLog("ERR.TXT", "Some error");
  return 0;
}

int32_t SendSetupToSession(uint32_t subKind, const Identity* to) {
  uint32_t size = FillSetup(subKind, 0xff);
  return SendToId(to->id, size) == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Bookkeeping

int32_t IsFromServer() {
  // The sender is judged by the transport's id, not by the Sender field of the message. Id 0 is
  // ruled out because a cleared ServerIdentity holds 0 as well.
  return !fBrowsing && !fSessionHost && InFromId != 0 && InFromId == ServerIdentity.id ? 1 : 0;
}

// Host only: 1 when the message in hand came from another player of the node table, whose node is
// then left in SenderNode. Callers that go on to use SenderNode test the result first.
int32_t FindSenderNode() {
  if (!fSessionHost || fBrowsing) return 0;
  RefreshNodes();
  int32_t n = FindNodeId(InFromId);
  if (n < 0 || n == LocalNode || InFromId == 0) return 0;
  SenderNode = n;
  return 1;
}

void RefreshNodes() {
  // An empty table still counts as one node, this computer itself.
  NumNodes = NodeCount > 0 ? NodeCount : 1;
  // Only the host derives its node from the table. A client keeps the number the host's record
  // gave it.
  if (fSessionHost) LocalNode = GetLocalNode();
  MyIdentity.id = myIDs;
}

// Removes entries until only this computer's is left. As node 2 of 4 it removes entry 0 twice,
// which brings its own entry down to 0, and then entry 1 behind it.
void ReduceToLocalNode() {
  RefreshNodes();
  LocalNode = GetLocalNode();
  while (NumNodes > 1) {
    RemoveNodeAt(LocalNode == 0 ? 1 : 0);
    LocalNode = GetLocalNode();
    NumNodes -= 1;
  }
}

static void SetText(char* line, int32_t textId) {
  std::memset(line, 0, ChatLineBytes);
  const char* t = GetMessageText(textId);
  // The last byte of a chat line is its team, not text, so the text with its closing zero must fit
  // in the bytes before it. A team of -1 means none.
  std::snprintf(line, ChatLineBytes - 1, "%s", t ? t : "");
  line[ChatLineBytes - 1] = -1;
}

static void ResetChat() {
  std::memset(ChatLines, 0, sizeof ChatLines);
  for (auto& l : ChatLines) l[ChatLineBytes - 1] = -1;
  SetText(ChatLines[2], TXT_SETUP_WELCOME);
}

// Starts a fresh record from the current difficulty, level and random seed, with no team taken.
// Title and node names stay as they are.
void ResetSetupBlock() {
  CurrGame.Difficulty = int8_t(Difficulty);
  CurrGame.Level = int8_t(LevelNo);
  for (int t = 0; t < TEAM_COUNT; ++t) {
    CurrGame.IsComputer[t] = 0;
    CurrGame.TeamNode[t] = -1;
  }
  MyTeamChoice = -1;
  CurrGame.Seed = RndSeed;
  for (auto& n : NodeInfo) n.ReadyMask = 0;
  ResetChat();
}

// Scrolls the lines up by one and clears the caller's buffer, so anything that still needs the
// text has to copy it before this call.
void AddChatLine(char* line) {
  std::memmove(ChatLines[0], ChatLines[1], 3 * ChatLineBytes);
  std::memcpy(ChatLines[3], line, ChatLineBytes);
  std::memset(line, 0, ChatLineBytes);
}

// The announcement of a joining or leaving player to everyone, the host included.
static void Announce(const uint8_t* name, int32_t textId) {
  // The name is cut to its own size and closed here, because the bytes handed in need not hold a
  // zero within it.
  char n[NodeNameBytes];
  std::memcpy(n, name, sizeof n);
  n[sizeof n - 1] = 0;
  const char* t = GetMessageText(textId);
  std::memset(ChatInput, 0, sizeof ChatInput);
  std::snprintf(ChatInput, ChatLineBytes - 1, "%s%s", n, t ? t : "");
  ChatInput[ChatLineBytes - 1] = -1;
  // Copied for sending before AddChatLine clears ChatInput.
  std::memcpy(SetupOut.Data, ChatInput, ChatLineBytes);
  SendSetupToAll(SetupChat);
  AddChatLine(ChatInput);
}

// Takes the sender of the join in SetupIn into the game. The table is sorted by id, so a newcomer
// can land between players and push them up. With ids 3 and 9, a joining 5 becomes node 1 and the
// player with id 9 turns from node 1 into node 2; its name, identity and team must move along.
void AddNode() {
  RefreshNodes();
  if (NumNodes >= 4 || NodeCount >= 4) return;
  uint32_t id = InFromId;  // the transport's sender, never what the message claims
  AddNodeId(id);
  RefreshNodes();
  int32_t p = FindNodeId(id);
  if (p < 0) return;
  // Runs from the end down so that no entry is overwritten before it has been copied.
  for (int32_t i = 3; i > p; --i) {
    std::memcpy(CurrGame.NodeName[i], CurrGame.NodeName[i - 1], NodeNameBytes);
    NodeInfo[i].identity = NodeInfo[i - 1].identity;
  }
  // Teams of the moved nodes follow them; a free team holds -1, which is below p and stays.
  for (auto& v : CurrGame.TeamNode)
    if (v >= p && v < 4) v = int8_t(v + 1);
  std::memcpy(CurrGame.NodeName[p], SetupIn.Data, NodeNameBytes);
  CurrGame.NodeName[p][NodeNameBytes - 1] = 0;
  NodeInfo[p].identity = Identity{};
  NodeInfo[p].identity.id = id;
  Announce(SetupIn.Data, TXT_PLAYER_JOINED);
  fSetupChanged = 1;
}

// The reverse of AddNode: later nodes move down by one and their teams with them, while the
// leaver's team becomes free. SetupIn.Data must hold the leaver's name, as the announcement is
// made from it. The host's own node is refused.
void RemoveNode(int32_t n) {
  if (n == LocalNode || n < 0 || n >= 4) return;
  RefreshNodes();
  for (auto& v : CurrGame.TeamNode) {
    if (v == n)
      v = -1;
    else if (v > n && v < 4)
      v = int8_t(v - 1);
  }
  for (int32_t i = n; i < 3; ++i) {
    std::memcpy(CurrGame.NodeName[i], CurrGame.NodeName[i + 1], NodeNameBytes);
    NodeInfo[i].identity = NodeInfo[i + 1].identity;
  }
  std::memset(CurrGame.NodeName[3], 0, NodeNameBytes);
  NodeInfo[3].identity = Identity{};
  // Out of the table before the announcement, so the leaver is not among those it is sent to.
  RemoveNodeAt(n);
  RefreshNodes();
  Announce(SetupIn.Data, TXT_PLAYER_LEFT);
  fSetupChanged = 1;
}

// Applies only to a host in its session before play. Until the start a lost player is removed and
// the nodes close up; after it the numbers have to stay fixed.
void SetupPlayerGone(uint32_t id) {
  if (!fSessionHost || !fInSession || fBrowsing || fGameActive) return;
  RefreshNodes();
  const int32_t n = FindNodeId(id);
  if (n < 0 || n == LocalNode || id == 0) return;
  // Once started, every computer's node table holds it: it is let go in the game.
  if (fStartGame) {
    LetGoAtStart(n);
    return;
  }
  // Announced as a leave: the name is the one its node goes by.
  std::memset(SetupIn.Data, 0, sizeof SetupIn.Data);
  std::memcpy(SetupIn.Data, CurrGame.NodeName[n], NodeNameBytes);
  SetupIn.Data[NodeNameBytes - 1] = 0;
  RemoveNode(n);
}

// The host's record for the wire: byte 0 the node count, then the block.
static void PutSetupBlock(uint8_t* data) {
  // Together 1 + 67 = 68 bytes of the 93 in a payload; TakeSetupBlock reads the same layout.
  data[0] = uint8_t(int32_t(NumNodes));
  std::memcpy(data + 1, &CurrGame, sizeof CurrGame);
}

void PublishSetup() {
  RefreshNodes();
  PutSetupBlock(SetupOut.Data);
  PublishSessionDesc(0);
  SendSetupToAll(SetupState);
}

// ---------------------------------------------------------------------------
// Receiving

// Peer text reaches the font printer: every byte it has no glyph for becomes '?'.
static void CleanText(char* text, int32_t size) {
  // The end is closed first, so the loop stays inside the buffer even when the peer sent no zero.
  text[size - 1] = 0;
  for (int32_t i = 0; i < size - 1 && text[i]; ++i) {
    uint8_t c = uint8_t(text[i]);
    // Codes 32 to 175 are kept. With double-byte text the upper limit is lifted and only control
    // codes are replaced.
    if (c < 32 || (c > 175 && !fDoubleByteText)) text[i] = '?';
  }
}

// A chat line from a peer: its text closed, its team byte kept.
static void CleanChatLine(uint8_t* line) {
  char text[ChatLineBytes - 1];
  std::memcpy(text, line, sizeof text);
  CleanText(text, sizeof text);
  // Cleared before the text goes back, so that no bytes remain behind its end.
  std::memset(line, 0, ChatLineBytes - 1);
  std::memcpy(line, text, std::strlen(text));
  int8_t team = int8_t(line[ChatLineBytes - 1]);
  if (team < -1 || team >= TEAM_COUNT) line[ChatLineBytes - 1] = uint8_t(-1);
}

// A set-up record from the host, checked before it is taken: false when refused.
static bool TakeSetupBlock(const uint8_t* data, int32_t toNode) {
  // Works on a copy and assigns CurrGame only at the end, so a refused record changes nothing. The
  // node count must be 1 to 4 and toNode below it; level and difficulty must lie in their ranges.
  int32_t nodes = data[0];
  SetupBlock b;
  std::memcpy(&b, data + 1, sizeof b);
  if (nodes < 1 || nodes > 4 || toNode >= nodes || b.Level < 0 || b.Level > MaxLevelNo ||
      b.Difficulty < 0 || b.Difficulty > MaxDifficulty)
    return false;
  // A team given to a node outside the count becomes free instead of the whole record being
  // refused.
  for (auto& v : b.TeamNode)
    if (v < 0 || v >= nodes) v = -1;
  for (auto& c : b.IsComputer) c = c ? 1 : 0;
  CleanText(b.Title, sizeof b.Title);
  for (auto& n : b.NodeName) CleanText(n, sizeof n);
  CurrGame = b;
  return true;
}

// Turns a browsing computer into a client of the host whose record is in hand. From here on
// IsFromServer recognises that host by its id.
static void Accepted() {
  fBrowsing = 0;
  fInSession = 1;
  ServerIdentity = Identity{};
  ServerIdentity.id = InFromId;
  SetupTextFieldToCheatWords();
  MyTeamChoice = -1;
  ResetChat();
}

static void Drop() { SetupMessagesDropped += 1; }

void HandleSetupMessage(const uint8_t* payload, uint32_t fromId) {
  // Both must be set before the switch, since the checks and helpers below read them instead of
  // taking parameters.
  std::memcpy(&SetupIn, payload, sizeof SetupIn);
  InFromId = fromId;
  switch (SetupIn.SubKind) {
    case SetupChatOpen:
      if (!fBrowsing) return;
      CleanChatLine(SetupIn.Data);
      // This chat is for browsing computers, which have no team, so the team byte is forced to
      // none.
      SetupIn.Data[ChatLineBytes - 1] = uint8_t(-1);
      AddChatLine(reinterpret_cast<char*>(SetupIn.Data));
      return;
    case SetupJoin:
      // A repeated join from a player already in the table is ignored. Nobody joins once the start
      // has begun, because the ready masks count nodes by number and a newcomer could shift them.
      if (fSessionHost && !fBrowsing && !FindSenderNode() && !fStartGame && fromId != 0 &&
          fromId != myIDs) {
        // Cleaned before AddNode copies the name into the record and announces it.
        CleanText(reinterpret_cast<char*>(SetupIn.Data), NodeNameBytes);
        AddNode();
      }
      return;
    case SetupState: {
      if (fSessionHost) return;
      // In a session only the host's record counts; outside one, a session must at least have been
      // joined.
      if (fInSession && !IsFromServer()) return Drop();
      if (!fInSession && !fJoinedSession) return Drop();
      if (SetupIn.ToNode >= 4) return Drop();
      if (fBrowsing) {
        // Only the session this computer joined can accept it.
        NetTransport* t = CurrentNetTransport();
        if (!t || fromId == 0 || fromId != t->SessionHostId()) return Drop();
      }
      SetupBlock before = CurrGame;
      if (!TakeSetupBlock(SetupIn.Data, SetupIn.ToNode)) {
        CurrGame = before;
        return Drop();
      }
      // Has to come before the loop below, as it resets MyTeamChoice to -1.
      if (fBrowsing) Accepted();
      LastServerContact = InternalClock;
      // Taken from every accepted record, since a join or leave at the host can change this
      // computer's number.
      LocalNode = SetupIn.ToNode;
      for (int32_t t = 0; t < TEAM_COUNT; ++t)
        if (CurrGame.TeamNode[t] == LocalNode) MyTeamChoice = t;
      return;
    }
    case SetupChatToServer:
      if (!FindSenderNode()) return Drop();
      CleanChatLine(SetupIn.Data);
      // Copied before AddChatLine clears SetupIn.Data. The line goes to all clients, its writer
      // included, who sees it by that way.
      std::memcpy(SetupOut.Data, SetupIn.Data, ChatLineBytes);
      AddChatLine(reinterpret_cast<char*>(SetupIn.Data));
      SendSetupToAll(SetupChat);
      return;
    case SetupChat:
      if (!IsFromServer()) return Drop();
      CleanChatLine(SetupIn.Data);
      AddChatLine(reinterpret_cast<char*>(SetupIn.Data));
      return;
    case SetupLeave:
      if (fStartGame || !FindSenderNode()) return Drop();
      CleanText(reinterpret_cast<char*>(SetupIn.Data), NodeNameBytes);
      // Acknowledged while the player is still in the table; after RemoveNode the same number
      // could belong to the next player.
      SendSetupToNode(SetupLeaveAck, SenderNode);
      RemoveNode(SenderNode);
      return;
    case SetupLeaveAck:
    case SetupLeaveAck2:
      if (!IsFromServer()) return Drop();
      fInSession = 0;
      fBrowsing = 1;
      NetClose();
      return;
    case SetupClose: {
      // Only a session's own host may end it; the host itself ignores it.
      if (fSessionHost && !fBrowsing) return;
      bool fromHost = IsFromServer();
      // While browsing, IsFromServer is always 0. A computer that has joined but has no record yet
      // therefore compares the sender with the host of the opened session.
      if (!fromHost && fBrowsing) {
        NetTransport* t = CurrentNetTransport();
        fromHost = t && fromId != 0 && fromId == t->SessionHostId();
      }
      if (!fromHost) return Drop();
      Identity who{};
      who.id = fromId;
      ForgetSession(&who);
      NetClose();
      return;
    }
    case SetupTeamReq: {
      if (fStartGame || !FindSenderNode()) return Drop();
      int32_t t = SetupIn.Data[0];
      if (t < TEAM_GREEN || t > TEAM_YELLOW) return Drop();
      if (CurrGame.TeamNode[t] >= 0 && CurrGame.TeamNode[t] <= 4) return;  // taken
      // A player holds one team at a time. The old one is released only after the wanted one
      // proved free, so a failed request loses nothing.
      for (auto& v : CurrGame.TeamNode)
        if (v == SenderNode) v = -1;
      CurrGame.TeamNode[t] = int8_t(SenderNode);
      CurrGame.IsComputer[t] = 0;
      fSetupChanged = 1;
      return;
    }
    case SetupNodeInfo: {
      if (!IsFromServer()) return Drop();
      // Must be exactly one of 1, 2, 4 or 8, the bit of the node described. A value of 6 is
      // refused because 6 & 5 leaves 4.
      uint32_t bit = SetupIn.Data[20];
      if (bit == 0 || (bit & (bit - 1)) || bit > 8) return Drop();
      // A client learns from this message that the start has begun.
      fStartGame = 1;
      int32_t me = LocalNode >= 0 && LocalNode < 4 ? int32_t(LocalNode) : 0;
      // A client gathers in its own mask the nodes whose ids it holds, so a repeated message does
      // nothing more.
      if (!(NodeInfo[me].ReadyMask & bit)) {
        Identity who;
        std::memcpy(&who, SetupIn.Data, sizeof who);
        if (who.id == 0 || who.id == FreeNodeId) return Drop();
        // An id already in the table is not added twice, which would spoil the count and the
        // numbering.
        if (FindNodeId(who.id) < 0) AddNodeId(who.id);
        RefreshNodes();
        NodeInfo[me].ReadyMask |= bit;
      }
      return;
    }
    case SetupReady:
      // Asked first because a computer let go stays in the node table, so FindSenderNode would
      // still accept it.
      if (AnswerLetGo(fromId)) return;
      if (!FindSenderNode()) return Drop();
      // Bits are only added, so a late, older report cannot take back what a newer one said.
      NodeInfo[SenderNode].ReadyMask |= SetupIn.Data[0] & 0xf;
      return;
    case SetupGo:
      if (!IsFromServer()) return Drop();
      // The final record comes with it, so no client starts from a stale one.
      if (!TakeSetupBlock(SetupIn.Data, LocalNode)) return Drop();
      for (int32_t t = 0; t < TEAM_COUNT; ++t) {
        if (CurrGame.TeamNode[t] == LocalNode) MyTeamChoice = t;
      }
      // Set last, once the final record and the team choice are in place.
      fGoReceived = 1;
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------------------
// Start handshake

HandshakeClock Handshake;
// Bit n stands for node n. Such a node keeps its table entry, so the other numbers and masks stay
// valid.
uint32_t NodesLostAtStart = 0;
int32_t StartFailText = 0;
// Host: the player ids of the computers let go at the start.
static uint32_t LetGoIds[4];

// Node n is let go: its player is told at once, and again whenever it asks.
static void LetGoAtStart(int32_t n) {
  // A second call for the same node does nothing.
  if (n < 0 || n >= 4 || (NodesLostAtStart >> n & 1)) return;
  NodesLostAtStart |= 1u << n;
  LetGoIds[n] = NodeTable[n];
  SendSetupToNode(SetupClose, n);
}

// A computer let go at the start that still asks for its Go is told its session has ended.
static bool AnswerLetGo(uint32_t fromId) {
  // Unused entries of LetGoIds are 0, so an id of 0 would match one of them.
  if (!fSessionHost || !fStartGame || fromId == 0 || fromId == FreeNodeId) return false;
  for (uint32_t id : LetGoIds)
    if (id == fromId) {
      Identity who{};
      who.id = fromId;
      SendSetupToSession(SetupClose, &who);
      return true;
    }
  return false;
}

void AnswerSetupInPlay(const uint8_t* payload, uint32_t fromId) {
  // A local copy, so SetupIn is left alone during play. Only a computer still reporting ready gets
  // an answer here.
  SetupMsg in;
  std::memcpy(&in, payload, sizeof in);
  if (in.SubKind == SetupReady) AnswerLetGo(fromId);
}

// A client's start fails: the player is told why, and the session is left.
static int32_t ClientStartFails(int32_t text) {
  fStartGame = 0;
  StartFailText = text;
  fInSession = 0;
  fBrowsing = 1;
  NetClose();
  return -1;
}
// Sweeps of SetupGo after every client was complete, so that one lost Go strands nobody.
constexpr int32_t GoRepeats = 10;
// Serves both sides: how long the host waits for its clients, and how long a client waits for its
// Go.
constexpr int32_t HandshakeTicks = 600;

void HandshakeBegin() {
  Handshake.start = InternalClock;
  Handshake.lastSweep = InternalClock;
  Handshake.extraSweeps = 0;
  // A Go left from an earlier start must not count for this one.
  fGoReceived = 0;
  if (fSessionHost) {
    NodesLostAtStart = 0;
    for (uint32_t& id : LetGoIds) id = 0;
    // Published as closed, and the masks are emptied so that every client has to report anew.
    PublishSessionDesc(1);
    for (auto& n : NodeInfo) n.ReadyMask = 0;
  } else {
    int32_t me = LocalNode >= 0 && LocalNode < 4 ? int32_t(LocalNode) : 0;
    // A client starts with its own bit, because the host never describes a node to itself.
    NodeInfo[me].ReadyMask |= 1u << me;
  }
}

// One round of sending, repeated until the reports show that it arrived. With three nodes full is
// 7: client 1 begins with 2 and is sent nodes 0 and 2 until it reports 7, after which each round
// sends it SetupGo. Returns 1 when no remaining client is incomplete.
static int32_t HostSweep() {
  RefreshNodes();
  uint32_t full = (1u << NumNodes) - 1;
  bool complete = true;
  for (int32_t i = 0; i < NumNodes; ++i) {
    if (i == LocalNode || (NodesLostAtStart >> i & 1)) continue;
    if (NodeInfo[i].ReadyMask == full) {
      PutSetupBlock(SetupOut.Data);
      SendSetupToNode(SetupGo, i);
      continue;
    }
    complete = false;
    for (int32_t j = 0; j < NumNodes; ++j) {
      // Only what the client has not reported is sent, so a lost message is made up for in the
      // next round. Nodes let go are still described, since full counts them too.
      if (j == i || (NodeInfo[i].ReadyMask & (1u << j))) continue;
      Identity who = NodeInfo[j].identity;
      if (j == LocalNode) who = MyIdentity;
      // The table's id is the one the client will add to its own table.
      who.id = NodeTable[j];
      std::memcpy(SetupOut.Data, &who, sizeof who);
      SetupOut.Data[20] = uint8_t(1u << j);
      SendSetupToNode(SetupNodeInfo, i);
    }
  }
  return complete ? 1 : 0;
}

int32_t HandshakeStep() {
  // Messages come first, so the decisions below see the newest masks, Go and closing.
  ReceiveNetMessages();
  int32_t now = InternalClock;
  if (fSessionHost) {
    RefreshNodes();
    // With three nodes and the host as node 0, full is 7 and clients is 6. A host alone has
    // clients 0, which keeps it out of the branch for a game that lost every client.
    const uint32_t full = (1u << NumNodes) - 1, clients = full & ~(1u << LocalNode);
    // Clients not in by the time limit are let go: the game starts with the others.
    if (Handshake.extraSweeps == 0 && now - Handshake.start > HandshakeTicks)
      for (int32_t i = 0; i < NumNodes; ++i)
        if (i != LocalNode && NodeInfo[i].ReadyMask != full) LetGoAtStart(i);
    // With every client gone there is no game.
    if (clients && (NodesLostAtStart & clients) == clients) {
      PublishSessionDesc(1);
      // Sent while the session is still open; NetClose comes last.
      BroadcastSetup(SetupClose);
      ForgetSession(&MyIdentity);
      fStartGame = 0;
      NetClose();
      return -1;
    }
    if (now - Handshake.lastSweep > 2) {
      Handshake.lastSweep = now;
      // HostSweep runs first in the condition, so every round sends. After the first complete
      // round the count goes on whatever later rounds return, and the tenth lets the host start.
      if (HostSweep() || Handshake.extraSweeps > 0) {
        if (++Handshake.extraSweeps >= GoRepeats) return 1;
      }
    }
    return 0;
  }
  // Tested before the failures below, so a client that has its Go starts even if the session has
  // ended since.
  if (fGoReceived) return 1;
  // The host ended this computer's session (it let it go), or the session lost its host.
  if (!fInSession) return ClientStartFails(TXT_SETUP_LEFT_OUT);
  NetTransport* link = CurrentNetTransport();
  if (link && link->SessionHostId() == 0) return ClientStartFails(TXT_SETUP_HOST_GONE);
  if (now - Handshake.lastSweep > 2) {
    Handshake.lastSweep = now;
    int32_t me = LocalNode >= 0 && LocalNode < 4 ? int32_t(LocalNode) : 0;
    // Reported again every few ticks until the Go arrives, so a lost report is replaced by the
    // next one.
    SetupOut.Data[0] = uint8_t(NodeInfo[me].ReadyMask & 0xff);
    SendSetupToServer(SetupReady);
  }
  // No Go and no word from the host in all that time: it is gone.
  if (now - Handshake.start > HandshakeTicks) return ClientStartFails(TXT_SETUP_HOST_GONE);
  return 0;
}
