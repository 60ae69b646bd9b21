// The real program, started headless in a folder of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/paths.h"

namespace fs = std::filesystem;

namespace {

struct Folders {
  fs::path work;     // the installation tree the game runs in
  fs::path runtime;  // its XDG_RUNTIME_DIR, so tests can run side by side
};

Folders MakeFolders(const std::string& tag) {
  Folders f{FreshTempDir(tag), FreshTempDir(tag + "-rt")};
  fs::copy(GameDataDir(), f.work, fs::copy_options::recursive);
  return f;
}

pid_t StartGame(const Folders& f, const std::string& log) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(f.work.c_str()) != 0) _exit(126);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_RUNTIME_DIR", f.runtime.c_str(), 1);
    int fd = open((f.runtime / log).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(GameBinary().c_str(), GameBinary().c_str(), (char*)nullptr);
    _exit(127);
  }
  return pid;
}

// The exit status, or -1 when the process did not end in time (it is then killed).
int WaitForExit(pid_t pid, std::chrono::seconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

bool StillRunning(pid_t pid) {
  int status;
  return waitpid(pid, &status, WNOHANG) == 0;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class QuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignal, EndsThroughTheNormalShutdown) {
  Folders f = MakeFolders("e2e-quit");
  pid_t pid = StartGame(f, "game.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(StillRunning(pid)) << ReadFile(f.runtime / "game.log");
  kill(pid, GetParam());
  int status = WaitForExit(pid, std::chrono::seconds(20));
  ASSERT_NE(status, -1) << "the game did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(f.runtime / "game.log");
  EXPECT_FALSE(fs::exists(f.work / "error.log")) << ReadFile(f.work / "error.log");
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGTERM, SIGINT));

TEST(SecondInstance, ExitsWithOneAndLeavesTheFirstRunning) {
  Folders f = MakeFolders("e2e-twice");
  pid_t first = StartGame(f, "first.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(StillRunning(first)) << ReadFile(f.runtime / "first.log");

  pid_t second = StartGame(f, "second.log");
  int status = WaitForExit(second, std::chrono::seconds(20));
  ASSERT_NE(status, -1) << "the second instance did not end";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadFile(f.runtime / "second.log"), "");  // without a message

  EXPECT_TRUE(StillRunning(first));
  kill(first, SIGTERM);
  status = WaitForExit(first, std::chrono::seconds(20));
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadFile(file);
  size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(SettingsFiles, ReadAtStartAndUserSettingsWrittenBackAtExit) {
  Folders f = MakeFolders("e2e-ini");
  Replace(f.work / "SETTINGS/SYSTEM.INI", "PlayerName=Player", "PlayerName=TwelveLetter");
  pid_t pid = StartGame(f, "game.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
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
       "Error = Unable to locate INSTALL.DAT file\r\n"},
      {"bad language", [](const fs::path& w) { Replace(w / "SETTINGS/INSTALL.DAT", "Language=0", "Language=9"); },
       "Error = Error reading INSTALL.DAT for Language\r\n"},
      {"KV.INI key missing", [](const fs::path& w) { Replace(w / "DATA/KV.INI", "KnockoutTime=60", "Knockout=60"); },
       "Error = Error during reading variables for KnockoutTime\r\n"},
      {"KV.INI row short", [](const fs::path& w) { Replace(w / "DATA/KV.INI", "Rent = 0, 5, 100", "Rent = 0"); },
       "Error = Error during reading variables for Rent\r\n"},
      {"DATA.FIL damaged",
       [](const fs::path& w) { fs::resize_file(w / "SFX/DATA.FIL", 5000); },
       "Error = Problem opening SFX FFS using .\\sfx\\DATA.FIL\r\n"},
      {"speech DATA.FIL missing", [](const fs::path& w) { fs::remove(w / "SFX/ENG/DATA.FIL"); },
       "Error = Problem opening LFX FFS using .\\sfx\\ENG\\DATA.FIL\r\n"},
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

}  // namespace
