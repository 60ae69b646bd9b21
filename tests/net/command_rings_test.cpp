// Command words, the command table and the rings.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "net/command_rings.h"
#include "net/commands.h"
#include "net/control_commands.h"
#include "net/do_commands.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/world_commands.h"
#include "net_harness.h"

namespace {

// What a row's check must require: its kind, the operand word it starts at,
// the size of the table it indexes, and the text of the refusal where it matters.
struct Need {
  CheckKind kind;
  uint8_t word;
  // Compared for Below checks alone; other rows leave it at 0.
  uint16_t limit = 0;
  // Null means the wording does not matter, though the table must still give some text.
  const char* why = nullptr;
  bool own = false;  // the character or house must be the sending team's
};
// A check of the character or house the command acts through.
Need Own(CheckKind kind, uint8_t word) { return {kind, word, 0, nullptr, true}; }

constexpr CheckKind House = CheckKind::House, Person = CheckKind::Person,
                    Strong = CheckKind::StrongPerson, Team = CheckKind::Team,
                    Below = CheckKind::Below, Cell = CheckKind::Cell, MapPos = CheckKind::MapPos;
constexpr LengthRule Fixed = LengthRule::Fixed, List = LengthRule::PersonList;

// Table sizes: tools 27, character types 28, tenant classes 25, cadet types 10,
// products 43, undesirable acts 22, house kinds 49, door sides 4.
struct Row {
  // The constant and its number are both written out, so renumbering a constant fails here even if
  // the table follows it. The code is the first word of a command in the stream.
  uint16_t named;  // the code by its name
  uint32_t code;
  const char* name;
  // Counts words, the code included: AdjustSpeed is 2, the code and the speed. -1 means the length
  // depends on the command's own contents, by the rule that follows.
  int32_t length;
  LengthRule rule;
  // Word 0 is the code. In Move 5 9 100 100 0 11 1 12 2 0 the house takes words 1 and 2, the
  // position 3 and 4, and the list starts at word 6 with 11; a 0 ends it. Commands without a list
  // hold 0 here.
  uint8_t listAt;  // a person list's first word
  std::vector<Need> needs;
  // May be null, as for Repair. Two codes may share one function: Flee and Move both run DoMove.
  void (*run)(const Command&);
};

// Rows are compared with CommandDefs by position, so a command added to or moved in that table
// needs the same change here. The checks of a row must also stand in the table's order.
const Row Rows[] = {
    {cmdAdvanceSync, 833, "AdvanceSync", 6, Fixed, 0, {}, DoAdvanceSync},
    // team, then the plot: kind, door side, far corner (fields 8, 9) and size - 1 (12, 13)
    {cmdPlaceHouse, 655, "PlaceHouse", -1, LengthRule::Plot, 0,
     {{Team, 1}, {Below, 2, 49}, {Below, 5, 4}, {CheckKind::PlotCorner, 10}}, DoPlaceHouse},
    {cmdRepair, 557, "Repair", 3, Fixed, 0, {}, nullptr},
    {cmdRepairFence, 558, "RepairFence", 4, Fixed, 0, {Own(House, 2)}, DoRepairFence},
    {cmdAutoRepair, 554, "AutoRepair", 3, Fixed, 0, {Own(Person, 1)}, DoAutoRepair},
    {cmdKillHouse, 555, "KillHouse", 5, Fixed, 0, {Own(Strong, 1), {House, 3}}, DoKillHouse},
    {cmdRemoveObject, 845, "RemoveObject", 6, Fixed, 0, {Own(Strong, 1), {Cell, 3}}, DoRemoveObject},
    {cmdSupplyLoan, 677, "SupplyLoan", 2, Fixed, 0, {{Team, 1}}, DoSupplyLoan},
    {cmdRepayLoan, 678, "RepayLoan", 2, Fixed, 0, {{Team, 1}}, DoRepayLoan},
    {cmdBuyTool, 603, "BuyTool", 4, Fixed, 0, {Own(Person, 1), {Below, 3, 27}}, DoBuyTool},
    {cmdWrkr2Fixer, 699, "Wrkr2Fixer", 4, Fixed, 0, {{Team, 1}, {Below, 2, 28}}, DoWrkr2Fixer},
    {cmdUpgrade, 574, "Upgrade", 3, Fixed, 0, {Own(House, 1)}, DoUpgrade},
    {cmdBuyTenant, 630, "BuyTenant", 6, Fixed, 0, {Own(House, 1), {Below, 3, 25}}, DoBuyTenant},
    {cmdChangeChildType, 576, "ChangeChildType", 4, Fixed, 0, {Own(House, 1), {Below, 3, 10}}, DoChangeChildType},
    {cmdTenant2Worker, 702, "Tenant2Worker", 2, Fixed, 0, {{Team, 1}}, DoTenant2Worker},
    {cmdWorker2Tenant, 701, "Worker2Tenant", 3, Fixed, 0, {{Team, 1}}, DoWorker2Tenant},
    {cmdCommandUndes, 581, "CommandUndes", 4, Fixed, 0, {Own(House, 1), {Below, 3, 22}}, DoCommandUndes},
    {cmdAbortTask, 583, "AbortTask", 3, Fixed, 0, {Own(Person, 1)}, DoAbortTask},
    {cmdWakeTenant, 590, "WakeTenant", 3, Fixed, 0, {Own(House, 1)}, DoWakeTenant},
    {cmdSetBribe, 591, "SetBribe", 4, Fixed, 0, {Own(House, 1)}, DoSetBribe},
    {cmdPayBribe, 589, "PayBribe", 2, Fixed, 0, {{Team, 1}}, DoPayBribe},
    {cmdAdjustSpeed, 523, "AdjustSpeed", 2, Fixed, 0, {}, DoAdjustSpeed},
    {cmdFlee, 553, "Flee", -1, List, 6,
     {{CheckKind::HouseOrNone, 1, 0, "Illegal house destn"}, {MapPos, 3}}, DoMove},
    {cmdMove, 552, "Move", -1, List, 6,
     {{CheckKind::HouseOrNone, 1, 0, "Illegal house destn"}, {MapPos, 3}}, DoMove},
    {cmdReturnHome, 559, "ReturnHome", -1, List, 1, {}, DoReturnHome},
    {cmdWait, 551, "Wait", -1, List, 1, {}, DoWait},
    {cmdAttackHouse, 550, "AttackHouse", -1, List, 4, {{House, 1, 0, "Illegal destn house"}},
     DoAttackHouse},
    {cmdAttack, 549, "Attack", -1, List, 3, {{Strong, 1, 0, "Illegal person being attacked"}},
     DoAttack},
    {cmdTakeOver, 561, "TakeOver", 5, Fixed, 0, {Own(Person, 1), {House, 3}}, DoTakeOver},
    {cmdGoPickup, 562, "GoPickup", 5, Fixed, 0, {Own(Person, 1), {Person, 3}}, DoGoPickup},
    {cmdTargetUndes, 841, "TargetUndes", 6, Fixed, 0, {Own(Person, 1), {Below, 3, 22}, {MapPos, 4}},
     DoTargetUndes},
    {cmdMoveUndes, 842, "MoveUndes", 5, Fixed, 0, {Own(Person, 1), {MapPos, 3}}, DoMoveUndes},
    {cmdGroupTeam, 697, "GroupTeam", -1, LengthRule::CountedPairs, 0, {{Team, 1}}, DoGroupTeam},
    {cmdReqPullout, 834, "ReqPullout", 2, Fixed, 0, {{Team, 1}}, DoReqPullout},
    {cmdConfirmPullout, 835, "ConfirmPullout", 2, Fixed, 0, {{Team, 1}}, DoConfirmPullout},
    {cmdKillNode, 836, "KillNode", 2, Fixed, 0, {{Team, 1}}, DoKillNode},
    {cmdMainPause, 526, "MainPause", 1, Fixed, 0, {}, DoMainPause},
    {cmdChangeServer, 837, "ChangeServer", 2, Fixed, 0, {{Team, 1}}, DoChangeServer},
    {cmdSignalReady, 838, "SignalReady", 2, Fixed, 0, {{Team, 1}}, DoSignalReady},
    {cmdSetView, 839, "SetView", 3, Fixed, 0, {{Cell, 1}}, DoSetView},
    {cmdChangeTeam, 840, "ChangeTeam", 2, Fixed, 0, {{Team, 1}}, DoChangeTeam},
    {cmdSellHouse, 580, "SellHouse", 3, Fixed, 0, {Own(House, 1)}, DoSellHouse},
    {cmdPlaceObject, 663, "PlaceObject", 5, Fixed, 0, {{Team, 1}, {Below, 2, 43}, {Cell, 3}},
     DoPlaceObject},
    {cmdBuyWorker, 703, "BuyWorker", 2, Fixed, 0, {{Team, 1}}, DoBuyWorker},
    {cmdAddCadets, 843, "AddCadets", 3, Fixed, 0, {{Team, 1}, {Below, 2, 10}}, DoAddCadets},
    {cmdSendMessage, 652, "SendMessage", -1, LengthRule::Text, 0,
     {{Team, 1, 0, "Wrong length of network string"},
      {CheckKind::Text, 3, 0, "Wrong length of network string"}},
     DoSendMessage},
    {cmdSetCheat, 844, "SetCheat", 3, Fixed, 0, {}, DoSetCheat},
    {cmdWorldRadarBuy, 705, "WorldRadarBuy", 3, Fixed, 0, {{Team, 1}, {CheckKind::Block, 2}},
     DoWorldRadarBuy},
    {cmdPayTax, 689, "PayTax", 2, Fixed, 0, {{Team, 1}}, DoPayTax},
    {cmdManufacture, 846, "Manufacture", 4, Fixed, 0, {Own(House, 1), {Below, 3, 43}}, DoManufacture},
    {cmdStopManufacture, 847, "StopManufacture", 4, Fixed, 0, {Own(House, 1), {Below, 3, 43}},
     DoStopManufacture},
    {cmdEndGameForPlayer, 848, "EndGameForPlayer", 3, Fixed, 0, {{Team, 1}}, DoEndGameForPlayer},
    {cmdIgnoreComplaints, 849, "IgnoreComplaints", 2, Fixed, 0, {}, DoIgnoreComplaints},
    {cmdOutOfSync, 850, "OutOfSync", 2, Fixed, 0, {{Team, 1}}, DoOutOfSync},
    {cmdNewTeam, 851, "NewTeam", 2, Fixed, 0, {}, DoNewTeam},
    {cmdRunFrom, 852, "RunFrom", 2, Fixed, 0, {{Below, 1, 5}}, DoRunFrom},
};

}  // namespace

