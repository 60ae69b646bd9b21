// The title, map intro, briefing, level-complete and end-of-game screens.
#include "ui/cinematic_screens.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/game_state.h"
#include "game/mission_end.h"
#include "game/mission_tables.h"
#include "media/fonts.h"
#include "media/flic.h"
#include "media/sound.h"
#include "media/spool.h"
#include "media/transitions.h"
#include "media/work_screen.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "platform/packed_file.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/user_settings.h"
#include "platform/window_proc.h"
#include "ui/buttons.h"
#include "ui/front_end.h"
#include "ui/frame_pacing.h"
#include "ui/hover_hints.h"
#include "ui/modal_exit.h"
#include "ui/game_messages.h"
#include "ui/input.h"
#include "ui/language_text.h"
#include "ui/mouse_pointer.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "world/map_file.h"

int32_t TypingSwitch = 1;

namespace {

constexpr int32_t ContinueColour = 48, ContinueHover = 144, TextPanelColour = 112, MissionNameColour = 112;
constexpr int32_t LastLevel = 53;
constexpr int32_t ChapterTwoLevel = 11;
constexpr int32_t EndWaitTicks = 1200;
constexpr int32_t FadeOutCount = 1000;

char SpeechName[16];            // the end-of-game reason's speech
char ReasonText[1024];          // formatted once by ShowEndGame
const char* ScreenAnimation;    // the animation spooled behind the screen
bool AnimationOpen;
uint8_t* TitlePicture;          // the main menu's picture
uint8_t* LogoPicture;           // ShowLogo's picture
int32_t LastTextHeight;
bool PanelSaved;                // the film's picture under the text panel is in the background
int32_t CursorSteps;            // the two steps of the system cursor, over the program's run
int32_t CursorStepTime;

struct ScreenText {
  const char* text;  // formatted for this frame, or null
  int32_t x, y, width;
  int32_t panelY;    // the bevelled panel's top, 0 none
  int32_t speed;     // ticks per character, 0 shown whole
};

int32_t Chapter() {
  const int32_t c = LevelNo >= 0 && LevelNo < MissionCount ? int32_t(MissionDefs[LevelNo].Chapter) : 0;
  return c >= 0 && c < ChapterCount ? c : 0;
}

ScreenText TextOfMode() {
  ScreenText t{nullptr, 0, 0, 0, 0, 4};
  const int32_t level = LevelNo >= 0 && LevelNo < MissionCount ? LevelNo : 0;
  switch (CurrMode) {
    case gmShowEndGame: t = {ReasonText, 224, 290, 352, 0, 0}; break;
    case gmBriefing:
    case gmBriefing2:
      t = {FormatText(GetMessageText(int32_t(MissionDefs[level].MissionText)), 352, 0, 0), 224, 290, 352, 0,
           CurrMode == gmBriefing ? 3 : 0};
      break;
    case gmMapIntro:
      t = {FormatText(GetMessageText(int32_t(LevelDefs[Chapter()].IntroText)), 672, 0, 0), 64, 360, 704, 352, 2};
      break;
    case gmLevelComplete:
      t = {FormatText(GetMessageText(int32_t(LevelDefs[Chapter()].EndText)), 672, 0, 0), 64, 424, 704, 416, 3};
      break;
    default: break;
  }
  return t;
}

void DrawContinue() {
  BUTTON* b = FindMessage(mcContinue);
  if (!b) return;
  MousePointerObject* mp = MousePointer;
  SaveRect(b->x, b->y, b->w, b->h);
  DrawButtonBox(b->x, b->y, b->w, b->h, 0);
  CurrFont = pBodyFont;
  TextColour = mp && mp->hovered == b ? ContinueHover : ContinueColour;
  SetTextPosn(b->x, b->y + (b->h - (CurrFont ? CurrFont->lineHeight : 16)) / 2);
  PrintCentred(GetMessageText(TXT_CONTINUE), b->x + b->w / 2);
  AddUpdateRect(b->x, b->y, b->w, b->h);
}

void PrintScreenText(ScreenText t) {
  static char typed[2048];
  std::snprintf(typed, sizeof typed, "%s", t.text);
  if (TypingSwitch == 1 && t.speed > 0) {
    int32_t n = (InternalClock - ScreenStartTime) / t.speed;
    if (fDoubleByteText) n /= 2;
    CutTypedText(typed, n, fDoubleByteText != 0);
  }
  CurrFont = pBodyFont;
  if (t.panelY) {
    LastTextHeight = FormattedHeight;
    // The film does not paint all of the panel's rows every frame: what it
    // showed under the panel when it ended is kept, so that each frame
    // darkens that once and not the frame before.
    if (!PanelSaved) SaveRect(48, t.panelY, 704, LastTextHeight + 16);
    PanelSaved = true;
    DrawBevelPanel(48, t.panelY, 704, LastTextHeight + 16);
    AddUpdateRect(48, t.panelY, 704, LastTextHeight + 16);
    TextColour = TextPanelColour;
    TextBack = TextBackNone;
  } else {
    // The default colours, whatever the screen before left: colour 0 on
    // background 0, which the text printer draws white on black. Without a
    // background colour 0 would be black on the film's dark panel.
    TextColour = 0;
    TextBack = 0;
    fTextShadow = 0;
  }
  TextLineX = t.x;
  TextRight = t.x + t.width;
  SetTextPosn(t.x, t.y);
  PrintString(typed);
  AddUpdateRect(t.x, t.y, t.width, FormattedHeight + 16);
  if (CurrMode == gmBriefing || CurrMode == gmBriefing2) {
    const int32_t level = LevelNo >= 0 && LevelNo < MissionCount ? LevelNo : 0;
    TextColour = MissionNameColour;
    TextLineX = 80;
    SetTextPosn(80, 510);
    PrintString(GetMessageText(int32_t(MissionDefs[level].NameText)));
    AddUpdateRect(80, 510, 640, 32);
  }
  TextRight = ScreenWidth;
  fTextShadow = 1;
}

// The chapter-end screen of the finished chapter.
void ChapterEndScreen() { RunScreen(CinematicButtons, GfxDir, nullptr, 0, TitleScreenFn); }

void ClearScreen() {
  if (WorkScreen) std::memset(WorkScreen, 0, size_t(ScreenWidth) * ScreenHeight * 2);
}

}  // namespace

