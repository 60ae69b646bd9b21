// The tenants list of the team's complete houses and the house data screen.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/house_events.h"
#include "game/house_values.h"
#include "media/fonts.h"
#include "media/music.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "platform/clock.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "sim/house_work.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/game_messages.h"
#include "ui/hover_hints.h"
#include "ui/house_screens.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/name_tables.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/radar.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/chain_walks.h"
#include "world/team_info.h"

namespace {

// Eight rows at a pitch of 52 cover 416 pixels. A row's picture and bars are clipped to 48 pixels,
// which leaves a 4-pixel gap, but the pointer arithmetic divides by the full pitch, so the gap
// belongs to the row above it.
constexpr int32_t Rows = 8, RowPitch = 52;
// Marks a selection that has not been made yet. Settle depends on it being larger than the list
// positions, so that an unmatched selection is treated as lying past the end and pulled back.
constexpr int32_t NotChosen = 1000;
constexpr int32_t White = PanelBodyColour, Red = 80;
constexpr int32_t TenantsViewPage = 66, FilmPage = 80;
constexpr int32_t OccRent = OccRentedOut;
constexpr int32_t HintHouseData = 111;  // Flags[] mark of the house data hint
constexpr uint32_t RaisedFlags = 0x68500080;  // a let house's states that stop its rent
// This bit is also part of RaisedFlags, so a house with a party on shows the no-rent text as well
// as the party notice.
constexpr uint32_t PartyFlag = 0x20000000;

const char* Text(int32_t id) { return GetMessageText(id); }
bool Complete(const HOUSE* h) { return h->FLAGS & HF_COMPLETE; }
// A stress total as the panels print it: a share of the whole range, 0..100.
int32_t ShownStress(int32_t stress) { return (std::clamp(stress, -1000, 1000) + 1000) / 20; }
// Gives null for a class number outside the table, so callers must test the result before reading
// occupant types, lease or stress limits.
const TenantClass* ClassOf(const HOUSE* h) {
  return h->tenantclass >= 0 && h->tenantclass < TenantClassCount ? &TenantClasses[h->tenantclass] : nullptr;
}
int32_t CadetPicture(int32_t type) {
  return type >= 0 && type < CadetTypeCount ? CadetTypes[type].picture : 0;
}
void Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c) {
  if (w > 0 && h > 0) FillPixelRegn(x, y, w, h, c);
}
// Each word is cut to its low 16 bits before it is queued, so arguments have to fit in 16 bits.
// The words go out as one command, with the command number first.
void Send(std::initializer_list<int32_t> words) {
  for (int32_t w : words) AddCommandWord(uint16_t(w));
  SendCommands();
}

}  // namespace

// Tenants list.

int32_t TenantListRows::Settle(const int32_t* ids, int32_t count, int32_t currentId) {
  // Repeats until both first and selected lie inside the list. With 5 houses, first 0 and no match
  // for currentId, selected stays 1000, is cut to 4 and first becomes 0; the next pass then
  // returns 5.
  for (int32_t pass = 0; pass < 3; pass++) {
    for (int32_t n = 0; n < count; n++) {
      if (selected == NotChosen && ids[n] == currentId) selected = n;
      // On the last visible row, a selection further down is pulled up to that row, so the
      // selected house stays in view.
      if (n >= first && n < first + Rows && n - first == Rows - 1 && n < selected) selected = n;
    }
    // An empty list leaves selected and first as they were, so a selection still unmade can be
    // made once houses appear.
    if (count == 0) return 0;
    if (count > first && count > selected) return count;
    // Reached when the list has shrunk below the selection or the scroll position. With 9 houses
    // left, selected 9 and first 2 become 8 and 1, which puts the last house on the bottom row.
    if (selected >= count) selected = count - 1;
    first = std::max(selected - (Rows - 1), 0);
  }
  return count;
}

// Returns false at the end of the list and changes nothing, which lets the caller reset the button
// instead of redrawing.
bool TenantListRows::Down(int32_t count) {
  if (selected + 1 >= count) return false;
  selected++;
  while (selected - first > Rows - 1) first++;
  return true;
}

bool TenantListRows::Up() {
  if (selected <= 0) return false;
  selected--;
  if (selected < first) first = selected;
  return true;
}

