// Command words, the command table and the rings.
#include <gtest/gtest.h>

#include <cstring>

#include "net/command_rings.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net_harness.h"

TEST(CommandTable, RowsNamesAndLengths) {
  EXPECT_EQ(CommandDefs[NumCommandDefs].code, 0xffffffffu);
  EXPECT_EQ(CommandDefs[NumCommandDefs].name, nullptr);
  EXPECT_EQ(CommandDefs[NumCommandDefs].length, 0);
  for (int i = 0; i < NumCommandDefs; ++i) {
    ASSERT_NE(CommandDefs[i].name, nullptr) << i;
    EXPECT_EQ(FindCommandDef(CommandDefs[i].code), &CommandDefs[i]) << "codes are unique";
  }
  struct Row {
    uint32_t code;
    const char* name;
    int32_t length;
  } rows[] = {{833, "AdvanceSync", 6}, {562, "GoPickup", 5},  {561, "TakeOver", 5},
              {557, "Repair", 3},      {655, "PlaceHouse", -1}, {526, "MainPause", 1},
              {844, "SetCheat", 3},    {851, "NewTeam", 2},    {697, "GroupTeam", -1}};
  for (const Row& r : rows) {
    const CommandDef* d = FindCommandDef(r.code);
    ASSERT_NE(d, nullptr) << r.code;
    EXPECT_STREQ(d->name, r.name);
    EXPECT_EQ(d->length, r.length) << r.name;
  }
  EXPECT_EQ(FindCommandDef(1234), nullptr);
}

class Rings : public ::testing::Test {
 protected:
  void SetUp() override { StartLocalGameForTest(2); }
  NetTeamRecord& Master() { return NetTeam[0]; }
  NetTeamRecord& Mine() { return NetTeam[2]; }
};

TEST_F(Rings, ThirtyTwoBitValueTravelsLowHalfFirst) {
  AddCommandWord(cmdSetCheat);
  AddCommandLong(70000);
  SendCommands();
  ASSERT_EQ(+Master().E, 3u);
  EXPECT_EQ(RingOf(0)[0], cmdSetCheat);
  EXPECT_EQ(RingOf(0)[1], 0x1170);
  EXPECT_EQ(RingOf(0)[2], 0x0001);
  SyncStep(1);
  EXPECT_EQ(CheatMask, 70000u);
}

TEST_F(Rings, ServerCopiesCommittedWordsIntoTheMasterStream) {
  // Nothing queued: the master stream is unchanged.
  SendCommands();
  EXPECT_EQ(+Master().W, 0u);
  EXPECT_EQ(+Master().E, 0u);

  // Several commands before one SendCommands are copied whole and in order.
  AddCommandWord(cmdIgnoreComplaints);
  AddCommandWord(1);
  EXPECT_EQ(+Mine().W, 2u);
  EXPECT_EQ(+Mine().E, 0u) << "queued words are not complete before SendCommands";
  EXPECT_EQ(fNetworkBusy, 1);
  AddCommandWord(cmdAdjustSpeed);
  AddCommandWord(4);
  SendCommands();
  EXPECT_EQ(fNetworkBusy, 0);
  EXPECT_EQ(+Mine().R, 4u);
  EXPECT_EQ(+Mine().E, 4u);
  EXPECT_EQ(+Master().W, 4u);
  EXPECT_EQ(+Master().E, 4u);
  const uint16_t expect[] = {cmdIgnoreComplaints, 1, cmdAdjustSpeed, 4};
  EXPECT_EQ(std::memcmp(RingOf(0), expect, sizeof expect), 0);
  EXPECT_EQ(CommandsBetween(0, 4), (std::vector<uint16_t>{cmdIgnoreComplaints, cmdAdjustSpeed}));
}

