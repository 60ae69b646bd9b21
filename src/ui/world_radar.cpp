// The world radar and the all-men screen.
#include "ui/world_radar.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/team_money.h"
#include "media/colour_tables.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/file_thread.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/game_messages.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/modal_exit.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/radar.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/chain_walks.h"
#include "world/team_data.h"
#include "world/team_info.h"

// The four values belong together: SetWorldRadarProjection works them out from the map and panel
// sizes, and drawing and picking read them, so they must be set again when either size changes.
int32_t WorldRadarSpan, WorldRadarScaleX, WorldRadarScaleY, WorldRadarOriginX;
int32_t CurrHBlk;

namespace {

constexpr int32_t pbWorldRadar = 542, pbRadarArea = 704, pbBuyBlock = 705, pbGoToBlock = 706;
constexpr int32_t pbAllMen = 690, pbMenList = 691, pbMenUp = 692, pbMenDown = 693, pbSelectNone = 694,
                  pbSendMen = 695, pbShowMan = 696;
constexpr int32_t SndCouncil = 162, SndPlaced = 13, SndRefusal = 78, SndSent = 77;
constexpr int32_t TxtNoCash = 271, TxtBuiltTooLittle = 331, TxtBlockHalfEmpty = 332, TxtBlockEmpty = 333,
                  TxtTaxesUnpaid = 334, TxtNobodySelected = 237, TxtMenSent = 238;
constexpr uint32_t PopUpBlockKind = 9;
constexpr uint32_t CheatFreeBlocks = 0x80;
constexpr int32_t FadeOutStart = 1000;
constexpr int32_t RowsShown = 9, RowHeight = 44, RowWidth = 208, MostSelected = 40;
constexpr uint32_t IsMan = 0x20, MaySelect = 0x80;
constexpr uint8_t Samples[16] = {0, 20, 56, 108, 12, 48, 100, 164, 40, 92, 156, 208, 84, 148, 200, 236};

// Gives -2 when there is no block list or b lies outside it, so a caller may pass CurrHBlk
// unchecked.
int32_t Owner(int32_t b) { return HBlkList && b >= 0 && b < HBlkCount ? HBlkList[b].Owner : -2; }

// Drops a point that has no pixel on the screen, so the loops that draw frames and dots need no
// bounds tests of their own.
void Pixel(int32_t x, int32_t y, uint16_t colour) {
  if (uint16_t* p = WorldRadarPixelAddr(x, y)) *p = colour;
}

// Traces the far edge of cells x1 and y1 and the far edge of cells x0 and y0, at 16 map units a
// cell. With x0 = 4 and x1 = 10 the sides lie at 175 and 175 - 96 = 79. The caller must have
// checked b against the list.
void BlockFrame(int32_t b, uint16_t colour) {
  const HBlk& k = HBlkList[b];
  const int32_t X = k.x1 * 16 + 15, Y = k.y1 * 16 + 15, w = k.x1 - k.x0, h = k.y1 - k.y0;
  for (int32_t i = 0; i < h * 16; i++) {
    Pixel(X, Y - i, colour);
    Pixel(X - w * 16, Y - i, colour);
  }
  for (int32_t i = 0; i < w * 16; i++) {
    Pixel(X - i, Y, colour);
    Pixel(X - i, Y - h * 16, colour);
  }
}

// Each word is cut to 16 bits before it is added, and the whole command is sent at once.
void Queue(std::initializer_list<int32_t> words) {
  for (int32_t w : words) AddCommandWord(uint16_t(w));
  SendCommands();
}

}  // namespace

// The map is drawn as a diamond whose left corner touches the panel's left edge. For a 100 by 100
// map on a 400 by 400 panel the span is 200, both scales are half a cell per pixel (524288) and
// the origin is 200. The floors of 1 keep the divisions from dividing by zero.
void SetWorldRadarProjection() {
  WorldRadarSpan = std::max(MapWidth + MapHeight, 1);
  WorldRadarScaleX = int32_t((int64_t(WorldRadarSpan) << 20) / std::max(PanelW, 1));
  WorldRadarScaleY = int32_t((int64_t(WorldRadarSpan) << 20) / std::max(PanelH, 1));
  WorldRadarOriginX = PanelW * MapHeight / WorldRadarSpan;
}

