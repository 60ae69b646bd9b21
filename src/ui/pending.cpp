// Placeholder bodies for functions that later work fills in.
#include <new>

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
void EndMouseDrag() {}

MousePointerObject* MousePointer;
// Keeps the window messages flowing while the pointer object is not built.
void MouseUpdate(MousePointerObject*) { PollMessages(); }
void DrawMousePointer() {}
void MouseHide(MousePointerObject*) {}
void SetPointerPicture(int32_t) {}
void RestoreUnderMousePointer() {}

void ClearKeys() { fShiftKey = fCtrlKey = 0; }


// Until the front end lands, the main menu starts one new campaign at once,
// at the first mission of the chapter chosen on the command line (else the
// first chapter); when that game is left, the menu is left too, which ends
// the program.
void MainMenu() {
  static bool started;
  if (!started) {
    started = true;
    const int32_t chapter = StartChapter >= 1 && StartChapter <= ChapterCount ? StartChapter : 1;
    LevelNo = ChapterFirstMission[chapter - 1];
    StartChapter = 0;
    fNetworkGame = 0;
    PushMode(gmNetGame);
    return;
  }
  PullMode();
}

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
void ResetInput() {}
void SetButtonStateById(uint32_t, int32_t) {}



void MouseSetShape(MousePointerObject*, const SpriteHeader*) {}
void MouseShow(MousePointerObject*) {}

// The pointer object until the real pointer lands: it is ready at once and
// draws nothing.
MousePointerObject* MousePointerInit() {
  auto* p = new (std::nothrow) MousePointerObject{};
  if (p) p->status = -1;
  return p;
}
int32_t MousePointerStatus(const MousePointerObject* p) { return p ? p->status : 0; }
void MousePointerDelete(MousePointerObject* p) { delete p; }
void MouseReset(MousePointerObject*) {}
void MouseSetPos(MousePointerObject* p, int32_t x, int32_t y) {
  p->x = x;
  p->y = y;
}

int32_t RadarType;
void SetRadarMode(int32_t) {}




#include "world/services_pending.h"

void PopUpTextAtPointer(int32_t) {}
void ResetMapUi() {}
void MapAnimation(int32_t, int32_t, int32_t) {}
void MarkFirstHouse() {}
void RefreshResearchMenus() {}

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

// No button lists are active yet.
int32_t fLeftHeld;
BUTTON* FindMessage(int32_t) { return nullptr; }
BUTTON* NextButton(BUTTON*) { return nullptr; }
void DrawButton(BUTTON*) {}
void EnableButton(int32_t, int32_t) {}
void DrawBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
  if (w <= 0 || h <= 0) return;
  FillPixelRegn(x, y, w, 1, colour);
  FillPixelRegn(x, y + h - 1, w, 1, colour);
  FillPixelRegn(x, y, 1, h, colour);
  FillPixelRegn(x + w - 1, y, 1, h, colour);
}

int32_t DragMode, DragStartX, DragStartY;
void DrawSelectBox() {}
void SetCurrFunction() {}
void UpdateCurrOppn() {}

void SetHelpBox(int32_t, const char*, int32_t, int32_t, int32_t) {}
void ShowTutorialHint() {}

void DrawRadarAndVP() {}


int32_t ProcessGameEvent(int32_t code) { return code; }

int32_t GetKey() {
  const int32_t k = PendingKey;
  PendingKey = 0;
  return k;
}
// Until the hot keys are built: Esc leaves the map view; other keys pass.
int32_t ReadKeyWithHotkeys(int32_t) {
  const int32_t key = GetKey();
  if (key) LastInputTime = InternalClock;
  if (key == KeyEsc) {
    fRedrawMap = 1;
    fPanelChanged = 1;
    PullMode();
    return 0;
  }
  return key;
}
int32_t HandleScrollKeys(int32_t key) {
  const uint32_t code = key == KeyUp ? ScrollUp : key == KeyRight ? ScrollRight : key == KeyDown ? ScrollDown
                        : key == KeyLeft ? ScrollLeft : 0;
  if (!code) return key;
  ScrollMapStep(code);
  fRedrawMap = 1;
  return 0;
}
int32_t MapKeyShortcuts(int32_t key) { return key; }
int32_t CheckMouse(int32_t key) {
  PollMessages();
  return key;
}
