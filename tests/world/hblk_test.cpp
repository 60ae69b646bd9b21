#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/level_defs.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "support/fatal_catch.h"
#include "support/map_fixture.h"
#include "support/object_world.h"
#include "world/fence_types.h"
#include "world/hblk_list.h"
#include "world/map_file.h"
#include "world/spfx_codes.h"
#include "world/team_data.h"

namespace {

// A: frame (2,2)-(10,10); B: (14,2)-(22,8), exactly 6 apart top to bottom;
// C: (26,2)-(31,10), 5 wide: no block; D: (2,18)-(10,26), below A beyond a
// patch of block ground (row 15) that lies in no block.
MapFixture BlockFixture() {
  MapFixture m(40, 32);
  m.Block(2, 2, 10, 10);
  m.Block(14, 2, 22, 8);
  m.Block(26, 2, 31, 10);
  m.Block(2, 18, 10, 26);
  for (int x = 3; x <= 9; x++) m.Code(x, 15) = 4;
  m.Column(2, {{5, SPFX_ITEMS_SMALL}, {6, SPFX_PLACED_ORDER}});  // on A's frame: plain item, kept item
  m.Column(5, {{5, SPFX_ITEMS_SMALL}});                          // inside A
  return m;
}

class Blocks : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshObjectWorld();
    RndSeed = 12345;
    EstateCostPerTile = 10;
    FenceTypes[FENCE_ELECTRIC].postRow = 91;
    FenceTypes[FENCE_ELECTRIC].endRow = 96;
    for (int t = 0; t < 5; t++) TeamRecords[t] = TeamData{};
    ReadMapImage(FileImage(BlockFixture().Bytes()), "BLOCKS.DAT", true);
  }
  void TearDown() override { FreeMapData(); }
};

TEST_F(Blocks, FoundWithFramesPricesAndNeighbours) {
  ASSERT_EQ(HBlkCount, 3);
  struct Expect {
    int x0, y0, x1, y1, area, n[4];
  } e[3] = {{2, 2, 10, 10, 49, {1, 2, -1, -1}},
            {14, 2, 22, 8, 35, {-1, -1, 0, -1}},
            {2, 18, 10, 26, 49, {-1, -1, -1, 0}}};
  for (int i = 0; i < 3; i++) {
    const HBlk& b = HBlkList[i];
    EXPECT_EQ(b.Number, i + 1);
    EXPECT_EQ(b.x0, e[i].x0);
    EXPECT_EQ(b.y0, e[i].y0);
    EXPECT_EQ(b.x1, e[i].x1);
    EXPECT_EQ(b.y1, e[i].y1);
    EXPECT_EQ(b.Area, e[i].area);
    EXPECT_EQ(b.Price, e[i].area * 10);
    EXPECT_EQ(b.Owner, -1);
    EXPECT_EQ(b.State, 0);
    EXPECT_EQ(b.NameText, ChapterFirstBlockText() + i);
    EXPECT_TRUE(b.BorderVariant == 0 || b.BorderVariant == 1);
    for (int d = 0; d < 4; d++) EXPECT_EQ(b.Neighbour[d], e[i].n[d]) << "block " << i << " direction " << d;
  }
  for (int i = 0; i < PoliceListSize; i++) EXPECT_EQ(PoliceList[i].PayingTeam, -1);
  EXPECT_EQ(FindHBlk(2, 2), 0);
  EXPECT_EQ(FindHBlk(22, 8), 1);
  EXPECT_EQ(FindHBlk(11, 5), -1);
  EXPECT_EQ(FindHBlk(28, 5), -1) << "a 5-wide frame is no block";
  EXPECT_EQ(ColdAt(2, 4), 0x12) << "frame: no open-ground bit";
  EXPECT_EQ(ColdAt(7, 7), COLD_FREE) << "block ground";
  EXPECT_EQ(ColdAt(28, 5), 0x11) << "ground of no block stays open";
}

