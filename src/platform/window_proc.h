// The window procedure, the message pump and the game window.
#pragma once
#include <atomic>
#include <cstdint>

struct WindowMessage;

// Input state written by the window procedure.
extern int32_t PendingKey;  // a character, or 256 + extended scan code; 0 for none
// The pending key, cleared; keys that came while it was unread move up in
// the order they came (up to 16 of them wait).
int32_t TakePendingKey();
extern int32_t fShiftKey, fCtrlKey, fAltKey;
extern std::atomic<int32_t> MouseX, MouseY;  // client coordinates of the last mouse message
extern std::atomic<int32_t> MouseButtons;    // bit 0 left, bit 1 right
// Presses and releases (left, right) since the mouse object last read them.
extern std::atomic<uint8_t> ButtonPressCount[2], ButtonReleaseCount[2];

extern std::atomic<int32_t> fAppActive;  // the game is the active application
extern std::atomic<int32_t> fSuspended;  // surfaces released on deactivation, not yet rebuilt

// Key codes of the F keys F1 ... F12, by modifier.
extern const int32_t FKeyPlain[12], FKeyShift[12], FKeyCtrl[12], FKeyAlt[12];
constexpr int32_t KeyAltAlone = 503;

// 1, or 0 when the program must not run on (another instance runs, or the
// window or the display could not be started).
int32_t CreateGameWindow();
// Clears the Shift and Ctrl flags.
void ClearKeys();
// Acts on one window message: keys, mouse, activation, moves, quitting.
void WindowProc(const WindowMessage& m);
// The normal shutdown a quit message runs, set by the start-up; null ends the process with 0.
extern void (*QuitHandler)();
// Set by the start-up: true while the game runs on with the window inactive
// (a network game); null: it never does.
extern bool (*RunsWhileInactive)();
// Set by the start-up: shows a whole frame once activation has rebuilt the
// surfaces; null: nothing is shown.
extern void (*ShowRebuiltFrame)();
// Dispatches every waiting message; while the game is inactive and no network
// game runs, waits here until it is activated again. A quit ends the program
// through the normal shutdown. Does nothing off the main thread.
void PollMessages();

// gcEnd, once, when the display was started.
void EndDisplay();
