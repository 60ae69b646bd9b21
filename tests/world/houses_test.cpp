/*
 * Checks the life of a house apart from its destruction: creating it on a plot, its door and its
 * place in the block's ring, price, purchase rules, upgrade, completion, ground and change of
 * owner. The fixture sets known numbers for two Diner levels and the building site and loads a map
 * with two blocks; the tests then compare the map layers, the block and team counters and the
 * house's fields with values worked out from those numbers. Counters are shared globals, so
 * CreateHouse, CompleteHouse, UpgradeHouse and TransferHouseGadgets must keep them in step. Calls
 * of SetHouseSign pass through a hook, which lets a test lay the fence.
 */
#include <gtest/gtest.h>

#include "ui/map_view.h"

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "game/game_state.h"
#include "net/network.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "support/fatal_catch.h"
#include "support/map_fixture.h"
#include "support/object_world.h"
#include "support/small_plot.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/resource_ids.h"
#include "world/spfx_codes.h"
#include "world/team_data.h"
#include "world/team_ids.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"
#include "world/world_setup.h"

// The game's calls of SetHouseSign come here (tests/CMakeLists.txt): a test
// may lay the items of a house's fence itself.
std::function<void(HOUSE*, int32_t)> LayFence;
// The linker's wrap option sends calls of a symbol to its __wrap_ name and leaves the real
// function under __real_. The rest of each name is SetHouseSign as C++ mangles it, and extern "C"
// keeps it from being mangled a second time.
extern "C" void __real__Z12SetHouseSignP5HOUSEi(HOUSE* house, int32_t fence);
extern "C" void __wrap__Z12SetHouseSignP5HOUSEi(HOUSE* house, int32_t fence) {
  // With no hook set, the real fence is laid, so tests that ignore LayFence see the game's normal
  // behaviour.
  if (LayFence)
    LayFence(house, fence);
  else
    __real__Z12SetHouseSignP5HOUSEi(house, fence);
}

namespace {

// HouseKinds and the teams' active marks are globals that tests here change freely, so the fixture
// copies them first and writes them back at the end.
class Houses : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_, HouseKinds, sizeof saved_);
    for (int t = 0; t < 5; t++) savedInfo_[t] = TeamInfo[t].Active;
    FreshObjectWorld();
    for (int t = 0; t < 5; t++) TeamRecords[t] = TeamData{};
    // KindCountOnMap and the limits are global tables too, and tests check exact counts, so they
    // start from zero.
    std::memset(KindCountOnMap, 0, sizeof KindCountOnMap);
    std::memset(KindLimitOnMap, 0, sizeof KindLimitOnMap);
    GardenStressRelief = 3;
    LevelNo = 20;
    MyTeam = 1;
    CheatMask = 0;
    fNetworkGame = 0;
    fSettingUp = 1;
    for (int t = 0; t < 5; t++) TeamInfo[t].Active = 1;
    // A roomy limit for all kinds; Diner1 gets its own limit of 3 below, which the purchase test
    // reaches.
    for (HouseKind& k : HouseKinds) k.teamlimit = 9;
    // Diner1 and its next level with known numbers, and the building site.
    HouseKind& d1 = HouseKinds[HK_DINER1];
    d1.baseprice = 1000;
    d1.unitprice = 10;
    d1.footw = d1.footh = 3;
    d1.marginx = d1.marginy = 1;  // standard plot (3 + 1 + 4)^2 = 64 cells
    d1.htkown = 500;
    d1.htkforeign = 300;
    d1.teamlimit = 3;
    d1.upgradebase = 100;
    d1.upgradeunit = 2;
    HouseKind& d2 = HouseKinds[HK_DINER2];
    d2.baseprice = 2000;
    d2.htkown = 900;
    d2.materials[RES_CEMENT] = 5;
    d2.materials[RES_BRICK] = 6;
    // More steel than the upgrade test will have in stock, to show what a shortage does.
    d2.materials[RES_STEEL] = 70;
    d2.upgradebase = 300;
    d2.upgradeunit = 4;
    // A house under construction takes its strength from this kind and not from its own, which is
    // why a new Diner1 starts with 50 and not 300.
    HouseKinds[HK_BUILDING].htkown = 100;
    HouseKinds[HK_BUILDING].htkforeign = 50;

    MapFixture m(40, 40);
    m.Block(2, 2, 24, 24);
    m.Block(28, 2, 38, 14);
    m.Column(5, {{7, SPFX_ITEMS_SMALL}, {8, SPFX_ITEMS_SMALL}});  // items on the plot's border and inside
    ReadMapImage(FileImage(m.Bytes()), "HOUSES.DAT", true);
    ResetHouseList();
  }
  void TearDown() override {
    FreeMapData();
    std::memcpy(HouseKinds, saved_, sizeof saved_);
    for (int t = 0; t < 5; t++) TeamInfo[t].Active = savedInfo_[t];
  }
  static HousePlot Plot(int kind = HK_DINER1) { return MiddlePlot(kind); }
  HouseKind saved_[HouseKindCount];
  int32_t savedInfo_[5];
};

