// The control panel's radar (overview map, 140 x 140 at (6, 454)) and its
// view panel (140 x 140 at (652, 454)).
#include "sim/map_cursor.h"
#include "ui/radar.h"

#include "game/game_state.h"
#include "game/game_tables.h"
#include "media/colour_tables.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/spool.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/tool_types.h"
#include "media/sprite_numbers.h"
#include "sim/product_ids.h"
#include "ui/game_events.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/name_tables.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "ui/mouse_pointer.h"
#include "ui/radar_save.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/chain_walks.h"
#include "world/house.h"
#include "world/house_blocks.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/house_plot.h"
#include "world/houses.h"
#include "game/house_values.h"
#include "world/map_file.h"
#include "world/oppn.h"

// Chooses what DrawPanelRadar shows: 0 terrain with houses and people, 1 the same on black, 2 the
// player's men, 4 police interest, 5 as 1 with the viewed house marked, 6 the blocks and the
// viewed house without the view box.
int32_t RadarMode;
// The vpMan page compares its man with this one to decide whether his film must start again.
OPPN* VPObject;
int32_t VPmode;
int32_t RadarType;
HOUSE* ViewedHouse;
// The id ViewedHouse had when it was noted. DrawPanelRadar marks the house only while the two
// still agree, so a pointer whose house has changed identity is not drawn.
int32_t ViewedHouseID;

namespace {

// Plot accepts 0 to RadarLast, while Terrain and Fill cover the full RadarSize.
constexpr int32_t RadarX = 6, RadarY = 454, RadarSize = 140, RadarLast = 138;
constexpr int32_t VPX = 652, VPY = 454, VPSize = 140, VPCentre = 722;
constexpr int32_t PanSteps = 8;

// Colours of colour table 0.
constexpr int32_t ColBlack = 0, ColOutline = 1, ColBlock = 7, ColPanel = 14, ColText = 144, ColAlarm = 6,
                  ColInterest0 = 110, ColInterest1 = 109, ColInterest2 = 108, ColSelected = 1;

// View-panel pages.
enum : int32_t {
  // A page without a case in DrawRadarAndVP, such as vpGroupEmpty, is not redrawn each frame and
  // leaves the panel's pixels as they are.
  vpNone = 0, vpGroupEmpty = 48, vpScreen = 66, vpKindPreview = 69, vpManDown = 73, vpGroup = 74,
  vpBlock = 77, vpFilm = 79, vpFilm2 = 80, vpWorkFilm = 81, vpMan = 105,
};
constexpr int32_t SpoolOnce = 16;
constexpr int32_t FixerAutoRepair = 11;  // the tool of a fixer on automatic repair

// Texts.
constexpr int32_t txKnockedOut = 732, txDead = 733, txBribeFor = 734, txForeignMan = 730, txWeakest = 735,
                  txWeakestEnd = 736, txBlockPrice = 719, txBlockMine = 727, txBlockTheirs = 728, txBlockOtherGang = 720,
                  txBuildingSite = 693, txNoFixers = TXT_NO_FIXERS, txLimitReached = 176, txNoCement = 177;

// Both bits must be set for a house to blink, so the test compares the masked value with the whole
// mask.
constexpr uint32_t HF_BLINK = 0x2 | 0x100;
constexpr uint32_t OF_RADAR = 0x10, OF_RADAR_POLICE = 0x100, OF_RADAR_MEN = 0x20, OF_UNDESIRABLE = 0x10000000;
constexpr uint32_t OF_KNOCKED = 0x4000000;
constexpr uint32_t HF2_CLOSED = 0x200;

// Turns a colour index into a screen pixel. Before the colour tables are loaded the index itself
// is returned, so callers need no test of their own.
uint16_t Col(int32_t i) { return ColourTables ? ColourTable(SystemSlot)[i & 255] : uint16_t(i); }

// Takes radar coordinates and drops points outside the radar, so callers may project cells that
// lie off the visible part.
void Plot(int32_t rx, int32_t ry, uint16_t c) {
  if (rx < 0 || ry < 0 || rx > RadarLast || ry > RadarLast || !WorkScreen) return;
  WorkScreen[(RadarY + ry) * ScreenWidth + RadarX + rx] = c;
}
// A block starting at RadarLast loses its right or lower half, because Plot drops those pixels.
void Block2(int32_t rx, int32_t ry, uint16_t c) {
  if (rx < 0 || ry < 0 || rx > RadarLast || ry > RadarLast) return;
  Plot(rx, ry, c), Plot(rx + 1, ry, c), Plot(rx, ry + 1, c), Plot(rx + 1, ry + 1, c);
}
// Clips to the screen but not to the clip rectangle. A width or height of zero or less draws
// nothing, which the bars rely on when they are empty or full.
void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t c) {
  if (!WorkScreen) return;
  for (int32_t j = 0; j < h; j++)
    for (int32_t i = 0; i < w; i++) {
      const int32_t px = x + i, py = y + j;
      if (px >= 0 && py >= 0 && px < ScreenWidth && py < ScreenHeight) WorkScreen[py * ScreenWidth + px] = c;
    }
}
// Has no bounds test, so the rectangle must lie wholly on the screen. The mask is applied before
// the shift so that the bits it clears cannot slide into the neighbouring channel.
void Darken(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!WorkScreen) return;
  for (int32_t j = 0; j < h; j++)
    for (int32_t i = 0; i < w; i++) {
      uint16_t& p = WorkScreen[(y + j) * ScreenWidth + x + i];
      p = uint16_t((p & HalveMask) >> 1);
    }
}

void CellPoint(int32_t x, int32_t y, uint16_t c) {
  int32_t rx, ry;
  RadarPointOfCell(x, y, &rx, &ry);
  Plot(rx, ry, c);
}
// Both ends are included. Several cells may fall on the same radar pixel, and the last one plotted
// stays.
void PlotRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++) CellPoint(x, y, c);
}
// The far corner is stored and the sizes reach back from it, so a plot is one cell wider than its
// size: farx 20 with sizex 3 covers cells 17 to 20.
void PlotOfHouse(const HOUSE* h, uint16_t c) { PlotRect(h->farx - h->sizex, h->fary - h->sizey, h->farx, h->fary, c); }

// Gives a colour index, not a pixel, so the result still has to go through Col. Teams outside the
// table get the outline colour.
int32_t TeamColour(int32_t team, bool mark) {
  if (team < 0 || team >= TeamCount) return ColOutline;
  return mark ? TeamInfo[team].markColour : TeamInfo[team].houseColour;
}

