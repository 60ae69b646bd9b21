#include <gtest/gtest.h>

#include <cstring>

#include "game/computer_team_tokens.h"
#include "game/computer_teams.h"
#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "game/team_info.h"
#include "platform/random.h"
#include "support/object_world.h"
#include "world/houses.h"

namespace {

// Teams 2 and 4 run by the computer, 1 the player; no houses, no men.
class Scheduler : public ::testing::Test {
 protected:
  // The teams not in the game are nobody's.
  static void OnlyActiveTeamsComputer() {
    for (int32_t t = 1; t < TeamCount; t++)
      if (!TeamInfo[t].Active) TeamInfo[t].Computer = 0;
  }
  void SetUp() override {
    FreshGame(1, 1, 0, (1u << 2) | (1u << 4));
    OnlyActiveTeamsComputer();
    ResetHouseList();
    GameTime = 0;
    for (int32_t t = 0; t < TeamCount; t++) InitAITeam(t);
    fAIOff = 0;
  }
};

TEST_F(Scheduler, InitMakesEveryTokenDueAndSetsTheFirstRaid) {
  RndSeed = 5;
  InitAITeam(2);
  const int32_t* w = AIWords(2);
  EXPECT_EQ(w[0], 0);
  for (int32_t k = 0; k < AITokenCount; k++) EXPECT_EQ(w[1 + k], 0) << k;
  const uint32_t after = RndSeed;
  RndSeed = 5;
  const int32_t expected = DifficultyWord(3) + int32_t(Random(uint32_t(DifficultyWord(4))));
  EXPECT_EQ(after, RndSeed.load());
  EXPECT_EQ(w[AIFirstRaidWord], expected);
  EXPECT_GE(w[AIFirstRaidWord], DifficultyWord(3));
  EXPECT_EQ(w[AIEnableWord], -1);
  // The player's team never raids: no draw.
  RndSeed = 5;
  InitAITeam(1);
  EXPECT_EQ(RndSeed.load(), 5u);
  EXPECT_EQ(AIWords(1)[AIFirstRaidWord], 0);
  EXPECT_EQ(AIWords(1)[AIEnableWord], -1);
}

// Successive calls serve the computer teams in turn and skip the player.
TEST_F(Scheduler, CallsServeTheComputerTeamsInTurn) {
  aiTeam = 0;
  std::vector<int32_t> served;
  for (int32_t i = 0; i < 6; i++) {
    RunAIToken();
    served.push_back(aiTeam);
  }
  EXPECT_EQ(served, (std::vector<int32_t>{2, 4, 2, 4, 2, 4}));
  // Each ran tokens 0, 1 and 2 in its three turns.
  for (int32_t t : {2, 4}) {
    EXPECT_EQ(AIWords(t)[0], 3) << t;
    EXPECT_NE(AIWords(t)[1 + 1], 0) << t;
    EXPECT_EQ(AIWords(t)[1 + 3], 0) << t;
  }
  EXPECT_EQ(AIWords(1)[0], 0);
}

TEST_F(Scheduler, WithoutComputerTeamsNothingRuns) {
  FreshGame(1, 1, 0, 0);
  OnlyActiveTeamsComputer();
  ResetHouseList();
  for (int32_t t = 0; t < TeamCount; t++) InitAITeam(t);
  aiTeam = 0;
  const uint32_t seed = RndSeed;
  std::vector<uint8_t> before(AITeamState, AITeamState + AITeamStateBytes);
  RunAIToken();
  EXPECT_EQ(aiTeam, 0);
  EXPECT_EQ(RndSeed.load(), seed);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), AITeamState));
}

// A token runs with a fresh draw of 10 + r(10) whatever token it is, and a
// team whose tokens all wait starts its next search at token 0.
TEST_F(Scheduler, ADueTokenRunsOnceAndAllWaitingResetsTheSearch) {
  int32_t* w = AIWords(2);
  for (int32_t k = 0; k < AITokenCount; k++) w[1 + k] = 50;
  w[1 + 7] = 0;  // only the weapons token is due: fixed delay 60, no men to arm
  aiTeam = 4;
  GameTime = 10;
  uint32_t seed = RndSeed;
  RunAIToken();
  EXPECT_EQ(aiTeam, 2);
  EXPECT_EQ(w[1 + 7], 70);
  EXPECT_EQ(w[0], 8);
  const uint32_t after = RndSeed;
  RndSeed = seed;
  Random(10);
  EXPECT_EQ(after, RndSeed.load()) << "one draw and nothing else";
  // Now everything waits: nothing runs and the next search starts at 0.
  aiTeam = 4;
  seed = RndSeed;
  RunAIToken();
  EXPECT_EQ(w[0], 0);
  EXPECT_EQ(RndSeed.load(), seed);
  // A disabled token is passed over although it is due.
  w[1 + 0] = 0;
  w[AIEnableWord] = ~1;
  aiTeam = 4;
  RunAIToken();
  EXPECT_EQ(w[1 + 0], 0);
  EXPECT_EQ(w[0], 0);
}

TEST_F(Scheduler, AStartWordOutOfRangeFromASavedGameStartsAtZero) {
  int32_t* w = AIWords(2);
  for (int32_t k = 0; k < AITokenCount; k++) w[1 + k] = 1000;
  w[1 + 4] = 0;  // grouping: nothing to group
  for (int32_t bad : {-5, 18, 1 << 30}) {
    w[0] = bad;
    w[1 + 4] = 0;
    aiTeam = 4;
    RunAIToken();
    EXPECT_EQ(w[0], 5) << bad;
    EXPECT_GT(w[1 + 4], 0) << bad;
  }
}

TEST_F(Scheduler, TheOffSwitchStopsEverything) {
  fAIOff = 1;
  aiTeam = 0;
  RunAIToken();
  EXPECT_EQ(aiTeam, 0);
  EXPECT_EQ(AIWords(2)[1], 0);
}

}  // namespace
