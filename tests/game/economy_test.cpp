// House values and rents, the houses' days, house work, the delivery ring and
// the house and economy commands.
#include <gtest/gtest.h>

#include <functional>

#include <climits>
#include <cstdio>
#include <vector>

#include "game/game_tables.h"
#include "game/house_values.h"
#include "game/house_work.h"
#include "game/placed_objects.h"
#include "game/team_money.h"
#include "game_fixture.h"
#include "net/command_checks.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "game/mission_tables.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "sim/characters.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/tool_ids.h"
#include "sim/tool_types.h"
#include "world/fences_tenants.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/resource_ids.h"
#include "world/tenant_class_ids.h"

namespace {

class Economy : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data set's tables, whatever an earlier game in the process left.
    std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
    ReadKVFile();
    FreshGame(1);
    ResetHouseList();
    GameTime = 100;
  }
  // A complete house of the kind for the team, linked into the house list.
  HOUSE* House(int32_t team, int32_t kind = HK_DINER1) {
    HOUSE* h = AllocHouse();
    h->next = pHouseList->next;
    h->prev = pHouseList;
    pHouseList->next->prev = h;
    pHouseList->next = h;
    h->id = 100 + HouseIndex(h);
    h->team = team;
    h->kind = kind;
    h->hblk = -1;
    h->ringnext = h->ringprev = h;
    h->maxhtk = h->HTK = 1000;
    h->BaseValue = 10000;
    h->buildtime = GameTime;
    h->changetime = GameTime;
    h->fence = -1;
    h->STATE = HS_COMPLETE;
    h->FLAGS = 0x4000;
    h->tenantclass = TC_EMPTY;
    h->OccupantType = 8;
    return h;
  }
  // Runs a command through its row's checks and its executor, as DoCommands does.
  void Run(std::vector<uint16_t> words) {
    Command c{};
    c.code = words[0];
    c.count = uint32_t(words.size());
    for (size_t i = 0; i < words.size(); i++) c.w[i] = words[i];
    const CommandDef* def = FindCommandDef(c.code);
    ASSERT_TRUE(def);
    CommandRefs refs;
    if (const char* why = CheckOperands(*def, c, refs))
      RefuseCommand(c, refs.o, refs.h, why);
    else
      def->run(c);
  }
  uint16_t Index(const HOUSE* h) { return uint16_t(HouseIndex(h)); }
  // A worker of the team with the drill at work on the site; null when none can be made.
  OPPN* WorkerOnSite(int32_t team, HOUSE* h) {
    TeamRecords[team].WorkTool = 1;
    OPPN* w = CreateChar(team, ctWorker, 100, 100);
    if (!w) return nullptr;
    w->experience = 10;
    w->currSite = h;
    w->htk = 50;
    return w;
  }
};

TEST_F(Economy, HouseValueTable) {
  struct Case {
    const char* what;
    int32_t state;
    uint32_t flags, flags2;
    int32_t htk, age;
    int32_t value;
  } cases[] = {
      {"a plot: a quarter of the plot price", 0, 0, 0, 1000, 0, HouseKinds[HK_DINER1].baseprice / 4},
      {"a plot whatever its work", 1, 0x2, 0, 10, 9000, HouseKinds[HK_DINER1].baseprice / 4},
      {"built, not let: a quarter of the built price", 3, 0x4000, 0, 1000, 0, HouseKinds[HK_DINER1].baseprice / 4},
      {"let and new: the base value", 3, 0x4002, 0, 1000, 0, 10000},
      {"let, half the age: one and a half", 3, 0x4002, 0, 1000, 3600, 15000},
      {"let at 7200 days: twice", 3, 0x4002, 0, 1000, 7200, 20000},
      {"older than 7200 days: still twice", 3, 0x4002, 0, 1000, 9000, 20000},
      {"with a water spout: negated", 3, 0x44002, 0, 1000, 7200, -20000},
      {"worthless", 3, 0x4002, 0x80000, 1000, 7200, 0},
      {"damaged: by the hundreds of strength", 3, 0x4002, 0, 499, 0, 10000 * 5 / 11},
  };
  for (const Case& c : cases) {
    HOUSE* h = House(1);
    h->STATE = c.state;
    h->FLAGS = c.flags;
    h->FLAGS2 = c.flags2;
    h->HTK = c.htk;
    h->buildtime = GameTime - c.age;
    EXPECT_EQ(HouseValue(h), c.value) << c.what;
  }
}

