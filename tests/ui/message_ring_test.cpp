// The message log and its pop-ups: the ring at its limit, the delays, the
// answers, the layout, and a pop-up raised inside a game step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "game/housekeeping.h"
#include "media/screen_fixture.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "media/spool.h"
#include "media/sound_ids.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "platform/window_proc.h"
#include "host/events.h"
#include "sim/scheduler.h"
#include "ui/text_layout.h"
#include "ui/frame_pacing.h"
#include "ui/screen_furniture.h"
#include "ui/buttons.h"
#include "ui/game_messages.h"
#include "ui/input_codes.h"
#include "ui/mouse_pointer.h"
#include "ui/input.h"
#include "ui/keys.h"
#include "ui/text_ids.h"

namespace {

// The keys the player presses, one at each frame wait after the first `after` waits.
std::vector<int32_t> Keys;
int32_t WaitsBeforeKey;
int32_t Waits;
void TickAndPress() {
  InternalClock++;
  Waits++;
  if (Waits > WaitsBeforeKey && !Keys.empty() && !PendingKey) {
    PendingKey = Keys.front();
    Keys.erase(Keys.begin());
  }
}

class Messages : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FreshGame();
    NewRegionLists();  // the world's set-up emptied the arena
    savedHook = FrameWaitHook;
    FrameWaitHook = TickAndPress;
    Keys.clear();
    WaitsBeforeKey = 0;
    Waits = 0;
    PendingKey = 0;
    InternalClock = 0;
    LastSwap = 0;
    fGameActive = 0;
    fGamePaused = 0;
    fGameHalted = 0;
    fIgnoreHelpMess = 0;
    fPauseWait = 0;
    savedRing = MessageRing;
    MessageRing = ring;
    ResetMessageRing(1);
  }
  void TearDown() override {
    FrameWaitHook = savedHook;
    fGameActive = 0;
    PendingKey = 0;
    MessageRing = savedRing;
    ScreenTest::TearDown();
  }
  // Runs screen passes until a box shows (the queued Esc closes it); the passes it took.
  int32_t PassesUntilShown(int32_t limit = 200) {
    for (int32_t pass = 1; pass <= limit; pass++) {
      const int32_t read = MsgRead;
      Keys = {keyEsc};
      PopUpMessage(0);
      if (MsgRead != read) return pass;
    }
    return -1;
  }
  void (*savedHook)();
  GameMsg ring[MessageRingCount]{};
  GameMsg* savedRing;
};

TEST_F(Messages, DelaysOnlyBringThePopUpForward) {
  AddMessage(0, 0, MyTeam, 0, 0, TXT_TAX_DUE, -1, 0, 50);
  AddMessage(0, 0, MyTeam, 0, 0, TXT_BANKRUPT_WARNING, -1, 0, 20);
  AddMessage(0, 0, MyTeam, 0, 0, TXT_CADET_LEVEL_UP, -1, 0, 80);
  EXPECT_EQ(PopUpDelay, 20);
  EXPECT_EQ(PassesUntilShown(), 20);
  EXPECT_EQ(MsgRead, 1);
  EXPECT_EQ(PassesUntilShown(), 1);
  EXPECT_EQ(PassesUntilShown(), 1);
  EXPECT_EQ(MsgRead, 3);
  EXPECT_EQ(PopUpDelay, -1);  // nothing more is due
  EXPECT_EQ(PassesUntilShown(5), -1);
}

