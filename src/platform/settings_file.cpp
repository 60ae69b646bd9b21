/*
 * Loads a whole settings file into one buffer and finds, reads and edits sections, key lines and
 * comma-separated items directly in that text. The IniFile carries the state between calls: a
 * search sets pointers into the buffer, and reads and writes start from them. So the order is
 * open, find a section, find a key, read or write items, then close, which saves only changed
 * text. Edits move the bytes behind them, so older pointers must be shifted, set again or cleared.
 * The buffer keeps its size after opening, and an edit that does not fit fails.
 */
#include "platform/settings_file.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/memory.h"
#include "platform/packed_file.h"
#include "platform/paths.h"

// ---- buffer and scanning helpers ----------------------------------------

static char* TextEnd(IniFile* ini) { return ini->buffer + ini->length; }

static bool LineEnd(char c) { return c == '\r' || c == '\n'; }

// The CR or LF that ends the value of a line (or the end of the text).
static char* ToCR(IniFile* ini, char* p) {
  char* end = TextEnd(ini);
  while (p < end && !LineEnd(*p)) p++;
  return p;
}

// The end of the line that starts at p, before its CR or LF.
static char* LineStop(IniFile* ini, char* p) {
  char* end = TextEnd(ini);
  while (p < end && !LineEnd(*p)) p++;
  return p;
}

// The start of the line after the one at p.
static char* NextLine(IniFile* ini, char* p) {
  char* end = TextEnd(ini);
  while (p < end && *p != '\n') p++;
  return p < end ? p + 1 : end;
}

static char* SkipBlanks(IniFile* ini, char* p) {
  char* end = TextEnd(ini);
  while (p < end && *p == ' ') p++;
  return p;
}

static bool LineBeginsWith(IniFile* ini, char* line, const char* text) {
  size_t n = std::strlen(text);
  // The length is compared first because the buffer has no ending zero that would stop a
  // comparison near its end.
  return size_t(TextEnd(ini) - line) >= n && std::memcmp(line, text, n) == 0;
}

static void ClearCursors(IniFile* ini) {
  ini->sectionStart = ini->sectionHeader = ini->keyLine = nullptr;
  ini->valueStart = ini->itemCursor = ini->lineCursor = nullptr;
  ini->sectionOffset = 0;
}

// Replaces n bytes at p by the text; fails, changing nothing, when the
// result would not fit the buffer.
static bool Replace(IniFile* ini, char* p, int32_t n, const char* text, int32_t len) {
  int32_t newLength = ini->length - n + len;
  if (newLength > ini->capacity || newLength < 0) return false;
  char* tail = p + n;
  // The tail moves before the text is copied in, since a longer text would overwrite its first
  // bytes; the two ranges can overlap, hence memmove.
  std::memmove(p + len, tail, size_t(TextEnd(ini) - tail));
  std::memcpy(p, text, size_t(len));
  ini->length = newLength;
  ini->flags |= IniChanged;
  return true;
}

// Moves a cursor that stood behind an edit at p (n bytes replaced by len).
static void Shift(char*& cursor, char* p, int32_t n, int32_t len) {
  if (!cursor) return;
  // For an insertion (n is 0) a cursor exactly at p counts as behind the edit and moves too. A
  // cursor inside replaced bytes falls back to p.
  if (cursor >= p + n)
    cursor += len - n;
  else if (cursor > p)
    cursor = p;
}

// Only lineCursor is carried along. Callers set or clear the key pointers themselves, and the
// section pointers stay right because a key of the current section lies at or after sectionStart.
static bool Edit(IniFile* ini, char* p, int32_t n, const char* text, int32_t len) {
  if (!Replace(ini, p, n, text, len)) return false;
  Shift(ini->lineCursor, p, n, len);
  return true;
}

// ---- open and close ------------------------------------------------------

static int32_t TakeBuffer(IniFile* ini, int32_t length) {
  // The upper limit keeps the addition below from overflowing. A text of 1000 bytes gets a
  // capacity of 9192.
  if (length < 0 || length > INT32_MAX - IniSpareRoom) return 0;
  ini->capacity = length + IniSpareRoom;
  ini->buffer = static_cast<char*>(MemAlloc(size_t(ini->capacity), "ini file"));
  if (!ini->buffer) return 0;
  ini->length = length;
  ini->flags = 0;
  ClearCursors(ini);
  return 1;
}

