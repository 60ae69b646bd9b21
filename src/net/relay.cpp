#include "net/relay.h"

#include <cstring>

#include "net/command_checks.h"
#include "net/command_rings.h"
#include "net/direct_play.h"
#include "net/do_commands.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/setup_block.h"
#include "net/setup_messages.h"
#include "net/transport.h"
#include "platform/clock.h"
#include "world/world_state.h"

int32_t MessSent, MessRcd, MessChk, MessDropped;

static NetTransport* Transport = nullptr;
void SetNetTransport(NetTransport* transport) { Transport = transport; }
NetTransport* CurrentNetTransport() { return Transport; }

// Sends the words [SendStart, end) of a ring on a channel, at most MaxRunWords of them.
static void SendRun(int32_t node, uint16_t kind, int chRec, int ringRec, int statRec,
                    bool advance) {
  NetTeamRecord& ch = NetTeam[chRec];
  uint32_t end = NetTeam[ringRec].E;
  uint32_t start = ch.SendStart;
  uint32_t n = int32_t(end - start) > 0 ? end - start : 0;
  if (n > MaxRunWords) n = MaxRunWords;

  uint8_t msg[sizeof(NetMsgHeader) + 2 * MaxRunWords];
  NetMsgHeader h{uint32_t(int32_t(NextSync)), kind, uint16_t(2 * n), uint16_t(int32_t(MyTeam)),
                 start, end, ch.Req};
  ch.Req = -1;
  uint16_t* ring = RingOf(ringRec);
  uint32_t at = RingIndex(start);
  if (at + n > RingWords)  // the run wraps: its tail goes into the spill area
    std::memcpy(ring + RingWords, ring, 2 * (at + n - RingWords));
  std::memcpy(msg, &h, sizeof h);
  std::memcpy(msg + sizeof h, ring + at, 2 * n);

  ch.SendStart = ch.SendPos;
  ch.SendPos = advance ? start + n : start;
  NetTeamRecord& st = NetTeam[statRec];
  st.SS = start;
  st.SE = start + n;
  st.SL = n;

  int32_t result = Transport ? Transport->SendTo(node, msg, sizeof h + 2 * n) : -1;
  MessSent += 1;
  if (result != 0) {
    ch.snd += 1;
    ch.res = result;
  }
}

void ClientSendRun() {
  std::lock_guard guard(NetRingLock());
  int32_t team = MyTeam;
  SendRun(ServerNode, XFER_TOSERVER, ServerTeam, team, team, true);
}

void SendChangeReport(int32_t node, uint32_t pos) {
  NetMsgHeader h{uint32_t(int32_t(NextSync)), XFER_TOSERVER, 0, uint16_t(int32_t(MyTeam)), 0, 0,
                 int32_t(pos)};
  uint8_t msg[sizeof h];
  std::memcpy(msg, &h, sizeof h);
  int32_t result = Transport ? Transport->SendTo(node, msg, sizeof msg) : -1;
  MessSent += 1;
  if (result != 0) {
    NetTeamRecord& ch = NetTeam[ServerTeam];
    ch.snd += 1;
    ch.res = result;
  }
}

void SendHandoverMessage(int32_t node, const uint8_t* msg, uint32_t size) {
  int32_t result = Transport ? Transport->SendTo(node, msg, size) : -1;
  MessSent += 1;
  if (result != 0) {
    NetTeamRecord& ch = NetTeam[ServerTeam];
    ch.snd += 1;
    ch.res = result;
  }
}

