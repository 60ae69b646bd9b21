#include <gtest/gtest.h>

#include <climits>

#include <ostream>

#include "game_fixture.h"
#include "hand_world.h"
#include "platform/game_constants.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/intelligence.h"
#include "sim/product_ids.h"
#include "sim/sat_cases.h"
#include "sim/undes_acts.h"
#include "support/fatal_catch.h"
#include "ui/text_ids.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_ids.h"
#include "world/team_info.h"

namespace {

// A character of the type standing on the house's plot.
OPPN* Arrive(int32_t team, int32_t type, HOUSE* h, HOUSE* home) {
  OPPN* p = CreateChar(team, type, h->cornerx * 16, h->cornery * 16 + 20);
  p->currSite = h;
  p->owner = home;
  if (team >= 0 && team < TeamCount) h->OutsideCount[team]++;
  return p;
}

bool Killed(const OPPN* p) { return p->main_prg == PrgId::KillBuffer_prg; }

class EnterHouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshGame(1);
    GameTime = 500;
  }
  void TearDown() override { pHouseList = nullptr; }
};

// Who arrives where, and what it does to the character and the house.
TEST_F(EnterHouseTest, ArrivalByTypeAndHome) {
  struct Case {
    const char* name;
    int32_t type;
    bool atHome;
    uint32_t flags;
    int32_t result;
    uint32_t flagsAfter;  // bits the house must have afterwards
  } cases[] = {
      {"a Worker in another house stays inside", ctWorker, false, 0, 1, 0},
      {"a Gangster at home stays inside", ctGangster, true, 0, 1, 0},
      {"a child at home is gone", ctChild1, true, 0, 0, 0},
      {"a child without a home is gone at its headquarters", ctChild2, false, HF_HQ, 0, 0},
      {"a child without a home visits another house", ctChild2, false, 0, 1, 0},
      {"an undesirable without a home carries out its act", ctBruto, false, 0, 1, 0},
      {"an undesirable coming home is gone", ctBruto, true, 0, 0, 0},
      {"a delivery coming home is gone", ctDelivery, true, 0, 0, 0},
      {"a cockroach infests the house", ctCockroach, false, 0, 0, HF_INFESTED},
      {"a tenant without a home is gone at its headquarters", ctTenantM2, false, HF_HQ, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HOUSE* h = MakeHouse(2, HK_DINER1);
    h->FLAGS |= c.flags;
    TeamRecords[2].HQ = (c.flags & HF_HQ) ? h : nullptr;
    OPPN* p = Arrive(2, c.type, h, nullptr);
    if (c.atHome) p->owner = h;
    EXPECT_EQ(EnterHouse(p, 0), c.result);
    EXPECT_EQ(h->FLAGS & c.flagsAfter, c.flagsAfter);
    if (c.result == 0) {
      EXPECT_TRUE(Killed(p));
    } else {
      EXPECT_FALSE(Killed(p));
      EXPECT_EQ(p->sqf_inhouse, 1);
      EXPECT_EQ(h->teampresent[2], 1);
      EXPECT_EQ(h->OutsideCount[2], 0);
      if (c.type < 6) { EXPECT_EQ(h->InsideCount[c.type], 1); }
      if (c.type < 4) { EXPECT_EQ(p->xpos >> 4, h->cornerx) << "placed inside the building"; }
    }
  }
}

TEST_F(EnterHouseTest, NoSiteStopsTheProgram) {
  OPPN* p = CreateChar(1, ctWorker, 100, 100);
  const std::string text = FatalTextOf([&] { EnterHouse(p, 0); });
  EXPECT_NE(text.find(" attempted to enter house off-site"), std::string::npos) << text;
}

// Carried goods handed over at the house.
TEST_F(EnterHouseTest, CarriedGoods) {
  struct Case {
    const char* name;
    int32_t item, amount, stock, capacity;
    int32_t stockAfter;
  } cases[] = {
      {"below twice the capacity: up to it", ITEM_MATERIAL + 1, 50, 170, 100, 200},
      {"well below: all of it", ITEM_MATERIAL + 1, 50, 10, 100, 60},
      {"at twice the capacity: lost", ITEM_MATERIAL + 1, 50, 200, 100, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HOUSE* h = MakeHouse(2, HK_DINER1);
    OPPN* p = Arrive(2, ctWorker, h, nullptr);
    TeamRecords[2].ResourceStock[1] = c.stock;
    TeamRecords[2].ResourceCapacity[1] = c.capacity;
    p->objcarried = c.item;
    p->numcarried = c.amount;
    EnterHouse(p, 0);
    EXPECT_EQ(TeamRecords[2].ResourceStock[1], c.stockAfter);
    EXPECT_EQ(p->numcarried, 0);
  }
  // Money of one team carried into a house of another is paid to the house's owner.
  HOUSE* h = MakeHouse(3, HK_DINER1);
  OPPN* p = Arrive(2, ctWorker, h, nullptr);
  TeamRecords[2].Cash = 1000;
  TeamRecords[3].Cash = 1000;
  p->objcarried = ITEM_MONEY + 2;
  p->numcarried = 300;
  EnterHouse(p, 0);
  EXPECT_EQ(TeamRecords[3].Cash, 1300);
  EXPECT_EQ(TeamRecords[2].Cash, 1000);
}

// Gangsters inside throw some undesirables out; a charged burglar alarm sends others away.
TEST_F(EnterHouseTest, DefendersThrowOutOrSendAway) {
  struct Case {
    const char* name;
    int32_t type;
    bool gangsters, alarm;
    bool sentAway;
  } cases[] = {
      {"a Sabot is thrown out by Gangsters", ctSabot, true, false, true},
      {"a Priest is not thrown out by Gangsters", ctPriest, true, false, false},
      {"a Priest is sent away by the alarm", ctPriest, false, true, true},
      {"a Sabot ignores the alarm", ctSabot, false, true, false},
      {"a Hooker is sent away by the alarm", ctHooker, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HOUSE* h = MakeHouse(2, HK_DINER1);
    if (c.gangsters) h->InsideCount[ctGangster] = 1;
    if (c.alarm) h->GadgetCondition[PROD_BURGLARALARM] = 100;
    OPPN* p = Arrive(0, c.type, h, nullptr);
    p->actioncode = ACT_HOOD5_ARSON;  // an act with nothing to do on arrival
    EXPECT_EQ(EnterHouse(p, 0), 1);
    EXPECT_EQ(p->subactionLoop.get() == ActListAt(alFleeHome), c.sentAway);
    EXPECT_EQ(p->sqf_inhouse == 0, c.sentAway) << "sent away before going in";
    if (c.sentAway && c.gangsters) { EXPECT_EQ(p->htk, 1); }
    if (c.sentAway) { EXPECT_NE(p->flags & 0x10000, 0u) << "slowed"; }
  }
}

// The acts carried out on arrival.
TEST_F(EnterHouseTest, ActsOnArrival) {
  TheftAmount = 400;
  struct Case {
    const char* name;
    int32_t type, act;
    bool computerOwner;
    int32_t safe, stock;
    int32_t cashAfter, stockAfter, carried, text;
    uint32_t flagsAfter;
  } cases[] = {
      {"extortion without a safe", ctHoods, ACT_HOOD1_EXTORT, false, 0, 0, 1000, 0, 0, 0, HF_EXTORTED},
      {"extortion against a safe wears it", ctHoods, ACT_HOOD1_EXTORT, false, 100, 0, 1000, 0, 0, 0, 0},
      {"money stolen", ctPriest, ACT_PRIEST3_MONEY, false, 0, 0, 600, 0, 400, TXT_COLLECTING, 0},
      {"a safe stops the theft", ctPriest, ACT_PRIEST3_MONEY, false, 100, 0, 1000, 0, 0, 0, 0},
      {"a computer team loses the full amount", ctPriest, ACT_PRIEST1_RESOURCE, true, 0, 10, 1000, 10, 75, TXT_COLLECTING, 0},
      {"a human team at most its stock", ctPriest, ACT_PRIEST1_RESOURCE, false, 0, 10, 1000, 0, 10, TXT_COLLECTING, 0},
      {"a human team with none", ctPriest, ACT_PRIEST1_RESOURCE, false, 0, 0, 1000, 0, 0, TXT_NOTHING_TO_COLLECT, 0},
      {"a haunting", ctGhost, ACT_GHOST1_HAUNT, false, 0, 0, 1000, 0, 0, 0, HF_HAUNTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HOUSE* h = MakeHouse(2, HK_BRICK);  // a kind with a material
    const int32_t m = HouseKinds[HK_BRICK].resource;
    ASSERT_GE(m, 0);
    ResourceTypes[m].values[0] = 75;
    TeamInfo[2].Computer = c.computerOwner;
    TeamRecords[2].HasResourceHouse[m] = 1;
    TeamRecords[2].ResourceStock[m] = c.stock;
    TeamRecords[2].Cash = 1000;
    h->GadgetCondition[PROD_SAFE] = uint8_t(c.safe);
    OPPN* p = Arrive(0, c.type, h, nullptr);
    p->actioncode = c.act;
    EXPECT_EQ(EnterHouse(p, 0), 1);
    EXPECT_EQ(TeamRecords[2].Cash, c.cashAfter);
    EXPECT_EQ(TeamRecords[2].ResourceStock[m], c.stockAfter);
    EXPECT_EQ(p->numcarried, c.carried);
    EXPECT_EQ(p->oppnmesstoken, c.text);
    EXPECT_EQ(h->FLAGS & c.flagsAfter, c.flagsAfter);
    EXPECT_EQ(p->sqf_inhouse, 1);
    EXPECT_EQ(h->teampresent[0], 1);
  }
  TeamInfo[2].Computer = 1;
}

// A party starts on arrival and the undesirable can no longer be selected.
TEST_F(EnterHouseTest, APartyStartsOnArrival) {
  HOUSE* h = MakeHouse(2, HK_DINER1);
  OPPN* p = Arrive(0, ctHooker, h, nullptr);
  p->actioncode = ACT_HOOKER6_PARTY;
  p->flags |= 1;
  EnterHouse(p, 0);
  EXPECT_EQ(h->PartyStart, 500);
  EXPECT_EQ(p->flags & 1u, 0u);
}

// A tenant coming home from jail: the jail marks go and the crime value stays high.
TEST_F(EnterHouseTest, ATenantBackFromJail) {
  HOUSE* h = MakeHouse(1, HK_DINER1);
  h->FLAGS2 |= HF2_GATESHUT;
  h->ReleaseDay = 700;
  h->PoliceInterest = 100;
  OPPN* p = Arrive(1, ctTenantM, h, h);
  EXPECT_EQ(EnterHouse(p, 0), 0);
  EXPECT_EQ(h->FLAGS2 & HF2_GATESHUT, 0u);
  EXPECT_NE(h->FLAGS2 & HF2_TENANTHOME, 0u);
  EXPECT_EQ(h->ReleaseDay, 0);
  EXPECT_EQ(h->PoliceInterest, 50000);
}

TEST_F(EnterHouseTest, SubactionsSkipAMissingOrUnfinishedHouse) {
  HOUSE* h = MakeHouse(2, HK_DINER1);
  h->FLAGS &= ~HF_COMPLETE;
  OPPN* p = Arrive(2, ctWorker, h, nullptr);
  bool again = false;
  SatIntoHouse(p, again);
  EXPECT_TRUE(again);
  EXPECT_EQ(p->sqf_inhouse, 0);
  p->currSite = nullptr;
  again = false;
  SatVisitHouse(p, again);
  EXPECT_TRUE(again);
}

// satGoHomeMaybe continues at its operand only for a team's man going to its headquarters.
TEST_F(EnterHouseTest, GoHomeMaybeContinuesAtTheGardenOnlyForATeam) {
  for (int32_t team : {0, 2}) {
    SCOPED_TRACE(team);
    HOUSE* hq = MakeHouse(team, HK_HOMEBASE1, 20, 20);
    hq->FLAGS |= HF_HQ;
    TeamRecords[team].HQ = hq;
    OPPN* p = CreateChar(team, ctGangster, 40, 40);
    StartTask(p, tkWork, ActListAt(alFleeHome));
    p->fetchNext = 0;
    p->subaction = satGoHomeMaybe;
    p->subactionList = ActListAt(alFleeHome) + 1;
    bool again = false;
    SatGoHomeMaybe(p, again);
    EXPECT_EQ(p->destSite.get(), hq);
    if (team == 0) EXPECT_EQ(p->subactionList.get(), ActListAt(alFleeHome) + 2) << "operand skipped";
    else EXPECT_EQ(p->subactionList.get(), ActListAt(alFleeGarden));
    TeamRecords[team].HQ = nullptr;
  }
}

}  // namespace

namespace {

// The four money totals of a team record and its cash.
struct Totals {
  int32_t visits, takings, takingsMission, bribesPaid, cash;
  bool operator==(const Totals&) const = default;
};
Totals TotalsOf(int32_t team) {
  const TeamData& d = TeamRecords[team];
  return {d.VisitIncome, d.TakingsTotal, d.TakingsMission, d.BribesPaid, d.Cash};
}
Totals Gain(const Totals& before, const Totals& after) {
  return {after.visits - before.visits, after.takings - before.takings,
          after.takingsMission - before.takingsMission, after.bribesPaid - before.bribesPaid,
          after.cash - before.cash};
}
void PrintTo(const Totals& t, std::ostream* os) {
  *os << "{visits " << t.visits << ", takings " << t.takings << ", mission " << t.takingsMission << ", bribes paid "
      << t.bribesPaid << ", cash " << t.cash << "}";
}

// Which totals an arrival moves: a bribe paid in by another team's man counts
// as the owner's takings (for the game and the mission), one carried home by
// its own team counts nowhere, and a waster's spending counts as the owner's
// income from visits (the owner keeps it less the house's share, which goes
// to nobody's totals). Nothing here is a bribe share on rent.
TEST_F(EnterHouseTest, WhichTotalsAnArrivalMoves) {
  enum What { Bribe, Waster };
  struct Case {
    const char* what;
    What arrives;
    int32_t owner, kind, carrierTeam;
    Totals ownerGain;  // every other team's totals stay as they were
  } cases[] = {
      {"another team's bribe in a diner", Bribe, 2, HK_DINER2, 1, {0, 500, 500, 0, 500}},
      {"the team's own bribe carried home", Bribe, 2, HK_DINER2, 2, {0, 0, 0, 0, 500}},
      {"a bribe in the town hall", Bribe, TEAM_COUNCIL, HK_TOWNHALL, 1, {0, 500, 500, 0, 500}},
      {"a waster spending in a let house", Waster, 2, HK_DINER2, TEAM_COUNCIL, {100, 0, 0, 0, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HOUSE* h = MakeHouse(c.owner, c.kind);
    for (int32_t t = 0; t < TeamCount; t++) {
      TeamRecords[t].Cash = 5000;
      TeamRecords[t].VisitIncome = 10 + t;
      TeamRecords[t].TakingsTotal = 20 + t;
      TeamRecords[t].TakingsMission = 30 + t;
      TeamRecords[t].BribesPaid = 40 + t;
    }
    Totals before[TeamCount];
    for (int32_t t = 0; t < TeamCount; t++) before[t] = TotalsOf(t);
    if (c.arrives == Bribe) {
      OPPN* man = Arrive(c.carrierTeam, ctWorker, h, nullptr);
      OPPN* bribe = CreateChar(c.carrierTeam, ctBribe, man->xpos, man->ypos);
      bribe->taskcount = 500;
      PickUpItem(man, bribe);
      EnterHouse(man, 0);
      EXPECT_EQ(bribe->htk, 0) << "the bribe is taken";
    } else {
      h->FLAGS |= HF_LOWCLASS;
      h->FLAGS2 |= HF2_UPGRADED;
      h->rent = 200;
      h->wastershare = 20;
      EnterHouse(Arrive(c.carrierTeam, ctWaster, h, nullptr), 0);
    }
    for (int32_t t = 0; t < TeamCount; t++)
      EXPECT_EQ(Gain(before[t], TotalsOf(t)), t == c.owner ? c.ownerGain : Totals{}) << "team " << t;
  }
}

// Takings already near the top of their range stay at the top when more is
// paid in, as the team's money does, rather than turning negative (mission
// goals read them: a negative total would undo a goal already met).
TEST_F(EnterHouseTest, TakingsNearTheTopStayThere) {
  constexpr int32_t Top = INT32_MAX;
  struct Case {
    const char* what;
    bool bribe;
  } cases[] = {{"another team's bribe", true}, {"a waster's spending", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HOUSE* h = MakeHouse(2, HK_DINER2);
    TeamData& d = TeamRecords[2];
    d.Cash = 5000;
    d.VisitIncome = d.TakingsTotal = d.TakingsMission = Top - 100;
    if (c.bribe) {
      OPPN* man = Arrive(1, ctWorker, h, nullptr);
      OPPN* bribe = CreateChar(1, ctBribe, man->xpos, man->ypos);
      bribe->taskcount = 500;
      PickUpItem(man, bribe);
      EnterHouse(man, 0);
      EXPECT_EQ(d.TakingsTotal, Top);
      EXPECT_EQ(d.TakingsMission, Top);
    } else {
      h->FLAGS |= HF_LOWCLASS;
      h->FLAGS2 |= HF2_UPGRADED;
      h->rent = 400;
      h->wastershare = 20;
      EnterHouse(Arrive(TEAM_COUNCIL, ctWaster, h, nullptr), 0);
      EXPECT_EQ(d.VisitIncome, Top);
    }
  }
}

// The money shown over the door when a waster spends is what the owner keeps
// after the house's share.
TEST_F(EnterHouseTest, AWastersMoneyEffectShowsWhatTheOwnerKeeps) {
  HOUSE* h = MakeHouse(2, HK_DINER2);
  h->FLAGS |= HF_LOWCLASS;
  h->FLAGS2 |= HF2_UPGRADED;
  h->rent = 200;
  h->wastershare = 20;
  EnterHouse(Arrive(TEAM_COUNCIL, ctWaster, h, nullptr), 0);
  bool shown = false;
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if (o->specialaction == 3) shown = o->taskcount == 80;
  EXPECT_TRUE(shown) << "the money effect shows 100 less the 20 per cent share";
}

// The money a bribe pays in shows 16 units beyond where the bribe was, raised
// 40 above the ground like a thing held up (a plain effect there sits lower).
TEST_F(EnterHouseTest, ABribesMoneyShowsRaisedBeyondTheBribe) {
  HOUSE* h = MakeHouse(2, HK_DINER2);
  OPPN* man = Arrive(1, ctWorker, h, nullptr);
  OPPN* bribe = CreateChar(1, ctBribe, man->xpos, man->ypos);
  bribe->taskcount = 500;
  PickUpItem(man, bribe);
  EnterHouse(man, 0);
  const int32_t x = bribe->xpos + 16, y = bribe->ypos + 16;
  OPPN* plain = CreateEffect(x, y, MoneyScript);
  ASSERT_TRUE(plain);
  OPPN* shown = nullptr;
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if (o != plain && o->xpos == x && o->ypos == y && o->seq_start.get() == plain->seq_start.get()) shown = o;
  ASSERT_TRUE(shown) << "the money effect beyond the bribe";
  EXPECT_EQ(shown->zadjust, plain->zadjust - 40);
}

// A waster spends nothing where the house is not upgraded, has no tenant at
// home or a party is on: he is turned away and nobody takes anything in.
TEST_F(EnterHouseTest, AWasterTurnedAwayBringsNoIncome) {
  struct Case {
    const char* what;
    bool upgraded, tenant;
    int32_t party;
  };
  for (const Case& c : {Case{"not upgraded", false, true, 0}, Case{"no tenant", true, false, 0},
                        Case{"a party", true, true, 400}}) {
    SCOPED_TRACE(c.what);
    HOUSE* h = MakeHouse(2, HK_DINER2);
    if (c.tenant) h->FLAGS |= HF_LOWCLASS;
    if (c.upgraded) h->FLAGS2 |= HF2_UPGRADED;
    h->PartyStart = c.party;
    h->rent = 200;
    TeamRecords[2].VisitIncome = TeamRecords[2].TakingsTotal = 0;
    const int32_t cash = TeamRecords[2].Cash;
    OPPN* w = Arrive(1, ctWaster, h, nullptr);
    EnterHouse(w, 0);
    EXPECT_EQ(TeamRecords[2].VisitIncome, 0);
    EXPECT_EQ(TeamRecords[2].TakingsTotal, 0);
    EXPECT_EQ(TeamRecords[2].Cash, cash);
    EXPECT_EQ(w->task, tkWasterRound) << "he goes on with his round";
  }
}

}  // namespace
