/*
 * Checks how SDL events become the game's window messages and what the window procedure makes of
 * them. Four tests push made-up events into SDL's queue and read the messages back with
 * HostNextMessage, comparing kind, key, value and order. The last two go through PollMessages and
 * look at its effects: pending keys, modifier flags and the active flag. The tests share one
 * window, one queue and the game's globals, so leftovers are drained first and the pump tests set
 * the flags they rely on.
 */
#include "host/events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "host/text.h"
#include "host/window.h"
#include "net/network.h"
#include "platform/window_proc.h"

namespace {

// The window is made once for the suite. SetUp empties the queue before each test, since window
// creation or an earlier test may have left events that would upset the exact message counts.
class HostEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HostCreateWindow("Brickfeud 2", 800, 600)); }
  void SetUp() override {
    WindowMessage m;
    while (HostNextMessage(m)) {
    }
  }
};

// The repeat field stays zero, so a press made here counts as a fresh one. SDL_PushEvent copies
// the event, so a local one will do.
void PushKey(Uint32 type, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event starts zeroed and the copy stops one byte short, so the text stays terminated;
  // longer text would be cut, perhaps inside a character.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

std::vector<WindowMessage> Drain() {
  std::vector<WindowMessage> out;
  WindowMessage m;
  while (HostNextMessage(m)) out.push_back(m);
  return out;
}

struct KeyEvent {
  SDL_Keycode sym;
  Uint16 mod;
  MsgKind kind;
  VKey key;
  int32_t ch;  // the character message that follows, 0 for none
};

// Alt turns a press into a SysKeyDown without a character, but Ctrl held with it brings back the
// plain KeyDown. An Alt key counts as a system key even with an empty modifier state. Ctrl with a
// letter types its place in the alphabet: a gives 1, z gives 26.
const KeyEvent KeyEvents[] = {
    {SDLK_F3, KMOD_NONE, MsgKind::KeyDown, VKey::F3, 0},
    {SDLK_F12, KMOD_LSHIFT, MsgKind::KeyDown, VKey::F12, 0},
    {SDLK_F3, KMOD_LALT, MsgKind::SysKeyDown, VKey::F3, 0},
    {SDLK_F3, KMOD_LALT | KMOD_LCTRL, MsgKind::KeyDown, VKey::F3, 0},
    {SDLK_LALT, KMOD_LALT, MsgKind::SysKeyDown, VKey::Alt, 0},
    {SDLK_RALT, KMOD_NONE, MsgKind::SysKeyDown, VKey::Alt, 0},
    {SDLK_LSHIFT, KMOD_LSHIFT, MsgKind::KeyDown, VKey::Shift, 0},
    {SDLK_RCTRL, KMOD_RCTRL, MsgKind::KeyDown, VKey::Control, 0},
    {SDLK_PAGEUP, KMOD_LCTRL, MsgKind::KeyDown, VKey::PageUp, 0},
    {SDLK_KP_4, KMOD_NONE, MsgKind::KeyDown, VKey::Left, 0},  // keypad with Num Lock off
    {SDLK_KP_4, KMOD_NUM, MsgKind::KeyDown, VKey::Other, 0},  // its digit comes as text
    {SDLK_KP_PERIOD, KMOD_NONE, MsgKind::KeyDown, VKey::Delete, 0},
    {SDLK_c, KMOD_LALT, MsgKind::SysKeyDown, VKey::C, 0},
    {SDLK_RETURN, KMOD_NONE, MsgKind::KeyDown, VKey::Enter, 13},
    {SDLK_KP_ENTER, KMOD_NONE, MsgKind::KeyDown, VKey::Enter, 13},
    {SDLK_RETURN, KMOD_LALT, MsgKind::SysKeyDown, VKey::Enter, 0},
    {SDLK_ESCAPE, KMOD_NONE, MsgKind::KeyDown, VKey::Other, 27},
    {SDLK_BACKSPACE, KMOD_NONE, MsgKind::KeyDown, VKey::Other, 8},
    {SDLK_TAB, KMOD_LSHIFT, MsgKind::KeyDown, VKey::Tab, 9},
    {SDLK_a, KMOD_LCTRL, MsgKind::KeyDown, VKey::Other, 1},
    {SDLK_z, KMOD_RCTRL, MsgKind::KeyDown, VKey::Other, 26},
    {SDLK_a, KMOD_NONE, MsgKind::KeyDown, VKey::Other, 0},  // its character comes as text
};

TEST_F(HostEvents, KeysBecomeKeyAndCharacterMessages) {
  for (const KeyEvent& k : KeyEvents) {
    PushKey(SDL_KEYDOWN, k.sym, k.mod);
    auto msgs = Drain();
    // A wrong count ends the test here, so msgs[1] is read only when it exists.
    ASSERT_EQ(msgs.size(), k.ch ? 2u : 1u) << SDL_GetKeyName(k.sym);
    EXPECT_EQ(msgs[0].kind, k.kind) << SDL_GetKeyName(k.sym);
    EXPECT_EQ(msgs[0].key, k.key) << SDL_GetKeyName(k.sym);
    if (k.ch) {
      EXPECT_EQ(msgs[1].kind, MsgKind::Char);
      EXPECT_EQ(msgs[1].value, k.ch) << SDL_GetKeyName(k.sym);
    }
  }
  // Alt gives a release the Sys form too, and no character follows it.
  PushKey(SDL_KEYUP, SDLK_LSHIFT, KMOD_LALT);
  auto up = Drain();
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].kind, MsgKind::SysKeyUp);
  EXPECT_EQ(up[0].key, VKey::Shift);
}