TEST(CommandTable, EveryRowInOrder) {
  // Stops the test when the lengths differ, since the loop below indexes both tables with one
  // counter.
  ASSERT_EQ(std::size(Rows), size_t(NumCommandDefs));
  for (int i = 0; i < NumCommandDefs; ++i) {
    const Row& r = Rows[i];
    const CommandDef& d = CommandDefs[i];
    SCOPED_TRACE(testing::Message() << "row " << i << " " << r.name);
    EXPECT_EQ(r.named, r.code);
    EXPECT_EQ(d.code, r.code);
    ASSERT_NE(d.name, nullptr);
    EXPECT_STREQ(d.name, r.name);
    EXPECT_EQ(d.length, r.length);
    EXPECT_EQ(d.rule, r.rule);
    EXPECT_EQ(d.head, r.listAt);
    EXPECT_EQ(d.run, r.run);
    // Compares addresses, so a second row with the same code found first would fail.
    EXPECT_EQ(FindCommandDef(r.code), &d) << "codes are unique";
    for (int k = 0; k < MaxOperandChecks; ++k) {
      SCOPED_TRACE(testing::Message() << "check " << k);
      const OperandCheck& c = d.checks[k];
      // Places beyond the listed needs must be empty, so a check that the table has and the row
      // lacks is reported too.
      if (size_t(k) >= r.needs.size()) {
        EXPECT_EQ(c.kind, CheckKind::None);
        continue;
      }
      const Need& n = r.needs[k];
      EXPECT_EQ(c.kind, n.kind);
      EXPECT_EQ(c.word, n.word);
      EXPECT_EQ(c.own, n.own);
      // The limit has a meaning for this kind alone, so it is not compared for the others.
      if (n.kind == CheckKind::Below) {
        EXPECT_EQ(c.limit, n.limit);
      }
      ASSERT_NE(c.why, nullptr) << "a refusal names its cause";
      if (n.why) {
        EXPECT_STREQ(c.why, n.why);
      }
    }
  }
  // The table has one entry more than NumCommandDefs. This end row has a code wider than 16 bits,
  // so no word from the stream can equal it.
  const CommandDef& end = CommandDefs[NumCommandDefs];
  EXPECT_EQ(end.code, 0xffffffffu);
  EXPECT_EQ(end.name, nullptr);
  EXPECT_EQ(end.length, 0);
  EXPECT_EQ(FindCommandDef(1234), nullptr);
}

