/*
 * Checks an assembled script block and returns each problem as a line of text. Decode first splits
 * the block into items and fills per-word tables, on which everything later depends, so a block
 * that fails there is checked no further. CheckItem then looks at the operands of one item at a
 * time. Last, CheckReferrers takes the entry points used from outside the block and walks the
 * control flow from each as a graph, where Successors gives the edges and Reachable and HasCycle
 * answer whether a script ends, lets time pass and keeps its referrer's rules.
 */
#include "sim/script_check.h"

#include <cstddef>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "media/sprite_numbers.h"
#include "sim/scheduler.h"
#include "sim/script_asm.h"
#include "sim/seq_callbacks.h"
#include "world/house.h"
#include "world/oppn.h"

namespace {

// OPPN fields that script operands may name, and what they may do with them.
struct FieldUse {
  int32_t off;
  bool write;  // set, changed or copied into by a script
};
// Offsets are compared with the operand as written, so a field missing here can be neither read
// nor written by a script through these operands. A new script that needs another field must have
// it added, with write set only if scripts may change it.
constexpr FieldUse DwordFields[] = {
    {offsetof(OPPN, destOppn), false},  {offsetof(OPPN, flags), true},
    {offsetof(OPPN, flags2), true},     {offsetof(OPPN, tool), false},
    {offsetof(OPPN, task), true},       {offsetof(OPPN, taskcount), false},
    {offsetof(OPPN, action), true},     {offsetof(OPPN, activitycount), false},
    {offsetof(OPPN, fetchNext), true},  {offsetof(OPPN, stopRange), false},
    {offsetof(OPPN, objcarried), false}, {offsetof(OPPN, numcarried), false},
    {offsetof(OPPN, xpos), true},       {offsetof(OPPN, ypos), true},
    {offsetof(OPPN, yadjust), true},    {offsetof(OPPN, zadjust), true},
    {offsetof(OPPN, scalevolume), true}, {offsetof(OPPN, frameno), true},
    {offsetof(OPPN, teamremap), true},  {offsetof(OPPN, seq_reploop), true},
    {offsetof(OPPN, mov_ptr), false},   {offsetof(OPPN, direction), true},
    {offsetof(OPPN, pRegion), false},
};
constexpr int32_t ByteFields[] = {
    offsetof(OPPN, sqf_noflip), offsetof(OPPN, sqf_recoil), offsetof(OPPN, sqf_hostile),
    offsetof(OPPN, sqf_gp0),    offsetof(OPPN, sqf_trigger),
};
constexpr int32_t OffRecoil = offsetof(OPPN, sqf_recoil);
constexpr int32_t OffTrigger = offsetof(OPPN, sqf_trigger);
constexpr int32_t OffRegion = offsetof(OPPN, pRegion);
constexpr int32_t OffRepeats = offsetof(OPPN, seq_reploop);

// Reference fields of seqSetObjByte and the seqIfObj tests, with the size of
// the record they name.
int32_t RecordSize(int32_t off) {
  // The result 0 means the field is no reference. TestsOtherRegion compares the result with
  // sizeof(OPPN) to tell the two record types apart, so it relies on OPPN and HOUSE having
  // different sizes.
  if (off == int32_t(offsetof(OPPN, destOppn))) return int32_t(sizeof(OPPN));
  if (off == int32_t(offsetof(OPPN, currSite)) || off == int32_t(offsetof(OPPN, owner))) return int32_t(sizeof(HOUSE));
  return 0;
}

// The low 23 bits are the sprite number and the two flags are the only other bits allowed. From
// 0x400000 up the number is a plain frame index; below that it is a bank times 8192 plus an index.
// So 24581 is bank 3, index 5, as 3 * 8192 + 5 = 24581. An id of 0 passes without a lookup.
bool FrameNamesSprite(uint32_t id) {
  if (id == 0) return true;
  if (id & ~uint32_t(0x7FFFFF | spr::NoBackView | spr::IgnoreShadow)) return false;
  uint32_t base = id & 0x7FFFFF;
  if (base >= 0x400000) return base - 0x400000 < uint32_t(spr::FrameCount);
  int32_t bank = int32_t(base >> 13), index = int32_t(base & 8191);
  switch (bank) {
    case spr::BankHouses: return index < spr::HousesEntries;
    case spr::BankObjects: return index < spr::ObjectsEntries;
    case spr::BankMisc: return index < spr::MiscEntries;
    case spr::BankMen: return index < spr::CharTypeCount * spr::CharStride;
    case spr::BankMen2: return index < spr::Men2Entries;
    case spr::BankMice: return index < spr::MiceEntries;
    default: return false;
  }
}

bool Random2Command(int32_t c) { return c + SeqCmdBase == seqSetRepeatRnd2 || c + SeqCmdBase == seqIfRandom2; }

// A place in a script with the loop point it has there (seq_start / mov_start).
struct State {
  // Both are byte offsets. The same item with another loop point is a separate state, because a
  // later seqRestart would lead elsewhere. Loop points are themselves offsets in the block, so the
  // number of states is finite and the walks below come to an end.
  uint32_t pc, start;
  bool operator<(const State& o) const { return std::tie(pc, start) < std::tie(o.pc, o.start); }
  bool operator==(const State& o) const { return pc == o.pc && start == o.start; }
};
struct Edge {
  State to;
  bool time;     // the item left adds time
  bool bounded;  // the back jump of seqRepeat
  bool action;   // into another action's script (seqSetAction)
};

// Holds the image by reference and gathers its findings in out_, so an object serves for one Run.
// The tables have an entry for each word, and code indexes them with a byte offset divided by 2.
class Checker {
 public:
  explicit Checker(const ScriptImage& img) : img_(img), size_(img.Bytes()) {}

