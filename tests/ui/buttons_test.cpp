// Buttons and the mouse poll: input codes over press, move and release
// sequences, radio groups across lists, the busy pointer, the queued code,
// anchors, sliders, and SDL mouse events read headless.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/events.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "platform/file_thread.h"
#include "platform/window_proc.h"
#include "ui/buttons.h"
#include "ui/panel_layout.h"
#include "ui/input_codes.h"
#include "ui/mouse_pointer.h"
#include "ui/ui_state.h"

namespace {

// The ids run on from Plain in the order of the fixture's list, so an id minus Plain is an index
// into list_: StaysOn - Plain is 2, the third button. An id out of order would break the checks
// that look buttons up that way.
constexpr int32_t Plain = 600, Toggle = 601, StaysOn = 602;

// The mouse state, the pointer and the chain of button lists are globals, so SetUp gives a test
// the same starting values and one active list of its own. Input goes in as window messages or SDL
// events, and codes come out of CheckMouse, one a poll.
class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    MouseX = MouseY = 300;
    MouseButtons = 0;
    // A count left by an earlier test would come out as a press in the first poll.
    for (int b = 0; b < 2; b++) ButtonPressCount[b] = ButtonReleaseCount[b] = 0;
    MousePointer = MousePointerInit();
    ASSERT_EQ(MousePointerStatus(MousePointer), -1);
    MouseShow(MousePointer);
    LeftPressedBtn = nullptr;
    fLeftHeld = 0;
    QueuedCode = 0;
    GameWindowMode = 0;
    fGamePaused = 0;
    AddButtonList(list_);
  }
  void TearDown() override {
    // The chain points into list_, which dies with the fixture, so it is emptied before the next
    // test adds its own.
    ClearButtonLists();
    MousePointerDelete(MousePointer);
    MousePointer = nullptr;
    fGamePaused = 0;
    QueuedCode = 0;
  }
  // For button messages value is the mouse button, 0 left and 1 right. The script sends releases
  // with x and y at 0 and still expects the click on the button, so the last move or press decides
  // where the pointer is.
  static void Send(MsgKind kind, int32_t value = 0, int32_t x = 0, int32_t y = 0) {
    WindowProc(WindowMessage{kind, VKey::Other, value, x, y});
  }
  // The buttons are 20 wide and start at x 10, 40 and 70, so the script's points 15, 45 and 75 hit
  // one each and 100,100 hits none.
  BUTTON list_[4] = {Button(-1, Plain, 10, 10, 20, 20), Button(-1, Toggle, 40, 10, 20, 20, 0, 0, 0, BF_TOGGLE),
                     Button(-1, StaysOn, 70, 10, 20, 20, 0, 0, 0, BF_STAYSON | BF_TOGGLE), EndOfButtons()};
};

// A script of mouse actions, each followed by the input codes of the polls that
// come after it: "m x y" moves, "L"/"l" left down/up, "R"/"r" right down/up.
struct Step {
  std::string action;
  // Empty means no poll, so the message waits for a later step: the left press left unread before
  // the "R" step comes out there, ahead of the right one.
  std::vector<int32_t> polls;
};

