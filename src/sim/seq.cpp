// The script executor shared by the SEQ and MOV interpreters.
#include "sim/seq.h"
#include "sim/seq_step.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "media/sound.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "sim/mov.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq_callbacks.h"
#include "world/oppn.h"
#include "world/world_state.h"

namespace {

// Runs two kinds of script on an object: SEQ scripts, which set frames and how long they last, and
// MOV scripts, which move it step by step. RunSeqItems and ProcessMov take one item at a time,
// check it, and handle frames, steps and repeat counts themselves. Commands go to
// RunScriptCommand, which works on the script pointer, loop point and loop counter that Side
// picks; a false result ends the current call. InitSeq, ChangeSeq, ResetSeqState and InitMov set
// up these fields, and a null script pointer means that nothing runs.
int16_t Word(const uint8_t* b) {
  int16_t v;
  std::memcpy(&v, b, 2);
  return v;
}
uint32_t Dword(const uint8_t* b) {
  uint32_t v;
  std::memcpy(&v, b, 4);
  return v;
}
// Time accounts and counters wrap instead of overflowing.
int32_t Add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// Fields named by byte offset (the offsets are checked with the block).
uint8_t* Bytes(void* record) { return static_cast<uint8_t*>(record); }
uint32_t GetField(void* record, int32_t off) { return Dword(Bytes(record) + off); }
// A script write of n bytes at off into a record. One into an object's flags
// or scrny may add an object to the scheduler's second pass or put the list
// out of order: it is counted.
void NoteWrite(int32_t off, int32_t n) {
  // Two ranges overlap when each starts before the other ends. For a field at offset 8, a dword
  // written at 5 covers 5 to 8 and counts, while one at 4 ends just before it and does not.
  auto hits = [&](size_t at) { return off < int32_t(at + 4) && off + n > int32_t(at); };
  if (hits(offsetof(OPPN, flags)) || hits(offsetof(OPPN, scrny))) OppnOrderChanges++;
}
void SetField(void* record, int32_t off, uint32_t v) {
  NoteWrite(off, 4);
  std::memcpy(Bytes(record) + off, &v, 4);
}
void SetByte(void* record, int32_t off, uint8_t v) {
  NoteWrite(off, 1);
  Bytes(record)[off] = v;
}
// The record a reference field names, or null.
uint8_t* RecordAt(OPPN* p, int32_t off) {
  uint32_t ref = GetField(p, off);
  return ref ? ArenaBase + ref : nullptr;
}

// Lets one command body serve both interpreters. The accessors return references into the object,
// so writing through them changes its live script state.
template <bool kMov>
struct Side {
  static constexpr ScriptKind kind = kMov ? ScriptKind::Mov : ScriptKind::Seq;
  static ScriptRef& Ptr(OPPN* p) {
    if constexpr (kMov) return p->mov_ptr;
    else return p->seq_ptr;
  }
  static ScriptRef& Start(OPPN* p) {
    if constexpr (kMov) return p->mov_start;
    else return p->seq_start;
  }
  static int32_t& Loop(OPPN* p) {
    if constexpr (kMov) return p->mov_reploop;
    else return p->seq_reploop;
  }
  static const char* Name() { return kMov ? "MOV script" : "SEQ script"; }
};

// Stops the running script over an operand that names nothing it may use.
template <bool kMov>
bool Refuse(OPPN* p, uint32_t value) {
  // Clearing the pointer ends the script for good, not just this call; the false result lets
  // callers pass the stop on with a plain return.
  BadScriptAddress(Side<kMov>::Name(), value);
  Side<kMov>::Ptr(p) = nullptr;
  return false;
}

// A script address operand as an item of the kind; the running script stops
// (with an error) when it is anything else.
template <bool kMov>
const uint16_t* Target(OPPN* p, uint32_t tag, ScriptKind kind) {
  const uint16_t* t = ScriptAtTag(tag, kind);
  if (!t) Refuse<kMov>(p, tag);
  return t;
}

template <bool kMov>
bool JumpTo(OPPN* p, uint32_t tag) {
  const uint16_t* t = Target<kMov>(p, tag, Side<kMov>::kind);
  if (t) Side<kMov>::Ptr(p) = t;
  return t != nullptr;
}

template <bool kMov>
const SeqCallback* Callback(OPPN* p, uint32_t tag) {
  uint32_t i = TagIndex(tag);
  if ((tag & TagMask) == TagCallback && i < uint32_t(SeqCallbackCount)) return &SeqCallbacks[i];
  Refuse<kMov>(p, tag);
  return nullptr;
}

// Returns null without stopping the script, so the caller has to hand the tag to Refuse itself.
const ScriptGlobal* Global(uint32_t tag) {
  uint32_t i = TagIndex(tag);
  return (tag & TagMask) == TagGlobal && i < uint32_t(ScriptGlobalCount) ? &ScriptGlobals[i] : nullptr;
}

// Sounds of a character play only while it is on screen.
bool Audible(const OPPN* p) { return p->pRegion || !(p->flags & 0x4000); }

void RunsTooLong(const char* where, const uint16_t* at) {
  static char text[96];  // the recorded error keeps pointing here
  StrCopy(text, where);
  StrAppend(text, ": script runs without letting time pass");
  ErrorValue = ScriptSlotTag(at);
  SetError(text, 0);
}

}  // namespace

