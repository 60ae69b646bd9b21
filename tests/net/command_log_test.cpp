// The command log (refused commands) and the network log (every word read).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

#include "game/game_state.h"
#include "net/command_log.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/lockstep.h"
#include "net_harness.h"
#include "sim/intelligence.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/window_proc.h"
#include "support/fatal_catch.h"
#include "support/object_world.h"
#include "world/pools.h"

namespace {

// Binary mode keeps each CR LF as it stands on disk. A file that is not there gives an empty
// string.
std::string ReadAll(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Logs : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    // The logs are opened by bare file name, so each test works in a directory of its own. Process
    // id and test name keep runs side by side apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("bf_logs_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    FreshObjectWorld();
    StartLocalGameForTest(1);
    SyncStep(1);
    // These counts appear in the log's head as "3 Players : 1 Human & 2 Computer", so they are set
    // before the files are opened.
    TeamLists.ActiveTeams.Count = 3;
    TeamLists.HumanTeams.Count = 1;
    TeamLists.ComputerTeams.Count = 2;
    // Must come before OpenLogFiles, which creates no files while logging is off.
    fLogging = 1;
    OpenLogFiles();
  }
  void TearDown() override {
    CloseLogFiles();
    fLogging = 0;
    fCtrlKey = 0;
    ResetNetLogCounter();
    // The old directory is made current again before the test's own is removed with everything in
    // it.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void Run(std::initializer_list<uint16_t> words) {
    Queue(words);
    SyncStep(1);
  }
  // The network log's lines after its head line, each without its CR LF.
  std::vector<std::string> NetLines() {
    // Closing puts all the text on disk and adds the line "File Closed OK", so that is the last
    // line returned. Nothing more can be logged after this call.
    CloseLogFiles();
    std::string all = ReadAll("NETFILE.TXT");
    std::vector<std::string> lines;
    size_t at = all.find("\r\n") + 2;
    for (;;) {
      size_t next = all.find("\r\n", at);
      // Text after the last CR LF is not returned as a line.
      if (next == std::string::npos) break;
      lines.push_back(all.substr(at, next - at));
      at = next + 2;
    }
    return lines;
  }
  std::filesystem::path old_, dir_;
};

TEST_F(Logs, HeadAndClosingLines) {
  CloseLogFiles();
  std::string log = ReadAll("LOGFILE.TXT");
  size_t headEnd = log.find("\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  std::string head = log.substr(0, headEnd + 2);
  // The day may have a space in place of its first digit, as in "Jan  5 2000".
  EXPECT_TRUE(std::regex_match(head, std::regex("Version [A-Z][a-z]{2} [ 0-9]\\d \\d{4} - \\d\\d:\\d\\d:\\d\\d\r\n")))
      << head;
  EXPECT_NE(log.find("\r\n3 Players : 1 Human & 2 Computer\r\nThis computer = Team 1 : Node 0\r\n"
                     "File opened at "),
            std::string::npos)
      << log;
  size_t opened = log.find("File opened at ");
  // 15 is the length of "File opened at ". The time text brings its own line feed, as asctime's
  // does, and the log's CR LF follows it.
  EXPECT_EQ(log.substr(opened + 15 + 24, 3), "\n\r\n") << "24 characters, a line feed, CR LF";
  EXPECT_NE(log.find("\r\nFile closed at "), std::string::npos);
  EXPECT_EQ(log.back(), '\n');
  EXPECT_EQ(ReadAll("NETFILE.TXT"), head + "\r\nFile Closed OK\r\n");
}

TEST_F(Logs, ARefusedCommandNamesItsHouseAndTheMode) {
  HOUSE* h = HouseAt(9);
  // Bit 9 of the first word belongs to slot 9; clearing it takes the slot out of the free ones.
  HouseArea->FreeMap[0] &= ~(1u << 9);
  h->id = 77;
  h->STATE = 6;  // destroyed: BuyTenant is refused
  // Team 7, kind 60 and block -1 have no names to print. The entry must say "Unknown team" and
  // "Illegal" in their places instead of reading outside the name tables.
  h->team = 7;
  h->kind = 60;
  h->HTK = 12;
  h->hblk = -1;
  Run({cmdBuyTenant, 9, 77, 3, 1, 2});
  EXPECT_EQ(CommandsRefused, 1);
  CloseLogFiles();
  std::string log = ReadAll("LOGFILE.TXT");
  size_t at = log.find("\r\nCommand = Illegal - 630\r\n");
  ASSERT_NE(at, std::string::npos) << log;
  std::string entry = log.substr(at);
  EXPECT_NE(entry.find("\r\nUnknown team HOUSE = Illegal (id=77)\r\nHTK=12 : STATE=6 : FLAGS=0\r\n"
                       "Built on Illegal estate\r\nPlayer was in "),
            std::string::npos)
      << entry;
}

TEST_F(Logs, NotesAndSubactionsAndCharacters) {
  // With the code -999 the text is written by itself, with no "Command =" line before it.
  LogCommand(-999, nullptr, nullptr, "Slow step");
  // The braces zero the fields not set below, which is why Prg, seq_ptr and seq_start are expected
  // as 0x0.
  OPPN o{};
  o.teamno = 9;
  o.oppntype = 27;
  o.id = 5;
  o.htk = 3;
  o.flags = 0x4010;
  o.xpos = 0x120;
  o.ypos = 0x80;
  // Code 2 takes its name from SatNames. Team 9 and type 27 are the out-of-range values for a
  // character, matching those of the house above.
  LogCommand(2, &o, nullptr, nullptr);
  CloseLogFiles();
  std::string log = ReadAll("LOGFILE.TXT");
  EXPECT_NE(log.find("\r\n\r\nSlow step\r\nPlayer was in "), std::string::npos) << log;
  std::string sat = std::string("\r\nCommand = ") + SatNames[2] + " - 2\r\nCommand 2\r\n";
  EXPECT_NE(log.find(sat + "Unknown team OPPN = Illegal (id=5)\r\nHTK=3 : FLAGS=0x4010\r\n"
                           "Prg=0x0 : seq_ptr=0x0 : seq_start=0x0\r\nXpos=0x120 : Ypos=0x80\r\n"),
            std::string::npos)
      << log;
}

TEST_F(Logs, TheNetworkLogHasOneLinePerCommand) {
  // Opens each line as four hex digits, "1234:".
  LoopCounter = 0x1234;
  Run({cmdMove, 5, 9, 100, 100, 0, 11, 1, 12, 2, 0});
  Run({cmdAdjustSpeed, 4});
  std::vector<std::string> lines = NetLines();
  std::vector<std::string> moves, speeds;
  for (const std::string& l : lines) {
    if (l.find(":Move") != std::string::npos) moves.push_back(l);
    if (l.find(":AdjustSpeed") != std::string::npos) speeds.push_back(l);
  }
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].substr(0, 5), "1234:");
  // Skips the 5 characters of the loop counter and two fields of 9 that are not checked. The free
  // count follows in three hex digits, then the command with its operands in hex: 100 prints as
  // 64, 11 as B. The count is read after the step, so Move must not change it.
  EXPECT_EQ(moves[0].substr(5 + 9 + 9), [] {
    char s[8];
    std::snprintf(s, sizeof s, "%03X:", unsigned(OppnFreeCount));
    return std::string(s);
  }() + "Move:5:9:64:64:0:B:1:C:2:0");
  ASSERT_EQ(speeds.size(), 1u);
  // 14 is the length of ":AdjustSpeed:4".
  EXPECT_EQ(speeds[0].substr(speeds[0].size() - 14), ":AdjustSpeed:4") << speeds[0];
}

