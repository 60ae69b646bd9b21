/*
 * Checks the police and house-defence steps on a small hand-built map: crime counting, beacons,
 * sentences, lock picking, guard dogs, attack responses, a full raid and arrest rewards. The tests
 * run no whole game ticks. They place houses and people by hand, set the flags and positions a
 * step reads, run that step through RunSat or a direct call, and look at what changed. The
 * fixture's clock values underlie the expected numbers, and RunRaid carries one raid from start to
 * release for two of the tests. Much of the state is global, so values changed outside the
 * fixture's reach are put back by the tests themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/mission_tables.h"
#include "game_fixture.h"
#include "hand_world.h"
#include "net/lockstep.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/police.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/sat_cases.h"
#include "sim/tasks.h"
#include "sim/undes_acts.h"
#include "world/arena.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"

namespace {

// Holds the world shared by the tests. Day 500 is the "today" behind the expected dates, and a
// test that calls FreshGame again also allocates its own PoliceList afterwards.
class PoliceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshGame(1);
    GameTime = 500;
    PoliceList = ArenaNew<PoliceRecord>(PoliceListSize, "test police list");
    HBlkList = ArenaNew<HBlk>(4, "test blocks");
    HBlkCount = 2;
    // With 60 and 3 a day lasts 60 / 3 = 20 counts of LoopCounter, so a 90-day sentence begun at
    // 1000 ends at 1000 + 1800 = 2800.
    TicksPerSync = 3;
    GTU = 60;
  }
  // These globals outlive the test, so they are cleared to keep the next one from starting with
  // pointers to this one's houses and lists. The HQ pointers are included because RunRaid sets
  // one.
  void TearDown() override {
    pHouseList = nullptr;
    PoliceList = nullptr;
    HBlkList = nullptr;
    HBlkCount = 0;
    PoliceHQ = nullptr;
    for (int32_t t = 0; t < TeamCount; t++) TeamRecords[t].HQ = nullptr;
  }
  SmallMap map_;
};

int32_t Beacons() {
  int32_t n = 0;
  for (OPPN* o = OppnList->nextchar; o; o = o->nextchar) n += o->oppntype == ctBeacon;
  return n;
}

// A death raises the police response; past 10 it resets and may call a beacon.
TEST_F(PoliceTest, CrimeCountsAndTheBeacon) {
  // A death adds 8 outside a plot, 4 on a treeless plot and 2 on one with trees. From 9 the first
  // case reaches 17, which is past 10 and goes back to 0, while 3 + 4 = 7 and 3 + 2 = 5 stay as
  // they are.
  struct Case {
    const char* name;
    int32_t response;
    bool onPlot, trees, cold, listFull;
    int32_t responseAfter, beacons;
  } cases[] = {
      {"outside a plot: 9 + 8 resets and calls a beacon", 9, false, false, true, false, 0, 1},
      {"no beacon where the cell is not free ground", 9, false, false, false, false, 0, 0},
      {"no beacon when the list is full", 9, false, false, true, true, 0, 0},
      {"on a treeless plot: 4", 3, true, false, true, false, 7, 0},
      {"on a plot with trees: 2", 3, true, true, true, false, 5, 0},
      {"4 + 8 is 12: reset", 4, false, false, true, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts afresh so that Beacons() does not count a beacon called by an earlier one,
    // and so that the entries filled for the full list are gone again.
    FreshGame(1);
    PoliceList = ArenaNew<PoliceRecord>(PoliceListSize, "test police list");
    // All 32 by 32 cells get the same value, so the outcome does not hang on which cell the dead
    // man's position falls in.
    map_.cold.assign(32 * 32, c.cold ? 0x10 : 0x01);
    // A Target that is not null marks an entry as taken. The list head is used merely as a pointer
    // that is at hand.
    if (c.listFull)
      for (int32_t i = 0; i < PoliceListSize; i++) PoliceList[i].Target = OppnList;
    PoliceResponse = c.response;
    OPPN* dead = CreateChar(2, ctGangster, 5 * 16, 5 * 16);
    HOUSE* h = MakeHouse(1, HK_DINER1, 10, 10);
    h->FLAGS |= HF_LET | HF_LOWCLASS;
    // The upper four bits count fitted gadgets and the lower four pending ones, so 16 is one
    // fitted tree with none pending.
    if (c.trees) h->ObjectBytes[PROD_PINETREE1] = 16;
    if (c.onPlot) dead->currSite = h;
    ReportCrime(dead);
    EXPECT_EQ(PoliceResponse, c.responseAfter);
    EXPECT_EQ(Beacons(), c.beacons);
    // Trees halve the house's interest just as they halve the response: 10000 against 20000, where
    // the response rises by 2 against 4.
    if (c.onPlot) { EXPECT_EQ(h->PoliceInterest, c.trees ? 10000 : 20000); }
    if (c.beacons) {
      EXPECT_EQ(PoliceList[0].Level, 1);
      EXPECT_EQ(PoliceList[0].PayingTeam, 0);
      EXPECT_EQ(PoliceList[0].HBlkIndex, -1);
    }
    pHouseList = nullptr;
  }
  // A dead man with this flags2 bit set does not count. Without it the response would go from 3 to
  // 11 and be reset to 0, so an unchanged 3 shows that the death was passed over.
  OPPN* untouchable = CreateChar(2, ctGangster, 80, 80);
  untouchable->flags2 |= 0x400000;
  PoliceResponse = 3;
  ReportCrime(untouchable);
  EXPECT_EQ(PoliceResponse, 3);
}

// The jail's kind sets the term unless the prisoner's home has a shut gate and a release day still
// to come, which then decides: 512 - 500 = 12 days. A day already past, such as 400, falls back to
// the jail's own term.
TEST_F(PoliceTest, SentencesByPrison) {
  struct Case {
    const char* name;
    int32_t kind, level, homeRelease;
    int32_t days;
  } cases[] = {
      {"a police station", HK_POLICE, 0, 0, 90},
      {"a prison", HK_PRISON, 0, 0, 500},
      {"a prison in mission 39", HK_PRISON, 39, 0, 1000},
      {"a tenant due back in 12 days", HK_PRISON, 0, 512, 12},
      {"a release day already past", HK_POLICE, 0, 400, 90},
      {"another house", HK_DINER1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelNo = c.level;
    HOUSE* jail = MakeHouse(0, c.kind, 10, 10);
    HOUSE* home = MakeHouse(1, HK_DINER1, 20, 20);
    if (c.homeRelease) {
      home->FLAGS2 |= HF2_GATESHUT;
      home->ReleaseDay = c.homeRelease;
    }
    OPPN* p = CreateChar(1, ctTenantM, 160, 170);
    p->owner = home;
    p->currSite = jail;
    // Set beforehand so that the last check of the loop can show SatImprison clearing these bits;
    // on a fresh character their absence would prove nothing.
    p->flags |= 0x85;
    EXPECT_EQ(SentenceDays(p, jail), c.days);
    // Set before the step runs, because the end of the sentence is counted from it. For 12 days
    // that is 1000 + 12 * 20 = 1240.
    LoopCounter = 1000;
    RunSat(SatImprison, p);
    EXPECT_EQ(p->activitycount, 1000 + c.days * 60 / 3);
    EXPECT_EQ(jail->prisoners, 1);
    EXPECT_EQ(p->flags & 0x800, 0x800u);
    EXPECT_EQ(p->flags & 0x485, 0u);
  }
  // TearDown leaves LevelNo alone, so the mission number is put back here.
  LevelNo = 0;
}

TEST_F(PoliceTest, PickingALockTakesFiveGoesInAPoliceStation) {
  for (auto [kind, times] : {std::pair{HK_POLICE, 5}, {HK_PRISON, 7}, {HK_DINER1, 3}}) {
    SCOPED_TRACE(kind);
    HOUSE* h = MakeHouse(0, kind, 10, 10);
    OPPN* p = CreateChar(0, ctPriest, 160, 170);
    p->currSite = h;
    StartTask(p, tkWork, UndesActs[ACT_PRIEST5_FREE].actList.get() ? ActListAt(alActFree) : nullptr);
    // The step expects the list to stand on its operand. It moves one place on when the last
    // picking is done, which is why the list ends at + 5.
    p->subactionList = ActListAt(alActFree) + 4;  // the operand of satPickLock
    p->subaction = satPickLock;
    p->newSubaction = 1;
    p->fetchNext = 0;
    int32_t plays = 0;
    bool again = false;
    // fetchNext ends the loop once the step is finished. The limit of 100 makes a step that never
    // finishes fail the count instead of hanging the test.
    for (int32_t tick = 0; tick < 100 && !p->fetchNext; tick++) {
      SatPickLock(p, again);
      // A go counts when this call has just started action 20 with its trigger still clear.
      // Clearing action below keeps the same go from being counted again on the next pass.
      if (p->action == 20 && p->seq_ptr && !p->sqf_trigger) plays++;
      p->sqf_trigger = 1;  // each picking ends at once
      p->action = 0;
    }
    EXPECT_EQ(plays, times);
    EXPECT_EQ(p->subactionList.get(), ActListAt(alActFree) + 5) << "past its operand";
  }
}

// The guard dog: none within 30 days of the last one's death; a dog already chasing refuses.
TEST_F(PoliceTest, GuardDogWaitsThirtyDays) {
  HOUSE* h = MakeHouse(2, HK_DINER1, 10, 10);
  h->GadgetCondition[PROD_DOGKENNEL] = 100;
  // The kennel also needs its item on the map overlay, here at cell x 9, y 11. The dog's starting
  // position further down is worked out from that cell at 16 units to a cell.
  map_.spfx[11 * 32 + 9] = uint16_t(ProductTypes[PROD_DOGKENNEL].spfxrow * 5 + 2);
  OPPN* intruder = CreateChar(1, ctGangster, 170, 170);
  // The limit is inclusive: 500 - 471 = 29 days is refused, and 500 - 470 = 30 is enough.
  h->DogDay = 471;
  EXPECT_EQ(SendDelivery(h, intruder, nullptr), 0) << "29 days";
  h->DogDay = 470;
  ASSERT_EQ(SendDelivery(h, intruder, nullptr), 1) << "30 days";
  EXPECT_NE(h->FLAGS2 & HF2_DOGOUT, 0u);
  OPPN* dog = nullptr;
  for (OPPN* o = OppnList->nextchar; o; o = o->nextchar)
    if (o->oppntype == ctDog) dog = o;
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(dog->xpos, 9 * 16 + 4);
  EXPECT_EQ(dog->ypos, 11 * 16 + 16);
  EXPECT_EQ(dog->destOppn.get(), intruder);
  EXPECT_EQ(dog->owner.get(), h);
  EXPECT_EQ(SendDelivery(h, intruder, nullptr), 0) << "already chasing";
}

// A site response against a human team's house outside its control sends no men.
TEST_F(PoliceTest, SiteResponseNeedsControlOrAComputerOwner) {
  // The step is run for the attacker but judged by the guard, who must be found and given
  // tkDefendHouse by the step itself. Only the owner's Computer setting differs between the two
  // passes.
  for (bool computer : {false, true}) {
    SCOPED_TRACE(computer);
    HOUSE* h = MakeHouse(2, HK_DINER1, 10, 10);
    TeamInfo[2].Computer = computer;
    OPPN* attacker = CreateChar(1, ctGangster, 170, 170);
    attacker->htk = 20;
    attacker->currSite = h;
    OPPN* guard = CreateChar(2, ctGangster, 175, 170);
    guard->htk = 20;
    guard->currSite = h;
    guard->flags |= 0x82;
    RunSat(SatSummonSiteResponse, attacker);
    EXPECT_EQ(guard->task == tkDefendHouse, computer);
  }
  TeamInfo[2].Computer = 1;
}

// A computer team answers an attack on its house once the attack has gone
// on for the kind's response delay, scaled by the difficulty's response
// percentage: the nearest idle man of the team turns on the attacker.
TEST_F(PoliceTest, AComputerTeamAnswersAnAttackAfterTheKindsResponseDelay) {
  HouseKind& k = HouseKinds[HK_DINER1];
  // HouseKinds is shared by all tests, so the whole row is kept here and put back at the end.
  const HouseKind saved = k;
  k.responsedelay = 10;
  k.incomepercent = 130;  // another column of the same row, not read here
  struct Case {
    int32_t difficulty, days;  // days from the first blow to the answer
  } cases[] = {{0, 15}, {1, 10}, {2, 5}};
  // The delay of 10 days is scaled to 150, 100 and 50 percent for difficulties 0, 1 and 2, giving
  // 15, 10 and 5 days.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    Difficulty = c.difficulty;
    // Must follow the change of Difficulty, since the response percentage is taken into the tables
    // here.
    ASSERT_TRUE(SetMissionTables());
    GameTime = 500;
    HOUSE* h = MakeHouse(2, HK_DINER1, 10, 10);
    TeamInfo[2].Active = TeamInfo[2].Computer = 1;
    OPPN* attacker = CreateChar(1, ctGangster, 170, 170);
    attacker->htk = 20;
    attacker->destSite = h;
    OPPN* guard = CreateChar(2, ctGangster, 200, 170);
    guard->htk = 20;
    guard->flags |= 0x80;
    guard->task = tkWork;
    // The guard is put on the team's list by hand so that the search for an idle man can come upon
    // him.
    TeamRecords[2].ManList = guard;
    int32_t answered = -1;
    // Day 0 is the first blow, and GameTime moves on together with day. If nobody answers within
    // 30 days, answered stays -1 and the comparison fails.
    for (int32_t day = 0; day <= 30 && answered < 0; day++, GameTime++) {
      // Put back before each call so that every day's attack starts from the same state and not
      // from wherever the last call left it.
      attacker->subcount = 0;
      attacker->sqf_trigger = 0;
      bool again = false;
      SatAttackHouse(attacker, again);
      if (guard->task == tkDefendHouse) answered = day;
    }
    EXPECT_EQ(answered, c.days);
    TeamRecords[2].ManList = nullptr;
  }
  k = saved;
  Difficulty = 1;
  SetMissionTables();
}

// The whole raid: four officers, the tenant to jail in a cage, the raid over,
// the sentence served, the tenant home again.
void RunRaid(HOUSE** outHouse, OPPN** outTenant) {
  // Both buildings must stand before the raid starts: the officers come out of team 0's
  // headquarters, and the tenant is sent to PoliceHQ.
  HOUSE* hall = MakeHouse(0, HK_TOWNHALL, 2, 2);
  TeamRecords[0].HQ = hall;
  PoliceHQ = MakeHouse(0, HK_POLICE, 20, 2);
  HOUSE* h = MakeHouse(1, HK_DINER1, 10, 20);
  h->FLAGS |= HF_LET | HF_LOWCLASS;
  h->PoliceInterest = 90000;
  StartPoliceRaid(h);
  EXPECT_NE(h->FLAGS2 & HF2_RAIDING, 0u);
  EXPECT_EQ(h->RaidDay, 500);
  EXPECT_EQ(h->PoliceInterest, 0);
  std::vector<OPPN*> officers;
  for (OPPN* o = OppnList->nextchar; o; o = o->nextchar)
    if (o->oppntype == ctPolice) officers.push_back(o);
  // A fatal assertion can only be used in a function returning void, hence the results handed back
  // through pointers.
  ASSERT_EQ(officers.size(), 4u);
  const ActPos roles[4] = {alRaidDoor, alRaidLeft, alRaidRight, alRaidGate};
  int32_t tagged = 0;
  for (OPPN* o : officers) {
    EXPECT_EQ(o->targetSite.get(), h);
    EXPECT_EQ(o->teamno, 0);
    // Exactly one officer carries -1000, and that mark is how the door officer is picked out
    // further down.
    tagged += o->actioncode == -1000;
    bool known = false;
    for (ActPos r : roles) known |= o->subactionLoop.get() == ActListAt(r);
    EXPECT_TRUE(known);
    // Cleared first, so that a 0 after the call shows the loop was not ended. The same call gives
    // 1 once SatUnRaid has taken HF2_RAIDING off the house.
    o->sqf_gp0 = 0;
    EndLoopUnlessTargetFlagged(o);
    EXPECT_EQ(o->sqf_gp0, 0) << "waits while the raid is on";
  }
  EXPECT_EQ(tagged, 1);
  EXPECT_EQ(hall->teampresent[0], 4) << "they come out of the town hall";

  // The door officer inside takes the tenant away.
  OPPN* door = officers.front();
  for (OPPN* o : officers)
    if (o->actioncode == -1000) door = o;
  // Puts the officer on the plot without walking him there; the step takes the tenant of the house
  // he stands at.
  door->currSite = h;
  RunSat(SatSendTen2Jail, door);
  OPPN* t = h->tenantOppn;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->subactionLoop.get(), ActListAt(alPrisoner1));
  EXPECT_EQ(t->destSite.get(), PoliceHQ);
  EXPECT_NE(t->flags & 0x1000, 0u) << "escorted in a cage";
  RunSat(SatUnRaid, door);
  EXPECT_EQ(h->FLAGS2 & HF2_RAIDING, 0u);
  EXPECT_NE(h->FLAGS2 & HF2_RAIDED, 0u);
  EXPECT_NE(h->FLAGS2 & HF2_GATESHUT, 0u);
  // The release day lies 200 to 399 days after the raid on day 500, so a range is checked and not
  // one value.
  EXPECT_GE(h->ReleaseDay, 700);
  EXPECT_LT(h->ReleaseDay, 900);
  for (OPPN* o : officers) {
    EndLoopUnlessTargetFlagged(o);
    EXPECT_EQ(o->sqf_gp0, 1) << "the raid is over";
  }

  // In jail: the sentence runs to the home's release day.
  t->currSite = PoliceHQ;
  // The gate shut by the raid makes the home's release day decide, not the station's 90 days. A
  // release on day 700 would give 5000 + 200 * 20 = 9000.
  LoopCounter = 5000;
  RunSat(SatImprison, t);
  EXPECT_EQ(PoliceHQ->prisoners, 1);
  EXPECT_EQ(t->activitycount, 5000 + (h->ReleaseDay - 500) * 60 / 3);
  RunSat(SatRelease, t);
  EXPECT_EQ(PoliceHQ->prisoners, 0);
  EXPECT_EQ(t->flags & 0xC00, 0u);
  // Home again: the jail marks go.
  t->currSite = h;
  // He has to be outside on his own plot for EnterHouse to take him in. Going in is what opens the
  // gate and clears the release day.
  t->sqf_inhouse = 0;
  EXPECT_EQ(EnterHouse(t, 0), 0);
  EXPECT_EQ(h->FLAGS2 & HF2_GATESHUT, 0u);
  EXPECT_EQ(h->ReleaseDay, 0);
  *outHouse = h;
  *outTenant = t;
}

TEST_F(PoliceTest, ARaidFromStartToRelease) {
  HOUSE* h;
  OPPN* t;
  RunRaid(&h, &t);
  // StartPoliceRaid brought the interest down to 0, so this amount was added by a later step of
  // the raid.
  EXPECT_EQ(h->PoliceInterest, 50000);
}

// Bytes of every house and every object, in list order.
std::vector<uint8_t> WorldImage() {
  // The raw bytes take in the stored links and counters as well, so the images match only if the
  // objects were also created and joined in the same way.
  std::vector<uint8_t> img;
  for (HOUSE* h = pHouseList; h; h = h->next) {
    const auto* b = reinterpret_cast<const uint8_t*>(h);
    img.insert(img.end(), b, b + sizeof(HOUSE));
  }
  for (OPPN* o = OppnList; o; o = o->next) {
    const auto* b = reinterpret_cast<const uint8_t*>(o);
    img.insert(img.end(), b, b + sizeof(OPPN));
  }
  return img;
}

// Two computers starting alike end alike through a raid and an act.
TEST_F(PoliceTest, TwoComputersStayIdenticalThroughARaidAndAnAct) {
  std::vector<uint8_t> images[2];
  for (int32_t computer = 0; computer < 2; computer++) {
    // The local player is the one thing that differs between the two runs. A step that let it
    // affect the shared world would make the images differ.
    FreshGame(computer + 1);  // each computer's own player
    PoliceList = ArenaNew<PoliceRecord>(PoliceListSize, "test police list");
    HBlkList = ArenaNew<HBlk>(4, "test blocks");
    HBlkCount = 2;
    GameTime = 500;
    RndSeed = 12345;
    HOUSE* list = AllocHouse();
    pHouseList = list;
    HOUSE* h;
    OPPN* t;
    RunRaid(&h, &t);
    // WorldImage walks from pHouseList along next, so the raided house and the hoods' house are
    // joined to the list by hand to be compared.
    list->next = h;
    HOUSE* abode = MakeHouse(2, HK_HOODS, 24, 24);
    h->next = abode;
    OPPN* l = StartUndesAct(abode, ACT_HOOD1_EXTORT);
    ASSERT_NE(l, nullptr);
    l->targetSite = h;
    l->currSite = h;
    l->sqf_inhouse = 0;
    EnterHouse(l, 0);
    EXPECT_NE(h->FLAGS & HF_EXTORTED, 0u);
    images[computer] = WorldImage();
    // The low byte of the seed is added because two runs can end with the same world and yet have
    // drawn random numbers differently.
    images[computer].push_back(uint8_t(RndSeed));
    pHouseList = nullptr;
  }
  EXPECT_EQ(images[0], images[1]);
}

}  // namespace

namespace {

// Mission 29 pays the officer's team 2000 for each arrested person of
// designated team 3 (slot 4), in a local game only.
TEST_F(PoliceTest, MissionTwentyNineRewardsArrestsOfTheThirdTeam) {
  struct Case {
    const char* name;
    int32_t level, prisonerTeam;
    bool network;
    int32_t paid;
  };
  const Case cases[] = {
      {"the third team's man", 29, 4, false, 2000},
      {"another rival's man", 29, 2, false, 0},
      {"another mission", 28, 4, false, 0},
      {"a network game", 29, 4, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slots and team numbers are made the same, so team 4 is the one in slot 4.
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = s;
    LevelNo = c.level;
    fNetworkGame = c.network;
    OPPN* officer = CreateChar(0, ctPolice, 100, 100);
    OPPN* prisoner = CreateChar(c.prisonerTeam, ctGangster, 110, 100);
    prisoner->htk = 10;
    SetDestOppn(officer, prisoner);
    // Cash carries over from case to case, so only the difference made by this arrest is compared.
    const int32_t cash = TeamRecords[0].Cash;
    RunSat(SatArrestPerson, officer);
    // The arrest itself succeeds in every case; only the payment depends on mission, team and kind
    // of game.
    EXPECT_NE(prisoner->flags & 0x400, 0u) << "held";
    EXPECT_EQ(TeamRecords[0].Cash - cash, c.paid);
    fNetworkGame = 0;
  }
}

}  // namespace