// Creates one Diner1 and follows it through the records CreateHouse writes: the house list, the
// team's and the map's counts, the three map layers, the block's ring and the object list.
TEST_F(Houses, CreationLaysThePlotInTheLayers) {
  int32_t id0 = BufferID;
  HousePlot plot = Plot();
  HOUSE* h = CreateHouse(&plot, -1, 1);
  ASSERT_NE(h, nullptr);
  // The house takes the next number of the counter that objects use as well.
  EXPECT_EQ(h->id, id0 + 1);
  EXPECT_EQ(pHouseList->next, h);
  EXPECT_EQ(h->prev, pHouseList);
  EXPECT_EQ(h->next->next, nullptr) << "the tail sentinel follows";
  EXPECT_EQ(h->kind, HK_DINER1);
  EXPECT_EQ(h->FLAGS, uint32_t(HouseKinds[HK_DINER1].kflags));
  EXPECT_EQ(h->fence, HouseKinds[HK_DINER1].deffence);
  EXPECT_EQ(h->FlameLevel, 1000);
  EXPECT_EQ(h->OccupantType, 8);
  EXPECT_EQ(h->STATE, 0);
  EXPECT_EQ(h->cornerx, 10);
  EXPECT_EQ(h->cornery, 11);
  EXPECT_EQ(h->hblk, 0);
  // The block has no owner, so the site gets the building kind's foreign strength of 50, not the
  // 100 for own ground.
  EXPECT_EQ(h->maxhtk, 50) << "a building's strength in an unowned block";
  EXPECT_EQ(h->HTK, 50);
  EXPECT_EQ(h->extraarea, 0);
  EXPECT_EQ(h->stress, 0);
  // The plot covers x 5..12 and y 7..14, so 8 * 8 = 64 cells; that is just the standard area,
  // hence no extra area and no stress relief above.
  EXPECT_EQ(int(TeamRecords[1].BuiltArea), 64);
  EXPECT_EQ(int(TeamRecords[1].KindHeld[3]), 1);
  EXPECT_EQ(int(TeamRecords[1].HousesBuilding), 1);
  EXPECT_EQ(KindCountOnMap[3], 1);

  // Overlay: the plot cleared inside, the house cell holds the house, the
  // border its fence (the door cell an open gap).
  for (int y = 7; y <= 14; y++)
    for (int x = 5; x <= 12; x++) {
      bool border = x == 5 || x == 12 || y == 7 || y == 14;
      if (x == h->doorx && y == h->doory)
        EXPECT_EQ(SpfxAt(x, y), 0) << "door";
      else if (border)
        EXPECT_NE(SpfxAt(x, y), 0) << x << "," << y;
      else
        EXPECT_EQ(SpfxAt(x, y), x == 10 && y == 11 ? SPFX_HOUSE + HouseIndex(h) : 0) << x << "," << y;
    }
  // Cold: footprint a building, the border not claimed, the door open.
  auto cold = [](int x, int y) { return ColdAt(x, y); };
  // The house cell (10, 11) is the footprint's far corner, so the 3 x 3 footprint runs back from
  // it to x 8 and y 9.
  for (int y = 9; y <= 11; y++)
    for (int x = 8; x <= 10; x++) {
      EXPECT_NE(cold(x, y) & COLD_HOUSE, 0);
      EXPECT_EQ(cold(x, y) & COLD_FREE, 0);
    }
  // The house bit also covers a strip along the low sides, moved one cell toward (7, 8): y 8..10
  // at x 7 and x 7..9 at y 8. The next line checks that the strip's neighbours, such as (7, 11)
  // and (10, 8), stay clear.
  for (auto [x, y] : {std::pair{7, 10}, {7, 9}, {7, 8}, {9, 8}, {8, 8}}) EXPECT_NE(cold(x, y) & COLD_HOUSE, 0);
  for (auto [x, y] : {std::pair{7, 11}, {10, 8}, {6, 8}, {7, 7}}) EXPECT_EQ(cold(x, y) & COLD_HOUSE, 0) << x << "," << y;
  EXPECT_EQ(cold(6, 12) & 0x3C, COLD_CLAIMED | COLD_LAID | COLD_FREE);
  EXPECT_EQ(cold(5, 12) & 0x14, 0) << "the plot's frame";
  EXPECT_EQ(h->doorx, 9);  // door offset -16 on the +y side: (hx - 1, y1)
  EXPECT_EQ(h->doory, 14);
  // The door cell has both bits of 0x14, which the rest of the frame lacks, so the gap in the
  // fence can be walked through.
  EXPECT_EQ(cold(9, 14) & 0x14, 0x14);
  EXPECT_EQ(Map[9 * MapWidth + 8], BrushTile(0, 0)) << "plain ground under the footprint";

  // The block's ring and counters; two corner objects owned by the house.
  const HBlk& b = HBlkList[0];
  EXPECT_EQ(b.pFirstHouse, h);
  // A single house closes the ring on itself, so code that walks the ring never meets a null.
  EXPECT_EQ(h->ringnext, h);
  EXPECT_EQ(b.BlkFlags & 1, 1u);
  EXPECT_EQ(b.TeamHouses[1], 1);
  int corners = 0;
  for (OPPN* p = OppnList; p; p = p->next)
    if (p->owner == h && p->main_prg == PrgId::AnimHouse_prg) {
      corners++;
      // The first at the footprint's left corner, the second (gp0 set) at its top corner.
      EXPECT_EQ(p->xpos, p->sqf_gp0 ? (10 + 1) * 16 : (10 + 1 - 3) * 16);
      EXPECT_EQ(p->ypos, p->sqf_gp0 ? (11 + 1 - 3) * 16 : (11 + 1) * 16);
      EXPECT_EQ(p->teamremap, 1);
    }
  EXPECT_EQ(corners, 2);
}

