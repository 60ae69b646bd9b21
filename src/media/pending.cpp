// Placeholder bodies for functions that later work fills in.
#include "media/display.h"

int32_t DisplayWidth, DisplayHeight, DisplayBpp;
int32_t fFullScreen;
int32_t gcMessage(const char*) { return 1; }
int32_t gcError(const char*, int32_t value) { return value; }
void gcSetMode(int32_t w, int32_t h, int32_t bpp, int32_t) {
  DisplayWidth = w;
  DisplayHeight = h;
  DisplayBpp = bpp;
}
int32_t gcInit(HostWindowHandle*) { return 1; }
int32_t gcSetCoopLevel(HostWindowHandle*) { return 1; }
int32_t gcSetDisplayMode(HostWindowHandle*) { return 1; }
int32_t gcCreateSurfaces(HostWindowHandle*) { return 1; }
void gcReleaseSurfaces() {}
void gcEnd() {}
int32_t gcToggleFullScreen(HostWindowHandle*) { return 1; }
void gcSetWindowPos(int32_t, int32_t) {}

#include "media/sound.h"
void StopCurrentSound() {}

#include "media/object_drawing.h"
void RestoreBackground() {}
void PrintNME() {}
