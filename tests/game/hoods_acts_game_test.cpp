// The Hoods abode's kidnap and arson on a campaign map: the player's abode
// sends its gang out through the abode screen's order, the pointer's order
// aims it at a rival's let house, and the real game step carries the act
// out until the abode counts it as done.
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
    ASSERT_TRUE(campaign::AbodeActSucceeds(m, abode, c.act, x, y)) << "the abode's mark of the act rose";
    EXPECT_EQ(*mark, 1);
    for (int32_t d = 0; d < 5 && !c.done(target); d++) m.RunDays(1);
    EXPECT_TRUE(c.done(target));
  }
}

}  // namespace
