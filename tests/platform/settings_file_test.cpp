// The settings-file engine: reading items, editing in place, writing back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "pack_image.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/packed_file.h"
#include "platform/settings_file.h"
#include "support/paths.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  // Binary mode here and in WriteAll keeps "\r\n" as two bytes on any platform, so the texts are
  // compared byte for byte.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// An IniFile opened over a text in memory and closed with the test. The constructor uses EXPECT,
// since ASSERT cannot stand in a constructor; a failed open is reported but the test body still
// runs.
struct Ini {
  IniFile f;
  explicit Ini(const std::string& text) { EXPECT_EQ(IniOpenText(&f, "mem.ini", text.data(), int32_t(text.size())), 1); }
  ~Ini() {
    // Clearing the flags drops IniChanged, so IniClose has no edit to write out under the name
    // "mem.ini".
    f.flags = 0;
    IniClose(&f);
  }
  // The text ends at length, not at the buffer's end: the room behind it, up to capacity, is kept
  // for edits.
  std::string Text() const { return std::string(f.buffer, size_t(f.length)); }
};

TEST(SettingsRead, NumbersOfOneKey) {
  // Some values worked out: "9x10" is read as hex because of the x in second place, and the 9
  // before it does not count, so 10 hex gives 16. 4294967297 is 2^32 + 1 and wraps to 1. "0xZZ"
  // runs -1, then -1 * 16 - 1 = -17.
  struct Case {
    const char* line;
    int32_t ok;
    int32_t value;
  } cases[] = {
      {"Language=2", 1, 2},
      {"Key = 0x1F", 1, 31},
      {"Key = 0X1F", 1, 0},          // upper-case X is no hex mark; decimal stops at it
      {"Key = 9x10", 1, 16},         // only the second character counts
      {"Key = -45", 1, -45},
      {"Key = +7", 1, 7},
      {"Key = 12abc", 1, 12},
      {"Key =", 0, 0},               // no item
      {"Key = , 3", 0, 0},           // empty item
      {"Key", 0, 0},                 // no "="
      {"Key = 0xffffffff", 1, -1},
      {"Key = 4294967297", 1, 1},    // wraps like 32-bit arithmetic
      {"Key = 12345678901234567890123456789012", 0, 0},  // longer than a number item
      {"Key = 0xZZ", 1, -17},        // a non-digit counts -1 per place
  };
  for (const Case& c : cases) {
    Ini ini(std::string("[S]\r\n") + c.line + "\r\n");
    ASSERT_EQ(IniFindSection(&ini.f, "S"), 1);
    int32_t v = 0;
    // The key is picked by the line's first letter; the one row that begins with L asks for
    // "Language".
    EXPECT_EQ(IniGetNumber(&ini.f, c.line[0] == 'L' ? "Language" : "Key", &v), c.ok) << c.line;
    if (c.ok) EXPECT_EQ(v, c.value) << c.line;
  }
}

TEST(SettingsRead, ItemsOfAList) {
  Ini ini("[S]\r\nValues = 1, 2,3\r\nNext = 12 34\r\n");
  ASSERT_EQ(IniFindSection(&ini.f, "S"), 1);
  // IniFindKey sets the place where reading starts, and each IniReadNumber takes one item and
  // moves past it. The order of the calls therefore decides which item a call returns.
  ASSERT_EQ(IniFindKey(&ini.f, "Values"), 1);
  int32_t a = 0, b = 0, c = 0, d = 99;
  EXPECT_EQ(IniReadNumber(&ini.f, &a), 1);
  EXPECT_EQ(IniReadNumber(&ini.f, &b), 1);
  EXPECT_EQ(IniReadNumber(&ini.f, &c), 1);
  // A read past the last item returns 0 and leaves the target alone, which is why d starts at 99
  // and must still hold it.
  EXPECT_EQ(IniReadNumber(&ini.f, &d), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(d, 99);
  // A blank ends a number too.
  ASSERT_EQ(IniFindKey(&ini.f, "Next"), 1);
  EXPECT_EQ(IniReadNumber(&ini.f, &a), 1);
  EXPECT_EQ(IniReadNumber(&ini.f, &b), 1);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 34);
}

