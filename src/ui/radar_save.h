// The save of the view-panel area of the control panel, row by row.
#pragma once
#include <cstdint>

// Copies n rows from row `row` of the 140-pixel area at (652, 454) into its save buffer.
void SaveRadarArea(int32_t row, int32_t n);
// Copies n saved rows from row `row` back into the work screen.
void RestoreRadarArea(int32_t row, int32_t n);