bool TenantListRows::Pick(int32_t pointerY, int32_t count) {
  // The pointer offset is relative to the rows area: with first at 3, an offset of 120 gives 3 +
  // 120 / 52 = 5.
  const int32_t i = first + pointerY / RowPitch;
  // The negative test is needed because integer division rounds towards zero: an offset of -10
  // would otherwise pick the first visible row.
  if (pointerY < 0 || i >= count) return false;
  selected = i;
  return true;
}

int32_t TenantsScreen::Collect(HOUSE** houses, int32_t room) const {
  int32_t n = 0;
  if (!pHouseList) return 0;
  // The outer loop runs over kinds, so the list comes out grouped by house kind, and within a kind
  // in the order of the house walk. Houses beyond the given room are left out without notice.
  for (int32_t k = 0; k < HouseKindCount; k++) {
    if (!(HouseKinds[k].kflags & HF_LET)) continue;
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
      if (h->kind == k && h->team == MyTeam && Complete(h) && n < room) houses[n++] = h;
  }
  return n;
}

void TenantsScreen::Enter() {
  rows = TenantListRows{};
  ViewedHouse = nullptr;
  ViewedHouseID = 0;
  SetVPmode(TenantsViewPage, 0, nullptr, 0, 0);
  fRedrawPanelScreen = 1;
}

void TenantsScreen::Draw() {
  PanelTextStyle(White);
  // The arrays are static to keep them off the stack; their contents are rebuilt on each draw and
  // must not be relied on between draws.
  static HOUSE* houses[HouseSlots];
  static int32_t ids[HouseSlots];
  count = Collect(houses, HouseSlots);
  for (int32_t i = 0; i < count; i++) ids[i] = houses[i]->id;
  // Settling has to come after collecting and before drawing, because houses may have been gained
  // or lost since the last draw and the row loop trusts rows.first.
  rows.Settle(ids, count, CurrHouseID);
  // This selected is a house index for the open button, while rows.selected is a position in the
  // list. It stays -1 when there is no selected row to draw.
  selected = -1;
  for (int32_t r = 0; r < Rows; r++) shown[r] = 0;
  if (count == 0) {
    SetTextPosn(PanelX + 64, PanelY + 20);
    PrintCentred(Text(TXT_NO_HOUSES_YET), PanelTextCentre);
  }
  for (int32_t r = 0; r < Rows && rows.first + r < count; r++) {
    const int32_t n = rows.first + r;
    HOUSE* h = houses[n];
    // The hint code is the house index offset by 0x6000. Handle copies it to HoverHintItem when
    // the pointer rests on the row; rows without a house keep 0.
    shown[r] = 0x6000 + int32_t(HouseIndex(h));
    const int32_t x = PanelX + 64, y = PanelY + 2 + r * RowPitch;
    CurrFont = pBodyFont;
    SetClipRect(PanelX, y, PanelW, 48, 0);
    if (n == rows.selected) {
      Fill(x, y, PanelW - 76, 48, 90);
      selected = int32_t(HouseIndex(h));
      ViewedHouse = h;
      ViewedHouseID = h->id;
      // The map origin is adjusted only after the player has moved the selection, as Handle sets
      // scroll; an ordinary redraw leaves the map where it is.
      if (scroll) KeepScrollOrigin(h), scroll = false;
    }
    PrintFrame(spr::HouseListPicture(h->kind), x - 16, y - 24);
    if (h->kind >= 3 && h->kind <= 32)
      PrintFrame(spr::Id(spr::BankStatus2, spr::Status2LevelFirst + (h->kind - 3) % 3), x + 32, y + 48);
    // The condition bar is 224 pixels wide: HTK 30 of maxhtk 40 fills 168 and leaves 56 in the
    // other colour. Clamping keeps the fill within the bar, and a maxhtk of 0 gives an empty bar
    // instead of a division by zero.
    const int32_t bar = h->maxhtk > 0 ? int32_t(int64_t(std::clamp(h->HTK, 0, h->maxhtk)) * 224 / h->maxhtk) : 0;
    Fill(x + 168, y + 38, bar, 4, 2);
    Fill(x + 168 + bar, y + 38, 224 - bar, 4, 6);
    SetTextPosn(x + 80, y + 16);
    const TenantClass* c = ClassOf(h);
    if (h->tenantclass == TC_EMPTY) {
      PrintString(Text(h->FLAGS & HF_HAUNTED ? TXT_HOUSE_HAUNTED : TXT_HOUSE_EMPTY));
    } else if (h->tenantclass == TC_COCKROACH) {
      PrintString(Text(TXT_HOUSE_COCKROACHES));
    } else if (c) {
      if (h->ComplaintKind) Fill(x + 84, y + 4, 36, 40, h->ComplaintKind < 0 ? 5 : 6);
      PrintFrame(CadetPicture(c->OccupantTypes[0]), x + 80, y);
      PrintFrame(CadetPicture(h->OccupantType), x + 168, y);
      SetTextPosn(x + 216, y + 16);
      if (h->OccupantType == OccRent) {
        PrintString("$");
        PrintString(IntToStr(h->rent));
      } else if (h->OccupantType != OccNone) {
        PrintString("x ");
        PrintString(IntToStr(h->GrowthSteps));
        // AdjustedRent serves here as the number of days a growth step takes, and GrowthCounter as
        // the days already done, so left is the days still to go.
        const int32_t rent = AdjustedRent(h), left = rent - h->GrowthCounter;
        // Red warns that the lease ends before the next growth step. With a LeaseTime of 100, 80
        // days since changetime and 25 days left to grow, 20 is less than 25, so the figures turn
        // red. A LeaseTime of 0 means no limit.
        const bool runsOut = c->LeaseTime && c->LeaseTime - (GameTime - h->changetime) < left;
        const int32_t was = TextColour;
        TextColour = runsOut ? Red : White;
        TextX = x + 268;
        PrintString(IntToStr(left));
        PrintString(" / ");
        PrintString(IntToStr(rent));
        PrintString(Text(TXT_DAYS));
        TextColour = was;
      }
      const int32_t v = ShownStress(h->StressTotal);
      PrintFrame(spr::Id(spr::BankStatus2, spr::Status2MoodFirst + (v < 50 ? 0 : 1)), x + 132, y + 14);
      char pct[8];
      std::snprintf(pct, sizeof pct, "%d%%", v);
      SetTextPosn(x + 132, y + 28);
      PrintCentred(pct, x + 132);
      if (h->ComplaintKind > 0) {
        CurrFont = &Fonts[2];
        SetTextPosn(x + 102, y + 36);
        // Counts down the days until the complaint escalates and stops at 0 once the period has
        // passed.
        PrintCentred(IntToStr(std::max(ComplaintEscalationDays - (GameTime - h->ComplaintTime), 0)), x + 102);
      }
    }
  }
  // Each row narrowed the clip rectangle to itself, so it is widened again here before anything
  // else draws.
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
  SetPanelGadgets(hbTenants, rows.first, count);
}

