#include "platform/window_proc.h"

#include <unistd.h>

#include <iterator>
#include <thread>

#include "host/events.h"
#include "host/instance_lock.h"
#include "host/window.h"
#include "media/display.h"
#include "media/sound.h"
#include "media/spool.h"
#include "media/work_screen.h"
#include "platform/mode_stack.h"
#include "platform/exit_routines.h"

int32_t PendingKey;
static int32_t WaitingKeys[16];
static int32_t WaitingHead, WaitingCount;
int32_t fShiftKey, fCtrlKey, fAltKey;
std::atomic<int32_t> MouseX{0}, MouseY{0};
std::atomic<int32_t> MouseButtons{0};
std::atomic<uint8_t> ButtonPressCount[2], ButtonReleaseCount[2];
std::atomic<int32_t> fAppActive{1};
std::atomic<int32_t> fSuspended{0};

const int32_t FKeyPlain[12] = {315, 316, 317, 318, 319, 320, 321, 322, 323, 324, 389, 390};
const int32_t FKeyShift[12] = {340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 391, 392};
const int32_t FKeyCtrl[12] = {350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 393, 394};
const int32_t FKeyAlt[12] = {360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 395, 396};


static bool DisplayStarted;

void ClearKeys() { fShiftKey = fCtrlKey = 0; }

void EndDisplay() {
  if (!DisplayStarted) return;
  DisplayStarted = false;
  gcEnd();
}

// The display went away in the middle of an X call: the main thread ends the
// game the normal way from there; another thread waits for that end.
static void DisplayLost() {
  if (!IsMainThread()) {
    for (;;) pause();
  }
  QuitHandler ? QuitHandler() : ProcessExit(0);
}

int32_t CreateGameWindow() {
  if (!HostAcquireInstanceLock()) return 0;
  HostDisplayLostHook = DisplayLost;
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
    if (ShowRebuiltFrame) ShowRebuiltFrame();
  }
  fSuspended = 0;
}

static int32_t FKeyIndex(VKey k) {
  return k >= VKey::F1 && k <= VKey::F12 ? int32_t(k) - int32_t(VKey::F1) : -1;
}

// Keys with one code each, plain (sys false) or pressed with Alt (sys true).
struct FixedKey {
  VKey key;
  bool sys;
  int32_t code;
};
static const FixedKey FixedKeys[] = {
    {VKey::Left, false, 331},   {VKey::Up, false, 328},    {VKey::Right, false, 333},
    {VKey::Down, false, 336},   {VKey::Insert, false, 338}, {VKey::Delete, false, 339},
    {VKey::PageUp, true, 409},  {VKey::PageDown, true, 417}, {VKey::C, true, 302},
    {VKey::I, true, 279},       {VKey::M, true, 306},      {VKey::P, true, 281},
    {VKey::T, true, 276},
};

// A key for GetKey: pending, or waiting behind an unread one, so that keys
// typed faster than the frames are read all. A held key's repeats wait for
// nothing: they would run on after it is let go.
static bool HeldRepeat;
static void StoreKey(int32_t code) {
  if (!PendingKey) {
    PendingKey = code;
  } else if (!HeldRepeat && WaitingCount < int32_t(std::size(WaitingKeys))) {
    WaitingKeys[(WaitingHead + WaitingCount) % std::size(WaitingKeys)] = code;
    WaitingCount++;
  }
}

int32_t TakePendingKey() {
  const int32_t k = PendingKey;
  PendingKey = 0;
  if (WaitingCount) {
    PendingKey = WaitingKeys[WaitingHead];
    WaitingHead = (WaitingHead + 1) % int32_t(std::size(WaitingKeys));
    WaitingCount--;
  }
  return k;
}

// A key press; sys for one made while Alt (and not Ctrl) is held. Keys that
// give a character (and other Alt keys) give no code here.
static void KeyPress(VKey key, bool sys) {
  if (int32_t f = FKeyIndex(key); f >= 0) {
    StoreKey(fShiftKey  ? FKeyShift[f]
             : fCtrlKey ? FKeyCtrl[f]
             : sys && fAltKey ? FKeyAlt[f]
                              : FKeyPlain[f]);
    return;
  }
  if (key == VKey::Alt) {
    fAltKey = 1;
    StoreKey(KeyAltAlone);
  } else if (!sys && key == VKey::Shift) {
    fShiftKey = 1;
  } else if (!sys && key == VKey::Control) {
    fCtrlKey = 1;
  } else if (!sys && key == VKey::PageUp) {
    StoreKey(fCtrlKey ? 388 : 329);
  } else if (!sys && key == VKey::PageDown) {
    StoreKey(fCtrlKey ? 374 : 337);
  } else if (sys && key == VKey::Enter) {
    if (DisplayStarted) gcToggleFullScreen(HostWindow());
    ModeChanged = 1;  // the running mode starts again on the new surfaces
    HostSetCursorVisible(false);
  } else {
    for (const FixedKey& k : FixedKeys)
      if (k.key == key && k.sys == sys) StoreKey(k.code);
  }
}

static void KeyUp(VKey key) {
  // Shift and Ctrl are let go also while Alt is held, so they never stick.
  if (key == VKey::Shift) fShiftKey = 0;
  if (key == VKey::Control) fCtrlKey = 0;
  if (key == VKey::Alt) fAltKey = 0;
}

// The pointer's position in the 800 x 600 client area. Full screen on a wider
// display shows borders beside the picture, where the scaled position falls
// outside it; the window only ever reports points of its client area.
static void TakePosition(int32_t x, int32_t y) {
  MouseX = x < 0 ? 0 : x >= ScreenWidth ? ScreenWidth - 1 : x;
  MouseY = y < 0 ? 0 : y >= ScreenHeight ? ScreenHeight - 1 : y;
}

void WindowProc(const WindowMessage& m) {
  HeldRepeat = m.repeat;
  switch (m.kind) {
    case MsgKind::Activate:
      fAppActive = m.value != 0;
      if (m.value) Activate(); else Deactivate();
      break;
    case MsgKind::Move:
      gcSetWindowPos(m.x, m.y);
      break;
    case MsgKind::KeyDown:
    case MsgKind::SysKeyDown: KeyPress(m.key, m.kind == MsgKind::SysKeyDown); break;
    case MsgKind::KeyUp:
    case MsgKind::SysKeyUp: KeyUp(m.key); break;
    case MsgKind::Char: StoreKey(m.value); break;
    case MsgKind::MouseMove: TakePosition(m.x, m.y); break;
    case MsgKind::ButtonDown:
      MouseButtons |= 1 << m.value;
      ButtonPressCount[m.value]++;
      TakePosition(m.x, m.y);
      break;
    case MsgKind::ButtonUp:
      MouseButtons &= ~(1 << m.value);
      ButtonReleaseCount[m.value]++;
      break;
    case MsgKind::Quit: break;  // PollMessages ends the program
  }
}

void (*QuitHandler)();
bool (*RunsWhileInactive)();
void (*ShowRebuiltFrame)();

void PollMessages() {
  if (!IsMainThread()) return;  // window messages belong to the main thread
  for (;;) {
    WindowMessage m;
    while (HostNextMessage(m)) {
      if (m.kind == MsgKind::Quit) QuitHandler ? QuitHandler() : ProcessExit(0);
      WindowProc(m);
    }
    if (!fAppActive) HostWaitForMessage(10);
    if (fAppActive || (RunsWhileInactive && RunsWhileInactive())) return;
  }
}
