/*
 * Draws the mouse pointer in software, straight onto the primary surface. MouseUpdate polls the
 * input, clamps the position and, when hideCount is 0, calls MouseDraw, which finds the button
 * beneath, picks a shape, restores the old pixels and draws anew. The saved rectangle, savedSource
 * and the saveUnder buffer describe the last drawing and are shared by the drawing and restoring
 * functions. DrawMousePointer and RestoreUnderMousePointer apply that same record to the work
 * screen, so they belong together as a pair around the presenting of a frame.
 */
#include "ui/mouse_pointer.h"

#include <cstring>
#include <new>

#include "media/colour_tables.h"
#include "media/display.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "platform/exit_routines.h"
#include "platform/memory.h"
#include "platform/window_proc.h"
#include "ui/buttons.h"
#include "ui/map_view.h"

std::atomic<MousePointerObject*> MousePointer{nullptr};
const uint16_t* PointerColourTable;
PointerClipRect PointerClip{0, 0, ScreenWidth, ScreenHeight};

namespace {

constexpr size_t SaveUnderBytes = PointerMaxWidth * PointerMaxHeight * 2;  // 12288

// The cross-hair: outline colour 16, inside 17, hot spot in the middle.
struct __attribute__((packed)) CrossHair {
  PointerShape head;
  uint8_t px[15 * 16];
};
constexpr CrossHair BuildCrossHair() {
  // Offsets of -7 put pixel (7, 7), where the centre lines cross, on the pointer position. The
  // bars are three pixels thick, from 6 to 8.
  CrossHair c{{-7, -7, 15, 16}, {}};
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 15; x++) {
      const bool bar = (x >= 6 && x <= 8) || (y >= 6 && y <= 8);
      const bool inner = x == 7 || y == 7;
      c.px[y * 15 + x] = inner ? 17 : bar ? 16 : 0;
    }
  return c;
}
constexpr CrossHair CrossHairShape = BuildCrossHair();

// A table set in PointerColourTable wins over the palette slot. With neither, the result is null
// and DrawInto saves the pixels but paints nothing.
const uint16_t* Colours() {
  if (PointerColourTable) return PointerColourTable;
  return ColourTables ? ColourTable(MiceSlot) : nullptr;
}

bool Ready(const MousePointerObject* p) { return p && p->status != 0; }

bool Contains(const BUTTON* b, int32_t x, int32_t y) {
  return x >= b->x && y >= b->y && x < b->x + b->w && y < b->y + b->h;
}

// The hovered button, and the shape it asks for (null: its own choice none).
const PointerShape* FindHovered(MousePointerObject* p) {
  p->hoveredCode = 0;
  p->hovered = nullptr;
  for (BUTTON* b = FirstActiveButton(); b; b = NextButton(b)) {
    // The first enabled button in chain order wins where several overlap.
    if (!b->enabled || !Contains(b, p->x, p->y)) continue;
    p->hovered = b;
    p->hoveredCode = b->code;
    p->offsetX = p->x - b->x;
    p->offsetY = p->y - b->y;
    return b->pointerSprite > 0 ? b->pointerShape : nullptr;
  }
  return nullptr;
}

// The image rectangle of the shape at the position, clipped, with its first source byte.
struct Placed {
  int32_t x, y, w, h, stride;
  const uint8_t* source;
};
Placed Place(const MousePointerObject* p, const PointerShape* s) {
  Placed r{p->x + s->xoff, p->y + s->yoff, s->width, s->height, s->width, ShapePixels(s)};
  if (r.x < PointerClip.x0) {
    // Clipping on the left or top also moves the source. At x = 3 with xoff = -7 the image starts
    // at -4, so 4 source bytes are skipped and a width of 15 becomes 11.
    r.source += PointerClip.x0 - r.x;
    r.w -= PointerClip.x0 - r.x;
    r.x = PointerClip.x0;
  }
  if (r.y < PointerClip.y0) {
    r.source += (PointerClip.y0 - r.y) * r.stride;
    r.h -= PointerClip.y0 - r.y;
    r.y = PointerClip.y0;
  }
  if (r.x + r.w > PointerClip.x1) r.w = PointerClip.x1 - r.x;
  if (r.y + r.h > PointerClip.y1) r.h = PointerClip.y1 - r.y;
  // A shape wholly outside the clip gives a negative size, which would turn huge in the unsigned
  // savedWidth and savedHeight.
  if (r.w < 0) r.w = 0;
  if (r.h < 0) r.h = 0;
  return r;
}

// Saves the target's pixels under the recorded rectangle and draws the shape there.
void DrawInto(MousePointerObject* p, uint16_t* target, int32_t pitchPixels) {
  // The rectangle is taken from the record in p, so savedX, savedWidth and the rest must be set
  // before this runs. Rows in saveUnder lie savedWidth apart, and RestoreInto relies on the same
  // width.
  const uint16_t* colours = Colours();
  for (uint32_t j = 0; j < p->savedHeight; j++) {
    uint16_t* row = target + (p->savedY + int32_t(j)) * pitchPixels + p->savedX;
    const uint8_t* src = p->savedSource + j * p->shapeStride;
    uint16_t* save = p->saveUnder + j * p->savedWidth;
    for (uint32_t i = 0; i < p->savedWidth; i++) {
      save[i] = row[i];
      if (src[i] && colours) row[i] = colours[src[i]];
    }
  }
}

