/*
 * Moves the view over the map, converts between screen, map and radar positions, and keeps the
 * short-lived markers and animations. Xorigin and Yorigin are the shared state: scrolling, gliding
 * and centring change them and ask for a redraw, which ScrollMap carries out at its end.
 * CentreMapOn jumps and cancels a pending glide, while KeepScrollOrigin turns a jump into a glide
 * that later ScrollMap calls work off. The view is diagonal: one cell along x lies 16 pixels right
 * and 8 down, one along y 16 left and 8 down.
 */
#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "media/flic.h"
#include "media/printers.h"
#include "media/sprite_numbers.h"
#include "media/map_render.h"
#include "media/sprite_banks.h"
#include "net/lockstep.h"
#include "platform/errors.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "ui/buttons.h"
#include "ui/screen_furniture.h"
#include "ui/screen_state.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/radar.h"
#include "ui/select_box.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/chain_walks.h"

uint32_t PointerButtonCode;
int32_t ScrollOffsetX, ScrollOffsetY;

MapAnimSlot MapAnim[MapAnimSlots];
MapMarker AlertMarker;
int32_t fAlertFlash;
RecentEvent RecentEvents[4];
int32_t fEventFlash, EventFlashPos, EventIcon;

int32_t RadarScaleX, RadarScaleY, RadarScaleX16, RadarScaleY16;
int32_t RadarMinX, RadarMaxX, RadarMaxY;
int32_t RadarOffsetX, RadarOffsetY;

namespace {

inline bool IsScrollCode(uint32_t code) { return code >= ScrollTopLeft && code <= ScrollLeft; }

// One step of a pending glide: the origin moves one cell, the pending value one towards 0.
inline void GlideOne(int32_t& origin, int32_t& pending) {
  if (pending > 0) {
    origin++;
    pending--;
  } else if (pending < 0) {
    origin--;
    pending++;
  }
}

}  // namespace

uint32_t EdgeScrollCode(uint32_t f) {
  switch (f) {
    case EdgeLeft: return ScrollLeft;
    case EdgeRight: return ScrollRight;
    case EdgeTop: return ScrollUp;
    case EdgeTop | EdgeLeft: return ScrollTopLeft;
    case EdgeTop | EdgeRight: return ScrollTopRight;
    case EdgeBottom: return ScrollDown;
    case EdgeBottom | EdgeLeft: return ScrollBottomLeft;
    case EdgeBottom | EdgeRight: return ScrollBottomRight;
    default: return 0;
  }
}

void ScrollMapStep(uint32_t code) {
  // The view's middle cell is (Xorigin + a + b, Yorigin - a + b), and the limits below apply to
  // that cell, not to the origin. For a view of 640 by 480, a is 10 and b is 15, so Xorigin can go
  // down to -21, where the middle cell is at 4.
  const int32_t a = ViewW / 64, b = ViewH / 32;
  const bool band = DragMode == 1;
  for (int32_t i = 0; i < ScrollSpeed; i++) {
    // Straight directions move both axes: left takes x down and y up, shifting the picture 32
    // pixels sideways. Each axis has its own limit, so at a border the view can slide along one
    // axis alone.
    if ((code == ScrollTopLeft || code == ScrollUp || code == ScrollLeft) && Xorigin + a + b - 1 >= 4) {
      if (!band) {
        Xorigin--;
      } else if (DragStartX <= ViewW - 16 && DragStartY <= ViewH - 8) {
        // The drag's start moves with the picture to stay on the same map point; a step that would
        // push it out of the view is not taken.
        DragStartX += 16, DragStartY += 8;
        Xorigin--;
      }
    }
    if ((code == ScrollRight || code == ScrollBottomRight || code == ScrollDown) && Xorigin + a + b + 1 <= MapWidth) {
      if (!band) {
        Xorigin++;
      } else if (DragStartX >= 16 && DragStartY >= 8) {
        DragStartX -= 16, DragStartY -= 8;
        Xorigin++;
      }
    }
    if ((code == ScrollUp || code == ScrollTopRight || code == ScrollRight) && Yorigin - a + b - 1 >= 4) {
      if (!band) {
        Yorigin--;
      } else if (DragStartX >= 16 && DragStartY <= ViewH - 8) {
        DragStartX -= 16, DragStartY += 8;
        Yorigin--;
      }
    }
    if ((code == ScrollDown || code == ScrollBottomLeft || code == ScrollLeft) && Yorigin - a + b + 1 <= MapHeight) {
      if (!band) {
        Yorigin++;
      } else if (DragStartX <= ViewW - 16 && DragStartY >= 8) {
        DragStartX += 16, DragStartY -= 8;
        Yorigin++;
      }
    }
  }
  RequestScrollRedraw();
}

