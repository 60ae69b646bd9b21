// The front-end screens and their runner.
#include "ui/front_end.h"

#include <cstdio>
#include <cstring>

#include "game/game_modes.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "media/colour_tables.h"
#include "media/flic.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/spool.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "net/network.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "sim/braziers.h"
#include "platform/packed_file.h"
#include "platform/random.h"
#include "platform/user_settings.h"
#include "ui/buttons.h"
#include "ui/cinematic_screens.h"
#include "ui/frame_pacing.h"
#include "ui/hover_hints.h"
#include "ui/modal_exit.h"
#include "ui/game_events.h"
#include "ui/game_messages.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_gadgets.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "platform/debug_log.h"
#include "ui/language_text.h"
#include "world/saved_slots.h"
#include "world/map_file.h"
#include "world/slot_modes.h"

// InternalClock as RunScreen enters its loop, after the screen function's opening call.
int32_t ScreenStartTime;
// Idle turns so far; the remainder by 3 picks the next one, so the cycle carries on between visits
// to the menu.
int32_t AttractCount;
// Editable copies of the slot descriptions. EditSlotName types straight into them, with a '_'
// cursor at the end, and RescanSlots puts back what the headers hold.
char SlotNames[11][32];

namespace {

constexpr int32_t Ptr() { return spr::Id(spr::BankMice, ptrButton); }
// A button with this flag stays in the active list and can be taken, but DrawButtons passes over
// it.
constexpr uint32_t NotDrawnByRunner = 0x8;
constexpr int32_t ColourNormal = 16, ColourHover = 48, ColourEdit = 23;
constexpr int32_t IdleTicks = 1201;
constexpr int32_t DemoLevel = 54;
constexpr uint32_t MsgLeaveGame = 10, MsgLeaveMenu = 11;
constexpr int32_t SlotNameBytes = 32, SlotNameChars = 30, SlotNamePixels = 192;
constexpr int32_t SlotDescPixels = 214;  // a saved game's description is cut to this

constexpr BUTTON Menu(int32_t code, int32_t x, int32_t y, int32_t w = 336, int32_t h = 36) {
  return Button(Ptr(), code, x, y, w, h);
}
constexpr BUTTON Option(int32_t code, int32_t y, int32_t h = 23) { return Button(Ptr(), code, 220, y, 360, h); }
constexpr BUTTON VolumeSlider() {
  BUTTON b = Button(Ptr(), mcMusicVolume, 336, 312, 128, 23, AnchorPanel, 0x94000, 0x94001, 0x60);
  b.max = 255;
  return b;
}
// The frame round the volume area: drawn, but never under the pointer, so
// the slider inside it can be taken.
constexpr BUTTON VolumeFrame() {
  BUTTON b = Option(mcVolumeFrame, 320, 46);
  b.enabled = 0;
  return b;
}
constexpr BUTTON Hidden(int32_t code, int32_t x, int32_t y, int32_t w, int32_t h) {
  return Button(Ptr(), code, x, y, w, h, AnchorAbsolute, 0, 0, NotDrawnByRunner);
}

const char* YesNo(int32_t on) { return GetMessageText(on ? TXT_YES : TXT_NO); }

// Gates saving and restarting twice: Label gives null, so the button isn't drawn, and Act ignores
// its code.
bool InLocalSavedGame() { return !fNetworkGame && fMissionSaved; }

bool FlicPlaying() { return !fFlicEnded; }

// The label of a button code, into a buffer; null for a button without one.
const char* Label(int32_t code, char* buf, size_t size) {
  switch (code) {
    case mcLoadGame: return GetMessageText(TXT_MENU_LOAD);
    case mcSaveGame: return InLocalSavedGame() ? GetMessageText(TXT_MENU_SAVE) : nullptr;
    case mcOptions: return GetMessageText(TXT_MENU_OPTIONS);
    case mcChapterTwo: return GetMessageText(TXT_MENU_CHAPTER_TWO);
    case mcCampaign: return GetMessageText(TXT_MENU_CAMPAIGN);
    case mcNetworkGame: return GetMessageText(fNetworkAvailable ? TXT_MENU_NETWORK : TXT_MENU_NO_NETWORK);
    case mcTitle: return GetMessageText(TXT_MENU_TITLE);
    case mcQuit: return GetMessageText(TXT_MENU_QUIT);
    case mcLeaveGame: return GetMessageText(TXT_MENU_LEAVE_GAME);
    case mcRestart: return InLocalSavedGame() ? GetMessageText(TXT_MENU_RESTART) : nullptr;
    case mcBack: return GetMessageText(TXT_MENU_BACK);
    case mcAutoScroll:
      std::snprintf(buf, size, "%s%s", GetMessageText(TXT_OPT_AUTO_SCROLL), YesNo(fAutoScroll));
      return buf;
    case mcUndesFlics:
      std::snprintf(buf, size, "%s%s", GetMessageText(TXT_OPT_UNDES_FLICS), YesNo(fUndesFlics));
      return buf;
    case mcScrollSpeed:
      std::snprintf(buf, size, "%s%d", GetMessageText(TXT_OPT_SCROLL_SPEED), int(ScrollSpeed));
      return buf;
    case mcDisplayAnims: {
      // The setting is an offset into consecutive text ids, so a value outside 0 to 2 is shown as
      // 0 instead of picking an unrelated text.
      const int32_t a = DisplayAnims >= 0 && DisplayAnims <= 2 ? DisplayAnims : 0;
      std::snprintf(buf, size, "%s%s", GetMessageText(TXT_OPT_ANIMS), GetMessageText(TXT_OPT_ANIMS_FIRST + a));
      return buf;
    }
    case mcPauseWait:
      std::snprintf(buf, size, "%s%s", GetMessageText(TXT_OPT_PAUSE_WAIT), YesNo(fPauseWait));
      return buf;
    default: break;
  }
  if (code >= mcSlotFirst && code <= mcSlotDim) {
    // The dim row's code is not an offset from mcSlotFirst, so it is mapped to its slot by hand.
    const int32_t slot = code == mcSlotDim ? AutoSaveSlot : code - mcSlotFirst;
    return SlotNames[slot];
  }
  return nullptr;
}

// The mission start's slot header as the last scan read it.
SlotHeaderRecord ScannedAutoSlot;

// The picture under a button back before its label is drawn: inside its
// bevel, or with the bevel too when the bevel is drawn again (so the bevel
// lightens and darkens the picture once, not more each frame).
void RestoreUnder(const BUTTON* b, int32_t first) {
  if (first) RestoreRect(b->x, b->y, b->w, b->h);
  else if (b->w > 4 && b->h > 4) RestoreRect(b->x + 2, b->y + 2, b->w - 4, b->h - 4);
}

// Slot rows from the scanned headers: a used slot's description, mission,
// cash and date; an empty slot's description centred.
void DrawSlotRow(BUTTON* b, int32_t colour, int32_t first, int32_t textColour) {
  const int32_t slot = b->code == mcSlotDim ? AutoSaveSlot : b->code - mcSlotFirst;
  // The save screen fills the mission start's header for the running game: its row shows the slot as read.
  const SlotHeaderRecord& h = slot == AutoSaveSlot ? ScannedAutoSlot : SlotHeader[slot];
  RestoreUnder(b, first);
  if (first) DrawBevelBox(b->x, b->y, b->w, b->h, -1000);
  CurrFont = pBodyFont;
  // The dim row keeps the normal colour even under the pointer. For the others a non-zero
  // textColour replaces only the normal colour: with textColour 0 a row is 16, and under the
  // pointer it is 48 whatever textColour says.
  TextColour = b->code == mcSlotDim ? ColourNormal : colour == ColourNormal && textColour ? textColour : colour;
  const int32_t lineHeight = CurrFont ? CurrFont->lineHeight : 16;
  const int32_t y = b->y + (b->h - lineHeight) / 2;
  char desc[sizeof SlotNames[0]];
  std::snprintf(desc, sizeof desc, "%s", SlotNames[slot]);
  if (!h.used) {
    SetTextPosn(b->x, y);
    PrintCentred(desc, b->x + b->w / 2);
  } else {
    // Drops characters from the end until the text fits. It starts at x + 8 and may be 214 wide,
    // so it ends by x + 222, short of the mission name at x + 230.
    for (size_t n = std::strlen(desc); n > 0 && TextWidth(desc, 1) > SlotDescPixels; n--) desc[n - 1] = 0;
    SetTextPosn(b->x + 8, y);
    PrintString(desc);
    // The level number comes from a slot header, so it is checked before it indexes MissionDefs; a
    // row with a bad one just lacks the mission name.
    if (h.levelNo >= 0 && h.levelNo < MissionCount) {
      SetTextPosn(b->x + 230, y);
      PrintString(GetMessageText(int32_t(MissionDefs[h.levelNo].NameText)));
    }
    char cash[24];
    std::snprintf(cash, sizeof cash, "$%d", int(h.cash));
    SetTextPosn(b->x + 370, y);
    PrintString(cash);
    SetTextPosn(b->x + 470, y);
    PrintString(DateText(h.gameTime));  // in the row's letters: the counter's digit cells belong to the top bar
  }
  AddUpdateRect(b->x, b->y, b->w, b->h);
}

}  // namespace

