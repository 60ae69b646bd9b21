#include <gtest/gtest.h>

#include <cstring>

#include "game/computer_teams.h"
#include "game/game_state.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "support/map_fixture.h"
#include "support/object_world.h"
#include "world/fence_types.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/world_setup.h"

namespace {

class Sites : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_, HouseKinds, sizeof saved_);
    FreshObjectWorld();
    RndSeed = 777;
    EstateCostPerTile = 10;
    fSettingUp = 1;
    FenceTypes[FENCE_ELECTRIC].postRow = 91;
    FenceTypes[FENCE_ELECTRIC].endRow = 96;
    for (int t = 0; t < 5; t++) TeamRecords[t] = TeamData{};
    HouseKind& k = HouseKinds[HK_DINER1];
    k.footw = k.footh = 3;
    k.marginx = k.marginy = 1;
    k.htkown = k.htkforeign = 100;
    HouseKinds[HK_BUILDING].htkown = 100;
  }
  void TearDown() override {
    FreeMapData();
    std::memcpy(HouseKinds, saved_, sizeof saved_);
  }
  void Load(const MapFixture& m) {
    ReadMapImage(FileImage(m.Bytes()), "SITES.DAT", true);
    ResetHouseList();
  }
  // The team's headquarters stands with its far corner at (x, y); it is in no block.
  static void PutHQ(int team, int x, int y) {
    HOUSE* hq = AllocHouse();
    hq->farx = x;
    hq->fary = y;
    hq->team = team;
    TeamRecords[team].HQ = hq;
  }
  // A Diner1 plot of 8 x 8 cells.
  static HousePlot Plot() {
    HousePlot p{};
    p.kind = HK_DINER1;
    p.placed = 1;
    p.second = 1;
    p.footw = p.footh = 3;
    p.sizex = p.sizey = 7;
    return p;
  }
  HouseKind saved_[HouseKindCount];
};

TEST_F(Sites, PlotIsFreeOnlyOnClaimedUntakenCellsOfTheMap) {
  MapFixture m(40, 40);
  m.Block(2, 2, 24, 24);
  m.Block(28, 2, 38, 14);
  Load(m);
  ClaimHBlk(0, 1, 0);
  Cold[20 * MapWidth + 20] |= COLD_LAID;
  struct Case {
    int x, y;
    bool free;
  } cases[] = {
      {10, 10, true},   // inside the claimed block
      {23, 23, false},  // over the taken cell
      {19, 19, true},   // just beside it
      {24, 10, false},  // its last column on the frame
      {9, 10, false},   // x - 7 = 2: first column on the frame
      {35, 12, false},  // a block nobody claimed
      {3, 3, false},    // runs off the map
      {45, 10, false},  // far corner off the map
  };
  for (const Case& c : cases) EXPECT_EQ(PlotIsFree(Plot(), c.x, c.y), c.free) << c.x << "," << c.y;
  HousePlot bad = Plot();
  bad.sizex = -1;
  EXPECT_FALSE(PlotIsFree(bad, 10, 10));
}

// An empty block: the corner and door toward the headquarters.
TEST_F(Sites, EmptyBlockTakesTheCornerNearestTheHeadquarters) {
  struct Case {
    int hqx, hqy;
    int farx, fary, door;
  } cases[] = {
      {5, 5, 10, 10, 2},   // beside the block, low x: door -x
      {30, 5, 23, 10, 0},  // beside it, high x: door +x
      {30, 30, 23, 23, 1}, // beyond its high y: door +y
      {5, 0, 10, 10, 3},   // before its low y: door -y
  };
  for (const Case& c : cases) {
    FreeMapData();
    FreshObjectWorld();
    for (int t = 0; t < 5; t++) TeamRecords[t] = TeamData{};
    MapFixture m(40, 40);
    m.Block(2, 2, 24, 24);
    Load(m);
    ClaimHBlk(0, 1, 0);
    PutHQ(1, c.hqx, c.hqy);
    HousePlot p = Plot();
    ASSERT_EQ(FindBuildSite(1, 0, p), 0) << c.hqx << "," << c.hqy;
    EXPECT_EQ(p.farx, c.farx) << c.hqx << "," << c.hqy;
    EXPECT_EQ(p.fary, c.fary) << c.hqx << "," << c.hqy;
    EXPECT_EQ(p.doorside, c.door) << c.hqx << "," << c.hqy;
    // Room enough on every side: the plot keeps its size; the margins centre the house.
    EXPECT_EQ(p.sizex, 7);
    EXPECT_EQ(p.sizey, 7);
    EXPECT_EQ(p.cornerdx, 3);
    EXPECT_EQ(p.cornerdy, 3);
    EXPECT_TRUE(PlotIsFree(p, p.farx, p.fary));
  }
}

