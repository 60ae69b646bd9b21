/*
 * Runs a panel screen in two nested loops. RunPanelScreen enters the screen and repeats
 * PanelScreenPass until ModeChanged is set; a pass draws the picture and the screen's own parts
 * whole, then stays in PanelInnerLoop until something asks for a redraw or the mode changes. The
 * picture is cached in PanelPicture under PictureName, so repeated passes draw it without loading
 * it again. ExitPanel gives back the clip area, radar and map before the screen's own Leave runs.
 */
#include "ui/panel_screens.h"

#include <cstring>

#include "media/flic.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "platform/packed_file.h"
#include "sim/characters.h"
#include "ui/buttons.h"
#include "ui/frame_pacing.h"
#include "ui/game_events.h"
#include "ui/game_messages.h"
#include "ui/input.h"
#include "ui/map_view.h"
#include "ui/modal_exit.h"
#include "ui/select_box.h"
#include "ui/screen_state.h"
#include "ui/ui_state.h"

uint8_t* PanelPicture;
int32_t fRedrawPanelScreen;

namespace {

char PictureName[16];  // the name PanelPicture was loaded from

constexpr int32_t ViewPanelFilmPage = 80;

}  // namespace

void FreePanelPicture() {
  if (PanelPicture) FreeFile(PanelPicture);
  PanelPicture = nullptr;
  PictureName[0] = 0;
}

void DrawPanelPicture(const char* name) {
  if (!name) return;
  // A pop-up's picture load asks for the picture again; so does another name.
  if (fRedrawPanelScreen || std::strncmp(PictureName, name, sizeof PictureName)) {
    fRedrawPanelScreen = 0;
    FreePanelPicture();
  }
  if (!PanelPicture && std::strncmp(PictureName, name, sizeof PictureName)) {
    PanelPicture = LoadFlicChecked(GfxDir, name);  // a damaged one is not asked for again until another name
    // Names must fit in 15 characters: a longer one is stored cut, never compares equal again and
    // would be loaded on every pass.
    std::strncpy(PictureName, name, sizeof PictureName - 1);
    PictureName[sizeof PictureName - 1] = 0;
  }
  if (PanelPicture) StartFlic(PanelPicture, PanelX, PanelY, 0, -1, nullptr);
}

void ShowViewPanelFilm(const char* name, int32_t flags, const char* folder) {
  SetVPmode(ViewPanelFilmPage, flags, nullptr, folder ? folder : FlicsDir, name);
}
void ShowViewPanelPage(int32_t page) { SetVPmode(page, 0, nullptr, 0, 0); }

int32_t PanelScreen::ReadInput() {
  HandleScrollKeys(ReadKeyWithHotkeys(0));
  return CheckMouse(0);
}

// ModeChanged is tested after the input and again after the game step, so a screen being left
// neither steps the game nor displays once more. A mode change also wins over a redraw asked for
// by the same input.
PanelExit PanelInnerLoop(PanelScreen& s) {
  for (;;) {
    if (ModeChanged) return PanelExit::ModeChanged;
    PopUpMessage(0);
    const int32_t code = ProcessGameEvent(s.ReadInput());
    const bool redraw = s.Handle(code);
    s.AfterInput();
    if (ModeChanged) return PanelExit::ModeChanged;
    if (redraw) return PanelExit::Redraw;
    UpdateGame(1);
    if (ModeChanged) return PanelExit::ModeChanged;
    Display();
    // ModeChanged is read again here because the mode may have changed since the last test.
    if (ModalLoopShouldExit(s.House(), s.Timeout())) return ModeChanged ? PanelExit::ModeChanged : PanelExit::LoopExit;
    if (s.OwnRedrawTest()) return PanelExit::OwnTest;
  }
}

void PanelScreenPass(PanelScreen& s) {
  s.BeforePicture();
  DrawPanelPicture(s.Picture());
  s.Draw();
  AddUpdateRect(PanelX, PanelY, PanelW, PanelH);
  ResetIdleTimer();
  PanelInnerLoop(s);
}

void RunPanelScreen(PanelScreen& s) {
  FreePanelPicture();
  s.Enter();
  while (!ModeChanged) PanelScreenPass(s);
  ExitPanel();
  s.Leave();
}

void GoToCharacterOut(OPPN* out) {
  constexpr uint32_t Selectable = 0x1;
  // A man without this flag leaves the current selection as it was; the map still moves to him.
  if (out->flags & Selectable) {
    ClearSelection(1);
    CurrOppn = out;
    SelectOppn(out);
    PlaySelectSpeech(out);
  }
  JumpToMode(gmScrollMap);
  CentreMapOn(out->blkxpos, out->blkypos, -1);
}

void ExitPanel() {
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
  if (BUTTON* hidden = FindMessage(pbHiddenPage)) SetButtonState(hidden, 1);
  UpdateCurrOppn();
  RedrawGameScreen();
  RedrawButtons();
  SetRadarMode(RadarType);
  fRedrawMap = 1;
  FreePanelPicture();
}
