/*
 * Pins down what ResetGameVariables, InitTeamData and MakeTeamLists leave in the global team
 * records, flags, clock and team lists. FreshGame builds the world and already runs a new game's
 * reset, so a test of a later reset first changes the globals, then resets again and compares. An
 * argument of 1 starts a new game, 0 carries a team into the next mission, and a nonzero
 * LoadFromSlot keeps the restored state. Since all of this state is global, values set before
 * FreshGame survive only if the reset misses them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/mission_tables.h"
#include "game_fixture.h"
#include "ui/screen_state.h"
#include "world/house_kinds.h"

namespace {

TEST(TeamRecords, LiveInTheArenaWithTheTeamNames) {
  FreshGame();
  EXPECT_TRUE(InArena(TeamRecords));
  EXPECT_TRUE(InArena(&TeamRecords[TeamRecordCount - 1]));
  for (int32_t t = 0; t < TeamCount; t++) {
    EXPECT_TRUE(InArena(TeamDeliveryBuffers[t]));
    EXPECT_STREQ(TeamInfo[t].name, TeamRowNames[t]);
  }
  // The delivery ring indexes of the record sit where saved slots expect them.
  TeamRecords[2].DeliveryRead = 0x01020304;
  TeamRecords[2].DeliveryWrite = 63;
  // Reads the record as raw bytes, low byte first: DeliveryRead fills offsets 132 to 135, so 0x04
  // comes first and 0x01 last, and DeliveryWrite begins at 136. Moving a field ahead of them would
  // shift these offsets.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&TeamRecords[2]);
  EXPECT_EQ(bytes[132], 0x04);
  EXPECT_EQ(bytes[135], 0x01);
  EXPECT_EQ(bytes[136], 63);
}

// What a new game should hold at one difficulty: whether flag entries 97 and 98 start as done, and
// every team's opening cash.
struct NewGameFlagsCase {
  int32_t difficulty;
  bool flag97, flag98;
  int32_t cash;
};

class NewGameFlags : public ::testing::TestWithParam<NewGameFlagsCase> {};

TEST_P(NewGameFlags, ClearedWithTheDifficultysExceptions) {
  const auto& c = GetParam();
  // Dirties every entry and the clock before the reset, so an entry the reset skips shows up as
  // neither 0 nor -1.
  std::memset(Flags, 0x7f, sizeof Flags);
  GameTime = 500;
  FreshGame(1, c.difficulty);
  for (int32_t i = 0; i < FlagCount; i++) {
    bool done = i == 17 || i == 95 || (i == 97 && c.flag97) || (i == 98 && c.flag98);
    // The research entries 81 and 92 are opened for every game at once.
    if (i == 81 || i == 92) done = true;
    EXPECT_EQ(Flags[i], done ? -1 : 0) << "entry " << i;
  }
  EXPECT_EQ(GameTime, 0);
  EXPECT_EQ(CondCheckCount, FlagFirstCondSlot);
  for (int32_t t = 0; t < TeamCount; t++) {
    const TeamData& d = TeamRecords[t];
    // The unary plus makes a temporary, so EXPECT_EQ binds its reference to a copy and not to the
    // field inside the record.
    EXPECT_EQ(+d.Cash, c.cash);
    EXPECT_EQ(+d.Loan, 0);
    EXPECT_EQ(+d.TaxDueDate, 1800);
    EXPECT_EQ(+d.TaxPerHouse, 50);
    EXPECT_EQ(+d.TaxPerMan, 15);
    EXPECT_EQ(+d.TaxPerAbode, 100);
    EXPECT_EQ(+d.TaxPerEstateArea, 5);
    EXPECT_EQ(+d.FreeBlockPurchases, 1);
    for (const auto& task : d.TeamCouncilTasks) {
      int32_t time;
      // Copies out the first four bytes of the task as its time, whatever type or alignment the
      // entry has.
      std::memcpy(&time, task, 4);
      EXPECT_EQ(time, -9999);
    }
  }
  EXPECT_EQ(ShownCash, c.cash);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, NewGameFlags,
                         ::testing::Values(NewGameFlagsCase{0, false, false, 300000},
                                           NewGameFlagsCase{1, true, false, 200000},
                                           NewGameFlagsCase{2, true, true, 100000}));

// A team's cash and loan before the next mission's reset, and the cash expected after it.
struct ChapterMoneyCase {
  int32_t cash, loan, wantCash;
};

class NextChapterMoney : public ::testing::TestWithParam<ChapterMoneyCase> {};

// Cash less loan must come to at least 60000: with 10000 in cash and a loan of 100000 the cash is
// raised to 160000, while 500000 against 150000 stays as it is. The loan itself does not change.
TEST_P(NextChapterMoney, KeepsMoneyAndTaxAndFloorsTheBalance) {
  const auto& c = GetParam();
  FreshGame(1, 1, 10);
  GameTime = 700;
  TeamData& d = TeamRecords[1];
  d.Cash = c.cash;
  d.Loan = c.loan;
  d.TaxPerHouse = 77;
  d.TaxDueDate = 2000;
  d.TaxOwed = 1234;
  d.TaxInterest = 56;
  // The house count and the cadets belong to the old map, so unlike the money and tax above they
  // must not carry over.
  d.HouseCount = 9;
  d.Cadets[2] = 99;
  LevelNo = 11;
  ResetGameVariables(0);
  EXPECT_EQ(+d.Cash, c.wantCash);
  EXPECT_EQ(+d.Loan, c.loan);
  EXPECT_EQ(+d.TaxPerHouse, 77);
  EXPECT_EQ(+d.TaxDueDate, 2000);
  EXPECT_EQ(+d.TaxOwed, 1234);
  EXPECT_EQ(+d.TaxInterest, 56);
  EXPECT_EQ(+d.HouseCount, 0);
  EXPECT_EQ(+d.Cadets[2], CadetTypes[2].start);
  EXPECT_EQ(+d.StartTime, 700);
  EXPECT_EQ(GameTime, 700);  // the clock runs on through the campaign
}

INSTANTIATE_TEST_SUITE_P(Balances, NextChapterMoney,
                         ::testing::Values(ChapterMoneyCase{10000, 100000, 160000}, ChapterMoneyCase{90000, 0, 90000},
                                           ChapterMoneyCase{60000, 0, 60000}, ChapterMoneyCase{59999, 0, 60000},
                                           ChapterMoneyCase{-5000, 0, 60000},
                                           ChapterMoneyCase{500000, 150000, 500000},
                                           // Cash - Loan beyond 32 bits either way, and a floor past the top.
                                           ChapterMoneyCase{INT32_MIN + 5, INT32_MAX - 5, INT32_MAX},
                                           ChapterMoneyCase{2000000000, -2000000000, 2000000000},
                                           ChapterMoneyCase{-2000000000, 2000000000, 2000060000}));

TEST(NextChapter, TheMissionsTeamMaskDecidesTheRivals) {
  // Chapter 1's first mission has slots 2 and 3; slot 4's team leaves, slot 3's joins.
  FreshGame(1, 1, 10, 0x1 << 4);
  // Only team 4 is a computer rival so far; the order set below maps each slot to the team of the
  // same number.
  ASSERT_TRUE(TeamInfo[4].Active);
  TeamOrder[2] = 2;
  TeamOrder[3] = 3;
  TeamOrder[4] = 4;
  TeamInfo[3].Computer = 0;  // whoever played it last: it joins as a computer team
  LevelNo = 11;
  ResetGameVariables(0);
  EXPECT_TRUE(TeamInfo[2].Active && TeamInfo[2].Computer);
  EXPECT_TRUE(TeamInfo[3].Active && TeamInfo[3].Computer);
  EXPECT_FALSE(TeamInfo[4].Active);
  EXPECT_TRUE(TeamInfo[1].Active && !TeamInfo[1].Computer);
  // Teams 1, 2 and 3; the council, team 0, is active too but is not listed.
  EXPECT_EQ(+TeamLists.ActiveTeams.Count, 3);
  EXPECT_EQ(+TeamLists.ComputerTeams.Count, 2);
  EXPECT_EQ(+TeamLists.ComputerTeams.Team[0], 2);
  EXPECT_EQ(+TeamLists.ComputerTeams.Team[1], 3);
  EXPECT_EQ(+TeamLists.HumanTeams.Count, 1);
  EXPECT_EQ(+TeamLists.HumanTeams.Team[0], 1);
}

// In both masks bit t stands for team t, so 0x1c means teams 2, 3 and 4.
struct LimitCase {
  uint32_t computers;  // computer teams among 2..4
  uint32_t humans;     // further human teams among 2..4
  int32_t base, world, team;
};

class KindLimits : public ::testing::TestWithParam<LimitCase> {};

// The world limit is the base plus one for each playing team after the first: base 2 with four
// teams gives 5. The team limit is the base plus the further humans, divided by the number of
// humans, rounded down and at least 1.
TEST_P(KindLimits, GrowWithTheTeamsAndAreSharedByTheHumans) {
  const auto& c = GetParam();
  // The table outlives the test, so its entry is put back at the end; the checks in between are
  // EXPECTs, which do not return early and skip that.
  int32_t saved = HouseKinds[7].teamlimit;
  HouseKinds[7].teamlimit = c.base;
  FreshGame(1, 1, 0, c.computers);
  for (int32_t t = 2; t < TeamCount; t++)
    if (c.humans & (1u << t)) TeamInfo[t].Active = 1, TeamInfo[t].Computer = 0;
  // FreshGame reset the game with one human, so the limits must be worked out again now that the
  // others have joined.
  ResetGameVariables(1);
  EXPECT_EQ(+TeamLists.KindLimitWorld[7], c.world);
  EXPECT_EQ(+TeamLists.KindLimitTeam[7], c.team);
  HouseKinds[7].teamlimit = saved;
}

INSTANTIATE_TEST_SUITE_P(
    Teams, KindLimits,
    ::testing::Values(LimitCase{0x1c, 0, 2, 5, 2},        // one human, three computers
                      LimitCase{0x18, 0x4, 2, 5, 1},      // two humans of four: (2 + 1) / 2
                      LimitCase{0, 0, 2, 2, 2},           // one human alone
                      LimitCase{0, 0x1c, 3, 6, 1},        // four humans: (3 + 3) / 4
                      LimitCase{0, 0x1c, 0, 3, 1},        // never below 1
                      LimitCase{0x4, 0x8, 4, 6, 2}));     // two humans, one computer: (4 + 1) / 2

TEST(InitTeamData, ComputerOrdinalsFollowTeamOrder) {
  FreshGame(1, 1, 0, 0x1c);
  for (int32_t t = 2; t <= 4; t++) {
    EXPECT_EQ(+TeamRecords[t].AIOrdinal, t - 2);
    const int32_t* pair = TeamRecords[t].AIMenTargets;
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair[0], 2);
    // Places 0 and 1 get 4 as the second target, place 2 gets 6.
    EXPECT_EQ(pair[1], t - 2 < 2 ? 4 : 6);
  }
  // A computer team set up again later keeps its place.
  InitTeamData(3);
  EXPECT_EQ(+TeamRecords[3].AIOrdinal, 1);
}

struct OrdinalCase {
  const char* name;
  uint32_t computers;  // computer teams at the start of the game
  int32_t arrives;     // the team that joins later as a computer team
  int32_t want;        // its place
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const OrdinalCase& c, std::ostream* os) { *os << c.name; }

class LateComputerTeam : public ::testing::TestWithParam<OrdinalCase> {};

// The place is the lowest free one, not the team's rank by number: with teams 2 and 4 holding 0
// and 1, team 3 gets 2, where its rank would give 1 and clash with team 4.
TEST_P(LateComputerTeam, TakesAPlaceNoOtherComputerTeamHolds) {
  const OrdinalCase& c = GetParam();
  FreshGame(1, 1, 0, c.computers);
  // The arriving team is set up, then made an active computer team.
  InitTeamData(c.arrives);
  TeamInfo[c.arrives].Active = 1;
  TeamInfo[c.arrives].Computer = 1;
  EXPECT_EQ(+TeamRecords[c.arrives].AIOrdinal, c.want);
  const int32_t* pair = TeamRecords[c.arrives].AIMenTargets;
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair[1], c.want < 2 ? 4 : 6);
  for (int32_t t = 2; t < TeamCount; t++)
    if (t != c.arrives && TeamInfo[t].Active && TeamInfo[t].Computer) {
      EXPECT_NE(+TeamRecords[t].AIOrdinal, c.want) << "team " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, LateComputerTeam,
    ::testing::Values(OrdinalCase{"below the one computer team", 0x8, 2, 1},
                      OrdinalCase{"above the one computer team", 0x8, 4, 1},
                      OrdinalCase{"the first computer team", 0, 3, 0},
                      OrdinalCase{"between two computer teams", 0x14, 3, 2},
                      OrdinalCase{"below two computer teams", 0x18, 2, 2}));

TEST(ResetGameVariables, ARestoredWorldKeepsWhatTheSlotGave) {
  FreshGame();
  // These values differ from a new game's, which at difficulty 1 would give 0 for the flag and the
  // clock and 200000 in cash.
  Flags[5] = 42;
  GameTime = 300;
  TeamRecords[1].Cash = 1234;
  TeamLists.KindCountWorld[3] = 4;
  CondCheckCount = 147;
  GameSpeed = 4;
  fGameRestored = 0;
  LoadFromSlot = 1;
  ResetGameVariables(1);
  LoadFromSlot = 0;
  EXPECT_EQ(fGameRestored, 1);
  EXPECT_EQ(Flags[5], 42);
  EXPECT_EQ(GameTime, 300);
  EXPECT_EQ(+TeamRecords[1].Cash, 1234);
  EXPECT_EQ(+TeamLists.KindCountWorld[3], 4);
  EXPECT_EQ(CondCheckCount, 147);
  EXPECT_EQ(GameSpeed, 1);  // the speed is normal again in every case
}

TEST(MakeTeamLists, ActiveTeamsInTeamOrderSplitByWhoPlaysThem) {
  // The mask 0x2 | 0x10 makes teams 1 and 4 computer teams beside the human team 3.
  FreshGame(3, 1, 0, 0x2 | 0x10);
  EXPECT_EQ(+TeamLists.ActiveTeams.Count, 3);
  EXPECT_EQ(+TeamLists.ActiveTeams.Team[0], 1);
  EXPECT_EQ(+TeamLists.ActiveTeams.Team[1], 3);
  EXPECT_EQ(+TeamLists.ActiveTeams.Team[2], 4);
  EXPECT_EQ(+TeamLists.HumanTeams.Count, 1);
  EXPECT_EQ(+TeamLists.HumanTeams.Team[0], 3);
  EXPECT_EQ(+TeamLists.ComputerTeams.Count, 2);
  TeamInfo[4].Active = 0;
  // The lists are built from TeamInfo only when this runs, so a change of Active needs a new call
  // before the counts follow.
  MakeTeamLists();
  EXPECT_EQ(+TeamLists.ActiveTeams.Count, 2);
  EXPECT_EQ(+TeamLists.ComputerTeams.Count, 1);
  EXPECT_EQ(+TeamLists.ComputerTeams.Team[0], 1);
}

}  // namespace
