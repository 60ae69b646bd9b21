/*
 * Projects map cells to pixels, x as (cx - cy) * 16 and y as (cx + cy) * 8, and tests them against
 * the view's origin projected the same way; a hit sets fRedrawMap to 1, which also overrides a
 * pending scroll-only request.
 */
#include "media/map_origin.h"

#include "media/work_screen.h"
#include "world/house.h"

int32_t Xorigin, Yorigin;
int32_t fRedrawMap;

namespace {

// The view's screen origin in the map's own screen terms.
inline int32_t ViewOriginX() { return (Xorigin - Yorigin) * 16; }
inline int32_t ViewOriginY() { return ((Xorigin + Yorigin) * 16) >> 1; }

}  // namespace

void RedrawIfHouseOnScreen(const HOUSE* house) {
  if (!house) return;
  const int32_t cx = house->farx, cy = house->fary, ex = house->sizex, ey = house->sizey;
  const int32_t vx = ViewOriginX(), vy = ViewOriginY();
  // The house extends back from its far corner: farx = fary = 10 with sizes 2 gives left -32,
  // right 48, top 128 and bottom 176.
  const int32_t left = (cx - ex - cy) * 16, right = (cx + 1 - (cy - ey)) * 16;
  const int32_t top = ((cx - ex + cy - ey) * 16) >> 1, bottom = ((cx + cy + 2) * 16) >> 1;
  if (left <= vx + MapViewW && right >= vx && top <= vy + MapViewH + 16 && bottom >= vy) fRedrawMap = 1;
}

void RedrawIfTileOnScreen(int32_t cx, int32_t cy) {
  const int32_t vx = ViewOriginX(), vy = ViewOriginY();
  const int32_t px = (cx - cy) * 16, py = ((cx + cy) * 16) >> 1;
  if (vx <= px && px <= vx + MapViewW + 64 && vy <= py && py <= vy + MapViewH + 64) fRedrawMap = 1;
}

void RedrawIfRectOnScreen(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t vx = ViewOriginX(), vy = ViewOriginY();
  if ((x0 - y1) * 16 < vx + MapViewW + 64 && (x1 - y0) * 16 >= vx && ((x0 + y0) * 16) >> 1 < vy + MapViewH + 64 &&
      ((x1 + y1) * 16) >> 1 >= vy)
    fRedrawMap = 1;
}