void ScrollMap(uint32_t code) {
  WhereText = "In ScrollMap";
  if (IsScrollCode(code) && (fLeftHeld || fAutoScroll)) {
    ScrollPendingX = ScrollPendingY = 0;
    ScrollMapStep(code);
  } else {
    if (DragMode == 1 && MousePointer) {
      uint32_t f = MousePointer.load()->edgeFlags;
      // One cell on both axes shifts the start by up to 32 pixels across or 16 down, so an edge is
      // ignored when the start lies too near the opposite side.
      if (DragStartX < 32) f &= ~EdgeRight;
      if (DragStartY < 16) f &= ~EdgeBottom;
      if (DragStartX >= ViewW - 32) f &= ~EdgeLeft;
      if (DragStartY >= ViewH - 16) f &= ~EdgeTop;
      if (const uint32_t c = f ? EdgeScrollCode(f) : 0) ScrollMapStep(c);
      MousePointer.load()->edgeFlags = 0;
    }
    if ((ScrollPendingX || ScrollPendingY) && !ModeChanged) {
      // The axes count down independently: with 5 and 2 pending and a ScrollSpeed of 2, one call
      // leaves 3 and 0, and the rest runs along x alone.
      for (int32_t i = 0; i < ScrollSpeed; i++) {
        GlideOne(Xorigin, ScrollPendingX);
        GlideOne(Yorigin, ScrollPendingY);
      }
      RequestScrollRedraw();
    }
  }
  if (fRedrawMap) DrawScreen(ViewX, ViewY, ViewW, ViewH);
}

int32_t ScreenToMap(int32_t dx, int32_t dy, int32_t* x, int32_t* y) {
  int32_t offx = 0, offy = 0, code = 0;
  if (MousePointer) {
    offx = MousePointer.load()->offsetX;
    offy = MousePointer.load()->offsetY;
    code = MousePointer.load()->hoveredCode;
  }
  const int32_t ox = offx + dx, oy = offy + dy + 8;
  // Inverts the diagonal projection, with 16 map units to a cell. For ox 64 and oy 32, mx is 32 +
  // 32 = 64 units past the origin, four cells, and my is 32 - 32 = 0.
  int32_t mx = ox / 2 + oy + Xorigin * 16;
  int32_t my = oy - ox / 2 + Yorigin * 16;
  const int32_t xmax = MapWidth * 16 - 1, ymax = MapHeight * 16 - 1;
  // The upper limit comes first: without a map xmax is -1, and the later test against 0 still
  // gives 0.
  mx = mx > xmax ? xmax : mx;
  my = my > ymax ? ymax : my;
  *x = mx < 0 ? 0 : mx;
  *y = my < 0 ? 0 : my;
  return code;
}

void RedrawGameScreen() {
  // The view is saved and put back around the panel animation, so nothing StartFlic draws there
  // stays.
  SaveRect(ViewX, ViewY, ViewW, ViewH);
  // A film in the view panel goes on from the picture it shows, so the
  // frame's picture must not cover it.
  const std::vector<uint16_t> film = ViewPanelFilmPicture();
  if (StatusAnimation) StartFlic(StatusAnimation, 0, 0, 0, 49, nullptr);
  PutBackViewPanelPicture(film);
  RestoreRect(ViewX, ViewY, ViewW, ViewH);
  CashShownDirty = 1;
  fAlertFlash = fEventFlash = 1;
  fTaskIcons = 1;
  const TeamData* t = TeamRecords && MyTeam >= 0 && MyTeam <= 4 ? &TeamRecords[MyTeam] : nullptr;
  const int32_t tasks = t ? t->CouncilTaskCount : 0;
  for (int32_t i = 0; i < 3; i++) EnableButton(718 + i, i < tasks);
  LastStatusText = nullptr;
}

