// Input codes: what one poll of the mouse gives a screen. A key code passes
// through unchanged; a button event is the button's code plus these bits.
#pragma once
#include <cstdint>

constexpr int32_t InLeftPress = 0x2000000;   // left button pressed on a button
constexpr int32_t InRightPress = 0x1000000;  // right button pressed on a button
constexpr int32_t InFired = 0xC000000;       // added by a left click that turned a button on
constexpr int32_t InToggledOff = 0x8000000;  // added by a left click that turned it off
constexpr int32_t InNoButton = 0x200;        // the code in place of a button where there is none
constexpr int32_t InCodeMask = 0xFFFFFF;     // the button's code inside an input code

constexpr int32_t InLeftClick = InLeftPress + InFired;        // 0xE000000: clicked, or toggled on
constexpr int32_t InLeftOff = InLeftPress + InToggledOff;     // 0xA000000: toggled off

// The input code of a left press, right press, click or toggle-off of a button code.
constexpr int32_t LeftPressCode(int32_t code) { return InLeftPress + code; }
constexpr int32_t RightPressCode(int32_t code) { return InRightPress + code; }
constexpr int32_t LeftClickCode(int32_t code) { return InLeftClick + code; }
constexpr int32_t LeftOffCode(int32_t code) { return InLeftOff + code; }