// The keyboard's repeats of a held key, and the characters they type, say so.
TEST_F(HostEvents, HeldKeysRepeatsAreMarked) {
  // A press, two repeats, a release, then a fresh press: the last step shows that the mark does
  // not outlive the release.
  const struct {
    bool repeat;
    bool up;  // let go after
  } Steps[] = {{false, false}, {true, false}, {true, true}, {false, false}};
  for (const auto& step : Steps) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = step.repeat;
    e.key.keysym.sym = SDLK_BACKSPACE;
    e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    SDL_PushEvent(&e);
    PushText("b");
    if (step.up) PushKey(SDL_KEYUP, SDLK_BACKSPACE, KMOD_NONE);
    auto msgs = Drain();
    ASSERT_GE(msgs.size(), 3u);
    // The three are the Backspace press, its character 8 and the typed b. SDL's text event has no
    // repeat field, so the b has to take its mark from the press before it.
    for (size_t i = 0; i < 3; i++) EXPECT_EQ(msgs[i].repeat, step.repeat) << int(msgs[i].kind);
    if (step.up) EXPECT_FALSE(msgs[3].repeat);
  }
}

TEST_F(HostEvents, TextBecomesWindowsCharacters) {
  PushText("a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD!");  // a, e-acute, euro sign, a CJK sign, !
  auto msgs = Drain();
  std::vector<int32_t> chars;
  for (auto& m : msgs) {
    EXPECT_EQ(m.kind, MsgKind::Char);
    chars.push_back(m.value);
  }
  // CP1252 has no code for the CJK sign, so it drops out: five signs in, four messages out.
  EXPECT_EQ(chars, (std::vector<int32_t>{'a', 0xE9, 0x80, '!'}));
  // With Big5 text a CJK sign comes as its two bytes, the lead byte first;
  // the e-acute has no Big5 code.
  HostSetTextCodePage("BIG5");
  PushText("a\xE4\xB8\xAD\xC3\xA9\xE7\xA8\x8B!");  // a, two CJK signs, e-acute, !
  chars.clear();
  for (auto& m : Drain()) chars.push_back(m.value);
  // Set back only after draining, because text is converted as messages are taken, not as events
  // are pushed.
  HostSetTextCodePage("CP1252");
  EXPECT_EQ(chars, (std::vector<int32_t>{'a', 0xA4, 0xA4, 0xB5, 0x7B, '!'}));
}

TEST_F(HostEvents, WindowAndMouseEvents) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 20;
  SDL_PushEvent(&e);
  e.button.button = SDL_BUTTON_MIDDLE;  // not a button of the game
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  auto msgs = Drain();
  // Five events went in; the middle button yields no message.
  ASSERT_EQ(msgs.size(), 4u);
  EXPECT_EQ(msgs[0].kind, MsgKind::Activate);
  EXPECT_EQ(msgs[0].value, 0);
  EXPECT_EQ(msgs[1].kind, MsgKind::Activate);
  EXPECT_EQ(msgs[1].value, 1);
  EXPECT_EQ(msgs[2].kind, MsgKind::ButtonDown);
  EXPECT_EQ(msgs[2].value, 1);
  EXPECT_EQ(msgs[2].x, 10);
  EXPECT_EQ(msgs[2].y, 20);
  EXPECT_EQ(msgs[3].kind, MsgKind::Quit);
}

// The whole road: SDL events through the pump into the window procedure.
TEST_F(HostEvents, PumpFeedsTheWindowProcedure) {
  // An inactive single-player game would wait inside PollMessages, so the flag comes first.
  fAppActive = 1;
  fShiftKey = fCtrlKey = fAltKey = 0;
  while (TakePendingKey()) {
  }
  PushKey(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT);
  PushKey(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LSHIFT | KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDLK_F3, KMOD_LSHIFT | KMOD_LCTRL);
  PollMessages();
  EXPECT_EQ(TakePendingKey(), 342);
  PushKey(SDL_KEYUP, SDLK_LSHIFT, KMOD_LCTRL);
  PushKey(SDL_KEYDOWN, SDLK_F3, KMOD_LCTRL);
  PollMessages();
  // Only Ctrl is still down, so the same F3 gives 352 instead of 342.
  EXPECT_EQ(TakePendingKey(), 352);
  PushKey(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE);
  PushText("x");
  PollMessages();
  EXPECT_EQ(TakePendingKey(), 'x');
  EXPECT_EQ(fShiftKey + fCtrlKey, 0);
}

// In the background a single-player game stands still inside the pump; a
// network game keeps running.
TEST_F(HostEvents, BackgroundFreezeHoldsUntilActivated) {
  fAppActive = 0;
  fNetworkGame = 1;
  // No activation is queued yet, so a pump that froze here would hang the test.
  PollMessages();  // returns at once
  fNetworkGame = 0;
  std::atomic<bool> activated{false};
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Set before the event is pushed, so a PollMessages that returns too early finds it still
    // false.
    activated = true;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
  });
  PollMessages();
  EXPECT_TRUE(activated);
  EXPECT_EQ(fAppActive, 1);
  // The thread holds a reference to activated, so it must end before this scope does.
  other.join();
}

}  // namespace
