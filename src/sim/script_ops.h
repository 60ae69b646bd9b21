// The words of SEQ and MOV scripts: items, the 50 commands and their operands.
//
// A script is a run of 16-bit little-endian words; 32-bit operands follow
// without alignment. A word below 0x4000 (signed) starts a frame (SEQ) or a
// step (MOV), a MOV word at or below -0x4000 is a repeat prefix, and 0x4000 + c
// is command c.
#pragma once
#include <cstdint>

// The commands of the SEQ and MOV scripts.
enum SeqCmd : uint16_t {
  seqEnd = 0x4000,
  seqSetStart,
  seqRestart,
  seqSetStartJump,
  seqJump,
  seqSound,
  seqSoundDef,
  seqRandomSound,
  seqSetRepeat,
  seqSetRepeatRnd,
  seqSetRepeatRnd2,
  seqRepeat,
  seqInitMov,
  seqInitSeq,
  seqMoveRel,
  seqSetPos,
  seqSetByte,
  seqClrByte,
  seqToggleByte,
  seqSetDword,
  seqXorDword,
  seqAndDword,
  seqOrDword,
  seqCopyDword,
  seqSetGlobal,
  seqXorGlobal,
  seqIfDwordEq,
  seqIfDwordNe,
  seqIfGlobalEq,
  seqIfGlobalNe,
  seqIfByteSet,
  seqIfByteClr,
  seqSetAction,
  seqIfRandom,
  seqIfRandom2,
  seqStrike,
  seqCall,
  seqCallBranch,
  seqSpawn,
  seqAddDword,
  seqWait,
  seqWaitRnd,
  seqTurnFront,
  seqTurnBack,
  seqSetObjByte,
  seqIfObjByteClr,
  seqIfObjByteSet,
  seqScaledFrame,
  seqIfObjDwordEq,
  seqGosub,
  seqCmdLimit  // first illegal word
};
constexpr uint16_t SeqCmdBase = 0x4000;  // the first command word
constexpr int32_t SeqCmdCount = seqCmdLimit - SeqCmdBase;  // 50
static_assert(SeqCmdCount == 50);

// Operand kinds, one letter each in SeqCmdInfo::operands:
//   w  16-bit value            d  32-bit value
//   a  script address of the running script's kind (SEQ or MOV)
//   S  SEQ script address      M  MOV script address
//   f  seqCall callback        c  seqCallBranch callback
//   t  object template         g  script-visible global
//   b  byte offset into OPPN   o  32-bit field offset into OPPN
//   p  OPPN offset of a reference field, followed by a w offset into its record
//   n  a count, followed by that many w sound ids
struct SeqCmdInfo {
  const char* name;
  const char* operands;
};
inline constexpr SeqCmdInfo SeqCmdTable[SeqCmdCount] = {
    {"seqEnd", ""},           {"seqSetStart", ""},       {"seqRestart", ""},
    {"seqSetStartJump", "a"}, {"seqJump", "a"},          {"seqSound", "w"},
    {"seqSoundDef", "S"},     {"seqRandomSound", "n"},   {"seqSetRepeat", "w"},
    {"seqSetRepeatRnd", "ww"}, {"seqSetRepeatRnd2", "ww"}, {"seqRepeat", "a"},
    {"seqInitMov", "M"},      {"seqInitSeq", "S"},       {"seqMoveRel", "ww"},
    {"seqSetPos", "ww"},      {"seqSetByte", "b"},       {"seqClrByte", "b"},
    {"seqToggleByte", "b"},   {"seqSetDword", "od"},     {"seqXorDword", "od"},
    {"seqAndDword", "od"},    {"seqOrDword", "od"},      {"seqCopyDword", "oo"},
    {"seqSetGlobal", "gd"},   {"seqXorGlobal", "gd"},    {"seqIfDwordEq", "odda"},
    {"seqIfDwordNe", "odda"}, {"seqIfGlobalEq", "gdda"}, {"seqIfGlobalNe", "gdda"},
    {"seqIfByteSet", "ba"},   {"seqIfByteClr", "ba"},    {"seqSetAction", "w"},
    {"seqIfRandom", "wwa"},   {"seqIfRandom2", "wwa"},   {"seqStrike", ""},
    {"seqCall", "f"},         {"seqCallBranch", "ca"},   {"seqSpawn", "t"},
    {"seqAddDword", "od"},    {"seqWait", "w"},          {"seqWaitRnd", "ww"},
    {"seqTurnFront", ""},     {"seqTurnBack", ""},       {"seqSetObjByte", "pw"},
    {"seqIfObjByteClr", "pwa"}, {"seqIfObjByteSet", "pwa"}, {"seqScaledFrame", "wd"},
    {"seqIfObjDwordEq", "pwdda"}, {"seqGosub", "a"},
};

// Bytes of one operand of the kind.
constexpr int32_t SeqOperandSize(char kind) {
  return kind == 'w' || kind == 'b' || kind == 'o' || kind == 'p' || kind == 'n' ? 2 : 4;
}
// Bytes of the operands that follow the command word of c (the count word of
// seqRandomSound included, its ids not).
constexpr int32_t SeqOperandBytes(int32_t c) {
  int32_t n = 0;
  for (const char* k = SeqCmdTable[c].operands; *k; k++) n += SeqOperandSize(*k);
  return n;
}

// 32-bit operands that name things: a tag in the high half, the number below.
constexpr uint32_t TagScript = 0x10000;    // 0x10000 + byte offset in the block (as saved slots store it)
constexpr uint32_t TagCallback = 0x70000;  // + index into SeqCallbacks
constexpr uint32_t TagTemplate = 0x80000;  // + index into ObjTemplates
constexpr uint32_t TagGlobal = 0x90000;    // + index into ScriptGlobals
constexpr uint32_t TagMask = 0xFFFF0000;
constexpr uint32_t TagIndex(uint32_t v) { return v & 0xFFFF; }

// Words of MOV scripts.
constexpr int32_t MovRepeatBase = -0x4000;  // prefix word: MovRepeatBase - n repeats the next step n times
