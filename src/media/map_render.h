// The map view renderer: ground tiles, overlay items and houses drawn into the
// background buffer and the depth map, and single cells redrawn in place.
#pragma once
#include <cstdint>

// One row of a tile diamond: 4-pixel groups, then the byte step to the row's
// first pixel from the pixel after the previous row (from the anchor for the
// first row) in a buffer of pitch 1664, of pitch 1600 and in the depth map.
struct TileRow {
  int32_t groups;
  int32_t step1664, step1600, step832;
};
// Plain, flipped, mirrored, both; 15 rows and an end row of count 0 each.
extern const TileRow (&TileShapeTable)[4][16];

// A tile's pixels; the bits of a map value: tile number, mirrored, flipped.
constexpr int32_t TileBytes = 256;
constexpr uint16_t TileNumberMask = 0x1FFF;
constexpr uint16_t TileMirror = 0x2000;
constexpr uint16_t TileFlip = 0x4000;

extern uint16_t* TileColours;           // colour table of the next tile print
extern int32_t ViewScrnX, ViewScrnY;    // the view origin's screen position in map pixels
extern int32_t fAltHouseView;           // houses and items with their alternative pictures
// fAltHouseView under the name the frame path uses.
inline int32_t& fAltFrames = fAltHouseView;

// Renders the map view rectangle into the background buffer and the depth map
// and copies it to the work screen.
void DrawScreen(int32_t x, int32_t y, int32_t w, int32_t h);
// Renders that moved the picture already drawn instead of drawing it whole.
extern uint32_t MovedRenders;
// The background buffer and the depth map no longer hold the view last drawn:
// the next render draws it whole. Whatever writes them outside the renderer calls it.
void ForgetDrawnView();
// Redraws one cell's ground tile in the work screen; with save also into the
// background buffer; with marker also its estate marker in the estate agent.
void RedrawMapCell(uint16_t tile, int32_t cx, int32_t cy, int32_t save, int32_t marker);
// A tile into the background buffer, anchored at (x, y): unclipped, no depth.
void DrawTile(int32_t x, int32_t y, uint16_t tile);
// A tile into PrintTarget, anchored at (x, y), where the depth map lies below
// (PrintDepth >> 2) * 2; shadowed depth bytes take the half-bright companion.
void DrawTileDepth(int32_t x, int32_t y, uint16_t tile);
// TileColours for a cell from its ControlMap value.
void SetTileColours(int32_t cx, int32_t cy);