// True for a house below a quarter of its strength or with its tenants at their stress limit. With
// maxhtk 200, an HTK of 49 gives 24 and flashes, while 50 gives 25 and does not. A maxhtk of zero
// skips the division.
bool Flashes(const HOUSE* h) {
  if (h->maxhtk > 0 && int64_t(h->HTK) * 100 / h->maxhtk < 25) return true;
  const int32_t c = h->tenantclass;
  return c >= 0 && c < TenantClassCount && TenantClasses[c].StressLimit > 0 && h->StressTotal >= TenantClasses[c].StressLimit;
}

// Works backwards from each radar pixel to a map cell, so no pixel is left unset. With a 128 by
// 128 map, zoom 256 and no offset, s is 468: pixel (0, 0) gives cell (0, 0), and pixel (0, 139)
// gives 139 * 468 >> 9 = 127 on both axes, the last cell. Pixels that fall outside the map become
// 0.
void Terrain() {
  const int32_t zoom = RadarZoom > 0 ? RadarZoom : 256;
  const int64_t s = (int64_t(MapWidth) + MapHeight) * 65536 / (int64_t(zoom) * RadarSize);
  const uint16_t* tiles = ColourTables ? ColourTable(1) : nullptr;
  for (int32_t py = 0; py < RadarSize; py++)
    for (int32_t px = 0; px < RadarSize; px++) {
      const int64_t u = px + RadarOffsetX, v = py + RadarOffsetY;
      // The products are 64 bits wide, and a negative one stays negative after the shift, so the
      // range test below rejects it.
      const int64_t cx = ((v + u) * s) >> 9, cy = ((v - u) * s) >> 9;
      uint16_t c = 0;
      if (Map && MapTiles && tiles && cx >= 0 && cy >= 0 && cx < MapWidth && cy < MapHeight) {
        // The low 13 bits of a map entry are the tile number; the higher bits must be masked off
        // before indexing.
        const int32_t tile = Map[cy * MapWidth + cx] & 0x1fff;
        // A tile takes 256 bytes, and its first pixel stands for the whole tile on the radar.
        if (tile < MapTileCount) c = tiles[MapTiles[tile * 256]];
      }
      if (WorkScreen) WorkScreen[(RadarY + py) * ScreenWidth + RadarX + px] = c;
    }
}

// Draws the characters as 2 by 2 blocks over the houses already plotted. Modes without a branch
// here, such as 6, show nobody.
void People(int32_t mode) {
  const bool blink = SyncCount & 2;
  if (mode == 0 || mode == 1 || mode == 5) {
    for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
      // Undesirables are left out while the blink bit is set, which makes them flash.
      if (!(o->flags & OF_RADAR) || ((o->flags & OF_UNDESIRABLE) && blink)) continue;
      int32_t rx, ry;
      RadarPoint(o, &rx, &ry);
      Block2(rx, ry, Col(TeamColour(o->teamno, true)));
    }
  } else if (mode == 4) {
    for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
      if (!(o->flags & OF_RADAR_POLICE)) continue;
      int32_t rx, ry;
      RadarPoint(o, &rx, &ry);
      Block2(rx, ry, Col(TeamColour(o->teamno, true)));
    }
  } else if (mode == 2) {
    for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
      if (!(o->flags & OF_RADAR_MEN) || o->teamno != MyTeam) continue;
      // A nonzero sqf_selected doubles as a flash counter, moved on by each draw in this mode. Its
      // bit 2 picks the colour, so from 1 it gives two draws selected, two in the alarm colour and
      // so on, until it stops at 42, where the bit is set and the selected colour stays.
      if (o->sqf_selected && o->sqf_selected < 42) o->sqf_selected++;
      int32_t rx, ry;
      RadarPoint(o, &rx, &ry);
      if (!(o->sqf_selected & 2)) Block2(rx, ry, Col(ColAlarm));
    }
    // Selected men get a second pass so that men drawn later in the first one cannot cover them.
    for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
      if (!(o->flags & OF_RADAR_MEN) || o->teamno != MyTeam || !(o->sqf_selected & 2)) continue;
      int32_t rx, ry;
      RadarPoint(o, &rx, &ry);
      Block2(rx, ry, Col(ColSelected));
    }
  }
}

// Draws a dashed frame that creeps round the box. One counter runs on through the four sides, so
// the dashes turn the corners unbroken, and adding SyncCount shifts them as time passes. A side
// stops one pixel short because the next side draws the corner.
void ViewBox(int32_t bx, int32_t by, int32_t w, int32_t h) {
  static uint16_t pattern[4];
  static bool taken;
  // The colours are taken once, on the first call that finds the tables loaded, and kept from then
  // on.
  if (!taken && ColourTables) {
    pattern[0] = pattern[1] = Col(0), pattern[2] = pattern[3] = Col(1);
    taken = true;
  }
  int32_t k = 0;
  auto dot = [&](int32_t x, int32_t y) { Plot(x, y, pattern[(SyncCount + k++) & 3]); };
  for (int32_t i = 0; i < w - 1; i++) dot(bx + i, by);
  for (int32_t i = 0; i < h - 1; i++) dot(bx + w - 1, by + i);
  for (int32_t i = 0; i < w - 1; i++) dot(bx + w - 1 - i, by + h - 1);
  for (int32_t i = 0; i < h - 1; i++) dot(bx, by + h - 1 - i);
}

// Prints the name of the block under the pointer, by undoing the projection of RadarPointOfCell.
// The scales are tested first because they are divisors.
void HoverLabel() {
  const MousePointerObject* m = MousePointer;
  if (!m || m->hoveredCode != 530 || RadarScaleX16 <= 0 || RadarScaleY16 <= 0 || !HBlkList) return;
  const int32_t a = int32_t((int64_t(m->offsetX + RadarOffsetX) * 65536) / RadarScaleX16);
  const int32_t b = int32_t((int64_t(m->offsetY + RadarOffsetY) * 65536) / RadarScaleY16);
  // Here a is x - y and b is half of x + y, so b + a / 2 gives x back. Cell (30, 10) has a = 20
  // and b = 20, which returns 30 and 10.
  const int32_t cx = b + a / 2, cy = b - a / 2;
  for (int32_t i = 0; i < HBlkCount; i++) {
    const HBlk& k = HBlkList[i];
    // The block is widened by two cells on its low sides and one on its high sides, so a small one
    // is easier to hit. Where widened blocks overlap, the first in the list wins.
    if (cx >= k.x0 - 2 && cx <= k.x1 + 1 && cy >= k.y0 - 2 && cy <= k.y1 + 1) {
      CurrFont = pBodyFont;
      TextColour = ColText;
      TextBack = TextBackNone;
      SetTextPosn(10, 458);
      PrintString(GetMessageText(k.NameText));
      return;
    }
  }
}

