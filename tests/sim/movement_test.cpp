// Walking on small hand-made grids: the steps and decisions of MoveToDestn.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/characters.h"
#include "sim/intelligence.h"
#include "sim/movement.h"
#include "support/object_world.h"
#include "world/houses.h"
#include "world/map_file.h"

namespace {

// A grid drawn as text: '.' open free ground, '=' a block's frame line,
// 'p' claimed plot ground (free), '#' nothing walkable. Free cells next to
// a cell that is not free become edge cells.
class Grid {
 public:
  explicit Grid(std::vector<std::string> rows) : rows_(std::move(rows)) {
    w_ = int32_t(rows_[0].size());
    h_ = int32_t(rows_.size());
    cells_.assign(size_t(w_ * h_), 0);
    for (int32_t y = 0; y < h_; y++)
      for (int32_t x = 0; x < w_; x++) {
        const char c = rows_[y][x];
        cells_[y * w_ + x] = c == '.' ? 0x11 : c == '=' ? 0x12 : c == 'p' ? 0x14 | 0x10 : 0;
      }
    for (int32_t y = 0; y < h_; y++)
      for (int32_t x = 0; x < w_; x++) {
        if (!(cells_[y * w_ + x] & COLD_FREE)) continue;
        for (int32_t d = 0; d < 4; d++) {
          const int32_t nx = x + DirDX[d], ny = y + DirDY[d];
          if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_ || !(cells_[ny * w_ + nx] & COLD_FREE))
            cells_[y * w_ + x] |= COLD_EDGE;
        }
      }
    savedCold_ = Cold;
    savedW_ = MapWidth;
    savedH_ = MapHeight;
    Cold = cells_.data();
    MapWidth = w_;
    MapHeight = h_;
  }
  ~Grid() {
    Cold = savedCold_;
    MapWidth = savedW_;
    MapHeight = savedH_;
  }
  char At(int32_t x, int32_t y) const { return x < 0 || y < 0 || x >= w_ || y >= h_ ? '?' : rows_[y][x]; }

 private:
  std::vector<std::string> rows_;
  std::vector<uint8_t> cells_;
  int32_t w_ = 0, h_ = 0;
  uint8_t* savedCold_;
  int32_t savedW_, savedH_;
};

class Walk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(&saved_, &CharTypes[ctWorker], sizeof saved_);
    FreshObjectWorld();
    pHouse_ = pHouseList;
    pHouseList = nullptr;
  }
  void TearDown() override {
    std::memcpy(&CharTypes[ctWorker], &saved_, sizeof saved_);
    pHouseList = pHouse_;
  }
  // A walker in the middle of cell (x, y) heading for the middle of (dx, dy).
  OPPN* Walker(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t sub, int32_t speed = 16) {
    CharTypes[ctWorker].moveSpeed = speed;
    CharTypes[ctWorker].slowMoveSpeed = speed;
    OPPN* p = CreateChar(1, ctWorker, x * 16 + 8, y * 16 + 8);
    p->DestnX = p->saDestX = dx * 16 + 8;
    p->DestnY = p->saDestY = dy * 16 + 8;
    p->subaction = sub;
    p->direction = DirNone;
    p->count = 1000;
    return p;
  }
  // Steps until MoveToDestn gives 1 or the limit is reached; the cells entered.
  std::vector<std::pair<int32_t, int32_t>> Run(OPPN* p, int32_t limit, bool* arrived) {
    std::vector<std::pair<int32_t, int32_t>> path{{p->xpos >> 4, p->ypos >> 4}};
    *arrived = false;
    for (int32_t i = 0; i < limit && !*arrived; i++) {
      *arrived = MoveToDestn(p) == 1;
      const std::pair<int32_t, int32_t> c{p->xpos >> 4, p->ypos >> 4};
      if (c != path.back()) path.push_back(c);
    }
    return path;
  }

  CharType saved_;
  HOUSE* pHouse_;
};

std::string Cells(const std::vector<std::pair<int32_t, int32_t>>& path) {
  std::string s;
  for (auto& c : path) s += "(" + std::to_string(c.first) + "," + std::to_string(c.second) + ")";
  return s;
}

