// Deaths at a cemetery on a campaign map: a person who dies on the
// cemetery's plot is buried there, and the player's cemeteries count the
// graves the missions ask for. Any house's plot counts the men who die on
// it, and only them: those who leave the world alive there are no deaths.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "campaign_fixture.h"
#include "game/game_state.h"
#include "game/mission_setup.h"
#include "sim/act_lists.h"
#include "sim/house_work.h"

namespace {

using campaign::Graves;
using campaign::Me;
using campaign::Mission;

// A house's plot watched through the game's steps: the men seen dying on it
// (the dying task begun there), and its death counts when the watch began.
struct PlotWatch {
  HOUSE* h;
  int32_t before[ctChild1];
  std::vector<std::pair<int32_t, int32_t>> dying;  // id, type
  explicit PlotWatch(HOUSE* house) : h(house) { std::copy(h->DeathCounts, h->DeathCounts + ctChild1, before); }
  void Look() {
    for (OPPN* o = OppnList->next; o && o->next; o = o->next) {
      if (!o->id || o->oppntype < 0 || o->oppntype >= ctChild1 || o->subactionLoop.get() != ActListAt(alDie) ||
          o->currSite.get() != h)
        continue;
      const std::pair<int32_t, int32_t> d(o->id, o->oppntype);
      if (std::find(dying.begin(), dying.end(), d) == dying.end()) dying.push_back(d);
    }
  }
  // Up to n ticks, looking after each, until done.
  void Run(Mission& m, int32_t n, const std::function<bool()>& done = [] { return false; }) {
    for (int32_t t = 0; t < n && !done(); t++) {
      m.RunTicks(1);
      Look();
    }
  }
  int32_t Seen(int32_t type) const {
    return int32_t(std::count_if(dying.begin(), dying.end(), [&](const auto& d) { return d.second == type; }));
  }
};

// A tenant of the player's let house out on an outing, followed until he
// leaves the world: true when he did so alive on his house's plot, as he
// does going in through its door.
bool TenantComesHome(Mission& m, PlotWatch& w) {
  HOUSE* h = w.h;
  auto out = [&] {
    const OPPN* t = h->tenantOppn;
    return t && (t->oppntype == ctTenantM || t->oppntype == ctTenantF) && !t->sqf_inhouse;
  };
  w.Run(m, 16000, out);
  if (!out()) {
    ADD_FAILURE() << "no tenant went out";
    return false;
  }
  const OPPN* t = h->tenantOppn;
  const int32_t id = t->id;
  bool home = false;  // last seen up and on the plot
  w.Run(m, 24000, [&] {
    if (t->id != id) return true;
    home = t->htk > 0 && t->currSite.get() == h;
    return false;
  });
  return t->id != id && home;
}

// Those who leave the world alive on a plot add nothing to its death counts;
// a man killed there adds one of his type. Each case is played through the
// player's orders on a fresh map; the plot's counts must grow by exactly the
// men seen dying on it.
TEST(PlotDeaths, OnlyTheMenWhoDieOnAPlotAreCountedThere) {
  struct Case {
    const char* name;
    std::function<HOUSE*(Mission&)> house;
    std::function<bool(Mission&, PlotWatch&)> play;  // true when it came about
    bool dies;  // someone dies on the plot
  };
  auto letDiner = [](Mission& m) {
    HOUSE* h = m.BuildOne(HK_DINER1);
    if (h) campaign::BuyTenant(m, h, TC_LEVEL1A);
    return h && (h->FLAGS & HF_LET) ? h : nullptr;
  };
  const Case cases[] = {
      {"a tenant home from an outing to his let house", letDiner, TenantComesHome, false},
      {"workers used up making a fixer inside the headquarters", [](Mission&) { return TeamRecords[Me].HQ.get(); },
       [](Mission& m, PlotWatch& w) {
         const int32_t fixers = TeamRecords[Me].PeopleCount[ctFixer];
         const bool made = m.Promote(1, ctFixer) == 1;  // of workers bought for it
         w.Run(m, 100);
         return made && TeamRecords[Me].PeopleCount[ctFixer] == fixers + 1;
       },
       false},
      {"rival gangsters beaten to death in the let house's garden", letDiner,
       [](Mission& m, PlotWatch& w) {
         int32_t x, y;
         FindFrontGarden(w.h, &x, &y, "test", nullptr);
         campaign::GangstersAttackAt(m, m.Slot(2), 3, x, y);
         w.Run(m, 30 * 60, [&] { return w.Seen(ctGangster) == 3; });
         w.Run(m, 800);  // their dying ends
         return w.Seen(ctGangster) > 0;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mission m(19);
    HOUSE* h = c.house(m);
    ASSERT_TRUE(h) << "the house";
    PlotWatch w(h);
    ASSERT_TRUE(c.play(m, w)) << "it did not come about";
    EXPECT_EQ(!w.dying.empty(), c.dies);
    for (int32_t type = 0; type < ctChild1; type++)
      EXPECT_EQ(h->DeathCounts[type] - w.before[type], w.Seen(type)) << "deaths of type " << type;
  }
}

// A fight in the front garden of the player's cemetery through the attack
// orders: every gangster who dies on its plot is one more grave there, of
// his type; those who run off the plot and die elsewhere are not.
TEST(CemeteryGame, ADeathOnTheCemeterysPlotIsAGraveThere) {
  Mission m(19);
  HOUSE* cemetery = m.BuildOne(HK_CEMETERY);
  ASSERT_TRUE(cemetery) << "the player's cemetery";
  ASSERT_EQ(Graves(cemetery), 0);
  int32_t x, y;
  FindFrontGarden(cemetery, &x, &y, "test", nullptr);
  ASSERT_EQ(HouseAtMapPos(x, y), cemetery) << "the garden is on the plot";
  const int32_t rival = m.Slot(2);
  campaign::GangstersAttackAt(m, rival, 3, x, y);
  std::vector<int32_t> dying;  // gangsters seen dying on the cemetery's plot
  auto rivalsLeft = [&] {  // the fights go on while a rival gangster stands
    int32_t n = 0;
    for (OPPN* o = TeamRecords[rival].ManList.get(); o; o = o->nextteam.get()) n += o->oppntype == ctGangster && o->htk > 0;
    return n;
  };
  for (int32_t t = 0; t < 30 * 60 && rivalsLeft() > 0; t++) {
    m.RunTicks(1);
    for (OPPN* o = OppnList->next; o && o->next; o = o->next)
      if (o->id && o->oppntype == ctGangster && o->subactionLoop.get() == ActListAt(alDie) && o->currSite.get() == cemetery &&
          std::find(dying.begin(), dying.end(), o->id) == dying.end())
        dying.push_back(o->id);
  }
  m.RunDays(2);  // their dying ends
  ASSERT_FALSE(dying.empty()) << "nobody died on the cemetery's plot";
  EXPECT_EQ(cemetery->DeathCounts[ctGangster], int32_t(dying.size()));
  EXPECT_EQ(Graves(cemetery), int32_t(dying.size()));
}

// Mission 40 also counts the gangsters of its first designated gang (slot
// 2) who die at a cemetery; nobody else's death there counts.
TEST(CemeteryGame, MissionFortyCountsSlotTwosGangstersWhoDieAtACemetery) {
  struct Case {
    const char* name;
    int32_t slot, type;
    bool counted;
  };
  const Case cases[] = {
      {"slot 2's gangsters", 2, ctGangster, true},
      {"slot 3's gangsters", 3, ctGangster, false},
      {"slot 2's workers", 2, ctWorker, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mission m(40);
    for (int32_t d = 0; d < 30 && !TeamInfo[m.Slot(2)].Active; d++) m.RunDays(1);  // slot 2 arrives
    ASSERT_TRUE(TeamInfo[m.Slot(2)].Active);
    HOUSE* cemetery = CreateMissionHouse(HK_CEMETERY, Me, TeamRecords[Me].HQ->hblk, 2, 2, 0);
    ASSERT_TRUE(cemetery);
    int32_t x, y;
    FindFrontGarden(cemetery, &x, &y, "test", nullptr);
    for (int32_t round = 0; round < 5 && cemetery->DeathCounts[c.type] == 0; round++) {
      campaign::GangstersAttackAt(m, m.Slot(c.slot), 3, x, y, c.type);
      m.RunDays(20);
    }
    ASSERT_GT(cemetery->DeathCounts[c.type], 0) << "nobody died on the cemetery's plot";
    EXPECT_EQ(CemeteryDeaths, c.counted ? cemetery->DeathCounts[c.type] : 0);
  }
}

// Tenants out on an outing may visit a cemetery on their own block: other
// gangs' tenants walk into the front garden of the player's cemetery built
// among their let houses (on their gang's block, at half its price), then
// go home again.
TEST(CemeteryGame, OtherGangsTenantsVisitThePlayersCemeteryAmongTheirHouses) {
  Mission m(19);
  const HouseKind& k = HouseKinds[HK_CEMETERY];
  HousePlot plot{};
  plot.sizex = k.footw + k.marginx + 3;
  plot.sizey = k.footh + k.marginy + 3;
  int32_t block = -1;  // a block with another gang's let house and room for the cemetery
  for (int32_t d = 0; d < 400 && block < 0; d++) {
    for (const HOUSE* h = pHouseList->next; h && h->next && block < 0; h = h->next)
      if (h->team > TEAM_COUNCIL && h->team != Me && (h->FLAGS & (HF_COMPLETE | HF_LET)) == (HF_COMPLETE | HF_LET) &&
          HBlkList[h->hblk].Owner == h->team && Mission::RoomOnBlock(&plot, h->hblk))
        block = h->hblk;
    if (block < 0) m.RunDays(1);
  }
  ASSERT_GE(block, 0) << "no let house of another gang's on a block with room";
  HOUSE* cemetery = m.BuildOne(HK_CEMETERY, 100, block);
  ASSERT_TRUE(cemetery) << "the player's cemetery on block " << block;
  EXPECT_EQ(cemetery->hblk, block);
  EXPECT_EQ(HBlkList[block].CemeteryCount, 1);
  const OPPN* visitor = nullptr;
  for (int32_t t = 0; t < 400 * 40 && !visitor; t++) {
    m.RunTicks(1);
    for (const OPPN* o = OppnList->next; o && o->next && !visitor; o = o->next)
      if (o->id && o->teamno != Me && o->oppntype >= ctCousin && o->oppntype <= ctTenantF && o->currSite.get() == cemetery &&
          !o->sqf_inhouse && o->subactionLoop.get() == ActListAt(alUndesIdle1))
        visitor = o;
  }
  ASSERT_TRUE(visitor) << "no tenant came to the cemetery";
  const int32_t id = visitor->id;
  for (int32_t d = 0; d < 30 && visitor->id == id && visitor->currSite.get() == cemetery; d++) m.RunDays(1);
  EXPECT_FALSE(visitor->id == id && visitor->currSite.get() == cemetery) << "the visitor stayed";
}

}  // namespace
