/*
 * Redraws the fixed parts of the game screen at the end of a frame, partly on demand: flags such
 * as fAlertFlash, fEventFlash, fTaskIcons and CashShownDirty ask for a part and are cleared here
 * when it is done. DrawFurniture runs the helpers in turn and looks up the player's team record
 * once for those that need it. They draw into the work screen and report the changed places
 * through AddUpdateRect. The two flashing buttons take their colours from a table built at compile
 * time, one entry a frame.
 */
#include "ui/screen_furniture.h"

#include <cstring>

#include "game/game_state.h"
#include "game/screen_counts.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "net/do_commands.h"
#include "platform/clock.h"
#include "ui/buttons.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/radar.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/text_layout.h"
#include "ui/top_bar.h"
#include "ui/ui_state.h"
#include "world/team_data.h"

const char* LastStatusText;
int32_t fTaskIcons;

namespace {

struct FlashTable {
  uint8_t c[136];
};
// The run lengths of sequence A add up to 27, doubled for its two colours, so it fills 0 to 53,
// with 9 at 54 and the closing 0 at 55. Those of sequence B add up to 39, so it fills 56 to 133
// and closes at 135.
constexpr FlashTable BuildFlash() {
  FlashTable t{};
  int32_t at = 0;
  auto run = [&](uint8_t colour, int32_t n) {
    for (int32_t i = 0; i < n; i++) t.c[at++] = colour;
  };
  for (int32_t n : {1, 1, 2, 2, 3, 3, 4, 5, 6}) run(6, n), run(1, n);
  run(9, 1);
  run(0, 1);
  for (int32_t n : {1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}) run(122, n), run(1, n);
  run(9, 1);
  run(0, 1);
  return t;
}
constexpr FlashTable Flash = BuildFlash();
static_assert(Flash.c[55] == 0 && Flash.c[54] == 9 && Flash.c[56] == 122 && Flash.c[135] == 0 && Flash.c[134] == 9);

}  // namespace

const uint8_t (&FlashColours)[136] = Flash.c;

