// Many house blocks claimed at once in a running game: the debris, fence
// and item effects of the claims never leave the characters made meanwhile
// short of object slots, and they all end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "net/command_rings.h"
#include "net/commands.h"
#include "sim/char_types.h"
#include "support/chapter_game.h"
#include "world/pools.h"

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