TEST_F(Walk, GridsFromStartToDestination) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int32_t sx, sy, dx, dy, sub;
    const char* forbidden;  // cells the walk must never enter
    int32_t longest;        // the most cells the walk may enter
  } cases[] = {
      {"a straight run", {"........", "........", "........"}, 1, 1, 6, 1, satMoveRoad, "#", 6},
      {"round a wall",
       {"..........", "....#.....", "....#.....", "....#.....", ".........."},
       1, 2, 8, 2, satMoveRoad, "#", 14},
      {"a road walker keeps off plot ground",
       {"..........", ".pppppppp.", ".pppppppp.", ".........."},
       0, 1, 9, 2, satMoveRoad, "p#", 16},
      {"a plot walker crosses plot ground",
       {"pppppppp", "pppppppp", "pppppppp"}, 0, 0, 7, 2, satMoveSite, "#.", 10},
      {"a frame line to a corner",
       {"==========", "=pppppppp=", "=pppppppp=", "=========="},
       0, 0, 9, 3, satMoveRoad, "p#", 13},
      {"round a notch along its edge",
       {"............", "............", "...######...", "........#...", "...######...", "............"},
       5, 3, 11, 3, satMoveRoad, "#", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshObjectWorld();
    Grid g(c.rows);
    OPPN* p = Walker(c.sx, c.sy, c.dx, c.dy, c.sub);
    bool arrived;
    auto path = Run(p, 400, &arrived);
    EXPECT_TRUE(arrived) << Cells(path);
    EXPECT_EQ(path.back(), std::make_pair(c.dx, c.dy)) << Cells(path);
    EXPECT_LE(int32_t(path.size()) - 1, c.longest) << Cells(path);
    for (auto& cell : path)
      EXPECT_EQ(std::strchr(c.forbidden, g.At(cell.first, cell.second)), nullptr)
          << "entered " << g.At(cell.first, cell.second) << " at " << cell.first << "," << cell.second << ": "
          << Cells(path);
    for (size_t i = 1; i < path.size(); i++)  // one cell at a time
      EXPECT_EQ(std::abs(path[i].first - path[i - 1].first) + std::abs(path[i].second - path[i - 1].second), 1);
  }
}

TEST_F(Walk, APlotWalkEndsBesideALastLegEndItMayNotEnter) {
  // The house '#' with the door's cell right of it taken by a garden object.
  Grid g({"ppppp", "p####", "p###p", "ppppp", "ppppp"});
  OPPN* p = Walker(4, 4, 4, 1, satMoveSite, 4);
  p->repSubaction = 0;
  std::vector<std::pair<int32_t, int32_t>> path{{4, 4}};
  int32_t r = 0, x = 0, y = 0;
  for (int32_t i = 0; i < 400 && r == 0; i++) {
    x = p->xpos;
    y = p->ypos;
    r = MoveToDestn(p);
    const std::pair<int32_t, int32_t> c{p->xpos >> 4, p->ypos >> 4};
    if (c != path.back()) path.push_back(c);
  }
  EXPECT_EQ(r, 2) << Cells(path);
  EXPECT_EQ(path.back(), std::make_pair(4, 2)) << Cells(path);
  EXPECT_EQ(p->xpos, x) << "nothing moves at the end";
  EXPECT_EQ(p->ypos, y);
  for (auto& cell : path) EXPECT_NE(g.At(cell.first, cell.second), '#') << Cells(path);
  // A leg that ends at an intermediate point goes on by the plain rules: beside
  // that cell the walker only turns.
  FreshObjectWorld();
  OPPN* q = Walker(4, 2, 4, 1, satMoveSite, 4);
  q->repSubaction = 1;
  EXPECT_EQ(MoveToDestn(q), 0);
}

TEST_F(Walk, APlotWalkerCaughtInAPocketOfTheGardenStopsThere) {
  // The house '#' and a garden object beside it ('#' at 5,1) leave a pocket
  // on the door's side that the way to the far corner leads into and out of.
  Grid g({"########", "#pppp#p#", "#p###pp#", "#p####p#", "#pppppp#", "########"});
  OPPN* p = Walker(6, 2, 1, 1, satMoveSite, 4);
  p->repSubaction = 0;
  std::vector<std::pair<int32_t, int32_t>> path{{6, 2}};
  int32_t r = 0, steps = 0;
  for (; steps < 4000 && r == 0; steps++) {
    r = MoveToDestn(p);
    const std::pair<int32_t, int32_t> c{p->xpos >> 4, p->ypos >> 4};
    if (c != path.back()) path.push_back(c);
  }
  EXPECT_EQ(r, 2) << "still pacing after " << steps << " steps: " << Cells(path);
  EXPECT_LT(path.size(), 40u) << Cells(path);
  for (auto& cell : path) EXPECT_EQ(g.At(cell.first, cell.second), 'p') << Cells(path);
}