// The view panel's film: started by SetVPmode, advanced each frame.
char VPFilmName[16];        // the animation last named to the view panel
const char* VPFilmDir;      // its folder
void AdvanceFilm() { UpdateSpoolFlic(TicksPerSync, 1, 0); }
// The pages of a man or a group keep a clean copy of their film's picture:
// it is put back, the next picture drawn on it and kept again, so that
// whatever was drawn over the panel (his name, another page) never stays,
// and a film that has played to its end stays on its last picture.
void AdvanceKeptFilm() {
  RestoreRadarArea(0, VPSize);
  if (!bSpoolReady) return;
  AdvanceFilm();
  SaveRadarArea(0, VPSize);
}
// A null or empty name starts nothing, so callers with a default must pass its name themselves.
void StartFilm(const char* dir, const char* name, int32_t flags) {
  if (name && *name) InitSpoolFlic(dir, name, flags, VPX, VPY);
}

void PanelFill() {
  Fill(VPX, VPY, VPSize, VPSize, Col(ColPanel));
  AddUpdateRect(VPX, VPY, VPSize, VPSize);
}

// Shows the block CurrHBlk: its name, then its price when nobody owns it or whose it is, and the
// number of repairing fixers if the player has a house there. An index out of range leaves just
// the empty panel.
void BlockPage() {
  Fill(VPX, VPY, VPSize, VPSize, Col(ColPanel));
  CurrFont = pBodyFont;
  TextColour = ColText;
  TextBack = TextBackNone;
  SetTextPosn(VPX + 4, VPY);
  PrintNewLine();
  if (CurrHBlk >= 0 && HBlkList && CurrHBlk < HBlkCount) {
    const HBlk& k = HBlkList[CurrHBlk];
    PrintString(GetMessageText(k.NameText));
    PrintNewLine();
    if (k.Owner < 0) {
      PrintString(GetMessageText(txBlockPrice));
      PrintString(IntToStr(k.Price));
    } else {
      PrintString(GetMessageText(k.Owner == MyTeam ? txBlockMine : txBlockTheirs));
    }
    PrintNewLine();
    bool mine = false;
    // The houses of a block form a ring, so the walk ends on returning to the first one. The guard
    // of 256 steps ends it even if the ring does not close there.
    int32_t guard = 0;
    for (const HOUSE* h = k.pFirstHouse; h && !mine && guard < 256; h = h->ringnext, guard++) {
      mine = h->team == MyTeam;
      if (h->ringnext.get() == k.pFirstHouse.get()) break;
    }
    if (mine) {
      int32_t n = 0;
      for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
        if (o->teamno != MyTeam || o->tool != FixerAutoRepair) continue;
        // A destination of (0, 0) counts as none. A fixer on his way is counted where he is going,
        // so he leaves the tally of his old block as soon as he is sent off.
        const bool going = o->DestnX || o->DestnY;
        // Positions have 16 units to a cell: an xpos of 325 lies in cell 20.
        const int32_t cx = (going ? o->DestnX : o->xpos) / 16, cy = (going ? o->DestnY : o->ypos) / 16;
        if (cx >= k.x0 && cx <= k.x1 && cy >= k.y0 && cy <= k.y1) n++;
      }
      const CharType& fixer = CharTypes[ctFixer];
      char line[96];
      const char* one = GetMessageText(fixer.nameText);
      // Language 1 uses the first name text for any number of men; other languages have a second
      // text for the plural.
      const char* many = GetMessageText(Language == 1 ? fixer.nameText : fixer.nameText2);
      if (n == 0) std::snprintf(line, sizeof line, "%s %s", GetMessageText(txNoFixers), many);
      else std::snprintf(line, sizeof line, "%d %s", n, n == 1 ? one : many);
      PrintString(line);
      PrintNewLine();
    }
  }
  AddUpdateRect(VPX, VPY, VPSize, VPSize);
}

// The text centred on the view panel, wrapped to its width; with maxLines 1
// on one line, cut short with "..." when it is wider.
void PrintCentredInPanel(const char* text, int32_t maxLines = 0) {
  const std::string lines = FormatText(text, VPSize - 8, 0, maxLines);
  // FormatText puts the character 0x10 between lines. The loop prints line by line and moves down
  // just between them, so a separator at the very end adds no empty line.
  for (size_t from = 0;;) {
    const size_t end = lines.find('\x10', from);
    PrintCentred(lines.substr(from, end == std::string::npos ? std::string::npos : end - from).c_str(), VPCentre);
    if (end == std::string::npos || end + 1 >= lines.size()) break;
    PrintNewLine();
    from = end + 1;
  }
}

