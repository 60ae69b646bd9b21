// Actions and their animations, and the blow of an attack animation.
#include <gtest/gtest.h>

#include <set>

#include "script_fixture.h"
#include "sim/char_types.h"
#include "sim/mov.h"
#include "sim/seq.h"
#include "sim/tool_types.h"

namespace {

// The tests write recoil times into the global CharTypes table, so the fixture saves each type's
// value before a test and puts it back afterwards; otherwise one test's value would reach the
// next.
class Characters : public ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    for (int32_t t = 0; t < CharTypeCount; t++) savedRecoil_[t] = CharTypes[t].recoilTime;
    // This is the clock SeqStrike measures recoil against: with 100 here, a lastrecoiltime of 90
    // lies 10 ticks back and one of 95 lies 5 back.
    LoopCounter = 100;
    MyTeam = 1;
  }
  void TearDown() override {
    for (int32_t t = 0; t < CharTypeCount; t++) CharTypes[t].recoilTime = savedRecoil_[t];
    LoopCounter = 0;
    ScriptWorld::TearDown();
  }
  // A character on the character chain.
  OPPN* Char(int32_t type, int32_t team, int32_t htk, int32_t force, int32_t x = 100, int32_t y = 100) {
    OPPN* p = Object(x, y);
    ChainInsertAfter<&OPPN::nextchar, &OPPN::prevchar>(OppnList, p);
    p->oppntype = type;
    p->teamno = team;
    p->htk = htk;
    p->force = force;
    // The flags are assigned, not or-ed, so a character starts with 0x4 alone, the bit that makes
    // it attackable. A test that needs further bits has to add them after this call.
    p->flags = 0x4;
    return p;
  }
  int32_t savedRecoil_[CharTypeCount];
};

// Compares addresses, not script contents, and takes a start and a count rather than an end: first
// 8 and count 4 look at entries 8, 9, 10 and 11.
bool In(const uint16_t* p, const uint16_t* const* row, int32_t first, int32_t count) {
  for (int32_t i = first; i < first + count; i++)
    if (row[i] == p) return true;
  return false;
}

TEST_F(Characters, SetActionPicksAmongTheVariantsWithRandom) {
  OPPN* p = Char(ctCousin, 1, 10, 1);
  std::set<const uint16_t*> idle, dying, ko, attack;
  for (uint32_t seed = 1; seed < 60; seed++) {
    RndSeed = seed * 40503;
    // The choice of variant must come from RndSeed alone, so the second generator has to read the
    // same after all four actions.
    uint32_t r2 = RndSeed2;
    EXPECT_EQ(SetAction(p, 3), 3);
    EXPECT_EQ(p->action, 3);
    idle.insert(p->seq_ptr);
    SetAction(p, 12);
    dying.insert(p->seq_ptr);
    SetAction(p, 14);
    ko.insert(p->seq_ptr);
    SetAction(p, 16);
    attack.insert(p->seq_ptr);
    EXPECT_EQ(RndSeed2.load(), r2);
  }
  // Equal sets demand two things at once: nothing outside the variants turns up, and the 59 seeds
  // reach each of them. Action 3 draws from entries 3 to 6, while 12, 14 and 16 draw from two
  // entries each.
  EXPECT_EQ(idle, (std::set<const uint16_t*>{ActionSeqs[ctCousin][3], ActionSeqs[ctCousin][4], ActionSeqs[ctCousin][5], ActionSeqs[ctCousin][6]}));
  EXPECT_EQ(dying, (std::set<const uint16_t*>{ActionSeqs[ctCousin][12], ActionSeqs[ctCousin][13]}));
  EXPECT_EQ(ko, (std::set<const uint16_t*>{ActionSeqs[ctCousin][14], ActionSeqs[ctCousin][15]}));
  EXPECT_EQ(attack, (std::set<const uint16_t*>{ActionSeqs[ctCousin][16], ActionSeqs[ctCousin][17]}));
  SetAction(p, 2);
  EXPECT_EQ(p->seq_start.get(), ActionSeqs[ctCousin][2]);
}

