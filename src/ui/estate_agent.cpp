// The estate agent: a list of house kinds by category and the placement of
// the chosen kind's plot on the map.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/team_money.h"
#include "media/fonts.h"
#include "media/object_drawing.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "sim/characters.h"
#include "ui/buttons.h"
#include "ui/frame_pacing.h"
#include "ui/game_events.h"
#include "ui/hover_hints.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/house_screens.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "sim/map_cursor.h"
#include "world/house_plot.h"
#include "world/houses.h"
#include "world/team_data.h"
#include "world/team_info.h"

// Lets the player choose a house kind from a scrolling list, place its plot on the map in stages
// and buy it with a cmdPlaceHouse command. The choice is kept in globals, so it outlives the
// screen object and is there when the screen opens again. PlayerPlot carries the kind, facing
// point and placement stage; a new kind, category or door direction puts the stage back to 0. Draw
// records which rows hold pictures, and Hover and Handle use that range to turn a pointer position
// into a kind.
int32_t CurrHouseNo, CurrHouseSet, BoxPosn, CurrDirn;
int32_t fEstateInfo;

namespace {

constexpr int32_t FirstKind = 0, LastKind = HouseKindCount - 1;
constexpr int32_t NarrowPanel = 160, WidePanel = 288;
constexpr int32_t ListWidth = 80;
constexpr int32_t LastCategory = 16;  // its kinds are listed in six shorter rows
constexpr int32_t ShiftHeld = 500;    // TestKeyState's code of the Ctrl key
constexpr uint32_t CheatCompleteAtOnce = 0x200;
constexpr int32_t HintEstateKind = 109, HintHouseAdded = 119;  // Flags[] marks of the hints
constexpr int32_t KindPreviewPage = 69;

// Any nonzero answer counts, a negative one too, so a kind is not dropped from the list just
// because the answer is below zero.
bool InCategory(int32_t kind, int32_t set) { return CanBuyHouseType(kind, set, 1) != 0; }

void ResetStage() {
  PlayerPlot.fitphase = 0;
  SetPanelGadgets(hbEstateAgent, 0, 0);
}

const char* Text(int32_t id) { return GetMessageText(id); }

// The kind's list picture in the row whose corner is (x, y).
void DrawHouseTypeIcon(int32_t kind, int32_t x, int32_t y, int32_t rowHeight) {
  const int32_t buy = CanBuyHouseType(kind, CurrHouseSet, 0);
  const int32_t sprite = buy ? spr::HouseListPicture(kind) : spr::Id(spr::BankMisc, spr::MiscNotAvailable);
  int32_t hx = 0, hy = 0;
  SpriteHotSpot(sprite, &hx, &hy);
  // 40 is half of ListWidth, so the picture is placed from the middle of its row, moved by the
  // sprite's hot spot.
  PrintFrame(sprite, x + 40 + hx, y + rowHeight / 2 + hy);
}

}  // namespace

// Walks in direction dir over kinds of the category only and stops at the last one found when
// there are fewer than steps. With kinds 2, 5 and 9 listed, three steps up from 5 give 9, and one
// step from 9 gives 9 again. Callers compare the result with the start to learn whether more kinds
// lie beyond; zero steps return the kind itself.
int32_t StepHouseKind(int32_t kind, int32_t set, int32_t dir, int32_t steps) {
  for (int32_t k = kind + dir; steps > 0 && k >= FirstKind && k <= LastKind; k += dir)
    if (InCategory(k, set)) {
      kind = k;
      steps--;
    }
  return kind;
}

// Asks for a positive answer, so a kind at its limit is passed over; -1 means the category has
// nothing to build.
int32_t FirstBuildableKind(int32_t set) {
  for (int32_t k = FirstKind; k <= LastKind; k++)
    if (CanBuyHouseType(k, set, 0) > 0) return k;
  return -1;
}

