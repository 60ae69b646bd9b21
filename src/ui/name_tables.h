// The names people are given: sets of forenames and of surnames, one set
// after another, each ended by a null entry.
#pragma once
#include <cstdint>

constexpr int32_t NameSetCount = 13;  // sets of names in each table
// The tables of forenames and surnames.
extern const char* const ForenameTable[];
extern const char* const SurnameTable[];
extern const int32_t ForenameTableSize, SurnameTableSize;  // entries, the nulls included

// Where each set starts; entry NameSetCount is just past the last set.
extern int32_t ForenameSetStart[NameSetCount + 1];
extern int32_t SurnameSetStart[NameSetCount + 1];

// A forename and a surname of the set, drawn with Random until the pair is
// shorter than 16 bytes; either out-pointer may be null.
void PickRandomName(int32_t set, int32_t* forename, int32_t* surname);
// The lowest table index of each given name (ASCII letters in any case);
// a name found in no set stops the program.
void FindNameIndex(const char* forename, const char* surname, int32_t* forenameOut, int32_t* surnameOut);
// The name at a table index, or the empty text for an index outside the table.
const char* ForenameText(int32_t index);
const char* SurnameText(int32_t index);
// Records in starts[0 .. sets] where each of the sets of names begins: each
// set ends with a null entry, and starts[sets] is the index just past the
// last one. Fatal when the table (count entries) holds fewer sets.
void CountNameSets(const char* const* table, int32_t count, int32_t sets, int32_t* starts);
