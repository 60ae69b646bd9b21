// The Hoods abode's kidnap and arson on a campaign map: the player's abode
// sends its gang out by the abode's order, the pointer's order aims it at a
// rival's let house, and the real game step carries the act out until the
// abode counts it as done.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "sim/act_lists.h"
#include "sim/undes_ids.h"

namespace {

using campaign::Me;
using campaign::Mission;

TEST(HoodsAbodeGame, KidnapAndArsonSucceedAtARivalsLetHouse) {
  struct Case {
    const char* name;
    int32_t act;
    bool (*done)(const HOUSE*);  // what the act leaves on the house
  } cases[] = {
      // The tenant is carried off, held and out of its owner's hands.
      {"kidnap", ACT_HOOD7_KIDNAP,
       [](const HOUSE* h) {
         const OPPN* t = h->tenantOppn;
         return (h->FLAGS & HF_KIDNAPPED) && t && t->subactionLoop.get() == ActListAt(alKidnapped) &&
                (t->flags2 & 0x40) && !(t->flags & 0x80);
       }},
      // Set alight below a twentieth of its strength, the house burns down at
      // the day's damage check.
      {"arson", ACT_HOOD5_ARSON, [](const HOUSE* h) { return h->STATE == HS_DESTROYED; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mission m(9);
    HOUSE* abode = m.BuildOne(HK_HOODS);
    ASSERT_TRUE(abode) << "the player's Hoods abode";
    const int32_t rival = m.Slot(3);
    ASSERT_TRUE(TeamRecords[rival].HQ);
    HOUSE* target = CreateMissionHouse(HK_DINER1, rival, TeamRecords[rival].HQ->hblk, 2, 2, 1);
    ASSERT_TRUE(target);
    ASSERT_EQ(target->FLAGS & (HF_LOWCLASS | HF_LET), HF_LOWCLASS | HF_LET) << "let, its tenant at home";
    uint8_t* mark = campaign::AbodeMark(abode, c.act);
    ASSERT_TRUE(mark);
    int32_t x, y;
    HouseDoorPosn(target, &x, &y, 0);
    // The act's own commands, as the abode screen and the pointer give them.
    m.Queue({cmdCommandUndes, uint16_t(HouseIndex(abode)), uint16_t(abode->id), uint16_t(c.act)});
    m.RunTicks(12);
    OPPN* u = abode->tenantOppn;
    ASSERT_TRUE(u) << "the gang out";
    m.Queue({cmdTargetUndes, uint16_t(OppnIndex(u)), uint16_t(u->id), uint16_t(c.act), uint16_t(x), uint16_t(y)});
    for (int32_t d = 0; d < 60 && *mark == 0; d++) m.RunDays(1);
    ASSERT_EQ(*mark, 1) << "the abode's mark of the act rose";
    for (int32_t d = 0; d < 5 && !c.done(target); d++) m.RunDays(1);
    EXPECT_TRUE(c.done(target));
  }
}

}  // namespace
