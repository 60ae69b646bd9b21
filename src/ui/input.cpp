/*
 * Turns the pending key and the mouse buttons' counts into actions. ReadKeyWithHotkeys offers a
 * key to HotKey first; what it returns can go on to HandleScrollKeys and MapKeyShortcuts, which
 * likewise give 0 for a key they used and the key itself otherwise. Changes to speed, pause,
 * cheats, team and groups are not made here but sent as command words, whereas sound, screenshots,
 * colours and the selecting of followers take effect directly.
 */
#include "ui/input.h"

#include <cstdio>

#include "game/game_state.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "media/screenshots.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "platform/window_proc.h"
#include "ui/game_events.h"
#include "platform/errors.h"
#include "ui/game_messages.h"
#include "ui/input_codes.h"
#include "ui/map_view.h"
#include "ui/text_ids.h"
#include "ui/mouse_pointer.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/ui_state.h"
#include "world/chain_walks.h"
#include "world/oppn.h"
#include "world/pools.h"

uint32_t CheatRequest;
int32_t SkipAllowedTime;
int32_t fPauseRequest;

namespace {

// Buttons the hot keys press.
constexpr int32_t EnterButton = 541, TabButton = 542;
constexpr int32_t DemolishButton = 555, SecondOrderButton = 551;
// Texts and the sound of the questions and status lines here.
constexpr int32_t TextGroup = 683, TextGroupAssigned = 684, TextGroupEmptied = 685;
constexpr uint32_t MsgLeaveGame = 10, MsgLeaveMenu = 11;
// Cheat bits the hot keys test.
constexpr uint32_t CheatFastSpeed = 0x1, CheatComplaints = 0x2000, CheatChangeTeam = 0x8000;

void Send(std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) AddCommandWord(w);
  SendCommands();
}

// A left click on a toggle button of the active lists, as the event dispatcher takes it.
void ClickToggle(int32_t code) {
  // A button that is on gets the toggle-off code, any other the click code; one outside the active
  // lists is left alone.
  if (BUTTON* b = FindMessage(code)) ProcessGameEvent(b->on ? LeftOffCode(code) : LeftClickCode(code));
}

// One channel of colour entry 0 up or down by one, wrapping inside the channel.
void StepColourChannel(uint32_t mask, int32_t by) {
  // An empty mask has to leave here, since the search for its lowest set bit would find none.
  if (!ColourTables || !mask) return;
  uint32_t shift = 0;
  while (!((mask >> shift) & 1)) shift++;
  const uint32_t max = mask >> shift;
  uint16_t& c = ColourTables[0];
  // With mask 0x07E0 the shift is 5 and max is 63: 63 + 1 is 64, which masks to 0, and 0 - 1 wraps
  // in unsigned arithmetic and masks to 63.
  const uint32_t v = ((c & mask) >> shift) + uint32_t(by);
  c = uint16_t((c & ~mask) | ((v & max) << shift));
}

void Faster() {
  // Without the cheat only a game of one node can be sped up, and not from 16 on; with it the stop
  // is at 64. The word sent is double the present speed, so 8 sends 16.
  if (!(CheatMask & CheatFastSpeed) && NumNodes != 1) return;
  const int32_t top = (CheatMask & CheatFastSpeed) ? 64 : 16;
  if (GameSpeed >= top) return;
  PlayTone3();
  Send({cmdAdjustSpeed, uint16_t(GameSpeed * 2)});
}

// A screenshot that could not be written: the player is told why.
void TellScreenshotFailed() {
  std::fprintf(stderr, "%s\n", ScreenshotError);
  MsgCopy(ScreenshotError);
  ShowMessageNow(0, 0, MyTeam, 0, 0, -1, -1, 0, nullptr);
}

void Escape(int32_t modal) {
  if (fGamePaused) return;
  if (CurrMode == gmScrollMap) {
    // A demo is left without asking; otherwise a refusal returns before anything has changed.
    if (!fDemo && !ShowMessageNow(MsgLeaveGame, 0, MyTeam, 0, 0, TXT_LEAVE_GAME_ASK, SND_TENTO5, 0, YesNoButtons))
      return;
    fRedrawMap = 1;
    fPanelChanged = 1;
    PullMode();
  } else if (CurrMode == gmMainMenu) {
    // Set before the question, so it stays set even when the player chooses to remain.
    ModeChanged = 1;
    if (ShowMessageNow(MsgLeaveMenu, 0, MyTeam, 0, 0, TXT_QUIT_PROGRAM_ASK, SND_TENTO5, 0, YesNoButtons)) PullMode();
  } else {
    PullMode();
  }
  (void)modal;
}

