// Packed data files: lookup, member reads, seeking and damaged directories.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>

#include "pack_image.h"
#include "platform/install_paths.h"
#include "platform/packed_file.h"
#include "platform/paths.h"
#include "support/fatal_catch.h"
#include "support/paths.h"

namespace {

// Mode 0 gives lower case, 1 upper case, and 2 alternates from an upper case start: HQ.WAV becomes
// Hq.wAv. Characters pass through unsigned char because tolower and toupper are undefined for
// negative values other than EOF.
std::string Flip(std::string s, int mode) {
  for (size_t i = 0; i < s.size(); i++) {
    unsigned char c = uint8_t(s[i]);
    s[i] = char(mode == 0 ? std::tolower(c) : mode == 1 ? std::toupper(c) : (i % 2 ? std::tolower(c) : std::toupper(c)));
  }
  return s;
}

std::string SoundPack() { return (GameDataDir() / "SFX/DATA.FIL").string(); }

TEST(PackedFile, GeneratedSoundPackFindsEveryMemberInAnyCase) {
  std::string image = FileBytes(SoundPack());
  uint32_t n = 0;
  auto dir = PackDirectory(image, &n);
  ASSERT_GT(n, 400u);
  FfsArchive* a = FfsOpen(SoundPack().c_str(), 2, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->count, int32_t(n));
  for (uint32_t i = 0; i < n; i++) {
    for (int mode = 0; mode < 3; mode++) {
      FfsMember* m = FfsOpenFile(a, Flip(dir[i].name, mode).c_str());
      ASSERT_NE(m, nullptr) << dir[i].name << " mode " << mode;
      // The directory holds n + 1 entries, so dir[i + 1] exists for the last member too, and its
      // offset is where that member ends.
      EXPECT_EQ(FfsFileSize(m), int32_t(dir[i + 1].offset - dir[i].offset));
      EXPECT_EQ(FfsTell(m), 0);
      EXPECT_EQ(FfsCloseFile(m), 1);
    }
  }
  for (const char* name : {"M_EXPLOR.WAV", "m_explor.wav", "Slwor1_G.WaV", "TITLE.WAV", "hq.wav"})
    if (FfsMember* m = FfsOpenFile(a, name)) FfsCloseFile(m); else ADD_FAILURE() << name;
  EXPECT_EQ(FfsOpenFile(a, "NOPE.WAV"), nullptr);
  EXPECT_EQ(FfsOpenFile(a, ""), nullptr);
  EXPECT_EQ(FfsOpenFile(nullptr, "TITLE.WAV"), nullptr);
  EXPECT_EQ(FfsClose(a), 1);
}

// Names must be ordered as their lower case forms compare. In upper case the letters end at 0x5A,
// below the underscore, which would put AA.WAV and AB.WAV before A_B.WAV and make this pack look
// unsorted.
TEST(PackedFile, UnderscoresSortBeforeLetters) {
  auto dir = FreshTempDir("pack-order");
  // In lower case "_" (0x5F) comes before every letter.
  PutFile(dir / "DATA.FIL", MakePack({{"A_B.WAV", "1"}, {"AA.WAV", "22"}, {"AB.WAV", "333"}, {"M_X.WAV", "4444"},
                                      {"MA.WAV", "55555"}, {"Z.WAV", ""}}));
  FfsArchive* a = FfsOpen((dir / "data.fil").string().c_str(), 2, 0);
  ASSERT_NE(a, nullptr);
  struct Case {
    const char* name;
    int32_t size;
  } cases[] = {{"a_b.wav", 1}, {"AA.WAV", 2}, {"Ab.Wav", 3}, {"m_x.WAV", 4}, {"MA.wav", 5}, {"z.wav", 0}};
  for (const Case& c : cases) {
    FfsMember* m = FfsOpenFile(a, c.name);
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_EQ(FfsFileSize(m), c.size) << c.name;
    FfsCloseFile(m);
  }
  // Sorts before the first member, since a dot is 0x2E and the underscore 0x5F, so this is a miss
  // at the low end.
  EXPECT_EQ(FfsOpenFile(a, "A.WAV"), nullptr);
  EXPECT_EQ(FfsClose(a), 1);
}

class PackedModes : public ::testing::TestWithParam<int32_t> {};

TEST_P(PackedModes, InterleavedReadsStayInTheirMembers) {
  auto dir = FreshTempDir("pack-read");
  std::string first(5000, 'a'), second(7000, 'b');
  // Letters in one member and digits in the other make bytes from the wrong member visible.
  for (size_t i = 0; i < first.size(); i++) first[i] = char('a' + i % 26);
  for (size_t i = 0; i < second.size(); i++) second[i] = char('0' + i % 10);
  PutFile(dir / "DATA.FIL", MakePack({{"FIRST.BIN", first}, {"SECOND.BIN", second}, {"THIRD.BIN", "zz"}}));
  FfsArchive* a = FfsOpen((dir / "DATA.FIL").string().c_str(), 2, GetParam());
  ASSERT_NE(a, nullptr);
  FfsMember* m1 = FfsOpenFile(a, "first.bin");
  FfsMember* m2 = FfsOpenFile(a, "SECOND.BIN");
  ASSERT_NE(m1, nullptr);
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(FfsOpenFile(a, "THIRD.BIN"), nullptr);  // two slots only
  EXPECT_EQ(FfsClose(a), 0);                       // not while members are open

  std::string got1, got2;
  // 333 divides neither length: 5000 is 15 x 333 + 5 and 7000 is 21 x 333 + 7. The last stretch of
  // each member is therefore shorter than the read, which must be cut at the member's end.
  char buf[333];
  for (;;) {
    int32_t r1 = FfsRead(buf, 1, sizeof buf, m1);
    got1.append(buf, size_t(r1 > 0 ? r1 : 0));
    int32_t r2 = FfsRead(buf, 1, sizeof buf, m2);
    got2.append(buf, size_t(r2 > 0 ? r2 : 0));
    // FIRST.BIN runs out sooner, so it keeps being read at its end until SECOND.BIN is done and
    // must go on giving nothing.
    if (r1 <= 0 && r2 <= 0) break;
  }
  EXPECT_EQ(got1, first);  // a read never runs into the next member
  EXPECT_EQ(got2, second);
  EXPECT_EQ(FfsTell(m1), int32_t(first.size()));

  // Whole items only at the end of a member.
  ASSERT_EQ(FfsSeek(m1, 4990, 0), 1);
  int32_t words[8];
  // Ten bytes are left from 4990 to 5000. Two items of four fit, so the position moves by 8 to
  // 4998 and the last two bytes stay unread.
  EXPECT_EQ(FfsRead(words, 4, 8, m1), 2);
  EXPECT_EQ(FfsTell(m1), 4998);

  EXPECT_EQ(FfsCloseFile(m1), 1);
  EXPECT_EQ(FfsCloseFile(m1), 0);
  FfsMember* m3 = FfsOpenFile(a, "third.bin");
  ASSERT_NE(m3, nullptr);
  EXPECT_EQ(FfsRead(buf, 1, 100, m3), 2);
  EXPECT_EQ(std::string(buf, 2), "zz");
  FfsCloseFile(m3);
  FfsCloseFile(m2);
  EXPECT_EQ(FfsClose(a), 1);
}

TEST_P(PackedModes, SeekBounds) {
  auto dir = FreshTempDir("pack-seek");
  PutFile(dir / "DATA.FIL", MakePack({{"A.BIN", "0123456789"}, {"B.BIN", "xyz"}}));
  FfsArchive* a = FfsOpen((dir / "DATA.FIL").string().c_str(), 2, GetParam());
  ASSERT_NE(a, nullptr);
  FfsMember* m = FfsOpenFile(a, "A.BIN");
  ASSERT_NE(m, nullptr);
  // The rows run in order, each starting where the one before left the position; a refused seek
  // leaves it as it was. Origin 0 counts from the start, 1 from the current position and 2
  // backwards from the end, so {9, 2} lands on 10 - 9 = 1. The end, 10, is reached only by {0, 2}:
  // {10, 0} and, from 3, {7, 1} are refused. So is {10, 2}, which would come to position 0.
  struct Case {
    int32_t offset, origin, ok, tell;
  } cases[] = {
      {9, 0, 1, 9}, {10, 0, 0, 9}, {-1, 0, 0, 9}, {0, 0, 1, 0},  {3, 1, 1, 3},  {-4, 1, 0, 3},
      {7, 1, 0, 3}, {6, 1, 1, 9},  {1, 2, 1, 9},  {9, 2, 1, 1},  {10, 2, 0, 1}, {0, 2, 1, 10 - 0},
      {0, 3, 0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FfsSeek(m, c.offset, c.origin), c.ok) << c.offset << "/" << c.origin;
    EXPECT_EQ(FfsTell(m), c.tell) << c.offset << "/" << c.origin;
  }
  ASSERT_EQ(FfsSeek(m, 4, 0), 1);
  char buf[16];
  EXPECT_EQ(FfsRead(buf, 1, 16, m), 6);
  EXPECT_EQ(std::string(buf, 6), "456789");
  // A seek by the member that read last still moves the shared file.
  for (auto [offset, origin, want] : {std::tuple{0, 0, "012"}, {-3, 1, "012"}, {5, 2, "567"}}) {
    // The first read leaves the position at 3, so {-3, 1} goes back to 0 and reads 012 again; {5,
    // 2} goes to 10 - 5 = 5.
    ASSERT_EQ(FfsSeek(m, offset, origin), 1) << offset << "/" << origin;
    EXPECT_EQ(FfsRead(buf, 1, 3, m), 3);
    EXPECT_EQ(std::string(buf, 3), want) << offset << "/" << origin;
  }
  FfsCloseFile(m);
  // A closed member may still be passed in: seek and read give 0, position and size give -1.
  EXPECT_EQ(FfsSeek(m, 0, 0), 0);
  EXPECT_EQ(FfsTell(m), -1);
  EXPECT_EQ(FfsFileSize(m), -1);
  EXPECT_EQ(FfsRead(buf, 1, 1, m), 0);
  EXPECT_EQ(FfsClose(a), 1);
}

// The value is handed to FfsOpen as its third argument; both settings must give the same results.
INSTANTIATE_TEST_SUITE_P(StreamAndHandles, PackedModes, ::testing::Values(0, 1));

TEST(PackedFile, DamagedDirectoriesAreRefused) {
  const std::string good = MakePack({{"A.WAV", "aaaa"}, {"B.WAV", "bbbbbb"}});
  // Four bytes of count plus three entries of 17, two members and the end entry, so h is 55 and
  // the sound image is 55 + 4 + 6 = 65 bytes long.
  const uint32_t h = 4 + 17 * 3;  // header end
  struct Case {
    const char* what;
    // Large counts must not slip through by 32-bit overflow. With 0xFFFFFFFF, N + 1 wraps to 0;
    // with 0xF0F0F0F0, 17 x (N + 1) is 0x1000000001, which wraps to 1 and would look like a tiny
    // directory.
    uint32_t count;
    std::vector<std::string> names;
    // The last one is where the members end: h + 11 is 66, one past the 65 bytes of the file.
    std::vector<uint32_t> offsets;
    size_t cut;  // keep this many bytes (0: all)
  } cases[] = {
      {"sound (control)", 2, {"A.WAV", "B.WAV"}, {h, h + 4, h + 10}, 0},
      {"count far too large", 0xFFFFFFFFu, {"A.WAV", "B.WAV"}, {h, h + 4, h + 10}, 0},
      {"count that wraps 17 x (N + 1)", 0xF0F0F0F0u, {"A.WAV", "B.WAV"}, {h, h + 4, h + 10}, 0},
      {"count beyond the file", 200, {"A.WAV", "B.WAV"}, {h, h + 4, h + 10}, 0},
      {"end offset beyond the file", 2, {"A.WAV", "B.WAV"}, {h, h + 4, h + 11}, 0},
      {"offsets going back", 2, {"A.WAV", "B.WAV"}, {h, h + 8, h + 4}, 0},
      {"member inside the header", 2, {"A.WAV", "B.WAV"}, {h - 1, h + 4, h + 10}, 0},
      {"name without its zero", 2, {"ABCDEFGHIJKLM", "B.WAV"}, {h, h + 4, h + 10}, 0},
      {"empty name", 2, {"", "B.WAV"}, {h, h + 4, h + 10}, 0},
      {"names out of order", 2, {"B.WAV", "A.WAV"}, {h, h + 4, h + 10}, 0},
      {"the same name twice", 2, {"a.wav", "A.WAV"}, {h, h + 4, h + 10}, 0},
      {"directory cut short", 2, {"A.WAV", "B.WAV"}, {h, h + 4, h + 10}, h - 5},
      {"members cut short", 2, {"A.WAV", "B.WAV"}, {h, h + 4, h + 10}, h + 7},
      {"count cut short", 2, {"A.WAV", "B.WAV"}, {h, h + 4, h + 10}, 3},
  };
  auto dir = FreshTempDir("pack-damage");
  for (const Case& c : cases) {
    std::string image = good;
    SetPackHeader(image, c.count, c.names, c.offsets);
    // Cut after the header is written, because SetPackHeader would grow a shorter image back to
    // header size.
    if (c.cut) image.resize(c.cut);
    PutFile(dir / "DATA.FIL", image);
    for (int32_t handles : {0, 1}) {
      FfsArchive* a = FfsOpen((dir / "DATA.FIL").string().c_str(), 2, handles);
      // The first letter marks the one row that must open, so no other row's text may begin with
      // s.
      if (c.what[0] == 's') {
        EXPECT_NE(a, nullptr) << c.what;
        FfsClose(a);
      } else {
        EXPECT_EQ(a, nullptr) << c.what;
      }
    }
  }
  PutFile(dir / "DATA.FIL", "");
  EXPECT_EQ(FfsOpen((dir / "DATA.FIL").string().c_str(), 2, 0), nullptr);
  EXPECT_EQ(FfsOpen((dir / "NONE.FIL").string().c_str(), 2, 0), nullptr);
  EXPECT_EQ(FfsOpen(dir.string().c_str(), 2, 0), nullptr);  // a folder
  EXPECT_EQ(FfsOpen("", 2, 0), nullptr);
  EXPECT_EQ(FfsOpen(nullptr, 2, 0), nullptr);
}

// The extra last entry only ends the last member: a name stored in it is
// never found.
TEST(PackedFile, EndEntryIsNeverLookedUp) {
  std::string image = MakePack({{"A.WAV", "aaaa"}, {"B.WAV", "bbbbbb"}});
  const uint32_t h = 4 + 17 * 3;
  SetPackHeader(image, 2, {"A.WAV", "B.WAV", "ZZZ.WAV"}, {h, h + 4, h + 10});
  auto dir = FreshTempDir("pack-end");
  PutFile(dir / "DATA.FIL", image);
  for (int32_t handles : {0, 1}) {
    FfsArchive* a = FfsOpen((dir / "DATA.FIL").string().c_str(), 2, handles);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(FfsOpenFile(a, "ZZZ.WAV"), nullptr);
    EXPECT_EQ(a->openMembers, 0);
    FfsMember* m = FfsOpenFile(a, "B.WAV");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(FfsFileSize(m), 6);
    FfsCloseFile(m);
    EXPECT_EQ(FfsClose(a), 1);
  }
}

TEST(PackedFile, EmptyPackHasNoMembers) {
  auto dir = FreshTempDir("pack-empty");
  // The image is only a zero count and the end entry, 4 + 17 = 21 bytes.
  PutFile(dir / "DATA.FIL", MakePack({}));
  FfsArchive* a = FfsOpen((dir / "DATA.FIL").string().c_str(), 2, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->count, 0);
  EXPECT_EQ(FfsOpenFile(a, "A.WAV"), nullptr);
  EXPECT_EQ(FfsClose(a), 1);
}

// The start-up opening of both sound packs, on a copy of the generated tree.
class StartupPacks : public ::testing::Test {
 protected:
  // Works on a copy because a test damages and removes packs in it. The folder text has sfx in
  // lower case and a backslash although the folder on disk is SFX, so opening depends on the path
  // lookup.
  void SetUp() override {
    root = FreshTempDir("packs");
    std::filesystem::copy(GameDataDir() / "SFX", root / "SFX", std::filesystem::copy_options::recursive);
    std::string g = root.string() + "/";
    std::snprintf(GFXPath, DirSize, "%s", g.c_str());
    std::snprintf(SfxDir, DirSize, "%ssfx\\", g.c_str());
    Language = 0;
  }
  void TearDown() override {
    ClosePackedFiles();
  }
  TempDir root;
};

TEST_F(StartupPacks, BothOpenFromTheGeneratedTree) {
  OpenPackedFiles();
  ASSERT_NE(SFX, nullptr);
  ASSERT_NE(LFX, nullptr);
  EXPECT_EQ(PackedFileFor(SfxDir), SFX);
  EXPECT_EQ(PackedFileFor(LangSfxDir), LFX);
  EXPECT_EQ(PackedFileFor(GfxDir), nullptr);
  char copy[DirSize];
  std::snprintf(copy, DirSize, "%s", SfxDir);
  EXPECT_EQ(PackedFileFor(copy), nullptr);  // the same text in another buffer is another folder
  EXPECT_EQ(std::string(LangSfxDir), root.string() + "/sfx\\ENG\\");
  FfsMember* m = FfsOpenFile(LFX, "V_MT01.WAV");
  ASSERT_NE(m, nullptr);
  FfsCloseFile(m);
  OpenLanguageSfxFile();  // the language loader opens LFX again
  EXPECT_NE(LFX, nullptr);
}

TEST_F(StartupPacks, MissingOrDamagedPackIsFatal) {
  const std::string damaged = ": the packed file is missing or damaged; run tools/play again to write the data set anew";
  const std::string sfxPath = ShownPath(std::string(SfxDir) + "DATA.FIL") + damaged;
  EXPECT_EQ(sfxPath.find('\\'), std::string::npos);
  std::string image = FileBytes(root / "SFX/DATA.FIL");
  // Entry 0 takes bytes 4 to 20, the name first and then the offset, so this is the high byte of
  // its offset.
  image[20] = char(image[20] ^ 0x40);  // a directory byte
  PutFile(root / "SFX/DATA.FIL", image);
  EXPECT_EQ(FatalTextOf([] { OpenPackedFiles(); }), "Problem opening SFX FFS using " + sfxPath);
  std::filesystem::remove(root / "SFX/DATA.FIL");
  EXPECT_EQ(FatalTextOf([] { OpenPackedFiles(); }), "Problem opening SFX FFS using " + sfxPath);
  // SFX is made whole again first; with it still missing, its message would come instead of the
  // one for LFX.
  std::filesystem::copy_file(GameDataDir() / "SFX/DATA.FIL", root / "SFX/DATA.FIL");
  std::filesystem::remove(root / "SFX/ENG/DATA.FIL");
  EXPECT_EQ(FatalTextOf([] { OpenPackedFiles(); }),
            "Problem opening LFX FFS using " + ShownPath(std::string(GFXPath) + "sfx\\ENG\\DATA.FIL") + damaged);
}

}  // namespace