// Lines added later end as the file's own lines do: LF when its first line
// ends in a lone LF, else CR LF.
static void NoteLineEnds(IniFile* ini) {
  char* nl = static_cast<char*>(std::memchr(ini->buffer, '\n', size_t(ini->length)));
  // The first test keeps nl[-1] from reading before the buffer when the text starts with a LF. A
  // text without any LF counts as CR LF.
  ini->lineFeedsOnly = nl && (nl == ini->buffer || nl[-1] != '\r');
}

static void DropBuffer(IniFile* ini) {
  if (ini->buffer) MemFree(ini->buffer, size_t(ini->capacity));
  ini->buffer = nullptr;
  ini->length = ini->capacity = 0;
  ClearCursors(ini);
}

// The text is copied, so the caller keeps its own. A buffer still held by ini is not freed here,
// so close it first.
int32_t IniOpenText(IniFile* ini, const std::string& path, const char* text, int32_t length) {
  ini->buffer = nullptr;
  ini->path = path;
  if (!TakeBuffer(ini, length)) return 0;
  if (length) std::memcpy(ini->buffer, text, size_t(length));
  NoteLineEnds(ini);
  return 1;
}

static int32_t OpenFromPack(IniFile* ini, FfsArchive* pack, const char* name) {
  FfsMember* m = FfsOpenFile(pack, name);
  if (!m) return 0;
  int32_t size = FfsFileSize(m);
  int32_t ok = TakeBuffer(ini, size);
  // Units of one byte make the result a byte count, so a short read shows as a mismatch. An empty
  // member skips the read and opens as an empty text.
  if (ok && size > 0 && FfsRead(ini->buffer, 1, size, m) != size) {
    DropBuffer(ini);
    ok = 0;
  }
  if (ok) NoteLineEnds(ini);
  FfsCloseFile(m);
  return ok;
}

static int32_t OpenFromDisk(IniFile* ini) {
  std::FILE* f = OpenGameFile(ini->path, "rb");
  if (!f) return 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, std::fclose);
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  long size = std::ftell(f);
  // The size is checked as a long, before the cast to int32_t could cut it; ftell gives -1 on
  // failure.
  if (size < 0 || size > INT32_MAX - IniSpareRoom || std::fseek(f, 0, SEEK_SET) != 0) return 0;
  if (!TakeBuffer(ini, int32_t(size))) return 0;
  if (std::fread(ini->buffer, 1, size_t(size), f) != size_t(size)) {
    DropBuffer(ini);
    return 0;
  }
  NoteLineEnds(ini);
  return 1;
}

int32_t IniOpen(IniFile* ini, const char* directory, const char* name) {
  ini->buffer = nullptr;
  ini->length = ini->capacity = 0;
  ClearCursors(ini);
  if (!directory || !name) return 0;
  // The two parts are joined as they stand, so directory must bring its own final separator.
  ini->path = std::string(directory) + name;
  // Once a pack answers for the directory, the disk is not tried, even when the pack lacks the
  // name.
  if (FfsArchive* pack = PackedFileFor(directory)) return OpenFromPack(ini, pack, name);
  return OpenFromDisk(ini);
}

