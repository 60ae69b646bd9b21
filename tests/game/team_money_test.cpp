/*
 * Checks the books kept for each team: cash and yearly spending, limits of men, cadet levels,
 * counters of people and houses, research entries, upgrade needs, gadget stock and built area.
 * Each test goes through FreshGame, writes the global records it needs by hand, calls the game
 * function and reads the same records back. Messages to the player are read from a ServiceCalls
 * object made before the calls that post them. The tables and switches are globals shared by the
 * tests, so a test that changes CharTypes, HouseKinds, CadetTypes or the bank rate saves the old
 * values and puts them back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/council_events.h"

#include "game/mission_tables.h"
#include "game/team_money.h"
#include "game_fixture.h"
#include "media/sound_ids.h"
#include "platform/game_constants.h"
#include "service_calls.h"
#include "sim/char_types.h"
#include "sim/product_ids.h"
#include "ui/screen_state.h"
#include "world/house.h"
#include "world/house_blocks.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/resource_ids.h"

namespace {

// One payment with the state before it and the state it must leave. A negative amount is income,
// and a category below 0 is a payment that appears in no spending entry.
struct MoneyCase {
  const char* name;
  bool charge;  // ChargeMoney, else SpendMoney
  int32_t team, cash, amount, category;
  uint32_t cheat;
  // 1 when paid, 0 when refused, and the cheat bit itself when a refusal is covered by the cheat.
  // Rows that charge put 0 here and it is not compared.
  uint32_t result;    // SpendMoney's result
  int32_t cashAfter;  // the team's cash afterwards
  // For SpendBuilding this includes the 100 the test puts there first, so paying 5000 gives 5100
  // and a refusal leaves 100. It is not looked at when the category is -1.
  int32_t booked;     // the category's entry of the current year afterwards
  // Expected only in rows of team 1, the player's team here. A payment of 0 sets it too, a refusal
  // does not.
  bool shown;         // the shown cash must be drawn again
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure instead of
// the bytes of the struct.
void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.name; }

class Money : public ::testing::TestWithParam<MoneyCase> {};

// Runs one row: known entries are put in the team's record, one call is made, then the cash, the
// booked entry, the rest of the spending and the redraw mark are compared.
TEST_P(Money, PaysOrRefusesAndBooksTheCategory) {
  const MoneyCase& c = GetParam();
  FreshGame(1);
  TeamData& d = TeamRecords[c.team];
  d.Cash = c.cash;
  // The two unequal entries are markers: the 100 shows that a booking adds to the entry instead of
  // replacing it, the 50 that the next row is left alone.
  d.Spending[0][SpendBuilding] = 100;
  d.Spending[1][SpendBuilding] = 50;
  CheatMask = c.cheat;
  // Cleared first, so that a mark found afterwards was set by this payment.
  CashShownDirty = 0;
  if (c.charge)
    ChargeMoney(c.amount, c.team, c.category);
  else
    EXPECT_EQ(SpendMoney(c.amount, c.team, c.category), c.result);
  // The unary plus gives the macro a promoted value instead of a reference to the record's field,
  // here and in the checks below.
  EXPECT_EQ(+d.Cash, c.cashAfter);
  if (c.category >= 0) EXPECT_EQ(+d.Spending[0][c.category], c.booked);
  // Only the current year's row is booked, and no other category.
  EXPECT_EQ(+d.Spending[1][SpendBuilding], 50);
  int32_t total = 0;
  for (int32_t k = 0; k < SpendCategoryCount; k++) total += d.Spending[0][k];
  // The sum over the row catches a booking in a wrong category. For SpendBuilding the starting 100
  // is already inside booked, so only the rise is added: 100 + (5100 - 100) = 5100. For a 300
  // payment on tools it is 100 + 300 = 400.
  EXPECT_EQ(total, 100 + (c.category >= 0 && c.category != SpendBuilding ? c.booked : 0) +
                       (c.category == SpendBuilding ? c.booked - 100 : 0));
  EXPECT_EQ(CashShownDirty != 0, c.shown);
  // The mask is a global, so the row's cheat bits must not stay on for the code that runs next.
  CheatMask = 0;
}

// The rows sit on the edges of the refusal rule: SpendMoney refuses a positive amount above the
// cash (5001 of 5000, or 1 of -10) but lets 0 and income through even when the cash is negative.
// ChargeMoney has no refusal, so 8000 taken from 5000 leaves -3000, with or without the cheat bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Money,
    ::testing::Values(
        MoneyCase{"exact cash is paid and leaves 0", false, 1, 5000, 5000, SpendBuilding, 0, 1, 0, 5100, true},
        MoneyCase{"one more than the cash is refused", false, 1, 5000, 5001, SpendBuilding, 0, 0, 5000, 100, false},
        MoneyCase{"refused with the cheat bit: reported as paid, nothing taken", false, 1, 5000, 5001, SpendBuilding,
                  CheatFreeSpending, CheatFreeSpending, 5000, 100, false},
        MoneyCase{"other cheat bits do not pay", false, 1, 5000, 5001, SpendTools, 0x1000, 0, 5000, 0, false},
        MoneyCase{"the cheat bit changes nothing for an affordable payment", false, 1, 5000, 300, SpendTools,
                  CheatFreeSpending, 1, 4700, 300, true},
        MoneyCase{"a negative amount is income, booked negative", false, 1, 0, -2500, SpendRent, 0, 1, 2500, -2500,
                  true},
        MoneyCase{"income with negative cash", false, 1, -9000, -1000, SpendHouseSales, 0, 1, -8000, -1000, true},
        MoneyCase{"cash already negative refuses every payment", false, 1, -10, 1, SpendRepairs, 0, 0, -10, 0,
                  false},
        MoneyCase{"a payment of 0 is always made", false, 1, -10, 0, SpendRepairs, 0, 1, -10, 0, true},
        MoneyCase{"category -1 books nothing", false, 1, 5000, 1000, SpendNone, 0, 1, 4000, 0, true},
        MoneyCase{"another team's money does not touch the shown cash", false, 3, 5000, 1000, SpendBribes, 0, 1,
                  4000, 1000, false},
        MoneyCase{"another team's refusal", false, 3, 500, 1000, SpendBribes, CheatFreeSpending, CheatFreeSpending,
                  500, 0, false},
        MoneyCase{"charge takes more than the cash", true, 1, 5000, 8000, SpendTax, 0, 0, -3000, 8000, true},
        MoneyCase{"charge ignores the cheat bit", true, 1, 5000, 8000, SpendPolice, CheatFreeSpending, 0, -3000, 8000,
                  true},
        MoneyCase{"charge of a negative amount is income", true, 2, 0, -700, SpendBlockShare, 0, 0, 700, -700, false},
        MoneyCase{"charge with category -1", true, 1, 100, 50, SpendNone, 0, 0, 50, 0, true},
        MoneyCase{"charge into the last category", true, 1, 100, 50, SpendBribes, 0, 0, 50, 50, true},
        MoneyCase{"charge into loan interest", true, 4, 100, 50, SpendLoanInterest, 0, 0, 50, 50, false}));

// Each category gets two amounts of its own, 10 + k spent and 1000 * (k + 1) charged, so entries
// that were swapped or shared would not match. For k = 2 the entry must be 12 + 3000 = 3012.
TEST(Money, EveryCategoryBooksItsOwnEntry) {
  FreshGame(1);
  TeamData& d = TeamRecords[1];
  d.Cash = 1000000;
  for (int32_t k = 0; k < SpendCategoryCount; k++) {
    // The cash must cover this at every step, or the payment is refused and the test stops here.
    ASSERT_EQ(SpendMoney(10 + k, 1, k), 1u);
    ChargeMoney(1000 * (k + 1), 1, k);
  }
  int32_t spent = 0;
  for (int32_t k = 0; k < SpendCategoryCount; k++) {
    EXPECT_EQ(+d.Spending[0][k], 10 + k + 1000 * (k + 1)) << k;
    spent += d.Spending[0][k];
  }
  // What left the cash must equal what the entries hold together, whichever of the two functions
  // moved it.
  EXPECT_EQ(+d.Cash, 1000000 - spent);
}

// Cash and the spending entries stop at the 32-bit limits instead of wrapping.
TEST(Money, CashAndSpendingStopAtThe32BitLimits) {
  constexpr int32_t Max = INT32_MAX, Min = INT32_MIN;
  // Cash and the entry are limited separately. With Max - 5 already booked, a payment of 1000
  // lifts the entry by 5 to Max, yet the full 1000 leaves the cash. Taking Min from a cash of 5
  // would give 5 + 2147483648, which no int32_t holds, so the cash stops at Max. The last row
  // lands exactly on both limits without being cut.
  struct {
    const char* name;
    bool charge;
    int32_t cash, spent, amount;
    uint32_t result;
    int32_t cashAfter, spentAfter;
  } cases[] = {
      {"income on top of the most cash", false, Max - 10, 0, -100, 1, Max, -100},
      {"the most income of all", true, 5, 0, Min, 0, Max, Min},
      {"income booked below the least entry", true, 0, Min + 50, -100, 0, 100, Min},
      {"a charge below the least cash", true, Min + 10, 0, 100, 0, Min, 100},
      {"the biggest charge on debts", true, -2, 7, Max, 0, Min, Max},
      {"spending booked above the most entry", false, Max, Max - 5, 1000, 1, Max - 1000, Max},
      {"just inside both limits", true, Min + 100, Max - 100, 100, 0, Min, Max},
  };
  for (const auto& c : cases) {
    // A fresh game for each row, so that no cash or entry is carried over from the row before.
    FreshGame(1);
    TeamData& d = TeamRecords[2];
    d.Cash = c.cash;
    d.Spending[0][SpendTax] = c.spent;
    if (c.charge)
      ChargeMoney(c.amount, 2, SpendTax);
    else
      EXPECT_EQ(SpendMoney(c.amount, 2, SpendTax), c.result) << c.name;
    EXPECT_EQ(+d.Cash, c.cashAfter) << c.name;
    EXPECT_EQ(+d.Spending[0][SpendTax], c.spentAfter) << c.name;
    EXPECT_EQ(GetTeamCash(2), c.cashAfter) << c.name;
  }
}

TEST(Money, WealthFactorScalesForRichTeams) {
  FreshGame(1);
  // Below 200000 the value comes back unchanged, negative cash included. From there the factor
  // rises at full hundred thousands: 299999 still gives 1500 for 1000, and 300000 gives 2203. The
  // value may be 0 or negative, and -100 becomes -150.
  struct {
    int32_t cash, value, want;
  } cases[] = {{199999, 1000, 1000}, {200000, 1000, 1500}, {299999, 1000, 1500}, {300000, 1000, 2203},
               {-50000, 1000, 1000}, {200000, 0, 0},       {200000, -100, -150}};
  for (auto c : cases) {
    TeamRecords[2].Cash = c.cash;
    EXPECT_EQ(WealthFactor(c.value, 2), c.want) << c.cash;
  }
  // The factor stops growing after 16 steps, at 1.7 million.
  TeamRecords[2].Cash = 1700000;
  // Counting 200000 as the first step, 1700000 is the sixteenth. The smaller result at 1600000
  // shows that the last step still counts, and two billion must give no more than 1700000 does.
  int32_t top = WealthFactor(1000, 2);
  TeamRecords[2].Cash = 1600000;
  EXPECT_LT(WealthFactor(1000, 2), top);
  TeamRecords[2].Cash = 2000000000;
  EXPECT_EQ(WealthFactor(1000, 2), top);
}

TEST(Money, LoanInterestIsSignedPerTenThousand) {
  FreshGame(1);
  int32_t saved = BankInterestRatePC100;
  // The rate is in hundredths of a percent, so 250 is 2.5 percent and 150000 * 250 / 10000 = 3750.
  // For the negative loans, -39 gives -0.975, cut to 0, and -41 gives -1.025, cut to -1.
  BankInterestRatePC100 = 250;
  TeamRecords[1].Loan = 150000;
  EXPECT_EQ(LoanInterest(1), 3750);
  TeamRecords[1].Loan = -39;
  EXPECT_EQ(LoanInterest(1), 0);  // truncated towards zero
  TeamRecords[1].Loan = -41;
  EXPECT_EQ(LoanInterest(1), -1);
  BankInterestRatePC100 = saved;
}

// Fills in a house record and does no counting. Tests that look at the counters hand the house on
// to AddHouseToHBlk or AddHouseToTeam themselves; the others use it as it is, for example as a
// team's headquarters.
HOUSE* MakeHouse(int32_t team, int32_t kind, uint32_t flags = 0, int32_t state = 0) {
  HOUSE* h = AllocHouse();
  h->team = team;
  h->kind = kind;
  h->FLAGS = flags;
  if (flags & HF_COMPLETE) h->FLAGS2 |= HF2_COMPLETE;  // as a completion marks it
  h->STATE = state;
  return h;
}

TEST(TeamLimits, HeadquartersKindRaisesTheWorkerLimit) {
  FreshGame(1);
  // The limits of the shared table are replaced by 20 and 6 so that the expected numbers do not
  // hang on the game's own balance, and are put back at the end.
  int32_t saved[2] = {CharTypes[ctWorker].limit, CharTypes[ctFixer].limit};
  CharTypes[ctWorker].limit = 20;
  CharTypes[ctFixer].limit = 6;
  EXPECT_EQ(CharTypeLimit(0, 1), 20);  // no headquarters
  // Each headquarters kind after the first adds 5 to the limit of type 0, giving 20, 25 and 30,
  // while the limit of type 1 stays at 6.
  for (auto [kind, workers] : {std::pair{HK_HOMEBASE1, 20}, {HK_HOMEBASE2, 25}, {HK_HOMEBASE3, 30}}) {
    TeamRecords[1].HQ = MakeHouse(1, kind);
    EXPECT_EQ(CharTypeLimit(0, 1), workers) << kind;
    EXPECT_EQ(CharTypeLimit(1, 1), 6) << kind;
  }
  // Types outside the range have a limit of 0, below it as well as above.
  EXPECT_EQ(CharTypeLimit(-1, 1), 0);
  EXPECT_EQ(CharTypeLimit(28, 1), 0);
  CharTypes[ctWorker].limit = saved[0];
  CharTypes[ctFixer].limit = saved[1];
}

TEST(TeamLimits, MenNeededAtHeadquarters) {
  FreshGame(1);
  // The fixer rows turn on the level and not on the men there are: 1 at level 0, 2 at level 11.
  // The gangster rows fit have + 3 with a ceiling of 7 and a negative count taken as 0: 3 gives 6,
  // 9 gives 7, -5 gives 3.
  struct {
    int32_t level, type, have;
    uint32_t want;
  } cases[] = {{0, ctFixer, 0, 1},    {11, ctFixer, 0, 2},   {11, ctFixer, 9, 2},  {0, ctGangster, 0, 3},
               {0, ctGangster, 3, 6}, {0, ctGangster, 9, 7}, {20, ctGangster, 4, 7}, {0, ctTenantM, 5, 1},
               {0, ctWorker, 3, 2},   {0, ctTenantF, 0, 2},  {0, ctGangster, -5, 3}, {0, ctBrazier, 0, 2}};
  for (auto c : cases) {
    LevelNo = c.level;
    // Written straight into the counter of the type. FreshGame ran once for the whole table, so
    // the counts of earlier rows stay in place for the other types.
    TeamRecords[1].PeopleCount[c.type] = int8_t(c.have);
    EXPECT_EQ(MenNeededAtHQ(c.type, 1), c.want) << c.level << " " << c.type << " " << c.have;
  }
  LevelNo = 0;
}

// Gives cadet types 1 and 5 known steps and maximums, so that the levels in the tests can be
// worked out by hand: type 1 goes by 2 up to 10, type 5 by 5 up to 20. CadetTypes is a global
// table; GoogleTest runs TearDown even after a failed ASSERT has ended the test body, so the old
// entries come back in that case too.
class Cadets : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CadetTypes[1];
    saved5_ = CadetTypes[5];
    CadetTypes[1].start = 0;
    CadetTypes[1].step = 2;
    CadetTypes[1].max = 10;
    CadetTypes[5].start = 0;
    CadetTypes[5].step = 5;
    CadetTypes[5].max = 20;
    FreshGame(1);
  }
  void TearDown() override {
    CadetTypes[1] = saved_;
    CadetTypes[5] = saved5_;
  }
  CadetType saved_, saved5_;
};

// A message as AddCadet posts it: kind 9 from the council, at no place
// unless x and y are given, its data word the cadet type.
void ExpectCadetMessage(const PostedMessage& p, int32_t team, int32_t text, int32_t sound, int32_t type,
                        int32_t x = 0, int32_t y = 0) {
  EXPECT_EQ(p.msg.kind, 9u);
  EXPECT_EQ(p.msg.sender, 0);
  EXPECT_EQ(p.msg.recipient, team);
  EXPECT_EQ(p.msg.x, x);
  EXPECT_EQ(p.msg.y, y);
  EXPECT_EQ(p.msg.text, text);
  EXPECT_EQ(p.msg.sound, sound);
  EXPECT_EQ(p.msg.picture, 0);
  EXPECT_EQ(p.msg.arg, type);
  EXPECT_EQ(p.delay, 0);
}

// Seven calls from level 0: five of them reach 10, and the last two find the level at the maximum,
// leave it there and post a message each. The three lists keep the state after each call, so a
// message posted one call early or late would show.
TEST_F(Cadets, LevelsRiseByTheStepAndStopAtTheMaximum) {
  TeamData& d = TeamRecords[1];
  std::vector<int32_t> levels, warned;
  std::vector<size_t> posted;
  ServiceCalls calls;
  for (int i = 0; i < 7; i++) {
    AddCadet(1, 1, nullptr);
    levels.push_back(d.Cadets[1]);
    warned.push_back(Flags[FlagCadetWarned + 1]);
    posted.push_back(calls.messages.size());
  }
  EXPECT_EQ(levels, (std::vector<int32_t>{2, 4, 6, 8, 10, 10, 10}));
  EXPECT_EQ(Flags[18], -1);  // tenant level 2 reached
  // Max 10, step 2: the level never equals 9, so the warning never fires;
  // level 7 (max - 3) would clear it.
  EXPECT_EQ(warned, (std::vector<int32_t>(7, 0)));
  // Each step past the maximum tells the team its tenants are trained (330), at no place.
  EXPECT_EQ(posted, (std::vector<size_t>{0, 0, 0, 0, 0, 1, 2}));
  for (const PostedMessage& p : calls.messages) ExpectCadetMessage(p, 1, 330, SND_TENTO5, 1);

  // With the character given, the message is placed at its home's corner
  // cell, x negated so that going there marks it.
  HOUSE* head = AllocHouse();
  // The home is put between two blank houses. A walk that starts at pHouseList->next and ends at
  // the house without a next, as the team command tests make it, visits just the houses in
  // between.
  HOUSE* home = AllocHouse();
  HOUSE* tail = AllocHouse();
  head->next = home;
  home->next = tail;
  pHouseList = head;
  home->team = 1;
  home->cornerx = 17;
  home->cornery = 23;
  OPPN* tenant = AllocOppn();
  // The home is tied to the tenant by the id in OccupantId; no pointer between the two is set
  // here.
  home->OccupantId = tenant->id;
  // Forgets the two messages of the loop. The level is still 10, so the next call is again one
  // past the maximum and posts at once.
  calls.messages.clear();
  AddCadet(1, 1, tenant);
  ASSERT_EQ(calls.messages.size(), 1u);
  ExpectCadetMessage(calls.messages[0], 1, 330, SND_TENTO5, 1, -17, 23);
  // Takes the test's own houses out of the global list, so that nothing run later walks them.
  pHouseList = nullptr;
}

TEST_F(Cadets, WarnedOneBelowTheMaximumAndClearedThreeBelow) {
  // With a step of 1 the level does stop at 9. Eight calls bring it to 8 in silence, and the ninth
  // makes it 9, one below the maximum of 10.
  CadetTypes[1].step = 1;
  TeamData& d = TeamRecords[1];
  ServiceCalls calls;
  for (int i = 0; i < 8; i++) AddCadet(1, 1, nullptr);
  EXPECT_TRUE(calls.messages.empty());
  AddCadet(1, 1, nullptr);
  EXPECT_EQ(+d.Cadets[1], 9);
  EXPECT_EQ(Flags[FlagCadetWarned + 1], 1);
  // One below the maximum: the player is warned once (329, the INFO sound).
  ASSERT_EQ(calls.messages.size(), 1u);
  ExpectCadetMessage(calls.messages[0], MyTeam, 329, SND_INFO, 1);
  // Set back so that the next call arrives at 9 a second time, now with the warned mark already 1.
  d.Cadets[1] = 8;
  AddCadet(1, 1, nullptr);
  EXPECT_EQ(calls.messages.size(), 1u) << "not warned twice";
  // The call makes this 7, which is 10 - 3, and that takes the mark away.
  d.Cadets[1] = 6;
  AddCadet(1, 1, nullptr);
  EXPECT_EQ(Flags[FlagCadetWarned + 1], 0);
  // Another team's cadets leave the player's marks alone and warn nobody.
  Flags[FlagCadetWarned + 1] = 0;
  // The other team also goes from 8 to 9, the very step that warned the player above.
  TeamRecords[2].Cadets[1] = 8;
  AddCadet(2, 1, nullptr);
  EXPECT_EQ(Flags[FlagCadetWarned + 1], 0);
  EXPECT_EQ(+TeamRecords[2].Cadets[1], 9);
  EXPECT_EQ(calls.messages.size(), 1u);
  // A type that is no tenant's is never told about.
  CadetTypes[5].step = 1;
  // From 18 with a step of 1 the three calls pass 19, one below the maximum, then 20, then a try
  // beyond it. Both kinds of message would be due here for a tenant's type.
  d.Cadets[5] = 18;
  AddCadet(1, 5, nullptr);
  AddCadet(1, 5, nullptr);
  AddCadet(1, 5, nullptr);
  EXPECT_EQ(+d.Cadets[5], 20);
  EXPECT_EQ(calls.messages.size(), 1u);
}

TEST_F(Cadets, WorkersMaximumGrowsWithTheHeadquarters) {
  TeamData& d = TeamRecords[1];
  d.HQ = MakeHouse(1, HK_HOMEBASE3);
  // Eight steps of 5 would make 40; the third headquarters kind raises the maximum from 20 to 30,
  // and the level stops there.
  for (int i = 0; i < 8; i++) AddCadet(1, 5, nullptr);
  EXPECT_EQ(+d.Cadets[5], 30);
  // With the smaller headquarters the maximum is 20 again, and the next call brings the level of
  // 30 down to it instead of leaving it above.
  d.HQ = MakeHouse(1, HK_HOMEBASE1);
  AddCadet(1, 5, nullptr);
  EXPECT_EQ(+d.Cadets[5], 20);
}

// Related types share one counter: cousins and female tenants count with ctTenantM, the children
// with ctChild1. The tally must therefore go through PeopleSlot as well, or it would spread over
// slots that the game leaves at 0.
TEST(PeopleCounters, SlotsAndExactCountsAcrossCreateAndKill) {
  FreshGame(1);
  EXPECT_EQ(PeopleSlot(ctWorker), ctWorker);
  EXPECT_EQ(PeopleSlot(ctCousin), ctTenantM);
  EXPECT_EQ(PeopleSlot(ctTenantF), ctTenantM);
  EXPECT_EQ(PeopleSlot(ctChild1), ctChild1);
  EXPECT_EQ(PeopleSlot(ctChild3), ctChild1);
  EXPECT_EQ(PeopleSlot(ctBruto), ctBruto);
  // A random run of creations, kills and changes of team, against a tally.
  int32_t tally[5][CharTypeCount] = {};
  std::vector<std::pair<int32_t, int32_t>> alive;  // team, type
  // A fixed seed gives the same run each time, so a failure can be repeated.
  RndSeed = 99;
  for (int i = 0; i < 2000; i++) {
    // 0 creates, 1 kills and 2 changes the team. With nobody alive any draw creates, since there
    // is no one to pick.
    uint32_t what = Random(3);
    if (what == 0 || alive.empty()) {
      int32_t team = int32_t(Random(5)), type = int32_t(Random(ctDummy));
      CountPerson(team, type, +1);
      tally[team][PeopleSlot(type)]++;
      alive.push_back({team, type});
    } else {
      size_t k = Random(uint32_t(alive.size()));
      auto [team, type] = alive[k];
      CountPerson(team, type, -1);
      tally[team][PeopleSlot(type)]--;
      // A change of team is a removal from the old team followed by a creation in the new one. The
      // person stays in the list under the new team, so a later kill is taken from the right
      // counter.
      if (what == 2) {  // changes team rather than dying
        int32_t to = int32_t(Random(5));
        CountPerson(to, type, +1);
        tally[to][PeopleSlot(type)]++;
        alive[k].first = to;
      } else {
        alive.erase(alive.begin() + long(k));
      }
    }
  }
  // The tally is cut to int8_t as well, to match the width of the game's counter.
  for (int32_t t = 0; t < 5; t++)
    for (int32_t s = 0; s < CharTypeCount; s++) EXPECT_EQ(+TeamRecords[t].PeopleCount[s], int8_t(tally[t][s])) << t << " " << s;
  // Free objects and bad teams count nowhere.
  CountPerson(1, ctDummy, 1);
  CountPerson(5, ctWorker, 1);
  CountPerson(-1, ctWorker, 1);
  EXPECT_EQ(+TeamRecords[1].PeopleCount[ctDummy], 0);
}

// Runs a random mix of creations, completions, hand-overs and removals, then works out each
// counter afresh from the houses that are left. Any step that counted a house twice, or forgot to,
// leaves a difference at the end.
TEST(HouseCounters, ExactAcrossCreateCompleteHandOverAndDestroy) {
  FreshGame(1, 1, 0, 0x1c);
  ResetHouseList();
  int32_t saved[HK_COUNT][2];
  for (int32_t k = 0; k < HK_COUNT; k++) {
    saved[k][0] = HouseKinds[k].kflags;
    saved[k][1] = HouseKinds[k].deffence;
    // A made-up pattern for the run: 0x2 marks every third kind as a business and 0x10 the kinds
    // from HK_HOODS to HK_SABOTR as abodes. The recount below reads the same bits, so a kind may
    // carry both and count in both.
    HouseKinds[k].kflags = (k % 3 == 0 ? 0x2 : 0) | (k >= HK_HOODS && k <= HK_SABOTR ? 0x10 : 0);
    HouseKinds[k].deffence = -1;
  }
  std::vector<HOUSE*> houses;
  RndSeed = 7;
  for (int i = 0; i < 800; i++) {
    uint32_t what = Random(4);
    if (what == 0 || houses.empty()) {
      // No more than 300 houses stand at once; a creation drawn beyond that is skipped.
      if (houses.size() >= 300) continue;
      HOUSE* h = MakeHouse(int32_t(1 + Random(4)), int32_t(Random(HK_BUILDING)));
      AddHouseToHBlk(h);  // the world's creation
      houses.push_back(h);
    } else if (what == 1) {
      HOUSE* h = houses[Random(uint32_t(houses.size()))];
      // 0x4000 marks a finished house, and a house is completed once only.
      if (!(h->FLAGS & 0x4000)) CompleteHouse(h);
    } else if (what == 2) {
      TransferHouseGadgets(houses[Random(uint32_t(houses.size()))], int32_t(1 + Random(4)));
    } else {
      size_t k = Random(uint32_t(houses.size()));
      // The house is taken off the counters while its record still tells its team, kind and state,
      // and only then given back.
      CountHouseRemoved(houses[k]);
      FreeHouseBuffer(houses[k]);
      houses.erase(houses.begin() + long(k));
    }
  }
  for (int32_t t = 1; t < TeamCount; t++) {
    const TeamData& d = TeamRecords[t];
    // held takes in every house of the team; complete, count, abodes and businesses only the
    // finished ones. An unfinished abode thus appears in KindHeld and HousesBuilding and nowhere
    // else.
    int32_t held[49] = {}, complete[49] = {}, building = 0, count = 0, abodes = 0, businesses = 0;
    for (HOUSE* h : houses) {
      if (h->team != t) continue;
      held[h->kind]++;
      if (h->FLAGS & 0x4000) {
        complete[h->kind]++;
        count++;
        abodes += (HouseKinds[h->kind].kflags & 0x10) != 0;
        businesses += (HouseKinds[h->kind].kflags & 0x2) != 0;
      } else {
        building++;
      }
    }
    for (int32_t k = 0; k < 49; k++) {
      EXPECT_EQ(+d.KindHeld[k], held[k]) << t << " " << k;
      EXPECT_EQ(+d.KindComplete[k], complete[k]) << t << " " << k;
    }
    EXPECT_EQ(+d.HousesBuilding, building) << t;
    EXPECT_EQ(+d.HouseCount, count) << t;
    EXPECT_EQ(+d.AbodeCount, abodes) << t;
    EXPECT_EQ(+d.BusinessCount, businesses) << t;
  }
  // The world's count goes by kind alone, over all teams and both finished and unfinished houses.
  // The same loop puts the changed table entries back.
  for (int32_t k = 0; k < 49; k++) {
    int32_t n = 0;
    for (HOUSE* h : houses) n += h->kind == k;
    EXPECT_EQ(+TeamLists.KindCountWorld[k], n) << k;
    HouseKinds[k].kflags = saved[k][0];
    HouseKinds[k].deffence = saved[k][1];
  }
}

TEST(HouseCounters, FirstCompletionsMarkFlagsAndResources) {
  FreshGame(1);
  // Each of these kinds, completed by the player's team, sets a flag of its own to 1. The houses
  // go through creation and completion as in the game.
  for (auto [kind, flag] :
       {std::pair{HK_CEMENT, 3}, {HK_BRICK, 4}, {HK_GADGET, 6}, {HK_POLICE, 7}, {HK_HOODS, 16}, {HK_SABOTR, 15}}) {
    HOUSE* h = MakeHouse(1, kind);
    AddHouseToHBlk(h);
    CompleteHouse(h);
    EXPECT_EQ(Flags[flag], 1) << kind;
  }
  EXPECT_EQ(+TeamRecords[1].HasResourceHouse[RES_BRICK], 1);
  EXPECT_EQ(+TeamRecords[1].HasResourceHouse[RES_CEMENT], 1);
  EXPECT_EQ(+TeamRecords[1].HasResourceHouse[RES_STEEL], 0) << "no steel works yet";
  // A done mark is never set back, and other teams mark nothing.
  Flags[5] = -1;
  // Made finished and added directly, without CompleteHouse. The steel works must still be noted
  // as the team's resource even though its flag, already -1, stays as it is.
  HOUSE* h = MakeHouse(1, HK_STEEL, 0x4000, 3);
  AddHouseToTeam(h);
  EXPECT_EQ(Flags[5], -1);
  EXPECT_EQ(+TeamRecords[1].HasResourceHouse[RES_STEEL], 1);
  Flags[8] = 0;
  AddHouseToTeam(MakeHouse(2, HK_PRISON, 0x4000, 3));
  EXPECT_EQ(Flags[8], 0);
  EXPECT_EQ(+TeamRecords[2].HasResourceHouse[RES_STEEL], 0);
}

// The material works are no abodes: they count, and are taxed, as houses only.
TEST(HouseCounters, MaterialWorksAreHousesButNoAbodes) {
  FreshGame(1);
  const int32_t t = 2;
  struct Case {
    int32_t kind;
    int32_t abodes, businesses;
  };
  const Case cases[] = {{HK_CEMENT, 0, 0}, {HK_BRICK, 0, 0}, {HK_STEEL, 0, 0},    {HK_HOODS, 1, 0},
                        {HK_PRIEST, 1, 0}, {HK_SABOTR, 1, 0}, {HK_DINER1, 0, 1}, {HK_HOSPITAL, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(HouseKinds[c.kind].name);
    TeamData& d = TeamRecords[t];
    // Zeroed so that the counters show the one house of this row.
    d.AbodeCount = d.BusinessCount = d.HouseCount = 0;
    HOUSE* h = MakeHouse(t, c.kind, 0x4000, 3);
    AddHouseToTeam(h);
    EXPECT_EQ(+d.HouseCount, 1);
    EXPECT_EQ(+d.AbodeCount, c.abodes);
    EXPECT_EQ(+d.BusinessCount, c.businesses);
    // The yearly tax: houses and abodes only, nothing else owed.
    d.TaxPerHouse = 10, d.TaxPerMan = 0, d.TaxPerAbode = 1000, d.TaxPerEstateArea = 0;
    d.TaxOwed = 0;
    // The due date is 0 and the clock is moved to 360, so this call finds the tax due. One house
    // owes 10 and an abode 1000 more: 1010 for HK_HOODS, but 10 for HK_CEMENT.
    d.TaxDueDate = 0;
    d.Cash = 1000;
    GameTime = 360;
    Chk_TaxPolice();
    EXPECT_EQ(d.TaxOwed, 10 + 1000 * c.abodes);
    CountHouseRemoved(h);
    FreeHouseBuffer(h);
  }
}

// On the program's own kind table: the level flags and the business flag
// pick the first-level businesses of a group, whatever the estate agent's
// purchase mask of the kind.
TEST(HouseCounters, OwningEveryFirstLevelBusinessOfAGroup) {
  FreshGame(1);
  // Group 1: knocking shops and quacks; their first levels complete it.
  AddHouseToTeam(MakeHouse(2, HK_KNOCK1, 0x4000, 3));
  AddHouseToTeam(MakeHouse(2, HK_KNOCK2, 0x4000, 3));
  // The mark of a team and group is Flags[55 + 5 * team + group], here 55 + 10 + 1 = 66. Both
  // levels of one business leave it at 0, because the group's other business is not owned yet. The
  // checks after it look at the neighbours 61 and 65, which a wrong index would hit.
  EXPECT_EQ(Flags[55 + 5 * 2 + 1], 0);
  AddHouseToTeam(MakeHouse(2, HK_QUACK1, 0x4000, 3));
  EXPECT_EQ(Flags[55 + 5 * 2 + 1], -1);
  EXPECT_EQ(Flags[55 + 5 * 1 + 1], 0);
  EXPECT_EQ(Flags[55 + 5 * 2 + 0], 0);
  // Group 0 on another team: a diner and a booze house of the first level.
  AddHouseToTeam(MakeHouse(3, HK_DINER1, 0x4000, 3));
  AddHouseToTeam(MakeHouse(3, HK_BOOZE2, 0x4000, 3));
  EXPECT_EQ(Flags[55 + 5 * 3 + 0], 0) << "a second level is not the first";
  AddHouseToTeam(MakeHouse(3, HK_BOOZE1, 0x4000, 3));
  EXPECT_EQ(Flags[55 + 5 * 3 + 0], -1);
  // The group belongs to the business at whatever level, so third-level kinds have one too. Houses
  // that are no business give -1.
  EXPECT_EQ(BusinessGroup(HK_DINER1), 0);
  EXPECT_EQ(BusinessGroup(HK_QUACK3), 1);
  EXPECT_EQ(BusinessGroup(HK_HORSE3), 4);
  EXPECT_EQ(BusinessGroup(HK_GADGET), -1);
  EXPECT_EQ(BusinessGroup(HK_STEEL), -1);
}

TEST(HouseCounters, BraziersAreEarnedAtTheThresholds) {
  FreshGame(1, 1, 0, 0x4);
  ServiceCalls calls;
  // The brazier messages: kind 0 the first time (253), a help message (0x200,
  // 254) afterwards; both from the council to the player, the FANFAR sound, delay 40.
  auto expectBrazierMessage = [&](size_t i, uint32_t kind, int32_t text) {
    // A failed ASSERT leaves the lambda before the missing message is read; the test itself goes
    // on.
    ASSERT_GT(calls.messages.size(), i);
    const PostedMessage& p = calls.messages[i];
    EXPECT_EQ(p.msg.kind, kind);
    EXPECT_EQ(p.msg.sender, 0);
    EXPECT_EQ(p.msg.recipient, 1);
    EXPECT_EQ(p.msg.x, 0);
    EXPECT_EQ(p.msg.y, 0);
    EXPECT_EQ(p.msg.text, text);
    EXPECT_EQ(p.msg.sound, SND_FANFAR);
    EXPECT_EQ(p.msg.picture, 0);
    EXPECT_EQ(p.delay, 40);
  };
  // Set by hand to just below the threshold; each AddHouseToTeam of a finished house adds one.
  TeamRecords[1].HouseCount = 5;
  AddHouseToTeam(MakeHouse(1, HK_DINER1, 0x4000, 3));  // 6 houses: below the first threshold of 7
  EXPECT_EQ(Flags[100], 0);
  EXPECT_TRUE(calls.messages.empty());
  AddHouseToTeam(MakeHouse(1, HK_DINER1, 0x4000, 3));  // 7
  EXPECT_EQ(Flags[100], -1);
  ASSERT_EQ(calls.messages.size(), 1u);
  expectBrazierMessage(0, 0, 253);
  AddHouseToTeam(MakeHouse(1, HK_DINER1, 0x4000, 3));  // 8: earned again, told as a help message
  ASSERT_EQ(calls.messages.size(), 2u);
  expectBrazierMessage(1, 0x200, 254);
  // A computer team earns by its own list and posts nothing to the player.
  Flags[100] = 0;
  // The next house makes this 11, well past the 7 that earned the player a brazier, while the
  // flag, put back to 0, must stay there.
  TeamRecords[2].HouseCount = 10;
  AddHouseToTeam(MakeHouse(2, HK_DINER1, 0x4000, 3));
  EXPECT_EQ(Flags[100], 0);
  // In the demo nothing is told either.
  fDemo = 1;
  AddHouseToTeam(MakeHouse(1, HK_DINER1, 0x4000, 3));
  EXPECT_EQ(Flags[100], 0);
  fDemo = 0;
  EXPECT_EQ(calls.messages.size(), 2u);
}

TEST(ResearchMenus, EntriesOpenByWhatThePlayerCompleted) {
  FreshGame(2, 1, 0);
  TeamData& d = TeamRecords[2];
  // entry is an index into Flags. ever lists the kinds that must have been completed at some time,
  // now the kinds with the number that must stand complete at present, and net says whether the
  // row is a network game.
  struct {
    int32_t entry;
    std::vector<int32_t> ever;
    std::vector<std::pair<int32_t, int32_t>> now;
    bool net;
  } cases[] = {
      {82, {HK_BOOZE1, HK_DINER1}, {}, false},
      {83, {HK_BOOZE2, HK_DINER2, HK_KNOCK1, HK_QUACK1}, {}, false},
      {84, {HK_KNOCK2, HK_QUACK2, HK_UNDER1, HK_HOTEL1}, {}, false},
      {85, {HK_UNDER2, HK_HOTEL2, HK_FILMS1, HK_PAPER1}, {}, false},
      {86, {HK_HOODS}, {}, false},
      {86, {HK_BOOZE1}, {}, true},
      {87, {HK_PRIEST}, {}, false},
      {87, {}, {{HK_HOODS, 2}}, true},
      {91, {}, {{HK_NUTTER, 2}}, true},
      {93, {HK_CEMENT}, {}, false},
      {94, {HK_BRICK}, {}, false},
  };
  for (const auto& c : cases) {
    // The three arrays are cleared for each row, since an entry opened by one row would hide a
    // missing need in the next.
    std::memset(Flags, 0, sizeof Flags);
    std::memset(d.KindCompletedEver, 0, sizeof d.KindCompletedEver);
    std::memset(d.KindComplete, 0, sizeof d.KindComplete);
    fNetworkGame = c.net;
    // All but one of the needs: the entry stays closed.
    for (size_t i = 0; i + 1 < c.ever.size(); i++) d.KindCompletedEver[c.ever[i]] = 1;
    for (auto [k, n] : c.now) d.KindComplete[k] = uint8_t(n - 1);
    SetResearchMenus();
    // A row with a single past completion and nothing standing is only checked for opening.
    if (c.ever.size() > 1 || !c.now.empty()) EXPECT_EQ(Flags[c.entry], 0) << c.entry;
    for (int32_t k : c.ever) d.KindCompletedEver[k] = 1;
    for (auto [k, n] : c.now) d.KindComplete[k] = uint8_t(n);
    SetResearchMenus();
    EXPECT_EQ(Flags[c.entry], -1) << c.entry;
    // Entries 81 and 92 are open in every row, whatever was completed. Entry 99 stays shut here
    // and opens when the level is set to 2 at the end.
    EXPECT_EQ(Flags[81], -1);
    EXPECT_EQ(Flags[92], -1);
    EXPECT_EQ(Flags[99], 0);
  }
  fNetworkGame = 0;
  // A network game does not open the level-2 abode entry by a single abode.
  std::memset(Flags, 0, sizeof Flags);
  std::memset(d.KindComplete, 0, sizeof d.KindComplete);
  // fNetworkGame is 0 by now: the two complete houses of HK_HOODS that open entry 87 in a network
  // game do not open it outside one.
  d.KindComplete[HK_HOODS] = 2;
  SetResearchMenus();
  EXPECT_EQ(Flags[87], 0);
  LevelNo = 2;
  SetResearchMenus();
  EXPECT_EQ(Flags[99], -1);
  LevelNo = 0;
}

// The answer is 1 when the house can be upgraded, -1 when a need is not met, and 0 when the kind
// or the state rules it out. One house is used throughout, so gadgets given earlier still count
// later, and each step changes the one thing it is about.
TEST(Upgrades, NeedsOfTheKind) {
  FreshGame(1);
  HOUSE* h = MakeHouse(1, HK_QUACK2, 0x4000, 3);
  h->GadgetCondition[PROD_TELEPHONE] = h->GadgetCondition[PROD_BED] = h->GadgetCondition[PROD_GENERATOR] = 100;
  // The upper four bits count the installed lights and the lower four the pending ones. One light
  // is too few for this kind and two are enough.
  h->ObjectBytes[PROD_LIGHT] = 0x10;  // one light installed
  EXPECT_EQ(CanUpgradeHouse(h), -1);
  CheatMask = CheatFreeUpgrades;
  EXPECT_EQ(CanUpgradeHouse(h), 1);
  CheatMask = 0;
  h->ObjectBytes[PROD_LIGHT] = 0x23;  // two installed, three pending
  EXPECT_EQ(CanUpgradeHouse(h), 1);
  // A gadget with condition 0 counts as missing, though one at 50 is enough for the apple trees
  // below.
  h->GadgetCondition[PROD_BED] = 0;
  EXPECT_EQ(CanUpgradeHouse(h), -1);
  h->GadgetCondition[PROD_BED] = 100;
  h->STATE = 2;
  EXPECT_EQ(CanUpgradeHouse(h), 0);
  h->STATE = 3;

  // The undertaker needs a death in the house besides the telephone.
  h->kind = HK_UNDER1;
  // The telephone is still at 100 from above, so the death is the one need left open.
  EXPECT_EQ(CanUpgradeHouse(h), -1);
  h->DeathCounts[5] = 1;
  EXPECT_EQ(CanUpgradeHouse(h), 1);

  // Apple trees count by the placed-object type of the first of them.
  h->kind = HK_DINER2;
  h->GadgetCondition[PROD_CURTAIN] = 100;
  EXPECT_EQ(CanUpgradeHouse(h), -1);
  h->GadgetCondition[PROD_APPLETREE1] = 50;
  EXPECT_EQ(CanUpgradeHouse(h), 1);

  // Kinds without an upgrade, and the headquarters by the team's balance.
  for (int32_t k : {HK_CEMENT, HK_DINER3, HK_BOOZE3, HK_HORSE3, HK_GADGET, HK_HOMEBASE3, HK_TOWNHALL, HK_BUILDING}) {
    // The house keeps all its gadgets, so the 0 comes from the kind and not from a missing need.
    h->kind = k;
    EXPECT_EQ(CanUpgradeHouse(h), 0) << k;
  }
  h->kind = HK_HOMEBASE1;
  // The balance is cash less loan. The first kind needs 200000: a loan of 50001 leaves 199999 and
  // fails, 50000 is just enough. The second kind finds that same 200000 too little and is content
  // with 300000.
  TeamRecords[1].Cash = 250000;
  TeamRecords[1].Loan = 50001;
  EXPECT_EQ(CanUpgradeHouse(h), -1);
  TeamRecords[1].Loan = 50000;
  EXPECT_EQ(CanUpgradeHouse(h), 1);
  h->kind = HK_HOMEBASE2;
  EXPECT_EQ(CanUpgradeHouse(h), -1);
  TeamRecords[1].Cash = 350000;
  EXPECT_EQ(CanUpgradeHouse(h), 1);
  EXPECT_EQ(CanUpgradeHouse(nullptr), 0);

  // A headquarters whose team is no team is never upgraded: the sixth record
  // (the player's kept copy) and anything beyond are not read as a team's.
  TeamRecords[5].Cash = 900000;
  // The 900000 in the sixth record would pass the balance check, so the 0 for team 5 shows that
  // the team was turned down by its number.
  for (int32_t team : {5, -1, 6, 1000000}) {
    h->team = team;
    EXPECT_EQ(CanUpgradeHouse(h), 0) << team;
  }
}

TEST(TeamStock, MadeLessOrderedAndWhatTheFactorysPersonCarries) {
  FreshGame(1);
  TeamData& d = TeamRecords[1];
  // The stock is what was made less what was ordered and may fall below 0: 5 - 7 = -2. The 3
  // carried by the factory's person then bring it to 1.
  d.ProductMade[PROD_COMPUTER] = 5;
  d.ProductOrdered[PROD_COMPUTER] = 7;
  EXPECT_EQ(TeamGadgetStock(PROD_COMPUTER, 1), -2);
  // A small house list: head, a factory of another team, the team's factory, tail.
  HOUSE* head = AllocHouse();
  HOUSE* other = MakeHouse(2, HK_GADGET, 0x4000, 3);
  HOUSE* factory = MakeHouse(1, HK_GADGET, 0x4000, 3);
  HOUSE* tail = AllocHouse();
  head->next = other;
  other->next = factory;
  factory->next = tail;
  pHouseList = head;
  OPPN* carrier = AllocOppn();
  carrier->objcarried = PROD_COMPUTER;
  carrier->numcarried = 3;
  factory->tenantOppn = carrier;
  EXPECT_EQ(TeamGadgetStock(PROD_COMPUTER, 1), 1);
  // Goods of another product in the same hands add nothing to this one.
  carrier->objcarried = PROD_CURTAIN;
  EXPECT_EQ(TeamGadgetStock(PROD_COMPUTER, 1), -2);
  EXPECT_EQ(TeamGadgetStock(PROD_COUNT, 1), 0);
  pHouseList = nullptr;
}

// A house covers one cell more than its size on each side: 4 by 3 gives 5 * 4 = 20 cells and 9 by
// 5 gives 10 * 6 = 60. Team 1 thus has 80 cells built on 100 + 300 of land, which is 20 percent;
// its second block adds land but no house.
TEST(TeamStock, BuiltPercentOfTheTeamsBlocks) {
  FreshGame(1);
  HBlk* blocks = ArenaNew<HBlk>(3, "test blocks");
  blocks[0].Owner = 1;
  blocks[0].Area = 100;
  blocks[1].Owner = 2;
  blocks[1].Area = 100;
  blocks[2].Owner = 1;
  blocks[2].Area = 300;
  HOUSE* a = MakeHouse(1, HK_DINER1);
  HOUSE* b = MakeHouse(1, HK_DINER2);
  a->sizex = 4;
  a->sizey = 3;  // 20 cells
  b->sizex = 9;
  b->sizey = 5;  // 60 cells
  // The houses of a block form a ring that leads back to the first one, and a house alone in its
  // block points to itself.
  a->ringnext = b;
  b->ringnext = a;
  blocks[0].pFirstHouse = a;
  HOUSE* c = MakeHouse(2, HK_DINER1);
  c->sizex = c->sizey = 9;
  c->ringnext = c;
  blocks[1].pFirstHouse = c;
  HBlkList = blocks;
  HBlkCount = 3;
  EXPECT_EQ(TeamBuiltPercent(1), 20);  // 80 of 400
  EXPECT_EQ(TeamBuiltPercent(2), 100);
  EXPECT_EQ(TeamBuiltPercent(3), 0);   // owns nothing
  // Blocks that are owned but have no area must give 0 and not a division by zero.
  blocks[0].Area = blocks[2].Area = 0;
  EXPECT_EQ(TeamBuiltPercent(1), 0);
  HBlkList = nullptr;
  HBlkCount = 0;
}

}  // namespace
