// The five command channels: record 0 is the master stream, records 1 to 4
// carry each team's own command ring and its network link.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/arena.h"

constexpr uint32_t RingWords = 2048;                   // words a ring holds
constexpr uint32_t RingSpillWords = 245;               // lets a run that wraps be one block
// Words and bytes of a ring buffer; command channels.
constexpr uint32_t RingBufferWords = RingWords + RingSpillWords;
constexpr uint32_t RingBufferBytes = RingBufferWords * 2;  // 4586
constexpr int NumNetTeams = 5;

#pragma pack(push, 1)
// One command channel: its ring, read, write and send positions, and counters.
struct NetTeamRecord {
  int32_t Node;         // node table index of the computer playing this team; -1 none
  int32_t PulloutTime;  // InternalClock after which the server removes the node; 0 none
  int32_t Ready;        // 1 once this team's SignalReady has run
  uint32_t R;           // read position
  uint32_t W;           // write position
  uint32_t E;           // committed end: words before it are whole commands
  uint32_t Ring;        // arena reference of the ring buffer (RingBufferWords words)
  uint32_t SendPos;     // end of the last run sent on this channel
  uint32_t SendStart;   // end of the run before that; the next run starts here
  uint32_t RecvPos;     // words received without a gap
  int32_t Req;          // position to ask the other side for again; -1 none
  char Name[9];         // player of this team
  uint32_t RS, RE, RL;  // last run received: first, end, word count
  uint32_t SS, SE, SL;  // last run sent
  int32_t cnt;          // command messages received on this channel
  uint32_t FirstRnd;    // RndSeed at the start of the game (MyTeam only)
  int32_t rsn;          // gaps found (resend requests raised)
  int32_t rqs;          // resend requests obeyed
  int32_t snd;          // failed sends
  int32_t res;          // result of the last failed send
  int32_t OvflR;        // messages dropped by a full received-message ring
  int32_t ErrRecv;      // receive errors
  int32_t CntTried;     // receive attempts
  int32_t CntRead;      // messages read by the receive thread
  int32_t Taken;        // messages taken from the received-message ring
  int32_t Recurse;      // network ticks that found the previous one running
};
#pragma pack(pop)

static_assert(sizeof(NetTeamRecord) == 125);
static_assert(offsetof(NetTeamRecord, R) == 12 && offsetof(NetTeamRecord, E) == 20);
static_assert(offsetof(NetTeamRecord, Ring) == 24 && offsetof(NetTeamRecord, SendPos) == 28);
static_assert(offsetof(NetTeamRecord, Req) == 40 && offsetof(NetTeamRecord, Name) == 44);
static_assert(offsetof(NetTeamRecord, RS) == 53 && offsetof(NetTeamRecord, SL) == 73);
static_assert(offsetof(NetTeamRecord, cnt) == 77 && offsetof(NetTeamRecord, FirstRnd) == 81);
static_assert(offsetof(NetTeamRecord, OvflR) == 101 && offsetof(NetTeamRecord, Recurse) == 121);

// The master stream (0) and the teams' channels (1 .. 4).
extern NetTeamRecord NetTeam[NumNetTeams];

// The field is read as a plain word: a reference object at an odd offset of a
// packed record could not be used in place.
inline uint16_t* RingOf(int rec) {
  uint32_t off = NetTeam[rec].Ring;
  return off ? reinterpret_cast<uint16_t*>(ArenaBase + off) : nullptr;
}
inline uint32_t RingRefOf(uint16_t* ring) { return Ref<uint16_t>(ring).off; }
inline uint32_t RingIndex(uint32_t pos) { return pos & (RingWords - 1); }