// The old file stays untouched until the new one is completely written and synced; only then does
// the rename replace it. Each "&& ok" stands last so that its step runs even after an earlier
// failure, which matters above all for fclose.
static bool WriteWhole(const std::string& path, const char* text, int32_t length) {
  std::string real = ResolvePath(path);
  std::string temp = real + ".new";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text, 1, size_t(length), f) == size_t(length);
  ok = (std::fflush(f) == 0) && ok;
  ok = (::fsync(::fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), real.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

// The buffer is freed whether or not the write succeeded, so after a 0 the edits are gone. Closing
// without a buffer gives 1.
int32_t IniClose(IniFile* ini) {
  int32_t ok = 1;
  if (ini->buffer && (ini->flags & IniChanged)) ok = WriteWhole(ini->path, ini->buffer, ini->length);
  DropBuffer(ini);
  ini->flags = 0;
  return ok;
}

// ---- sections and keys ---------------------------------------------------

static char* FindSectionLine(IniFile* ini, const char* name) {
  size_t n = std::strlen(name);
  char* end = TextEnd(ini);
  for (char* line = ini->buffer; line < end; line = NextLine(ini, line)) {
    if (*line != '[') continue;
    // The 2 stands for both brackets. Checking the closing one keeps "FLAG" from matching
    // "[FLAGS]".
    if (size_t(end - line) >= n + 2 && std::memcmp(line + 1, name, n) == 0 && line[n + 1] == ']')
      return line;
  }
  return nullptr;
}

// A failed search leaves the former section current. A successful one does not reset the key
// pointers, so IniFindKey must follow before items are read or written.
int32_t IniFindSection(IniFile* ini, const char* name) {
  if (!ini->buffer || !name) return 0;
  char* line = FindSectionLine(ini, name);
  if (!line) return 0;
  ini->sectionHeader = line;
  ini->sectionStart = NextLine(ini, line);
  ini->sectionOffset = int32_t(ini->sectionStart - ini->buffer);
  ini->lineCursor = ini->sectionStart;
  return 1;
}

// With no current section the search starts at the top of the text, and FindKeyLine then covers
// just the lines before the first header.
static char* SectionFrom(IniFile* ini) { return ini->sectionStart ? ini->sectionStart : ini->buffer; }

static char* FindKeyLine(IniFile* ini, const char* key) {
  char* end = TextEnd(ini);
  for (char* line = SectionFrom(ini); line < end; line = NextLine(ini, line)) {
    if (*line == '[') break;
    if (LineBeginsWith(ini, line, key)) return line;
  }
  return nullptr;
}

int32_t IniFindKey(IniFile* ini, const char* key) {
  if (!ini->buffer || !key) return 0;
  char* line = FindKeyLine(ini, key);
  if (!line) return 0;
  ini->keyLine = line;
  ini->valueStart = nullptr;
  ini->itemCursor = nullptr;
  char* stop = LineStop(ini, line);
  // The search for "=" starts behind the key. A line without one still counts as found, but
  // valueStart stays null and the item calls return 0.
  for (char* p = line + std::strlen(key); p < stop; p++) {
    if (*p == '=') {
      ini->valueStart = p + 1;
      break;
    }
  }
  return 1;
}

// ---- reading items -------------------------------------------------------

constexpr int32_t NumberItemRoom = 31;

int32_t HexDigitValue(char c) {
  static const char digits[] = "0123456789ABCDEF";
  // The cast matters because toupper is undefined for negative values other than EOF.
  char u = char(std::toupper(uint8_t(c)));
  for (int32_t i = 0; i < 16; i++)
    if (digits[i] == u) return i;
  return -1;
}

static int32_t HexValue(const char* p, size_t n) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; i++) v = v * 16u + uint32_t(HexDigitValue(p[i]));
  return int32_t(v);
}

int32_t HexToInt(const char* text) { return text ? HexValue(text, std::strlen(text)) : 0; }