class Rings : public ::testing::Test {
 protected:
  // The local player is team 2. Commands are queued in that team's ring, and SendCommands copies
  // them to team 0's ring, which SyncStep executes.
  void SetUp() override { StartLocalGameForTest(2); }
  NetTeamRecord& Master() { return NetTeam[0]; }
  NetTeamRecord& Mine() { return NetTeam[2]; }
};

TEST_F(Rings, ThirtyTwoBitValueTravelsLowHalfFirst) {
  AddCommandWord(cmdSetCheat);
  AddCommandLong(70000);
  SendCommands();
  // The unary plus makes a plain value of the field, so the macro does not bind a reference to the
  // field itself.
  ASSERT_EQ(+Master().E, 3u);
  EXPECT_EQ(RingOf(0)[0], cmdSetCheat);
  // 70000 is 0x11170: the low half is 0x1170 and the high half 1. With the code that makes three
  // words.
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
  // Set by the first queued word and cleared by SendCommands, so it covers the time in which a
  // command may be half written.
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
  // Four words hold two commands. The helper returns their codes and leaves out the operands 1 and
  // 4.
  EXPECT_EQ(CommandsBetween(0, 4), (std::vector<uint16_t>{cmdIgnoreComplaints, cmdAdjustSpeed}));
}

TEST_F(Rings, PositionsGrowPastTheRingEndAndWrap) {
  // Queue and execute far more words than the ring holds.
  int32_t speedSum = 0;
  for (int i = 0; i < 1500; ++i) {
    // The speeds run from 1 to 60 and start again. Each command is executed at once, so the ring
    // never fills although 3000 words pass through its 2048 places.
    Queue({cmdAdjustSpeed, uint16_t(1 + i % 60)});
    SyncStep(1);
    speedSum += GameSpeed;
  }
  int32_t expected = 0;
  for (int i = 0; i < 1500; ++i) expected += 1 + i % 60;
  // The sums agree only if the speeds read back add up to those written, across the wrap as well.
  EXPECT_EQ(speedSum, expected);
  EXPECT_EQ(+Master().E, 3000u);
  EXPECT_EQ(+Master().R, 3000u);
  // Position 2048 is stored at ring index 0, 2049 at 1.
  EXPECT_EQ(RingOf(0)[0], cmdAdjustSpeed);
  // Position 2049 is the operand of command 1024, as commands take two words each: 1 + 1024 % 60 =
  // 5.
  EXPECT_EQ(RingOf(0)[1], uint16_t(1 + 1024 % 60));
  EXPECT_EQ(RingIndex(2048), 0u);
  // Positions keep growing and only the index wraps: 4095 - 2048 = 2047, the last place in the
  // ring.
  EXPECT_EQ(RingIndex(4095), 2047u);
}

