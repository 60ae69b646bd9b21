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

extern int32_t DisplayWidth, DisplayHeight, DisplayBpp;
extern int32_t fFullScreen;
extern int32_t PresentRect[4];  // left, top, right, bottom

extern uint32_t RedMask, GreenMask, BlueMask;

// fAppActive and fSuspended are kept by the window procedure.
#include "platform/window_proc.h"

struct PixelFormatDesc {
  uint32_t redMask, greenMask, blueMask;
};

int32_t gcMessage(const char* text);
int32_t gcError(const char* text, int32_t value);
void gcSetMode(int32_t width, int32_t height, int32_t bpp, int32_t refresh);
int32_t gcInit(HostWindowHandle* window);
int32_t gcSetCoopLevel(HostWindowHandle* window);
int32_t gcSetDisplayMode(HostWindowHandle* window);
int32_t gcSetWindowMode(HostWindowHandle* window);
int32_t gcCreateSurfaces(HostWindowHandle* window);
int32_t gcCreateFlipChain();
int32_t gcGetBackBuffer();
int32_t gcCreateWindowSurfaces(HostWindowHandle* window);
HostSurface* gcCreateOffscreen(int32_t width, int32_t height, int32_t systemMemory);
void gcSetPixelFormat(const PixelFormatDesc& desc);
void gcReleaseSurfaces();
void gcReleaseDD();
void gcEnd();
void gcClearScreens();
void gcFlip();
int32_t gcRestoreSurfaces();
int32_t gcToggleFullScreen(HostWindowHandle* window);
void gcSetWindowPos(int32_t x, int32_t y);

// The memory the work screen lives in for the whole run (800 x 600 pixels).
uint16_t* gcWorkScreenMemory();
// Shows the locked primary on the screen (the frame path's unlock).
void gcPresentPrimary();
