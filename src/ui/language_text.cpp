/*
 * Turns a language's text file into a table of strings and hands those out, along with the status
 * line and people's names. LoadLanguageText picks and loads the file, and ReadLanguageText
 * rewrites it in place and fills MessageTable with pointers into that same buffer, so table and
 * buffer must be replaced together. GetMessageText reads the table afterwards. People's names come
 * from separate tables by index, either drawn at random or looked up by spelling.
 */
#include "ui/language_text.h"

#include <cstring>
#include <string>

#include "media/fonts.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/language_table.h"
#include "platform/memory.h"
#include "platform/packed_file.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/scramble.h"
#include "ui/name_tables.h"
#include "ui/ui_state.h"
#include "ui/screen_furniture.h"
#include "world/oppn.h"
#include "world/team_info.h"

uint8_t* LanguageTextFile;
const char** MessageTable;
char StatusText[StatusTextSize];
const char* StatusMessage;



namespace {

struct TextToken {
  const char* name;
  uint8_t bytes[2];
  int32_t count;
};
// Each replacement is shorter than its name ([CR] turns 4 bytes into 1, [REDBG] 7 into 2), which
// the rewriting in place depends on. Every name ends in ], so none is the start of another and
// their order does not matter.
const TextToken TextTokens[] = {
    {"[REDBG]", {0x11, 0x03}, 2}, {"[SPC]", {' ', 0}, 1},      {"[TAB]", {0x13, 0}, 1},
    {"[CR]", {0x10, 0}, 1},       {"[WHTFG]", {0x12, 0x90}, 2}, {"[REDFG]", {0x12, 0x50}, 2},
    {"[COLR]", {0x14, 0}, 1},     {"[CEN]", {0x16, 0}, 1},      {"[FLASH]", {0x17, 0}, 1},
    {"[HDR]", {' ', 0}, 1},
};

bool IsMark(uint8_t c) { return c == '.' || c == '|' || c == '*' || c == '#' || c == '-'; }
bool IsCommentStart(uint8_t c) { return c == 9 || c == 10 || c == 13 || c == ' ' || c == ';'; }

[[noreturn]] void Damaged(const char* fileName, const char* what, int32_t entry) {
  MsgCopy("Damaged text file ");
  MsgAppend(fileName);
  MsgAppend(": ");
  MsgAppend(what);
  MsgAppend(" at entry ");
  MsgAppendNumber(entry);
  FatalError(ErrorMsg, 0);
}

// When DataDir has a packed file, that alone decides the answer; a loose file is tried only
// without one.
bool TextFileExists(const char* name) {
  if (FfsArchive* pack = PackedFileFor(DataDir)) {
    FfsMember* m = FfsOpenFile(pack, name);
    if (m) FfsCloseFile(m);
    return m != nullptr;
  }
  std::FILE* f = OpenGameFile(std::string(DataDir) + name, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

const char* EntryOrEmpty(const char* const* table, int32_t id) { return table[id] ? table[id] : ""; }

const char* NameAt(const char* const* table, int32_t size, int32_t index) {
  return index >= 0 && index < size && table[index] ? table[index] : "";
}

}  // namespace

int32_t ReadLanguageText(uint8_t* data, int32_t length, const char** table, const char* fileName) {
  for (int32_t i = 0; i < MessageTableEntries; i++) table[i] = nullptr;
  if (!data || length <= 0) return 0;
  // A first byte of ; or 255 marks a file that is already readable. The next test for 255 must
  // come after the unscrambling, which may change that byte.
  if (data[0] != ';' && data[0] != 255) UnscrambleTextFile(data, size_t(length));
  const int32_t end = length;
  int32_t r = data[0] == 255 ? 2 : 0, w = 0, n = 0;
  // The writer never passes the reader: every rewrite makes the text shorter or keeps it.
  while (r < end && n < TXT_COUNT) {
    // Judged before the marks are skipped, so a line beginning with a space still counts as an
    // entry when a mark such as . stands in front.
    const bool comment = IsCommentStart(data[r]);
    const int32_t start = w;
    while (r < end && IsMark(data[r])) r++;
    bool ended = false;
    while (r < end) {
      const uint8_t c = data[r];
      if (c == 13 || c == 10) {
        r++;
        if (c == 13 && r < end && data[r] == 10) r++;
        ended = true;
        break;
      }
      if (c == ';') {
        data[w++] = 0;
        r++;
        continue;
      }
      // An & right before a line end joins the next line to this one: the line end and the next
      // line's leading marks give way to one space. The 3 covers &, CR and LF, the 2 an & with a
      // single end byte.
      if (c == '&' && r + 1 < end && (data[r + 1] == 13 || data[r + 1] == 10)) {
        r += data[r + 1] == 13 && r + 2 < end && data[r + 2] == 10 ? 3 : 2;
        while (r < end && (data[r] == '.' || data[r] == '|' || data[r] == '&')) r++;
        data[w++] = ' ';
        continue;
      }
      if (c == '[') {
        const TextToken* hit = nullptr;
        for (const TextToken& t : TextTokens) {
          const int32_t len = int32_t(std::strlen(t.name));
          if (end - r >= len && std::memcmp(data + r, t.name, size_t(len)) == 0) {
            hit = &t;
            break;
          }
        }
        if (hit) {
          for (int32_t i = 0; i < hit->count; i++) data[w++] = hit->bytes[i];
          r += int32_t(std::strlen(hit->name));
          continue;
        }
      }
      data[w++] = c;
      r++;
    }
    // A comment may end the file without a line end. An entry may not: its terminator takes the
    // line end's place, and without one it could land past the buffer.
    if (!ended) {
      if (comment) break;
      Damaged(fileName, "a line without its end", n);
    }
    data[w++] = 0;
    if (comment) continue;
    // A first byte with the value 1 to 9, not the digit, says how many wordings follow. Counting
    // terminators checks it: the bytes 2, Yes, 0, No, 0 hold two wordings, enough for a count of
    // 2.
    const uint8_t count = data[start];
    if (count >= 1 && count <= 9) {
      int32_t words = 0;
      for (int32_t i = start + 1; i < w; i++) words += data[i] == 0;
      if (words < count) Damaged(fileName, "fewer wordings than its count", n);
    }
    table[n++] = reinterpret_cast<const char*>(data + start);
  }
  return n;
}

void CheckLanguageText(const char* const* table) {
  const char* end = EntryOrEmpty(table, TXT_THE_END);
  if (std::strcmp(end, "THE END") == 0) return;
  MsgCopy("Text list is out of sync with ENUM:-\n");
  MsgAppend(end);
  MsgAppend("\n");
  const struct {
    const char* label;
    int32_t id;
  } report[] = {{"Name=", TXT_NAME_LABEL}, {"Incoming=", TXT_TALK_MESSAGE}, {"Cancel=", TXT_STATUS_ORDER_CANCELLED},
                {"Tired=", TXT_TIRED},     {"Dead=", TXT_VIEW_DEAD},        {"Hick Town=", TXT_HICK_TOWN}};
  for (const auto& r : report) {
    MsgAppend(r.label);
    MsgAppend(EntryOrEmpty(table, r.id));
    MsgAppend("\n");
  }
  FatalError(ErrorMsg, 0);
}

void LoadLanguageText() {
  // Texts handed out by GetMessageText point into this buffer, so they must not be kept across a
  // reload.
  FreeFile(LanguageTextFile);
  LanguageTextFile = nullptr;
  if (!MessageTable) {
    MessageTable = static_cast<const char**>(MemAlloc(MessageTableEntries * sizeof(const char*), "text"));
    if (!MessageTable) FatalError("Unable to allocate the text table", 0);
  }
  int32_t lang = Language;
  if (lang < 0 || lang >= LanguageCount) {
    ErrLog("ERR.TXT", "Language %d is not known: English is used", lang);
    lang = 0;
  }
  OpenLanguageSfxFile();
  char name[16] = "TEXT.";
  StrAppend(name, LanguageTable[lang].textCode);
  // The fallback changes only the local lang, so currency, double-byte flag and text come from the
  // same row while Language keeps its value.
  if (lang != 0 && !TextFileExists(name)) {
    ErrLog("ERR.TXT", "No %s: the English text is used", name);
    lang = 0;
    StrCopy(name, "TEXT.");
    StrAppend(name, LanguageTable[0].textCode);
  }
  DollarChar = uint8_t(LanguageTable[lang].currency);
  fDoubleByteText = LanguageTable[lang].fDoubleByte;
  LanguageTextFile = LoadFile(DataDir, name, nullptr, 0);
  uint32_t length;
  std::memcpy(&length, LanguageTextFile - 4, 4);
  ReadLanguageText(LanguageTextFile, int32_t(length), MessageTable, name);
  CheckLanguageText(MessageTable);
  for (int32_t t = 1; t < TeamCount; t++)
    if (char* dest = TeamInfo[t].name) StrCopy(dest, TeamNameSize, GetMessageText(TeamNameText(t)));
}

const char* GetMessageText(int32_t id) {
  if (!MessageTable || id < 0 || id >= TXT_COUNT || !MessageTable[id]) {
    ErrLog("ERR.TXT", "Text %d is not in the text file", id);
    return "";
  }
  // For the bytes 2, Yes, 0, No, 0 and a draw of 1, p steps past the count, then past Yes and its
  // 0, and No is returned. An entry without a count draws no random number.
  const char* p = MessageTable[id];
  const uint8_t count = uint8_t(*p);
  if (count < 1 || count > 9) return p;
  // The loader made sure the entry holds that many wordings.
  p++;
  for (uint32_t k = Random2(count); k > 0; k--) p += std::strlen(p) + 1;
  return p;
}

char* AppendStr(char* dest, const char* src) {
  const size_t n = std::strlen(src);
  std::memcpy(dest, src, n);
  return dest + n;
}

const char* SkipTextLine(const char* p) {
  while (*p != 0x10) p++;
  return p + 1;
}

// StatusText is emptied first, so text and extra must not point into it. Without a text the names
// start at the first byte, but extra brings its space even when it stands alone.
void SetMessage(const char* text, const OPPN* character, const char* extra) {
  StatusText[0] = 0;
  if (text) StrCopy(StatusText, text);
  if (character) {
    if (text) StrAppend(StatusText, " ");
    StrAppend(StatusText, ForenameText(character->forename));
    StrAppend(StatusText, " ");
    StrAppend(StatusText, SurnameText(character->surname));
  }
  if (extra) {
    StrAppend(StatusText, " ");
    StrAppend(StatusText, extra);
  }
  StatusMessage = StatusText;
  LastStatusText = nullptr;
}

void ShowStatusText(int32_t text) { SetMessage(GetMessageText(text), nullptr, nullptr); }

// ---- names ----

const char* ForenameText(int32_t index) { return NameAt(ForenameTable, ForenameTableSize, index); }
const char* SurnameText(int32_t index) { return NameAt(SurnameTable, SurnameTableSize, index); }

// Each set is a run of names closed by a null: with a start of 10 and names at 10, 11 and 12, n is
// 3 and a draw of 2 gives index 12. Both names are drawn again until their lengths add up to at
// most 15. A null output draws nothing and counts as length 0.
void PickRandomName(int32_t set, int32_t* forename, int32_t* surname) {
  if (set < 0 || set >= NameSetCount) set = 0;
  auto draw = [set](const char* const* table, const int32_t* starts, const char* failure, int32_t* out) -> size_t {
    if (!out) return 0;
    const int32_t first = starts[set];
    int32_t n = 0;
    while (table[first + n]) n++;
    if (n == 0) {
      MsgCopy(failure);
      MsgAppendNumber(set);
      FatalError(ErrorMsg, 0);
    }
    *out = first + int32_t(Random(uint32_t(n)));
    return std::strlen(table[*out]);
  };
  size_t lf, ls;
  do {
    lf = draw(ForenameTable, ForenameSetStart, "Insuff fnames = ", forename);
    ls = draw(SurnameTable, SurnameSetStart, "Insuff snames = ", surname);
  } while (lf + ls >= 16);
}

namespace {

// Folds only a to z; other letters must match byte for byte.
bool SameName(const char* a, const char* b) {
  for (;; a++, b++) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
    if (!x) return true;
  }
}

int32_t FindName(const char* const* table, int32_t size, const char* name) {
  for (int32_t i = 0; i < size; i++)
    if (table[i] && SameName(table[i], name)) return i;
  return -1;
}

[[noreturn]] void NameMissing(const char* which, const char* forename, const char* surname) {
  MsgCopy("Unable to find ");
  MsgAppend(which);
  MsgAppend(" of '");
  MsgAppend(forename ? forename : "");
  MsgAppend(" ");
  MsgAppend(surname ? surname : "");
  MsgAppend("'");
  FatalError(ErrorMsg, 0);
}

}  // namespace

void FindNameIndex(const char* forename, const char* surname, int32_t* forenameOut, int32_t* surnameOut) {
  // A part is looked up only when both its name and its output are given; otherwise that output
  // stays untouched. A name not found stops the program, so callers need not handle -1.
  if (forename && forenameOut) {
    *forenameOut = FindName(ForenameTable, ForenameTableSize, forename);
    if (*forenameOut < 0) NameMissing("forename", forename, surname);
  }
  if (surname && surnameOut) {
    *surnameOut = FindName(SurnameTable, SurnameTableSize, surname);
    if (*surnameOut < 0) NameMissing("surname", forename, surname);
  }
}