// Takes map units, 16 to a cell, which is why the divisor is the span times 16. The products are
// widened to 64 bits before the division. Until the projection has been set the span is 0 and the
// result is null.
uint16_t* WorldRadarPixelAddr(int32_t x, int32_t y) {
  if (!WorkScreen || WorldRadarSpan <= 0) return nullptr;
  const int32_t sx = int32_t(int64_t(x - y) * PanelW / (WorldRadarSpan * 16)) + PanelX + WorldRadarOriginX;
  const int32_t sy = int32_t(int64_t(x + y) * PanelH / (WorldRadarSpan * 16)) + PanelY;
  if (sx < 0 || sx >= ScreenWidth || sy < 0 || sy >= ScreenHeight) return nullptr;
  return WorkScreen + sy * ScreenWidth + sx;
}

void MapToWorldRadar(int32_t cx, int32_t cy, int32_t* sx, int32_t* sy) {
  const int32_t span = std::max(WorldRadarSpan, 1);
  *sx = (cx - cy) * PanelW / span + PanelX + WorldRadarOriginX;
  *sy = (cx + cy) * PanelH / span + PanelY;
}

// Undoes the projection: half the sum of the offsets runs along map x and half their difference
// along map y. With the 100 by 100 map on a 400 by 400 panel, offset (200, 200) gives d = 0 and
// 100 pixels at half a cell each, so cell (50, 50). The outputs are written even when the result
// is false.
bool WorldRadarCell(int32_t ox, int32_t oy, int32_t* cx, int32_t* cy) {
  const int32_t d = ox - WorldRadarOriginX;
  const int32_t x = int32_t((int64_t((oy + d) / 2) * WorldRadarScaleX) >> 20);
  const int32_t y = int32_t((int64_t((oy - d) / 2) * WorldRadarScaleY) >> 20);
  *cx = x;
  *cy = y;
  return x >= 0 && x < MapWidth && y >= 0 && y < MapHeight;
}

void DrawWorldRadar() {
  SetWorldRadarProjection();
  const uint16_t* table = ColourTables ? ColourTable(1) : nullptr;
  if (WorkScreen && table)
    for (int32_t py = 0; py < PanelH; py++)
      for (int32_t px = -WorldRadarOriginX; px < PanelW - WorldRadarOriginX; px++) {
        // Walks the screen pixels and maps each back to the city, so no pixel is left unpainted.
        // The products carry 20 fraction bits: shifting by 16 leaves sixteenths of a cell,
        // shifting by 20 leaves whole cells.
        const int64_t mx = int64_t((py + px) / 2) * WorldRadarScaleX, my = int64_t((py - px) / 2) * WorldRadarScaleY;
        const int32_t x = int32_t(mx >> 16), y = int32_t(my >> 16);
        // Pixels outside the map keep tile 0, which fills the corners around the diamond.
        int32_t tile = 0;
        if (x >= 0 && x < MapWidth * 16 && y >= 0 && y < MapHeight * 16 && Map)
          tile = Map[int32_t(my >> 20) * MapWidth + int32_t(mx >> 20)] & 0x1FFF;
        uint8_t colour = 0;
        // Bits 2 and 3 of x and y choose one of 4 by 4 sample points in the 256-byte tile. For x =
        // 21 and y = 8 the index is 8 + 1 = 9. The masks keep the index within 0 to 15 for
        // negative positions too.
        if (MapTiles && tile < MapTileCount) colour = MapTiles[tile * 256 + Samples[(y & 12) + ((x & 12) >> 2)]];
        const int32_t sx = PanelX + WorldRadarOriginX + px, sy = PanelY + py;
        if (sx >= 0 && sx < ScreenWidth && sy < ScreenHeight) WorkScreen[sy * ScreenWidth + sx] = table[colour];
      }
  const uint16_t black = table ? table[0] : 0;
  for (int32_t b = 0; HBlkList && b < HBlkCount; b++) BlockFrame(b, black);
  PrintFrame(spr::RadarFrame, PanelX, PanelY);
  // Saved before the marks are drawn, so that OwnRedrawTest can restore a picture without them and
  // draw them afresh.
  SaveRect(PanelX, PanelY, PanelW, PanelH);
  AddUpdateRect(PanelX, PanelY, PanelW, PanelH);
}