int32_t CentreMapOn(int32_t cx, int32_t cy, int32_t mode) {
  cx = cx < 0 ? 0 : cx > MapWidth ? MapWidth : cx;
  cy = cy < 0 ? 0 : cy > MapHeight ? MapHeight : cy;
  // An unusable mode falls back to CurrMode, and if that is out of range too, the present view
  // width is used.
  if (mode < 0 || mode >= ModeCount) mode = CurrMode;
  const int32_t w = mode >= 0 && mode < ModeCount ? ScreenWidth - ModeTable[mode].PanelWidth : ViewW;
  const int32_t a = w / 64, b = ViewH / 32;
  // Solves the middle-cell formula for the origin: cell (50, 40) with a 10 and b 15 gives 25 and
  // 35. Raising Yorigin to 2 afterwards can leave the cell off centre.
  Xorigin = cx - a - b;
  Yorigin = cy + a - b;
  if (Yorigin < 2) Yorigin = 2;
  ScrollPendingX = ScrollPendingY = 0;
  fRedrawMap = 1;
  return Xorigin;
}

void CentreOnHouse(HOUSE* house) {
  if (!house) return;
  int32_t x, y;
  SetHouseCoords(house, &x, &y);
  CentreMapOn(x, y, -1);
}

void HBlkCentre(int32_t n, int32_t* cx, int32_t* cy) {
  *cx = *cy = 0;
  if (!HBlkList || n < 0 || n >= HBlkCount) return;
  const HBlk& b = HBlkList[n];
  *cx = (b.x0 + b.x1) / 2;
  *cy = (b.y0 + b.y1) / 2;
}

void CentreOnHBlk(int32_t n) {
  // Checked here too, because HBlkCentre answers a bad number with cell (0, 0) and the view would
  // jump there.
  if (!HBlkList || n < 0 || n >= HBlkCount) return;
  int32_t x, y;
  HBlkCentre(n, &x, &y);
  CentreMapOn(x, y, -1);
}

// Lets the view jump, takes the distance, then puts the old origin back. The pending values must
// be set after the jump, since centring clears them. Without a house the distance is 0, which
// stops a running glide.
void KeepScrollOrigin(HOUSE* house) {
  const int32_t x = Xorigin, y = Yorigin;
  if (house) CentreOnHouse(house);
  ScrollPendingX = Xorigin - x;
  ScrollPendingY = Yorigin - y;
  Xorigin = x;
  Yorigin = y;
}

void KeepWiderViewOnMap() {
  if (MapWidth <= 0 || MapHeight <= 0) return;
  // With MapWidth 100, a 12 and b 15, an Xorigin of 75 puts the middle at 102 and is pulled back
  // to 73.
  const int32_t a = ViewW / 64, b = ViewH / 32;
  // Widening moves the middle cell by +x and -y only.
  if (Xorigin + a + b > MapWidth) Xorigin = MapWidth - a - b, fRedrawMap = 1;
  if (Yorigin - a + b < 4) Yorigin = 4 + a - b, fRedrawMap = 1;
}

// The first number must match the count of sprite ids after it. AddMapAnim keeps a pointer into
// the list, so a list must outlive its slot.
const int32_t MapAnimCompleted[] = {6, spr::FxSprite(spr::FxSelect, 0), spr::FxSprite(spr::FxSelect, 1), spr::FxSprite(spr::FxSelect, 0),
                                    spr::FxSprite(spr::FxSelect, 1), spr::FxSprite(spr::FxSelect, 0), spr::FxSprite(spr::FxSelect, 1)};
const int32_t MapAnimBurning[] = {8, spr::FxSprite(spr::FxFire, 0), spr::FxSprite(spr::FxFire, 1), spr::FxSprite(spr::FxFire, 2), spr::FxSprite(spr::FxFire, 3),
                                  spr::FxSprite(spr::FxFire, 0), spr::FxSprite(spr::FxFire, 1), spr::FxSprite(spr::FxFire, 2), spr::FxSprite(spr::FxFire, 3)};
const int32_t MapAnimDestroyed[] = {8, spr::FxSprite(spr::FxExplosion, 0), spr::FxSprite(spr::FxExplosion, 1), spr::FxSprite(spr::FxExplosion, 2),
                                    spr::FxSprite(spr::FxExplosion, 3), spr::FxSprite(spr::FxExplosion, 4), spr::FxSprite(spr::FxExplosion, 5),
                                    spr::FxSprite(spr::FxExplosion, 6), spr::FxSprite(spr::FxExplosion, 7)};

