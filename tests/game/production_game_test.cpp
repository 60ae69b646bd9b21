// A running game on a generated map: a materials yard and a gadget factory
// built through the screens' commands, workers inside, and the real game step
// letting the days go by: what each makes, day by day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/game_state.h"
#include "game/team_money.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/product_types.h"
#include "sim/tool_types.h"
#include "support/corner_plot.h"
#include "support/walker_world.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_blocks.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"

namespace {

constexpr int32_t Me = 1;
constexpr uint32_t CompleteAtOnce = 0x200;  // the cheat that finishes a placed house

class ProductionGame : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayWalkerMap(11);
    Queue({cmdSetCheat, uint16_t(CompleteAtOnce), 0});
    Settle();
    TeamRecords[Me].Cash = 1000000;
  }

  void Queue(std::vector<uint16_t> words) {
    for (uint16_t w : words) AddCommandWord(w);
    SendCommands();
  }
  void Tick() {
    InternalClock += 1;
    NetworkTick();
    UpdateGame(0);
  }
  // Runs until the next day has begun and its events have all run, i.e. to
  // the start of the day after.
  void RunDay() {
    const int32_t end = GameTime + 1;
    for (int32_t i = 0; GameTime < end; i++) {
      ASSERT_LT(i, 400) << "the day stopped at " << GameTime;
      Tick();
    }
  }
  void Settle() {
    for (int32_t i = 0; i < 12; i++) Tick();
  }

  // A house of the kind, finished at once, on a free block it fits in: bought
  // by the radar and placed by the estate agent.
  HOUSE* BuildOnFreeBlock(int32_t kind) {
    const HouseKind& k = HouseKinds[kind];
    for (int32_t b = 0; b < HBlkCount; b++) {
      const HBlk& blk = HBlkList[b];
      const int32_t sx = k.footw + k.marginx + 3, sy = k.footh + k.marginy + 3;
      if (blk.Owner >= 0 || blk.pFirstHouse || blk.x1 - blk.x0 < sx + 1 || blk.y1 - blk.y0 < sy + 1) continue;
      Queue({cmdWorldRadarBuy, uint16_t(Me), uint16_t(b)});
      Settle();
      if (blk.Owner != Me) continue;
      HousePlot p = CornerPlot(kind, b);
      p.second = 1;
      const int32_t* f = &p.kind;
      std::vector<uint16_t> w{cmdPlaceHouse, uint16_t(Me)};
      for (int32_t i = 0; i < 16; i++) w.push_back(uint16_t(f[i]));
      Queue(w);
      Settle();
      for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
        if (h->farx == p.farx && h->fary == p.fary && h->kind == kind && h->STATE < HS_DESTROYED) return h;
    }
    return nullptr;
  }

  // Workers of the given experience gone into the house to work there.
  std::vector<OPPN*> StaffInside(HOUSE* h, int32_t count, int32_t experience) {
    std::vector<OPPN*> crew;
    int32_t x, y;
    HouseDoorPosn(h, &x, &y, 0);
    for (int32_t i = 0; i < count; i++) {
      OPPN* w = CreateChar(Me, ctWorker, x, y);
      EXPECT_TRUE(w);
      if (!w) break;
      w->experience = experience;
      w->currSite = h;
      EnterHouse(w, 0);
      crew.push_back(w);
    }
    return crew;
  }
  static int32_t InsideAt(const std::vector<OPPN*>& crew, const HOUSE* h) {
    return int32_t(std::count_if(crew.begin(), crew.end(),
                                 [&](const OPPN* w) { return w->id && w->currSite == h && w->sqf_inhouse; }));
  }
  // A tool that does work, for the team's workers.
  static int32_t WorkingTool() {
    for (int32_t t = 0; t < ToolTypeCount; t++)
      if (ToolTypes[t].WorkRate > 0) return t;
    return -1;
  }
};

