// Command words between the computers of a game: each client sends its own
// runs to the server, the server merges them into the master stream and sends
// the master stream to every client. Every run is sent twice; a receiver that
// finds a gap asks for the words again.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The header of every message between the computers of a game.
struct NetMsgHeader {
  uint32_t NextSync;
  uint16_t kind;
  uint16_t bytes;  // payload length
  uint16_t team;   // sender's team (XFER_SETUP: its node)
  uint32_t first;  // stream position of the first payload word
  uint32_t end;    // the sender's committed end of that stream
  int32_t resend;  // position the sender wants words again from; -1 none
};
#pragma pack(pop)
static_assert(sizeof(NetMsgHeader) == 22 && offsetof(NetMsgHeader, resend) == 18);

// Message kinds: set-up, the master stream from the server, a client's run.
constexpr uint16_t XFER_SETUP = 9611;
constexpr uint16_t XFER_FROMSERVER = 9612;
constexpr uint16_t XFER_TOSERVER = 9613;
// A handover after the server was lost: a client's report of the old master
// stream (its end, and words asked for), or the new server's request (resend).
constexpr uint16_t XFER_HANDOVER = 9614;
// Words a run carries; a set-up payload's bytes; a received message's slot.
constexpr uint32_t MaxRunWords = 245;
constexpr uint32_t SetupPayloadBytes = 93;
constexpr uint32_t ReceiveSlotBytes = 534;
// Messages the server sends a client at most in one period when it has more words than one holds.
constexpr int BroadcastRunsPerPeriod = 4;

// Messages sent, received and checked.
extern int32_t MessSent, MessRcd, MessChk;
extern int32_t MessDropped;  // messages refused as malformed or from the wrong sender

// A client's SendCommands: one XFER_TOSERVER with the unsent words of its ring (lock held).
void ClientSendRun();
// Server, once per synchronisation period: the master stream to every client (lock held).
void ServerBroadcast();
// A client's report to the old server during a server change: a message with
// no words that asks for the old stream from pos (lock held).
void SendChangeReport(int32_t node, uint32_t pos);
// Sends a handover message to a node.
void SendHandoverMessage(int32_t node, const uint8_t* msg, uint32_t size);
// Takes and handles every message that has arrived (lock held during a game).
void ReceiveNetMessages();