// The estate agent's page: the kind being bought, its footprint and door,
// how many may still be built, its price and what is missing.
void KindPreview() {
  Fill(VPX, VPY, VPSize, VPSize, Col(ColPanel));
  CurrFont = pBodyFont;
  TextColour = ColText;
  TextBack = TextBackNone;
  const int32_t kind = CurrHouseNo;
  if (kind == HK_BUILDING) {
    SetTextPosn(656, 458);
    PrintString(FormatText(GetMessageText(txBuildingSite), 132, 0, 0));
  } else if (kind >= 0 && kind < HouseKindCount) {
    // Zero shows the not-available picture and nothing else. A negative result still shows the
    // whole page, with the limit warning flashing over it.
    const int32_t r = CanBuyHouseType(kind, -1, 0);
    if (r == 0) {
      PrintFrame(spr::Id(spr::BankMisc, spr::MiscNotAvailable), VPCentre, 524);
    } else {
      const HouseKind& k = HouseKinds[kind];
      // The kind's picture in the panel's top left corner, as its row of the
      // list shows it: centred in a cell 80 pixels wide and 75 high.
      const int32_t picture = spr::HouseListPicture(kind);
      int32_t hx = 0, hy = 0;
      SpriteHotSpot(picture, &hx, &hy);
      // Clips to the panel so that a large picture cannot spill over its edge; the full screen
      // must be set again before the footprint is drawn.
      SetClipRect(VPX, VPY, VPSize, VPSize, 0);
      PrintFrame(picture, VPX + 40 + hx, VPY + 37 + hy);
      SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
      // Cell (i, j) goes to 732 + (i + j) * 6, 484 + (i - j) * 3, so the footprint appears as a
      // slanted diamond: i runs down to the right and j up to the right.
      for (int32_t i = 0; i < k.footw; i++)
        for (int32_t j = 0; j < k.footh; j++)
          PrintFrame(spr::Id(spr::BankStatus2, spr::Status2Footprint), 732 + (i + j) * 6, 484 + (i - j) * 3);
      const int32_t W = k.footw, H = k.footh;
      // Each entry is the cell just outside the middle of one side, in the footprint's projection.
      // The terms are doubled and halved at the end because a middle may fall between two cells.
      // For W = 2 and H = 3, side 0 is the cell i = 2, j = 1: 732 + 18 = 750 and 484 + 3 = 487.
      const int32_t door[4][2] = {{732 + ((H - 1 + 2 * W) * 6) / 2, 484 + ((2 * W - (H - 1)) * 3) / 2},
                                  {732 + ((W - 3) * 6) / 2, 484 + ((W + 1) * 3) / 2},
                                  {732 + ((H - 3) * 6) / 2, 484 + ((-2 - (H - 1)) * 3) / 2},
                                  {732 + ((W - 1 + 2 * H) * 6) / 2, 484 + ((W - 1 - 2 * H) * 3) / 2}};
      const int32_t side = CurrDirn & 3;
      PrintFrame(spr::Id(spr::BankStatus2, spr::Status2DoorFirst + side), door[side][0], door[side][1]);
      const uint32_t cls = CheckTenantClass(kind);
      // The class is held unsigned, so a negative result becomes a huge number and fails this test
      // too.
      if (cls < uint32_t(TenantClassCount) && TenantClasses[cls].CadetType >= 0 && TenantClasses[cls].CadetType < 16)
        PrintFrame(spr::Id(spr::BankMisc, spr::MiscCadetFirst + TenantClasses[cls].CadetType), 742, 494);
      const TeamData* d = TeamRecords && MyTeam >= 0 && MyTeam <= 4 ? &TeamRecords[MyTeam] : nullptr;
      int32_t others = 0;
      // One house is set aside for each other active gang that holds none of this kind yet.
      for (int32_t t = 1; t <= 4; t++)
        if (t != MyTeam && TeamInfo[t].Active && TeamRecords && !TeamRecords[t].KindHeld[kind]) others++;
      // With a world limit of 10, 6 already standing and two other gangs without one, 10 - (6 + 2)
      // leaves 2.
      int32_t n = TeamLists.KindLimitWorld[kind] - (TeamLists.KindCountWorld[kind] + others);
      const int32_t held = d ? d->KindHeld[kind] : 0;
      // A team that holds none may still build its first, even when the world limit leaves no
      // room. The team's own limit is applied afterwards and can bring this down again.
      if (n < 1) n = held == 0 ? 1 : 0;
      if (n > k.teamlimit - held) n = k.teamlimit - held;
      if (n < 0) n = 0;
      char line[32];
      std::snprintf(line, sizeof line, "x%d", n);
      SetTextPosn(656, 530);
      PrintString(line);
      SetTextPosn(VPX, 550);
      PrintCentredInPanel(GetMessageText(k.nametext));
      PrintNewLine();
      std::snprintf(line, sizeof line, "%s%d", GetMessageText(txBlockPrice), HousePrice(&PlayerPlot, MyTeam));
      PrintCentred(line, VPCentre);
      PrintNewLine();
      const int32_t blk = PlayerPlot.fitblock;
      // Stays -1 until the plot is placed on a block in the list, so the line about another gang
      // needs a real owner.
      const int32_t owner = PlayerPlot.placed && HBlkList && blk >= 0 && blk < HBlkCount ? HBlkList[blk].Owner : -1;
      if (owner > 0 && owner < TeamCount && owner != MyTeam && TeamInfo[owner].Active) {
        // Another gang's estate: that line takes the panel's last line.
        PrintCentred(GetMessageText(txBlockOtherGang), VPCentre);
      } else if (PlayerPlot.placed && PlayerPlot.farx >= 0) {
        // What the plot's garden does to the tenants, as the house will count it.
        const int32_t extra = (PlayerPlot.sizex + 1) * (PlayerPlot.sizey + 1) - StandardPlotArea(kind);
        const int32_t strain = -extra * GardenStressRelief;
        const int32_t let = k.lettenant >= 0 && k.lettenant < TenantClassCount ? k.lettenant : -1;
        char garden[48];
        // A plot larger than standard gives a negative strain, a relief. At or above the tenants'
        // GrowthStress the warning text takes the place of the figure.
        if (let >= 0 && strain >= TenantClasses[let].GrowthStress)
          std::snprintf(garden, sizeof garden, "%s", GetMessageText(TXT_GARDEN_TOO_SMALL));
        else
          std::snprintf(garden, sizeof garden, "%s%+d%%", GetMessageText(TXT_GARDEN_STRESS), strain / 20);
        PrintCentred(garden, VPCentre);
      }
      // The warning is drawn for eight counts and left out for eight, so it flashes over the top
      // line.
      if (SyncCount & 8) {
        int32_t warn = 0;
        if (r < 0) warn = txLimitReached;
        else if (d)
          for (int32_t m = 0; m < 3 && !warn; m++)
            if (d->ResourceStock[m] < k.materials[m]) warn = txNoCement + m;
        if (warn) {
          Fill(VPX, VPY, VPSize, 13, Col(3));
          SetTextPosn(VPX, VPY);
          PrintCentredInPanel(GetMessageText(warn), 1);
        }
      }
    }
  }
  AddUpdateRect(VPX, VPY, VPSize, VPSize);
}

// Men at zero htk are chosen only when no selected man has any left: with 0, 50 and 30 the result
// is the man at 30. On a tie the earlier one in the team's list stays. Returns null when nobody is
// selected.
OPPN* WeakestSelected() {
  const TeamData* d = TeamRecords && MyTeam >= 0 && MyTeam <= 4 ? &TeamRecords[MyTeam] : nullptr;
  OPPN* best = nullptr;
  for (OPPN* o = d ? d->ManList.get() : nullptr; o; o = o->nextteam) {
    if (!o->sqf_selected) continue;
    if (!best || (o->htk != 0 && (o->htk < best->htk || best->htk == 0))) best = o;
  }
  return best;
}

