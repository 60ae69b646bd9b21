/*
 * Turns SDL events and quit requests into WindowMessage values, handed out one at a time by
 * HostNextMessage. Translate makes none, one or several messages from an SDL event and Put stores
 * them in a ring, which is emptied before the quit flag is checked or SDL is polled again, so a
 * key comes before its character. Control characters are made from the key-down, printable ones
 * from SDL's text input. Queue and Repeating have no lock, so messages must be taken on one
 * thread; QuitSignal is atomic.
 */
#include "host/events.h"
#include "host/text.h"
#include "host/timer.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

static std::atomic<int> QuitSignal{0};

// A signal handler may do very little, so it only sets the flag; HostNextMessage makes the message
// later. Several signals before that give one Quit.
static void OnQuitSignal(int) { QuitSignal.store(1); }

void HostPostQuit() { QuitSignal.store(1); }

void HostInstallQuitSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);  // the terminal or the desktop session has gone
}

// Messages made from one event wait here (a key and its character, a text of several characters).
static WindowMessage Queue[64];
// QueueHead is the oldest message, and the next free slot is (QueueHead + QueueCount) % 64: head
// 62 with 3 waiting puts the next in slot 1.
static int QueueHead, QueueCount;

// The last key went down by the keyboard's repeat; its characters follow it.
static bool Repeating;

static void Put(MsgKind kind, VKey key = VKey::Other, int32_t value = 0, int32_t x = 0,
                int32_t y = 0) {
  // Translate runs only when the queue is empty, so the 64 places serve one event at a time;
  // messages beyond them are dropped.
  if (QueueCount == 64) return;
  const bool typed = kind == MsgKind::KeyDown || kind == MsgKind::SysKeyDown || kind == MsgKind::Char;
  Queue[(QueueHead + QueueCount++) % 64] = WindowMessage{kind, key, value, x, y, typed && Repeating};
}

static VKey MapKey(const SDL_Keysym& k) {
  bool numlock = k.mod & KMOD_NUM;
  switch (k.sym) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VKey::Shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return VKey::Control;
    case SDLK_LALT: case SDLK_RALT: return VKey::Alt;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VKey::Enter;
    case SDLK_TAB: return VKey::Tab;
    case SDLK_PAGEUP: return VKey::PageUp;
    case SDLK_PAGEDOWN: return VKey::PageDown;
    case SDLK_LEFT: return VKey::Left;
    case SDLK_UP: return VKey::Up;
    case SDLK_RIGHT: return VKey::Right;
    case SDLK_DOWN: return VKey::Down;
    case SDLK_INSERT: return VKey::Insert;
    case SDLK_DELETE: return VKey::Delete;
    case SDLK_c: return VKey::C;
    case SDLK_i: return VKey::I;
    case SDLK_m: return VKey::M;
    case SDLK_p: return VKey::P;
    case SDLK_t: return VKey::T;
    // The keypad's second functions while Num Lock is off.
    case SDLK_KP_9: return numlock ? VKey::Other : VKey::PageUp;
    case SDLK_KP_3: return numlock ? VKey::Other : VKey::PageDown;
    case SDLK_KP_4: return numlock ? VKey::Other : VKey::Left;
    case SDLK_KP_8: return numlock ? VKey::Other : VKey::Up;
    case SDLK_KP_6: return numlock ? VKey::Other : VKey::Right;
    case SDLK_KP_2: return numlock ? VKey::Other : VKey::Down;
    case SDLK_KP_0: return numlock ? VKey::Other : VKey::Insert;
    case SDLK_KP_PERIOD: return numlock ? VKey::Other : VKey::Delete;
    default: break;
  }
  // Relies on F1 to F12 being consecutive in both SDL's codes and VKey: F5 is VKey::F1 + 4.
  if (k.sym >= SDLK_F1 && k.sym <= SDLK_F12) return VKey(int(VKey::F1) + (k.sym - SDLK_F1));
  return VKey::Other;
}

// The control characters a key gives as a character of its own, 0 for none.
static int32_t ControlChar(const SDL_Keysym& k, bool ctrl) {
  switch (k.sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return ctrl ? 10 : 13;
    case SDLK_BACKSPACE: return ctrl ? 127 : 8;
    case SDLK_TAB: return 9;
    case SDLK_ESCAPE: return 27;
    default: break;
  }
  // Ctrl+A gives 1, Ctrl+C gives 3 and Ctrl+Z gives 26.
  if (ctrl && k.sym >= SDLK_a && k.sym <= SDLK_z) return int32_t(k.sym - SDLK_a + 1);
  return 0;
}

