// Deaths at a cemetery on a campaign map: a person who dies on the
// cemetery's plot is buried there, and the player's cemeteries count the
// graves the missions ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "campaign_fixture.h"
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

}  // namespace