// For these men the tool number selects the row of ToolActionSeqs. Within a row, entries 0 and 1
// are for working (action 19) and entries 2 to 5 for attacking (action 16).
TEST_F(Characters, MenWorkAndAttackWithTheirToolsAnimations) {
  OPPN* worker = Char(ctWorker, 1, 10, 1);
  worker->tool = 3;
  OPPN* fixer = Char(ctFixer, 1, 10, 1);
  fixer->tool = 10;
  OPPN* gangster = Char(ctGangster, 1, 10, 1);
  gangster->tool = 7;
  for (uint32_t seed = 1; seed < 20; seed++) {
    RndSeed = seed * 977;
    SetAction(worker, 19);
    EXPECT_TRUE(In(worker->seq_ptr, ToolActionSeqs[3], 0, 2));
    SetAction(worker, 16);
    EXPECT_TRUE(In(worker->seq_ptr, ToolActionSeqs[3], 2, 4));
    SetAction(fixer, 19);
    EXPECT_TRUE(In(fixer->seq_ptr, ToolActionSeqs[10], 0, 2));
    SetAction(gangster, 16);
    EXPECT_TRUE(In(gangster->seq_ptr, ToolActionSeqs[7], 2, 4));
    SetAction(gangster, 19);  // a gangster does not work: it stands
    // Only the animation falls back to standing, entry 2; the action field still holds the 19 that
    // was asked for.
    EXPECT_EQ(gangster->seq_ptr.get(), ActionSeqs[ctGangster][2]);
    EXPECT_EQ(gangster->action, 19);
  }
}

// Action 8 is laid over the current action: it swaps seq_ptr but leaves action, seq_start and the
// shown frame alone, so the character still has its old action to go on with once the hit has
// played.
TEST_F(Characters, AHitKeepsTheActionAndTheFrameAndSoundsOnlyOnScreen) {
  OPPN* p = Char(ctTenantM, 1, 10, 1);
  SetAction(p, 2);
  ProcessSeq(p);
  const uint16_t* start = p->seq_start;
  int32_t frame = p->frameno;
  // A leftover time of 7 is planted to show that the hit starts at once: SetAction must zero the
  // account instead of letting the old frame run out.
  p->seq_repeats = 7;
  uint32_t r2 = RndSeed2;
  EXPECT_EQ(SetAction(p, 8), 8);
  EXPECT_TRUE(In(p->seq_ptr, ActionSeqs[ctTenantM], 8, 4));
  EXPECT_EQ(p->seq_start.get(), start);
  EXPECT_EQ(p->frameno, frame);
  EXPECT_EQ(p->seq_repeats, 0);
  EXPECT_EQ(p->sqf_recoil, 1);
  EXPECT_EQ(p->action, 2);
  EXPECT_EQ(RndSeed2.load(), r2) << "off screen no sound is drawn";
  // The region only has to be non-null to count as on screen, so a small arena block serves. The
  // hit sound then draws from RndSeed2, which is how the test notices it.
  p->pRegion = static_cast<REGN*>(ArenaAlloc(16, "test region"));
  SetAction(p, 8);
  EXPECT_NE(RndSeed2.load(), r2);
  // The hit animation clears sqf_recoil and stands again.
  for (int32_t i = 0; i < 10; i++) ProcessSeq(p);
  EXPECT_EQ(p->sqf_recoil, 0);
  EXPECT_EQ(p->action, 2);
}

// With sqf_inhouse set, SetAction stores the action and clears sqf_noflip but starts no script and
// draws no random number. A hit (action 8) does even less: the action stays 3 and no recoil
// begins.
TEST_F(Characters, InsideAHouseOnlyTheActionChanges) {
  OPPN* p = Char(ctWorker, 1, 10, 1);
  SetAction(p, 2);
  const uint16_t* script = p->seq_ptr;
  p->sqf_inhouse = 1;
  p->sqf_noflip = 1;
  uint32_t seed = RndSeed;
  EXPECT_EQ(SetAction(p, 3), 3);
  EXPECT_EQ(p->action, 3);
  EXPECT_EQ(p->seq_ptr.get(), script);
  EXPECT_EQ(p->sqf_noflip, 0);
  EXPECT_EQ(RndSeed.load(), seed);
  SetAction(p, 8);
  EXPECT_EQ(p->action, 3);
  EXPECT_EQ(p->sqf_recoil, 0);
}

// The action is stored even when no script can be found for it, so action and seq_ptr need not
// agree; code that reads seq_ptr has to allow for null.
TEST_F(Characters, ATypeWithoutAnAnimationKeepsItsLastFrame) {
  OPPN* p = Char(ctBomb, 1, 10, 1);  // bombs have no scripts
  SetAction(p, 2);
  EXPECT_EQ(p->seq_ptr.get(), nullptr);
  EXPECT_EQ(p->action, 2);
  SetAction(p, 40);  // outside the table: no animation change
  EXPECT_EQ(p->action, 40);
}

// --- the blow ---

