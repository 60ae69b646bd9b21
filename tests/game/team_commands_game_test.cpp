// The team and house commands a player's screens queue, carried out by the
// real game step on a campaign map: what each moves of the team's money,
// counters, cadets and men.
#include <gtest/gtest.h>

#include <vector>

#include "campaign_fixture.h"
#include "game/house_values.h"
#include "game/team_money.h"
#include "game/game_state.h"
#include "world/hblk_list.h"
#include "world/fences_tenants.h"
#include "net/commands.h"
#include "platform/game_constants.h"
#include "sim/undes_acts.h"
#include "sim/undes_ids.h"
#include "ui/help_boxes.h"
#include "ui/mouse_pointer.h"
#include "world/team_data.h"

namespace {

using campaign::Me;
using campaign::BribeAtDoor;
using campaign::Mission;

int32_t Workers(int32_t team) { return campaign::CountOfType(team, ctWorker); }

// A bribe at the door takes more money up to 20000 and no more: at the cap
// the payment is refused and nothing is charged.
TEST(TeamCommands, ABribeTakesMoneyUpTo20000AndNoMore) {
  Mission m(9);
  m.Queue({cmdPayBribe, uint16_t(Me)});
  m.RunTicks(3);
  OPPN* bribe = BribeAtDoor(Me);
  ASSERT_TRUE(bribe);
  struct Case {
    int32_t held;
    bool taken;
  } cases[] = {{20000 - 1, true}, {20000, false}, {25000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    bribe->taskcount = c.held;
    TeamRecords[Me].Cash = 100000;
    m.Queue({cmdPayBribe, uint16_t(Me)});
    m.RunTicks(3);
    ASSERT_EQ(BribeAtDoor(Me), bribe);
    EXPECT_EQ(TeamRecords[Me].Cash, c.taken ? 100000 - BribeAmount : 100000);
    EXPECT_EQ(bribe->taskcount, c.taken ? c.held + BribeAmount : c.held);
  }
}

// An upgrade the player's team cannot pay for is refused with a word beside
// the pointer; one it can pay for starts without it.
TEST(TeamCommands, AnUpgradeTheTeamCannotPayForSaysSoBesideThePointer) {
  Mission m(9);
  HOUSE* h = m.BuildOne(HK_DINER1);
  ASSERT_TRUE(h);
  for (int32_t d = 0; d < 20 && h->STATE != HS_COMPLETE; d++) m.RunDays(1);
  ASSERT_EQ(h->STATE, HS_COMPLETE);
  MousePointerObject pointer{};  // the player's pointer, over the map
  pointer.x = 300, pointer.y = 200;
  MousePointer = &pointer;
  for (bool afford : {false, true}) {
    SCOPED_TRACE(afford ? "paid for" : "too dear");
    TeamRecords[Me].Cash = afford ? 1000000 : 0;
    HelpSlots[1] = HelpSlot{};
    m.Queue({cmdUpgrade, uint16_t(HouseIndex(h)), uint16_t(h->id)});
    m.RunTicks(3);
    EXPECT_EQ(HelpSlots[1].given != nullptr, !afford);
    EXPECT_EQ(h->STATE == HS_UPGRADING, afford);
  }
  MousePointer = nullptr;
}

// Selling a house pays its value to its owner and counts it as sold, or as
// sold after a take-over when it was taken from another team.
TEST(TeamCommands, ASoldHousePaysItsValueAndCountsWhereItCameFrom) {
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "taken over" : "built");
    Mission m(9);
    HOUSE* h = m.BuildOne(HK_DINER1);
    ASSERT_TRUE(h);
    if (taken) h->FLAGS2 |= 0x100;
    TeamData& d = TeamRecords[Me];
    const int32_t value = HouseValue(h), cash = d.Cash, sold = d.HousesSold, marked = d.HousesSoldMarked;
    ASSERT_GT(value, 0);
    m.Queue({cmdSellHouse, uint16_t(HouseIndex(h)), uint16_t(h->id)});
    m.RunTicks(3);
    EXPECT_EQ(d.Cash - cash, value);
    EXPECT_EQ(d.HousesSold - sold, taken ? 0 : 1);
    EXPECT_EQ(d.HousesSoldMarked - marked, taken ? 1 : 0);
    EXPECT_NE(h->SoldTime, 0) << "marked for removal";
  }
}

// The headquarters' trades of men: a bought Worker is charged; two tenant
// levels become a Worker, the largest level first each time; a Worker
// becomes a tenant level, and only the spare Workers there are go.
TEST(TeamCommands, TheHeadquartersTradesMenForCadetsAndMoney) {
  Mission m(9);
  TeamData& d = TeamRecords[Me];
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    int32_t cadetsBefore[5], cadetsAfter[5];
    int32_t workersGained, charged;
  } cases[] = {
      {"buy a worker", {cmdBuyWorker, uint16_t(Me)}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 1, WorkerPurchaseCost},
      {"two tenants to a worker", {cmdTenant2Worker, uint16_t(Me)}, {1, 3, 3, 0, 2}, {1, 2, 2, 0, 2}, 1, 0},
      {"the first of equal levels first", {cmdTenant2Worker, uint16_t(Me)}, {2, 2, 2, 0, 0}, {1, 1, 2, 0, 0}, 1, 0},
      {"one level twice", {cmdTenant2Worker, uint16_t(Me)}, {0, 0, 0, 0, 4}, {0, 0, 0, 0, 2}, 1, 0},
      {"no tenants: a worker all the same", {cmdTenant2Worker, uint16_t(Me)}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 1, 0},
      {"a worker to a tenant", {cmdWorker2Tenant, uint16_t(Me), 1}, {0, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t i = 0; i < 5; i++) d.Cadets[i] = c.cadetsBefore[i];
    d.Cash = 100000;
    const int32_t workers = Workers(Me);
    m.Queue(c.words);
    m.RunTicks(3);
    for (int32_t i = 0; i < 5; i++) EXPECT_EQ(d.Cadets[i], c.cadetsAfter[i]) << "level " << i + 1;
    EXPECT_EQ(Workers(Me) - workers, c.workersGained);
    EXPECT_EQ(100000 - d.Cash, c.charged);
  }
  // More Workers asked for than are spare: only the spare ones go.
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if (o->id && o->oppntype == ctWorker && o->teamno == Me) KillOppn(o);
  m.RunTicks(1);
  ASSERT_EQ(Workers(Me), 0);
  d.Cadets[0] = 0;
  m.Queue({cmdWorker2Tenant, uint16_t(Me), 3});
  m.RunTicks(3);
  EXPECT_EQ(d.Cadets[0], 1) << "the level is added all the same";
  EXPECT_EQ(Workers(Me), 0);
}

