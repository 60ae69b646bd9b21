/*
 * Draws the parts of the game screen around the map view, paces the frames and puts the finished
 * work screen on the display. Display runs the sequence: it draws the furniture, waits until the
 * frame is due, lets UpdateHoverHint choose a help text, and calls PresentFrame. The drawing steps
 * mark what they touched with AddUpdateRect, and PresentFrame hands those areas on. Much of the
 * drawing depends on global flags such as CashShownDirty, fTaskIcons and fAlertFlash, so unchanged
 * parts are skipped. The panel layout, the saved radar area and the exit test for panel loops are
 * kept here too.
 */
#include "ui/frame_end.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "game/game_state.h"
#include "game/screen_counts.h"
#include "game/team_money.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "net/do_commands.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/file_thread.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "platform/window_proc.h"
#include "media/display.h"
#include "ui/buttons.h"
#include "ui/help_boxes.h"
#include "ui/language_text.h"
#include "ui/game_messages.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/radar.h"
#include "ui/select_box.h"
#include "ui/text_layout.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/services_pending.h"
#include "ui/text_ids.h"

int32_t fCashChanged;
// Holds the pointer of the text last drawn, not a copy of it.
const char* LastStatusText;
int32_t fTaskIcons;
BUTTON* HintButton;
// Above zero it counts frames down to the hint for HintButton, and zero means no hint is due.
// Below zero a hint was dealt with lately, which lets the next button's hint come sooner.
int32_t HintDelay;
// The item, or item and column, a special hint was last asked about; HintText waits one frame
// whenever it changes.
int32_t LastSpecialHint;
int32_t HoverHintItem;
int32_t HoverHintY;
uint32_t FrameCounter;
int32_t ActionPointerSprite;
// Starts at -1 so that even sprite 0, meaning no override, differs from it and is applied on the
// first frame.
int32_t ShownActionPointer = -1;
// The clock at the last ResetIdleTimer; ModalLoopShouldExit measures its timeout from here.
int32_t IdleBase;
uint32_t ModalPassCount;
int32_t ModeBeforeMapJump;
int32_t LastSwap;
HelpSlot HelpSlots[2];
int32_t PanelTextLeft, PanelTextWidth, PanelTextCentre, PanelTextTop, PanelTextBottom;
// Called on each pass of the wait in Display; the default sleeps a millisecond so that the wait
// does not keep the processor busy.
void (*FrameWaitHook)() = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };

namespace {

struct FlashTable {
  uint8_t c[136];
};
// Lays out two flash sequences, one colour a frame, each ending in 9 and 0. The first list adds up
// to 27 frames in each of its two colours, so its 9 falls at 54 and its 0 at 55. The second adds
// up to 39, so 56 + 78 puts its 9 at 134 and its 0 at 135.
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
// Pins where both sequences begin and end, so a changed run length stops the build instead of
// shifting the second start away from 56.
static_assert(Flash.c[55] == 0 && Flash.c[54] == 9 && Flash.c[56] == 122 && Flash.c[135] == 0 && Flash.c[134] == 9);

}  // namespace

const uint8_t (&FlashColours)[136] = Flash.c;
// Each row holds a button code, a text number and a mark for special rows, whose text HintText
// works out. The search takes the first match and stops at the zero code, so that row must stay
// last.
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

constexpr int32_t ColourPanel = 14;  // the top bar and status line background

// Null when there is no team table or the player's team is outside 0 to 4; the drawing functions
// accept that.
TeamData* MyTeamData() {
  const int32_t t = MyTeam;
  return TeamRecords && t >= 0 && t <= 4 ? &TeamRecords[t] : nullptr;
}

int32_t Sprite83(int32_t i) { return spr::Id(spr::BankStatus2, i); }
int32_t Sprite84(int32_t i) { return spr::Id(spr::BankButtons, i); }

// Marker icons by marker type; entry 4 serves the event button.
const int32_t MarkerIcons[5] = {spr::Id(spr::BankStatus2, 34), spr::Id(spr::BankStatus2, 35),
                                spr::Id(spr::BankStatus2, 37), spr::Id(spr::BankStatus2, 36), 0};