void RestoreInto(const MousePointerObject* p, uint16_t* target, int32_t pitchPixels) {
  for (uint32_t j = 0; j < p->savedHeight; j++)
    std::memcpy(target + (p->savedY + int32_t(j)) * pitchPixels + p->savedX, p->saveUnder + j * p->savedWidth,
                p->savedWidth * 2);
}

// Runs f on the locked primary surface (locking it unless the frame path holds
// it already); false when there is none.
template <class F>
bool OnPrimary(F f) {
  if (!lpDDSPrimary) return false;
  const bool own = !LockedSurface;
  if (own) LockPrimarySurface();
  // Locking can fail, in which case f does not run.
  if (!LockedSurface) return false;
  f(LockedSurface, LockedPitchPixels);
  if (own) UnlockPrimarySurface();
  return true;
}

// Holds the position inside the limits; a side the pointer is held at sets its edge flag.
void Clamp(MousePointerObject* p) {
  // Touching a limit is enough to set the flag, and flags are added here but not cleared.
  if (p->x <= p->xMin) p->x = p->xMin, p->edgeFlags |= EdgeLeft;
  if (p->x >= p->xMax) p->x = p->xMax, p->edgeFlags |= EdgeRight;
  if (p->y <= p->yMin) p->y = p->yMin, p->edgeFlags |= EdgeTop;
  if (p->y >= p->yMax) p->y = p->yMax, p->edgeFlags |= EdgeBottom;
}

}  // namespace

const PointerShape* const DefaultPointerShape = &CrossHairShape.head;

// If the save-under buffer cannot be had, the object is still returned, with status 0, and the
// functions that test Ready do nothing with it.
MousePointerObject* MousePointerInit() {
  auto* p = new (std::nothrow) MousePointerObject{};
  if (!p) return nullptr;
  p->saveUnder = static_cast<uint16_t*>(MemAlloc(SaveUnderBytes, "mouse save-under buffer"));
  if (p->saveUnder) MouseReset(p);
  return p;
}

int32_t MousePointerStatus(const MousePointerObject* p) { return p ? p->status : 0; }

void MousePointerDelete(MousePointerObject* p) {
  if (!p) return;
  // Hidden first, so the pixels under the pointer go back while the buffer still exists.
  if (p->status && p->hideCount == 0) MouseHide(p);
  if (p->saveUnder) MemFree(p->saveUnder, SaveUnderBytes);
  delete p;
}

void MouseReset(MousePointerObject* p) {
  p->buttonState = p->count = 0;
  p->x = p->y = 0;
  p->xRatio = p->yRatio = 1;
  // Starts at one hide, so the hide and show inside MouseSetShape below go to 2 and back to 1
  // without drawing.
  p->hideCount = 1;
  p->pendingShow = 0;
  p->savedX = p->savedY = 0;
  p->savedSource = nullptr;
  // Set before the calls below, which return at once unless the status is nonzero.
  p->status = -1;
  if (!p->saveUnder) {
    p->status = 0;
    return;
  }
  MouseSetShape(p, DefaultPointerShape);
  p->shapeOverride = nullptr;
  p->animatedFrame = nullptr;
  PointerClip = {0, 0, ScreenWidth, ScreenHeight};
  MouseSetLimits(p, 0, 0, ScreenWidth - 1, ScreenHeight - 1);
}

void MouseSetPos(MousePointerObject* p, int32_t x, int32_t y) {
  if (!Ready(p)) return;
  p->x = x;
  p->y = y;
  // Clamped here as well as in MouseUpdate, so the asked position sets its edge flags before the
  // mouse's own position replaces it.
  Clamp(p);
  MouseUpdate(p);
}

void MouseUpdate(MousePointerObject* p) {
  if (!Ready(p) || !IsMainThread()) return;
  PollMessages();
  p->x = MouseX / p->xRatio;
  p->y = MouseY / p->yRatio;
  Clamp(p);
  p->buttonState = uint32_t(MouseButtons.load());
  if (p->hideCount == 0) MouseDraw(p);
}

namespace {
MousePointerObject* ReadButton(MousePointerObject* p, int32_t b, std::atomic<uint8_t>* counts) {
  if (!Ready(p) || b < 0 || b > 1) {
    if (p) p->count = 0;
    return p;
  }
  PollMessages();
  // Keeps just the asked button's bit, so buttonState no longer tells about the other button.
  p->buttonState = uint32_t(MouseButtons.load()) & (1u << b);
  // Read and cleared in one atomic step, so a click arriving in between is not lost.
  p->count = counts[b].exchange(0);
  return p;
}
}  // namespace

MousePointerObject* MouseGetButton(MousePointerObject* p, int32_t b) { return ReadButton(p, b, ButtonPressCount); }
MousePointerObject* MouseGetButton2(MousePointerObject* p, int32_t b) {
  return ReadButton(p, b, ButtonReleaseCount);
}

