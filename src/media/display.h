// The display layer: window surfaces, full screen and windowed, presenting.
// Every gc operation returns 1 on success and 0 on failure.
#pragma once
#include <cstdint>

struct HostWindowHandle;  // the game window (src/host)

extern int32_t DisplayWidth, DisplayHeight, DisplayBpp;
extern int32_t fFullScreen;

int32_t gcMessage(const char* text);
int32_t gcError(const char* text, int32_t value);
void gcSetMode(int32_t width, int32_t height, int32_t bpp, int32_t refresh);
int32_t gcInit(HostWindowHandle* window);
int32_t gcSetCoopLevel(HostWindowHandle* window);
int32_t gcSetDisplayMode(HostWindowHandle* window);
int32_t gcCreateSurfaces(HostWindowHandle* window);
void gcReleaseSurfaces();
void gcEnd();
int32_t gcToggleFullScreen(HostWindowHandle* window);
void gcSetWindowPos(int32_t x, int32_t y);

// The 800 x 50 off-screen surface system text is drawn on (rows of 800 pixels),
// null until the surfaces are made; fBackSurface is set while the back surface exists.
constexpr int32_t TextSurfaceWidth = 800, TextSurfaceHeight = 50;
extern uint16_t* TextSurface;
extern int32_t fBackSurface;
