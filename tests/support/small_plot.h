// A small house put down on a hand-made map, for the tests of what stands on
// and around one house.
#pragma once
#include <cstdint>

#include "world/house.h"
#include "world/house_plot.h"
#include "world/houses.h"

// A house of the kind and team: a 3 x 3 footprint two cells in from the far
// corner (farx, fary) of a 6 x 6 plot, door side 1; finished when complete.
inline HOUSE* MakeSmallHouse(int32_t kind, int32_t team, int32_t farx, int32_t fary, bool complete) {
  HousePlot p{};
  p.kind = kind;
  p.placed = 1;
  p.second = 1;
  p.doorside = 1;
  p.footw = p.footh = 3;
  p.farx = farx;
  p.fary = fary;
  p.cornerdx = 2;
  p.cornerdy = 2;
  p.sizex = 6;
  p.sizey = 6;
  HOUSE* h = CreateHouse(&p, -1, team);
  if (complete) CompleteHouse(h);
  return h;
}