TEST_F(Rings, WordsQueuedDuringAServerChangeAreLost) {
  // Any value other than -1 would name a team; -1, put back at the end, means no change is going
  // on. While one is, AddCommandWord drops its words.
  NewServer = 0;
  AddCommandWord(cmdAdjustSpeed);
  AddCommandWord(8);
  EXPECT_EQ(+Mine().W, 0u);
  EXPECT_EQ(fNetworkBusy, 0) << "a dropped word does not mark the rings busy";
  SendCommands();
  EXPECT_EQ(+Master().W, 0u);
  // A global that later tests share, so it must not stay set.
  NewServer = -1;
}

TEST_F(Rings, AWriterThatWouldOverwriteUnreadWordsIsRefused) {
  // Fill the master stream without executing anything (no SyncStep reads it).
  for (int i = 0; i < 1023; ++i) Queue({cmdIgnoreComplaints, uint16_t(i)});
  // 1023 commands of two words leave 2 of the 2048 places free.
  ASSERT_EQ(+Master().E, 2046u);
  ASSERT_EQ(+Master().R, 0u);
  uint16_t first[4];
  // The start of the ring is what an overflow would hit: position 2048 is stored at index 0 again.
  std::memcpy(first, RingOf(0), sizeof first);

  // A three-word command does not fit: refused whole, nothing overwritten.
  Queue({cmdSetCheat, 1, 2});
  EXPECT_EQ(+Master().W, 2046u);
  EXPECT_EQ(+Master().E, 2046u);
  EXPECT_EQ(std::memcmp(first, RingOf(0), sizeof first), 0);
  // The room is unchanged by the refusal, so no part of the three words was kept.
  EXPECT_EQ(RingRoom(0), 2u);
  // The own ring gave its words back: the next command is queued normally.
  EXPECT_EQ(+Mine().R, +Mine().E);
  EXPECT_EQ(+Mine().W, +Mine().E);

  // A two-word command still fits exactly; then the ring is full.
  Queue({cmdIgnoreComplaints, 5000});
  // Two words into two free places: the ring may be filled to the last word, with no place kept
  // empty to tell full from empty.
  EXPECT_EQ(+Master().E, 2048u);
  EXPECT_EQ(RingRoom(0), 0u);

  // Reading the stream makes room again, and the words read are the ones written.
  SyncStep(1);
  EXPECT_EQ(+Master().R, 2048u);
  // A single SyncStep runs all 1024 commands in order, so the value left is that of the last one.
  EXPECT_EQ(fIgnoreComplaints, 5000);
  EXPECT_EQ(RingRoom(0), 2048u);
}