// Changes as little as it can. A usable kind stays; otherwise another of the same category is
// taken, and only when the whole category answers zero does the choice fall back to category 1,
// with kind 0 if nothing is found there.
void KeepValidHouseKind() {
  if (CanBuyHouseType(CurrHouseNo, CurrHouseSet, 0) == 0) {
    PlayerPlot.fitphase = 0;
    bool any = false;
    for (int32_t k = FirstKind; k <= LastKind && !any; k++) any = CanBuyHouseType(k, CurrHouseSet, 0) != 0;
    if (any) {
      if (CanBuyHouseType(CurrHouseNo, CurrHouseSet, 1) <= 0) {
        for (int32_t k = FirstKind; k <= LastKind; k++)
          if (CanBuyHouseType(k, CurrHouseSet, 1) > 0) {
            CurrHouseNo = k;
            break;
          }
      }
    } else {
      CurrHouseSet = 1;
      CurrHouseNo = 0;
      for (int32_t k = FirstKind; k <= LastKind; k++)
        if (CanBuyHouseType(k, 1, 1) > 0) {
          CurrHouseNo = k;
          break;
        }
    }
  }
  // Done on all paths, so the plot and the list cannot differ in kind.
  PlayerPlot.kind = CurrHouseNo;
}

int32_t HousesStillAvailable(int32_t kind, int32_t team) {
  if (kind < FirstKind || kind > LastKind || !TeamRecords || team < 0 || team > 4) return 0;
  const int32_t held = TeamRecords[team].KindHeld[kind];
  // The smaller of two remainders, never below zero: with 7 of 10 built in the world and 2 of the
  // team's 4 held, a is 3, b is 2 and the answer is 2.
  const int32_t a = TeamLists.KindLimitWorld[kind] - TeamLists.KindCountWorld[kind];
  const int32_t b = HouseKinds[kind].teamlimit - held;
  int32_t n = std::max(std::min(a, b), 0);
  // A team holding none of the kind is still shown one, even when the world's limit is used up.
  if (n == 0 && held == 0) n = 1;
  return n;
}

// Moves a clicked point to the nearest edge of the block around it. A point in no flagged block,
// or exactly on a block's edge, comes back as it was.
void ChooseFacingPoint(int32_t x, int32_t y, int32_t* fx, int32_t* fy) {
  *fx = x, *fy = y;
  for (int32_t b = 0; HBlkList && b < HBlkCount; b++) {
    const HBlk& k = HBlkList[b];
    if (!(k.BlkFlags & 1) || !(k.x0 < x && x < k.x1 && k.y0 < y && y < k.y1)) continue;
    // Distances to the low x, high x, low y and high y edges. In a block spanning x 10 to 30 and y
    // 5 to 25, the point (13, 20) gives 3, 17, 15 and 5, so fx becomes 10 and fy stays 20. On a
    // tie the earlier edge wins.
    const int32_t d[4] = {std::abs(k.x0 - x), std::abs(k.x1 - x), std::abs(k.y0 - y), std::abs(k.y1 - y)};
    int32_t best = 0;
    for (int32_t i = 1; i < 4; i++)
      if (d[i] < d[best]) best = i;
    if (best == 0) *fx = k.x0;
    if (best == 1) *fx = k.x1;
    if (best == 2) *fy = k.y0;
    if (best == 3) *fy = k.y1;
    return;
  }
}

// A click where the plot does not fit sets the facing point, whatever the stage. Where it fits,
// clicks at stages 0 and 1 advance and the one at stage 2 buys, so a purchase takes three fitting
// clicks.
PlacementStep PlacementClick(int32_t fits, int32_t stage) {
  if (!fits) return PlacementStep::FacingPoint;
  return stage >= 2 ? PlacementStep::Buy : PlacementStep::NextStage;
}

// The screen.

int32_t EstateAgentScreen::RowHeight() const { return CurrHouseSet == LastCategory ? 62 : 75; }
// Both layouts fill about the same height with their one-pixel gaps: six rows of 63 make 378, five
// rows of 76 make 380.
int32_t EstateAgentScreen::LastRow() const { return CurrHouseSet == LastCategory ? 5 : 4; }

void EstateAgentScreen::Enter() {
  // The screen opens on a kind the gang can build when the last one shown
  // cannot be built, from the list's top.
  if (CanBuyHouseType(CurrHouseNo, CurrHouseSet, 0) == 0) {
    int32_t k = FirstBuildableKind(CurrHouseSet);
    // The category changes only if category 1 has something to build. If neither has, the
    // selection stays for KeepValidHouseKind to settle.
    if (k < 0 && (k = FirstBuildableKind(1)) >= 0) CurrHouseSet = 1;
    if (k >= 0) CurrHouseNo = k, BoxPosn = 0;
  }
  PlayerPlot.fitphase = 0;
  PlayerPlot.farx = -1;
  PlayerPlot.teamslot = PlayerPlot.tenantclass = 0;  // the facing point: none
  PlayerPlot.kind = CurrHouseNo;
  SetPanelLayout(fEstateInfo ? WidePanel : NarrowPanel);
  SetPanelGadgets(hbEstateAgent, 0, 0);
  fRedrawPanelScreen = 1;
  CurrHouse = nullptr;
  fRedrawMap = 1;
}

