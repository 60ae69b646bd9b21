// The plot descriptor from which a house is made.
#pragma once
#include <cstddef>
#include <cstdint>

struct HousePlot {
  int32_t kind;
  int32_t placed;    // 1 for a real plot; 0 asks only for the kind's base price
  int32_t second;    // 1
  int32_t doorside;  // 0 +x, 1 +y, 2 -x, 3 -y
  int32_t fitphase, fitblock;  // interactive placement
  int32_t footw, footh;        // footprint to lay with the plain ground tile; 0 lays none
  int32_t farx, fary;          // plot corner with the greatest x and y
  int32_t cornerdx, cornerdy;  // the house cell is at (farx - cornerdx, fary - cornerdy)
  int32_t sizex, sizey;        // width - 1, height - 1
  int32_t teamslot;            // pre-placed houses: owner's team slot
  int32_t tenantclass;         // pre-placed houses: tenant class
};
static_assert(sizeof(HousePlot) == 64);
static_assert(offsetof(HousePlot, farx) == 32 && offsetof(HousePlot, tenantclass) == 60);

// The plot being worked on: the one placement, the computer teams and the
// mission set-up fill before a house is made.
extern HousePlot BuildPlot;
