// Key codes: 1 to 255 a character, 256 plus the keyboard's extended scan code
// for the keys that give no character.
#pragma once
#include <cstdint>

// Input key codes by name.
enum KeyCode : int32_t {
  keyNone = 0,
  keyBackspace = 8,
  keyTab = 9,
  keyEnter = 13,
  keyEsc = 27,
  keyPlus = '+',
  keyEquals = '=',
  keyMinus = '-',
  keyUnderscore = '_',
  keyF1 = 315,  // F1 .. F10: 315 .. 324
  keyF10 = 324,
  keyUp = 328,
  keyPageUp = 329,
  keyLeft = 331,
  keyRight = 333,
  keyDown = 336,
  keyPageDown = 337,
  keyInsert = 338,
  keyDelete = 339,
  keyShiftF1 = 340,  // Shift+F1 .. Shift+F10: 340 .. 349
  keyShiftF10 = 349,
  keyCtrlF1 = 350,  // Ctrl+F1 .. Ctrl+F10: 350 .. 359
  keyCtrlF10 = 359,
  keyAltF1 = 360,  // Alt+F1 .. Alt+F10: 360 .. 369
  keyAltF3 = 362,
  keyAltF5 = 364,
  keyAltF10 = 369,
  keyCtrlPageDown = 374,
  keyCtrlPageUp = 388,
  keyF11 = 389,
  keyF12 = 390,
  keyShiftF11 = 391,
  keyShiftF12 = 392,
  keyCtrlF11 = 393,
  keyCtrlF12 = 394,
  keyAltF11 = 395,
  keyAltF12 = 396,
  keyAltPageUp = 409,
  keyAltPageDown = 417,
  keyAltT = 276,
  keyAltI = 279,
  keyAltP = 281,
  keyAltC = 302,
  keyAltM = 306,
  keyAlt = 503,  // each press of Alt
};

// The group number 1 .. 12 of an F key in the table, 0 when the key is not one.
inline int32_t FKeyNumber(int32_t key, int32_t first1to10, int32_t first11) {
  if (key >= first1to10 && key < first1to10 + 10) return key - first1to10 + 1;
  if (key == first11 || key == first11 + 1) return key - first11 + 11;
  return 0;
}