// The steps share one running state, so their order counts: whether a release on Toggle gives the
// click or the off code depends on the clicks before it.
TEST_F(Buttons, InputCodesOverPressMoveAndReleaseSequences) {
  const int32_t clickPlain = LeftClickCode(Plain);
  const std::vector<Step> script = {
      {"m 15 15", {0}},
      {"L", {LeftPressCode(Plain), 0}},            // the press at once, then nothing while held
      {"l", {clickPlain, 0}},                      // released over it: the click
      {"L", {LeftPressCode(Plain)}},
      {"m 100 100", {clickPlain, 0}},              // the pointer left it: the click at once
      {"l", {0}},                                  // the release has nothing left to fire
      {"m 45 15", {}},
      {"L", {LeftPressCode(Toggle)}},
      {"l", {LeftClickCode(Toggle)}},              // toggled on
      {"L", {LeftPressCode(Toggle)}},
      {"l", {LeftOffCode(Toggle)}},                // toggled off
      {"m 75 15", {}},
      {"L", {LeftPressCode(StaysOn)}},
      {"l", {LeftClickCode(StaysOn)}},
      {"L", {LeftPressCode(StaysOn)}},
      {"l", {InLeftPress}},                        // already on: the bare press bit
      {"R", {RightPressCode(StaysOn), 0}},         // a right press fires at once
      {"r", {0}},
      {"m 200 200", {}},
      {"R", {RightPressCode(InNoButton)}},
      {"r", {}},
      {"L", {LeftPressCode(InNoButton)}},
      {"l", {0}},
      {"m 15 15", {}},
      {"L", {}},
      {"R", {LeftPressCode(Plain), RightPressCode(Plain), 0}},  // one press a poll, left first
      {"l", {clickPlain}},
      {"r", {0}},
  };
  for (size_t i = 0; i < script.size(); i++) {
    const Step& s = script[i];
    int x = 0, y = 0;
    switch (s.action[0]) {
      case 'm':
        std::sscanf(s.action.c_str(), "m %d %d", &x, &y);
        Send(MsgKind::MouseMove, 0, x, y);
        break;
      case 'L': Send(MsgKind::ButtonDown, 0, MouseX, MouseY); break;
      case 'l': Send(MsgKind::ButtonUp, 0); break;
      case 'R': Send(MsgKind::ButtonDown, 1, MouseX, MouseY); break;
      case 'r': Send(MsgKind::ButtonUp, 1); break;
    }
    // The argument 0 means no key. Polls in a row with no message between them show that a code
    // comes once and is not repeated while the button is held.
    for (size_t k = 0; k < s.polls.size(); k++)
      EXPECT_EQ(CheckMouse(0), s.polls[k]) << "step " << i << " (" << s.action << ") poll " << k;
  }
  EXPECT_EQ(list_[StaysOn - Plain].on, 1);
  EXPECT_EQ(list_[Toggle - Plain].on, 0);
}

TEST_F(Buttons, AKeyPassesAndLeavesThePressForTheNextPoll) {
  Send(MsgKind::MouseMove, 0, 15, 15);
  Send(MsgKind::ButtonDown, 0, 15, 15);
  EXPECT_EQ(CheckMouse('x'), 'x');
  EXPECT_EQ(CheckMouse(0), LeftPressCode(Plain));
}

TEST_F(Buttons, ARemovedButtonIsDroppedWithoutFiring) {
  Send(MsgKind::MouseMove, 0, 15, 15);
  Send(MsgKind::ButtonDown, 0, 15, 15);
  EXPECT_EQ(CheckMouse(0), LeftPressCode(Plain));
  // The button is still held when its list goes. LeftPressedBtn must not keep pointing at a button
  // outside the chain, so the checks want it null, held cleared and no code.
  RemoveButtonList(list_);
  MouseUpdate(MousePointer);
  EXPECT_EQ(CheckMouse(0), 0);
  EXPECT_EQ(LeftPressedBtn, nullptr);
  EXPECT_EQ(list_[0].held, 0);
}

TEST_F(Buttons, QueuedCodeWaitsWhileAPopUpShows) {
  QueuedCode = LeftPressCode(546);
  // While this is not 0 the poll gives 0 but keeps the queued code; once it is 0 again the code
  // comes out a single time.
  GameWindowMode = 2;
  EXPECT_EQ(CheckMouse(0), 0);
  GameWindowMode = 0;
  EXPECT_EQ(CheckMouse(0), LeftPressCode(546));
  EXPECT_EQ(CheckMouse(0), 0);
}

