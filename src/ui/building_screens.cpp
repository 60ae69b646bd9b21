// The police, prison and utility screens: one building each.
#include <cstdio>

#include "game/game_state.h"
#include "game/housekeeping.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/work_screen.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "sim/char_types.h"
#include "sim/police.h"
#include "ui/buttons.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/name_tables.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/panel_screen_kinds.h"
#include "ui/radar.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/chain_walks.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/team_info.h"

namespace {

constexpr int32_t RadarPolice = 4, RadarPrison = 5;
constexpr int32_t ViewPanelPlain = 66;
constexpr uint32_t LockedUp = 0x800;   // flags: the character is in prison
constexpr int32_t PrisonPlaces = 3;    // inmates each prison holds
constexpr int32_t SoundFadeOut = 1000;

void Print(const char* text) { PrintString(text); }
void PrintNumberIn(int32_t colour, int32_t v) { PrintInColour(colour, IntToStr(v)); }
// Without a font loaded it falls back to 16 pixels, the same fallback that the click test in
// PrisonScreen::Handle uses, so drawn rows and clicked rows keep one height.
int32_t LineHeight() { return CurrFont ? CurrFont->lineHeight : 16; }
const char* Text(int32_t id) { return GetMessageText(id); }

// Leaves the title font and title colour set, so a caller that goes on with body text must set
// CurrFont and TextColour again.
void Title(const char* text) {
  CurrFont = pTitleFont;
  TextColour = PanelTitleColour;
  SetTextPosn(PanelTextLeft, PanelY + 4);
  PrintCentred(text, PanelTextCentre);
}

// The first match in house order wins. A headquarters whose STATE has reached HS_DESTROYED is
// passed over, so the result can be null and the caller must test it.
HOUSE* TeamHeadquarters(int32_t team) {
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (h->team == team && (h->FLAGS & HF_HQ) && h->STATE < HS_DESTROYED) return h;
  return nullptr;
}

// Each comparison adds 0 or 1. The range is half open: houses still below HS_COMPLETE and those
// from HS_DESTROYED up do not count.
int32_t CountCompleteHouses(int32_t kind) {
  int32_t n = 0;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    n += h->kind == kind && h->STATE >= HS_COMPLETE && h->STATE < HS_DESTROYED;
  return n;
}

// The flag alone is not enough, as a character with htk 0 is left out too. Drawing, selection and
// the click test all use this one rule, which keeps their rows in step.
bool IsInmate(const OPPN* o) { return (o->flags & LockedUp) && o->htk != 0; }

// The characters of the character chain, in order (the tail sentinel is not one).
template <class F>
void ForEachCharacter(F f) {
  // The callback returns false to end the walk, so one that only wants to skip a character must
  // return true.
  for (OPPN* o = FirstChar(); o; o = NextChar(o))
    if (!f(o)) return;
}

void SetCurrHouseFromRef(HOUSE* h) {
  // A null house leaves the old view in place; a caller that wants no house shown has to clear the
  // pointer and the id first.
  if (!h) return;
  ViewedHouse = h;
  ViewedHouseID = h->id;
}

}  // namespace

// Police.

void PoliceScreen::Enter() {
  const int32_t me = MyTeam;
  const bool blockOk = CurrHBlk >= 0 && CurrHBlk < HBlkCount && HBlkList && (HBlkList[CurrHBlk].BlkFlags & 1) &&
                       HBlkList[CurrHBlk].Owner >= 0;
  // When the current block is out of range, lacks flag bit 1 or has no owner, the player's
  // headquarters supplies the block. A team without one keeps CurrHBlk as it was.
  if (!blockOk)
    if (HOUSE* hq = TeamHeadquarters(me)) CurrHBlk = hq->hblk;
  SetPanelGadgets(pbPolice, PoliceHQ ? 1 : 0, 0);
  if (PoliceHQ) {
    SetRadarMode(RadarPolice);
    ShowViewPanelFilm("TELPOLIC.", 16);
  } else {
    ShowViewPanelPage(ViewPanelPlain);
  }
}

const char* PoliceScreen::Picture() { return PoliceHQ ? "BGPOLICE." : "BGNOPOLI."; }