// Reads every slot's header and takes the descriptions the rows show.
void RescanSlots() {
  ScanSlots();
  // Copied straight after the scan, because SaveGame then overwrites this header with the running
  // game's.
  ScannedAutoSlot = SlotHeader[AutoSaveSlot];
  for (int32_t s = 0; s < SlotCount; s++) {
    std::memcpy(SlotNames[s], SlotHeader[s].desc, sizeof SlotNames[s]);
    // The copy takes all 32 bytes whether or not a terminator is among them, so the last byte is
    // forced to 0.
    SlotNames[s][sizeof SlotNames[s] - 1] = 0;
  }
}

namespace {


// Tells the player why a slot could not be read or written; the program's
// reason goes to the log.
void ShowSlotError() {
  // An empty reason means there is nothing to report, so callers needn't check first.
  if (!SlotError[0]) return;
  ErrLog("ERR.TXT", "%s", SlotError);
  MsgCopy(GetMessageText(SlotErrorText));
  ShowMessageNow(0, 0, MyTeam, 0, 0, -1, -1, 0, nullptr);
}

// The volume slider over the screen's picture: its track, then its knob at
// the position SetSliderPos takes.
void DrawVolumeSlider(BUTTON* s, int32_t position) {
  // The background goes back first, or the knob would leave copies of itself along the track as it
  // moves.
  RestoreRect(s->x, s->y, s->w, s->h);
  if (s->face) PrintFrame(int32_t(s->face), s->x, s->y);
  SetSliderPos(s, position);
  AddUpdateRect(s->x, s->y, s->w, s->h);
}

// The slider set to position (as SetSliderPos takes it); the volume and the
// playing music follow it.
void TakeVolumeFrom(BUTTON* s, int32_t position) {
  // Drawing comes first because SetSliderPos, called in there, settles s->value, which the next
  // lines read. Callers pass a pointer offset as it is and a known value negated.
  DrawVolumeSlider(s, position);
  MusicVolume = s->value;
  MusicLevel = s->value;
  SetMusicTrackVolume();
}

void DrawLabel(BUTTON* b, int32_t colour, int32_t first, int32_t textColour) {
  const int32_t code = b->code;
  if (code == mcAttract || code == mcSpacer || code == mcVolumeFrame) return;
  if (code == mcMusicVolume) {
    CurrFont = pBodyFont;
    TextColour = colour;
    SetTextPosn(b->x, b->y - 24);
    PrintCentred(GetMessageText(TXT_OPT_MUSIC_VOLUME), b->x + b->w / 2);
    // The caption is centred and may be wider than the slider, so the rectangle reaches 100 past
    // each side: 328 pixels for a slider of 128.
    AddUpdateRect(b->x - 100, b->y - 24, b->w + 200, 24);
    return;
  }
  if (code >= mcSlotFirst && code <= mcSlotDim) {
    DrawSlotRow(b, colour, first, textColour);
    return;
  }
  char buf[160];
  const char* text = Label(code, buf, sizeof buf);
  // No label means no button on the screen: this is how Save and Restart vanish outside a local
  // saved game.
  if (!text) return;
  RestoreUnder(b, first);
  if (first) DrawBevelBox(b->x, b->y, b->w, b->h, -1000);
  CurrFont = pBodyFont;
  TextBack = TextBackNone;  // a game left behind may have set one
  const bool dim = code == mcSlotDim || (code == mcNetworkGame && !fNetworkAvailable);
  TextColour = dim ? ColourNormal : colour == ColourNormal && textColour ? textColour : colour;
  const int32_t lineHeight = CurrFont ? CurrFont->lineHeight : 16;
  SetTextPosn(b->x, b->y + (b->h - lineHeight) / 2);
  PrintCentred(text, b->x + b->w / 2);
  AddUpdateRect(b->x, b->y, b->w, b->h);
}

// The main menu's idle cycle: intro text, title, demo game in turn.
void AttractCycle() {
  // Called through the mcAttract button each time the main menu's buttons are drawn; it does
  // nothing until 1201 ticks have passed without input.
  if (InternalClock - LastInputTime < IdleTicks) return;
  // Done before the push, so that the pushed screen returns to the main menu when it ends.
  JumpToMode(gmMainMenu);
  switch (AttractCount % 3) {
    case 0: PushMode(gmIntroText); break;
    case 1: PushMode(gmShowTitle); break;
    default:
      // Turn 2 of each three (counts 2, 5, 8 and so on). The demo goes through the same mode as a
      // campaign or network game, so both flags have to be set for it.
      LevelNo = DemoLevel;
      fNetworkGame = 0;
      fDemo = 1;
      PushMode(gmNetGame);
      break;
  }
  AttractCount++;
}

bool AskYesNo(uint32_t kind, int32_t text) {
  return ShowMessageNow(kind, 0, MyTeam, 0, 0, text, SND_TENTO5, 0, YesNoButtons) != 0;
}

// Campaign, demo and network games all start through gmNetGame and differ by these flags, so both
// are cleared in case an earlier choice left one set.
void NewCampaign(int32_t level) {
  LevelNo = level;
  fNetworkGame = 0;
  fDemo = 0;
  PushMode(gmNetGame);
}

// StartChapter counts from 1: a value of 2 gives ChapterFirstMission[1], the mission the Chapter
// Two button starts. A value out of range falls back to mission 0.
int32_t CampaignStart() {
  if (StartChapter >= 1 && StartChapter <= ChapterCount) return ChapterFirstMission[StartChapter - 1];
  return 0;
}

// What a click on a row does depends on the screen showing: Load reads the slot and starts the
// game, Save edits the name and writes the slot. In other modes nothing happens.
void SlotClick(int32_t slot) {
  if (CurrMode == gmLoadGame) {
    // Read before the mode stack is touched, so a slot that fails leaves the player on the Load
    // screen with everything as it was.
    if (!ReadSlot(slot, ssStartLoad)) {
      ShowSlotError();
      return;
    }
    while (CurrMode != gmMainMenu && ModeDepth > 0) PullMode();
    // The stack has been unwound to the main menu, so no mode of a game left behind stays beneath
    // the new one. The depth test ends the unwinding if the main menu isn't on the stack.
    PushMode(gmStartGame);
    LoadFromSlot = 1;
  } else if (CurrMode == gmSaveGame) {
    if (!EditSlotName(slot)) {
      RescanSlots();  // Esc: the descriptions as they were
      return;
    }
    // The notice is put up with its own Display call, since no other frame is presented before
    // WriteSlot returns.
    if (BUTTON* b = FindMessage(mcSlotFirst + slot)) {
      DrawButtonBox(b->x, b->y, b->w, b->h, ColourEdit);
      CurrFont = pBodyFont;
      TextColour = ColourNormal;
      SetTextPosn(b->x, b->y + 4);
      PrintCentred(GetMessageText(TXT_SAVING), b->x + b->w / 2);
      Display();
    }
    // WriteSlot is given only the slot number, so the typed name must be in SlotDescription before
    // the call.
    std::memcpy(SlotDescription, SlotNames[slot], sizeof SlotDescription);
    SlotDescription[sizeof SlotDescription - 1] = 0;
    if (WriteSlot(slot)) {
      // Only a successful write closes the screen. After a failure it stays open, and the rescan
      // replaces the typed name with what the headers hold.
      PullMode();
    } else {
      ShowSlotError();
      RescanSlots();
    }
  }
}

// Carries out a button's code. The result tells RunScreen whether to sound the tone and redraw: it
// is 0 only for the network button without a network, and 1 even where the code changed nothing.
int32_t Act(int32_t input) {
  const int32_t code = input & InCodeMask;
  // Input without the left press bit still acts on most buttons, but it steps the scroll speed
  // down instead of up and does nothing on a slot row.
  const bool left = (input & InLeftPress) != 0;
  switch (code) {
    case mcLoadGame:
      fDemo = 0;
      fNetworkGame = 0;
      PushMode(gmLoadGame);
      return 1;
    case mcSaveGame:
      if (InLocalSavedGame()) PushMode(gmSaveGame);
      return 1;
    case mcOptions: PushMode(gmChangeOpts); return 1;
    case mcChapterTwo: NewCampaign(ChapterFirstMission[1]); return 1;
    case mcCampaign: NewCampaign(CampaignStart()); return 1;
    case mcNetworkGame:
      if (!fNetworkAvailable) return 0;
      fNetworkGame = 1;
      fDemo = 0;
      PushMode(gmNetGame);
      return 1;
    case mcTitle: PushMode(gmShowTitle); return 1;
    case mcQuit:
      PlayTone3();
      if (AskYesNo(MsgLeaveMenu, TXT_QUIT_PROGRAM_ASK)) PullMode();
      return 1;
    case mcLeaveGame:
      // Unwinds until gmExitGame is on top, so that mode runs next; the modes above it are dropped
      // without running.
      if (AskYesNo(MsgLeaveGame, TXT_GIVE_UP_ASK))
        while (CurrMode != gmExitGame && ModeDepth > 0) PullMode();
      return 1;
    case mcRestart:
      if (!InLocalSavedGame()) return 1;
      if (AskYesNo(MsgLeaveGame, TXT_RESTART_ASK)) {
        while (CurrMode != gmEndGame && ModeDepth > 0) PullMode();
        // Takes off the old gmEndGame, then builds the sequence anew. The stack runs from the top,
        // so the pushes are in reverse: exit the game first, then end it, then load the mission
        // start.
        PullMode();
        PushMode(gmAutoLoad);
        PushMode(gmEndGame);
        PushMode(gmExitGame);
      }
      return 1;
    case mcBack:
    case mcContinue: PullMode(); return 1;
    case mcAutoScroll: fAutoScroll = !fAutoScroll; return 1;
    case mcUndesFlics: fUndesFlics = !fUndesFlics; return 1;
    case mcScrollSpeed:
      if (left)
        ScrollSpeed = ScrollSpeed >= 5 ? 1 : ScrollSpeed + 1;
      else
        ScrollSpeed = ScrollSpeed <= 1 ? 5 : ScrollSpeed - 1;
      return 1;
    case mcDisplayAnims: DisplayAnims = DisplayAnims >= 2 ? 0 : DisplayAnims + 1; return 1;
    case mcPauseWait: fPauseWait = !fPauseWait; return 1;
    default: break;
  }
  if (code >= mcSlotFirst && code < mcSlotFirst + 11) {
    if (left) SlotClick(code - mcSlotFirst);
    return 1;
  }
  return 1;
}

// Draws the buttons of the active lists. With first non-zero the bevels are drawn again too, which
// is needed after the background has been replaced.
void DrawButtons(int32_t first, int32_t textColour) {
  MousePointerObject* mp = MousePointer;
  for (BUTTON* b = FirstActiveButton(); b; b = NextButton(b)) {
    if (b->code == mcAttract) AttractCycle();
    if (b->flags & NotDrawnByRunner) continue;
    const bool over = mp && mp->hovered == b;
    // The bare code, without event bits, makes MenuButton draw the button instead of acting on it.
    MenuButton(b->code, over ? ColourHover : ColourNormal, first, textColour);
    AddUpdateRect(b->x, b->y, b->w, b->h);
  }
}

}  // namespace