namespace {

// Operand words of each command, worked out once.
constexpr auto OperandWords = [] {
  std::array<uint8_t, SeqCmdCount> w{};
  for (int32_t c = 0; c < SeqCmdCount; c++) w[size_t(c)] = uint8_t(SeqOperandBytes(c) / 2);
  return w;
}();

}  // namespace

// Moves by (a, b) turned to the object's direction (seqMoveRel and MOV steps).
void MoveByDirection(OPPN* p, int32_t a, int32_t b) {
  // Only a, the forward distance, turns with the direction; b keeps its sign on the other axis.
  // For (4, 1), direction 0 gives x+4 y+1, 1 gives x+1 y+4, 2 gives x-4 y+1 and 3 gives x+1 y-4.
  switch (p->direction) {
    case 1:
      p->ypos += a;
      p->xpos += b;
      break;
    case 2:
      p->xpos -= a;
      p->ypos += b;
      break;
    case 3:
      p->ypos -= a;
      p->xpos += b;
      break;
    default:
      p->xpos += a;
      p->ypos += b;
      break;
  }
}

// Executes command c of the item at `item`; false when the call ends.
template <bool kMov>
bool RunScriptCommand(OPPN* p, const uint16_t* item, int32_t c) {
  using S = Side<kMov>;
  const uint8_t* op = reinterpret_cast<const uint8_t*>(item) + 2;
  const uint16_t* next = item + 1 + OperandWords[size_t(c)];
  // Moves past the command before running it, so a plain break goes on with the next item, while
  // jumps, restarts and refusals simply overwrite the pointer.
  S::Ptr(p) = next;
  switch (c + SeqCmdBase) {
    case seqEnd:
      S::Ptr(p) = nullptr;
      return false;
    case seqSetStart:
      S::Start(p) = next;
      break;
    case seqRestart:
      S::Ptr(p) = S::Start(p);
      break;
    case seqSetStartJump:
      if (!JumpTo<kMov>(p, Dword(op))) return false;
      S::Start(p) = S::Ptr(p);
      break;
    case seqJump:
      return JumpTo<kMov>(p, Dword(op));
    case seqSound:
      if (Audible(p)) PlaySound(Word(op), p->scalevolume);
      break;
    case seqSoundDef:
      if (Audible(p)) {
        const uint16_t* t = Target<kMov>(p, Dword(op), ScriptKind::Seq);
        if (!t) return false;
        StartSoundSeq(t, p->scalevolume);
      }
      break;
    case seqRandomSound: {
      int32_t n = Word(op);
      if (n <= 0) break;
      // Skips the n sound numbers stored after the count, whether or not one is played. With n =
      // 3, a draw of 2 reads the word at op + 6, the last of the list.
      S::Ptr(p) = next + n;
      if (Audible(p)) PlaySound(Word(op + 2 + 2 * Random2(uint32_t(n))), p->scalevolume);
      break;
    }
    case seqSetRepeat:
      S::Loop(p) = Word(op);
      break;
    case seqSetRepeatRnd:
      // The upper bound comes first and the lower second, both included. Operands 5 and 2 draw
      // from Random(4), and a draw of 3 gives 2 + 3 = 5.
      S::Loop(p) = Word(op + 2) + int32_t(Random(uint32_t(Word(op) - Word(op + 2) + 1)));
      break;
    case seqSetRepeatRnd2:
      S::Loop(p) = Word(op + 2) + int32_t(Random2(uint32_t(Word(op) - Word(op + 2) + 1)));
      break;
    case seqRepeat: {
      int32_t& n = S::Loop(p);
      // Counts down before testing, so the count is the total number of passes: with 3, the
      // command jumps at 2 and at 1 and falls through at 0. A count already at 0 stays there and
      // does not jump.
      if (n != 0) n -= 1;
      if (n != 0) return JumpTo<kMov>(p, Dword(op));
      break;
    }
    case seqInitMov: {  // a MOV script goes on at once in the new one
      const uint16_t* t = Target<kMov>(p, Dword(op), ScriptKind::Mov);
      if (!t) return false;
      InitMov(p, t);
      break;
    }
    case seqInitSeq: {  // an SEQ script goes on at once in the new one
      const uint16_t* t = Target<kMov>(p, Dword(op), ScriptKind::Seq);
      if (!t) return false;
      // Also clears mov_repeats and mov_reploop through StartSeq, so a MOV script using this
      // command loses any count it had pending.
      InitSeq(p, t);
      if constexpr (kMov) p->mov_ptr = next;
      break;
    }
    case seqMoveRel:
      MoveByDirection(p, Word(op), Word(op + 2));
      break;
    case seqSetPos:
      p->xpos = Word(op);
      p->ypos = Word(op + 2);
      break;
    case seqSetByte:
      SetByte(p, Word(op), 1);
      break;
    case seqClrByte:
      SetByte(p, Word(op), 0);
      break;
    case seqToggleByte:
      SetByte(p, Word(op), uint8_t(Bytes(p)[Word(op)] ^ 1));
      break;
    case seqSetDword:
      SetField(p, Word(op), Dword(op + 2));
      break;
    case seqXorDword:
      SetField(p, Word(op), GetField(p, Word(op)) ^ Dword(op + 2));
      break;
    case seqAndDword:
      SetField(p, Word(op), GetField(p, Word(op)) & Dword(op + 2));
      break;
    case seqOrDword:
      SetField(p, Word(op), GetField(p, Word(op)) | Dword(op + 2));
      break;
    case seqAddDword:
      SetField(p, Word(op), GetField(p, Word(op)) + Dword(op + 2));
      break;
    case seqCopyDword:
      SetField(p, Word(op + 2), GetField(p, Word(op)));
      break;
    case seqSetGlobal:
    case seqXorGlobal: {
      const ScriptGlobal* g = Global(Dword(op));
      if (!g) return Refuse<kMov>(p, Dword(op));
      uint32_t v = Dword(op + 4);
      g->set(int32_t(c + SeqCmdBase == seqSetGlobal ? v : uint32_t(g->get()) ^ v));
      break;
    }
    case seqIfDwordEq:
    case seqIfDwordNe: {
      // The mask applies to the field only, not to the value compared. A field of 0x13 with mask
      // 0x0F and value 3 is equal; the Eq command then jumps and the Ne command goes on.
      bool eq = (GetField(p, Word(op)) & Dword(op + 2)) == Dword(op + 6);
      if (eq == (c + SeqCmdBase == seqIfDwordEq)) return JumpTo<kMov>(p, Dword(op + 10));
      break;
    }
    case seqIfGlobalEq:
    case seqIfGlobalNe: {
      const ScriptGlobal* g = Global(Dword(op));
      if (!g) return Refuse<kMov>(p, Dword(op));
      bool eq = (uint32_t(g->get()) & Dword(op + 4)) == Dword(op + 8);
      if (eq == (c + SeqCmdBase == seqIfGlobalEq)) return JumpTo<kMov>(p, Dword(op + 12));
      break;
    }
    case seqIfByteSet:
      if (Bytes(p)[Word(op)] != 0) return JumpTo<kMov>(p, Dword(op + 2));
      break;
    case seqIfByteClr:
      if (Bytes(p)[Word(op)] == 0) return JumpTo<kMov>(p, Dword(op + 2));
      break;
    case seqSetAction:  // an SEQ script goes on where the new action leaves it
      // An SEQ script goes on at next if SetAction leaves seq_ptr alone, as it does while
      // sqf_inhouse is set.
      SetAction(p, Word(op));
      if constexpr (kMov) p->mov_ptr = next;
      break;
    case seqIfRandom:
      if (int32_t(Random(uint32_t(Word(op + 2)))) < Word(op)) return JumpTo<kMov>(p, Dword(op + 4));
      break;
    case seqIfRandom2:
      if (int32_t(Random2(uint32_t(Word(op + 2)))) < Word(op)) return JumpTo<kMov>(p, Dword(op + 4));
      break;
    case seqStrike:
      // In a MOV script the command is passed over without effect.
      if constexpr (!kMov) SeqStrike(p);
      break;
    case seqCall: {
      const SeqCallback* cb = Callback<kMov>(p, Dword(op));
      if (!cb || !cb->call) return Refuse<kMov>(p, Dword(op));
      cb->call(p);
      break;
    }
    case seqCallBranch: {
      const SeqCallback* cb = Callback<kMov>(p, Dword(op));
      if (!cb || !cb->branch) return Refuse<kMov>(p, Dword(op));
      // Zero means go on with the next item; any other result is taken as a script tag and checked
      // by JumpTo like an operand.
      int32_t r = cb->branch(p, int32_t(Dword(op + 4)));
      if (r != 0) return JumpTo<kMov>(p, uint32_t(r));
      break;
    }
    case seqSpawn: {
      uint32_t tag = Dword(op);
      if ((tag & TagMask) != TagTemplate || TagIndex(tag) >= ObjTemplateCount) return Refuse<kMov>(p, tag);
      OPPN* child = CreateOppnFromTemplate(p, &ObjTemplates[TagIndex(tag)]);
      child->destOppn = p;
      child->zadjust = p->zadjust;
      if constexpr (!kMov) child->direction = p->direction;
      break;
    }
    case seqWait:
      p->seq_repeats = Add(p->seq_repeats, Word(op));
      break;
    case seqWaitRnd: {
      int32_t a = Word(op), b = Word(op + 2);
      // The range has no + 1 here, unlike in seqSetRepeatRnd, so the first operand is not reached:
      // 10 and 4 draw from Random2(6), giving 4 to 9 before scaling.
      int32_t n = b + int32_t(Random2(uint32_t(a - b)));
      p->seq_repeats = Add(p->seq_repeats, n * TicksPerSync.load() * GameSpeed);
      break;
    }
    case seqTurnFront:
      if (p->direction == 2) p->direction = 1;
      else if (p->direction == 3) p->direction = 0;
      break;
    case seqTurnBack:
      if (p->direction == 0) p->direction = 3;
      else if (p->direction == 1) p->direction = 2;
      break;
    case seqSetObjByte:
      if (uint8_t* o = RecordAt(p, Word(op))) SetByte(o, Word(op + 2), 1);
      break;
    case seqIfObjByteClr:
    case seqIfObjByteSet: {
      uint8_t* o = RecordAt(p, Word(op));
      // An empty reference satisfies neither the set nor the clear test, so the script just goes
      // on.
      if (o && (o[Word(op + 2)] != 0) == (c + SeqCmdBase == seqIfObjByteSet)) return JumpTo<kMov>(p, Dword(op + 4));
      break;
    }
    case seqScaledFrame:
      p->seq_repeats = Add(p->seq_repeats, Word(op) * GameSpeed);
      p->frameno = int32_t(Dword(op + 2));
      break;
    case seqIfObjDwordEq: {
      uint8_t* o = RecordAt(p, Word(op));
      if (o && (GetField(o, Word(op + 2)) & Dword(op + 4)) == Dword(op + 8)) return JumpTo<kMov>(p, Dword(op + 12));
      break;
    }
    case seqGosub:
      // The loop point doubles as the return address, so seqRestart comes back here. There is one
      // level only: a second seqGosub or a seqSetStart inside the routine overwrites it.
      S::Start(p) = next;
      return JumpTo<kMov>(p, Dword(op));
  }
  return true;
}

