/*
 * Keeps the active button lists of the mouse pointer, turns mouse polls into input codes, and
 * draws buttons, boxes and bevels into the work screen. A list is an array closed by a record with
 * pointerSprite 0, whose nextList leads to the next list, so lookups and redraws walk one chain
 * from the pointer's head. A list has to be added before its buttons can be found by code, and
 * adding it also works out the live rectangles from the anchors. CheckMouse remembers a left press
 * in LeftPressedBtn and later has PressButton settle the new state and the code to return.
 */
#include "ui/buttons.h"

#include <cstring>

#include "game/game_state.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "media/printers.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/file_thread.h"
#include "ui/game_events.h"
#include "ui/hover_hints.h"
#include "ui/input_codes.h"
#include "ui/mouse_pointer.h"
#include "ui/ui_state.h"

int32_t fLeftHeld;
BUTTON* LeftPressedBtn;
int32_t QueuedCode;
int32_t LastInputTime;

namespace {

constexpr int32_t PauseButton = 526;  // the pause button, also the MainPause command

// With no pointer there is no chain, and each walk that starts here ends at once.
BUTTON* ChainHead() { return MousePointer ? MousePointer.load()->buttons : nullptr; }

// The end record of the list that starts at b.
BUTTON* EndOf(BUTTON* b) {
  while (b->pointerSprite) b++;
  // Only this record may be read through nextList; in the others the same storage holds
  // pointerShape.
  return b;
}

void PlaceButton(BUTTON* b) {
  int32_t ox = 0, oy = 0, ow = 0, oh = 0;
  switch (b->anchor) {
    case AnchorPanel:
    case AnchorPanelSized: ox = PanelX, oy = PanelY, ow = PanelW, oh = PanelH; break;
    case AnchorView:
    case AnchorViewSized: ox = MapViewX, oy = MapViewY, ow = MapViewW, oh = MapViewH; break;
    default: break;
  }
  // For the sized anchors tw and th are added to the area's size: a panel 200 wide with tw -20
  // gives 180. The stored rectangle is never changed, so placing a button again is harmless.
  const bool sized = b->anchor == AnchorPanelSized || b->anchor == AnchorViewSized;
  b->x = ox + b->tx;
  b->y = oy + b->ty;
  b->w = sized ? ow + b->tw : b->tw;
  b->h = sized ? oh + b->th : b->th;
}

// Compares only the first record of each list, so a pointer into the middle of a list is not
// found.
bool InChain(const BUTTON* list) {
  for (BUTTON* l = ChainHead(); l; l = EndOf(l)->nextList)
    if (l == list) return true;
  return false;
}

// Every other active button that is on and shares a radio bit with b goes off.
void RadioOff(BUTTON* b) {
  if (!b->radioMask) return;
  for (BUTTON* o = FirstActiveButton(); o; o = NextButton(o)) {
    // Buttons that are already off are skipped, which spares them a needless redraw.
    if (o == b || !o->on || !(o->radioMask & b->radioMask)) continue;
    o->on = 0;
    DrawButton(o);
  }
}

uint16_t* Pixel(int32_t x, int32_t y) {
  // Returns null outside the screen, which is how the pixel shading clips at the edges.
  if (!WorkScreen || x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return nullptr;
  return WorkScreen + y * ScreenWidth + x;
}

// Lightens the left column and the bottom row, darkens the top row and the right column.
void BevelRing(int32_t x, int32_t y, int32_t w, int32_t h) {
  // The loops share out the corners so that, from 2 by 2 pixels up, no pixel is shaded twice;
  // shading builds on the pixel's present value, so a second pass would show.
  for (int32_t j = 0; j < h; j++) LightenPixel(x, y + j);
  for (int32_t i = 1; i < w; i++) LightenPixel(x + i, y + h - 1);
  for (int32_t i = 1; i < w; i++) DarkenPixel(x + i, y);
  for (int32_t j = 1; j < h - 1; j++) DarkenPixel(x + w - 1, y + j);
}

}  // namespace

BUTTON* FirstActiveButton() {
  for (BUTTON* l = ChainHead(); l; l = EndOf(l)->nextList)
    if (l->pointerSprite) return l;  // an empty list holds only its end record
  return nullptr;
}

BUTTON* NextButton(BUTTON* b) {
  if (!b) return nullptr;
  // b must be a real button and not an end record, because the record after it is read.
  BUTTON* n = b + 1;
  if (n->pointerSprite) return n;
  for (BUTTON* l = n->nextList; l; l = EndOf(l)->nextList)
    if (l->pointerSprite) return l;  // an empty list holds only its end record
  return nullptr;
}

void AddButtonList(BUTTON* list) {
  if (!list || !MousePointer || InChain(list)) return;  // a list twice would make a cycle
  // The old head is saved in the new list's end record before the head changes; the other way
  // round the rest of the chain would be lost. Being first, the new list wins when two buttons
  // share a code.
  EndOf(list)->nextList = MousePointer.load()->buttons;
  MousePointer.load()->buttons = list;
  for (BUTTON* l = list; l; l = EndOf(l)->nextList)
    for (BUTTON* b = l; b->pointerSprite; b++) PlaceButton(b);
}

void PlaceActiveButtons() {
  for (BUTTON* l = ChainHead(); l; l = EndOf(l)->nextList)
    for (BUTTON* b = l; b->pointerSprite; b++) PlaceButton(b);
}

void InitButtonList(BUTTON* list) {
  if (!list) return;
  for (BUTTON* b = list; b->pointerSprite; b++) {
    if (b->pointerSprite > 0) b->pointerShape = PointerShapeOf(b->pointerSprite);
    // The button with a press still pending keeps its pressed look when its list is set up again
    // while the mouse is down.
    if (b != LeftPressedBtn) b->held = 0;
    b->on = 0;
  }
  // Does nothing for a list already in the chain, so setting one up again resets its states but
  // does not place it.
  AddButtonList(list);
}

void RemoveButtonList(BUTTON* list) {
  if (!list || !MousePointer) return;
  // The head has no end record before it to relink, so it is handled apart.
  if (MousePointer.load()->buttons == list) {
    MousePointer.load()->buttons = EndOf(list)->nextList;
    return;
  }
  for (BUTTON* l = MousePointer.load()->buttons; l; l = EndOf(l)->nextList) {
    BUTTON* end = EndOf(l);
    if (end->nextList == list) {
      end->nextList = EndOf(list)->nextList;
      return;
    }
  }
}

void ClearButtonLists() {
  if (MousePointer) {
    MousePointer.load()->buttons = nullptr;
    // The hovered button belongs to one of the dropped lists, so it is forgotten along with them.
    MousePointer.load()->hovered = nullptr;
    MousePointer.load()->hoveredCode = 0;
  }
  LeftPressedBtn = nullptr;
}

BUTTON* FindMessageFrom(int32_t code, BUTTON* b) {
  for (; b; b = NextButton(b))
    if (b->code == code) return b;
  return nullptr;
}

BUTTON* FindMessage(int32_t code) { return FindMessageFrom(code, FirstActiveButton()); }

int32_t PressButton(BUTTON* b) {
  b->held = 0;
  if (!b->on) {
    // The radio group goes off even when this button has no BF_TOGGLE and so stays off itself.
    RadioOff(b);
    if (b->flags & BF_TOGGLE) b->on = 1;
    DrawButton(b);
    return b->code + InFired;
  }
  // A button that is on and stays on reports 0; one without the flag goes off and reports
  // InToggledOff.
  if (b->flags & BF_STAYSON) {
    DrawButton(b);
    return 0;
  }
  b->on = 0;
  DrawButton(b);
  return b->code + InToggledOff;
}

void SetButtonState(BUTTON* b, int32_t on) {
  if (!b) return;
  b->on = on ? 1 : 0;
  if (on) RadioOff(b);
  DrawButton(b);
}

// The mask strips the event bits, so a full input code can be passed as it came from CheckMouse.
void SetButtonStateById(uint32_t code, int32_t on) { SetButtonState(FindMessage(int32_t(code & InCodeMask)), on); }

void ShowButton(int32_t code, int32_t flag) {
  if (BUTTON* b = FindMessage(code & InCodeMask)) b->enabled = b->visible = flag ? 1 : 0;
}

void EnableButton(int32_t code, int32_t flag) {
  if (BUTTON* b = FindMessage(code & InCodeMask)) b->enabled = flag ? 1 : 0;
}

void SetSliderPos(BUTTON* b, int32_t v) {
  if (!b) return;
  // Widened before the sign change, so even the lowest 32-bit value does not overflow.
  int64_t value = -int64_t(v);
  if (v >= 1) {
    const int32_t span = b->tw - 18;
    // Inverse of the knob position in DrawButton. With tw 118 and max 50, an offset of 54 gives
    // (54 - 4) * 50 / 100 = 25; offsets 1 to 3 come out negative and are clamped to 0.
    value = span > 0 ? (int64_t(v) - 4) * b->max / span : 0;
  }
  if (value > b->max) value = b->max;
  if (value < 0) value = 0;
  b->value = int32_t(value);
  DrawButton(b);
}

void DrawButton(BUTTON* b) {
  if (!b || !b->visible) return;
  if (b == HighlightedButton) HighlightedButton = nullptr;
  REGN* face = nullptr;
  // The four state pictures follow each other: normal, held, on, on and held. A face of 40 that is
  // on and held draws 43. Faces with BF_NOSTATES or BF_SLIDER are not drawn here.
  if (b->face && !(b->flags & (BF_NOSTATES | BF_SLIDER)))
    face = PrintFrame(int32_t(b->face + (b->on ? 2 : 0) + (b->held ? 1 : 0)), b->x, b->y);
  if (b->caption) {
    if (b->flags & BF_SLIDER) {
      const int32_t at = b->max ? ((b->tw - 18) * b->value) / b->max : 0;
      PrintFrame(int32_t(b->caption + (b->held ? 1 : 0)), b->x + 4 + at, b->y);
    } else if (b->held) {
      // A held button's caption moves 2 pixels left and 2 down, to look pushed in.
      PrintFrame(int32_t(b->caption), b->x - 2, b->y + 2);
    } else {
      PrintFrame(int32_t(b->caption), b->x, b->y);
    }
  }
  if (face) AddUpdateRect(face->x, face->y, face->w, face->h);
}

void RedrawButtons() {
  constexpr int32_t StripX = 247, StripY = 491, StripW = 312, StripH = 50;
  // The strip goes back first, so that the buttons are drawn on top of it.
  if (fGamePanel && StatusIconSave && WorkScreen) {
    for (int32_t j = 0; j < StripH; j++)
      std::memcpy(WorkScreen + (StripY + j) * ScreenWidth + StripX, StatusIconSave + j * StripW * 2, StripW * 2);
    AddUpdateRect(StripX, StripY, StripW, StripH);
  }
  for (BUTTON* b = FirstActiveButton(); b; b = NextButton(b))
    if (b->visible) DrawButton(b);
  HighlightedButton = nullptr;
}

int32_t CheckMouse(int32_t key) {
  if (FileLoadDepth > 0) FatalError("Interrupts for Mouse during CheckMouse()", 0);
  MousePointerObject* p = MousePointer;
  if (p) MouseUpdate(p);
  // A nonzero key is returned as it is; the pointer has been updated, but no button event is read
  // in that poll.
  int32_t result = key;
  if (!key && p && p->status) {
    BUTTON* h = p->hovered;
    if (p->animatedFrame && (fGamePaused || !PointerRefusing())) {
      // The busy pointer (not the shake of a refusal): presses are swallowed, except on the
      // pause button of a paused game.
      uint32_t n = MouseGetButton(p, 0)->count;
      if (!n) n = MouseGetButton(p, 1)->count;
      if (n && fGamePaused && h && h->code == PauseButton) result = LeftClickCode(PauseButton);
    } else if (QueuedCode && GameWindowMode != 2) {
      // Waits while the busy pointer shows or GameWindowMode is 2, and is handed out once.
      result = QueuedCode;
      QueuedCode = 0;
    } else if (LeftPressedBtn && LeftPressedBtn != h) {
      BUTTON* left = LeftPressedBtn;
      LeftPressedBtn = nullptr;
      HintDelay = 20;
      // Moving off a pressed button fires it at once, without waiting for the release. If its code
      // no longer leads to it in the chain, it only loses its held state.
      if (FindMessage(left->code) == left) result = PressButton(left) + InLeftPress;
      else left->held = 0;
    } else if (MouseGetButton(p, 0)->count) {
      fLeftHeld = 1;
      HintDelay = 20;
      if (h) {
        // The press is only noted here; the on state changes when the button fires, on release or
        // when the pointer leaves it.
        LeftPressedBtn = h;
        h->held = 1;
        DrawButton(h);
        result = LeftPressCode(h->code);
      } else {
        result = LeftPressCode(InNoButton);
      }
    } else if (MouseGetButton(p, 1)->count) {
      result = RightPressCode(h ? h->code : InNoButton);
    } else if (MouseGetButton2(p, 0)->count) {
      fLeftHeld = 0;
      if (LeftPressedBtn) {
        BUTTON* b = LeftPressedBtn;
        LeftPressedBtn = nullptr;
        HintDelay = 20;
        result = PressButton(b) + InLeftPress;
      }
    } else {
      // Takes the right button's release and drops it, as right clicks act on the press.
      MouseGetButton2(p, 1);
    }
  }
  if (result) LastInputTime = InternalClock;
  return result;
}

// ---- Drawing primitives ----

void FillWords(uint16_t* address, uint16_t value, int32_t n) {
  for (int32_t i = 0; i < n; i++) address[i] = value;
}

void DrawBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
  if (w <= 0 || h <= 0) return;
  FillPixelRegn(x, y, w, 1, colour);
  FillPixelRegn(x, y + h - 1, w, 1, colour);
  // The sides leave out the rows already drawn at the top and bottom, so a box of height 2 or less
  // needs none.
  if (h > 2) {
    FillPixelRegn(x, y + 1, 1, h - 2, colour);
    FillPixelRegn(x + w - 1, y + 1, 1, h - 2, colour);
  }
}

void DrawThickBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
  if (w < 2 || h < 2) return;
  for (int32_t row : {y, y + 1, y + h - 2, y + h - 1}) FillPixelRegn(x, row, w, 1, colour);
  for (int32_t col : {x, x + 1, x + w - 2, x + w - 1}) FillPixelRegn(col, y + 1, 1, h - 1, colour);
}

void DrawButtonBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t fill) {
  AddUpdateRect(x, y, w, h);
  DrawBox(x, y, w, h, 16);
  DrawThickBox(x + 1, y + 1, w - 2, h - 2, 22);
  // The frames take 3 pixels on each side, so a width of 7 leaves a fill 1 pixel wide.
  if (w > 6 && h > 6) FillPixelRegn(x + 3, y + 3, w - 6, h - 6, fill);
}

void DarkenPixel(int32_t x, int32_t y) {
  if (uint16_t* p = Pixel(x, y)) {
    uint32_t v = *p;
    // The mask clears the bit that the shift would push into the neighbouring channel. Two
    // halvings take a channel from 20 to 10 to 5.
    v = (v & HalveMask) >> 1;
    v = (v & HalveMask) >> 1;
    *p = uint16_t(v);
  }
}

void LightenPixel(int32_t x, int32_t y) {
  uint16_t* p = Pixel(x, y);
  if (!p) return;
  const uint32_t v = *p, half = (v & HalveMask) >> 1;
  uint32_t out = 0;
  for (uint32_t m : {RedMask, GreenMask, BlueMask}) {
    // Worked out channel by channel in 32 bits, so a carry shows as a value above the mask. In a
    // 5-bit channel 20 becomes 30, while 24 would reach 36 and is held at 31.
    uint32_t c = (v & m) + (half & m);
    out |= c > m ? m : c;
  }
  *p = uint16_t(out);
}

void DrawBevelBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t fill) {
  if (w <= 0 || h <= 0) return;
  // The saved background goes back first, so drawing the box again does not shade the rings twice.
  // Other negative fills restore it too, but draw no inside.
  if (fill != -1000) RestoreRect(x, y, w, h);
  BevelRing(x, y, w, h);
  BevelRing(x + 1, y + 1, w - 2, h - 2);
  if (fill >= 0) {
    DrawBox(x + 2, y + 2, w - 4, h - 4, 0);
    if (w > 6 && h > 6) FillPixelRegn(x + 3, y + 3, w - 6, h - 6, fill);
  }
}

void DrawBevelPanel(int32_t x, int32_t y, int32_t w, int32_t h) {
  BevelRing(x, y, w, h);
  BevelRing(x + 1, y + 1, w - 2, h - 2);
  if (w - 4 >= 1 && h - 4 >= 1) {
    DrawBox(x + 2, y + 2, w - 4, h - 4, 0);
    // Darkens what is on the work screen now and restores nothing, so a caller that draws the
    // panel every frame must put the background back first.
    DarkenRect(x + 2, y + 2, w - 4, h - 4);
  }
}
