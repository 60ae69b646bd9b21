// The plot a new site of a house kind asks for, not yet placed: the kind's
// footprint and margins with a cell to spare, the house two cells in.
#pragma once
#include <cstdint>

#include "world/house_kinds.h"
#include "world/house_plot.h"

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