// Used as a divisor for the bars, so an unknown type or one without a maximum gives 1 and never
// zero.
int32_t TypeMax(const OPPN* o) {
  return o->oppntype >= 0 && o->oppntype < CharTypeCount && CharTypes[o->oppntype].maxHtk > 0
             ? CharTypes[o->oppntype].maxHtk
             : 1;
}

}  // namespace

// Projects a cell to radar coordinates: across by x - y, down by half of x + y, which is why the
// second shift is 17 and not 16. The result may lie outside the radar. HoverLabel holds the
// inverse and must change with it.
void RadarPointOfCell(int32_t x, int32_t y, int32_t* rx, int32_t* ry) {
  *rx = int32_t((int64_t(RadarScaleX16) * (x - y)) >> 16) - RadarOffsetX;
  *ry = int32_t((int64_t(RadarScaleY16) * (x + y)) >> 17) - RadarOffsetY;
}

// The same projection for a character's position, which is finer than a cell and so has its own
// pair of scales.
void RadarPoint(const OPPN* o, int32_t* rx, int32_t* ry) {
  *rx = int32_t((int64_t(RadarScaleX) * (o->xpos - o->ypos)) >> 16) - RadarOffsetX;
  *ry = int32_t((int64_t(RadarScaleY) * (o->xpos + o->ypos)) >> 17) - RadarOffsetY;
}

void SetRadarMode(int32_t mode) { RadarMode = mode; }

// Finds the view box on the radar and pans the radar towards it when it sticks out. A call pans at
// most PanSteps pixels on each axis, so a far jump scrolls over several draws. With the box 20
// pixels off the left edge, the offset falls by 8, 12 remain for later calls, and the box is held
// at 0 meanwhile.
void KeepViewBoxOnRadar(int32_t* pbx, int32_t* pby, int32_t* pw, int32_t* ph) {
  const int32_t w = int32_t((int64_t(ViewW) * RadarScaleX) >> 16), h = int32_t((int64_t(ViewH) * RadarScaleY) >> 16);
  int32_t xSteps = PanSteps, ySteps = PanSteps, bx, by;
  for (bool moved = true; moved;) {
    moved = false;
    // Projected again after every step, because the offsets just moved change where the box falls.
    RadarPointOfCell(Xorigin, Yorigin, &bx, &by);
    if (bx < 0) {
      bx = 0;
      // When the steps are used up or the map's edge is reached, nothing sets moved, and the loop
      // ends with the clamped box.
      if (RadarOffsetX > RadarMinX && xSteps > 0) RadarOffsetX--, xSteps--, moved = true;
    }
    if (by < 0) {
      by = 0;
      if (RadarOffsetY > 0 && ySteps > 0) RadarOffsetY--, ySteps--, moved = true;
    }
    if (bx + w > RadarSize) {
      bx = RadarSize - w;
      if (RadarOffsetX < RadarMaxX - RadarSize && xSteps > 0) RadarOffsetX++, xSteps--, moved = true;
    }
    if (by + h > RadarSize) {
      by = RadarSize - h;
      if (RadarOffsetY < RadarMaxY - RadarSize && ySteps > 0) RadarOffsetY++, ySteps--, moved = true;
    }
  }
  *pbx = bx, *pby = by, *pw = w, *ph = h;
}

// Draws the radar in layers, later ones over earlier: ground, map border, blocks, houses, viewed
// house, people, view box, animations and the block name. The mode decides which of them take
// part.
void DrawPanelRadar(int32_t mode) {
  int32_t bx, by, w, h;
  // Must come first: it may move the radar offsets, and everything plotted afterwards is placed by
  // them.
  KeepViewBoxOnRadar(&bx, &by, &w, &h);
  if (mode == 0) Terrain();
  else Fill(RadarX, RadarY, RadarSize, RadarSize, Col(ColBlack));
  for (int32_t x = 0; x < MapWidth; x++) CellPoint(x, 0, Col(ColOutline)), CellPoint(x, MapHeight - 1, Col(ColOutline));
  for (int32_t y = 0; y < MapHeight; y++) CellPoint(0, y, Col(ColOutline)), CellPoint(MapWidth - 1, y, Col(ColOutline));
  const bool on = SyncCount & 4;
  if ((mode == 4 || mode == 6) && HBlkList)
    for (int32_t i = 0; i < HBlkCount; i++) {
      const HBlk& k = HBlkList[i];
      PlotRect(k.x0, k.y0, k.x1, k.y1, Col(ColBlock));
    }
  if (mode == 0 || mode == 1 || mode == 2 || mode == 5)
    for (HOUSE* hs = FirstHouse(); hs; hs = NextHouse(hs)) {
      // A blinking house is left out for half of the time, so the ground shows through.
      if ((hs->FLAGS & HF_BLINK) == HF_BLINK && on) continue;
      // A house in trouble alternates between its team's house colour and mark colour.
      PlotOfHouse(hs, Col(TeamColour(hs->team, Flashes(hs) && on)));
    }
  if (mode == 4)
    for (HOUSE* hs = FirstHouse(); hs; hs = NextHouse(hs)) {
      if (hs->FLAGS2 & HF2_CLOSED) {
        if (!on) PlotOfHouse(hs, Col(ColAlarm));
        continue;
      }
      // Interest is shown in steps of 25000: 24999 gives the first colour, 60000 the third, and
      // 75000 or more the alarm colour.
      const int32_t level = hs->PoliceInterest / 25000;
      PlotOfHouse(hs, Col(level == 0 ? ColInterest0 : level == 1 ? ColInterest1 : level == 2 ? ColInterest2 : ColAlarm));
    }
  // The current house is remembered with its id, so modes 5 and 6 can still mark it later.
  if (mode == 2 && CurrHouse) ViewedHouse = CurrHouse, ViewedHouseID = CurrHouse->id;
  if ((mode == 2 || mode == 5 || mode == 6) && ViewedHouse && ViewedHouse->id == ViewedHouseID)
    PlotOfHouse(ViewedHouse, Col(on ? ColBlack : TeamColour(ViewedHouse->team, true)));
  People(mode);
  if (mode != 6 && ViewW) ViewBox(bx, by, w, h);
  SetClipRect(RadarX, RadarY, RadarSize, RadarSize, 0);
  for (MapAnimSlot& a : MapAnim) {
    if (!a.list) continue;
    // An animation moves on one frame for every two counts, however many draws happened in
    // between.
    const int32_t steps = (SyncCount - a.start) / 2;
    if (steps < a.frames) {
      // The start moves on by whole steps only, so an odd count is carried over: start 10 at count
      // 15 gives two steps and a new start of 14. The list pointer and the remaining frames
      // advance together.
      a.start += 2 * steps, a.frames -= steps, a.list += steps;
      int32_t rx, ry;
      RadarPointOfCell(a.x, a.y, &rx, &ry);
      PrintTeam = a.team;
      PrintFrame(a.list[0], RadarX + rx, RadarY + ry);
    } else {
      // A null list marks the slot as finished, and the test at the top of the loop passes over
      // it.
      a.list = nullptr;
    }
  }
  HoverLabel();
  AddUpdateRect(RadarX, RadarY, RadarSize, RadarSize);
  // The clip area is shared by later drawing, so the full screen is put back before returning.
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
}

