// A house's gadgets, the tool shop and the undesirable abode.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/housekeeping.h"
#include "game/team_money.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "media/colour_tables.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/net_team.h"
#include "platform/mode_stack.h"
#include "sim/char_types.h"
#include "sim/house_work.h"
#include "sim/characters.h"
#include "sim/product_types.h"
#include "sim/tool_types.h"
#include "sim/undes_acts.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/gadget_screens.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/modal_exit.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/radar.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "platform/install_paths.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/team_info.h"

namespace {

// Buttons of a row have consecutive codes: with GadgetSlots at 6, the gadget rows are 632 to 637,
// and a row number is a press code minus the press code of pbGadgetSlot.
constexpr int32_t pbGadgets = 631, pbGadgetSlot = 632, pbGadgetPanel = 639, pbGadgetUp = 640, pbGadgetDown = 641;
constexpr int32_t pbToolShop = 592, pbToolFirst = 593, pbToolPanel = 602, pbBuyTool = 603;
constexpr int32_t GadgetSlots = 6, PlacedTypes = 30;
constexpr int32_t ViewPanelOff = 0;
constexpr int32_t FilmPlaysOnce = 16;  // the view panel's film stops on its last picture
constexpr int32_t SndPlaced = 13;
constexpr int32_t TxtOf = 45, TxtChosen = 124, TxtPrice = 102, TxtNoCash = 294, TxtToolBought = 291,
                  TxtUndesOut = 97, TxtUndesJailed = 95, TxtUndesWaiting = 96, TxtPriestWaiting = 1125,
                  TxtChooseAct = 98, TxtNobodyOut = 99;
constexpr int32_t WeaponTools = 4;
// Experience at which each weapon opens, entry i belonging to tool TOOL_GKNIFE + i. The values
// must stay in ascending order, because OpenWeaponTools stops counting at the first one out of
// reach.
constexpr int32_t ToolLevels[WeaponTools] = {0, 56, 68, 80};
constexpr uint32_t CheatAllWeapons = 0x8, CheatAllActs = 0x400;
constexpr uint32_t Jailed = 0x800;
constexpr uint32_t AbodeClosed = 0x1;
constexpr int32_t RideAct = 21;          // the act low byte of an undesirable out on a ride
constexpr uint32_t ActCommitted = 0x200; // actioncode: the act can no longer be called off
// Index into Flags that ActOpen tests in place of the act's own condition once no uses are left.
constexpr int32_t UsedUpCondition = 96;
constexpr int32_t UndesPriest = 3;
constexpr int32_t ActCounterFrame = spr::Id(spr::BankObj05, 0);
constexpr int32_t NotAvailable = spr::Id(spr::BankMisc, spr::MiscNotAvailable);
constexpr int32_t FirstMissionOfAllWeapons = 11;

// Sends one command: the words are added in the order given and go out together in a single
// SendCommands. Each is cut to 16 bits, so a value outside 0 to 65535 does not arrive unchanged.
void Queue(std::initializer_list<int32_t> words) {
  for (int32_t w : words) AddCommandWord(uint16_t(w));
  SendCommands();
}

const char* Text(int32_t id) { return GetMessageText(id); }

// Guards the walks over ObjectBytes: type 0 and undefined products are passed over, so just
// defined types 1 to 29 can be listed.
bool TypeDefined(int32_t g) { return g > 0 && g < PlacedTypes && ProductDefined(g); }

}  // namespace

// Counts kinds, not pieces: a byte of 16 or more has a nonzero upper half, meaning at least one
// piece is installed. Kinds that are only pending stay out of the count, and a null house gives 0.
int32_t CountHouseGadgets(const HOUSE* h) {
  if (!h) return 0;
  int32_t n = 0;
  for (int32_t g = 0; g < PlacedTypes; g++) n += TypeDefined(g) && h->ObjectBytes[g] >= 16;
  return n;
}

