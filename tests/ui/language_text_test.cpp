// The language text file: the line reader over crafted files, the numbering
// check, the lookup with its alternatives, the status line and the names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_reset.h"
#include "game/mission_tables.h"
#include "net/game_start.h"
#include "world/world_state.h"
#include "media/fonts.h"
#include "ui/name_tables.h"
#include "platform/install_paths.h"
#include "platform/language_table.h"
#include "platform/memory.h"
#include "platform/packed_file.h"
#include "platform/random.h"
#include "platform/scramble.h"
#include "sim/product_types.h"
#include "ui/text_layout.h"
#include "support/fatal_catch.h"
#include "support/paths.h"
#include "ui/frame_pacing.h"
#include "ui/screen_furniture.h"
#include "ui/language_text.h"
#include "ui/name_tables.h"
#include "ui/ui_state.h"
#include "world/arena.h"
#include "world/oppn.h"
#include "world/team_info.h"

namespace {

std::string FileBytesOf(const std::filesystem::path& p) {
  std::FILE* f = std::fopen(p.c_str(), "rb");
  std::string s;
  if (!f) return s;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  std::fclose(f);
  return s;
}

// Reads the bytes as a text file; the table's entries point into the copy.
struct Loaded {
  // The table points into these bytes, so they must not grow after the read, and a copied Loaded
  // would still point into the original.
  std::vector<uint8_t> bytes;
  // Starts all null, so an entry the reader did not fill can be told from an empty one.
  std::vector<const char*> table = std::vector<const char*>(MessageTableEntries);
  int32_t count = 0;
  explicit Loaded(const std::string& file) : bytes(file.begin(), file.end()) {
    bytes.push_back(0xEE);  // a byte past the end the reader must never take
    // The size passed leaves out the extra byte. The read comes after the push_back because
    // growing the vector may move the bytes and leave the entries dangling.
    count = ReadLanguageText(bytes.data(), int32_t(file.size()), table.data(), "TEXT.TST");
  }
  // Stops at the first zero byte, so for an entry with several wordings it gives the count byte
  // and the first wording only.
  std::string Entry(int32_t i) const { return table[i] ? std::string(table[i]) : std::string("<none>"); }
};

// One crafted file and what must come out of it. The list has to be complete, because the test
// compares its length with the reader's count.
struct LineCase {
  const char* name;
  std::string file;
  std::vector<std::string> entries;  // the first entries as read
};

// The files here open with a semicolon or with the bytes FF FE; any other first byte makes the
// reader take the file as scrambled. A leading dot turns a line into an entry that would otherwise
// be skipped: an empty line gives "" and ". lead" gives " lead". Some literals are split, as in
// "\x03" "a", because a hex escape would swallow a following letter that is a hex digit.
const LineCase LineCases[] = {
    {"first line is a comment", ";header\r\nfirst\r\nsecond\r\n", {"first", "second"}},
    {"comment kinds take no number", ";c\r\n\tTAB\r\n space\r\n;semi\r\n\r\nkept\r\n", {"kept"}},
    {"line feeds end lines too", ";c\nsix\nseven\n", {"six", "seven"}},
    {"mark bytes are skipped", ";c\r\n.|*#-text\r\n.\r\n. lead\r\nnext\r\n", {"text", "", " lead", "next"}},
    {"an ampersand joins the next line with one space", ";c\r\none&\r\n..two\r\nthree\r\n", {"one two", "three"}},
    {"joined line skips bars and ampersands", ";c\r\na&\r\n|&b\r\n", {"a b"}},
    {"an ampersand inside a line stays", ";c\r\nR&D\r\n", {"R&D"}},
    {"tokens", ";c\r\n[CR][TAB][SPC][HDR][COLR][CEN][FLASH]\r\n",
     {std::string("\x10\x13  \x14\x16\x17")}},
    {"coloured tokens", ";c\r\n[REDBG]a[WHTFG]b[REDFG]c\r\n", {std::string("\x11\x03" "a\x12\x90" "b\x12\x50" "c")}},
    {"lower case and unknown tokens stay", ";c\r\n[cr][NOPE][CR\r\n", {"[cr][NOPE][CR"}},
    {"marker of a plain file", "\xFF\xFEone\r\ntwo\r\n", {"one", "two"}},
    {"a protected count byte", ";c\r\n.\x02" "a;b\r\nz\r\n", {"\x02" "a", "z"}},
};

// Has no state of its own. Its tests are registered as Files/LineReader, so the plain tests of the
// suite LineReader further down do not clash with them.
class LineReader : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineReader, ReadsTheEntries) {
  const LineCase& c = GetParam();
  Loaded l(c.file);
  // Ends the test on a wrong count, so the loop below compares only entries that were read.
  ASSERT_EQ(l.count, int32_t(c.entries.size())) << c.name;
  for (size_t i = 0; i < c.entries.size(); i++) EXPECT_EQ(l.Entry(int32_t(i)), c.entries[i]) << c.name << " entry " << i;
  // The slot after the last entry is still null, which shows the reader wrote nothing past its
  // count.
  EXPECT_EQ(l.table[c.entries.size()], nullptr);
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, and each name
// must be unique. "line feeds end lines too" becomes "line_feeds_end_lines_too".
INSTANTIATE_TEST_SUITE_P(Files, LineReader, ::testing::ValuesIn(LineCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// The semicolons become zero bytes in place and the count byte stays in front. With the count at
// offset 0, "one" fills 1 to 3 and its terminator 4, so "two" starts at 5 and "three" at 9.
TEST(LineReader, AlternativesAreSplitAtSemicolons) {
  Loaded l(";c\r\n.\x03one;two;three\r\n");
  ASSERT_EQ(l.count, 1);
  const char* e = l.table[0];
  EXPECT_EQ(e[0], 3);
  EXPECT_STREQ(e + 1, "one");
  EXPECT_STREQ(e + 5, "two");
  EXPECT_STREQ(e + 9, "three");
}

// The same text is read twice, once scrambled and once plain. The plain copy needs a comment line
// in front to be taken as plain; the scrambled one has none, so its very first line, "Hello", is
// already entry 0.
TEST(LineReader, ScrambledFileReadsAsItsPlainText) {
  const std::string plain = "Hello\r\n[CR]x\r\n;note\r\n.\x02" "a;b\r\n";
  std::string stored = plain;
  ScrambleTextFile(reinterpret_cast<uint8_t*>(stored.data()), stored.size());
  ASSERT_NE(stored, plain);
  // A scrambled file is known by its first byte being neither a semicolon nor 255. Were the
  // scrambled "H" to give one of these, the test would read the file as plain and prove nothing.
  ASSERT_NE(uint8_t(stored[0]), uint8_t(';'));
  ASSERT_NE(uint8_t(stored[0]), 255);
  Loaded a(plain.substr(0, 0) + ";\r\n" + plain), b(stored);
  // Three entries from four lines: ";note" takes no number here either.
  ASSERT_EQ(b.count, 3);
  EXPECT_EQ(b.Entry(0), "Hello");
  EXPECT_EQ(b.Entry(1), "\x10x");
  EXPECT_EQ(b.Entry(2), "\x02" "a");
  for (int32_t i = 0; i < 3; i++) EXPECT_EQ(a.Entry(i), b.Entry(i));
}

// The file holds five entries too many and then a line without its end. That line would stop the
// program if it were read, so a normal return shows that reading ended at TXT_COUNT.
TEST(LineReader, StopsAfterTheLastEntry) {
  std::string file = ";c\r\n";
  for (int32_t i = 0; i < TXT_COUNT + 5; i++) file += "e" + std::to_string(i) + "\r\n";
  file += "no end";  // past the last entry: never read
  Loaded l(file);
  EXPECT_EQ(l.count, TXT_COUNT);
  EXPECT_EQ(l.Entry(TXT_COUNT - 1), "e" + std::to_string(TXT_COUNT - 1));
  EXPECT_EQ(l.table[TXT_COUNT], nullptr);
}

TEST(LineReader, DamagedFilesStopWithTheFileName) {
  const struct {
    const char* file;
    const char* why;
  } cases[] = {
      {";c\r\n.\x03one;two\r\n", "fewer wordings than its count at entry 0"},
      {";c\r\nok\r\n.\x09one\r\n", "fewer wordings than its count at entry 1"},
      {";c\r\nok\r\nno end", "a line without its end at entry 1"},
      {";c\r\nlast&", "a line without its end at entry 0"},
  };
  // Constructing Loaded runs the reader, and FatalTextOf gives the text it stopped with, or an
  // empty string if it did not stop. Entries are numbered from 0, so after the good line "ok" the
  // fault is reported at entry 1. "last&" fails because the ampersand asks for a next line that
  // does not exist.
  for (const auto& c : cases) {
    const std::string text = FatalTextOf([&] { Loaded l(c.file); });
    EXPECT_EQ(text, std::string("Damaged text file TEXT.TST: ") + c.why) << c.file;
  }
  // A comment line without its end just ends the file.
  EXPECT_EQ(FatalTextOf([] { Loaded l(";c\r\nok\r\n;trailing"); }), "");
}

// A file of TXT_COUNT entries, "THE END" at its place, with extra lines
// put in (positive) or taken out (negative) before it.
std::string NumberedFile(int32_t shift) {
  std::string file = ";numbered\r\n";
  for (int32_t i = 0; i < TXT_COUNT; i++) {
    // A shift of -1 leaves out t1000 alone, so t1001 and all after it move down one place.
    if (shift < 0 && i >= 1000 && i < 1000 - shift) continue;
    // A shift of 1 puts one "extra" before t1000, which then lands at place 1001.
    if (shift > 0 && i == 1000)
      for (int32_t k = 0; k < shift; k++) file += "extra\r\n";
    // The number in the text is the place the entry should have, so a report that quotes an entry
    // shows how far it has moved.
    file += i == TXT_THE_END ? std::string("THE END") : "t" + std::to_string(i);
    file += "\r\n";
  }
  return file;
}

// One line too many or too few before "THE END" must be caught, as every later id would then show
// a wrong text. The report opens with the entry found at that place.
TEST(NumberingCheck, TheEndMustStandAtItsPlace) {
  {
    Loaded l(NumberedFile(0));
    EXPECT_EQ(FatalTextOf([&] { CheckLanguageText(l.table.data()); }), "");
  }
  for (int32_t shift : {1, -1}) {
    Loaded l(NumberedFile(shift));
    const std::string text = FatalTextOf([&] { CheckLanguageText(l.table.data()); });
    // With one extra line, place 1160 holds the text meant for 1159; with one missing, the text
    // meant for 1161.
    const std::string at1160 = shift > 0 ? "t1159" : "t1161";
    EXPECT_EQ(text.rfind("Text list is out of sync with ENUM:-\n" + at1160 + "\nName=", 0), 0u) << text;
    EXPECT_NE(text.find("\nIncoming="), std::string::npos);
    EXPECT_NE(text.find("\nCancel="), std::string::npos);
    EXPECT_NE(text.find("\nTired="), std::string::npos);
    EXPECT_NE(text.find("\nDead="), std::string::npos);
    // Entry 906 lies before the change at 1000, so it is right in both files.
    EXPECT_NE(text.find("\nHick Town=t906\n"), std::string::npos) << text;
  }
  // A file that ends before the entry fails the check too, with empty entries in the report.
  Loaded shortFile(";c\r\nonly\r\n");
  EXPECT_EQ(FatalTextOf([&] { CheckLanguageText(shortFile.table.data()); }),
            "Text list is out of sync with ENUM:-\n\nName=\nIncoming=\nCancel=\nTired=\nDead=\nHick Town=\n");
}

// Points the global MessageTable at a test's own Loaded. That object dies with the test body, so
// TearDown has to put the saved table back.
class MessageTexts : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = MessageTable; }
  void TearDown() override { MessageTable = saved_; }
  void Use(Loaded& l) { MessageTable = l.table.data(); }
  const char** saved_ = nullptr;
};

// Picking a wording must not advance RndSeed, the lockstep generator; only RndSeed2 may move.
TEST_F(MessageTexts, AlternativesAreDrawnWithTheSecondGenerator) {
  Loaded l(";c\r\nplain\r\n.\x03one;two;three\r\n.\r\n");
  Use(l);
  EXPECT_STREQ(GetMessageText(0), "plain");
  const uint32_t seed = RndSeed;
  const uint32_t seed2 = RndSeed2;
  std::vector<std::string> seen;
  // With 200 draws among three wordings, the chance of missing one is negligible.
  for (int32_t i = 0; i < 200; i++) {
    std::string s = GetMessageText(1);
    if (std::find(seen.begin(), seen.end(), s) == seen.end()) seen.push_back(s);
  }
  // The order of first appearance depends on the seed, so the list is sorted before it is
  // compared.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "three", "two"}));
  EXPECT_EQ(RndSeed, seed);  // the lockstep generator is untouched
  EXPECT_NE(RndSeed2, seed2);
  EXPECT_STREQ(GetMessageText(2), "");  // an empty entry
}

// Only id 0 is in the file. The others are negative, in the table but unread, just past the table
// and far past it; each gives "" rather than a null pointer, and so does a missing table.
TEST_F(MessageTexts, IdsTheFileDoesNotHoldGiveTheEmptyText) {
  Loaded l(";c\r\nzero\r\n");
  Use(l);
  for (int32_t id : {-1, 1, int32_t(TXT_THE_END), int32_t(TXT_COUNT), MessageTableEntries, 1 << 30}) EXPECT_STREQ(GetMessageText(id), "") << id;
  MessageTable = nullptr;
  EXPECT_STREQ(GetMessageText(0), "");
}

TEST_F(MessageTexts, StringHelpers) {
  char buf[16] = "xxxxxxxxxxxxxxx";
  // AppendStr returns the place after the last character copied, so calls can be nested.
  char* end = AppendStr(AppendStr(buf, "ab"), "cde");
  EXPECT_EQ(end, buf + 5);
  // The sixth byte is still "x": AppendStr writes no terminator, so the caller has to add one.
  EXPECT_EQ(std::string(buf, 6), "abcdex");
  const char text[] = "one\x10two\x10";
  EXPECT_STREQ(SkipTextLine(text), "two\x10");
  // Starting on the line break itself moves past that one byte only, from offset 3 to 4.
  EXPECT_EQ(SkipTextLine(text + 3), text + 4);
}

// The name gets a space in front only when a text precedes it, while the extra part always gets
// one, hence " fast" on its own.
TEST(StatusLine, JoinsItsPartsAndCutsThemToFit) {
  OPPN c{};
  c.forename = 0;
  c.surname = 0;
  const std::string name = std::string(ForenameTable[0]) + " " + SurnameTable[0];
  const struct {
    const char* text;
    const OPPN* who;
    const char* extra;
    std::string shown;
  } cases[] = {
      {nullptr, nullptr, nullptr, ""},
      {"Moving", nullptr, nullptr, "Moving"},
      {"Moving", &c, nullptr, "Moving " + name},
      {nullptr, &c, nullptr, name},
      {"Moving", &c, "fast", "Moving " + name + " fast"},
      {nullptr, nullptr, "fast", " fast"},
  };
  for (const auto& k : cases) {
    // Any non-null value does here; SetMessage must reset it to null, even for an empty message.
    LastStatusText = "drawn";
    SetMessage(k.text, k.who, k.extra);
    EXPECT_EQ(std::string(StatusMessage), k.shown);
    EXPECT_EQ(LastStatusText, nullptr);  // the next frame draws the line again
  }
  const std::string longText(300, 'x');
  SetMessage(longText.c_str(), &c, longText.c_str());
  // The two long parts and the name do not fit. The text is cut to leave one byte for the
  // terminator.
  EXPECT_EQ(std::strlen(StatusText), size_t(StatusTextSize - 1));
}

// Fills the set starts that the tests below index with, so each calls it first and can run alone.
// Set s begins at start[s] and ends before start[s + 1], which means the start tables need one
// slot more than there are sets.
void CountSets() {
  CountNameSets(ForenameTable, ForenameTableSize, NameSetCount, ForenameSetStart);
  CountNameSets(SurnameTable, SurnameTableSize, NameSetCount, SurnameSetStart);
}

TEST(NameSets, EverySetHasAShortPairAndPicksStayInTheSet) {
  CountSets();
  for (int32_t set = 0; set < NameSetCount; set++) {
    RndSeed = 1234 + set;
    for (int32_t i = 0; i < 50; i++) {
      int32_t f = -1, s = -1;
      PickRandomName(set, &f, &s);
      ASSERT_GE(f, ForenameSetStart[set]);
      // The last slot of a set is never picked, so the upper bound is one below the next set's
      // start.
      ASSERT_LT(f, ForenameSetStart[set + 1] - 1);
      ASSERT_GE(s, SurnameSetStart[set]);
      ASSERT_LT(s, SurnameSetStart[set + 1] - 1);
      // Forename and surname together have at most 15 characters, not counting the space between
      // them.
      EXPECT_LT(std::strlen(ForenameTable[f]) + std::strlen(SurnameTable[s]), 16u);
    }
  }
  // A forename alone draws one number per try.
  RndSeed = 77;
  int32_t f = -1;
  // A null surname pointer asks for a forename only, so no number is drawn for a surname.
  PickRandomName(2, &f, nullptr);
  uint32_t seed = 77;
  // Replays the draw from the same seed. The range is the set's size less its last slot, and the
  // comparison holds only if the first try was accepted.
  RndSeed = seed;
  const uint32_t expected = uint32_t(ForenameSetStart[2]) + Random(uint32_t(ForenameSetStart[3] - 1 - ForenameSetStart[2]));
  EXPECT_EQ(uint32_t(f), expected);
}

TEST(NameSets, FindNameIndexIgnoresCaseAndStopsOnAnUnknownName) {
  CountSets();
  int32_t f = -1, s = -1;
  // The two names come from different sets, 3 and 4, so the lookup must search the whole tables
  // and not a single set.
  const std::string fore = ForenameTable[ForenameSetStart[3] + 1], sur = SurnameTable[SurnameSetStart[4] + 2];
  std::string upper = fore, lower = sur;
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  FindNameIndex(upper.c_str(), lower.c_str(), &f, &s);
  EXPECT_EQ(f, ForenameSetStart[3] + 1);
  EXPECT_EQ(s, SurnameSetStart[4] + 2);
  EXPECT_EQ(FatalTextOf([&] { FindNameIndex("Zzyzx", "Smith", &f, &s); }), "Unable to find forename of 'Zzyzx Smith'");
  // "Al" has to be a known forename, so that the surname is what fails.
  EXPECT_EQ(FatalTextOf([&] { FindNameIndex("Al", "Qwerty", &f, &s); }), "Unable to find surname of 'Al Qwerty'");
  // A name is looked up only with its out-pointer.
  EXPECT_EQ(FatalTextOf([&] { FindNameIndex("Zzyzx", nullptr, nullptr, &s); }), "");
}

// The generated English file, loaded the way the game loads it.
class GeneratedText : public ::testing::Test {
 protected:
  // Works on a copy of the data folders, so a test may delete files from it. The old table and
  // file pointers are saved and cleared before a load, so that the loader does not release memory
  // belonging to someone else.
  void SetUp() override {
    root = TempDir("text");
    for (const char* part : {"SFX", "DATA"})
      std::filesystem::copy(GameDataDir() / part, root.path() / part, std::filesystem::copy_options::recursive);
    const std::string g = root.path().string() + "/";
    std::snprintf(GFXPath, DirSize, "%s", g.c_str());
    // The folders on disk are SFX and DATA; the paths use lower case and backslashes, so loading
    // depends on both spellings being accepted.
    std::snprintf(SfxDir, DirSize, "%ssfx\\", g.c_str());
    std::snprintf(DataDir, DirSize, "%sdata\\", g.c_str());
    ArenaInit();
    InitTeamRecords();
    savedTable = MessageTable;
    savedFile = LanguageTextFile;
    MessageTable = nullptr;
    LanguageTextFile = nullptr;
  }
  // The packed files are closed first, while the temporary folder still exists. The text and table
  // loaded by the test are released before the saved pointers return, since afterwards nothing
  // would refer to them.
  void TearDown() override {
    ClosePackedFiles();
    FreeFile(LanguageTextFile);
    // The size must be that of the whole table, not of the entries read.
    if (MessageTable) MemFree(MessageTable, MessageTableEntries * sizeof(const char*));
    MessageTable = savedTable;
    LanguageTextFile = savedFile;
    Language = 0;
    fDoubleByteText = 0;
  }
  TempDir root;
  const char** savedTable;
  uint8_t* savedFile;
};

TEST_F(GeneratedText, LoadsWithTheTeamNames) {
  Language = 0;
  LoadLanguageText();
  EXPECT_STREQ(GetMessageText(TXT_THE_END), "THE END");
  // Starts at 1: slot 0 is not compared with a name from the file.
  for (int32_t t = 1; t < TeamCount; t++) {
    EXPECT_STREQ(TeamInfo[t].name, GetMessageText(TeamNameText(t)));
    EXPECT_GT(std::strlen(TeamInfo[t].name), 0u);
  }
  EXPECT_EQ(fDoubleByteText, 0);
  EXPECT_EQ(DollarChar, '$');
}

// Every gadget has its own name in the file, shown by the {C} escape; the
// placeholder rows have none.
TEST_F(GeneratedText, EveryGadgetIsNamedAndTheEscapePrintsItsName) {
  Language = 0;
  LoadLanguageText();
  for (int32_t p = 0; p < ProductTypeCount; p++) {
    SCOPED_TRACE(p);
    // A name id of 0 means no name, which is why a defined product needs an id above 0.
    if (!ProductDefined(p)) {
      EXPECT_EQ(ProductNameText(p), 0);
      continue;
    }
    ASSERT_GT(ProductNameText(p), 0);
    const std::string name = GetMessageText(ProductNameText(p));
    EXPECT_FALSE(name.empty());
    // {C} prints the product given as the second number, here p; the 400 must not show up in the
    // result.
    EXPECT_EQ(std::string(FormatText("{C}", 400, p, 0)), name);
  }
  // Ties one product to a known wording. The loop above would also pass if all products shared one
  // name.
  EXPECT_STREQ(GetMessageText(ProductNameText(PROD_SAFE)), "Safe");
  EXPECT_NE(std::string(GetMessageText(ProductNameText(PROD_SAFE))),
            GetMessageText(ProductNameText(PROD_STEELDOOR)));
  // The numbers just outside the table, on either side, count as having no name.
  for (int32_t p : {-1, int32_t(ProductTypeCount)}) EXPECT_EQ(ProductNameText(p), 0);
}

// What a translation must keep of its English: the escapes, the printer's
// control bytes (with their arguments) and the currency signs. In double-byte
// text the byte after a lead byte is part of its character ("{" may be one).
std::vector<std::string> Markup(const char* text, bool doubleByte) {
  std::vector<std::string> out;
  for (const char* p = text; *p; p++) {
    const uint8_t c = uint8_t(*p);
    // Steps over both bytes of a character, so a second byte equal to "{" or "$" is not taken for
    // markup.
    if (doubleByte && c >= 128) {
      if (!p[1]) break;
      p++;
    } else if (c == '{') {
      const char* end = std::strchr(p, '}');
      // A brace that is never closed ends the scan, and what follows it is not collected.
      if (!end) break;
      out.emplace_back(p, size_t(end - p + 1));
      p = end;
    } else if (c == 0x11 || c == 0x12 || c == 0x15) {
      // These control bytes take one argument, kept with them as a pair so that a changed colour
      // counts as a difference. A control byte at the very end has no argument and is dropped.
      if (!p[1]) break;
      out.emplace_back(p, 2);
      p++;
    } else if ((c >= 0x10 && c <= 0x17) || c == '$') {
      out.emplace_back(1, char(c));
    }
  }
  // A translation may put its escapes in another order, so only the collection is compared. "{C}
  // costs $5" gives "$" and "{C}".
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(GeneratedText, EveryLanguageLoadsItsOwnTextAndSpeech) {
  Language = 0;
  LoadLanguageText();
  // Copied into strings, because the next load releases the text that the table points into.
  std::vector<std::string> english(TXT_COUNT);
  for (int32_t id = 0; id < TXT_COUNT; id++) english[size_t(id)] = MessageTable[id] ? MessageTable[id] : "";
  for (int32_t lang = 1; lang < LanguageCount; lang++) {
    Language = lang;
    LoadLanguageText();
    EXPECT_EQ(fDoubleByteText, lang == 6 ? 1 : 0) << lang;
    // The speech folder is the language's own (the double-byte one speaks English).
    EXPECT_NE(std::string(LangSfxDir).find(std::string("\\") + LanguageTable[lang].speechCode + "\\"),
              std::string::npos) << LangSfxDir;
    FfsMember* speech = FfsOpenFile(PackedFileFor(LangSfxDir), "L_BANK.WAV");
    EXPECT_NE(speech, nullptr) << lang;
    if (speech) FfsCloseFile(speech);
    int32_t translated = 0;
    for (int32_t id = 0; id < TXT_COUNT; id++) {
      const std::string& e = english[size_t(id)];
      const char* own = MessageTable[id] ? MessageTable[id] : "";
      // An id without English text needs no translation.
      if (e.empty()) continue;
      EXPECT_STRNE(own, "") << LanguageTable[lang].textCode << " lacks text " << id << ": " << e;
      // Only the wording before the first zero byte is compared, so an entry with alternatives is
      // checked by its first one. The English side is always read as single-byte text.
      EXPECT_EQ(Markup(own, lang == 6), Markup(e.c_str(), false)) << LanguageTable[lang].textCode << " text " << id << ": " << own;
      translated += e != own;
    }
    // "No" before a name is not the answer "No" in any other language.
    EXPECT_STRNE(MessageTable[TXT_NO_FIXERS], MessageTable[TXT_NO]) << lang;
    // Not the English file under another name.
    EXPECT_GT(translated, TXT_COUNT / 2) << lang;
    // Each load must also renew the team names, or they would stay in the previous language.
    for (int32_t t = 1; t < TeamCount; t++) EXPECT_STREQ(TeamInfo[t].name, GetMessageText(TeamNameText(t)));
  }
}

// Each chapter's intro, in every language, as a campaign begun with each gang
// at the chapter shows it: a gang it names is one that plays against the
// player at the start, never the player's own.
TEST_F(GeneratedText, EveryChapterIntroNamesOnlyRivalsThatPlayWhateverTheGang) {
  // The loops overwrite these globals for every language, chapter and gang. The checks are all
  // EXPECTs, so a failed one still reaches the restoring lines at the end.
  const int32_t myTeam = MyTeam, levelNo = LevelNo;
  int32_t order[5];
  std::copy(TeamOrder, TeamOrder + 5, order);
  TeamInfoRecord info[TeamCount];
  std::copy(TeamInfo, TeamInfo + TeamCount, info);
  for (int32_t lang = 0; lang < LanguageCount; lang++) {
    Language = lang;
    LoadLanguageText();
    for (int32_t chapter = 0; chapter < ChapterCount; chapter++)
      for (int32_t gang = 1; gang < TeamCount; gang++) {
        SCOPED_TRACE(std::string(LanguageTable[lang].textCode) + " chapter " + std::to_string(chapter) + " gang " +
                     std::to_string(gang));
        // Starts each round with no team playing. Slot 0 is then set as a computer team and the
        // gang as active but not computer, which marks it as the player's.
        for (int32_t t = 0; t < TeamCount; t++) TeamInfo[t].Active = TeamInfo[t].Computer = 0;
        TeamInfo[0].Active = TeamInfo[0].Computer = 1;
        TeamInfo[gang].Active = 1;
        MyTeam = gang;
        LevelNo = ChapterFirstMission[chapter];
        // The slots and rivals depend on MyTeam, LevelNo and the Active flags, so these are set
        // first. The intro is formatted last, when its escapes can name the teams of this round.
        FillTeamSlots();
        AddMissionRivals();
        const std::string intro = FormatText(GetMessageText(int32_t(LevelDefs[chapter].IntroText)), 0, 0, 0);
        // A brace left over would be an escape that FormatText did not replace.
        EXPECT_EQ(intro.find('{'), std::string::npos) << intro;
        for (int32_t t = 1; t < TeamCount; t++) {
          if (intro.find(TeamInfo[t].name) == std::string::npos) continue;
          EXPECT_NE(t, gang) << intro;
          // Playing against the player takes both flags: Active alone would also fit the player's
          // own gang.
          EXPECT_TRUE(TeamInfo[t].Active && TeamInfo[t].Computer) << TeamInfo[t].name << " does not play: " << intro;
        }
      }
  }
  std::copy(info, info + TeamCount, TeamInfo);
  std::copy(order, order + 5, TeamOrder);
  MyTeam = myTeam;
  LevelNo = levelNo;
}

// Language 6 loses its file, while 42 and -3 are no languages at all; all three must end up with
// the English text.
TEST_F(GeneratedText, ALanguageWithoutItsOwnFileGetsTheEnglishOne) {
  std::filesystem::remove(root.path() / "DATA" / "TEXT.TAI");
  for (int32_t lang : {6, 42, -3}) {
    Language = lang;
    LoadLanguageText();  // a second load releases the first
    EXPECT_STREQ(GetMessageText(TXT_THE_END), "THE END") << lang;
    EXPECT_EQ(fDoubleByteText, 0) << lang;  // the English file is not double-byte
  }
}

}  // namespace