const char* EstateAgentScreen::Picture() { return fEstateInfo ? "BGHOUSE2." : "BGHOUSE1."; }

void EstateAgentScreen::BeforePicture() {
  PanelTextStyle();
  // Limits can be reached while the screen is open, so the kind is checked again here and not only
  // on entry.
  KeepValidHouseKind();
}

void EstateAgentScreen::Draw() {
  SetPanelGadgets(hbEstateAgent, 0, 0);
  const int32_t h = RowHeight(), pitch = h + 1, last = LastRow();
  // The categories differ in their number of rows, so a box position from a six-row list may be
  // too large for a five-row one.
  BoxPosn = std::clamp(BoxPosn, 0, last);
  int32_t cx = PanelX + PanelW - 92, cy = PanelY;
  if (const BUTTON* list = FindMessage(hbKindList)) cx = list->x, cy = list->y;
  SetClipRect(cx, PanelY, ListWidth, PanelH, 0);
  DrawHouseTypeIcon(CurrHouseNo, cx, cy + BoxPosn * pitch, h);
  // The list is filled outwards from the chosen row, and these two mark how far the pictures
  // reach. With the box on row 2 and a single kind above it, firstDrawn is 1 and row 0 stays empty
  // and takes no clicks.
  firstDrawn = lastDrawn = BoxPosn;
  for (int32_t k = CurrHouseNo - 1, r = BoxPosn - 1; k >= FirstKind && r >= 0; k--)
    if (InCategory(k, CurrHouseSet)) DrawHouseTypeIcon(k, cx, cy + r * pitch, h), firstDrawn = r--;
  for (int32_t k = CurrHouseNo + 1, r = BoxPosn + 1; k <= LastKind && r <= last; k++)
    if (InCategory(k, CurrHouseSet)) DrawHouseTypeIcon(k, cx, cy + r * pitch, h), lastDrawn = r++;
  DrawThickBox(cx + 2, cy + BoxPosn * pitch, 76, h + 3, 1);
  // The clip must be opened again before the details are printed, since they lie outside the list.
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);

  if (fEstateInfo) {
    const int32_t buy = CanBuyHouseType(CurrHouseNo, CurrHouseSet, 0);
    SetTextPosn(PanelX + 74, PanelY + 32);
    const HouseKind& k = HouseKinds[CurrHouseNo];
    // Below zero means the limit is reached and only that is printed; zero prints no details at
    // all.
    if (buy < 0) {
      PrintString(FormatText(Text(TXT_KIND_LIMIT_REACHED), PanelW - 180, 0, 0));
    } else if (buy > 0) {
      auto line = [](int32_t n) {
        for (int32_t i = 0; i < n; i++) PrintNewLine();
      };
      // The label and the name wrap before the kind list.
      const std::string house = std::string(Text(TXT_KIND_HOUSE)) + Text(k.nametext);
      PrintString(FormatText(house.c_str(), cx - (PanelX + 74) - 2, 0, 0));
      line(2);
      PrintString(Text(TXT_KIND_PLOT_PRICE));
      PrintString(IntToStr(k.baseprice));
      line(2);
      PrintString(Text(TXT_KIND_BUILT_PRICE));
      PrintString(IntToStr(k.unitprice));
      line(2);
      for (int32_t m = 0; m < 3; m++) {
        PrintString(Text(ResourceTypes[m].nameText));
        TextX = PanelX + 138;
        PrintString(": ");
        PrintString(k.materials[m] ? IntToStr(k.materials[m]) : Text(TXT_NONE_AT_ALL));
        PrintNewLine();
      }
      PrintNewLine();
      PrintString(Text(TXT_KIND_AVAILABLE));
      PrintNewLine();
      PrintString(": ");
      PrintString(IntToStr(HousesStillAvailable(CurrHouseNo, MyTeam)));
      line(3);
      PrintString(Text(TXT_KIND_FOOTPRINT));
      PrintNewLine();
      const int32_t tx = TextX, ty = TextY;
      // Draws the plot as a slanted grid: i moves right and down, j right and up. The cell i 1, j
      // 2 lies 18 pixels right of the first and 3 above it.
      for (int32_t i = 0; i < k.footw; i++)
        for (int32_t j = 0; j < k.footh; j++)
          PrintFrame(spr::Id(spr::BankStatus2, spr::Status2Footprint), tx + 32 + (i + j) * 6, ty + 16 + (i - j) * 3);
      line(4);
      PrintString("    = ");
      PrintString(IntToStr(k.footw));
      PrintString(" x ");
      PrintString(IntToStr(k.footh));
    }
  }
  drawnTime = GameTime;
}