int32_t TenantsScreen::ReadInput() { return CheckMouse(ReadKeyWithHotkeys(0)); }

bool TenantsScreen::Handle(int32_t code) {
  const MousePointerObject* mp = MousePointer;
  // With no other input, a pointer resting on the top or bottom screen edge acts as the matching
  // arrow key, so the list keeps moving without a click. The button tones are skipped for it, as
  // for real keys.
  if (code == 0 && mp) {
    if (mp->hoveredCode == pbTopEdge) code = keyUp;
    if (mp->hoveredCode == pbBottomEdge) code = keyDown;
  }
  HoverHintItem = -1;
  if (mp && mp->hoveredCode == hbTenantRows) {
    const int32_t r = mp->offsetY / RowPitch;
    // Uses the count and first row of the last draw, which are what shown[] was filled from.
    if (r >= 0 && r < Rows && r < count - rows.first) {
      HoverHintItem = shown[r];
      HoverHintY = r * RowPitch + RowPitch + (mp->hovered ? mp->hovered->y : PanelY);
    }
  }
  if (code == LeftOffCode(hbTenants)) {
    PlayTone0();
    PullMode();
  } else if (code == RightPressCode(hbTenantRows)) {
    PullMode();
  } else if (code == LeftPressCode(hbTenantRows)) {
    // The assignment does two jobs: it asks the next Draw to adjust the map, and its value is the
    // true that is returned.
    if (rows.Pick(mp ? mp->offsetY : 0, count)) return scroll = true;
  } else if (code == LeftClickCode(hbTenantDown) || code == keyDown) {
    if (code != keyDown) PlayTone3();
    if (rows.Down(count)) return scroll = true;
    SetButtonStateById(hbTenantDown, 0);
  } else if (code == LeftClickCode(hbTenantUp) || code == keyUp) {
    if (code != keyUp) PlayTone3();
    if (rows.Up()) return scroll = true;
    SetButtonStateById(hbTenantUp, 0);
  } else if (code == LeftClickCode(hbOpenHouse)) {
    PlayTone3();
    // The house is looked up and tested again because it may have been destroyed or changed since
    // the list was drawn; if it fails, only the button is reset.
    HOUSE* h = selected >= 0 ? HouseAt(uint32_t(selected)) : nullptr;
    if (h && Complete(h) && h->STATE < HS_DESTROYED) {
      // CurrHouse must be set before the mode is pushed, since HouseDataScreen::Enter takes its
      // house from there.
      CurrHouse = h;
      CurrHouseID = h->id;
      PushMode(gmHouseData);
      CentreOnHouse(h);
    } else {
      SetButtonStateById(hbOpenHouse, 0);
    }
  }
  return false;
}