TEST_F(Characters, AFullBlowHurtsStaggersAndCostsTheAttacker) {
  // The last blow was at 0 and the clock is at 100, so the 10 ticks have long passed and the blow
  // counts in full. The victim loses the attacker's force, 20 - 3 = 17, and the attacker loses a
  // quarter of the victim's force, 10 - 4 / 4 = 9.
  CharTypes[ctWorker].recoilTime = 10;
  OPPN* a = Char(ctGangster, 1, 10, 3, 120, 100);
  a->tool = 7;
  a->flags2 = 0x40000;
  OPPN* v = Char(ctWorker, 2, 20, 4, 100, 100);
  a->destOppn = v;
  v->lastrecoiltime = 0;
  SeqStrike(a);
  EXPECT_EQ(a->flags2, 0u);
  // Direction 0 points along +x: the attacker stands at x 120, the victim at x 100.
  EXPECT_EQ(v->recoildirn, 0) << "towards the attacker";
  EXPECT_EQ(v->aggressor.get(), a);
  EXPECT_EQ(v->htk, 17);
  EXPECT_EQ(v->sqf_update, 1);
  EXPECT_EQ(v->sqf_recoil, 1);
  EXPECT_TRUE(In(v->seq_ptr, ActionSeqs[ctWorker], 8, 4));
  EXPECT_EQ(v->mov_ptr.get(), RecoilMovs[1]) << "the pistol's recoil";
  EXPECT_EQ(a->htk, 9);
  EXPECT_EQ(a->sqf_update, 1);
  EXPECT_EQ(v->lastrecoiltime, 100);
}

// Only 100 - 95 = 5 of the 10 ticks have passed, so the victim neither loses strength nor staggers
// nor moves, yet the attacker still pays 4 / 4 = 1.
TEST_F(Characters, ABlowWithinTheRecoilTimeCountsOnlyAgainstTheAttacker) {
  CharTypes[ctWorker].recoilTime = 10;
  OPPN* a = Char(ctGangster, 1, 10, 3, 100, 80);
  a->tool = 6;
  OPPN* v = Char(ctWorker, 2, 20, 4, 100, 100);
  a->destOppn = v;
  v->lastrecoiltime = 95;
  SeqStrike(a);
  // The attacker's y is 80 against the victim's 100, and direction 3 points along -y.
  EXPECT_EQ(v->recoildirn, 3);
  EXPECT_EQ(v->htk, 20);
  EXPECT_EQ(v->sqf_recoil, 0);
  EXPECT_EQ(v->mov_ptr.get(), nullptr);
  EXPECT_EQ(a->htk, 9);
  // Even a blow that did no harm restarts the recoil time, so blows that keep landing inside it
  // keep the victim covered.
  EXPECT_EQ(v->lastrecoiltime, 100);
}

// LoopCounter is 100: a blow counts in full once the victim's recoil time has passed.
TEST_F(Characters, TheRecoilTimeEndsOnItsLastTick) {
  struct Row {
    int32_t last;
    bool full;
  };
  // The limit is inclusive: 100 - 90 = 10 counts in full, 100 - 91 = 9 does not. Each row makes a
  // fresh pair, so no strength or recoil time carries over.
  for (Row r : {Row{90, true}, Row{91, false}, Row{-1000, true}}) {
    CharTypes[ctWorker].recoilTime = 10;
    OPPN* a = Char(ctGangster, 1, 10, 3);
    OPPN* v = Char(ctWorker, 2, 20, 4);
    a->destOppn = v;
    v->lastrecoiltime = r.last;
    SeqStrike(a);
    EXPECT_EQ(v->htk, r.full ? 17 : 20) << r.last;
    EXPECT_EQ(v->sqf_recoil, r.full ? 1 : 0) << r.last;
  }
}

// The cost alone would leave 10 - 10 = 0, but the attacker's strength stops at 1, so striking
// never defeats the striker.
TEST_F(Characters, AnAttackerBroughtToNothingKeepsOneStrength) {
  OPPN* a = Char(ctGangster, 1, 10, 3);
  OPPN* v = Char(ctWorker, 2, 100, 40);  // 40 / 4 takes all 10
  a->destOppn = v;
  v->lastrecoiltime = 99;
  CharTypes[ctWorker].recoilTime = 10;
  SeqStrike(a);
  EXPECT_EQ(a->htk, 1);
}

