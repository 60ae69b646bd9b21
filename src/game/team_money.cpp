/*
 * Keeps each team's books: cash and loans, people and house counts, and the marks and awards that
 * follow from them. Money changes pass through Book, which clamps the totals and records the
 * spending category. AddHouseToTeam handles a finished house: it raises the counts first, because
 * group ownership, the brazier award and the research menus are then worked out from them.
 * CountHouseRemoved and MoveHouseCounts take houses out of those counts or shift them between
 * teams. The remaining functions answer questions from the same records, such as upgrade needs,
 * gadget stock and built-up area.
 */
#include "game/team_money.h"

#include "game/game_state.h"
#include "game/mission_tables.h"
#include "media/sound_ids.h"
#include "platform/game_constants.h"
#include "sim/char_types.h"
#include "sim/product_ids.h"
#include "sim/programs.h"
#include "sim/characters.h"
#include "ui/game_messages.h"
#include "ui/screen_state.h"
#include "world/house.h"
#include "world/house_blocks.h"
#include "world/house_kinds.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/chain_walks.h"
#include "ui/text_ids.h"
#include "world/resource_ids.h"
#include "world/team_ids.h"

namespace {

bool TeamInRange(int32_t team) { return team >= 0 && team < TeamCount; }
bool KindInRange(int32_t kind) { return kind >= 0 && kind < HouseKindCount; }

constexpr uint32_t KindBusiness = 0x2;
constexpr uint32_t KindAbode = 0x10;
constexpr uint32_t KindResource = 0x10000;
constexpr uint32_t KindLevels = 0x1000 | 0x2000;
constexpr uint32_t HouseComplete = 0x4000;

// Every payment and income of a team goes through here.
void Book(int32_t amount, int32_t team, int32_t category) {
  TeamData& d = TeamRecords[team];
  // A negative amount is income: with 100 in cash, -50 gives 150 and lowers the category's
  // spending by 50. The sum is done in 64 bits and then clamped, so it cannot wrap round.
  d.Cash = ClampMoney(int64_t(d.Cash) - amount);
  if (category >= 0 && category < SpendCategoryCount) {
    int32_t& spent = d.Spending[0][category];
    spent = ClampMoney(int64_t(spent) + amount);
  }
  if (team == MyTeam) CashShownDirty = 1;
}

// Second- and third-level headquarters train and hold more workers.
int32_t HQWorkerBonus(int32_t team) {
  const HOUSE* hq = TeamRecords[team].HQ;
  if (!hq) return 0;
  return hq->kind == HK_HOMEBASE2 ? 5 : hq->kind == HK_HOMEBASE3 ? 10 : 0;
}

}  // namespace