bool TenantsScreen::OwnRedrawTest() { return fRedrawMap != 0; }

void ViewTenants() {
  TenantsScreen s;
  RunPanelScreen(s);
}

// House data.

const char* HouseKindDataPicture(int32_t kind) {
  // Names are built once per kind and kept, so the returned pointer stays valid. Sixteen bytes are
  // enough: two letters, at most eight from the kind's name, the dot and the terminator.
  static char names[HouseKindCount][16];
  if (kind < 0 || kind >= HouseKindCount || !(HouseKinds[kind].kflags & HF_LET) || !HouseKinds[kind].name) return "";
  char* n = names[kind];
  if (!n[0]) {
    int32_t i = std::snprintf(n, sizeof names[0], "HD%.8s", HouseKinds[kind].name);
    // The cast to uint8_t matters: toupper is undefined for negative values, which a plain char
    // can hold.
    for (char* c = n; *c; c++) *c = char(std::toupper(uint8_t(*c)));
    std::snprintf(n + i, sizeof names[0] - size_t(i), ".");
  }
  return n;
}

void DrawButtonValue(const BUTTON* b) {
  if (!b) return;
  const int32_t cx = b->x + b->w / 2, y = b->y + b->h;
  // The old figure is wiped first, so that going from 100% to 5% leaves no digits behind. The same
  // area is then marked for update, because this is also called between full redraws while the
  // slider is dragged.
  FillPixelRegn(cx - 16, y, 32, 12, 0);
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", b->value);
  CurrFont = pBodyFont;
  SetTextPosn(cx, y);
  PrintCentred(text, cx);
  AddUpdateRect(cx - 16, y, 32, 12);
}

const char* GetHouseDataPicture(const HOUSE* h) {
  // The order of the tests is the priority: shut gates hide an upgrade, an upgrade hides a spout,
  // and so on down to the kind's own picture. OwnRedrawTest calls this again to notice when the
  // answer changes.
  if (h->FLAGS2 & HF2_GATESHUT) return "HSEDATCL.";
  if (h->STATE == HS_UPGRADING) return "PLYWOOD.";
  if (h->FLAGS & HF_SPOUT) return "HSEDATFL.";
  if (h->FLAGS & HF_HAUNTED) return "HSEDATGH.";
  if (h->tenantclass == TC_EMPTY) return "HSEDATEM.";
  if (h->tenantclass == TC_COCKROACH) return "HSEDATIN.";
  return HouseKindDataPicture(h->kind);
}

// Fills the choices so that the first OccNone ends them. Renting out comes first; an upgraded
// house offers OccupantTypes[2] in place of OccupantTypes[0]; the third is dropped when it would
// repeat the second.
void HouseProductChoices(const HOUSE* h, int32_t p[3]) {
  p[0] = OccRent, p[1] = p[2] = OccNone;
  const TenantClass* c = ClassOf(h);
  if (!c) return;
  p[1] = (h->FLAGS2 & HF2_UPGRADED) ? c->OccupantTypes[2] : c->OccupantTypes[0];
  p[2] = c->OccupantTypes[1] != p[1] ? c->OccupantTypes[1] : OccNone;
}

