// Where a new site of a house kind goes: the plot it asks for, and the free
// block nearest a team's headquarters that takes it.
#pragma once
#include <cstdint>

#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/house_plot.h"
#include "world/team_data.h"

// The plot, not yet placed: the kind's footprint and margins with a cell to
// spare, the house two cells in.

inline HousePlot SitePlot(int32_t kind) {
  const HouseKind& k = HouseKinds[kind];
  HousePlot plot{};
  plot.kind = kind;
  plot.placed = plot.second = 1;
  plot.sizex = k.footw + k.marginx + 3;
  plot.sizey = k.footh + k.marginy + 3;
  plot.cornerdx = plot.cornerdy = 2;
  plot.footw = k.footw;
  plot.footh = k.footh;
  return plot;
}

// The nearest free block to the team's headquarters that takes the plot, or -1.
inline int32_t FreeBlockFor(int32_t kind, int32_t team) {
  const HOUSE* hq = TeamRecords[team].HQ;
  if (!hq) return -1;
  const HouseKind& k = HouseKinds[kind];
  int32_t best = -1;
  int64_t bestD = 0;
  for (int32_t b = 0; b < HBlkCount; b++) {
    const HBlk& blk = HBlkList[b];
    if (blk.pFirstHouse || blk.Owner >= 0) continue;
    if (blk.x1 - blk.x0 - 1 < k.footw + k.marginx + 5 || blk.y1 - blk.y0 - 1 < k.footh + k.marginy + 5) continue;
    const int64_t dx = blk.x1 - hq->farx, dy = blk.y1 - hq->fary, d = dx * dx + dy * dy;
    if (best < 0 || d < bestD) best = b, bestD = d;
  }
  return best;
}