void WholeScreenClip() { SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0); }

void DrawStatusLine() {
  // Pointers are compared, not letters. The marks after the text are refreshed only when the
  // pointer changes as well.
  if (StatusMessage == LastStatusText) return;
  LastStatusText = StatusMessage;
  FillPixelRegn(178, 580, 445, 14, ColourPanel);
  TextColour = 144;
  TextBack = TextBackNone;
  SetTextPosn(178, 580);
  if (StatusMessage) PrintString(StatusMessage);
  // Four marks, a space and the closing zero need six of these eight bytes.
  char marks[8];
  int32_t n = 0;
  if (CheatMask) marks[n++] = '+';
  if (!fInSync) marks[n++] = ':';
  if (IsServer() && NumNodes >= 2) marks[n++] = '.';
  if (fIgnoreComplaints) marks[n++] = 'C';
  marks[n++] = ' ';
  marks[n] = 0;
  PrintString(marks);
  AddUpdateRect(178, 580, 445, 14);
}

// The shown sum rolls towards the real one a little each frame, and the field is redrawn only
// while something changes.
void DrawCash(const TeamData* team) {
  if (team && team->Cash != ShownCash) {
    ShownCash = RollCash(ShownCash, team->Cash);
    fCashChanged = 1;
  }
  if (!CashShownDirty && !fCashChanged) return;
  WholeScreenClip();
  fCashChanged = 0;
  int32_t back = ColourPanel, v = ShownCash;
  // A debt keeps itself marked as changed so that it is redrawn each frame and blinks: the signed
  // sum on colour 3, then the bare amount on the usual background.
  if (v < 0) {
    fCashChanged = 1;
    if (SyncCount & 4)
      back = 3;
    else
      v = -v;
  }
  FillPixelRegn(27, 6, 108, 17, back);
  AddUpdateRect(27, 6, 108, 17);
  DrawNumber(v, 27, 6);
}

void DrawMaterialCounters(const TeamData* team) {
  for (int32_t i = 0; i < 3; i++) {
    const BUTTON* b = FindMessage(538 + i);
    if (!b || !team) continue;
    const int32_t ax = b->x + 24, ay = b->y, aw = b->w - 24, ah = b->h;
    // The counter of the material whose yard is open in the panel gets a highlighted background.
    const bool shown = CurrMode == gmResource && CurrHouse && CurrHouse->kind >= 0 &&
                       CurrHouse->kind < HouseKindCount && HouseKinds[CurrHouse->kind].resource == i;
    if (aw > 0 && ah > 0) FillPixelRegn(ax, ay, aw, ah, shown ? 3 : ColourPanel);
    const int32_t s = team->ResourceStock[i];
    int32_t lamp = 54;
    TextColour = 80;
    // A full store is tested first, then one that meets demand; what is left is a shortage. With
    // capacity 100 and demand 40, a stock of 100 is full, 60 is enough and 30 is short.
    if (s >= team->ResourceCapacity[i]) {
      TextColour = 144;
      lamp = 51;
    } else if (s >= team->ResourceDemand[i]) {
      TextColour = 64;
      lamp = 57;
    }
    TextBack = TextBackNone;
    PrintFrame(Sprite83(spr::Status2MaterialFirst + i), ax - 3, ay - 5);
    TextY = ay + 4;
    PrintCentred(IntToStr(s > 999 ? 999 : s), ax + aw - 10);
    AddUpdateRect(ax, ay, aw, ah);
    WholeScreenClip();
    const int32_t lx = i == 0 ? 495 : i == 1 ? 553 : 612;
    // On odd game times the lamp shows picture 59, otherwise lamp + 2. For a stock that only meets
    // demand, 57 + 2 is 59 as well, so that lamp stays steady while the other two alternate.
    PrintFrame(Sprite84((GameTime & 1) ? 59 : lamp + 2), lx, 7);
    AddUpdateRect(lx, 7, 15, 15);
  }
}