void CutTypedText(char* text, int32_t n, bool doubleByte) {
  if (n < 0) n = 0;
  const int32_t length = int32_t(std::strlen(text));
  if (n >= length - 1) return;
  int32_t at = 0;
  if (!doubleByte) {
    at = n;
  } else {
    for (int32_t chars = 0; chars < n && at < length; chars++) {
      const uint8_t c = uint8_t(text[at]);
      const int32_t step = (c == 0x11 || c == 0x12 || c == 0x15 || c > 0x7F) ? 2 : 1;
      at = at + step > length ? length : at + step;
    }
  }
  text[at] = 0;
  if (at + 1 <= length) text[at + 1] = 0;
}

bool CinematicFlicPlaying() { return AnimationOpen && !fFlicEnded; }

// The main menu's title picture; a damaged one is left out (the menu shows
// without it) with a line in the debug log, and not read again.
static bool TitlePictureDamaged;

static uint8_t* LoadTitlePicture() {
  uint8_t* file = LoadFlicChecked(GfxDir, "BKFTITLE.");
  TitlePictureDamaged = !file;
  return file;
}

void TitleScreenFn(int32_t phase) {
  if (phase == 0) {
    const char* speech = "?";
    ScreenAnimation = nullptr;
    const int32_t level = LevelNo >= 0 && LevelNo < MissionCount ? LevelNo : 0;
    switch (CurrMode) {
      case gmShowEndGame:
        ScreenAnimation = "DIE_.";
        speech = SpeechName;
        break;
      case gmMainMenu:
        if (!TitlePicture && !TitlePictureDamaged) TitlePicture = LoadTitlePicture();
        if (TitlePicture) StartFlic(TitlePicture, 0, 0, 0, -1, nullptr);
        AddUpdateRect(0, 0, ScreenWidth, ScreenHeight);
        break;
      case gmBriefing:
      case gmBriefing2:
        CheckObjectives(MyTeam, 0);
        ScreenAnimation = "MISSION_.";
        speech = MissionDefs[level].Voice;
        break;
      case gmMapIntro:
        ScreenAnimation = LevelDefs[Chapter()].IntroAnim;
        speech = LevelDefs[Chapter()].IntroSpeech;
        break;
      case gmLevelComplete:
        ScreenAnimation = LevelDefs[Chapter()].EndAnim;
        speech = LevelDefs[Chapter()].EndSpeech;
        break;
      default: break;
    }
    AnimationOpen = ScreenAnimation != nullptr;
    PanelSaved = false;
    // Continue takes clicks once it is drawn, when the film has played through.
    ShowButton(mcContinue, AnimationOpen ? 0 : 1);
    if (AnimationOpen) {
      ClearScreen();  // nothing of the screen before shows round the animation
      AddUpdateRect(0, 0, ScreenWidth, ScreenHeight);
      InitSpoolFlic(FlicsDir, ScreenAnimation, 0, 0, 0);
      // The chapter's end: the town's frame and lamps in the player's gang's colours.
      if (CurrMode == gmLevelComplete) {
        const int32_t team = MyTeam;
        SpoolTeam = team >= 0 && team <= 4 ? team : -1;
      }
    }
    if (speech && speech[0] && std::strcmp(speech, "?") != 0) {
      char name[24];
      std::snprintf(name, sizeof name, "%s.WAV", speech);
      LoadSoundFile(LangSfxDir, name, 1, 0);
    }
    MusicLevel = 1;
    return;
  }
  if (phase < 0) {
    if (AnimationOpen) CloseSpoolFlic();
    AnimationOpen = false;
    if (CurrMode != gmMainMenu) FreeSoundFile();
    if (TitlePicture && CurrMode != gmMainMenu) {
      FreeFile(TitlePicture);
      TitlePicture = nullptr;
    }
    return;
  }
  if (!AnimationOpen) {
    if (MousePointer) MouseUpdate(MousePointer);
    return;
  }
  if (BUTTON* b = FindMessage(mcContinue)) RestoreRect(b->x, b->y, b->w, b->h);
  ScreenText t = TextOfMode();
  if (t.panelY && PanelSaved) RestoreRect(48, t.panelY, 704, LastTextHeight + 16);
  UpdateSpoolFlic(0, 1, 0);
  if (!fFlicEnded) return;
  ShowButton(mcContinue, 1);
  DrawContinue();
  if (t.text) PrintScreenText(t);
}

