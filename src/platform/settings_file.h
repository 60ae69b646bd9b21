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

int32_t IniOpen(IniFile* ini, const char* directory, const char* name);
// Writes the text back when it was changed (a temporary file renamed over
// the old one) and frees the buffer; 0 when the write failed.
int32_t IniClose(IniFile* ini);

int32_t IniFindSection(IniFile* ini, const char* name);
int32_t IniFindKey(IniFile* ini, const char* key);
int32_t IniReadNumber(IniFile* ini, int32_t* out);
int32_t IniReadString(IniFile* ini, char* buffer, int32_t size);
int32_t IniReadBool(IniFile* ini, const char* key);
int32_t IniGetNumber(IniFile* ini, const char* key, int32_t* out);
int32_t IniGetString(IniFile* ini, const char* key, char* buffer, int32_t size);
int32_t IniWriteNumber(IniFile* ini, int32_t value);
int32_t IniWriteString(IniFile* ini, const char* text);
int32_t IniWriteBool(IniFile* ini, const char* key, int32_t value);

int32_t IniReadLine(IniFile* ini, char* buffer, int32_t size);
int32_t IniDeleteKey(IniFile* ini, const char* key);
int32_t IniDeleteSection(IniFile* ini, const char* name);
int32_t IniAddSection(IniFile* ini, const char* name);
int32_t IniSetString(IniFile* ini, const char* key, const char* text, int32_t width);
int32_t IniSetNumber(IniFile* ini, const char* key, int32_t value, int32_t width, int32_t radix);

// Takes over a text already in memory (tests, and files read by other means):
// the same as IniOpen after the read.
int32_t IniOpenText(IniFile* ini, const std::string& path, const char* text, int32_t length);

int32_t HexToInt(const char* text);
int32_t HexDigitValue(char c);
