// The map cursor: the picture at the pointer that tells what a click would do,
// the object it marks, and the plot or object outline the player is placing.
// Everything here is display state of this computer.
#pragma once
#include <cstdint>

#include "world/house_plot.h"

struct HOUSE;

extern int32_t PointerMapX, PointerMapY;  // map units under the pointer, clamped to the map
extern HOUSE* HoverHouse;                 // the house under the pointer, or null
// The player's own placement: the house kind or product being placed, the
// fitted plot, and in teamslot/tenantclass the last drag position (x, y).
extern HousePlot PlayerPlot;

// The cursor tiles: brush 1 tiles 0..3 and 5..8 the plot's outline by door
// direction (refused, accepted), 4 refused, 9 an accepted footprint; brush 0
// tile 0 an accepted object outline.
constexpr int32_t CursorTileBrush = 1, CursorObjectBrush = 0;
constexpr int32_t CursorRefused = 4, CursorOutlineOk = 5, CursorFootprintOk = 9;

// Fits the player's plot for cell (x, y): 1 when it fits (also in placed).
int32_t CursorFitHouse(int32_t x, int32_t y, int32_t dragging);
// Draws the plot's footprint and outline (restore 0) or the map's own tiles there (restore 1).
void CursorDrawFootprint(int32_t restore);
// Fits and draws the estate agent's plot at the pointer now, as the next game step would.
void FitPlotAtPointer();
// Whether the product in PlayerPlot.kind may be placed at cell (x, y): 1 yes (also in placed);
// the cell becomes the plot's far corner, where the factory screen sends the gadget.
int32_t CursorFitObject(int32_t x, int32_t y);
// Draws the object's outline (restore 0) or the map's own tiles there (restore 1).
void CursorDrawOutline(int32_t restore);