namespace {

// Set when a key or a button cut a reveal short: the picture is then skipped.
bool RevealSkipped;

bool SkipReveal() {
  PollMessages();
  if (InputOrTimeout()) RevealSkipped = true;
  return RevealSkipped;
}

// Reveals the work screen with effect 'U'; a key or a button shows it whole at
// once. True when one did.
bool Reveal(int32_t least) {
  RevealSkipped = false;
  SkipAllowedTime = InternalClock + least * 60;
  bool (*const old)() = TransitionSkip;
  TransitionSkip = SkipReveal;
  ScreenTransition('U', 0, 0, 0, 0, 0);
  TransitionSkip = old;
  return RevealSkipped;
}

}  // namespace

void ShowLogo(const char* folder, const char* name, int32_t least, int32_t most) {
  int32_t shownAt = InternalClock;
  bool skipped = false;
  if (LogoPicture) {
    StartFlic(LogoPicture, 0, 0, 0, -1, nullptr);
    skipped = Reveal(least);
    shownAt = InternalClock;
    FreeFile(LogoPicture);
    LogoPicture = nullptr;
  }
  if (folder && name) LogoPicture = LoadFlicChecked(folder, name);
  SkipAllowedTime = shownAt + least * 60;
  FlushInput();
  while (!skipped) {
    if (CursorSteps < 2 && InternalClock - CursorStepTime >= 5) {
      CursorSteps++;  // the system cursor stays hidden: the software pointer is the only one
      CursorStepTime = InternalClock;
    }
    Random(4951);
    if (MousePointer) MouseUpdate(MousePointer);
    if (InternalClock - shownAt >= least * 60 && InputOrTimeout()) break;
    if (InternalClock - shownAt >= most * 60) break;
    Display();
  }
  CursorSteps = 2;
}

void FreeCinematicPictures() {
  FreeFile(LogoPicture);
  LogoPicture = nullptr;
  FreeFile(TitlePicture);
  TitlePicture = nullptr;
  TitlePictureDamaged = false;
}

void ShowTitle() {
  if (MousePointer) MouseHide(MousePointer);
  ClearScreen();
  Reveal(0);
  LogoPicture = LoadFlicChecked(GfxDir, "QORV.");
  LoadSoundFile(SfxDir, "TITLE.WAV", 1, 9999);  // the title music from the first logo on
  ShowLogo(GfxDir, "BKFLOGO.", 0, 4);
  ShowLogo(GfxDir, "BKFLOGO.", 0, 4);
  if (LogoPicture) {
    StartFlic(LogoPicture, 0, 0, 0, -1, nullptr);
    Reveal(0);
    FreeFile(LogoPicture);
    LogoPicture = nullptr;
  }
  PlayFlicModal(FlicsDir, "INTRO_.", SpoolCentre | SpoolFilmOnce, 0, 0);
  if (MousePointer) MouseShow(MousePointer);
  PullMode();
}