// Returns how many weapons, counted from TOOL_GKNIFE, are open. Experience 70 passes 0, 56 and 68
// but not 80, which gives 3.
int32_t OpenWeaponTools(int32_t experience) {
  if (CheatMask & CheatAllWeapons) return WeaponTools;
  int32_t n = 0;
  while (n < WeaponTools && ToolLevels[n] <= experience) n++;
  // Even an experience below 0 leaves the first weapon open.
  return std::max(n, 1);
}

// House gadgets.

void EditGadgetsScreen::Enter() {
  // The screen keeps the house it was opened on, so a later change of CurrHouse does not switch
  // it.
  house = CurrHouse;
  selected = -1;
  first = 0;
  // Also lets the first press on a gadget through the test in Handle, which then clears it.
  fRedrawScreen = 1;
  SetVPmode(ViewPanelOff, 0, nullptr, 0, 0);
  SetPanelGadgets(pbGadgets, 0, CountHouseGadgets(house));
}

// Clears the house's redraw mark ahead of the drawing; clearing it afterwards would also wipe a
// mark set in the meantime.
void EditGadgetsScreen::BeforePicture() {
  if (house) house->Redraw = 0;
}

int32_t EditGadgetsScreen::ReadInput() { return CheckMouse(ReadKeyWithHotkeys(0)); }

// Turns a row into a product type by counting down over the types with a nonzero byte. With first
// at 2 and slot 1, k starts at 3 and the fourth such type is returned; -1 means the list ends
// sooner. The k-- must stay last in the condition, so that empty types do not use up the count.
int32_t EditGadgetsScreen::ListedType(int32_t slot) const {
  if (!house || slot < 0) return -1;
  int32_t k = first + slot;
  for (int32_t g = 0; g < PlacedTypes; g++)
    if (TypeDefined(g) && house->ObjectBytes[g] != 0 && k-- == 0) return g;
  return -1;
}

void EditGadgetsScreen::Draw() {
  const int32_t count = CountHouseGadgets(house);
  SetPanelGadgets(pbGadgets, first, count);
  CurrFont = pBodyFont;
  TextColour = PanelBodyColour;
  TextBack = TextBackNone;
  if (!house) return;
  // The drawing skips the first entries that have a gadget installed.
  int32_t skip = first, slot = 0;
  for (int32_t g = 0; g < PlacedTypes && slot < GadgetSlots; g++) {
    if (!TypeDefined(g) || house->ObjectBytes[g] == 0) continue;
    // The upper four bits hold the installed pieces and the lower four the pending ones: 0x21 is 2
    // installed and 1 pending, printed as 2 out of 3.
    const int32_t installed = house->ObjectBytes[g] >> 4, pending = house->ObjectBytes[g] & 0xF;
    if (skip > 0 && installed) {
      skip--;
      continue;
    }
    BUTTON* b = FindMessage(pbGadgetSlot + slot);
    EnableButton(pbGadgetSlot + slot, 1);
    slot++;
    if (!b) continue;
    PrintFrame(ProductTypes[g].picture, b->x + b->w / 2, b->y + b->h / 2);
    // Greyed while every piece of the kind is still pending; Handle refuses to select such a row.
    if (!installed) GreyOutRect(b->x, b->y, b->w, b->h);
    char line[32];
    std::snprintf(line, sizeof line, "%d%%", house->GadgetCondition[g]);
    SetTextPosn(b->x + 32 + b->w, b->y + b->h / 4);
    PrintString(line);
    std::snprintf(line, sizeof line, "%d%s%d", installed, Text(TxtOf), installed + pending);
    SetTextPosn(b->x + 32 + b->w, b->y + b->h / 4 + 15);
    PrintString(line);
    if (g == selected) DrawThickBox(b->x, b->y, b->w + 2, b->h, 1);
  }
  // Rows left without an entry are switched off, since an earlier pass may have enabled them.
  for (; slot < GadgetSlots; slot++) EnableButton(pbGadgetSlot + slot, 0);
  if (selected >= 0) {
    SetTextPosn(PanelX + 64, PanelY + PanelH - 22);
    PrintString(Text(TxtChosen));
    PrintString(Text(ProductNameText(selected)));
  }
}