int32_t ProductChangeText(int32_t type) {
  if (type >= 0 && type <= 4) return TXT_RAISE_TENANTS;
  // Types above 4 have their own texts following the first: 5 gives the next id, and 8 or more
  // gives the fourth after it.
  return TXT_RAISE_TENANTS + std::min(type, 8) - 4;
}

void HouseDataScreen::Enter() {
  house = CurrHouse;
  fRedrawPanelScreen = 1;
  first = true;
  // Empty names differ from real ones, so the first pass loads the music and starts the animation.
  film[0] = tune[0] = picture[0] = 0;
}

const char* HouseDataScreen::Picture() { return missing || !picture[0] ? nullptr : picture; }

void HouseDataScreen::BeforePicture() {
  // Without a house the screen marks itself missing and leaves its mode; Picture then gives null
  // and Draw returns at once.
  if (!house) {
    missing = true;
    PullMode();
    return;
  }
  const HouseKind& k = HouseKinds[house->kind];
  const char* want = "";
  if ((house->FLAGS & HF_LOWCLASS) && house->PartyStart == 0)
    want = (k.kflags2 & HF2_LEVEL3) ? "LEVEL3.WAV" : (k.kflags2 & HF2_LEVEL2) ? "LEVEL2.WAV" : "LEVEL1.WAV";
  // The sound is touched only when the wanted tune changes, so redraws do not restart it. A house
  // without HF_LOWCLASS, or with a party started, wants none, and the loaded one is freed.
  if (std::strcmp(want, tune)) {
    if (!*want) FreeSoundFile();
    else LoadSoundFile(SfxDir, want, 1, 999), MusicLevel = 1;
    std::snprintf(tune, sizeof tune, "%s", want);
  }
  if (first) {
    SetPanelGadgets(hbHouseData, 0, 0);
    // The level is passed negated to set the slider by value, whereas the pointer handling passes
    // a pixel offset. This is done only on the first pass, so later redraws do not disturb a
    // slider being dragged.
    if (BUTTON* b = FindMessage(hbBribe)) SetSliderPos(b, -house->BribeLevel);
    first = false;
  }
  house->Redraw = 0;
  const char* name = GetHouseDataPicture(house);
  if (!name || !*name) {
    missing = true;
    PullMode();
    return;
  }
  std::snprintf(picture, sizeof picture, "%s", name);
}

