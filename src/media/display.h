// The display layer: window surfaces, full screen and windowed, presenting.
// Every gc operation returns 1 on success and 0 on failure.
#pragma once
#include <atomic>
#include <cstdint>

struct HostWindowHandle;  // the game window (src/host)
struct HostRenderer;
struct HostSurface;

extern HostRenderer* lpDD;         // the renderer of the game window
extern HostSurface* lpDDSPrimary;  // shown on the screen; locked by the frame path
extern HostSurface* lpDDSBack;     // off-screen of the display size
extern HostSurface* lpDDSAvi;      // the film target: lies over the work screen's memory
extern HostSurface* lpDDSText;     // 800 x 50, for system-font text

// The display's size and depth, set once by gcSetMode.
extern int32_t DisplayWidth, DisplayHeight, DisplayBpp;
extern int32_t fFullScreen;  // full-screen operation, else windowed
extern int32_t PresentRect[4];  // left, top, right, bottom

// The colour bits of a display pixel.
extern uint32_t RedMask, GreenMask, BlueMask;

// fAppActive and fSuspended are kept by the window procedure.
#include "platform/window_proc.h"

// A pixel format, by the bits of each colour.
struct PixelFormatDesc {
  uint32_t redMask, greenMask, blueMask;
};

// A message box with the text; its result.
int32_t gcMessage(const char* text);
// gcMessage (text), then the value: every failure of the display layer gives 0.
int32_t gcError(const char* text, int32_t value);
// Stores the display size and depth; once, before gcInit.
void gcSetMode(int32_t width, int32_t height, int32_t bpp, int32_t refresh);
// Makes the renderer when there is none, then the mode and the surfaces.
int32_t gcInit(HostWindowHandle* window);
// The window's co-operation for full-screen or windowed operation.
int32_t gcSetCoopLevel(HostWindowHandle* window);
// The display mode (full screen) or the window's shape (windowed).
int32_t gcSetDisplayMode(HostWindowHandle* window);
// An ordinary window with a client area of the display size.
int32_t gcSetWindowMode(HostWindowHandle* window);
// Every surface of the current operation.
int32_t gcCreateSurfaces(HostWindowHandle* window);
// The full-screen primary with one back buffer.
int32_t gcCreateFlipChain();
// lpDDSBack = the back buffer of the primary.
int32_t gcGetBackBuffer();
// The windowed primary, back and film surfaces.
int32_t gcCreateWindowSurfaces(HostWindowHandle* window);
// An off-screen surface in the display's format, or null.
HostSurface* gcCreateOffscreen(int32_t width, int32_t height, int32_t systemMemory);
// PixelFormat and the colour masks from a pixel format.
void gcSetPixelFormat(const PixelFormatDesc& desc);
// Blacks the screens out and releases the surfaces.
void gcReleaseSurfaces();
// Releases the renderer.
void gcReleaseDD();
// The display layer's end: screens black, surfaces and renderer released.
void gcEnd();
// Blacks out both buffers of the display.
void gcClearScreens();
// Shows the back surface.
void gcFlip();
// Restores lost surfaces.
int32_t gcRestoreSurfaces();
// Switches between full-screen and windowed operation.
int32_t gcToggleFullScreen(HostWindowHandle* window);
// PresentRect follows the window's client area.
void gcSetWindowPos(int32_t x, int32_t y);

// The memory the work screen lives in for the whole run (800 x 600 pixels).
uint16_t* gcWorkScreenMemory();
// Shows the locked primary on the screen (the frame path's unlock).
// changedRows (one byte per row, nonzero where changed), when given, names
// every row that differs from the picture shown last.
void gcPresentPrimary(const uint8_t* changedRows = nullptr);
extern uint32_t PresentCount;  // pictures shown so far (a present that showed nothing is not one)