TEST_F(Messages, TheRingDropsItsOldestWhenFull) {
  // The text numbers here only tell the records apart.
  for (int32_t i = 0; i < MessageLogCount - 1; i++) AddMessage(0, 0, MyTeam, 0, 0, 100 + i, -1, 0, 5);
  EXPECT_EQ(MsgWrite, MessageLogCount - 1);
  EXPECT_EQ(MsgOldest, 0);
  EXPECT_EQ(MsgRead, 0);
  // The 64th message fills the last free record: the oldest, unshown, goes.
  AddMessage(0, 0, MyTeam, 0, 0, 500, -1, 0, 5);
  EXPECT_EQ(MsgWrite, 0);
  EXPECT_EQ(MsgOldest, 1);
  EXPECT_EQ(MsgRead, 1);
  EXPECT_EQ(MessageRing[MsgRead].text, 101);
  // The 65th: again.
  AddMessage(0, 0, MyTeam, 0, 0, 501, -1, 0, 5);
  EXPECT_EQ(MsgOldest, 2);
  EXPECT_EQ(MsgRead, 2);
  EXPECT_EQ(MessageRing[MessageLogCount - 1].text, 500);
  EXPECT_EQ(MessageRing[0].text, 501);
  // A read position that is not the oldest stays.
  MsgRead = 10;
  AddMessage(0, 0, MyTeam, 0, 0, 502, -1, 0, 5);
  EXPECT_EQ(MsgOldest, 3);
  EXPECT_EQ(MsgRead, 10);
}

TEST_F(Messages, OnlyThisPlayersMessagesArePosted) {
  MyTeam = 2;
  GameMsg* other = AddMessage(0, 1, 3, 0, 0, TXT_TAX_DUE, SND_INFO, 0, 10);
  EXPECT_EQ(other, &MessageRing[MessageImmediate]);
  EXPECT_EQ(MsgWrite, 0);
  EXPECT_EQ(PopUpDelay, -1);
  GameMsg* all = AddMessage(0x400, 1, 0, 4, 5, TXT_TALK_MESSAGE, SND_INFO, 0, 0);
  EXPECT_EQ(all, &MessageRing[0]);
  EXPECT_EQ(all->sender, 1);
  EXPECT_EQ(all->x, 4);
  EXPECT_EQ(all->sound, SND_INFO);
  EXPECT_EQ(MsgWrite, 1);
  ResetMessageRing(0);  // the next chapter: nothing left to show, the log kept
  EXPECT_EQ(MsgRead, MsgWrite);
  EXPECT_EQ(MessageRing[0].text, TXT_TALK_MESSAGE);
  EXPECT_EQ(PopUpDelay, -1);
}

TEST_F(Messages, HelpMessagesAreSkippedWhenTurnedOff) {
  fIgnoreHelpMess = 1;
  AddMessage(0x200, 0, MyTeam, 0, 0, TXT_FIRST_BUILD_ADVICE, -1, 0, 0);
  AddMessage(0, 0, MyTeam, 0, 0, TXT_FIRST_BUILD_DONE, -1, 0, 0);
  Keys = {keyEsc};
  EXPECT_EQ(PopUpMessage(0), 0);
  EXPECT_EQ(MsgRead, 1);
  EXPECT_EQ(Waits, 0);  // no box was shown
  EXPECT_EQ(PassesUntilShown(), 1);
  // A paused or halted game shows nothing.
  AddMessage(0, 0, MyTeam, 0, 0, TXT_FIRST_BUILD_DONE, -1, 0, 0);
  fGamePaused = 1;
  EXPECT_EQ(PassesUntilShown(3), -1);
  fGamePaused = 0;
  fGameHalted = 1;
  EXPECT_EQ(PassesUntilShown(3), -1);
}

TEST_F(Messages, AnswersByKeyAndTheTimeOut) {
  const struct {
    int32_t key, answer;
  } keys[] = {{13, 1}, {'Y', 1}, {'y', 1}, {keyEsc, 0}, {' ', 0}, {'N', 0}, {'n', 0}};
  for (const auto& k : keys) {
    Keys = {'x', k.key};  // another key first: ignored
    EXPECT_EQ(ShowMessageNow(1, 0, MyTeam, 0, 0, TXT_QUIT_PROGRAM_ASK, -1, 0, 0), k.answer) << k.key;
    EXPECT_EQ(GameWindowMode, 1);  // put back
  }
  // A box that needs no answer closes itself after 1500 ticks.
  Keys.clear();
  InternalClock = 0;
  LastSwap = 0;
  EXPECT_EQ(ShowMessageNow(0, 0, MyTeam, 0, 0, TXT_TAX_DUE, -1, 0, 0), 0);
  EXPECT_GT(InternalClock, 1500);
  EXPECT_LT(InternalClock, 1520);
  // The sound of a message plays once: shown again from the log, it is silent.
  MessageRing[MessageImmediate].sound = SND_INFO;
  Keys = {keyEsc};
  PopUpMessage(1);
  EXPECT_EQ(MessageRing[MessageImmediate].sound, -1);
}

