// Many house blocks claimed at once in a running game: the debris, fence
// and item effects of the claims never leave the characters made meanwhile
// short of object slots, and they all end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/team_money.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "sim/char_types.h"
#include "support/chapter_game.h"
#include "world/chain_walks.h"
#include "world/house_kind_ids.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "support/site_plot.h"
#include "world/team_data.h"

namespace {

constexpr int32_t Me = 1;

// Objects on the list between the sentinels.
int32_t LiveObjects() {
  int32_t n = 0;
  for (OPPN* p = OppnList->next; p && p->next; p = p->next) n++;
  return n;
}

int32_t WorkersOf(int32_t team) {
  int32_t n = 0;
  for (OPPN* p = OppnList->nextworker; p && p->nextworker; p = p->nextworker)
    n += p->teamno == team && p->oppntype == ctWorker && p->htk > 0;
  return n;
}

// Every free block of a large map bought in one step while the team hires
// two men a step: the game runs on, the men are all made, the claims'
// effects are shown and gone again ten days later.
TEST(BlockClaims, EveryFreeBlockBoughtInOneStepLeavesRoomForCharactersAndTheEffectsEnd) {
  StartChapterGame(40, 4321);
  ASSERT_NE(OppnList, nullptr);
  for (int32_t i = 0; i < 30; i++) GameTick();
  const int32_t before = LiveObjects(), workers = WorkersOf(Me);

  std::vector<int32_t> blocks;
  for (int32_t b = 0; b < HBlkCount; b++)
    if (HBlkList[b].Owner < 0) blocks.push_back(b);
  ASSERT_GE(blocks.size(), 10u) << "the map has free blocks to buy";
  for (int32_t b : blocks) {
    AddCommandWord(cmdWorldRadarBuy);
    AddCommandWord(uint16_t(Me));
    AddCommandWord(uint16_t(b));
  }
  SendCommands();

  constexpr int32_t Steps = 40, PerStep = 2;
  int32_t peak = 0, lowestFree = int32_t(OppnFreeCount);
  auto step = [&] {
    GameTick();
    peak = std::max(peak, LiveObjects());
    lowestFree = std::min(lowestFree, int32_t(OppnFreeCount));
  };
  for (int32_t i = 0; i < Steps && ErrorCode == 0; i++) {
    step();
    for (int32_t k = 0; k < PerStep; k++) {
      AddCommandWord(cmdBuyWorker);
      AddCommandWord(uint16_t(Me));
    }
    SendCommands();
  }
  const int32_t end = GameTime + 10;
  while (GameTime < end && ErrorCode == 0) step();

  ASSERT_EQ(ErrorCode, 0u) << (ErrorText ? ErrorText : "");
  for (int32_t b : blocks) EXPECT_EQ(HBlkList[b].Owner, Me) << "block " << b;
  EXPECT_EQ(WorkersOf(Me), workers + Steps * PerStep);
  // The effects never took the characters' reserve, yet the claims showed.
  EXPECT_GE(lowestFree, int32_t(OppnSpareReserve)) << "peak " << peak << " objects";
  EXPECT_GT(peak, before + Steps * PerStep + 100) << "the claims made no effects";
  EXPECT_LE(LiveObjects(), before + Steps * PerStep + 40) << "before " << before << ", peak " << peak;
}

}  // namespace

namespace {

// A plot for the kind along the far edges of the block, every cell claimed
// ground not yet laid, as the placing order checks them; false when none.
bool RoomOnBlock(HousePlot* plot, int32_t b) {
  const HBlk& blk = HBlkList[b];
  for (int32_t y = blk.y1 - 1; y - plot->sizey > blk.y0; y--)
    for (int32_t x = blk.x1 - 1; x - plot->sizex > blk.x0; x--) {
      if (x != blk.x1 - 1 && y != blk.y1 - 1) continue;
      bool free = true;
      for (int32_t cy = y - plot->sizey; cy <= y && free; cy++)
        for (int32_t cx = x - plot->sizex; cx <= x && free; cx++)
          free = OnMap(cx, cy) && (ColdAt(cx, cy) & COLD_CLAIMED) && !(ColdAt(cx, cy) & COLD_LAID);
      if (free) {
        plot->farx = x, plot->fary = y;
        plot->doorside = x == blk.x1 - 1 ? 0 : 1;
        return true;
      }
    }
  return false;
}

int64_t Booked(int32_t team, int32_t category) {
  return int64_t(TeamRecords[team].SpendingTotals[category]) + TeamRecords[team].Spending[0][category];
}

}  // namespace

// A house placed through the placing order on a block of the player's own
// costs its price and pays nobody; on a block a rival owns, the rival is
// paid half the price the player was charged.
TEST(BlockClaims, ARivalsBlockEarnsItsOwnerHalfThePriceOfAHouseBuiltOnIt) {
  const uint32_t rivals = StartChapterGame(29, 4242);
  int32_t rival = 0;
  for (int32_t t = 2; t < TeamCount && !rival; t++)
    if (rivals & (1u << t)) rival = t;
  ASSERT_NE(rival, 0);
  struct Case {
    const char* what;
    int32_t owner;
  } cases[] = {{"own block", Me}, {"rival's block", rival}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(TeamRecords[c.owner].HQ);
    const int32_t block = TeamRecords[c.owner].HQ->hblk;
    ASSERT_EQ(HBlkList[block].Owner, c.owner);
    HousePlot plot = SitePlot(HK_DINER1);
    ASSERT_TRUE(RoomOnBlock(&plot, block));
    TeamRecords[Me].Cash = 1000000;
    const int64_t built = Booked(Me, SpendBuilding), share = Booked(c.owner, SpendBlockShare);
    AddCommandWord(cmdPlaceHouse);
    AddCommandWord(uint16_t(Me));
    for (int32_t i = 0; i < 16; i++) AddCommandWord(uint16_t((&plot.kind)[i]));
    SendCommands();
    for (int32_t i = 0; i < 12; i++) GameTick();
    HOUSE* placed = nullptr;
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
      if (h->farx == plot.farx && h->fary == plot.fary && h->team == Me) placed = h;
    ASSERT_TRUE(placed) << "the site stands";
    const int64_t price = Booked(Me, SpendBuilding) - built;
    ASSERT_GT(price, 0);
    if (c.owner == Me) {
      EXPECT_EQ(Booked(Me, SpendBlockShare), share) << "nobody is paid for a house on the player's own block";
    } else {
      EXPECT_EQ(Booked(c.owner, SpendBlockShare) - share, -(price / 2)) << "half the price, booked as income";
    }
  }
}