// Houses and main-pool objects count ids together; a wider plot relieves stress.
TEST_F(Houses, IdsWrapWithTheObjectsAndExtraAreaRelievesStress) {
  // Two below the wrap: the house takes 32767, the highest id, and its corner objects go on from
  // 1, so 0 is not given out.
  BufferID = 32766;
  HousePlot plot = Plot();
  plot.sizex = 8;  // 9 x 8 = 72 cells, 8 above the standard plot
  HOUSE* h = CreateHouse(&plot, -1, 0);
  EXPECT_EQ(h->id, 32767);
  EXPECT_EQ(BufferID, 2) << "the two corner objects took 1 and 2";
  EXPECT_EQ(h->extraarea, 8);
  // Each cell above the standard plot takes off GardenStressRelief, here 8 * 3 = 24; stress may go
  // below zero.
  EXPECT_EQ(h->stress, -8 * 3);
  EXPECT_EQ(int(TeamRecords[TEAM_COUNCIL].BuiltArea), 72) << "the council's plots count too";
  BufferID = 32767;
  EXPECT_EQ(CreateHouse(&plot, -1, 0)->id, 1);
}

// The plot of Plot() is x 5..12, y 7..14. Its fence's items are laid on
// border cells (corners, each side) and, for the test, on one inside cell;
// the items that stood there before are cleared with the plot.
TEST_F(Houses, CreationOutsideTheSetUpAnimatesTheBorderItems) {
  const int row = FindSpfxType(SPFX_ITEMS_SMALL);
  ASSERT_GT(row, 0);
  struct Item {
    int x, y, team;
  };
  const std::vector<Item> border = {{5, 7, 1}, {12, 7, 2}, {5, 14, 3}, {12, 14, 4}, {8, 7, 0},
                                    {9, 14, 2}, {5, 10, 1}, {12, 11, 3}};
  const Item inside{8, 10, 2};
  int fences = 0;
  // Stands in for the real fence and puts known items on known cells. It captures locals by
  // reference, so it must be cleared before the test returns.
  LayFence = [&](HOUSE*, int32_t) {
    fences++;
    // An item is stored as type row * 5 + team, which is how the animation can learn the team's
    // colours.
    for (const Item& i : border) SpfxMap[i.y * MapWidth + i.x] = uint16_t(row * 5 + i.team);
    SpfxMap[inside.y * MapWidth + inside.x] = uint16_t(row * 5 + inside.team);
  };
  for (int settingUp : {0, 1}) {
    SCOPED_TRACE(settingUp ? "during the set-up" : "in play");
    // Drops the objects of the round before, whose animations would otherwise be counted again.
    ResetOppnList();
    fSettingUp = settingUp;
    fences = 0;
    HousePlot plot = Plot();
    HOUSE* h = CreateHouse(&plot, FENCE_MONOLITH, 2);
    EXPECT_EQ(h->fence, FENCE_MONOLITH);
    EXPECT_EQ(fences, 1);
    int effects = 0;
    std::set<std::pair<int, int>> animated;
    for (OPPN* p = OppnList->next; p && p->next; p = p->next) {
      if (p->destSite == h) effects++;
      // Border animations belong to no site. The house's own effect has destSite set, so it is
      // counted above and left out here.
      if (p->main_prg != PrgId::Animate_prg || p->destSite) continue;
      const int x = p->xpos / 16, y = p->ypos / 16;
      // The insert fails for a cell seen before, so two animations on one cell are caught even
      // though the set could not show them.
      EXPECT_TRUE(animated.insert({x, y}).second) << "one animation a cell";
      EXPECT_EQ(p->xpos % 16 + p->ypos % 16, 0) << "at the cell's corner";
      EXPECT_EQ(p->frameno, SpfxTypes[row].buildframe | 0x4000000);
      for (const Item& i : border)
        if (i.x == x && i.y == y) EXPECT_EQ(p->teamremap, i.team) << "the item's team colours";
    }
    EXPECT_EQ(effects, settingUp ? 0 : 1) << "the house's building effect";
    std::set<std::pair<int, int>> want;
    for (const Item& i : border) {
      if (!settingUp) want.insert({i.x, i.y});
      // A build animation lowers the value by 0x4000 once; the set-up animates nothing.
      EXPECT_EQ(SpfxAt(i.x, i.y), uint16_t(row * 5 + i.team - (settingUp ? 0 : 0x4000))) << i.x << "," << i.y;
    }
    EXPECT_EQ(animated, want);
    EXPECT_EQ(SpfxAt(inside.x, inside.y), row * 5 + inside.team) << "an inside item is not animated";
    EXPECT_EQ(SpfxAt(5, 8), 0) << "the item that stood on the border went with the plot";
  }
  // The hook is a global and refers to this test's locals, which end here; left set, a later house
  // would call into dead variables.
  LayFence = nullptr;
}