void DrawWorldRadarMarks() {
  const uint16_t* table = ColourTables ? ColourTable(0) : nullptr;
  if (!table || !HBlkList) return;
  for (int32_t b = 0; b < HBlkCount; b++) {
    const HBlk& k = HBlkList[b];
    // Blocks of team 0 and blocks without a valid team get no owner dots.
    if (k.Owner <= 0 || k.Owner >= TeamCount) continue;
    const uint16_t c = table[TeamInfo[k.Owner].textColour & 0xFF];
    // One dot every second cell, kept inside the block's frame.
    for (int32_t x = (k.x0 + 1) * 16; x < k.x1 * 16; x += 32)
      for (int32_t y = (k.y0 + 1) * 16; y < k.y1 * 16; y += 32) Pixel(x, y, c);
  }
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    const int32_t team = h->team >= 0 && h->team < TeamCount ? h->team : 0;
    const uint16_t c = table[TeamInfo[team].houseColour & 0xFF];
    // A house is measured back from its far corner, and its sizes are one less than the cells it
    // covers. With farx = 10 and sizex = 2, X is 175 and w is 48: dots fall at 175, 159 and 143,
    // and the outline's other side at 127.
    const int32_t X = h->farx * 16 + 15, Y = h->fary * 16 + 15, w = (h->sizex + 1) * 16, hh = (h->sizey + 1) * 16;
    for (int32_t dx = 0; dx < w; dx += 16)
      for (int32_t dy = 0; dy < hh; dy += 16) Pixel(X - dx, Y - dy, c);
    for (int32_t i = 0; i < w; i += 4) {
      Pixel(X - i, Y, c);
      Pixel(X - i, Y - hh, c);
    }
    for (int32_t i = 0; i < hh; i += 4) {
      Pixel(X, Y - i, c);
      Pixel(X - w, Y - i, c);
    }
    // Only a completed house whose kind has an icon shows one. The clip rectangle holds the icon
    // inside the panel and is then set back to the whole screen for later drawing.
    if (const int32_t icon = spr::HouseRadarIcon(h->kind); icon && (h->FLAGS & HF_COMPLETE)) {
      int32_t sx, sy;
      MapToWorldRadar(h->farx - h->sizex / 2, h->fary - h->sizey / 2, &sx, &sy);
      SetClipRect(PanelX, PanelY, PanelW, PanelH, 0);
      PrintFrame(icon, sx, sy);
      SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
    }
  }
  // Drawn last so that it lies over the other marks. Bit 2 of SyncCount makes it blink, four
  // counts hidden and four shown.
  if (CurrHBlk >= 0 && CurrHBlk < HBlkCount && (SyncCount & 4)) BlockFrame(CurrHBlk, table[1]);
}

// The tests have an order: a block without a house ends the search at once, then come the total
// percentage, the half-empty block and the taxes. Two blocks of area 100 with 90 and 45 built make
// 67 percent, verdict 1; with 100 and 45 they make 72, which passes, and the second block then
// gives verdict 2.
BlockBuyVerdict BlockBuyCheck(int32_t team) {
  BlockBuyVerdict v;
  int32_t count = 0, remembered = -1;
  int64_t built = 0, area = 0;
  for (int32_t b = 0; HBlkList && b < HBlkCount; b++) {
    const HBlk& k = HBlkList[b];
    if (k.Owner != team) continue;
    count++;
    int64_t here = 0;
    bool any = false;
    // Any house on the block below HS_DESTROYED counts with its full footprint, whatever team it
    // has and whether or not it is complete.
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
      if (h->hblk == b && h->STATE < HS_DESTROYED) {
        any = true;
        here += int64_t(h->sizex + 1) * (h->sizey + 1);
      }
    if (!any) {
      v.verdict = 3;
      v.block = b;
      return v;
    }
    const int64_t interior = std::max(k.Area, 1);
    // A later half-empty block replaces an earlier one, so verdict 2 names the last in list order.
    if (here * 100 / interior < 50) remembered = b;
    built += here;
    area += interior;
  }
  // A team without a block has nothing built to weigh: it may buy.
  if (count == 0) return v;
  v.percent = int32_t(built * 100 / std::max<int64_t>(area, 1));
  // With three blocks or more the team needs 80 percent built, with one or two it needs 70.
  if ((count >= 3 && v.percent <= 79) || (count < 3 && v.percent < 70)) {
    v.verdict = 1;
  } else if (remembered >= 0) {
    v.verdict = 2;
    v.block = remembered;
  } else if (TeamRecords && GameTime - TeamRecords[team].TaxDueDate > 359) {
    v.verdict = 4;
  }
  return v;
}

