// A small assembler for SEQ and MOV scripts.
//
// Scripts are written as calls, one per item, with named entry points and
// labels; Finish resolves every address operand and records where each item
// starts. Labels are local to the script they appear in ("loop" in script
// "fx.dust" is "fx.dust.loop"); a name without a local match is looked up
// among all names.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "sim/script_data.h"
#include "sim/script_ops.h"

// One operand as written: a number, or a name (label, callback, global).
struct SeqArg {
  int64_t value = 0;
  std::string name;
  SeqArg(int64_t v) : value(v) {}
  SeqArg(int v) : value(v) {}
  SeqArg(uint32_t v) : value(v) {}
  SeqArg(const char* n) : name(n) {}
  SeqArg(std::string n) : name(std::move(n)) {}
};

// Rules a referred script must keep, beyond those of every script.
enum ScriptRule : uint32_t {
  RuleEnds = 0x1,     // every path ends (seqEnd or seqSetAction); loops only through seqRepeat
  RuleHit = 0x2,      // every path clears sqf_recoil before it ends
  RuleStrike = 0x4,   // runs seqStrike
  RuleTrigger = 0x8,  // sets sqf_trigger: an action list waits for it
  RuleSound = 0x10,   // a Local-pool sound sequence: may draw from Random2 in seqWaitRnd
};

// A table entry or variable that points into the block.
struct ScriptReferrer {
  std::string where;  // the table entry, for messages
  std::string name;   // the script's entry point
  ScriptKind kind;
  uint32_t rules;
  int32_t charType;  // whose ActionSeqs row seqSetAction picks from, or -1
  std::function<void(const uint16_t*)> set;
};

// The assembled block and what the checks need to know of it.
struct ScriptImage {
  std::vector<uint16_t> words;
  std::vector<ScriptKind> item;  // per word: the kind of the item starting there, or None
  struct Region {
    uint32_t begin, end;  // byte offsets
    ScriptKind kind;
    std::string name;
  };
  std::vector<Region> scripts;              // in block order, covering the block
  std::map<std::string, uint32_t> entries;  // every script and label: byte offset
  std::vector<ScriptReferrer> referrers;
  std::vector<std::string> errors;          // empty when it assembled cleanly

  uint32_t Bytes() const { return uint32_t(words.size() * 2); }
  // Offset of a name, or -1.
  int64_t Find(const std::string& name) const;
};

// Assembles the game's SEQ and MOV scripts, with their labels and references.
class ScriptAsm {
 public:
  // Starts a script; its name is its entry point.
  void Seq(const std::string& name) { Begin(name, ScriptKind::Seq); }
  void Mov(const std::string& name) { Begin(name, ScriptKind::Mov); }
  // An entry point inside the current script.
  void Label(const std::string& name);

  // Items. A frame shows `frame` for `delay` clock ticks (SEQ); a step moves
  // by (dx, dy, dz) (MOV); Times(n) makes the next step n times (MOV).
  void Frame(int32_t delay, uint32_t frame);
  void Step(int32_t dx, int32_t dy, int32_t dz);
  void Times(int32_t n);
  // Any command with its operands in table order.
  void Op(SeqCmd c, std::initializer_list<SeqArg> args);