// A plot hanging over the map's top left corner: only its cells on the map
// (x 0..2, y 0..3) change. A cell written at x < 0 would land at the end of
// the row above, on the right edge of the map, where the second block's frame
// lies; one at y < 0 before the layers.
TEST_F(Houses, PlotsLeavingTheMapWriteNothingOutsideIt) {
  const size_t cells = size_t(MapWidth) * size_t(MapHeight);
  // Copies of all three layers as the map was loaded, to compare cell by cell after the house is
  // made.
  const std::vector<uint8_t> cold(Cold, Cold + cells);
  const std::vector<uint16_t> spfx(SpfxMap, SpfxMap + cells), ground(Map, Map + cells);
  // Outside the set-up the border items are animated as well, so that step is tested at the map's
  // edge too.
  fSettingUp = 0;
  HousePlot plot = Plot();
  plot.farx = 2;
  plot.fary = 3;
  // A size of 9 from far corner (2, 3) puts the low corner at (-7, -6), so most of the plot is off
  // the map.
  plot.sizex = 9;
  plot.sizey = 9;
  HOUSE* h = CreateHouse(&plot, -1, 1);
  EXPECT_EQ(h->farx, 2);
  // The house cell lands on the map's corner, which makes the footprint reach x and y of -2 and
  // tests its writes as well.
  EXPECT_EQ(h->cornerx, 0);
  EXPECT_EQ(h->cornery, 0);
  int changed = 0;
  for (int y = 0; y < MapHeight; y++)
    for (int x = 0; x < MapWidth; x++) {
      const size_t i = size_t(y) * size_t(MapWidth) + size_t(x);
      if (x <= 2 && y <= 3) {
        changed += Cold[i] != cold[i];
        continue;
      }
      EXPECT_EQ(Cold[i], cold[i]) << x << "," << y;
      EXPECT_EQ(SpfxMap[i], spfx[i]) << x << "," << y;
      EXPECT_EQ(Map[i], ground[i]) << x << "," << y;
    }
  EXPECT_GT(changed, 0) << "the plot's own cells on the map are laid";
  EXPECT_EQ(ColdAt(2, 3) & COLD_LAID, COLD_LAID);
}

// The side picks the border line, and the offset in sixteenths of a cell moves the door along it
// from the house cell. Division goes toward zero: -20 / 16 is -1, so the door is at 10 - 1 = 9,
// where rounding down would give 8.
TEST_F(Houses, DoorCellsBySideAndOffset) {
  struct Case {
    int side, offset, x, y;
  } cases[] = {
      {0, 32, 12, 9},   // (x1, hy - n)
      {0, -20, 12, 12}, // (x1, hy + 1)
      {1, 16, 11, 14},  // (hx + 1, y1)
      {1, -20, 9, 14},  // (hx + n, y1), n toward zero
      {2, 16, 5, 12},   // (x0, hy + 1)
      {3, -16, 11, 7},  // (hx + 1, y0)
  };
  for (const Case& c : cases) {
    HouseKinds[HK_DINER1].dooroffset = c.offset;
    HousePlot plot = Plot();
    plot.doorside = c.side;
    HOUSE* h = CreateHouse(&plot, -1, 1);
    EXPECT_EQ(h->doorx, c.x) << c.side << " " << c.offset;
    EXPECT_EQ(h->doory, c.y) << c.side << " " << c.offset;
  }
  HouseKinds[HK_DINER1].dooroffset = -20;
  // New houses go to the front of the list, so this is the one from the last case. The offset is
  // read from the kind at each call, so changing it there is enough.
  HOUSE* h = pHouseList->next;
  int32_t x, y;
  HouseDoorCell(h, &x, &y);
  // The result is a map position and not a cell: 160 + 15 - 20 = 155 across and 176 + 16 = 192
  // down. A negative offset puts the door on the +y face.
  EXPECT_EQ(x, h->cornerx * 16 + 15 - 20);
  EXPECT_EQ(y, h->cornery * 16 + 16);
  for (int second : {0, 1}) {
    uint32_t seed = RndSeed, seed2 = RndSeed2;
    // Draws the number ahead and then restores both seeds, so HouseDoorPosn must draw the same r.
    // Taking 4 off centres the nine steps on the door.
    int32_t r = int32_t(second ? Random2(9) : Random(9));
    RndSeed = seed;
    RndSeed2 = seed2;
    HouseDoorPosn(h, &x, &y, second);
    EXPECT_EQ(x, h->cornerx * 16 + 15 - 20 + r - 4) << second;
    EXPECT_EQ(y, h->cornery * 16 + 16);
    EXPECT_EQ(second ? RndSeed : RndSeed2, second ? seed : seed2) << "the other generator is left alone";
  }
  HouseKinds[HK_DINER1].dooroffset = 32;
  uint32_t seed = RndSeed;
  int32_t r = int32_t(Random(9));
  RndSeed = seed;
  HouseDoorPosn(h, &x, &y, 0);
  // A positive offset puts the door on the +x face, so x is fixed and the random shift goes along
  // y instead.
  EXPECT_EQ(x, h->cornerx * 16 + 16);
  EXPECT_EQ(y, h->cornery * 16 + 15 - 32 + r - 4);
  HouseKinds[HK_DINER1].dooroffset = -20;
  // No house gives position 0, 0 here, while SetHouseCoords treats the same input as a fatal
  // error.
  HouseDoorCell(nullptr, &x, &y);
  EXPECT_EQ(x + y, 0);
  EXPECT_EQ(FatalTextOf([] {
              int32_t a, b;
              SetHouseCoords(nullptr, &a, &b);
            }),
            "NULL hptr in SetHouseCoords()");
  SetHouseCoords(h, &x, &y);
  // One cell back from the house cell each way is the middle of the 3 x 3 footprint: (9, 10).
  EXPECT_EQ(x, h->cornerx - 1);
  EXPECT_EQ(y, h->cornery - 1);
}