TEST_F(Messages, LayoutFitsTheTextAndMovesUpAboveTheBottom) {
  GameMsg m{};
  m.text = -1;
  std::snprintf(ErrorMsg, sizeof ErrorMsg, "%s", "one\x10two\x10three");
  // Plain kind: 344 wide, centred, top 208 + 32; three lines of 10 pixels.
  PopUpLayout l = LayOutPopUp(m, 0, 0, 10);
  EXPECT_EQ(l.w, 344);
  EXPECT_EQ(l.x, (800 - 344) / 2);
  EXPECT_EQ(l.h, 16 + 3 + 30 + 16 + 3 + 44);
  // The frame's bottom (240 - 10 + 112 + 20 = 362) is above 448: no move.
  EXPECT_EQ(l.y, 240);
  EXPECT_EQ(l.textX, l.x + 19);
  EXPECT_EQ(l.textRight, l.x + 344 - 19);
  // The box keeps its text while the screen under it formats others (the
  // view panel's name, drawn when the box darkens the map).
  FormatText("Worker", 100, 0, 1);
  EXPECT_EQ(std::string(l.text), "one\x10two\x10three");
  // A tall text moves the box up in steps of 16 while its top stays at 32 or below it.
  std::string tall;
  for (int32_t i = 0; i < 20; i++) tall += "line\x10";
  std::snprintf(ErrorMsg, sizeof ErrorMsg, "%s", tall.c_str());
  l = LayOutPopUp(m, 0, 0, 10);
  EXPECT_EQ(l.h, 16 + 3 + 200 + 10 + 16 + 3 + 44);
  EXPECT_EQ((240 - l.y) % 16, 0);
  EXPECT_GE(l.frameY, 32);
  EXPECT_TRUE(l.frameY + l.frameH <= 448 || l.frameY - 16 < 32);
  // Kind 4 is at least 160 high; a picture widens the text's indent.
  m.kind = 4;
  std::snprintf(ErrorMsg, sizeof ErrorMsg, "%s", "short");
  l = LayOutPopUp(m, 40, 30, 10);
  EXPECT_EQ(l.h, 160);
  EXPECT_EQ(l.textX, l.x + 40 + 19);
  EXPECT_EQ(l.textY, l.y + 19);
  // A picture taller than the text makes the box taller and moves the text down.
  m.kind = 0;
  l = LayOutPopUp(m, 40, 100, 10);
  EXPECT_EQ(l.h, 144);
  EXPECT_EQ(l.textY, l.y + 19 + (144 - 92) / 2);
  // Kind 10 is centred vertically in the view.
  m.kind = 10;
  l = LayOutPopUp(m, 0, 0, 10);
  EXPECT_EQ(l.y, (416 - l.h) / 2 + 32);
}

// An object's program that raises a pop-up: it runs inside the game step.
int32_t PopUpInside(OPPN*) {
  static int32_t calls;
  calls++;
  WaitsBeforeKey = Waits + 30;  // the box stays up for 30 frames
  Keys = {13};
  EXPECT_EQ(ShowMessageNow(1, 0, MyTeam, 0, 0, TXT_QUIT_PROGRAM_ASK, -1, 0, 0), 1);
  return 0;
}