// Reads an optional sign and then digits up to the first other character, so "12ab" gives 12 and
// no digits give 0. Unsigned arithmetic lets "-2147483648" through without signed overflow.
static int32_t DecimalValue(const char* p, size_t n) {
  size_t i = 0;
  bool negative = false;
  if (i < n && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
  uint32_t v = 0;
  for (; i < n && p[i] >= '0' && p[i] <= '9'; i++) v = v * 10u + uint32_t(p[i] - '0');
  return int32_t(negative ? 0u - v : v);
}

// For "= 5, 0x10" the first call gives 5 and leaves the cursor behind the comma, the second skips
// the blank and gives 16, and the third meets the line end and returns 0. A failed call leaves the
// cursor where it was.
int32_t IniReadNumber(IniFile* ini, int32_t* out) {
  if (!ini->buffer || !ini->valueStart) return 0;
  char* end = TextEnd(ini);
  char* p = SkipBlanks(ini, ini->itemCursor ? ini->itemCursor : ini->valueStart);
  if (p >= end || LineEnd(*p) || *p == ',') return 0;
  char* q = p;
  while (q < end && *q != ',' && *q != ' ' && !LineEnd(*q)) q++;
  size_t n = size_t(q - p);
  if (n > size_t(NumberItemRoom)) return 0;  // longer than any number item
  int32_t v = (n >= 2 && p[1] == 'x') ? HexValue(p + 2, n - 2) : DecimalValue(p, n);
  q = SkipBlanks(ini, q);
  if (q < end && *q == ',') q++;
  ini->itemCursor = q;
  if (out) *out = v;
  return 1;
}

int32_t IniPeekItem(IniFile* ini, char* buffer, int32_t size) {
  if (!ini->buffer || !ini->valueStart || !buffer || size <= 0) return 0;
  char* end = TextEnd(ini);
  char* p = SkipBlanks(ini, ini->itemCursor ? ini->itemCursor : ini->valueStart);
  if (p >= end || LineEnd(*p) || *p == ',') return 0;
  int32_t n = 0;
  for (; p < end && *p != ',' && *p != ' ' && !LineEnd(*p); p++)
    if (n < size - 1) buffer[n++] = *p;
  buffer[n] = 0;
  return 1;
}

// Unlike a number, a text keeps its inner and trailing blanks: "= Old Town, 3" gives "Old Town".
// At the end of the value it still returns 1 with an empty text, so the result cannot end a loop
// over items.
int32_t IniReadString(IniFile* ini, char* buffer, int32_t size) {
  if (!ini->buffer || !ini->valueStart || !buffer || size <= 0) return 0;
  char* end = TextEnd(ini);
  char* p = SkipBlanks(ini, ini->itemCursor ? ini->itemCursor : ini->valueStart);
  int32_t n = 0;
  for (; p < end && *p != ',' && !LineEnd(*p); p++)
    if (n < size - 1) buffer[n++] = *p;
  buffer[n] = 0;
  if (p < end && *p == ',') p++;
  ini->itemCursor = p;
  return 1;
}

int32_t IniReadBool(IniFile* ini, const char* key) {
  char text[32];
  if (!IniFindKey(ini, key) || !IniReadString(ini, text, sizeof text)) return 0;
  // The comparisons stop at the first mismatch, so a shorter text is not read past its zero. "Yes"
  // followed by a blank is not accepted.
  return (std::toupper(uint8_t(text[0])) == 'Y' && std::toupper(uint8_t(text[1])) == 'E' &&
          std::toupper(uint8_t(text[2])) == 'S' && text[3] == 0)
             ? 1
             : 0;
}

int32_t IniGetNumber(IniFile* ini, const char* key, int32_t* out) {
  return IniFindKey(ini, key) && IniReadNumber(ini, out) ? 1 : 0;
}

int32_t IniGetString(IniFile* ini, const char* key, char* buffer, int32_t size) {
  return IniFindKey(ini, key) && IniReadString(ini, buffer, size) ? 1 : 0;
}

// ---- editing -------------------------------------------------------------

int32_t IniWriteNumber(IniFile* ini, int32_t value) {
  if (!ini->buffer || !ini->valueStart) return 0;
  bool appending = ini->itemCursor != nullptr;
  char* p = SkipBlanks(ini, appending ? ini->itemCursor : ini->valueStart);
  char* cr = ToCR(ini, p);
  int32_t oldLen = int32_t(cr - p);
  bool hex = oldLen >= 2 && p[1] == 'x';
  char text[24];
  int32_t len;
  if (hex)
    len = std::snprintf(text, sizeof text, "%s0x%x", appending ? "," : "", uint32_t(value));
  else
    len = std::snprintf(text, sizeof text, "%s%d", appending ? "," : "", value);
  if (!Edit(ini, p, oldLen, text, len)) return 0;
  ini->itemCursor = p + len;
  return 1;
}

int32_t IniWriteString(IniFile* ini, const char* text) {
  if (!ini->buffer || !ini->valueStart || !text) return 0;
  char* p = SkipBlanks(ini, ini->valueStart);
  char* cr = ToCR(ini, p);
  if (!Edit(ini, p, int32_t(cr - p), text, int32_t(std::strlen(text)))) return 0;
  // The next read starts at the new value again.
  ini->itemCursor = nullptr;
  return 1;
}

int32_t IniWriteBool(IniFile* ini, const char* key, int32_t value) {
  return IniFindKey(ini, key) && IniWriteString(ini, value ? "Yes" : "No") ? 1 : 0;
}

int32_t IniReadLine(IniFile* ini, char* buffer, int32_t size) {
  if (!ini->buffer || !ini->lineCursor || !buffer || size <= 0) return 0;
  char* end = TextEnd(ini);
  char* line = ini->lineCursor;
  // An empty line ends the reading just as a header does, and the cursor stays on it.
  if (line >= end || *line == '[' || LineEnd(*line)) return 0;
  char* stop = LineStop(ini, line);
  char* p = SkipBlanks(ini, line);
  int32_t n = 0;
  for (; p < stop; p++)
    if (n < size - 1) buffer[n++] = *p;
  buffer[n] = 0;
  ini->lineCursor = NextLine(ini, line);
  return 1;
}

int32_t IniDeleteKey(IniFile* ini, const char* key) {
  if (!IniFindKey(ini, key)) return 0;
  char* line = ini->keyLine;
  // Taking the range up to NextLine removes the line ending too, so no empty line remains.
  if (!Edit(ini, line, int32_t(NextLine(ini, line) - line), "", 0)) return 0;
  ini->keyLine = ini->valueStart = ini->itemCursor = nullptr;
  return 1;
}

int32_t IniDeleteSection(IniFile* ini, const char* name) {
  if (!IniFindSection(ini, name)) return 0;
  char* head = ini->sectionHeader;
  char* end = TextEnd(ini);
  // Starts behind the header, whose own "[" would end the loop at once.
  char* line = NextLine(ini, head);
  while (line < end && *line != '[') line = NextLine(ini, line);
  Replace(ini, head, int32_t(line - head), "", 0);
  ClearCursors(ini);
  return 1;
}

int32_t IniAddSection(IniFile* ini, const char* name) {
  // When the name already exists the call returns 0, but that section has become the current one.
  if (!ini->buffer || !name || IniFindSection(ini, name)) return 0;
  const char* nl = ini->lineFeedsOnly ? "\n" : "\r\n";
  // The leading line end closes a last line that had none; otherwise it leaves an empty line
  // before the header.
  std::string text = nl + ("[" + std::string(name) + "]") + nl;
  if (text.size() > size_t(ini->capacity)) return 0;
  if (!Replace(ini, TextEnd(ini), 0, text.data(), int32_t(text.size()))) return 0;
  ClearCursors(ini);
  // With LF, adding "NEW" to 100 bytes appends 7, so the "[" is at 107 - 7 + 1 = 101 and the
  // section starts at 107.
  ini->sectionHeader = TextEnd(ini) - int32_t(text.size()) + int32_t(std::strlen(nl));
  ini->sectionStart = TextEnd(ini);
  ini->sectionOffset = ini->length;
  ini->lineCursor = ini->sectionStart;
  return 1;
}

// The new line becomes the first of the section, so keys added one after another end up in reverse
// order. A key longer than width is not cut.
static int32_t InsertKeyLine(IniFile* ini, const char* key, const std::string& value, int32_t width) {
  std::string line = key;
  while (int32_t(line.size()) < width) line += ' ';
  const char* nl = ini->lineFeedsOnly ? "\n" : "\r\n";
  line += "= " + value + nl;
  if (line.size() > size_t(ini->capacity)) return 0;
  char* at = SectionFrom(ini);
  if (!Edit(ini, at, 0, line.data(), int32_t(line.size()))) return 0;
  ini->keyLine = at;
  // Points just behind the "=". Key "Vol", width 8, value "5" and LF make 12 bytes, and 12 - 1 - 1
  // - 1 = 9, while the "=" is at 8.
  ini->valueStart = at + line.size() - value.size() - std::strlen(nl) - 1;
  ini->itemCursor = nullptr;
  return 1;
}

int32_t IniSetString(IniFile* ini, const char* key, const char* text, int32_t width) {
  if (!ini->buffer || !key || !text) return 0;
  if (IniFindKey(ini, key)) {
    IniWriteString(ini, text);
    return 1;
  }
  return InsertKeyLine(ini, key, text, width);
}

// The radix counts only for a newly added line; an existing value keeps the form IniWriteNumber
// finds there.
int32_t IniSetNumber(IniFile* ini, const char* key, int32_t value, int32_t width, int32_t radix) {
  if (!ini->buffer || !key) return 0;
  if (IniFindKey(ini, key)) {
    IniWriteNumber(ini, value);
    return 1;
  }
  char text[16];
  if (radix == 16)
    std::snprintf(text, sizeof text, "0x%x", uint32_t(value));
  else
    std::snprintf(text, sizeof text, "%d", value);
  return InsertKeyLine(ini, key, text, width);
}