// clang-format off
BUTTON MainMenuButtons[] = {
    Menu(mcCampaign, 34, 433), Menu(mcLoadGame, 34, 481), Menu(mcNetworkGame, 34, 529),
    Menu(mcOptions, 418, 433), Menu(mcTitle, 418, 481), Menu(mcQuit, 418, 529),
    Menu(mcSpacer, 418, 370, 0), Menu(mcAttract, 0, 0, 0),
    EndOfButtons(),
};
// Used by MainMenu when fCDFlics is 0; it adds the Chapter Two button and closes up the rows to
// make room.
BUTTON MainMenuChapterTwoButtons[] = {
    Menu(mcCampaign, 34, 422), Menu(mcChapterTwo, 34, 464), Menu(mcLoadGame, 34, 506),
    Menu(mcNetworkGame, 418, 422), Menu(mcOptions, 418, 464), Menu(mcTitle, 418, 506), Menu(mcQuit, 226, 548),
    Menu(mcSpacer, 226, 370, 0), Menu(mcAttract, 0, 0, 0),
    EndOfButtons(),
};
BUTTON OptionButtons[] = {
    Option(mcDisplayAnims, 140), Option(mcUndesFlics, 176), Option(mcAutoScroll, 212),
    Option(mcScrollSpeed, 248), Option(mcPauseWait, 284), VolumeFrame(), VolumeSlider(),
    Button(Ptr(), mcBack, 325, 428, 150, 23),
    EndOfButtons(),
};
BUTTON InGameOptionButtons[] = {
    Option(mcSaveGame, 104), Option(mcDisplayAnims, 140), Option(mcUndesFlics, 176), Option(mcAutoScroll, 212),
    Option(mcScrollSpeed, 248), Option(mcPauseWait, 284), VolumeFrame(), VolumeSlider(),
    Option(mcRestart, 392), Button(Ptr(), mcBack, 16, 464, 200, 23), Button(Ptr(), mcLeaveGame, 584, 464, 200, 23),
    EndOfButtons(),
};
// The continue button can be taken but is not drawn by the runner; the screen's own picture has to
// show it.
BUTTON CinematicButtons[] = {Hidden(mcContinue, 325, 552, 150, 23), EndOfButtons()};
BUTTON EndGameButtons[] = {Hidden(mcContinue, 325, 512, 150, 23), EndOfButtons()};
// The Save screen. Its last row has the dim code, so it shows the mission start without lighting
// up under the pointer.
BUTTON SlotButtons[] = {
    Button(Ptr(), mcSlotFirst + 0, 100, 70, 600, 30), Button(Ptr(), mcSlotFirst + 1, 100, 104, 600, 30),
    Button(Ptr(), mcSlotFirst + 2, 100, 138, 600, 30), Button(Ptr(), mcSlotFirst + 3, 100, 172, 600, 30),
    Button(Ptr(), mcSlotFirst + 4, 100, 206, 600, 30), Button(Ptr(), mcSlotFirst + 5, 100, 240, 600, 30),
    Button(Ptr(), mcSlotFirst + 6, 100, 274, 600, 30), Button(Ptr(), mcSlotFirst + 7, 100, 308, 600, 30),
    Button(Ptr(), mcSlotFirst + 8, 100, 342, 600, 30), Button(Ptr(), mcSlotFirst + 9, 100, 376, 600, 30),
    Button(Ptr(), mcSlotDim, 100, 410, 600, 30),
    Button(Ptr(), mcBack, 325, 470, 150, 23),
    EndOfButtons(),
};
// The Load screen: the mission start's row loads like the others.
BUTTON LoadSlotButtons[] = {
    Button(Ptr(), mcSlotFirst + 0, 100, 70, 600, 30), Button(Ptr(), mcSlotFirst + 1, 100, 104, 600, 30),
    Button(Ptr(), mcSlotFirst + 2, 100, 138, 600, 30), Button(Ptr(), mcSlotFirst + 3, 100, 172, 600, 30),
    Button(Ptr(), mcSlotFirst + 4, 100, 206, 600, 30), Button(Ptr(), mcSlotFirst + 5, 100, 240, 600, 30),
    Button(Ptr(), mcSlotFirst + 6, 100, 274, 600, 30), Button(Ptr(), mcSlotFirst + 7, 100, 308, 600, 30),
    Button(Ptr(), mcSlotFirst + 8, 100, 342, 600, 30), Button(Ptr(), mcSlotFirst + 9, 100, 376, 600, 30),
    Button(Ptr(), mcSlotFirst + AutoSaveSlot, 100, 410, 600, 30),
    Button(Ptr(), mcBack, 325, 470, 150, 23),
    EndOfButtons(),
};
// clang-format on

