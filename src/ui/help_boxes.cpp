#include "ui/help_boxes.h"

#include <cstring>

#include "media/fonts.h"
#include "media/printers.h"
#include "media/sprite_numbers.h"
#include "ui/map_view.h"

HelpSlot HelpSlots[2];

namespace {

// The box of a help slot cut to the screen, when it fits its save area.
bool HelpRect(const HelpSlot& s, REGN* r) {
  *r = {s.x, s.y, s.w, s.h};
  return ClipToScreen(*r) && int64_t(r->w) * r->h <= HelpBoxPixels;
}

void SaveUnderHelpBox(int32_t slot, const REGN& r) {
  auto* save = reinterpret_cast<uint16_t*>(HelpAreaSave[slot]);
  for (int32_t j = 0; j < r.h; j++)
    std::memcpy(save + j * r.w, WorkScreen + (r.y + j) * ScreenWidth + r.x, size_t(r.w) * 2);
}

void RestoreUnderHelpBox(int32_t slot, const REGN& r) {
  const auto* save = reinterpret_cast<const uint16_t*>(HelpAreaSave[slot]);
  for (int32_t j = 0; j < r.h; j++)
    std::memcpy(WorkScreen + (r.y + j) * ScreenWidth + r.x, save + j * r.w, size_t(r.w) * 2);
}

void DrawHelpBox(const HelpSlot& s) {
  const int32_t x = s.x, w = s.w;
  const int32_t top = s.tail == 0 ? s.y + 14 : s.y + 5;             // inner top
  const int32_t bottom = s.tail == 1 ? s.y + s.h - 15 : s.y + s.h - 6;  // inner bottom
  const int32_t outerTop = top - 5, outerBottom = bottom + 5;
  if (bottom >= top && w > 10) FillPixelRegn(x + 5, top, w - 10, bottom - top + 1, s.holdUntil ? 3 : 0);
  SetClipRect(s.x, s.y, s.w, s.h, 0);
  const int32_t piece = spr::HelpBoxPieces;
  for (int32_t px = x;; px += 8) {
    const int32_t at = px < x + w - 13 ? px : x + w - 13;
    PrintFrame(piece + 4, at, outerTop);
    PrintFrame(piece + 5, at, outerBottom - 7);
    if (at == x + w - 13) break;
  }
  for (int32_t py = outerTop;; py += 8) {
    const int32_t at = py < outerBottom - 7 ? py : outerBottom - 7;
    PrintFrame(piece + 6, x, at);
    PrintFrame(piece + 7, x + w - 8, at);
    if (at == outerBottom - 7) break;
  }
  PrintFrame(piece + 0, x, outerTop);
  PrintFrame(piece + 1, x + w - 8, outerTop);
  PrintFrame(piece + 2, x, outerBottom - 7);
  PrintFrame(piece + 3, x + w - 8, outerBottom - 7);
  // The tails stand in the 9 rows the box keeps for them, their base on the border.
  if (s.tail == 0) PrintFrame(piece + 8, s.tailX - 8, s.y);
  if (s.tail == 1) PrintFrame(piece + 9, s.tailX - 8, s.y + s.h - 10);
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
  CurrFont = &Fonts[1];
  TextColour = 176;
  TextBack = TextBackNone;
  SetTextPosn(x + 8, top + 1);
  TextRight = x + w - 6;
  PrintString(s.text);
}

}  // namespace

DrawnHelpBoxes DrawHelpBoxes() {
  DrawnHelpBoxes d{};
  for (int32_t i = 0; i < 2; i++) {
    if (!HelpSlots[i].text || !HelpAreaSave[i] || !WorkScreen) continue;
    d.drawn[i] = HelpRect(HelpSlots[i], &d.box[i]);
    if (d.drawn[i]) SaveUnderHelpBox(i, d.box[i]);
  }
  for (int32_t i = 0; i < 2; i++)
    if (d.drawn[i]) DrawHelpBox(HelpSlots[i]);
  return d;
}

void CopyHelpBoxes(const DrawnHelpBoxes& d) {
  for (int32_t i = 0; i < 2; i++) {
    HelpSlot& s = HelpSlots[i];
    if (d.drawn[i]) {
      // A box given a new place or size (a hover hint over a refusal at the
      // pointer) leaves nothing behind where it stood.
      const REGN& b = d.box[i];
      if (s.shownW && (s.shownX != b.x || s.shownY != b.y || s.shownW != b.w || s.shownH != b.h))
        CopyScreenToSurface(s.shownX, s.shownY, s.shownW, s.shownH);
      CopyScreenToSurface(b.x, b.y, b.w, b.h);
      s.shownX = b.x, s.shownY = b.y, s.shownW = b.w, s.shownH = b.h;
    } else if (s.shownW) {
      CopyScreenToSurface(s.shownX, s.shownY, s.shownW, s.shownH);  // the closed box goes once more
      s.shownW = 0;
    }
  }
}

void RemoveHelpBoxes(const DrawnHelpBoxes& d) {
  for (int32_t i = 0; i < 2; i++)
    if (d.drawn[i]) RestoreUnderHelpBox(i, d.box[i]);
}