// Windows-1252 for a code point, 0 when it has none.
static int32_t ToCp1252(uint32_t cp) {
  static const uint16_t High[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // In these ranges the character code equals the code point. For the rest, the index in High
  // gives the code: 0x20AC stands at 0 and becomes 0x80. Zeros in the table mark codes with no
  // character.
  if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return int32_t(cp);
  for (int i = 0; i < 32; i++)
    if (High[i] && High[i] == cp) return 0x80 + i;
  return 0;
}

static void PutText(const char* s) {
  SDL_Keymod mods = SDL_GetModState();
  // Alt combinations give no character; Ctrl gives its control characters on
  // key-down. Right Alt alone may be AltGr and keeps its characters.
  if ((mods & KMOD_LALT) || ((mods & KMOD_CTRL) && !(mods & KMOD_RALT))) return;
  auto p = reinterpret_cast<const unsigned char*>(s);
  // Decodes UTF-8: the lead byte tells how many bytes follow, and each adds six bits. C3 A9 starts
  // as 3 and becomes (3 << 6) | 0x29 = 0xE9. A byte that cannot lead is skipped.
  while (*p) {
    uint32_t cp;
    int extra;
    if (*p < 0x80) { cp = *p; extra = 0; }
    else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; extra = 1; }
    else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; extra = 2; }
    else if ((*p & 0xF8) == 0xF0) { cp = *p & 0x07; extra = 3; }
    else { p++; continue; }
    p++;
    bool ok = true;
    for (int i = 0; i < extra; i++, p++) {
      // The offending byte is not consumed, so it is tried as the start of the next character. The
      // closing zero fails this test too, which keeps a cut-off sequence from being read past the
      // end.
      if ((*p & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (*p & 0x3F);
    }
    if (!ok) continue;
    // A double-byte character comes as two characters, the lead byte first.
    const int32_t c = HostTextIsDoubleByte() ? HostCharCode(cp) : ToCp1252(cp);
    // A code of 0x8140 would go out as 0x81, then 0x40. Codes below 32, including 0 for a
    // character with no code, give nothing here.
    if (c > 255) Put(MsgKind::Char, VKey::Other, c >> 8);
    if (c > 255) Put(MsgKind::Char, VKey::Other, c & 0xFF);
    else if (c >= 32) Put(MsgKind::Char, VKey::Other, c);
  }
}

static void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Put(MsgKind::Quit);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Put(MsgKind::Activate, VKey::Other, 1);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Put(MsgKind::Activate, VKey::Other, 0);
      if (e.window.event == SDL_WINDOWEVENT_MOVED)
        Put(MsgKind::Move, VKey::Other, 0, e.window.data1, e.window.data2);
      break;
    case SDL_KEYDOWN: {
      // Set before Put, which copies it into the message; text input that follows this key takes
      // the same flag.
      Repeating = e.key.repeat != 0;
      VKey key = MapKey(e.key.keysym);
      bool ctrl = e.key.keysym.mod & KMOD_CTRL;
      bool alt = (e.key.keysym.mod & KMOD_ALT) || key == VKey::Alt;
      // Ctrl with Alt, as AltGr may report itself, counts as an ordinary key. The alt test below
      // still withholds the control character, so AltGr+Q does not also send 17 for Ctrl+Q.
      bool sys = alt && !ctrl;
      Put(sys ? MsgKind::SysKeyDown : MsgKind::KeyDown, key);
      if (!sys && !alt)
        if (int32_t c = ControlChar(e.key.keysym, ctrl)) Put(MsgKind::Char, VKey::Other, c);
      break;
    }
    case SDL_KEYUP: {
      Repeating = false;
      bool ctrl = e.key.keysym.mod & KMOD_CTRL;
      bool alt = e.key.keysym.mod & KMOD_ALT;
      Put(alt && !ctrl ? MsgKind::SysKeyUp : MsgKind::KeyUp, MapKey(e.key.keysym));
      break;
    }
    case SDL_TEXTINPUT:
      PutText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      Put(MsgKind::MouseMove, VKey::Other, 0, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Buttons other than left and right give no message.
      int32_t button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
      if (button < 0) break;
      Put(e.type == SDL_MOUSEBUTTONDOWN ? MsgKind::ButtonDown : MsgKind::ButtonUp, VKey::Other,
          button, e.button.x, e.button.y);
      break;
    }
    default:
      break;
  }
}

bool HostNextMessage(WindowMessage& m) {
  for (;;) {
    if (QueueCount) {
      m = Queue[QueueHead];
      QueueHead = (QueueHead + 1) % 64;
      QueueCount--;
      return true;
    }
    // The exchange takes the request and clears it in one step, so it yields a single Quit. It
    // comes before the SDL test, so quitting works even while SDL's events are not running.
    if (QuitSignal.exchange(0)) {
      m = WindowMessage{MsgKind::Quit, VKey::Other, 0, 0, 0};
      return true;
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    // An event may give no message; the loop then polls for the next one, so false means that SDL
    // has nothing left.
    Translate(e);
  }
}

void HostWaitForMessage(int32_t ms) {
  // A null event leaves what arrives in SDL's queue for HostNextMessage. Neither Queue nor
  // QuitSignal is looked at here, so take messages until HostNextMessage returns false before
  // waiting.
  if (SDL_WasInit(SDL_INIT_EVENTS) && !HostTimerStepped())
    SDL_WaitEventTimeout(nullptr, ms);
  else
    HostSleep(ms);
}