TEST_F(Messages, APopUpInsideAGameStepDoesNotStartAnother) {
  PrgOverride popUp(PrgId::Object_prg, PopUpInside);
  OPPN* p = AllocOppn();
  InsertOppn(OppnList, p, 10, 10);
  p->main_prg = PrgId::Object_prg;
  fGameActive = 1;
  AllowedSyncCount = 3;
  // The boxes' frames take clock ticks, so the steps may take more than one call.
  for (int i = 0; i < 3 && SyncCount < 3; i++) SyncStep(1);
  // Three steps, one pop-up each; the 30 frames of each box ran no step of their own.
  EXPECT_EQ(SyncCount, 3);
  EXPECT_EQ(LoopCounter, 3);
  EXPECT_GE(Waits, 90);
  EXPECT_EQ(fInGameStep, 0);
}

TEST_F(Messages, APopUpOutsideTheStepKeepsTheGameGoing) {
  fGameActive = 1;
  AllowedSyncCount = 4;
  WaitsBeforeKey = 20;
  Keys = {13};
  EXPECT_EQ(ShowMessageNow(1, 0, MyTeam, 0, 0, TXT_QUIT_PROGRAM_ASK, -1, 0, 0), 1);
  EXPECT_EQ(SyncCount, 4);  // the steps the markers allowed ran while the box was up
}

// Game logic that changes the mode while a box is up (the mission is won,
// the player's game ends) marks the change as saved; the box closes and the
// change stays for the screen below. Without the mark, the box puts back the
// mode-change flag as it found it.
int32_t ChangeAtWait;
void ChangeModeDuringTheBox() {
  InternalClock++;
  ++Waits;
  if (Waits > ChangeAtWait + 3 && !PendingKey) PendingKey = keyEsc;  // the player closes it
  if (Waits != ChangeAtWait) return;
  PushMode(gmLevelComplete);
  SavedModeChanged = 1;
}

TEST_F(Messages, AModeChangeMadeWhileTheBoxIsUpOutlivesTheBox) {
  struct Case {
    const char* name;
    int32_t changeAt;  // frame wait at which game logic changes the mode; 0 never
    int32_t before;    // the mode-change flag as the box opens
    int32_t after;
  };
  const Case cases[] = {
      {"changed while up", 15, 0, 1},
      {"nothing changed", 0, 0, 0},
      {"changed before the box", 0, 1, 1},
  };
  const int32_t hints = fIgnoreHints;
  fIgnoreHints = 1;  // no tutorial hint box over the box
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModeDepth = 0;
    CurrMode = gmScrollMap;
    ChangeAtWait = c.changeAt;
    Waits = 0;
    FrameWaitHook = ChangeModeDuringTheBox;
    SavedModeChanged = 0;
    PendingKey = 0;
    ModeChanged = c.before;
    ShowMessageNow(1, 0, MyTeam, 0, 0, TXT_QUIT_PROGRAM_ASK, -1, 0, 0);
    EXPECT_EQ(ModeChanged, c.after);
    EXPECT_EQ(CurrMode, c.changeAt ? gmLevelComplete : gmScrollMap);
  }
  ModeChanged = 0;
  fIgnoreHints = hints;
  FrameWaitHook = TickAndPress;
}

// During a box: what the chain holds, and a click on a button of it.
struct BoxSeen {
  bool okShown = false, goThereShown = false, closeShown = false;
  int32_t okX = 0, okY = 0, okW = 0;
} Seen;
int32_t ClickCode;
void LookAndClick() {
  InternalClock++;
  Waits++;
  if (Waits != 10) return;
  BUTTON* ok = FindMessage(PopUpOk);
  BUTTON* go = FindMessage(PopUpGoThere);
  BUTTON* close = FindMessage(PopUpClose);
  Seen.okShown = ok && ok->visible;
  Seen.goThereShown = go && go->visible;
  Seen.closeShown = close && close->visible;
  if (ok) Seen.okX = ok->x, Seen.okY = ok->y, Seen.okW = ok->w;
  BUTTON* target = FindMessage(ClickCode);
  if (!target) return;
  const int32_t x = target->x + 5, y = target->y + 5;
  WindowProc(WindowMessage{MsgKind::MouseMove, VKey::Other, 0, x, y});
  WindowProc(WindowMessage{MsgKind::ButtonDown, VKey::Other, 0, x, y});
  WindowProc(WindowMessage{MsgKind::ButtonUp, VKey::Other, 0, x, y});
}