// The items of one call from `items` on, whatever they are.
void RunSeqItems(OPPN* p, int32_t tps, int32_t items) {
  // Runs while the time account is below tps; items add to it and nothing is taken off here. With
  // tps 4 and an account of 0, two frames of 3 bring it to 3, then 6, and the second frame stays.
  for (; p->seq_ptr && Add(p->seq_repeats, -tps) < 0; items++) {
    const uint16_t* at = p->seq_ptr;
    // A jump loop without frames or waits would never raise the account, so the item count bounds
    // it. The caller's starting value counts towards the limit.
    if (items == ScriptItemsPerCall) {
      RunsTooLong("SEQ script", at);
      p->seq_ptr = nullptr;
      break;
    }
    if (!IsSeqItem(at)) {
      BadScriptAddress("SEQ script", ScriptSlotTag(at));
      p->seq_ptr = nullptr;
      break;
    }
    const uint8_t* b = reinterpret_cast<const uint8_t*>(at);
    int16_t w = Word(b);
    if (w < 0x4000) {  // a frame
      p->seq_repeats = Add(p->seq_repeats, w);
      p->frameno = int32_t(Dword(b + 2));
      p->seq_ptr = at + 3;
      continue;
    }
    if (w >= seqCmdLimit) {
      MsgCopy("Attempt to execute illegal SEQ command ");
      MsgAppendNumber(w);
      MsgAppend(".");
      FatalError(ErrorMsg, 0);
    }
    if (!RunScriptCommand<false>(p, at, w - SeqCmdBase)) break;
  }
}