// Adds houses in mixed door order and reads the ring back. Side 0 runs up in y (F 2, H 3, G 5) and
// side 1 down in x (J and P 12, I 10). L, at y 1, sorts before F, but F stays the block's first
// house, so L goes to the end of the ring and M, N and O follow it.
TEST_F(Houses, RingKeepsDoorOrderAndItsFirstHouse) {
  struct Door {
    const char* name;
    int side, x, y;
  } doors[] = {{"F", 0, 0, 2}, {"G", 0, 0, 5}, {"H", 0, 0, 3}, {"I", 1, 10, 0},
               {"J", 1, 12, 0}, {"K", 2, 0, 4}, {"L", 0, 0, 1}, {"M", 2, 0, 4}, {"N", 3, 7, 0},
               {"O", 3, 7, 0}, {"P", 1, 12, 0}};
  std::vector<HOUSE*> made;
  for (const Door& d : doors) {
    HOUSE* h = AllocHouse();
    h->team = 2;
    h->kind = HK_KNOCK1;
    // All houses share this cell, so they fall in the same block and only their doors decide the
    // order.
    h->cornerx = 6;
    h->cornery = 6;
    h->doorside = d.side;
    h->doorx = d.x;
    h->doory = d.y;
    AddHouseToHBlk(h);
    made.push_back(h);
  }
  // Doors at the same place keep the order they came in.
  const char* expect = "FHGJPIKLMNO";
  HOUSE* first = HBlkList[0].pFirstHouse;
  ASSERT_EQ(first, made[0]);
  std::string order;
  HOUSE* r = first;
  do {
    for (size_t i = 0; i < made.size(); i++)
      if (made[i] == r) order += doors[i].name;
    EXPECT_EQ(r->ringnext->ringprev, r);
    // The length limit ends the walk if a broken link never leads back to the first house.
    r = r->ringnext;
  } while (r != first && order.size() < 20);
  EXPECT_EQ(order, expect);
  EXPECT_EQ(HBlkList[0].TeamHouses[2], 11);
}

// The house cell, not the plot's far corner, names the block; a cell in no
// block counts in block 0.
TEST_F(Houses, AHouseInNoBlockCountsInBlockZero) {
  struct Row {
    int kind, cornerx, cornery, farx, fary, block;
  };
  // The police station's cell (26, 30) lies in no block. The cemetery's cell (30, 6) lies in the
  // second block while its far corner does not, so using the wrong corner would give 0 instead of
  // 1.
  for (Row r : {Row{HK_POLICE, 26, 30, 0, 0, 0}, Row{HK_CEMETERY, 30, 6, 26, 30, 1}}) {
    HOUSE* h = AllocHouse();
    h->team = 1;
    h->kind = r.kind;
    h->cornerx = r.cornerx;
    h->cornery = r.cornery;
    h->farx = r.farx;
    h->fary = r.fary;
    AddHouseToHBlk(h);
    EXPECT_EQ(h->hblk, r.block) << r.kind;
  }
  EXPECT_EQ(HBlkList[0].PoliceStationCount, 1);
  EXPECT_EQ(HBlkList[1].CemeteryCount, 1);
}

// A placed plot costs the base price plus unitprice for each cell above the standard 64, or less
// that for each cell below: 8 * 7 = 56 cells give 1000 - 80 = 920. The price doubles when an
// active team other than the buyer and the council owns the block.
TEST_F(Houses, PriceRules) {
  struct Case {
    const char* what;
    int placed, sizex, sizey, farx, fary, owner, ownerActive, team, price;
  } cases[] = {
      {"not placed: the base price", 0, 0, 0, 12, 14, -1, 1, 1, 1000},
      {"standard area", 1, 7, 7, 12, 14, -1, 1, 1, 1000},
      {"one row of 8 cells less", 1, 7, 7 - 1, 12, 14, -1, 1, 1, 1000 - 8 * 10},
      {"a larger plot", 1, 8, 7, 12, 14, -1, 1, 1, 1000 + 8 * 10},
      {"in an active rival's block: doubled", 1, 7, 7, 12, 14, 2, 1, 1, 2000},
      {"in the council's block: not doubled", 1, 7, 7, 12, 14, 0, 1, 1, 1000},
      {"in its own block", 1, 7, 7, 12, 14, 1, 1, 1, 1000},
      {"rival not active", 1, 7, 7, 12, 14, 2, 0, 1, 1000},
      {"a plot in no block is not doubled", 1, 7, 7, 26, 30, 2, 1, 1, 1000},
  };
  for (const Case& c : cases) {
    HBlkList[0].Owner = c.owner;
    TeamInfo[2].Active = c.ownerActive;
    HousePlot p = Plot();
    p.placed = c.placed;
    p.sizex = c.sizex;
    p.sizey = c.sizey;
    p.farx = c.farx;
    p.fary = c.fary;
    EXPECT_EQ(HousePrice(&p, c.team), c.price) << c.what;
  }
  EXPECT_EQ(StandardPlotArea(3), 64);
}