TEST(SettingsRead, TextsAndYesNo) {
  Ini ini("[FLAGS]\r\nPlayerName=Commander Blue\r\nGameName = A game , second\r\nEmpty=\r\nNoValue\r\n");
  ASSERT_EQ(IniFindSection(&ini.f, "FLAGS"), 1);
  char buf[32];
  // The size counts the closing zero: with 9, eight characters of "Commander Blue" fit, hence
  // "Commande".
  EXPECT_EQ(IniGetString(&ini.f, "PlayerName", buf, 9), 1);
  EXPECT_STREQ(buf, "Commande");
  ASSERT_EQ(IniFindKey(&ini.f, "GameName"), 1);
  EXPECT_EQ(IniReadString(&ini.f, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "A game ");  // blanks inside and at the end belong to the item
  EXPECT_EQ(IniReadString(&ini.f, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "second");
  // An empty value is a good answer for a text, with result 1 and "", whereas a number asked from
  // the same kind of line gives 0.
  EXPECT_EQ(IniGetString(&ini.f, "Empty", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(IniGetString(&ini.f, "NoValue", buf, sizeof buf), 0);
}

// A yes/no value is true only when its first item is YES in any letter case.
TEST(SettingsRead, YesNoValues) {
  struct {
    const char* line;
    int32_t want;
  } cases[] = {
      {"Flag=yes", 1},  {"Flag=YES", 1},  {"Flag = yEs", 1}, {"Flag=Yes,No", 1}, {"Flag=Y", 0},
      {"Flag=1", 0},    {"Flag=Yes ", 0}, {"Flag=YESS", 0},  {"Flag=yesno", 0},  {"Flag=No", 0},
      {"Flag=", 0},     {"Flag", 0},      {"Other=Yes", 0},
  };
  for (auto c : cases) {
    Ini ini(std::string("[FLAGS]\r\n") + c.line + "\r\n");
    ASSERT_EQ(IniFindSection(&ini.f, "FLAGS"), 1);
    // A missing key, a line without "=" and a plain No all come back as 0, so a caller cannot tell
    // them apart. "Yes " with a blank behind it is also 0, because blanks at the end belong to the
    // item.
    EXPECT_EQ(IniReadBool(&ini.f, "Flag"), c.want) << c.line;
  }
}

TEST(SettingsRead, SectionsAndKeyPrefixes) {
  Ini ini(
      "; comment\r\n[ONE]\r\nMusicVolume=200\r\nMusic=5\r\nShared=1\r\n[TWO] trailing words\r\nShared=2\r\n"
      "[two]\r\nShared=3\r\n");
  int32_t v = 0;
  ASSERT_EQ(IniFindSection(&ini.f, "ONE"), 1);
  // A key matches by its beginning, so "Music" stops at "MusicVolume=200" and never gets to
  // "Music=5". Where one key begins with another's name, the order of the lines in the file
  // decides.
  EXPECT_EQ(IniGetNumber(&ini.f, "Music", &v), 1);
  EXPECT_EQ(v, 200);  // the longer key's line comes first
  EXPECT_EQ(IniGetNumber(&ini.f, "Shared", &v), 1);
  EXPECT_EQ(v, 1);
  ASSERT_EQ(IniFindSection(&ini.f, "TWO"), 1);
  EXPECT_EQ(IniGetNumber(&ini.f, "Shared", &v), 1);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(IniGetNumber(&ini.f, "MusicVolume", &v), 0);  // the section ends at the next "["
  ASSERT_EQ(IniFindSection(&ini.f, "two"), 1);            // letter case counts
  EXPECT_EQ(IniGetNumber(&ini.f, "Shared", &v), 1);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(IniFindSection(&ini.f, "THREE"), 0);
  // Section names, unlike keys, must match in full: "ON" does not find "[ONE]".
  EXPECT_EQ(IniFindSection(&ini.f, "ON"), 0);
}

TEST(SettingsRead, LastLineWithoutLineEnd) {
  // No line end follows the last item, so reading has to stop at the text's length. The third read
  // finds nothing and b keeps its 8.
  Ini ini("[S]\r\nA = 7, 8");
  ASSERT_EQ(IniFindSection(&ini.f, "S"), 1);
  int32_t a = 0, b = 0;
  ASSERT_EQ(IniFindKey(&ini.f, "A"), 1);
  EXPECT_EQ(IniReadNumber(&ini.f, &a), 1);
  EXPECT_EQ(IniReadNumber(&ini.f, &b), 1);
  EXPECT_EQ(IniReadNumber(&ini.f, &b), 0);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  char buf[8];
  Ini cut("[S]\r\nName=Bo");
  ASSERT_EQ(IniFindSection(&cut.f, "S"), 1);
  EXPECT_EQ(IniGetString(&cut.f, "Name", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "Bo");
}

TEST(SettingsRead, RawLines) {
  Ini ini("[S]\r\n   first line\r\nsecond\r\n\r\nafter gap\r\n[T]\r\n");
  ASSERT_EQ(IniFindSection(&ini.f, "S"), 1);
  char buf[8];
  EXPECT_EQ(IniReadLine(&ini.f, buf, sizeof buf), 1);
  // The blanks at the line's start are skipped, and 7 characters and the closing zero fill the 8
  // bytes. The rest of the line is dropped, not handed to the next read, which starts at "second".
  EXPECT_STREQ(buf, "first l");
  EXPECT_EQ(IniReadLine(&ini.f, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "second");
  EXPECT_EQ(IniReadLine(&ini.f, buf, sizeof buf), 0);  // an empty line ends the reading
}

TEST(SettingsEdit, NumbersKeepTheirForm) {
  struct Case {
    const char* before;
    int32_t value;
    const char* after;
  } cases[] = {
      {"K = 0x20\r\n", 20, "K = 0x14\r\n"},
      {"K = 32\r\n", 20, "K = 20\r\n"},
      {"K = 1, 2, 3\r\n", -5, "K = -5\r\n"},
      {"K =   7\r\n", 123456, "K =   123456\r\n"},
      {"K=\r\n", 9, "K=9\r\n"},
  };
  for (const Case& c : cases) {
    // The line "L = 1" behind the key shows that the text after an edit is moved as a whole when
    // the value grows or shrinks.
    Ini ini(std::string("[S]\r\n") + c.before + "L = 1\r\n");
    ASSERT_EQ(IniFindSection(&ini.f, "S"), 1);
    ASSERT_EQ(IniFindKey(&ini.f, "K"), 1);
    EXPECT_EQ(IniWriteNumber(&ini.f, c.value), 1);
    EXPECT_EQ(ini.Text(), std::string("[S]\r\n") + c.after + "L = 1\r\n") << c.before;
    EXPECT_TRUE(ini.f.flags & IniChanged);
  }
}

TEST(SettingsEdit, FurtherWritesAppendItems) {
  Ini ini("[S]\r\nK = 0x10, 5\r\n");
  ASSERT_EQ(IniFindSection(&ini.f, "S"), 1);
  ASSERT_EQ(IniFindKey(&ini.f, "K"), 1);
  EXPECT_EQ(IniWriteNumber(&ini.f, 1), 1);
  // Only the first write replaces the old items "0x10, 5"; each later one puts a comma and its
  // number behind the last. A new IniFindKey is needed to start over.
  EXPECT_EQ(IniWriteNumber(&ini.f, 2), 1);
  EXPECT_EQ(IniWriteNumber(&ini.f, 3), 1);
  EXPECT_EQ(ini.Text(), "[S]\r\nK = 0x1,2,3\r\n");
  // Finding the key again goes back to its first item, so the three reads return what the three
  // writes left.
  ASSERT_EQ(IniFindKey(&ini.f, "K"), 1);
  int32_t v[3];
  for (int32_t& x : v) EXPECT_EQ(IniReadNumber(&ini.f, &x), 1);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[2], 3);
}

TEST(SettingsEdit, StringsAndBools) {
  Ini ini("[FLAGS]\r\nAutoScroll=No\r\nName = Bob\r\nAfter=4\r\nBare\r\n");
  ASSERT_EQ(IniFindSection(&ini.f, "FLAGS"), 1);
  // IniWriteBool looks the key up itself, while IniWriteString below writes at the key that
  // IniFindKey found last.
  EXPECT_EQ(IniWriteBool(&ini.f, "AutoScroll", 1), 1);
  ASSERT_EQ(IniFindKey(&ini.f, "Name"), 1);
  EXPECT_EQ(IniWriteString(&ini.f, "A much longer name"), 1);
  int32_t v = 0;
  // The new name is 15 characters longer than "Bob". "After" is still found, so the section's end
  // has to move along with the text in each edit.
  EXPECT_EQ(IniGetNumber(&ini.f, "After", &v), 1);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(IniWriteBool(&ini.f, "Bare", 1), 0);     // a key line without "=" is left alone
  EXPECT_EQ(IniWriteBool(&ini.f, "Missing", 1), 0);
  EXPECT_EQ(ini.Text(), "[FLAGS]\r\nAutoScroll=Yes\r\nName = A much longer name\r\nAfter=4\r\nBare\r\n");
}

TEST(SettingsEdit, EditsNeverOutgrowTheSpareRoom) {
  Ini ini("[S]\r\nK=1\r\n");
  ASSERT_EQ(IniFindSection(&ini.f, "S"), 1);
  ASSERT_EQ(IniFindKey(&ini.f, "K"), 1);
  // The value replaces the one character "1", so a text of IniSpareRoom + 2 characters grows the
  // file by IniSpareRoom + 1, one more than there is room for.
  std::string big(size_t(IniSpareRoom) + 2, 'x');
  std::string before = ini.Text();
  EXPECT_EQ(IniWriteString(&ini.f, big.c_str()), 0);
  // A refused edit changes nothing, neither the text nor the changed flag, so closing after it
  // would not write.
  EXPECT_EQ(ini.Text(), before);
  EXPECT_FALSE(ini.f.flags & IniChanged);
  std::string fits(size_t(IniSpareRoom) + 1, 'y');  // grows the text by exactly the spare room
  EXPECT_EQ(IniWriteString(&ini.f, fits.c_str()), 1);
  EXPECT_EQ(ini.f.length, ini.f.capacity);
}

TEST(SettingsEdit, EditorsTheGameDoesNotCall) {
  Ini ini("[A]\r\nX=1\r\nY=2\r\n[B]\r\nZ=3\r\n");
  ASSERT_EQ(IniFindSection(&ini.f, "A"), 1);
  EXPECT_EQ(IniDeleteKey(&ini.f, "X"), 1);
  EXPECT_EQ(ini.Text(), "[A]\r\nY=2\r\n[B]\r\nZ=3\r\n");
  // The last two numbers are the width the key is padded to and the base: "W" fills 4 columns and
  // 255 is written as 0xff.
  EXPECT_EQ(IniSetNumber(&ini.f, "W", 255, 4, 16), 1);
  EXPECT_EQ(IniSetString(&ini.f, "LongKey", "t", 4), 1);
  EXPECT_EQ(IniSetNumber(&ini.f, "Y", 5, 4, 10), 1);
  // New keys go directly below the section's header, so the later "LongKey" stands above "W";
  // being longer than 4 it gets no padding. "Y" was there already and is changed in place, without
  // padding.
  EXPECT_EQ(ini.Text(), "[A]\r\nLongKey= t\r\nW   = 0xff\r\nY=5\r\n[B]\r\nZ=3\r\n");
  EXPECT_EQ(IniDeleteSection(&ini.f, "A"), 1);
  EXPECT_EQ(ini.Text(), "[B]\r\nZ=3\r\n");
  // A name already in use is refused, so a section is not added twice.
  EXPECT_EQ(IniAddSection(&ini.f, "B"), 0);
  EXPECT_EQ(IniAddSection(&ini.f, "C"), 1);
  // The section just added is the current one, so "N" lands in [C] without an IniFindSection.
  EXPECT_EQ(IniSetNumber(&ini.f, "N", 7, 0, 10), 1);
  EXPECT_EQ(ini.Text(), "[B]\r\nZ=3\r\n\r\n[C]\r\nN= 7\r\n");
  int32_t v = 0;
  ASSERT_EQ(IniFindSection(&ini.f, "C"), 1);
  EXPECT_EQ(IniGetNumber(&ini.f, "N", &v), 1);
  EXPECT_EQ(v, 7);
}

TEST(SettingsEdit, HexHelpers) {
  EXPECT_EQ(HexToInt("1F"), 31);
  EXPECT_EQ(HexToInt("ff"), 255);
  EXPECT_EQ(HexToInt(""), 0);
  // The -1 of a character that is no hex digit goes into the sum instead of stopping it, as with
  // "0xZZ" above.
  EXPECT_EQ(HexToInt("G"), -1);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('g'), -1);
}

TEST(SettingsFile, CloseWritesOnlyWhenChanged) {
  auto dir = FreshTempDir("ini");
  auto file = dir / "SYSTEM.INI";
  WriteAll(file, "[FLAGS]\r\nName=Bob\r\nNext=1\r\n");
  std::string d = dir.string() + "/";
  IniFile ini;
  ASSERT_EQ(IniOpen(&ini, d.c_str(), "system.ini"), 1);  // any letter case finds the file
  EXPECT_EQ(ini.capacity, ini.length + IniSpareRoom);
  auto stamp = std::filesystem::last_write_time(file);
  EXPECT_EQ(IniClose(&ini), 1);
  // An unchanged time stamp shows that closing without an edit did not rewrite the file.
  EXPECT_EQ(std::filesystem::last_write_time(file), stamp);

  ASSERT_EQ(IniOpen(&ini, d.c_str(), "SYSTEM.INI"), 1);
  ASSERT_EQ(IniFindSection(&ini, "FLAGS"), 1);
  ASSERT_EQ(IniFindKey(&ini, "Name"), 1);
  ASSERT_EQ(IniWriteString(&ini, "Roberta Long"), 1);
  EXPECT_EQ(IniClose(&ini), 1);
  EXPECT_EQ(ReadAll(file), "[FLAGS]\r\nName=Roberta Long\r\nNext=1\r\n");
  // The new text is first written to a file with ".new" behind the name; after a good close no
  // such file may remain.
  EXPECT_FALSE(std::filesystem::exists(dir / "SYSTEM.INI.new"));
}

// Lines the engine adds end as the file's own lines do.
TEST(SettingsEdit, AddedLinesTakeTheFileLineEnds) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"[A]\r\nx=1\r\n", "[A]\r\nNew = 5\r\nx=7\r\n\r\n[B]\r\n"},
      {"[A]\nx=1\n", "[A]\nNew = 5\nx=7\n\n[B]\n"},
  };
  for (const Case& c : cases) {
    // The same edits run on a text with "\r\n" and one with "\n"; an added key line, the blank
    // line before a new section and its header must all use the ending found in the text.
    Ini ini(c.text);
    ASSERT_EQ(IniFindSection(&ini.f, "A"), 1);
    EXPECT_EQ(IniSetNumber(&ini.f, "New", 5, 4, 10), 1);
    EXPECT_EQ(IniSetNumber(&ini.f, "x", 7, 0, 10), 1);
    EXPECT_EQ(IniAddSection(&ini.f, "B"), 1);
    EXPECT_EQ(ini.Text(), c.want) << c.text;
  }
}

TEST(SettingsFile, FailedWriteIsReported) {
  auto dir = FreshTempDir("ini-fail");
  auto file = dir / "SYSTEM.INI";
  WriteAll(file, "[FLAGS]\r\nName=Bob\r\n");
  // A folder that already has the temporary file's name makes the write fail before the real file
  // is touched.
  std::filesystem::create_directory(dir / "SYSTEM.INI.new");  // the temporary file cannot be made
  std::string d = dir.string() + "/";
  IniFile ini;
  ASSERT_EQ(IniOpen(&ini, d.c_str(), "SYSTEM.INI"), 1);
  ASSERT_EQ(IniFindSection(&ini, "FLAGS"), 1);
  ASSERT_EQ(IniFindKey(&ini, "Name"), 1);
  ASSERT_EQ(IniWriteString(&ini, "Other"), 1);
  EXPECT_EQ(IniClose(&ini), 0);
  EXPECT_EQ(ReadAll(file), "[FLAGS]\r\nName=Bob\r\n");  // the old file is untouched
  // The buffer is given up even when the write fails, so the edit is lost and the caller cannot
  // try the close again.
  EXPECT_EQ(ini.buffer, nullptr);
}

TEST(SettingsFile, MissingFileOpensNothing) {
  auto dir = FreshTempDir("ini-none");
  std::string d = dir.string() + "/";
  IniFile ini;
  EXPECT_EQ(IniOpen(&ini, d.c_str(), "NONE.INI"), 0);
  EXPECT_EQ(ini.buffer, nullptr);
  std::filesystem::create_directory(dir / "ADIR");
  // A folder of that name counts as a missing file: the result is 0 and no buffer is left to
  // close.
  EXPECT_EQ(IniOpen(&ini, d.c_str(), "ADIR"), 0);
  EXPECT_EQ(ini.buffer, nullptr);
}

// A folder served by an open packed file reads its settings files from the
// pack, never from the folder; an edited one is written to the folder.
TEST(SettingsFile, MemberOfAnOpenPack) {
  auto root = FreshTempDir("ini-pack");
  const std::string text = "[FLAGS]\r\nVolume=0x20\r\n";
  const std::string big = "[S]\r\nK=" + std::string(20000, 'k') + "\r\n";
  PutFile(root / "sfx/DATA.FIL", MakePack({{"SYSTEM.INI", text}, {"Z.INI", big}}));
  WriteAll(root / "sfx/ONDISK.INI", text);
  std::snprintf(SfxDir, DirSize, "%s/sfx\\", root.string().c_str());
  SFX = FfsOpen((std::string(SfxDir) + "DATA.FIL").c_str(), 2, 0);
  ASSERT_NE(SFX, nullptr);

  IniFile ini;
  ASSERT_EQ(IniOpen(&ini, SfxDir, "system.ini"), 1);
  EXPECT_EQ(std::string(ini.buffer, size_t(ini.length)), text);
  EXPECT_EQ(ini.capacity, ini.length + IniSpareRoom);
  // IniOpen copies the member into its own buffer and closes it at once, so the pack is not held
  // open by settings in use.
  EXPECT_EQ(SFX->openMembers, 0);
  ASSERT_EQ(IniFindSection(&ini, "FLAGS"), 1);
  ASSERT_EQ(IniFindKey(&ini, "Volume"), 1);
  ASSERT_EQ(IniWriteNumber(&ini, 100), 1);
  EXPECT_EQ(IniClose(&ini), 1);
  // The edited text goes to the folder under the name given to IniOpen, here in small letters. 100
  // is written as 0x64 because the old value was hex.
  EXPECT_EQ(ReadAll(root / "sfx/system.ini"), "[FLAGS]\r\nVolume=0x64\r\n");

  EXPECT_EQ(IniOpen(&ini, SfxDir, "ONDISK.INI"), 0);  // not a member
  EXPECT_EQ(ini.buffer, nullptr);

  // The pack loses its tail after opening: a member read short opens nothing.
  std::filesystem::resize_file(root / "sfx/DATA.FIL", std::filesystem::file_size(root / "sfx/DATA.FIL") - 100);
  // The total is noted so that the failed open can be shown to give back all the memory it took.
  int64_t before = MemTotal;
  EXPECT_EQ(IniOpen(&ini, SfxDir, "Z.INI"), 0);
  EXPECT_EQ(ini.buffer, nullptr);
  EXPECT_EQ(MemTotal, before);
  EXPECT_EQ(SFX->openMembers, 0);
  // SFX is global, so the pack has to be closed here or later tests would find it still open.
  ClosePackedFiles();
}

}  // namespace
