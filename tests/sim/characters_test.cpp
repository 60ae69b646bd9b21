/*
 * Tests how characters are created, counted, moved between teams, given tasks and sent
 * helicopters, and how houses get their tenants and children. The base fixture puts its own values
 * into the character type table, so expected results can be worked out from a type's row. Two
 * fixtures derived from it also replace the map size, one of them the map overlay too, and put the
 * old values back afterwards. The tests act through the game functions and then read the shared
 * records directly: character chains, team counters, house counts and a victim's aggressor count.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kept_types_fixture.h"
#include "platform/random.h"
#include "platform/window_proc.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/mov.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/programs.h"
#include "sim/tasks.h"
#include "sim/tool_types.h"
#include "support/fatal_catch.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/resource_ids.h"
#include "world/team_data.h"
#include "world/tenant_class_ids.h"

namespace {

// A world with character values of the test's own in the CHARACTERS columns.
class CharacterWorld : public KeptTypesWorld {
 protected:
  void SetUp() override {
    // Has to come first: the loop below writes over columns of the type table that the base
    // fixture's world provides.
    KeptTypesWorld::SetUp();
    for (int32_t t = 0; t < CharTypeCount; t++) {
      CharType& c = CharTypes[t];
      // Differs from row to row, so a value read from the wrong type's row shows up. Starting and
      // kill experience are spread in the same way.
      c.maxHtk = 10 + t;
      c.lives = t == ctWorker ? 99 : 1;
      c.moveSpeed = 4;
      c.slowMoveSpeed = 2;
      c.slowSpeed = 1;
      c.startExperience = t;
      c.workExperience = 3;
      c.killExperience = 40 + t;
      // Weights run from 1 to 3, so attackers of different types add different amounts and a
      // mixed-up type spoils the sum. The dummy weighs nothing.
      c.aggressorWeight = t == ctDummy ? 0 : 1 + t % 3;
      // Playing speech moves these counters in the type table itself, so they have to start from
      // zero for the counts tested below.
      for (int32_t& s : c.speechCounters) s = 0;
    }
    // A fixed seed makes anything drawn at random come out the same on each run.
    RndSeed = 4711;
    // An arbitrary time that the creation test expects back as the birth date.
    GameTime = 77;
    LevelNo = 0;
    fNetworkGame = 0;
  }

};

// A single house record for tests that need its fields but no block or place on the map. The
// Tenants fixture takes its houses from AllocHouse, and only those are passed to HouseIndex here.
HOUSE* NewHouse() { return ArenaNew<HOUSE>(1, "test house"); }

// The link to follow is a template argument, so one walk serves all the chains. OppnList is the
// head that holds the first links; it is not itself compared with p.
template <Ref<OPPN> OPPN::*Next>
bool OnChain(const OPPN* p) {
  for (const OPPN* q = OppnList->*Next; q; q = q->*Next)
    if (q == p) return true;
  return false;
}

// Looks in the list of the team p names at this moment, so after a change of team it searches the
// new team's list and not the old one.
bool OnManList(const OPPN* p) {
  for (const OPPN* q = TeamRecords[p->teamno].ManList; q; q = q->nextteam)
    if (q == p) return true;
  return false;
}

TEST_F(CharacterWorld, CreateCharGivesEachTypeItsChainCounterAndValues) {
  // None stands for no chain beyond the general one, which every created type in the table joins
  // through nextchar.
  enum Chain { None, Workers, Fixers, Gangsters, Undes, Braziers };
  struct {
    int32_t type;
    Chain chain;
    // Some types share a counter: the cousin and both tenants count under ctTenantM, and the three
    // children under ctChild1.
    int32_t slot;  // its team's people counter
    bool man;      // on the team's man list
  } cases[] = {
      {ctWorker, Workers, ctWorker, true},     {ctFixer, Fixers, ctFixer, true},
      {ctGangster, Gangsters, ctGangster, true}, {ctCousin, None, ctTenantM, true},
      {ctTenantM, None, ctTenantM, true},      {ctTenantF, None, ctTenantM, true},
      {ctChild1, None, ctChild1, false},       {ctChild2, None, ctChild1, false},
      {ctChild3, None, ctChild1, false},       {ctBruto, Undes, ctBruto, false},
      {ctPriest, Undes, ctPriest, false},      {ctSabot, Undes, ctSabot, false},
      {ctGhost, None, ctGhost, false},         {ctHoods, Undes, ctHoods, false},
      {ctHooker, Undes, ctHooker, false},      {ctZombie, Undes, ctZombie, false},
      {ctPolice, None, ctPolice, false},       {ctCockroach, None, ctCockroach, false},
      {ctDog, None, ctDog, false},             {ctDelivery, None, ctDelivery, false},
      {ctTenantM2, None, ctTenantM2, false},   {ctTenantF2, None, ctTenantF2, false},
      {ctBrazier, Braziers, ctBrazier, false}, {ctBomb, None, ctBomb, false},
      {ctWaster, None, ctWaster, false},       {ctBeacon, None, ctBeacon, false},
      {ctBribe, None, ctBribe, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(CharTypes[c.type].name);
    int8_t before[CharTypeCount];
    // The counters keep growing from case to case, so the check at the end of the loop compares
    // with this copy and expects exactly one slot to be one higher.
    std::memcpy(before, TeamRecords[2].PeopleCount, sizeof before);
    OPPN* p = CreateChar(2, c.type, 320, 480);
    EXPECT_EQ(p->oppntype, c.type);
    EXPECT_EQ(p->teamno, 2);
    EXPECT_EQ(p->main_prg, PrgId::Intelligence_prg);
    // Creation adds 0x4000 to the flags of the type's row.
    EXPECT_EQ(p->flags, uint32_t(CharTypes[c.type].flags) | 0x4000);
    // Bit 0x800000 is masked out because it does not come from the row: it is set for characters
    // on the man list, as checked below.
    EXPECT_EQ(p->flags2 & ~0x800000u, uint32_t(CharTypes[c.type].flags2));
    EXPECT_EQ(p->destructor_prg, CharTypes[c.type].destructor);
    EXPECT_EQ(p->htk, 10 + c.type);
    // A gangster's weapon is graded, with the experience it takes (missions below 11: the top grade).
    EXPECT_EQ(p->experience, c.type == ctGangster ? 68 : c.type);
    EXPECT_EQ(p->sqf_lives, c.type == ctWorker ? 99 : 1);
    EXPECT_EQ(p->birthdate, 77);
    EXPECT_EQ(p->teamremap, 2);
    EXPECT_EQ(p->movespeed, 4);
    EXPECT_EQ(p->slowmovespeed, 2);
    // Follows from the move speed of 4, as 16 / 4 - 1 = 3; the move speed test below has more
    // values.
    EXPECT_EQ(p->intellicount, 3);
    // List and loop point both begin at the standing list, so a new character has somewhere to
    // loop to before it is given a task.
    EXPECT_EQ(p->subactionList.get(), ActListAt(alStand));
    EXPECT_EQ(p->subactionLoop.get(), ActListAt(alStand));
    EXPECT_EQ(p->task, tkWork);
    EXPECT_EQ(p->fetchNext, 1);
    EXPECT_TRUE(OnChain<&OPPN::nextchar>(p));
    EXPECT_EQ(OnChain<&OPPN::nextworker>(p), c.chain == Workers);
    EXPECT_EQ(OnChain<&OPPN::nextfixer>(p), c.chain == Fixers);
    EXPECT_EQ(OnChain<&OPPN::nextgangster>(p), c.chain == Gangsters);
    EXPECT_EQ(OnChain<&OPPN::nextundes>(p), c.chain == Undes);
    EXPECT_EQ(OnChain<&OPPN::nextbrazier>(p), c.chain == Braziers);
    EXPECT_EQ(OnManList(p), c.man);
    EXPECT_EQ((p->flags2 & 0x800000) != 0, c.man);
    for (int32_t s = 0; s < CharTypeCount; s++)
      EXPECT_EQ(TeamRecords[2].PeopleCount[s], before[s] + (s == c.slot ? 1 : 0)) << s;
    if (c.type == ctPolice) EXPECT_EQ(p->policeindex, -1);
    // Of the types created here only the ghost has a movie from the start.
    EXPECT_EQ(p->mov_ptr.get() != nullptr, c.type == ctGhost);
    if (c.type == ctGhost) EXPECT_EQ(p->mov_start.get(), GhostFloatMov);
  }
  // The new character is first on its chains.
  OPPN* w = CreateChar(1, ctWorker, 0, 0);
  EXPECT_EQ(OppnList->nextchar.get(), w);
  EXPECT_EQ(OppnList->nextworker.get(), w);
  EXPECT_EQ(TeamRecords[1].ManList.get(), w);
}

TEST_F(CharacterWorld, ANegativeTypeMakesAWorkerAndOnePastTheTableStops) {
  // A negative type is not an error: it falls back to the worker and is counted as one.
  OPPN* p = CreateChar(1, -1, 16, 16);
  EXPECT_EQ(p->oppntype, ctWorker);
  EXPECT_EQ(TeamRecords[1].PeopleCount[ctWorker], 1);
  // The number of free records before the refused call. CharTypeCount is the first type past the
  // table, 28 in the message.
  const int32_t used = OppnFreeCount;
  EXPECT_EQ(FatalTextOf([] { CreateChar(1, CharTypeCount, 16, 16); }), "Illegal character type in CreateChar: 28");
  EXPECT_EQ(OppnFreeCount, used);  // refused before anything was taken
}

TEST_F(CharacterWorld, AScriptRunnerStaysADummyOnNoChain) {
  // Made from an action list and not from a type, so it runs its list like the others but is left
  // out of the chain and the people counters.
  OPPN* p = CreateCharacter(3, ActListAt(alNewGang), 0, 0);
  EXPECT_EQ(p->oppntype, ctDummy);
  EXPECT_EQ(p->teamno, 3);
  EXPECT_EQ(p->subactionList.get(), ActListAt(alNewGang));
  EXPECT_EQ(p->main_prg, PrgId::Intelligence_prg);
  EXPECT_FALSE(OnChain<&OPPN::nextchar>(p));
  for (int8_t n : TeamRecords[3].PeopleCount) EXPECT_EQ(n, 0);
}

// A speed below 1 is raised to 1. The intellicount values fit 16 / speed - 1 with 7 as the most:
// speed 8 gives 1, speed 16 gives 0, and speed 1 would give 15 but stops at 7.
TEST_F(CharacterWorld, MoveSpeedsAreAtLeastOne) {
  struct {
    int32_t speed, slow;
    int32_t movespeed, slowmovespeed, intellicount;
  } cases[] = {{1, 1, 1, 1, 7}, {2, 1, 2, 1, 7}, {16, 3, 16, 3, 0}, {4, 2, 4, 2, 3},
               {0, 0, 1, 1, 7}, {-5, -1, 1, 1, 7}, {8, 9, 8, 9, 1}};
  // One character serves all the cases, since each call replaces both speeds and the count.
  OPPN* p = CreateChar(1, ctWorker, 0, 0);
  for (auto c : cases) {
    SetMoveSpeed(p, c.speed, c.slow);
    EXPECT_EQ(p->movespeed, c.movespeed) << c.speed;
    EXPECT_EQ(p->slowmovespeed, c.slowmovespeed) << c.slow;
    EXPECT_EQ(p->intellicount, c.intellicount) << c.speed;
  }
  // The last case left speeds 8 and 9. Slowing replaces both with 1 and sets flag 0x10000 to mark
  // the character as slowed.
  SetSlowMoveSpeed(p);
  EXPECT_EQ(p->movespeed, 1);
  EXPECT_EQ(p->slowmovespeed, 1);
  EXPECT_TRUE(p->flags & 0x10000);
  ResetMoveSpeed(p);
  // The speeds come back from the type's row, 4 and 2, and not from the 8 and 9 that were set
  // before the slowing.
  EXPECT_EQ(p->movespeed, 4);
  EXPECT_EQ(p->slowmovespeed, 2);
}

TEST_F(CharacterWorld, ExperienceComesFromWorkOrTheDefeatedAndStopsAt100) {
  OPPN* g = CreateChar(1, ctGangster, 0, 0);
  OPPN* v = CreateChar(2, ctPriest, 0, 0);
  // A new gangster starts with more experience because of its weapon, so the test sets a low value
  // to leave room for the sums below 100.
  g->experience = ctGangster;
  // Without a victim the gain is the type's work experience, 3. With one it is the kill experience
  // from the victim's row, 40 plus its type number.
  AddExperience(g, nullptr);
  EXPECT_EQ(g->experience, ctGangster + 3);
  AddExperience(g, v);
  EXPECT_EQ(g->experience, ctGangster + 3 + 40 + ctPriest);
  AddExperience(g, v);
  // The same victim counts a second time, and the sum is held at 100.
  EXPECT_EQ(g->experience, 100);
}

TEST_F(CharacterWorld, ChangingTeamMovesTheCountsUnlessTheyWereReleased) {
  OPPN* t = CreateChar(1, ctTenantF, 0, 0);
  OPPN* c = CreateChar(1, ctCousin, 0, 0);
  // Both are counted under ctTenantM although one is a female tenant and the other a cousin.
  EXPECT_EQ(TeamRecords[1].PeopleCount[ctTenantM], 2);
  ChangeOppnTeam(t, 3);
  EXPECT_EQ(TeamRecords[1].PeopleCount[ctTenantM], 1);
  EXPECT_EQ(TeamRecords[3].PeopleCount[ctTenantM], 1);
  EXPECT_EQ(t->teamno, 3);
  EXPECT_EQ(t->teamremap, 3);
  EXPECT_TRUE(OnManList(t));
  // The cousin was created last and so came first, with the tenant behind it. Taking the tenant
  // out must mend the cousin's link, which is null now.
  EXPECT_EQ(TeamRecords[1].ManList.get(), c);
  EXPECT_EQ(c->nextteam.get(), nullptr);
  // Its destructor has already given back its team counts.
  c->flags2 |= 0x20000;
  ChangeOppnTeam(c, 4);
  // Bit 0x20000 keeps the counters of both teams as they were, yet the character still leaves its
  // old team's list and does not enter the new one.
  EXPECT_EQ(TeamRecords[1].PeopleCount[ctTenantM], 1);
  EXPECT_EQ(TeamRecords[4].PeopleCount[ctTenantM], 0);
  EXPECT_EQ(TeamRecords[1].ManList.get(), nullptr);
  EXPECT_FALSE(OnManList(c));
}

// A house counts those inside by team in teampresent and those on its plot in SiteMarks, and
// strangers counts the ones who belong to another team. The counts are set by hand here, because
// only the change of team is under test.
TEST_F(CharacterWorld, ChangingTeamOnAPlotMovesStrangersAndPresence) {
  HOUSE& h = *NewHouse();
  h.team = 1;
  OPPN* p = CreateChar(1, ctWorker, 0, 0);
  p->currSite = &h;
  p->sqf_inhouse = 1;
  h.teampresent[1] = 1;
  ChangeOppnTeam(p, 2);  // a stranger now in its old team's house
  EXPECT_EQ(h.strangers, 1);
  EXPECT_EQ(h.teampresent[1], 0);
  EXPECT_EQ(h.teampresent[2], 1);
  // Puts the character outdoors on the same plot, so the next change has to move SiteMarks and not
  // teampresent.
  p->sqf_inhouse = 0;
  h.SiteMarks[2] = 1;
  // The house now belongs to the character's own team. Only the field changes, so strangers stays
  // at 1 until the next call.
  h.team = 2;
  ChangeOppnTeam(p, 1);  // from the house's team to another: one more stranger
  EXPECT_EQ(h.strangers, 2);
  EXPECT_EQ(h.SiteMarks[2], 0);
  EXPECT_EQ(h.SiteMarks[1], 1);
  p->flags |= 0x100000;  // never counted as an intruder
  ChangeOppnTeam(p, 2);
  // This move would bring the character back to the house's own team, but flag 0x100000 keeps it
  // out of the strangers count, which stays at 2.
  EXPECT_EQ(h.strangers, 2);
}

// More than one row can fit a character, and the earlier state wins. With no hit points left, bit
// 0x4000000 tells knocked out from dead, and both come before being locked away. Bit 0x80 marks a
// man, without which the place no longer matters.
TEST_F(CharacterWorld, StatesInTheOrderOfTheTable) {
  HOUSE& other = *NewHouse();
  OPPN* p = CreateChar(1, ctWorker, 0, 0);
  // The headquarters is a separate house, so being inside it and being inside another one give
  // different states.
  TeamRecords[1].HQ = NewHouse();
  HOUSE* home = TeamRecords[1].HQ;
  struct {
    const char* what;
    int32_t htk;
    uint32_t flags, flags2;
    HOUSE* site;
    bool inside;
    // Zero means nothing under way. Inside the headquarters a subaction of 1 turns osAtHQ into
    // osBusy.
    int32_t subaction;
    uint32_t houseFlags2;
    OppnState want;
  } cases[] = {
      {"knocked out", 0, 0x4000080, 0, nullptr, false, 0, 0, osKnockedOut},
      {"dead", 0, 0x80, 0, nullptr, false, 0, 0, osDead},
      {"locked away", 5, 0x480, 0, nullptr, false, 0, 0, osLockedAway},
      {"imprisoned", 5, 0x880, 0, nullptr, false, 0, 0, osLockedAway},
      {"not a man", 5, 0x1, 0, nullptr, false, 0, 0, osNotAMan},
      {"at its headquarters", 5, 0x80, 0, home, true, 0, 0, osAtHQ},
      {"leaving its headquarters", 5, 0x80, 0, home, true, 1, 0, osBusy},
      {"in another house", 5, 0x80, 0, &other, true, 0, 0, osInHouse},
      {"working in another house", 5, 0x2080, 0, &other, true, 0, 0, osWorkingIn},
      {"working in a full house", 5, 0x2080, 0, &other, true, 0, 0x40000000, osWorkingInFull},
      {"on a plot", 5, 0x80, 0x20, &other, false, 3, 0, osOnPlotBusy},
      {"idle outside", 5, 0x80, 0, nullptr, false, 0, 0, osIdle},
      {"busy outside", 5, 0x80, 0x20, nullptr, false, 3, 0, osBusy},
  };
  for (auto c : cases) {
    // The rows set each field that the table varies, so no case depends on the one before it.
    p->htk = c.htk;
    p->flags = c.flags;
    p->flags2 = c.flags2;
    p->currSite = c.site;
    p->sqf_inhouse = c.inside;
    p->subaction = c.subaction;
    other.FLAGS2 = c.houseFlags2;
    EXPECT_EQ(GetOppnState(p), c.want) << c.what;
  }
}

TEST_F(CharacterWorld, SpeechCountersWrapPerTypeAndNullSpeaksAsTheDummy) {
  OPPN* w = CreateChar(1, ctWorker, 0, 0);  // two select sounds
  PlaySelectSpeech(w);
  // The worker has two select sounds, so its counter goes from 0 to 1 and back to 0. The counter
  // belongs to the type and is shared by its characters.
  EXPECT_EQ(CharTypes[ctWorker].speechCounters[0], 1);
  PlaySelectSpeech(w);
  EXPECT_EQ(CharTypes[ctWorker].speechCounters[0], 0);
  PlayOrderSpeech(w);  // a group of one stays at 0
  EXPECT_EQ(CharTypes[ctWorker].speechCounters[1], 0);
  for (int i = 0; i < 3; i++) PlaySelectSpeech(nullptr);
  // Speech without a character is counted in the dummy's row. The index picks the kind of speech:
  // 0 for select, then 1, 2 and 3 for the three order groups.
  EXPECT_EQ(CharTypes[ctDummy].speechCounters[0], 3);
  PlayOrderSpeech2(nullptr);
  PlayOrderSpeech3(nullptr);
  EXPECT_EQ(CharTypes[ctDummy].speechCounters[2], 1);
  EXPECT_EQ(CharTypes[ctDummy].speechCounters[3], 1);
  EXPECT_EQ(CharTypes[ctWorker].speechCounters[0], 0);
}

TEST_F(CharacterWorld, ACarriedItemHangsAboveItsCarrierWithoutWeight) {
  OPPN* p = CreateChar(1, ctWorker, 48, 64);
  CreateCarriedItem(p, ITEM_MATERIAL + RES_BRICK, 2);
  // CreateCarriedItem is not asked for the object it made, so the test searches the list for the
  // first record that runs Object_prg.
  OPPN* o = OppnList->next;
  while (o && o->main_prg != PrgId::Object_prg) o = o->next;
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->destOppn.get(), p);
  // The item points at its carrier through destOppn, as an attacker points at its victim, but must
  // not be counted as an aggressor.
  EXPECT_EQ(p->numaggressors, 0);
  EXPECT_EQ(o->zadjust, -CharTypes[ctWorker].height);
  EXPECT_EQ(o->xpos, 48);
  EXPECT_EQ(o->ypos, 64);
  EXPECT_EQ(p->numcarried, 2);
  EXPECT_EQ(p->objcarried, ITEM_MATERIAL + RES_BRICK);
}

// --- tasks ---------------------------------------------------------------

TEST_F(CharacterWorld, InterruptTwiceThenContinueReturnsToTheFirstTask) {
  OPPN* p = CreateChar(1, ctGangster, 0, 0);
  OPPN* enemy = CreateChar(2, ctWorker, 0, 0);
  OPPN* other = CreateChar(2, ctFixer, 0, 0);
  StartTask(p, tkWork, ActListAt(alWalk));
  p->subactionLoop = ActListAt(alWalk + 4);  // its loop point, past satStartMove
  // The list stands beyond the loop point, so that the end of the test can tell which of the two
  // positions the task resumes from.
  p->subactionList = ActListAt(alWalk + 8);
  p->DestnX = 100;
  p->DestnY = 200;
  p->NextDestX = 7;
  p->stopRange = 5;
  p->taskcount = 9;
  // Goes through SetDestOppn and not a plain assignment, because setting a target also adds the
  // attacker's weight to the victim's numaggressors.
  SetDestOppn(p, enemy);
  ASSERT_TRUE(InterruptTask(p, tkHitBack, ActListAt(alAttackPerson)));
  EXPECT_EQ(p->task, tkHitBack);
  EXPECT_EQ(p->sqf_interrupted, 1);
  // An interrupted character lets go of its target, and the victim loses the attacker's weight
  // until the task is continued.
  EXPECT_EQ(p->destOppn.get(), nullptr);
  SetDestOppn(p, other);
  ASSERT_TRUE(InterruptTask(p, tkHelpMate, ActListAt(alStand)));
  EXPECT_EQ(p->task, tkHelpMate);
  // The second interruption does not replace what the first one saved. One ContinueTask therefore
  // goes straight back to tkWork, and tkHitBack is dropped.
  ASSERT_TRUE(ContinueTask(p));
  EXPECT_EQ(p->task, tkWork);
  EXPECT_EQ(p->taskcount, 9);
  EXPECT_EQ(p->destOppn.get(), enemy);
  EXPECT_EQ(p->subactionLoop.get(), ActListAt(alWalk + 4));
  EXPECT_EQ(p->subactionList.get(), ActListAt(alWalk + 4));  // at the loop point, not where it was
  EXPECT_EQ(p->DestnX, 100);
  EXPECT_EQ(p->DestnY, 200);
  EXPECT_EQ(p->NextDestX, 7);
  EXPECT_EQ(p->stopRange, 5);
  EXPECT_EQ(p->sqf_interrupted, 0);
  EXPECT_EQ(p->fetchNext, 1);
  // Exactly one weight: taken off at the interruption and added again with the restored target.
  // The target of the dropped task is left with none.
  EXPECT_EQ(enemy->numaggressors, CharTypes[ctGangster].aggressorWeight);
  EXPECT_EQ(other->numaggressors, 0);
  // Nothing interrupted: nothing changes.
  OPPN before = *p;
  // Without a saved task the call returns false, and the comparison of the whole record shows that
  // nothing in it was touched.
  EXPECT_FALSE(ContinueTask(p));
  EXPECT_EQ(std::memcmp(&before, p, sizeof before), 0);
}

TEST_F(CharacterWorld, AnAttackCannotBeInterruptedAndAContinueOfTheDeadStops) {
  OPPN* p = CreateChar(1, ctGangster, 0, 0);
  OPPN* v = CreateChar(2, ctWorker, 0, 0);
  EXPECT_TRUE(StartAttackOppn(p, v, 0));
  // Starting an attack sets this flag, and while it is set both InterruptTask and an attack with
  // interruption are refused.
  EXPECT_EQ(p->sqf_noresponse, 1);
  EXPECT_FALSE(InterruptTask(p, tkHitBack, ActListAt(alStand)));
  EXPECT_FALSE(StartAttackOppn(p, v, 1));
  EXPECT_EQ(p->task, tkAttack);
  // Cleared by hand so that the attack can be interrupted and there is a saved task to continue.
  p->sqf_noresponse = 0;
  ASSERT_TRUE(InterruptTask(p, tkHitBack, ActListAt(alStand)));
  p->htk = 0;
  // The numbers are byte positions in decimal: 352 is 0x160, the list it runs now, and 160 is
  // 0xA0, the attack list it would go back to.
  EXPECT_EQ(FatalTextOf([p] { ContinueTask(p); }),
            "Attempt to ContinueTask of dead Green Gangster from ActLst 352 to 160");
  p->oppntype = ctDummy;
  // For the dummy type the message gives the type number, 27, in place of a name.
  EXPECT_EQ(FatalTextOf([p] { ContinueTask(p); }), "Attempt to ContinueTask of dead Green 27 from ActLst 352 to 160");
}

// The victim's numaggressors must equal the summed weights of those who target it now. The test
// keeps that sum in want and changes it by hand next to each call.
TEST_F(CharacterWorld, AggressorCountsBalanceOverAttacksAndTheirEnds) {
  OPPN* v = CreateChar(2, ctWorker, 100, 100);
  OPPN* w = CreateChar(2, ctFixer, 100, 100);
  OPPN* a[4] = {CreateChar(1, ctGangster, 0, 0), CreateChar(1, ctWorker, 0, 0), CreateChar(3, ctBruto, 0, 0),
                CreateChar(3, ctHoods, 0, 0)};
  auto weight = [&](OPPN* p) { return CharTypes[p->oppntype].aggressorWeight; };
  int32_t want = 0;
  for (OPPN* p : a) {
    EXPECT_TRUE(StartAttackOppn(p, v, 0));
    want += weight(p);
    EXPECT_EQ(v->numaggressors, want);
  }
  EXPECT_EQ(a[0]->DestnX, 100);
  // Set for an attack on a character; a house attack sets the same bit, as tested further down.
  EXPECT_EQ(a[0]->flags2 & 0x40000, 0x40000u);
  // Called off by a new task, switched to another target, interrupted and continued.
  StartTask(a[0], tkWork, ActListAt(alStand));
  want -= weight(a[0]);
  EXPECT_EQ(v->numaggressors, want);
  // The attack refuses to be interrupted while this is set.
  a[1]->sqf_noresponse = 0;
  EXPECT_TRUE(StartAttackOppn(a[1], w, 1));  // interrupts the attack on v
  want -= weight(a[1]);
  EXPECT_EQ(v->numaggressors, want);
  // The interrupting attack moves the weight: it is taken off v and added to w. Continuing
  // reverses both.
  EXPECT_EQ(w->numaggressors, weight(a[1]));
  EXPECT_TRUE(ContinueTask(a[1]));  // back on v
  want += weight(a[1]);
  EXPECT_EQ(v->numaggressors, want);
  EXPECT_EQ(w->numaggressors, 0);
  ClearDestOppn(a[2]);
  ClearDestOppn(a[2]);  // twice: the second has no target
  // Taken off once for the two calls, since the second finds no target and must not take the
  // weight away again.
  want -= weight(a[2]);
  EXPECT_EQ(v->numaggressors, want);
  // The victim is gone: the attackers let go of it.
  for (OPPN* p : a) StartTask(p, tkWork, ActListAt(alGoHome));
  EXPECT_EQ(v->numaggressors, 0);
  EXPECT_EQ(w->numaggressors, 0);
}

TEST_F(CharacterWorld, StartTaskResetsTheTaskAndUndoesSlowingOutsideASlowHouse) {
  HOUSE& slow = *NewHouse();
  HOUSE& plain = *NewHouse();
  // Bit 0x400000 marks a house that slows the people in it.
  slow.FLAGS = 0x400000;
  OPPN* p = CreateChar(1, ctWorker, 0, 0);
  for (HOUSE* h : {&slow, &plain}) {
    p->currSite = h;
    // Slows the character before the task starts. StartTask has to undo this in the plain house
    // and leave it in the slow one.
    SetSlowMoveSpeed(p);
    p->flags2 |= 0x280000;
    p->sqf_trigger = p->sqf_hostile = p->sqf_waiting = p->sqf_destmoved = 1;
    // Pointed at the character itself just to have something that is not null; StartTask must
    // clear both.
    p->aggressor = p;
    p->targetOppn = p;
    p->count = 5;
    StartTask(p, tkPatrol, ActListAt(alPatrol));
    EXPECT_EQ(p->task, tkPatrol);
    EXPECT_EQ(p->count, 1000);
    EXPECT_EQ(p->stopRange, 1);
    EXPECT_EQ(p->aggressor.get(), nullptr);
    EXPECT_EQ(p->targetOppn.get(), nullptr);
    EXPECT_EQ(p->flags2 & 0x280000, 0u);
    EXPECT_EQ(p->sqf_trigger + p->sqf_hostile + p->sqf_waiting + p->sqf_destmoved, 0);
    EXPECT_EQ((p->flags & 0x10000) != 0, h == &slow);
    // The slowed speed is 1, and the type's normal speed is 4.
    EXPECT_EQ(p->movespeed, h == &slow ? 1 : 4);
  }
  p->htk = 0;
  // With the list emptied, a restart would show as a list that is set again.
  p->subactionList = nullptr;
  RestartTask(p);  // only the living start again
  EXPECT_EQ(p->subactionList.get(), nullptr);
  p->htk = 3;
  p->count = 0;
  RestartTask(p);
  // The restart finds the start of the patrol list although subactionList was null, so the task's
  // list must be remembered apart from the current position.
  EXPECT_EQ(p->subactionList.get(), ActListAt(alPatrol));
  EXPECT_EQ(p->count, 1000);
}

TEST_F(CharacterWorld, AHouseAttackTargetsTheHouse) {
  HOUSE& h = *NewHouse();
  OPPN* p = CreateChar(1, ctBruto, 0, 0);
  StartAttackHouse(p, &h);
  EXPECT_EQ(p->task, tkAttackHouse);
  EXPECT_EQ(p->subactionList.get(), ActListAt(alAttackHouse));
  EXPECT_EQ(p->targetSite.get(), &h);
  // The same bit that an attack on a character sets.
  EXPECT_TRUE(p->flags2 & 0x40000);
}

class Helicopters : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    // The old map size is kept so that TearDown can put it back, since it is global and outlives
    // the test.
    w_ = MapWidth;
    h_ = MapHeight;
    MapWidth = 100;
    MapHeight = 80;
  }
  void TearDown() override {
    // Restored before the base fixture's TearDown, the reverse of the order in SetUp.
    MapWidth = w_;
    MapHeight = h_;
    CharacterWorld::TearDown();
  }
  int32_t w_, h_;
};

// The start is on the edge nearest to the goal, eight cells outside the map and level with the
// goal in the other direction. In cell 30,5 the distances are 30 and 70 in x and 5 and 75 in y, so
// it comes in from -y.
TEST_F(Helicopters, ANewOneComesInAtTheNearestEdge) {
  enum Edge { MinusX, PlusX, MinusY, PlusY };
  struct {
    int32_t gx, gy;  // the target's cell; the map is 100 x 80
    int32_t kind;
    Edge edge;
  } cases[] = {
      {10, 40, hkFetch, MinusX}, {90, 40, hkFetch, PlusX},
      {30, 5, hkFetch, MinusY},   // 5 is nearer than 30
      {30, 70, hkFetch, PlusY},   // 80 - 70 = 10 is nearer than 30
      {8, 70, hkFetch, MinusX},   // 10 is not nearer than 8
      {70, 75, hkFetch, PlusY},   // 5 beats 100 - 70
      {50, 40, hkFetch, PlusX},   // the middle column goes to +x, the middle row to neither y edge
      {40, 38, hkFetch, MinusY},  // 38 < 40
      {40, 38, hkBomb, PlusY},    // the bomb aims 48 lower: row 41, 39 from +y
  };
  for (auto c : cases) {
    // Begins each case without a helicopter, as an existing one would be given the order and would
    // keep its position.
    FreshObjectWorld();
    // A cell is 16 units wide, and the 8 puts the target in its middle.
    OPPN* t = CreateChar(2, ctWorker, c.gx * 16 + 8, c.gy * 16 + 8);
    // The 48 units are three rows: a target in row 38 has y = 616, and 616 + 48 = 664 lies in row
    // 41.
    const int32_t goalX = t->xpos, goalY = t->ypos + (c.kind == hkBomb ? 48 : 0);
    // The eight cells outside are -128 on the low side and (100 + 8) * 16 = 1728 on the high side.
    const int32_t x = c.edge == MinusX ? -128 : c.edge == PlusX ? (100 + 8) * 16 : goalX;
    const int32_t y = c.edge == MinusY ? -128 : c.edge == PlusY ? (80 + 8) * 16 : goalY;
    ASSERT_TRUE(RequestHelicopter(1, t, c.kind));
    // A team keeps the fetching machine and the bombing one in separate places, so it can have
    // both.
    OPPN* h = c.kind == hkFetch ? TeamRecords[1].Helicopter.get() : TeamRecords[1].HelicopterCargo.get();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->xpos, x) << c.gx << "," << c.gy;
    EXPECT_EQ(h->ypos, y) << c.gx << "," << c.gy;
    EXPECT_EQ(h->main_prg, PrgId::Zeppelin_prg);
    EXPECT_EQ(h->destructor_prg, PrgId::DESTR_Kill_Zeppelin);
    EXPECT_EQ(h->flags & 0x4010, 0x4010u);
    EXPECT_EQ(h->count, 10);
    EXPECT_EQ(h->teamno, 1);
    EXPECT_EQ(h->DestnX, t->xpos);
    EXPECT_EQ(h->DestnY, t->ypos + (c.kind == hkBomb ? 48 : 0));
    EXPECT_EQ(h->task, c.kind == hkFetch ? 0 : 22);
    // The fetching machine follows the character; the bombing one has just a place to go to and no
    // target.
    EXPECT_EQ(h->destOppn.get(), c.kind == hkFetch ? t : nullptr);
    EXPECT_EQ(h->zadjust, c.kind == hkBomb ? -32 : 0);
  }
}

TEST_F(Helicopters, ABusyOneRefusesAndAFullPoolMakesNone) {
  OPPN* t = CreateChar(2, ctWorker, 160, 160);
  ASSERT_TRUE(RequestHelicopter(1, t, hkFetch));
  OPPN* h = TeamRecords[1].Helicopter;
  for (int32_t task = 0; task < 30; task++) {
    h->task = task;
    h->taskcount = 5;
    // The task numbers during which an existing machine takes a new order: 8 to 11 and 25 to 28.
    bool takes = (task >= 8 && task <= 11) || (task >= 25 && task <= 28);
    EXPECT_EQ(RequestHelicopter(1, t, hkFetch), takes) << task;
    // An accepted order starts the count again, and a refused one leaves the machine as it was.
    EXPECT_EQ(h->taskcount, takes ? 0 : 5) << task;
    EXPECT_EQ(TeamRecords[1].Helicopter.get(), h);
  }
  // A new one needs 32 free records.
  while (OppnFreeCount > 32) AllocOppn();
  // Exactly 32 are free now, the fewest with which a new machine is made. The bombing one for team
  // 2 takes a record and leaves 31, so team 3 is refused.
  const int32_t free = OppnFreeCount;
  EXPECT_TRUE(RequestHelicopter(2, t, hkBomb));
  EXPECT_EQ(OppnFreeCount, free - 1);
  EXPECT_FALSE(RequestHelicopter(3, t, hkBomb));
  EXPECT_EQ(TeamRecords[3].HelicopterCargo.get(), nullptr);
  // A kind that is neither of the known ones ends the program and does not just return false.
  EXPECT_EQ(FatalTextOf([t] { RequestHelicopter(1, t, 1); }), "Illegal type of helicopter requested");
}

TEST_F(CharacterWorld, KeysAndWetHouses) {
  fCtrlKey = 1;
  // Code 500 stands for the Ctrl key and follows fCtrlKey; 501 does not react to it.
  EXPECT_NE(TestKeyState(500), 0);
  EXPECT_EQ(TestKeyState(501), 0);
  fCtrlKey = 0;
  EXPECT_EQ(TestKeyState(500), 0);
  struct {
    uint32_t flags;
    int32_t mark;
  } cases[] = {{0, 0}, {0x40000, -1}, {0x80000, -1}, {0x20000, 0}};
  for (auto c : cases) {
    HOUSE h{};
    h.FLAGS = c.flags;
    // Starts at -1 so that a cleared mark, 0, can be told from one that was kept. Either of the
    // bits 0x40000 and 0x80000 keeps it; the neighbouring 0x20000 does not.
    h.groundmark = -1;
    ClearHouseMarkUnlessWet(&h);
    EXPECT_EQ(h.groundmark, c.mark) << c.flags;
  }
}

}  // namespace

namespace {

// Houses in one block on a small map, with trapdoors on some plots.
class Tenants : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    // Filled in the order of the fields of saved_ below: width, height, overlay, row.
    saved_ = {MapWidth, MapHeight, SpfxMap, ProductTypes[20].spfxrow};
    MapWidth = MapHeight = 40;
    SpfxMap = ArenaNew<uint16_t>(40 * 40, "test overlay");
    // Trapdoor builds its overlay value from the same 7, so the two must be changed together.
    ProductTypes[20].spfxrow = 7;
    home = House(1, 10, 10);
    other = House(2, 40, 10);     // another team's trapdoor, nearest of all
    crowded = House(1, 16, 10);   // a trapdoor on a plot with strangers
    far = House(1, 24, 10);
    Trapdoor(other, 11, 8);
    Trapdoor(crowded, 14, 8);
    Trapdoor(far, 22, 8);
    Trapdoor(far, 21, 9);  // the first of the plot in the search (x outer, y inner)
    crowded->strangers = 1;
    // The block's ring: home, other, crowded, far.
    HOUSE* ring[4] = {home, other, crowded, far};
    // Closes the ring: the last house leads back to the first, so a walk round the block can end
    // where it began.
    for (int i = 0; i < 4; i++) ring[i]->ringnext = ring[(i + 1) % 4];
  }
  void TearDown() override {
    MapWidth = saved_.w;
    MapHeight = saved_.h;
    SpfxMap = saved_.spfx;
    ProductTypes[20].spfxrow = saved_.row;
    CharacterWorld::TearDown();
  }
  HOUSE* House(int32_t team, int32_t farx, int32_t fary) {
    HOUSE* h = AllocHouse();
    h->team = team;
    h->farx = farx;
    h->fary = fary;
    h->sizex = h->sizey = 4;
    h->cornerx = farx - 2;
    h->cornery = fary - 2;
    h->kind = HK_DINER1;
    h->forename = 11;
    h->surname = 12;
    return h;
  }
  // A usable trapdoor needs both parts: the gadget's condition on the house and the mark on the
  // map cell. The cell index uses MapWidth, so SetUp must set the map size first.
  void Trapdoor(HOUSE* h, int32_t x, int32_t y) {
    h->GadgetCondition[PROD_TRAPDOOR] = 100;
    SpfxMap[y * MapWidth + x] = 7 * 5 + 2;
  }
  struct {
    int32_t w, h;
    uint16_t* spfx;
    int32_t row;
  } saved_;
  HOUSE *home, *other, *crowded, *far;
};

TEST_F(Tenants, AHidingTenantComesOutOfTheNearestTrapdoorOfItsTeam) {
  home->FLAGS2 |= 0x200000;  // a raid under way
  OPPN* p = CreateTenantChar(home, 1);
  // The other team's trapdoor does not count and the crowded plot is put off by its stranger,
  // which leaves the far house. Of its two, the one at x = 21 is met before the one at x = 22.
  EXPECT_EQ(p->xpos, 21 * 16);
  EXPECT_EQ(p->ypos, 9 * 16);
  // It comes up outdoors, so it is not counted as inside the house, yet house and tenant still
  // point at each other.
  EXPECT_EQ(p->sqf_inhouse, 0);
  EXPECT_EQ(home->InsideCount[ctTenantM], 0);
  EXPECT_EQ(home->teampresent[1], 0);
  EXPECT_EQ(home->tenantOppn.get(), p);
  EXPECT_EQ(p->owner.get(), home);
  EXPECT_EQ(p->forename, 11);
  EXPECT_EQ(p->surname, 12);
  // Looks for another object one cell to the right of and below the trapdoor's position, made
  // along with the tenant.
  OPPN* mark = nullptr;
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if (o != p && o->xpos == 21 * 16 + 16 && o->ypos == 9 * 16 + 16) mark = o;
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->flags & 0x1000000);
  // Without the strangers' 1000 the crowded plot's trapdoor is nearer.
  crowded->strangers = 0;
  OPPN* q = CreateTenantChar(home, 1);
  EXPECT_EQ(q->xpos, 14 * 16);
}

TEST_F(Tenants, WithoutCauseToHideTheTenantIsInsideItsHouse) {
  // Asking to hide has no effect here, because the house lacks the raid flag that the test above
  // sets. Both values must give the same result.
  for (int32_t hide : {0, 1}) {
    HOUSE* h = House(1, 34, 34);
    h->ringnext = home;
    h->tenantclass = TC_LEVEL1B;  // a female tenant
    h->FLAGS = 0x400000;
    uint32_t tag = 0x6000 + HouseIndex(h);
    // Puts a marker for the house into the council task's bytes. Creating the tenant must replace
    // it with a marker for the character, checked at the end.
    std::memcpy(TeamRecords[1].TeamCouncilTasks[2] + 20, &tag, 4);
    OPPN* p = CreateTenantChar(h, hide);
    EXPECT_EQ(p->oppntype, ctTenantF);
    EXPECT_EQ(p->sqf_inhouse, 1);
    // InsideCount has a place of its own for the female tenant, while PeopleCount puts her under
    // ctTenantM.
    EXPECT_EQ(h->InsideCount[ctTenantF], 1);
    EXPECT_EQ(h->teampresent[1], 1);
    EXPECT_EQ(p->seq_ptr.get(), nullptr);
    EXPECT_EQ(p->oldtentype, 1);
    EXPECT_EQ(p->teamremap, 5);  // a slowed house slows it
    EXPECT_TRUE(p->flags & 0x10000);
    uint32_t marker[2];
    std::memcpy(marker, TeamRecords[1].TeamCouncilTasks[2] + 16, 8);
    // The word at byte 16 now names the character, with 0x4000 plus its index, and the word at
    // byte 20 that held the house's tag is zero.
    EXPECT_EQ(marker[0], 0x4000 + OppnIndex(p));
    EXPECT_EQ(marker[1], 0u);
  }
}

// With a rent of 90 the child's type changes at growth 30 and 60, a third and two thirds of it.
// Without rent a growth of 1 already gives the last type, but no growth still gives the first.
TEST_F(Tenants, AChildGrowsWithItsHousesGrowth) {
  struct {
    int32_t growth, rent;
    int32_t type;
  } cases[] = {{0, 90, ctChild1}, {29, 90, ctChild1}, {30, 90, ctChild2}, {59, 90, ctChild2},
               {60, 90, ctChild3}, {500, 90, ctChild3}, {1, 0, ctChild3}, {0, 0, ctChild1}};
  for (auto c : cases) {
    home->GrowthCounter = c.growth;
    home->OccupantRent = c.rent;  // the stored rent, which AdjustedRent scales
    // The children of earlier cases stay in the house, so the count is cleared to see that each
    // new one adds exactly one.
    home->teampresent[1] = 0;
    OPPN* p = CreateChild(home, 160, 160);
    EXPECT_EQ(p->oppntype, c.type) << c.growth << " " << c.rent;
    EXPECT_EQ(p->surname, 12);
    EXPECT_EQ(p->currSite.get(), home);
    EXPECT_EQ(p->owner.get(), home);
    // Points at the newest child; each case replaces the one before.
    EXPECT_EQ(home->otherOppn.get(), p);
    EXPECT_EQ(p->sqf_inhouse, 1);
    EXPECT_EQ(home->teampresent[1], 1);
  }
}

}  // namespace
