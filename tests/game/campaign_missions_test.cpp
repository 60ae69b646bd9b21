// Every campaign mission on its own generated chapter map: the mission is set
// up as a new game starts it, its objectives are brought about, and the real
// game step ends it on the level-complete screen; then, set up again, one of
// its ways of being lost ends the player's game for its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "campaign_fixture.h"
#include "game/council_tasks.h"
#include "game/house_values.h"
#include "game/housekeeping.h"
#include "game/tenant_class_ids.h"
#include "game/game_state.h"
#include "game/mission_end.h"
#include "game/game_modes.h"
#include "game/mission_setup.h"
#include "game/mission_tables.h"
#include "service_calls.h"
#include "game/kills.h"
#include "game/team_money.h"
#include "media/colour_tables.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "net/game_start.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/mode_stack.h"
#include "sim/act_lists.h"
#include "sim/police.h"
#include "sim/undes_ids.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/product_ids.h"
#include "support/walker_world.h"
#include "world/chain_walks.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/world_setup.h"
#include "ui/name_tables.h"

namespace {

using campaign::Me;
using campaign::AbodeActSucceeds;
using campaign::BuyTenant;
using campaign::DoorOfRivalHouse;
using campaign::Mission;
using campaign::PostBeacons;

struct MissionCase {
  int32_t level;
  std::function<void(Mission&)> win;
  int32_t days;  // game days the win may take
  std::function<void(Mission&)> lose;
  int32_t reason;
  int32_t difficulty = 1;  // the player's choice on the front end: 0 Easy, 1 Medium
};

void PrintTo(const MissionCase& c, std::ostream* os) { *os << "mission " << c.level; }

// Losses shared by many missions.
void KillCriticalPerson(Mission& m) {
  OPPN* v = m.Man(ctWorker, m.Slot(2) ? m.Slot(2) : 2);
  v->flags2 |= 0x2000000;
  m.Kill(v);
}
// A gangster of the first rival gang in the game whom the mission needs
// alive, at the player's door on his last life, is set upon by two of the
// player's gangsters through the attack order.
void CriticalPersonKilledInAFight(Mission& m) {
  auto firstRival = [&] {
    for (int32_t slot = 2; slot <= 4; slot++)
      if (m.Slot(slot) > 0 && TeamInfo[m.Slot(slot)].Active) return m.Slot(slot);
    return -1;
  };
  for (int32_t d = 0; d < 30 && firstRival() < 0; d++) m.RunDays(1);  // a rival's arrival
  const int32_t rival = firstRival();
  ASSERT_GT(rival, 0) << "a rival gang";
  int32_t x, y;
  HouseDoorPosn(TeamRecords[Me].HQ, &x, &y, 0);
  OPPN* v = CreateChar(rival, ctGangster, x, y + 8);
  v->flags2 |= 0x2000000;
  v->sqf_lives = 0;
  std::vector<uint16_t> order{cmdAttack, uint16_t(OppnIndex(v)), uint16_t(v->id)};
  for (int32_t i = 0; i < 2; i++) {
    OPPN* g = CreateChar(Me, ctGangster, x, y + 8);
    order.push_back(uint16_t(g->id));
    order.push_back(uint16_t(OppnIndex(g)));
  }
  order.push_back(0);
  m.Queue(order);
}
void KillProtectedCousin(Mission& m) { m.Kill(m.Man(ctCousin, m.Slot(3))); }
void KillAnyRival(Mission& m) { m.Kill(m.Man(ctWorker, m.Slot(2))); }
void RivalEliminated(Mission& m) { m.KillAllMen(m.Slot(3)); }
// The player's gangsters take over the house of the kind that slot 3 holds
// and the mission tells him to leave alone (the Under3 the map lets to the
// cousin, the house the mission guards or requires).
std::function<void(Mission&)> TakeTheMissionHouse(int32_t kind) {
  return [kind](Mission& m) {
    HOUSE* h = FindTeamHouse(m.Slot(3), kind, nullptr);
    ASSERT_TRUE(h) << "slot 3's house of kind " << kind;
    m.TakeOver(h, Me, 6);  // the gang defends it
    m.RunUntilEnd(60);
    EXPECT_EQ(h->team, Me) << "the game ended with the house taken over";
  };
}
// The player spends what his screens let him: every loan the bank gives,
// house sites of the dearest kinds on offer while the cash covers one with
// its block, then workers at the headquarters while it covers one. The
// loan's interest takes the cash below the bankruptcy line, where it stays
// until the days the bank allows have run out.
void SpentIntoBankruptcy(Mission& m) {
  const TeamData& d = TeamRecords[Me];
  m.BorrowFor(INT32_MAX);
  ASSERT_GT(d.Loan, 0) << "the bank lends";
  std::vector<int32_t> kinds;
  for (int32_t k = 0; k < HK_COUNT; k++)
    if (CanBuyHouseType(k, HouseKinds[k].buymask, 0) > 0) kinds.push_back(k);
  std::sort(kinds.begin(), kinds.end(), [](int32_t a, int32_t b) { return HouseKinds[a].baseprice > HouseKinds[b].baseprice; });
  auto dearestBlock = [] {
    int32_t most = 0;
    for (int32_t b = 0; b < HBlkCount; b++)
      if (HBlkList[b].Owner < 0) most = std::max(most, HBlkList[b].Price);
    return most;
  };
  for (int32_t k : kinds)
    while (d.Cash > 2 * HouseKinds[k].baseprice + dearestBlock() && m.PlaceSite(k)) {
    }
  ASSERT_GT(d.Cash, 0) << "spent no more than the cash";
  while (d.Cash > WorkerPurchaseCost) m.BuyWorkers(1);
  const int32_t spent = GameTime;
  m.RunUntilEnd(BankruptDays + 150);
  EXPECT_GE(GameTime - spent, BankruptDays) << "ended before the bank's days ran out";
  EXPECT_LE(d.Cash, BankruptCash);
}
// The council task of the kind is offered, its marker left in the player's
// headquarters, where it counts nothing, and the days run past the deadline.
std::function<void(Mission&)> TaskLeftUndone(int32_t kind) {
  return [kind](Mission& m) {
    ASSERT_TRUE(m.OfferAndPlace(kind, TeamRecords[Me].HQ));
    const int32_t deadline = GetCouncilTask(Me, kind).Deadline;
    ASSERT_GT(deadline, GameTime);
    m.RunUntilEnd(deadline - GameTime + 1);
    EXPECT_GE(GameTime, deadline) << "ended before the deadline";
  };
}

// A complete abode of the player's on his headquarters' block, as a mission
// puts one there, flagged as its completion flags it.
HOUSE* OwnAbode(int32_t kind) {
  HOUSE* h = CreateMissionHouse(kind, Me, TeamRecords[Me].HQ->hblk, 2, 2, 0);
  if (h) h->FLAGS |= HF_PRODUCES;
  return h;
}
// The abode's undesirable sent on the act against the first house another
// team holds that suits the act, within the days it may wait for one; the
// act succeeds.
bool ActSucceeds(Mission& m, HOUSE* abode, int32_t act,
                 const std::function<bool(const HOUSE*)>& fits = [](const HOUSE* h) { return h->team >= 0; },
                 int32_t days = 40) {
  if (!abode) return false;
  int32_t x, y;
  auto found = [&] { return DoorOfRivalHouse(&x, &y, fits); };
  for (int32_t d = 0; d < days && !found(); d++) m.RunDays(1);
  return found() && AbodeActSucceeds(m, abode, act, x, y);
}

// The front end's easiest setting: more money at the start and from the bank.
constexpr int32_t Easy = 0;

// Game days the takings from one let house may take.
constexpr int32_t TakingsDays = 120;

// Wasters spend day after day in a let, upgraded house of the team, as the
// council's wasters (upgraded houses bring them) come to it and go round its
// block: the house owner takes the money in, less the share the house pays.
HOUSE* WastersSpendAt(int32_t team, int32_t wasters) {
  const HOUSE* hq = TeamRecords[team].HQ;
  if (!hq) return nullptr;
  HOUSE* h = CreateMissionHouse(HK_HOTEL3, team, hq->hblk, 2, 2, 1);
  if (h) StartChar(wasters, TEAM_COUNCIL, ctWaster, TeamRecords[TEAM_COUNCIL].HQ, h, -1);
  return h;
}
// The council takes in money from the player's let, upgraded house: its bribe
// slider gives the council the whole share of what wasters spend there.
HOUSE* CouncilTakesIn(Mission& m) {
  HOUSE* h = WastersSpendAt(Me, 2);
  if (h) m.Queue({cmdSetBribe, uint16_t(HouseIndex(h)), uint16_t(h->id), 100});
  return h;
}

// The player's gangsters take over let houses of the kind of the slot's team.
std::vector<HOUSE*> TakeOverLetHouses(Mission& m, int32_t slot, int32_t n, int32_t kind = HK_DINER1) {
  const int32_t owner = m.Slot(slot);
  for (int32_t d = 0; d < 30 && !TeamInfo[owner].Active; d++) m.RunDays(1);  // the rival's arrival
  EXPECT_TRUE(TeamInfo[owner].Active && TeamRecords[owner].HQ);
  if (!TeamInfo[owner].Active || !TeamRecords[owner].HQ) return {};
  std::vector<HOUSE*> houses;
  for (int32_t i = 0; i < n; i++) {
    HOUSE* h = CreateMissionHouse(kind, owner, TeamRecords[owner].HQ->hblk, 2, 2, 1);
    EXPECT_TRUE(h) << "room for the rival's house " << i;
    if (!h) return {};
    houses.push_back(h);
    m.TakeOver(h, Me, 2);
  }
  auto taken = [&] {
    return std::all_of(houses.begin(), houses.end(), [](const HOUSE* h) { return h->team == Me; });
  };
  for (int32_t d = 0; d < 150 && !taken() && EndGameReason == ReasonNone; d++) m.RunDays(1);
  EXPECT_TRUE(taken());
  return taken() ? houses : std::vector<HOUSE*>{};
}

// The player's gangsters take over let houses of the slot's team, and the
// houses once taken are sold through the house screen.
void TakeOverAndSell(Mission& m, int32_t slot, int32_t n) {
  const std::vector<HOUSE*> houses = TakeOverLetHouses(m, slot, n);
  ASSERT_EQ(houses.size(), size_t(n));
  for (HOUSE* h : houses) m.Queue({cmdSellHouse, uint16_t(HouseIndex(h)), uint16_t(h->id)});
}

// Gangsters of the slot's team (men of another type when named), each on
// his last life, at the player's door set upon one of the player's gangsters
// each, and two of the player's gangsters fight each of them through the
// attack order; at another door when one is named.
void GangstersAttack(Mission& m, int32_t slot, int32_t n, const HOUSE* at = nullptr, int32_t type = ctGangster) {
  int32_t x, y;
  HouseDoorPosn(at ? at : TeamRecords[Me].HQ.get(), &x, &y, 0);
  campaign::GangstersAttackAt(m, m.Slot(slot), n, x, y + 8, type);
}

// Fights in the front garden of the player's cemetery through the attack
// orders, until its graves number at least n; false when they did not.
bool BuriedAt(Mission& m, HOUSE* cemetery, int32_t slot, int32_t n) {
  if (!cemetery) return false;
  auto graves = [&] { return campaign::Graves(cemetery); };
  for (int32_t round = 0; round < 10 && graves() < n && EndGameReason == ReasonNone; round++) {
    int32_t x, y;
    FindFrontGarden(cemetery, &x, &y, "test", nullptr);
    campaign::GangstersAttackAt(m, m.Slot(slot), 3, x, y);
    m.RunDays(20);
  }
  return graves() >= n;
}
// The player's Hoods send their gang on the act through the abode's orders
// against the first house of a rival gang the act suits, once one stands
// (the gangs let their first houses after some 250 days), and again when the
// gang was beaten off, once the abode can send it out again; the act succeeds.
bool HoodsActSucceeds(Mission& m, HOUSE* abode, int32_t act) {
  auto fits = [act](const HOUSE* h) {
    if (h->team <= TEAM_COUNCIL) return false;
    return act != ACT_HOOD7_KIDNAP || ((h->FLAGS & (HF_LOWCLASS | HF_LET)) == (HF_LOWCLASS | HF_LET) && !h->tenantOppn);
  };
  for (int32_t tries = 0; tries < 8 && EndGameReason == ReasonNone; tries++) {
    if (ActSucceeds(m, abode, act, fits, 400)) return true;
    m.RunDays(20);  // the abode's wait after a lost outing
  }
  return false;
}

// The player's gangsters, made at the headquarters from spare workers, are
// sent day by day after the first man of the slots' gangs out in the open,
// until none is left and the gangs are out, or the days have run.
void HuntGangsDown(Mission& m, const std::vector<int32_t>& slots, int32_t gangsters, int32_t days) {
  m.Promote(gangsters, ctGangster);
  m.RunDays(1);
  auto quarry = [&]() -> OPPN* {
    for (int32_t slot : slots)
      for (OPPN* o = TeamRecords[m.Slot(slot)].ManList.get(); o; o = o->nextteam.get())
        if (o->oppntype >= ctWorker && o->oppntype <= ctGangster && !o->sqf_inhouse && o->htk > 0) return o;
    return nullptr;
  };
  for (int32_t d = 0; d < days && !m.Complete() && EndGameReason == ReasonNone; d++) {
    if (OPPN* target = quarry()) {
      std::vector<uint16_t> order{cmdAttack, uint16_t(OppnIndex(target)), uint16_t(target->id)};
      for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get())
        if (p->oppntype == ctGangster && p->htk > 0) {
          order.push_back(uint16_t(p->id));
          order.push_back(uint16_t(OppnIndex(p)));
        }
      order.push_back(0);
      m.Queue(order);
    }
    m.RunDays(1);
  }
  for (int32_t slot : slots) EXPECT_TRUE(TeamRecords[m.Slot(slot)].Status & 0x1) << "slot " << slot << "'s gang is out";
}