TEST_F(Buttons, BusyPointerSwallowsPressesButThePauseButtonResumes) {
  BUTTON pause[] = {Button(-1, 526, 200, 200, 30, 20), EndOfButtons()};
  AddButtonList(pause);
  uint8_t frame[8 + 4] = {0, 0, 0, 0, 2, 0, 2, 0, 1, 1, 1, 1};
  MousePointer.load()->animatedFrame = reinterpret_cast<const PointerShape*>(frame);
  struct Case {
    int x, y, button;
    // The low 24 bits of 0xE00020E are 0x20E, which is 526, the pause button's id. Either mouse
    // button gives this code, but only while paused.
    int32_t paused, code;
  } cases[] = {{15, 15, 0, 1, 0}, {210, 210, 0, 0, 0}, {210, 210, 0, 1, 0xE00020E}, {210, 210, 1, 1, 0xE00020E}};
  for (const Case& c : cases) {
    fGamePaused = c.paused;
    Send(MsgKind::MouseMove, 0, c.x, c.y);
    Send(MsgKind::ButtonDown, c.button, c.x, c.y);
    Send(MsgKind::ButtonUp, c.button);
    EXPECT_EQ(CheckMouse(0), c.code) << c.x << " paused " << c.paused << " button " << c.button;
    // The unary plus hands the macro a plain value instead of the counter itself.
    EXPECT_EQ(+ButtonPressCount[c.button], 0) << "the press is used up";
    ButtonReleaseCount[c.button] = 0;
  }
  EXPECT_EQ(LeftPressedBtn, nullptr);
}

TEST_F(Buttons, RadioButtonsTurnOffTheirMatesInOtherLists) {
  BUTTON first[] = {Button(-1, 700, 300, 0, 10, 10, 0, 0, 0, BF_TOGGLE, 0x4), Button(-1, 701, 310, 0, 10, 10, 0, 0, 0, BF_TOGGLE, 0x8),
                    EndOfButtons()};
  // Mask 0xC shares a bit with both 4 and 8, so pressing this button turns off both buttons of the
  // other list, although those two leave each other alone.
  BUTTON second[] = {Button(-1, 702, 320, 0, 10, 10, 0, 0, 0, BF_TOGGLE, 0xC), EndOfButtons()};
  AddButtonList(first);
  AddButtonList(second);
  SetButtonStateById(700, 1);
  SetButtonStateById(701, 1);
  EXPECT_EQ(first[0].on + first[1].on, 2);  // masks 4 and 8 share nothing
  EXPECT_EQ(PressButton(&second[0]), 702 + InFired);
  EXPECT_EQ(second[0].on, 1);
  EXPECT_EQ(first[0].on + first[1].on, 0);
  SetButtonStateById(LeftClickCode(700), 1);  // looked up by the low 24 bits
  EXPECT_EQ(first[0].on, 1);
  EXPECT_EQ(second[0].on, 0);
}

TEST_F(Buttons, AnchorsFollowThePanelLayoutForEveryActiveList) {
  BUTTON panel[] = {Button(-1, 710, 4, 6, 10, 12, AnchorPanel), Button(-1, 711, 1, 1, -2, -1, AnchorPanelSized),
                    EndOfButtons()};
  BUTTON view[] = {Button(-1, 712, 1, 1, -2, -1, AnchorViewSized), EndOfButtons()};
  const int32_t keepY = PanelY, keepH = PanelH, keepVY = MapViewY, keepVH = MapViewH;
  PanelY = MapViewY = 32;
  PanelH = MapViewH = 416;
  SetPanelLayout(256);
  AddButtonList(panel);
  // The screen is 800 wide, so a 256 panel starts at 544: x is 544 + 4 and y is 32 + 6.
  // AnchorPanel moves the button but keeps its size.
  EXPECT_EQ(panel[0].x, 548);
  EXPECT_EQ(panel[0].y, 38);
  EXPECT_EQ(panel[0].w, 10);
  // The sized anchors add a negative size to the area's own: 256 - 2 wide and 416 - 1 high.
  EXPECT_EQ(panel[1].w, 254);
  EXPECT_EQ(panel[1].h, 415);
  SetPanelLayout(480);
  AddButtonList(view);  // the older list moves too
  EXPECT_EQ(panel[0].x, 324);
  EXPECT_EQ(panel[1].w, 478);
  EXPECT_EQ(view[0].x, 1);
  EXPECT_EQ(view[0].y, 33);
  EXPECT_EQ(view[0].w, 318);
  // The newest list comes first in the chain, so NextButton runs from view into panel and from
  // panel into list_.
  EXPECT_EQ(FindMessage(712), &view[0]);
  EXPECT_EQ(NextButton(&view[0]), &panel[0]);
  AddButtonList(panel);  // already active: the chain is left as it is
  EXPECT_EQ(NextButton(&panel[1]), &list_[0]);
  SetPanelLayout(0);
  PanelY = keepY, PanelH = keepH, MapViewY = keepVY, MapViewH = keepVH;
}