TEST_F(Economy, ValuesOfHugeHousesHoldAtTheTopInsteadOfWrapping) {
  HOUSE* h = House(1);
  h->FLAGS = 0x4002;
  h->BaseValue = INT32_MAX;
  h->buildtime = GameTime - 7200;
  EXPECT_EQ(HouseValue(h), INT32_MAX);
  h->HTK = 0;
  int32_t after = 0, rentable = 0;
  CalcHouseIncome(h, 0, &after, &rentable);
  EXPECT_EQ(after, INT32_MAX - int32_t(int64_t(INT32_MAX) * 10000 * DamageDevaluation / 1000000));
  EXPECT_GE(rentable, 0);
}

TEST_F(Economy, AdjustedRentTable) {
  struct Case {
    int32_t rent, stress;
    bool bed;
    int32_t adjusted;
  } cases[] = {
      {100, 0, false, 100},    {100, 500, false, 150},   {100, 1000, false, 200}, {100, 1500, false, 200},
      {100, -1000, false, 50}, {100, -1500, false, 50},  {100, -500, false, 75},  {0, 800, false, 0},
      {100, 0, true, 70},      {101, 1500, true, 141},
  };
  for (const Case& c : cases) {
    HOUSE* h = House(1);
    h->OccupantRent = c.rent;
    h->StressTotal = c.stress;
    h->GadgetCondition[PROD_BED] = c.bed ? 100 : 0;
    EXPECT_EQ(AdjustedRent(h), c.adjusted) << c.rent << " " << c.stress << " " << c.bed;
  }
}

TEST_F(Economy, SetRentByOccupantTypeGrowthAndNaturalOccupant) {
  const TenantClass& level1 = TenantClasses[0];
  HOUSE* h = House(1, 3);  // a first-group business: tenant level 0 is its own
  h->tenantclass = TC_LEVEL1A;
  // Asking leaves the house alone.
  EXPECT_EQ(SetRent(h, level1.OccupantTypes[0], 0), level1.Rents[0]);
  EXPECT_EQ(h->OccupantRent, 0);
  EXPECT_EQ(SetRent(h, OccNone, 0), 0);
  h->GrowthSteps = 2;
  int32_t grown = level1.Rents[1] * (BirthSlowdownPC + 100) / 100 * (BirthSlowdownPC + 100) / 100;
  EXPECT_EQ(SetRent(h, level1.OccupantTypes[1], -1), grown);
  EXPECT_EQ(h->OccupantRent, grown);
  EXPECT_EQ(h->OccupantType, level1.OccupantTypes[1]);
  EXPECT_TRUE(h->FLAGS & 0x400);
  // Rented out: no rent and no growth.
  h->GrowthCounter = 5;
  EXPECT_EQ(SetRent(h, OccRentedOut, -1), 0);
  EXPECT_FALSE(h->FLAGS & 0x400);
  EXPECT_EQ(h->GrowthCounter, 0);
  // A class of another level than the kind's own pays four times.
  h->GrowthSteps = 0;
  EXPECT_EQ(SetRent(h, TenantClasses[4].OccupantTypes[0], 4), 4 * TenantClasses[4].Rents[0]);
}

TEST_F(Economy, QualityAndTenantClassOfKinds) {
  HOUSE* h = House(1, 3);
  int32_t base = HouseKinds[HK_DINER1].basequality;
  EXPECT_EQ(HouseQualityLevel(h), base);
  h->ObjectBytes[PROD_PINETREE1] = 0x10;  // one pine tree
  h->ObjectBytes[PROD_APPLETREE1] = 0x25;  // two apple trees, five pending
  EXPECT_EQ(HouseQualityLevel(h), base - 5 > 0 ? base - 5 : 0);
  HouseKinds[HK_DINER1].basequality = 2;
  EXPECT_EQ(HouseQualityLevel(h), 0);
  HouseKinds[HK_DINER1].basequality = base;
  EXPECT_EQ(CheckTenantClass(3), 0u);
  EXPECT_EQ(CheckTenantClass(36), uint32_t(OccNone));
  int32_t d = 0, m = 0;
  DiffAndMean(-3, 0, &d, &m);
  EXPECT_EQ(d, -3);
  EXPECT_EQ(m, -2);
}

