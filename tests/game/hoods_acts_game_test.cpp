// The Hoods abode's kidnap and arson on a campaign map: the player's abode
// sends its gang out by the abode's order, the pointer's order aims it at a
// rival's let house, and the real game step carries the act out until the
// abode counts it as done.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "sim/act_lists.h"
#include "sim/undes_acts.h"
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

// The pointer's order aimed where no house stands (open ground, or a house
// that burnt down between the click and the order) gives the gang no act:
// the game goes on, and the gang, called off, walks home.
TEST(HoodsAbodeGame, AnActAimedWhereNoHouseStandsGivesNoAct) {
  struct Case {
    const char* name;
    int32_t act;
    bool burnt;  // aimed at the door of a house that is gone when the order is carried out
  } cases[] = {
      {"arson on open ground", ACT_HOOD5_ARSON, false},
      {"kidnap at a burnt house", ACT_HOOD7_KIDNAP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mission m(9);
    HOUSE* abode = m.BuildOne(HK_HOODS);
    ASSERT_TRUE(abode);
    int32_t x, y;
    HOUSE* target = nullptr;
    if (c.burnt) {
      const int32_t rival = m.Slot(3);
      ASSERT_TRUE(TeamRecords[rival].HQ);
      target = CreateMissionHouse(HK_DINER1, rival, TeamRecords[rival].HQ->hblk, 2, 2, 1);
      ASSERT_TRUE(target);
      HouseDoorPosn(target, &x, &y, 0);
    } else {
      ASSERT_TRUE(campaign::OpenGround(&x, &y));
      ASSERT_EQ(HouseAtMapPos(x, y), nullptr);
    }
    OPPN* lead = campaign::SendFromAbode(m, abode, c.act);
    ASSERT_TRUE(lead) << "the gang out";
    ASSERT_TRUE(campaign::AimUndes(m, lead, x, y));
    if (target) DestroyHouse(target, 0);
    m.RunDays(2);
    ASSERT_EQ(HouseAtMapPos(x, y), nullptr);
    EXPECT_EQ(lead->targetSite.get(), nullptr);
    EXPECT_EQ(lead->subactionLoop.get(), reinterpret_cast<const uint32_t*>(UndesActs[c.act].abodeList.get()))
        << "still at the abode's door, no act begun";
    m.Queue({cmdAbortTask, uint16_t(OppnIndex(lead)), uint16_t(lead->id)});
    for (int32_t d = 0; d < 30 && abode->tenantOppn; d++) m.RunDays(1);
    EXPECT_EQ(abode->tenantOppn.get(), nullptr) << "the gang home";
    EXPECT_EQ(EndGameReason, ReasonNone);
  }
}

}  // namespace
