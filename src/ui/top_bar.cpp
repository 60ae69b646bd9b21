/*
 * Keeps the top bar current with two rates of redraw. The cash counter rolls towards the team's
 * cash on each call and is drawn again when it moved, when it is below zero or when CashShownDirty
 * is set. The date and the material counters are drawn just when CashShownDirty is set, and
 * DrawTopBar leaves that flag as it found it. Each part draws into its own box and then reports
 * that box through AddUpdateRect.
 */
#include "ui/top_bar.h"

#include "game/game_state.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "platform/mode_stack.h"
#include "ui/buttons.h"
#include "ui/map_view.h"
#include "ui/screen_state.h"
#include "ui/text_layout.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/resource_ids.h"
#include "world/team_data.h"

int32_t fCashChanged;
int32_t CashShownDirty;
int32_t ShownCash;

namespace {

constexpr int32_t ColourPanel = 14;  // the top bar background

void WholeScreenClip() { SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0); }

void DrawCash(const TeamData* team) {
  if (team && team->Cash != ShownCash) {
    ShownCash = RollCash(ShownCash, team->Cash);
    fCashChanged = 1;
  }
  if (!CashShownDirty && !fCashChanged) return;
  WholeScreenClip();
  fCashChanged = 0;
  int32_t back = ColourPanel, v = ShownCash;
  if (v < 0) {
    // A debt raises the flag again on each call, so the box keeps being redrawn and can blink:
    // four counts of SyncCount in colour 3, then four in the panel colour.
    fCashChanged = 1;
    if (SyncCount & 4)
      back = 3;
    else
      v = -v;
  }
  FillPixelRegn(CashBoxX, CashBoxY, CashBoxW, CashBoxH, back);
  AddUpdateRect(CashBoxX, CashBoxY, CashBoxW, CashBoxH);
  DrawNumber(v, CashBoxX, CashBoxY);
}

void DrawMaterialCounters(const TeamData* team) {
  for (int32_t i = 0; i < RES_COUNT; i++) {
    const BUTTON* b = FindMessage(538 + i);
    if (!b || !team) continue;
    const int32_t ax = b->x + 24, ay = b->y, aw = b->w - 24, ah = b->h;
    const bool shown = CurrMode == gmResource && CurrHouse && CurrHouse->kind >= 0 &&
                       CurrHouse->kind < HouseKindCount && HouseKinds[CurrHouse->kind].resource == i;
    if (aw > 0 && ah > 0) FillPixelRegn(ax, ay, aw, ah, shown ? 3 : ColourPanel);
    const int32_t s = team->ResourceStock[i];
    int32_t lamp = spr::ButtonsLampShort;
    TextColour = 80;
    // Capacity is tested before demand, so a stock that reaches both gets the full lamp. With
    // capacity 100 and demand 40, a stock of 100 is full, 40 to 99 is met and 39 is short.
    if (s >= team->ResourceCapacity[i]) {
      TextColour = 144;
      lamp = spr::ButtonsLampFull;
    } else if (s >= team->ResourceDemand[i]) {
      TextColour = 64;
      lamp = spr::ButtonsLampMet;
    }
    TextBack = TextBackNone;
    PrintFrame(spr::Id(spr::BankStatus2, spr::Status2MaterialFirst + i), ax - 3, ay - 5);
    TextY = ay + 4;
    PrintCentred(IntToStr(s > 999 ? 999 : s), ax + aw - 10);
    AddUpdateRect(ax, ay, aw, ah);
    WholeScreenClip();
    const int32_t lx = i == 0 ? 495 : i == 1 ? 553 : 612;
    PrintFrame(spr::Id(spr::BankButtons, (GameTime & 1) ? spr::ButtonsLampLast : lamp + 2), lx, 7);
    AddUpdateRect(lx, 7, 15, 15);
  }
}

}  // namespace

// Each step works on the distance the previous one left, and no step is larger than the distance
// it needs, so the counter cannot overshoot. From 0 towards 2000 one call gives 1000, 1100, 1110,
// then 1111. The 64-bit sum keeps the difference of two extreme amounts from overflowing.
int32_t RollCash(int32_t shown, int32_t c) {
  int64_t s = shown;
  auto step = [&](int64_t limit, int64_t by) {
    const int64_t d = c - s;
    if (d > limit) s += by;
    else if (d < -limit) s -= by;
  };
  step(1500, 1000);
  step(150, 100);
  step(15, 10);
  step(0, 1);
  return int32_t(s);
}

void DrawTopBar(const TeamData* team) {
  DrawCash(team);
  if (!CashShownDirty) return;
  DrawDate(GameTime, DateBoxX, DateBoxY);
  AddUpdateRect(DateBoxX, DateBoxY, DateBoxW, DateBoxH);
  DrawMaterialCounters(team);
}