// During a box of each kind: the pop-up bank, the OK button's face and the
// animation being spooled.
struct ArtSeen {
  int32_t bankSprites = -1;
  uint32_t okFace = 0;
  std::string spooling;
} Art;
void LookAtTheArt() {
  InternalClock++;
  Waits++;
  Art.bankSprites = std::max(Art.bankSprites, int32_t(SpriteBanks[spr::BankPopUp].nSprites));
  if (BUTTON* ok = FindMessage(PopUpOk)) Art.okFace = ok->face;
  if (SpoolFile || SpoolMember) Art.spooling = SpoolName;
  if (Waits == 600) PendingKey = keyEsc;  // after the box has been revealed
}

TEST_F(Messages, ArtKindsFillTheBoxWithTheirTileFaceTheirButtonsAndFreeTheBank) {
  MousePointer = MousePointerInit();
  FrameWaitHook = LookAtTheArt;
  constexpr int32_t Extort = 0;  // a kind-3 box's picture is the act's row + 1
  const struct {
    uint32_t kind;
    bool art;
    const char* film;  // the animation it plays, "" none
  } cases[] = {
      {0, false, ""}, {1, false, ""}, {3, true, "UA_BADBOYA."}, {5, true, ""}, {6, true, ""},
      {9, true, ""},  {13, true, ""}, {14, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Waits = 0;
    Art = {};
    ShowMessageNow(c.kind, 0, MyTeam, 0, 0, TXT_QUIT_PROGRAM_ASK, -1, c.kind == 3 ? Extort + 1 : 0, nullptr);
    EXPECT_EQ(Art.bankSprites > 4, c.art);
    EXPECT_EQ(Art.okFace, c.art ? uint32_t(spr::Id(spr::BankPopUp, 0)) : uint32_t(spr::Id(spr::BankButtons, 4)));
    EXPECT_EQ(Art.spooling, c.film);
    EXPECT_EQ(SpriteBanks[spr::BankPopUp].nSprites, 0u);  // freed when the box closed
    EXPECT_FALSE(SpoolFile || SpoolMember);                // nothing was playing before it
  }
  MousePointerDelete(MousePointer);
  MousePointer = nullptr;
}

TEST_F(Messages, TheBoxShowsItsButtonsAndPutsTheScreensBack) {
  MousePointer = MousePointerInit();
  MouseShow(MousePointer);
  BUTTON screen[] = {Button(1, 999, 0, 0, 800, 600), EndOfButtons()};
  AddButtonList(screen);
  FrameWaitHook = LookAndClick;
  const struct {
    int32_t x;
    BUTTON* list;
    int32_t click, answer;
    bool goThere, close;
  } cases[] = {
      {0, nullptr, PopUpOk, 1, false, false},
      {5, nullptr, PopUpOk, 1, true, false},
      {0, YesNoButtons, PopUpClose, 0, false, true},
      {0, YesNoButtons, PopUpOk, 1, false, true},
  };
  for (const auto& c : cases) {
    Waits = 0;
    Seen = {};
    ClickCode = c.click;
    EXPECT_EQ(ShowMessageNow(1, 0, MyTeam, c.x, 3, TXT_QUIT_PROGRAM_ASK, -1, 0, c.list), c.answer) << c.click;
    EXPECT_TRUE(Seen.okShown);
    EXPECT_EQ(Seen.goThereShown, c.goThere);
    EXPECT_EQ(Seen.closeShown, c.close);
    EXPECT_EQ(Seen.okW, 40);
    EXPECT_GT(Seen.okX, (800 - 344) / 2);
    EXPECT_EQ(MousePointer.load()->buttons, screen);  // the screen's chain is back
  }
  ClearButtonLists();
  MousePointerDelete(MousePointer);
  MousePointer = nullptr;
}

}  // namespace