void ProcessSeq(OPPN* p) { SeqStep(p); }

void ProcessMov(OPPN* p) {
  // Commands and repeat counts let the loop go on, while a step returns, so an object makes at
  // most one scripted step per call.
  for (int32_t items = 0;; items++) {
    const uint16_t* at = p->mov_ptr;
    if (!at) return;
    if (items == ScriptItemsPerCall) {
      RunsTooLong("MOV script", at);
      p->mov_ptr = nullptr;
      return;
    }
    if (!IsMovItem(at)) {
      BadScriptAddress("MOV script", ScriptSlotTag(at));
      p->mov_ptr = nullptr;
      return;
    }
    const uint8_t* b = reinterpret_cast<const uint8_t*>(at);
    int16_t w = Word(b);
    // Each item read uses up one count, commands included. A word of MovRepeatBase - 3 sets 3; a
    // step right after it runs in three calls as the count goes 2, 1, 0, and the pointer moves on
    // in the last.
    if (p->mov_repeats != 0) p->mov_repeats -= 1;
    if (w <= MovRepeatBase) {
      p->mov_repeats = MovRepeatBase - w;
      p->mov_ptr = at + 1;
      continue;
    }
    if (w < 0x4000) {  // a step
      MoveByDirection(p, w, Word(b + 2));
      p->zadjust += Word(b + 4);
      if (p->mov_repeats == 0) p->mov_ptr = at + 3;
      return;
    }
    int32_t c = w - SeqCmdBase;
    // Command numbers 40 to 43 and 47 are accepted in SEQ scripts but fatal here.
    if (w >= seqCmdLimit || (c >= 40 && c <= 43) || c == 47)
      FatalError("Attempt to execute illegal SEQ command.", 0);
    if (!RunScriptCommand<true>(p, at, c)) return;
  }
}

