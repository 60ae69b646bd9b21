#include "host/video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "host/window.h"
#include "host/window_system.h"

int32_t HostWantRGB555 = 0;

struct HostRenderer {
  SDL_Renderer* renderer;
  SDL_Window* window;
  std::thread::id owner;
  // The window's size and full-screen state when last checked against the
  // window system.
  int seenW, seenH;
  Uint32 seenFlags;
};

struct HostTexture {
  SDL_Texture* texture;
  bool whole;  // shown at a whole multiple of its size
};

HostRenderer* HostCreateRenderer(HostWindowHandle* window) {
  if (!window || !window->window) return nullptr;
  SDL_Renderer* r = SDL_CreateRenderer(window->window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) r = SDL_CreateRenderer(window->window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return nullptr;
  auto* h = new (std::nothrow) HostRenderer{r, window->window, std::this_thread::get_id(), -1, -1, 0};
  if (!h) SDL_DestroyRenderer(r);
  return h;
}

void HostDestroyRenderer(HostRenderer* r) {
  if (!r) return;
  if (!HostDisplayGone()) SDL_DestroyRenderer(r->renderer);
  delete r;
}

bool HostSetFullScreen(HostWindowHandle* window, bool on) {
  if (!window || !window->window || HostDisplayGone()) return false;
  return SDL_SetWindowFullscreen(window->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

void HostShowWindowed(HostWindowHandle* window, int32_t w, int32_t h) {
  if (!window || !window->window) return;
  SDL_Window* win = window->window;
  SDL_SetWindowSize(win, w, h);
  SDL_SetWindowAlwaysOnTop(win, SDL_FALSE);
  SDL_Rect area;
  int display = SDL_GetWindowDisplayIndex(win);
  if (display >= 0 && SDL_GetDisplayUsableBounds(display, &area) == 0) {
    int x, y;
    SDL_GetWindowPosition(win, &x, &y);
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(win, &top, &left, nullptr, nullptr);
    int nx = x - left < area.x ? area.x + left : x;
    int ny = y - top < area.y ? area.y + top : y;
    if (nx != x || ny != y) SDL_SetWindowPosition(win, nx, ny);
  }
  SDL_ShowWindow(win);
  SDL_RaiseWindow(win);
}

HostSurface* HostCreatePrimary(HostRenderer* r, int32_t w, int32_t h, HostPixelMasks* masks) {
  if (!r || w <= 0 || h <= 0) return nullptr;
  Uint32 format = HostWantRGB555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
  SDL_Texture* t = SDL_CreateTexture(r->renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t) return nullptr;
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_RenderSetLogicalSize(r->renderer, w, h);
  Uint32 real = 0;
  SDL_QueryTexture(t, &real, nullptr, nullptr, nullptr);
  int bpp = 0;
  Uint32 rm = 0, gm = 0, bm = 0, am = 0;
  SDL_PixelFormatEnumToMasks(real, &bpp, &rm, &gm, &bm, &am);
  if (masks) *masks = {rm, gm, bm};
  HostSurface* s = HostCreateSurface(w, h, nullptr);
  auto* tex = new (std::nothrow) HostTexture{t, false};
  if (!s || !tex) {
    HostFreeSurface(s);
    delete tex;
    SDL_DestroyTexture(t);
    return nullptr;
  }
  s->texture = tex;
  return s;
}

HostSurface* HostCreateSurface(int32_t w, int32_t h, uint16_t* memory) {
  if (w <= 0 || h <= 0) return nullptr;
  auto* s = new (std::nothrow) HostSurface{memory, w, h, w * 2, memory == nullptr, nullptr};
  if (!s) return nullptr;
  if (!memory) {
    s->pixels = static_cast<uint16_t*>(std::calloc(size_t(w) * size_t(h), 2));
    if (!s->pixels) {
      delete s;
      return nullptr;
    }
  }
  return s;
}

void HostFreeSurface(HostSurface* s) {
  if (!s) return;
  if (s->texture) {
    if (!HostDisplayGone()) SDL_DestroyTexture(s->texture->texture);
    delete s->texture;
  }
  if (s->ownsPixels) std::free(s->pixels);
  delete s;
}

void HostPresentArea(int32_t outW, int32_t outH, int32_t w, int32_t h, int32_t dst[4]) {
  if (outW <= 0 || outH <= 0 || w <= 0 || h <= 0) {
    dst[0] = dst[1] = 0;
    dst[2] = w;
    dst[3] = h;
    return;
  }
  int32_t s = outW / w < outH / h ? outW / w : outH / h;
  int32_t dw, dh;
  if (s >= 2) {
    dw = w * s;
    dh = h * s;
  } else if (int64_t(outW) * h <= int64_t(outH) * w) {
    dw = outW;
    dh = int32_t(int64_t(outW) * h / w);
  } else {
    dh = outH;
    dw = int32_t(int64_t(outH) * w / h);
  }
  dst[0] = (outW - dw) / 2;
  dst[1] = (outH - dh) / 2;
  dst[2] = dw;
  dst[3] = dh;
}

// SDL takes a full-screen request as met at once: it reports the desktop's
// size, and the renderer lays the picture out for that. Where nothing (no
// window manager) carries the request out, the window keeps its old size and
// shows a misplaced part of the picture. Then the window is put over the
// desktop directly, or else taken out of full screen at its real size.
static void MatchRealWindowSize(SDL_Window* win) {
  if (!(SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN)) return;
  int sw = 0, sh = 0;
  SDL_GetWindowSize(win, &sw, &sh);
  int32_t rw = 0, rh = 0;
  for (int tries = 0;; tries++) {  // a window manager may take a moment
    if (!HostRealWindowSize(win, &rw, &rh) || (rw == sw && rh == sh)) return;
    if (tries == 10) break;
    SDL_Delay(10);
  }
  SDL_Rect b;
  int display = SDL_GetWindowDisplayIndex(win);
  if (display >= 0 && SDL_GetDisplayBounds(display, &b) == 0 &&
      HostPlaceWindowDirectly(win, b.x, b.y, sw, sh, 200))
    return;
  SDL_SetWindowFullscreen(win, 0);
  if (HostRealWindowSize(win, &rw, &rh)) SDL_SetWindowSize(win, rw, rh);
}

// Checks the window against the window system whenever SDL's idea of its
// size or full-screen state changes.
static void CheckWindowSize(HostRenderer* r) {
  const Uint32 watched = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SHOWN;
  int w = 0, h = 0;
  SDL_GetWindowSize(r->window, &w, &h);
  Uint32 flags = SDL_GetWindowFlags(r->window) & watched;
  if (w == r->seenW && h == r->seenH && flags == r->seenFlags) return;
  MatchRealWindowSize(r->window);
  SDL_GetWindowSize(r->window, &r->seenW, &r->seenH);
  r->seenFlags = SDL_GetWindowFlags(r->window) & watched;
}

// The renderer's logical size is the picture's, so SDL also turns mouse
// positions into picture coordinates; whole multiples are used where they fit.
void HostPresent(HostRenderer* r, HostSurface* primary) {
  if (!r || !primary || !primary->texture || HostDisplayGone()) return;
  if (std::this_thread::get_id() != r->owner) return;
  CheckWindowSize(r);
  HostTexture* tex = primary->texture;
  SDL_UpdateTexture(tex->texture, nullptr, primary->pixels, primary->pitch);
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(r->renderer, &ow, &oh) != 0) ow = oh = 0;
  int32_t d[4];
  HostPresentArea(ow, oh, primary->width, primary->height, d);
  bool whole = d[2] % primary->width == 0 && d[3] % primary->height == 0;
  if (whole != tex->whole) {
    SDL_RenderSetIntegerScale(r->renderer, whole ? SDL_TRUE : SDL_FALSE);
    SDL_SetTextureScaleMode(tex->texture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    tex->whole = whole;
  }
  if (d[0] > 0 || d[1] > 0 || d[2] < ow || d[3] < oh) {  // black borders
    SDL_SetRenderDrawColor(r->renderer, 0, 0, 0, 255);
    SDL_RenderClear(r->renderer);
  }
  SDL_RenderCopy(r->renderer, tex->texture, nullptr, nullptr);
  SDL_RenderPresent(r->renderer);
}

void HostMessageBox(HostWindowHandle* owner, const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return;
  if (HostDisplayGone()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, owner ? owner->window : nullptr);
}
