// The real program, started headless in an installation tree of its own.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/paths.h"

// The folders of one run, removed when the run's holder goes.
struct Folders {
  TempDir work;     // the installation tree the game runs in
  TempDir runtime;  // its XDG_RUNTIME_DIR, so tests can run side by side
};

// Fresh folders, the work folder a copy of the generated data set.
Folders MakeFolders(const std::string& tag);
// The same, with the folders the game only reads (pictures, films, sounds)
// linked to the generated data set instead of copied: for the runs of a test
// that starts several computers and never changes those files.
Folders MakeSharedArtFolders(const std::string& tag);

// How a run is started.
struct GameStart {
  std::vector<std::string> args;                         // the command line after the program
  std::vector<std::pair<std::string, std::string>> env;  // set in addition to the dummy drivers
  std::string out = "game.log";  // standard output, in the runtime folder
  std::string err;               // standard error there; empty: with the output
  std::string program;           // the program to run; empty: the game
};

// Starts the program in the work folder; its process id.
pid_t StartGame(const Folders& f, const GameStart& how);
// Starts the program with its output in the log of the runtime folder.
inline pid_t StartGame(const Folders& f, const std::string& log) { return StartGame(f, GameStart{{}, {}, log, "", ""}); }

// The exit status, or -1 when the process did not end in time (it is then killed).
int WaitForExit(pid_t pid, std::chrono::seconds limit);
// Whether the process has not ended yet.
bool StillRunning(pid_t pid);
// Waits until the file holds the text; false when the process ended or time ran out first.
bool WaitForText(pid_t pid, const std::filesystem::path& file, const std::string& text,
                 std::chrono::seconds limit);

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& p);
// Replaces the first occurrence of the text in the file (a test failure when absent).
void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to);

// The first of a window of UDP ports of the loopback address, free when
// asked, for a game program of the test's own: from the 96 ports from
// BF_TEST_PORT_FIRST on (43400 without it), so that runs side by side can be
// kept apart. A program told the port binds the first free one of the window
// from it on (another may have taken it since): those who look for it look
// at the whole window (LoopbackWindow).
uint16_t TestGamePort();
// The addresses of the window of ports from the first on, as BRICKFEUD_PEERS takes them.
std::string LoopbackWindow(uint16_t first);