bool EditGadgetsScreen::Handle(int32_t code) {
  if (code == RightPressCode(pbGadgetPanel) ||
      (code >= RightPressCode(pbGadgetSlot) && code < RightPressCode(pbGadgetSlot + GadgetSlots))) {
    PullMode();
    return false;
  }
  if (code == LeftClickCode(pbGadgetUp) || code == keyUp) {
    if (first <= 0) return false;
    PlayTone3();
    first--;
    return true;
  }
  if (code == LeftClickCode(pbGadgetDown) || code == keyDown) {
    // Scrolling ends once the last counted kind fits in the rows: with 8 kinds, first stops at 2
    // because 2 + 6 reaches 8.
    if (first + GadgetSlots >= CountHouseGadgets(house)) return false;
    PlayTone3();
    first++;
    return true;
  }
  if (code >= LeftPressCode(pbGadgetSlot) && code < LeftPressCode(pbGadgetSlot + GadgetSlots)) {
    const int32_t g = ListedType(code - LeftPressCode(pbGadgetSlot));
    // A missing house is already covered here, as ListedType then returns -1 before the byte is
    // read.
    if (g < 0 || (house->ObjectBytes[g] >> 4) == 0) return false;
    if (g != selected || fRedrawScreen) {
      selected = g;
      fRedrawScreen = 0;
      ShowViewPanelFilm(nullptr, FilmPlaysOnce);  // the gadget kinds have no animations of their own
    }
    PlayTone3();
    return true;
  }
  return false;
}

// Tool shop.

void ToolDataScreen::Enter() {
  man = CurrOppn;
  // The shop opens on the weapon the man carries, which Draw shows without a description.
  shown = man ? man->tool : 0;
  drawnExperience = man ? man->experience : 0;
  filmStarted = false;
}

// Covers changes that come from the game and not from input: the shop closes when nobody is
// selected any more, and is drawn again when the man's experience moves, as that changes the open
// weapons and the clock shading.
bool ToolDataScreen::OwnRedrawTest() {
  if (!NumSelected) {
    PullMode();
    return true;
  }
  return man && man->experience != drawnExperience;
}

void ToolDataScreen::Draw() {
  if (!man) return;
  drawnExperience = man->experience;
  const int32_t open = OpenWeaponTools(man->experience);
  SetPanelGadgets(pbToolShop, man->tool, shown);
  CurrFont = pBodyFont;
  TextColour = PanelBodyColour;
  TextBack = TextBackNone;
  // The experience at which the clock shading of a locked weapon starts. In single-player missions
  // before 11 it is 68, so only the weapon at 80 has a positive span and can be shaded.
  int32_t base = CharTypes[ctGangster].value32;
  if (!fNetworkGame && LevelNo < FirstMissionOfAllWeapons) base = ToolLevels[2];
  for (int32_t i = 0; i < WeaponTools; i++) {
    BUTTON* b = FindMessage(pbToolFirst + i);
    if (!b) continue;
    const int32_t tool = TOOL_GKNIFE + i;
    if (shown == tool && i < open) DrawThickBox(b->x - 2, b->y - 2, b->w + 4, b->h + 4, 1);
    if (i >= open) PrintTeam = 5;
    PrintFrame(ToolTypes[tool].buttonPicture, b->x - 8, b->y - 8);
    // The span is the divisor below, so weapons at or under the base must be left out.
    if (i >= open && ToolLevels[i] - base > 0) {
      // Progress from base to the weapon's level, on a scale of 512: with base 68, level 80 and
      // experience 74 it is 6 * 512 / 12 = 256, half way round.
      const int32_t angle = (man->experience - base) * 512 / (ToolLevels[i] - base);
      ClockShadeRect(b->x, b->y, b->w, b->h, angle);
      ClockShadeRect(b->x, b->y, b->w, b->h, angle);
    }
  }
  if (shown >= 0 && shown < ToolTypeCount) {
    SetTextPosn(PanelX + 108, PanelY + 236);
    PrintString(Text(ToolTypes[shown].nameText));
    PrintNewLine();
    PrintNewLine();
    if (shown != man->tool) PrintString(FormatText(Text(ToolTypes[shown].descText), PanelTextWidth - 64, 0, 0));
    SetTextPosn(PanelX + 108, PanelY + 344);
    PrintString(Text(TxtPrice));
    PrintString(IntToStr(ToolTypes[shown].price));
    PrintNewLine();
    // Draw also runs when only the experience has changed, so the film is started once per weapon
    // shown; Handle clears filmStarted when another one is picked.
    if (!filmStarted) ShowViewPanelFilm(ToolTypes[shown].panelAnim, 0);
    filmStarted = true;
  }
  SetButtonStateById(pbBuyTool, 0);
}

