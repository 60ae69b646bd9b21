/*
 * Turns the written action lists into one checked table of words and gives the rest of the program
 * ways to address it. InitActLists assembles the source, resolves its script operands, has
 * CheckActTable decode the result and then installs it as ActListData, with SatWords marking which
 * words are subactions. The lookups below convert between byte positions, tags and pointers into
 * that table, so they depend on InitActLists having run.
 */
#include "sim/act_lists.h"

#include <cstdio>
#include <cstring>

#include "platform/errors.h"
#include "sim/act_list_asm.h"
#include "sim/characters.h"
#include "sim/undes_acts.h"
#include "sim/script_data.h"
#include "world/arena.h"

const uint32_t* ActListData;

// Indexed by the low 16 bits of a call operand, so the order has to follow the ActCall values that
// F() writes.
const ActCallback ActCallbacks[ActCallCount] = {ChooseIdleSeq, DestroyFence, TakeOverHouse,
                                                EndLoopUnlessTargetFlagged};

namespace {

// Per word of the table: set when it names a subaction.
uint32_t SatWords[(ActListWords + 31) / 32];

bool SatWordAt(uint32_t w) { return w < ActListWords && (SatWords[w >> 5] >> (w & 31) & 1); }

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "+0x%X", v);
  return b;
}

}  // namespace

// Positions are bytes and words take four: a list at 0x10 needs exactly four words before it. A
// mismatch is only recorded, and assembly goes on.
void ActAsm::At(uint32_t pos) {
  starts.push_back(pos);
  uint32_t here = uint32_t(words.size() * 4);
  if (here != pos) errors.push_back("list " + Hex(pos) + " would start at " + Hex(here));
}

void ActAsm::Put(std::initializer_list<ActWord> w) { words.insert(words.end(), w.begin(), w.end()); }

void ActAsm::Reserve(uint32_t pos) {
  if (words.size() * 4 > pos) errors.push_back("the lists before " + Hex(pos) + " run past it");
  while (words.size() * 4 < pos) words.push_back(satNone);
}

// The first pass finds the word boundaries and gives up at its first fault, because nothing after
// it can be decoded reliably. The second pass collects every operand fault.
std::vector<std::string> CheckActTable(const uint32_t* words, uint32_t count) {
  std::vector<std::string> out;
  auto fail = [&](uint32_t w, const std::string& what) { out.push_back("word " + Hex(4 * w) + ": " + what); };
  // Decode from the start: every word is a subaction or one of its operands.
  std::vector<bool> sat(count, false);
  for (uint32_t w = 0; w < count;) {
    if (words[w] >= SatCount) {
      fail(w, "no subaction where one should be");
      return out;
    }
    sat[w] = true;
    SatOperands ops = OperandsOf(words[w]);
    if (w + 1 + ops.count > count) {
      fail(w, "operands run past the end of the table");
      return out;
    }
    w += 1 + ops.count;
  }
  for (uint32_t w = 0; w < count; w++) {
    if (!sat[w]) continue;
    SatOperands ops = OperandsOf(words[w]);
    for (uint32_t k = 0; k < ops.count; k++) {
      const uint32_t o = w + 1 + k, v = words[o];
      switch (ops.kind[k]) {
        case SatOperand::Number:
          if (v < ActNumber || v >= TagActList) fail(o, "a number operand out of range");
          if (words[w] == satSetTask && (v < ActNumber || v > ActNumber + 13)) fail(o, "no task number");
          break;
        case SatOperand::Label: {
          if (v >= SatCount) {
            fail(o, "a label that is no subaction");
            break;
          }
          // The run-time scan: back from the word before the label operand.
          uint32_t at = o;
          // Labels are plain subaction values, so an earlier operand may hold the same number and
          // stop the scan; the sat test below rejects that.
          do at--;
          while (at > 0 && words[at] != v);
          if (words[at] != v || !sat[at]) fail(o, "the label lands on no subaction word");
          break;
        }
        case SatOperand::List:
          // The low half is a byte position; the range test must precede the sat lookup.
          if ((v & 0xFFFF0000) != TagActList || (v & 3) || (v & 0xFFFF) / 4 >= count || !sat[(v & 0xFFFF) / 4])
            fail(o, "a list operand that names no subaction word");
          break;
        case SatOperand::Script:
          if (!ScriptAtTag(v, ScriptKind::Seq))
            fail(o, "a script operand that names no SEQ item");
          break;
        case SatOperand::Call:
          if ((v & 0xFFFF0000) != TagActCall || (v & 0xFFFF) >= ActCallCount) fail(o, "no such callback");
          break;
        case SatOperand::Mask:
          // M(4) is stored as 0xFFFFFFFC; a mask written without negation stays small and is
          // caught here.
          if (v <= 0xFFFF) fail(o, "a flag mask that is not negated");
          break;
      }
    }
  }
  return out;
}

