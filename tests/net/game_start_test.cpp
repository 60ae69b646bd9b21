// The end of the set-up screen: teams, slots, mission, seed, server and the
// start state of the clocks, for local and network set-ups.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_state.h"
#include "net/command_rings.h"
#include "net/game_start.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/setup_block.h"
#include "net/setup_messages.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "net_harness.h"
#include "ui/frame_pacing.h"
#include "ui/hover_hints.h"
#include "ui/modal_exit.h"

namespace {

struct StartCase {
  const char* name;
  bool network;
  int32_t choice;                // MyTeamChoice
  std::vector<int32_t> humans;   // teams held by nodes 0, 1, ...
  int32_t level;
  bool start;
  std::vector<int32_t> order;    // TeamOrder afterwards
  std::vector<int32_t> active;   // teams 0..4 active afterwards
  std::vector<int32_t> computer; // and played by the computer
  int32_t myTeam;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class GameStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(GameStart, TeamsSlotsAndClocks) {
  const StartCase& c = GetParam();
  StartLocalGameForTest(1, 777);
  fNetworkGame = c.network ? 1 : 0;
  fDemo = 0;
  LevelNo = 0;
  Difficulty = 0;
  ResetSetupBlock();
  for (size_t n = 0; n < c.humans.size(); n++) CurrGame.TeamNode[c.humans[n]] = int8_t(n);
  NumNodes = int32_t(c.humans.size() ? c.humans.size() : 1);
  CurrGame.Level = int8_t(c.level);
  CurrGame.Difficulty = 2;
  CurrGame.Seed = 0xBEEF1234u;
  MyTeamChoice = c.choice;
  fStartGame = c.start ? 1 : 0;
  // Left over from a game before.
  InternalClock = 5000;
  SyncCount = 40;
  AllowedSyncCount = 41;
  LoopCounter = 999;
  EventCounter = 7;
  LastSwap = 4990;
  NewServer = 2;
  NetTeam[3].W = 12;
  NetTeam[3].Req = 4;
  ModeChanged = 1;

  // A network game's start handshake is done: the test gives the node table.
  int32_t (*done)() = [] { return int32_t(1); };
  FinishGameSetup(c.network ? done : nullptr);

  EXPECT_EQ(MyTeam, c.myTeam);
  EXPECT_EQ(ModeChanged, 0);
  if (c.start) {
    EXPECT_EQ(std::vector<int32_t>(TeamOrder, TeamOrder + 5), c.order);
  }
  std::vector<int32_t> active, computer;
  for (int32_t t = 0; t < TeamCount; t++) {
    if (TeamInfo[t].Active) active.push_back(t);
    if (TeamInfo[t].Computer) computer.push_back(t);
  }
  if (c.start) {
    EXPECT_EQ(active, c.active);
    EXPECT_EQ(computer, c.computer);
    EXPECT_EQ(LevelNo, c.level);
    EXPECT_EQ(Difficulty, 2);
    const uint32_t first = NetTeam[MyTeam].FirstRnd;
    EXPECT_EQ(first, 0xBEEF1234u);
    EXPECT_EQ(ServerTeam, c.network ? c.humans[0] : c.myTeam);
    for (size_t n = 0; n < c.humans.size(); n++) {
      const int32_t node = NetTeam[c.humans[n]].Node;
      EXPECT_EQ(node, int32_t(n));
    }
  }
  // The clocks and channels start again in every case.
  EXPECT_EQ(InternalClock, 0);
  EXPECT_EQ(SyncCount, 0);
  EXPECT_EQ(AllowedSyncCount, 1);
  EXPECT_EQ(TimerSyncCount, 1);
  EXPECT_EQ(NextSync, 1);
  EXPECT_EQ(LoopCounter, 0);
  EXPECT_EQ(EventCounter, 0);
  EXPECT_EQ(LastSwap, 0);
  EXPECT_EQ(NewServer, -1);
  const uint32_t w = NetTeam[3].W;
  const int32_t req = NetTeam[3].Req;
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(req, -1);
  EXPECT_EQ(fInSync, 1);
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, GameStart,
    ::testing::Values(
        // Mission 6 names slot 3 only: team 3 (in slot 3) joins as a computer rival.
        StartCase{"LocalTeamTwoMissionSix", false, 2, {2}, 6, true, {0, 2, 1, 3, 4}, {0, 2, 3}, {0, 3}, 2},
        // Mission 0 names no rival.
        StartCase{"LocalTeamFourMissionZero", false, 4, {4}, 0, true, {0, 4, 1, 2, 3}, {0, 4}, {0}, 4},
        // Two humans on 1 and 4: no computer rivals in a network game.
        StartCase{"NetworkOneAndFour", true, 1, {1, 4}, 6, true, {0, 1, 4, 2, 3}, {0, 1, 4}, {0}, 1},
        // Leaving without a team: MyTeam 1, the clocks still reset.
        StartCase{"LeftWithoutTeam", false, -1, {}, 0, false, {0, 1, 2, 3, 4}, {}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameStart, ADemoPlaysItselfAndAFailedHandshakeStartsNothing) {
  StartLocalGameForTest(1, 5);
  fNetworkGame = 0;
  fDemo = 1;
  ResetSetupBlock();
  CurrGame.TeamNode[1] = 0;
  MyTeamChoice = 1;
  fStartGame = 1;
  FinishGameSetup(nullptr);
  EXPECT_EQ(TeamInfo[1].Computer, 1);
  EXPECT_EQ(TeamOrder[1], 1);  // the demo's team counts as a computer team, still first among them
  fDemo = 0;

  fNetworkGame = 1;
  ResetSetupBlock();
  CurrGame.TeamNode[2] = 0;
  MyTeamChoice = 2;
  fStartGame = 1;
  FinishGameSetup([] { return int32_t(-1); });
  EXPECT_EQ(fStartGame, 0);
  EXPECT_EQ(MyTeam, 2);
  fNetworkGame = 0;
}

}  // namespace
