/*
 * Checks the pieces start-up is built from, then start-up as a whole. The sine table, the command
 * line and the name sets are tested by direct calls with small tables of cases. InitGame changes
 * state across the whole process, so it runs in a child that checks the results itself and reports
 * through its exit code and stderr.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "net/command_rings.h"
#include "net/net_team.h"
#include "net/network.h"
#include "media/colour_tables.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/exit_routines.h"
#include "platform/file_thread.h"
#include "app/game_init.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/sine_table.h"
#include "platform/window_proc.h"
#include "support/fatal_catch.h"
#include "support/paths.h"
#include "ui/name_tables.h"
#include "sim/programs.h"
#include "world/oppn.h"
#include "world/pools.h"

namespace fs = std::filesystem;

namespace {

TEST(SineTable, EntriesOfTheCircle) {
  std::vector<int16_t> t(SineTableSize);
  BuildSineTable(t.data());
  struct {
    // The circle has 512 entries, so entry 64 is 45 degrees: 32768 * 0.7071 gives 23170. The peak
    // at 128 stops at 32767, the largest int16_t, while the trough at 384 reaches -32768. Entry
    // 639 lies past the circle and equals entry 127.
    int i, value;
  } cases[] = {{0, 0}, {64, 23170}, {128, 32767}, {256, 0}, {384, -32768}, {512, 0}, {1, 402}, {639, 32765}};
  for (auto c : cases) EXPECT_EQ(t[c.i], c.value) << "entry " << c.i;
  // A cosine is the sine a quarter circle, 128 entries, further on. The table runs on past 512 so
  // that the reader needs no wrap: the last angle, 511, reads entry 639.
  for (int a = 0; a < 512; a++) EXPECT_EQ(t[a + 128], t[(a + 128) % 512]) << "cosine of " << a;
  for (int a = 1; a <= 128; a++) EXPECT_GT(t[a], t[a - 1]) << a;
  for (int a = 129; a <= 384; a++) EXPECT_LT(t[a], t[a - 1]) << a;
}

// An exitCode of -1 means the program goes on, 0 that help was asked for, 2 that a word was
// refused. Of two -J options the later wins, and the first refused word ends the reading, so "-J2
// -Q -J3" reports -Q alone and keeps chapter 2.
TEST(CommandLine, WordsAndOptions) {
  struct {
    const char* text;
    int32_t exitCode, chapter;
    std::string output;
  } cases[] = {
      {"", -1, 0, ""},
      {"   ", -1, 0, ""},
      {"-J7", -1, 7, ""},
      {"/j1", -1, 1, ""},
      {"-J2  -J5", -1, 5, ""},
      {"--help", 0, 0, "@"},
      {"-h", 0, 0, "@"},
      {"-J3 --help", 0, 0, "@"},
      {"-J0", 2, 0, "Option -J needs a chapter from 1 to 7, not '0'.\n@"},
      {"-J8", 2, 0, "Option -J needs a chapter from 1 to 7, not '8'.\n@"},
      {"/jx", 2, 0, "Option /j needs a chapter from 1 to 7, not 'x'.\n@"},
      {"-J31", 2, 0, "Option -J needs a chapter from 1 to 7, not '31'.\n@"},
      {"-J", 2, 0, "Option -J needs a chapter from 1 to 7.\n@"},
      {"-", 2, 0, "Unrecognised option '-'.\n@"},
      {"/x", 2, 0, "Unrecognised option '/x'.\n@"},
      {"-J2 -Q -J3", 2, 2, "Unrecognised option '-Q'.\n@"},
      {"J3", 2, 0, "brickfeud2 takes no word 'J3', only options.\n@"},
      {"-J3 word", 2, 3, "brickfeud2 takes no word 'word', only options.\n@"},
  };
  // "@" stands for the usage: one line for each option after its first line.
  const std::string usage = CommandLineUsage;
  EXPECT_EQ(usage.rfind("Usage: brickfeud2", 0), 0u);
  EXPECT_NE(usage.find("\n  -J<chapter>"), std::string::npos);
  EXPECT_NE(usage.find("\n  -h, --help"), std::string::npos);
  for (auto& c : cases) {
    std::string out = c.output;
    if (const size_t u = out.find('@'); u != std::string::npos) out.replace(u, 1, usage);
    c.output = out;
  }
  for (auto c : cases) {
    CommandLineResult r = ReadCommandLine(c.text);
    EXPECT_EQ(r.exitCode, c.exitCode) << "[" << c.text << "]";
    EXPECT_EQ(r.output, c.output) << "[" << c.text << "]";
    // The chapter matters only when the program goes on, so it is compared for those rows alone.
    if (c.exitCode < 0) {
      EXPECT_EQ(r.chapter, c.chapter) << "[" << c.text << "]";
    }
  }
}

// A null ends each set, and a null straight after another makes an empty set. The table holds a b,
// nothing, c, and d e f, which start at 0, 3, 4 and 6. The extra last entry, 10, is the end of the
// table, so starts needs one slot more than there are sets.
TEST(NameSets, StartsOfEachSet) {
  const char* const table[] = {"a", "b", nullptr, nullptr, "c", nullptr, "d", "e", "f", nullptr};
  int32_t starts[5] = {-1, -1, -1, -1, -1};
  CountNameSets(table, 10, 4, starts);
  EXPECT_EQ(std::vector<int32_t>(starts, starts + 5), (std::vector<int32_t>{0, 3, 4, 6, 10}));

  // Both calls run out of table: the first asks for a fifth set where there are four, the second
  // cuts off the null that ends d e f.
  EXPECT_EQ(FatalTextOf([&] { CountNameSets(table, 10, 5, starts); }), "Name table ends within a set");
  EXPECT_EQ(FatalTextOf([&] { CountNameSets(table, 9, 4, starts); }), "Name table ends within a set");

  // The program's own tables hold every set.
  int32_t fore[NameSetCount + 1], sur[NameSetCount + 1];
  CountNameSets(ForenameTable, ForenameTableSize, NameSetCount, fore);
  CountNameSets(SurnameTable, SurnameTableSize, NameSetCount, sur);
  EXPECT_EQ(fore[NameSetCount], ForenameTableSize);
  EXPECT_EQ(sur[NameSetCount], SurnameTableSize);
}

// The child: start-up up to InitGame, its results checked, then the end.
void StartAndEnd(const fs::path& work, const fs::path& runtime) {
  fs::current_path(work);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("BRICKFEUD_DEBUG_LOG", "1", 1);
  ErrLogOpen("ERR.TXT");
  std::string faults;
  // Faults are collected rather than ending the child at the first, so one run shows them all.
  auto check = [&](bool ok, const char* what) {
    if (!ok) faults += std::string(what) + "\n";
  };
  // Set beforehand so that the later check for 0 shows start-up let the clock run.
  fStopClock = 1;
  if (!CreateGameWindow()) _exit(3);
  StartFileThread();
  InitGame();
  // FreeAllResources and FreePalettes come before the buffers and palettes
  // they give back: a missing palette file still leaves nothing allocated.
  const ExitRoutine expected[] = {WriteSystemINIAtExit, FreeAllResources, FreePalettes, ShutdownNetwork};
  // Exit routines run last registered first, so this order shuts the network down first and writes
  // the settings last.
  check(ExitRoutineCount() == 4, "four exit routines");
  for (int i = 0; i < 4 && i < ExitRoutineCount(); i++) check(ExitRoutineAt(i) == expected[i], "routine order");
  check(RndSeed == 0xD5B28079u && RndSeed2 == 0x97082B5Du, "seeds");
  check(fNetworkAvailable == 1, "network found on loopback");
  check(fStopClock == 0, "clock runs");
  check(TemplateOppn && TemplateOppn->main_prg == PrgId::Dummy_prg, "template object");
  std::vector<int16_t> sine(SineTableSize);
  BuildSineTable(sine.data());
  check(SineTable && std::equal(sine.begin(), sine.end(), SineTable), "sine table");
  for (int rec = 0; rec < NumNetTeams; rec++) {
    // A null ring starts all55 as false, so it is reported as a fault and its bytes are not read.
    const uint8_t* ring = reinterpret_cast<const uint8_t*>(RingOf(rec));
    bool all55 = ring != nullptr;
    for (uint32_t i = 0; all55 && i < RingBufferBytes; i++) all55 = ring[i] == 0x55;
    check(all55, "ring bytes 0x55");
  }
  check(ForenameSetStart[0] == 0 && ForenameSetStart[NameSetCount] == ForenameTableSize, "forename sets");
  check(SurnameSetStart[NameSetCount] == SurnameTableSize, "surname sets");
  check(MemTotal > 0, "buffers counted");
  if (!faults.empty()) {
    std::fputs(faults.c_str(), stderr);
    // _exit skips the exit routines. Code 2 fails the parent's expectation of 0, and gtest then
    // prints the fault lines from stderr.
    _exit(2);
  }
  ProcessExit(0);
}

// The real start-up on the generated data set, in a child process of its own:
// what InitGame leaves behind, the exit routines it registered, and a clean
// end that gives back every byte.
TEST(InitGame, StartValuesBuffersAndExitRoutines) {
  // In this style the child starts the test program afresh instead of continuing from a fork, so
  // it inherits no threads or globals changed by earlier tests. It also runs the lines before
  // EXPECT_EXIT again.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto work = FreshTempDir("initgame");
  auto runtime = FreshTempDir("initgame-rt");
  // The child works in a copy, so files it opens by relative name, such as ERR.TXT, stay out of
  // the shared data set.
  fs::copy(GameDataDir(), work, fs::copy_options::recursive);
  EXPECT_EXIT(StartAndEnd(work, runtime), ::testing::ExitedWithCode(0), "Memory in use at exit: 0\n");
}

}  // namespace
