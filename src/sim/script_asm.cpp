/*
 * Turns calls for single items into one block of 16-bit words. Begin opens a script and closes the
 * one before it, StartItem marks where an item starts, and Word and Dword append its data, so an
 * entry's offset is the size of the block at that moment. Names of labels, callbacks and globals
 * go in as zero and wait as fixups, which lets a script refer to one written later. Mistakes are
 * added to the image's errors while assembly goes on. Finish comes last, as it closes the last
 * script and fills in the names.
 */
#include "sim/script_asm.h"

#include <cstring>

#include "sim/scheduler.h"
#include "sim/seq_callbacks.h"

int64_t ScriptImage::Find(const std::string& name) const {
  auto it = entries.find(name);
  return it == entries.end() ? -1 : int64_t(it->second);
}

void ScriptAsm::Error(const std::string& text) { img_.errors.push_back(scope_ + ": " + text); }

void ScriptAsm::Define(const std::string& name) {
  if (!img_.entries.emplace(name, img_.Bytes()).second) Error("name defined twice: " + name);
}

void ScriptAsm::Begin(const std::string& name, ScriptKind kind) {
  // A script's end is known only when the next one begins, so its region starts out empty and is
  // closed here, or by Finish for the last one. The regions then meet without a gap, as the
  // checker demands.
  if (!img_.scripts.empty()) img_.scripts.back().end = img_.Bytes();
  scope_ = name;
  kind_ = kind;
  img_.scripts.push_back({img_.Bytes(), img_.Bytes(), kind, name});
  Define(name);
}

void ScriptAsm::Label(const std::string& name) { Define(scope_ + "." + name); }

void ScriptAsm::Word(int64_t v) {
  // Signed and unsigned readings both fit: -1 and 65535 are stored as the same 0xFFFF. A value out
  // of range is still written, cut to 16 bits, so the offsets after it don't shift.
  if (v < -32768 || v > 65535) Error("word operand out of range: " + std::to_string(v));
  img_.words.push_back(uint16_t(v));
  // Just the first word after StartItem carries the script's kind; operand words are marked None.
  img_.item.push_back(itemNext_ ? kind_ : ScriptKind::None);
  itemNext_ = false;
}

void ScriptAsm::Dword(int64_t v) {
  if (v < INT32_MIN || v > UINT32_MAX) Error("dword operand out of range: " + std::to_string(v));
  uint32_t u = uint32_t(v);
  // Low half first: 0x00012345 becomes 0x2345, 0x0001. Finish patches in the same order.
  Word(u & 0xFFFF);
  Word(u >> 16);
}

void ScriptAsm::StartItem() {
  if (kind_ == ScriptKind::None) Error("item outside a script");
  itemNext_ = true;  // the next word written is the item's first
}

void ScriptAsm::Frame(int32_t delay, uint32_t frame) {
  if (kind_ != ScriptKind::Seq) Error("frame in a MOV script");
  if (delay < 0 || delay >= 0x4000) Error("frame delay out of range");
  StartItem();
  Word(delay);
  Dword(frame);
}

void ScriptAsm::Step(int32_t dx, int32_t dy, int32_t dz) {
  if (kind_ != ScriptKind::Mov) Error("step in an SEQ script");
  if (dx <= -0x4000 || dx >= 0x4000) Error("step dx out of range");
  StartItem();
  Word(dx);
  Word(dy);
  Word(dz);
}

void ScriptAsm::Times(int32_t n) {
  if (kind_ != ScriptKind::Mov) Error("repeat prefix in an SEQ script");
  if (n < 0 || n > 0x3FFF) Error("repeat count out of range");
  StartItem();
  Word(MovRepeatBase - n);
}

void ScriptAsm::RandomSound(std::initializer_list<int32_t> ids) {
  StartItem();
  Word(seqRandomSound);
  Word(int64_t(ids.size()));
  for (int32_t id : ids) Word(id);
}

void ScriptAsm::Op(SeqCmd c, std::initializer_list<SeqArg> args) {
  const char* kinds = SeqCmdTable[c - SeqCmdBase].operands;
  // seqRandomSound takes a list of any length and goes through RandomSound instead. The count must
  // match before anything is written, because the loop below steps through args by the table's
  // letters and would run past their end.
  if (c == seqRandomSound || std::strlen(kinds) != args.size()) {
    Error(std::string("wrong operands for ") + SeqCmdTable[c - SeqCmdBase].name);
    return;
  }
  StartItem();
  Word(c);
  const SeqArg* a = args.begin();
  for (const char* k = kinds; *k; k++, a++) {
    switch (*k) {
      case 'w':
      case 'b':
      case 'o':
      case 'p':
        if (!a->name.empty()) Error("a name where a number belongs: " + a->name);
        Word(a->value);
        break;
      case 'd':
        Dword(a->value);
        break;
      case 't':
        if (a->value < 0 || a->value >= int64_t(ObjTemplateCount)) Error("no such template");
        Dword(TagTemplate + a->value);
        break;
      default:  // a name resolved by Finish
        if (a->name.empty()) {
          Error("a number where a name belongs");
          Dword(0);
          break;
        }
        // Taken before Dword appends its two words, so the index is that of the placeholder's low
        // half.
        fixups_.push_back({img_.words.size(), a->name, scope_, *k});
        Dword(0);
        break;
    }
  }
}

void ScriptAsm::Refer(std::string where, std::string name, ScriptKind kind, uint32_t rules,
                      int32_t charType, std::function<void(const uint16_t*)> set) {
  img_.referrers.push_back({std::move(where), std::move(name), kind, rules, charType, std::move(set)});
}

void ScriptAsm::Refer(const uint16_t** slot, std::string where, std::string name, ScriptKind kind,
                      uint32_t rules, int32_t charType) {
  Refer(std::move(where), std::move(name), kind, rules, charType, [slot](const uint16_t* p) { *slot = p; });
}

ScriptImage ScriptAsm::Finish() {
  if (!img_.scripts.empty()) img_.scripts.back().end = img_.Bytes();
  for (const Fixup& f : fixups_) {
    uint32_t value = 0;
    if (f.kind == 'f' || f.kind == 'c') {
      int32_t i = FindSeqCallback(f.name.c_str());
      if (i < 0 || (f.kind == 'f' ? !SeqCallbacks[i].call : !SeqCallbacks[i].branch))
        img_.errors.push_back(f.scope + ": no such callback: " + f.name);
      // A name that is not found gets index 0 with the tag of its kind; the error recorded above
      // is what tells the image is not usable.
      value = TagCallback + uint32_t(i < 0 ? 0 : i);
    } else if (f.kind == 'g') {
      int32_t i = FindScriptGlobal(f.name.c_str());
      if (i < 0) img_.errors.push_back(f.scope + ": no such global: " + f.name);
      value = TagGlobal + uint32_t(i < 0 ? 0 : i);
    } else {
      int64_t off = img_.Find(f.scope + "." + f.name);
      if (off < 0) off = img_.Find(f.name);
      if (off < 0) img_.errors.push_back(f.scope + ": no such label: " + f.name);
      value = TagScript + uint32_t(off < 0 ? 0 : off);
    }
    img_.words[f.word] = uint16_t(value);
    img_.words[f.word + 1] = uint16_t(value >> 16);
  }
  for (const ScriptReferrer& r : img_.referrers)
    if (img_.Find(r.name) < 0) img_.errors.push_back(r.where + ": no such script: " + r.name);
  if (img_.Bytes() > ScriptBlockMax) img_.errors.push_back("the block is larger than 64 KB");
  return img_;
}