void PoliceScreen::Draw() {
  // The picture covers the page's buttons: set the page again over it.
  SetPanelGadgets(pbPolice, PoliceHQ ? 1 : 0, 0);
  TextBack = TextBackNone;
  Title(Text(HouseKinds[HK_POLICE].nametext));
  CurrFont = pBodyFont;
  TextColour = PanelBodyColour;
  // Returning early here also keeps the officer table and the house bar from running with a null
  // PoliceHQ.
  if (!PoliceHQ) {
    CurrFont = pTitleFont;
    SetTextPosn(PanelTextLeft, PanelTextTop);
    PrintCentred(Text(TXT_NO_POLICE), PanelTextCentre);
    SetTextPosn(PanelTextLeft, PanelY + PanelH / 2 - 32);
    PrintCentred(Text(TXT_NO_POLICE_ADVICE), PanelTextCentre);
    PrintNewLine();
    return;
  }
  SetTextPosn(PanelTextLeft, PanelY + 48);
  const int32_t me = MyTeam;
  int32_t mine = 0;
  // This total goes by the officer's own teamno, while the table below goes by PayingTeam, so the
  // two figures for one team can differ.
  for (int32_t i = 0; PoliceList && i < PoliceListSize; i++)
    if (const OPPN* officer = PoliceList[i].Officer.get(); officer && officer->teamno == me) mine++;
  for (int32_t t = 0; t < TeamCount; t++) {
    if (!TeamInfo[t].Active) continue;
    // Counts the slots that hold an officer and are paid by team t; a null PoliceList gives 0 for
    // each team.
    int32_t serving = 0;
    for (int32_t i = 0; PoliceList && i < PoliceListSize; i++)
      serving += PoliceList[i].Officer && PoliceList[i].PayingTeam == t;
    TextX = PanelTextLeft;
    const char* name = TeamInfo[t].name;
    if (!name) name = "";
    // Language 2 puts the phrase first and the team name in brackets after it; the others put the
    // name first.
    if (Language == 2) {
      Print(Text(TXT_POLICE_OF));
      Print(" (");
      Print(name);
      Print(")");
    } else {
      Print(name);
      Print(" ");
      Print(Text(TXT_POLICE_OF));
    }
    TextX = PanelTextLeft + 200;
    Print(": ");
    Print(IntToStr(serving));
    PrintNewLine();
  }
  PrintNewLine();
  PrintNewLine();
  Print(Text(TXT_POLICE_OFFICERS));
  PrintNumberIn(PanelFigureColour, mine);
  PrintNewLine();
  Print(Text(TXT_POLICE_COST));
  // With 3 officers and a PolicePay of 50 this prints 150. It uses the officers in the player's
  // team, not the number the player's team pays for.
  PrintNumberIn(PanelFigureColour, mine * PolicePay);
  PrintNewLine();
  PrintNewLine();
  DrawHouseBar(PoliceHQ);
}

bool PoliceScreen::Handle(int32_t code) {
  if (code == LeftOffCode(pbPolice)) {
    PlayTone0();
    PullMode();
  }
  return false;
}

// Prison.

void PrisonScreen::Enter() {
  SetPanelGadgets(pbPrison, 0, 0);
  ShowViewPanelFilm("TELPRISO.", 16);
  SetRadarMode(RadarPrison);
  // The index and the id form one selection and are set together; -1 means that no inmate is
  // chosen.
  selected = -1;
  selectedId = 0;
}

HOUSE* PrisonScreen::House() { return CurrHouse; }

OPPN* PrisonScreen::Selected() const {
  // The sign is tested before the cast, because -1 as an unsigned index would be huge.
  OPPN* o = selected >= 0 ? OppnAt(uint32_t(selected)) : nullptr;
  // The id must still match, so a slot that now holds another character does not pass for the
  // chosen one. The selection also lapses once the character is no longer an inmate.
  return o && o->id == selectedId && IsInmate(o) ? o : nullptr;
}