TEST_F(Blocks, ClaimLaysGroundFenceAndClearsItems) {
  ASSERT_NE(SpfxAt(2, 5), 0);
  ASSERT_NE(SpfxAt(5, 5), 0);
  uint32_t seed = RndSeed;
  ClaimHBlk(0, 2, 0);
  const HBlk& b = HBlkList[0];
  EXPECT_EQ(b.Owner, 2);
  EXPECT_EQ(int(TeamRecords[2].EstateArea), 49);
  EXPECT_EQ(int(TeamRecords[2].EstateCount), 1);
  for (int y = 3; y <= 9; y++)
    for (int x = 3; x <= 9; x++) {
      EXPECT_EQ(ColdAt(x, y), COLD_CLAIMED);
      EXPECT_EQ(Map[y * MapWidth + x], BrushTileAt(15, x, y));
    }
  EXPECT_EQ(SpfxAt(2, 5), 0) << "an item without the keep flag leaves the frame";
  EXPECT_EQ(SpfxAt(2, 6), FindSpfxType(SPFX_PLACED_ORDER) * 5 + 1) << "a kept item stays";
  EXPECT_NE(ColdAt(2, 5) & COLD_FREE, 0);
  // The fence, drawn in its fixed order.
  auto item = [](int row) { return uint16_t(row * 5 + 2); };
  EXPECT_EQ(SpfxAt(9, 9), item(96));
  EXPECT_EQ(SpfxAt(3, 9), item(91));
  EXPECT_EQ(SpfxAt(9, 3), item(96));
  EXPECT_EQ(SpfxAt(3, 3), item(91));
  RndSeed = seed;
  for (int x = 4; x <= 8; x++) {
    EXPECT_EQ(SpfxAt(x, 3), item(92 + int(Random(2)))) << x;
    EXPECT_EQ(SpfxAt(x, 9), item(92 + int(Random(2)))) << x;
  }
  for (int y = 4; y <= 8; y++) {
    EXPECT_EQ(SpfxAt(3, y), item(94 + int(Random(2)))) << y;
    EXPECT_EQ(SpfxAt(9, y), item(94 + int(Random(2)))) << y;
  }
  EXPECT_EQ(SpfxAt(5, 5), 0) << "the interior's items are gone";

  // A claimed block is not claimed again, nor bought; no team below 0 claims.
  ClaimHBlk(0, 3, 0);
  EXPECT_EQ(HBlkList[0].Owner, 2);
  ClaimHBlk(1, -1, 0);
  EXPECT_EQ(HBlkList[1].Owner, -1);
  TeamRecords[3].Cash = 1000;
  BuyHBlk(3, 0);
  EXPECT_EQ(int(TeamRecords[3].Cash), 1000);
}

TEST_F(Blocks, AnimatedClaimLeavesDebrisAndPutsUpTheFence) {
  int row = FindSpfxType(SPFX_ITEMS_SMALL);
  ClaimHBlk(0, 1, 1);
  // Debris carries its item's frame with 0x8000000; build animations 0x4000000.
  OPPN* debris = nullptr;
  int debrisCount = 0, builds = 0;
  for (OPPN* p = OppnList; p; p = p->next) {
    if (p->frameno & 0x8000000) {
      debris = p;
      debrisCount++;
    }
    if (p->frameno & 0x4000000) {
      builds++;
      EXPECT_EQ(p->teamremap, 1) << "in the claiming team's colour";
    }
  }
  EXPECT_EQ(debrisCount, 1) << "one item stood inside";
  EXPECT_EQ(builds, 4 + 2 * 5 + 2 * 5) << "four corners and the panels of a 7 x 7 interior";
  ASSERT_NE(debris, nullptr);
  EXPECT_EQ(debris->main_prg, PrgId::Animate_prg);
  EXPECT_EQ(debris->xpos, 5 * 16 + 7);
  EXPECT_EQ(debris->ypos, 5 * 16 + 7);
  EXPECT_EQ(debris->teamremap, (row * 5 + 1) % 5);
  EXPECT_EQ(debris->zadjust, 8);
  // Each fence item builds: its cell holds the value lowered by 0x4000 meanwhile.
  EXPECT_EQ(SpfxAt(3, 3), uint16_t(91 * 5 + 1 - 0x4000));
  EXPECT_EQ(SpfxAt(9, 9), uint16_t(96 * 5 + 1 - 0x4000));
}

TEST_F(Blocks, BuyingChargesThePriceAndHandOverMovesTheTotals) {
  TeamRecords[1].Cash = 1000;
  TeamRecords[1].FreeBlockPurchases = 1;
  HBlkList[1].VergePos = 5;  // a first purchase starts the verge counter again
  BuyHBlk(1, 1);
  EXPECT_EQ(int(TeamRecords[1].Cash), 1000 - 350);
  EXPECT_EQ(HBlkList[1].Owner, 1);
  EXPECT_EQ(HBlkList[1].State, 1);
  EXPECT_EQ(HBlkList[1].VergePos, 0);
  EXPECT_EQ(int(TeamRecords[1].FreeBlockPurchases), 0);
  SetHBlkOwner(1, 4);
  EXPECT_EQ(int(TeamRecords[1].EstateArea), 0);
  EXPECT_EQ(int(TeamRecords[1].EstateCount), 0);
  EXPECT_EQ(int(TeamRecords[4].EstateArea), 35);
  EXPECT_EQ(int(TeamRecords[4].EstateCount), 1);
  DisableHBlk(1);
  for (int y = 3; y <= 7; y++)
    for (int x = 15; x <= 21; x++) EXPECT_EQ(ColdAt(x, y), 0);
}

