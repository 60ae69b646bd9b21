// Men sent at a rival's house to take it over, through the real game step:
// they break its fence panel by panel and take the house at its door.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "support/chapter_game.h"
#include "support/corner_plot.h"
#include "support/walker_world.h"
#include "world/fence_type_ids.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"

namespace {

constexpr int32_t DirX[4] = {1, 0, -1, 0}, DirY[4] = {0, 1, 0, -1};

// The cell a man stands on to work at a fence cell: one cell inside the plot.
void StandCell(const HOUSE* h, int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
  const int32_t x0 = h->farx - h->sizex, y0 = h->fary - h->sizey;
  *sx = x == x0 ? x + 1 : x == h->farx ? x - 1 : x;
  *sy = y == y0 ? y + 1 : y == h->fary ? y - 1 : y;
}

// A let house of the rival's whose front comes up to one cell from the fence
// on the door's side: the panel beside the door, the first one a man goes
// to, has the building where he would stand.
HOUSE* TightHouse(int32_t team) {
  int32_t kind = 0;
  while (kind < HouseKindCount && !((HouseKinds[kind].kflags & HF_TAKEOVER) && HouseKinds[kind].dooroffset >= 0)) kind++;
  if (kind == HouseKindCount) return nullptr;
  HousePlot p = CornerPlot(kind, 1);
  p.doorside = 1;
  p.cornerdy = 1;
  fSettingUp = 1;
  HOUSE* h = CreateHouse(&p, -1, team);
  fSettingUp = 0;
  if (h && !(h->FLAGS & HF_COMPLETE)) CompleteHouse(h);
  return h;
}

void Order(const std::vector<uint16_t>& words) {
  for (uint16_t w : words) AddCommandWord(w);
  SendCommands();
}

// The player's Workers told to attack a rival's let house take it over,
// though along its front the building stands where they would work at the
// fence: they work at those panels from the nearest free ground instead.
TEST(TakeOverGame, WorkersTakeAHouseWhoseFenceBacksOntoTheBuilding) {
  PlayWalkerMap(11);
  SetWalkerType();
  HOUSE* h = TightHouse(2);
  ASSERT_TRUE(h);
  const int32_t d = (h->doorside + 1) & 3;
  int32_t sx, sy;
  StandCell(h, h->doorx + DirX[d], h->doory + DirY[d], &sx, &sy);
  ASSERT_NE(ColdAt(sx, sy) & COLD_HOUSE, 0) << "the building stands where a man works at the first panel";
  ASSERT_NE(h->FLAGS & HF_TAKEOVER, 0u);
  int32_t x = 0, y = 0;
  HouseDoorPosn(h, &x, &y, 0);
  std::vector<OPPN*> men;
  for (int32_t i = 0; i < 2; i++) {
    OPPN* w = CreateChar(MyTeam, ctWorker, x + 32 + 8 * i, y);
    ASSERT_TRUE(w);
    men.push_back(w);
  }
  std::vector<uint16_t> order{cmdAttackHouse, uint16_t(HouseIndex(h)), uint16_t(h->id),
                              uint16_t(men[0]->flags & 0xffff)};
  for (OPPN* w : men) order.insert(order.end(), {uint16_t(w->id), uint16_t(OppnIndex(w))});
  order.push_back(0);
  Order(order);
  bool broke = false;
  for (int32_t i = 0; i < 40000 && h->team != MyTeam; i++) {
    GameTick();
    broke |= (h->FLAGS2 & HF2_FENCEDAMAGED) != 0;
  }
  EXPECT_TRUE(broke) << "the men got to the fence and worked at it";
  EXPECT_EQ(h->team, MyTeam) << "and took the house; man at " << men[0]->xpos << "," << men[0]->ypos << " going to "
                             << men[0]->DestnX << "," << men[0]->DestnY << " subaction " << men[0]->subaction;
  EXPECT_EQ(h->fence, HouseKinds[h->kind].deffence > 0 ? HouseKinds[h->kind].deffence : FENCE_CORDON) << "its fence laid anew";
}

}  // namespace
