// The real program, started headless in a folder of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/game_process.h"
#include "support/paths.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// The first line of the game initialisation: the window (and with it the
// instance lock) exists and the quit signals are caught.
const std::string Initialising = "Opening Data Files\n";
const std::pair<std::string, std::string> DebugLog{"BRICKFEUD_DEBUG_LOG", "1"};

// Starts the game with its debug log and waits until it is initialising.
pid_t StartAndWait(const Folders& f, const std::string& log) {
  pid_t pid = StartGame(f, GameStart{{}, {DebugLog}, log, "", ""});
  EXPECT_TRUE(WaitForText(pid, f.runtime / log, Initialising, 30s)) << ReadFile(f.runtime / log);
  return pid;
}

class QuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignal, EndsThroughTheNormalShutdown) {
  Folders f = MakeFolders("e2e-quit");
  pid_t pid = StartAndWait(f, "game.log");
  ASSERT_TRUE(StillRunning(pid)) << ReadFile(f.runtime / "game.log");
  kill(pid, GetParam());
  int status = WaitForExit(pid, std::chrono::seconds(20));
  ASSERT_NE(status, -1) << "the game did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(f.runtime / "game.log");
  EXPECT_FALSE(fs::exists(f.work / "error.log")) << ReadFile(f.work / "error.log");
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGTERM, SIGINT));

