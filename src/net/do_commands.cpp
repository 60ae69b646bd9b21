#include "net/do_commands.h"

#include <cstring>

#include "media/sound.h"
#include "net/command_checks.h"
#include "net/command_log.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "platform/errors.h"
#include "platform/mode_stack.h"
#include "ui/game_messages.h"
#include "ui/text_ids.h"
#include "world/house.h"
#include "world/oppn.h"
#include "ui/input.h"
#include "ui/ui_state.h"
#include "world/world_state.h"

char* TalkBuffer = nullptr;
uint32_t TalkWritePos = 0;
int32_t fIgnoreComplaints = 0;
int32_t CommandsRefused = 0;
int32_t CommandOrigin = 0;
int32_t CommandsForeign = 0;

// ---------------------------------------------------------------------------
// Command lengths

int32_t CommandLengthAt(const uint16_t* ring, uint32_t pos, uint32_t end) {
  uint32_t avail = end - pos;
  if (avail == 0 || avail > RingWords) return 0;
  auto at = [&](uint32_t i) { return ring[RingIndex(pos + i)]; };
  const CommandDef* def = FindCommandDef(at(0));
  if (!def || !def->run) return -1;
  uint32_t len = 0;
  switch (def->rule) {
    case LengthRule::Fixed: len = uint32_t(def->length); break;
    case LengthRule::Plot: len = 18; break;  // team and the 16 plot fields
    case LengthRule::Text:
      if (avail < 4) return 0;
      len = 4 + (uint32_t(at(3)) + 1) / 2;
      break;
    case LengthRule::CountedPairs:
      if (avail < 4) return 0;
      len = 4 + 2 * uint32_t(at(3));
      break;
    case LengthRule::PersonList: {
      uint32_t i = def->head;
      for (;;) {  // pairs (id, index) closed by an id word 0
        if (i >= avail) return 0;
        if (at(i) == 0) break;
        i += 2;
      }
      len = i + 1;
      break;
    }
  }
  return len <= avail ? int32_t(len) : 0;
}

bool RunIsWellFormed(const uint16_t* ring, uint32_t pos, uint32_t end, bool fromServer) {
  while (pos != end) {
    int32_t len = CommandLengthAt(ring, pos, end);
    if (len <= 0) return false;
    const CommandDef* def = FindCommandDef(ring[RingIndex(pos)]);
    // Markers come from the server alone.
    if ((def->code == cmdAdvanceSync || def->code == cmdRunFrom) && !fromServer) return false;
    if (def->rule == LengthRule::Text) {
      uint16_t n = ring[RingIndex(pos + 3)];
      if (n == 0 || n > MaxTextBytes) return false;
    }
    pos += uint32_t(len);
  }
  return true;
}

