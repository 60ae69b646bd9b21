// The 800 x 600 work screen, its companions and the region lists.
#pragma once
#include <cstdint>

constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;
constexpr int32_t WorkPitch = 1600;        // bytes per work-screen row
constexpr int32_t BackgroundPitch = 1664;  // bytes per background row (832 pixels)
constexpr int32_t DepthPitch = 832;
constexpr int32_t DepthRows = 432;

struct REGN {
  int32_t x, y, w, h;
};
static_assert(sizeof(REGN) == 16);

extern uint16_t* WorkScreen;        // 800 x 600, rows of 1600 bytes, one place for the whole run
extern uint8_t* ScreenBuffers;      // DepthMap then BackgroundBuffer
extern uint8_t* DepthMap;           // 832 x 432
extern uint16_t* BackgroundBuffer;  // rows of 832 pixels
extern int32_t BackgroundOrigin;    // byte offset added to background addresses

extern int32_t MapViewX, MapViewY, MapViewW, MapViewH;

extern uint16_t* LockedSurface;
extern int32_t LockedPitch;
extern int32_t LockedPitchPixels;

extern int32_t fRestoreOff;
extern int32_t fFullRedraw;
extern int32_t fUpdateAll;  // copy the whole screen at the next present

void InitScreenBuffers();

REGN* AddRestoreRect(int32_t x, int32_t y, int32_t w, int32_t h);
void AddUpdateRect(int32_t x, int32_t y, int32_t w, int32_t h);
void RestoreBackground();
void PresentUpdateRects();

void CopyScreenToSurface(int32_t x, int32_t y, int32_t w, int32_t h);
void RestoreRect(int32_t x, int32_t y, int32_t w, int32_t h);
void SaveRect(int32_t x, int32_t y, int32_t w, int32_t h);
void FillScreenRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
void FillPixelRegn(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
void DarkenRect(int32_t x, int32_t y, int32_t w, int32_t h);