void DrawSpeedPicture() {
  const int32_t s = GameSpeed == 1 ? 8 : GameSpeed == 2 ? 9 : GameSpeed == 4 ? 10 : GameSpeed == 8 ? 11
                  : GameSpeed == 16 ? 12 : 13;
  PrintFrame(Sprite84(s), 369, 552);
  AddUpdateRect(369, 552, 62, 20);
}

void DrawComplaintButton() {
  BUTTON* b = FindMessage(546);
  if (!b) return;
  const int32_t n = MyComplaintCount;
  // With complaints waiting, the background switches between two colours every four sync counts;
  // with none, the button is filled with 0 and left empty.
  FillPixelRegn(b->x, b->y, b->w, b->h, n > 0 ? ((SyncCount & 4) ? 3 : 9) : 0);
  if (n > 0) {
    PrintFrame(Sprite83(spr::Status2Complaint), b->x, b->y - 2);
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
  // A position outside the table, or a marker no longer live, reads as colour 0 and so ends the
  // flash. The position moves on only while the flash continues.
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
      // An unknown marker type takes entry 4, which is 0, so the button flashes without an icon.
      const int32_t type = AlertMarker.type >= 0 && AlertMarker.type < 4 ? AlertMarker.type : 4;
      if (!FlashButton(b, AlertMarker.flash, AlertMarker.time != 0, MarkerIcons[type])) fAlertFlash = 0;
    } else {
      fAlertFlash = 0;
    }
  }
  if (fEventFlash) {
    BUTTON* b = FindMessage(548);
    if (!b) {
      // With the button not found there is nothing to flash, so the request is dropped.
      fEventFlash = 0;
      return;
    }
    const int32_t icon = EventIcon >= 0 && EventIcon < 5 ? MarkerIcons[EventIcon] : 0;
    if (!FlashButton(b, EventFlashPos, true, icon)) fEventFlash = 0;
    // Counts the events that share the newest time and prints the number when there is more than
    // one. With times 50, 50 and 40 it shows 2 while LoopCounter is at most 70.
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
  // The record is plain bytes, the offer in the first four and the deadline in the next four.
  // Copying them out avoids relying on their alignment.
  std::memcpy(offer, t->TeamCouncilTasks[kind], 4);
  std::memcpy(deadline, t->TeamCouncilTasks[kind] + 4, 4);
}

// Fills three buttons with the team's open tasks, oldest offer first. Each round takes the
// smallest offer time above the last one used, so offers of 30, 10 and 20 appear as 10, 20, 30. A
// zero deadline marks a kind with no open task.
void DrawTaskIcons(const TeamData* team) {
  if (!fTaskIcons) return;
  fTaskIcons = 0;
  if (!team) return;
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
      // The flag was cleared on entry; setting it again keeps the icons redrawn, and so blinking,
      // while an offer is less than 5 units of game time old.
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
  // The button under the pointer already has its own highlight box, which this one would
  // overwrite.
  if (!b || b == HighlightedButton) return;
  // The box goes on at count 1 of each 32 and comes off at 17, when the button is redrawn, so it
  // shows for half the time.
  if (SyncCount % 32 == 1) {
    DrawBox(b->x + b->hx, b->y + b->hy, b->hw, b->hh, 6);
    AddUpdateRect(b->x + b->hx, b->y + b->hy, b->hw, b->hh);
  } else if (SyncCount % 32 == 17) {
    DrawButton(b);
  }
}

void DrawFurniture() {
  DrawRadarAndVP();
  CurrFont = pBodyFont;
  DrawStatusLine();
  const TeamData* team = MyTeamData();
  // Must run before CashShownDirty is cleared below, because DrawCash also takes that flag as a
  // reason to redraw.
  DrawCash(team);
  if (CashShownDirty) {
    DrawDate(GameTime, 227, 6);
    AddUpdateRect(227, 6, 78, 17);
    DrawMaterialCounters(team);
    DrawSpeedPicture();
    CashShownDirty = 0;
  }
  DrawComplaintButton();
  DrawAlertButtons();
  DrawTaskIcons(team);
  // The flag is held at zero only while the select box is drawn and gets its former value back
  // afterwards.
  const int32_t keep = fRestoreOff;
  fRestoreOff = 0;
  DrawSelectBox();
  fRestoreOff = keep;
  DrawCityHallReminder(team);
}

