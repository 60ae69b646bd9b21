// The 800 x 600 work screen, its companions and the region lists.
#pragma once
#include <cstdint>

#include "platform/packed_file.h"  // TempBuffer

constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;
constexpr int32_t WorkPitch = 1600;        // bytes per work-screen row
constexpr int32_t BackgroundPitch = 1664;  // bytes per background row (832 pixels)
constexpr int32_t DepthPitch = 832;
constexpr int32_t DepthRows = 432;

constexpr int32_t ScreenBuffersSize = 2344448;  // DepthMap, then BackgroundBuffer
constexpr int32_t DepthMapSize = DepthPitch * DepthRows;
constexpr int32_t StartBackgroundOrigin = 2 * 16 - 24 * BackgroundPitch;  // -39,904
constexpr int32_t TempSpoolSize = 600064;
constexpr int32_t SpoolBufferSize = 98304;
constexpr int32_t TempBufferSize = TempSpoolSize - SpoolBufferSize;  // 501,760
constexpr int32_t RegnListSize = 200;
constexpr int32_t AdjustTableSize = 1280;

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
extern int32_t PanelX, PanelY, PanelW, PanelH;

extern uint8_t* SpoolBuffer;  // the film spooler, SpoolBufferSize bytes

// Depth adjust tables of the sprite printers (1280, 1280 and 256 bytes).
extern uint8_t* PriorityAdjustTable;
extern uint8_t* DummyAdjustTable;
extern uint8_t* LargestSpriteAdjustTable;

// Save areas of the screens.
constexpr int32_t StatusIconSaveSize = 31200;
constexpr int32_t AnimWindowSaveSize = 39200;
constexpr int32_t HelpAreaSaveSize = 81920;
extern uint8_t* StatusIconSave;
extern uint8_t* AnimWindowSave;
extern uint8_t* HelpAreaSave[2];

extern uint16_t* LockedSurface;
extern int32_t LockedPitch;
extern int32_t LockedPitchPixels;

// Region lists. Each REGN comes from the game arena, so object records can
// refer to them. The current restore list is written from RestoreList[0].
extern REGN* RestoreList;   // current
extern REGN* RestoreList2;  // last frame's
extern int32_t RestoreCount;
extern int32_t fRestoreAll;
extern REGN* ScratchRegn;  // handed out while recording is off
extern REGN* UpdateList;
extern int32_t UpdateCount;

extern int32_t fRestoreOff;
extern int32_t fFullRedraw;
extern int32_t fUpdateAll;  // copy the whole screen at the next present

void InitScreenBuffers();
void FreeScreenBuffers();

void LockPrimarySurface();
void UnlockPrimarySurface();
void UpdateScreenArea(int32_t x, int32_t y, int32_t w, int32_t h);

REGN* AddRestoreRect(int32_t x, int32_t y, int32_t w, int32_t h);
void AddUpdateRect(int32_t x, int32_t y, int32_t w, int32_t h);
void EmptyRestoreList();
void RestoreBackground();
void PresentUpdateRects();

// Widens a rectangle to even pixel pairs: an odd x moves left by one, then the
// width is rounded up to an even number.
void NormaliseRegn(REGN& r);
// Cuts a rectangle to the 800 x 600 screen; false when nothing is left.
bool ClipToScreen(REGN& r);

void CopyScreenToSurface(int32_t x, int32_t y, int32_t w, int32_t h);
void RestoreRect(int32_t x, int32_t y, int32_t w, int32_t h);
void SaveRect(int32_t x, int32_t y, int32_t w, int32_t h);
void FillScreenRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
void FillPixelRegn(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
void DarkenRect(int32_t x, int32_t y, int32_t w, int32_t h);
void MoveScreenRect(int32_t sxBytes, int32_t sy, int32_t wBytes, int32_t h, int32_t dxBytes, int32_t dy);

void Conv555To565(uint16_t* dest, const uint16_t* src, int32_t n);
void ConvertPixels(const uint16_t* src, const uint16_t* table, uint16_t* dest, int32_t n);