  std::vector<std::string> Run() {
    for (const std::string& e : img_.errors) out_.push_back(e);
    Decode();
    if (!out_.empty()) return out_;  // the rest needs a decodable block
    CheckEmptyScripts();
    // The step can't be 0 here: a Decode without problems has shown that the scripts join up,
    // cover the block and end on item ends, so off goes from one item start to the next.
    for (uint32_t off = 0; off < size_; off += len_[off / 2]) CheckItem(off);
    CheckReferrers();
    return out_;
  }

 private:
  const ScriptImage& img_;
  const uint32_t size_;
  std::vector<std::string> out_;
  std::vector<uint32_t> len_;        // per word: the length of the item starting there, or 0
  std::vector<ScriptKind> kind_;     // per word: the kind of that item
  std::vector<std::string> where_;   // per word: the script it belongs to

  // Reads beyond the block give 0, so an item cut off at the end can still be measured; Decode
  // then reports that it runs past its script.
  uint16_t U(uint32_t off) const { return off + 1 < size_ ? img_.words[off / 2] : 0; }
  int16_t W(uint32_t off) const { return int16_t(U(off)); }
  uint32_t D(uint32_t off) const { return uint32_t(U(off)) | uint32_t(U(off + 2)) << 16; }

  void Problem(uint32_t off, const std::string& text) {
    std::string at = off / 2 < where_.size() ? where_[off / 2] : "";
    out_.push_back(at + " at " + std::to_string(off) + ": " + text);
  }

  // An offset that is odd, outside the block or in the middle of an item gives None. This makes it
  // the test for a valid jump target, and the first two conditions must stay in front of the table
  // lookup.
  ScriptKind KindAt(uint32_t off) const {
    return off < size_ && !(off & 1) && len_[off / 2] ? kind_[off / 2] : ScriptKind::None;
  }
  // The command's index in SeqCmdTable, or -1 for a frame, a step or a repeat prefix. Callers may
  // add SeqCmdBase back without testing for -1, since the sum then lies just below the first
  // command and equals none.
  int32_t CommandAt(uint32_t off) const {
    int16_t w = W(off);
    if (KindAt(off) == ScriptKind::Mov && w <= MovRepeatBase) return -1;
    return w >= int16_t(SeqCmdBase) ? w - SeqCmdBase : -1;
  }

  // Item by item through every script, in block order.
  void Decode() {
    len_.assign(size_ / 2 + 1, 0);
    kind_.assign(size_ / 2 + 1, ScriptKind::None);
    where_.assign(size_ / 2 + 1, "");
    uint32_t expect = 0;
    for (const ScriptImage::Region& r : img_.scripts) {
      // Filled in before the script's items are measured, so that a problem found in one of them
      // already carries the script's name.
      for (uint32_t w = r.begin / 2; w < r.end / 2 && w < where_.size(); w++) where_[w] = r.name;
      if (r.begin != expect) Problem(r.begin, "the scripts leave a gap or overlap before " + r.name);
      uint32_t off = r.begin;
      while (off < r.end) {
        uint32_t len = ItemLength(off, r.kind);
        // ItemLength has reported the problem. Without a length the start of the next item is
        // unknown, so decoding stops here and Run returns.
        if (!len) return;
        len_[off / 2] = len;
        kind_[off / 2] = r.kind;
        off += len;
      }
      if (off != r.end) Problem(off, "the last item runs past the end of the script");
      expect = r.end;
    }
    if (expect != size_) Problem(expect, "the scripts do not cover the block");
    // Compares two independent views: the item starts the assembler marked while writing, and
    // those found by measuring. They part when the assembler writes an operand in another size
    // than the command table gives, even if the lengths happen to add up in the end.
    for (uint32_t w = 0; w < img_.item.size(); w++)
      if (img_.item[w] != (len_[w] ? kind_[w] : ScriptKind::None))
        Problem(w * 2, "the decoded items differ from the assembled ones");
  }