// Display calls this once in eight frames, so bit 8 of FrameCounter alternates between calls. At 5
// a marked button gets its box; at 13 it is redrawn and the mark removed, so a button must be
// marked again to keep flashing.
void FlashButtons() {
  for (BUTTON* b = MousePointer ? MousePointer.load()->buttons : nullptr; b && b->pointerSprite; b = NextButton(b)) {
    if (!b->enabled || !(b->flags & BF_FLASH)) continue;
    if (FrameCounter & 8) {
      DrawButton(b);
      b->flags &= ~BF_FLASH;
    } else {
      DrawBox(b->x + b->hx, b->y + b->hy, b->hw, b->hh, 5);
      AddUpdateRect(b->x + b->hx, b->y + b->hy, b->hw, b->hh);
    }
  }
}

const PointerShape* ShapeOf(int32_t id) { return reinterpret_cast<const PointerShape*>(GetSprite(id)); }

}  // namespace

// Moves the shown sum towards c by at most one step each of 1000, 100, 10 and 1. From 0 towards
// 5000 the first call gives 1111; a gap of 3 closes by 1 a call. Each limit is at least as large
// as its step, or asks for a gap of at least 1, so the sum never passes its goal. The 64-bit
// difference cannot overflow.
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

void Display() {
  WhereText = "In Display";
  CrashAction = -1;
  UpdateSounds();
  // The text state is saved here and put back at the end, because the furniture and the help boxes
  // change it in the middle of a caller's drawing.
  SpriteFont* const font = CurrFont;
  const int32_t colour = TextColour, back = TextBack;
  if (fGamePanel) DrawFurniture();
  FrameCounter++;
  if ((FrameCounter & 7) == 5) FlashButtons();
  if (ActionPointerSprite != ShownActionPointer) {
    ShownActionPointer = ActionPointerSprite;
    if (MousePointer) MousePointer.load()->shapeOverride = ActionPointerSprite ? ShapeOf(ActionPointerSprite) : nullptr;
  }
  if (fGamePaused && MousePointer) {
    // Sixteen phases of 8 ticks: the first 14 show pictures 43 to 56, and the last two rest on 43
    // before the round starts again.
    const int32_t i = (InternalClock / 8) % 16;
    MousePointer.load()->animatedFrame = ShapeOf(spr::Id(spr::BankMice, i < 14 ? 43 + i : 43));
  }
  // A frame must not be shown from inside a file load, so an open load stops the program.
  if (FileLoadDepth > 0) FatalError("Interrupts for Mouse during \x1b" "Display()", 0);
  // Waits until TicksPerSync ticks have passed since the last frame, moving the pointer meanwhile.
  // A frame that is already late does not wait.
  while (InternalClock - LastSwap < TicksPerSync) {
    if (MousePointer) MouseUpdate(MousePointer);
    FrameWaitHook();
  }
  // Comes after the wait, once the pointer has had its last update, and before PresentFrame, which
  // draws the help boxes.
  UpdateHoverHint();
  LastSwap = InternalClock;
  PresentFrame();
  WhereText = nullptr;
  CurrFont = font;
  TextColour = colour;
  TextBack = back;
}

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
      // UpdateHoverHint has just set the delay to -12. Putting it back to 1 brings this row up
      // again next frame, so the hint can follow the pointer from item to item on one button.
      HintDelay = 1;
      if (HoverHintItem < 0 || HoverHintItem >= HouseKindCount) return nullptr;
      // A new item is only noted on its first frame; its text appears if the pointer is still on
      // it the next time.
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
      // Items from 0x6000 up to 0x7FFF stand for houses: 0x6005 is house 5. Others leave house
      // null, and the tests below allow for that.
      if (HoverHintItem >= 0x6000 && HoverHintItem < 0x8000) house = HouseAt(uint32_t(HoverHintItem - 0x6000));
      int32_t text, dx, kind;
      // The column under the pointer chooses the text, and the order of the tests matters. The
      // vacancy test follows the first column and precedes the rest, so a vacant house gives that
      // one hint everywhere from 76 rightwards.
      if (ox < 76)
        text = TXT_HINT_TENANTS_KIND, dx = -176, kind = 0;
      else if (house && (house->STATE >= 6 || house->id == 0 || house->tenantclass >= 14))
        text = TXT_HINT_TENANTS_VACANT, dx = -16, kind = 1;
      else if (ox < 116)
        text = TXT_HINT_TENANTS_CLASS, dx = -108, kind = 2;
      else if (ox < 160)
        text = TXT_HINT_TENANTS_MOOD, dx = -74, kind = 3;
      else if (oy % 52 >= 37)
        text = TXT_HINT_TENANTS_CONDITION, dx = 64, kind = 4;
      else if (house && house->OccupantType == 8)
        text = TXT_HINT_TENANTS_RENT, dx = 16, kind = 5;
      else if (ox < 256)
        text = TXT_HINT_TENANTS_GROWTH, dx = -12, kind = 6;
      else
        text = TXT_HINT_TENANTS_LEASE, dx = 96, kind = 7;
      // Joins item and column in one number, so moving to either another house or another column
      // restarts the one-frame wait. Item 0x6005 with column 2 gives 0x60050002.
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