int32_t EstateAgentScreen::ReadInput() { return CheckMouse(ReadKeyWithHotkeys(0)); }

int32_t EstateAgentScreen::RowAt(int32_t pointerY) const {
  // The pitch is the row height plus its gap, as in Draw. In a five-row list offset 200 gives 200
  // / 76 = 2; offsets above or below the list go to the first or last row.
  return std::min(std::max(pointerY, 0) / (RowHeight() + 1), LastRow());
}

void EstateAgentScreen::Hover() {
  const MousePointerObject* mp = MousePointer;
  if (!mp || mp->hoveredCode != hbKindList) return;
  const int32_t r = RowAt(mp->offsetY);
  // Cleared before the range test, so that an empty row does not keep the hint of the kind last
  // pointed at.
  HoverHintItem = -1;
  if (r < firstDrawn || r > lastDrawn) return;
  // Counts listed kinds from the chosen row just as Draw does, so the hint belongs to the picture
  // under the pointer. On the chosen row the distance is 0 and the kind is the chosen one.
  const int32_t kind = StepHouseKind(CurrHouseNo, CurrHouseSet, r < BoxPosn ? -1 : 1, std::abs(BoxPosn - r));
  if (kind >= FirstKind && kind <= LastKind && CanBuyHouseType(kind, CurrHouseSet, 0) != 0) {
    HoverHintItem = kind;
    HoverHintY = r * (RowHeight() + 1) + RowHeight() + (mp->hovered ? mp->hovered->y : PanelY);
  }
}

void EstateAgentScreen::Buy() {
  const int32_t me = MyTeam;
  // Without the cash the screen stays open with the plot and its stage unchanged, so the same
  // click can be tried again.
  if (GetTeamCash(me) < HousePrice(&PlayerPlot, me)) {
    PointerMessage(TXT_CANNOT_AFFORD);
    return;
  }
  PlayerPlot.second = (CheatMask & CheatCompleteAtOnce) ? 1 : 0;
  // The held key reverses the cheat's setting for this one house, and only while CheatRequest is
  // set.
  if (CheatRequest && TestKeyState(ShiftHeld)) PlayerPlot.second ^= 1;
  PlayerPlot.doorside = CurrDirn;
  AddCommandWord(cmdPlaceHouse);
  AddCommandWord(uint16_t(me));
  // Sends sixteen consecutive int32 fields starting at kind, each cut to 16 bits, so -1 goes out
  // as 0xFFFF. The order of the plot's fields is therefore part of the command: moving or
  // inserting one in this run changes what the receiver reads.
  const int32_t* f = &PlayerPlot.kind;
  for (int32_t i = 0; i < 16; i++) AddCommandWord(uint16_t(f[i]));
  SendCommands();
  PlaySound(SND_CASH1, 0);
  PullMode();
}