int32_t MenuButton(int32_t code, int32_t colour, int32_t first, int32_t textColour) {
  // Serves two purposes, told apart by the code. A code with event bits above InCodeMask is acted
  // on and gives Act's result; a bare code has its label drawn and gives 1. A code without a
  // button in the active lists gives 0, so input for another screen's button is ignored.
  BUTTON* b = FindMessage(code & InCodeMask);
  if (!b) return 0;
  if (code > InCodeMask) return Act(code);
  DrawLabel(b, colour, first, textColour);
  return 1;
}

namespace {
// The pictures of the screens running now, so that a program ended inside a
// screen leaves none behind.
uint8_t* ScreenPictures[4];

// A running screen's picture: freed when the screen ends, however it ends.
class HeldPicture {
 public:
  explicit HeldPicture(uint8_t* picture) : picture_(picture) {
    // Takes the first free entry and stops once slot_ is set. A null picture takes none, and with
    // all four in use the picture is still owned here, only not listed.
    for (int32_t i = 0; i < 4 && picture && slot_ < 0; i++)
      if (!ScreenPictures[i]) ScreenPictures[slot_ = i] = picture;
  }
  ~HeldPicture() { Free(); }
  HeldPicture(const HeldPicture&) = delete;
  HeldPicture& operator=(const HeldPicture&) = delete;
  uint8_t* get() const { return picture_; }
  void Free() {
    // A listed picture is freed only while its entry still points to it: FreeScreenPictures may
    // have freed it already and cleared the entry. A second call finds a null picture and no
    // entry, so the destructor may follow an explicit Free.
    if (slot_ < 0 ? picture_ != nullptr : ScreenPictures[slot_] == picture_) FreeFile(picture_);
    if (slot_ >= 0 && ScreenPictures[slot_] == picture_) ScreenPictures[slot_] = nullptr;
    picture_ = nullptr;
    slot_ = -1;
  }

