// Writing the action-list table: lists as runs of named words, placed at
// their fixed positions.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "sim/act_lists.h"
#include "sim/script_data.h"
#include "sim/subactions.h"

// One word as written: a subaction or an operand of a given kind.
struct ActWord {
  enum Kind : uint8_t { Sat, Number, Label, List, Script, Call, Mask };
  uint32_t value;  // Script: a ListScript, resolved when the table is installed
  Kind kind;
  ActWord(enum Sat s) : value(uint32_t(s)), kind(Sat) {}
  ActWord(uint32_t v, Kind k) : value(v), kind(k) {}
};
// Operands by kind.
inline ActWord N(int32_t n) { return {ActNumber + uint32_t(n), ActWord::Number}; }
inline ActWord L(enum Sat s) { return {uint32_t(s), ActWord::Label}; }
inline ActWord P(ActPos p) { return {TagActList + uint32_t(p), ActWord::List}; }
inline ActWord S(ListScript s) { return {uint32_t(s), ActWord::Script}; }
inline ActWord F(ActCall c) { return {TagActCall + uint32_t(c), ActWord::Call}; }
inline ActWord M(uint32_t mask) { return {0u - mask, ActWord::Mask}; }

// Assembles the action lists at their fixed positions, with their labels.
class ActAsm {
 public:
  // The next list starts at `pos`: an error unless the table has reached it exactly.
  void At(uint32_t pos);
  // Appends the words of a list.
  void Put(std::initializer_list<ActWord> words);
  // satNone words up to `pos`: a span whose lists are not written yet.
  void Reserve(uint32_t pos);

  std::vector<ActWord> words;
  std::vector<uint32_t> starts;  // the positions given to At, in order
  std::vector<std::string> errors;
};

// The table's source: every list at its place.
void WriteActListSource(ActAsm& a);
// A hash of the words as written, their kinds and places: tables laid out
// differently give different values.
uint32_t ActTableStamp(const ActAsm& a);

// What is wrong with a table of resolved words: gaps in its decoding, operands
// of the wrong kind, labels that do not land on a subaction word. Empty when
// it is sound.
std::vector<std::string> CheckActTable(const uint32_t* words, uint32_t count);