TEST_F(Blocks, BorderAndVergeAreLaidOnce) {
  const HBlk& b = HBlkList[0];
  int row = b.BorderVariant * BrushWidth(7);
  // A street cell laid already keeps its tile.
  Cold[6 * MapWidth + 12] |= COLD_LAID;
  Map[6 * MapWidth + 12] = 3;
  ASSERT_NE(BrushTileAt(9, 12, 6), 3);
  DrawHBlkBorder(0);
  EXPECT_EQ(Map[6 * MapWidth + 12], 3);
  EXPECT_EQ(b.State, 2);
  EXPECT_EQ(b.EdgePos, -1);
  EXPECT_EQ(b.VergePos, -1);
  EXPECT_EQ(Map[2 * MapWidth + 10], BrushTile(7, row + 0));
  EXPECT_EQ(Map[10 * MapWidth + 10], BrushTile(7, row + 1));
  EXPECT_EQ(Map[10 * MapWidth + 2], BrushTile(7, row + 2));
  EXPECT_EQ(Map[2 * MapWidth + 2], BrushTile(7, row + 3));
  for (int x = 3; x <= 9; x++) EXPECT_NE(ColdAt(x, 2) & COLD_LAID, 0);
  // Verges reach up to 3 cells out where there is open ground: here 13 on the right.
  EXPECT_EQ(Map[6 * MapWidth + 13], BrushTileAt(9, 13, 6));
  EXPECT_NE(ColdAt(13, 6) & COLD_LAID, 0);
  EXPECT_EQ(ColdAt(14, 6) & COLD_LAID, 0);
  EXPECT_NE(ColdAt(0, 0) & COLD_LAID, 0);
  // Below A the street is open for 3 rows at the middle column: the verge reaches row 13.
  EXPECT_EQ(Map[13 * MapWidth + 6], BrushTileAt(9, 6, 13));
  EXPECT_NE(ColdAt(6, 13) & COLD_LAID, 0);
  EXPECT_EQ(ColdAt(6, 14) & COLD_LAID, 0);
  ASSERT_EQ(NumTubeSites, 1);
  EXPECT_EQ(TubeList[0].cellx, 10);
  EXPECT_EQ(TubeList[0].celly, 10);
  EXPECT_EQ(TubeList[0].state, 1);
  EXPECT_EQ(SpfxAt(10, 10), FindSpfxType(SPFX_TUBE_DONE) * 5);

  std::vector<uint16_t> map(Map, Map + MapWidth * MapHeight);
  std::vector<uint8_t> cold(Cold, Cold + MapWidth * MapHeight);
  uint32_t seed = RndSeed;
  DrawHBlkBorder(0);
  EXPECT_EQ(map, std::vector<uint16_t>(Map, Map + MapWidth * MapHeight));
  EXPECT_EQ(cold, std::vector<uint8_t>(Cold, Cold + MapWidth * MapHeight));
  EXPECT_EQ(RndSeed, seed);
  EXPECT_EQ(NumTubeSites, 1);
}

// The border takes row BorderVariant of brush 7, whatever the brush's width.
TEST(BlockBorder, TakesItsRowOfAWideBrush) {
  FreshObjectWorld();
  MapFixture m(24, 20);
  m.tiles = 64;
  m.Block(2, 2, 10, 10);
  m.brushes[7] = {24, 2};
  for (int i = 0; i < 48; i++) m.brushes[7].push_back(uint16_t(1 + i));
  for (int variant = 0; variant < 2; variant++) {
    ReadMapImage(FileImage(m.Bytes()), "WIDE.DAT", true);
    HBlkList[0].BorderVariant = variant;
    DrawHBlkBorder(0);
    const int first = 1 + 24 * variant;  // tile 0 of the row
    EXPECT_EQ(Map[2 * MapWidth + 10], first + 0) << variant;
    EXPECT_EQ(Map[10 * MapWidth + 10], first + 1) << variant;
    EXPECT_EQ(Map[10 * MapWidth + 2], first + 2) << variant;
    EXPECT_EQ(Map[2 * MapWidth + 2], first + 3) << variant;
    for (int x = 3; x <= 9; x++) {
      EXPECT_GE(Map[2 * MapWidth + x], first + 16) << variant;
      EXPECT_LT(Map[2 * MapWidth + x], first + 20) << variant;
    }
    FreeMapData();
  }
}