bool ToolDataScreen::Handle(int32_t code) {
  if ((code >= RightPressCode(pbToolFirst) && code < RightPressCode(pbToolFirst + WeaponTools)) ||
      code == RightPressCode(pbToolPanel)) {
    PullMode();
    return false;
  }
  if (!man) return false;
  if (code >= LeftPressCode(pbToolFirst) && code < LeftPressCode(pbToolFirst + WeaponTools)) {
    const int32_t i = code - LeftPressCode(pbToolFirst);
    // Locked weapons are refused against the man's experience at the time of the press, not the
    // one last drawn.
    if (i >= OpenWeaponTools(man->experience) || shown == TOOL_GKNIFE + i) return false;
    shown = TOOL_GKNIFE + i;
    PlayTone3();
    filmStarted = false;
    return true;
  }
  if (code == LeftClickCode(pbBuyTool)) {
    // Released before the checks, so the button comes back up whether the purchase is refused or
    // sent.
    SetButtonStateById(pbBuyTool, 0);
    if (shown == man->tool) return false;
    if (GetTeamCash(man->teamno) < ToolTypes[shown].price) {
      PointerMessage(TxtNoCash);
      return false;
    }
    // The purchase is only requested here: neither the man's tool nor the team's cash is changed
    // by this screen. The message and sound that follow confirm the request, not its result.
    Queue({cmdBuyTool, int32_t(OppnIndex(man)), man->id, shown});
    ShowStatusText(TxtToolBought);
    PlaySound(SndPlaced, 0);
  }
  return false;
}

// Undesirable abode.

void UndesAbodeScreen::Enter() {
  abode = CurrHouse;
  // -1 stands for no undesirable: ActOf then finds no act, and Picture falls back to the general
  // background.
  undes = abode && abode->kind >= 0 && abode->kind < HouseKindCount ? HouseKinds[abode->kind].undestype : -1;
  if (undes >= UndesTypeCount) undes = -1;
  selected = -1;
  // An empty name makes the first Draw start a film.
  film[0] = 0;
}

// Gives 0 for an undesirable who is out, 1 jailed, 2 nobody out and the abode closed, 3 nobody out
// and the abode open, 4 out on a ride. Jail is tested before the ride, so a jailed one reports 1
// whatever his act. Without an abode the result is 3.
int32_t UndesAbodeScreen::State() const {
  const OPPN* out = abode ? abode->tenantOppn.get() : nullptr;
  if (!out) return abode && (abode->FLAGS2 & AbodeClosed) ? 2 : 3;
  if (out->flags & Jailed) return 1;
  if ((out->actioncode & 0xFF) == RideAct) return 4;
  return 0;
}

// Maps button 0 or 1 to an index into UndesActs, or -1 when there is none. Callers may pass
// selected directly, because its starting value of -1 is turned away here.
int32_t UndesAbodeScreen::ActOf(int32_t slot) const {
  if (undes < 0 || slot < 0 || slot > 1) return -1;
  const int32_t a = UndesTypes[undes].acts[slot];
  return a >= 0 && a < UndesActCount ? a : -1;
}

// The act's allowance less the times it was ordered from this abode: 3 allowed and 2 ordered
// leaves 1. A slot without an act has 0.
int32_t UndesAbodeScreen::UsesLeft(int32_t slot) const {
  const int32_t a = ActOf(slot);
  return a < 0 || !abode ? 0 : UndesActs[a].values[1] - abode->ActsOrdered[slot];
}

