// Screen transitions: the finished work screen (or one rectangle of it) is
// brought onto the display with one of the effects named by a letter. The
// effects write straight into the locked primary surface.
#pragma once
#include <cstdint>

// Brings the work screen onto the display with effect `letter`; w + h = 0 is
// the whole screen. Speed 0 is the effect's default.
void ScreenTransition(char letter, int32_t x, int32_t y, int32_t w, int32_t h, int32_t speed);
// Copies rows y1..y2, columns x1..x2 of an 800-wide image to the display at
// the same place, locking the primary when it is not locked.
void CopyImageRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint16_t* image);
// Copies n pixels.
void CopyPixelRow(uint16_t* dest, const uint16_t* src, int32_t n);
// The address of pixel (x, y) of the locked primary surface.
uint16_t* ScreenPixelAddr(int32_t x, int32_t y);

// Called each time an effect shows an intermediate picture, to give it time
// on the screen; null shows the effect as fast as it is written.
extern void (*TransitionPause)();
// Asked after each intermediate picture; true shows the rest of the effect at
// once (the same last picture, nothing between). Null: effects run through.
extern bool (*TransitionSkip)();
// The number of intermediate pictures an effect that runs in one lock shows.
constexpr int32_t TransitionFrames = 30;
