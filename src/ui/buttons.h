// Buttons: the records the pointer finds, and the lookups the screens use.
#pragma once
#include <cstdint>

struct PointerShape;

struct BUTTON {
  int32_t pointerSprite;      // -1 none, 0 ends a list
  const PointerShape* pointerShape;  // in the end record: the next list
  int32_t x, y, w, h;         // live rectangle
  int32_t value;
  int32_t anchor;
  int32_t tx, ty, tw, th;     // rectangle as stored
  int32_t hx, hy, hw, hh;     // highlight frame, relative to the live corner
  int32_t code;
  uint32_t face;
  uint32_t caption;
  int32_t max;
  uint32_t flags;             // 0x1 stays on, 0x2 toggles on, 0x4 no state faces, 0x10 no hint, 0x20 slider, 0x80 flash
  uint32_t radioMask;
  uint8_t enabled, held, on, visible;
};

constexpr uint32_t BF_NOHINT = 0x10;
constexpr uint32_t BF_FLASH = 0x80;

// The first active button with the code, or null.
BUTTON* FindMessage(int32_t code);
// The next button of the active chain after b, or null.
BUTTON* NextButton(BUTTON* b);
void DrawButton(BUTTON* b);
void EnableButton(int32_t code, int32_t flag);
// A one-pixel frame in the work screen.
void DrawBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);

extern int32_t fLeftHeld;  // the left button is down (edge scrolling reads it)
