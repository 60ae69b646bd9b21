// The messages computers exchange before a network game: one computer hosts
// a session, others join it, players choose teams and chat, and a start
// handshake makes every computer hold the same node table. Every message is
// one XFER_SETUP of 115 bytes, sent unguaranteed and repeated where loss matters.
#pragma once
#include <cstddef>
#include <cstdint>

#include "net/setup_block.h"
#include "ui/text_ids.h"  // the texts the set-up messages use

#pragma pack(push, 1)
// A computer in a session: a 16-byte id part and its player id.
struct Identity {
  uint8_t guid[16];
  uint32_t id;
};
// The 93 bytes behind the message header.
struct SetupMsg {
  uint32_t SubKind;
  Identity Sender;
  uint8_t ToNode;  // the addressee's node; 0xff to the server or to all
  uint8_t Data[68];
};
#pragma pack(pop)
static_assert(sizeof(Identity) == 20 && sizeof(SetupMsg) == 93 && offsetof(SetupMsg, Data) == 25);

// What a set-up message is.
enum SetupSubKind : uint32_t {
  SetupChatOpen = 1234,      // browsing computer to its open session: chat line
  SetupJoin = 1236,          // browsing computer to a session: its player name
  SetupState = 1237,         // host to every node: node count and the set-up record
  SetupChatToServer = 1238,  // client to host: chat line
  SetupChat = 1239,          // host to every node: chat line
  SetupLeave = 1240,         // client to host: its player name
  SetupLeaveAck = 1241,      // host to the leaving client
  SetupClose = 1242,         // host to every player: the session ends
  SetupLeaveAck2 = 1243,     // never sent; handled as SetupLeaveAck
  SetupTeamReq = 1244,       // client to host: the team it asks for
  SetupNodeInfo = 1245,      // host to a client: a node's identity and bit
  SetupReady = 1246,         // client to host: the nodes it knows
  SetupGo = 1247,            // host to a client: start (carries the final set-up record)
};


constexpr int32_t ChatLineBytes = 41;  // text of at most 39 characters, NUL, team byte
// A player name's bytes; the last mission and difficulty a set-up may name.
constexpr int32_t NodeNameBytes = 9;
constexpr int32_t MaxLevelNo = 53;
constexpr int32_t MaxDifficulty = 2;

// Set-up state of this computer.
extern int32_t fSessionHost;    // this computer hosts the session (also a local game)
extern int32_t fInSession;      // the host, or a client the host has accepted
extern int32_t fBrowsing;       // looking at the list of games, in no session
extern int32_t fJoinedSession;  // has opened another computer's session
extern int32_t fStartGame;      // the set-up screen ends by starting the game
extern int32_t fGoReceived;     // a client has received SetupGo
extern int32_t fSetupChanged;   // the host publishes at the next pass
extern int32_t MyTeamChoice;    // team chosen here; -1 none
extern Identity ServerIdentity; // the host's identity
extern Identity MyIdentity;     // 16 zero bytes and myIDs
extern int32_t LastServerContact;  // InternalClock of the last SetupState
extern int32_t SenderNode;      // node of the sender of the message in hand
struct NodeInfoRecord {
  uint32_t ReadyMask;  // bit j: this node knows node j's player id
  Identity identity;
};
extern NodeInfoRecord NodeInfo[4];
extern char ChatLines[4][ChatLineBytes];  // oldest first
extern char ChatInput[ChatLineBytes];     // the line being typed
extern SetupMsg SetupOut;                 // filled by the senders' callers
extern SetupMsg SetupIn;                  // the message being handled
extern int32_t SetupMessagesDropped;      // set-up messages refused as malformed or unauthorised
// This build's fingerprint: sessions of other builds are not listed.
extern const uint32_t BuildFingerprint;

// Senders: each fills the header and SetupOut's kind and sender (Data is the caller's).
void SendSetupToAll(uint32_t subKind);
int32_t SendSetupToNode(uint32_t subKind, int32_t node);
int32_t SendSetupToServer(uint32_t subKind);
int32_t BroadcastSetup(uint32_t subKind);
int32_t SendSetupToSession(uint32_t subKind, const Identity* to);

// 1 when this computer is a client and the message in hand came from its host.
int32_t IsFromServer();
// 1 when this computer hosts, and the sender of the message in hand is a node (SenderNode).
int32_t FindSenderNode();
// NumNodes from the node table; the host's LocalNode; MyIdentity's id.
void RefreshNodes();
// Leaves only this computer in the node table.
void ReduceToLocalNode();
// The set-up record and state of a new set-up.
void ResetSetupBlock();
// Host: takes the computer whose SetupJoin is in hand into the session.
void AddNode();
// Host: lets node n go.
void RemoveNode(int32_t n);
// Host on the set-up screen: the node of a player the session found gone
// (its computer vanished) is let go as if it had left; during the start
// handshake it is noted in NodesLostAtStart.
void SetupPlayerGone(uint32_t id);
// Moves the chat history up and puts the line last; the given line is cleared.
void AddChatLine(char* line);
// Host: sends the set-up record to every node and renews the session's description.
void PublishSetup();

// Start handshake, one step per screen pass after HandshakeBegin: 0 running,
// 1 done, -1 failed.
void HandshakeBegin();
// When the handshake began, the last sweep or report, and the sweeps of SetupGo made.
struct HandshakeClock {
  int32_t start, lastSweep, extraSweeps;
};
extern HandshakeClock Handshake;
// Host: the nodes (bit n, node n) let go during the start handshake, whose
// computers went away or never came in; the game starts without them and
// lets their teams go as it does for a computer that leaves.
extern uint32_t NodesLostAtStart;
// One step of the start handshake: 0 running, 1 done, -1 failed.
int32_t HandshakeStep();
// A client whose start failed: the text that tells its player why (the host
// let it go, or the host is gone); 0 none. The set-up screen shows it.
extern int32_t StartFailText;
// Host in play: a set-up message in hand from a computer let go at the start
// (still waiting for its Go) is answered with the end of its session.
void AnswerSetupInPlay(const uint8_t* payload, uint32_t fromId);
