// The command logs of a game played with logging switched on, as the
// developer reads them afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play_steps.h"

namespace {

// The command lines of a network log: its lines that hold a step's header.
std::vector<std::string> CommandLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 5 && line[4] == ':') out.push_back(line);
  }
  return out;
}

// The network log of a new campaign, a few days in, holds every command from
// the first step on: the player's ready signal and each step's advance.
TEST(CommandLogPlay, TheNetworkLogHoldsTheGameFromItsFirstStep) {
  setenv("BRICKFEUD_COMMAND_LOG", "1", 1);
  PlayGame({}, [](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(p.WaitDays(3));
    const std::vector<std::string> lines = CommandLines(p.Folder() / "NETFILE.TXT");
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0].substr(0, 5), "0001:") << lines[0];
    EXPECT_NE(lines[0].find(":SignalReady:"), std::string::npos) << lines[0];
    // The advances count on by one a step from the first.
    int32_t next = -1;
    for (size_t i = 1; i + 1 < lines.size(); i++) {
      const size_t at = lines[i].find(":AdvanceSync:");
      if (at == std::string::npos) continue;
      const int32_t n = int32_t(std::stoul(lines[i].substr(at + 13), nullptr, 16));
      if (next < 0) EXPECT_EQ(n, 2) << lines[i];
      else ASSERT_EQ(n, next) << lines[i];
      next = n + 1;
    }
    EXPECT_GT(next, 10);
  });
  unsetenv("BRICKFEUD_COMMAND_LOG");
}

}  // namespace