// Switches the view panel to a page and does what is needed once, such as starting its film;
// DrawRadarAndVP does the work of each frame. Pages without a case here just have their number
// stored.
void SetVPmode(int32_t page, int32_t flags, OPPN* object, const char* folder, const char* name) {
  VPmode = page;
  // A film page plays the animation it is given; without one, its default.
  const bool named = name && *name;
  if (named) {
    std::snprintf(VPFilmName, sizeof VPFilmName, "%s", name);
    // Only the pointer is kept, so the folder string must outlive the film page. The name is
    // copied, and cut to 15 characters if longer.
    VPFilmDir = folder;
  }
  if (!WorkScreen) {  // no screen to show it on: only the page and its character are kept
    if (page == vpManDown && !object) VPmode = vpNone;
    if ((page == vpManDown || page == vpMan) && object) VPObject = object;
    return;
  }
  switch (page) {
    case vpNone:
    case vpScreen: PanelFill(); break;
    case vpManDown:
      // Without a character there is nothing to show, so the page falls back to the empty one.
      if (!object) {
        VPmode = vpNone;
        PanelFill();
        break;
      }
      VPObject = object;
      object->sqf_newcaps = 0;
      object->sqf_update = 1;
      break;
    case vpGroup:
      // The folder given counts only along with a name; the default film always comes from GfxDir.
      StartFilm(named && folder ? folder : GfxDir, named ? VPFilmName : "DEFAULT.", flags | SpoolOnce);
      break;
    case vpMan:
      // His film again when he is new to the page or the screen came back
      // after another one, which may have played its own film meanwhile.
      if (object && (object != VPObject || fRedrawScreen)) {
        VPObject = object;
        const int32_t t = object->oppntype;
        const char* file = t >= 0 && t < CharTypeCount ? CharTypes[t].fileName : nullptr;
        if (file && *file) StartFilm(GfxDir, file, SpoolOnce);
        else StartFilm(GfxDir, "DEFAULT.", SpoolOnce);
        SpoolTeam = object->teamno >= 0 && object->teamno <= 4 ? object->teamno : -1;  // his marks in his gang's colours
      }
      break;
    case vpFilm:
    case vpFilm2:
    case vpWorkFilm:
      if (named)
        StartFilm(VPFilmDir ? VPFilmDir : FlicsDir, VPFilmName, flags);
      else
        StartFilm(page == vpFilm ? GfxDir : FlicsDir, "DEFAULT.", flags);
      break;
    default: break;
  }
}

// Copies the panel's pixels row by row, since a screen row is longer than a panel row. The result
// is empty when no film page is showing, and PutBackViewPanelPicture then does nothing with it.
std::vector<uint16_t> ViewPanelFilmPicture() {
  std::vector<uint16_t> picture;
  if (!WorkScreen || (VPmode != vpFilm && VPmode != vpFilm2 && VPmode != vpWorkFilm)) return picture;
  picture.resize(size_t(VPSize) * VPSize);
  for (int32_t j = 0; j < VPSize; j++)
    std::memcpy(&picture[size_t(j) * VPSize], WorkScreen + (VPY + j) * ScreenWidth + VPX, VPSize * 2);
  return picture;
}

// The size test rejects an empty picture from ViewPanelFilmPicture. The pixels are written without
// adding an update rectangle.
void PutBackViewPanelPicture(const std::vector<uint16_t>& picture) {
  if (!WorkScreen || picture.size() != size_t(VPSize) * VPSize) return;
  for (int32_t j = 0; j < VPSize; j++)
    std::memcpy(WorkScreen + (VPY + j) * ScreenWidth + VPX, &picture[size_t(j) * VPSize], VPSize * 2);
}

// The frame's work for both squares of the control panel: the radar in RadarMode, then the current
// view-panel page. Film pages move their film on, and pages about men draw their texts over it.
void DrawRadarAndVP() {
  StepPointerRefusal();
  CurrFont = pBodyFont;
  DrawPanelRadar(RadarMode);
  switch (VPmode) {
    case vpManDown:
      // The man may have gone since the page was set; the page then changes to the plain one,
      // which fills the panel.
      if (!CurrOppn) {
        SetVPmode(vpScreen, 0, nullptr, 0, 0);
        break;
      }
      CurrOppn->sqf_update = 0;
      Fill(VPX, VPY, VPSize, VPSize, Col(ColPanel));
      DrawVPCharacter(CurrOppn);
      break;
    case vpGroup:
      if (!NumSelected) {
        VPmode = vpGroupEmpty;
        break;
      }
      // The film comes before the texts, because restoring its clean picture wipes whatever was
      // drawn over it.
      AdvanceKeptFilm();
      DrawVPCharacter(nullptr);
      break;
    case vpBlock: BlockPage(); break;
    case vpKindPreview: KindPreview(); break;
    case vpFilm:
    case vpFilm2:
    case vpWorkFilm: AdvanceFilm(); break;
    case vpMan:
      AdvanceKeptFilm();
      if (CurrOppn) DrawVPCharacter(CurrOppn);
      break;
    default: break;
  }
}