// The attacker's force of 30 would more than finish a victim of 20, so the unchanged 20 shows that
// strength 1 disarms it. The cost of 8 / 4 = 2 is again held at 1.
TEST_F(Characters, AnAttackerAtOneStrengthNeverHurtsAndStaysAtOne) {
  OPPN* a = Char(ctGangster, 1, 1, 30);
  OPPN* v = Char(ctWorker, 2, 20, 8);
  a->destOppn = v;
  v->lastrecoiltime = -1000;
  SeqStrike(a);
  EXPECT_EQ(v->htk, 20);
  EXPECT_EQ(v->mov_ptr.get(), nullptr);
  EXPECT_EQ(a->htk, 1);
}

// The two halves of a stagger are switched off separately: sqf_noint stops the hit animation but
// not the recoil movement, while 0x40000 in flags stops the movement but not the animation.
TEST_F(Characters, NoIntAndTheNoRecoilFlagKeepTheirParts) {
  OPPN* a = Char(ctGangster, 1, 10, 3);
  OPPN* v = Char(ctWorker, 2, 20, 4);
  a->destOppn = v;
  v->sqf_noint = 1;
  v->lastrecoiltime = -1000;
  SeqStrike(a);
  EXPECT_EQ(v->sqf_recoil, 0);
  EXPECT_NE(v->mov_ptr.get(), nullptr);
  OPPN* w = Char(ctWorker, 2, 20, 4);
  w->flags |= 0x40000;
  w->lastrecoiltime = -1000;
  a->destOppn = w;
  SeqStrike(a);
  EXPECT_EQ(w->sqf_recoil, 1);
  EXPECT_EQ(w->mov_ptr.get(), nullptr);
}

// Force 5 against strength 3 leaves 0, not -2. The call stops there: it clears the attacker's
// task, but charges no cost, starts no recoil and leaves lastrecoiltime as it was.
TEST_F(Characters, ADefeatingBlowEndsTheBlow) {
  OPPN* a = Char(ctGangster, 1, 10, 5);
  a->task = 4;
  OPPN* v = Char(ctWorker, 2, 3, 4);
  a->destOppn = v;
  v->lastrecoiltime = -1000;
  SeqStrike(a);
  EXPECT_EQ(v->htk, 0);
  EXPECT_EQ(a->task, 0);
  EXPECT_EQ(a->htk, 10) << "no cost to the attacker";
  EXPECT_EQ(v->sqf_recoil, 0);
  EXPECT_EQ(v->mov_ptr.get(), nullptr);
  EXPECT_EQ(v->lastrecoiltime, -1000);
}

TEST_F(Characters, VictimsThatCannotBeHurtOnlyTurn) {
  OPPN* a = Char(ctGangster, 1, 10, 5, 100, 130);
  a->flags2 = 0x40000;
  OPPN* v = Char(ctWorker, 2, 20, 4);
  a->destOppn = v;
  v->flags = 0;  // not attackable
  SeqStrike(a);
  // Turning the victim and clearing the attacker's 0x40000 come before the test for attackability,
  // so both happen although no blow follows. The attacker is at y 130, below the victim, hence
  // direction 1.
  EXPECT_EQ(v->recoildirn, 1);
  EXPECT_EQ(a->flags2, 0u);
  EXPECT_EQ(v->aggressor.get(), nullptr);
  EXPECT_EQ(v->htk, 20);
  EXPECT_EQ(a->htk, 10);
  // Each step restores the previous obstacle before setting the next, so just one reason at a time
  // holds the blow back: first the missing flag, then the dying action, then zero strength.
  v->flags = 0x4;
  v->action = 12;  // dying
  SeqStrike(a);
  EXPECT_EQ(v->aggressor.get(), nullptr);
  EXPECT_EQ(a->htk, 10);
  v->action = 0;
  v->htk = 0;
  SeqStrike(a);
  EXPECT_EQ(v->aggressor.get(), nullptr);
  a->destOppn = nullptr;
  SeqStrike(a);  // no target: nothing
}

// The cases below fill these fields by position, so the order matters: victimFlags2 comes before
// victimFlags, and several bits mean different things in the two words.
struct FleeCase {
  const char* what;
  int32_t victimType, victimTeam, victimHtk, victimForce;
  uint32_t victimFlags2;
  uint32_t victimFlags;
  int32_t attackerType;
  bool victimTargetsAttacker;
  bool flees;
};

class Fleeing : public Characters, public ::testing::WithParamInterface<FleeCase> {};

