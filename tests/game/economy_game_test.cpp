// A running game on a generated map: the commands the estate agent, the radar
// and the house screens queue buy a block, build, let, repair and sell, and
// the real game step lets the days go by.
#include <gtest/gtest.h>

#include "support/chapter_game.h"

#include <cstdio>
#include <vector>

#include "game/game_state.h"
#include "game/computer_teams.h"
#include "game/house_values.h"
#include "game/team_money.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "sim/char_types.h"
#include "sim/tool_types.h"
#include "support/walker_world.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"

namespace {

constexpr int32_t Me = 1;
constexpr int32_t LetKind = 3;  // a small letting house, 2 x 2

class EconomyGame : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayWalkerMap(11);
  }

  // The screens' way into the game: words queued and sent.
  void Queue(std::vector<uint16_t> words) {
    for (uint16_t w : words) AddCommandWord(w);
    SendCommands();
  }
  void RunDays(int32_t days) {
    int32_t end = GameTime + days;
    for (int32_t i = 0; GameTime < end; i++) {
      ASSERT_LT(i, days * 400) << "the days stopped at " << GameTime;
      GameTick();
    }
  }
  // Ticks until the commands queued so far have run.
  void Settle() {
    for (int32_t i = 0; i < 12; i++) GameTick();
  }
  // Spending so far: the closed years' totals and the current year (the year
  // closes on day 0 as well).
  int32_t Spent(int32_t category) const {
    return TeamRecords[Me].SpendingTotals[category] + TeamRecords[Me].Spending[0][category];
  }

  void QueuePlaceHouse(const HousePlot& p) {
    const int32_t* f = &p.kind;
    std::vector<uint16_t> w{cmdPlaceHouse, uint16_t(Me)};
    for (int32_t i = 0; i < 16; i++) w.push_back(uint16_t(f[i]));
    Queue(w);
  }
  HOUSE* HouseAtCorner(int32_t x, int32_t y) const {
    for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
      if (h->farx == x && h->fary == y && h->STATE < HS_DESTROYED) return h;
    return nullptr;
  }
  uint16_t Idx(const HOUSE* h) const { return uint16_t(HouseIndex(h)); }
};