// A computer that is killed keeps its logs up to its last second: the
// network log reaches the disk at least once a game second while the game
// runs, not only when it is closed.
TEST_F(Logs, TheNetworkLogReachesTheDiskEverySecond) {
  Run({cmdAdjustSpeed, 2});
  const size_t opened = ReadAll("NETFILE.TXT").size();
  for (int i = 0; i < 61; ++i) InternalClock += 1;
  Run({cmdAdjustSpeed, 4});
  // Read directly, not through NetLines, which would close the file and so put the text on disk by
  // itself.
  const std::string onDisk = ReadAll("NETFILE.TXT");  // the file is still open
  EXPECT_GT(onDisk.size(), opened);
  EXPECT_NE(onDisk.find("AdjustSpeed:2"), std::string::npos) << onDisk;
}

TEST_F(Logs, AnUnlistedCodeAndCtrlHeld) {
  // While the key is held no line may appear for the command; it is released again before the
  // unknown code is sent.
  fCtrlKey = 1;
  Run({cmdAdjustSpeed, 4});
  fCtrlKey = 0;
  // The code has no row in the command table, so the words go straight into the master stream.
  PutInMasterStream({1234, 7});
  SyncStep(1);
  std::vector<std::string> lines = NetLines();
  for (const std::string& l : lines) EXPECT_EQ(l.find("AdjustSpeed"), std::string::npos) << l;
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[lines.size() - 2].find("Unknown=1234"), std::string::npos) << lines[lines.size() - 2];
  EXPECT_EQ(lines.back(), "File Closed OK") << "the unknown code closed the logs";
}

TEST_F(Logs, NothingIsWrittenWithLoggingOff) {
  // SetUp has already made both files, so they are closed and removed before logging is turned
  // off.
  CloseLogFiles();
  std::filesystem::remove("LOGFILE.TXT");
  std::filesystem::remove("NETFILE.TXT");
  fLogging = 0;
  OpenLogFiles();
  HOUSE* h = HouseAt(3);
  h->id = 1;
  // The command names id 2 while the house has id 1, so even a command that does not fit its house
  // must leave no file behind.
  Run({cmdBuyTenant, 3, 2, 3, 1, 2});
  CloseLogFiles();
  EXPECT_FALSE(std::filesystem::exists("LOGFILE.TXT"));
  EXPECT_FALSE(std::filesystem::exists("NETFILE.TXT"));
}

TEST_F(Logs, ALogThatCannotBeCreatedIsFatal) {
  CloseLogFiles();
  std::filesystem::remove("LOGFILE.TXT");
  // A directory of that name stops the file from being created whatever rights the user running
  // the test has.
  std::filesystem::create_directory("LOGFILE.TXT");  // in the way of the file
  EXPECT_EQ(FatalTextOf([] { OpenLogFiles(); }), "Unable to open log file");
}

}  // namespace
