// Placeholder bodies for functions that later work fills in.
#include <new>

#include "media/display.h"
#include "media/work_screen.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "platform/mode_stack.h"
#include "platform/window_proc.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/mouse_pointer.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"

int32_t CurrFunction;
int32_t GameWindowMode = 1;
int32_t fGamePanel;
HOUSE* CurrHouse;
int32_t CurrHouseID;
int32_t NumSelected;
int32_t QueuedCode;
BUTTON* HighlightedButton;
int32_t fMapJumpRequest;
int32_t fPanelCloseRequest;
int32_t CursorSprite;
const char* StatusMessage;
int32_t LastInputTime;
HOUSE* PendingCentreHouse;
int32_t CurrDirn, BoxPosn, GadgetOffset, CurrObject, CurrHouseNo, CurrHouseSet;
OPPN* CurrOppn;

void ExitPanel() {}
void SetVPmode(int32_t, int32_t, OPPN*, int32_t, int32_t) {}
void EndMouseDrag() {}


void LoadLanguageText() {}

// Other mode handlers not built yet leave their mode at once.
void EstateAgent() { PullMode(); }
void WorldRadar() { PullMode(); }
void CityHall() { PullMode(); }
void ViewMissions() { PullMode(); }
void Messages() { PullMode(); }
void ViewTenants() { PullMode(); }
void AllMen() { PullMode(); }
void Police() { PullMode(); }
void Prison() { PullMode(); }
void Homebase() { PullMode(); }
void HouseData() { PullMode(); }
void SiteData() { PullMode(); }
void Resource() { PullMode(); }
void Factory() { PullMode(); }
void EditGadgets() { PullMode(); }
void AssignTenant() { PullMode(); }
void ToolData() { PullMode(); }
void UndesAbodes() { PullMode(); }
void Utility() { PullMode(); }
void IntroText() { PullMode(); }
#include "ui/game_messages.h"
#include "ui/input.h"
#include "media/printers.h"
#include "ui/map_view.h"
#include "ui/screen_state.h"

int32_t fPanelChanged;
int32_t CashShownDirty;
int32_t ShownCash;

void RedrawGameScreenAndButtons() {}
void ClearSelection() {}

static GameMsg LastMessage;
GameMsg* AddMessage(uint32_t kind, int32_t sender, int32_t recipient, int32_t x, int32_t y,
                    int32_t text, int32_t sound, int32_t picture, int32_t) {
  LastMessage = GameMsg{kind, sender, recipient, x, y, text, picture, sound, 0, 0, {0, 0}, 0};
  return &LastMessage;
}
void SetMessage(const char*, const void*, const char*) {}
const char* GetMessageText(int32_t) { return ""; }

int32_t RadarType;
void SetRadarMode(int32_t) {}
void SetPanelGadgets(int32_t, int32_t, int32_t) {}

uint8_t* LanguageTextFile;
const char** MessageTable;

#include "ui/name_tables.h"

// A few names per set until the real tables land.
const char* const ForenameTable[] = {
    "Al", "Bo", nullptr, "Cy", nullptr, "Di", nullptr, "Ed", nullptr, "Flo", nullptr, "Gus", nullptr,
    "Hal", nullptr, "Ida", nullptr, "Jo", nullptr, "Kit", nullptr, "Lu", nullptr, "Max", nullptr, "Ned", nullptr,
};
const char* const SurnameTable[] = {
    "Ash", "Birch", nullptr, "Cole", nullptr, "Dunn", nullptr, "Eves", nullptr, "Fry", nullptr,
    "Gale", nullptr, "Hart", nullptr, "Irwin", nullptr, "Judd", nullptr, "Kerr", nullptr, "Lamb", nullptr,
    "Moss", nullptr, "Nash", nullptr,
};
const int32_t ForenameTableSize = sizeof ForenameTable / sizeof *ForenameTable;
const int32_t SurnameTableSize = sizeof SurnameTable / sizeof *SurnameTable;

void ResetMessageRing(int32_t) {}
void FindNameIndex(const char*, const char*, int32_t* f, int32_t* s) { *f = *s = 0; }
int32_t ActAnnounced[22];

#include "world/services_pending.h"

void ShowStatusText(int32_t) {}
void PopUpTextAtPointer(int32_t) {}
void ResetMapUi() {}
void MapAnimation(int32_t, int32_t, int32_t) {}
void MarkFirstHouse() {}
void RefreshResearchMenus() {}
void PickRandomName(int32_t, int32_t* forename, int32_t* surname) { *forename = *surname = 0; }

int32_t fHoldHouseAnims;
#include <cstdio>

#include "media/fonts.h"
#include "platform/clock.h"
#include "media/printers.h"
#include "media/sprite_numbers.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/help_boxes.h"
#include "ui/input.h"
#include "ui/map_view.h"
#include "ui/radar.h"
#include "ui/select_box.h"
#include "ui/text_layout.h"
#include "world/services_pending.h"


int32_t DragMode, DragStartX, DragStartY;
void DrawSelectBox() {}
void SetCurrFunction() {}
void UpdateCurrOppn() {}

void SetHelpBox(int32_t, const char*, int32_t, int32_t, int32_t) {}
void ShowTutorialHint() {}

const char* FormatText(const char* text, int32_t, int32_t, int32_t) { return text ? text : ""; }
int32_t FormattedHeight;
void PrintCentred(const char* text, int32_t x) {
  TextX = x - TextWidth(text, 0) / 2;
  PrintString(text);
}
// Digit d is sprite 40 + d of bank 84 (60 + d for a negative value); a leading zero is blank.
void DrawNumber(int32_t v, int32_t x, int32_t y) {
  static const int32_t at[9] = {0, 12, 24, 37, 49, 61, 74, 86, 98};
  const int32_t base = v < 0 ? 60 : 40;
  int64_t m = v < 0 ? -int64_t(v) : v;
  if (m > 999999999) m = 999999999;
  char digits[10];
  std::snprintf(digits, sizeof digits, "%09lld", static_cast<long long>(m));
  bool lead = true;
  for (int32_t i = 0; i < 9; i++) {
    const int32_t d = digits[i] - '0';
    lead = lead && d == 0 && i < 8;
    PrintFrame(spr::Id(spr::BankButtons, lead ? base + 10 : base + d), x + at[i], y);
  }
}
void DrawDate(int32_t days, int32_t x, int32_t y) {
  int32_t year = days / 360 + 1;
  if (year > 99) year %= 100;
  const int32_t month = (days % 360) / 30 + 1, day = days % 30 + 1;
  const int32_t digits[6] = {year / 10, year % 10, month / 10, month % 10, day / 10, day % 10};
  static const int32_t at[6] = {0, 12, 27, 39, 54, 66};
  for (int32_t i = 0; i < 6; i++) PrintFrame(spr::Id(spr::BankButtons, 40 + digits[i]), x + at[i], y);
}

void DrawRadarAndVP() {}

int32_t fDoubleByteText;

void PopUpMessage(int32_t) {}
int32_t ProcessGameEvent(int32_t code) { return code; }

// Until the selection lands no character is selected by a group key.
void SelectGroup(int32_t) {}
void SelectOppn(OPPN*) {}

// Until the pop-ups land every question is answered yes.
BUTTON YesNoButtons[] = {EndOfButtons()};
int32_t ShowMessageNow(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, BUTTON*) { return 1; }
