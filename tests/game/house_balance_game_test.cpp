// The generated house data against the game's own rules: what a let house
// earns against what it cost, what a fallen house does to its neighbour, and
// the fences a computer team gives its let houses.
#include <gtest/gtest.h>

#include <set>

#include "game/computer_team_tokens.h"
#include "game/computer_teams.h"
#include "game/game_state.h"
#include "game/house_values.h"
#include "game/team_money.h"
#include "platform/game_constants.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/programs.h"
#include "support/chapter_game.h"
#include "world/fence_types.h"
#include "world/fences_tenants.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/tenant_class_ids.h"

namespace {

constexpr int32_t Me = 1;

void RunDays(int32_t days) {
  const int32_t end = GameTime + days;
  while (GameTime < end)
    GameTick();
}

bool QuakeRunning() {
  for (OPPN *o = OppnList ? OppnList->next.get() : nullptr; o && o->next;
       o = o->next)
    if (o->destructor_prg == PrgId::DESTR_Earthquake)
      return true;
  return false;
}

// The kinds a team may build and let to tenants of a level.
std::vector<int32_t> LetBusinessKinds() {
  std::vector<int32_t> kinds;
  for (int32_t k = 0; k < HouseKindCount; k++) {
    const HouseKind &kind = HouseKinds[k];
    if ((kind.kflags & int32_t(HF_BUILD)) && (kind.kflags & int32_t(HF_LET)) &&
        kind.lettenant < TC_EMPTY)
      kinds.push_back(k);
  }
  return kinds;
}

// A complete house of the kind beside h on h's block, placed as a computer
// team places its houses; null when the block has no room.
HOUSE *BuildBeside(const HOUSE *h, int32_t kind) {
  const HouseKind &k = HouseKinds[kind];
  HousePlot &plot = GamePlot;
  plot = HousePlot{};
  plot.kind = kind;
  plot.placed = 1;
  plot.second = 1;
  plot.footw = k.footw;
  plot.footh = k.footh;
  plot.cornerdx = 2;
  plot.cornerdy = 2;
  plot.sizex = k.marginx + k.footw + 3;
  plot.sizey = k.marginy + k.footh + 3;
  if (FindBuildSite(h->team, h->hblk, plot) != h->hblk)
    return nullptr;
  HOUSE *n = CreateHouse(&plot, k.deffence, h->team);
  if (n)
    CompleteHouse(n);
  return n;
}

int32_t FirstComputerTeam(uint32_t mask) {
  for (int32_t t = 1; t < TeamCount; t++)
    if (mask & (1u << t))
      return t;
  return -1;
}

} // namespace

// Let for its rent at its kind's starting bribe level and kept up against
// decay, a new business house of every buildable kind pays back the price of
// its plot in two months to a few hundred days, to either of the classes a
// let draws.
TEST(HouseBalance, ALetBusinessPaysBackItsPriceWithinAFewHundredDays) {
  StartChapterGame(0, 4242);
  const std::vector<int32_t> kinds = LetBusinessKinds();
  ASSERT_FALSE(kinds.empty());
  for (int32_t kind : kinds) {
    const HouseKind &k = HouseKinds[kind];
    for (int32_t cls : {k.lettenant, k.lettenant + 1}) {
      StartChapterGame(0, 4242);
      HOUSE *h = CreateTeamHouse(kind, Me);
      ASSERT_TRUE(h) << k.name;
      AddTenant(h, cls, 0);
      SetRent(h, OccRentedOut, -1);
      HousePlot plot{};
      plot.kind = kind;
      const int64_t price = HousePrice(&plot, Me);
      const int64_t rent = h->rent;
      const int64_t bribe = rent * k.basequality / 100;
      const int64_t upkeep =
          int64_t(k.maxdecay) * 30 * RepairCostPerDay / RepairsPerDay;
      const int64_t net = rent - bribe - upkeep;
      ASSERT_GT(net, 0) << k.name << " class " << cls;
      const int64_t days = price * 30 / net;
      EXPECT_GE(days, 50) << k.name << " class " << cls
                           << " pays back too fast";
      EXPECT_LE(days, 250) << k.name << " class " << cls
                           << " pays back too slowly";
    }
  }
}

