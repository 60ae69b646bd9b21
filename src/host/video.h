// The picture on the screen: a renderer for the game window, one streaming
// 16-bit texture that shows the primary surface scaled to the window, and
// plain system-memory surfaces in the same pixel format.
#pragma once
#include <cstdint>

struct HostWindowHandle;
struct HostRenderer;  // opaque
struct HostTexture;   // opaque

// A picture in memory: 16-bit pixels, their size and row pitch.
struct HostSurface {
  uint16_t* pixels;
  int32_t width, height;
  int32_t pitch;  // bytes per row
  bool ownsPixels;
  HostTexture* texture;  // the primary surface only
  uint32_t serial;       // tells apart surfaces made at one address in turn
};

// The bits of each colour in a pixel.
struct HostPixelMasks {
  uint32_t red, green, blue;
};

// Nonzero: the primary surface is made RGB555 instead of RGB565.
extern int32_t HostWantRGB555;

// The renderer of the game window, null on failure; and its release.
HostRenderer* HostCreateRenderer(HostWindowHandle* window);
// Releases the renderer.
void HostDestroyRenderer(HostRenderer* r);

// Desktop full screen (no mode switch) or an ordinary window of w x h that
// lies inside the desktop's work area, shown and raised.
bool HostSetFullScreen(HostWindowHandle* window, bool on);
void HostShowWindowed(HostWindowHandle* window, int32_t w, int32_t h);

// The primary: a system-memory picture of w x h and its streaming texture.
// The masks are those of the texture's real pixel format.
HostSurface* HostCreatePrimary(HostRenderer* r, int32_t w, int32_t h, HostPixelMasks* masks);
// An off-screen surface in system memory; over the caller's memory when
// memory is given (then pitch is 2 w and the memory is not freed).
HostSurface* HostCreateSurface(int32_t w, int32_t h, uint16_t* memory);
// Frees a surface (and its pixels when it owns them).
void HostFreeSurface(HostSurface* s);

// Uploads the primary into its texture and shows it scaled to the window.
// Does nothing off the thread that created the renderer. changedRows, when
// given, has one byte per primary row, nonzero for the rows that differ from
// the picture last presented; only those are converted and uploaded where the
// last picture is still in place. Null takes every row. False when nothing
// was shown.
bool HostPresent(HostRenderer* r, HostSurface* primary, const uint8_t* changedRows = nullptr);

// The window's own pixels where the present converts the primary straight
// into them, one window pixel per picture pixel, and they hold the last
// present's picture: rows copied into the primary through HostCopyRow are
// shown as they are copied, and need no converting at the present.
struct HostRowTarget {
  uint8_t* pixels;  // the window's row 0
  int32_t pitch;    // bytes per row
  bool is555;
  uint32_t alpha;   // the top byte of each window pixel
  HostSurface* primary;    // the rows' primary, and the renderer of the window
  HostRenderer* renderer;
};
// False where the present does not go that way now (or the display is gone).
bool HostDirectRows(HostRenderer* r, HostSurface* primary, HostRowTarget* target);
// n pixels from `from` as the primary's row y from column x: converted into
// the target's row where they differ from what it shows. In RGB565 only the
// window takes them (the conversion is one-to-one): the primary's row is then
// behind the window's (see below). RGB555 does not show the top bit, so
// there the primary takes them too.
void HostCopyRow(const HostRowTarget& target, const uint16_t* from, int32_t x, int32_t y, int32_t n);

// One byte per row of the primary, nonzero where the window shows a newer
// row than the primary holds; null when there is none. Such rows are filled
// back from the window (the conversion is one-to-one) by HostFillPrimary,
// which whatever reads the primary's pixels calls first.
const uint8_t* HostRowsBehind(const HostSurface* primary);
void HostFillPrimary(HostSurface* primary);
// The primary's pixels, filled back, for a caller that may write them: the
// next present converts every row, and until then copies go to the primary.
uint16_t* HostPrimaryForWriting(HostRenderer* r, HostSurface* primary);

// Where a w x h picture goes in an output of outW x outH: the largest whole
// multiple when at least twice the size fits, else the largest size that
// keeps the shape; centred. dst = x, y, w, h.
void HostPresentArea(int32_t outW, int32_t outH, int32_t w, int32_t h, int32_t dst[4]);

// A message box with an OK button (also written to stderr); headless runs
// only write it.
void HostMessageBox(HostWindowHandle* owner, const char* caption, const char* text);