void HouseDataScreen::Draw() {
  if (missing || !house) return;
  HOUSE* h = house;
  RedrawButtons();
  SaveRect(PanelX, PanelY, PanelW, PanelH);
  HouseProductChoices(h, choices);
  const TenantClass* c = ClassOf(h);
  TextColour = White;
  TextBack = TextBackNone;
  if (h->STATE == HS_UPGRADING) {
    CurrFont = pSmallFont;
    SetTextPosn(PanelX + 64, PanelY + 216);
    char line[128];
    const OPPN* out = h->tenantOppn.get();
    // Progress is shown unless a complaint is open and the tenant is absent or on this very site;
    // in that case the upgrade is shown as waiting.
    if (h->ComplaintKind < 1 || (out && out->currSite.get() != h)) {
      if (!(HouseOccupancy(h) & 1)) {
        TextBack = 3;
        std::snprintf(line, sizeof line, "%s ", Text(TXT_UPGRADE_NO_WORKERS));
      } else {
        TextBack = 12;
        const int32_t cost = UpgradeCost(h, 1);
        // WorkDone 50 at a cost of 200 shows 25. The share is capped at 100, and a cost of 0
        // counts as finished.
        const int32_t pct = cost > 0 ? int32_t(std::min<int64_t>(int64_t(h->WorkDone) * 100 / cost, 100)) : 100;
        std::snprintf(line, sizeof line, "%s%d%s ", Text(TXT_UPGRADING), pct, Text(TXT_PERCENT_DONE));
      }
    } else {
      TextBack = 3;
      std::snprintf(line, sizeof line, "%s", Text(TXT_UPGRADE_WAITING));
    }
    PrintCentred(line, PanelTextCentre);
    TextBack = TextBackNone;
  } else {
    CurrFont = pTitleFont;
    TextColour = PanelTitleColour;
    SetTextPosn(PanelTextLeft, PanelY + 4);
    PrintCentred(Text(HouseKinds[h->kind].nametext), PanelTextCentre);
    TextColour = White;
    CurrFont = pBodyFont;
    const int32_t cx = PanelX + 117;
    int32_t y = PanelY + 143;
    char line[96] = "";
    const int32_t nameKind = c ? c->NameKind : 0;
    if (nameKind == 0) {
      const char* fore = h->forename >= 0 && h->forename < ForenameTableSize ? ForenameTable[h->forename] : nullptr;
      const char* sur = h->surname >= 0 && h->surname < SurnameTableSize ? SurnameTable[h->surname] : nullptr;
      std::snprintf(line, sizeof line, "%s %s", fore ? fore : "", sur ? sur : "");
    } else {
      std::snprintf(line, sizeof line, "%s ", Text(nameKind == 1 ? TXT_TENANT_FIRM : TXT_TENANT_INSTITUTION));
      if (nameKind == 2) TextBack = 3;
    }
    SetTextPosn(cx, y);
    PrintCentred(line, cx);
    TextBack = TextBackNone;
    y += 18;
    SetTextPosn(cx, y);
    if (HBlkList && h->hblk >= 0 && h->hblk < HBlkCount) PrintCentred(Text(HBlkList[h->hblk].NameText), cx);
    y += 24;
    const int32_t value = HouseValue(h);
    std::snprintf(line, sizeof line, "%s%s", Text(value < 1 ? TXT_HOUSE_WORTHLESS : TXT_HOUSE_WORTH),
                  value < 1 ? "" : IntToStr(value));
    SetTextPosn(cx, y);
    PrintCentred(line, cx);
    y += 18;
    // The comparison holds only when HF_LOWCLASS is set and the other bits of the mask are all
    // clear.
    const bool paying = h->OccupantType == OccRent && (h->FLAGS & RaisedFlags) == HF_LOWCLASS;
    std::snprintf(line, sizeof line, "%s%s", Text(paying ? TXT_HOUSE_RENT : TXT_HOUSE_NO_RENT), paying ? IntToStr(h->rent) : "");
    SetTextPosn(cx, y);
    PrintCentred(line, cx);

    if ((h->FLAGS & HF_LOWCLASS) && c) {
      const int32_t bx = PanelX + 128, vx = PanelX + 188;
      // Draws one bar 17 pixels below the previous one: a 128-pixel dark box with at most 126
      // pixels of colour inside, which leaves a one-pixel frame. A label of 0 or a null text is
      // skipped.
      auto row = [&](int32_t i, int32_t label, int32_t w, int32_t colour, const char* valueText, int32_t at) {
        const int32_t ly = PanelY + 270 + 17 * i;
        if (label) SetFontAndPrint(pBodyFont, Text(label), PanelX + 60, ly);
        Fill(bx, ly - 1, 128, 14, 0);
        Fill(bx + 1, ly, std::clamp(w, 0, 126), 12, colour);
        if (valueText) {
          SetTextPosn(at, ly);
          PrintCentred(valueText, at);
        }
      };
      char label[24];
      std::snprintf(label, sizeof label, "%s %d", Text(TXT_GROWTH), h->GrowthSteps + 1);
      const int32_t ly = PanelY + 270;
      SetFontAndPrint(pBodyFont, label, PanelX + 60, ly);
      if (h->OccupantType == OccRent) {
        row(0, 0, 0, 6, Text(TXT_RENTED_OUT), vx);
      } else {
        const int32_t r = AdjustedRent(h);
        if (r) {
          // The bar shrinks as growth proceeds: with r at 90 and GrowthCounter at 30, p is 60 and
          // the bar is 126 * 60 / 90 = 84 pixels wide.
          const int32_t p = std::max(r - h->GrowthCounter, 0);
          // At or above the class's stress limit, or when haunted, the text replaces the number of
          // days. Handle uses the same stress limit to refuse a change of product.
          const bool stuck = h->StressTotal >= c->GrowthStress || (h->FLAGS & HF_HAUNTED);
          row(0, 0, int32_t(int64_t(126) * p / r), 6, stuck ? Text(TXT_UNHAPPY) : IntToStr(p), vx);
          // Cuts a dark mark into the bar every 30 days; for r at 90 they stand 42 pixels apart.
          // The test on tx keeps them inside the frame.
          for (int32_t k = 0; k < r - h->GrowthCounter; k += 30) {
            const int32_t tx = bx + 1 + int32_t(int64_t(126) * k / r);
            if (tx < bx + 127) Fill(tx, ly, 1, 12, 0);
          }
        } else {
          row(0, 0, 0, 6, nullptr, vx);
        }
      }
      const int32_t m = std::clamp(h->StressTotal, -1000, 1000);
      char pct[16];
      std::snprintf(pct, sizeof pct, "%d%%", ShownStress(m));
      // Zero stress fills half the bar, 63 pixels, and 500 fills 94.
      row(1, TXT_STRESS, 126 * (m + 1000) / 2000, 3, pct, vx);
      const int32_t police = std::clamp(h->PoliceInterest, 0, 100000);
      std::snprintf(pct, sizeof pct, "%d%%", police / 1000);
      // PoliceInterest runs to 100000, so 42500 prints as 42 and fills 53 pixels. The colour
      // changes when the bribe level exceeds the house's quality level.
      row(2, 0, int32_t(int64_t(126) * police / 100000), HouseQualityLevel(h) < h->BribeLevel ? 12 : 3,
          FormatText(Text(TXT_POLICE_INTEREST), 0, police / 1000, 0), PanelX + 192);
      SetFontAndPrint(pBodyFont, Text(TXT_BRIBE), PanelX + 60, PanelY + 270 + 51);
      if (BUTTON* b = FindMessage(hbBribe)) DrawButtonValue(b);
      for (int32_t i = 0; i < 3 && choices[i] != OccNone; i++)
        if (const BUTTON* b = FindMessage(hbProductFirst + i)) {
          const int32_t frame = choices[i] == h->OccupantType ? spr::MiscProductOn : spr::MiscProductOff;
          PrintFrame(spr::Id(spr::BankMisc, frame), b->x - 1, b->y - 1);
          PrintFrame(CadetPicture(choices[i]), b->x - 1, b->y - 1);
        }
    }
  }
  // Notices.
  CurrFont = pBodyFont;
  TextColour = White;
  SetTextPosn(PanelX + 68, PanelY + 354);
  const int32_t width = PanelTextWidth - 16;
  const int32_t lh = CurrFont ? CurrFont->lineHeight : 16;
  auto notice = [&](const char* text, int32_t back) {
    // Notices that would run past the notice area are dropped, so the order of the calls below
    // decides which ones survive. With a line height of 16, the last permitted start is PanelY +
    // 386.
    if (TextY + lh > PanelY + 402) return;
    TextBack = back;
    PrintString(FormatText(text, width, 0, 0));
    TextBack = TextBackNone;
    PrintNewLine();
  };
  // Shut gates replace the other notices with the days left until ReleaseDay.
  if (h->FLAGS2 & HF2_GATESHUT) {
    TextBack = 3;
    PrintString(FormatText(Text(TXT_HOUSE_CLOSED_DAYS), width, h->ReleaseDay - GameTime, 0));
    TextBack = TextBackNone;
  } else {
    if ((h->FLAGS & HF_LOWCLASS) && (h->FLAGS & PartyFlag)) notice(Text(TXT_PARTY_ON), 3);
    if (h->FLAGS & HF_HAUNTED) notice(Text(TXT_HOUSE_HAUNTED), TextBackNone);
    if (HBlkList && h->hblk >= 0 && h->hblk < HBlkCount && HBlkList[h->hblk].HauntTime)
      notice(Text(TXT_ESTATE_INFESTED), TextBackNone);
    if (h->StressTotal > 999) {
      char line[96];
      std::snprintf(line, sizeof line, "%s%d %s", Text(TXT_LEAVING_IN), h->LeaveCountdown, Text(TXT_DURATION2_DAYS));
      notice(line, 3);
    }
    if (h->HouseStatusText) notice(Text(h->HouseStatusText), TextBackNone);
    if (h->STATE != HS_UPGRADING && (HouseOccupancy(h) & 1)) notice(Text(TXT_WORKER_AT_HOUSE), TextBackNone);
  }
  SetPanelGadgets(hbHouseData, 0, 0);
  // The product buttons stand over the choices drawn above, up to the first none.
  const bool products = h->STATE != HS_UPGRADING && (h->FLAGS & HF_LOWCLASS) && c;
  for (int32_t i = 0, shown = products; i < 3; i++) {
    // Once shown turns 0 it stays 0, so no button appears after a gap in the choices. This follows
    // SetPanelGadgets so that the visibility set here is the final one.
    shown = shown && choices[i] != OccNone;
    ShowButton(hbProductFirst + i, shown ? 1 : 0);
  }
  // Another team's house is dimmed after the panel's texts and bars are drawn; the house bar is
  // drawn afterwards and keeps its full colours.
  if (h->team != MyTeam) DarkenRect(PanelX, PanelY, PanelW, PanelH);
  DrawHouseBar(h);
  const char* name = HouseFlicName(h);
  // The animation starts only when its name changes, since redraws are frequent. The comparison
  // stops at the length film can hold, or a longer name would never match its shortened copy.
  if (name && std::strncmp(name, film, sizeof film - 1)) {
    std::snprintf(film, sizeof film, "%s", name);
    SetVPmode(FilmPage, std::strncmp(name, "A_", 2) == 0 ? 16 : 0, nullptr, FlicsDir, name);
  }
}

bool HouseDataScreen::Handle(int32_t code) {
  HOUSE* h = house;
  if (!h) return false;
  if (code == LeftClickCode(hbWakeTenant)) {
    PlayTone3();
    if (h->FLAGS & HF_LOWCLASS) {
      Send({cmdWakeTenant, int32_t(HouseIndex(h)), h->id});
      PullMode();
    }
    return true;
  }
  for (int32_t i = 0; i < 3; i++) {
    if (code != LeftPressCode(hbProductFirst + i)) continue;
    const int32_t c = choices[i];
    // An empty choice or the product already in place sends nothing.
    if (c == OccNone || c == h->OccupantType) return false;
    PlayTone3();
    Flags[HintHouseData] = -1;
    const TenantClass* cls = ClassOf(h);
    // Going over to rent is allowed at any stress; other products need the stress below the
    // class's limit. Without a valid class only renting can pass.
    if (c == OccRent || (cls && h->StressTotal < cls->GrowthStress)) {
      Send({cmdChangeChildType, int32_t(HouseIndex(h)), h->id, c});
      ShowStatusText(ProductChangeText(c));
    } else {
      // The refusal names the stress figure, as the panel prints it, below which the change goes through.
      if (MessageRing && cls) MessageRing[MessageImmediate].arg = ShownStress(cls->GrowthStress);
      ShowMessageNow(0, 0, MyTeam, 0, 0, TXT_TOO_STRESSED_TO_CHANGE, SND_TENTO5, 0, nullptr);
    }
    return false;
  }
  if (code == LeftPressCode(hbBribe) || code == LeftClickCode(hbBribe)) {
    BUTTON* b = FindMessage(hbBribe);
    const MousePointerObject* mp = MousePointer;
    if (!b) return false;
    // Over the slider, its position follows the pointer and a command goes out only if the level
    // differs from the house's. If the button was released elsewhere, the slider and its printed
    // figure return to the house's level.
    if (mp && mp->hovered == b) {
      SetSliderPos(b, mp->offsetX);
      if (b->value != h->BribeLevel) Send({cmdSetBribe, int32_t(HouseIndex(h)), h->id, b->value});
    } else {
      SetSliderPos(b, -h->BribeLevel);
      DrawButtonValue(b);
    }
    return false;
  }
  if (code == LeftClickCode(hbNewTenant)) {
    PlayTone3();
    PushMode(gmAssignTenant);
  }
  return false;
}

void HouseDataScreen::AfterInput() {
  const MousePointerObject* mp = MousePointer;
  BUTTON* b = mp ? mp->hovered : nullptr;
  // Gives feedback during a drag by moving the slider and its figure only. No command is sent from
  // here; Handle does that on press or click.
  if (b && (b->flags & BF_SLIDER) && b->held) {
    SetSliderPos(b, mp->offsetX);
    DrawButtonValue(b);
  }
}

bool HouseDataScreen::OwnRedrawTest() {
  if (!house) return false;
  const char* name = GetHouseDataPicture(house);
  // A null name also asks for a redraw, which lets BeforePicture close the screen. The comparison
  // is limited to what picture can hold, as the stored name may be shortened.
  return !name || std::strncmp(name, picture, sizeof picture - 1) != 0;
}

void HouseDataScreen::Leave() { FreeSoundFile(); }

void HouseData() {
  HouseDataScreen s;
  RunPanelScreen(s);
}
