#include "app/fatal_exit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/errors.h"
#include "platform/exit_routines.h"
#include "platform/file_thread.h"
#include "support/game_process.h"
#include "support/paths.h"

namespace {

void Say(const char* s) { std::fputs(s, stderr); }

// The game's end of a fatal error, in a forked child process each.
class ProcessEnd : public ::testing::Test {};

TEST_F(ProcessEnd, FailureDuringExitIsReportedAndExitGoesOn) {
  auto dir = FreshTempDir("exitfail");
  EXPECT_EXIT(
      {
        std::filesystem::current_path(dir);
        InstallGameFatalHandler();
        RegisterExitRoutine([] { Say("first\n"); });
        RegisterExitRoutine([] { FatalError("Unable to modify SYSTEM.INI file", 0); });
        RegisterExitRoutine([] { Say("third\n"); });
        ProcessExit(0);
      },
      ::testing::ExitedWithCode(0), "third\nError during exit: Unable to modify SYSTEM.INI file\nfirst\n");
  EXPECT_EQ(ReadFile(dir / "error.log"), "Error = Unable to modify SYSTEM.INI file\r\n");
}

TEST_F(ProcessEnd, FatalErrorWritesLogAndExitsWithOne) {
  auto dir = FreshTempDir("fatal");
  EXPECT_EXIT(
      {
        std::filesystem::current_path(dir);
        InstallGameFatalHandler();
        StartFileThread();
        RegisterExitRoutine([] { std::fprintf(stderr, "routine file=%d\n", int(FileThreadState)); });
        ErrorValue = 0x2A;
        FatalError("Bad frame", 5);
      },
      ::testing::ExitedWithCode(1), "Fatal Error: Bad frame\nroutine file=-2\n");
  EXPECT_EQ(ReadFile(dir / "error.log"), "Error = Bad frame (0x2A)\r\n");
}

// Off the main thread nothing is released under the main thread's feet: the
// error is logged and the process ends without running the exit routines.
TEST_F(ProcessEnd, FatalErrorOnAnotherThreadEndsAtOnce) {
  auto dir = FreshTempDir("fatal-thread");
  EXPECT_EXIT(
      {
        std::filesystem::current_path(dir);
        InstallGameFatalHandler();
        RegisterExitRoutine([] { Say("routine ran\n"); });
        std::thread([] { FatalError("Ring overrun", 0); }).join();
        Say("main thread went on\n");
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(1), "^Fatal Error: Ring overrun\n$");
  EXPECT_EQ(ReadFile(dir / "error.log"), "Error = Ring overrun\r\n");
}


// A fatal error, then a failing settings rewrite among the exit routines: the
// log keeps the fatal cause first and adds the later failure after it.
TEST_F(ProcessEnd, LaterFailureKeepsTheFirstCause) {
  auto dir = FreshTempDir("fatal-then-exit");
  EXPECT_EXIT(
      {
        std::filesystem::current_path(dir);
        InstallGameFatalHandler();
        RegisterExitRoutine([] { FatalError("Unable to modify SYSTEM.INI file", 0); });
        FatalError("Bad frame", 0);
      },
      ::testing::ExitedWithCode(1), "Fatal Error: Bad frame");
  EXPECT_EQ(ReadFile(dir / "error.log"),
            "Error = Bad frame\r\nError = Unable to modify SYSTEM.INI file\r\n");
}

}  // namespace