  // Length in bytes, or 0 after reporting a word that can't start an item. A repeat prefix is one
  // word and must be tested first, as it is also below SeqCmdBase and would pass for a step.
  // Frames and steps are three words. A seqRandomSound with 3 sounds takes 10 bytes: command,
  // count and three ids.
  uint32_t ItemLength(uint32_t off, ScriptKind kind) {
    int16_t w = W(off);
    if (kind == ScriptKind::Mov && w <= MovRepeatBase) return 2;
    if (w < int16_t(SeqCmdBase)) return 6;
    int32_t c = w - SeqCmdBase;
    if (c >= SeqCmdCount) {
      Problem(off, "illegal word " + std::to_string(w));
      return 0;
    }
    if (kind == ScriptKind::Mov && ((c >= 40 && c <= 43) || c == 47)) {
      Problem(off, std::string(SeqCmdTable[c].name) + " in a MOV script");
      return 0;
    }
    uint32_t len = 2 + uint32_t(SeqOperandBytes(c));
    if (c + SeqCmdBase == seqRandomSound) {
      int16_t n = W(off + 2);
      if (n < 1) {
        Problem(off, "seqRandomSound without sounds");
        return 0;
      }
      len += 2 * uint32_t(n);
    }
    return len;
  }

  void CheckEmptyScripts() {
    for (uint32_t off : {0u, 2u})
      if (KindAt(off) != ScriptKind::Seq || U(off) != seqEnd || len_[off / 2] != 2)
        Problem(off, "offsets 0 and 2 must each hold a lone seqEnd");
    // The region ends are tested too, so that both words are scripts of their own and not two
    // items of a single script.
    if (img_.scripts.size() < 2 || img_.scripts[0].end != 2 || img_.scripts[1].end != 4)
      Problem(0, "offsets 0 and 2 must each hold a lone seqEnd");
  }

  // The target may lie in any script of the block, but has to be the first word of an item of the
  // wanted kind; an address inside an item has kind None and fails.
  void CheckTarget(uint32_t off, uint32_t tag, ScriptKind kind) {
    if ((tag & TagMask) != TagScript || KindAt(TagIndex(tag)) != kind)
      Problem(off, std::string("address operand is not the start of ") +
                       (kind == ScriptKind::Seq ? "an SEQ item" : "a MOV item"));
  }