void UpdateHoverHint() {
  ShowTutorialHint();
  BUTTON* h = MousePointer ? MousePointer.load()->hovered : nullptr;
  if (h != HighlightedButton) {
    // Redrawing the old button removes its highlight box; a button without a highlight size never
    // had one.
    if (BUTTON* old = HighlightedButton; old && old->hw && old->hh) DrawButton(old);
    HighlightedButton = h;
    if (h && h->hw && h->hh) {
      DrawBox(h->x + h->hx, h->y + h->hy, h->hw, h->hh, 31);
      AddUpdateRect(h->x + h->hx, h->y + h->hy, h->hw, h->hh);
    }
  }
  if (h && h->code == MapViewButton && CurrFunction <= 0 && Map) SetCurrFunction();
  // A zero holdUntil marks a box without a time limit, which this loop leaves open.
  for (HelpSlot& s : HelpSlots)
    if (s.holdUntil && InternalClock - s.holdUntil >= 0) s.holdUntil = 0, s.text = nullptr;
  // Away from hintable buttons a negative delay climbs back to zero, after which the next button
  // has the full wait again.
  if (!h || (h->flags & BF_NOHINT)) {
    HintButton = nullptr;
    if (HintDelay < 0) HintDelay++;
    return;
  }
  if (h != HintButton) {
    HintButton = h;
    // The usual wait is 20 frames. Just after another hint, or coming from a special row that
    // keeps the delay at 1, the text follows on the next frame.
    HintDelay = HintDelay < 0 || HintDelay == 1 ? 1 : 20;
    return;
  }
  if (HintDelay == 0 || --HintDelay != 0) return;
  // Set before the lookup so that a button without a row is also finished with, and before
  // HintText, which may set it back to 1.
  HintDelay = -12;
  const HintRow* row = HintTable;
  while (row->code && row->code != h->code) row++;
  if (!row->code || fIgnoreHelpBox) return;
  int32_t x = h->x + h->w / 2, y = h->y + h->hy + h->hh + 2;
  if (const char* text = HintText(*row, &x, &y)) SetHelpBox(1, text, x, y, 0);
}

