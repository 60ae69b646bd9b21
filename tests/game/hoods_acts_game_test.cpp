// The Hoods abode's kidnap and arson on a campaign map: the player sends the
// gang out from the abode's screen, the pointer's order aims it at a rival's
// let house, and the real game step carries the act out until the abode
// counts it as done.
#include <gtest/gtest.h>

#include <vector>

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
    // Warned by the arsonist's call, the rival's men may come while he
    // loiters and beat the gang off after the fire is set but before the act
    // is done, and the house then burns down uncounted; the tenants' strain
    // wears the house down only slowly, so the arsonist's own blows take it
    // below a twentieth, about two weeks. A world where the men do not come.
    Mission m(9, campaign::Services::Watched, 1, 2);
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
    // The owner's men may beat the gang off (a leader knocked out goes
    // home): the player sends it again once it is home, while the abode's
    // screen offers the act.
    campaign::Abodes abodes(HK_HOODS, abode);
    int32_t outings = 0;
    bool succeeded = false;
    for (; outings < 3 && !succeeded && !c.done(target); outings++) {
      HOUSE* at = abodes.For(m, c.act);
      ASSERT_EQ(at, abode) << "the abode, its gang home, after " << outings << " outings";
      succeeded = campaign::AbodeActSucceeds(m, abode, c.act, x, y);
    }
    ASSERT_TRUE(succeeded) << "in " << outings << " outings";
    EXPECT_EQ(*mark, 1) << "the abode's mark of the act rose once";
    for (int32_t d = 0; d < 5 && !c.done(target); d++) m.RunDays(1);
    EXPECT_TRUE(c.done(target));
  }
}

// The four Hoods that follow the leader come out of the abode with him and
// go with him to the target: each stands on the target's plot while the
// leader is out on the act.
TEST(HoodsAbodeGame, TheGangFollowsItsLeaderToTheTarget) {
  Mission m(9);
  HOUSE* abode = m.BuildOne(HK_HOODS);
  ASSERT_TRUE(abode);
  const int32_t rival = m.Slot(3);
  ASSERT_TRUE(TeamRecords[rival].HQ);
  HOUSE* target = CreateMissionHouse(HK_DINER1, rival, TeamRecords[rival].HQ->hblk, 2, 2, 1);
  ASSERT_TRUE(target);
  int32_t x, y;
  HouseDoorPosn(target, &x, &y, 0);
  OPPN* lead = campaign::SendFromAbode(m, abode, ACT_HOOD5_ARSON);
  ASSERT_TRUE(lead) << "the gang out";
  std::vector<OPPN*> gang;
  for (OPPN* f = lead->worker; f; f = f->worker) gang.push_back(f);
  ASSERT_EQ(gang.size(), 4u);
  ASSERT_TRUE(campaign::AimUndes(m, lead, x, y));
  std::vector<bool> there(gang.size());
  for (int32_t t = 0; t < 1000 && abode->tenantOppn.get() == lead; t++) {
    m.RunTicks(1);
    for (size_t i = 0; i < gang.size(); i++)
      if (!gang[i]->sqf_inhouse && gang[i]->currSite.get() == target) there[i] = true;
  }
  for (size_t i = 0; i < gang.size(); i++) {
    EXPECT_TRUE(there[i]) << "follower " << i << " stands at " << gang[i]->xpos << "," << gang[i]->ypos
                          << (gang[i]->sqf_inhouse ? ", inside" : "");
  }
}

// The pointer's order aimed where no house stands (open ground, or a house
// that burnt down between the click and the order) starts the act with no
// target house; the act, finding nothing to work on, is broken off and the
// gang walks home by itself. The game goes on and the abode counts no act.
TEST(HoodsAbodeGame, AnActAimedWhereNoHouseStandsBreaksOffAndTheGangWalksHome) {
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
    uint8_t* mark = campaign::AbodeMark(abode, c.act);
    ASSERT_TRUE(mark);
    const uint8_t marked = *mark;
    OPPN* lead = campaign::SendFromAbode(m, abode, c.act);
    ASSERT_TRUE(lead) << "the gang out";
    ASSERT_TRUE(campaign::AimUndes(m, lead, x, y));
    if (target) DestroyHouse(target, 0);
    for (int32_t d = 0; d < 30 && abode->tenantOppn; d++) m.RunDays(1);
    EXPECT_EQ(abode->tenantOppn.get(), nullptr) << "the gang home without being called off";
    EXPECT_EQ(*mark, marked) << "no act done";
    EXPECT_EQ(EndGameReason, ReasonNone);
  }
}

}  // namespace