  void CheckItem(uint32_t off) {
    const ScriptKind kind = kind_[off / 2];
    int16_t w = W(off);
    if (kind == ScriptKind::Mov && w <= MovRepeatBase) return;
    if (w < int16_t(SeqCmdBase)) {
      if (kind == ScriptKind::Seq && w < 0) Problem(off, "frame with a negative delay");
      if (kind == ScriptKind::Seq && !FrameNamesSprite(D(off + 2))) Problem(off, "frame names no generated sprite");
      return;
    }
    int32_t c = w - SeqCmdBase;
    const std::string name = SeqCmdTable[c].name;
    if (Random2Command(c)) Problem(off, name + " draws from Random2 outside a sound command");
    uint32_t at = off + 2;
    const char* k = SeqCmdTable[c].operands;
    // Here at follows the operand's byte offset and i its place in the list; the place matters for
    // seqCopyDword, whose two operands have the same letter but different rights.
    for (int32_t i = 0; k[i]; at += uint32_t(SeqOperandSize(k[i])), i++) {
      switch (k[i]) {
        case 'a':
          CheckTarget(off, D(at), kind);
          break;
        case 'S':
          CheckTarget(off, D(at), ScriptKind::Seq);
          break;
        case 'M':
          CheckTarget(off, D(at), ScriptKind::Mov);
          break;
        case 'f':
        case 'c': {
          // The index alone is not enough: a callback may have just one of its two function slots
          // filled, and the operand letter says which one the command will use.
          uint32_t v = D(at), n = TagIndex(v);
          bool ok = (v & TagMask) == TagCallback && n < uint32_t(SeqCallbackCount) &&
                    (k[i] == 'f' ? SeqCallbacks[n].call != nullptr : SeqCallbacks[n].branch != nullptr);
          if (!ok) Problem(off, name + " names no callback of its kind");
          break;
        }
        case 't':
          if ((D(at) & TagMask) != TagTemplate || TagIndex(D(at)) >= ObjTemplateCount)
            Problem(off, "seqSpawn names no template");
          break;
        case 'g': {
          uint32_t v = D(at);
          // Global 0 may be tested by a script, but seqSetGlobal and seqXorGlobal may not touch
          // it.
          if ((v & TagMask) != TagGlobal || TagIndex(v) >= uint32_t(ScriptGlobalCount))
            Problem(off, name + " names no global");
          else if ((c + SeqCmdBase == seqSetGlobal || c + SeqCmdBase == seqXorGlobal) && TagIndex(v) == 0)
            Problem(off, name + " writes SyncCount");
          break;
        }
        case 'b': {
          bool ok = false;
          for (int32_t f : ByteFields) ok |= f == W(at);
          if (!ok) Problem(off, name + " names a byte that scripts may not use: " + std::to_string(W(at)));
          break;
        }
        case 'o': {
          // The range test depends on the order of the commands in the enum: those from
          // seqSetDword to seqOrDword must all be writers. For seqCopyDword only the second
          // operand is written, so copying tool into xpos passes, while copying xpos into tool is
          // reported.
          bool write = (c + SeqCmdBase >= seqSetDword && c + SeqCmdBase <= seqOrDword) ||
                       c + SeqCmdBase == seqAddDword || (c + SeqCmdBase == seqCopyDword && i == 1);
          const FieldUse* use = nullptr;
          for (const FieldUse& f : DwordFields)
            if (f.off == W(at)) use = &f;
          if (!use || (write && !use->write))
            Problem(off, name + " names a field that scripts may not " + (write ? "write" : "read") + ": " +
                             std::to_string(W(at)));
          break;
        }
        case 'p': {
          // The first word names the reference field, the next one the offset inside the record it
          // refers to. The whole value tested has to fit: with a width of 4, an inner offset of
          // size - 4 passes and size - 3 does not.
          int32_t size = RecordSize(W(at));
          int32_t inner = W(at + 2);
          int32_t width = c + SeqCmdBase == seqIfObjDwordEq ? 4 : 1;
          if (!size) Problem(off, name + " names no reference field");
          else if (inner < 0 || inner + width > size) Problem(off, name + " reaches outside the record");
          break;
        }
        case 'n':
          for (int16_t j = 0; j < W(at); j++) CheckSound(off, W(at + 2 + 2 * uint32_t(j)));
          break;
      }
    }
    switch (c + SeqCmdBase) {
      case seqSound:
        CheckSound(off, W(off + 2));
        break;
      case seqSetAction:
        if (W(off + 2) != 0 && W(off + 2) != 2 && W(off + 2) != 3)
          Problem(off, "seqSetAction may only return to action 0, 2 or 3");
        // Inside a house the script goes on after it, so the next item must be of its kind.
        if (KindAt(off + 4) != kind) Problem(off, "seqSetAction must be followed by an item of its own kind");
        break;
      case seqSetRepeat:
        if (W(off + 2) < 0) Problem(off, "negative repeat count");
        break;
      case seqSetRepeatRnd:
      case seqSetRepeatRnd2:
        // The maximum stands first and the minimum second. They may be equal here, whereas
        // seqWaitRnd below needs a strictly greater first value: 5, 5 is a valid repeat range but
        // not a valid wait range.
        if (W(off + 4) < 0 || W(off + 2) < W(off + 4)) Problem(off, "repeat range must have max >= min >= 0");
        break;
      case seqIfRandom:
      case seqIfRandom2:
        if (W(off + 4) < 1) Problem(off, "random range must be at least 1");
        break;
      case seqWait:
        if (W(off + 2) < 0) Problem(off, "negative wait");
        break;
      case seqWaitRnd:
        if (W(off + 4) < 0 || W(off + 2) <= W(off + 4)) Problem(off, "wait range must have a > b >= 0");
        break;
      case seqScaledFrame:
        if (W(off + 2) < 0) Problem(off, "negative delay");
        if (!FrameNamesSprite(D(off + 4))) Problem(off, "frame names no generated sprite");
        break;
    }
  }

