// Where the game builds by itself: the plot search and the claim of a
// neighbouring block.
#include "game/computer_teams.h"
#include "game/game_state.h"
#include "platform/random.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/map_file.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"

namespace {

// Finds ground for a computer team's house and takes an unowned block when asked. FindBuildSite
// starts at a given block and wanders to others near it; FitInBlock places the plot along the
// block's edges if houses stand there, else in a corner. PlotIsFree decides each placement, and
// Enlarge then stretches the accepted plot over leftover strips. A plot is held by its far corner
// and covers farx - sizex to farx, so sizex + 1 cells. AIClaimHBlk works apart from this, walking
// from neighbour to neighbour.
int32_t Draw(int32_t n) { return int32_t(Random(n > 0 ? uint32_t(n) : 0u)); }

bool BlockOk(int32_t b) { return HBlkList && b >= 0 && b < HBlkCount; }

// The far-corner cell the team's headquarters stands at, else the map's middle.
void HQCorner(int32_t team, int32_t* x, int32_t* y) {
  const HOUSE* hq = team >= 0 && team < TeamCount ? TeamRecords[team].HQ.get() : nullptr;
  *x = hq ? hq->farx : MapWidth / 2;
  *y = hq ? hq->fary : MapHeight / 2;
}

// The empty block: the corner nearest the headquarters.
bool FitEmptyBlock(HousePlot& plot, const HBlk& b, int32_t team) {
  const int32_t w = plot.sizex + 1, h = plot.sizey + 1;
  // The block's border lines stay outside the plot: x0 = 10 and x1 = 20 leave the 9 cells 11 to
  // 19, so sizex = 9, being 10 cells, is refused.
  if (w > b.x1 - b.x0 - 1 || h > b.y1 - b.y0 - 1) return false;
  int32_t hx, hy;
  HQCorner(team, &hx, &hy);
  const int32_t mx = (b.x0 + b.x1) / 2, my = (b.y0 + b.y1) / 2;
  // With x0 = 10, x1 = 20 and w = 6 the plot covers 11 to 16 when the headquarters lies below the
  // middle in x, else 14 to 19.
  const int32_t x = hx < mx ? b.x0 + w : b.x1 - 1;
  const int32_t y = hy < my ? b.y0 + h : b.y1 - 1;
  int32_t side = hy < my ? 3 : 1;
  if (hy > b.y0 && hy < b.y1) side = hx < mx ? 2 : 0;
  if (!PlotIsFree(plot, x, y)) return false;
  plot.farx = x;
  plot.fary = y;
  plot.doorside = side;
  return true;
}

// A block with houses: along its four edges, from the door side of the
// ring's last house.
bool FitAlongEdges(HousePlot& plot, const HBlk& b) {
  const int32_t w = plot.sizex + 1, h = plot.sizey + 1;
  const HOUSE* last = b.pFirstHouse->ringprev ? b.pFirstHouse->ringprev.get() : b.pFirstHouse.get();
  const int32_t start = last->doorside & 3;
  // Sides run 0 +x, 1 +y, 2 -x, 3 -y. Each side's walk ends in the corner where the next begins,
  // so the four make one round of the block.
  for (int32_t i = 0; i < 4; i++) {
    const int32_t side = (start + i) & 3;
    auto take = [&](int32_t x, int32_t y) {
      if (!PlotIsFree(plot, x, y)) return false;
      plot.farx = x;
      plot.fary = y;
      plot.doorside = side;
      return true;
    };
    switch (side) {
      case 0:
        for (int32_t y = b.y0 + h; y <= b.y1 - 1; y++)
          if (take(b.x1 - 1, y)) return true;
        break;
      case 1:
        for (int32_t x = b.x1 - 1; x >= b.x0 + w; x--)
          if (take(x, b.y1 - 1)) return true;
        break;
      case 2:
        for (int32_t y = b.y1 - 1; y >= b.y0 + h; y--)
          if (take(b.x0 + w, y)) return true;
        break;
      default:
        for (int32_t x = b.x0 + w; x <= b.x1 - 1; x++)
          if (take(x, b.y0 + h)) return true;
        break;
    }
  }
  return false;
}

bool FitInBlock(HousePlot& plot, int32_t block, int32_t team) {
  if (!BlockOk(block)) return false;
  const HBlk& b = HBlkList[block];
  return b.pFirstHouse ? FitAlongEdges(plot, b) : FitEmptyBlock(plot, b, team);
}

// Grows the plot one cell in direction d (0 +x, 1 +y, 2 -x, 3 -y); undone
// when the larger plot is not free.
bool Grow(HousePlot& plot, int32_t d) {
  const HousePlot was = plot;
  // The far corner is the anchor: growing towards + moves it along with the size, growing towards
  // - leaves it and only the near edge moves out.
  switch (d) {
    case 0: plot.farx++; plot.sizex++; break;
    case 1: plot.fary++; plot.sizey++; break;
    case 2: plot.sizex++; break;
    default: plot.sizey++; break;
  }
  if (PlotIsFree(plot, plot.farx, plot.fary)) return true;
  plot = was;
  return false;
}

// The 6 x 6 cells beside the plot in direction d are all open to building.
bool RoomBeside(const HousePlot& plot, int32_t d) {
  int32_t x0, y0;
  switch (d) {
    case 0: x0 = plot.farx + 1; y0 = plot.fary - 5; break;
    case 1: x0 = plot.farx - 5; y0 = plot.fary + 1; break;
    case 2: x0 = plot.farx - plot.sizex - 6; y0 = plot.fary - 5; break;
    default: x0 = plot.farx - 5; y0 = plot.fary - plot.sizey - 6; break;
  }
  for (int32_t y = y0; y < y0 + 6; y++)
    for (int32_t x = x0; x < x0 + 6; x++) {
      const uint8_t c = ColdAt(x, y);
      if (!(c & COLD_CLAIMED) || (c & COLD_LAID)) return false;
    }
  return true;
}

// Splits the spare cells, leaning up by one where there is room: extent 8 and foot 4 give 5 / 2 =
// 2, raised to 3; extent 7 gives 2 and stays.
int32_t Margin(int32_t extent, int32_t foot) {
  int32_t m = (extent + 1 - foot) / 2;
  if (m < extent - foot - 1) m++;
  return m;
}

// Takes in the ground the plot would leave too small for another house.
void Enlarge(HousePlot& plot, const HBlk& b) {
  // DirA is the way FitAlongEdges walks on that side; DirB leads from the door side into the
  // block.
  static constexpr int32_t DirA[4] = {1, 2, 3, 0}, DirB[4] = {2, 3, 0, 1};
  const int32_t side = plot.doorside & 3;
  // An open square ahead is left for another house; otherwise up to 5 cells are added, stopping at
  // the first that fails.
  if (!RoomBeside(plot, DirA[side]))
    for (int32_t i = 0; i < 5 && Grow(plot, DirA[side]); i++) {
    }
  const bool alongX = side == 0 || side == 2;
  const int32_t inner = alongX ? b.x1 - b.x0 - 1 : b.y1 - b.y0 - 1;
  const int32_t used = alongX ? plot.sizex + 1 : plot.sizey + 1;
  // With 9 inner cells and 6 used, 3 are left behind the plot; that is under 7, so it grows
  // inwards.
  if (inner - used < 7)
    for (int32_t i = 0; i < 6 && Grow(plot, DirB[side]); i++) {
    }
  plot.cornerdx = Margin(plot.sizex, plot.footw);
  plot.cornerdy = Margin(plot.sizey, plot.footh);
}

// The first block the team owns that has no house yet.
int32_t FirstEmptyOwnBlock(int32_t team) {
  for (int32_t i = 0; i < HBlkCount; i++)
    if (HBlkList[i].Owner == team && !HBlkList[i].pFirstHouse) return i;
  return -1;
}

}  // namespace

