// The language text file: the entries every text the player reads comes
// from, the status line, and the names people are given.
#pragma once
#include <cstdint>

#include "media/fonts.h"  // fDoubleByteText, set with the text
#include "ui/text_ids.h"

struct OPPN;

// Loads the text of the current language and reopens its speech file; a
// language without its own text file gets the English one.
void LoadLanguageText();

// The loaded text file (a LoadFile buffer) and its entry table of
// MessageTableEntries pointers (MemAlloc, "text"); null until loaded.
constexpr int32_t MessageTableEntries = TXT_COUNT + 1;  // one past the last entry, left null
extern uint8_t* LanguageTextFile;
extern const char** MessageTable;

// Reads a text file's bytes in place into table (MessageTableEntries
// pointers into data): unscrambles a scrambled file, skips comment lines,
// expands the tokens and splits alternatives. Returns the entries stored; a
// damaged file stops with a fatal text naming fileName.
int32_t ReadLanguageText(uint8_t* data, int32_t length, const char** table, const char* fileName);
// The entries' numbering check: entry TXT_THE_END must read "THE END", or the program stops.
void CheckLanguageText(const char* const* table);

// The text of an entry: one of its alternatives, drawn with Random2; the
// empty text (and a debug-log line) for an id the file does not hold.
const char* GetMessageText(int32_t id);
// Copies src without its terminator to dest; returns the end of the copy.
char* AppendStr(char* dest, const char* src);
// The position after the next new-line byte at or after p (the caller knows there is one).
const char* SkipTextLine(const char* p);

// The status line: the text, then the character's forename and surname,
// then the extra text, each part after a space; every part may be null.
constexpr int32_t StatusTextSize = 256;
extern char StatusText[StatusTextSize];
extern const char* StatusMessage;  // the status line
void SetMessage(const char* text, const OPPN* character, const char* extra);
// SetMessage of a text id alone.
void ShowStatusText(int32_t text);
