/*
 * Copies rows of a square of the work screen into AnimWindowSave and back, both ways through one
 * clipping helper, so a restore puts back just the rows that a save with the same arguments
 * stored.
 */
#include "ui/radar_save.h"

#include <cstring>

#include "media/work_screen.h"

namespace {
constexpr int32_t RadarAreaX = 652, RadarAreaY = 454, RadarAreaSide = 140;

// The rows of the area that lie in it; false when none does.
bool RadarRows(int32_t& row, int32_t& n) {
  // Row -5 with 20 rows becomes row 0 with 15.
  if (row < 0) n += row, row = 0;
  if (row + n > RadarAreaSide) n = RadarAreaSide - row;
  return n > 0 && AnimWindowSave && WorkScreen;
}
}  // namespace

void SaveRadarArea(int32_t row, int32_t n) {
  if (!RadarRows(row, n)) return;
  for (int32_t j = row; j < row + n; j++)
    std::memcpy(AnimWindowSave + j * 280, WorkScreen + (RadarAreaY + j) * ScreenWidth + RadarAreaX, 280);
}

void RestoreRadarArea(int32_t row, int32_t n) {
  if (!RadarRows(row, n)) return;
  for (int32_t j = row; j < row + n; j++)
    std::memcpy(WorkScreen + (RadarAreaY + j) * ScreenWidth + RadarAreaX, AnimWindowSave + j * 280, 280);
}