// Draws name, type and strength bars over the panel's picture. A null character stands for the
// selected group and shows its weakest man. The clip area is set on entry, so every way out has to
// put the full screen back.
void DrawVPCharacter(OPPN* c) {
  SetClipRect(VPX, VPY, VPSize, VPSize, 0);
  CurrFont = pBodyFont;
  TextBack = TextBackNone;
  const char* line = nullptr;
  int32_t team;
  if (!c) {
    c = WeakestSelected();
    if (!c) return SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
    team = c->teamno;
    TextColour = team >= 0 && team < TeamCount ? TeamInfo[team].textColour : ColText;
    // Static because line still points at this buffer after the block has ended.
    static char text[256];
    const int32_t t = c->oppntype >= 0 && c->oppntype < CharTypeCount ? CharTypes[c->oppntype].nameText : 0;
    std::snprintf(text, sizeof text, "%s%s%s", GetMessageText(txWeakest), GetMessageText(t), GetMessageText(txWeakestEnd));
    line = text;
  } else {
    team = c->teamno;
    TextColour = team >= 0 && team < TeamCount ? TeamInfo[team].textColour : ColText;
    static char top[128];
    top[0] = 0;
    // Braziers and beacons get no line at the top, so this branch is empty on purpose: it keeps
    // them from the team tests below.
    if (c->oppntype == ctBrazier || c->oppntype == ctBeacon) {
    } else if (c->oppntype == ctBribe) {
      std::snprintf(top, sizeof top, "%s%d", GetMessageText(txBribeFor), c->taskcount);
    } else if (team == MyTeam) {
      std::snprintf(top, sizeof top, "%s %s", ForenameText(c->forename), SurnameText(c->surname));
    } else if (team != 0) {
      std::snprintf(top, sizeof top, "%s", GetMessageText(txForeignMan));
    }
    if (top[0]) {
      Darken(VPX, VPY, VPSize, 13);
      SetTextPosn(VPX, VPY);
      PrintCentredInPanel(top, 1);
    }
    line = GetMessageText(c->oppntype >= 0 && c->oppntype < CharTypeCount ? CharTypes[c->oppntype].nameText : 0);
  }
  Darken(VPX, 565, VPSize, 29);
  SetTextPosn(VPX, 565);
  PrintCentredInPanel(line, 1);
  const uint16_t mark = Col(TeamColour(team, true));
  if (c->htk == 0) {
    SetTextPosn(VPX, 578);
    PrintCentredInPanel(GetMessageText(c->flags & OF_KNOCKED ? txKnockedOut : txDead), 1);
  } else {
    Fill(656, 578, 132, 1, mark), Fill(656, 583, 132, 1, mark), Fill(656, 578, 1, 6, mark), Fill(787, 578, 1, 6, mark);
    // The bar is 132 pixels wide: 50 out of 200 fills 33. It is capped because htk may exceed the
    // type's maximum.
    const int32_t wbar = c->htk * 132 / TypeMax(c);
    Fill(656, 578, wbar < 132 ? wbar : 132, 6, mark);
    // The second bar is the strength of what he is aimed at: a character first, otherwise the
    // house at his destination, and that only during task 12.
    if (const OPPN* d = c->destOppn; d && d->oppntype < 27) {
      const int32_t w2 = d->htk * 132 / TypeMax(d);
      Fill(656, 586, w2 < 132 ? w2 : 132, 6, Col(TeamColour(d->teamno, true)));
    } else if (const HOUSE* hs = c->destSite; c->task == 12 && hs && hs->maxhtk > 0) {
      const int32_t w2 = int32_t(int64_t(hs->HTK) * 132 / hs->maxhtk);
      Fill(656, 586, w2 < 132 ? w2 : 132, 6, Col(TeamColour(hs->team, true)));
    }
  }
  AddUpdateRect(VPX, VPY, VPSize, VPSize);
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
}

int32_t ManStateIcon(int32_t state) {
  // DrawManStatus has the same table, so a change to one belongs in both. It needs an entry for
  // every state up to osNotAMan; some states share a picture, such as 8 and 9.
  static const int32_t icons[] = {0, 1, 4, 2, 3, 8, 6, 7, 10, 10, 3};  // by state, from MiscStateFirst
  if (state < 0 || state > osNotAMan) return 0;
  return spr::Id(spr::BankMisc, spr::MiscStateFirst + icons[state]);
}

// Draws one man's row: portrait, health, tool, state and experience. With a null man just the
// plain background is drawn, as an empty place in the list.
void DrawManStatus(OPPN* c, int32_t x, int32_t y, int32_t lit) {
  const int32_t t = c ? c->oppntype : 27;
  int32_t portrait = 0, back = spr::MiscBackPlain;
  if (t == ctWorker) {
    const int32_t team = c->teamno;
    // Teams 2 to 4 take the three portraits after the first; any other team takes the first.
    portrait = spr::MiscPortraitWorker + (team >= 2 && team <= 4 ? team - 1 : 0);
    back = team == 2 ? spr::MiscBackTeam2 : team == 3 ? spr::MiscBackTeam3 : team == 4 ? spr::MiscBackTeam4 : spr::MiscBackPlain;
  } else if (t == ctFixer) {
    portrait = spr::MiscPortraitFixer, back = spr::MiscBackFixer;
  } else if (t == ctGangster) {
    portrait = spr::MiscPortraitGangster, back = spr::MiscBackGangster;
  }
  // Each unlit background directly follows its lit one in the sprite bank.
  if (!lit) back += 1;
  PrintTeam = MyTeam;
  PrintFrame(spr::Id(spr::BankMisc, back), x + 1, y);
  PrintTeam = MyTeam;
  if (portrait) PrintFrame(spr::Id(spr::BankMisc, portrait), x + 1, y);
  if (!c) return;
  if (c->leader) PrintFrame(spr::Id(spr::BankMisc, spr::MiscLeaderMark), x + 2, y + 1);
  PrintFrame(spr::Id(spr::BankMisc, spr::MiscColumnFrame), x + 44, y + 2);
  // A column of 32 pixels filled from the bottom: 30 out of 100 gives 9, which is below 10 and
  // takes the lowest of the three colours. The rest above is blacked out, so an older, higher bar
  // does not stay.
  int32_t h = c->htk * 32 / TypeMax(c);
  h = h < 0 ? 0 : h > 32 ? 32 : h;
  Fill(x + 47, y + 37 - h, 8, h, Col(h < 10 ? 108 : h < 20 ? 109 : 110));
  Fill(x + 47, y + 5, 8, 32 - h, Col(0));
  PrintFrame(spr::Id(spr::BankMisc, spr::MiscBoxFrame), x + 56, y + 2);
  // The unarmed mark takes the place of the tool picture, even when the man has a tool.
  if (c->flags2 & 0x100) PrintFrame(spr::Id(spr::BankMisc, spr::MiscUnarmed), x + 74, y + 20);
  else if (c->tool > 0 && c->tool < ToolTypeCount && ToolTypes[c->tool].statusPicture)
    PrintFrame(ToolTypes[c->tool].statusPicture, x + 58, y + 4);
  PrintFrame(spr::Id(spr::BankMisc, spr::MiscBoxFrame), x + 92, y + 2);
  static const int32_t icons[] = {0, 1, 4, 2, 3, 8, 6, 7, 10, 10, 3};  // by OppnState, from spr::MiscStateFirst
  const int32_t st = GetOppnState(c);
  PrintTeam = MyTeam;  // the man in the icon wears the player's colour
  if (st >= 0 && st <= osNotAMan) PrintFrame(spr::Id(spr::BankMisc, spr::MiscStateFirst + icons[st]), x + 94, y + 4);
  PrintFrame(spr::Id(spr::BankMisc, spr::MiscColumnFrame), x + 128, y + 2);
  const int32_t s = t >= 0 && t < CharTypeCount ? CharTypes[t].startExperience : 100;
  // Measures progress from the type's starting experience to 100: from a start of 20, an
  // experience of 60 gives 40 * 32 / 80 = 16 pixels. A type that starts at 100 or more has a full
  // bar, which also avoids dividing by zero.
  int32_t m = s < 100 ? (c->experience - s) * 32 / (100 - s) : 32;
  m = m < 0 ? 0 : m > 32 ? 32 : m;
  Fill(x + 131, y + 37 - m, 8, m, Col(8));
  Fill(x + 131, y + 5, 8, 32 - m, Col(0));
}

