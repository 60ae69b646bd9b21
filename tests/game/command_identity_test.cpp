// A command runs on every computer of a network game, the one whose player
// gave it and the others: what each shows or plays may differ, but every one
// draws the same shared random numbers and leaves the same world.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "net/commands.h"
#include "net/do_commands.h"
#include "net/world_commands.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "support/walker_world.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/pools.h"

namespace {

constexpr int32_t Builder = 1;
constexpr int32_t LetKind = 3;  // a small letting house

struct Outcome {
  uint32_t seed = 0;
  std::vector<uint8_t> houses;
};

// Team 1 places a house on a block of its own, seen by the player of team me.
Outcome PlaceSeenBy(int32_t me) {
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();
  RndSeed = 13579;  // the map's houses are named alike
  LoadWalkerMap(11);
  const HouseKind& k = HouseKinds[LetKind];
  const int32_t sx = k.footw + k.marginx + 3, sy = k.footh + k.marginy + 3;
  int32_t b = 0;
  while (b < HBlkCount && (HBlkList[b].Owner >= 0 || HBlkList[b].pFirstHouse || HBlkList[b].x1 - HBlkList[b].x0 < sx + 1 ||
                           HBlkList[b].y1 - HBlkList[b].y0 < sy + 1))
    b++;
  EXPECT_LT(b, HBlkCount);
  if (b >= HBlkCount) return {};
  BuyHBlk(Builder, b);
  Command c{};
  c.code = cmdPlaceHouse;
  const int32_t plot[16] = {LetKind, 1, 0, 0, 0, 0, k.footw, k.footh, HBlkList[b].x1 - 1, HBlkList[b].y1 - 1, 2, 2, sx, sy, 0, 0};
  c.w[0] = cmdPlaceHouse;
  c.w[1] = Builder;
  for (int32_t i = 0; i < 16; i++) c.w[2 + i] = uint16_t(plot[i]);
  c.count = 18;
  MyTeam = me;
  RndSeed = 97531;
  auto placed = [] {
    int32_t n = 0;
    for (HOUSE* h = pHouseList->next; h && h->next; h = h->next) n += h->team == Builder && h->kind == LetKind;
    return n;
  };
  const int32_t before = placed();
  DoPlaceHouse(c);
  EXPECT_EQ(placed(), before + 1) << "the house was placed";
  Outcome o;
  o.seed = RndSeed;
  const auto* bytes = reinterpret_cast<const uint8_t*>(HouseArea);
  o.houses.assign(bytes, bytes + sizeof *HouseArea);
  MyTeam = Builder;
  return o;
}

TEST(CommandIdentity, APlacedHouseDrawsTheSameRandomNumbersOnTheBuildersComputerAndTheOthers) {
  const Outcome mine = PlaceSeenBy(Builder);
  const Outcome other = PlaceSeenBy(2);
  EXPECT_EQ(mine.seed, other.seed);
  EXPECT_TRUE(mine.houses == other.houses) << "the houses differ";

}

}  // namespace