// A second game of the same user ends with 1 and says why, with the lock in
// the runtime folder and, without one, in the temporary folder under a name
// of the user's own.
TEST(SecondInstance, ExitsWithOneSayingSoAndLeavesTheFirstRunning) {
  const struct {
    const char* where;
    bool temporary;  // no runtime folder: the lock goes to TMPDIR
    std::string lock;
  } cases[] = {{"runtime folder", false, "brickfeud2.lock"},
               {"temporary folder", true, "brickfeud2-" + std::to_string(getuid()) + ".lock"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Folders f = MakeFolders("e2e-twice");
    GameStart how{{}, {DebugLog}, "first.log", "", ""};
    if (c.temporary) how.env = {DebugLog, {"XDG_RUNTIME_DIR", ""}, {"TMPDIR", f.runtime.string()}};
    pid_t first = StartGame(f, how);
    ASSERT_TRUE(WaitForText(first, f.runtime / "first.log", Initialising, 30s)) << ReadFile(f.runtime / "first.log");
    EXPECT_TRUE(fs::exists(f.runtime / c.lock));

    how.env.erase(how.env.begin());  // the second without the debug log: its output is the message alone
    how.out = "second.out";
    how.err = "second.err";
    pid_t second = StartGame(f, how);
    int status = WaitForExit(second, std::chrono::seconds(20));
    ASSERT_NE(status, -1) << "the second instance did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(f.runtime / "second.out"), "");
    EXPECT_EQ(ReadFile(f.runtime / "second.err"), "Brickfeud 2 is already running: only one game can run at a time.\n");

    EXPECT_TRUE(StillRunning(first));
    kill(first, SIGTERM);
    status = WaitForExit(first, std::chrono::seconds(20));
    ASSERT_TRUE(status != -1 && WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

TEST(SettingsFiles, ReadAtStartAndUserSettingsWrittenBackAtExit) {
  Folders f = MakeFolders("e2e-ini");
  Replace(f.work / "SETTINGS/SYSTEM.INI", "PlayerName=Player", "PlayerName=TwelveLetter");
  pid_t pid = StartAndWait(f, "game.log");
  ASSERT_TRUE(StillRunning(pid)) << ReadFile(f.runtime / "game.log") << ReadFile(f.work / "error.log");
  kill(pid, SIGTERM);
  int status = WaitForExit(pid, std::chrono::seconds(20));
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string ini = ReadFile(f.work / "SETTINGS/SYSTEM.INI");
  EXPECT_NE(ini.find("\r\nPlayerName=TwelveLe\r\nGameName=Brickfeud\r\n"), std::string::npos) << ini;
}

TEST(SettingsFiles, DamagedDataFilesEndWithTheirFatalMessage) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    std::string log;
  } cases[] = {
      {"no INSTALL.DAT", [](const fs::path& w) { fs::remove(w / "SETTINGS/INSTALL.DAT"); },
       "Error = Unable to locate INSTALL.DAT file: the game looks for SETTINGS/INSTALL.DAT in its working folder; "
       "start it in its data folder (tools/play does)\r\n"},
      {"bad language", [](const fs::path& w) { Replace(w / "SETTINGS/INSTALL.DAT", "Language=0", "Language=9"); },
       "Error = Error reading INSTALL.DAT for Language: SETTINGS/INSTALL.DAT gives 9, and a language is 0 to 6; run tools/play again to write the data set anew\r\n"},
      {"KV.INI key missing", [](const fs::path& w) { Replace(w / "DATA/KV.INI", "KnockoutTime=60", "Knockout=60"); },
       "Error = Error during reading variables for KnockoutTime: DATA/KV.INI [GLOBAL] KnockoutTime is missing or has too "
       "few values; run tools/play again to write the data set anew\r\n"},
      {"KV.INI row short", [](const fs::path& w) { Replace(w / "DATA/KV.INI", "Rent = 0, 5, 100", "Rent = 0"); },
       "Error = Error during reading variables for Rent: DATA/KV.INI [CADETS] Rent is missing or has too few values; run tools/play again to write the data set anew\r\n"},
      {"DATA.FIL damaged",
       [](const fs::path& w) { fs::resize_file(w / "SFX/DATA.FIL", 5000); },
       "Error = Problem opening SFX FFS using SFX/DATA.FIL: the packed file is missing or damaged; run tools/play again to write the data set anew\r\n"},
      {"speech DATA.FIL missing", [](const fs::path& w) { fs::remove(w / "SFX/ENG/DATA.FIL"); },
       "Error = Problem opening LFX FFS using SFX/ENG/DATA.FIL: the packed file is missing or damaged; run tools/play again to write the data set anew\r\n"},
  };
  for (const Case& c : cases) {
    Folders f = MakeFolders("e2e-damaged");
    c.damage(f.work);
    pid_t pid = StartGame(f, "game.log");
    int status = WaitForExit(pid, std::chrono::seconds(20));
    ASSERT_NE(status, -1) << c.what;
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.what;
    EXPECT_EQ(ReadFile(f.work / "error.log"), c.log) << c.what;
  }
}


// The sound the running game makes, taken from SDL's disk audio driver (it
// writes what the mixer sends to the device into a file): the title's film
// and the main menu's music are heard, and they are not one steady tone.
TEST(RunningGame, TheTitleAndTheMenuAreHeard) {
  Folders f = MakeFolders("e2e-sound");
  const fs::path raw = f.runtime / "sound.raw";
  pid_t pid = StartGame(f, GameStart{{}, {DebugLog, {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.string()}},
                                     "game.log", "", ""});
  ASSERT_TRUE(WaitForText(pid, f.runtime / "game.log", "Mode MainMenu\n", 120s)) << ReadFile(f.runtime / "game.log");
  std::this_thread::sleep_for(4s);
  kill(pid, SIGTERM);
  ASSERT_NE(WaitForExit(pid, 20s), -1) << "the game did not end";

  // Stereo 16-bit frames at the mixer's rate; looked at in quarter seconds.
  const std::string bytes = ReadFile(raw);
  const size_t frames = bytes.size() / 4, window = 22050 / 4;
  ASSERT_GT(frames, 4 * window) << "the device took no sound";
  int32_t loud = 0, fewest = 1 << 30, most = 0;
  for (size_t w = 0; w + window <= frames; w += window) {
    double energy = 0;
    int32_t crossings = 0;
    int16_t last = 0;
    for (size_t i = w; i < w + window; i++) {
      int16_t v;
      std::memcpy(&v, bytes.data() + 4 * i, 2);
      energy += double(v) * v;
      crossings += (v >= 0) != (last >= 0);
      last = v;
    }
    if (energy / double(window) < 500.0 * 500.0) continue;
    loud++;
    fewest = std::min(fewest, crossings);
    most = std::max(most, crossings);
  }
  EXPECT_GE(loud, 8) << "hardly anything was heard";
  EXPECT_GT(most, fewest + fewest / 4) << "one tone throughout";
}

}  // namespace