TEST_F(Blocks, BorderTilesHonourPicturesAndTubeSites) {
  struct Case {
    int difficulty;
    uint16_t overlay;
    uint16_t laid;
  } cases[] = {
      {0, 0x8000 + 2, 2},    // a plain picture is laid instead, at difficulty 0
      {1, 0x8000 + 2, 3},    // not at other difficulties
      {0, 0x8000 + 700, 3},  // a picture that is no tile is not laid
      {0, 0, 3},
  };
  for (const Case& c : cases) {
    Difficulty = c.difficulty;
    SpfxMap[20 * MapWidth + 20] = c.overlay;
    SetBorderTile(20, 20, 3);
    EXPECT_EQ(Map[20 * MapWidth + 20], c.laid) << c.difficulty << " " << c.overlay;
    EXPECT_NE(ColdAt(20, 20) & COLD_LAID, 0);
  }
  Difficulty = 0;
  int open = FindSpfxType(SPFX_TUBE_OPEN);
  SpfxMap[20 * MapWidth + 21] = uint16_t(open * 5);
  ASSERT_TRUE(AddTubeSite(21, 20, 0, 0));
  SetBorderTile(21, 20, 1);
  EXPECT_EQ(SpfxAt(21, 20), FindSpfxType(SPFX_TUBE_DONE) * 5);
  EXPECT_EQ(TubeList[NumTubeSites - 1].state, 1);
  SetBorderTile(-1, 5, 1);  // off the map: nothing
  SetBorderTile(MapWidth, 5, 1);
}

TEST(TubeSites, ACountAboveTheListIsRefused) {
  NumTubeSites = 0;
  for (int i = 0; i < MaxTubeSites; i++) ASSERT_TRUE(AddTubeSite(i, 0, 0, 0));
  EXPECT_FALSE(AddTubeSite(0, 1, 0, 0));
  EXPECT_EQ(NumTubeSites, MaxTubeSites);
  NumTubeSites = 0;
}

TEST(Direction4, Table) {
  struct Case {
    int x1, y1, dir, dist;
  } cases[] = {{5, 5, 1, 10}, {-5, 5, 1, 10}, {-6, 5, 2, 11}, {0, 0, 3, 0},
               {6, 5, 0, 11}, {0, -5, 3, 5},  {-5, -5, 3, 10}, {1, 0, 0, 1}};
  for (const Case& c : cases) {
    int d = -1;
    EXPECT_EQ(Direction4(0, 0, c.x1, c.y1, &d), c.dir) << c.x1 << "," << c.y1;
    EXPECT_EQ(d, c.dist);
  }
  EXPECT_EQ(Direction4(0, 0, 3, 9), 1);
}

TEST(PushOutOfRect, Table) {
  struct Case {
    int x, y, ex, ey;
    int left = 0, top = 0, right = 47, bottom = 47;
  } cases[] = {
      {24, 24, 24, 48},  // the middle: +y before +x, -y and -x
      {2, 24, 2 - 2 - 16, 24},
      {30, 45, 30, 48},
      {46, 10, 48, 10},
      {10, 1, 10, -16},
      {40, 40, 40, 48},  // a tie of +y and +x goes to +y
      // Sides off the 16 grid: every way out ends rounded down to it.
      {8, 20, -16, 20, 5, 5, 40, 40},   // left: 8 - 19 = -11
      {20, 7, 20, -16, 5, 5, 40, 40},   // up: 7 - 18 = -11
      {38, 20, 48, 20, 5, 5, 40, 40},   // right: 38 + 18 = 56
      {20, 39, 20, 48, 5, 5, 40, 40},   // down: 39 + 17 = 56
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    PushOutOfRect(c.left, c.top, c.right, c.bottom, &x, &y);
    EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
    EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
  }
}