namespace {

// The box of a help slot cut to the screen, when it fits its save area.
bool HelpRect(const HelpSlot& s, REGN* r) {
  *r = {s.x, s.y, s.w, s.h};
  // A box too large for its save area is not drawn at all, since what lies under it could not be
  // put back. The area is worked out in 64 bits so that it cannot overflow.
  return ClipToScreen(*r) && int64_t(r->w) * r->h <= HelpBoxPixels;
}

// Packs the rows without gaps, two bytes a pixel, so RestoreUnderHelpBox must be given the same
// rectangle.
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

// The tail takes room at the top for tail 0 and at the bottom for tail 1. With y 100, height 40
// and tail 0, the inside runs from 114 to 134 and the frame from 109 to 139.
void DrawHelpBox(const HelpSlot& s) {
  const int32_t x = s.x, w = s.w;
  const int32_t top = s.tail == 0 ? s.y + 14 : s.y + 5;             // inner top
  const int32_t bottom = s.tail == 1 ? s.y + s.h - 15 : s.y + s.h - 6;  // inner bottom
  const int32_t outerTop = top - 5, outerBottom = bottom + 5;
  if (bottom >= top && w > 10) FillPixelRegn(x + 5, top, w - 10, bottom - top + 1, s.holdUntil ? 3 : 0);
  SetClipRect(s.x, s.y, s.w, s.h, 0);
  const int32_t piece = spr::HelpBoxPieces;
  // Edge pieces go every 8 pixels, with the last one pulled back to end the row. For a width of 40
  // they start at 0, 8, 16, 24 and 27.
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
  // The corners come after the edges because they cover the ends of the edge pieces.
  PrintFrame(piece + 0, x, outerTop);
  PrintFrame(piece + 1, x + w - 8, outerTop);
  PrintFrame(piece + 2, x, outerBottom - 7);
  PrintFrame(piece + 3, x + w - 8, outerBottom - 7);
  if (s.tail == 0) PrintFrame(piece + 8, s.tailX, top);
  if (s.tail == 1) PrintFrame(piece + 9, s.tailX, s.y + s.h - 15);
  WholeScreenClip();
  CurrFont = &Fonts[1];
  TextColour = 176;
  TextBack = TextBackNone;
  SetTextPosn(x + 8, top + 1);
  TextRight = x + w - 6;
  PrintString(s.text);
}

}  // namespace

void PresentFrame() {
  SpriteFont* const font = CurrFont;
  const int32_t lineX = TextLineX, right = TextRight;
  REGN box[2];
  bool saved[2] = {false, false};
  // Both areas are saved before either box is drawn. Otherwise, where the boxes overlap, the
  // second save would hold part of the first box and restoring it would leave that behind.
  for (int32_t i = 0; i < 2; i++) {
    if (!HelpSlots[i].text || !HelpAreaSave[i] || !WorkScreen) continue;
    saved[i] = HelpRect(HelpSlots[i], &box[i]);
    if (saved[i]) SaveUnderHelpBox(i, box[i]);
  }
  for (int32_t i = 0; i < 2; i++)
    if (saved[i]) DrawHelpBox(HelpSlots[i]);
  // DrawHelpBox changes the font and the text limits, so these are put back for the caller.
  CurrFont = font;
  TextLineX = lineX;
  TextRight = right;

  if (lpDDSPrimary) LockPrimarySurface();
  // Without a locked surface or an active window nothing is copied, but the boxes are still taken
  // out of the work screen below.
  if (LockedSurface && fAppActive) {
    DrawMousePointer();
    for (int32_t i = 0; i < 2; i++) {
      HelpSlot& s = HelpSlots[i];
      if (saved[i]) {
        CopyScreenToSurface(box[i].x, box[i].y, box[i].w, box[i].h);
        // Remembers what was put on the display, so that the area can be copied once more after
        // the box has closed.
        s.shownX = box[i].x, s.shownY = box[i].y, s.shownW = box[i].w, s.shownH = box[i].h;
      } else if (s.shownW) {
        CopyScreenToSurface(s.shownX, s.shownY, s.shownW, s.shownH);  // the closed box goes once more
        s.shownW = 0;
      }
    }
    PresentUpdateRects();
  }
  // The boxes live in the work screen only while the frame is presented.
  for (int32_t i = 0; i < 2; i++)
    if (saved[i]) RestoreUnderHelpBox(i, box[i]);
  UnlockPrimarySurface();
}