// An upgrade has two steps: step 0 takes the payment and turns the house into a site, and step 1
// finishes it as the next kind. The test goes through both and then tries kinds that have no next
// level.
TEST_F(Houses, UpgradeRules) {
  HousePlot plot = Plot();
  HOUSE* h = CreateHouse(&plot, -1, 1);
  CompleteHouse(h);
  TeamData* t = &TeamRecords[1];
  t->ResourceStock[RES_CEMENT] = 10;
  t->ResourceStock[RES_BRICK] = 10;
  t->ResourceStock[RES_STEEL] = 10;
  // The second argument picks the level whose base and unit cost apply: 100 + 2 * 64 = 228 for
  // Diner1 and 300 + 4 * 64 = 556 for the next.
  EXPECT_EQ(UpgradeCost(h, 0), 100 + 2 * 64);
  EXPECT_EQ(UpgradeCost(h, 1), 300 + 4 * 64);

  // Unpaid: nothing changes.
  t->Cash = 1999;
  // Compares the raw bytes of the house and the team record, so a refused upgrade that touched any
  // field would show.
  std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(h), reinterpret_cast<uint8_t*>(h) + sizeof(HOUSE));
  TeamData tb = *t;
  EXPECT_EQ(UpgradeHouse(h, 0), 0);
  EXPECT_EQ(before, std::vector<uint8_t>(reinterpret_cast<uint8_t*>(h), reinterpret_cast<uint8_t*>(h) + sizeof(HOUSE)));
  EXPECT_EQ(std::memcmp(&tb, t, sizeof tb), 0);

  t->Cash = 5000;
  EXPECT_EQ(UpgradeHouse(h, 0), 1);
  EXPECT_EQ(int(t->Cash), 3000);
  EXPECT_EQ(int(t->ResourceStock[RES_CEMENT]), 5);
  EXPECT_EQ(int(t->ResourceStock[RES_BRICK]), 4);
  // Only cash can stop the upgrade. Steel needs 70 with 10 in stock, and the upgrade takes what is
  // there.
  EXPECT_EQ(int(t->ResourceStock[RES_STEEL]), 0) << "never below 0";
  EXPECT_EQ(h->STATE, 5);
  EXPECT_EQ(h->fence, FENCE_CONSTRUCT);
  EXPECT_EQ(UpgradeHouse(h, 0), 0) << "only a complete house starts an upgrade";

  h->Redraw = 0;
  t->HQ = h;  // the waster an upgrade brings starts at the team's headquarters
  EXPECT_EQ(UpgradeHouse(h, 1), 1);
  EXPECT_EQ(TeamRecords[0].PeopleCount[ctWaster], 1) << "one waster for the council";
  EXPECT_EQ(h->Redraw, 1) << "an open panel on the house is refreshed";
  EXPECT_EQ(h->kind, HK_DINER2);
  EXPECT_EQ(h->upgraded, 1);
  EXPECT_EQ(h->STATE, 2);
  // The finished house takes the new kind's own strength, as the block has no owner and so no
  // other team owns it.
  EXPECT_EQ(h->maxhtk, 900);
  EXPECT_NE(h->FLAGS2 & HF2_UPGRADED, 0u);
  // The counts move from kind 3 to kind 4; a house left in both would count twice against the
  // limits.
  EXPECT_EQ(int(t->KindHeld[3]), 0);
  EXPECT_EQ(int(t->KindHeld[4]), 1);
  EXPECT_EQ(int(t->KindComplete[4]), 1);
  EXPECT_EQ(KindCountOnMap[4], 1);
  EXPECT_EQ(UpgradeHouse(h, 2), 0);

  // Refused unless the next kind exists and is an upgrade level.
  struct Refuse {
    int kind;
    const char* why;
  } refused[] = {{HK_DINER3, "Diner3 + 1 is the next line"}, {HK_HORSE3, "Horse3 + 1 is Gadget"},
                 {HK_HOMEBASE3, "Homebase3 + 1"}, {HK_TOWNHALL, "TownHall + 1 is the building site"},
                 {HK_BUILDING, "past the table"}, {-1, "no kind"}};
  // State 3 and plenty of cash are set afresh each time, so the kind alone can be the reason for
  // the refusal. Step 1 is tried too, since it is what changes the kind.
  for (const Refuse& r : refused) {
    h->kind = r.kind;
    h->STATE = 3;
    t->Cash = 100000;
    EXPECT_EQ(UpgradeHouse(h, 0), 0) << r.why;
    EXPECT_EQ(UpgradeHouse(h, 1), 0) << r.why;
    EXPECT_EQ(h->kind, r.kind);
  }
  EXPECT_EQ(CanUpgradeKind(3), 1);
  EXPECT_EQ(CanUpgradeKind(4), 1);
  EXPECT_EQ(CanUpgradeKind(44), 1);
}