void MouseSetLimits(MousePointerObject* p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!Ready(p)) return;
  p->xMin = x0, p->yMin = y0, p->xMax = x1, p->yMax = y1;
  p->rawLimits[0] = x0 * p->xRatio, p->rawLimits[1] = y0 * p->yRatio;
  p->rawLimits[2] = x1 * p->xRatio, p->rawLimits[3] = y1 * p->yRatio;
  // Brings the position inside the new limits at once.
  MouseUpdate(p);
}

// Calls pair with MouseHide; a surplus show is ignored.
void MouseShow(MousePointerObject* p) {
  if (!Ready(p) || p->hideCount <= 0) return;
  p->pendingShow = 0;
  MouseUpdate(p);
  // Drawn while the count is still 1: MouseUpdate does not draw then, and MouseDraw leaves out the
  // restore, as nothing is on the screen.
  if (p->hideCount == 1) MouseDraw(p);
  p->hideCount--;
}

void MouseHide(MousePointerObject* p) {
  if (!Ready(p)) return;
  p->pendingShow = 0;
  // Just the first of nested hides has pixels to put back.
  if (p->hideCount == 0) MouseRestore(p);
  p->hideCount++;
}

void MouseDraw(MousePointerObject* p) {
  if (!Ready(p)) return;
  const PointerShape* s = p->shape;
  // Later choices override earlier ones: the normal shape, the hovered button's, shapeOverride,
  // then animatedFrame.
  if (const PointerShape* own = FindHovered(p)) s = own;
  if (p->shapeOverride) s = p->shapeOverride;
  if (const PointerShape* a = p->animatedFrame) s = a;
  PointerButtonCode = uint32_t(p->hoveredCode);
  if (!s || !lpDDSPrimary) return;
  const Placed r = Place(p, s);
  // The same source byte and rectangle mean the same image in the same place, so the surface is
  // left alone.
  if (p->savedSource && r.source == p->savedSource && r.x == p->savedX && r.y == p->savedY &&
      uint32_t(r.w) == p->savedWidth && uint32_t(r.h) == p->savedHeight)
    return;  // nothing changed
  OnPrimary([&](uint16_t* surface, int32_t pitch) {
    // The old pixels go back before the record is overwritten, since RestoreInto needs the old
    // rectangle.
    if (p->hideCount == 0 && p->savedSource) RestoreInto(p, surface, pitch);
    p->savedX = r.x, p->savedY = r.y, p->savedSource = r.source;
    p->savedWidth = uint32_t(r.w), p->savedHeight = uint32_t(r.h), p->shapeStride = uint32_t(r.stride);
    if (r.w > 0 && r.h > 0) DrawInto(p, surface, pitch);
  });
}

void MouseRestore(MousePointerObject* p) {
  if (!Ready(p)) return;
  OnPrimary([&](uint16_t* surface, int32_t pitch) {
    if (p->savedSource) RestoreInto(p, surface, pitch);
  });
  // Without a recorded drawing the next MouseDraw cannot take the unchanged shortcut and paints
  // again.
  p->savedSource = nullptr;
}

void MouseSetShape(MousePointerObject* p, const PointerShape* s) {
  // The size limit is that of the save-under buffer, which DrawInto fills without a check of its
  // own.
  if (!Ready(p) || !s || s->width > PointerMaxWidth || s->height > PointerMaxHeight || s == p->shape) return;
  // Hiding and showing around the change restores the old image's pixels before the new shape is
  // drawn.
  MouseHide(p);
  p->shape = s;
  MouseShow(p);
}

void MouseSetShape(MousePointerObject* p, const SpriteHeader* s) {
  MouseSetShape(p, reinterpret_cast<const PointerShape*>(s));
}

const PointerShape* PointerShapeOf(int32_t id) {
  const PointerShape* s = reinterpret_cast<const PointerShape*>(SpriteOf(id));
  // A sprite too large for the save-under buffer gives null as well.
  return s && s->width <= PointerMaxWidth && s->height <= PointerMaxHeight ? s : nullptr;
}

void ShowLoadedPointer() {
  MouseSetShape(MousePointer, GetSprite(spr::PointerSprite));
  MouseShow(MousePointer);
}

void SetPointerPicture(int32_t id) {
  // A null result lets MouseDraw fall back to the other shapes.
  if (MousePointerObject* p = MousePointer) p->animatedFrame = id ? PointerShapeOf(id) : nullptr;
}

void DrawMousePointer() {
  MousePointerObject* p = MousePointer;
  if (!Ready(p) || p->hideCount != 0 || !p->savedSource || !WorkScreen) return;
  // Refills saveUnder with the work screen's pixels at the recorded place, which
  // RestoreUnderMousePointer then puts back.
  DrawInto(p, WorkScreen, ScreenWidth);
}

void RestoreUnderMousePointer() {
  MousePointerObject* p = MousePointer;
  if (!Ready(p) || p->hideCount != 0 || !p->savedSource || !WorkScreen) return;
  RestoreInto(p, WorkScreen, ScreenWidth);
}