// Handles a hot key; false for a key that is not one.
bool HotKey(int32_t key, int32_t modal) {
  // True means the key is used up, even when its condition fails and nothing happens, as for 'c'
  // with no CheatRequest. Case matters: 'r' steps red up and 'R' down. A screen that reads through
  // ReadKeyWithHotkeys cannot give these keys a meaning of its own.
  switch (key) {
    case keyTab: ClickToggle(TabButton); return true;
    case keyEnter:
      if (modal) return false;
      ClickToggle(EnterButton);
      return true;
    case keyEsc:
      // During a pause Esc is taken even in a pop-up, and Escape then drops it.
      if (modal && !fGamePaused) return false;
      Escape(modal);
      return true;
    case keyPlus:
    case keyEquals:
    case keyPageUp: Faster(); return true;
    case keyMinus:
    case keyUnderscore:
    case keyPageDown:
      // The word sent is 1 whatever the present speed, and unlike in Faster there is no test of
      // the nodes or the cheat.
      if (GameSpeed >= 2) {
        PlayTone3();
        Send({cmdAdjustSpeed, 1});
      }
      return true;
    case 'p':
      if (fGamePanel) Send({cmdMainPause});
      return true;
    case 'c':
      if (CheatRequest) {
        // The key is a switch: with any cheat on it sends 0, otherwise the requested bits. They
        // travel as two words, low half first, so 0x12001 goes as 0x2001 and 1.
        const uint32_t bits = CheatMask ? 0 : CheatRequest;
        Send({cmdSetCheat, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)});
        PlayTone3();
      }
      return true;
    case keyAltC:
      if (CheatMask & CheatComplaints) Send({cmdIgnoreComplaints, uint16_t(fIgnoreComplaints ? 0 : 1)});
      return true;
    case keyAltT:
      if ((CheatMask & CheatChangeTeam) && NumNodes < 2) Send({cmdChangeTeam, uint16_t(MyTeam.load())});
      return true;
    case 't':
      if (fGameActive && MusicLevel >= 2) {
        MusicTrackNo++;
        PlayMusicTrack(nullptr, 1);
      }
      return true;
    case keyAltF10:
      fSfxOn = !fSfxOn;
      PlayTone3();
      return true;
    case keyAltF11:
      fMusicEnabled = !fMusicEnabled;
      PlayTone3();
      if (fGameActive) PlayMusicTrack(nullptr, 1);
      return true;
    case keyAltF3:
      if (!SaveViewScreenshot()) TellScreenshotFailed();
      return true;
    case keyAltF5:
      if (!SaveScreenshot()) TellScreenshotFailed();
      return true;
    case 'r': StepColourChannel(RedMask, 1); return true;
    case 'g': StepColourChannel(GreenMask, 1); return true;
    case 'b': StepColourChannel(BlueMask, 1); return true;
    case 'R': StepColourChannel(RedMask, -1); return true;
    case 'G': StepColourChannel(GreenMask, -1); return true;
    case 'B': StepColourChannel(BlueMask, -1); return true;
    case 'M':
    case 'T': PlayTone3(); return true;
    case keyDelete:
    case keyAltF12: return true;
    default: break;
  }
  if (int32_t g = FKeyNumber(key, keyF1, keyF11)) {
    SelectGroup(g);
    return true;
  }
  if (int32_t g = FKeyNumber(key, keyShiftF1, keyShiftF11)) {
    SelectGroup(0x80 + g);
    return true;
  }
  if (int32_t g = FKeyNumber(key, keyCtrlF1, keyCtrlF11)) {
    AssignGroup(g);
    return true;
  }
  return false;
}

// The status line: a text, the group number and a second text.
void ShowGroupStatus(int32_t text, int32_t group, int32_t then) {
  char line[256];
  std::snprintf(line, sizeof line, "%s %d", GetMessageText(text), int(group));
  SetMessage(line, nullptr, GetMessageText(then));
}

// Alt: every selected own character's followers (its leader field, then on
// through each one's worker field) join the selection, up to 40.
void AddFollowers() {
  if (!fGamePanel) return;
  constexpr int32_t MaxSelected = 40;
  const int32_t me = MyTeam;
  bool added = false;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    if (o->teamno != me || !o->sqf_selected) continue;
    int32_t steps = 0;
    // The step limit ends the walk should the worker links form a ring. Followers already selected
    // are passed through but count as steps. An own character added here that comes later in the
    // outer walk has its leader chain followed as well.
    for (OPPN* f = o->leader.get(); f && NumSelected < MaxSelected && steps < MaxSelected; f = f->worker.get(), steps++) {
      if (f->sqf_selected) continue;
      SelectOppn(f);
      added = true;
    }
  }
  if (added) UpdateCurrOppn();
}

