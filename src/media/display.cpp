/*
 * Keeps the game's drawing surfaces and brings them to the window through the host renderer.
 * gcSetMode has to come before gcInit, which sizes the picture from it, creates the renderer, sets
 * the window's mode and makes the surfaces. Drawing goes to the back buffer or the work screen;
 * gcFlip copies the back buffer to the primary and presents it. The pixel format found with the
 * primary is shared with the colour code through PixelFormat and HalveMask.
 */
#include "media/display.h"

#include <cstring>

#include "host/video.h"
#include "media/colour_tables.h"
#include "media/work_screen.h"

HostRenderer* lpDD;
HostSurface* lpDDSPrimary;
HostSurface* lpDDSBack;
HostSurface* lpDDSAvi;
HostSurface* lpDDSText;

int32_t DisplayWidth, DisplayHeight, DisplayBpp;
int32_t fFullScreen;
int32_t PresentRect[4];

int32_t PixelFormat;
uint32_t HalveMask;
uint32_t RedMask, GreenMask, BlueMask;

static HostWindowHandle* GameWindow;
static HostPixelMasks PrimaryMasks;

// Static, so its address and contents outlast the surfaces when the display is rebuilt.
alignas(64) static uint16_t WorkScreenMemory[ScreenWidth * ScreenHeight];

uint16_t* gcWorkScreenMemory() { return WorkScreenMemory; }

int32_t gcMessage(const char* text) {
  HostMessageBox(GameWindow, "gcMessage", text);
  return 1;  // OK
}

int32_t gcError(const char* text, int32_t value) {
  gcMessage(text);
  return value;
}

void gcSetMode(int32_t width, int32_t height, int32_t bpp, int32_t) {
  DisplayWidth = width;
  DisplayHeight = height;
  DisplayBpp = bpp;
}

// A renderer that already exists is kept. When the window's mode cannot be set the renderer is
// given up again, and fSuspended is cleared only after everything has succeeded.
int32_t gcInit(HostWindowHandle* window) {
  PresentRect[0] = 0;
  PresentRect[1] = 0;
  PresentRect[2] = DisplayWidth;
  PresentRect[3] = DisplayHeight;
  GameWindow = window;
  if (!lpDD) {
    lpDD = HostCreateRenderer(window);
    if (!lpDD) return gcError("DirectDrawCreate Failed", 0);
  }
  if (!gcSetCoopLevel(window) || !gcSetDisplayMode(window) || !gcSetCoopLevel(window)) {
    gcReleaseDD();
    return 0;
  }
  if (!gcCreateSurfaces(window)) return 0;
  fSuspended = 0;
  return 1;
}

// Exclusive operation is the desktop-sized full-screen window.
int32_t gcSetCoopLevel(HostWindowHandle* window) {
  if (!HostSetFullScreen(window, fFullScreen != 0)) return gcError("SetCooperativeLevel Failed", 0);
  return 1;
}

// Full screen keeps the desktop's mode: the picture is scaled when presented.
int32_t gcSetDisplayMode(HostWindowHandle* window) {
  if (!fFullScreen) gcSetWindowMode(window);
  return 1;
}

int32_t gcSetWindowMode(HostWindowHandle* window) {
  HostShowWindowed(window, DisplayWidth, DisplayHeight);
  return 1;
}

int32_t gcCreateSurfaces(HostWindowHandle* window) {
  if (fFullScreen) {
    if (!gcCreateFlipChain() || !gcGetBackBuffer()) return 0;
    lpDDSAvi = gcCreateOffscreen(DisplayWidth, DisplayHeight, 1);
    if (!lpDDSAvi) return 0;
  } else if (!gcCreateWindowSurfaces(window)) {
    return 0;
  }
  lpDDSText = gcCreateOffscreen(800, 50, 1);
  return 1;
}

int32_t gcCreateFlipChain() {
  lpDDSPrimary = lpDDSBack = lpDDSAvi = nullptr;
  lpDDSPrimary = HostCreatePrimary(lpDD, DisplayWidth, DisplayHeight, &PrimaryMasks);
  if (!lpDDSPrimary) return gcError("System Memory Video Buffer Failed", 0);
  // The masks are known only once the primary exists. At another depth than 16 the pixel format
  // keeps its earlier value.
  if (DisplayBpp == 16) gcSetPixelFormat({PrimaryMasks.red, PrimaryMasks.green, PrimaryMasks.blue});
  return 1;
}

// The back buffer is a system-memory picture of the display size.
int32_t gcGetBackBuffer() {
  lpDDSBack = HostCreateSurface(DisplayWidth, DisplayHeight, nullptr);
  return lpDDSBack ? 1 : 0;
}

int32_t gcCreateWindowSurfaces(HostWindowHandle*) {
  lpDDSPrimary = HostCreatePrimary(lpDD, DisplayWidth, DisplayHeight, &PrimaryMasks);
  if (!lpDDSPrimary) return 0;
  lpDDSBack = gcCreateOffscreen(DisplayWidth, DisplayHeight, 0);
  if (!lpDDSBack) return 0;
  lpDDSAvi = gcCreateOffscreen(DisplayWidth, DisplayHeight, 1);
  if (!lpDDSAvi) return 0;
  if (DisplayBpp == 16) gcSetPixelFormat({PrimaryMasks.red, PrimaryMasks.green, PrimaryMasks.blue});
  return 1;
}