void PrisonScreen::Draw() {
  TextBack = TextBackNone;
  const int32_t left = PanelTextLeft - 2;
  CurrFont = pTitleFont;
  TextColour = PanelTitleColour;
  SetTextPosn(left, PanelY + 4);
  if (CurrHouse) PrintCentred(Text(HouseKinds[CurrHouse->kind].nametext), PanelTextCentre);
  CurrFont = pBodyFont;
  TextColour = PanelBodyColour;
  SetTextPosn(left, PanelY + 40);
  Print(Text(TXT_PRISON_INMATE));
  TextX = PanelTextLeft + 132;
  Print(Text(TXT_PRISON_TYPE));
  TextX = PanelTextLeft + 204;
  Print(Text(TXT_PRISON_DAYS));
  PrintNewLine();
  PrintNewLine();
  // Cleared on each draw and set again only when the chosen inmate's row is drawn, so no house
  // from an earlier selection stays in view.
  ViewedHouse = nullptr;
  ViewedHouseID = 0;
  const OPPN* chosen = Selected();
  // The height is read after the body font is set, since LineHeight measures whatever CurrFont is
  // at that moment.
  const int32_t h = LineHeight(), perDay = SubTicksPerDay();
  int32_t inmates = 0;
  ForEachCharacter([&](OPPN* o) {
    if (!IsInmate(o)) return true;
    HOUSE* site = o->currSite.get();
    // Counted before the test for room below, so inmates whose rows do not fit still take up
    // places. Those whose site is not a prison are listed but not counted.
    if (site && site->kind == HK_PRISON) inmates++;
    if (TextY + h > PanelTextBottom) return true;
    if (o == chosen) {
      DrawBox(PanelTextLeft - 4, TextY, PanelTextWidth, h, 1);
      SetCurrHouseFromRef(site);
    }
    // A team number out of range borrows the colour of team 0 rather than reading outside
    // TeamInfo.
    const int32_t team = o->teamno >= 0 && o->teamno < TeamCount ? o->teamno : 0;
    TextColour = TeamInfo[team].textColour;
    TextX = left;
    Print(ForenameText(o->forename));
    Print(" ");
    Print(SurnameText(o->surname));
    TextX = PanelTextLeft + 132;
    if (o->oppntype >= 0 && o->oppntype < CharTypeCount) Print(Text(CharTypes[o->oppntype].nameText));
    TextX = PanelTextLeft + 204;
    // activitycount is the loop count at which the sentence ends. With 250 ticks left and 100 per
    // day this gives 2, as part days are dropped; a time already past shows as 0.
    const int32_t days = perDay > 0 ? (o->activitycount - LoopCounter) / perDay : 0;
    Print(IntToStr(days > 0 ? days : 0));
    Print(Text(TXT_DAYS));
    PrintNewLine();
    return true;
  });
  // The rows leave the last inmate's team colour behind, so the body colour is put back.
  TextColour = PanelBodyColour;
  char line[96];
  // Two complete prisons with 4 inmates give 3 * 2 - 4 = 2 free places.
  std::snprintf(line, sizeof line, "%s%d", Text(TXT_PRISON_FREE), PrisonPlaces * CountCompleteHouses(HK_PRISON) - inmates);
  SetTextPosn(PanelTextLeft, PanelTextBottom - h - 2);
  PrintCentred(line, PanelTextCentre);
  // Done after the rows and with a fresh check, so the page's state follows a selection that has
  // lapsed since the last draw.
  SetPanelGadgets(pbPrison, Selected() ? 1 : 0, 0);
  DrawHouseBar(CurrHouse);
}

bool PrisonScreen::Handle(int32_t code) {
  if (code == RightPressCode(pbPrisonList)) {
    PullMode();
    return false;
  }
  if (code == LeftPressCode(pbPrisonList)) {
    const MousePointerObject* mp = MousePointer;
    const int32_t y = (mp ? mp->offsetY : 0) + PanelY;
    const int32_t h = pBodyFont ? pBodyFont->lineHeight : 16;
    // Must match the layout in Draw: a heading at PanelY + 40 and two line feeds. With 16-pixel
    // lines the first row starts at PanelY + 72, and a click at PanelY + 90 lands in the second.
    int32_t top = PanelY + 40 + 2 * h;
    bool picked = false;
    ForEachCharacter([&](OPPN* o) {
      if (!IsInmate(o)) return true;
      if (y >= top && y < top + h) {
        selected = int32_t(OppnIndex(o));
        selectedId = o->id;
        picked = true;
        return false;
      }
      top += h;
      return true;
    });
    if (picked) PlayTone3();
    return picked;
  }
  if (code == LeftClickCode(pbGoToPrisoner)) {
    // Switched off even when no inmate is selected, so the button does not stay on after the
    // click.
    SetButtonStateById(pbGoToPrisoner, 0);
    if (OPPN* o = Selected()) {
      PlayTone3();
      CentreMapOn(o->blkxpos, o->blkypos, -1);
    }
  }
  return false;
}

void PrisonScreen::Leave() {
  // Only ever raises the count; a larger FadeCount already set is kept.
  if (FadeCount < SoundFadeOut) FadeCount = SoundFadeOut;
}

// Hospital and cemetery.

HOUSE* UtilityScreen::House() { return CurrHouse; }

void UtilityScreen::Enter() {
  SetPanelGadgets(pbUtility, CurrHouse ? CurrHouse->kind : 0, 0);
  firstRow = 0;
  // Stays false until Draw meets a row that does not fit, so the down key does nothing before the
  // first draw.
  moreBelow = false;
}

const char* UtilityScreen::Picture() { return CurrHouse && CurrHouse->kind == HK_HOSPITAL ? "BGHOSPIT." : "BGCEMETE."; }

void UtilityScreen::BeforePicture() {
  if (CurrHouse) CurrHouse->Redraw = 0;
}

// A key takes precedence, because CheckMouse hands a nonzero key straight back.
int32_t UtilityScreen::ReadInput() { return CheckMouse(ReadKeyWithHotkeys(0)); }

