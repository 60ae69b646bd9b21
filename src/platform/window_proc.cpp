#include "platform/window_proc.h"

#include <thread>

#include "host/events.h"
#include "host/instance_lock.h"
#include "host/window.h"
#include "media/display.h"
#include "media/sound.h"
#include "media/spool.h"
#include "media/work_screen.h"
#include "net/network.h"
#include "platform/mode_stack.h"
#include "platform/startup.h"
#include "ui/keys.h"
#include "ui/ui_state.h"

int32_t PendingKey;
int32_t fShiftKey, fCtrlKey, fAltKey;
std::atomic<int32_t> MouseX{0}, MouseY{0};
std::atomic<int32_t> MouseButtons{0};
std::atomic<uint8_t> ButtonPressCount[2], ButtonReleaseCount[2];
std::atomic<int32_t> fAppActive{0};
std::atomic<int32_t> fSuspended{0};

const int32_t FKeyPlain[12] = {315, 316, 317, 318, 319, 320, 321, 322, 323, 324, 389, 390};
const int32_t FKeyShift[12] = {340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 391, 392};
const int32_t FKeyCtrl[12] = {350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 393, 394};
const int32_t FKeyAlt[12] = {360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 395, 396};

static const std::thread::id MainThread = std::this_thread::get_id();
bool IsMainThread() { return std::this_thread::get_id() == MainThread; }

static bool DisplayStarted;

void EndDisplay() {
  if (!DisplayStarted) return;
  DisplayStarted = false;
  gcEnd();
}

int32_t CreateGameWindow() {
  if (!HostAcquireInstanceLock()) return 0;
  ClearKeys();
  if (!HostCreateWindow("Brickfeud 2", 800, 600)) return 0;
  gcSetMode(800, 600, 16, 0);
  if (!gcInit(HostWindow())) return 0;
  DisplayStarted = true;
  HostShowWindow();
  fAppActive = 1;  // shown with the keyboard focus
  return 1;
}

static void Deactivate() {
  fSuspended = 1;
  if (DisplayStarted) gcReleaseSurfaces();
  HostSetCursorVisible(true);
  FreeSoundFile();
  fShiftKey = fCtrlKey = fAltKey = 0;
  fStopModalFlic = 1;
}

static void Activate() {
  HostSetCursorVisible(false);
  if (fSuspended && DisplayStarted) {
    HostWindowHandle* w = HostWindow();
    gcSetCoopLevel(w);
    gcSetDisplayMode(w);
    gcCreateSurfaces(w);
    fUpdateAll = 1;
    PresentFrame();
  }
  fSuspended = 0;
}

static int32_t FKeyIndex(VKey k) {
  return k >= VKey::F1 && k <= VKey::F12 ? int32_t(k) - int32_t(VKey::F1) : -1;
}

static void KeyDown(VKey key) {
  if (int32_t f = FKeyIndex(key); f >= 0) {
    PendingKey = fShiftKey ? FKeyShift[f] : fCtrlKey ? FKeyCtrl[f] : FKeyPlain[f];
    return;
  }
  switch (key) {
    case VKey::Shift: fShiftKey = 1; break;
    case VKey::Control: fCtrlKey = 1; break;
    case VKey::Alt: fAltKey = 1; PendingKey = KeyAltAlone; break;
    case VKey::PageUp: PendingKey = fCtrlKey ? 388 : 329; break;
    case VKey::PageDown: PendingKey = fCtrlKey ? 374 : 337; break;
    case VKey::Left: PendingKey = 331; break;
    case VKey::Up: PendingKey = 328; break;
    case VKey::Right: PendingKey = 333; break;
    case VKey::Down: PendingKey = 336; break;
    case VKey::Insert: PendingKey = 338; break;
    case VKey::Delete: PendingKey = 339; break;
    default: break;  // its character comes as a character message
  }
}

static void SysKeyDown(VKey key) {
  if (int32_t f = FKeyIndex(key); f >= 0) {
    PendingKey = fShiftKey ? FKeyShift[f] : fCtrlKey ? FKeyCtrl[f] : fAltKey ? FKeyAlt[f] : FKeyPlain[f];
    return;
  }
  switch (key) {
    case VKey::Enter:
      if (DisplayStarted) gcToggleFullScreen(HostWindow());
      ModeChanged = 1;  // the running mode starts again on the new surfaces
      HostSetCursorVisible(false);
      break;
    case VKey::Alt: fAltKey = 1; PendingKey = KeyAltAlone; break;
    case VKey::PageUp: PendingKey = 409; break;
    case VKey::PageDown: PendingKey = 417; break;
    case VKey::C: PendingKey = 302; break;
    case VKey::I: PendingKey = 279; break;
    case VKey::M: PendingKey = 306; break;
    case VKey::P: PendingKey = 281; break;
    case VKey::T: PendingKey = 276; break;
    default: break;  // Alt+Tab belongs to the desktop; other Alt keys give no code
  }
}

static void KeyUp(VKey key) {
  // Shift and Ctrl are let go also while Alt is held, so they never stick.
  if (key == VKey::Shift) fShiftKey = 0;
  if (key == VKey::Control) fCtrlKey = 0;
  if (key == VKey::Alt) fAltKey = 0;
}

void WindowProc(const WindowMessage& m) {
  switch (m.kind) {
    case MsgKind::Activate:
      fAppActive = m.value != 0;
      if (m.value) Activate(); else Deactivate();
      break;
    case MsgKind::Move:
      gcSetWindowPos(m.x, m.y);
      break;
    case MsgKind::KeyDown: KeyDown(m.key); break;
    case MsgKind::SysKeyDown: SysKeyDown(m.key); break;
    case MsgKind::KeyUp:
    case MsgKind::SysKeyUp: KeyUp(m.key); break;
    case MsgKind::Char: PendingKey = m.value; break;
    case MsgKind::MouseMove:
      MouseX = m.x;
      MouseY = m.y;
      break;
    case MsgKind::ButtonDown:
      MouseButtons |= 1 << m.value;
      ButtonPressCount[m.value]++;
      MouseX = m.x;
      MouseY = m.y;
      break;
    case MsgKind::ButtonUp:
      MouseButtons &= ~(1 << m.value);
      ButtonReleaseCount[m.value]++;
      break;
    case MsgKind::Quit: break;  // PollMessages ends the program
  }
}

void PollMessages() {
  if (!IsMainThread()) return;  // window messages belong to the main thread
  for (;;) {
    WindowMessage m;
    while (HostNextMessage(m)) {
      if (m.kind == MsgKind::Quit) ShutdownGame();
      WindowProc(m);
    }
    if (!fAppActive) HostWaitForMessage(10);
    if (fAppActive || fNetworkGame) return;
  }
}