// An act whose first value is 0 is not on offer, even with the cheat. Otherwise one condition
// decides: 0 is open, a valid index is open while that flag is set, and anything else is shut. An
// act with no uses left swaps its own condition for UsedUpCondition, so it opens again if that
// flag is set.
bool UndesAbodeScreen::ActOpen(int32_t slot) const {
  const int32_t a = ActOf(slot);
  if (a < 0 || UndesActs[a].values[0] == 0) return false;
  if (CheatMask & CheatAllActs) return true;
  const int32_t c = UsesLeft(slot) < 1 ? UsedUpCondition : UndesActs[a].flag;
  return c == 0 || (c > 0 && c < FlagCount && Flags[c] != 0);
}

const char* UndesAbodeScreen::Picture() { return undes >= 0 ? UndesTypes[undes].background : "BGGADGET."; }

void UndesAbodeScreen::BeforePicture() {
  if (abode) abode->Redraw = 0;
}

void UndesAbodeScreen::Draw() {
  if (!abode) return;
  const int32_t state = State();
  SetPanelGadgets(pbAbode, selected, 0);
  TextBack = TextBackNone;
  CurrFont = pTitleFont;
  TextColour = PanelTitleColour;
  SetTextPosn(PanelTextLeft, PanelY + 4);
  PrintCentred(Text(HouseKinds[abode->kind].nametext), PanelTextCentre);
  PrintNewLine();
  CurrFont = pBodyFont;
  TextColour = PanelFigureColour;
  for (int32_t i = 0; i < 2; i++) {
    BUTTON* b = FindMessage(pbActFirst + i);
    const int32_t a = ActOf(i);
    if (!b) continue;
    // Without an act on offer the button is disabled and nothing is drawn on it.
    if (a < 0 || UndesActs[a].values[0] == 0) {
      EnableButton(pbActFirst + i, 0);
      continue;
    }
    if (i == selected) {
      DrawBox(b->x - 4, b->y - 2, b->w + 6, b->h + 6, 0);
      DrawBox(b->x - 2, b->y - 2, b->w + 4, b->h + 4, 1);
    } else {
      GreyOutRect(b->x, b->y, b->w, b->h);
      DrawBox(b->x - 2, b->y - 2, b->w + 4, b->h + 4, 7);
    }
    // A shut act still shows its place, with the not-available mark over it, but cannot be
    // pressed.
    if (!ActOpen(i)) {
      PrintFrame(NotAvailable, b->x + b->w / 2, b->y + b->h / 2);
      EnableButton(pbActFirst + i, 0);
      continue;
    }
    SaveRect(b->x, b->y, b->w, b->h);
    DrawBevelBox(b->x, b->y, b->w, b->h, -1);
    const int32_t fh = CurrFont ? CurrFont->lineHeight : 16;
    const int32_t cx = b->x + 58, cy = b->y + 7;
    // The counter is built from the back: a black field, four corner frames around it, then the
    // number of uses left. Its height follows the font's line height.
    FillPixelRegn(cx, cy, 14, fh + 1, 0);
    PrintFrame(ActCounterFrame, cx - 2, cy - 1);
    PrintFrame(ActCounterFrame + 1, cx + 11, cy - 1);
    PrintFrame(ActCounterFrame + 2, cx - 2, cy + fh);
    PrintFrame(ActCounterFrame + 3, cx + 11, cy + fh);
    SetTextPosn(cx + 2, cy);
    PrintString(IntToStr(UsesLeft(i)));
    EnableButton(pbActFirst + i, 1);
  }
  // The description.
  const char* text = nullptr;
  int32_t arg = 0;
  const OPPN* out = abode->tenantOppn.get();
  if (state == 0) {
    text = Text(TxtUndesOut);
  } else if (state == 1) {
    const int32_t perDay = SubTicksPerDay();
    // Whole days left of the jail term, rounded down: 2500 ticks at 1000 a day would give 2, and
    // the last part day shows 0. The maximum keeps a term already past from going negative, and
    // the perDay test avoids dividing by zero.
    arg = perDay > 0 && out ? std::max((out->activitycount - LoopCounter) / perDay, 0) : 0;
    text = Text(TxtUndesJailed);
  } else if (state == 2) {
    arg = abode->OutingCountdown;
    text = Text(undes == UndesPriest ? TxtPriestWaiting : TxtUndesWaiting);
  } else {
    // States 3 and 4 both come here and describe the selected act, or ask for a choice while
    // nothing is selected.
    const int32_t a = ActOf(selected);
    text = a < 0 ? Text(TxtChooseAct) : Text(UndesActs[a].abodeText);
  }
  TextColour = PanelBodyColour;
  // The text is laid out before it is printed because its height sizes the darkened backing, which
  // has to be drawn first.
  const char* laid = FormatText(text, PanelTextWidth, arg, 0);
  SetTextPosn(PanelX + 64, PanelY + 30);
  DarkenRect(PanelX + 60, PanelY + 30, PanelTextWidth + 4, TextHeight(laid) + 16);
  SetTextPosn(PanelX + 64, PanelY + 38);
  PrintString(laid);
  DrawHouseBar(abode);
  const char* name = abode->kind >= 0 && abode->kind < HouseKindCount ? HouseKinds[abode->kind].flicname : nullptr;
  if (!name) name = "";
  int32_t flags = 0;
  const char* folder = FlicsDir;
  // With nobody out, or during a ride, the undesirable's own picture replaces the house's film if
  // there is one. It comes from GfxDir instead of FlicsDir, so name and folder must change
  // together.
  if ((state == 3 || state == 4) && undes >= 0 && UndesTypes[undes].panelPicture) {
    name = UndesTypes[undes].panelPicture;
    flags = UndesTypes[undes].panelAnimFlag == 0 ? FilmPlaysOnce : 0;
    folder = GfxDir;
  }
  if (!film[0] || std::strncmp(film, name, sizeof film)) {
    std::strncpy(film, name[0] ? name : "-", sizeof film - 1);
    ShowViewPanelFilm(name, flags, folder);
  }
}

bool UndesAbodeScreen::Handle(int32_t code) {
  if (code == LeftClickCode(pbSendUndes)) {
    PlayTone3();
    const int32_t a = ActOf(selected);
    // An order needs an act selected and the undesirable at home. It is queued and the screen
    // closes; otherwise the button is released and the screen stays open.
    if (abode && !abode->tenantOppn && a >= 0) {
      Queue({cmdCommandUndes, int32_t(HouseIndex(abode)), abode->id, a});
      PlaySound(SndPlaced, 0);
      PullMode();
    } else {
      SetButtonStateById(pbSendUndes, 0);
    }
    return false;
  }
  if (code == RightPressCode(pbActFirst) || code == RightPressCode(pbActFirst + 1)) {
    PlayTone3();
    PullMode();
    return false;
  }
  if (code == LeftPressCode(pbActFirst) || code == LeftPressCode(pbActFirst + 1)) {
    const int32_t i = code - LeftPressCode(pbActFirst);
    // Pressing the selected act again changes nothing, so no redraw is asked for.
    if (i == selected) return false;
    PlayTone3();
    selected = i;
    return true;
  }
  if (code == LeftClickCode(pbGoToUndes)) {
    OPPN* out = abode ? abode->tenantOppn.get() : nullptr;
    if (!out) {
      PointerMessage(TxtNobodyOut);
      return false;
    }
    GoToCharacterOut(out);
  }
  return false;
}

void EditGadgets() {
  EditGadgetsScreen s;
  FreePanelPicture();
  // This screen drives its own loop instead of using RunPanelScreen, so Enter must be called here
  // before the first pass.
  s.Enter();
  while (!ModeChanged) PanelScreenPass(s);
}

void ToolData() {
  // With no man, or one whose htk is 0, no screen runs that could end the mode, so it is pulled
  // here.
  if (!CurrOppn || CurrOppn->htk == 0) {
    PullMode();
    return;
  }
  ToolDataScreen s;
  RunPanelScreen(s);
}

void UndesAbodes() {
  UndesAbodeScreen s;
  RunPanelScreen(s);
}