  void CheckSound(uint32_t off, int32_t id) {
    if (id < 8 || id > 161) Problem(off, "sound " + std::to_string(id) + " is not a script sound (8 to 161)");
  }

  // --- flow ---------------------------------------------------------------

  uint32_t Next(uint32_t pc) const { return pc + len_[pc / 2]; }
  // The second argument is the byte offset of the address operand within the item, counted from
  // its command word.
  uint32_t Target(uint32_t pc, uint32_t at) const { return TagIndex(D(pc + at)); }

  // The places the item at s leads to; empty for an end.
  std::vector<Edge> Successors(State s, int32_t charType) const {
    // Each test leads both ways, as its outcome isn't known here. The operand offsets in the cases
    // follow from the layout: in seqIfDwordEq the address comes after the command, one word and
    // two dwords, 2 + 2 + 4 + 4 = 12.
    const uint32_t pc = s.pc, next = Next(pc);
    const bool mov = KindAt(pc) == ScriptKind::Mov;
    std::vector<Edge> e;
    auto go = [&](uint32_t to, uint32_t start, bool time = false, bool bounded = false) {
      e.push_back({{to, start}, time, bounded, false});
    };
    int16_t w = W(pc);
    if (mov && w <= MovRepeatBase) {
      go(next, s.start);
      return e;
    }
    if (w < int16_t(SeqCmdBase)) {  // a frame adds its delay, a step is the call's one step
      // A frame with delay 0 adds no time, so a loop made of such frames counts as one that never
      // lets time pass.
      go(next, s.start, mov || w > 0);
      return e;
    }
    switch (w) {
      case seqEnd:
        break;
      case seqSetStart:
        go(next, next);
        break;
      case seqRestart:
        go(s.start, s.start);
        break;
      case seqSetStartJump:
        go(Target(pc, 2), Target(pc, 2));
        break;
      case seqJump:
        go(Target(pc, 2), s.start);
        break;
      case seqRepeat:
        // The jump back is marked as bounded, since the count runs out; RepeatLoopResets looks for
        // the loops where it doesn't.
        go(Target(pc, 2), s.start, false, true);
        go(next, s.start);
        break;
      case seqGosub:
        // The place to return to is kept as the loop point, so a seqRestart in the target leads
        // back to the item after the seqGosub.
        go(Target(pc, 2), next);
        break;
      case seqIfDwordEq:
      case seqIfDwordNe:
        go(Target(pc, 12), s.start);
        go(next, s.start);
        break;
      case seqIfGlobalEq:
      case seqIfGlobalNe:
        go(Target(pc, 14), s.start);
        go(next, s.start);
        break;
      case seqIfByteSet:
      case seqIfByteClr:
        go(Target(pc, 4), s.start);
        go(next, s.start);
        break;
      case seqIfRandom:
      case seqIfRandom2:
        go(Target(pc, 6), s.start);
        go(next, s.start);
        break;
      case seqCallBranch:
        go(Target(pc, 6), s.start);
        go(next, s.start);
        break;
      case seqIfObjByteClr:
      case seqIfObjByteSet:
        go(Target(pc, 6), s.start);
        go(next, s.start);
        break;
      case seqIfObjDwordEq:
        go(Target(pc, 14), s.start);
        go(next, s.start);
        break;
      case seqInitSeq:
        // Starting a script of the other kind leaves this one running; starting one of its own
        // kind replaces it, loop point included. seqInitMov mirrors this.
        if (mov) go(next, s.start);
        else go(Target(pc, 2), Target(pc, 2));
        break;
      case seqInitMov:
        if (mov) go(Target(pc, 2), Target(pc, 2));
        else go(next, s.start);
        break;
      case seqSetAction:
        go(next, s.start);  // inside a house the script goes on after it
        if (!mov && charType >= 0) {
          int32_t n = W(pc + 2);
          // Action 3 may turn into any of 3, 4, 5 and 6, so an edge goes to each of them; the
          // other values lead to just their own action. Actions without an ActionSeqs referrer for
          // this charType give no edge.
          int32_t first = n, count = n == 3 ? 4 : 1;
          for (int32_t a = first; a < first + count; a++) {
            auto it = actionOffsets_.find({charType, a});
            if (it != actionOffsets_.end()) e.push_back({{it->second, it->second}, false, false, true});
          }
        }
        break;
      case seqWait:
        go(next, s.start, W(pc + 2) > 0);
        break;
      case seqWaitRnd:
        // The second operand is the lower bound, and only if that is above 0 is the wait sure to
        // take time.
        go(next, s.start, W(pc + 4) > 0);
        break;
      case seqScaledFrame:
        go(next, s.start, W(pc + 2) > 0);
        break;
      default:
        go(next, s.start);
        break;
    }
    return e;
  }

