// Placeholder bodies for functions that later work fills in.
#include <chrono>
#include <new>
#include <thread>

#include "media/display.h"
#include "media/work_screen.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "platform/game_init.h"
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
int32_t Xorigin, Yorigin;
int32_t QueuedCode;
BUTTON* HighlightedButton;
int32_t fMapJumpRequest;
int32_t fPanelCloseRequest;
int32_t CursorSprite;
const char* StatusMessage;
int32_t LastInputTime;
HOUSE* PendingCentreHouse;
int32_t ScrollOffsetX, ScrollOffsetY;
int32_t CurrDirn, BoxPosn, GadgetOffset, CurrObject, CurrHouseNo, CurrHouseSet;
OPPN* CurrOppn;

void SetPanelLayout(int32_t) {}
void CentreOnHouse(HOUSE*) {}
void ExitPanel() {}
void EndMouseDrag() {}
// The frame end without help boxes and pointer: the update list to the screen.
void PresentFrame() {
  if (!lpDDSPrimary) return;
  LockPrimarySurface();
  if (LockedSurface && fAppActive) PresentUpdateRects();
  UnlockPrimarySurface();
}

MousePointerObject* MousePointer;
void MouseUpdate(MousePointerObject*) {}
void MouseHide(MousePointerObject*) {}
void SetPointerPicture(int32_t) {}
void RestoreUnderMousePointer() {}

void ClearKeys() { fShiftKey = fCtrlKey = 0; }

void LoadLanguageText() {}

// The main menu waits, pumping messages, until the mode changes or the
// window is closed. A chapter chosen on the command line starts a new
// campaign at once, at the chapter's first mission.
void MainMenu() {
  if (StartChapter) {
    LevelNo = StartChapter >= 1 && StartChapter <= ChapterCount ? ChapterFirstMission[StartChapter - 1] : 0;
    StartChapter = 0;
    fNetworkGame = 0;
    PushMode(gmNetGame);
    return;
  }
  while (!ModeChanged) {
    PollMessages();
    PresentFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Other mode handlers not built yet leave their mode at once.
void ScrollMapMode() { PullMode(); }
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
void ShowEndGame() { PullMode(); }
void ChangeOpts() { PullMode(); }
void ToInGameOpts() { PullMode(); }
void InGameOpts() { PullMode(); }
void FromInGameOpts() { PullMode(); }
void Briefing() { PullMode(); }
void Briefing2() { PullMode(); }
void MapIntro() { PullMode(); }
void LevelComplete() { PullMode(); }
void IntroText() { PullMode(); }
void ShowTitle() { PullMode(); }
#include "ui/language_table.h"

const LanguageDef LanguageTable[LanguageCount] = {
    {"ENG", "ENG", '$', 0}, {"FRE", "FRE", '$', 0}, {"GER", "GER", '$', 0}, {"ITA", "ITA", '$', 0},
    {"SPA", "SPA", '$', 0}, {"POR", "POR", '$', 0}, {"TAI", "ENG", '$', 1},
};

#include "ui/game_messages.h"
#include "ui/input.h"
#include "media/printers.h"
#include "ui/map_view.h"
#include "ui/screen_state.h"

int32_t fRedrawMap;
int32_t fPanelChanged;
int32_t CashShownDirty;
int32_t ShownCash;

void RedrawGameScreenAndButtons() {}
void ClearSelection() {}
void ResetInput() {}
void SetButtonStateById(uint32_t, int32_t) {}

static GameMsg LastMessage;
GameMsg* AddMessage(uint32_t kind, int32_t sender, int32_t recipient, int32_t x, int32_t y,
                    int32_t text, int32_t sound, int32_t picture, int32_t) {
  LastMessage = GameMsg{kind, sender, recipient, x, y, text, picture, sound, 0, 0, {0, 0}, 0};
  return &LastMessage;
}
void SetMessage(const char*, const void*, const char*) {}
const char* GetMessageText(int32_t) { return ""; }

int32_t ViewX, ViewY, ViewW, ViewH;
uint32_t PointerButtonCode;
void ScrollMap(uint32_t) {}
void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toBackground) {
  ClipLeft = x;
  ClipTop = y;
  ClipRight = x + w;
  ClipBottom = y + h;
  if (toBackground) {
    PrintTarget = BackgroundBuffer;
    PrintPitch = BackgroundPitch;
    DepthOffset = 0;
  } else {
    PrintTarget = WorkScreen;
    PrintPitch = WorkPitch;
    DepthOffset = (MapViewY - 8) * DepthPitch + MapViewX - 16;
  }
}

void MouseSetShape(MousePointerObject*, const SpriteHeader*) {}
void MouseShow(MousePointerObject*) {}

// The pointer object until the real pointer lands: it is ready at once and
// draws nothing.
struct MousePointerObject {
  int32_t status;
  int32_t x, y;
};
MousePointerObject* MousePointerInit() { return new (std::nothrow) MousePointerObject{-1, 0, 0}; }
int32_t MousePointerStatus(const MousePointerObject* p) { return p ? p->status : 0; }
void MousePointerDelete(MousePointerObject* p) { delete p; }
void MouseReset(MousePointerObject*) {}
void MouseSetPos(MousePointerObject* p, int32_t x, int32_t y) {
  p->x = x;
  p->y = y;
}

int32_t RadarType;
void SetRadarMode(int32_t) {}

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
int32_t ActAnnounced[22];
void ResetMapAnims() {}
void ClearRecentEvents() {}
void AddRecentEvent(HOUSE*) {}

#include "world/services_pending.h"

void ShowStatusText(int32_t) {}
void PopUpTextAtPointer(int32_t) {}
void RedrawMapArea(int32_t, int32_t, int32_t, int32_t) {}
void RedrawHouse(void*) {}
void ResetMapUi() {}
void SetScrollLimits() {}
void MapAnimation(int32_t, int32_t, int32_t) {}
void MarkFirstHouse() {}
void RefreshResearchMenus() {}
void PickRandomName(int32_t, int32_t* forename, int32_t* surname) { *forename = *surname = 0; }

void FlashMapMarker(int32_t, int32_t, int32_t) {}
int32_t RedrawIfHouseOnScreen(HOUSE*) { return 0; }
void RedrawIfTileOnScreen(int32_t, int32_t) {}
int32_t fHoldHouseAnims;