TEST_F(Rings, PositionsGrowPastTheRingEndAndWrap) {
  // Queue and execute far more words than the ring holds.
  int32_t speedSum = 0;
  for (int i = 0; i < 1500; ++i) {
    Queue({cmdAdjustSpeed, uint16_t(1 + i % 60)});
    SyncStep(1);
    speedSum += GameSpeed;
  }
  int32_t expected = 0;
  for (int i = 0; i < 1500; ++i) expected += 1 + i % 60;
  EXPECT_EQ(speedSum, expected);
  EXPECT_EQ(+Master().E, 3000u);
  EXPECT_EQ(+Master().R, 3000u);
  // Position 2048 is stored at ring index 0, 2049 at 1.
  EXPECT_EQ(RingOf(0)[0], cmdAdjustSpeed);
  EXPECT_EQ(RingOf(0)[1], uint16_t(1 + 1024 % 60));
  EXPECT_EQ(RingIndex(2048), 0u);
  EXPECT_EQ(RingIndex(4095), 2047u);
}

TEST_F(Rings, WordsQueuedDuringAServerChangeAreLost) {
  NewServer = 0;
  AddCommandWord(cmdAdjustSpeed);
  AddCommandWord(8);
  EXPECT_EQ(+Mine().W, 0u);
  EXPECT_EQ(fNetworkBusy, 0) << "a dropped word does not mark the rings busy";
  SendCommands();
  EXPECT_EQ(+Master().W, 0u);
  NewServer = -1;
}

TEST_F(Rings, AWriterThatWouldOverwriteUnreadWordsIsRefused) {
  // Fill the master stream without executing anything (no SyncStep reads it).
  for (int i = 0; i < 1023; ++i) Queue({cmdIgnoreComplaints, uint16_t(i)});
  ASSERT_EQ(+Master().E, 2046u);
  ASSERT_EQ(+Master().R, 0u);
  uint16_t first[4];
  std::memcpy(first, RingOf(0), sizeof first);

  // A three-word command does not fit: refused whole, nothing overwritten.
  Queue({cmdSetCheat, 1, 2});
  EXPECT_EQ(+Master().W, 2046u);
  EXPECT_EQ(+Master().E, 2046u);
  EXPECT_EQ(std::memcmp(first, RingOf(0), sizeof first), 0);
  EXPECT_EQ(RingRoom(0), 2u);
  // The own ring gave its words back: the next command is queued normally.
  EXPECT_EQ(+Mine().R, +Mine().E);
  EXPECT_EQ(+Mine().W, +Mine().E);

  // A two-word command still fits exactly; then the ring is full.
  Queue({cmdIgnoreComplaints, 5000});
  EXPECT_EQ(+Master().E, 2048u);
  EXPECT_EQ(RingRoom(0), 0u);

  // Reading the stream makes room again, and the words read are the ones written.
  SyncStep(1);
  EXPECT_EQ(+Master().R, 2048u);
  EXPECT_EQ(fIgnoreComplaints, 5000);
  EXPECT_EQ(RingRoom(0), 2048u);
}

TEST_F(Rings, AnIssuerThatQueuesMoreThanTheRingHoldsLosesOnlyThatBatch) {
  for (int i = 0; i < 1100; ++i) {  // 2200 words before one SendCommands
    AddCommandWord(cmdIgnoreComplaints);
    AddCommandWord(uint16_t(i));
  }
  SendCommands();
  EXPECT_EQ(+Master().W, 0u);
  EXPECT_EQ(+Mine().W, +Mine().E);
  Queue({cmdIgnoreComplaints, 77});
  SyncStep(1);
  EXPECT_EQ(fIgnoreComplaints, 77);
}

TEST_F(Rings, NewGameStartStateKeepsRingsAndNames) {
  Queue({cmdIgnoreComplaints, 1});
  std::strcpy(NetTeam[3].Name, "Ann");
  uint16_t* ring = RingOf(3);
  NetTeam[3].rsn = 9;
  ResetNetTeams();
  for (const NetTeamRecord& t : NetTeam) {
    EXPECT_EQ(+t.Node, -1);
    EXPECT_EQ(t.R + t.W + t.E + t.SendPos + t.SendStart + t.RecvPos, 0u);
    EXPECT_EQ(+t.Req, -1);
  }
  EXPECT_EQ(+NetTeam[3].rsn, 0);
  EXPECT_EQ(RingOf(3), ring);
  EXPECT_STREQ(NetTeam[3].Name, "Ann");
}