// A block too narrow for a second house across it: the plot takes the rest.
TEST_F(Sites, PlotTakesInGroundTooNarrowForAnotherHouse) {
  MapFixture m(40, 40);
  m.Block(2, 2, 14, 24);
  Load(m);
  ClaimHBlk(0, 1, 0);
  PutHQ(1, 5, 5);
  HousePlot p = Plot();
  ASSERT_EQ(FindBuildSite(1, 0, p), 0);
  EXPECT_EQ(p.doorside, 2);
  EXPECT_EQ(p.farx, 13);  // grown in +x up to the frame
  EXPECT_EQ(p.sizex, 10);
  EXPECT_EQ(p.fary, 10);
  EXPECT_EQ(p.sizey, 7);
  EXPECT_EQ(p.cornerdx, 5);
  EXPECT_EQ(p.cornerdy, 3);
}

// A block with a house: the next plot runs along the edge at the last
// house's door side, and takes in the strip left beside the first house.
TEST_F(Sites, SecondPlotRunsAlongTheEdgeAndFillsTheGap) {
  MapFixture m(40, 40);
  m.Block(2, 2, 24, 24);
  Load(m);
  ClaimHBlk(0, 1, 0);
  PutHQ(1, 5, 5);
  HousePlot p = Plot();
  ASSERT_EQ(FindBuildSite(1, 0, p), 0);
  HOUSE* first = CreateHouse(&p, -1, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->doorside, 2);

  HousePlot q = Plot();
  ASSERT_EQ(FindBuildSite(1, 0, q), 0);
  EXPECT_EQ(q.doorside, 2);
  EXPECT_EQ(q.farx, 10);
  EXPECT_EQ(q.fary, 23);
  EXPECT_EQ(q.sizey, 12);  // grown in -y up to the first house's plot
  EXPECT_EQ(q.sizex, 7);
  EXPECT_TRUE(PlotIsFree(q, q.farx, q.fary));
  HousePlot longer = q;
  longer.sizey++;  // one more row reaches the first plot
  EXPECT_FALSE(PlotIsFree(longer, longer.farx, longer.fary));
}

// No room anywhere: the search gives up, also on a map of one block.
TEST_F(Sites, NoRoomAnywhereGivesMinusOne) {
  struct Case {
    const char* what;
    int blocks;
    bool claimSecond;
  } cases[] = {{"one block", 1, false}, {"two blocks, one unclaimed", 2, false}, {"two blocks, both full", 2, true}};
  for (const Case& c : cases) {
    FreeMapData();
    FreshObjectWorld();
    for (int t = 0; t < 5; t++) TeamRecords[t] = TeamData{};
    MapFixture m(40, 40);
    m.Block(2, 2, 12, 12);
    if (c.blocks > 1) m.Block(16, 2, 26, 12);
    Load(m);
    ClaimHBlk(0, 1, 0);
    if (c.claimSecond) ClaimHBlk(1, 1, 0);
    for (int i = 0; i < MapWidth * MapHeight; i++) Cold[i] |= COLD_LAID;
    HousePlot p = Plot();
    EXPECT_EQ(FindBuildSite(1, 0, p), -1) << c.what;
  }
}

// A plot too large for the team's own empty block is shrunk to the
// standard plot on the last try; an unowned block is tried on the way.
TEST_F(Sites, LastTryShrinksThePlotIntoAnEmptyOwnBlock) {
  MapFixture m(40, 40);
  m.Block(2, 2, 12, 12);
  Load(m);
  ClaimHBlk(0, 1, 0);
  HousePlot p = Plot();
  p.sizex = 14;  // wider than the 9 cells inside the frame
  EXPECT_EQ(FindBuildSite(1, 0, p), 0);
  EXPECT_EQ(p.sizex, 3 + 1 + 3 + 1);  // the standard plot, then the one cell left beside it
  EXPECT_EQ(p.farx, 11);
  EXPECT_TRUE(PlotIsFree(p, p.farx, p.fary));
}

// Claims go to free neighbours, then the walk crosses the team's own blocks.
TEST_F(Sites, ClaimTakesAFreeNeighbourAndWalksOnOwnBlocks) {
  MapFixture m(40, 40);
  m.Block(2, 2, 10, 10);
  m.Block(14, 2, 22, 10);
  m.Block(2, 14, 10, 22);
  m.Block(26, 2, 34, 10);
  Load(m);
  ASSERT_EQ(HBlkCount, 4);
  ClaimHBlk(0, 2, 0);
  TeamRecords[2].HQBlock = 0;
  ASSERT_EQ(HBlkList[0].Neighbour[0], 1);
  ASSERT_EQ(HBlkList[0].Neighbour[1], 3);
  ASSERT_EQ(HBlkList[1].Neighbour[0], 2);

  bool got[4] = {};
  for (int i = 0; i < 3; i++) {
    const int32_t b = AIClaimHBlk(2);
    ASSERT_GE(b, 1) << i;
    EXPECT_FALSE(got[b]) << "claimed twice: " << b;
    got[b] = true;
    EXPECT_EQ(HBlkList[b].Owner, 2);
    EXPECT_EQ(HBlkList[b].State, 1);
    EXPECT_EQ(HBlkList[b].VergePos, 0);
  }
  EXPECT_TRUE(got[1] && got[2] && got[3]);  // block 2 lies beyond block 1: reached by the walk
  EXPECT_EQ(AIClaimHBlk(2), -1);
  EXPECT_EQ(AIClaimHBlk(4), -1);  // no HQ block: block 0 is the start, every neighbour taken
}

}  // namespace