// World radar.

void WorldRadarScreen::Enter() {
  fRedrawPanelScreen = 1;
  CashShownDirty = 1;
  MusicLevel = 1;
  PlaySound(SndCouncil, 0);
}

// The map itself is painted only when fRedrawPanelScreen is set; otherwise just the gadgets are
// renewed. The owner is noted here so that OwnRedrawTest can see it change.
void WorldRadarScreen::Draw() {
  PanelTextStyle();
  SetPanelGadgets(pbWorldRadar, CurrHBlk, -1);
  drawnOwner = Owner(CurrHBlk);
  if (fRedrawPanelScreen) {
    FileLoadDepth++;
    DrawWorldRadar();
    DrawWorldRadarMarks();
    FileLoadDepth--;
    fRedrawPanelScreen = 0;
  }
}

// Does more than test: unless a full redraw is already due, each call wipes the old marks and
// draws them again, which keeps the current block blinking. It asks for a redraw when the current
// block has changed hands since the last Draw.
bool WorldRadarScreen::OwnRedrawTest() {
  if (fRedrawPanelScreen) return true;
  RestoreRect(PanelX, PanelY, PanelW, PanelH);
  DrawWorldRadarMarks();
  RedrawButtons();
  AddUpdateRect(PanelX, PanelY, PanelW, PanelH);
  return Owner(CurrHBlk) != drawnOwner;
}

// Cash is tested first, then the building rules, which free purchases or the cheat bit skip by
// leaving the verdict at 0. A purchase is only queued as a command; the block list is not touched
// here, and the new owner is noticed later by OwnRedrawTest.
void WorldRadarScreen::Buy() {
  const int32_t me = MyTeam;
  const int32_t price = HBlkList && CurrHBlk >= 0 && CurrHBlk < HBlkCount ? HBlkList[CurrHBlk].Price : 0;
  if (GetTeamCash(me) < price) {
    PointerMessage(TxtNoCash);
    return;
  }
  BlockBuyVerdict v;
  if (!(TeamRecords && TeamRecords[me].FreeBlockPurchases) && !(CheatMask & CheatFreeBlocks)) v = BlockBuyCheck(me);
  if (v.verdict == 0) {
    Queue({cmdWorldRadarBuy, me, CurrHBlk});
    PlaySound(SndPlaced, 0);
    return;
  }
  int32_t x = 0, y = 0;
  if (v.verdict == 2 || v.verdict == 3) HBlkCentre(v.block, &x, &y);
  // Filled in before the message is shown: the percentage for verdict 1, otherwise the block,
  // which is -1 for verdict 4.
  if (MessageRing) MessageRing[MessageImmediate].arg = v.verdict == 1 ? v.percent : v.block;
  const int32_t text = v.verdict == 1   ? TxtBuiltTooLittle
                       : v.verdict == 2 ? TxtBlockHalfEmpty
                       : v.verdict == 3 ? TxtBlockEmpty
                                        : TxtTaxesUnpaid;
  ShowMessageNow(PopUpBlockKind, 0, me, x, y, text, SndRefusal, 0, nullptr);
}

// A first click on a block chooses it and leaves the way to it as pending scroll; a click on the
// block already chosen moves the map there at once. A click between blocks scrolls to the cell and
// keeps the choice.
void WorldRadarScreen::Pick() {
  const MousePointerObject* mp = MousePointer;
  if (!mp) return;
  int32_t cx, cy;
  if (!WorldRadarCell(mp->offsetX, mp->offsetY, &cx, &cy)) return;
  int32_t block = -1;
  for (int32_t b = 0; HBlkList && b < HBlkCount; b++) {
    const HBlk& k = HBlkList[b];
    // Both borders count as inside, so a cell shared by two blocks goes to the one earlier in the
    // list.
    if (k.x0 <= cx && cx <= k.x1 && k.y0 <= cy && cy <= k.y1) {
      block = b;
      break;
    }
  }
  int32_t tx = cx, ty = cy;
  if (block >= 0) HBlkCentre(block, &tx, &ty);
  // CentreMapOn is used to find the target origin, and the old one is then put back. If Xorigin
  // goes from 100 to 160, it returns to 100 and 60 is left in ScrollPendingX.
  const int32_t ox = Xorigin, oy = Yorigin;
  CentreMapOn(tx, ty, -1);
  if (block >= 0 && block == CurrHBlk) {
    ScrollPendingX = 0;
    ScrollPendingY = 0;
    return;
  }
  if (block >= 0) CurrHBlk = block;
  ScrollPendingX = Xorigin - ox;
  ScrollPendingY = Yorigin - oy;
  Xorigin = ox;
  Yorigin = oy;
}