  // ActionSeqs as the referrers name them: entry point offset per type and action.
  std::map<std::pair<int32_t, int32_t>, uint32_t> actionOffsets_;

  bool IsEnd(uint32_t pc) const { return U(pc) == seqEnd || U(pc) == seqSetAction; }

  std::set<State> Reachable(uint32_t root, int32_t charType, bool stopAtActions) const {
    std::set<State> seen;
    // A script begins with its own entry as the loop point, so a seqRestart without an earlier
    // seqSetStart goes back to the top.
    std::vector<State> todo{{root, root}};
    while (!todo.empty()) {
      State s = todo.back();
      todo.pop_back();
      if (!seen.insert(s).second) continue;
      // The seqSetAction itself stays in the result, but neither the next action's script nor the
      // item behind it is entered from here.
      if (stopAtActions && U(s.pc) == seqSetAction) continue;
      for (const Edge& e : Successors(s, charType))
        if (KindAt(e.to.pc) != ScriptKind::None) todo.push_back(e.to);
    }
    return seen;
  }

  // True when the states, through the edges `use` keeps, contain a cycle.
  template <class Keep>
  bool HasCycle(const std::set<State>& states, int32_t charType, Keep use) const {
    // A depth-first search with its own stack instead of recursion; edges holds the successor
    // lists of the states on stack, in step with it. An edge to a state still on the path closes a
    // cycle. If two branches merely meet again in one state, that state is already done the second
    // time and doesn't count.
    std::map<State, int> colour;  // 1 on the path, 2 done
    for (const State& root : states) {
      if (colour[root]) continue;
      std::vector<std::pair<State, size_t>> stack{{root, 0}};
      colour[root] = 1;
      std::vector<std::vector<Edge>> edges{Successors(root, charType)};
      while (!stack.empty()) {
        const State s = stack.back().first;
        size_t i = stack.back().second++;
        if (i == edges.back().size()) {
          colour[s] = 2;
          stack.pop_back();
          edges.pop_back();
          continue;
        }
        const Edge e = edges.back()[i];
        if (!use(s, e) || !states.count(e.to)) continue;
        int& c = colour[e.to];
        if (c == 1) return true;
        if (c == 0) {
          c = 1;
          edges.push_back(Successors(e.to, charType));
          stack.push_back({e.to, 0});
        }
      }
    }
    return false;
  }

  // The item sets the repeat count that seqRepeat of its own kind counts down.
  bool ResetsRepeats(uint32_t pc) const {
    int32_t c = CommandAt(pc);
    if (c < 0) return false;
    uint16_t cmd = uint16_t(c + SeqCmdBase);
    if (cmd == seqSetRepeat || cmd == seqSetRepeatRnd || cmd == seqSetRepeatRnd2) return true;
    if (KindAt(pc) != ScriptKind::Seq) return false;  // the fields below are the SEQ counter
    // These commands have the field they write as their first operand, while seqCopyDword has its
    // destination second, hence the different offsets.
    if ((cmd >= seqSetDword && cmd <= seqOrDword) || cmd == seqAddDword) return W(pc + 2) == OffRepeats;
    if (cmd == seqCopyDword) return W(pc + 4) == OffRepeats;
    // What a callback does can't be read from the block, so this one is recognised by its
    // function. Another callback that sets seq_reploop has to be named here as well, or loops
    // through it would be taken to end.
    if (cmd == seqCall) {
      uint32_t n = TagIndex(D(pc + 2));
      return n < uint32_t(SeqCallbackCount) && SeqCallbacks[n].call == SeqSetFenceRepeats;
    }
    return false;
  }

  // A test through a reference field of another object's pRegion.
  bool TestsOtherRegion(uint32_t pc) const {
    int32_t c = CommandAt(pc);
    if (c < 0) return false;
    uint16_t cmd = uint16_t(c + SeqCmdBase);
    if (cmd != seqIfObjDwordEq && cmd != seqIfObjByteClr && cmd != seqIfObjByteSet) return false;
    if (RecordSize(W(pc + 2)) != int32_t(sizeof(OPPN))) return false;
    int32_t inner = W(pc + 4), width = cmd == seqIfObjDwordEq ? 4 : 1;
    // Overlap of two byte ranges: a dword test that begins 2 bytes before pRegion still reads half
    // of it and counts, a byte test right behind its 4 bytes does not.
    return inner < OffRegion + 4 && inner + width > OffRegion;
  }

