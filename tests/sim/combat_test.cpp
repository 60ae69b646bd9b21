#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kept_types_fixture.h"
#include "platform/game_constants.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/programs.h"
#include "sim/sat_cases.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/team_data.h"

namespace {

class Combat : public KeptTypesWorld {
 protected:
  void SetUp() override {
    KeptTypesWorld::SetUp();
    for (CharType& c : CharTypes) {
      c.maxHtk = 40;
      c.moveSpeed = c.slowMoveSpeed = c.slowSpeed = 2;
    }
    GameTime = 100;
    KnockoutTime = 30;
  }
};

// A blow on a character with no strength left: the lives it has decide.
TEST_F(Combat, LivesAndBlowDecideKnockOutOrDeath) {
  struct Case {
    int lives, blow;
    bool dies;
    int livesAfter;
  } cases[] = {
      {0, 1, true, 0},    // no life left: killed, its death a crime
      {1, 1, false, 0},   // a life used
      {3, 1, false, 2},
      {99, 1, false, 99},  // unlimited: never dies of blows
      {0, 0, false, 0},    // knocked out without a blow (a whirl, a fall): never killed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lives " << c.lives << " blow " << c.blow);
    OPPN* p = CreateChar(1, ctWorker, 200, 200);
    p->sqf_lives = uint8_t(c.lives);
    const uint32_t* before = p->subactionLoop;
    KnockOut(p, c.blow);
    EXPECT_EQ(p->htk, 0);
    EXPECT_EQ(p->sqf_lives, c.livesAfter);
    if (c.dies) {
      EXPECT_EQ(p->subactionLoop.get(), ActListAt(alDie));
      EXPECT_NE(p->flags2 & 0x10, 0u) << "reported as a crime when the dying ends";
      EXPECT_EQ(p->flags & 0x4000000, 0u);
      EXPECT_EQ(p->NextDestX, 200);
    } else {
      EXPECT_NE(p->flags & 0x4000000, 0u);
      EXPECT_EQ(p->flags2 & 0x10, 0u);
      EXPECT_EQ(p->flags & 0x8e, 0u) << "no team man, no hitting back, cannot be hit";
      EXPECT_EQ(p->count, 130) << "comes to after KnockoutTime";
      EXPECT_EQ(p->subactionLoop.get(), c.blow ? ActListAt(alKnockedOut) : before);
    }
  }
}

// Reasons the destructor of one character was called with.
std::vector<int32_t> Reasons;
void RecordReasons(OPPN* p, int32_t reason) {
  Reasons.push_back(reason);
  DESTR_Kill_Character(p, reason);
}

// Knock-out, revival, knock-out, death and the kill protocol: the team count
// and the chains are given back once, the plot counts as often as taken.
TEST_F(Combat, DestructorPartsRunOnceAcrossKnockOutReviveAndKill) {
  PrgOverride destr(PrgId::DESTR_Kill_Character, &RecordReasons);
  Reasons.clear();
  CharTypes[ctGangster].destructor = PrgId::DESTR_Kill_Character;
  HOUSE& plot = *ArenaNew<HOUSE>(1, "test plot");
  plot.team = 2;
  OPPN* p = CreateChar(1, ctGangster, 64, 64);
  p->currSite = &plot;  // standing on another team's plot
  plot.strangers = 1;
  plot.SiteMarks[1] = 1;
  p->sqf_lives = 1;
  const int8_t men = TeamRecords[1].PeopleCount[ctGangster];
  ASSERT_EQ(OppnList->nextgangster.get(), p);

  KnockOut(p, 1);
  EXPECT_EQ(plot.strangers, 0);
  EXPECT_EQ(plot.SiteMarks[1], 0);
  ReviveOppn(p);
  EXPECT_EQ(p->htk, 20) << "half strength";
  EXPECT_EQ(plot.strangers, 1);
  EXPECT_EQ(plot.SiteMarks[1], 1);
  KnockOut(p, 1);  // no life left now: killed
  EXPECT_EQ(TeamRecords[1].PeopleCount[ctGangster], men - 1);
  KillOppn(p);
  KillOppn(p);  // a second kill finds no destructor
  // Knock-out gives back the plot (1), revival takes it again, death the
  // plot and the team (1 + 2), the kill protocol the chains (4).
  EXPECT_EQ(Reasons, (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(TeamRecords[1].PeopleCount[ctGangster], men - 1) << "counted off once";
  EXPECT_EQ(plot.strangers, 0);
  EXPECT_EQ(plot.SiteMarks[1], 0);
  EXPECT_NE(OppnList->nextgangster.get(), p) << "off the gangster chain";
  EXPECT_NE(OppnList->nextchar.get(), p) << "off the character chain";
}

// A dying gangster's living chasers go home; others just lose their target.
TEST_F(Combat, TheDeathOfAChasedGangsterSendsItsChasersHome) {
  CharTypes[ctGangster].destructor = PrgId::DESTR_Kill_Character;
  OPPN* g = CreateChar(1, ctGangster, 64, 64);
  OPPN* chaser = CreateChar(2, ctWorker, 96, 64);
  OPPN* dead = CreateChar(2, ctWorker, 96, 96);
  SetDestOppn(chaser, g);
  SetDestOppn(dead, g);
  dead->htk = 0;
  KillCharacter(g);
  KillOppn(g);
  EXPECT_EQ(chaser->destOppn.get(), nullptr);
  EXPECT_EQ(chaser->subactionLoop.get(), ActListAt(alFleeHome));
  EXPECT_EQ(dead->destOppn.get(), nullptr);
  EXPECT_NE(dead->subactionLoop.get(), ActListAt(alFleeHome));
}


// A man set on another strikes once within his stop range; a Gangster also
// strikes from up to 36 units off whatever his stop range, and walks on
// beyond that.
TEST_F(Combat, AGangsterStrikesFromUpTo36UnitsOffAndWalksOnBeyond) {
  constexpr int32_t ActAttack = 16;
  struct Case {
    const char* what;
    int32_t type, stopRange, dx;
    bool strikes;
  } cases[] = {
      {"gangster 36 off", ctGangster, 4, 36, true},
      {"gangster 37 off", ctGangster, 4, 37, false},
      {"gangster 200 off", ctGangster, 4, 200, false},
      {"worker 30 off", ctWorker, 4, 30, false},
      {"worker within his range", ctWorker, 40, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPPN* p = CreateChar(1, c.type, 200, 200);
    OPPN* t = CreateChar(2, ctWorker, 200 + c.dx, 200);
    ASSERT_TRUE(StartAttackOppn(p, t, 0));
    p->stopRange = c.stopRange;
    p->subcount = 0;
    p->action = 2;  // standing
    bool again = false;
    SatAttackPerson(p, again);
    EXPECT_EQ(p->action == ActAttack, c.strikes) << "action " << p->action;
    KillOppn(p);
    KillOppn(t);
  }
}

}  // namespace
