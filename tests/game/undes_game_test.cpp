// Undesirables and the police on a generated map, through the real game step.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/game_state.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "sim/characters.h"
#include "sim/undes_acts.h"
#include "support/walker_world.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"

namespace {

class UndesGame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
    ReadKVFile();
    LoadWalkerMap(11);
    MyTeam = 1;
    InternalClock = 0;
    fGameActive = 1;
    fGamePaused = fGameHalted = 0;
  }
  void TearDown() override { TeamRecords[0].HQ = nullptr; }
  void Tick() {
    InternalClock += 1;
    NetworkTick();
    UpdateGame(0);
  }
  // A complete house of the team in the block's far corner.
  HOUSE* BuildHouse(int32_t kind, int32_t block, int32_t team) {
    const HouseKind& k = HouseKinds[kind];
    const HBlk& b = HBlkList[block];
    HousePlot p{};
    p.kind = kind;
    p.placed = 1;
    p.sizex = k.footw + k.marginx + 3;
    p.sizey = k.footh + k.marginy + 3;
    p.farx = b.x1 - 1;
    p.fary = b.y1 - 1;
    p.cornerdx = 2;
    p.cornerdy = 2;
    p.footw = k.footw;
    p.footh = k.footh;
    p.doorside = 0;
    fSettingUp = 1;
    HOUSE* h = CreateHouse(&p, -1, team);
    fSettingUp = 0;
    if (h && !(h->FLAGS & HF_COMPLETE)) CompleteHouse(h);
    return h;
  }
};

// A council ghost walks from the council's house to a target, haunts it and
// goes back, where it leaves the world.
TEST_F(UndesGame, AGhostHauntsAHouseAndGoesHome) {
  HOUSE* hall = BuildHouse(HK_DINER1, 0, 0);  // the council's house to come out of and go back to
  ASSERT_TRUE(hall);
  TeamRecords[0].HQ = hall;
  HOUSE* target = BuildHouse(HK_DINER1, 1, 1);
  ASSERT_TRUE(target);
  ASSERT_NE(target->FLAGS & HF_COMPLETE, 0u);
  OPPN* g = SpawnUndesAct(ACT_GHOST1_HAUNT, target, 0);
  ASSERT_TRUE(g);
  const int32_t id = g->id;
  bool haunted = false, gone = false;
  for (int32_t i = 0; i < 40000 && !gone; i++) {
    Tick();
    haunted |= (target->FLAGS & HF_HAUNTED) != 0;
    gone = g->id != id || g->main_prg != PrgId::Intelligence_prg;
  }
  EXPECT_TRUE(haunted) << "the ghost reached the house";
  EXPECT_TRUE(gone) << "and went home; at " << g->xpos << "," << g->ypos << " subaction " << g->subaction
                    << " list " << (g->subactionList ? ActListPos(g->subactionList) : 0) << " dest " << g->DestnX << ","
                    << g->DestnY << " inside " << int(g->sqf_inhouse) << " site " << (g->currSite.get() == target)
                    << (g->currSite.get() == TeamRecords[0].HQ.get()) << " destsite " << (g->destSite.get() == TeamRecords[0].HQ.get());
  EXPECT_EQ(target->FLAGS & HF_HAUNTED, 0u) << "the haunting ended";
}

// Council undesirables sent at a house: each act shows on the house, and the
// undesirables come back and leave the world.
TEST_F(UndesGame, ActsFromLaunchToTheirEnd) {
  struct Case {
    const char* name;
    int32_t act;
    bool (*seen)(const HOUSE*);
    bool (*after)(const HOUSE*);  // what holds once the act is over
  } cases[] = {
      {"a picket", ACT_HOOD6_PICKET, [](const HOUSE* h) { return h->Picket != 0; },
       [](const HOUSE* h) { return h->Picket == 0; }},
      {"arson", ACT_HOOD5_ARSON, [](const HOUSE* h) { return h->Intimidate != 0 && h->HTK < h->maxhtk; },
       [](const HOUSE*) { return true; }},  // the fire may end the arsonist before its clean-up
      {"a rampage", ACT_BRUTO2_RAMPAGE, [](const HOUSE* h) { return (h->FLAGS & HF_MARAUDED) != 0; },
       [](const HOUSE* h) { return (h->FLAGS & HF_MARAUDED) == 0; }},
      {"a party", ACT_HOOKER6_PARTY, [](const HOUSE* h) { return h->PartyStart != 0; },
       [](const HOUSE*) { return true; }},
      {"bodged plumbing", ACT_SABOT3_FLOOD, [](const HOUSE* h) { return (h->FLAGS & HF_SPOUT) != 0; },
       [](const HOUSE*) { return true; }},
      {"extortion by a gang", ACT_HOOD1_EXTORT, [](const HOUSE* h) { return (h->FLAGS & HF_EXTORTED) != 0; },
       [](const HOUSE* h) { return (HBlkList[h->hblk].BlkFlags & 2u) == 0; }},
      {"money stolen", ACT_PRIEST3_MONEY, [](const HOUSE*) { return TeamRecords[1].Cash < 100000; },
       [](const HOUSE*) { return TeamRecords[1].Cash == 100000 - TheftAmount; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    HOUSE* hall = BuildHouse(HK_DINER1, 0, 0);
    ASSERT_TRUE(hall);
    TeamRecords[0].HQ = hall;
    HOUSE* target = BuildHouse(HK_DINER1, 1, 1);
    ASSERT_TRUE(target);
    TeamRecords[0].Cash = TeamRecords[1].Cash = 100000;
    OPPN* u = SpawnUndesAct(c.act, target, 0);
    ASSERT_TRUE(u);
    const int32_t id = u->id;
    bool seen = false, gone = false;
    for (int32_t i = 0; i < 60000 && !gone; i++) {
      Tick();
      seen |= c.seen(target);
      gone = u->id != id || u->main_prg != PrgId::Intelligence_prg;
    }
    EXPECT_TRUE(seen);
    EXPECT_TRUE(gone) << "subaction " << u->subaction << " at " << u->xpos << "," << u->ypos;
    EXPECT_TRUE(c.after(target)) << "cash " << TeamRecords[0].Cash << " " << TeamRecords[1].Cash << " carried "
                                 << u->numcarried << " item " << u->objcarried << " sat " << u->subaction;
    TeamRecords[0].HQ = nullptr;
  }
}

// A raid on a let house: the officers come out of the council's house, the
// tenant goes to jail and the raid ends with the house marked.
TEST_F(UndesGame, ARaidTakesTheTenantToJail) {
  HOUSE* hall = BuildHouse(HK_DINER1, 1, 0);
  ASSERT_TRUE(hall);
  TeamRecords[0].HQ = hall;
  HOUSE* jail = PoliceHQ;
  ASSERT_TRUE(jail);
  HOUSE* h = BuildHouse(HK_DINER1, 0, 1);
  ASSERT_TRUE(h);
  h->FLAGS |= HF_LET | HF_LOWCLASS;
  h->FLAGS &= ~HF_EMPTY;
  h->tenantclass = 3;
  StartPoliceRaid(h);
  bool raided = false, jailed = false;
  for (int32_t i = 0; i < 60000 && !raided; i++) {
    Tick();
    jailed |= h->tenantOppn && (h->tenantOppn->flags & 0x1000);
    raided = (h->FLAGS2 & HF2_RAIDED) != 0;
  }
  EXPECT_TRUE(jailed) << "the tenant was led away";
  EXPECT_TRUE(raided) << "the raid ended";
  EXPECT_EQ(h->FLAGS2 & HF2_RAIDING, 0u);
}

}  // namespace
