// Window events in the form the window procedure takes them.
#pragma once
#include <cstdint>

// What a window message tells.
enum class MsgKind : uint8_t {
  Quit,        // the window was closed, or SIGTERM, SIGINT or SIGHUP arrived
  Activate,    // value: 1 activated, 0 deactivated
  Move,        // x, y: the client area's new position
  KeyDown,
  SysKeyDown,  // a key pressed while Alt (and not Ctrl) is held
  KeyUp,
  SysKeyUp,
  Char,        // value: the character code (CP1252), control characters included
  MouseMove,   // x, y
  ButtonDown,  // value: 0 left, 1 right; x, y
  ButtonUp,
};

// The keys the window procedure tells apart; the rest are Other.
enum class VKey : uint8_t {
  Other,
  Shift,
  Control,
  Alt,
  Enter,
  Tab,
  PageUp,
  PageDown,
  Left,
  Up,
  Right,
  Down,
  Insert,
  Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  C,
  I,
  M,
  P,
  T,
};

// One window event: its kind, the key, a value and a position.
struct WindowMessage {
  MsgKind kind;
  VKey key;
  int32_t value;
  int32_t x, y;
  bool repeat = false;  // a key (or its character) typed again while held down
};

// The next waiting message; false when none is waiting. Never blocks.
bool HostNextMessage(WindowMessage& m);
// Waits up to ms milliseconds for an event to arrive (without taking it).
void HostWaitForMessage(int32_t ms);
// SIGTERM, SIGINT and SIGHUP become a Quit message.
void HostInstallQuitSignals();
// The next message is Quit, as after SIGTERM.
void HostPostQuit();