// Every surface is system memory in the primary's format. The film target of
// the screen's size lies over the work screen, which never moves.
HostSurface* gcCreateOffscreen(int32_t width, int32_t height, int32_t systemMemory) {
  // What is drawn to such a surface appears in the work screen at once. The windowed back buffer
  // asks with systemMemory 0 and so gets pixels of its own, even at the same size.
  if (systemMemory && width == ScreenWidth && height == ScreenHeight)
    return HostCreateSurface(width, height, WorkScreenMemory);
  return HostCreateSurface(width, height, nullptr);
}

// Red and green alone tell the two layouts apart. Each HalveMask lacks the lowest bit of every
// component: bits 0, 5 and 11 in RGB565, bits 0, 5 and 10 in RGB555, where the unused bit 15 goes
// too.
void gcSetPixelFormat(const PixelFormatDesc& d) {
  if (d.redMask == 0xF800 && d.greenMask == 0x07E0) {
    PixelFormat = 2;
    HalveMask = 0xF7DE;
    RedMask = 0xF800;
    GreenMask = 0x07E0;
    BlueMask = 0x001F;
  } else if (d.redMask == 0x7C00 && d.greenMask == 0x03E0) {
    PixelFormat = 1;
    HalveMask = 0x7BDE;
    RedMask = 0x7C00;
    GreenMask = 0x03E0;
    BlueMask = 0x001F;
  } else {
    // Format 0 makes the palette conversion, GreyOutRect and ScreenFade do nothing.
    PixelFormat = 0;
    HalveMask = 0xFFFFFFFF;
    RedMask = GreenMask = BlueMask = 0xFFFF;
  }
}

// The black picture is shown first, while the back buffer, primary and renderer it needs still
// exist. LockedSurface is reset so that no pointer to freed pixels remains.
void gcReleaseSurfaces() {
  gcClearScreens();
  HostSurface** order[] = {&lpDDSText, &lpDDSBack, &lpDDSAvi, &lpDDSPrimary};
  for (HostSurface** s : order) {
    HostFreeSurface(*s);
    *s = nullptr;
  }
  LockedSurface = nullptr;
}

void gcReleaseDD() {
  if (!lpDD) return;
  HostDestroyRenderer(lpDD);
  lpDD = nullptr;
}

// Surfaces go before the renderer, because clearing them presents through lpDD.
void gcEnd() {
  gcClearScreens();
  gcReleaseSurfaces();
  gcReleaseDD();
}

// Only the back buffer is wiped; gcFlip carries the black to the primary.
void gcClearScreens() {
  if (!lpDDSBack) return;
  for (int i = 0; i < 2; i++) {
    std::memset(lpDDSBack->pixels, 0, size_t(lpDDSBack->pitch) * size_t(lpDDSBack->height));
    gcFlip();
  }
}

// This copies rather than swaps, so the back buffer keeps its picture. The two pitches may differ,
// hence a copy row by row, limited to the smaller height and pitch.
void gcFlip() {
  if (!lpDDSPrimary || !lpDDSBack) return;
  int32_t rows = lpDDSBack->height < lpDDSPrimary->height ? lpDDSBack->height : lpDDSPrimary->height;
  int32_t bytes = lpDDSBack->pitch < lpDDSPrimary->pitch ? lpDDSBack->pitch : lpDDSPrimary->pitch;
  auto* dst = reinterpret_cast<uint8_t*>(HostPrimaryForWriting(lpDD, lpDDSPrimary));
  auto* src = reinterpret_cast<const uint8_t*>(lpDDSBack->pixels);
  for (int32_t y = 0; y < rows; y++)
    std::memcpy(dst + size_t(y) * lpDDSPrimary->pitch, src + size_t(y) * lpDDSBack->pitch, size_t(bytes));
  HostPresent(lpDD, lpDDSPrimary);
}

// Our surfaces are never lost.
int32_t gcRestoreSurfaces() { return 0; }

// The flag must change between the two calls, as gcInit reads it to choose the mode and the
// surfaces. Surface pointers taken earlier are no longer valid afterwards.
int32_t gcToggleFullScreen(HostWindowHandle* window) {
  if (lpDD) gcEnd();
  fFullScreen = !fFullScreen;
  return gcInit(window);
}

// PresentRect holds left, top, right and bottom: a window at 100, 50 showing 800 x 600 gives 100,
// 50, 900, 650.
void gcSetWindowPos(int32_t x, int32_t y) {
  PresentRect[0] = x;
  PresentRect[1] = y;
  PresentRect[2] = x + DisplayWidth;
  PresentRect[3] = y + DisplayHeight;
}

uint32_t PresentCount;

// Only presents that the host reports as done are counted; those made by gcFlip are not.
void gcPresentPrimary(const uint8_t* changedRows) {
  if (HostPresent(lpDD, lpDDSPrimary, changedRows)) PresentCount++;
}