  // True when some seqRepeat loop of the states passes an item that sets the
  // count again, so that the loop need never run out.
  bool RepeatLoopResets(const std::set<State>& states, int32_t charType) const {
    // Edges turned round, for the backward half of the search below. Edges into other actions are
    // left out, as the loop in question belongs to this script.
    std::map<State, std::vector<State>> preds;
    for (const State& s : states)
      for (const Edge& e : Successors(s, charType))
        if (!e.action && states.count(e.to)) preds[e.to].push_back(s);
    for (const State& s : states) {
      if (CommandAt(s.pc) + SeqCmdBase != seqRepeat) continue;
      State back{Target(s.pc, 2), s.start};
      if (!states.count(back)) continue;
      // The loop body: states reached from the jump target that lead back to s.
      std::set<State> ahead;
      std::vector<State> todo{back};
      while (!todo.empty()) {
        State t = todo.back();
        todo.pop_back();
        // Stopping at s keeps the forward walk inside one turn of the loop. The backward walk from
        // s then keeps only states also seen forward, which leaves the loop body. A seqSetRepeat
        // in front of the jump target is therefore fine, but one behind it would set the count
        // anew on each turn.
        if (t == s || !ahead.insert(t).second) continue;
        for (const Edge& e : Successors(t, charType))
          if (!e.action && states.count(e.to)) todo.push_back(e.to);
      }
      std::set<State> body;
      todo = {s};
      while (!todo.empty()) {
        State t = todo.back();
        todo.pop_back();
        if (!body.insert(t).second) continue;
        for (const State& p : preds[t])
          if (ahead.count(p)) todo.push_back(p);
      }
      for (const State& t : body)
        if (ResetsRepeats(t.pc)) return true;
    }
    return false;
  }

  void CheckRoot(const ScriptReferrer& r, uint32_t root) {
    const std::string who = r.where + " (" + r.name + ")";
    // Loops must let time pass.
    std::set<State> all = Reachable(root, r.charType, false);
    // Only the edges that add no time are kept, so any cycle left would run forever or at least
    // many times within one call. Bounded seqRepeat jumps are kept too: a counted loop must also
    // contain something that takes time.
    if (HasCycle(all, r.charType, [](const State&, const Edge& e) { return !e.time; }))
      out_.push_back(who + ": a loop runs without time passing");

    // The rules below concern this script alone, so the walk now stops at a change of action.
    std::set<State> own = Reachable(root, r.charType, true);
    bool strike = false, trigger = false, perComputer = false, worldChange = false, waitRnd = false;
    for (const State& s : own) {
      int32_t c = CommandAt(s.pc);
      if (c < 0) continue;
      uint16_t cmd = uint16_t(c + SeqCmdBase);
      strike |= cmd == seqStrike;
      trigger |= cmd == seqSetByte && W(s.pc + 2) == OffTrigger;
      waitRnd |= cmd == seqWaitRnd;
      perComputer |= (cmd == seqIfDwordEq || cmd == seqIfDwordNe) && W(s.pc + 2) == OffRegion;
      perComputer |= (cmd == seqIfGlobalEq || cmd == seqIfGlobalNe) && TagIndex(D(s.pc + 2)) == 1;
      perComputer |= TestsOtherRegion(s.pc);
      // A list of what is harmless, so a command added later counts as a change to the world until
      // it is entered here. seqEnd and seqWaitRnd are not on it either.
      switch (cmd) {
        case seqSetStart: case seqRestart: case seqSetStartJump: case seqJump: case seqSound:
        case seqSoundDef: case seqRandomSound: case seqSetRepeat: case seqRepeat: case seqIfDwordEq:
        case seqIfDwordNe: case seqIfGlobalEq: case seqIfGlobalNe: case seqIfByteSet: case seqIfByteClr:
        case seqIfObjByteClr: case seqIfObjByteSet: case seqIfObjDwordEq: case seqWait: case seqScaledFrame:
        case seqGosub:
          break;
        default:
          worldChange = true;
          break;
      }
    }
    // One reachable item is enough for this rule and the next; they don't ask that every path
    // comes by it.
    if ((r.rules & RuleStrike) && !strike) out_.push_back(who + ": an attack animation must run seqStrike");
    if ((r.rules & RuleTrigger) && !trigger) out_.push_back(who + ": an awaited script must set sqf_trigger");
    if (waitRnd && !(r.rules & RuleSound))
      out_.push_back(who + ": seqWaitRnd draws from Random2 outside a Local-pool sound sequence");
    if (perComputer && worldChange)
      out_.push_back(who + ": a script that tests per-computer state may only show frames, wait and branch");

    // First any cycle that needs no seqRepeat jump is refused, then a seqRepeat loop whose count
    // is set again inside it. Both are needed, because the first test ignores bounded edges.
    if (r.rules & RuleEnds) {
      if (HasCycle(own, r.charType, [](const State&, const Edge& e) { return !e.bounded && !e.action; }))
        out_.push_back(who + ": a one-shot script must end; it loops");
      else if (RepeatLoopResets(own, r.charType))
        out_.push_back(who + ": a one-shot script must end; a loop resets its own repeat count");
    }
    if (r.rules & RuleHit) CheckHit(who, root);
  }

