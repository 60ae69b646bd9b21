// The generator without a rendering of the music: it says so and plays the
// same compositions with its own tones, every track a loop as long as the
// rendered one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/game_process.h"
#include "support/paths.h"

namespace fs = std::filesystem;

TEST(DatagenMusic, WithoutRenderedMusicItFallsBackToItsOwnTonesAndSaysSo) {
  const TempDir out = FreshTempDir("datagen-music");
  const TempDir empty = FreshTempDir("datagen-no-render");
  const fs::path log = out / "stderr.txt";
  const std::string command =
      DatagenBinary() + " --only sounds " + (out / "tree").string() + " " + empty.string() + " 2>" + log.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(log);
  EXPECT_NE(ReadFile(log).find("the music is our own synthesised tones"), std::string::npos) << ReadFile(log);
  // Same members and sizes as the data set made with the rendering: the loops are as long.
  EXPECT_EQ(fs::file_size(out / "tree/SFX/DATA.FIL"), fs::file_size(GameDataDir() / "SFX/DATA.FIL"));
  EXPECT_NE(ReadFile(out / "tree/SFX/DATA.FIL"), ReadFile(GameDataDir() / "SFX/DATA.FIL"));
  EXPECT_EQ(ReadFile(out / "tree/SFX/ENG/DATA.FIL"), ReadFile(GameDataDir() / "SFX/ENG/DATA.FIL"));
}
