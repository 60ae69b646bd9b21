/*
 * Once a frame, UpdateHoverHint compares the button under the pointer with two remembered ones:
 * HighlightedButton, which wears the frame, and HintButton, whose countdown runs in HintDelay.
 * When the countdown ends, it looks the button up in HintTable, has HintText turn the row into
 * words and puts them in help box 1. The two list buttons, 662 and 728, take their words from
 * HoverHintItem, so their hints change with the row under the pointer.
 */
#include "ui/hover_hints.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/team_money.h"
#include "platform/clock.h"
#include "platform/user_settings.h"
#include "ui/buttons.h"
#include "ui/game_messages.h"
#include "ui/help_boxes.h"
#include "ui/panel_layout.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/select_box.h"
#include "ui/text_layout.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "ui/text_ids.h"
#include "world/tenant_class_ids.h"

BUTTON* HintButton;
BUTTON* HighlightedButton;
int32_t HintDelay;
int32_t LastSpecialHint;
int32_t HoverHintItem;
int32_t HoverHintY;

// The search stops at code 0, so a new row goes before the last one, and the size grows here and
// in the header. Rows 662 and 728 carry text 0 because HintText picks their text.
const HintRow HintTable[129] = {
    {526, 6, 0}, {527, 7, 0}, {531, 8, 0}, {532, 8, 0}, {533, 9, 0}, {534, 10, 0}, {525, 13, 0},
    {524, 12, 0}, {538, 14, 0}, {539, 15, 0}, {540, 16, 0}, {541, 17, 0}, {542, 18, 0}, {543, 19, 0},
    {544, 20, 0}, {545, 21, 0}, {546, 22, 0}, {547, 25, 0}, {548, 26, 0}, {551, 27, 0}, {554, 28, 0},
    {555, 29, 0}, {556, 30, 0}, {557, 31, 0}, {558, 31, 0}, {559, 32, 0}, {560, 33, 0}, {565, 11, 0},
    {566, 34, 0}, {567, 34, 0}, {570, 78, 0}, {571, 904, 0}, {574, 79, 0}, {575, 80, 0}, {576, 58, 0},
    {577, 58, 0}, {578, 58, 0}, {580, 59, 0}, {581, 92, 0}, {582, 93, 0}, {583, 94, 0}, {589, 74, 0},
    {590, 75, 0}, {591, 60, 0}, {592, 100, 0}, {603, 101, 0}, {604, 105, 0}, {630, 106, 0}, {631, 121, 0},
    {640, 122, 0}, {641, 123, 0}, {642, 125, 0}, {643, 126, 0}, {646, 8, 0}, {647, 145, 0}, {649, 146, 0},
    {650, 147, 0}, {651, 148, 0}, {652, 149, 0}, {653, 161, 0}, {654, 162, 0}, {656, 163, 0}, {657, 165, 0},
    {658, 166, 0}, {659, 166, 0}, {660, 167, 0}, {661, 168, 0}, {670, 88, 0}, {671, 89, 0}, {672, 90, 0},
    {673, 1128, 0}, {674, 1129, 0}, {675, 1130, 0}, {676, 1131, 0}, {677, 188, 0}, {678, 189, 0},
    {679, 190, 0}, {680, 191, 0}, {681, 192, 0}, {682, 193, 0}, {683, 194, 0}, {684, 195, 0}, {685, 196, 0},
    {686, 197, 0}, {687, 198, 0}, {688, 199, 0}, {689, 206, 0}, {690, 232, 0}, {692, 233, 0}, {693, 234, 0},
    {694, 235, 0}, {695, 236, 0}, {696, 8, 0}, {702, 242, 0}, {703, 243, 0}, {705, 269, 0}, {706, 270, 0},
    {707, 270, 0}, {718, 272, 0}, {719, 273, 0}, {720, 274, 0}, {724, 275, 0}, {725, 276, 0}, {726, 277, 0},
    {727, 278, 0}, {763, 283, 0}, {764, 284, 0}, {765, 285, 0}, {722, 23, 0}, {723, 24, 0}, {767, 286, 0},
    {521, 3, 0}, {522, 4, 0}, {708, 5, 0}, {709, 5, 0}, {710, 5, 0}, {711, 5, 0}, {712, 5, 0}, {713, 5, 0},
    {714, 5, 0}, {715, 5, 0}, {716, 5, 0}, {717, 5, 0}, {699, 239, 1}, {700, 240, 1}, {701, 241, 1},
    {728, 0, 1}, {662, 0, 1}, {0, 0, 0},};