namespace {

// The script an object may start: null, or an item of the kind; anything else
// is refused with an error and starts nothing.
const uint16_t* Checked(const uint16_t* script, ScriptKind kind, const char* where) {
  if (!script || ScriptItemKind(script) == kind) return script;
  BadScriptAddress(where, ScriptSlotTag(script));
  return nullptr;
}

// Leaves sqf_trigger alone, which is what sets ChangeSeq apart from InitSeq. The MOV counters are
// cleared but mov_ptr is not, so a running MOV script carries on with fresh counts. A null script
// still resets all these fields.
void StartSeq(OPPN* p, const uint16_t* script) {
  p->gfx = 0;
  p->frameno = 0;
  p->seq_ptr = p->seq_start = script;
  p->seq_reploop = 0;
  p->seq_repeats = 0;
  p->mov_reploop = 0;
  p->mov_repeats = 0;
  p->sqf_noint = 0;
  p->sqf_gp0 = 0;
}

}  // namespace

void InitSeq(OPPN* p, const uint16_t* script) {
  StartSeq(p, Checked(script, ScriptKind::Seq, "InitSeq"));
  p->sqf_trigger = 0;
}

void ChangeSeq(OPPN* p, const uint16_t* script) { StartSeq(p, Checked(script, ScriptKind::Seq, "ChangeSeq")); }

OPPN* ResetSeqState(OPPN* p, const uint16_t* script) {
  p->seq_ptr = p->seq_start = Checked(script, ScriptKind::Seq, "ResetSeqState");
  p->seq_repeats = 0;
  p->seq_reploop = 0;
  p->mov_repeats = 0;
  p->mov_reploop = 0;
  p->sqf_noint = 0;
  p->sqf_trigger = 0;
  p->sqf_gp0 = 0;
  return p;
}

void InitMov(OPPN* p, const uint16_t* script) {
  // A refused script gives null here, which also ends the MOV script the object was running.
  p->mov_ptr = p->mov_start = Checked(script, ScriptKind::Mov, "InitMov");
  p->mov_reploop = 0;
  p->mov_repeats = 0;
}