TEST_F(EconomyGame, ABlockIsBoughtAHouseBuiltLetRepairedAndItsRentCollected) {
  const int32_t block = 0;
  HBlk& b = HBlkList[block];
  ASSERT_LT(b.Owner, 0);
  const int32_t cash0 = TeamRecords[Me].Cash;

  // The radar buys the block.
  Queue({cmdWorldRadarBuy, uint16_t(Me), uint16_t(block)});
  Settle();
  ASSERT_EQ(b.Owner, Me);
  EXPECT_EQ(Spent(SpendBlocks), b.Price);
  EXPECT_EQ(TeamRecords[Me].Cash, cash0 - b.Price);

  // The estate agent places a building site on it.
  HousePlot plot = CornerPlot(LetKind, block);
  const int32_t price = HousePrice(&plot, Me);
  EXPECT_EQ(price, HouseKinds[LetKind].baseprice);
  QueuePlaceHouse(plot);
  Settle();
  HOUSE* h = HouseAtCorner(plot.farx, plot.fary);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->team, Me);
  EXPECT_LT(h->STATE, HS_COMPLETE);
  EXPECT_EQ(Spent(SpendBuilding), price);
  EXPECT_EQ(TeamRecords[Me].Cash, cash0 - b.Price - price);

  // A worker on the site (as a work order puts it there) with the materials in stock.
  for (int32_t m = 0; m < 3; m++) TeamRecords[Me].ResourceStock[m] = 100;
  std::vector<OPPN*> crew;
  for (int32_t i = 0; i < 4; i++) {
    OPPN* w = CreateChar(Me, ctWorker, h->doorx * 16 + 8, h->doory * 16 + 8);
    ASSERT_TRUE(w);
    w->experience = 100;
    crew.push_back(w);
  }
  int32_t days = 0, done = 0;
  while (!(h->FLAGS & HF_COMPLETE) && days < 120) {
    for (OPPN* w : crew) w->currSite = h;
    RunDays(1);
    days++;
    EXPECT_GE(h->WorkDone, done) << "the work only grows";
    done = h->WorkDone;
  }
  ASSERT_TRUE(h->FLAGS & HF_COMPLETE) << "work done " << h->WorkDone << " after " << days << " days";
  for (OPPN* w : crew) KillOppn(w);

  // A new house keeps its strength for a while; left standing it starts to decay.
  for (int32_t d = 0; d < 360 && h->HTK == h->maxhtk; d++) RunDays(1);
  ASSERT_LT(h->HTK, h->maxhtk) << "a house decays with age";

  // The house screen lets it.
  const int32_t cls = 0;
  Queue({cmdBuyTenant, Idx(h), uint16_t(h->id), uint16_t(cls), 3, 4});
  Settle();
  ASSERT_EQ(h->tenantclass, cls);
  EXPECT_EQ(h->forename, 3);
  EXPECT_EQ(h->surname, 4);
  const int32_t rent = h->rent;
  ASSERT_GT(rent, 0);
  EXPECT_EQ(rent, CalcHouseIncome(h, -1, nullptr, nullptr));

  // Thirty days: the rent comes in once and the house decays.
  const int32_t letAt = h->changetime, income0 = Spent(SpendRent);
  const int32_t htkLet = h->HTK;
  RunDays(31);
  EXPECT_GT(GameTime - letAt, 30);
  EXPECT_EQ(h->RentTakings, rent);
  EXPECT_EQ(Spent(SpendRent), income0 - rent);
  EXPECT_LT(h->HTK, htkLet) << "a house decays day by day";
  int32_t booked = 0;
  for (int32_t c = 0; c < SpendCategoryCount; c++) booked += Spent(c);
  EXPECT_EQ(TeamRecords[Me].Cash, cash0 - booked) << "every change of cash is booked";

  // The repair screen mends it at the table's price.
  const int32_t damage = h->maxhtk - h->HTK, fences0 = Spent(SpendFences);
  Queue({cmdRepairFence, 0, Idx(h), uint16_t(h->id)});
  Settle();
  EXPECT_GE(h->HTK, h->maxhtk - h->AgeDecayToday) << "repaired to the top, then at most a day's decay";
  EXPECT_EQ(h->LastRepair, GameTime);
  EXPECT_EQ(h->RepairCount, 1);
  EXPECT_EQ(Spent(SpendFences) - fences0, damage / StrengthPerDollar);
}

}  // namespace

namespace {

// The bribes the house screen sets: a let house that pays none draws the
// police's interest month by month until they raid it within a few years; one
// that pays what its quality asks keeps the police away.
TEST_F(EconomyGame, ALetHouseWithoutBribesIsRaidedWithinAFewYears) {
  struct Case {
    const char* name;
    bool bribed;
  } cases[] = {{"no bribe", false}, {"the bribe its quality asks", true}};
  const int32_t aiOff = fAIOff;
  fAIOff = 1;  // the house stays the player's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    HOUSE* h = BuildCompleteHouse(LetKind, 0, Me);
    ASSERT_TRUE(h);
    Queue({cmdBuyTenant, Idx(h), uint16_t(h->id), 0, 3, 4});
    Settle();
    ASSERT_NE(h->FLAGS & HF_LOWCLASS, 0u) << "let";
    const int32_t level = c.bribed ? HouseQualityLevel(h) : 0;
    Queue({cmdSetBribe, Idx(h), uint16_t(h->id), uint16_t(level)});
    Settle();
    ASSERT_EQ(h->BribeLevel, level);
    int32_t days = 0, interest = 0;
    bool raided = false;
    for (; days < 4 * 360 && !raided; days++) {
      RunDays(1);
      raided = (h->FLAGS2 & HF2_RAIDING) != 0;
      if (!raided) {
        EXPECT_GE(h->PoliceInterest, interest) << "the interest only grows, day " << days;
        interest = h->PoliceInterest;
      }
      h->HTK = h->maxhtk;  // kept standing by its repairs
    }
    EXPECT_EQ(raided, !c.bribed) << "after " << days << " days, police interest " << interest;
    if (!c.bribed) EXPECT_GT(days, 360) << "not in the first year";
    EXPECT_EQ(h->team, Me);
  }
  fAIOff = aiOff;
}

}  // namespace