bool PlotIsFree(const HousePlot& plot, int32_t x, int32_t y) {
  if (!Cold || plot.sizex < 0 || plot.sizey < 0) return false;
  // Two opposite corners on the map put the whole rectangle on it, which the direct Cold index
  // below relies on.
  if (!OnMap(x, y) || !OnMap(x - plot.sizex, y - plot.sizey)) return false;
  for (int32_t cy = y - plot.sizey; cy <= y; cy++)
    for (int32_t cx = x - plot.sizex; cx <= x; cx++) {
      const uint8_t c = Cold[cy * MapWidth + cx];
      if (!(c & COLD_CLAIMED) || (c & COLD_LAID)) return false;
    }
  return true;
}

int32_t FindBuildSite(int32_t team, int32_t block, HousePlot& plot) {
  constexpr int32_t Tries = 100;
  if (!HBlkList || HBlkCount <= 0) return -1;
  int32_t s = 8;
  int32_t cur = block;
  for (int32_t tries = 0; tries < Tries;) {
    // The last try gives up wandering and turns to the team's own empty block.
    if (tries == Tries - 1) {
      cur = FirstEmptyOwnBlock(team);
      if (cur < 0) return -1;
      const HBlk& b = HBlkList[cur];
      const HouseKind* k = plot.kind >= 0 && plot.kind < HouseKindCount ? &HouseKinds[plot.kind] : nullptr;
      // Only an extent that does not fit is cut back, to SizePlot's sum without its random extra.
      if (k && plot.sizex + 1 > b.x1 - b.x0 - 1) plot.sizex = k->footw + k->marginx + 3;
      if (k && plot.sizey + 1 > b.y1 - b.y0 - 1) plot.sizey = k->footh + k->marginy + 3;
    }
    if (FitInBlock(plot, cur, team)) {
      Enlarge(plot, HBlkList[cur]);
      return cur;
    }
    tries++;
    // Another block near this one: every pick counts, so a map with one
    // block cannot hold the search.
    int32_t cx = MapWidth / 2, cy = MapHeight / 2;
    if (BlockOk(cur)) {
      cx = (HBlkList[cur].x0 + HBlkList[cur].x1) / 2;
      cy = (HBlkList[cur].y0 + HBlkList[cur].y1) / 2;
    }
    int32_t next = -1;
    while (tries < Tries - 1) {
      const int32_t x = cx + Draw(s + 1) - s / 2, y = cy + Draw(s + 1) - s / 2;
      const int32_t nb = FindHBlk(x, y);
      if (nb >= 0 && nb != cur) {
        const int32_t owner = HBlkList[nb].Owner;
        // Unowned and own blocks are taken at once, another team's only on a draw of 91 to 99.
        if (owner < 0 || owner == team || Draw(100) > 90) {
          next = nb;
          break;
        }
      }
      s++;
      tries++;
    }
    s++;
    // Without a pick tries has reached 99, so the last try replaces cur anyway.
    if (next >= 0) cur = next;
  }
  return -1;
}

int32_t AIClaimHBlk(int32_t team) {
  if (!HBlkList || HBlkCount <= 0 || team < 0 || team >= TeamCount) return -1;
  const TeamData& t = TeamRecords[team];
  int32_t cur = t.HQ ? t.HQ->hblk : t.HQBlock;
  for (int32_t step = 0; step < 20; step++) {
    if (!BlockOk(cur)) return -1;
    const HBlk& b = HBlkList[cur];
    const int32_t r = Draw(4);
    int32_t own = -1, any = -1;
    for (int32_t i = 0; i < 4; i++) {
      const int32_t n = b.Neighbour[(r + i) & 3];
      if (!BlockOk(n)) continue;
      HBlk& nb = HBlkList[n];
      if (nb.Owner < 0) {
        ClaimHBlk(n, team, fSettingUp ? 0 : 1);
        if (!nb.pFirstHouse) {
          nb.State = 1;
          nb.VergePos = 0;
        }
        return n;
      }
      if (own < 0 && nb.Owner == team) own = n;
      if (any < 0) any = n;
    }
    // Own ground is preferred for the next step; with no valid neighbour cur becomes -1 and
    // BlockOk ends the walk.
    cur = own >= 0 ? own : any;
  }
  return -1;
}
