/*
 * Checks what DestroyHouse does to a house, to its plot, to the people and teams tied to it, and
 * to the world once the ruin has gone. The fixture builds a small map whose block belongs to team
 * 1 and gives Diner1 fixed measures; the tests put houses on it, destroy them by way 0, 1 or 2 and
 * read the shared globals back. The ruin is an object whose program the tests step by hand until
 * it frees the house. Tests that loop over cases call SetUp and TearDown themselves and end with
 * one more SetUp, which the framework's own TearDown then undoes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/placed_objects.h"
#include "media/sprite_numbers.h"
#include "net/lockstep.h"
#include "net/network.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/product_ids.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "sim/tasks.h"
#include "sim/tool_ids.h"
#include "support/map_fixture.h"
#include "support/object_world.h"
#include "support/small_plot.h"
#include "ui/map_view.h"
#include "world/fence_types.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/spfx_codes.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"

namespace {

// The house table, the teams' active marks and the explosion stress are globals, so SetUp copies
// them before it changes them and TearDown writes the copies back.
class Destruction : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_, HouseKinds, sizeof saved_);
    for (int t = 0; t < 5; t++) savedInfo_[t] = TeamInfo[t].Active;
    savedStress_ = ExplosionStress;
    FreshObjectWorld();
    for (int t = 0; t < 5; t++) TeamRecords[t] = TeamData{};
    LevelNo = 20;
    MyTeam = 1;
    CheatMask = 0;
    fNetworkGame = 0;
    // While this is set, creating a house starts no build animations, so the objects a test finds
    // later come from its own steps.
    fSettingUp = 1;
    ExplosionStress = 7;
    // A fixed seed makes the random draws repeat from run to run; the last test compares two runs
    // and depends on it.
    RndSeed = 12345;
    for (int t = 0; t < 5; t++) TeamInfo[t].Active = 1;
    HouseKind& d = HouseKinds[HK_DINER1];
    // With a footprint of 3 and a margin of 1 the standard plot is 3 + 1 + 4 = 8 cells a side,
    // which is the x 5..12 by y 7..14 used below.
    d.footw = d.footh = 3;
    d.bodyw = d.bodyh = 48;
    d.marginx = d.marginy = 1;
    d.htkown = 500;
    d.htkforeign = 300;
    MapFixture m(40, 40);
    m.Block(2, 2, 24, 24);
    ReadMapImage(FileImage(m.Bytes()), "RUINS.DAT", true);
    ResetHouseList();
    // Team 1 owns the block, so its houses stand on their own ground and take htkown, and a mended
    // block fence must come out in team 1's colour.
    HBlkList[0].Owner = 1;
  }
  // Puts the tables back as the latest SetUp found them, so a loop has to pair the two calls case
  // by case.
  void TearDown() override {
    FreeMapData();
    std::memcpy(HouseKinds, saved_, sizeof saved_);
    for (int t = 0; t < 5; t++) TeamInfo[t].Active = savedInfo_[t];
    ExplosionStress = savedStress_;
  }
  // A Diner1 in the middle of the block: plot x 5..12 by y 7..14, house cell (10, 11).
  static HOUSE* MakeHouse(bool complete, int farx = 12, int fary = 14, int32_t kind = HK_DINER1) {
    // The -1 asks for the kind's default fence and the 1 is the owning team. Without CompleteHouse
    // the result stays a building site, which DestroyHouse treats differently.
    HousePlot p = MiddlePlot(kind, farx, fary);
    HOUSE* h = CreateHouse(&p, -1, 1);
    if (complete) CompleteHouse(h);
    return h;
  }
  // Collects the matching objects in list order. The list has a sentinel at both ends: the walk
  // starts after the head and stops at the object that has no next, so neither sentinel reaches
  // the match function.
  static std::vector<OPPN*> Objects(bool (*match)(const OPPN*)) {
    std::vector<OPPN*> out;
    for (OPPN* p = OppnList->next; p && p->next; p = p->next)
      if (match(p)) out.push_back(p);
    return out;
  }
  // Finds the ruin by its destructor program. It gives null for no ruin and also for two or more,
  // so a non-null result proves there is exactly one.
  static OPPN* Ruin() {
    auto r = Objects([](const OPPN* p) { return p->destructor_prg == PrgId::DESTR_Kill_House; });
    return r.size() == 1 ? r[0] : nullptr;
  }
  HouseKind saved_[HouseKindCount];
  int32_t savedInfo_[5];
  int32_t savedStress_;
};

// Dust has no program of its own to test for here, so it is known by its script: the object must
// start at one of the DebrisScripts.
bool IsDust(const OPPN* p) {
  for (const uint16_t* s : DebrisScripts)
    if (p->seq_start.get() == s) return true;
  return false;
}

// The three ways, on a dry and a wet house, complete or still a site.
TEST_F(Destruction, WhatEachWayLeavesBehind) {
  // The expected results follow a pattern. Way 2 does none of the five things. Ways 0 and 1 clear
  // the overlay, repaint only a dry plot and show a ruin picture only for a complete house. Dust
  // needs a complete and dry house, and the quake needs way 0 as well.
  struct Case {
    int way;
    bool wet, complete;
    bool repaint, overlayCleared, quake, dust, picture;
  };
  const Case cases[] = {
      {0, false, true, true, true, true, true, true},     {0, false, false, true, true, false, false, false},
      {0, true, true, false, true, false, false, true},   {1, false, true, true, true, false, true, true},
      {1, false, false, true, true, false, false, false}, {1, true, true, false, true, false, false, true},
      {2, false, true, false, false, false, false, false}, {2, true, true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "way " << c.way << " wet " << c.wet << " complete " << c.complete);
    SetUp();
    HOUSE* h = MakeHouse(c.complete);
    if (c.wet) h->FLAGS |= HF_SPOUT;
    // Taken before the destruction, since the cases without a repaint must find this same tile
    // again. The assertion below makes sure the two outcomes can be told apart.
    const uint16_t ground = Map[12 * MapWidth + 7];
    ASSERT_NE(ground, BrushTileAt(3, 7, 12)) << "the test needs the repaint to show";
    // An overlay item is stored as type row * 5 + team, so this 16 is row 3 in team 1's colours.
    // Cell (6, 8) lies inside the plot but off the house cell.
    SpfxMap[8 * MapWidth + 6] = uint16_t(5 * 3 + 1);  // an item inside the plot
    DestroyHouse(h, c.way);

    EXPECT_EQ(h->STATE, HS_DESTROYED);
    EXPECT_EQ(h->HTK, 0);
    EXPECT_EQ(h->FLAGS & HF_COMPLETE, 0u);
    EXPECT_EQ(h->groundmark, -1);
    EXPECT_EQ(SpfxAt(10, 11), 0) << "the house cell";
    EXPECT_EQ(Map[12 * MapWidth + 7], c.repaint ? BrushTileAt(3, 7, 12) : ground);
    EXPECT_EQ(SpfxAt(6, 8), c.overlayCleared ? 0 : 5 * 3 + 1);
    // The plot's two opposite corners and the house cell. Of the bits in 0x3C only the claim may
    // remain, whichever way the house went.
    for (auto [x, y] : {std::pair{5, 7}, {10, 11}, {12, 14}})
      EXPECT_EQ(ColdAt(x, y) & 0x3C, COLD_CLAIMED) << x << "," << y;

    OPPN* ruin = Ruin();
    ASSERT_NE(ruin, nullptr);
    EXPECT_EQ(ruin->destSite, h);
    EXPECT_EQ(ruin->main_prg, PrgId::Animate_prg);
    // The ruin stands in the middle of house cell (10, 11) at 16 units a cell: 160 + 7 = 167
    // across and 176 + 7 = 183 down.
    EXPECT_EQ(ruin->xpos, 10 * 16 + 7);
    EXPECT_EQ(ruin->ypos, 11 * 16 + 7);
    EXPECT_EQ(ruin->zadjust, 8);
    EXPECT_EQ(ruin->frameno, c.picture ? int32_t(spr::RuinFrame(HK_DINER1) | 0x8000000) : 0);
    EXPECT_EQ(ruin->sqf_hostile, c.wet ? 1 : 0);

    // The quake and its fireballs come together: one quake object with sixteen fireballs, or none
    // of either.
    const size_t quakes = Objects([](const OPPN* p) { return p->destructor_prg == PrgId::DESTR_Earthquake; }).size();
    const size_t fireballs = Objects([](const OPPN* p) { return p->main_prg == PrgId::Fireball_prg; }).size();
    EXPECT_EQ(quakes, c.quake ? 1u : 0u);
    EXPECT_EQ(fireballs, c.quake ? 16u : 0u);
    EXPECT_EQ(Objects(IsDust).size(), c.dust ? 4u : 0u) << "two along each side of the 3 x 3 footprint";
    TearDown();
  }
  SetUp();
}

// People inside die, people heading there turn away, bonds to the house are cut.
TEST_F(Destruction, OccupantsAreAccountedFor) {
  HOUSE* h = MakeHouse(true);
  // Each person below is tied to the house through a different field, because DestroyHouse has to
  // find every kind of link. This one is inside it, by currSite together with sqf_inhouse.
  OPPN* inside = CreateChar(1, ctWorker, 100, 100);
  inside->currSite = h;
  inside->sqf_inhouse = 1;
  OPPN* walker = CreateChar(2, ctGangster, 50, 300);
  walker->destSite = h;
  OPPN* fixer = CreateChar(1, ctFixer, 60, 300);
  // The two fixers differ in their tool and in the field that names the house, and they must end
  // up with different orders.
  fixer->tool = TOOL_AUTOTOOL;
  fixer->targetSite = h;
  OPPN* plainFixer = CreateChar(1, ctFixer, 65, 300);
  plainFixer->tool = TOOL_FIXERTOOL;
  plainFixer->destSite = h;
  OPPN* paused = CreateChar(1, ctWorker, 70, 300);
  // An interrupted person keeps the earlier task in the sav fields. Those must be rewritten too,
  // or the person would later resume an attack with a pointer to a house that is gone.
  paused->sqf_interrupted = 1;
  paused->savdestSite = h;
  paused->savdestOppn = walker;
  paused->savtask = tkAttack;
  OPPN* bound = CreateChar(1, ctWorker, 80, 300);
  bound->owner = h;
  OPPN* tenant = CreateChar(1, ctTenantM, 90, 300);
  OPPN* child = CreateChar(1, ctChild1, 95, 300);
  tenant->owner = h;
  // The child hangs on the tenant through worker, so releasing the tenant has to follow that chain
  // as well as clear the house's own tenantOppn.
  tenant->worker = child;
  child->owner = h;
  h->tenantOppn = tenant;
  // A plain object, not a person: it gets no new orders and only has its two pointers to the house
  // cut.
  OPPN* effect = AllocOppn();
  InsertOppn(OppnList, effect, 30, 30);
  effect->destSite = h;
  effect->targetSite = h;
  OPPN* bystander = CreateChar(2, ctGangster, 400, 400);
  inside->htk = bystander->htk = 50;
  // The bystander has no link to the house, so both its strength and its current list must come
  // through unchanged.
  const uint32_t* bystanderList = bystander->subactionLoop;

  DestroyHouse(h, 1);

  EXPECT_EQ(inside->htk, 0) << "killed";
  EXPECT_EQ(inside->subactionLoop.get(), ActListAt(alDie));
  EXPECT_EQ(inside->currSite, nullptr);
  EXPECT_EQ(inside->sqf_inhouse, 0);
  // The body is put at a random spot in front of the house cell's far edge: 44 possible values
  // each way, x 132..175 and y 148..191.
  EXPECT_GE(inside->xpos, 10 * 16 + 15 - 44 + 1);
  EXPECT_LE(inside->xpos, 10 * 16 + 15);
  EXPECT_GE(inside->ypos, 11 * 16 + 15 - 44 + 1);
  EXPECT_LE(inside->ypos, 11 * 16 + 15);
  EXPECT_EQ(walker->subactionLoop.get(), ActListAt(alFleeHome));
  EXPECT_EQ(walker->destSite, nullptr);
  EXPECT_EQ(fixer->subactionLoop.get(), ActListAt(alStand)) << "a fixer with the repair tool stands";
  EXPECT_EQ(plainFixer->subactionLoop.get(), ActListAt(alFleeHome)) << "any other fixer goes home";
  // The saved task becomes work with a list that goes home, and savdestOppn is cleared although it
  // names a person, not the house.
  EXPECT_EQ(paused->savtask, tkWork);
  EXPECT_EQ(paused->savsubactionLoop.get(), ActListAt(alGoHome));
  EXPECT_EQ(paused->savdestSite, nullptr);
  EXPECT_EQ(paused->savdestOppn, nullptr);
  EXPECT_EQ(bound->owner, nullptr);
  EXPECT_EQ(h->tenantOppn, nullptr);
  EXPECT_EQ(tenant->owner, nullptr);
  EXPECT_EQ(child->owner, nullptr) << "the tenant's chain is released too";
  EXPECT_EQ(effect->destSite, nullptr);
  EXPECT_EQ(effect->targetSite, nullptr);
  EXPECT_EQ(bystander->htk, 50);
  EXPECT_EQ(bystander->subactionLoop.get(), bystanderList);
}

// A destroyed house stays as a ruin; when the ruin goes the house is freed and
// its plot can be built on again.
TEST_F(Destruction, FromStartToRubbleAndAFreePlot) {
  for (int way = 0; way <= 2; way++) {
    SCOPED_TRACE(way);
    SetUp();
    HOUSE* h = MakeHouse(true);
    OPPN* inside = CreateChar(1, ctFixer, 10 * 16, 11 * 16);
    inside->currSite = h;
    inside->sqf_inhouse = 1;
    inside->htk = 40;
    // Kept to recognise the freed slot later: house slots stay readable in their pool, and a
    // changed id shows that this one was given up.
    const int32_t id = h->id;
    // The plot's middle cell, with whole-number division. For far corner (12, 14) and sizes of 7
    // it is 13 - 3 = 10 and 15 - 3 = 12. It is worked out now because the house's fields are not
    // to be relied on once it is freed.
    const int32_t cx = h->farx + 1 - h->sizex / 2, cy = h->fary + 1 - h->sizey / 2, team = h->team;
    // Empties the radar list after MakeHouse, as completing a house adds an entry too; the
    // explosion must then be entry 0.
    ResetMapAnims();
    DestroyHouse(h, way);
    EXPECT_EQ(MapAnim[0].list, MapAnimDestroyed + 1) << "the radar shows the explosion";
    EXPECT_EQ(MapAnim[0].x, cx);
    EXPECT_EQ(MapAnim[0].y, cy);
    EXPECT_EQ(MapAnim[0].team, team);
    ResetMapAnims();
    EXPECT_EQ(HouseAtMapPos(10 * 16 + 8, 11 * 16 + 8), nullptr) << "a ruin is no house for look-ups";
    OPPN* ruin = Ruin();
    ASSERT_NE(ruin, nullptr);
    int ticks = 0;
    // Steps the ruin until its program changes from Animate_prg, which is the start of its
    // removal. The limit turns a ruin that never goes into a failed test instead of an endless
    // loop.
    while (ruin->main_prg == PrgId::Animate_prg && ticks < 100000) {
      RunPrg(ruin);
      ticks++;
    }
    ASSERT_LT(ticks, 100000) << "the ruin goes in the end";
    EXPECT_GT(ticks, 10) << "it stands a while first";
    // From here on the ruin's object must not be used either.
    RunPrg(ruin);  // the kill's second step frees the slot
    EXPECT_NE(h->id, id);
    for (HOUSE* o = pHouseList->next; o && o->next; o = o->next) EXPECT_NE(o, h);
    // The house was the block's only one, so its ring must be empty and not point at the freed
    // slot.
    EXPECT_EQ(HBlkList[0].pFirstHouse, nullptr);
    EXPECT_EQ(inside->htk, 0);
    HOUSE* again = MakeHouse(false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->STATE, HS_PLOT);
    TearDown();
  }
  SetUp();
}

// The earthquake of a destroyed house shakes the complete houses around when
// it ends, by distance from where it started. By then the house it started
// at has been freed and its slot holds a new house on the same plot: that
// one is shaken like any other, and the strength is the one the quake took
// with it when it started.
TEST_F(Destruction, TheEarthquakeShakesTheHousesAroundAFreedSite) {
  // With equal strengths for own and foreign ground, who owns the block has no influence on HTK.
  HouseKinds[HK_DINER1].htkown = HouseKinds[HK_DINER1].htkforeign = 1000000;
  HOUSE* site = MakeHouse(true);
  HOUSE* near = MakeHouse(true, 21, 14);      // eight cells beside it
  HOUSE* farther = MakeHouse(true, 21, 23);   // beside and below
  HOUSE* unfinished = MakeHouse(false, 12, 23);
  HOUSE* hq = MakeHouse(true, 7, 23);
  hq->FLAGS |= HF_HQ;
  // The complete houses share one kind and so one full strength, which lets this value serve for
  // near, farther and the headquarters.
  const int32_t full = near->HTK;
  DestroyHouse(site, 0);
  auto quakes = Objects([](const OPPN* p) { return p->destructor_prg == PrgId::DESTR_Earthquake; });
  ASSERT_EQ(quakes.size(), 1u);
  OPPN* quake = quakes[0];
  // Read while the quake is fresh, since the expected damage below must rest on this value and not
  // on the house now in the slot.
  const int32_t strength = quake->force;
  ASSERT_GT(strength, 0);
  // The ruin goes and frees the site's slot; a new house takes the slot.
  OPPN* ruin = Ruin();
  ASSERT_NE(ruin, nullptr);
  for (int i = 0; i < 100000 && ruin->main_prg == PrgId::Animate_prg; i++) RunPrg(ruin);
  RunPrg(ruin);
  HOUSE* again = MakeHouse(true);
  ASSERT_EQ(again, site) << "the test needs the freed slot taken again";
  again->fence = FENCE_ELECTRIC;  // another fence: the quake keeps the strength it started with
  const int32_t againFull = again->HTK;
  // Clears the shaken mark, so that a mark found afterwards was set by this quake.
  for (HOUSE* h : {near, farther, unfinished, hq}) h->FLAGS2 &= ~0x20u;

  // Called directly to bring on the quake's end without stepping its program.
  DESTR_Earthquake(quake, 4);

  auto loss = [](const HOUSE* h, int32_t before) { return before - h->HTK; };
  // The middle of the footprint, counted back from the house cell: for cell (10, 11) and a 3 x 3
  // footprint, (10 - 1) * 16 + 8 = 152 and (11 - 1) * 16 + 8 = 168.
  auto centre = [](const HOUSE* h) {
    const HouseKind& k = HouseKinds[h->kind];
    return std::pair{(h->cornerx - k.footw / 2) * 16 + 8, (h->cornery - k.footh / 2) * 16 + 8};
  };
  auto expected = [&](const HOUSE* h) {
    const auto [hx, hy] = centre(h);
    const auto [sx, sy] = centre(again);  // the same plot as the site's
    const int32_t d = std::abs(hx - sx) + std::abs(hy - sy);
    // Damage falls in a straight line with the distance along x plus y and reaches zero at 512;
    // the fence's third column takes off a percentage. The 51200 is 512 * 100 for both scales. A
    // centre nine cells off has d = 144 and keeps 368 / 512 of the strength. The product is formed
    // in 64 bits so it cannot overflow 32.
    const int64_t damage = int64_t(strength) * (512 - d) * (100 - FenceTypes[h->fence].columns[2]) / 51200;
    // Damage up to 1000 is dropped and anything above counts fourfold: 1000 costs nothing, 1500
    // costs 6000.
    return damage > 1000 ? int32_t(4 * damage) : 0;
  };
  EXPECT_GT(loss(again, againFull), 0) << "the new house on the freed site is shaken too";
  EXPECT_EQ(loss(again, againFull), expected(again));
  EXPECT_EQ(loss(near, full), expected(near));
  EXPECT_GT(loss(near, full), 0);
  EXPECT_GT(loss(near, full), loss(farther, full)) << "the farther house less";
  EXPECT_NE(near->FLAGS2 & 0x20u, 0u) << "a shaken house is marked";
  EXPECT_EQ(unfinished->FLAGS2 & 0x20u, 0u) << "a site is not shaken";
  EXPECT_EQ(hq->HTK, full) << "nor a headquarters";
}

// Where the plot lies against the block's fence ring the fence is laid again
// in the owner's colour; elsewhere the ring is left alone.
TEST_F(Destruction, TheBlockFenceIsMendedAlongTheRing) {
  // Plot x 16..23 by y 16..23: its far column and row are the ring's (23).
  HOUSE* h = MakeHouse(true, 23, 23);
  // Blanks the ring's row at y 3, far from the plot. If the mending laid the whole ring again,
  // these cells would be filled, which the last check would notice.
  for (int i = 3; i <= 23; i++) SpfxMap[3 * MapWidth + i] = 0;
  DestroyHouse(h, 1);
  const FenceType& f = FenceTypes[FENCE_ELECTRIC];
  // Splits an overlay value into type row and team, the reverse of row * 5 + team.
  auto row = [](int x, int y) { return SpfxAt(x, y) / 5; };
  auto team = [](int x, int y) { return SpfxAt(x, y) % 5; };
  EXPECT_EQ(row(23, 23), f.endRow) << "the ring's corner on the right column";
  for (int y = 16; y <= 22; y++) {
    // The column and the row of the ring use different post pictures: postRow + 3 or + 4 along the
    // column, + 1 or + 2 along the row.
    EXPECT_GE(row(23, y), f.postRow + 3) << y;
    EXPECT_LE(row(23, y), f.postRow + 4) << y;
    EXPECT_EQ(team(23, y), 1);
  }
  for (int x = 16; x <= 22; x++) {
    EXPECT_GE(row(x, 23), f.postRow + 1) << x;
    EXPECT_LE(row(x, 23), f.postRow + 2) << x;
    EXPECT_EQ(team(x, 23), 1);
  }
  EXPECT_EQ(SpfxAt(16, 19), 0) << "the plot's low column is inside the block: its border item went";
  EXPECT_EQ(SpfxAt(10, 3), 0) << "the ring away from the plot is untouched";
}

// Orders on the plot, council tasks naming the house, the block's counters
// and the neighbours' stress.
TEST_F(Destruction, TheTeamsForgetTheHouse) {
  HOUSE* h = MakeHouse(true);
  HOUSE* next = MakeHouse(true, 22, 14);
  TeamRecords[2].PlacedObjectCount = 3;
  TeamRecords[2].OrderCount = 1;  // a gadget waiting at the factory
  *DeliveryAt(2, 0) = {PROD_PINETREE1, 6, 8};   // on the plot
  *DeliveryAt(2, 1) = {PROD_PINETREE1, 30, 30}; // elsewhere
  *DeliveryAt(2, 2) = {-1, 7, 8};               // done already
  // A council task names a house by 0x6000 plus its index, held in the four bytes at offset 20;
  // the bytes at offset 8 tell that the task is done. They are copied with memcpy because the task
  // is a raw byte record.
  const uint32_t tag = 0x6000 + HouseIndex(h);
  std::memcpy(TeamRecords[3].TeamCouncilTasks[1] + 20, &tag, 4);
  const int32_t stress = next->stressadd;
  DestroyHouse(h, 1);
  EXPECT_EQ(DeliveryAt(2, 0)->product, -1);
  EXPECT_EQ(DeliveryAt(2, 1)->product, PROD_PINETREE1);
  EXPECT_EQ(int32_t(TeamRecords[2].PlacedObjectCount), 2) << "only the live order on the plot counts";
  EXPECT_EQ(int32_t(TeamRecords[2].OrderCount), 1) << "the factory's queue is another count";
  uint32_t ref, done;
  std::memcpy(&ref, TeamRecords[3].TeamCouncilTasks[1] + 20, 4);
  std::memcpy(&done, TeamRecords[3].TeamCouncilTasks[1] + 8, 4);
  EXPECT_EQ(ref, 0u);
  EXPECT_EQ(done, 1u);
  // The 7 is the ExplosionStress from SetUp, added once to a neighbour in the same block.
  EXPECT_EQ(next->stressadd, stress + 7);
}

// The owner's counts lose a destroyed house as it stood: a complete one from
// its completed houses (and its abodes or businesses), a site from the
// houses being built, however long the ruin stands.
TEST_F(Destruction, TheOwnerCountsLoseTheHouseAsItStood) {
  struct Case {
    int32_t kind;
    bool complete;
  };
  const Case cases[] = {{HK_DINER1, true}, {HK_DINER1, false}, {HK_HOODS, true}, {HK_HOODS, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(HouseKinds[c.kind].name) + (c.complete ? " complete" : " site"));
    SetUp();
    HouseKind& k = HouseKinds[c.kind];
    const HouseKind& d1 = HouseKinds[HK_DINER1];
    // Gives the kind under test Diner1's measures, so that every case fits the same plot and has
    // known strengths.
    k.footw = d1.footw, k.footh = d1.footh, k.bodyw = d1.bodyw, k.bodyh = d1.bodyh;
    k.marginx = d1.marginx, k.marginy = d1.marginy, k.htkown = d1.htkown, k.htkforeign = d1.htkforeign;
    HOUSE* h = MakeHouse(c.complete, 12, 14, c.kind);
    const TeamData& d = TeamRecords[1];
    const bool abode = c.kind == HK_HOODS;
    // The unary plus turns each counter into a plain number, which gtest can bind and print. The
    // references above read the live record, so the same names show the counts after the
    // destruction as well.
    EXPECT_EQ(+d.HousesBuilding, c.complete ? 0 : 1);
    EXPECT_EQ(+d.HouseCount, c.complete ? 1 : 0);
    EXPECT_EQ(+d.AbodeCount, c.complete && abode ? 1 : 0);
    EXPECT_EQ(+d.BusinessCount, c.complete && !abode ? 1 : 0);
    DestroyHouse(h, 0);
    OPPN* ruin = Ruin();
    ASSERT_NE(ruin, nullptr);
    // The counts are checked after the ruin has gone, because both the destruction and the freeing
    // could take the house off; a count taken twice would not be 0.
    for (int ticks = 0; ruin->main_prg == PrgId::Animate_prg && ticks < 100000; ticks++) RunPrg(ruin);
    RunPrg(ruin);
    EXPECT_EQ(+d.KindHeld[c.kind], 0);
    EXPECT_EQ(+d.KindComplete[c.kind], 0);
    EXPECT_EQ(+d.HousesBuilding, 0);
    EXPECT_EQ(+d.HouseCount, 0);
    EXPECT_EQ(+d.AbodeCount, 0);
    EXPECT_EQ(+d.BusinessCount, 0);
    EXPECT_EQ(+HBlkList[0].TeamHouses[1], 0);
    EXPECT_EQ(+HBlkList[0].TeamComplete[1], 0);
    TearDown();
  }
  SetUp();
}

// A house already in ruins is not destroyed a second time (two ruins would
// free one house twice).
TEST_F(Destruction, ASecondDestructionOfARuinDoesNothing) {
  HOUSE* h = MakeHouse(true);
  DestroyHouse(h, 0);
  const uint32_t seed = RndSeed;
  DestroyHouse(h, 0);
  DestroyHouse(h, 1);
  EXPECT_NE(Ruin(), nullptr) << "still exactly one ruin";
  // An unchanged seed shows that the repeated calls returned before drawing a random number, which
  // would otherwise put computers in a network game out of step.
  EXPECT_EQ(RndSeed.load(), seed);
}

// Two computers destroying the same house draw the same numbers and leave the same world.
TEST_F(Destruction, TheSameDestructionOnEveryComputer) {
  auto run = [&] {
    SetUp();
    HOUSE* h = MakeHouse(true);
    OPPN* inside = CreateChar(1, ctWorker, 100, 100);
    inside->currSite = h;
    inside->sqf_inhouse = 1;
    DestroyHouse(h, 0);
    // The seed comes first because it reveals one draw too many or too few, even where the
    // positions happen to agree.
    std::vector<int32_t> state{int32_t(RndSeed.load()), inside->xpos, inside->ypos, inside->direction};
    // Programs are recorded by index, so the whole state can be compared as plain numbers along
    // with the positions and destinations.
    for (OPPN* p = OppnList->next; p && p->next; p = p->next)
      for (int32_t v : {p->xpos, p->ypos, p->DestnX, p->DestnY, int32_t(PrgIndex(p->main_prg))}) state.push_back(v);
    for (int y = 0; y < MapHeight; y++)
      for (int x = 0; x < MapWidth; x++) state.push_back(SpfxAt(x, y));
    TearDown();
    return state;
  };
  const auto a = run(), b = run();
  EXPECT_EQ(a, b);
  SetUp();
}

}  // namespace
