// Party guests on a generated chapter map, through the real game step: a
// guest comes out of the door, dances in the house's front garden and goes
// back in, whichever side of the house its door is on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "platform/clock.h"
#include "sim/char_types.h"
#include "sim/subactions.h"
#include "support/chapter_game.h"
#include "support/walker_world.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/oppn.h"

namespace {

constexpr int32_t Host = 1;          // the party house's team
constexpr int32_t GuestTicks = 4000; // far more than a walk across a plot, a dance and the way back in

// A finished house of the team on free ground of a block, its door on the side
// (0 +x, 1 +y, 2 -x, 3 -y) facing that side's frame; null when no block has room.
HOUSE* HouseWithDoorSide(int32_t side, int32_t team) {
  for (int32_t i = 0; i < HBlkCount; i++) {
    const HBlk& b = HBlkList[i];
    HousePlot p = CornerPlot(HK_DINER1, i);
    const int32_t w = p.sizex + 1, h = p.sizey + 1;
    if (w + 2 > b.x1 - b.x0 - 1 || h + 2 > b.y1 - b.y0 - 1) continue;
    p.farx = side == 2 || side == 3 ? b.x0 + w : b.x1 - 1;
    p.fary = side == 3 ? b.y0 + h : b.y1 - 1;
    p.doorside = side;
    bool open = true;
    for (int32_t y = p.fary - p.sizey; y <= p.fary; y++)
      for (int32_t x = p.farx - p.sizex; x <= p.farx; x++)
        if (!(ColdAt(x, y) & COLD_CLAIMED) || (ColdAt(x, y) & COLD_LAID)) open = false;
    if (!open) continue;
    fSettingUp = 1;
    HOUSE* house = CreateHouse(&p, -1, team);
    fSettingUp = 0;
    if (house && !(house->FLAGS & HF_COMPLETE)) CompleteHouse(house);
    return house;
  }
  return nullptr;
}

// A guest of the house's party standing on the map, or null.
OPPN* GuestOf(const HOUSE* h) {
  for (OPPN* o = OppnList->next; o && o->next; o = o->next)
    if ((o->oppntype == ctTenantM2 || o->oppntype == ctTenantF2) && o->owner.get() == h && o->id) return o;
  return nullptr;
}

TEST(PartyGuestsGame, AGuestDancesInTheFrontGardenAndGoesBackIn) {
  static const char* const sides[4] = {"+x", "+y", "-x", "-y"};
  for (int32_t side = 0; side < 4; side++) {
    SCOPED_TRACE(std::string("door on the ") + sides[side] + " side");
    PlayWalkerMap(11);  // a map with room for a house on each side of a block
    HOUSE* h = HouseWithDoorSide(side, Host);
    ASSERT_TRUE(h) << "a block with room for the house";
    while (GameTime < 1) GameTick();  // a party's start day is never 0
    h->PartyStart = GameTime;
    OPPN* g = nullptr;
    for (int32_t i = 0; i < 2000 && !g; i++) {
      GameTick();
      g = GuestOf(h);
    }
    ASSERT_TRUE(g) << "a guest came to the party";
    h->PartyStart = 0;  // one guest is enough
    const int32_t id = g->id;
    bool danced = false, leftPlot = false, back = false;
    for (int32_t i = 0; i < GuestTicks && !back; i++) {
      GameTick();
      back = g->id != id || g->main_prg != PrgId::Intelligence_prg;
      if (back || g->sqf_inhouse) continue;
      if (g->currSite.get() != h) leftPlot = true;
      if (g->currSite.get() == h && std::abs(g->xpos - g->DestnX) < 16 && std::abs(g->ypos - g->DestnY) < 16 &&
          g->subaction != satStartMove && g->subaction != satMoveRoad && g->subaction != satMoveSite)
        danced = true;
    }
    EXPECT_TRUE(danced) << "door " << h->doorx << "," << h->doory << " garden " << (g->DestnX >> 4) << ","
                        << (g->DestnY >> 4) << " guest at " << (g->xpos >> 4) << "," << (g->ypos >> 4)
                        << " subaction " << g->subaction;
    EXPECT_FALSE(leftPlot) << "the guest walked off the plot";
    EXPECT_TRUE(back) << "the guest went back in";
  }
}

}  // namespace
