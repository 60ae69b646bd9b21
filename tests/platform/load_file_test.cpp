// Whole-file loading: the length word, clipping, limits and its fatal texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "media/work_screen.h"
#include "pack_image.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/packed_file.h"
#include "support/fatal_catch.h"
#include "support/paths.h"

namespace {

// Reads the 32-bit length that LoadFile stores in the four bytes before the data, so data must be
// a pointer that LoadFile returned. memcpy makes the read valid at any alignment.
uint32_t LengthWord(const uint8_t* data) {
  uint32_t n;
  std::memcpy(&n, data - 4, 4);
  return n;
}

class LoadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = FreshTempDir("load");
    // LoadFile joins folder and name without adding a separator, so the folder has to bring its
    // own.
    dir = root.string() + "/";
  }
  TempDir root;
  std::string dir;
};

TEST_F(LoadFileTest, DiskFileWithItsLength) {
  PutFile(root / "PLAIN.DAT", "hello world");
  PutFile(root / "INTRO.FLC", "flic bytes");
  // Each case must bring MemTotal back to this value, clipped loads included.
  int64_t before = MemTotal;
  struct Case {
    const char* name;
    int32_t max;
    std::string want;
  } cases[] = {
      {"PLAIN.DAT", 0, "hello world"},
      {"plain.dat", 0, "hello world"},
      {"PLAIN.DAT", 5, "hello"},            // clipped: the length word says 5
      {"PLAIN.DAT", 100, "hello world"},
      {"INTRO.", 0, "flic bytes"},          // a final "." means the FLC file of that name
  };
  for (const Case& c : cases) {
    uint8_t* data = LoadFile(dir.c_str(), c.name, nullptr, c.max);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(LengthWord(data), c.want.size()) << c.name;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), c.want.size()), c.want) << c.name;
    FreeFile(data);
    EXPECT_EQ(MemTotal, before) << c.name;  // FreeFile gives back what the length word says
  }
  // FreeFile accepts null, as the data pointer of a load that never happened.
  FreeFile(nullptr);
  EXPECT_EQ(FileLoadDepth.load(), 0);
}

TEST_F(LoadFileTest, CallersBuffer) {
  PutFile(root / "PLAIN.DAT", "0123456789");
  // Four bytes for the length word and sixteen for the data. The last argument of LoadFile counts
  // the data room alone: 16 takes the ten bytes, while 9 is refused.
  uint8_t buf[4 + 16] = {};
  uint8_t* data = LoadFile(dir.c_str(), "PLAIN.DAT", buf, 0, 16);
  EXPECT_EQ(data, buf + 4);
  EXPECT_EQ(LengthWord(data), 10u);
  // No room is given here, but the maximum of 4 bounds what is stored, so the load is accepted.
  data = LoadFile(dir.c_str(), "PLAIN.DAT", buf, 4);
  EXPECT_EQ(LengthWord(data), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 4), "0123");
  EXPECT_EQ(FatalTextOf([&] { LoadFile(dir.c_str(), "PLAIN.DAT", buf, 0, 9); }),
            "File " + dir + "PLAIN.DAT is too large to load; run tools/play again to write the data set anew");
  EXPECT_EQ(FatalTextOf([&] { LoadFile(dir.c_str(), "PLAIN.DAT", buf, 0); }),
            "File " + dir + "PLAIN.DAT is too large to load; run tools/play again to write the data set anew");  // no room given
}

TEST_F(LoadFileTest, TempBufferLimit) {
  // The four extra bytes hold the length word in front of a file of exactly TempBufferLimit bytes.
  std::vector<uint8_t> temp(size_t(TempBufferLimit) + 4);
  uint8_t* saved = TempBuffer;
  TempBuffer = temp.data();
  PutFile(root / "EXACT.DAT", std::string(size_t(TempBufferLimit), 'e'));
  PutFile(root / "OVER.DAT", std::string(size_t(TempBufferLimit) + 1, 'o'));
  // No room is passed, which is fatal for an ordinary buffer; TempBuffer is held to
  // TempBufferLimit instead.
  uint8_t* data = LoadFile(dir.c_str(), "EXACT.DAT", TempBuffer, 0);
  EXPECT_EQ(data, TempBuffer + 4);
  EXPECT_EQ(LengthWord(data), uint32_t(TempBufferLimit));
  EXPECT_EQ(data[TempBufferLimit - 1], 'e');
  EXPECT_EQ(FatalTextOf([&] { LoadFile(dir.c_str(), "OVER.DAT", TempBuffer, 0); }),
            "File " + dir + "OVER.DAT is too large to load; run tools/play again to write the data set anew");
  // A maximum length does not lift the limit: the size is tested first.
  EXPECT_EQ(FatalTextOf([&] { LoadFile(dir.c_str(), "OVER.DAT", TempBuffer, 100); }),
            "File " + dir + "OVER.DAT is too large to load; run tools/play again to write the data set anew");
  // Must happen before temp is destroyed at the end of the test, or the global would point at
  // freed memory.
  TempBuffer = saved;
  EXPECT_EQ(FileLoadDepth.load(), 0);
}

