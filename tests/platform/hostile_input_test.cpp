// Truncated and corrupted settings and packed files end in a fatal message
// or read within bounds; never a crash (the tests run under the sanitizers).
#include <gtest/gtest.h>

#include <random>

#include "game_tree.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/packed_file.h"
#include "platform/scramble.h"
#include "platform/user_settings.h"
#include "support/fatal_catch.h"

namespace {

// rfind with start position 0 can match only at the beginning, so this tests the prefix without
// searching the rest of s.
bool StartsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

using HostileFiles = GameTree;

TEST_F(HostileFiles, TruncatedSettingsFiles) {
  struct File {
    std::string rel;
    std::function<void()> read;
    std::vector<std::string> texts;  // the fatal texts a damaged copy may give
  } files[] = {
      {"SETTINGS/INSTALL.DAT", [] { InitPaths(); }, {"Error reading INSTALL.DAT for "}},
      {"SETTINGS/SYSTEM.INI", [] { ReadSystemINI(); }, {"Error during reading variables for "}},
      {"DATA/KV.INI", [] { ReadKVFile(); }, {"Error during reading variables for "}},
  };
  // Sets the folder paths from the intact INSTALL.DAT before any file is cut.
  InitPaths();
  for (const File& f : files) {
    const std::string good = Read(f.rel);
    // A file over 2000 bytes is cut at every 37th length only, which keeps the rounds few; a
    // shorter one is cut at each length.
    size_t step = good.size() > 2000 ? 37 : 1;
    for (size_t cut = 0; cut < good.size(); cut += step) {
      Write(f.rel, good.substr(0, cut));
      std::string text = FatalTextOf(f.read);
      // In a file of 100 bytes, only cuts at 98 and 99 may read without a fatal text; any shorter
      // copy must give one of the listed texts.
      bool known = text.empty() && cut + 2 >= good.size();  // only the last line end may go unnoticed
      for (const std::string& t : f.texts) known = known || StartsWith(text, t);
      EXPECT_TRUE(known) << f.rel << " cut at " << cut << ": " << text;
    }
    Write(f.rel, good);
    // Runs on the restored file, so the next reader does not depend on what the failed calls left
    // in the folder paths.
    InitPaths();
  }
}

TEST_F(HostileFiles, CorruptedGameConstants) {
  InitPaths();
  const std::string good = Read("DATA/KV.INI");
  // The fixed seed gives the same damage in each run, so a failing round can be repeated.
  std::mt19937 rng(12345);
  int fatal = 0;
  for (int round = 0; round < 300; round++) {
    std::string text = good;
    int flips = 1 + int(rng() % 20);
    for (int i = 0; i < flips; i++) text[rng() % text.size()] = char(rng());
    if (round % 3 == 0) ScrambleBytes(text.data(), text.size(), 0);  // the scrambled form, damaged
    Write("DATA/KV.INI", text);
    std::string msg = FatalTextOf([] { ReadKVFile(); });
    // A damaged file may still be read without complaint, since a changed byte need not break a
    // value. Only a message that does appear is held to the two known texts.
    if (!msg.empty()) {
      fatal++;
      EXPECT_TRUE(StartsWith(msg, "Error during reading variables for ") ||
                  StartsWith(msg, "Game constant out of range for "))
          << msg;
    }
  }
  EXPECT_GT(fatal, 0);
}

TEST(HostilePacks, TruncatedAndCorruptedDirectories) {
  auto dir = FreshTempDir("hostile-pack");
  std::string good = MakePack({{"A.WAV", std::string(300, 'a')}, {"B.WAV", std::string(200, 'b')},
                               {"C.WAV", std::string(100, 'c')}});
  std::string path = (dir / "DATA.FIL").string();
  std::mt19937 rng(777);
  int opened = 0, refused = 0;
  // The first good.size() rounds cut the image to 0, 1, 2 and so on bytes. Later rounds keep its
  // full length and flip one to four single bits within the first 72 bytes.
  for (int round = 0; round < 2000; round++) {
    std::string image = good;
    if (round < int(good.size()))
      image.resize(size_t(round));
    else
      for (int i = 0, n = 1 + int(rng() % 4); i < n; i++) image[rng() % (4 + 17 * 4)] ^= char(1 << (rng() % 8));
    PutFile(path, image);
    FfsArchive* a = FfsOpen(path.c_str(), 2, int32_t(round % 2));
    if (!a) {
      refused++;
      continue;
    }
    opened++;
    // Whatever the directory now says, every member reads inside the file.
    for (int32_t i = 0; i < a->count; i++) {
      FfsMember* m = FfsOpenFile(a, a->directory[i].name);
      ASSERT_NE(m, nullptr);
      // The read asks for 16 bytes more than the member holds, so a result equal to the member's
      // size shows that it stops at the member's end.
      std::vector<char> buf(size_t(FfsFileSize(m)) + 16);
      EXPECT_EQ(FfsRead(buf.data(), 1, int32_t(buf.size()), m), FfsFileSize(m));
      // Added in 64 bits, because a 32-bit sum of 0xFFFFFFFF and 2 would wrap to 1 and pass.
      EXPECT_LE(uint64_t(a->directory[i].offset) + uint64_t(FfsFileSize(m)), image.size());
      FfsCloseFile(m);
    }
    FfsClose(a);
  }
  // Both outcomes must occur, or the loop would have tested just one of the two paths.
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