// A complete house that falls shakes the houses around: its neighbour, built
// beside it as a team builds, is damaged but stands.
TEST(HouseBalance, AFallenHouseDamagesItsNeighbourWithoutBringingItDown) {
  for (int32_t kind : LetBusinessKinds()) {
    StartChapterGame(0, 4242);
    HOUSE *fallen = CreateTeamHouse(kind, Me);
    ASSERT_TRUE(fallen) << HouseKinds[kind].name;
    HOUSE *neighbour = BuildBeside(fallen, kind);
    ASSERT_TRUE(fallen && neighbour) << HouseKinds[kind].name;
    const int32_t full = neighbour->HTK;
    DestroyHouse(fallen, 0);
    ASSERT_TRUE(QuakeRunning()) << HouseKinds[kind].name;
    for (int32_t day = 0; day < 30 && QuakeRunning(); day++)
      RunDays(1);
    ASSERT_FALSE(QuakeRunning()) << HouseKinds[kind].name;
    EXPECT_NE(neighbour->STATE, HS_DESTROYED) << HouseKinds[kind].name;
    EXPECT_GT(neighbour->HTK, 0) << HouseKinds[kind].name;
    EXPECT_LT(neighbour->HTK, full - RepairsPerDay)
        << HouseKinds[kind].name << ": the blast does damage";
  }
}

// The computer team's repair token fences a let house with one of the six
// fences of its kind's fence class, drawn at random, and any other house
// with its kind's own fence.
TEST(HouseBalance, AComputerTeamFencesALetHouseFromItsKindsFenceClass) {
  for (int32_t kind : {HK_DINER2, HK_HORSE3}) {
    std::set<int32_t> drawn;
    for (int32_t i = 0; i < 12; i++) {
      const uint32_t mask = StartChapterGame(0, 4242 + i);
      const int32_t team = FirstComputerTeam(mask);
      ASSERT_GE(team, 0);
      const HouseKind &k = HouseKinds[kind];
      const std::set<int32_t> row(FenceClassRows[k.fenceclass],
                                  FenceClassRows[k.fenceclass] + 6);
      ASSERT_FALSE(row.count(k.deffence))
          << k.name << ": the test tells the class from the kind's own fence";
      HOUSE *h = CreateTeamHouse(kind, team);
      ASSERT_TRUE(h) << k.name;
      AddTenant(h, k.lettenant, 0);
      const bool let = i % 4 != 3;
      if (!let)
        h->FLAGS &= ~HF_LET;
      SetHouseSign(h, FENCE_BROKEN);
      // Only this house asks for a fence.
      for (HOUSE *o = FirstHouse(); o; o = NextHouse(o))
        if (o != h && o->team == team &&
            (o->fence == FENCE_BROKEN || o->fence == FENCE_SITE ||
             o->fence == FENCE_CONSTRUCT || o->fence == FENCE_CORDON))
          o->FLAGS &= ~HF_LOWCLASS;
      ASSERT_TRUE(
          CreateChar(team, ctWorker, h->doorx * 16 + 8, h->doory * 16 + 8));
      aiTeam = team;
      int32_t delay = 0;
      AIRepairHouse(delay);
      ASSERT_EQ(h->fence, FENCE_CONSTRUCT) << k.name << " " << i;
      EXPECT_EQ(h->STATE, HS_FENCING);
      if (let) {
        EXPECT_TRUE(row.count(h->FenceToBuild))
            << k.name << " drew fence " << h->FenceToBuild;
        drawn.insert(h->FenceToBuild);
      } else {
        EXPECT_EQ(h->FenceToBuild, k.deffence) << k.name;
      }
    }
    EXPECT_GT(drawn.size(), 1u)
        << HouseKinds[kind].name << ": the fence is drawn from the row";
  }
}

// A thousand days on the first chapter: once a computer team's first house
// is let for its rent, the rents bring its cash back above where it stood,
// though it goes on building.
TEST(HouseBalance, AComputerTeamsCashRisesOnceItsHousesAreLet) {
  const uint32_t mask = StartChapterGame(0, 4242);
  ASSERT_NE(mask, 0u);
  int32_t cashAtFirstRent[TeamCount] = {}, mostSince[TeamCount] = {};
  bool renting[TeamCount] = {};
  for (int32_t day = 0; day < 1000; day++) {
    RunDays(1);
    for (int32_t t = 1; t < TeamCount; t++) {
      if (!(mask & (1u << t)))
        continue;
      const TeamData &d = TeamRecords[t];
      const int64_t rent =
          int64_t(d.SpendingTotals[SpendRent]) + d.Spending[0][SpendRent];
      if (!renting[t] && rent < 0) {
        renting[t] = true;
        cashAtFirstRent[t] = mostSince[t] = d.Cash;
      }
      if (renting[t] && d.Cash > mostSince[t])
        mostSince[t] = d.Cash;
    }
  }
  int32_t rising = 0;
  for (int32_t t = 1; t < TeamCount; t++)
    if (renting[t] && mostSince[t] > cashAtFirstRent[t])
      rising++;
  EXPECT_GT(rising, 0)
      << "no computer team earned back what it spent after its first rent";
}