// Completion replaces the site's strength with the kind's own or foreign one, raises the block's
// and team's completed counts, paints the kind's ground and adds a radar entry.
TEST_F(Houses, CompletionSetsStateStrengthAndCounters) {
  HousePlot plot = Plot();
  HOUSE* h = CreateHouse(&plot, -1, 1);
  // Set after creation, so the site began with 50 in an unowned block, and CompleteHouse must look
  // at the owner again to reach 500.
  HBlkList[0].Owner = 1;
  ResetMapAnims();
  CompleteHouse(h);
  EXPECT_EQ(MapAnim[0].list, MapAnimCompleted + 1) << "the radar shows the completion";
  EXPECT_EQ(MapAnim[0].x, h->farx + 1 - h->sizex / 2);
  EXPECT_EQ(MapAnim[0].y, h->fary + 1 - h->sizey / 2);
  EXPECT_EQ(MapAnim[0].team, 1);
  ResetMapAnims();
  EXPECT_EQ(h->STATE, 3);
  EXPECT_NE(h->FLAGS & HF_COMPLETE, 0u);
  EXPECT_NE(h->FLAGS2 & HF2_COMPLETE, 0u);
  EXPECT_NE(h->FLAGS & HF_EMPTY, 0u) << "a letting kind starts empty";
  EXPECT_EQ(h->maxhtk, 500);
  EXPECT_EQ(h->groundmark, -1);
  EXPECT_EQ(HBlkList[0].TeamComplete[1], 1);
  EXPECT_EQ(int(TeamRecords[1].KindCompletedEver[3]), 1);
  EXPECT_EQ(Map[11 * MapWidth + 10], BrushTileAt(HouseKinds[HK_DINER1].groundbrush, 10, 11));

  HOUSE* foreign = CreateHouse(&plot, -1, 2);
  CompleteHouse(foreign);
  EXPECT_EQ(foreign->maxhtk, 300) << "another team's block";
  // Without an owner the two rules part: the site gets the foreign strength of its kind, 50, and
  // the finished house gets its own, 500.
  HBlkList[0].Owner = -1;
  HOUSE* unowned = CreateHouse(&plot, -1, 2);
  EXPECT_EQ(unowned->maxhtk, 50) << "a building site counts as foreign unless the team owns the block";
  CompleteHouse(unowned);
  EXPECT_EQ(unowned->maxhtk, 500) << "a finished house only when another team owns it";
}

// The result has three values: 1 for allowed, 0 for a kind that is not on offer at all, and -1 for
// one on offer that a count holds back. Force or the cheat lifts the mission's limits.
TEST_F(Houses, WhichKindsATeamMayBuy) {
  struct Case {
    const char* what;
    int level, kind, mask, force, cheat, rivalCount, onMap, limit, held, needflag, flag, result;
  } cases[] = {
      {"not buildable", 20, HK_DINER2, 2, 0, 0, 1, 0, 99, 0, 0, 0, 0},
      {"not in the mask", 20, HK_DINER1, 1, 0, 0, 1, 0, 99, 0, 0, 0, 0},
      {"forced", 0, HK_KNOCK1, 2, 1, 0, 1, 0, 99, 0, 0, 0, 1},
      {"cheat", 0, HK_KNOCK1, 2, 0, 1, 1, 0, 99, 0, 0, 0, 1},
      {"mission 0 allows Diner1", 0, HK_DINER1, 2, 0, 0, 1, 0, 99, 0, 0, 0, 1},
      {"mission 0 allows nothing else", 0, HK_CEMENT, 1, 0, 0, 1, 0, 99, 0, 0, 0, 0},
      {"mission 9 allows Hoods", 9, HK_HOODS, 16, 0, 0, 1, 0, 99, 0, 0, 0, 1},
      {"mission 9 not Knock1", 9, HK_KNOCK1, 2, 0, 0, 1, 0, 99, 0, 0, 0, 0},
      {"mission 29 not Steel", 29, HK_STEEL, 1, 0, 0, 1, 0, 99, 0, 0, 0, 0},
      {"mission 29 Knock1", 29, HK_KNOCK1, 2, 0, 0, 1, 0, 99, 0, 0, 0, 1},
      {"reserve for a rival without one", 20, HK_DINER1, 2, 0, 0, 0, 4, 5, 1, 0, 0, -1},
      {"reserve, the player has none", 20, HK_DINER1, 2, 0, 0, 0, 4, 5, 0, 0, 0, 1},
      {"no reserve when rivals have one", 20, HK_DINER1, 2, 0, 0, 1, 3, 5, 1, 0, 0, 1},
      {"team limit", 20, HK_DINER1, 2, 0, 0, 1, 0, 99, 3, 0, 0, -1},
      {"needed flag clear", 20, HK_DINER1, 2, 0, 0, 1, 0, 99, 0, 7, 0, 0},
      {"needed flag set", 20, HK_DINER1, 2, 0, 0, 1, 0, 99, 0, 7, 1, 1},
  };
  for (const Case& c : cases) {
    LevelNo = c.level;
    CheatMask = c.cheat ? 0x100 : 0;
    // Team 1 is the player and gets the case's own count; the other teams get the rival count.
    // Only team 2 is active, so it is the rival for whom a house may be kept back: with 4 of 5 on
    // the map and none held by it, the last is refused to a player who has one.
    for (int t = 1; t <= 4; t++) TeamRecords[t].KindHeld[c.kind] = uint8_t(t == 1 ? c.held : c.rivalCount);
    TeamInfo[2].Active = 1;
    TeamInfo[3].Active = 0;
    TeamInfo[4].Active = 0;
    KindCountOnMap[c.kind] = int8_t(c.onMap);
    // The table holds signed bytes, so a limit above 127 would turn negative without the cap.
    KindLimitOnMap[c.kind] = int8_t(c.limit > 127 ? 127 : c.limit);
    HouseKinds[c.kind].needflag = c.needflag;
    // A needflag of 7 points at this entry, while 0 means that the kind needs no flag.
    Flags[7] = c.flag;
    EXPECT_EQ(CanBuyHouseType(c.kind, c.mask, c.force), c.result) << c.what;
    HouseKinds[c.kind].needflag = 0;
  }
  // Kinds outside the table are refused even when forced, before anything is read by that index.
  EXPECT_EQ(CanBuyHouseType(HK_COUNT, 1, 1), 0);
  EXPECT_EQ(CanBuyHouseType(-1, 1, 1), 0);
}

