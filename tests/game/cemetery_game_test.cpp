// Deaths at a cemetery on a campaign map: a person who dies on the
// cemetery's plot is buried there, and the player's cemeteries count the
// graves the missions ask for.
#include <gtest/gtest.h>

#include <algorithm>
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
