// Small houses put down on hand-made maps, for the tests of what stands on
// and around one house: each a 3 x 3 footprint with its door on side 1.
#pragma once
#include <cstdint>

#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_plot.h"
#include "world/houses.h"

// A 7 x 7 plot with its far corner at (farx, fary) and the house three cells
// in from it: for the defaults, plot x 5..12 by y 7..14, house cell (10, 11).
inline HousePlot MiddlePlot(int32_t kind = HK_DINER1, int32_t farx = 12, int32_t fary = 14) {
  HousePlot p{};
  p.kind = kind;
  p.placed = 1;
  p.second = 1;
  p.doorside = 1;
  p.footw = p.footh = 3;
  p.farx = farx;
  p.fary = fary;
  p.cornerdx = 2;
  p.cornerdy = 3;
  p.sizex = 7;
  p.sizey = 7;
  return p;
}

// A house of the kind and team on a 6 x 6 plot with its far corner at
// (farx, fary), the house two cells in from it; finished when complete.
inline HOUSE* MakeSmallHouse(int32_t kind, int32_t team, int32_t farx, int32_t fary, bool complete) {
  HousePlot p = MiddlePlot(kind, farx, fary);
  p.cornerdy = 2;
  p.sizex = p.sizey = 6;
  HOUSE* h = CreateHouse(&p, -1, team);
  if (complete) CompleteHouse(h);
  return h;
}
