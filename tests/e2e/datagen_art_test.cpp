// The generator and the art set: without it the generator names what is
// missing and writes the files the art set feeds from its own drawings and
// tones; with it, a second run takes the converted houses from its cache, byte
// for byte. Each run writes only the files the art set changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_process.h"
#include "support/paths.h"

namespace fs = std::filesystem;

namespace {

const char* const Installed = "/usr/share/games/lincity-ng/images/tiles/reshihi.png";

std::string HouseFile(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "DATA/HOUSES%02d.SPR", n);
  return name;
}

TEST(DatagenArt, WithoutTheArtSetItNamesWhatIsMissingAndDrawsItsOwn) {
  const TempDir out = FreshTempDir("datagen-no-art");
  const TempDir none = FreshTempDir("datagen-no-art-folder");
  const fs::path log = out / "stderr.txt";
  const std::string command = "BF_ART_DIR=" + none.string() + " BF_ART_SOUND_DIR=" + none.string() +
                              " BF_ART_CACHE=" + (out / "cache").string() + " " + DatagenBinary() +
                              " --only sounds,palettes,houses,objects,maps " + (out / "tree").string() + " 2>" +
                              log.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(log);
  const std::string said = ReadFile(log);
  EXPECT_NE(said.find("art file(s) missing"), std::string::npos) << said;
  EXPECT_NE(said.find((fs::path(none) / "blacksmith0.png").string()), std::string::npos) << said;
  for (int n = 1; n <= 27; n++) EXPECT_GT(fs::file_size(out / "tree" / HouseFile(n)), 1000u) << n;
  for (const char* f : {"DATA/LEV01.DAT", "DATA/LEV07.DAT", "DATA/OBJ01A.SPR", "SFX/DATA.FIL", "PALETTES/HQ_GRN.COL"})
    EXPECT_TRUE(fs::exists(out / "tree" / f)) << f;
  if (!fs::exists(Installed)) return;
  // With the art set the pictures, ground and effects are others.
  for (const char* f : {"DATA/HOUSES01.SPR", "DATA/HOUSES05.SPR", "DATA/LEV02.DAT", "DATA/OBJ01A.SPR", "SFX/DATA.FIL"})
    EXPECT_NE(ReadFile(out / "tree" / f), ReadFile(GameDataDir() / f)) << f;
}

TEST(DatagenArt, ASecondRunTakesTheHousesFromTheCacheUnchanged) {
  if (!fs::exists(Installed)) GTEST_SKIP() << "lincity-ng-data is not installed";
  const TempDir out = FreshTempDir("datagen-art-cache");
  const fs::path log = out / "stderr.txt";
  auto run = [&](const std::string& tree) {
    const std::string command = "BF_ART_CACHE=" + (out / "cache").string() + " " + DatagenBinary() +
                                " --only palettes,houses " + (out / tree).string() + " 2>>" + log.string();
    return std::system(command.c_str());
  };
  ASSERT_EQ(run("first"), 0) << ReadFile(log);
  ASSERT_TRUE(fs::exists(out / "cache" / "houses"));
  // The cache's last byte (of the last shadow file) marked: the second run's
  // copy of that file shows whether it was taken from the cache.
  std::string cached = ReadFile(out / "cache" / "houses");
  ASSERT_FALSE(cached.empty());
  cached.back() = char(cached.back() ^ 0x01);
  {
    FILE* f = std::fopen((out / "cache" / "houses").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(cached.data(), 1, cached.size(), f);
    std::fclose(f);
  }
  ASSERT_EQ(run("second"), 0) << ReadFile(log);
  std::string shadow = ReadFile(out / "first/DATA/HOUSES27.SHD");
  ASSERT_FALSE(shadow.empty());
  shadow.back() = char(shadow.back() ^ 0x01);
  EXPECT_EQ(ReadFile(out / "second/DATA/HOUSES27.SHD"), shadow);
  for (int n = 1; n <= 27; n++) {
    const std::string first = ReadFile(out / "first" / HouseFile(n));
    ASSERT_FALSE(first.empty()) << n;
    EXPECT_EQ(ReadFile(out / "second" / HouseFile(n)), first) << n;
    EXPECT_EQ(ReadFile(GameDataDir() / HouseFile(n)), first) << n;
  }
  EXPECT_EQ(ReadFile(out / "second/PALETTES/HQ_RED.COL"), ReadFile(out / "first/PALETTES/HQ_RED.COL"));
  // A cache written by another generator or for other art is not used: a
  // damaged stamp makes the run convert again and write it anew.
  {
    FILE* f = std::fopen((out / "cache" / "houses.stamp").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("0000000000000000", f);
    std::fclose(f);
  }
  ASSERT_EQ(run("third"), 0) << ReadFile(log);
  EXPECT_NE(ReadFile(out / "cache" / "houses.stamp"), "0000000000000000");
  EXPECT_EQ(ReadFile(out / "third/DATA/HOUSES27.SHD"), ReadFile(out / "first/DATA/HOUSES27.SHD"));
}

}  // namespace
