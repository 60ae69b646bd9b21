#include <gtest/gtest.h>

#include <vector>

#include "game/council_events.h"
#include "game/team_money.h"
#include "game_fixture.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "platform/game_constants.h"
#include "service_calls.h"
#include "world/house_blocks.h"
#include "world/map_file.h"

namespace {

std::vector<uint16_t> WordsSince(uint32_t before) {
  std::vector<uint16_t> w;
  for (uint32_t p = before; p != NetTeam[0].E; p++) w.push_back(RingOf(0)[RingIndex(p)]);
  return w;
}

// What one 30-day step of the tax event did to team t.
struct TaxDay {
  int32_t day;
  int32_t interest;  // TaxInterest after the step
  bool warned;       // message 484
  bool billed;       // message 315
  bool ended;        // EndGameForPlayer (t, 7)
};

void RunTaxTimeline(bool computer, const std::vector<TaxDay>& days) {
  FreshGame(1, 1, 0, computer ? 1u << 2 : 0);
  const int32_t t = computer ? 2 : 1;
  if (computer) TeamInfo[1].Active = 0;  // only the computer team plays
  TeamData& d = TeamRecords[t];
  TaxInterestRatePC100 = 500;  // 5 % a month
  d.TaxDueDate = 1800;
  d.TaxOwed = 1000;
  d.TaxInterest = 0;
  d.Loan = 0;
  d.Cash = 50000;
  d.TaxPerHouse = d.TaxPerMan = d.TaxPerAbode = d.TaxPerEstateArea = 0;
  size_t next = 0;
  for (int32_t day = days.front().day; next < days.size(); day += 30) {
    GameTime = day;
    uint32_t before = NetTeam[0].E;
    ServiceCalls calls;
    Chk_TaxPolice();
    if (day != days[next].day) continue;
    const TaxDay& s = days[next++];
    SCOPED_TRACE(testing::Message() << "day " << s.day << (computer ? " computer" : " human"));
    EXPECT_EQ(d.TaxInterest, s.interest);
    bool warned = false, billed = false;
    for (const PostedMessage& m : calls.messages) {
      if (m.msg.recipient != t) continue;
      warned |= m.msg.text == 484;
      if (m.msg.text == 315) {
        billed = true;
        EXPECT_EQ(m.msg.arg, d.TaxOwed + d.TaxInterest);
        EXPECT_EQ(m.msg.sound, 44);
      }
    }
    EXPECT_EQ(warned, s.warned);
    EXPECT_EQ(billed, s.billed);
    auto words = WordsSince(before);
    if (s.ended)
      EXPECT_EQ(words, (std::vector<uint16_t>{cmdEndGameForPlayer, uint16_t(t), ReasonTaxUnpaid}));
    else
      EXPECT_TRUE(words.empty());
  }
}

TEST(TaxTimeline, AHumanTeamIsBilledChargedInterestWarnedAndPutOut) {
  // Bill on the due day, interest from 90 days after it, the final demand
  // 1800 days after it, out from 2160 days after it.
  RunTaxTimeline(false, {{1800, 0, false, true, false},
                         {1860, 0, false, false, false},
                         {1890, 50, false, false, false},
                         {1920, 100, false, false, false},
                         {3600, 100 + 50 * 56, true, false, false},
                         {3630, 100 + 50 * 57, false, false, false},
                         {3930, 100 + 50 * 67, false, false, false},
                         {3960, 100 + 50 * 68, false, false, true}});
}

TEST(TaxTimeline, AComputerTeamIsBilledButNeverChargedWarnedOrPutOut) {
  RunTaxTimeline(true, {{1800, 0, false, true, false},
                        {1890, 0, false, false, false},
                        {3600, 0, false, false, false},
                        {3960, 0, false, false, false}});
}

TEST(TaxTimeline, TheYearlyAssessmentUsesTheWealthOfTheTeam) {
  FreshGame();
  TeamData& d = TeamRecords[1];
  d.Cash = 1000;
  d.TaxPerHouse = 10, d.TaxPerMan = 3, d.TaxPerAbode = 7, d.TaxPerEstateArea = 2;
  d.HouseCount = 4, d.AbodeCount = 1, d.EstateArea = 55;
  d.PeopleCount[PeopleSlot(0)] = 2, d.PeopleCount[PeopleSlot(1)] = 1, d.PeopleCount[PeopleSlot(2)] = 1;
  d.TaxOwed = 0;
  d.TaxDueDate = 0;
  d.Spending[0][SpendTax] = 9;
  GameTime = 360;
  Chk_TaxPolice();
  EXPECT_EQ(d.TaxOwed, 10 * 4 + 3 * 4 + 7 * 1 + 2 * 5);
  // The year's spending moved down a row.
  EXPECT_EQ(d.Spending[0][SpendTax], 0);
  EXPECT_EQ(d.Spending[1][SpendTax], 9);
  EXPECT_EQ(d.SpendingTotals[SpendTax], 9);
}

TEST(Resources, CapacityFollowsTheHeadquartersAndFullStockDiscardsWork) {
  struct {
    const char* name;
    int32_t stock, work;
    int32_t wantStock, wantWork;
  } cases[] = {
      {"below capacity: whole units move", 10, 75, 13, 15},
      {"no whole unit", 10, 19, 10, 19},
      {"reaching capacity: the rest of the work is lost", 22, 100, 25, 0},
      {"at capacity: work is discarded", 25, 60, 25, 0},
      {"over capacity: work is discarded", 30, 60, 30, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshGame();
    WorkPerResUnit = 20;
    TeamData& d = TeamRecords[1];
    d.HQ = nullptr;
    d.ResourceStock[1] = c.stock;
    d.ResourceWork[1] = c.work;
    Chk_Resources();
    EXPECT_EQ(d.ResourceCapacity[1], 25);
    EXPECT_EQ(d.ResourceStock[1], c.wantStock);
    EXPECT_EQ(d.ResourceWork[1], c.wantWork);
  }
}

// A small map whose cells all take the given flags.
struct SmallMap {
  std::vector<uint8_t> cold;
  std::vector<uint16_t> map, spfx;
  SmallMap(int32_t w, int32_t h, uint8_t flags) : cold(w * h, flags), map(w * h), spfx(w * h) {
    MapWidth = w, MapHeight = h;
    Cold = cold.data(), Map = map.data(), SpfxMap = spfx.data();
  }
  ~SmallMap() { Cold = nullptr, Map = nullptr, SpfxMap = nullptr, MapWidth = MapHeight = 0; }
};

TEST(EdgeWorks, OneLapOfTheFrameFromTheCornerAtX2Y1) {
  FreshGame();
  SmallMap m(20, 20, COLD_FRAME);
  HBlk b{};
  b.x0 = 5, b.y0 = 5, b.x1 = 8, b.y1 = 7;  // 4 x 3
  std::vector<std::pair<int32_t, int32_t>> cells;
  int32_t cx, cy, tile, pos = 0;
  while (EdgeWorksCell(b, pos, &cx, &cy, &tile)) {
    ASSERT_GE(cx, 0);
    cells.push_back({cx, cy});
    pos++;
  }
  EXPECT_EQ(pos, 2 * (4 + 3));
  std::vector<std::pair<int32_t, int32_t>> want = {
      {8, 5}, {8, 6}, {8, 7},          // x = x2 downwards
      {8, 7}, {7, 7}, {6, 7}, {5, 7},  // y = y2 leftwards
      {5, 7}, {5, 6}, {5, 5},          // x = x1 upwards
      {5, 5}, {6, 5}, {7, 5}, {8, 5},  // y = y1 rightwards
  };
  EXPECT_EQ(cells, want);
  // A cell already laid (or not on the frame line) is passed over.
  Cold[6 * 20 + 8] = COLD_FRAME | COLD_LAID;
  ASSERT_TRUE(EdgeWorksCell(b, 1, &cx, &cy, &tile));
  EXPECT_EQ(cx, -1);
}

TEST(VergeWorks, AZigZagStripThreeCellsDeepOutsideTheFrame) {
  FreshGame();
  SmallMap m(30, 30, COLD_OPEN);
  HBlk b{};
  b.x0 = 10, b.y0 = 10, b.x1 = 13, b.y1 = 12;
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t p = 0; p < 6; p++) {
    int32_t cx, cy, tile;
    ASSERT_TRUE(VergeWorksCell(b, p, &cx, &cy, &tile));
    cells.push_back({cx, cy});
  }
  // Step 0 runs outwards-in (2 - p mod 3), step 1 inwards-out.
  std::vector<std::pair<int32_t, int32_t>> want = {{16, 10}, {15, 10}, {14, 10}, {14, 11}, {15, 11}, {16, 11}};
  EXPECT_EQ(cells, want);
  // The right strip has (y2 - y1 + 4) x 3 positions; the lower strip then starts at column x2.
  int32_t cx, cy, tile;
  ASSERT_TRUE(VergeWorksCell(b, (12 - 10 + 4) * 3, &cx, &cy, &tile));
  EXPECT_EQ(cx, 13);
  EXPECT_EQ(cy, 15);
  // An overlay value in the verge range gives its own tile.
  SpfxMap[10 * 30 + 16] = 32768 + 77;
  ASSERT_TRUE(VergeWorksCell(b, 0, &cx, &cy, &tile));
  EXPECT_EQ(tile, 77);
  // Off the map, or already laid: passed over; past the four strips: done.
  Cold[10 * 30 + 15] = COLD_OPEN | COLD_LAID;
  ASSERT_TRUE(VergeWorksCell(b, 1, &cx, &cy, &tile));
  EXPECT_EQ(cx, -1);
  int32_t total = 2 * (12 - 10 + 4) * 3 + 2 * (13 - 10 + 4) * 3;
  EXPECT_FALSE(VergeWorksCell(b, total, &cx, &cy, &tile));
}

}  // namespace
