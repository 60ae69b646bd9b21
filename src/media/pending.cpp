// Placeholder bodies for functions that later work fills in.
#include "media/display.h"

int32_t DisplayWidth, DisplayHeight, DisplayBpp;
int32_t fFullScreen;
static uint16_t TextSurfacePixels[TextSurfaceWidth * TextSurfaceHeight];
uint16_t* TextSurface = TextSurfacePixels;
int32_t fBackSurface = 1;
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

// ---- Stand-ins for the work screen and colour tables (until they land) ----
#include <cstring>

#include "media/colour_tables.h"
#include "media/work_screen.h"
#include "platform/memory.h"

uint16_t* ColourTables;
uint8_t* WorkPalette;
int32_t PixelFormat = 2;
uint16_t HalveMask = 0xF7DE;

uint16_t* SetPaletteLUT(const uint8_t* rgb, int32_t slot, int32_t intensity) {
  uint16_t* t = ColourTable(slot);
  for (int i = 0; i < 256; i++) {
    uint32_t c[3];
    for (int k = 0; k < 3; k++) {
      uint32_t v = rgb[3 * i + k] * static_cast<uint32_t>(intensity);
      c[k] = v > 65535 ? 65535 : v;
    }
    if (PixelFormat == 1)
      t[i] = static_cast<uint16_t>(((c[0] >> 1) & 0x7C00) | (((c[1] >> 11) & 31) << 5) | ((c[2] >> 11) & 31));
    else
      t[i] = static_cast<uint16_t>((c[0] & 0xF800) | (((c[1] >> 10) & 63) << 5) | ((c[2] >> 11) & 31));
  }
  return t;
}

void StainPalette(int32_t a, int32_t b) {
  for (int i = 0; i < 256; i++) ColourTable(b)[i] = static_cast<uint16_t>((ColourTable(a)[i] & HalveMask) >> 1);
}

uint16_t* RecolourPalette(uint8_t* rgb, int32_t slot) {
  for (int i = 0; i < 256; i++) {
    int mx = rgb[3 * i], mn = rgb[3 * i];
    for (int k = 1; k < 3; k++) {
      mx = rgb[3 * i + k] > mx ? rgb[3 * i + k] : mx;
      mn = rgb[3 * i + k] < mn ? rgb[3 * i + k] : mn;
    }
    uint8_t g = static_cast<uint8_t>((mx + mn) / 2);
    rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = g;
  }
  return SetPaletteLUT(rgb, slot, 256);
}

void InitPalettes() {
  if (!ColourTables) ColourTables = static_cast<uint16_t*>(MemAlloc(ColourTableCount * 512, "RGB palettes"));
}
void FreePalettes() {
  if (ColourTables) MemFree(ColourTables, ColourTableCount * 512);
  ColourTables = nullptr;
}

uint16_t* WorkScreen;
uint8_t* ScreenBuffers;
uint8_t* DepthMap;
uint16_t* BackgroundBuffer;
int32_t BackgroundOrigin = -39904;
int32_t MapViewX = 0, MapViewY = 32, MapViewW = 800, MapViewH = 416;
int32_t fRestoreOff = 1;
int32_t fFullRedraw;

void InitScreenBuffers() {
  if (!WorkScreen) WorkScreen = static_cast<uint16_t*>(MemAlloc(960000, "WorkScreen"));
  if (!ScreenBuffers) {
    ScreenBuffers = static_cast<uint8_t*>(MemAlloc(2344448, "ScreenBuffers"));
    DepthMap = ScreenBuffers;
    BackgroundBuffer = reinterpret_cast<uint16_t*>(ScreenBuffers + DepthPitch * DepthRows);
  }
  InitPalettes();
}

static REGN ScratchRect;
REGN* AddRestoreRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  ScratchRect = {x, y, w, h};
  return &ScratchRect;
}
void AddUpdateRect(int32_t, int32_t, int32_t, int32_t) {}