void UtilityScreen::Draw() {
  RedrawButtons();
  PanelTextStyle();
  SetTextPosn(PanelTextLeft, PanelY + 32);
  HOUSE* house = CurrHouse;
  if (!house) return;
  if (house->kind == HK_HOSPITAL) {
    CurrFont = pSmallFont;
    DarkenRect(PanelTextLeft - 4, TextY, PanelTextWidth, LineHeight());
    Print(Text(TXT_HOSPITAL_PATIENT));
    TextX = PanelTextLeft + 160;
    Print(Text(TXT_HOSPITAL_DAYS));
    PrintNewLine();
    PrintNewLine();
    CurrFont = pBodyFont;
    // Taken again here because the heading used the small font and the rows use the body font.
    const int32_t h = LineHeight(), me = MyTeam;
    int32_t row = 0;
    moreBelow = false;
    ForEachCharacter([&](OPPN* o) {
      if (o->teamno != me || o->currSite.get() != house || !o->sqf_inhouse) return true;
      // row also counts the patients scrolled past, so the empty message below appears only when
      // there are none at all. With firstRow 2, the third patient is the first one drawn.
      if (row++ < firstRow) return true;
      if (TextY + h > PanelTextBottom) {
        // Lets Handle accept the down key. The walk ends here, so row is not the total number of
        // patients.
        moreBelow = true;
        return false;
      }
      DarkenRect(PanelTextLeft - 4, TextY, PanelTextWidth, h - 2);
      TextX = PanelTextLeft;
      Print(ForenameText(o->forename));
      Print(" ");
      Print(SurnameText(o->surname));
      TextX = PanelTextLeft + 160;
      // An unknown type takes its present htk as the maximum, which gives 0 days and shows the
      // patient as ready.
      const int32_t most = o->oppntype >= 0 && o->oppntype < CharTypeCount ? CharTypes[o->oppntype].maxHtk : o->htk;
      // Part days are dropped: 25 points missing at a rate of 10 gives 2, and 9 missing gives 0,
      // shown as ready. A rate of 0 or less is kept out of the division.
      const int32_t days = HospitalRecoveryRate > 0 ? (most - o->htk) / HospitalRecoveryRate : 0;
      if (days == 0) {
        Print(Text(TXT_HOSPITAL_READY));
      } else {
        Print(IntToStr(days));
        Print(Text(TXT_DAYS));
      }
      PrintNewLine();
      return true;
    });
    if (row == 0) Print(Text(TXT_HOSPITAL_EMPTY));
  } else {
    Title(Text(HouseKinds[HK_CEMETERY].nametext));
    PrintNewLine();
    CurrFont = pBodyFont;
    TextColour = PanelBodyColour;
    SetTextPosn(PanelTextLeft, PanelY + 48);
    PrintNewLine();
    int32_t graves = 0;
    for (uint8_t n : house->DeathCounts) graves += n;
    // A 5 by 4 cemetery gives (4 * 3 - 4) / 4 = 2. Small plots come out at 0, and the floor of 1
    // below keeps the percentage from dividing by zero.
    int32_t capacity = ((house->sizex - 1) * (house->sizey - 1) - 4) / 4;
    if (capacity < 1) capacity = 1;
    const int32_t full = graves * 100 / capacity;
    Print(Text(TXT_CEMETERY_FULL));
    // The percentage stops at 100, while the number of graves further down is printed uncapped.
    PrintNumberIn(PanelFigureColour, full < 100 ? full : 100);
    Print("%");
    PrintNewLine();
    PrintNewLine();
    Print(Text(TXT_CEMETERY_GRAVES));
    PrintNumberIn(PanelFigureColour, graves);
    PrintNewLine();
    PrintNewLine();
  }
  DrawHouseBar(house);
}

bool UtilityScreen::Handle(int32_t code) {
  // With no other input, resting the pointer on the top or bottom edge acts as an arrow key, one
  // row for each call.
  if (code == 0) {
    const MousePointerObject* mp = MousePointer;
    const int32_t under = mp ? mp->hoveredCode : 0;
    if (under == pbTopEdge) code = keyUp;
    if (under == pbBottomEdge) code = keyDown;
  }
  if (code == keyUp && firstRow > 0) {
    firstRow--;
    return true;
  }
  // moreBelow comes from the last Draw, which stops the list from scrolling past its final row.
  if (code == keyDown && moreBelow) {
    firstRow++;
    return true;
  }
  return false;
}

void Police() {
  // The screen object lives only for this visit, so its state starts afresh each time.
  PoliceScreen s;
  RunPanelScreen(s);
}
void Prison() {
  PrisonScreen s;
  RunPanelScreen(s);
}
void Utility() {
  UtilityScreen s;
  RunPanelScreen(s);
}
