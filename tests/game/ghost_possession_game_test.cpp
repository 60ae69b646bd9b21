// A ghost of the player's possessing a rival's man on a campaign map: the
// man goes over to the player's gang while the ghost holds him and back to
// his own when it lets go; in mission 40 a possessed gangster of slot 3 is
// what the mission asks for.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "game/mission_setup.h"
#include "sim/undes_ids.h"

namespace {

using campaign::Me;
using campaign::Mission;

TEST(GhostPossessionGame, TheVictimServesTheGhostsGangUntilItLetsGo) {
  struct Case {
    const char* name;
    int32_t slot, type;
    bool counted;  // mission 40's possession flag
  };
  const Case cases[] = {
      {"a gangster of slot 3", 3, ctGangster, true},
      {"a gangster of slot 4", 4, ctGangster, false},
      {"a worker of slot 3", 3, ctWorker, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mission m(40);
    HOUSE* abode = CreateMissionHouse(HK_GHOST, Me, TeamRecords[Me].HQ->hblk, 2, 2, 0);
    ASSERT_TRUE(abode);
    abode->FLAGS |= HF_PRODUCES;
    uint8_t* mark = campaign::AbodeMark(abode, ACT_GHOST2_POSSESS);
    ASSERT_TRUE(mark);
    const uint8_t marked = *mark;
    int32_t x, y;
    HouseDoorPosn(abode, &x, &y, 0);
    const int32_t team = m.Slot(c.slot);
    OPPN* v = CreateChar(team, c.type, x, y + 24);
    ASSERT_TRUE(v);
    m.Queue({cmdCommandUndes, uint16_t(HouseIndex(abode)), uint16_t(abode->id), uint16_t(ACT_GHOST2_POSSESS)});
    m.RunTicks(12);
    OPPN* ghost = abode->tenantOppn;
    ASSERT_TRUE(ghost) << "the ghost is out";
    m.Queue({cmdTargetUndes, uint16_t(OppnIndex(ghost)), uint16_t(ghost->id), uint16_t(ACT_GHOST2_POSSESS),
             uint16_t(v->xpos), uint16_t(v->ypos)});
    for (int32_t t = 0; t < 4000 && !(v->flags & 0x200000); t++) m.RunTicks(1);
    ASSERT_TRUE(v->flags & 0x200000) << "possessed";
    EXPECT_EQ(v->teamno, Me) << "goes over to the ghost's gang";
    EXPECT_EQ(Flags[132] != 0, c.counted);
    // The ghost holds him for its time (6000 of its steps, a step every few
    // ticks), then lets go and the act has succeeded.
    for (int32_t t = 0; t < 24000 && (v->flags & 0x200000); t++) m.RunTicks(1);
    EXPECT_FALSE(v->flags & 0x200000) << "let go";
    EXPECT_EQ(v->teamno, team) << "back with his own gang";
    for (int32_t t = 0; t < 400 && *mark == marked; t++) m.RunTicks(1);
    EXPECT_GT(*mark, marked) << "the act succeeded";
  }
}

}  // namespace
