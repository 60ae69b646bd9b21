// Help-box layout and placement, remarks held for a while, and the tutorial hints.
#include <cstdio>
#include <cstring>

#include "game/game_state.h"
#include "game/team_money.h"
#include "media/fonts.h"
#include "media/work_screen.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "sim/char_types.h"
#include "ui/buttons.h"
#include "ui/help_boxes.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/select_box.h"
#include "ui/text_ids.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/chain_walks.h"
#include "sim/map_cursor.h"
#include "world/team_data.h"
#include "world/team_info.h"

// One buffer for each help slot. HelpSlot::text points into it, so laying out new text for a slot
// overwrites what that slot was showing.
char HelpLayout[2][HelpLayoutSize];

namespace {

// Text that measures under 200 keeps the wide limit; anything wider is broken at 160.
constexpr int32_t WrapWide = 200, WrapNarrow = 160;
constexpr uint8_t CtlNewLine = 0x10, CtlCentre = 0x16;

// Takes a box off the display at once: the work screen goes back over it.
void TakeOffDisplay(HelpSlot& s) {
  // A shownW of zero means the box is not on the display, so a second call does nothing.
  if (!s.shownW) return;
  if (MousePointer) MouseUpdate(MousePointer);
  UpdateScreenArea(s.shownX, s.shownY, s.shownW, s.shownH);
  s.shownW = 0;
}

// Any nonzero value counts as set, including the -1 written by the hint code and the stages 1 and
// 2 of entries 123 and 124.
bool Set(int32_t entry) { return Flags[entry] != 0; }

}  // namespace

// Copies the text one character at a time, measuring the current line after each, and breaks at
// the last space when the line grows past the limit. Widths come from CurrFont, so the caller must
// select the font first. Text that does not fit the buffer is cut short, and room() always leaves
// a byte for the closing zero.
const char* RenderHelpText(int32_t slot, const char* text, int32_t* width, int32_t* height) {
  char* out = HelpLayout[slot & 1];
  const int32_t end = HelpLayoutSize - 1;  // room for the closing zero
  const int32_t wrap = TextWidth(text, 0) < WrapWide ? WrapWide : WrapNarrow;
  int32_t n = 0, lines = 1, lineStart = 0, w = 0;
  int32_t spaceIn = -1, spaceOut = -1;
  out[n++] = char(CtlCentre);
  auto room = [&](int32_t k) { return n + k <= end; };
  for (int32_t i = 0; text[i] && room(1);) {
    const uint8_t c = uint8_t(text[i]);
    if (c == CtlNewLine) {
      if (!room(2)) break;
      out[n++] = char(CtlNewLine);
      out[n++] = char(CtlCentre);
      lines++;
      w = 0;
      lineStart = n;
      // Forgets the last space, so that a later wrap cannot rewind across this line break.
      spaceIn = spaceOut = -1;
      i++;
      continue;
    }
    if (c == 0x11 || c == 0x12 || c == 0x15) {
      // These codes carry an argument byte. A code at the very end of the text stops the copy,
      // since stepping over two bytes would pass the closing zero.
      if (!text[i + 1] || !room(2)) break;
      out[n++] = char(c);
      out[n++] = text[i + 1];
      if (c == 0x15) w = uint8_t(text[i + 1]);
      i += 2;
      continue;
    }
    if (c == 0x13 || c == 0x14 || c == 0x16 || c == 0x17) {
      out[n++] = char(c);
      i++;
      continue;
    }
    if (c == ' ') spaceIn = i, spaceOut = n;
    // A lead byte and its follower are copied and measured as one character, so a wrap never
    // splits the pair.
    const int32_t bytes = fDoubleByteText && c >= 0x80 && text[i + 1] ? 2 : 1;
    if (!room(bytes)) break;
    for (int32_t k = 0; k < bytes; k++) out[n++] = text[i + k];
    out[n] = 0;
    const int32_t measured = TextWidth(out + lineStart, 1);
    w = measured > w ? measured : w;
    // The second test keeps at least one character on a line, even when that character alone is
    // wider than the limit.
    if (w > wrap && n - bytes > lineStart) {
      int32_t from = i;  // the byte that starts the new line
      // With a space on the line, both input and output go back to it and the word after it is
      // read again. Without one, just the character that overflowed moves down.
      if (spaceIn >= 0) {
        from = spaceIn;
        n = spaceOut;
        spaceIn = spaceOut = -1;
      } else {
        n -= bytes;
      }
      if (!room(2)) break;
      out[n++] = char(CtlNewLine);
      out[n++] = char(CtlCentre);
      lines++;
      lineStart = n;
      w = 0;
      i = from;
      const int32_t again = fDoubleByteText && uint8_t(text[i]) >= 0x80 && text[i + 1] ? 2 : 1;
      if (!room(again)) break;
      // The first character of the new line is copied here and not by the top of the loop, so a
      // space there is not recorded as a break point. Otherwise a word wider than the limit would
      // rewind to that same space again and again, adding empty lines until the buffer was full.
      for (int32_t k = 0; k < again; k++) out[n++] = text[i + k];
      if (text[i] == ' ') {
        // a wrapped line starts with one blank; it is measured with the line
      }
      out[n] = 0;
      w = TextWidth(out + lineStart, 1);
      i += again;
      continue;
    }
    i += bytes;
  }
  out[n] = 0;
  if (width) *width = TextWidth(out, 0) + 8;
  // Two wrapped lines in a font 16 high give 2 * 16 + 2 = 34.
  if (height) *height = lines * (CurrFont ? CurrFont->lineHeight : 16) + 2;
  return out;
}

