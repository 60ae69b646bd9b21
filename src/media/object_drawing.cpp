/*
 * Draws the object list over the map view once per frame and reports which screen areas changed.
 * PrintNME sets the printing state and runs DrawOppnPass twice; each pass prints the pictures of
 * its objects, lets DrawOppnOverlay add a number or text, and keeps the resulting rectangle in
 * pRegion. The next frame reads that rectangle as the old position, so ClearOppnRegions must drop
 * these pointers when the restore list is emptied. Counters that belong to this view alone live in
 * arrays by slot, outside the object records.
 */
#include "media/object_drawing.h"

#include <cstddef>
#include <cstring>

#include "media/colour_tables.h"
#include "media/fonts.h"
#include "media/map_origin.h"
#include "media/map_render.h"
#include "media/printers.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "platform/errors.h"
#include "platform/window_proc.h"
#include "sim/char_types.h"
#include "sim/scheduler.h"
#include "world/chain_walks.h"
#include "world/house.h"
#include "world/oppn.h"
#include "world/pools.h"

namespace {

// A number over an object: font 2, colour 144; printed only when its box lies
// inside the clip rectangle.
void PrintCount(int32_t n, int32_t cx, int32_t top, int32_t back) {
  CurrFont = &Fonts[2];
  TextColour = 144;
  TextBack = back;
  const char* text = IntToStr(n);
  if (back == TextBackNone) {
    const int32_t w = TextWidth(text, 0);
    const int32_t left = cx - w / 2;
    if (top < ClipTop || top + CurrFont->lineHeight >= ClipBottom || left < ClipLeft || left + w > ClipRight) return;
  } else {
    // With a background the test uses a fixed box, 6 pixels to either side and 8 high, not the
    // measured text.
    if (cx < ClipLeft + 6 || cx >= ClipRight - 6 || top < ClipTop || top + 8 >= ClipBottom) return;
  }
  TextY = top;
  PrintCentred(text, cx);
}

// The text a text object holds from its id field on, cut at the record's end.
void ObjectText(const OPPN* p, char* out, size_t size) {
  const auto* from = reinterpret_cast<const char*>(p) + offsetof(OPPN, id);
  // The text may fill the record without a terminator, so the search is bounded by the record's
  // end and by the output size less one byte for the closing zero.
  size_t room = sizeof(OPPN) - offsetof(OPPN, id);
  if (room > size - 1) room = size - 1;
  size_t n = strnlen(from, room);
  std::memcpy(out, from, n);
  out[n] = 0;
}

// What this computer's view keeps per object slot, apart from the shared
// record: the frames the inside count is still drawn for (1 the first, 2 the
// second, 0 none) and the aggressor count at the last Ctrl reset, with the
// id of the object it was taken from.
uint8_t InsideCountFrame[OppnSlots];
struct AggressorReset {
  decltype(OPPN::id) id;
  int32_t count;
};
AggressorReset AggressorsAtReset[OppnSlots];

uint32_t SlotOf(const OPPN* p) {
  // An object outside the pool gives OppnSlots, one past the last index, which callers must test
  // before using the arrays.
  return OppnArea && p >= OppnArea->Slot && p < OppnArea->Slot + OppnSlots ? OppnIndex(p) : OppnSlots;
}

}  // namespace

void ShowInsideCount(const OPPN* k) {
  const uint32_t slot = SlotOf(k);
  if (slot < OppnSlots) InsideCountFrame[slot] = 1;
}

REGN* DrawOppnOverlay(OPPN* p, int32_t x, int32_t y, REGN* rect) {
  const uint32_t slot = SlotOf(p);
  switch (p->specialaction) {
    case 1:
    case 2: {
      if (slot >= OppnSlots || !InsideCountFrame[slot]) break;
      const HOUSE* site = p->currSite;
      if (rect && p->htk && p->oppntype >= ctWorker && p->oppntype <= ctCousin && site) {
        const int32_t n = site->InsideCount[p->oppntype];
        if (n >= 2) PrintCount(n, x + (n > 9 ? 4 : 2), y - 10, 0);
      }
      // The state advances even when nothing was printed. ShowInsideCount sets 1, the first draw
      // makes it 2 and the second 0, but a paused or halted game holds it at 2 so the number stays
      // visible.
      if (InsideCountFrame[slot] == 1)
        InsideCountFrame[slot] = 2;
      else if (!fGamePaused && !fGameHalted)
        InsideCountFrame[slot] = 0;
      break;
    }
    case 3:
      if (rect) PrintCount(p->taskcount, x - 1, y - 3, TextBackNone);
      break;
    case 4: {
      if (slot >= OppnSlots) break;
      AggressorReset& reset = AggressorsAtReset[slot];
      // A slot can be reused, so a count stored under another id is ignored. With 5 stored and 7
      // aggressors now, 2 is shown; Ctrl stores 7 after printing, so the next draw starts from 0.
      const int32_t since = reset.id == p->id ? reset.count : 0;
      if (rect) PrintCount(p->numaggressors - since, x + 1, y - 11, 0);
      if (fCtrlKey) reset = {p->id, p->numaggressors};
      break;
    }
    case 5: {
      // The font number comes with the object (and saved games): a bad one prints nothing.
      if (x >= 1 && x < ScreenWidth && y >= 1 && y < ScreenHeight && p->tool >= 0 && p->tool < 7) {
        char text[sizeof(OPPN)];
        ObjectText(p, text, sizeof text);
        CurrFont = &Fonts[p->tool];
        TextColour = p->teamno;
        TextBack = TextBackNone;
        SetTextPosn(x, fDoubleByteText ? y - 5 : y);
        PrintString(text);
      }
      // Without a picture there is no rectangle yet, so the text's block, cut to the clip
      // rectangle, becomes the object's region; an empty block adds none.
      if (!rect) {
        int32_t left = x < ClipLeft ? ClipLeft : x, top = y < ClipTop ? ClipTop : y;
        int32_t right = x + p->blkxpos, bottom = y + p->blkypos;
        if (right > ClipRight) right = ClipRight;
        if (bottom > ClipBottom) bottom = ClipBottom;
        if (right > left && bottom > top) return AddRestoreRect(left, top, right - left, bottom - top);
      }
      break;
    }
    default:
      break;
  }
  return rect;
}