namespace {

constexpr int32_t ColourPanel = 14;  // the status line background
constexpr int32_t StatusX = 178, StatusY = 580, StatusW = 445, StatusH = 14;  // the status line

// Null without team records or with MyTeam outside 0 to 4, so users must test the result.
TeamData* MyTeamData() {
  const int32_t t = MyTeam;
  return TeamRecords && t >= 0 && t <= 4 ? &TeamRecords[t] : nullptr;
}

// Marker icons by marker type; entry 4 serves the event button.
const int32_t MarkerIcons[5] = {
    spr::Id(spr::BankStatus2, spr::Status2MarkerFirst), spr::Id(spr::BankStatus2, spr::Status2MarkerFirst + 1),
    spr::Id(spr::BankStatus2, spr::Status2MarkerFirst + 3), spr::Id(spr::BankStatus2, spr::Status2MarkerFirst + 2), 0};

void DrawStatusLine() {
  // Pointers are compared, not texts, so the marks behind the message change on the screen only
  // along with the pointer or after LastStatusText is reset.
  if (StatusMessage == LastStatusText) return;
  LastStatusText = StatusMessage;
  FillPixelRegn(StatusX, StatusY, StatusW, StatusH, ColourPanel);
  TextColour = 144;
  TextBack = TextBackNone;
  // Letters that hang below the line are cut at its edge (the rows under it
  // are put back after printing): the next fill would not take them away.
  constexpr int32_t Under = ScreenHeight - StatusY - StatusH;
  static uint16_t under[Under > 0 ? Under : 1][StatusW];
  for (int32_t r = 0; r < Under; r++)
    std::memcpy(under[r], WorkScreen + (StatusY + StatusH + r) * ScreenWidth + StatusX, sizeof under[r]);
  SetTextPosn(StatusX, StatusY);
  if (StatusMessage) PrintString(StatusMessage);
  char marks[8];
  int32_t n = 0;
  if (CheatMask) marks[n++] = '+';
  if (!fInSync) marks[n++] = ':';
  if (IsServer() && NumNodes >= 2) marks[n++] = '.';
  if (fIgnoreComplaints) marks[n++] = 'C';
  marks[n++] = ' ';
  marks[n] = 0;
  PrintString(marks);
  for (int32_t r = 0; r < Under; r++)
    std::memcpy(WorkScreen + (StatusY + StatusH + r) * ScreenWidth + StatusX, under[r], sizeof under[r]);
  AddUpdateRect(StatusX, StatusY, StatusW, StatusH);
}

void DrawSpeedPicture() {
  const int32_t n = GameSpeed == 1 ? 0 : GameSpeed == 2 ? 1 : GameSpeed == 4 ? 2 : GameSpeed == 8 ? 3
                  : GameSpeed == 16 ? 4 : 5;
  PrintFrame(spr::Id(spr::BankButtons, spr::ButtonsSpeedFirst + n), 369, 552);
  AddUpdateRect(369, 552, 62, 20);
}

void DrawComplaintButton() {
  BUTTON* b = FindMessage(546);
  if (!b) return;
  const int32_t n = MyComplaintCount;
  // The bit of value 4 in SyncCount swaps the two colours every 4 counts; without complaints the
  // button is filled with 0.
  FillPixelRegn(b->x, b->y, b->w, b->h, n > 0 ? ((SyncCount & 4) ? 3 : 9) : 0);
  if (n > 0) {
    PrintFrame(spr::Id(spr::BankStatus2, spr::Status2Complaint), b->x, b->y - 2);
    TextColour = 64;
    TextBack = TextBackNone;
    TextY = b->y + (fDoubleByteText ? 6 : 10);
    PrintCentred(IntToStr(n), b->x + b->w / 2);
  }
  AddUpdateRect(b->x, b->y, b->w, b->h);
}

// One frame of a flashing button: fills it with the next colour and shows the
// icon; the flashing ends on colour 0. Returns false when it ended.
bool FlashButton(BUTTON* b, int32_t& pos, bool live, int32_t icon) {
  // A position outside the table or a marker that is no longer live counts as colour 0. The
  // position stays put then, so whoever starts a new flash must set it to 0 or FlashSequenceB.
  const int32_t c = live && pos >= 0 && pos < 136 ? Flash.c[pos] : 0;
  FillPixelRegn(b->x, b->y, b->w, b->h, c);
  AddUpdateRect(b->x, b->y, b->w, b->h);
  if (!c) return false;
  pos++;
  if (icon) PrintFrame(icon, b->x, b->y - 2);
  return true;
}

void DrawAlertButtons() {
  if (fAlertFlash) {
    if (BUTTON* b = FindMessage(547)) {
      // Types outside 0 to 3 use entry 4, which is 0, so the button flashes without an icon.
      const int32_t type = AlertMarker.type >= 0 && AlertMarker.type < 4 ? AlertMarker.type : 4;
      if (!FlashButton(b, AlertMarker.flash, AlertMarker.time != 0, MarkerIcons[type])) fAlertFlash = 0;
    } else {
      fAlertFlash = 0;
    }
  }
  if (fEventFlash) {
    BUTTON* b = FindMessage(548);
    if (!b) {
      fEventFlash = 0;
      return;
    }
    const int32_t icon = EventIcon >= 0 && EventIcon < 5 ? MarkerIcons[EventIcon] : 0;
    if (!FlashButton(b, EventFlashPos, true, icon)) fEventFlash = 0;
    // Shows how many recent events share the latest time: with times 50, 50 and 40 it prints 2
    // while LoopCounter is at most 70.
    int32_t newest = RecentEvents[0].time, same = 0;
    for (const RecentEvent& e : RecentEvents) newest = e.time > newest ? e.time : newest;
    for (const RecentEvent& e : RecentEvents) same += e.time == newest;
    if (newest && LoopCounter - newest < 21 && same > 1) {
      TextColour = 112;
      TextBack = TextBackNone;
      TextY = b->y + (fDoubleByteText ? 6 : 10);
      PrintCentred(IntToStr(same), b->x + b->w / 2);
    }
  }
}

// Offer and deadline of one of the team's council-task records.
void CouncilTaskTimes(const TeamData* t, int32_t kind, int32_t* offer, int32_t* deadline) {
  std::memcpy(offer, t->TeamCouncilTasks[kind], 4);
  std::memcpy(deadline, t->TeamCouncilTasks[kind] + 4, 4);
}

void DrawTaskIcons(const TeamData* team) {
  if (!fTaskIcons) return;
  fTaskIcons = 0;
  if (!team) return;
  // Each pass takes the earliest offer later than the one before, so offers 30, 10 and 20 fill the
  // icons as 10, 20, 30. Kinds without a deadline are passed over.
  int32_t after = INT32_MIN;
  for (int32_t s = 0; s < 3; s++) {
    int32_t best = -1, bestOffer = 0;
    for (int32_t k = 1; k <= 4; k++) {
      int32_t offer, deadline;
      CouncilTaskTimes(team, k, &offer, &deadline);
      if (deadline && offer > after && (best < 0 || offer < bestOffer)) best = k, bestOffer = offer;
    }
    if (best < 0) return;
    after = bestOffer;
    BUTTON* b = FindMessage(718 + s);
    if (!b) continue;
    int32_t icon = spr::Id(spr::BankMisc, spr::MiscCouncilTask1);
    if (GameTime - bestOffer < 5) {
      // Asks for another redraw while the offer is less than 5 old; the pass after that draws the
      // plain icon once more and lets the flag rest. The picture swaps every 12 clock ticks.
      fTaskIcons = 1;
      if ((InternalClock / 3) & 4) icon = spr::Id(spr::BankMisc, spr::MiscCouncilTask2);
    }
    PrintFrame(icon, b->x + b->w / 2, b->y + b->h / 2);
    AddUpdateRect(b->x, b->y, b->w, b->h);
  }
}

void DrawCityHallReminder(const TeamData* team) {
  if (!team || team->TaxDueDate > GameTime) return;
  BUTTON* b = FindMessage(543);
  if (!b || b == HighlightedButton) return;
  // Framed at count 1 of 32 and drawn plain again at 17, so the frame shows for half the time.
  if (SyncCount % 32 == 1) {
    DrawBox(b->x + b->hx, b->y + b->hy, b->hw, b->hh, 6);
    AddUpdateRect(b->x + b->hx, b->y + b->hy, b->hw, b->hh);
  } else if (SyncCount % 32 == 17) {
    DrawButton(b);
  }
}

}  // namespace