void MapIntro() {
  if (fNetworkGame) {
    PullMode();
    return;
  }
  ResetInput();
  fGameHalted = 1;
  TypingSwitch = 1;
  RunScreen(CinematicButtons, GfxDir, nullptr, 0, TitleScreenFn);
}

void Briefing() {
  MapIntro();
  if (!fNetworkGame) PushMode(gmFromInGameOpts);
}

void Briefing2() {
  if (fNetworkGame) {
    PullMode();
    return;
  }
  ResetInput();
  fGameHalted = 1;
  TypingSwitch = -1;
  RunScreen(CinematicButtons, GfxDir, nullptr, 0, TitleScreenFn);
  PushMode(gmFromInGameOpts);
}

void LevelComplete() {
  ResetInput();
  fGameHalted = 1;
  PlaySound(SND_FANFAR, 0);
  TypingSwitch = 1;
  if (LevelNo >= LastLevel) {
    ChapterEndScreen();
    FlushInput();  // the click on Continue does not skip the film as it starts
    PlayFlicModal(FlicsDir, "WIN_.", SpoolClearFirst | SpoolFilmOnce, 0, 0);
    LevelNo = 0;
    return;  // Continue has left the screen; the game is left through gmExitGame
  }
  const bool sameChapter = MissionDefs[LevelNo + 1].Chapter == MissionDefs[LevelNo].Chapter;
  if (sameChapter) {
    LevelNo++;
    SetMissionTables();
    PullMode();
    for (int32_t m : {gmScrollMap, gmBriefing, gmReStartMission, gmSaveStart, gmStartMission}) PushMode(m);
    return;
  }
  ChapterEndScreen();
  LevelNo++;
  SetMissionTables();
  if (LevelNo == ChapterTwoLevel) fCDFlics = 0;
  FreeMapData();
  LoadMap(LevelNo, 0);
  for (int32_t m : {gmScrollMap, gmBriefing, gmMapIntro, gmReStartMission, gmSaveStart, gmStartMission}) PushMode(m);
}

void ShowEndGame() {
  FlushInput();
  SetTextPosn(80, 500);
  TextRight = 720;
  const char* finalAnim = "LOSE_.";
  int32_t finalFlags = SpoolClearFirst;
  static const struct {
    int32_t reason, text;
    const char* speech;
  } reasons[] = {
      {ReasonBankrupt, TXT_END_REASON_BANKRUPT, "L_BANK"},  {ReasonHeadquartersDestroyed, TXT_END_REASON_NO_HQ, "L_NOHQ"},
      {ReasonTaxUnpaid, TXT_END_REASON_TAX, "L_TAX"},       {ReasonCouncilTaskFailed, TXT_END_REASON_COUNCIL, "L_FAIL"},
      {ReasonMissionFailed, TXT_END_REASON_MISSION, "L_XDON"}, {ReasonComputerLeft, TXT_END_REASON_LEFT, "?"},
  };
  std::snprintf(SpeechName, sizeof SpeechName, "?");
  ReasonText[0] = 0;
  const bool won = EndGameReason == ReasonWon;
  if (won) {
    finalAnim = "WIN_.";
    finalFlags = SpoolClearFirst | SpoolNoSkip;
  } else {
    int32_t text = TXT_END_REASON_MISSION;
    for (const auto& r : reasons)
      if (r.reason == EndGameReason) {
        text = r.text;
        std::snprintf(SpeechName, sizeof SpeechName, "%s", r.speech);
      }
    std::snprintf(ReasonText, sizeof ReasonText, "%s", FormatText(GetMessageText(text), 352, 0, 0));
  }
  if (won) {
    PullMode();
  } else {
    TypingSwitch = -1;
    RunScreen(EndGameButtons, GfxDir, nullptr, 0, TitleScreenFn);
  }
  if (MousePointer) MouseHide(MousePointer);
  PlayFlicModal(FlicsDir, finalAnim, finalFlags | SpoolFilmOnce, 0, 0);
  Display();
  SkipAllowedTime = InternalClock;
  const int32_t t0 = InternalClock;
  while (!ModeChanged && !InputOrTimeout() && InternalClock - t0 <= EndWaitTicks) {
    if (MousePointer) MouseUpdate(MousePointer);
    Display();
  }
  if (FadeCount < FadeOutCount) FadeCount = FadeOutCount;
  EndGameReason = ReasonNone;
  if (MousePointer) MouseShow(MousePointer);
}