TEST_F(Walk, APlotWalkThatTurnsBackOnceArrivesWhateverAnEarlierTaskLeftInItsCounter) {
  // A notch in the plot: the way right from 5,3 meets its far end and turns
  // back once, then goes round. The earlier task's counts are those a blow
  // interval or a fence attack leaves behind.
  struct Case {
    const char* what;
    bool atGate;  // the last leg starts at the plot's gate, not on the plot
    int32_t left;
  } cases[] = {
      {"on the plot, nothing left", false, 0}, {"on the plot, a blow interval left", false, 30},
      {"on the plot, a fence attack left", false, 100}, {"at the gate, nothing left", true, 0},
      {"at the gate, a blow interval left", true, 30},  {"at the gate, a fence attack left", true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshObjectWorld();
    Grid g({"pppppppppppp", "pppppppppppp", "ppp######ppp", c.atGate ? "ppppp=pp#ppp" : "pppppppp#ppp", "ppp######ppp",
            "pppppppppppp"});
    HOUSE* h = ArenaNew<HOUSE>(1, "test house");
    h->farx = 11, h->fary = 5, h->sizex = 11, h->sizey = 5;
    h->doorx = 5, h->doory = 3, h->doorside = 2;  // the gate is the frame cell the door opens on
    OPPN* p = Walker(5, 3, 11, 3, satMoveSite, 4);
    p->destSite = h;
    p->currSite = c.atGate ? nullptr : h;
    p->subcount = c.left;
    p->newSubaction = 1;
    bool again = false;
    SatMoveLeg(p, again);
    ASSERT_EQ(p->subaction, satMoveSite);
    ASSERT_EQ(p->repSubaction, 0) << "the leg is the walk's last";
    std::vector<std::pair<int32_t, int32_t>> path{{5, 3}};
    int32_t r = 0, turns = 0, was = p->direction;
    for (int32_t i = 0; i < 1000 && r == 0; i++) {
      r = MoveToDestn(p);
      if (was < 4 && p->direction == (was ^ 2)) turns++;
      was = p->direction;
      const std::pair<int32_t, int32_t> cell{p->xpos >> 4, p->ypos >> 4};
      if (cell != path.back()) path.push_back(cell);
    }
    EXPECT_EQ(turns, 1) << Cells(path);
    EXPECT_EQ(r, 1) << Cells(path);
    EXPECT_EQ(path.back(), std::make_pair(11, 3)) << Cells(path);
  }
}

TEST_F(Walk, WithinOneStepOfTheDestinationNothingMoves) {
  Grid g({"....", "...."});
  OPPN* p = Walker(1, 1, 1, 1, satMoveRoad, 4);
  p->DestnX += 3;
  p->DestnY -= 2;
  const int32_t x = p->xpos, y = p->ypos;
  EXPECT_EQ(MoveToDestn(p), 1);
  EXPECT_EQ(p->xpos, x);
  EXPECT_EQ(p->ypos, y);
  // One step further off it walks: the axis of the larger difference first.
  p->DestnX += 2;
  EXPECT_EQ(MoveToDestn(p), 0);
  EXPECT_EQ(p->xpos, x + 4);
  EXPECT_EQ(p->ypos, y);
}

TEST_F(Walk, ADestinationOffTheMapLeavesTheWalkerOnIt) {
  Grid g({"......", "......", "......"});
  OPPN* p = Walker(3, 1, -20, 1, satMoveRoad);
  bool arrived;
  auto path = Run(p, 200, &arrived);
  EXPECT_FALSE(arrived);
  bool edge = false;
  for (auto& c : path) {
    EXPECT_TRUE(OnMap(c.first, c.second)) << Cells(path);
    edge |= c.first == 0;
  }
  EXPECT_TRUE(edge) << Cells(path);  // it got as far as the map goes
}

TEST_F(Walk, DecisionsComeOncePerCellAtEverySpeed) {
  // A turn needs a decision: with the leg end two cells right and two down,
  // the walker turns only at the middle of a cell, after 16 / speed steps.
  for (int32_t speed : {2, 4, 8, 16}) {
    SCOPED_TRACE(speed);
    FreshObjectWorld();
    Grid g({"......", "......", "......", "......"});
    OPPN* p = Walker(1, 1, 3, 3, satMoveRoad, speed);
    std::vector<int32_t> turns;
    int32_t last = -1;
    for (int32_t tick = 0; tick < 64 && MoveToDestn(p) == 0; tick++) {
      if (p->direction != last) turns.push_back(tick);
      last = p->direction;
    }
    ASSERT_FALSE(turns.empty());
    for (int32_t t : turns) EXPECT_EQ(t % (16 / speed), 0) << "a turn at tick " << t;
    EXPECT_EQ(p->intellicount, 16 / speed - 1);
  }
}

TEST_F(Walk, RandomSpotNearOnlyTakesPointsOnTheGivenHouse) {
  Grid g({"........", "..pppp..", "..pppp..", "........"});
  HOUSE* h = ArenaNew<HOUSE>(1, "test house");
  h->farx = 5, h->fary = 2, h->sizex = 3, h->sizey = 1;
  // Without a house list no point lies on the house: the given point after 101 attempts.
  OPPN* p = Walker(0, 0, 0, 0, satNone);
  int32_t r = 40;
  RandomSpotNear(p, h, 60, 30, &r, 0);
  EXPECT_EQ(p->DestnX, 60);
  EXPECT_EQ(p->DestnY, 30);
  EXPECT_EQ(r, 46);
  // Accepting any point: a free one off claimed ground, no house.
  r = 64;
  RandomSpotNear(p, h, 60, 30, &r, 1);
  EXPECT_TRUE(ColdAt(p->DestnX >> 4, p->DestnY >> 4) & COLD_FREE);
  EXPECT_FALSE(ColdAt(p->DestnX >> 4, p->DestnY >> 4) & COLD_CLAIMED);
  EXPECT_EQ(p->destSite.get(), nullptr);
  EXPECT_EQ(r, 67);
  // Radius 0: the point itself, and the radius becomes 48.
  r = 0;
  RandomSpotNear(p, h, 33, 44, &r, 0);
  EXPECT_EQ(p->DestnX, 33);
  EXPECT_EQ(p->destSite.get(), h);
  EXPECT_EQ(r, 48);
}

}  // namespace
