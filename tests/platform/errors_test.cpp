#include "platform/errors.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/exit_routines.h"
#include "platform/file_thread.h"
#include "support/fatal_catch.h"
#include "support/game_process.h"
#include "support/paths.h"

namespace {

// Runs f with the working folder set to dir.
template <class F>
void InFolder(const std::filesystem::path& dir, F&& f) {
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  f();
  std::filesystem::current_path(old);
}

TEST(FatalError, RecordsTextAndCallerCode) {
  CatchFatal guard;
  try {
    FatalError("Too many Modes on stack!", 0);
  } catch (const FatalThrown& e) {
    EXPECT_STREQ(e.what(), "Too many Modes on stack!");
    EXPECT_EQ(e.code, 0u);
  }
  EXPECT_EQ(ErrorCode, 0u);  // handed over, not left pending
  EXPECT_EQ(FatalTextOf([] { NewFailed(); }), "NEW failed within some subroutine");
}

TEST(SetError, ErrorExitActsOnlyOnARecordedError) {
  ErrorCode = 0;
  EXPECT_EQ(FatalTextOf([] { ErrorExit(); }), "");
  SetError("Bad sprite", 0);
  EXPECT_EQ(ErrorCode, 1u);  // a code of 0 still counts as recorded
  EXPECT_EQ(FatalTextOf([] { ErrorExit(); }), "Bad sprite");
  EXPECT_EQ(FatalTextOf([] { ErrorExit(); }), "");
}

// A run's first cause starts the log; what follows is added after it, so a
// later failure (the settings rewrite at exit) never hides the first.
TEST(ErrorLog, BothLineFormsFirstCauseKept) {
  // The run's first cause: the child must be a fresh run, not a fork of this
  // one, which may have logged already. A threadsafe death test starts the
  // binary again; the folder reaches it through the environment.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr const char* FolderVar = "BF_ERRLOG_TEST_DIR";
  const char* given = std::getenv(FolderVar);
  const TempDir made = given ? TempDir() : FreshTempDir("errlog");
  const std::filesystem::path dir = given ? std::filesystem::path(given) : made.path();
  if (!given) {
    std::ofstream old(dir / "error.log");
    old << "Error = from an earlier run\r\n";
    setenv(FolderVar, dir.c_str(), 1);
  }
  EXPECT_EXIT(
      {
        std::filesystem::current_path(dir);
        WriteErrorLog("Unable to open file x", 0);
        WriteErrorLog("Bad sprite", 0x1F2);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  unsetenv(FolderVar);
  EXPECT_EQ(ReadFile(dir / "error.log"), "Error = Unable to open file x\r\nError = Bad sprite (0x1F2)\r\n");
}

TEST(MessageBuffers, CutAtTheirEnd) {
  MsgCopy("Unable to open file ");
  MsgAppend("SETTINGS/KV.INI");
  EXPECT_STREQ(ErrorMsg, "Unable to open file SETTINGS/KV.INI");
  MsgCopy("n=");
  MsgAppendNumber(-42);
  EXPECT_STREQ(ErrorMsg, "n=-42");
  char small[8];
  StrCopy(small, "abcdef");
  StrAppend(small, "ghij");
  EXPECT_STREQ(small, "abcdefg");
  StrAppend(small, "x");
  EXPECT_STREQ(small, "abcdefg");
}

TEST(HexDump, LinesOfSixteenThenTheRest) {
  uint8_t block[20];
  for (int i = 0; i < 20; i++) block[i] = uint8_t(60 + i);
  block[0] = 0;
  block[1] = 31;
  block[2] = 65;
  block[3] = 200;
  block[19] = 127;
  auto dir = FreshTempDir("hexdump");
  HexDumpToFile(block, (dir / "OPPNBUFF.DMP").c_str(), 20);
  EXPECT_EQ(ReadFile(dir / "OPPNBUFF.DMP"),
            " 00 1F 41 C8  40 41 42 43  44 45 46 47  48 49 4A 4B   '@?A?@ABCDEFGHIJK'\r\n"
            " 4C 4D 4E 7F   'LMN\x7f'\r\n");
  HexDumpToFile(block, (dir / "no-such-folder" / "x").c_str(), 20);  // quietly nothing
}

// The process end, in a forked child process each.
class ProcessEnd : public ::testing::Test {};

void Say(const char* s) { std::fputs(s, stderr); }

TEST_F(ProcessEnd, ExitRoutinesRunInReverseOrder) {
  EXPECT_EXIT(
      {
        RegisterExitRoutine([] { Say("first\n"); });
        RegisterExitRoutine([] { Say("second\n"); });
        RegisterExitRoutine([] { Say("third\n"); });
        ProcessExit(3);
      },
      ::testing::ExitedWithCode(3), "third\nsecond\nfirst\n");
}

TEST_F(ProcessEnd, ThreadsStopBeforeExitRoutines) {
  EXPECT_EXIT(
      {
        StartFileThread();
        StartTimer();
        RegisterExitRoutine([] {
          int32_t before = InternalClock;
          usleep(100000);
          std::fprintf(stderr, "file=%d ticks=%d\n", int(FileThreadState), int(InternalClock - before));
        });
        ProcessExit(0);
      },
      ::testing::ExitedWithCode(0), "file=-2 ticks=0");
}

}  // namespace
