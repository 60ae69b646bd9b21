// The 800 x 600 work screen, its companions and the region lists.
#pragma once
#include <cstdint>

#include "platform/packed_file.h"  // TempBuffer

// The work screen's size and pitch; the background buffer's and the depth map's.
constexpr int32_t ScreenWidth = 800;
constexpr int32_t ScreenHeight = 600;
constexpr int32_t WorkPitch = 1600;        // bytes per work-screen row
constexpr int32_t BackgroundPitch = 1664;  // bytes per background row (832 pixels)
constexpr int32_t DepthPitch = 832;
constexpr int32_t DepthRows = 432;

// The sizes of the buffers allocated at start-up, and the background's first origin.
constexpr int32_t ScreenBuffersSize = 2344448;  // DepthMap, then BackgroundBuffer
constexpr int32_t DepthMapSize = DepthPitch * DepthRows;
constexpr int32_t StartBackgroundOrigin = 2 * 16 - 24 * BackgroundPitch;  // -39,904
constexpr int32_t TempSpoolSize = 600064;
constexpr int32_t SpoolBufferSize = 98304;
constexpr int32_t TempBufferSize = TempSpoolSize - SpoolBufferSize;  // 501,760
constexpr int32_t RegnListSize = 200;
constexpr int32_t AdjustTableSize = 1280;

// A rectangle of the region lists.
struct REGN {
  int32_t x, y, w, h;
};
static_assert(sizeof(REGN) == 16);

extern uint16_t* WorkScreen;        // 800 x 600, rows of 1600 bytes, one place for the whole run
extern uint8_t* ScreenBuffers;      // DepthMap then BackgroundBuffer
extern uint8_t* DepthMap;           // 832 x 432
extern uint16_t* BackgroundBuffer;  // rows of 832 pixels
extern int32_t BackgroundOrigin;    // byte offset added to background addresses

// The map view and the panel, in work-screen pixels.
extern int32_t MapViewX, MapViewY, MapViewW, MapViewH;
// The printers' clip rectangle [x, x + w) x [y, y + h) and target: the
// background buffer with the flag, else the work screen.
void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toBackground);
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

// The locked primary surface while the frame path draws into it: pixels and pitch.
extern uint16_t* LockedSurface;
extern int32_t LockedPitch;
extern int32_t LockedPitchPixels;

// Region lists. Each REGN comes from the game arena, so object records can
// refer to them. The current restore list is written from RestoreList[0].
extern REGN* RestoreList;   // current
extern REGN* RestoreList2;  // last frame's
extern int32_t RestoreCount;  // entries of the current restore list
extern int32_t fRestoreAll;  // restore the whole map view at the next frame
extern REGN* ScratchRegn;  // handed out while recording is off
// The rectangles to copy to the screen at the next present, and their count.
extern REGN* UpdateList;
extern int32_t UpdateCount;

extern int32_t fRestoreOff;  // region recording is off
extern int32_t fFullRedraw;  // the whole screen is drawn again
extern int32_t fUpdateAll;  // copy the whole screen at the next present

// Takes the region lists, empty, from the game arena (again after a world's
// set-up has emptied the arena).
void NewRegionLists();
// Allocates the work screen's buffers, tables and lists once; FreeScreenBuffers gives them back.
void InitScreenBuffers();
void FreeScreenBuffers();

// Locks the primary surface into LockedSurface (the rows the window alone
// holds taken back first), and unlocks it, showing it.
void LockPrimarySurface();
void UnlockPrimarySurface();
// The frame path's lock: the primary is written only through
// CopyScreenToSurface while it is held, and may lag behind the window's
// pixels after it (LockPrimarySurface brings it up to date).
void LockPrimaryForCopies();
// Shows one rectangle at once, outside the frame path.
void UpdateScreenArea(int32_t x, int32_t y, int32_t w, int32_t h);

// Records a rectangle to restore from the background at the next frame.
REGN* AddRestoreRect(int32_t x, int32_t y, int32_t w, int32_t h);
// Records a rectangle to copy to the screen; past 200 the whole screen is copied.
void AddUpdateRect(int32_t x, int32_t y, int32_t w, int32_t h);
// Forgets the restore rectangles recorded so far.
void EmptyRestoreList();
// Wipes last frame's objects from the map view: the start of its frame.
void RestoreBackground();
// Copies the update list into the locked primary surface.
void PresentUpdateRects();

// Widens a rectangle to even pixel pairs: an odd x moves left by one, then the
// width is rounded up to an even number.
void NormaliseRegn(REGN& r);
// Cuts a rectangle to the 800 x 600 screen; false when nothing is left.
bool ClipToScreen(REGN& r);

// A rectangle from the work screen to the locked surface.
void CopyScreenToSurface(int32_t x, int32_t y, int32_t w, int32_t h);
// A rectangle from the background buffer to the work screen; SaveRect the other way.
void RestoreRect(int32_t x, int32_t y, int32_t w, int32_t h);
void SaveRect(int32_t x, int32_t y, int32_t w, int32_t h);
// Fills a rectangle with a colour, widened to pixel pairs.
void FillScreenRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
// Fills the exact rectangle with a colour; a negative size is fatal.
void FillPixelRegn(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
// Halves the brightness of the exact rectangle.
void DarkenRect(int32_t x, int32_t y, int32_t w, int32_t h);
// Moves a rectangle within the work screen (x and widths in bytes, widths a multiple of 4).
void MoveScreenRect(int32_t sxBytes, int32_t sy, int32_t wBytes, int32_t h, int32_t dxBytes, int32_t dy);

// n RGB555 pixels to RGB565.
void Conv555To565(uint16_t* dest, const uint16_t* src, int32_t n);
// dest[i] = table[src[i]] for n pixels.
void ConvertPixels(const uint16_t* src, const uint16_t* table, uint16_t* dest, int32_t n);
