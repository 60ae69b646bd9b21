/*
 * Feeds hand-made window messages to WindowProc and checks the global input state they leave
 * behind. WindowProc handles a message within the call, so each test can look at the globals right
 * after sending. Key messages set the modifier flags and PendingKey, with further keys waiting in
 * a queue that TakePendingKey empties in order; mouse and activation messages set their own
 * globals. As this state outlives a test, the keyboard and activation tests begin with ResetInput,
 * and the mouse test clears its buttons and counters itself.
 */
#include "platform/window_proc.h"

#include <gtest/gtest.h>

#include "host/events.h"
#include "media/spool.h"
#include "platform/mode_stack.h"

namespace {

// What value means depends on the kind: the character for Char, the button number for ButtonDown
// and ButtonUp, on or off for Activate. The repeat mark cannot be given here, so tests of held
// keys build the message themselves.
void Send(MsgKind kind, VKey key = VKey::Other, int32_t value = 0, int32_t x = 0, int32_t y = 0) {
  WindowProc(WindowMessage{kind, key, value, x, y});
}

void ResetInput() {
  fShiftKey = fCtrlKey = fAltKey = 0;
  // TakePendingKey returns 0 once nothing is left, so this drops the pending key and the whole
  // queue behind it.
  while (TakePendingKey()) {
  }
  ModeChanged = 0;
}

struct KeyCase {
  bool shift, ctrl, alt;
  VKey key;
  int32_t code;  // PendingKey afterwards, 0 for none
};

// With several modifiers held, Shift goes before Ctrl and Ctrl before Alt: F3 gives 342 with all
// three and 352 with Ctrl and Alt. F1 to F10 count up from 315, or from 340 with Shift and 360
// with Alt, so F3 is 315 + 2 = 317. F11 and F12 do not continue that run but start at 389.
const KeyCase KeyCases[] = {
    {0, 0, 0, VKey::F1, 315},      {0, 0, 0, VKey::F3, 317},      {0, 0, 0, VKey::F10, 324},
    {0, 0, 0, VKey::F11, 389},     {0, 0, 0, VKey::F12, 390},     {1, 0, 0, VKey::F1, 340},
    {1, 0, 0, VKey::F3, 342},      {1, 0, 0, VKey::F10, 349},     {1, 0, 0, VKey::F11, 391},
    {1, 0, 0, VKey::F12, 392},     {0, 1, 0, VKey::F3, 352},      {0, 1, 0, VKey::F10, 359},
    {0, 1, 0, VKey::F11, 393},     {0, 1, 0, VKey::F12, 394},     {0, 0, 1, VKey::F1, 360},
    {0, 0, 1, VKey::F3, 362},      {0, 0, 1, VKey::F10, 369},     {0, 0, 1, VKey::F11, 395},
    {0, 0, 1, VKey::F12, 396},     {1, 1, 0, VKey::F3, 342},      {1, 0, 1, VKey::F3, 342},
    {0, 1, 1, VKey::F3, 352},      {1, 1, 1, VKey::F3, 342},      {0, 0, 0, VKey::PageUp, 329},
    {1, 0, 0, VKey::PageUp, 329},  {0, 1, 0, VKey::PageUp, 388},  {0, 0, 1, VKey::PageUp, 409},
    {0, 0, 0, VKey::PageDown, 337}, {1, 0, 0, VKey::PageDown, 337}, {0, 1, 0, VKey::PageDown, 374},
    {0, 0, 1, VKey::PageDown, 417}, {0, 0, 0, VKey::Left, 331},   {0, 0, 0, VKey::Up, 328},
    {0, 0, 0, VKey::Right, 333},   {0, 0, 0, VKey::Down, 336},    {0, 0, 0, VKey::Insert, 338},
    {0, 0, 0, VKey::Delete, 339},  {0, 1, 0, VKey::Left, 331},    {1, 0, 0, VKey::Delete, 339},
    {0, 0, 1, VKey::Left, 0},      {0, 0, 1, VKey::Delete, 0},    {0, 0, 1, VKey::C, 302},
    {0, 0, 1, VKey::I, 279},       {0, 0, 1, VKey::M, 306},       {0, 0, 1, VKey::P, 281},
    {0, 0, 1, VKey::T, 276},       {0, 0, 0, VKey::C, 0},         {0, 0, 1, VKey::Other, 0},
    {0, 0, 1, VKey::Tab, 0},       {0, 0, 0, VKey::Other, 0},     {0, 0, 0, VKey::Alt, 503},
};

TEST(WindowProc, KeyTable) {
  for (const KeyCase& c : KeyCases) {
    ResetInput();
    if (c.shift) Send(MsgKind::KeyDown, VKey::Shift);
    if (c.ctrl) Send(MsgKind::KeyDown, VKey::Control);
    if (c.alt) Send(c.ctrl ? MsgKind::KeyDown : MsgKind::SysKeyDown, VKey::Alt);
    // Pressing Alt leaves a key code of its own, 503. Without this reset the key under test would
    // wait behind it and PendingKey would still show 503.
    if (c.key != VKey::Alt) PendingKey = 0;
    // A key pressed with Alt but not Ctrl is a system key.
    bool sys = (c.alt && !c.ctrl) || c.key == VKey::Alt;
    Send(sys ? MsgKind::SysKeyDown : MsgKind::KeyDown, c.key);
    EXPECT_EQ(PendingKey, c.code) << "shift=" << c.shift << " ctrl=" << c.ctrl << " alt=" << c.alt
                                  << " key=" << int(c.key);
    EXPECT_EQ(ModeChanged, 0);
  }
}

TEST(WindowProc, ModifierFlagsFollowPressAndRelease) {
  ResetInput();
  Send(MsgKind::KeyDown, VKey::Shift);
  Send(MsgKind::KeyDown, VKey::Control);
  Send(MsgKind::SysKeyDown, VKey::Alt);
  EXPECT_EQ(fShiftKey + fCtrlKey + fAltKey, 3);
  // A key let go while Alt is held arrives as SysKeyUp, so both kinds of release must clear the
  // flag, or Shift would seem held from then on.
  Send(MsgKind::SysKeyUp, VKey::Shift);  // let go while Alt is held
  Send(MsgKind::KeyUp, VKey::Control);
  Send(MsgKind::SysKeyUp, VKey::Alt);
  EXPECT_EQ(fShiftKey + fCtrlKey + fAltKey, 0);
}

TEST(WindowProc, AltEnterRestartsTheMode) {
  ResetInput();
  Send(MsgKind::SysKeyDown, VKey::Alt);
  PendingKey = 0;
  Send(MsgKind::SysKeyDown, VKey::Enter);
  EXPECT_EQ(ModeChanged, 1);
  EXPECT_EQ(PendingKey, 0);
  ResetInput();
  Send(MsgKind::KeyDown, VKey::Enter);  // plain Enter gives its character only
  EXPECT_EQ(ModeChanged, 0);
}

TEST(WindowProc, UnreadKeysWaitInTheOrderTheyCame) {
  ResetInput();
  Send(MsgKind::KeyDown, VKey::Left);
  Send(MsgKind::Char, VKey::Other, 'a');
  // The Alt flag is not set here; the system message alone makes P give its Alt code 281.
  Send(MsgKind::SysKeyDown, VKey::P);
  Send(MsgKind::Char, VKey::Other, 13);
  EXPECT_EQ(PendingKey, 331);
  for (int32_t code : {331, int32_t('a'), 281, 13, 0}) EXPECT_EQ(TakePendingKey(), code);
  // The pending key and 16 behind it are kept; later ones are dropped.
  for (int32_t i = 0; i < 20; i++) Send(MsgKind::Char, VKey::Other, 'a' + i);
  // Of the 20 letters sent, 'a' to 'q' are kept and 'r', 's' and 't' are lost: a full queue drops
  // the new key, not the oldest.
  for (int32_t i = 0; i < 17; i++) EXPECT_EQ(TakePendingKey(), 'a' + i);
  EXPECT_EQ(TakePendingKey(), 0);
  // Keys that come after the queue was read are read again.
  Send(MsgKind::Char, VKey::Other, 'z');
  EXPECT_EQ(TakePendingKey(), 'z');
  // A held key's repeats do not wait behind an unread key.
  Send(MsgKind::KeyDown, VKey::Down);
  for (int32_t i = 0; i < 5; i++) {
    // The last field marks a repeat. All ten messages of this loop are dropped because the first
    // press is still unread, so one 336 is followed by 0.
    WindowProc(WindowMessage{MsgKind::KeyDown, VKey::Down, 0, 0, 0, true});
    WindowProc(WindowMessage{MsgKind::Char, VKey::Other, 'x', 0, 0, true});
  }
  EXPECT_EQ(TakePendingKey(), 336);
  EXPECT_EQ(TakePendingKey(), 0);
  WindowProc(WindowMessage{MsgKind::KeyDown, VKey::Down, 0, 0, 0, true});
  EXPECT_EQ(TakePendingKey(), 336) << "a repeat with nothing unread is read";
}

TEST(WindowProc, DeactivationFreezesAndClearsModifiers) {
  ResetInput();
  Send(MsgKind::Activate, VKey::Other, 1);
  Send(MsgKind::KeyDown, VKey::Shift);
  Send(MsgKind::KeyDown, VKey::Control);
  Send(MsgKind::SysKeyDown, VKey::Alt);
  fStopModalFlic = 0;
  Send(MsgKind::Activate, VKey::Other, 0);
  EXPECT_EQ(fAppActive, 0);
  EXPECT_EQ(fSuspended, 1);
  // Keys let go while another window is active send no release here, so the flags must be cleared
  // now or they would stay set on return.
  EXPECT_EQ(fShiftKey + fCtrlKey + fAltKey, 0);
  EXPECT_EQ(fStopModalFlic, 1);
  Send(MsgKind::Activate, VKey::Other, 1);
  EXPECT_EQ(fAppActive, 1);
  EXPECT_EQ(fSuspended, 0);
}

TEST(WindowProc, MousePositionButtonsAndCounts) {
  MouseButtons = 0;
  for (auto& c : ButtonPressCount) c = 0;
  for (auto& c : ButtonReleaseCount) c = 0;
  Send(MsgKind::MouseMove, VKey::Other, 0, 120, 340);
  EXPECT_EQ(MouseX, 120);
  EXPECT_EQ(MouseY, 340);
  Send(MsgKind::ButtonDown, VKey::Other, 0, 130, 350);
  Send(MsgKind::ButtonDown, VKey::Other, 1, 131, 351);
  // Each button has its own bit, 1 for button 0 and 2 for button 1; letting go of button 0
  // therefore leaves 2.
  EXPECT_EQ(MouseButtons, 3);
  EXPECT_EQ(MouseX, 131);
  EXPECT_EQ(MouseY, 351);
  Send(MsgKind::ButtonUp, VKey::Other, 0, 500, 500);
  EXPECT_EQ(MouseButtons, 2);
  EXPECT_EQ(MouseX, 131);  // a release does not move the pointer
  Send(MsgKind::ButtonDown, VKey::Other, 0, 1, 2);
  EXPECT_EQ(ButtonPressCount[0], 2);
  EXPECT_EQ(ButtonPressCount[1], 1);
  EXPECT_EQ(ButtonReleaseCount[0], 1);
  EXPECT_EQ(ButtonReleaseCount[1], 0);
  // Positions beside the picture (the borders of a wider full screen) stay
  // on the client area's edge.
  const int32_t Positions[][4] = {{-40, 300, 0, 300},   {900, 300, 799, 300}, {400, -1, 400, 0},
                                  {400, 600, 400, 599}, {-5, 7000, 0, 599},   {799, 599, 799, 599}};
  for (const auto& p : Positions) {
    Send(MsgKind::MouseMove, VKey::Other, 0, p[0], p[1]);
    EXPECT_EQ(MouseX, p[2]) << p[0] << "," << p[1];
    EXPECT_EQ(MouseY, p[3]) << p[0] << "," << p[1];
    // A button press carries a position too and must be held to the same edges as a move.
    Send(MsgKind::ButtonDown, VKey::Other, 0, p[0], p[1]);
    EXPECT_EQ(MouseX, p[2]) << p[0] << "," << p[1];
    EXPECT_EQ(MouseY, p[3]) << p[0] << "," << p[1];
  }
}

}  // namespace