// Scripts enter as their ListScript numbers, since the words are hashed before InitActLists
// resolves them.
uint32_t ActTableStamp(const ActAsm& a) {
  uint32_t h = 2166136261u;
  auto mix = [&](uint32_t v) {
    for (int32_t i = 0; i < 4; i++) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 16777619u;
  };
  for (const ActWord& w : a.words) {
    mix(w.value);
    mix(w.kind);
  }
  for (uint32_t p : a.starts) mix(p);
  return h;
}

uint32_t ActListLayoutStamp() {
  static const uint32_t stamp = [] {
    ActAsm a;
    WriteActListSource(a);
    return ActTableStamp(a);
  }();
  return stamp;
}

// The source is assembled once, but each call allocates a fresh table, so pointers into an earlier
// one no longer match ActListData.
void InitActLists() {
  static const ActAsm source = [] {
    ActAsm a;
    WriteActListSource(a);
    if (a.words.size() != ActListWords)
      a.errors.push_back("the table has " + std::to_string(a.words.size()) + " words");
    return a;
  }();
  auto* t = ArenaNew<uint32_t>(ActListWords, "action lists");
  std::memset(SatWords, 0, sizeof SatWords);
  const uint32_t n = uint32_t(source.words.size() < ActListWords ? source.words.size() : ActListWords);
  for (uint32_t w = 0; w < n; w++) {
    const ActWord& a = source.words[w];
    if (a.kind == ActWord::Script)
      t[w] = a.value < ListScriptCount ? ScriptSlotTag(ListScripts[a.value]) : 0;
    else
      t[w] = a.value;
  }
  // Source errors go first because only the front one is shown, and a misplaced list can cause
  // decoding faults later.
  std::vector<std::string> problems = source.errors;
  for (const std::string& e : CheckActTable(t, ActListWords)) problems.push_back(e);
  if (!problems.empty()) {
    MsgCopy("Action lists: ");
    MsgAppend(problems.front().c_str());
    FatalError(ErrorMsg, 0);
  }
  // This walk has no check for operands running past the end; it relies on CheckActTable having
  // accepted the table.
  for (uint32_t w = 0; w < ActListWords;) {
    SatWords[w >> 5] |= 1u << (w & 31);
    w += 1 + OperandsOf(t[w]).count;
  }
  ActListData = t;
  SetUndesActLists();
}

const uint32_t* ActListAt(uint32_t pos) {
  if (!ActListData || (pos & 3) || pos >= ActListBytes) return nullptr;
  return ActListData + pos / 4;
}

uint32_t ActListPos(const uint32_t* p) { return uint32_t(p - ActListData) * 4; }

bool IsSatWord(const uint32_t* p) {
  return ActListData && p >= ActListData && p < ActListData + ActListWords && SatWordAt(uint32_t(p - ActListData));
}

uint32_t ActListSlotTag(const uint32_t* p) { return p ? TagActList + ActListPos(p) : 0; }

// Tag 0 is a valid null list and returns true; on false, the output is null too.
bool ActListFromSlotTag(uint32_t tag, const uint32_t** out) {
  *out = nullptr;
  if (tag == 0) return true;
  if ((tag & 0xFFFF0000) != TagActList) return false;
  const uint32_t* p = ActListAt(tag & 0xFFFF);
  if (!p || !IsSatWord(p)) return false;
  *out = p;
  return true;
}

// Zero is refused here, although ActListFromSlotTag accepts it, because an operand must name a
// list.
const uint32_t* ActListOperand(uint32_t word) {
  const uint32_t* p = nullptr;
  if (word == 0 || !ActListFromSlotTag(word, &p)) FatalError("Illegal List in Action List", 0);
  return p;
}

const uint16_t* ActScriptOperand(uint32_t word) {
  const uint16_t* p = ScriptAtTag(word, ScriptKind::Seq);
  if (!p) FatalError("Illegal Script in Action List", 0);
  return p;
}

ActCallback ActCallOperand(uint32_t word) {
  if ((word & 0xFFFF0000) != TagActCall || (word & 0xFFFF) >= ActCallCount)
    FatalError("Illegal Function in Action List", 0);
  return ActCallbacks[word & 0xFFFF];
}

// Takes the nearest match before `from`, which is itself excluded. In alCarriedOff, satRepeatTill
// therefore returns to the second satDummy, not the first.
const uint32_t* FindLabelBack(const uint32_t* from, uint32_t label) {
  const uint32_t* p = from;
  while (p > ActListData) {
    p--;
    if (*p == label) return p;
  }
  MsgCopy("Label not found in Action List: ");
  MsgAppendNumber(int32_t(label));
  FatalError(ErrorMsg, 0);
}
