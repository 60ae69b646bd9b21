// The settings-file engine: whole-file text buffer, sections, keys, items,
// in-place edits and write-back.
//
// Syntax: lines ended by CR LF or by a lone LF (lines the engine adds end as
// the file's first line does); "[name]" section lines; key lines "key = a, b, c"
// where the key is matched as a prefix of the line (letter case counts);
// items are numbers (decimal, or hexadecimal when the second character is
// "x"), texts (up to "," or the line end) or yes/no (true only for "YES" in any
// case). Every operation returns 1 on success and 0 on failure.
#pragma once
#include <cstdint>
#include <string>

constexpr uint32_t IniChanged = 0x8000;  // flags: the text was edited
constexpr int32_t IniSpareRoom = 8192;   // room to grow beyond the loaded text

// A settings file in memory, with the current section, key, item and line.
struct IniFile {
  uint32_t flags = 0;
  bool lineFeedsOnly = false;  // the file's lines end in a lone LF
  std::string path;          // directory + name
  char* buffer = nullptr;    // the text, not zero-ended
  int32_t length = 0;        // bytes of text
  int32_t capacity = 0;      // loaded length + IniSpareRoom
  char* sectionStart = nullptr;   // first line after the current section's header
  int32_t sectionOffset = 0;      // its offset in the buffer
  char* sectionHeader = nullptr;  // the "[" of the current section's header
  char* keyLine = nullptr;        // start of the line of the key last found
  char* valueStart = nullptr;     // after that line's "=", null without one
  char* itemCursor = nullptr;     // next item; null: at the value start
  char* lineCursor = nullptr;     // next raw line of the section
};

// Reads directory + name into a buffer with room to grow.
int32_t IniOpen(IniFile* ini, const char* directory, const char* name);
// Writes the text back when it was changed (a temporary file renamed over
// the old one) and frees the buffer; 0 when the write failed.
int32_t IniClose(IniFile* ini);

// Makes the "[name]" section current.
int32_t IniFindSection(IniFile* ini, const char* name);
// The first line of the section that begins with the key.
int32_t IniFindKey(IniFile* ini, const char* key);
// The next number item of the key; the item cursor moves past it and one ",".
int32_t IniReadNumber(IniFile* ini, int32_t* out);
// The next item as written (at most size - 1 characters), the cursor left
// where it is; 0 when the key has no further item.
int32_t IniPeekItem(IniFile* ini, char* buffer, int32_t size);
// The next text item, cut to size - 1 characters.
int32_t IniReadString(IniFile* ini, char* buffer, int32_t size);
// 1 when the key's first item is "YES" in any case, else 0.
int32_t IniReadBool(IniFile* ini, const char* key);
// IniFindKey, then the first item as a number or a text.
int32_t IniGetNumber(IniFile* ini, const char* key, int32_t* out);
int32_t IniGetString(IniFile* ini, const char* key, char* buffer, int32_t size);
// Writes the next number item in place (hexadecimal when the old one was).
int32_t IniWriteNumber(IniFile* ini, int32_t value);
// Replaces the key's whole value by the text.
int32_t IniWriteString(IniFile* ini, const char* text);
// Writes "Yes" or "No" as the key's value.
int32_t IniWriteBool(IniFile* ini, const char* key, int32_t value);

// The next raw line of the section; 0 at its end.
int32_t IniReadLine(IniFile* ini, char* buffer, int32_t size);
// Removes the key's line, or the whole section with its header.
int32_t IniDeleteKey(IniFile* ini, const char* key);
int32_t IniDeleteSection(IniFile* ini, const char* name);
// Adds an empty "[name]" section at the end.
int32_t IniAddSection(IniFile* ini, const char* name);
// Writes the key's value, or adds the key line (its "=" at width) when it is absent.
int32_t IniSetString(IniFile* ini, const char* key, const char* text, int32_t width);
int32_t IniSetNumber(IniFile* ini, const char* key, int32_t value, int32_t width, int32_t radix);

// Takes over a text already in memory (tests, and files read by other means):
// the same as IniOpen after the read.
int32_t IniOpenText(IniFile* ini, const std::string& path, const char* text, int32_t length);

// A text of hexadecimal digits as a number; HexDigitValue is one digit, -1 for none.
int32_t HexToInt(const char* text);
int32_t HexDigitValue(char c);
