// Men made at the player's headquarters through its screen's buttons on a
// mission's generated chapter map, the orders carried out by the game step:
// a worker is bought only while the cash is above his price, and a gangster
// or fixer takes workers who are inside the house, more for each gangster
// the gang already has, up to the type's limit.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "game/team_money.h"
#include "platform/game_constants.h"
#include "sim/char_types.h"
#include "ui/homebase.h"

namespace {

using campaign::Me;
using campaign::Mission;

// Workers bought through the screen until exactly n are inside the headquarters.
void WorkersAtHomeUpTo(Mission& m, int32_t n) {
  const int32_t lacking = n - Mission::WorkersAtHeadquarters();
  ASSERT_GE(lacking, 0);
  ASSERT_EQ(m.BuyWorkers(lacking), lacking);
  ASSERT_EQ(Mission::WorkersAtHeadquarters(), n);
}

// The workers the map starts with inside the headquarters sent out by a
// move order, so that those at home are the ones the test buys.
void SendWorkersOut(Mission& m) {
  HOUSE* hq = TeamRecords[Me].HQ;
  ASSERT_TRUE(hq);
  int32_t x, y;
  HouseDoorPosn(hq, &x, &y, 0);
  std::vector<uint16_t> order{cmdMove, 0xFFFF, 0, uint16_t(x), uint16_t(y + 48), 0};
  for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get())
    if (p->oppntype == ctWorker && p->sqf_inhouse && p->currSite.get() == hq) {
      order.push_back(uint16_t(p->id));
      order.push_back(uint16_t(OppnIndex(p)));
    }
  order.push_back(0);
  m.Queue(order);
  for (int32_t i = 0; i < 400 && Mission::WorkersAtHeadquarters() > 0; i++) m.Step();
  ASSERT_EQ(Mission::WorkersAtHeadquarters(), 0);
}

TEST(HeadquartersMen, TheScreenBuysWorkersOnlyWhileTheCashLastsAboveTheirPrice) {
  Mission m(1);
  TeamData& d = TeamRecords[Me];
  const int8_t& workers = d.PeopleCount[ctWorker];
  const struct {
    int32_t cash;
    bool bought;
  } cases[] = {{WorkerPurchaseCost, false}, {WorkerPurchaseCost + 1, true}, {0, false}, {50000, true}};
  for (const auto& c : cases) {
    d.Cash = c.cash;
    const int32_t had = workers, home = Mission::WorkersAtHeadquarters();
    m.ClickAtHeadquarters(pbBuyWorker, [&] { return workers != had; });
    EXPECT_EQ(workers - had, c.bought ? 1 : 0) << "cash " << c.cash;
    EXPECT_EQ(Mission::WorkersAtHeadquarters() - home, c.bought ? 1 : 0) << "he comes in at home; cash " << c.cash;
    if (c.bought) EXPECT_EQ(d.Cash, c.cash - WorkerPurchaseCost);
  }
}

TEST(HeadquartersMen, AGangsterTakesMoreWorkersAtHomeTheMoreTheGangHasUpToTheLimit) {
  Mission m(11);
  SendWorkersOut(m);
  TeamData& d = TeamRecords[Me];
  d.Cash = 1000000;
  const int8_t& gangsters = d.PeopleCount[ctGangster];
  const int32_t limit = CharTypeLimit(ctGangster, Me);
  ASSERT_GT(limit, 7);
  auto click = [&] {
    const int32_t had = gangsters;
    m.ClickAtHeadquarters(pbMakeGangster, [&] { return gangsters != had; });
  };
  // The workers the n-th gangster takes, the gang holding n before him.
  constexpr int32_t needed[] = {3, 4, 5, 6, 7, 7, 7, 7};
  while (gangsters < limit) {
    const int32_t had = gangsters, need = needed[std::min(had, 7)];
    SCOPED_TRACE(had);
    WorkersAtHomeUpTo(m, need - 1);
    click();
    EXPECT_EQ(gangsters, had) << "one worker short at home";
    EXPECT_EQ(Mission::WorkersAtHeadquarters(), need - 1);
    WorkersAtHomeUpTo(m, need);
    const int32_t cash = d.Cash;
    click();
    ASSERT_EQ(gangsters, had + 1);
    EXPECT_EQ(Mission::WorkersAtHeadquarters(), 0) << "the workers he took";
    EXPECT_EQ(d.Cash, cash) << "he costs only the workers";
  }
  WorkersAtHomeUpTo(m, 7);
  click();
  EXPECT_EQ(gangsters, limit) << "none past the limit";
  EXPECT_EQ(Mission::WorkersAtHeadquarters(), 7);
}

TEST(HeadquartersMen, AFixerTakesOneWorkerInTheFirstChapterAndTwoLater) {
  for (const auto& c : {std::pair{1, 1}, std::pair{11, 2}}) {
    Mission m(c.first);
    SendWorkersOut(m);
    TeamRecords[Me].Cash = 100000;
    const int8_t& fixers = TeamRecords[Me].PeopleCount[ctFixer];
    const int32_t had = fixers;
    WorkersAtHomeUpTo(m, c.second + 1);
    m.ClickAtHeadquarters(pbMakeFixer, [&] { return fixers != had; });
    EXPECT_EQ(fixers, had + 1) << "mission " << c.first;
    EXPECT_EQ(Mission::WorkersAtHeadquarters(), 1) << "mission " << c.first;
  }
}

}  // namespace