  // Every path clears sqf_recoil before it ends, and never loops without doing so.
  void CheckHit(const std::string& who, uint32_t root) {
    std::set<State> open;  // states reached with sqf_recoil still set
    std::vector<State> todo{{root, root}};
    while (!todo.empty()) {
      State s = todo.back();
      todo.pop_back();
      if (!open.insert(s).second) continue;
      int32_t c = CommandAt(s.pc);
      // The walk ends at the clearing item, so whatever is reached beyond it was reached on a path
      // that hasn't cleared the flag.
      if (c + SeqCmdBase == seqClrByte && W(s.pc + 2) == OffRecoil) continue;
      if (IsEnd(s.pc) && c >= 0) {
        out_.push_back(who + ": a hit animation must clear sqf_recoil before it ends");
        return;
      }
      for (const Edge& e : Successors(s, -1))
        if (KindAt(e.to.pc) != ScriptKind::None) todo.push_back(e.to);
    }
    // Clearing items are in open too, as they are entered before being recognised. Dropping the
    // edges that leave them keeps a loop that clears the flag on its way from being reported.
    auto notCleared = [this](const State& s, const Edge&) {
      return !(CommandAt(s.pc) + SeqCmdBase == seqClrByte && W(s.pc + 2) == OffRecoil);
    };
    if (HasCycle(open, -1, notCleared)) out_.push_back(who + ": a hit animation loops before it clears sqf_recoil");
  }

  void CheckReferrers() {
    // Collected first and checked only after actionOffsets_ is complete, since a script may change
    // to an action whose referrer comes later in the list.
    std::vector<std::pair<const ScriptReferrer*, uint32_t>> roots;
    for (const ScriptReferrer& r : img_.referrers) {
      int64_t off = img_.Find(r.name);
      if (off < 0 || KindAt(uint32_t(off)) != r.kind) {
        out_.push_back(r.where + ": " + r.name + " is not the start of " +
                       (r.kind == ScriptKind::Seq ? "an SEQ item" : "a MOV item"));
        continue;
      }
      roots.push_back({&r, uint32_t(off)});
    }
    // ActionSeqs rows, so that seqSetAction can be followed into them.
    for (const ScriptReferrer& r : img_.referrers) {
      if (r.where.rfind("ActionSeqs[", 0) != 0) continue;
      int32_t t = -1, a = -1;
      // The row and action are read back out of the message text: "ActionSeqs[4][3]" gives type 4,
      // action 3. If the wording of where changes, the entry is no longer found and seqSetAction
      // isn't followed into it, without any problem being reported.
      if (std::sscanf(r.where.c_str(), "ActionSeqs[%d][%d]", &t, &a) == 2 && img_.Find(r.name) >= 0)
        actionOffsets_[{t, a}] = uint32_t(img_.Find(r.name));
    }
    for (auto& [r, off] : roots) CheckRoot(*r, off);
    // Sound sequences started from scripts run in the Local pool as well.
    for (uint32_t off = 0; off < size_; off += len_[off / 2]) {
      if (CommandAt(off) + SeqCmdBase != seqSoundDef) continue;
      // The name given is that of the script holding the seqSoundDef, so a message points to the
      // caller. RuleSound permits seqWaitRnd; RuleEnds is not set, so the sequence may loop as
      // long as time passes.
      ScriptReferrer r{"seqSoundDef target", where_[off / 2], ScriptKind::Seq, RuleSound, -1, nullptr};
      CheckRoot(r, Target(off, 2));
    }
  }
};

}  // namespace

std::vector<std::string> CheckScriptImage(const ScriptImage& img) { return Checker(img).Run(); }