// Lays the text out in Fonts[1], restoring the caller's font, then centres the box on x and pushes
// it back inside the screen. A null text leaves the slot as it was. Tails 0 and 1 add 9 to the
// height, while other values move the box down by 9.
void SetHelpBox(int32_t slot, const char* text, int32_t x, int32_t y, int32_t tail) {
  if (!text) return;
  slot &= 1;
  HelpSlot& s = HelpSlots[slot];
  if (std::strlen(text) > size_t(HelpTextMax)) FatalError("Help text TOO long.", 0);
  SpriteFont* const font = CurrFont;
  CurrFont = &Fonts[1];
  int32_t w = 0, h = 0;
  const char* laid = RenderHelpText(slot, text, &w, &h);
  CurrFont = font;
  w += 10;
  h += 10;
  if (tail == 0 || tail == 1)
    h += 9;
  else
    y += 9;
  if (w > ScreenWidth) w = ScreenWidth;
  int32_t bx = x - w / 2;
  if (bx < 0) bx = 0;
  if (bx + w > ScreenWidth) bx = ScreenWidth - w;
  int32_t by = y;
  if (y + h > ScreenHeight) {
    // A box with tail 0 that would run off the bottom flips above the point and takes tail 1. On a
    // screen 600 high, y 580 and h 50 give a top of 506, so the box ends 24 above y. Other boxes
    // just slide up to the bottom edge.
    if (tail == 0) {
      by = y - h - 24;
      tail = 1;
    } else {
      by = ScreenHeight - h;
    }
  }
  int32_t tx = x;
  // Follows x even when the box was shifted sideways, but stays 8 pixels in from either side.
  if (tx > bx + w - 8) tx = bx + w - 8;
  if (tx < bx + 8) tx = bx + 8;
  if (int64_t(w) * h > HelpBoxPixels) {
    char line[400];
    std::snprintf(line, sizeof line, "HELPBUFFSIZE too small to show '%s'", text);
    FatalError(line, 0);
  }
  s.given = text;
  s.x = bx, s.y = by, s.w = w, s.h = h;
  s.tail = tail;
  s.tailX = tx;
  s.text = laid;
  // One box at a time: the pointer's box puts the tutorial hint away until it goes.
  if (slot == 1) HelpSlots[0].text = nullptr, HelpSlots[0].given = nullptr;
}

// While a remark is held, further calls are ignored, so the first one stays until holdUntil is
// zero again.
void ShowHelp(int32_t slot, const char* text, int32_t x, int32_t y, int32_t tail) {
  HelpSlot& s = HelpSlots[slot & 1];
  if (s.holdUntil) return;
  if (s.text) TakeOffDisplay(s);
  SetHelpBox(slot, text, x, y, tail);
  s.holdUntil = InternalClock + HelpHoldTicks;
  // Zero means no hold, so a clock sum that lands on zero is stored as 1.
  if (!s.holdUntil) s.holdUntil = 1;
}

// Returns the first hint whose conditions hold, so the order of the tests is their priority. It
// also changes state: entries 110, 123 and 124 of Flags are written here, while the other entries
// are only read. A result with text 0 means no hint.
TutorialHint ChooseTutorialHint(const HintSituation& s) {
  TutorialHint none;
  if (s.windowMode == 2) return none;
  // Puts the hint on the half of the map away from the pointer: with viewW 640, a pointer on the
  // left gives x 512, otherwise 128.
  const int32_t dx = s.pointerOnMapLeft ? s.viewW - 128 : 128, dy = s.viewY + 16;
  auto hint = [&](int32_t text, int32_t x, int32_t y, int32_t flash = 0) {
    TutorialHint h;
    h.text = text, h.x = x, h.y = y, h.flash = flash;
    return h;
  };
  // Tested before ignoreHints, so the demo text appears even when hints are turned off.
  if (s.demoRunning) return hint(TXT_TUT_DEMO, 402, 20);
  if (s.ignoreHints) return none;
  switch (s.mode) {
    case gmScrollMap:
      if (!Set(HintMarkCursorObject) && s.cursorImage) {
        // Marking entry 110 retires the general map hint below once a more specific one has come
        // up.
        Flags[110] = -1;
        return hint(TXT_TUT_CURSOR_OBJECT, dx, dy);
      }
      if (s.selected > 0 && !Set(HintMarkOrders)) {
        Flags[110] = -1;
        if (s.currOwnReady) return hint(TXT_TUT_SELECTED, dx, 320);
      }
      if (s.cursorHouseOwn && s.cursorHouseState < 2 && !Set(HintMarkOwnSite)) return hint(TXT_TUT_OWN_SITE, dx, dy);
      if (s.cursorHouseOwn && s.cursorHouseComplete && !Set(HintMarkOwnHouse)) {
        Flags[110] = -1;
        return hint(TXT_TUT_OWN_HOUSE, dx, dy);
      }
      if (!Set(110)) return hint(TXT_TUT_MAP, 380, dy);
      if (!Set(HintMarkFirstHouse)) return hint(TXT_TUT_BUY_ESTATE, 438, s.language == 1 ? 377 : s.language == 2 ? 364 : 390, 656);
      if (s.complaints && !Set(104)) return hint(TXT_TUT_COMPLAINTS, 700, s.viewY);
      if (s.hasCurrOppn) {
        // Entry 123 goes to 1 while a brazier of the player's is current, which keeps the hint up,
        // and to 2 once another man is current, after which it does not return. Entry 124 does the
        // same for a brazier nearby.
        if (!s.currBrazier && Flags[123] == 1) Flags[123] = 2;
        if (s.currBrazier && Flags[123] < 2) {
          Flags[123] = 1;
          return hint(TXT_TUT_BRAZIER, dx, 320);
        }
        if (Flags[124] < 2 && s.brazierNear) {
          Flags[124] = 1;
          return hint(TXT_TUT_BRAZIER_NEAR, dx, 320);
        }
        if (!s.brazierNear && Flags[124] == 1) Flags[124] = 2;
      }
      return none;
    case gmEstateAgent:
      if (!Set(109) && !s.canBuyKind) return hint(TXT_TUT_ESTATE_NO_CASH, 530, 180);
      if (!Set(HintMarkFirstHouse) && s.plotStage >= 0) {
        // A plot that does not fit outranks the stage texts, but only after it has been tried on
        // the map; before that, placed is not yet meaningful for the hint.
        const int32_t text = !s.plotFits && s.plotTried ? TXT_TUT_PLOT_NO_FIT
                             : s.plotStage == 1          ? TXT_TUT_PLOT_STAGE1
                             : s.plotStage == 2          ? TXT_TUT_PLOT_STAGE2
                                                         : TXT_TUT_PLOT_PLACE;
        return hint(text, dx, dy);
      }
      // Unlike most entries here, this one shows its hint while it is set.
      if (Set(119)) return hint(TXT_TUT_HOUSE_ADDED, 530, 180);
      return none;
    case gmWorldRadar:
      if (s.estates < 2) return hint(TXT_TUT_WORLD_RADAR, 290, dy, 705);
      return none;
    case gmHomebase:
      if (!Set(103)) return hint(TXT_TUT_HOMEBASE, 290, dy);
      if (!Set(115)) return hint(TXT_TUT_RIGHT_CLICK, dx, dy);
      return none;
    case gmHouseData:
      if (s.haveHouse && !Set(105) && s.houseClass == 15) return hint(TXT_TUT_EVENTS, 290, 240, 557);
      // Entry 102 is shared with gmAssignTenant, and 115 with the headquarters and site screens,
      // so setting one silences its hint in each of those modes.
      if (s.haveHouse && !Set(102) && !s.houseLet) return hint(TXT_TUT_HOUSE_LET, 290, 120, 604);
      if (s.haveHouse && !Set(111) && s.houseLet) return hint(TXT_TUT_HOUSE_LET_DONE, 670, 170);
      if (s.haveHouse && !Set(116) && s.houseUpgradable) return hint(TXT_TUT_UPGRADE, 670, 80, 574);
      if (s.haveHouse && !Set(117) && s.houseState == HS_UPGRADING) return hint(TXT_TUT_UPGRADING, 600, 300, 566);
      if (!Set(115)) return hint(TXT_TUT_RIGHT_CLICK, dx, dy);
      if (s.complaints && !Set(104)) return hint(TXT_TUT_COMPLAINTS, 700, s.viewY);
      return none;
    case gmSiteData:
      if (!Set(108)) return hint(TXT_TUT_SITE, dx, dy, 566);
      if (!Set(115)) return hint(TXT_TUT_RIGHT_CLICK, dx, dy);
      return none;
    case gmResource:
      if (!Set(118)) return hint(TXT_TUT_RESOURCE, 600, 300, 567);
      return none;
    case gmFactory:
      if (s.haveHouse && !Set(120) && s.gadgetOne) return hint(TXT_TUT_FACTORY, 420, 100);
      if (s.haveHouse && s.currObject >= 0 && s.objectStocked) {
        if (!s.objectFixed && !Set(122)) return hint(TXT_TUT_LOOSE_GADGET, 420, 330);
        if (s.objectFixed && !Set(121)) return hint(TXT_TUT_FIXED_GADGET, 420, 330);
      }
      return none;
    case gmAssignTenant:
      if (s.haveHouse && !Set(102) && !s.houseLet) return hint(TXT_TUT_ASSIGN_TENANT, 290, 300);
      return none;
    default:
      return none;
  }
}

// Gathers the game state that ChooseTutorialHint decides on. Fields that depend on a house, a man
// or a mode are filled in only when that applies and otherwise keep their defaults.
HintSituation CurrentHintSituation() {
  HintSituation s;
  s.mode = CurrMode;
  s.windowMode = GameWindowMode;
  s.demoRunning = fDemo && fGameActive;
  s.ignoreHints = fIgnoreHints || fNetworkGame;
  s.viewY = ViewY;
  s.viewW = ViewW;
  const int32_t me = MyTeam;
  if (const MousePointerObject* mp = MousePointer) {
    const int32_t code = mp->hoveredCode;
    s.pointerOnMapLeft = (code == MapViewButton || code == 655) && mp->x - ViewX < ViewW / 2;
  }
  s.cursorImage = CursorOppn && CursorOppn->gfx;
  s.selected = NumSelected;
  s.hasCurrOppn = CurrOppn != nullptr;
  // With no current man this is true, so a selection alone is enough for the orders hint.
  s.currOwnReady = !CurrOppn || (CurrOppn->teamno == me && (CurrOppn->flags & 0x80));
  s.currBrazier = CurrOppn && CurrOppn->teamno == me && CurrOppn->oppntype == ctBrazier;
  if (CurrOppn && (CurrOppn->flags2 & 0x100)) {
    for (OPPN* o = FirstObject(); o; o = NextObject(o)) {
      const int32_t dy = o->scrny - CurrOppn->scrny;
      if ((o->flags2 & 0x80) && o->oppntype == ctBrazier && dy >= -32 && dy <= 32) {
        s.brazierNear = true;
        break;
      }
    }
  }
  s.language = Language;
  // MyTeam is checked against the table before use; without a valid team the estate count is 0.
  const TeamData* t = TeamRecords && me >= 0 && me < TeamCount ? &TeamRecords[me] : nullptr;
  s.estates = t ? t->EstateCount : 0;
  // Stops at the first standing house of the team that has a complaint.
  for (HOUSE* h = FirstHouse(); h && !s.complaints; h = NextHouse(h))
    s.complaints = h->team == me && h->STATE < HS_DESTROYED && h->ComplaintKind > 0;
  if (HOUSE* h = CurrHouse) {
    s.haveHouse = true;
    s.houseClass = h->tenantclass;
    s.houseLet = (h->FLAGS & 0x80) != 0;
    s.houseUpgradable = CanUpgradeHouse(h) > 0;
    s.houseState = h->STATE;
  }
  if (s.mode == gmScrollMap)
    if (const HOUSE* h = HoverHouse; h && h->team == me) {
      s.cursorHouseOwn = true;
      s.cursorHouseState = h->STATE;
      s.cursorHouseComplete = (h->FLAGS & HF_COMPLETE) != 0;
    }
  if (s.mode == gmEstateAgent) {
    s.canBuyKind = CanBuyHouseType(CurrHouseNo, -1, 0) != 0;
    s.plotStage = PlayerPlot.fitphase;
    s.plotFits = PlayerPlot.placed != 0;
    s.plotTried = PlayerPlot.farx >= 0;  // -1 until the pointer first shows it on the map
  }
  if (s.mode == gmFactory) {
    s.gadgetOne = IsGadgetAvailable(1) != 0;
    s.currObject = CurrObject;
    // The index is tested first, because CurrObject can be negative when no gadget is chosen.
    s.objectStocked = CurrObject >= 0 && TeamGadgetStock(CurrObject, me) != 0;
  }
  return s;
}

// Marks the orders hint as done, since -1 counts as set; the other entries stay as they are.
void ResetTutorialHints() { Flags[HintMarkOrders] = -1; }

void ShowTutorialHint() {
  const TutorialHint h = ChooseTutorialHint(CurrentHintSituation());
  HelpSlot& s = HelpSlots[0];
  if (!h.text) {
    s.text = nullptr;
    s.given = nullptr;
    return;
  }
  // Done before the check on the pointer's box, so the button flashes even while the hint itself
  // has to wait.
  if (h.flash)
    if (BUTTON* b = FindMessage(h.flash)) b->flags |= BF_FLASH;
  if (HelpSlots[1].text) return;  // the hint waits while the pointer's box shows
  const char* text = GetMessageText(h.text);
  // Compares pointers, not wording. The same hint keeps its box where it was first placed, even if
  // the pointer has since crossed to the other half of the map.
  if (s.text && s.given == text) return;
  if (s.text) TakeOffDisplay(s);
  SetHelpBox(0, text, h.x, h.y, 2);
}