void DrawOppnPass(uint32_t pass) {
  for (OPPN* p = FirstObject(); p; p = NextObject(p)) {
    // The next record's drawing fields are fetched while this one draws.
    if (const OPPN* n = NextObject(p)) {
      __builtin_prefetch(&n->flags);
      __builtin_prefetch(&n->xadjust);
      __builtin_prefetch(&n->pRegion);
    }
    // Both bits must match: an object with 0x2000000 set is drawn by neither of PrintNME's passes
    // and keeps its pRegion.
    if ((p->flags & 0x3000000) != pass) continue;
    // This rectangle is read again after the new picture is printed, so it must stay intact until
    // then.
    const REGN* old = p->pRegion;
    const int32_t vx = p->scrnx - ViewScrnX + p->xadjust;
    const int32_t vy = p->scrny - ViewScrnY + p->yadjust;
    const int32_t x = vx + MapViewX;
    const int32_t y = vy + p->zadjust + MapViewY;
    // Depth comes from vy without zadjust, so raising or lowering a picture leaves its depth order
    // unchanged.
    PrintDepth = vy + 8;
    PrintTeam = p->teamremap;
    REGN* nw = p->gfx ? PrintFrame(int32_t(p->gfx), x, y) : nullptr;
    if (p->specialaction) nw = DrawOppnOverlay(p, x, y, nw);
    p->pRegion = nw;
    if (old && nw) {
      // When the new centre lies inside the old rectangle, one union replaces two updates. At
      // equal heights, an old x of 100 and a new x of 110, both 40 wide, give centre 130 and one
      // area from 100 to 150; a new x of 130 gives centre 150 and two areas.
      const int32_t cx = nw->x + nw->w / 2, cy = nw->y + nw->h / 2;
      if (old->x <= cx && cx < old->x + old->w && old->y <= cy && cy < old->y + old->h) {
        const int32_t left = old->x < nw->x ? old->x : nw->x;
        const int32_t top = old->y < nw->y ? old->y : nw->y;
        const int32_t right = old->x + old->w > nw->x + nw->w ? old->x + old->w : nw->x + nw->w;
        const int32_t bottom = old->y + old->h > nw->y + nw->h ? old->y + old->h : nw->y + nw->h;
        AddUpdateRect(left, top, right - left, bottom - top);
        continue;
      }
    }
    if (old) AddUpdateRect(old->x, old->y, old->w, old->h);
    if (nw) AddUpdateRect(nw->x, nw->y, nw->w, nw->h);
  }
}

int32_t PrintNME() {
  const ColourTablesHeld held;
  fRestoreOff = 0;
  fNoDepthTest = 0;
  if (ErrorCode) ErrorExit();
  WhereText = "In PrintNME";
  CrashOppn = nullptr;
  CrashAction = -1;
  PartOffset = fAltHouseView ? 2 : 0;
  DrawOppnPass(0x1000000);
  DrawOppnPass(0);
  // The passes run with both flags at 0; they are left at 1 on return, and PartOffset goes back to
  // 0.
  fRestoreOff = 1;
  fNoDepthTest = 1;
  PartOffset = 0;
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
  WhereText = nullptr;
  CrashOppn = nullptr;
  CrashAction = -1;
  return 0;
}

void ClearOppnRegions() {
  EmptyRestoreList();
  // The walk ends at the record whose next is null and leaves that one untouched.
  if (OppnList)
    for (OPPN* p = OppnList; p->next; p = p->next) p->pRegion = nullptr;
  fRedrawMap = 1;
}