// The player's house of the kind, built as the kind below it, fitted with
// what the house screen asks for before it offers the upgrade, and upgraded.
HOUSE* UpgradedHouse(Mission& m, int32_t kind) {
  HOUSE* h = m.BuildOne(kind - 1);
  if (h && m.screenUpgrades && !m.MeetUpgradeNeeds(h)) return nullptr;
  return h && m.Upgrade(h) ? h : nullptr;
}

// The player's yards built and staffed, then houses of the kinds built and
// upgraded to them with the materials the yards make.
auto RaisedWithYards(std::vector<int32_t> kinds) {
  return [kinds](Mission& m) {
    ASSERT_TRUE(m.MaterialYards()) << "the yards stand";
    for (int32_t k : kinds) ASSERT_TRUE(m.RaiseTo(k)) << "house kind " << k;
  };
}

const MissionCase Cases[] = {
    {0, [](Mission& m) {
       HOUSE* h = m.BuildOne(HK_DINER1);
       ASSERT_TRUE(h);
       BuyTenant(m, h, TC_LEVEL1A, OccWorkers);
     }, 10, SpentIntoBankruptcy, ReasonBankrupt},
    {1, [](Mission& m) {
       ASSERT_TRUE(m.Build({HK_CEMENT, HK_GADGET}));
     }, 2, SpentIntoBankruptcy, ReasonBankrupt},
    {2, [](Mission& m) {
       HOUSE* h = UpgradedHouse(m, HK_DINER2);
       ASSERT_TRUE(h);
       h->rent = 120;
       h->RentTakings = 120;
       m.Promote(1, ctFixer);
     }, 2, SpentIntoBankruptcy, ReasonBankrupt},
    {3, [](Mission& m) {
       HOUSE* d = m.BuildOne(HK_DINER1);
       HOUSE* b = m.BuildOne(HK_BOOZE1);
       ASSERT_TRUE(d && b);
       // The trees made in the player's gadget factory and planted in the
       // diner's garden by its delivery man; then the tenants.
       ASSERT_TRUE(m.FitGadgets(d, {PROD_PINETREE1, PROD_APPLETREE1}));
       BuyTenant(m, d, TC_LEVEL1A, OccWorkers);
       BuyTenant(m, b, TC_LEVEL1A, 0);
     }, 2, SpentIntoBankruptcy, ReasonBankrupt},
    {4, [](Mission& m) { HuntGangsDown(m, {2}, 3, 100); }, 3, SpentIntoBankruptcy, ReasonBankrupt},
    {5, [](Mission& m) { m.Pullout(2); }, 4, SpentIntoBankruptcy, ReasonBankrupt},
    {6, [](Mission& m) {
       for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get()) p->htk = CharTypes[p->oppntype].maxHtk;
       TeamRecords[Me].Cadets[1] = 1;
       // The chapter's bricks (no brick yard on offer) do not stretch to a
       // gadget factory besides the hospital and two bars.
       m.screenUpgrades = false;
       ASSERT_TRUE(m.Build({HK_HOSPITAL, HK_BOOZE1}));
       HOUSE* b = UpgradedHouse(m, HK_BOOZE2);
       ASSERT_TRUE(b);
       b->rent = b->RentTakings = 80;
       for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get()) p->htk = CharTypes[p->oppntype].maxHtk;
     }, 2, KillAnyRival, ReasonMissionFailed},
    {7, [](Mission& m) { TakeOverAndSell(m, 3, 3); }, 2, RivalEliminated, ReasonMissionFailed},
    {8, [](Mission& m) {
       ASSERT_TRUE(PostBeacons(m, 2));
       ASSERT_TRUE(WastersSpendAt(m.Slot(3), 2));
     }, TakingsDays, RivalEliminated, ReasonMissionFailed},
    {9, [](Mission& m) {
       HOUSE* h = m.BuildOne(HK_HOODS);
       ASSERT_TRUE(h);
       EXPECT_TRUE(Flags[86]) << "the first Hoods opens its research entry";
       ASSERT_TRUE(HoodsActSucceeds(m, h, ACT_HOOD7_KIDNAP));
       ASSERT_TRUE(HoodsActSucceeds(m, h, ACT_HOOD5_ARSON));
     }, 2, RivalEliminated, ReasonMissionFailed},
    {10, [](Mission& m) { m.Pullout(3); }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    // Five houses take more cement than the chapter starts with: the player's
    // yards make the rest.
    {11, RaisedWithYards({HK_DINER1, HK_DINER1, HK_KNOCK1, HK_QUACK1, HK_BOOZE1}), 2, TakeTheMissionHouse(HK_UNDER3),
     ReasonMissionFailed},
    {12, [](Mission& m) {
       m.Own(HK_HOOKER);
       // Three of slot 2's diners, each beaten down by three of the player's
       // gangsters through the attack order: every beaten house counts.
       int32_t x, y;
       HouseDoorPosn(TeamRecords[Me].HQ, &x, &y, 0);
       for (int32_t n = 0; n < 3; n++) {
         HOUSE* h = CreateMissionHouse(HK_DINER1, m.Slot(2), TeamRecords[m.Slot(2)].HQ->hblk, 2, 2, 1);
         ASSERT_TRUE(h) << "room for the rival's diner " << n;
         std::vector<uint16_t> order{cmdAttackHouse, uint16_t(HouseIndex(h)), uint16_t(h->id), 0};
         for (int32_t i = 0; i < 3; i++) {
           OPPN* g = CreateChar(Me, ctGangster, x, y + 8);
           order.push_back(uint16_t(g->id));
           order.push_back(uint16_t(OppnIndex(g)));
         }
         order.push_back(0);
         m.Queue(order);
       }
     }, 150, KillProtectedCousin, ReasonMissionFailed},
    {13, [](Mission& m) {
       // Fights at the door of slot 3's Knock3: its workers die on its plot,
       // and the crimes there draw the police into a raid that takes its
       // tenant away.
       HOUSE* h = FindTeamHouse(m.Slot(3), HK_KNOCK3, nullptr);
       ASSERT_TRUE(h) << "slot 3's Knock3";
       m.calls->raidsGoOn = true;
       GangstersAttack(m, 3, 6, h, ctWorker);
     }, 150, KillProtectedCousin, ReasonMissionFailed},
    {14, [](Mission& m) {
       m.Promote(3, ctGangster);
       TakeOverAndSell(m, 2, 3);
       ASSERT_TRUE(BuriedAt(m, m.BuildOne(HK_CEMETERY), 2, 3));
     }, 2, KillProtectedCousin, ReasonMissionFailed},
    {15, [](Mission& m) {
       ASSERT_TRUE(m.Build({HK_HOSPITAL, HK_NUTTER}));
       EXPECT_TRUE(Flags[90]) << "the first Nutter opens its research entry";
       m.Pullout(2);
     }, 2, KillProtectedCousin, ReasonMissionFailed},
    {16, [](Mission& m) {
       ASSERT_TRUE(PostBeacons(m, 2));
       // Three kennels made in the player's gadget factory and put down in
       // the diner's garden, one after the other, by its delivery man.
       HOUSE* h = m.BuildOne(HK_DINER1);
       ASSERT_TRUE(h);
       for (int32_t n = 1; n <= 3; n++) {
         ASSERT_TRUE(m.MakeAndPlace(h, PROD_DOGKENNEL, 120)) << "kennel " << n;
         ASSERT_TRUE(m.AwaitFitted(h, {}, PROD_DOGKENNEL, n, 120)) << "kennel " << n;
       }
     }, 2, KillProtectedCousin, ReasonMissionFailed},
    {17, [](Mission& m) {
       ASSERT_TRUE(m.Build({HK_NUTTER, HK_NUTTER}));
            // Fights at the door of the rival's headquarters: deaths on its plot count there.
       const HOUSE* at = TeamRecords[m.Slot(2)].HQ;
       ASSERT_TRUE(at) << "slot 2's headquarters";
       GangstersAttack(m, 2, 6, at);
     }, 60, KillProtectedCousin, ReasonMissionFailed},
    {18, [](Mission& m) { ASSERT_TRUE(WastersSpendAt(m.Slot(3), 2)); }, TakingsDays, KillProtectedCousin, ReasonMissionFailed},
    {19, [](Mission& m) {
       ASSERT_TRUE(BuriedAt(m, m.BuildOne(HK_CEMETERY), 2, 7));
     }, 2, KillProtectedCousin, ReasonMissionFailed},
    {20, [](Mission& m) { m.Pullout(3); }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {21, [](Mission& m) {
       m.Promote(1, ctGangster);
       m.ownBlocksFirst = true;  // the map's free blocks run out, and the money with them
       RaisedWithYards({HK_HOTEL2, HK_BOOZE3})(m);
       if (::testing::Test::HasFatalFailure()) return;
       // The house screen also wants a death recorded in the HK_UNDER1: a worker
       // set upon on its plot flees onto the road and falls there, uncounted.
       m.screenUpgrades = false;
       ASSERT_TRUE(m.RaiseTo(HK_UNDER2)) << "house kind " << HK_UNDER2;
     }, 2, TakeTheMissionHouse(HK_DINER3), ReasonMissionFailed},
    {22, [](Mission& m) { GangstersAttack(m, 2, 3); }, 60, KillProtectedCousin, ReasonMissionFailed},
    {23, [](Mission& m) { TakeOverAndSell(m, 3, 3); }, 2, KillProtectedCousin, ReasonMissionFailed},
    {24, [](Mission& m) { m.Promote(3, ctGangster); }, 2, KillProtectedCousin, ReasonMissionFailed},
    {25, [](Mission& m) {
       // A Knock3 of the strength the kind is built to: the marker stays a year in it.
       HOUSE* h = CreateMissionHouse(HK_KNOCK3, Me, TeamRecords[Me].HQ->hblk, 2, 2, 1);
       ASSERT_TRUE(h);
       ASSERT_TRUE(m.OfferAndPlace(2, h));
     }, CouncilTasks[2].RequiredCount + 40, TaskLeftUndone(2), ReasonCouncilTaskFailed},
    {26, [](Mission& m) {
       ASSERT_TRUE(m.MaterialYards());
       HOUSE* h = m.RaiseTo(HK_HOTEL3);
       ASSERT_TRUE(h);
       ASSERT_TRUE(m.FitGadgets(h, {PROD_TELEPHONE, PROD_TRAPDOOR, PROD_BURGLARALARM}));
     }, 16, SpentIntoBankruptcy, ReasonBankrupt},
    {27, [](Mission& m) {
       m.Man(ctCousin, m.Slot(3))->flags2 |= 0x40;
       ASSERT_TRUE(ActSucceeds(m, OwnAbode(HK_SABOTR), ACT_SABOT3_FLOOD));
     }, 2, KillProtectedCousin, ReasonMissionFailed},
    {28, [](Mission& m) { m.Pullout(3); }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {29, [](Mission& m) {
       // No steel yard here, and the factory and three lines take more than
       // the chapter's steel: the player's priest collects it at a rival's yard.
       ASSERT_TRUE(m.MaterialYards()) << "the yards stand";
       HOUSE* priest = m.BuildOne(HK_PRIEST);
       ASSERT_TRUE(ActSucceeds(m, priest, ACT_PRIEST1_RESOURCE, [](const HOUSE* h) { return h->kind == HK_STEEL; }));
       for (int32_t k : {HK_HOTEL3, HK_FILMS3, HK_PAPER3}) ASSERT_TRUE(m.RaiseTo(k)) << "house kind " << k;
     }, 2, KillAnyRival, ReasonMissionFailed, Easy},
    {30, [](Mission& m) {
       m.Promote(3, ctGangster);
       m.Own(HK_HOOKER)->AbodeMarks[1] = 1;
       for (HOUSE* f; (f = FindTeamHouse(m.Slot(4), HK_FILMS3, nullptr));) f->FLAGS &= ~HF_COMPLETE;
     }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {31, [](Mission& m) {
       ASSERT_TRUE(m.Build({HK_GHOST}));
       m.Pullout(3);
     }, 2, SpentIntoBankruptcy, ReasonBankrupt},
    {32, [](Mission& m) {
       ASSERT_TRUE(PostBeacons(m, 3));
       ASSERT_TRUE(CouncilTakesIn(m));
     }, TakingsDays, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {33, [](Mission& m) { m.Pullout(2); }, 4, SpentIntoBankruptcy, ReasonBankrupt},
    {34, [](Mission& m) {
       ASSERT_TRUE(WastersSpendAt(m.Slot(4), 3));
       m.Promote(4, ctGangster);
     }, TakingsDays, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {35, [](Mission& m) {
       for (HOUSE* k; (k = FindTeamHouse(m.Slot(4), HK_KNOCK2, nullptr));) k->FLAGS &= ~HF_COMPLETE;
       ASSERT_TRUE(ActSucceeds(m, OwnAbode(HK_SABOTR), ACT_SABOT3_FLOOD));
     }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {36, [](Mission& m) { m.Pullout(4); }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {37, [](Mission& m) {
       HOUSE* h = m.Own(HK_HOTEL3);
       m.Own(HK_HORSE2);
       m.Own(HK_FILMS2);
       ASSERT_TRUE(m.OfferAndPlace(4, h));
     }, CouncilTasks[4].RequiredCount + 60, TaskLeftUndone(4), ReasonCouncilTaskFailed},
    {38, [](Mission& m) {
       HOUSE* h = m.BuildOne(HK_PRIEST);
       ASSERT_TRUE(h);
       int32_t x, y;
       HouseDoorPosn(PoliceHQ, &x, &y, 0);
       ASSERT_TRUE(AbodeActSucceeds(m, h, ACT_PRIEST5_FREE, x, y)) << "a prisoner freed";
     }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {39, [](Mission& m) {
       // The prison and the priest's abode built with the yards' materials;
       // the priest collects material from the player's own works.
       ASSERT_TRUE(m.MaterialYards());
       ASSERT_TRUE(m.RaiseTo(HK_PRISON));
       HOUSE* priest = m.RaiseTo(HK_PRIEST);
       ASSERT_TRUE(priest);
       HOUSE* works = FindTeamHouse(Me, HK_CEMENT, nullptr);
       ASSERT_TRUE(works);
       int32_t x, y;
       HouseDoorPosn(works, &x, &y, 0);
       ASSERT_TRUE(AbodeActSucceeds(m, priest, ACT_PRIEST1_RESOURCE, x, y));
     }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {40, [](Mission& m) {
       m.letWhileRaised = true;  // the houses' rent, or the money runs short
       RaisedWithYards({HK_HORSE3, HK_FILMS3, HK_SPEAK3})(m);
       if (::testing::Test::HasFatalFailure()) return;
       Flags[132] = 1;
       Flags[141] = 3;
       for (int32_t i = 0; i < 3; i++) {
         OPPN* f = m.Man(ctFixer, m.Slot(2));
         f->flags |= 0x200000;
         m.Kill(f);
       }
     }, 2, KillCriticalPerson, ReasonMissionFailed, Easy},
    {41, [](Mission& m) { m.Pullout(3); }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {42, [](Mission& m) {
       ASSERT_TRUE(CouncilTakesIn(m));
       m.Pullout(4);
     }, TakingsDays, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {43, [](Mission& m) {
       m.ownBlocksFirst = m.letWhileRaised = true;  // or blocks, gadgets and loans eat the money before HK_HORSE3
       RaisedWithYards({HK_FILMS3, HK_KNOCK3, HK_HOTEL3, HK_HORSE3})(m);
       if (::testing::Test::HasFatalFailure()) return;
       TeamRecords[Me].VisitIncome += 50;
     }, 2, TakeTheMissionHouse(HK_KNOCK3), ReasonMissionFailed, Easy},
    {44, [](Mission& m) {
       ASSERT_EQ(TakeOverLetHouses(m, 3, 1, HK_KNOCK3).size(), 1u);
       HOUSE* k = m.Own(HK_KNOCK3, 3);
       k->FLAGS |= 0x40000000;
       OPPN* out = m.Man(ctTenantM, 3);
       m.StayInside(out, m.Own(HK_DINER1, 3));
       k->tenantOppn = out;
     }, 3, KillProtectedCousin, ReasonMissionFailed},
    {45, [](Mission& m) {
       ASSERT_TRUE(WastersSpendAt(m.Slot(2), 2));
       m.Pullout(3);
     }, TakingsDays, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {46, [](Mission& m) {
       HOUSE* h = m.Own(HK_SPEAK3);
       h->GadgetCondition[PROD_GENERATOR] = h->GadgetCondition[PROD_TELEPHONE] = 100;
       ASSERT_TRUE(CouncilTakesIn(m));
       ASSERT_TRUE(m.OfferAndPlace(3, h));
     }, CouncilTasks[3].RequiredCount + TakingsDays, TaskLeftUndone(3), ReasonCouncilTaskFailed},
    {47, [](Mission& m) {
       m.Own(HK_PRISON);
       m.Own(HK_PRISON, 0);
       m.Own(HK_PAPER3);
       for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
         if (h->team == m.Slot(2) && (h->FLAGS & HF_PRODUCES)) h->FLAGS &= ~HF_PRODUCES;
     }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {48, [](Mission& m) { m.Pullout(2); }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {49, [](Mission& m) {
       HOUSE* h = m.BuildOne(HK_DINER1);
       ASSERT_TRUE(h);
       ASSERT_TRUE(m.FitGadgets(h, {PROD_STEELDOOR, PROD_TELEPHONE}));
       m.Men(1, ctGangster);
       for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get()) p->flags &= ~0x800u;
     }, 2, KillProtectedCousin, ReasonMissionFailed},
    {50, [](Mission& m) {
       m.Man(ctCousin, m.Slot(3))->flags2 |= 0x40;
       ASSERT_TRUE(ActSucceeds(m, OwnAbode(HK_SABOTR), ACT_SABOT2_BOMB));
       ASSERT_TRUE(BuriedAt(m, m.BuildOne(HK_CEMETERY), 3, 3));
       ASSERT_EQ(TakeOverLetHouses(m, 3, 3).size(), 3u);
       for (int32_t kind : {HK_GADGET, HK_CEMENT})
         for (HOUSE* h; (h = FindTeamHouse(m.Slot(3), kind, nullptr));) h->FLAGS &= ~HF_COMPLETE;
     }, 2, KillProtectedCousin, ReasonMissionFailed},
    {51, [](Mission& m) {
       ASSERT_TRUE(m.MaterialYards());
       HOUSE* h = m.RaiseTo(HK_SPEAK3);
       ASSERT_TRUE(h);
       ASSERT_TRUE(m.FitGadgets(h, {PROD_BURGLARALARM, PROD_STEELDOOR, PROD_TRAPDOOR}));
       m.Pullout(3);
     }, 3, SpentIntoBankruptcy, ReasonBankrupt},
    {52, [](Mission& m) {
       // The four abodes built with the yards' materials, the saboteurs'
       // first: the oldest stands last in the house list, and it is the last
       // abode that must have both marks. It bombs and floods rival houses.
       RaisedWithYards({HK_SABOTR, HK_HOODS, HK_GHOST, HK_HOOKER})(m);
       if (::testing::Test::HasFatalFailure()) return;
       HOUSE* sabot = FindTeamHouse(Me, HK_SABOTR, nullptr);
       ASSERT_TRUE(ActSucceeds(m, sabot, ACT_SABOT2_BOMB)) << "a bomb";
       ASSERT_TRUE(ActSucceeds(m, sabot, ACT_SABOT3_FLOOD)) << "a flood";
     }, 2, CriticalPersonKilledInAFight, ReasonMissionFailed},
    {53, [](Mission& m) {
       for (int32_t s = 2; s <= 4; s++) m.KillAllMen(m.Slot(s));
     }, 3, CriticalPersonKilledInAFight, ReasonMissionFailed},
};

class CampaignMission : public ::testing::TestWithParam<MissionCase> {};

TEST_P(CampaignMission, IsWonThroughItsObjectivesAndLostForItsReason) {
  const MissionCase& c = GetParam();
  {
    Mission m(c.level, campaign::Services::Watched, c.difficulty);
    ASSERT_FALSE(CheckObjectives(Me, 0)) << "complete before anything was done";
    c.win(m);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(m.RunUntilEnd(c.days)) << "no end after " << c.days << " days";
    EXPECT_TRUE(m.Complete()) << "ended for reason " << EndGameReason;
    EXPECT_EQ(EndGameReason, ReasonNone);
  }
  {
    Mission m(c.level, campaign::Services::Watched, c.difficulty);
    c.lose(m);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(m.RunUntilEnd(40)) << "not lost";
    EXPECT_FALSE(m.Complete());
    EXPECT_EQ(EndGameReason, c.reason);
    EndGameReason = ReasonNone;
  }
}

// A person a mission names keeps that name: it is looked up in the name
// lists, not left at the lists' first entry.
TEST(MissionPeople, TheHeadquartersOfSlotTwoIsWalterBrandsInTheSecondChapter) {
  Mission m(11);
  const HOUSE* hq = TeamRecords[Mission::Slot(2)].HQ;
  ASSERT_NE(hq, nullptr);
  EXPECT_STREQ(ForenameText(hq->forename), "Walter");
  EXPECT_STREQ(SurnameText(hq->surname), "Brand");
}

// The player's gangsters at the start of the two prison missions.
std::vector<OPPN*> Gangsters(const ActPos list) {
  std::vector<OPPN*> g;
  for (OPPN* p = TeamRecords[Me].ManList.get(); p; p = p->nextteam.get())
    if (p->oppntype == ctGangster && p->subactionLoop.get() == ActListAt(list)) g.push_back(p);
  return g;
}

// Missions 38 and 49 open with the player's gangsters out of his hands and on
// their way to prison; once a sentence ends the gangster takes orders again.
TEST(PrisonMissions, ThePlayersGangstersStartOnTheirWayToPrison) {
  for (int32_t level : {38, 49}) {
    Mission m(level);
    ASSERT_TRUE(PoliceHQ) << level;
    Mission::Men(2, ctGangster);
    // The set-up again, now that the player has gangsters.
    ModeStack[ModeDepth++] = gmScrollMap;
    CurrMode = gmStartMission;
    StartMission();
    CurrMode = gmScrollMap;
    ModeDepth--;
    const std::vector<OPPN*> jailed = Gangsters(alPrison);
    ASSERT_GE(jailed.size(), 2u) << level;
    for (OPPN* p : jailed) EXPECT_FALSE(p->flags & 0x80) << level << ": takes no orders";
    OPPN* g = jailed[0];
    for (int32_t d = 0; d < 40 && !(g->flags & 0x800); d++) m.RunDays(1);
    ASSERT_TRUE(g->flags & 0x800) << level << ": imprisoned";
    EXPECT_EQ(g->currSite.get(), PoliceHQ);
    g->activitycount = LoopCounter;  // the sentence is over
    for (int32_t d = 0; d < 3 && (g->flags & 0x800); d++) m.RunDays(1);
    EXPECT_FALSE(g->flags & 0x800) << level;
    EXPECT_TRUE(g->flags & 0x80) << level << ": takes orders again";
  }
}

// Mission 49 also brings two gangsters out of the police station's door on
// the escort list; with nobody to carry they walk home.
TEST(PrisonMissions, TwoGangstersWalkHomeFromThePoliceStationInMission49) {
  Mission m(49);
  ASSERT_TRUE(PoliceHQ);
  std::vector<OPPN*> out = Gangsters(alEscort);
  ASSERT_EQ(out.size(), 2u);
  // At the door: its point, give or take the four map units of the drawn spot.
  int32_t x = 0, y = 0;
  HouseDoorCell(PoliceHQ, &x, &y);
  for (OPPN* p : out) {
    EXPECT_LE(std::abs(p->xpos - x), 4) << p->xpos << " " << x;
    EXPECT_LE(std::abs(p->ypos - y), 4) << p->ypos << " " << y;
    EXPECT_TRUE(p->flags & 0x80);
  }
  HOUSE* hq = TeamRecords[Me].HQ;
  ASSERT_TRUE(hq);
  auto home = [&] {
    for (OPPN* p : out)
      if (!p->sqf_inhouse || p->currSite.get() != hq) return false;
    return true;
  };
  for (int32_t d = 0; d < 60 && !home(); d++) m.RunDays(1);
  EXPECT_TRUE(home());
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignMission, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return "Mission" + std::to_string(info.param.level); });

}  // namespace