void ServerBroadcast() {
  if (!IsServer() || !fGameActive || NumNodes <= 1 || LostServer >= 0) return;
  // The old server goes on sending its stream until it switches; the new one
  // starts once queuing is open again.
  if (NewServer >= 0 && NewServerStage != 0) return;
  std::lock_guard guard(NetRingLock());
  for (int t = 1; t < NumNetTeams; ++t) {
    int32_t node = NetTeam[t].Node;
    if (node < 0 || node == LocalNode) continue;
    // A computer gone (or let go at the start) is sent nothing: a let-go one
    // still waiting would take the stream for its Go.
    if (GoneTeams & (1 << t)) continue;
    // More words than a message holds go in more messages, a few a period:
    // under load the stream slows down instead of falling behind for good.
    const int32_t req = NetTeam[t].Req;  // every message of the period asks for it
    for (int i = 0; i < BroadcastRunsPerPeriod; ++i) {
      NetTeam[t].Req = req;
      SendRun(node, XFER_FROMSERVER, t, 0, t, fAllTeamsReady != 0);
      if (int32_t(NetTeam[0].E - NetTeam[t].SendPos) <= 0 || !fAllTeamsReady) break;
    }
  }
}

// A request to send again from p is honoured only while those words are still in the ring.
static bool ResendInRange(int ringRec, int32_t p) {
  const NetTeamRecord& r = NetTeam[ringRec];
  int64_t lowest = int64_t(r.W) - int64_t(RingWords);
  return p >= 0 && p >= lowest && uint32_t(p) <= r.E;
}

// The end of the whole commands received from pos on. The master stream is
// taken as far as its commands are whole: under load the server has more
// words for a client than one message holds, and a client that waited for
// a run's end would wait for ever.
static uint32_t WholeCommandsEnd(int rec, uint32_t pos, uint32_t end) {
  const uint16_t* ring = RingOf(rec);
  while (pos != end) {
    int32_t len = CommandLengthAt(ring, pos, end);
    if (len <= 0) break;  // incomplete, or no command: the rest waits for the whole run
    pos += uint32_t(len);
  }
  return pos;
}

// Takes a run into ring rec; the link's state is in record ch. True when the run is complete.
static bool ReceiveRun(int rec, int ch, int ringSentFrom, const NetMsgHeader& h,
                       const uint16_t* payload) {
  NetTeamRecord& c = NetTeam[rec];
  NetTeamRecord& link = NetTeam[ch];
  uint32_t n = h.bytes / 2;
  c.RS = h.first;
  c.RE = h.first + n;
  c.RL = n;

  if (h.resend >= 0) {
    if (ResendInRange(ringSentFrom, h.resend)) {
      link.SendPos = link.SendStart = uint32_t(h.resend);
      link.rqs += 1;
    } else if (IsServer()) {
      PostDepartedTeam(ch);  // the client wants words that are gone: the link is lost
    }
  }

  uint32_t r = c.RecvPos;
  if (int32_t(h.first - r) > 0) {  // words are missing
    link.Req = int32_t(r);
    link.rsn += 1;
    return false;
  }
  uint32_t skip = r - h.first;
  if (skip >= n) return false;
  uint32_t fresh = n - skip;
  if (c.RecvPos + fresh - c.R > RingWords) {  // no room: ask again later
    link.Req = int32_t(r);
    return false;
  }
  uint16_t* ring = RingOf(rec);
  for (uint32_t i = 0; i < fresh; ++i) ring[RingIndex(r + i)] = payload[skip + i];
  c.RecvPos = r + fresh;
  return c.RecvPos == h.end;
}

static void HandleFromServer(const NetMsgHeader& h, const uint16_t* payload, int32_t from) {
  NetTeam[0].cnt += 1;
  if (IsServer() || from != ServerNode) {
    MessDropped += 1;
    return;
  }
  if (LostServer >= 0) LostServer = -1;  // the new server's stream: the handover is over here
  if (int32_t(h.NextSync) > NextSync) fSkippedSync = 1;
  if (int32_t(h.end - uint32_t(int32_t(ServerStreamEnd))) > 0) ServerStreamEnd = int32_t(h.end);
  NetTeamRecord& m = NetTeam[0];
  const uint32_t end = ReceiveRun(0, ServerTeam, MyTeam, h, payload) ? m.RecvPos : WholeCommandsEnd(0, m.E, m.RecvPos);
  if (end == m.E) return;
  // Checked as the server checks a client's: whole commands of the table.
  if (!RunIsWellFormed(RingOf(0), m.E, end, true)) {
    MessDropped += 1;
    m.RecvPos = m.E;
    NetTeam[ServerTeam].Req = int32_t(m.E);
    return;
  }
  m.E = end;
}