 private:
  uint8_t* picture_;
  int32_t slot_ = -1;
};
}  // namespace

void FreeScreenPictures() {
  for (uint8_t*& p : ScreenPictures) {
    if (p) FreeFile(p);
    // The cleared entry is what tells a HeldPicture still alive that its picture is gone.
    p = nullptr;
  }
}

// Runs one screen until the mode changes. fn, if given, is called with 0 before the loop, 1 on
// each frame and -1 at the end. Each outer pass redraws what is needed; the inner loop runs frames
// until a click, a change of the button under the pointer or the exit test calls for another pass.
void RunScreen(BUTTON* list, const char* folder, const char* name, int32_t textColour, ScreenFunction fn) {
  HeldPicture held(name ? LoadFlicChecked(folder, name) : nullptr);
  uint8_t* const picture = held.get();
  ClearButtonLists();
  InitButtonList(list);
  if (MousePointerObject* mp = MousePointer) {
    // The hovered button belonged to the lists just cleared, so it must not be compared or drawn
    // as hovered here.
    mp->hovered = nullptr;
    mp->hoveredCode = 0;
  }
  CloseSpoolFlic();
  if (fn) fn(0);
  // While the screen function's flic plays, the full redraw waits; it is asked for below when the
  // flic ends.
  bool fullRedraw = !(fn && FlicPlaying());
  // A change still set from before would end the screen on its first pass.
  ModeChanged = 0;
  ScreenStartTime = InternalClock;
  // Gives the Restore calls a background even on a screen without a picture.
  SaveRect(0, 0, ScreenWidth, ScreenHeight);
  for (;;) {
    if (ModeChanged) {
      // Cleared for the closing call and set again before returning, so the change is still on
      // record when the screen has ended.
      ModeChanged = 0;
      if (fn) fn(-1);
      RemoveButtonList(list);
      HighlightedButton = nullptr;
      held.Free();
      ModeChanged = 1;
      return;
    }
    ResetIdleTimer();
    int32_t first = 0;
    if (fullRedraw) {
      fullRedraw = false;
      if (picture) {
        StartFlic(picture, 0, 0, 0, -1, nullptr);
        // Saved before the slider, title and labels are drawn, so restoring under any of them
        // brings back the bare picture.
        SaveRect(0, 0, ScreenWidth, ScreenHeight);
      }
      if (BUTTON* s = FindMessage(mcMusicVolume)) DrawVolumeSlider(s, -MusicVolume);
      CurrFont = pBodyFont;
      TextColour = ColourNormal;
      if (CurrMode == gmLoadGame || CurrMode == gmSaveGame) {
        SetTextPosn(0, 31);
        PrintCentred(GetMessageText(CurrMode == gmLoadGame ? TXT_LOAD_TITLE : TXT_SAVE_TITLE), ScreenWidth / 2);
      }
      AddUpdateRect(0, 0, ScreenWidth, ScreenHeight);
      // The new background has wiped the bevels, so this pass draws them with the labels.
      first = 1;
    }
    if (CurrMode == gmMainMenu) Random(0xFFFF);
    if (!(fn && FlicPlaying())) DrawButtons(first, textColour);
    MousePointerObject* mp = MousePointer;
    BUTTON* hovered = mp ? mp->hovered : nullptr;
    while (!ModeChanged) {
      const int32_t input = ProcessGameEvent(CheckMouse(ReadKeyWithHotkeys(0)));
      // Null on screens without a slider. When the slider is held but the pointer is off it, its
      // own value is passed again, negated, so the knob stays where it is.
      BUTTON* const slider = FindMessage(mcMusicVolume);
      const bool onSlider = slider && (slider->flags & BF_SLIDER) && mp && mp->hovered == slider;
      // A press or click on the track puts the knob at the pointer, however
      // quick the click; while held, the knob follows the pointer.
      if (onSlider && (input == LeftPressCode(mcMusicVolume) || input == LeftClickCode(mcMusicVolume) || slider->held))
        TakeVolumeFrom(slider, mp->offsetX);
      else if (slider && (slider->flags & BF_SLIDER) && slider->held)
        TakeVolumeFrom(slider, -slider->value);
      // The redraw shows the new setting in the label. If the action changed the mode, the break
      // leads to the test at the top of the outer loop, which ends the screen.
      if (input > InNoButton && !(input & 0x4000000) && MenuButton(input, ColourHover, 0, textColour)) {
        PlayTone3();
        fullRedraw = true;
        break;
      }
      const bool wasPlaying = FlicPlaying();
      if (fn) {
        fn(1);
        DrawButtons(1, textColour);
        // True for the one frame in which the flic ends, which starts the full redraw held back
        // until then.
        if (wasPlaying && !FlicPlaying()) {
          fullRedraw = true;
        }
      }
      if (ModeTable[CurrMode].CurrFunction == 10)
        RestoreScreenRects();
      else
        SyncStep(0);
      Display();
      // Leaves only the inner loop; the screen itself ends when ModeChanged is found set.
      if (fullRedraw || ModalLoopShouldExit(nullptr, 60)) break;
      // Another pass recolours the button left and the one entered. No full redraw is asked for,
      // so the bevels stay as they are.
      if ((mp ? mp->hovered : nullptr) != hovered) break;
    }
  }
}