namespace {

// The text of a hint row at the point (x, y), or null for none this frame.
const char* HintText(const HintRow& row, int32_t* x, int32_t* y) {
  if (!row.special) return GetMessageText(row.text);
  switch (row.code) {
    case 699:
    case 700:
    case 701: {
      const int32_t type = row.code == 699 ? 1 : row.code == 700 ? 2 : 4;
      return FormatText(GetMessageText(row.text), 0, int32_t(MenNeededAtHQ(type, MyTeam)), 0);
    }
    case 662:
      // Replaces the -12 the caller has just set, so the countdown ends again next frame and the
      // hint can change while the pointer stays on the same button.
      HintDelay = 1;
      if (HoverHintItem < 0 || HoverHintItem >= HouseKindCount) return nullptr;
      // A newly met item is only remembered; its text comes when the next pass finds it again, so
      // sweeping over the rows does not flash a hint for each. Null leaves help box 1 as it was.
      if (HoverHintItem != LastSpecialHint) {
        LastSpecialHint = HoverHintItem;
        return nullptr;
      }
      *y = HoverHintY;
      return GetMessageText(HouseKindHintText(HoverHintItem));
    case 728: {
      HintDelay = 1;
      if (!HoverHintItem) return nullptr;
      const int32_t ox = MousePointer ? MousePointer.load()->offsetX : 0, oy = MousePointer ? MousePointer.load()->offsetY : 0;
      const HOUSE* house = nullptr;
      if (HoverHintItem >= 0x6000 && HoverHintItem < 0x8000) house = HouseAt(uint32_t(HoverHintItem - 0x6000));
      int32_t text, dx, kind;
      // The order of the tests matters: a house caught by the second one gives the same text for
      // every offset from 76 on. Otherwise ox 200 with oy 95 gives the condition text, as 95 % 52
      // is 43, within the last 15 pixels of a 52-pixel row. dx shifts the hint from the button's
      // middle.
      if (ox < 76)
        text = TXT_HINT_TENANTS_KIND, dx = -176, kind = 0;
      else if (house && (house->STATE >= 6 || house->id == 0 || house->tenantclass >= TC_EMPTY))
        text = TXT_HINT_TENANTS_VACANT, dx = -16, kind = 1;
      else if (ox < 116)
        text = TXT_HINT_TENANTS_CLASS, dx = -108, kind = 2;
      else if (ox < 160)
        text = TXT_HINT_TENANTS_STRESS, dx = -74, kind = 3;
      else if (oy % 52 >= 37)
        text = TXT_HINT_TENANTS_CONDITION, dx = 64, kind = 4;
      else if (house && house->OccupantType == 8)
        text = TXT_HINT_TENANTS_RENT, dx = 16, kind = 5;
      else if (ox < 256)
        text = TXT_HINT_TENANTS_GROWTH, dx = -12, kind = 6;
      else
        text = TXT_HINT_TENANTS_LEASE, dx = 96, kind = 7;
      // The item fills the upper half and the column the lower, so a move to another column counts
      // as a new hint too: house 3, column 5 gives 0x60030005.
      const int32_t key = kind + HoverHintItem * 65536;
      if (key != LastSpecialHint) {
        LastSpecialHint = key;
        return nullptr;
      }
      *y = HoverHintY;
      *x += dx;
      return GetMessageText(text);
    }
    default:
      return "SPECIAL";
  }
}

}  // namespace

namespace {
bool HoverHintShown = false;  // help box 1 holds the hint of HintButton
}  // namespace

void UpdateHoverHint() {
  ShowTutorialHint();
  BUTTON* h = MousePointer ? MousePointer.load()->hovered : nullptr;
  if (h != HighlightedButton) {
    // Redrawing the old button wipes its frame, and comes first so that it cannot paint over the
    // new one.
    if (BUTTON* old = HighlightedButton; old && old->hw && old->hh) DrawButton(old);
    HighlightedButton = h;
    if (h && h->hw && h->hh) {
      DrawBox(h->x + h->hx, h->y + h->hy, h->hw, h->hh, 31);
      AddUpdateRect(h->x + h->hx, h->y + h->hy, h->hw, h->hh);
    }
  }
  if (h && h->code == MapViewButton && CurrFunction <= 0 && Map) SetCurrFunction();
  for (HelpSlot& s : HelpSlots)
    if (s.holdUntil && InternalClock - s.holdUntil >= 0) s.holdUntil = 0, s.text = nullptr;
  // A hover hint goes when the pointer leaves its button (remarks held for a while stay).
  auto dropHoverHint = [] {
    if (HoverHintShown && !HelpSlots[1].holdUntil) HelpSlots[1].text = nullptr, HelpSlots[1].given = nullptr;
    HoverHintShown = false;
  };
  if (!h || (h->flags & BF_NOHINT)) {
    if (HintButton) dropHoverHint();
    HintButton = nullptr;
    // Until a negative count has climbed back to 0, the next button's hint still comes quickly.
    if (HintDelay < 0) HintDelay++;
    return;
  }
  if (h != HintButton) {
    dropHoverHint();
    HintButton = h;
    // Soon after a hint, or from a list that re-arms itself, the next button waits one frame
    // instead of 20.
    HintDelay = HintDelay < 0 || HintDelay == 1 ? 1 : 20;
    return;
  }
  if (HintDelay == 0 || --HintDelay != 0) return;
  // The count goes on falling while the pointer rests here, so a plain hint is not given twice,
  // and a long rest lengthens the quick time after it. It must be set before HintText, which may
  // put 1 in its place.
  HintDelay = -12;
  const HintRow* row = HintTable;
  while (row->code && row->code != h->code) row++;
  if (!row->code || fIgnoreHelpBox) return;
  int32_t x = h->x + h->w / 2, y = h->y + h->hy + h->hh + 2;
  if (const char* text = HintText(*row, &x, &y)) {
    SetHelpBox(1, text, x, y, 0);
    // A button in an open panel's left column has its hint to its left, over
    // the map view, so that the box does not cover the screen's texts.
    HelpSlot& s = HelpSlots[1];
    if (PanelW > 0 && PanelW < ScreenWidth && h->x >= PanelX && h->x + h->w <= PanelTextLeft &&
        s.x + s.w > PanelTextLeft - 2) {
      // With PanelTextLeft at 400, a box 120 wide moves to x 278; one too wide for the space
      // starts at 0.
      s.x = std::max(PanelTextLeft - 2 - s.w, 0);
      // The tail stays 8 pixels inside the box, which has to be at least 16 wide for the two
      // bounds to be in order.
      s.tailX = std::clamp(s.tailX, s.x + 8, s.x + s.w - 8);
    }
    HelpSlots[1].holdUntil = 0;  // the hint goes with the pointer, not after a remark's time
    HoverHintShown = true;
  }
}