// Each material yard adds the day's work of its workers to the team's work
// on that material; every WorkPerResUnit of it becomes one unit in the store,
// the rest kept for the next day, until the store is full.
TEST_F(ProductionGame, AYardFillsTheStoreDayByDay) {
  struct Case {
    int32_t kind, material;
  };
  for (Case c : {Case{HK_CEMENT, 0}, Case{HK_BRICK, 1}, Case{HK_STEEL, 2}}) {
    SCOPED_TRACE(c.kind);
    SetUp();
    ASSERT_GT(WorkPerResUnit, 0);
    HOUSE* yard = BuildOnFreeBlock(c.kind);
    ASSERT_TRUE(yard);
    ASSERT_TRUE(yard->FLAGS & HF_COMPLETE);
    TeamData& d = TeamRecords[Me];
    d.WorkTool = WorkingTool();
    ASSERT_GE(d.WorkTool, 0);
    // Three workers who together make a unit every day and a half or so.
    const int32_t rate = ToolTypes[d.WorkTool].WorkRate;
    const int32_t experience = std::max(1, WorkPerResUnit * 10 * 2 / (3 * 3 * rate));
    const int64_t perDay = int64_t(rate) * experience * 3 / 10;
    ASSERT_GT(perDay, 0);
    std::vector<OPPN*> crew = StaffInside(yard, 3, experience);
    d.ResourceStock[c.material] = 0;
    d.ResourceWork[c.material] = 0;
    RunDay();  // the day the staff came in on
    const int32_t stock0 = d.ResourceStock[c.material];
    const int32_t work0 = d.ResourceWork[c.material];
    int64_t total = int64_t(stock0) * WorkPerResUnit + work0;
    bool filled = false;
    int32_t days = 0;
    for (int32_t day = 1; day <= 80 && !filled; day++) {
      days = day;
      ASSERT_EQ(InsideAt(crew, yard), 3) << "day " << day;
      RunDay();
      const int32_t cap = d.ResourceCapacity[c.material];
      ASSERT_GT(cap, 0);
      total += perDay;
      int64_t want = total / WorkPerResUnit;
      if (want >= cap) {
        EXPECT_EQ(d.ResourceStock[c.material], cap) << "day " << day;
        EXPECT_EQ(d.ResourceWork[c.material], 0) << "a full store keeps no work";
        filled = true;
        break;
      }
      EXPECT_EQ(d.ResourceStock[c.material], want) << "day " << day;
      EXPECT_EQ(d.ResourceWork[c.material], total - want * WorkPerResUnit) << "day " << day;
    }
    EXPECT_TRUE(filled) << "the store filled within 80 days";
    EXPECT_GT(days, 10) << "the store fills over many days";
    // A full store: the yard stops, the stock stays.
    const int32_t full = d.ResourceStock[c.material];
    RunDay();
    EXPECT_EQ(d.ResourceStock[c.material], full);
    EXPECT_TRUE(yard->FLAGS2 & HF2_STOREFULL);
    EXPECT_FALSE(yard->FLAGS & HF_WORKING) << "a yard with a full store does not work";
    for (OPPN* w : crew)
      if (w->id) KillOppn(w);
  }
}

// The factory takes the team's oldest order, adds its workers' day's work to
// the batch in hand and, once the work passes what the product takes, puts a
// batch in the team's store, pays for it and starts again from nothing.
TEST_F(ProductionGame, AFactoryMakesItsOrdersBatchByBatch) {
  HOUSE* f = BuildOnFreeBlock(HK_GADGET);
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->FLAGS & HF_COMPLETE);
  ASSERT_TRUE(f->FLAGS & HF_FACTORY);
  TeamData& d = TeamRecords[Me];
  d.WorkTool = WorkingTool();
  ASSERT_GE(d.WorkTool, 0);
  // A product the factory may make twice over.
  int32_t p = -1;
  for (int32_t i = 0; i < ProductTypeCount && p < 0; i++) {
    const int32_t* v = ProductTypes[i].values;
    if (ProductDefined(i) && v[0] > 0 && v[1] > 0 && v[4] > 0 && v[5] >= 2 * v[4] && 2 * v[1] <= 127) p = i;
  }
  ASSERT_GE(p, 0);
  const int32_t work = ProductTypes[p].values[0], batch = ProductTypes[p].values[1], cost = ProductTypes[p].values[2];
  const int32_t rate = ToolTypes[d.WorkTool].WorkRate;
  // Two workers who together do a little over a third of a batch a day.
  const int32_t experience = std::max(1, work * 10 / (3 * 2 * rate) + 1);
  const int64_t perDay = int64_t(rate) * experience * 2 / 10;
  ASSERT_GT(perDay, 0);
  const int32_t daysPerBatch = int32_t(work / perDay) + 1;
  ASSERT_LE(daysPerBatch, 20);
  std::vector<OPPN*> crew = StaffInside(f, 2, experience);

  // Two orders of the product from the factory screen.
  d.ProductMade[p] = 0;
  const uint16_t fi = uint16_t(HouseIndex(f)), fid = uint16_t(f->id);
  Queue({cmdManufacture, fi, fid, uint16_t(p)});
  Queue({cmdManufacture, fi, fid, uint16_t(p)});
  const int32_t spent0 = d.SpendingTotals[SpendProduction] + d.Spending[0][SpendProduction];
  // The commands land within the day; from the next day on each day counts.
  RunDay();
  int32_t day = 0, made = d.ProductMade[p];
  int64_t inHand = f->WorkDone;
  int32_t batches = made / batch;
  ASSERT_LE(batches, 1);
  for (; day < 4 * daysPerBatch; day++) {
    ASSERT_EQ(InsideAt(crew, f), 2) << "day " << day;
    RunDay();
    if (batches < 2) {
      inHand += perDay;
      if (inHand > work) {
        batches++;
        inHand = 0;
      }
    }
    EXPECT_EQ(d.ProductMade[p], batches * batch) << "day " << day;
    EXPECT_EQ(f->WorkDone, inHand) << "day " << day;
    EXPECT_EQ(d.SpendingTotals[SpendProduction] + d.Spending[0][SpendProduction] - spent0, batches * cost)
        << "day " << day;
  }
  EXPECT_EQ(batches, 2) << "both orders made";
  EXPECT_EQ(f->GrowthSteps, 0);
  EXPECT_EQ(d.OrderCount, 0);
  for (OPPN* w : crew)
    if (w->id) KillOppn(w);
}

}  // namespace