bool EstateAgentScreen::Handle(int32_t code) {
  Hover();
  const int32_t last = LastRow();
  auto turn = [&](int32_t by) {
    // Adding 4 before the mask keeps the direction within 0 to 3: from 0, a turn of -1 gives 3.
    CurrDirn = (CurrDirn + by + 4) & 3;
    PlayerPlot.fitphase = 0;
    // A turn also drops the facing point, so an earlier click no longer counts for the new
    // direction.
    PlayerPlot.teamslot = PlayerPlot.tenantclass = 0;
    SetVPmode(KindPreviewPage, 0, nullptr, 0, 0);
    SetButtonStateById(hbTurnDoor, 0);
    return false;
  };
  switch (code) {
    case LeftOffCode(hbEstateAgent):
      PlayTone0();
      PullMode();
      return false;
    case keyUp:
    case keyDown: {
      const int32_t dir = code == keyUp ? -1 : 1;
      const int32_t k = StepHouseKind(CurrHouseNo, CurrHouseSet, dir);
      // The box moves only if another kind was found. On the first or last row the clamp holds it
      // still and the list scrolls under it.
      if (k != CurrHouseNo) BoxPosn = std::clamp(BoxPosn + dir, 0, last);
      CurrHouseNo = PlayerPlot.kind = k;
      ResetStage();
      return true;
    }
    case keyLeft: return turn(-1);
    case keyRight: return turn(1);
    case LeftClickCode(hbTurnDoor):
      PlayTone3();
      return turn(1);
    case LeftClickCode(hbEstateInfo):
      PlayTone3();
      fEstateInfo ^= 1;
      // The two widths have different backgrounds, so the picture held is released before the mode
      // is marked as changed.
      FreePanelPicture();
      ModeChanged = 1;
      return false;
    case RightPressCode(hbKindList): PullMode(); return false;
    case RightPressCode(hbMapView):
      // The first right press only takes back a started placement; at stage 0 it leaves the
      // screen.
      if (PlayerPlot.fitphase == 0) PullMode();
      else PlayerPlot.fitphase = 0;
      return false;
    case LeftPressCode(hbMapView): {
      // The plot follows the pointer only in the game step: a press that came
      // with the pointer's last move is judged where the pointer is now.
      FitPlotAtPointer();
      switch (PlacementClick(PlayerPlot.placed, PlayerPlot.fitphase)) {
        case PlacementStep::FacingPoint: {
          int32_t x = 0, y = 0;
          ScreenToMap(0, 0, &x, &y);  // the pointer's own place on the map
          // Division by 16 turns the map position into the units of the block list: 100 becomes 6.
          ChooseFacingPoint(x / 16, y / 16, &PlayerPlot.teamslot, &PlayerPlot.tenantclass);
          break;
        }
        case PlacementStep::NextStage: PlayerPlot.fitphase++; break;
        case PlacementStep::Buy: Buy(); break;
      }
      return false;
    }
    default: break;
  }
  // A category button, or a press on the one already chosen: the category's
  // list from its top, on the first kind the gang can build.
  for (int32_t s = 0; s < 5; s++)
    if (code == LeftClickCode(hbSetFirst + s) || (code == LeftPressCode(hbSetFirst + s) && CurrHouseSet == 1 << s)) {
      PlayTone3();
      // The five buttons stand for the bits 1, 2, 4, 8 and 16; the last is LastCategory with its
      // six rows.
      CurrHouseSet = 1 << s;
      // When nothing in the category can be built the old kind stays for now, and
      // KeepValidHouseKind finds a replacement.
      if (const int32_t k = FirstBuildableKind(CurrHouseSet); k >= 0) CurrHouseNo = PlayerPlot.kind = k;
      PlayerPlot.fitphase = 0;
      BoxPosn = 0;
      return true;
    }
  if (code == LeftPressCode(hbKindList)) {
    const MousePointerObject* mp = MousePointer;
    int32_t r = RowAt(mp ? mp->offsetY : 0);
    if (r < firstDrawn || r > lastDrawn) return false;
    CurrHouseNo = PlayerPlot.kind =
        StepHouseKind(CurrHouseNo, CurrHouseSet, r < BoxPosn ? -1 : 1, std::abs(BoxPosn - r));
    // Marks the hint only while its flag is still 0, so a flag already set is not overwritten.
    if (CanBuyHouseType(CurrHouseNo, -1, 0) != 0 && Flags[HintEstateKind] == 0) Flags[HintEstateKind] = -1;
    PlayerPlot.fitphase = 0;
    // The list scrolls: a kind chosen on its first or last row moves one row
    // in while there are more kinds beyond it.
    if (r == LastRow() && StepHouseKind(CurrHouseNo, CurrHouseSet, 1) != CurrHouseNo) r--;
    // Together with the line above this keeps a neighbour in view: a press on row 4 of a five-row
    // list puts the box on row 3 if more kinds follow, and the next kind appears on row 4. At the
    // end of the category the box stays where it was pressed.
    if (r == 0 && StepHouseKind(CurrHouseNo, CurrHouseSet, -1) != CurrHouseNo) r++;
    BoxPosn = r;
    PlayTone3();
    return true;
  }
  return false;
}

// The numbers still available can change as the game runs, so the panel is drawn again whenever
// GameTime has moved.
bool EstateAgentScreen::OwnRedrawTest() { return GameTime != drawnTime; }

void EstateAgentScreen::Leave() {
  Display();
  Flags[HintHouseAdded] = 0;
  ClearOppnRegions();
}

void EstateAgent() {
  EstateAgentScreen s;
  RunPanelScreen(s);
}