// Divides the screen between map view and panel. The text keeps 64 pixels clear on the left and 20
// on the right: a panel 300 wide has text 216 wide, centred 172 from its edge.
void SetPanelLayout(int32_t panelWidth) {
  panelWidth = panelWidth < 0 ? 0 : panelWidth > ScreenWidth ? ScreenWidth : panelWidth;
  MapViewW = ScreenWidth - panelWidth;
  PanelX = ScreenWidth - panelWidth;
  PanelW = panelWidth;
  PanelTextLeft = PanelX + 64;
  PanelTextWidth = PanelW - 84;
  PanelTextCentre = PanelX + (PanelW - 84) / 2 + 64;
  PanelTextTop = PanelY + 16;
  PanelTextBottom = PanelY + PanelH - 16;
}

namespace {
constexpr int32_t RadarAreaX = 652, RadarAreaY = 454, RadarAreaSide = 140;

// The rows of the area that lie in it; false when none does.
bool RadarRows(int32_t& row, int32_t& n) {
  // Cuts the request to the area: row -10 with 30 rows becomes row 0 with 20, and row 130 with 20
  // rows becomes 10.
  if (row < 0) n += row, row = 0;
  if (row + n > RadarAreaSide) n = RadarAreaSide - row;
  return n > 0 && AnimWindowSave && WorkScreen;
}
}  // namespace

// A row keeps its own place in the buffer, 280 bytes for 140 pixels, so any part of the saved rows
// can be restored separately.
void SaveRadarArea(int32_t row, int32_t n) {
  if (!RadarRows(row, n)) return;
  for (int32_t j = row; j < row + n; j++)
    std::memcpy(AnimWindowSave + j * 280, WorkScreen + (RadarAreaY + j) * ScreenWidth + RadarAreaX, 280);
}

void RestoreRadarArea(int32_t row, int32_t n) {
  if (!RadarRows(row, n)) return;
  for (int32_t j = row; j < row + n; j++)
    std::memcpy(WorkScreen + (RadarAreaY + j) * ScreenWidth + RadarAreaX, AnimWindowSave + j * 280, 280);
}

// Tells a panel's loop whether to stop. Some causes also change the mode and return at once; a
// changed panel, a redraw request or the timeout only make the answer true.
bool ModalLoopShouldExit(HOUSE* house, int32_t timeout) {
  bool result = fPanelChanged;
  // At most one mode change a call: a second pull would leave the game.
  if (house) {
    const int32_t me = MyTeam;
    // The panel closes when the house reaches state 6 or above, or when it belongs to another team
    // and the player's own team is not marked present there.
    if (house->STATE >= 6 || (house->team != me && me >= 0 && me < 5 && !house->teampresent[me])) {
      PullMode();
      return true;
    }
    if (house->Redraw) result = true;
  }
  if (fPanelCloseRequest) {
    // The request is cleared before the mode changes, so it acts once. A map jump requested at the
    // same time stays set for a later call.
    fPanelCloseRequest = 0;
    Flags[115] = -1;
    PullMode();
    return true;
  }
  if (fMapJumpRequest) {
    fMapJumpRequest = 0;
    ModeBeforeMapJump = CurrMode;
    JumpToMode(gmScrollMap);
    return true;
  }
  // A timeout of 0 means no limit.
  if (timeout && InternalClock - IdleBase >= timeout) result = true;
  return result || ModeChanged;
}

// Starts a new pass: it forgets earlier panel changes, so that ModalLoopShouldExit reports only
// later ones, and restarts its timeout. The result is the number of the pass.
uint32_t ResetIdleTimer() {
  ModalPassCount++;
  fPanelChanged = 0;
  IdleBase = InternalClock;
  return ModalPassCount;
}