TEST_F(LoadFileTest, FatalTexts) {
  PutFile(root / "A.DAT", "a");
  std::filesystem::create_directory(root / "FOLDER.DAT");
  // The last two names are too long. One has 24 characters as it stands; the other has 22, but its
  // final "." is completed with "FLC" to 25.
  struct Case {
    std::string name;
    std::string text;
  } cases[] = {
      {"MISSING.DAT", "Error opening file " + dir + "MISSING.DAT: No such file or directory; run tools/play again to write the data set anew"},
      {"FOLDER.DAT", "Error opening file " + dir + "FOLDER.DAT: Not a file; run tools/play again to write the data set anew"},
      {"", "Unable to open file " + dir + ": the name is not a file name"},
      {"ABCDEFGHIJKLMNOPQRSTUVWX", "Unable to open file " + dir + "ABCDEFGHIJKLMNOPQRSTUVWX: the name is not a file name"},
      {"ABCDEFGHIJKLMNOPQRSTU.", "Unable to open file " + dir + "ABCDEFGHIJKLMNOPQRSTU.: the name is not a file name"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FatalTextOf([&] { LoadFile(dir.c_str(), c.name.c_str(), nullptr, 0); }), c.text) << c.name;
  // 23 characters after the FLC completion still fit.
  PutFile(root / "ABCDEFGHIJKLMNOPQRS.FLC", "f");
  uint8_t* data = LoadFile(dir.c_str(), "ABCDEFGHIJKLMNOPQRS.", nullptr, 0);
  EXPECT_EQ(LengthWord(data), 1u);
  FreeFile(data);
  // The loads that ended in a fatal text must have lowered the depth again too.
  EXPECT_EQ(FileLoadDepth.load(), 0);
}

// SfxDir served by its packed file.
class PackedLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    root = FreshTempDir("load-pack");
    std::string member(100000, 'm');
    // Gives neighbouring bytes different values in a pattern that repeats every 256 bytes, so data
    // from a slightly wrong offset does not compare equal.
    for (size_t i = 0; i < member.size(); i++) member[i] = char(i * 7);
    big = member;
    PutFile(root / "sfx/DATA.FIL", MakePack({{"BIG.WAV", big}, {"SMALL.WAV", "tiny"}}));
    // SfxDir must be filled before FfsOpen, whose path is built from it. LoadFile later uses the
    // open SFX pack for names in this folder.
    std::snprintf(SfxDir, DirSize, "%s/sfx\\", root.string().c_str());
    SFX = FfsOpen((std::string(SfxDir) + "DATA.FIL").c_str(), 2, 0);
    ASSERT_NE(SFX, nullptr);
  }
  // Closes the pack while its file still exists; root is destroyed only after TearDown.
  void TearDown() override { ClosePackedFiles(); }
  TempDir root;
  std::string big;
};

TEST_F(PackedLoad, MembersLoadWholeOrClipped) {
  // The lower-case name must find the member stored as BIG.WAV.
  uint8_t* data = LoadFile(SfxDir, "big.wav", nullptr, 0);
  EXPECT_EQ(LengthWord(data), big.size());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), big.size()), big);
  FreeFile(data);
  data = LoadFile(SfxDir, "SMALL.WAV", nullptr, 2);
  EXPECT_EQ(LengthWord(data), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 2), "ti");
  FreeFile(data);
  // Both loads, whole and clipped, must have closed the member they opened.
  EXPECT_EQ(SFX->openMembers, 0);
  EXPECT_EQ(FatalTextOf([] { LoadFile(SfxDir, "NONE.WAV", nullptr, 0); }),
            "Unable to open file " + root.string() +
                "/sfx/NONE.WAV: its packed file does not hold it; run tools/play again to write the data set anew");
  // The same folder named by another buffer is read from disk.
  char other[DirSize];
  std::snprintf(other, DirSize, "%s", SfxDir);
  // Only the start of the message is compared, which leaves the reason after the colon open.
  EXPECT_EQ(FatalTextOf([&] { LoadFile(other, "SMALL.WAV", nullptr, 0); })
                .rfind("Error opening file " + root.string() + "/sfx/SMALL.WAV: ", 0),
            0u);
}

TEST_F(PackedLoad, ShortReadIsFatalAndReleasesEverything) {
  // BIG.WAV alone has 100000 bytes, so 60000 cannot hold it. The directory was read when the pack
  // was opened, so the member is still found and the failure comes during the read.
  std::filesystem::resize_file(root / "sfx/DATA.FIL", 60000);  // the pack loses its tail after opening
  int64_t before = MemTotal;
  EXPECT_EQ(FatalTextOf([] { LoadFile(SfxDir, "BIG.WAV", nullptr, 0); }),
            "Error reading from " + root.string() +
                "/sfx/BIG.WAV: the file is shorter than it was; run tools/play again to write the data set anew");
  // The fatal path must give back the memory taken for the data, close the member and lower the
  // load depth, since the test carries on after the message.
  EXPECT_EQ(MemTotal, before);
  EXPECT_EQ(SFX->openMembers, 0);
  EXPECT_EQ(FileLoadDepth.load(), 0);
}

}  // namespace
