// The men's headgear colours, shared by their figures on the map and their
// faces on the panels, so that a face wears what its man wears.
#pragma once

struct HeadgearRgb {
  int r, g, b;
};

constexpr HeadgearRgb WorkerHardHat{240, 240, 240};  // white
constexpr HeadgearRgb FixerCap{200, 40, 40};         // red
constexpr HeadgearRgb GangsterHat{16, 16, 16};       // black, with a band in team colours