// Water comes first, then a haunting, then the tenant: a flooded house that is let still gets 13.
// Without any of these flags the kind's own brush is used, and a let house gets 2 or 3 by its
// tenant class.
TEST_F(Houses, GroundBrushByState) {
  HOUSE h{};
  h.kind = HK_CEMENT;
  struct Case {
    uint32_t flags;
    int tenant, brush;
  } cases[] = {{HF_SPOUT, 0, 13},   {HF_FLOODED | HF_LET, 0, 13}, {HF_HAUNTED, 0, 12},
               {0, 0, HouseKinds[HK_CEMENT].groundbrush}, {HF_LET, TC_LEVEL2B, 2}, {HF_LET, TC_EMPTY, 3},
               {HF_LET, TC_COCKROACH, 3}, {HF_LET, TC_UNDESIRABLE + 1, 2}};
  for (const Case& c : cases) {
    h.FLAGS = c.flags;
    h.tenantclass = c.tenant;
    EXPECT_EQ(HouseGroundBrush(&h), c.brush) << std::hex << c.flags << " " << c.tenant;
  }
}

// Giving a house to another team recolours the old owner's border items and moves the house from
// one team's counts to the other's, in both the team records and the block.
TEST_F(Houses, HandOverRecoloursTheBorderAndMovesTheCounters) {
  HousePlot plot = Plot();
  HOUSE* h = CreateHouse(&plot, -1, 1);
  CompleteHouse(h);
  int row = FindSpfxType(SPFX_ITEMS_SMALL);
  SpfxMap[7 * MapWidth + 6] = uint16_t(row * 5 + 1);   // a team-1 item on the border
  SpfxMap[8 * MapWidth + 5] = uint16_t(row * 5 + 3);   // another team's
  SpfxMap[9 * MapWidth + 12] = uint16_t(0x8000 + 11);  // a plain picture: value mod 5 is 1, but no item
  // Stored 0x4000 lower while its build animation runs. It must be recognised in this form as
  // well, or the item would appear in the old owner's colours when the animation ends.
  SpfxMap[14 * MapWidth + 8] = uint16_t(row * 5 + 1 - 0x4000);  // a team-1 item still building
  SpfxMap[14 * MapWidth + 9] = uint16_t(row * 5 + 2 - 0x4000);  // another team's, building
  // Orders given by the old owner must not pass to the new one, so this has to be 0 afterwards.
  h->ActsOrdered[2] = 4;
  TransferHouseGadgets(h, 3);
  EXPECT_EQ(SpfxAt(6, 7), row * 5 + 3);
  EXPECT_EQ(SpfxAt(5, 8), row * 5 + 3);
  EXPECT_EQ(SpfxAt(12, 9), 0x8000 + 11);
  EXPECT_EQ(SpfxAt(8, 14), uint16_t(row * 5 + 3 - 0x4000)) << "the animation's end shows the new colour";
  EXPECT_EQ(SpfxAt(9, 14), uint16_t(row * 5 + 2 - 0x4000));
  EXPECT_EQ(h->team, 3);
  EXPECT_EQ(h->stamp, 1) << "the previous owner";
  EXPECT_EQ(h->ActsOrdered[2], 0);
  EXPECT_EQ(int(TeamRecords[1].KindHeld[3]), 0);
  EXPECT_EQ(int(TeamRecords[3].KindHeld[3]), 1);
  EXPECT_EQ(int(TeamRecords[3].KindComplete[3]), 1);
  // The block keeps its own counts by team, apart from the team records, and a complete house must
  // move in TeamComplete too.
  EXPECT_EQ(HBlkList[0].TeamHouses[1], 0);
  EXPECT_EQ(HBlkList[0].TeamHouses[3], 1);
  EXPECT_EQ(HBlkList[0].TeamComplete[3], 1);
  // Team 0 is the council, and a house it receives is marked with its own flag.
  TransferHouseGadgets(h, 0);
  EXPECT_NE(h->FLAGS2 & HF2_COUNCIL, 0u);
  TransferHouseGadgets(nullptr, 2);  // no house: nothing, and nothing read
  EXPECT_EQ(h->team, 0);
}

}  // namespace