// An undesirable sent from its abode counts once in the team's statistics
// sample and once against the act's uses at the abode.
TEST(TeamCommands, SendingAnUndesirableCountsTheActOnceInEachCounter) {
  Mission m(9);
  HOUSE* abode = m.BuildOne(HK_HOODS);
  ASSERT_TRUE(abode);
  const int32_t kind = HouseKinds[abode->kind].undestype;
  ASSERT_GE(kind, 0);
  const int32_t act = UndesTypes[kind].acts[1];
  int32_t& sample = TeamRecords[Me].Stats[0][4];
  const int32_t before = sample;
  const uint8_t used0 = abode->ActsOrdered[0], used1 = abode->ActsOrdered[1];
  m.Queue({cmdCommandUndes, uint16_t(HouseIndex(abode)), uint16_t(abode->id), uint16_t(act)});
  m.RunTicks(3);
  EXPECT_EQ(sample - before, 1);
  EXPECT_EQ(abode->ActsOrdered[1] - used1, 1);
  EXPECT_EQ(abode->ActsOrdered[0], used0);
  EXPECT_TRUE(abode->tenantOppn) << "the undesirable out";
}


// A tenant bought for a house walks there from the headquarters while the
// team has fewer tenants about than its limit; at the limit the tenant is at
// home in the house at once and nobody walks.
TEST(TeamCommands, ABoughtTenantWalksInUnlessTheTeamHasItsFillOfTenantsAbout) {
  for (bool atLimit : {false, true}) {
    SCOPED_TRACE(atLimit ? "at the limit" : "below the limit");
    Mission m(9);
    HOUSE* h = m.BuildOne(HK_DINER1);
    ASSERT_TRUE(h);
    if (h->FLAGS & HF_LOWCLASS) RemoveTenant(h, nullptr, 0);
    TeamData& d = TeamRecords[Me];
    d.Cadets[0] = 1;
    const int32_t limit = CharTypeCost(ctTenantM, Me);
    ASSERT_GT(limit, 0);
    d.PeopleCount[4] = int8_t(atLimit ? limit : 0);
    m.Queue({cmdBuyTenant, uint16_t(HouseIndex(h)), uint16_t(h->id), 0, 1, 1});
    m.RunTicks(3);
    ASSERT_NE(h->FLAGS & HF_LOWCLASS, 0u) << "let";
    EXPECT_EQ((h->FLAGS2 & 0x4000000) != 0, atLimit) << "at home";
    const OPPN* t = h->tenantOppn.get();
    EXPECT_EQ(t == nullptr, atLimit) << "a tenant on the way";
    if (t) EXPECT_EQ(t->destSite.get(), h);
  }
}


// A team put out of the game loses its holdings: its men go, its houses are
// left to be taken off the map, its blocks go back to the council, and it
// counts as out; the other teams keep theirs.
TEST(TeamCommands, ATeamPutOutLosesItsMenHousesAndBlocks) {
  Mission m(9);
  const int32_t rival = m.Slot(3);
  auto men = [](int32_t team) {
    int32_t n = 0;
    for (OPPN* o = OppnList->nextchar; o && o->nextchar; o = o->nextchar) n += o->teamno == team && o->htk > 0;
    return n;
  };
  auto blocks = [](int32_t team) {
    int32_t n = 0;
    for (int32_t b = 0; b < HBlkCount; b++) n += HBlkList[b].Owner == team;
    return n;
  };
  ASSERT_GT(men(rival), 0);
  ASSERT_GT(blocks(rival), 0);
  const int32_t mine = men(Me), myBlocks = blocks(Me);
  std::vector<HOUSE*> houses;
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
    if (h->team == rival && h->STATE < HS_DESTROYED) houses.push_back(h);
  KillTeamHoldings(rival);
  EXPECT_EQ(men(rival), 0);
  EXPECT_EQ(blocks(rival), 0);
  EXPECT_NE(TeamRecords[rival].Status & 0x1, 0u) << "out of the game";
  const int32_t left = int32_t(houses.size());
  for (HOUSE* h : houses) {
    EXPECT_LE(h->SoldTime, GameTime - SellTimeToRemove) << "due to be taken off the map";
    EXPECT_EQ(h->FLAGS & 0x80, 0u) << "no tenant left";
  }
  EXPECT_GT(left, 0);
  EXPECT_EQ(men(Me), mine);
  EXPECT_EQ(blocks(Me), myBlocks);
}

}  // namespace