int32_t ClampMoney(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

// Refuses a payment larger than the cash; paying out the exact balance is allowed. With the
// free-spending cheat on, the refusal returns the cheat bit, so the caller sees success although
// nothing is booked. Zero and negative amounts are booked whatever the balance.
uint32_t SpendMoney(int32_t amount, int32_t team, int32_t category) {
  if (!TeamInRange(team)) return 0;
  if (amount > 0 && amount > TeamRecords[team].Cash) return CheatMask & CheatFreeSpending;
  Book(amount, team, category);
  return 1;
}

// Unlike SpendMoney this asks for no cover, so the cash can fall below zero.
void ChargeMoney(int32_t amount, int32_t team, int32_t category) {
  if (TeamInRange(team)) Book(amount, team, category);
}

int32_t GetTeamCash(int32_t team) { return TeamInRange(team) ? TeamRecords[team].Cash : 0; }

int32_t LoanInterest(int32_t team) {
  // The rate is in hundredths of a percent: a loan of 50000 at a rate of 250 costs 1250. The
  // product is formed in 64 bits to avoid overflow.
  return int32_t(int64_t(TeamRecords[team].Loan) * BankInterestRatePC100 / 10000);
}

bool BankLends(int32_t team) {
  // Without a difficulty definition the limit is zero, which leaves the cheat as the way for a
  // team without debt to borrow.
  const int32_t limit = pDifficultyDef ? DifficultyWord(2) : 0;
  return TeamInRange(team) && (TeamRecords[team].Loan < limit || (CheatMask & CheatLoans));
}

// Repayment goes in whole steps, so a smaller remaining loan is not accepted.
bool BankTakesRepayment(int32_t team) { return TeamInRange(team) && TeamRecords[team].Loan >= LoanStep; }

// Scales a value up for rich teams, with 256 standing for 1. Cash of 200000 multiplies by 384/256,
// and each further 100000 multiplies again by a factor 8 smaller, until it reaches 256. With
// 300000 the factor goes 256, 384, 564, so a value of 100 becomes 220. Below 200000 the value is
// unchanged.
int32_t WealthFactor(int32_t value, int32_t team) {
  int64_t f = 256, m = 384, d = int64_t(TeamRecords[team].Cash) - 200000;
  while (d >= 0 && m > 256) {
    f = f * m / 256;
    m -= 8;
    d -= 100000;
  }
  return int32_t(int64_t(value) * f / 256);
}

int32_t CharTypeLimit(int32_t type, int32_t team) {
  if (type < 0 || type >= CharTypeCount) return 0;
  int32_t limit = CharTypes[type].limit;
  if (type == ctWorker) limit += HQWorkerBonus(team);
  return limit;
}

// The more fixers or gangsters a team has, the further along the table the answer is read; the
// count is clamped to 0..7 to stay inside it. A team with two gangsters needs 5 men for the next,
// and with four or more it needs 7. From level 11 on, fixers use the second row.
uint32_t MenNeededAtHQ(int32_t type, int32_t team) {
  static constexpr uint8_t fixers[2][8] = {{1, 1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2}};
  static constexpr uint8_t gangsters[8] = {3, 4, 5, 6, 7, 7, 7, 7};
  int32_t n = type >= 0 && type < CharTypeCount ? TeamRecords[team].PeopleCount[type] : 0;
  if (n < 0) n = 0;
  if (n > 7) n = 7;
  switch (type) {
    case ctFixer: return fixers[LevelNo >= 11][n];
    case ctGangster: return gangsters[n];
    case ctTenantM: return 1;
    default: return 2;
  }
}

// The character belongs to the council and starts inside the council's headquarters, whatever team
// the caller acts for. Returns null when there is no such house or no character could be created,
// so callers must check.
OPPN* SpawnAtHQ(int32_t type) {
  HOUSE* hall = TeamRecords[TEAM_COUNCIL].HQ;
  if (!hall) return nullptr;
  int32_t x, y;
  HouseDoorPosn(hall, &x, &y, 0);
  OPPN* p = CreateChar(TEAM_COUNCIL, type, x, y);
  if (!p) return nullptr;
  p->destructor_prg = PrgId::DESTR_Kill_Council;
  p->sqf_lives = 0;
  // Set before the call because EnterHouse is handed only the character, not the house.
  p->currSite = hall;
  EnterHouse(p, 0);
  return p;
}

void AddCadet(int32_t team, int32_t type, OPPN* character) {
  if (!TeamInRange(team) || type < 0 || type >= CadetTypeCount) return;
  TeamData& d = TeamRecords[team];
  const CadetType& c = CadetTypes[type];
  int32_t level = d.Cadets[type] + c.step;
  d.Cadets[type] = level;
  int32_t max = c.max;
  if (type == 5) max += HQWorkerBonus(team);
  // A maximum of zero means no limit: the level just keeps adding up, with no warning or message.
  if (max == 0) return;
  if (team == MyTeam) {
    int32_t& warned = Flags[FlagCadetWarned + type];
    // The warning is given once, one short of the maximum, and is armed again when the level is
    // seen at three short. With a maximum of 10 it fires at 9 and rearms at 7.
    if (level == max - 1 && !warned) {
      if (c.tenantFlag) {
        GameMsg* m = AddMessage(9, 0, MyTeam, 0, 0, TXT_CADET_NEAR_LIMIT, SND_INFO, 0, 0);
        if (m) m->arg = type;
      }
      warned = 1;
    }
    if (level == max - 3 && max - 3 >= 1) warned = 0;
    if (type <= 4) Flags[17 + type] = -1;
  }
  if (level <= max) return;
  // Held at the maximum, so the next positive step goes over it again and repeats what follows.
  d.Cadets[type] = max;
  if (!c.tenantFlag) return;
  HOUSE* home = nullptr;
  if (character && pHouseList)
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
      if (h->OccupantId == character->id) {
        home = h;
        break;
      }
  // A council gangster is sent only to a completed home, and the message goes out even if he could
  // not be created.
  if (home && (home->FLAGS & HouseComplete)) {
    if (OPPN* g = SpawnAtHQ(2)) {
      StartTask(g, 0, ActionList(ActRole::CouncilGangster));
      g->targetSite = home;
      g->flags2 |= 0x4000000;
    }
  }
  GameMsg* m = home ? AddMessage(9, 0, team, -home->cornerx, home->cornery, TXT_CADET_LEVEL_UP, SND_TENTO5, 0, 0)
                    : AddMessage(9, 0, team, 0, 0, TXT_CADET_LEVEL_UP, SND_TENTO5, 0, 0);
  if (m) m->arg = type;
}

// Folds the tenant types into one slot and the child types into another, so PeopleCount holds
// their totals under ctTenantM and ctChild1. The range tests depend on those type ids staying
// consecutive.
int32_t PeopleSlot(int32_t type) {
  if (type >= ctCousin && type <= ctTenantF) return ctTenantM;
  if (type >= ctChild1 && type <= ctChild3) return ctChild1;
  return type;
}

void CountPerson(int32_t team, int32_t type, int32_t delta) {
  if (!TeamInRange(team) || type < 0 || type >= ctDummy) return;
  int8_t& n = TeamRecords[team].PeopleCount[PeopleSlot(type)];
  n = int8_t(n + delta);
}

int32_t BusinessGroup(int32_t kind) {
  // The business lines, three levels each, two lines a group.
  return kind >= HK_DINER1 && kind <= HK_HORSE3 ? (kind - HK_DINER1) / 6 : -1;
}

namespace {

// Marks of the first completion of a kind by the player's team.
int32_t FirstBuildFlag(int32_t kind) {
  static constexpr int8_t flags[HouseKindCount] = {
      3,  4,  5,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
      -1, -1, -1, -1, -1, -1, -1, -1, 6,  10, 9,  7,  8,  16, 13, 11, 14, 12, 15, -1, -1, -1, -1, -1};
  return flags[kind];
}

// A team holding a completed house of every first-level business kind of a
// group owns the group.
void MarkOwnedGroup(int32_t team, int32_t group) {
  int32_t kinds = 0;
  for (int32_t j = 0; j < HouseKindCount; j++) {
    const HouseKind& hk = HouseKinds[j];
    // Kinds carrying a level bit are upgrades and are passed over, so only first-level business
    // kinds have to be held.
    if (BusinessGroup(j) != group || (hk.kflags2 & KindLevels) || !(hk.kflags & KindBusiness)) continue;
    kinds++;
    if (!TeamRecords[team].KindComplete[j]) return;
  }
  // A group in which no kind qualified must not count as owned. The marks sit five to a team: team
  // 2 and group 3 use entry 68.
  if (kinds) Flags[55 + 5 * team + group] = -1;
}

void AwardBrazier(int32_t team) {
  TeamData& d = TeamRecords[team];
  const int32_t* list = TeamInfo[team].Computer ? BrazierThresholdsComputer : BrazierThresholdsHuman;
  // The threshold depends on how many braziers the team has now, so each award moves the next one
  // to another entry of the list.
  if (d.HouseCount < BrazierThreshold(list, d.PeopleCount[ctBrazier])) return;
  HOUSE* hall = TeamRecords[TEAM_COUNCIL].HQ;
  if (hall) {
    int32_t x, y;
    HouseDoorCell(hall, &x, &y);
    OPPN* carrier = CreateChar(TEAM_COUNCIL, ctWorker, x, y);
    OPPN* brazier = CreateChar(team, ctBrazier, x, y);
    // Both characters are needed, since the carrier's task takes the brazier as its target and the
    // team's headquarters as its destination.
    if (carrier && brazier) {
      StartTask(carrier, 0, ActionList(ActRole::BrazierCarrier));
      StartTask(brazier, 0, ActionList(ActRole::Brazier));
      carrier->flags |= 0x100000;
      carrier->targetOppn = brazier;
      carrier->targetSite = d.HQ;
    }
  }
  if (team == MyTeam && !fDemo) {
    if (Flags[100] == 0) {
      Flags[100] = -1;
      AddMessage(0, 0, MyTeam, 0, 0, TXT_FIRST_BUILD_DONE, SND_FANFAR, 0, 40);
    } else {
      AddMessage(0x200, 0, MyTeam, 0, 0, TXT_FIRST_BUILD_ADVICE, SND_FANFAR, 0, 40);
    }
  }
}

}  // namespace

namespace {

// A standing house in a team's counts: completed (and abode or business) or
// unfinished. A house once completed stays counted as complete: its
// destruction clears the complete bit of FLAGS, not of FLAGS2.
void CountStanding(const HOUSE* house, int32_t team, int32_t delta) {
  if (!TeamInRange(team) || !KindInRange(house->kind)) return;
  TeamData& d = TeamRecords[team];
  if (!(house->FLAGS2 & HF2_COMPLETE)) {
    d.HousesBuilding += delta;
    return;
  }
  d.HouseCount += delta;
  if (HouseKinds[house->kind].kflags & KindAbode) d.AbodeCount += delta;
  if (HouseKinds[house->kind].kflags & KindBusiness) d.BusinessCount += delta;
}

}  // namespace

// A negative team leaves out that side, so a house can be only added or only taken away. Just the
// standing totals move; the per-kind counts are not touched.
void MoveHouseCounts(HOUSE* house, int32_t from, int32_t to) {
  if (from >= 0) CountStanding(house, from, -1);
  if (to >= 0) CountStanding(house, to, +1);
}

// Despite the name no counter changes here: only the group mark and the research menus are brought
// up to date from counts already made.
void UpdateKindCounters(HOUSE* house) {
  if (!TeamInRange(house->team) || !KindInRange(house->kind)) return;
  if ((house->FLAGS & HouseComplete) && BusinessGroup(house->kind) >= 0)
    MarkOwnedGroup(house->team, BusinessGroup(house->kind));
  SetResearchMenus();
}

// Reads the team, kind and completion bit from the house, so it has to run before any of them is
// changed.
void CountHouseRemoved(const HOUSE* house) {
  if (!TeamInRange(house->team) || !KindInRange(house->kind)) return;
  TeamData& d = TeamRecords[house->team];
  d.KindHeld[house->kind] -= 1;
  if (house->FLAGS2 & HF2_COMPLETE) d.KindComplete[house->kind] -= 1;
  TeamLists.KindCountWorld[house->kind] -= 1;
  CountStanding(house, house->team, -1);
}

void AddHouseToTeam(HOUSE* house) {
  int32_t t = house->team, k = house->kind;
  if (!TeamInRange(t) || !KindInRange(k)) return;
  TeamData& d = TeamRecords[t];
  const HouseKind& hk = HouseKinds[k];
  // The house was counted as under construction until now, so one moves from HousesBuilding to the
  // completed totals.
  d.KindComplete[k] += 1;
  d.HouseCount += 1;
  d.HousesBuilding -= 1;
  if (hk.kflags & KindAbode) d.AbodeCount += 1;
  if (hk.kflags & KindBusiness) d.BusinessCount += 1;

  // The count has already been raised, so 1 means the team held none before. This is true again
  // when a kind is lost and rebuilt.
  bool first = d.KindComplete[k] == 1;
  bool snapshot = first && t == MyTeam;
  bool couldBuy[HouseKindCount] = {};
  if (snapshot) {
    // What can be bought is noted before the marks and menus change, so the loop at the end can
    // tell which types this house has newly opened.
    for (int32_t j = 0; j < HouseKindCount; j++) couldBuy[j] = CanBuyHouseType(j, -1, 0) > 0;
    int32_t f = FirstBuildFlag(k);
    if (f >= 0 && Flags[f] == 0) Flags[f] = 1;
  }
  if (first && BusinessGroup(k) >= 0) MarkOwnedGroup(t, BusinessGroup(k));
  if (hk.kflags & KindResource) {
    // An out-of-range resource falls back to the kind's own number if that is a valid resource,
    // otherwise to none.
    int32_t r = hk.resource >= 0 && hk.resource < RES_COUNT ? hk.resource : k < RES_COUNT ? k : RES_NONE;
    if (r >= 0) d.HasResourceHouse[r] = 1;
  }
  if (t != TEAM_COUNCIL) AwardBrazier(t);
  SetResearchMenus();
  if (snapshot)
    for (int32_t j = 0; j < HouseKindCount; j++)
      if (!couldBuy[j] && CanBuyHouseType(j, -1, 0) > 0) {
        Flags[119] = -1;
        return;
      }
}

// Marks are only ever set here, so an entry opened once is not closed by a later loss. Most
// conditions look at what was ever completed; the network alternative for the five entries from 87
// needs two houses of the HK_HOODS + i kind complete at present.
void SetResearchMenus() {
  int32_t me = MyTeam;
  if (!TeamInRange(me) || !TeamRecords) return;
  const uint8_t* r = TeamRecords[me].KindCompletedEver;
  const uint8_t* c = TeamRecords[me].KindComplete;
  bool net = fNetworkGame != 0;
  auto mark = [](int32_t entry, bool on) {
    if (on) Flags[entry] = -1;
  };
  mark(81, true);
  mark(92, true);
  mark(82, r[HK_BOOZE1] && r[HK_DINER1]);
  mark(83, r[HK_BOOZE2] && r[HK_DINER2] && r[HK_KNOCK1] && r[HK_QUACK1]);
  mark(84, r[HK_KNOCK2] && r[HK_QUACK2] && r[HK_UNDER1] && r[HK_HOTEL1]);
  mark(85, r[HK_UNDER2] && r[HK_HOTEL2] && r[HK_FILMS1] && r[HK_PAPER1]);
  mark(86, r[HK_HOODS] || (net && r[HK_BOOZE1]));
  for (int32_t i = 0; i < 5; i++) mark(87 + i, r[HK_PRIEST + i] || (net && c[HK_HOODS + i] >= 2));
  mark(93, r[HK_CEMENT]);
  mark(94, r[HK_BRICK]);
  mark(99, LevelNo >= 2);
}

namespace {

// Each row gives the gadgets that must be present, then a product that must be installed in a
// minimum number: HK_HOTEL2 wants five of PROD_BED besides its three gadgets. Zeros mean no such
// demand, and unused places in the gadget list are zero as well.
constexpr UpgradeNeed UpgradeNeeds[] = {
    {HK_DINER1, {PROD_GAS}, 0, 0},
    {HK_DINER2, {PROD_CURTAIN, PROD_APPLETREE1}, 0, 0},
    {HK_BOOZE1, {PROD_COMPUTER}, 0, 0},
    {HK_BOOZE2, {PROD_CAFEMACHINE, PROD_CASHER}, 0, 0},
    {HK_KNOCK1, {PROD_AUDIO}, 0, 0},
    {HK_KNOCK2, {PROD_TRAPDOOR, PROD_CURTAIN, PROD_STEELDOOR, PROD_PINHOLE}, 0, 0},
    {HK_QUACK1, {PROD_MEDICINE}, 0, 0},
    {HK_QUACK2, {PROD_TELEPHONE, PROD_BED, PROD_GENERATOR}, PROD_LIGHT, 2},
    {HK_UNDER1, {PROD_TELEPHONE}, 0, 0},
    {HK_UNDER2, {PROD_GAS, PROD_APPLETREE1, PROD_MOUSETRAP}, 0, 0},
    {HK_HOTEL1, {PROD_BED, PROD_PINHOLE}, 0, 0},
    {HK_HOTEL2, {PROD_TELEPHONE, PROD_CURTAIN, PROD_BURGLARALARM}, PROD_BED, 5},
    {HK_FILMS1, {PROD_AUDIO, PROD_TRAPDOOR}, 0, 0},
    {HK_FILMS2, {PROD_GENERATOR, PROD_COMPUTER, PROD_CASHER}, 0, 0},
    {HK_PAPER1, {PROD_CASHER, PROD_LIGHT}, 0, 0},
    {HK_PAPER2, {PROD_SAFE, PROD_BURGLARALARM}, PROD_CASHER, 4},
    {HK_SPEAK1, {PROD_AUDIO, PROD_CAFEMACHINE}, 0, 0},
    {HK_SPEAK2, {PROD_SAFE, PROD_PINHOLE, PROD_STEELDOOR, PROD_TRAPDOOR}, 0, 0},
    {HK_HORSE1, {PROD_TELEPHONE, PROD_STEELDOOR, PROD_COMPUTER}, 0, 0},
    {HK_HORSE2, {PROD_PINHOLE, PROD_GENERATOR, PROD_BURGLARALARM, PROD_LIGHT, PROD_SAFE}, 0, 0},
};

}  // namespace

const UpgradeNeed* FindUpgradeNeed(int32_t kind) {
  for (const UpgradeNeed& n : UpgradeNeeds)
    if (n.kind == kind) return &n;
  return nullptr;
}

// Returns 0 when no upgrade applies, -1 when one exists but its needs are not met, and 1 when it
// can go ahead. The cheat turns -1 into 1 but does not help where the answer is 0.
int32_t CanUpgradeHouse(const HOUSE* house) {
  if (!house || house->STATE != 3) return 0;
  bool met;
  int32_t k = house->kind;
  if (k == HK_HOMEBASE1 || k == HK_HOMEBASE2) {
    if (!TeamInRange(house->team)) return 0;
    const TeamData& d = TeamRecords[house->team];
    // Borrowed money does not count: 250000 in cash with a loan of 100000 leaves 150000, too
    // little for the first step.
    met = int64_t(d.Cash) - d.Loan >= (k == HK_HOMEBASE1 ? 200000 : 300000);
  } else {
    const UpgradeNeed* need = FindUpgradeNeed(k);
    if (!need) return 0;
    met = true;
    for (int32_t g : need->has)
      if (g && !house->GadgetCondition[g]) met = false;
    // The installed number is in the high four bits; items still pending do not help.
    if (need->counted && (house->ObjectBytes[need->counted] >> 4) < need->atLeast) met = false;
    // This kind must also have at least one death on its record.
    if (k == HK_UNDER1) {
      int32_t deaths = 0;
      for (uint8_t n : house->DeathCounts) deaths += n;
      if (!deaths) met = false;
    }
  }
  if (met) return 1;
  return CheatMask & CheatFreeUpgrades ? 1 : -1;
}

int32_t TeamGadgetStock(int32_t product, int32_t team) {
  if (product < 0 || product >= PROD_COUNT || !TeamInRange(team)) return 0;
  const TeamData& d = TeamRecords[team];
  int32_t stock = int8_t(d.ProductMade[product]) - int8_t(d.ProductOrdered[product]);
  if (pHouseList)
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
      if (h->team != team || h->kind != HK_GADGET || !(h->FLAGS & HouseComplete)) continue;
      const OPPN* out = h->tenantOppn;
      // Items the house's tenant is carrying are added back to the stock. Only the first completed
      // gadget house of the team is looked at.
      if (out && out->objcarried == product) stock += out->numcarried;
      break;
    }
  return stock;
}

int32_t TeamBuiltPercent(int32_t team) {
  int64_t built = 0, area = 0;
  for (int32_t b = 0; b < HBlkCount; b++) {
    const HBlk& blk = HBlkList[b];
    if (blk.Owner != team) continue;
    area += blk.Area;
    const HOUSE* first = blk.pFirstHouse;
    const HOUSE* h = first;
    // The houses of a block form a ring, so the walk ends on returning to the first; the guard
    // stops it after 320 steps if that never happens.
    for (int32_t guard = 0; h && guard < 320; guard++) {
      // Sizes are one less than the cells covered: 4 by 3 counts as 20 cells, which is 10 percent
      // of an area of 200.
      built += int64_t(h->sizex + 1) * (h->sizey + 1);
      h = h->ringnext;
      if (h == first) break;
    }
  }
  return area > 0 ? int32_t(built * 100 / area) : 0;
}
