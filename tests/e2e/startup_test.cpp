// The real program's start-up and clean end: the command line, a run on the
// generated data set and the release of everything it allocated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>

#include "support/game_process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::pair<std::string, std::string> DebugLog{"BRICKFEUD_DEBUG_LOG", "1"};
// A sanitizer build also looks for leaks at the end of these runs.
const std::pair<std::string, std::string> LeakCheck{"ASAN_OPTIONS", "detect_leaks=1"};

// What a sanitizer writes when it finds a fault.
std::string SanitizerReport(const std::string& log) {
  for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"}) {
    size_t at = log.find(mark);
    if (at != std::string::npos) return log.substr(at > 200 ? at - 200 : 0, 2000);
  }
  return "";
}

// Ends a running game with the signal; its exit status, -1 when it did not end.
int Terminate(pid_t pid, int signal = SIGTERM) {
  kill(pid, signal);
  return WaitForExit(pid, 30s);
}

struct CommandLineCase {
  std::vector<std::string> args;
  int32_t chapter;     // -1: the program ends at once
  int32_t exitCode;    // of a program that ends
  std::string output;  // standard output of a program that ends ("@": the usage)
  std::string error;   // in its error output
};

TEST(CommandLine, OptionsOfTheRealProgram) {
  const CommandLineCase cases[] = {
      {{"-J3"}, 3, 0, "", ""},
      {{"/j3"}, 3, 0, "", ""},
      {{}, 0, 0, "", ""},
      {{"-j2", "/J6"}, 6, 0, "", ""},
      {{"--help"}, -1, 0, "@", ""},
      {{"-h"}, -1, 0, "@", ""},
      {{"-J9"}, -1, 2, "", "Option -J needs a chapter from 1 to 7, not '9'.\nUsage: brickfeud2"},
      {{"-Jx"}, -1, 2, "", "Option -J needs a chapter from 1 to 7, not 'x'.\n"},
      {{"-J"}, -1, 2, "", "Option -J needs a chapter from 1 to 7.\n"},
      {{"-X"}, -1, 2, "", "Unrecognised option '-X'.\nUsage: brickfeud2"},
      {{"-J3 -Xy"}, -1, 2, "", "Unrecognised option '-Xy'.\n"},  // one argument, cut at the blank
      {{"J3"}, -1, 2, "", "brickfeud2 takes no word 'J3', only options.\nUsage: brickfeud2"},
      {{"-J4", "file"}, -1, 2, "", "brickfeud2 takes no word 'file'"},
  };
  const std::string usage =
      "Usage: brickfeud2 [-J<chapter>]\n"
      "  -J<chapter>  New campaign starts at the chapter (1 to 7)\n"
      "  -h, --help   print these options and end\n";
  for (const CommandLineCase& c : cases) {
    std::string what = "args:";
    for (const std::string& a : c.args) what += " [" + a + "]";
    Folders f = MakeFolders("e2e-cmdline");
    pid_t pid = StartGame(f, GameStart{c.args, {DebugLog}, "out.txt", "err.txt", ""});
    if (c.chapter < 0) {
      int status = WaitForExit(pid, 20s);
      ASSERT_NE(status, -1) << what << ": still running";
      ASSERT_TRUE(WIFEXITED(status)) << what;
      EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << what;
      EXPECT_EQ(ReadFile(f.runtime / "out.txt"), c.output == "@" ? usage : c.output) << what;
      const std::string err = ReadFile(f.runtime / "err.txt");
      EXPECT_NE(err.find(c.error), std::string::npos) << what << "\n" << err;
      EXPECT_EQ(SanitizerReport(err), "") << what;
      EXPECT_FALSE(fs::exists(f.work / "error.log")) << what;
    } else {
      std::string line = "StartChapter = " + std::to_string(c.chapter) + "\n";
      EXPECT_TRUE(WaitForText(pid, f.runtime / "err.txt", line, 20s))
          << what << "\n" << ReadFile(f.runtime / "err.txt");
      EXPECT_TRUE(StillRunning(pid)) << what;
      int status = Terminate(pid);
      ASSERT_TRUE(status != -1 && WIFEXITED(status)) << what;
      EXPECT_EQ(WEXITSTATUS(status), 0) << what;
      EXPECT_EQ(ReadFile(f.runtime / "out.txt"), "") << what;
    }
  }
}