// A map-view shortcut: presses the button when it is in the active lists.
void ShortcutButton(int32_t code) {
  if (BUTTON* b = FindMessage(code)) {
    // Unlike ClickToggle, this sends the click code even when the button is already on.
    SetButtonState(b, 1);
    ProcessGameEvent(LeftClickCode(code));
  }
}

}  // namespace

int32_t GetKey() { return TakePendingKey(); }

namespace {
void ClearCounts(std::atomic<uint8_t>* counts) { counts[0] = counts[1] = 0; }
}  // namespace

void FlushInput() {
  // Repeats until no key is left, so one that arrives during the flush is dropped too.
  while (GetKey()) {
  }
  ClearCounts(ButtonPressCount);
  ClearCounts(ButtonReleaseCount);
}

void FlushKeys() {
  while (GetKey()) {
  }
  ClearCounts(ButtonPressCount);
}

void FlushMouseButtons() {
  ClearCounts(ButtonPressCount);
  ClearCounts(ButtonReleaseCount);
}

void ResetInput() {
  fGamePaused = 0;
  if (MousePointer) MousePointer.load()->animatedFrame = nullptr;
  fPauseRequest = 0;
  if (MousePointer) {
    // The results are thrown away: the calls serve to use up what is pending on buttons 0 and 1.
    // Without a pointer the counts are zeroed directly.
    MouseUpdate(MousePointer);
    MouseGetButton2(MousePointer, 0);
    MouseGetButton2(MousePointer, 1);
    MouseGetButton(MousePointer, 0);
    MouseGetButton(MousePointer, 1);
  } else {
    ClearCounts(ButtonReleaseCount);
    ClearCounts(ButtonPressCount);
  }
}

bool InputOrTimeout() {
  bool input = GetKey() != 0;
  // The exchange stands before the || so that it runs even when input is already true; the other
  // way round, a press would stay counted and be taken for new input later.
  input = (ButtonPressCount[0].exchange(0) != 0) || input;
  input = (ButtonPressCount[1].exchange(0) != 0) || input;
  // Input that comes too early has been taken by now, so it is lost, not kept until the time is
  // reached.
  return input && InternalClock - SkipAllowedTime >= 0;
}

int32_t ReadKeyWithHotkeys(int32_t modal) {
  const int32_t key = GetKey();
  if (!key) return 0;
  // Stamped before HotKey runs, so hot keys count as input as well.
  LastInputTime = InternalClock;
  return HotKey(key, modal) ? 0 : key;
}

int32_t HandleScrollKeys(int32_t key) {
  uint32_t code = 0;
  switch (key) {
    case keyUp: code = ScrollUp; break;
    case keyRight: code = ScrollRight; break;
    case keyDown: code = ScrollDown; break;
    case keyLeft: code = ScrollLeft; break;
    case keyAlt: AddFollowers(); return 0;
    default: return key;
  }
  ScrollMapStep(code);
  fRedrawMap = 1;
  return 0;
}

int32_t MapKeyShortcuts(int32_t key) {
  // The key is used up even when its button is not in the active lists.
  if (key == 'd') {
    ShortcutButton(DemolishButton);
    return 0;
  }
  if (key == 's') {
    ShortcutButton(SecondOrderButton);
    return 0;
  }
  return key;
}

void AssignGroup(int32_t n) {
  if (fGamePaused) return;
  PlayTone3();
  // The mark is one more than the group's number, so group 3 is looked for and sent as 4.
  const int32_t me = MyTeam, mark = n + 1;
  int32_t count = 0;
  bool inGroup = false;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    if (o->teamno != me) continue;
    if (o->sqf_selected) count++;
    if (o->groups == mark) inGroup = true;
  }
  // With nobody selected the command still goes out if the group has members, carrying a count of
  // 0. With neither, nothing is sent, though the status line still appears.
  if (count || inGroup) {
    AddCommandWord(cmdGroupTeam);
    AddCommandWord(uint16_t(me));
    AddCommandWord(uint16_t(mark));
    AddCommandWord(uint16_t(count));
    // This walk must use the same test as the counting one, because the count sent ahead has to
    // match the pairs that follow. Two selected characters make 4 + 2 * 2 = 8 words.
    for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
      if (o->teamno != me || !o->sqf_selected) continue;
      AddCommandWord(uint16_t(o->id));
      AddCommandWord(uint16_t(OppnIndex(o)));
    }
    SendCommands();
  }
  ShowGroupStatus(TextGroup, n, count ? TextGroupAssigned : TextGroupEmptied);
}