bool WorldRadarScreen::Handle(int32_t code) {
  if (code == LeftClickCode(pbBuyBlock)) {
    Buy();
    SetButtonStateById(pbBuyBlock, 0);
    return false;
  }
  if (code == LeftClickCode(pbGoToBlock)) {
    PlayTone3();
    JumpToMode(gmScrollMap);
    CentreOnHBlk(CurrHBlk);
    return false;
  }
  if (code == RightPressCode(pbRadarArea)) {
    PlayTone0();
    PullMode();
    return false;
  }
  if (code == LeftPressCode(pbRadarArea)) {
    const int32_t was = CurrHBlk;
    Pick();
    return CurrHBlk != was;
  }
  return false;
}

void WorldRadarScreen::Leave() {
  // Raises the count to the start of the fade but leaves it alone if it is already further on.
  if (FadeCount < FadeOutStart) FadeCount = FadeOutStart;
  MusicLevel = MusicVolume;
}

// All men.

int32_t ListMen(int32_t team, OPPN** out, int32_t most) {
  int32_t n = 0;
  for (int32_t type : {int32_t(ctGangster), int32_t(ctFixer), int32_t(ctWorker)})
    for (OPPN* o = FirstObject(); o; o = NextObject(o))
      if (o->teamno == team && (o->flags & IsMan) && o->oppntype == type) {
        if (out && n < most) out[n] = o;
        n++;
      }
  return n;
}

int32_t AllMenScreen::ReadInput() { return CheckMouse(ReadKeyWithHotkeys(0)); }

void AllMenScreen::Draw() {
  PanelTextStyle();
  OPPN* men[256];
  count = ListMen(MyTeam, men, 256);
  // Nine rows fit, so a list of nine or fewer is shown from its top.
  if (count < 10 && first > 0) first = 0;
  SetPanelGadgets(pbAllMen, count, first);
  for (int32_t i = 0; i < RowsShown && first + i < std::min(count, 256); i++)
    DrawManStatus(men[first + i], PanelX + 80, PanelY + 11 + i * RowHeight, men[first + i]->sqf_selected);
  SaveRect(PanelX, PanelY, PanelW, PanelH);
}

// Clicks on the map beside the list never end the page: they choose and send men.
void AllMenScreen::AfterInput() {
  fPanelCloseRequest = 0;
  fMapJumpRequest = 0;
}

bool AllMenScreen::OwnRedrawTest() {
  return ListMen(MyTeam, nullptr, 0) != count || fRedrawMap;
}

// Builds the list again instead of keeping pointers from the last Draw. Rows start 12 pixels below
// the panel top and are 44 high: a click at 60 misses row 0 (12 to 55) and toggles row 1 (56 to
// 99). Deselecting is open to any man, while selecting needs the MaySelect flag and fewer than 40
// selected.
void AllMenScreen::ToggleRows(int32_t x, int32_t y, int32_t w, int32_t h) {
  OPPN* men[256];
  const int32_t n = std::min(ListMen(MyTeam, men, 256), 256);
  int32_t added = 0;
  OPPN* last = nullptr;
  for (int32_t i = 0; i < RowsShown && first + i < n; i++) {
    const int32_t rx = PanelX, ry = PanelY + 12 + i * RowHeight;
    if (rx >= x + w || x >= rx + RowWidth || ry >= y + h || y >= ry + RowHeight) continue;
    OPPN* m = men[first + i];
    if (m->sqf_selected) {
      m->sqf_selected = 0;
      NumSelected--;
    } else if ((m->flags & MaySelect) && NumSelected < MostSelected) {
      SelectOppn(m);
      added++;
      last = m;
    }
    // Something selected elsewhere that is not one of the player's men leaves the selection before
    // CurrOppn is replaced, with NumSelected kept in step.
    if (CurrOppn && CurrOppn->sqf_selected && (CurrOppn->teamno != MyTeam || !(CurrOppn->flags & IsMan))) {
      CurrOppn->sqf_selected = 0;
      NumSelected--;
    }
    CurrOppn = m;
    if (NumSelected != 1) CurrOppn = nullptr;
  }
  if (added) PlaySelectSpeech(added == 1 ? last : nullptr);
}