// Edits the name in place with '_' as the last character. Gives 1 on Enter, with the cursor
// removed, and 0 on Esc, with it still there, so the caller must reload the names. A missing
// button only means that nothing is drawn.
int32_t EditSlotName(int32_t slot) {
  BUTTON* b = FindMessage(mcSlotFirst + slot);
  char* text = SlotNames[slot];
  // The name made up for an empty slot: the first letter typed replaces it.
  bool offered = !SlotHeader[slot].used || !text[0];
  // Slots count from 0 but are shown from 1: slot 0 is offered the number 1.
  if (offered) std::snprintf(text, SlotNameBytes, "%s%d", GetMessageText(TXT_SLOT_NAME), int(slot + 1));
  size_t n = std::strlen(text);
  // Leaves room for the cursor and terminator: at the limit of 30 they go to bytes 30 and 31, the
  // last of the 32.
  if (n > SlotNameBytes - 2) n = SlotNameBytes - 2;
  text[n] = '_';
  text[n + 1] = 0;
  // Keys pressed before the edit began must not end up in the name.
  FlushKeys();
  for (;;) {
    if (b) {
      DrawButtonBox(b->x, b->y, b->w, b->h, ColourEdit);
      CurrFont = pBodyFont;
      TextColour = ColourNormal;
      SetTextPosn(b->x + 8, b->y + 4);
      PrintString(text);
    }
    const int32_t key = GetKey();
    size_t len = std::strlen(text);  // the cursor is last
    const bool typed = key >= 32 && (key < 123 || fDoubleByteText) && key < 256;
    if (offered && typed) {
      text[0] = '_';
      text[1] = 0;
      len = 1;
    }
    // Backspace also ends the offer, so the made-up name can be shortened and kept instead of
    // being replaced.
    if (typed || key == keyBackspace || key == keyDelete) offered = false;
    if (key == keyBackspace || key == keyDelete) {
      // The length includes the cursor, so 1 is an empty name with nothing to delete. "AB_" has
      // length 3 and becomes "A_".
      if (len >= 2) {
        text[len - 2] = '_';
        text[len - 1] = 0;
      }
    } else if (typed) {
      CurrFont = pBodyFont;
      // The length counts the cursor too, so typing stops at 29 letters. TextX is where the
      // PrintString above ended, so the pixel limit includes the 8-pixel margin and the cursor.
      const bool full = len >= SlotNameChars || len + 1 >= SlotNameBytes ||
                        (b && TextX - b->x >= SlotNamePixels);
      if (full) {
        PlayTone3();
      } else {
        // The letter takes the cursor's place, and the cursor and terminator move one along.
        text[len - 1] = char(key);
        text[len] = '_';
        text[len + 1] = 0;
      }
    }
    Display();  // pumps the next key into the pending key
    FlushMouseButtons();  // clicks do nothing here
    if (key == keyEsc) return 0;
    if (key == keyEnter) {
      len = std::strlen(text);
      text[len - 1] = 0;
      // Only the cursor was there, so the name would be blank; a standard text stands in for it.
      if (!text[0]) std::snprintf(text, SlotNameBytes, "%s", GetMessageText(TXT_SLOT_UNNAMED));
      return 1;
    }
  }
}