TEST_F(Economy, ALetHouseCollectsItsRentEveryThirtyDays) {
  TenantClass saved = TenantClasses[0];
  int32_t savedPercent = HouseKinds[HK_DINER1].incomepercent, savedRentable = RentablePercentage;
  TenantClasses[0].IncomeFactor = 500;
  TenantClasses[0].MaxIncome = 100000;
  TenantClasses[0].LeaseTime = 0;
  TenantClasses[0].GrowthStress = 0;
  TenantClasses[0].StressLimit = 100000;
  HouseKinds[HK_DINER1].incomepercent = 100;
  RentablePercentage = 80;
  HOUSE* h = House(1, 3);
  h->FLAGS |= 0x2;
  AddTenant(h, 0, 1);
  EXPECT_EQ(h->rent, 10000 * 80 / 100 * 500 / 1000);
  ASSERT_EQ(h->FLAGS & 0x80, 0x80u);
  ASSERT_GT(h->rent, 0);
  h->BribeLevel = 10;
  int32_t income = h->rent, bribe = income * 10 / 100;
  TeamRecords[1].Cash = 1000;
  int32_t paid = 0;
  for (int32_t day = 1; day <= 30; day++) {
    GameTime = 100 + day;
    UpdateHouses();
    if (day < 30) {
      EXPECT_EQ(TeamRecords[1].Cash, 1000) << day;
    }
  }
  paid = income - bribe;
  EXPECT_EQ(TeamRecords[1].Cash, 1000 + paid);
  EXPECT_EQ(h->RentTakings, income);
  EXPECT_EQ(TeamRecords[1].Spending[0][SpendRent], -income);
  EXPECT_EQ(TeamRecords[1].Spending[0][SpendBribes], bribe);
  EXPECT_EQ(TeamRecords[1].BribesPaid, bribe);
  TenantClasses[0] = saved;
  HouseKinds[HK_DINER1].incomepercent = savedPercent;
  RentablePercentage = savedRentable;
}