bool AllMenScreen::Handle(int32_t code) {
  const MousePointerObject* mp = MousePointer;
  if (code == LeftOffCode(pbAllMen)) {
    PlayTone0();
    PullMode();
    return false;
  }
  // The press only stores where the drag began; the rows are toggled by the click code that
  // follows.
  if (code == LeftPressCode(pbMenList)) {
    DragMode = 2;
    DragStartX = mp ? mp->offsetX : 0;
    DragStartY = mp ? mp->offsetY : 0;
    return false;
  }
  if (code == RightPressCode(pbMenList)) {
    PullMode();
    return false;
  }
  if (code == LeftClickCode(pbMenList)) {
    SetButtonStateById(pbMenList, 0);
    const int32_t ox = mp ? mp->offsetX : 0, oy = mp ? mp->offsetY : 0;
    const bool band = DragMode == 2 && (ox != DragStartX || oy != DragStartY);
    // The start point is copied before the drag is ended, so the rectangle does not depend on what
    // EndMouseDrag leaves behind. The added 1 includes both end pixels: a drag from 70 up to 20
    // covers 20 to 70, which touches rows 0 and 1.
    const int32_t sx = DragStartX, sy = DragStartY;
    EndMouseDrag();
    DragMode = 0;
    if (band)
      ToggleRows(PanelX + std::min(sx, ox), PanelY + std::min(sy, oy), std::abs(ox - sx) + 1, std::abs(oy - sy) + 1);
    else
      ToggleRows(PanelX + ox, PanelY + oy, 1, 1);
    return true;
  }
  // Counted afresh, as the number of men may have changed since the last Draw.
  const int32_t n = ListMen(MyTeam, nullptr, 0);
  if (code == LeftClickCode(pbMenUp) || code == keyUp) {
    if (code != keyUp) {
      PlayTone3();
      SetButtonStateById(pbMenUp, 0);
    }
    if (first <= 0) return false;
    first--;
    return true;
  }
  if (code == LeftClickCode(pbMenDown) || code == keyDown) {
    if (code != keyDown) {
      PlayTone3();
      SetButtonStateById(pbMenDown, 0);
    }
    // Stops when the last man is in view: with 12 men, first goes no higher than 3.
    if (first + RowsShown >= n) return false;
    first++;
    return true;
  }
  if (code == LeftClickCode(pbSelectNone)) {
    PlayTone3();
    SetButtonStateById(pbSelectNone, 0);
    ClearSelection(0);
    return true;
  }
  if (code == LeftClickCode(pbSendMen)) {
    PlayTone3();
    SetButtonStateById(pbSendMen, 0);
    if (!NumSelected) {
      PointerMessage(TxtNobodySelected);
      return false;
    }
    PlaySound(SndSent, 0);
    SendMoveToHouse(CurrHouse, 1, 0, 0);
    ShowStatusText(TxtMenSent);
    return false;
  }
  if (code == LeftClickCode(pbShowMan)) {
    PlayTone3();
    SetButtonStateById(pbShowMan, 0);
    // With several selected, the map goes to the first in the character chain; with none it stays
    // where it is.
    for (OPPN* o = FirstChar(); o; o = NextChar(o))
      if (o->sqf_selected) {
        CentreMapOn(o->blkxpos, o->blkypos, -1);
        break;
      }
  }
  return false;
}

// Clears a drag still open if the page closes between press and release.
void AllMenScreen::Leave() {
  EndMouseDrag();
  DragMode = 0;
}

// The screen object lives for one visit only, while CurrHBlk is global and keeps the chosen block
// for the next.
void WorldRadar() {
  WorldRadarScreen s;
  RunPanelScreen(s);
}

void AllMen() {
  AllMenScreen s;
  RunPanelScreen(s);
}