// Estimates how many days the house will stand at today's rate of damage: an HTK of 900 losing 30
// a day gives 30. Without any loss the answer is capped at 999, which DrawHouseBar takes as
// nothing to show.
int32_t HouseDaysLeft(const HOUSE* h) {
  int64_t loss = int64_t(h->ExtraDamage) + h->AgeDecayToday + h->FloodDamageToday;
  // Stress damage counts only once the house is complete.
  if (h->FLAGS & HF_COMPLETE) loss += h->StressDamageToday;
  int64_t days = loss ? h->HTK / loss : 99999;
  // An empty finished house without a mousetrap is also reckoned with cockroaches moving in, and
  // the shorter of the two times is used.
  if ((h->FLAGS & HF_COMPLETE) && h->tenantclass == TC_EMPTY && !h->ObjectBytes[PROD_MOUSETRAP]) {
    const int64_t loss2 = int64_t(h->ExtraDamage) + h->AgeDecayToday + h->FloodDamageToday +
                          TenantClasses[TC_COCKROACH].StressDamage;
    // The nest comes 360 days after the house was let, and no sooner than today.
    const int64_t toNest = std::max<int64_t>(360 - (int64_t(GameTime) - h->changetime), 0);
    // The wait for the nest is added to the days at the higher loss. Let 300 days ago, the wait is
    // 60; an HTK of 900 at 45 a day adds 20, giving 80, which beats 90 days at a plain loss of 10.
    const int64_t d2 = (loss2 < 1 ? 99999 : h->HTK / loss2) + toNest;
    if (d2 < days) days = d2;
  }
  return days > 999 ? 999 : int32_t(days);
}

// Draws the upright strength bar at the panel's right edge with the days left below it. The text
// position, colours and font are shared globals, so they are saved first and put back at the end
// for the caller's own text.
void DrawHouseBar(HOUSE* h) {
  if (!h) return;
  const int32_t tx = TextX, ty = TextY, tl = TextLineX, tc = TextColour, tb = TextBack;
  SpriteFont* font = CurrFont;
  const int32_t x = PanelX + PanelW - 12;
  CurrFont = &Fonts[6];
  TextColour = 176;
  TextBack = TextBackNone;
  SetTextPosn(x, 432);
  // The days are shown only while something wears the house down: a lone 999
  // under a full bar reads as a stray figure.
  if (const int32_t days = HouseDaysLeft(h); days < 999) PrintCentred(IntToStr(days), x);
  // Works from the strength lost: 150 left of 200 loses 50 * 380 / 200 = 95 pixels. A maxhtk of
  // zero draws a full bar.
  const int64_t lost = h->maxhtk > 0 ? (int64_t(h->maxhtk) - h->HTK) * 380 / h->maxhtk : 0;
  const int32_t damage = int32_t(std::clamp<int64_t>(lost, 0, 380));  // the bar's frame holds 380 pixels
  // The two parts meet at 428 - damage, the lost part at the bottom, so together they repaint the
  // whole bar.
  Fill(x, 48, 5, 380 - damage, Col(106));
  Fill(x, 428 - damage, 5, damage, Col(107));
  CurrFont = font;
  TextX = tx, TextY = ty, TextLineX = tl, TextColour = tc, TextBack = tb;
}

// The range tests depend on the order of the kind numbers, so a kind added inside a range gets
// that range's screen. Kinds matched nowhere open the ordinary house screen.
int32_t HouseKindScreen(int32_t k) {
  if (k >= HK_CEMENT && k <= HK_STEEL) return gmResource;
  if (k >= HK_DINER1 && k <= HK_HORSE3) return gmHouseData;
  switch (k) {
    case HK_GADGET: return gmFactory;
    case HK_HOSPITAL:
    case HK_CEMETERY: return gmUtility;
    case HK_POLICE: return gmPolice;
    case HK_PRISON: return gmPrison;
    case HK_HOMEBASE1:
    case HK_HOMEBASE2:
    case HK_HOMEBASE3: return gmHomebase;
    case HK_TOWNHALL: return gmCityHall;
    case HK_BUILDING: return gmSiteData;
  }
  if (k >= HK_HOODS && k <= HK_SABOTR) return gmUndesAbodes;
  return gmHouseData;
}

// CurrHouse and its id are set before the mode is pushed, so the new screen finds its house. Below
// STATE 3 the site screen opens whatever the kind is.
void OpenHouseScreen(HOUSE* h) {
  if (!h) return;
  CurrHouse = h;
  CurrHouseID = h->id;
  PushMode(h->STATE >= 3 ? HouseKindScreen(h->kind) : gmSiteData);
}