TEST_F(Rings, AnIssuerThatQueuesMoreThanTheRingHoldsLosesOnlyThatBatch) {
  for (int i = 0; i < 1100; ++i) {  // 2200 words before one SendCommands
    AddCommandWord(cmdIgnoreComplaints);
    AddCommandWord(uint16_t(i));
  }
  // The 2200 words are more than the 2048 the ring can hold, so the batch is dropped as a whole
  // rather than cut, which could split a command.
  SendCommands();
  EXPECT_EQ(+Master().W, 0u);
  EXPECT_EQ(+Mine().W, +Mine().E);
  // Shows that the ring is usable again at once: the next command is sent and executed as normal.
  Queue({cmdIgnoreComplaints, 77});
  SyncStep(1);
  EXPECT_EQ(fIgnoreComplaints, 77);
}

TEST_F(Rings, NewGameStartStateKeepsRingsAndNames) {
  // Moves the positions away from 0, so that the reset has something to clear.
  Queue({cmdIgnoreComplaints, 1});
  std::strcpy(NetTeam[3].Name, "Ann");
  // Remembered to show that ResetNetTeams neither replaces the ring's memory nor moves it.
  uint16_t* ring = RingOf(3);
  NetTeam[3].rsn = 9;
  ResetNetTeams();
  for (const NetTeamRecord& t : NetTeam) {
    EXPECT_EQ(+t.Node, -1);
    // One sum stands for six positions, all of which must be back at 0.
    EXPECT_EQ(t.R + t.W + t.E + t.SendPos + t.SendStart + t.RecvPos, 0u);
    EXPECT_EQ(+t.Req, -1);
  }
  EXPECT_EQ(+NetTeam[3].rsn, 0);
  EXPECT_EQ(RingOf(3), ring);
  EXPECT_STREQ(NetTeam[3].Name, "Ann");
}