  // The commands by name.
  void End() { Op(seqEnd, {}); }
  void SetStart() { Op(seqSetStart, {}); }
  void Restart() { Op(seqRestart, {}); }
  void SetStartJump(SeqArg t) { Op(seqSetStartJump, {t}); }
  void Jump(SeqArg t) { Op(seqJump, {t}); }
  void Sound(int32_t id) { Op(seqSound, {id}); }
  void SoundDef(SeqArg t) { Op(seqSoundDef, {t}); }
  void RandomSound(std::initializer_list<int32_t> ids);
  void SetRepeat(int32_t n) { Op(seqSetRepeat, {n}); }
  void SetRepeatRnd(int32_t max, int32_t min) { Op(seqSetRepeatRnd, {max, min}); }
  void Repeat(SeqArg t) { Op(seqRepeat, {t}); }
  void InitMov(SeqArg t) { Op(seqInitMov, {t}); }
  void InitSeq(SeqArg t) { Op(seqInitSeq, {t}); }
  void MoveRel(int32_t a, int32_t b) { Op(seqMoveRel, {a, b}); }
  void SetByte(int32_t off) { Op(seqSetByte, {off}); }
  void ClrByte(int32_t off) { Op(seqClrByte, {off}); }
  void SetDword(int32_t off, int64_t v) { Op(seqSetDword, {off, v}); }
  void XorDword(int32_t off, int64_t v) { Op(seqXorDword, {off, v}); }
  void AndDword(int32_t off, int64_t v) { Op(seqAndDword, {off, v}); }
  void OrDword(int32_t off, int64_t v) { Op(seqOrDword, {off, v}); }
  void AddDword(int32_t off, int64_t v) { Op(seqAddDword, {off, v}); }
  void CopyDword(int32_t src, int32_t dst) { Op(seqCopyDword, {src, dst}); }
  void IfDwordEq(int32_t off, int64_t mask, int64_t v, SeqArg t) { Op(seqIfDwordEq, {off, mask, v, t}); }
  void IfDwordNe(int32_t off, int64_t mask, int64_t v, SeqArg t) { Op(seqIfDwordNe, {off, mask, v, t}); }
  void IfGlobalNe(SeqArg g, int64_t mask, int64_t v, SeqArg t) { Op(seqIfGlobalNe, {g, mask, v, t}); }
  void IfByteSet(int32_t off, SeqArg t) { Op(seqIfByteSet, {off, t}); }
  void IfByteClr(int32_t off, SeqArg t) { Op(seqIfByteClr, {off, t}); }
  void SetAction(int32_t n) { Op(seqSetAction, {n}); }
  void IfRandom(int32_t k, int32_t n, SeqArg t) { Op(seqIfRandom, {k, n, t}); }
  void Strike() { Op(seqStrike, {}); }
  void Call(SeqArg fn) { Op(seqCall, {fn}); }
  void CallBranch(SeqArg fn, SeqArg t) { Op(seqCallBranch, {fn, t}); }
  void Spawn(int32_t tmpl) { Op(seqSpawn, {tmpl}); }
  void Wait(int32_t n) { Op(seqWait, {n}); }
  void WaitRnd(int32_t a, int32_t b) { Op(seqWaitRnd, {a, b}); }
  void TurnFront() { Op(seqTurnFront, {}); }
  void TurnBack() { Op(seqTurnBack, {}); }
  void ScaledFrame(int32_t delay, uint32_t frame) { Op(seqScaledFrame, {delay, frame}); }
  void IfObjDwordEq(int32_t off, int32_t off2, int64_t mask, int64_t v, SeqArg t) {
    Op(seqIfObjDwordEq, {off, off2, mask, v, t});
  }
  void Gosub(SeqArg t) { Op(seqGosub, {t}); }

  // Something outside the block that points at the script `name`.
  void Refer(std::string where, std::string name, ScriptKind kind, uint32_t rules, int32_t charType,
             std::function<void(const uint16_t*)> set);
  void Refer(const uint16_t** slot, std::string where, std::string name, ScriptKind kind,
             uint32_t rules = 0, int32_t charType = -1);

  // Resolves every name; the image's errors list what could not be resolved.
  ScriptImage Finish();

 private:
  struct Fixup {
    size_t word;       // where the 32-bit value goes
    std::string name;  // as written
    std::string scope; // the script it was written in
    char kind;         // operand letter
  };
  void Begin(const std::string& name, ScriptKind kind);
  void Define(const std::string& name);
  void Word(int64_t v);
  void Dword(int64_t v);
  void StartItem();
  void Error(const std::string& text);

  ScriptImage img_;
  std::vector<Fixup> fixups_;
  std::string scope_;
  ScriptKind kind_ = ScriptKind::None;
  bool itemNext_ = false;
};

// The script source: writes every script of the game.
void WriteScriptSource(ScriptAsm& s);
// A hash of an image's words and of where its items start: blocks laid out
// differently give different values.
uint32_t ScriptImageStamp(const ScriptImage& img);
// Makes an assembled image the script data: copies it into the arena, records
// its item starts and points every referrer at its script.
void InstallScriptImage(const ScriptImage& img);