bool RunActsForTeam(const uint16_t* ring, uint32_t pos, uint32_t end, uint32_t team, bool oldServer) {
  while (pos != end) {
    int32_t len = CommandLengthAt(ring, pos, end);
    if (len <= 0) return false;
    const uint16_t code = ring[RingIndex(pos)];
    const CommandDef* def = FindCommandDef(code);
    if (code == cmdConfirmPullout || code == cmdKillNode) return false;
    const bool departure = code == cmdEndGameForPlayer && len >= 3 && ring[RingIndex(pos + 2)] == ReasonComputerLeft;
    if (departure && !oldServer) return false;
    // The commands whose first operand is the team that acts (a chat line's sender).
    for (const OperandCheck& k : def->checks) {
      if (departure) break;
      if (k.kind == CheckKind::None) break;
      if (k.kind == CheckKind::Team && k.word == 1 && len > 1 && ring[RingIndex(pos + 1)] != team) return false;
    }
    pos += uint32_t(len);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Talk buffer

uint32_t TalkBufferStore(const char* text, uint32_t n) {
  if (n > MaxTextBytes) n = MaxTextBytes;
  if (TalkWritePos + n + 2 > TalkBufferSize) TalkWritePos = 0;
  uint32_t pos = TalkWritePos;
  std::memcpy(TalkBuffer + pos, text, n);
  if (n) TalkBuffer[pos + n - 1] = 0;  // a text cut to fit still ends in the buffer
  TalkWritePos += n;
  return pos;
}

// ---------------------------------------------------------------------------
// Running one command

void RefuseCommand(const Command& c, const OPPN* o, const HOUSE* h, const char* why) {
  CommandsRefused += 1;
  LogCommand(c.code, o, h, why);
}

void RefuseForeign(const Command& c, const OPPN* o, const HOUSE* h) {
  CommandsForeign += 1;
  RefuseCommand(c, o, h, "Another team's person");
}

// The team a refused command was given for: its sender's; for the server's
// own commands (its player's and the computer teams') the team it names
// first, the owner of the house or man it acts through, or its first man's.
static int32_t RefusedTeam(const CommandDef& def, const Command& c, const CommandRefs& refs) {
  if (CommandOrigin != 0) return CommandOrigin;
  for (const OperandCheck& k : def.checks) {
    if (k.kind == CheckKind::None) break;
    if (k.kind == CheckKind::Team && k.word == 1) return c[1];
    if (k.own && k.kind == CheckKind::House) return refs.h ? refs.h->team : -1;
    if (k.own) return refs.o ? refs.o->teamno : -1;
  }
  if (def.rule == LengthRule::PersonList && def.head + 1u < c.count && c[def.head] != 0)
    if (const OPPN* o = WorldOppnWithId(c[def.head + 1], c[def.head])) return o->teamno;
  return -1;
}

// The player is told why an order of his came to nothing; on any other
// computer the message is dropped.
static void TellRefusal(const CommandDef& def, const Command& c, const CommandRefs& refs) {
  const int32_t team = RefusedTeam(def, c, refs);
  if (team <= 0 || team != MyTeam) return;
  const bool house = !refs.foreign && (refs.failed == CheckKind::House || refs.failed == CheckKind::HouseOrNone);
  const bool person = !refs.foreign && (refs.failed == CheckKind::Person || refs.failed == CheckKind::StrongPerson);
  AddMessage(0, 0, team, 0, 0, house ? TXT_ORDER_HOUSE_GONE : person ? TXT_ORDER_PERSON_GONE : TXT_ORDER_REFUSED,
             SND_TENTO5, 0, 0);
}

// The row's checks, then its executor; a variable-length command ends the network log's line.
static void RunCommand(const CommandDef& def, const Command& c) {
  CommandRefs refs;
  if (const char* why = CheckOperands(def, c, refs)) {
    CommandsForeign += refs.foreign;
    RefuseCommand(c, refs.o, refs.h, why);
    TellRefusal(def, c, refs);
  } else
    def.run(c);
  if (def.length < 0) ResetNetLogCounter();
}

// ---------------------------------------------------------------------------
// The loop

// An unrecognised code is refused and logged, alike on every computer: the
// words behind it up to the stream's end are dropped with it.
static void UnrecognisedCode(uint16_t code) {
  CommandsRefused += 1;
  LogCommand(code, nullptr, nullptr, "Unknown command");
}

static Command Current;

// From an executed ChangeServer until the switch, the old server's stream
// is read no further. Which of its last words a computer has received by
// the switch differs from one computer to the next; the words up to the
// ChangeServer are the same everywhere, since each has executed them.
static bool OldStreamEnded() { return NewServer >= 0 && NewServerStage == 0; }

void DoCommands() {
  WhereText = "In DoCommands";
  CrashAction = -1;
  while (SyncCount >= AllowedSyncCount) {
    int32_t len;
    {
      std::lock_guard guard(NetRingLock());
      NetTeamRecord& m = NetTeam[0];
      if (OldStreamEnded()) m.R = m.E;  // dropped alike on every computer
      if (m.R == m.E) break;
      len = CommandLengthAt(RingOf(0), m.R, m.E);
      if (len <= 0) {
        // The words behind an unknown code cannot be told apart: they go with it.
        CrashAction = GetCommandWord();
        m.R = m.E;
        Current.code = uint16_t(CrashAction);
      } else {
        Current.count = uint32_t(len);
        for (int32_t i = 0; i < len; ++i) Current.w[i] = GetCommandWord();
        Current.code = Current.w[0];
      }
    }
    if (len <= 0) {
      UnrecognisedCode(Current.code);
      continue;
    }
    CrashAction = Current.code;
    RunCommand(*FindCommandDef(Current.code), Current);
  }
  WhereText = nullptr;
  CrashAction = -1;
}
