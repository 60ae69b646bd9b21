// The real program with a damaged sprite file (the other whole-program tests
// run it on the generated ones).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>

#include "support/game_process.h"

namespace fs = std::filesystem;

namespace {

TEST(SpriteFiles, ADamagedFileStopsTheGameNamingIt) {
  Folders f = MakeFolders("e2e-sprites-bad");
  // MEN.SPR cut short: its offsets point past the end.
  fs::path men = f.work / "DATA" / "MEN.SPR";
  fs::resize_file(men, fs::file_size(men) / 2);
  pid_t pid = StartGame(f, "game.log");
  int status = WaitForExit(pid, std::chrono::seconds(30));
  ASSERT_NE(status, -1) << "the game did not stop";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(ReadFile(f.work / "error.log").find("Damaged sprite file DATA/MEN.SPR; run tools/play again to write the data set anew\r\n"), std::string::npos)
      << ReadFile(f.work / "error.log") << ReadFile(f.runtime / "game.log");
}

}  // namespace