void DrawFurniture() {
  DrawRadarAndVP();
  CurrFont = pBodyFont;
  DrawStatusLine();
  const TeamData* team = MyTeamData();
  DrawTopBar(team);
  if (CashShownDirty) {
    DrawSpeedPicture();
    CashShownDirty = 0;
  }
  DrawComplaintButton();
  DrawAlertButtons();
  DrawTaskIcons(team);
  const int32_t keep = fRestoreOff;
  // DrawSelectBox records restore rectangles, so recording has to be on for it; the old value is
  // put back afterwards.
  fRestoreOff = 0;
  DrawSelectBox();
  fRestoreOff = keep;
  DrawCityHallReminder(team);
}

void FlashButtons(uint32_t frame) {
  // The list ends at a button without pointerSprite. The flash flag holds until a frame with the
  // bit of value 8 set, so with frames counting up by one the box stays for at most 8 of them.
  for (BUTTON* b = MousePointer ? MousePointer.load()->buttons : nullptr; b && b->pointerSprite; b = NextButton(b)) {
    if (!b->enabled || !(b->flags & BF_FLASH)) continue;
    if (frame & 8) {
      DrawButton(b);
      b->flags &= ~BF_FLASH;
    } else {
      DrawBox(b->x + b->hx, b->y + b->hy, b->hw, b->hh, 5);
      AddUpdateRect(b->x + b->hx, b->y + b->hy, b->hw, b->hh);
    }
  }
}
