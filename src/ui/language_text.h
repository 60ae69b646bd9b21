// The language text file.
#pragma once
#include <cstdint>

// Loads the text of the current language and reopens its speech file.
void LoadLanguageText();

// The loaded text file (a LoadFile buffer) and its entry table of
// MessageTableEntries pointers (MemAlloc, "text"); null until loaded.
constexpr int32_t MessageTableEntries = 1180;
extern uint8_t* LanguageTextFile;
extern const char** MessageTable;
// Shows a text on the status line.
void ShowStatusText(int32_t text);

#include <cstdint>
// The language's text is double-byte (set with the text).
extern int32_t fDoubleByteText;