TEST_F(Blocks, EvictionPushesObjectsAndDestinationsOut) {
  OPPN* p = AllocOppn();
  InsertOppn(OppnList, p, 5 * 16 + 3, 6 * 16 + 8);
  p->DestnX = 4 * 16;
  p->DestnY = 4 * 16;
  p->savDestnX = 5 * 16;
  p->savDestnY = 5 * 16;
  p->sqf_interrupted = 0;
  EvictFromRect(3, 3, 9, 9);
  EXPECT_FALSE(p->xpos >= 48 && p->xpos < 160 && p->ypos >= 48 && p->ypos < 160);
  EXPECT_EQ(p->blkxpos, p->xpos >> 4);
  EXPECT_EQ(p->blkypos, p->ypos >> 4);
  EXPECT_EQ(p->sqf_destmoved, 1);
  EXPECT_EQ(p->xpos, 32);     // nearest the left side
  EXPECT_EQ(p->DestnX, 64);   // nearest the top (a tie with the left goes to the top)
  EXPECT_EQ(p->DestnY, 32);
  EXPECT_EQ(p->savDestnX, 5 * 16) << "the saved destination only moves while interrupted";

  // The rectangle takes in the whole of its last column and row.
  OPPN* q = AllocOppn();
  InsertOppn(OppnList, q, 9 * 16 + 12, 6 * 16);
  p->sqf_interrupted = 1;
  p->sqf_destmoved = 0;
  EvictFromRect(3, 3, 9, 9);
  EXPECT_EQ(q->xpos, 160);
  EXPECT_EQ(q->blkxpos, 10);
  EXPECT_EQ(p->savDestnX, 5 * 16);
  EXPECT_EQ(p->savDestnY, 32) << "an interrupted task's saved destination moves too (a tie goes up)";
  EXPECT_EQ(p->sqf_destmoved, 1);
}

// Neighbour probes: which block a probe meets first, in maps of their own.
TEST(BlockNeighbours, ProbesSweepSidewaysInTheirOrder) {
  struct Block {
    int x0, y0, x1, y1;
  };
  struct Case {
    const char* what;
    int w, h;
    std::vector<Block> blocks;
    std::vector<std::pair<int, int>> patch;  // block ground in no block
    int block, dir, neighbour;
  };
  const Case cases[] = {
      // A's +x probe starts at (14, 14): one step down (j 2) comes before one up (j 3).
      {"down before up", 40, 32, {{14, 2, 22, 13}, {2, 10, 10, 18}, {14, 15, 22, 26}}, {}, 1, 0, 2},
      // A's +y probe starts at (6, 14); at (6, 15) ground of no block ends that
      // sweep before it reaches D at (7, 15); the next step meets E at (6, 16).
      {"ground of no block ends the sweep", 40, 32, {{2, 2, 10, 10}, {7, 15, 15, 23}, {0, 16, 6, 24}},
       {{6, 15}}, 0, 1, 2},
      // 32 steps out from x1 + 4: the last step still finds a block, one further none.
      {"the 32nd step", 60, 16, {{2, 2, 10, 10}, {45, 2, 52, 10}}, {}, 0, 0, 1},
      {"beyond 32 steps", 60, 16, {{2, 2, 10, 10}, {46, 2, 53, 10}}, {}, 0, 0, -1},
  };
  for (const Case& c : cases) {
    MapFixture m(c.w, c.h);
    for (const Block& b : c.blocks) m.Block(b.x0, b.y0, b.x1, b.y1);
    for (auto [x, y] : c.patch) m.Code(x, y) = 4;
    ReadMapImage(FileImage(m.Bytes()), "PROBE.DAT", true);
    ASSERT_EQ(HBlkCount, int(c.blocks.size())) << c.what;
    for (int i = 0; i < HBlkCount; i++) EXPECT_EQ(HBlkList[i].x0, c.blocks[i].x0) << c.what;
    EXPECT_EQ(HBlkList[c.block].Neighbour[c.dir], c.neighbour) << c.what;
    FreeMapData();
  }
}

// A frame with a gap in its far column or row frames no block.
TEST(BlockFrames, OnlyClosedFramesAreBlocks) {
  struct Case {
    int gapx, gapy;  // a frame cell made plain ground, or -1
    int blocks;
  };
  for (Case c : {Case{-1, -1, 1}, Case{10, 6, 0}, Case{6, 10, 0}}) {
    MapFixture m(24, 20);
    m.Block(2, 2, 10, 10);
    if (c.gapx >= 0) m.Code(c.gapx, c.gapy) = 1;
    ReadMapImage(FileImage(m.Bytes()), "FRAME.DAT", true);
    EXPECT_EQ(HBlkCount, c.blocks) << c.gapx << "," << c.gapy;
    FreeMapData();
  }
}

}  // namespace