void MainMenu() {
  LoadSoundFile(SfxDir, "TITLE.WAV", 1, 1);
  // No picture name is given, so TitleScreenFn supplies the background. RunScreen returns only
  // when the mode changes, so the sound file stays loaded for the whole screen.
  RunScreen(fCDFlics ? MainMenuButtons : MainMenuChapterTwoButtons, GfxDir, nullptr, 0, TitleScreenFn);
  FreeSoundFile();
}

void ChangeOpts() {
  MusicTrackNo = 0;
  PlayMusicTrack(0, 1);
  RunScreen(OptionButtons, GfxDir, "BGSYSTMN.", 0, nullptr);
  FreeMusicTrack();
}

void ToInGameOpts() {
  // Only a game with fewer than two nodes is halted; with more, it carries on behind the options.
  if (NumNodes < 2) fGameHalted = 1;
  ClearFadeFlag();
  // Pushed first so that it lies under the options screen and runs when that is pulled, to put the
  // game screen back.
  PushMode(gmFromInGameOpts);
  PushMode(gmInGameOpts);
}

void InGameOpts() { RunScreen(InGameOptionButtons, GfxDir, "BGGAMEMN.", 0, nullptr); }

void FromInGameOpts() {
  SetupGameButtons();
  FillPixelRegn(652, 454, 140, 140, 0);
  // Takes this mode itself off the stack, so the repair below runs once and the game's mode
  // follows.
  PullMode();
  SetVPmode(0, 0, nullptr, 0, 0);
  ExitPanel();
  FillPixelRegn(PanelX, PanelY, PanelW, PanelH, 0);
  if (MapPalette && WorkPalette) {
    // The options picture may have changed the working palette. The map's colours are copied back
    // before the colour tables are made again.
    std::memcpy(WorkPalette, MapPalette, PaletteBytes);
    MakeMapColourTables();
  }
  if (MousePointer) MouseSetShape(MousePointer, PointerShapeOf(spr::PointerSprite));
  fGameHalted = 0;
  // The map has to be drawn from scratch, since the options screen covered it.
  fBrazierMapRebuild = 1;
  fRedrawScreen = 1;
}

void LoadGame() {
  RescanSlots();
  RunScreen(LoadSlotButtons, GfxDir, "BGLOAD.", 0, nullptr);
}
void SaveGame() {
  RescanSlots();
  // Must follow RescanSlots: the scan has to keep its copy of the mission start's header before
  // this one replaces it with the running game's.
  MakeSlotHeader(AutoSaveSlot);
  RunScreen(SlotButtons, GfxDir, "BGLOAD.", 0, nullptr);
}
