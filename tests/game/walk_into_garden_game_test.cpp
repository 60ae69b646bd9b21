// A man sent into a garden whose only way in, the cell inside the door, a
// tree has been planted on: he cannot get in, and his walk ends at the gate.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "net/command_rings.h"
#include "net/commands.h"
#include "sim/characters.h"
#include "sim/movement.h"
#include "sim/product_ids.h"
#include "support/chapter_game.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/team_data.h"

namespace {

constexpr int32_t Me = 1;
constexpr int32_t TickLimit = 6000;  // some twenty times the longest of these walks

void Queue(std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) AddCommandWord(w);
  SendCommands();
}

// The Move order as the map view sends it for one man: to (x, y) on the house's plot.
void SendTo(const HOUSE* h, const OPPN* w, int32_t x, int32_t y) {
  Queue({uint16_t(cmdMove), h ? uint16_t(HouseIndex(h)) : uint16_t(0xffff), h ? uint16_t(h->id) : uint16_t(0xffff),
         uint16_t(x), uint16_t(y), 0, uint16_t(w->id), uint16_t(OppnIndex(w)), 0});
}

// Ticks until the man has taken the order and stands idle again; false at the limit.
bool UntilIdle(const OPPN* w) {
  bool busy = false;
  for (int32_t t = 0; t < TickLimit; t++) {
    GameTick();
    busy = busy || GetOppnState(w) != osIdle;
    if (busy && GetOppnState(w) == osIdle) return true;
  }
  return false;
}

std::string Where(const OPPN* w) {
  return std::to_string(w->xpos >> 4) + "," + std::to_string(w->ypos >> 4) + " (" +
         (w->infostr ? static_cast<const char*>(w->infostr.get()) : "-") + ")";
}

TEST(WalkIntoGarden, WithTheWayInBarredTheWalkEndsAtTheGate) {
  StartChapterGame(1, 4711, Me);
  const HOUSE* hq = TeamRecords[Me].HQ;
  ASSERT_TRUE(hq);
  const int32_t side = hq->doorside & 3;
  const int32_t inx = hq->doorx - DirDX[side], iny = hq->doory - DirDY[side];
  int32_t gx, gy;
  HouseGate(hq, &gx, &gy);
  gx >>= 4, gy >>= 4;
  // A tree on the cell inside the door, the door cell the plot's only way in.
  Queue({uint16_t(cmdPlaceObject), uint16_t(Me), uint16_t(PROD_PINETREE1), uint16_t(inx), uint16_t(iny)});
  for (int32_t i = 0; i < 12; i++) GameTick();
  ASSERT_FALSE(ColdAt(inx, iny) & COLD_FREE) << "the tree stands inside the door";

  const int32_t x0 = hq->farx - hq->sizex + 1, x1 = hq->farx - 1, y0 = hq->fary - hq->sizey + 1, y1 = hq->fary - 1;
  struct Spot {
    const char* what;
    int32_t x, y;
  } spots[] = {
      {"the garden's far corner", x0, y0},
      {"the garden's +x corner", x1, y0},
      {"the garden's +y corner", x0, y1},
      {"the garden's near corner", x1, y1},
  };
  // He sets out from the street two cells beyond the gate.
  const int32_t sx = gx + 2 * DirDX[side], sy = gy + 2 * DirDY[side];
  OPPN* w = CreateChar(Me, ctWorker, sx * 16 + 8, sy * 16 + 8);
  ASSERT_TRUE(w);
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(ColdAt(s.x, s.y) & COLD_FREE) << s.x << "," << s.y;
    SendTo(nullptr, w, sx * 16 + 8, sy * 16 + 8);
    ASSERT_TRUE(UntilIdle(w)) << "on his way back to the street: " << Where(w);
    SendTo(hq, w, s.x * 16 + 8, s.y * 16 + 8);
    EXPECT_TRUE(UntilIdle(w)) << "still walking after " << TickLimit << " ticks, at " << Where(w);
    EXPECT_EQ(w->xpos >> 4, gx) << "at the gate: " << Where(w);
    EXPECT_EQ(w->ypos >> 4, gy) << "at the gate: " << Where(w);
  }
}

}  // namespace