// A victim flees when twice its share of defence is below 100 divided by its force. With strength
// 10 and force 5 that is 2 * (10 / 4) = 4 against 20, so it runs; with strength 100 it is 50
// against 20, so it stays.
TEST_P(Fleeing, TheVictimWeighsTheOdds) {
  const FleeCase& c = GetParam();
  OPPN* a = Char(c.attackerType, 1, 100, 3);
  OPPN* v = Char(c.victimType, c.victimTeam, c.victimHtk, c.victimForce);
  a->destOppn = v;
  v->flags2 = c.victimFlags2;
  v->flags |= c.victimFlags;
  if (c.victimTargetsAttacker) v->destOppn = a;
  v->lastrecoiltime = 99;  // within the recoil time: only the flight is decided
  CharTypes[c.victimType].recoilTime = 10;
  SeqStrike(a);
  // Bit 0x10000 of flags marks the flight, and taskcount is then set to a value from 60 to 119.
  EXPECT_EQ((v->flags & 0x10000) != 0, c.flees);
  if (c.flees) {
    EXPECT_GE(v->taskcount, 60);
    EXPECT_LT(v->taskcount, 120);
  }
}

// attackers = 1 + 3; r = 100 / force.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fleeing,
    ::testing::Values(FleeCase{"weak victim flees", ctWorker, 1, 10, 5, 0, 0, ctGangster, false, true},
                      FleeCase{"strong victim stays", ctWorker, 1, 100, 5, 0, 0, ctGangster, false, false},
                      // 39 / (1 + 3) = 9: 18 < 20; 40 / 4 = 10: 20 is not below 20.
                      FleeCase{"the attacker count starts at one", ctWorker, 1, 39, 5, 0, 0, ctGangster, false, true},
                      FleeCase{"twice the defence equal to the odds holds", ctWorker, 1, 40, 5, 0, 0, ctGangster, false, false},
                      FleeCase{"the doubled defence holds", ctWorker, 1, 20, 5, 0x200000, 0, ctGangster, false, false},
                      FleeCase{"undoubled it does not", ctWorker, 1, 20, 5, 0, 0, ctGangster, false, true},
                      FleeCase{"0x80000 never weighs fleeing", ctWorker, 1, 10, 5, 0x80000, 0, ctGangster, false, false},
                      FleeCase{"council workers never flee", ctWorker, 0, 10, 5, 0, 0, ctGangster, false, false},
                      FleeCase{"children always flee", ctChild1, 1, 100, 5, 0, 0, ctGangster, false, true},
                      FleeCase{"deliverers always flee", ctDelivery, 1, 100, 5, 0, 0, ctGangster, false, true},
                      FleeCase{"police never flee", ctPolice, 1, 10, 5, 0, 0, ctGangster, false, false},
                      FleeCase{"dogs never flee", ctDog, 1, 10, 5, 0, 0, ctGangster, false, false},
                      FleeCase{"a dog's victim flees", ctGangster, 1, 100, 5, 0, 0, ctDog, false, true},
                      FleeCase{"unless it is going for the dog", ctGangster, 1, 100, 5, 0, 0, ctDog, true, false},
                      FleeCase{"0x4000000 overrides everything", ctChild1, 1, 10, 5, 0x4000000, 0, ctDog, false, false},
                      FleeCase{"a won-over victim does not run", ctWorker, 1, 10, 5, 0, 0x200000, ctGangster, false, false},
                      FleeCase{"a victim without force divides by one", ctWorker, 1, 10, 0, 0, 0, ctGangster, false, true}));

// Alone the follower would run, since 2 * (10 / 4) = 4 is below 20. It stays only because its
// leader's 60 is added to the defence.
TEST_F(Characters, TheGroupDefendsALeadersFollower) {
  OPPN* a = Char(ctGangster, 1, 100, 3);
  OPPN* leader = Char(ctWorker, 2, 60, 5);
  OPPN* v = Char(ctWorker, 2, 10, 5);
  leader->worker = v;
  v->leader = leader;
  a->destOppn = v;
  v->lastrecoiltime = 99;
  CharTypes[ctWorker].recoilTime = 10;
  SeqStrike(a);  // defence (60 + 10) / 4 = 17, 34 >= 100 / 5
  EXPECT_EQ(v->flags & 0x10000, 0u);
  // A second attacker whose blows count divides the defence further.
  OPPN* b = Char(ctGangster, 1, 100, 40);
  // Aiming at the victim is enough to be counted: this second attacker never strikes, yet its
  // force of 40 joins the divisor when the first one strikes again.
  b->destOppn = v;
  SeqStrike(a);  // (70) / (1 + 3 + 40) = 1, 2 < 20
  EXPECT_NE(v->flags & 0x10000, 0u);
}

}  // namespace
