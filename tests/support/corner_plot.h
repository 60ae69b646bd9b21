// The estate agent's standard plot, for the tests and the test programs that
// place houses as a player does.
#pragma once
#include <cstdint>

#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/house_plot.h"

// The estate agent's plot of a standard-sized house of the kind in the block's far corner.
inline HousePlot CornerPlot(int32_t kind, int32_t block) {
  const HouseKind& k = HouseKinds[kind];
  const HBlk& b = HBlkList[block];
  HousePlot p{};
  p.kind = kind;
  p.placed = 1;
  p.sizex = k.footw + k.marginx + 3;
  p.sizey = k.footh + k.marginy + 3;
  p.farx = b.x1 - 1;
  p.fary = b.y1 - 1;
  p.cornerdx = 2;
  p.cornerdy = 2;
  p.footw = k.footw;
  p.footh = k.footh;
  p.doorside = 0;
  return p;
}
