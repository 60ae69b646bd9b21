// The map view's origin and its redraw requests: which map cells the view
// shows, and the flag that has the view drawn again from the map.
#pragma once
#include <cstdint>

struct HOUSE;

extern int32_t Xorigin, Yorigin;  // map cells at the view's top-left corner
extern int32_t fRedrawMap;        // the view is drawn again from the map this frame
// fRedrawMap when only the origin moved since the view was last drawn: the
// picture already drawn may be moved and only what the move exposed drawn.
constexpr int32_t RedrawScrolled = 2;
// Asks for a redraw after a move of the origin; an earlier request for a full one stands.
inline void RequestScrollRedraw() {
  if (!fRedrawMap) fRedrawMap = RedrawScrolled;
}

// Redraw requests: a house, a cell or a rectangle of cells when the view shows it.
void RedrawIfHouseOnScreen(const HOUSE* house);
void RedrawIfTileOnScreen(int32_t cx, int32_t cy);
void RedrawIfRectOnScreen(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