static void HandleToServer(const NetMsgHeader& h, const uint16_t* payload, int32_t from) {
  uint32_t t = h.team;
  if (!GangInRange(t) || !IsServer() || NetTeam[t].Node < 0 || NetTeam[t].Node != from ||
      int32_t(t) == MyTeam) {
    MessDropped += 1;
    return;
  }
  NetTeamRecord& c = NetTeam[t];
  c.cnt += 1;
  NoteChangeReport(int32_t(t), h.resend);
  if (!ReceiveRun(int(t), int(t), 0, h, payload)) return;
  c.E = c.RecvPos;
  // Not whole, well-formed commands, or commands for another team: dropped.
  if (!RunIsWellFormed(RingOf(int(t)), c.R, c.E) || !RunActsForTeam(RingOf(int(t)), c.R, c.E, t, from == ChangeOldServer)) {
    MessDropped += 1;
    c.R = c.E;
  } else if (!CopyRunToMaster(int(t))) {
    // No room in the master stream (or a server change holds it): the run is
    // taken back and asked for again, so no word of it is lost.
    c.RecvPos = c.E = c.R;
    c.Req = int32_t(c.R);
  }
  fNetworkBusy = 0;
}

static void HandleHandover(const NetMsgHeader& h, const uint16_t* payload, int32_t from) {
  if (LostServer < 0) return;  // none here (yet): the sender asks again
  if (IsServer()) {
    uint32_t t = h.team;
    if (!GangInRange(t) || NetTeam[t].Node != from || from == LocalNode || h.resend != -1) {
      MessDropped += 1;
      return;
    }
    TakeHandoverReport(int32_t(t), h.first, h.end, payload, h.bytes / 2);
  } else {
    if (from != ServerNode || h.bytes != 0) {
      MessDropped += 1;
      return;
    }
    HandoverEnd = h.resend;
  }
}

void ReceiveNetMessages() {
  MessChk += 1;
  if (!Transport) return;
  NetSystemMessages();
  alignas(4) uint8_t buf[ReceiveSlotBytes];
  for (;;) {
    int32_t from = -1;
    int32_t size = Transport->Receive(buf, sizeof buf, &from);
    if (size < 0) break;
    if (size < int32_t(sizeof(NetMsgHeader)) || size > int32_t(sizeof buf)) {
      MessDropped += 1;
      continue;
    }
    NetMsgHeader h;
    std::memcpy(&h, buf, sizeof h);
    MessRcd += 1;
    const uint8_t* payload = buf + sizeof h;
    if (h.kind == XFER_SETUP) {
      if (size == int32_t(sizeof h + SetupPayloadBytes) && h.bytes == SetupPayloadBytes) {
        if (!fGameActive)
          HandleSetupMessage(payload, Transport->LastSenderId());
        else
          AnswerSetupInPlay(payload, Transport->LastSenderId());
      }
      continue;
    }
    if (h.kind != XFER_FROMSERVER && h.kind != XFER_TOSERVER && h.kind != XFER_HANDOVER) continue;
    if (!fGameActive) {
      // A client still waiting for its Go whose host already plays: the stream counts as Go.
      if (h.kind == XFER_FROMSERVER && fStartGame && !fSessionHost && ServerIdentity.id != 0 &&
          Transport->LastSenderId() == ServerIdentity.id)
        fGoReceived = 1;
      continue;
    }
    if ((h.bytes & 1) || h.bytes > 2 * MaxRunWords || int32_t(sizeof h + h.bytes) > size ||
        int64_t(h.end) - int64_t(h.first) < int64_t(h.bytes / 2)) {
      MessDropped += 1;
      continue;
    }
    uint16_t words[MaxRunWords];
    std::memcpy(words, payload, h.bytes);
    std::lock_guard guard(NetRingLock());
    if (h.kind == XFER_HANDOVER)
      HandleHandover(h, words, from);
    else if (h.kind == XFER_FROMSERVER)
      HandleFromServer(h, words, from);
    else
      HandleToServer(h, words, from);
  }
}