// A frame lasts two steps of SyncCount, so 8 frames free their slot after 16. When no slot is
// free, AddMapAnim drops the new animation.
bool MapAnimFree(const MapAnimSlot& a) { return !a.list || ((SyncCount - a.start) >> 1) >= a.frames; }

void AddMapAnim(const int32_t* list, int32_t x, int32_t y, int32_t team) {
  if (!list) return;
  for (MapAnimSlot& a : MapAnim) {
    if (!MapAnimFree(a)) continue;
    a = {SyncCount, list[0], list + 1, x, y, team};
    return;
  }
}

void FlashMapMarker(int32_t x, int32_t y, int32_t type) {
  AlertMarker = {LoopCounter, x, y, type, type == 2 ? 56 : 0};
  fAlertFlash = 1;
}

void AddRecentEvent(HOUSE* house) {
  for (RecentEvent& e : RecentEvents) {
    if (e.time == LoopCounter) continue;
    int32_t x = 0, y = 0;
    if (house) SetHouseCoords(house, &x, &y);
    e = {LoopCounter, x, y};
    break;
  }
  fEventFlash = 1;
  EventIcon = 4;
  EventFlashPos = 0;
}

void CalcMapLimits(int32_t zoom) {
  if (zoom == 0) zoom = 256;
  // The whole map's size in screen pixels. Zoom 256 scales it to about 140 radar pixels: for 100
  // by 100 cells ex is 3200, RadarScaleX is 256 * 35840 / 3200 = 2867, and 3200 * 2867 / 65536 is
  // just under 140.
  const int64_t ex = int64_t(MapWidth + MapHeight) * 16, ey = int64_t(MapWidth + MapHeight) * 8;
  if (ex <= 0) return;  // no map
  RadarScaleX = int32_t(zoom * int64_t(35840) / ex);
  RadarScaleY = int32_t(zoom * int64_t(35840) / ey);
  RadarScaleX16 = int32_t(zoom * int64_t(573440) / ex);
  RadarScaleY16 = int32_t(zoom * int64_t(573440) / ey);
  // Radar x has its 0 between the map's left and right corners: the 100 by 100 map spans -70 to
  // 69, as the shift rounds down.
  RadarMinX = int32_t((int64_t(RadarScaleX) * (1 - 16 * MapHeight)) >> 16);
  RadarMaxX = int32_t((int64_t(RadarScaleX) * (16 * MapWidth - 1)) >> 16);
  RadarMaxY = int32_t((int64_t(RadarScaleY) * ((MapWidth + MapHeight) * 16 - 2)) >> 17);
  RadarOffsetX = RadarMinX;
  RadarOffsetY = 0;
  const int32_t left = int16_t((int64_t(RadarScaleX16) * (Xorigin - Yorigin)) >> 16);
  const int32_t top = int32_t((int64_t(RadarScaleY16) * (Xorigin + Yorigin)) >> 17);
  const int32_t right = left + int32_t((int64_t(ViewW) * RadarScaleX) >> 16);
  const int32_t bottom = top + int32_t((int64_t(ViewH) * RadarScaleY) >> 16);
  // The offset moves only when the view's far edge lies more than 140 past it, and then just far
  // enough to bring that edge in.
  if (right - 140 > RadarOffsetX) RadarOffsetX = right - 140;
  if (bottom - 140 > RadarOffsetY) RadarOffsetY = bottom - 140;
}

void ResetMapUi() {
  CurrObject = 0;
  CurrHouse = nullptr;
  CurrFunction = 0;
  const TeamData* t = TeamRecords && MyTeam >= 0 && MyTeam <= 4 ? &TeamRecords[MyTeam] : nullptr;
  const HOUSE* hq = t ? t->HQ.get() : nullptr;
  CurrHBlk = hq ? hq->hblk : 0;
  VPmode = 0;
  ViewedHouse = nullptr;
  VPObject = nullptr;
}

void ResetMapAnims() {
  // An empty slot has a null list, which MapAnimFree takes as free.
  for (MapAnimSlot& a : MapAnim) a = MapAnimSlot{};
}

void ClearRecentEvents() {
  for (RecentEvent& e : RecentEvents) e = RecentEvent{};
  fEventFlash = 0;
  EventFlashPos = 0;
}