// A house's stress from its block: a better class of tenant next door, a
// wealthier neighbour counted for wealth, a building site in the ring, and
// other teams' men present; its own team's men add nothing.
TEST_F(Economy, NeighboursAndStrangersAddTheirStressParts) {
  const TenantClass keptLow = TenantClasses[0], keptHigh = TenantClasses[4];
  const int32_t keptWealth[2] = {HouseKinds[HK_DINER1].wealth, HouseKinds[HK_BOOZE1].wealth};
  const int32_t keptConstants[2] = {BuildingSiteStress, PresenceStress};
  TenantClasses[0].SocialLevel = 1;
  TenantClasses[4].SocialLevel = 4;
  HouseKinds[HK_DINER1].wealth = 10;
  HouseKinds[HK_BOOZE1].wealth = 17;
  BuildingSiteStress = 25;
  PresenceStress = 6;
  struct Case {
    const char* what;
    std::function<void(HOUSE* h, HOUSE* n)> set;
    int32_t cls, neighbours, misc;
  } cases[] = {
      {"a better class next door", [](HOUSE*, HOUSE* n) { n->FLAGS |= 0x2, n->tenantclass = 4; }, 3, 0, 0},
      {"a lower class next door", [](HOUSE* h, HOUSE* n) { h->tenantclass = 4, n->FLAGS |= 0x2, n->tenantclass = 0; }, 0, 0, 0},
      {"a better class not let", [](HOUSE*, HOUSE* n) { n->tenantclass = 4; }, 0, 0, 0},
      {"a wealthier neighbour", [](HOUSE*, HOUSE* n) { n->kind = HK_BOOZE1, n->FLAGS |= 0x4; }, 0, 7, 0},
      {"a wealthier neighbour not counted", [](HOUSE*, HOUSE* n) { n->kind = HK_BOOZE1; }, 0, 0, 0},
      {"a building site next door", [](HOUSE*, HOUSE* n) { n->STATE = 1; }, 0, 25, 0},
      {"two strangers and three of its own", [](HOUSE* h, HOUSE*) { h->teampresent[2] = 2, h->teampresent[1] = 3; }, 0, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHouseList();
    HOUSE* h = House(1);
    HOUSE* n = House(2);
    h->ringnext = h->ringprev = n;
    n->ringnext = n->ringprev = h;
    h->tenantclass = 0;
    h->FLAGS |= 0x2;
    c.set(h, n);
    CalcHouseStress(h);
    EXPECT_EQ(h->StressClass, c.cls);
    EXPECT_EQ(h->StressNeighbours, c.neighbours);
    EXPECT_EQ(h->StressMisc, c.misc);
    const int32_t total = h->StressTotal;
    h->StressClass = h->StressNeighbours = h->StressMisc = 0;
    CalcHouseStress(h);
    EXPECT_EQ(h->StressTotal, total) << "the total is made again from the parts";
  }
  TenantClasses[0] = keptLow, TenantClasses[4] = keptHigh;
  HouseKinds[HK_DINER1].wealth = keptWealth[0], HouseKinds[HK_BOOZE1].wealth = keptWealth[1];
  BuildingSiteStress = keptConstants[0], PresenceStress = keptConstants[1];
}

// A new tenant's patience with a house under too much stress is its class's
// running cost at the difficulty's rate for human or computer teams, whatever
// the tenant before it had left of its own; while the stress stays too high
// it runs down a day at a time, and the tenant leaves once it is spent.
TEST_F(Economy, ANewTenantBearsHighStressForItsOwnDaysBeforeLeaving) {
  const TenantClass kept = TenantClasses[0];
  TenantClasses[0].LeaseTime = 0;
  TenantClasses[0].StressLimit = 100000;
  TenantClasses[0].RunningCost = 20;
  struct Case {
    const char* what;
    int32_t team;
    int32_t rateWord;  // the difficulty word of the team's rate
  } cases[] = {{"the player's tenant", 1, 13}, {"a computer team's tenant", 2, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HOUSE* h = House(c.team);
    h->FLAGS |= 0x2;
    h->LeaveCountdown = 0;  // spent by the tenant before
    AddTenant(h, 0, 1);
    const int32_t days = TenantClasses[0].RunningCost * DifficultyWord(c.rateWord) / 100;
    ASSERT_GT(days, 0);
    EXPECT_EQ(h->LeaveCountdown, days);
    h->stress = 5000;  // far too much, every day
    int32_t stayed = 0;
    for (; stayed < days + 5 && (h->FLAGS & 0x80); stayed++) {
      GameTime++;
      UpdateHouses();
    }
    EXPECT_EQ(stayed, days + 1) << "the tenant bears the days, then leaves";
  }
  TenantClasses[0] = kept;
}

TEST_F(Economy, HighStressDamagesACompleteHouseEveryDay) {
  HOUSE* h = House(1, 3);
  h->FLAGS |= 0x2;
  h->tenantclass = TC_LEVEL1A;
  h->StressTotal = TenantClasses[0].StressLimit + 1;
  HouseKinds[HK_DINER1].decayrate = 0;
  int32_t before = h->HTK;
  UpdateHouses();
  EXPECT_EQ(h->StressDamageToday, TenantClasses[0].StressDamage);
  EXPECT_EQ(h->HTK, before - TenantClasses[0].StressDamage);
}

// A human team's plot waits for material; a computer team's never does.
TEST_F(Economy, MaterialGatesHumanBuildingButNotComputerBuilding) {
  HouseKind savedKind = HouseKinds[HK_DINER2];
  int32_t savedRate = ToolTypes[TOOL_DRILL].WorkRate;
  HouseKinds[HK_DINER2].materials[RES_CEMENT] = 5;
  HouseKinds[HK_DINER2].materials[RES_BRICK] = 4;
  HouseKinds[HK_DINER2].materials[RES_STEEL] = 2;
  HouseKinds[HK_DINER2].workpercell = 10;
  HouseKinds[HK_DINER2].workextra = 0;
  ToolTypes[TOOL_DRILL].WorkRate = 3;
  for (bool computer : {false, true}) {
    FreshGame(1, 1, 0, computer ? 0x4 : 0);
    ResetHouseList();
    int32_t team = computer ? 2 : 1;
    HOUSE* h = House(team, 4);
    h->STATE = HS_PLOT;
    h->FLAGS = 0;
    h->sizex = h->sizey = 3;
    h->farx = h->fary = 10;
    h->WorkDone = 0;
    TeamData& d = TeamRecords[team];
    d.ResourceStock[RES_CEMENT] = d.ResourceStock[RES_BRICK] = d.ResourceStock[RES_STEEL] = 0;
    ASSERT_TRUE(WorkerOnSite(team, h));
    ProgressHouseWork();
    int32_t work = ToolTypes[TOOL_DRILL].WorkRate * 10 / 10;
    EXPECT_EQ(h->WorkDone, work) << computer;
    EXPECT_EQ(h->STATE, computer ? HS_PLOT : HS_BUILDING) << computer;
    EXPECT_EQ(h->MenAtWork, 1);
    if (!computer) {
      // Waiting for material, the worker counts but works nothing.
      ProgressHouseWork();
      EXPECT_EQ(h->WorkDone, work);
      EXPECT_EQ(h->MenAtWork, 1);
      d.ResourceStock[RES_CEMENT] = d.ResourceStock[RES_BRICK] = d.ResourceStock[RES_STEEL] = 100;
      ProgressHouseWork();
      EXPECT_EQ(h->WorkDone, 2 * work);
      EXPECT_EQ(h->STATE, HS_PLOT);
    } else {
      EXPECT_GT(h->MaterialsDelivered[RES_CEMENT], 0);
    }
    EXPECT_EQ(d.ResourceStock[RES_CEMENT], computer ? 0 : 100 - h->MaterialsDelivered[RES_CEMENT]);
  }
  HouseKinds[HK_DINER2] = savedKind;
  ToolTypes[TOOL_DRILL].WorkRate = savedRate;
}

// The day that finishes a plot may work past its total: the house has taken
// its kind's materials by then, human team or computer team, and takes no more.
TEST_F(Economy, TheLastDaysWorkPastTheTotalTakesNoMoreMaterials) {
  HouseKind savedKind = HouseKinds[HK_DINER2];
  int32_t savedRate = ToolTypes[TOOL_DRILL].WorkRate;
  const int32_t materials[3] = {5, 4, 2};
  for (int32_t m = 0; m < 3; m++) HouseKinds[HK_DINER2].materials[m] = materials[m];
  HouseKinds[HK_DINER2].workpercell = 10;
  HouseKinds[HK_DINER2].workextra = 0;
  ToolTypes[TOOL_DRILL].WorkRate = 100;  // a day's work well past what is left
  const int32_t total = 10 * 4 * 4;
  for (bool computer : {false, true}) {
    SCOPED_TRACE(computer ? "computer team" : "human team");
    FreshGame(1, 1, 0, computer ? 0x4 : 0);
    ResetHouseList();
    const int32_t team = computer ? 2 : 1;
    HOUSE* h = House(team, HK_DINER2);
    h->STATE = HS_PLOT;
    h->FLAGS = 0;
    h->sizex = h->sizey = 3;
    h->farx = h->fary = 10;
    h->WorkDone = h->TilesDone = total - 1;  // one unit of work left
    for (int32_t m = 0; m < 3; m++) h->MaterialsDelivered[m] = materials[m];
    TeamData& d = TeamRecords[team];
    for (int32_t m = 0; m < 3; m++) d.ResourceStock[m] = computer ? 0 : 100;
    ASSERT_TRUE(WorkerOnSite(team, h));
    ProgressHouseWork();
    ASSERT_GT(h->WorkDone, total * 3 / 2) << "the day's work went well past the total";
    EXPECT_TRUE(h->FLAGS & HF_COMPLETE);
    for (int32_t m = 0; m < 3; m++) {
      EXPECT_EQ(h->MaterialsDelivered[m], materials[m]) << "material " << m;
      EXPECT_EQ(d.ResourceStock[m], computer ? 0 : 100) << "material " << m;
    }
  }
  HouseKinds[HK_DINER2] = savedKind;
  ToolTypes[TOOL_DRILL].WorkRate = savedRate;
}

TEST_F(Economy, AFullDeliveryRingRefusesUntilAnOrderIsDone) {
  for (int32_t i = 0; i < 63; i++) ASSERT_EQ(AddPlacedObject(12, 1, 1, 1), 1) << i;
  EXPECT_EQ(AddPlacedObject(12, 1, 1, 1), 0);
  EXPECT_EQ(+TeamRecords[1].PlacedObjectCount, 63);
  DeliveryAt(1, 10)->product = -12;
  EXPECT_EQ(AddPlacedObject(13, 2, 3, 1), 1);
  EXPECT_EQ(DeliveryAt(1, 10)->product, 13);
  EXPECT_EQ(DeliveryAt(1, 10)->x, 2);
  EXPECT_EQ(TeamRecords[1].DeliveryWrite, 63);
}

TEST_F(Economy, AFullTubeListRefusesWithoutTouchingTheRing) {
  NumTubeSites = MaxTubeSites;
  int32_t w = TeamRecords[1].DeliveryWrite;
  EXPECT_EQ(AddPlacedObject(9, 1, 1, 1), 0);
  EXPECT_EQ(TeamRecords[1].DeliveryWrite, w);
  NumTubeSites = 0;
}

TEST_F(Economy, ProtectedListKeepsAHouseOnce) {
  HOUSE* a = House(1);
  HOUSE* b = House(1);
  ProtectAdd(a);
  ProtectAdd(a);
  ProtectAdd(b);
  EXPECT_EQ(GetProtectList(1), b);
  EXPECT_EQ(b->protnext.get(), a);
  EXPECT_EQ(a->protnext.get(), nullptr);
  EXPECT_EQ(ProtectRemove(a), 1);
  EXPECT_EQ(ProtectRemove(a), 0);
  EXPECT_EQ(b->protnext.get(), nullptr);
}

TEST_F(Economy, LoansTaxAndBribeLevels) {
  TeamData& d = TeamRecords[1];
  d.Cash = 100;
  Run({cmdSupplyLoan, 1});
  EXPECT_EQ(d.Cash, 5100);
  EXPECT_EQ(d.Loan, 5000);
  Run({cmdRepayLoan, 1});
  EXPECT_EQ(d.Loan, 0);
  EXPECT_EQ(d.Cash, 100);
  d.TaxOwed = 700;
  d.TaxInterest = 50;
  d.TaxDueDate = GameTime - 1801;
  Run({cmdPayTax, 1});
  EXPECT_EQ(d.Cash, -650);
  EXPECT_EQ(d.Spending[0][SpendTax], 750);
  EXPECT_EQ(d.TaxDueDate, GameTime + 1799);
  HOUSE* h = House(1);
  Run({cmdSetBribe, Index(h), uint16_t(h->id), 0x0132});
  EXPECT_EQ(h->BribeLevel, 0x32);
  int32_t refused = CommandsRefused;
  Run({cmdSetBribe, Index(h), uint16_t(h->id + 1), 7});
  EXPECT_EQ(CommandsRefused, refused + 1);
  Run({cmdSupplyLoan, 5});
  EXPECT_EQ(CommandsRefused, refused + 2);
}

TEST_F(Economy, MoneyHoldsAtTheLimits) {
  TeamData& d = TeamRecords[1];
  d.Cash = INT32_MAX - 10;
  Run({cmdSupplyLoan, 1});
  EXPECT_EQ(d.Cash, INT32_MAX);
  d.Cash = INT32_MIN + 10;
  d.TaxOwed = INT32_MAX;
  d.TaxInterest = INT32_MAX;
  Run({cmdPayTax, 1});
  EXPECT_EQ(d.Cash, INT32_MIN);
  EXPECT_EQ(d.TaxOwed, 0);
  d.Loan = INT32_MAX - 1;
  CheatMask = CheatLoans;  // the bank lends on past its limit
  Run({cmdSupplyLoan, 1});
  CheatMask = 0;
  EXPECT_EQ(d.Loan, INT32_MAX);
}

// The bank lends a step at a time below the difficulty's limit (past it with
// the loans cheat) and takes a step back only out of a loan that big; what
// it refuses leaves the money alone and is counted, as the screen cannot
// stop a second click sent before the first has been carried out.
TEST_F(Economy, LoanCommandsStayWithinTheBank) {
  const int32_t limit = DifficultyWord(2);
  ASSERT_GT(limit, 5000);
  struct Case {
    const char* name;
    uint16_t code;
    int32_t loan;
    uint32_t cheat;
    int32_t loanAfter;  // the refused keep the loan they had
    bool refused;
  } cases[] = {
      {"borrow with no loan", cmdSupplyLoan, 0, 0, 5000, false},
      {"borrow up to the limit", cmdSupplyLoan, limit - 5000, 0, limit, false},
      {"borrow just under the limit", cmdSupplyLoan, limit - 1, 0, limit + 4999, false},
      {"borrow at the limit", cmdSupplyLoan, limit, 0, limit, true},
      {"borrow past the limit", cmdSupplyLoan, limit + 5000, 0, limit + 5000, true},
      {"borrow at the limit with the cheat", cmdSupplyLoan, limit, CheatLoans, limit + 5000, false},
      {"repay part of a loan", cmdRepayLoan, 15000, 0, 10000, false},
      {"repay the last of a loan", cmdRepayLoan, 5000, 0, 0, false},
      {"repay with no loan", cmdRepayLoan, 0, 0, 0, true},
      {"repay more than owed", cmdRepayLoan, 3000, 0, 3000, true},
      {"repay a loan below nothing", cmdRepayLoan, -5000, 0, -5000, true},
      {"repay with no loan and the cheat", cmdRepayLoan, 0, CheatLoans, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TeamData& d = TeamRecords[1];
    d.Loan = k.loan;
    d.Cash = 20000;
    CheatMask = k.cheat;
    const int32_t refused = CommandsRefused;
    Run({k.code, 1});
    CheatMask = 0;
    EXPECT_EQ(d.Loan, k.loanAfter);
    EXPECT_EQ(CommandsRefused, refused + (k.refused ? 1 : 0));
    // The cash moves against the loan: lent in, repaid out.
    EXPECT_EQ(d.Cash, 20000 + (k.loanAfter - k.loan));
  }
}

TEST_F(Economy, ManufactureQueuesUpToFourProducts) {
  HOUSE* f = House(1, 33);
  f->FLAGS |= 0x4000000;
  f->ProductionProduct = -1;
  TeamData& d = TeamRecords[1];
  // The queue, not the limits: one unit an order, up to four in a house.
  ProductType saved[5];
  for (int32_t i = 0; i < 5; i++) {
    saved[i] = ProductTypes[10 + i];
    ProductTypes[10 + i].values[4] = 1;
    ProductTypes[10 + i].values[5] = 4;
  }
  for (uint16_t p : {10, 11, 12, 13, 14}) Run({cmdManufacture, Index(f), uint16_t(f->id), p});
  EXPECT_EQ(d.OrderCount, 4);
  EXPECT_EQ(d.OrderProduct[3], 13);
  Run({cmdManufacture, Index(f), uint16_t(f->id), 11});
  EXPECT_EQ(d.OrderAmount[1], 2);
  Run({cmdStopManufacture, Index(f), uint16_t(f->id), 11});
  EXPECT_EQ(d.OrderCount, 3);
  EXPECT_EQ(d.OrderProduct[1], 12);
  // The factory takes the oldest order and makes it.
  d.WorkTool = 1;
  OPPN* w = CreateChar(1, ctWorker, 10, 10);
  w->currSite = f;
  w->sqf_inhouse = 1;
  w->experience = 1000;
  int32_t cash = d.Cash;
  UpdateProduction();
  EXPECT_EQ(f->ProductionProduct, 10);
  EXPECT_EQ(d.OrderCount, 2);
  for (int32_t i = 0; i < 100 && f->GrowthSteps; i++) UpdateProduction();
  EXPECT_EQ(d.ProductMade[10], ProductTypes[10].values[1]);
  EXPECT_EQ(d.Cash, cash - ProductTypes[10].values[2]);
  for (int32_t i = 0; i < 5; i++) ProductTypes[10 + i] = saved[i];
}

TEST_F(Economy, RepairFenceChargesTheDamageAndCountsTheRepair) {
  int32_t savedRate = StrengthPerDollar;
  StrengthPerDollar = 10;
  HOUSE* h = House(1);
  h->HTK = 1000 - 10 * StrengthPerDollar;
  TeamRecords[1].Cash = 0;
  Run({cmdRepairFence, 0, Index(h), uint16_t(h->id)});
  EXPECT_EQ(TeamRecords[1].Cash, -10);
  EXPECT_EQ(h->HTK, 1000);
  EXPECT_EQ(h->RepairCount, 1);
  Run({cmdRepairFence, 0, Index(h), uint16_t(h->id)});
  EXPECT_EQ(TeamRecords[1].Cash, -10);  // undamaged: free, still a repair
  EXPECT_EQ(h->RepairCount, 2);
  EXPECT_EQ(h->LastRepair, GameTime);
  StrengthPerDollar = savedRate;
}

}  // namespace