struct RunCase {
  std::string name;
  std::vector<std::string> args;
  std::string started;  // the debug line that shows the start-up got there
  int signal = SIGTERM;  // what ends it
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class CleanRun : public ::testing::TestWithParam<RunCase> {};

// Start, a few seconds of the front end (with -J3 too: the chapter waits for
// the player to choose a new campaign), SIGTERM (or SIGHUP, the session
// gone): a clean end through every exit routine, with everything allocated
// given back.
TEST_P(CleanRun, StartsRunsAndGivesEverythingBack) {
  Folders f = MakeFolders("e2e-clean");
  // Read as 5 and written back as 5: proof that the exit routines rewrote the file.
  Replace(f.work / "SETTINGS/SYSTEM.INI", "ScrollSpeed=3", "ScrollSpeed=9");
  pid_t pid = StartGame(f, GameStart{GetParam().args, {DebugLog, LeakCheck}, "game.log", "", ""});
  const fs::path log = f.runtime / "game.log";
  ASSERT_TRUE(WaitForText(pid, log, GetParam().started, 20s)) << ReadFile(log) << ReadFile(f.work / "error.log");
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(StillRunning(pid)) << ReadFile(log) << ReadFile(f.work / "error.log");

  int status = Terminate(pid, GetParam().signal);
  ASSERT_NE(status, -1) << "the game did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << ReadFile(log);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(log);
  EXPECT_FALSE(fs::exists(f.work / "error.log")) << ReadFile(f.work / "error.log");

  std::string text = ReadFile(log);
  EXPECT_EQ(SanitizerReport(text), "");
  EXPECT_NE(text.find("Memory in use at exit: 0\n"), std::string::npos) << text;
  std::string ini = ReadFile(f.work / "SETTINGS/SYSTEM.INI");
  EXPECT_NE(ini.find("\r\nScrollSpeed=5\r\n"), std::string::npos) << ini;
}

INSTANTIATE_TEST_SUITE_P(Starts, CleanRun,
                         ::testing::Values(RunCase{"NoOptions", {}, "StartChapter = 0\n"},
                                           RunCase{"Chapter3", {"-J3"}, "StartChapter = 3\n"},
                                           RunCase{"HangUp", {}, "StartChapter = 0\n", SIGHUP}),
                         [](const auto& info) { return info.param.name; });

// A fatal error at start-up (a file of the data set missing or damaged) ends
// through every exit routine, and they give back all that was allocated; the
// error log names the file as the data folder shows it, says what was wrong
// and what to do, and ends its line.
TEST(FatalStart, GivesBackWhatItHeldAndNamesTheFile) {
  struct Case {
    std::string what;
    std::function<void(const fs::path&)> damage;
    std::string text;  // in the error log's line
  } cases[] = {
      {"MICE.SPR missing", [](const fs::path& w) { fs::remove(w / "DATA/MICE.SPR"); },
       "Error opening file DATA/MICE.SPR: No such file or directory; run tools/play again to write the data set anew"},
      {"SYSTEM.COL missing", [](const fs::path& w) { fs::remove(w / "PALETTES/SYSTEM.COL"); },
       "Error opening file PALETTES/SYSTEM.COL: No such file or directory; run tools/play again"},
      {"FONTS.SPR counting too many sprites",
       [](const fs::path& w) {
         std::fstream f(w / "DATA/FONTS.SPR", std::ios::in | std::ios::out | std::ios::binary);
         f.write("\xff\xff\x00\x00", 4);
       },
       "Too many sprites in database file DATA/FONTS.SPR; run tools/play again"},
      {"KV.INI cut", [](const fs::path& w) { fs::resize_file(w / "DATA/KV.INI", fs::file_size(w / "DATA/KV.INI") / 2); },
       "DATA/KV.INI ["},
      {"Language 9", [](const fs::path& w) { Replace(w / "SETTINGS/INSTALL.DAT", "Language=0", "Language=9"); },
       "SETTINGS/INSTALL.DAT gives 9, and a language is 0 to 6; run tools/play again"},
  };
  for (const Case& c : cases) {
    Folders f = MakeFolders("e2e-fatal");
    c.damage(f.work);
    pid_t pid = StartGame(f, GameStart{{}, {DebugLog, LeakCheck}, "game.log", "", ""});
    int status = WaitForExit(pid, 30s);
    const std::string text = ReadFile(f.runtime / "game.log");
    ASSERT_NE(status, -1) << c.what << "\n" << text;
    ASSERT_TRUE(WIFEXITED(status)) << c.what << "\n" << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.what << "\n" << text;
    const std::string log = ReadFile(f.work / "error.log");
    EXPECT_NE(log.find(c.text), std::string::npos) << c.what << "\n" << log;
    EXPECT_EQ(log.substr(log.size() < 2 ? 0 : log.size() - 2), "\r\n") << c.what;
    EXPECT_EQ(log.find('\\'), std::string::npos) << c.what << ": a Windows path\n" << log;
    EXPECT_EQ(log.find("=*P"), std::string::npos) << c.what << "\n" << log;
    EXPECT_EQ(SanitizerReport(text), "") << c.what;
    EXPECT_NE(text.find("Memory in use at exit: 0\n"), std::string::npos) << c.what << "\n" << text;
  }
}

}  // namespace