// A list placed under a full-width panel takes the whole view once the mode
// that follows gives the panel no width: the map view's own button among them.
TEST_F(Buttons, ActiveListsFollowALaterLayoutChange) {
  BUTTON view[] = {Button(-1, 712, 1, 1, -2, -1, AnchorViewSized), EndOfButtons()};
  const int32_t keepVY = MapViewY, keepVH = MapViewH;
  MapViewY = 32;
  MapViewH = 416;
  SetPanelLayout(800);
  AddButtonList(view);
  // An 800 panel leaves the view no width, so 0 - 2 gives -2. The original -2 has to survive this
  // for the next layout to give 800 - 2 = 798.
  EXPECT_EQ(view[0].w, -2);
  SetPanelLayout(0);
  EXPECT_EQ(view[0].x, 1);
  EXPECT_EQ(view[0].w, 798);
  EXPECT_EQ(view[0].h, 415);
  SetPanelLayout(0);
  MapViewY = keepVY, MapViewH = keepVH;
}

// The rows fit two kinds of input. From 0 up it is a pixel position, with the travel from 4 to 86
// on this 100 wide slider: 45 gives (45 - 4) * 50 / 82 = 25. Below 0 it is the value itself with
// its sign turned, so -3 gives 3. Both are held within 0 to max.
TEST_F(Buttons, SliderPositionTable) {
  BUTTON slider = Button(-1, 720, 0, 0, 100, 10, 0, 0, 0, BF_SLIDER);
  slider.max = 50;
  slider.visible = 0;
  struct Case {
    int32_t v, value;
  } cases[] = {{4, 0}, {86, 50}, {45, 25}, {1, 0}, {1000, 50}, {-3, 3}, {0, 0}, {-80, 50}};
  for (const Case& c : cases) {
    SetSliderPos(&slider, c.v);
    EXPECT_EQ(slider.value, c.value) << c.v;
  }
}

// The real path: SDL mouse events through the host layer and the window procedure.
TEST_F(Buttons, SdlMouseEventsGiveTheButtonCodes) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  auto push = [](Uint32 type, int x, int y, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = button;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    // This only queues the event; the CheckMouse call that follows has to fetch it and pass it on.
    SDL_PushEvent(&e);
  };
  push(SDL_MOUSEMOTION, 45, 12, 0);
  push(SDL_MOUSEBUTTONDOWN, 45, 12, SDL_BUTTON_LEFT);
  EXPECT_EQ(CheckMouse(0), LeftPressCode(Toggle));
  EXPECT_EQ(MousePointer.load()->hoveredCode, Toggle);
  push(SDL_MOUSEBUTTONUP, 45, 12, SDL_BUTTON_LEFT);
  EXPECT_EQ(CheckMouse(0), LeftClickCode(Toggle));
  push(SDL_MOUSEMOTION, 12, 29, 0);
  push(SDL_MOUSEBUTTONDOWN, 12, 29, SDL_BUTTON_RIGHT);
  push(SDL_MOUSEBUTTONUP, 12, 29, SDL_BUTTON_RIGHT);
  // Move, press and release were all queued before this one poll, and the press still gives its
  // code. The point 12,29 is just inside Plain, which ends before y 30.
  EXPECT_EQ(CheckMouse(0), RightPressCode(Plain));
  push(SDL_MOUSEMOTION, 500, 500, 0);
  push(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_BUTTON_LEFT);
  EXPECT_EQ(CheckMouse(0), LeftPressCode(InNoButton));
  EXPECT_EQ(fLeftHeld, 1);
  push(SDL_MOUSEBUTTONUP, 500, 500, SDL_BUTTON_LEFT);
  EXPECT_EQ(CheckMouse(0), 0);
  EXPECT_EQ(fLeftHeld, 0);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace
