#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/computer_teams.h"
#include "game/game_state.h"
#include "media/sprite_numbers.h"
#include "net/lockstep.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "sim/characters.h"
#include "sim/map_cursor.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/programs.h"
#include "sim/subactions.h"
#include "sim/undes_ids.h"
#include "support/map_fixture.h"
#include "support/small_plot.h"
#include "support/object_world.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/select_box.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/spfx_codes.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"

// The cursor's calls of ScreenToMap and RedrawMapCell come here
// (tests/CMakeLists.txt): a test puts the pointer where it likes and sees the
// cells the cursor draws.
int32_t TestPointerX, TestPointerY, TestPointerCode = MapViewButton;
struct DrawnCell {
  uint16_t tile;
  int32_t x, y;
};
std::vector<DrawnCell> DrawnCells;
extern "C" int32_t __wrap__Z11ScreenToMapiiPiS_(int32_t, int32_t, int32_t* x, int32_t* y) {
  *x = TestPointerX;
  *y = TestPointerY;
  return TestPointerCode;
}
extern "C" void __wrap__Z13RedrawMapCelltiiii(uint16_t tile, int32_t cx, int32_t cy, int32_t, int32_t) {
  DrawnCells.push_back({tile, cx, cy});
}

namespace {

constexpr int32_t FnPickup = -9, FnAttackHouse = -8, FnUndes = -7, FnAttack = -2, FnMove = -1, FnNone = 0,
                  FnWork = 1, FnBuyHouse = 3, FnPlaceObject = 4, FnDemolish = 6;

int32_t Mice(int32_t i) { return spr::Id(spr::BankMice, i); }

class Cursor : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_, HouseKinds, sizeof saved_);
    FreshObjectWorld();
    for (int t = 0; t < 5; t++) TeamRecords[t] = TeamData{};
    MyTeam = 1;
    CheatMask = 0;
    fSettingUp = 1;
    CurrMode = gmScrollMap;
    CurrOppn = nullptr;
    NumSelected = 0;
    DragMode = 0;
    SelectBox.drawn = false;
    SyncCount = 0;
    CurrDirn = 1;
    PlayerPlot = HousePlot{};
    HouseKind& d = HouseKinds[HK_DINER1];
    d.footw = d.footh = 3;
    d.marginx = d.marginy = 1;
    d.extrax = d.extray = 20;
    d.teamlimit = 3;
    MapFixture m(40, 40);
    m.tiles = 16;
    m.brushes[1] = {10, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};  // the cursor tiles
    m.Block(2, 2, 24, 24);   // interior 3..23
    m.Block(26, 0, 39, 12);  // against the map's top and right edges, interior 27..38 by 1..11
    ReadMapImage(FileImage(m.Bytes()), "CURSOR.DAT", true);
    ResetHouseList();
    ClaimHBlk(0, 1, 0);
    ClaimHBlk(1, 2, 0);
    CreateOPPNs1();
    fLastSubTick = 1;
    DrawnCells.clear();
    TestPointerCode = MapViewButton;
  }
  void TearDown() override {
    FreeMapData();
    std::memcpy(HouseKinds, saved_, sizeof saved_);
    fLastSubTick = 0;
    CurrOppn = nullptr;
  }
  static void Point(int32_t x, int32_t y) {
    TestPointerX = x;
    TestPointerY = y;
  }
  HouseKind saved_[HouseKindCount];
};

// The picture over the map for (what a click does, selection, what lies under the pointer).
TEST_F(Cursor, TheAnswerTableOverSelectionAndCell) {
  HOUSE* mine = MakeSmallHouse(HK_DINER1, 1, 10, 10, true);   // house cell (8, 8)
  HOUSE* rival = MakeSmallHouse(HK_DINER1, 2, 20, 20, true);  // house cell (18, 18)
  HOUSE* site = MakeSmallHouse(HK_DINER1, 1, 20, 10, false);  // house cell (18, 8)
  (void)mine;
  (void)site;
  OPPN* a = CreateChar(1, ctWorker, 200, 300);
  const int32_t overMine = 8 * 16 + 8, overRival = 18 * 16 + 8, overSite = 18 * 16 + 8, openX = 12 * 16 + 8, openY = 16 * 16 + 8;
  struct Case {
    const char* what;
    int32_t fn, selected, x, y, picture;
  };
  const Case cases[] = {
      {"nothing to do on open ground", FnNone, 0, openX, openY, 0},
      {"a group on open ground", FnNone, 2, openX, openY, Mice(ptrGroup)},
      {"over a house", FnNone, 0, overMine, overMine, Mice(ptrHouse)},
      {"a group over a house", FnNone, 2, overMine, overMine, Mice(ptrHouseGroup)},
      {"work on a complete house", FnWork, 1, overMine, overMine, Mice(ptrEnterFirst)},
      {"work on a site", FnWork, 1, overSite, 8 * 16 + 8, Mice(ptrSiteFirst)},
      {"attack a rival's house", FnAttackHouse, 1, overRival, overRival, Mice(ptrOrderTarget)},
      {"attack my own house", FnAttackHouse, 1, overMine, overMine, Mice(ptrOrderRefused)},
      {"attack a house on open ground", FnAttackHouse, 1, openX, openY, Mice(ptrOrderRefused)},
      {"demolish on open ground", FnDemolish, 1, 30 * 16, 30 * 16, Mice(ptrDemolish)},
      {"demolish a house", FnDemolish, 1, overMine, overMine, Mice(ptrDemolishHouse)},
      {"fight on open ground", FnAttack, 1, openX, openY, Mice(ptrRunFirst)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurrFunction = c.fn;
    NumSelected = c.selected;
    CurrOppn = c.selected == 1 ? a : nullptr;
    Point(c.x, c.y);
    RunPrg(CursorOppn);
    EXPECT_EQ(CursorSprite, c.picture);
    EXPECT_EQ(PointerMapX, c.x);
    EXPECT_EQ(PointerMapY, c.y);
  }
  CurrFunction = FnNone;
  Point(overRival, overRival);
  RunPrg(CursorOppn);
  EXPECT_EQ(HoverHouse, rival);
}

// A placed-order item on free ground makes the demolish answer "remove it".
TEST_F(Cursor, DemolishOverAnOrderedItem) {
  const int32_t row = FindSpfxType(SPFX_PLACED_ORDER);
  ASSERT_LT(row, SpfxTypeCount);
  const int cx = 30, cy = 20;  // outside both blocks
  Cold[cy * MapWidth + cx] |= COLD_FREE;
  CurrFunction = FnDemolish;
  Point(cx * 16 + 4, cy * 16 + 4);
  RunPrg(CursorOppn);
  EXPECT_EQ(CursorSprite, Mice(ptrDemolish));
  SpfxMap[(cy + 1) * MapWidth + cx + 1] = uint16_t(row * 5 + 1);  // the first neighbour looked at
  RunPrg(CursorOppn);
  EXPECT_EQ(CursorSprite, Mice(ptrDemolishItem));
}

// The nearest object a click acts on is marked: the first on the chain wins a
// tie, and nothing 32 units away on either axis is marked.
TEST_F(Cursor, MarksTheNearestObjectWithinReach) {
  CurrFunction = FnMove;
  Point(400, 400);
  auto object = [](int32_t x, int32_t y) {
    OPPN* o = AllocOppn();
    InsertOppn(OppnList, o, x, y);
    o->flags |= 0x01;
    o->scrnx = x - y + 1000;  // a mark shows in scrnx
    return o;
  };
  OPPN* far = object(400 + 32, 400);
  CursorOppn->gfx = 7;
  RunPrg(CursorOppn);
  EXPECT_EQ(CursorOppn->gfx, 0u) << "32 units away is out of reach";
  OPPN* second = object(400 - 10, 400 + 5);
  OPPN* first = object(400 + 5, 400 - 10);  // inserted after the head: met first
  ASSERT_EQ(OppnList->next.get(), first);
  RunPrg(CursorOppn);
  EXPECT_EQ(CursorOppn->scrnx, first->scrnx);
  EXPECT_EQ(CursorOppn->xpos, first->xpos);
  (void)second;
  (void)far;
  // A large band being dragged marks nothing.
  DragMode = 1;
  SelectBox.drawn = true;
  CursorOppn->gfx = 7;
  RunPrg(CursorOppn);
  EXPECT_EQ(CursorOppn->gfx, 0u);
}

// An undesirable's act decides what may be targeted.
TEST_F(Cursor, AnUndesirableActFindsItsTargetOrNothing) {
  OPPN* ghost = CreateChar(2, ctGhost, 300, 300);
  ghost->actioncode = ACT_GHOST2_POSSESS;
  CurrOppn = ghost;
  NumSelected = 1;
  CurrFunction = FnUndes;
  Point(300, 300);
  CursorOppn->gfx = 7;
  RunPrg(CursorOppn);
  EXPECT_NE(CursorSprite, Mice(ptrOrderTarget)) << "nobody to possess";
  EXPECT_EQ(CursorOppn->gfx, 0u);
  CreateChar(2, ctWorker, 310, 300);  // the ghost's own team does not count
  RunPrg(CursorOppn);
  EXPECT_NE(CursorSprite, Mice(ptrOrderTarget));
  OPPN* victim = CreateChar(1, ctWorker, 320, 300);
  RunPrg(CursorOppn);
  EXPECT_EQ(CursorSprite, Mice(ptrOrderTarget));
  EXPECT_EQ(CursorOppn->xpos, victim->xpos);
}

// The fight answer marks another gang's man, and one of the player's own only
// while a ghost holds him that took him from another gang.
TEST_F(Cursor, TheFightAnswerMarksAnOwnManOnlyWhenAGhostTookHimFromARival) {
  struct Case {
    const char* what;
    int32_t team, heldFrom;  // heldFrom: the ghost's former team of the man, -1 not held
    bool marked;
  };
  const Case cases[] = {
      {"a rival's fixer", 2, -1, true},
      {"the player's own fixer", 1, -1, false},
      {"a rival's fixer our ghost holds", 1, 2, true},
      {"the player's fixer a ghost of his holds", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshObjectWorld();
    CreateOPPNs1();
    OPPN* v = CreateChar(c.team, ctFixer, 320, 300);
    v->flags |= 0x4;  // may be fought
    if (c.heldFrom >= 0) {
      OPPN* ghost = CreateChar(1, ctGhost, 322, 302);
      ghost->subaction = satPossessPerson;
      ghost->destOppn = v;
      ghost->taskcount = c.heldFrom;
      v->flags |= 0x200000;
    }
    CurrFunction = FnAttack;
    NumSelected = 1;
    Point(320, 300);
    CursorOppn->gfx = 0;
    RunPrg(CursorOppn);
    EXPECT_EQ(CursorOppn->sqf_active != 0, c.marked);
    if (c.marked) EXPECT_EQ(CursorOppn->xpos, v->xpos);
  }
}

// The cursor works on the last sub-tick of a step only and draws no random numbers.
TEST_F(Cursor, OnlyOnTheLastSubTickAndWithoutRandomNumbers) {
  CurrFunction = FnNone;
  NumSelected = 2;
  Point(100, 100);
  fLastSubTick = 0;
  CursorSprite = 0;
  RunPrg(CursorOppn);
  EXPECT_EQ(CursorSprite, 0) << "not on an earlier sub-tick";
  EXPECT_EQ(CursorOppn->gfx, 0u) << "marking nothing, it is hidden on every sub-tick";
  fLastSubTick = 1;
  const uint32_t seed = RndSeed;
  for (int32_t fn : {FnPickup, FnAttackHouse, FnUndes, FnAttack, FnMove, FnNone, FnWork, FnBuyHouse, FnPlaceObject, FnDemolish}) {
    CurrFunction = fn;
    RunPrg(CursorOppn);
  }
  EXPECT_EQ(RndSeed.load(), seed);
}

// Fitting a house plot: in a block, stretched to its interior edge on the door
// side; the ring search at the map edge; nothing outside every block.
TEST_F(Cursor, HousePlotsFitInsideBlocksUpToTheirEdges) {
  PlayerPlot.kind = HK_DINER1;
  struct Case {
    const char* what;
    int32_t x, y, dirn, extray;
    int32_t placed, farx, fary, sizex, sizey;
  };
  const Case cases[] = {
      {"mid-block, door +y: far y stretched to the interior edge", 10, 10, 1, 20, 1, 12, 23, 6, 17},
      {"the stretch beyond the largest plot", 10, 10, 1, 2, 0, 12, 12, 6, 6},
      {"door -y: the low side to the interior edge", 10, 10, 3, 20, 1, 12, 12, 6, 9},
      {"at the map's right edge: the ring search steps inside", 38, 5, 1, 20, 1, 38, 11, 6, 10},
      {"outside every block", 30, 30, 1, 20, 0, 32, 32, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HouseKinds[HK_DINER1].extray = c.extray;
    PlayerPlot.fitphase = 0;
    PlayerPlot.teamslot = PlayerPlot.tenantclass = 0;
    CurrDirn = c.dirn;
    EXPECT_EQ(CursorFitHouse(c.x, c.y, 0), c.placed);
    EXPECT_EQ(PlayerPlot.placed, c.placed);
    EXPECT_EQ(PlayerPlot.farx, c.farx);
    EXPECT_EQ(PlayerPlot.fary, c.fary);
    EXPECT_EQ(PlayerPlot.sizex, c.sizex);
    EXPECT_EQ(PlayerPlot.sizey, c.sizey);
    if (c.placed) {
      EXPECT_TRUE(PlotIsFree(PlayerPlot, PlayerPlot.farx, PlayerPlot.fary));
      EXPECT_EQ(FindHBlk(c.farx, c.fary), PlayerPlot.fitblock);
    }
  }
}

// Plots on the block frame or the map edge are never free; a house in the way
// sends the ring search round it.
TEST_F(Cursor, PlotCellsOnFramesEdgesAndHouses) {
  HousePlot p{};
  p.sizex = p.sizey = 6;
  EXPECT_TRUE(PlotIsFree(p, 9, 9));
  EXPECT_FALSE(PlotIsFree(p, 8, 8)) << "its low corner on the frame (2, 2)";
  EXPECT_FALSE(PlotIsFree(p, 24, 20)) << "its far column on the frame";
  EXPECT_FALSE(PlotIsFree(p, 40, 8)) << "past the map edge";
  EXPECT_FALSE(PlotIsFree(p, 5, 8)) << "below x 0";
  MakeSmallHouse(HK_DINER1, 1, 12, 12, false);
  EXPECT_FALSE(PlotIsFree(p, 13, 13)) << "over a house plot";
}

// The footprint and outline are drawn with the cursor tiles and taken away
// with the map's own tiles.
TEST_F(Cursor, FootprintDrawnAndTakenAway) {
  PlayerPlot.kind = HK_DINER1;
  CurrDirn = 1;
  HouseKinds[HK_DINER1].extray = 2;  // no stretch: a 7 x 7 plot at far corner (12, 12)
  CursorFitHouse(10, 10, 0);
  ASSERT_EQ(PlayerPlot.placed, 0);
  CursorDrawFootprint(0);
  size_t footprint = 0, outline = 0;
  for (const DrawnCell& d : DrawnCells) {
    if (d.tile == BrushTile(CursorTileBrush, CursorRefused)) footprint++;
    if (d.tile == BrushTile(CursorTileBrush, 1)) outline++;  // refused, door +y
  }
  EXPECT_EQ(DrawnCells.size(), 9u + 24u);
  EXPECT_EQ(footprint, 9u);
  EXPECT_EQ(outline, 24u);
  // An accepted plot: the green tiles.
  HouseKinds[HK_DINER1].extray = 20;
  CursorFitHouse(10, 10, 0);
  ASSERT_EQ(PlayerPlot.placed, 1);
  DrawnCells.clear();
  CursorDrawFootprint(0);
  footprint = outline = 0;
  for (const DrawnCell& d : DrawnCells) {
    if (d.tile == BrushTile(CursorTileBrush, CursorFootprintOk)) footprint++;
    if (d.tile == BrushTile(CursorTileBrush, CursorOutlineOk + 1)) outline++;
  }
  EXPECT_EQ(footprint, 9u);
  EXPECT_EQ(outline, DrawnCells.size() - 9u);
  CursorDrawFootprint(1);  // taken away again before the plot is refitted below
  PlayerPlot.fitphase = 0;
  HouseKinds[HK_DINER1].extray = 2;
  CursorFitHouse(10, 10, 0);
  DrawnCells.clear();
  CursorDrawFootprint(0);
  DrawnCells.clear();
  DrawnCells.clear();
  CursorDrawFootprint(1);
  ASSERT_EQ(DrawnCells.size(), 9u + 24u);
  for (const DrawnCell& d : DrawnCells) EXPECT_EQ(d.tile, Map[d.y * MapWidth + d.x]) << d.x << "," << d.y;
}

// Objects: a tree on a garden cell, off the map, over an item; a gadget on a house.
TEST_F(Cursor, ObjectPlacementChecks) {
  HOUSE* h = MakeSmallHouse(HK_DINER1, 1, 12, 12, true);
  const ProductType& tree = ProductTypes[PROD_PINETREE1];
  const int gx = 15, gy = 15;
  for (int y = gy - tree.marginy; y <= gy + tree.marginy; y++)
    for (int x = gx - tree.marginx; x <= gx + tree.marginx; x++) Cold[y * MapWidth + x] = uint8_t(tree.cellValue);
  PlayerPlot.kind = PROD_PINETREE1;
  EXPECT_EQ(CursorFitObject(gx, gy), 1);
  SpfxMap[gy * MapWidth + gx] = 5;
  EXPECT_EQ(CursorFitObject(gx, gy), 0) << "an item lies there";
  EXPECT_EQ(CursorFitObject(-1, 3), 0) << "off the map";
  PlayerPlot.kind = PROD_SAFE;
  EXPECT_EQ(CursorFitObject(h->cornerx, h->cornery), 1) << "a gadget on a complete house";
  h->FLAGS2 |= 0x4000;
  EXPECT_EQ(CursorFitObject(h->cornerx, h->cornery), 0);
  EXPECT_EQ(CursorFitObject(30, 30), 0) << "no house";
  DrawnCells.clear();
  CursorDrawOutline(0);
  ASSERT_EQ(DrawnCells.size(), 1u) << "a 1 x 1 outline is its one cell";
  EXPECT_EQ(DrawnCells[0].tile, BrushTile(CursorTileBrush, CursorRefused));
}

}  // namespace
