#include "host/video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#if defined(__SSE2__)
#include <immintrin.h>
#endif
#include <vector>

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
  bool software;  // SDL's software renderer: it draws into the window's own pixels
  // Each 16-bit pixel as the window's pixels hold it, for the format named.
  Uint32 tableSource, tableTarget;
  std::vector<Uint32> table;
  bool arithmetic;  // the table is what ConvertRow computes
  Uint32 alpha;     // the top byte SDL writes
  // The picture in the window's format, for a software renderer that scales
  // it: SDL then stretches it in one format instead of through conversions.
  SDL_Texture* picture;
  int pictureW, pictureH;
  // Where the last present put the whole primary (a window surface's pixels
  // or a texture) and in what layout: rows that have not changed since are
  // there already. Null when nothing is known to be.
  const void* shownAt;
  uint32_t shownFrom;  // the primary's serial
  int shownW, shownH, shownPitch;
  Uint32 shownFormat;
  HostSurface* behindOf;  // the primary with rows only the window holds
};

struct HostTexture {
  SDL_Texture* texture;
  bool whole;  // shown at a whole multiple of its size
  // The rows the window shows newer than the primary holds, and where they are.
  std::vector<uint8_t> behind;
  int32_t behindCount;
  const uint8_t* ahead;
  int32_t aheadPitch;
};

// The renderers made and not yet destroyed.
static std::vector<HostRenderer*> Renderers;

// SDL makes the window's pixels anew at their next use after a size change:
// the rows only they hold are filled back into the primary first.
static int FillBackBeforeResize(void* data, SDL_Event* e) {
  auto* r = static_cast<HostRenderer*>(data);
  if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED && r->behindOf &&
      e->window.windowID == SDL_GetWindowID(r->window))
    HostFillPrimary(r->behindOf);
  return 0;
}

HostRenderer* HostCreateRenderer(HostWindowHandle* window) {
  if (!window || !window->window) return nullptr;
  SDL_Renderer* r = SDL_CreateRenderer(window->window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) r = SDL_CreateRenderer(window->window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return nullptr;
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  auto* h = new (std::nothrow) HostRenderer{r,       window->window, std::this_thread::get_id(), -1, -1, 0, software, 0, 0, {}, false, 0,
                                        nullptr, 0,       0,       nullptr, 0,       0, 0, 0, 0, nullptr};
  if (!h) {
    SDL_DestroyRenderer(r);
    return nullptr;
  }
  SDL_AddEventWatch(FillBackBeforeResize, h);
  Renderers.push_back(h);
  return h;
}

void HostDestroyRenderer(HostRenderer* r) {
  if (!r) return;
  SDL_DelEventWatch(FillBackBeforeResize, r);
  HostFillPrimary(r->behindOf);  // while the window's pixels are there
  std::erase(Renderers, r);
  if (!HostDisplayGone()) {
    if (r->picture) SDL_DestroyTexture(r->picture);
    SDL_DestroyRenderer(r->renderer);
  }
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
  auto* tex = new (std::nothrow) HostTexture{t, false, {}, 0, nullptr, 0};
  if (tex) tex->behind.assign(size_t(h), 0);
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
  static uint32_t made = 0;
  auto* s = new (std::nothrow) HostSurface{memory, w, h, w * 2, memory == nullptr, nullptr, ++made};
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
    for (HostRenderer* r : Renderers)
      if (r->behindOf == s) r->behindOf = nullptr;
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

constexpr Uint32 WatchedFlags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SHOWN;

// Checks the window against the window system whenever SDL's idea of its
// size or full-screen state changes.
static void CheckWindowSize(HostRenderer* r) {
  int w = 0, h = 0;
  SDL_GetWindowSize(r->window, &w, &h);
  Uint32 flags = SDL_GetWindowFlags(r->window) & WatchedFlags;
  if (w == r->seenW && h == r->seenH && flags == r->seenFlags) return;
  if (r->behindOf) HostFillPrimary(r->behindOf);
  r->shownAt = nullptr;  // the window's pixels may be made anew
  MatchRealWindowSize(r->window);
  SDL_GetWindowSize(r->window, &r->seenW, &r->seenH);
  r->seenFlags = SDL_GetWindowFlags(r->window) & WatchedFlags;
}

// The 16-bit pixels of one row as 0xAARRGGBB: 5-bit channels to 8 bits as
// (v * 1053) >> 7, 6-bit green as (v * 8 * 33110) >> 16, which is SDL's own
// conversion; before it stretches a picture SDL widens green as v * 255 / 63,
// (v * 8 * 33159) >> 16, which stretchGreen takes.
#if defined(__SSE2__) && defined(__GNUC__)
#define BF_HAVE_AVX2_ROW 1
// The same, 16 pixels a step.
__attribute__((target("avx2"))) static int32_t ConvertRowAvx2(const uint16_t* from, Uint32* to, int32_t n,
                                                              bool is555, bool stretchGreen, Uint32 alpha) {
  const __m256i five = _mm256_set1_epi16(31), m5 = _mm256_set1_epi16(1053);
  const __m256i m6 = _mm256_set1_epi16(short(stretchGreen ? 33159 : 33110));
  const __m256i greenMask = _mm256_set1_epi16(is555 ? 0x03E0 : 0x07E0);
  const __m256i a = _mm256_set1_epi16(short(alpha >> 16 & 0xFF00));
  int32_t x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
    const __m256i r = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(p, is555 ? 10 : 11), five), m5), 7);
    const __m256i b = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, five), m5), 7);
    __m256i g;
    if (is555)
      g = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(_mm256_and_si256(p, greenMask), 5), m5), 7);
    else
      g = _mm256_mulhi_epu16(_mm256_srli_epi16(_mm256_and_si256(p, greenMask), 2), m6);
    const __m256i gb = _mm256_or_si256(_mm256_slli_epi16(g, 8), b), ar = _mm256_or_si256(a, r);
    const __m256i lo = _mm256_unpacklo_epi16(gb, ar), hi = _mm256_unpackhi_epi16(gb, ar);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
  }
  return x;
}
#endif

#if defined(BF_HAVE_AVX2_ROW)
// The same, 32 pixels a step, each channel looked up in a table.
struct ChannelTables {
  alignas(64) uint8_t five[64], six[64], sixStretched[64];
};
constexpr ChannelTables MakeChannelTables() {
  ChannelTables t{};
  for (uint32_t v = 0; v < 64; v++) {
    t.five[v] = uint8_t((v & 31) * 1053 >> 7);
    t.six[v] = uint8_t(v * 8 * 33110 >> 16);
    t.sixStretched[v] = uint8_t(v * 8 * 33159 >> 16);
  }
  return t;
}
constexpr ChannelTables Channels = MakeChannelTables();

// Each pixel widened to 32 bits; one byte shift per channel picks its bits
// as the index of a 128-byte table: the 5-bit values at 0-31, the alpha byte
// at 32-63, the 6-bit green at 64-127. Copy also writes the pixels to
// `copy`. Compare writes nothing: the result is the start of the first 32
// pixels whose conversion differs from what `to` holds, n when none does.
enum class RowPass { Convert, Copy, Compare };
template <RowPass pass>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) static int32_t ConvertRowAvx512(
    const uint16_t* from, uint16_t* copy, Uint32* to, int32_t n, bool is555, bool stretchGreen, Uint32 alpha) {
  const __m512i low = _mm512_mask_mov_epi8(_mm512_load_si512(Channels.five), 0xFFFFFFFF00000000ull,
                                           _mm512_set1_epi8(char(alpha >> 24)));
  const __m512i high = _mm512_load_si512(stretchGreen ? Channels.sixStretched : Channels.six);
  // Per pixel: blue from bit 0, green from bit 5, red from bit 11 (10); the
  // two pixels of a quadword lie at bits 0 and 32.
  const __m512i shifts = _mm512_set1_epi64(is555 ? 0x002A2520000A0500ll : 0x002B2520000B0500ll);
  const __m512i keep = _mm512_set1_epi32(is555 ? 0x001F1F1F : 0x001F3F1F);
  const __m512i add = _mm512_set1_epi32(is555 ? 0x20000000 : 0x20004000);
  // (The zero-masked forms with every lane kept: GCC 12 takes the plain
  // forms' undefined vectors for uninitialised ones.)
  auto widen = [&](__m512i p, int half) __attribute__((target("avx512f,avx512bw,avx512vbmi"))) {
    const __m256i pixels = half ? _mm512_maskz_extracti64x4_epi64(0xFF, p, 1) : _mm512_maskz_extracti64x4_epi64(0xFF, p, 0);
    const __m512i at = _mm512_maskz_multishift_epi64_epi8(~0ull, shifts, _mm512_maskz_cvtepu16_epi32(0xFFFF, pixels));
    return _mm512_permutex2var_epi8(low, _mm512_ternarylogic_epi32(at, keep, add, 0xEA), high);  // at & keep | add
  };
  int32_t x = 0;
  for (; x + 32 <= n; x += 32) {
    const __m512i p = _mm512_loadu_si512(from + x);
    if (pass == RowPass::Copy) _mm512_storeu_si512(copy + x, p);
    if (pass == RowPass::Compare) {
      if (_mm512_cmpneq_epi32_mask(widen(p, 0), _mm512_loadu_si512(to + x)) |
          _mm512_cmpneq_epi32_mask(widen(p, 1), _mm512_loadu_si512(to + x + 16)))
        return x;
      continue;
    }
    _mm512_storeu_si512(to + x, widen(p, 0));
    _mm512_storeu_si512(to + x + 16, widen(p, 1));
  }
  if (x == n) return n;
  const __mmask32 k = (1u << (n - x)) - 1;
  const __mmask16 k0 = __mmask16(k), k1 = __mmask16(k >> 16);
  const __m512i p = _mm512_maskz_loadu_epi16(k, from + x);
  if (pass == RowPass::Copy) _mm512_mask_storeu_epi16(copy + x, k, p);
  if (pass == RowPass::Compare)
    return _mm512_mask_cmpneq_epi32_mask(k0, widen(p, 0), _mm512_maskz_loadu_epi32(k0, to + x)) |
                   _mm512_mask_cmpneq_epi32_mask(k1, widen(p, 1), _mm512_maskz_loadu_epi32(k1, to + x + 16))
               ? x
               : n;
  _mm512_mask_storeu_epi32(to + x, k0, widen(p, 0));
  _mm512_mask_storeu_epi32(to + x + 16, k1, widen(p, 1));
  return n;
}

static bool HaveAvx512Row() {
  static const bool have = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
  return have;
}
#endif

static void ConvertRow(const uint16_t* from, Uint32* to, int32_t n, bool is555, bool stretchGreen, Uint32 alpha) {
  int32_t x = 0;
#if defined(BF_HAVE_AVX2_ROW)
  if (HaveAvx512Row()) {
    ConvertRowAvx512<RowPass::Convert>(from, nullptr, to, n, is555, stretchGreen, alpha);
    return;
  }
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) x = ConvertRowAvx2(from, to, n, is555, stretchGreen, alpha);
#endif
#if defined(__SSE2__)
  const __m128i five = _mm_set1_epi16(31), m5 = _mm_set1_epi16(1053);
  const __m128i m6 = _mm_set1_epi16(short(stretchGreen ? 33159 : 33110));
  const __m128i greenMask = _mm_set1_epi16(is555 ? 0x03E0 : 0x07E0);
  const __m128i a = _mm_set1_epi16(short(alpha >> 16 & 0xFF00));
  for (; x + 8 <= n; x += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
    const __m128i r5 = _mm_and_si128(_mm_srli_epi16(p, is555 ? 10 : 11), five);
    const __m128i b5 = _mm_and_si128(p, five);
    const __m128i r = _mm_srli_epi16(_mm_mullo_epi16(r5, m5), 7);
    const __m128i b = _mm_srli_epi16(_mm_mullo_epi16(b5, m5), 7);
    __m128i g;
    if (is555)
      g = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(_mm_and_si128(p, greenMask), 5), m5), 7);
    else
      g = _mm_mulhi_epu16(_mm_srli_epi16(_mm_and_si128(p, greenMask), 2), m6);
    const __m128i gb = _mm_or_si128(_mm_slli_epi16(g, 8), b);
    const __m128i ar = _mm_or_si128(a, r);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_unpacklo_epi16(gb, ar));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x + 4), _mm_unpackhi_epi16(gb, ar));
  }
#endif
  for (; x < n; x++) {
    const uint32_t p = from[x];
    const uint32_t r = ((is555 ? p >> 10 : p >> 11) & 31) * 1053 >> 7, b = (p & 31) * 1053 >> 7;
    const uint32_t g = is555 ? ((p >> 5) & 31) * 1053 >> 7 : ((p & 0x07E0) >> 2) * (stretchGreen ? 33159 : 33110) >> 16;
    to[x] = alpha | r << 16 | g << 8 | b;
  }
}

// The first pixel from which the row `from`, converted as the window's
// pixels take it, differs from `shown` (rounded down to a step); n when the
// whole row is shown already.
static int32_t FirstDifference(const uint16_t* from, const Uint32* shown, int32_t n, bool is555, Uint32 alpha) {
#if defined(BF_HAVE_AVX2_ROW)
  if (HaveAvx512Row()) return ConvertRowAvx512<RowPass::Compare>(from, nullptr, const_cast<Uint32*>(shown), n, is555, false, alpha);
#endif
  constexpr int32_t Step = 64;
  Uint32 converted[Step];
  for (int32_t x = 0; x < n; x += Step) {
    const int32_t k = n - x < Step ? n - x : Step;
    ConvertRow(from + x, converted, k, is555, false, alpha);
    if (std::memcmp(converted, shown + x, size_t(k) * 4) != 0) return x;
  }
  return n;
}

// The window's pixels back to the RGB565 pixels they were converted from:
// each channel's top bits (ConvertRow repeats them below).
static void UnconvertRow(const Uint32* from, uint16_t* to, int32_t n) {
  for (int32_t x = 0; x < n; x++) {
    const Uint32 p = from[x];
    to[x] = uint16_t((p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F));
  }
}

// SDL's own conversion of every 16-bit pixel into the window's format, and
// whether ConvertRow gives the same.
static bool MakeTable(HostRenderer* r, Uint32 source, SDL_PixelFormat* target) {
  if (r->tableSource == source && r->tableTarget == target->format && !r->table.empty()) return true;
  r->table.assign(65536, 0);
  std::vector<Uint16> all(65536);
  for (size_t i = 0; i < all.size(); i++) all[i] = Uint16(i);
  if (SDL_ConvertPixels(256, 256, source, all.data(), 512, target->format, r->table.data(), 1024) != 0) {
    r->table.clear();
    return false;
  }
  r->tableSource = source, r->tableTarget = target->format;
  r->alpha = r->table[0] & 0xFF000000u;
  r->arithmetic = false;
  if (target->Rshift == 16 && target->Gshift == 8 && target->Bshift == 0 &&
      (source == SDL_PIXELFORMAT_RGB565 || source == SDL_PIXELFORMAT_RGB555)) {
    std::vector<Uint32> mine(65536);
    ConvertRow(all.data(), mine.data(), 65536, source == SDL_PIXELFORMAT_RGB555, false, r->alpha);
    r->arithmetic = mine == r->table;
  }
  return true;
}

// Whether the rows of the picture at `at` are those of the last present, so
// that only the changed ones need doing; and the record of a whole present.
static bool StillShown(const HostRenderer* r, const HostSurface* primary, const void* at, int w, int h, int pitch,
                       Uint32 format) {
  return at && r->shownAt == at && r->shownFrom == primary->serial && r->shownW == w && r->shownH == h &&
         r->shownPitch == pitch && r->shownFormat == format;
}
static void Shown(HostRenderer* r, const HostSurface* primary, const void* at, int w, int h, int pitch,
                  Uint32 format) {
  r->shownAt = at, r->shownFrom = primary->serial;
  r->shownW = w, r->shownH = h, r->shownPitch = pitch, r->shownFormat = format;
}

// The next run of changed rows from row `from` on: [*top, *bottom), false
// when there is none. Without a row list the whole picture is one run.
static bool NextChangedRun(const uint8_t* changed, int32_t height, int32_t from, int32_t* top, int32_t* bottom) {
  if (!changed) {
    *top = from, *bottom = height;
    return from < height;
  }
  int32_t y = from;
  while (y < height && !changed[y]) y++;
  if (y == height) return false;
  *top = y;
  while (y < height && changed[y]) y++;
  *bottom = y;
  return true;
}

// The primary's rows [top, bottom) converted into 32-bit pixels of the format
// the table was made for, or widened as SDL widens a picture it stretches;
// pixels is where row `top` goes.
static void ConvertPicture(const HostRenderer* r, const HostSurface* primary, int32_t top, int32_t bottom,
                           void* pixels, int pitch, bool forStretch) {
  const Uint32* table = r->table.data();
  const bool is555 = r->tableSource == SDL_PIXELFORMAT_RGB555;
  const int32_t w = primary->width;
  for (int32_t y = top; y < bottom; y++) {
    const uint16_t* from = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(primary->pixels) +
                                                             size_t(y) * size_t(primary->pitch));
    Uint32* to = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + size_t(y - top) * size_t(pitch));
    if (r->arithmetic)
      ConvertRow(from, to, w, is555, forStretch, r->alpha);
    else
      for (int32_t x = 0; x < w; x++) to[x] = table[from[x]];
  }
}

// The software renderer draws into the window's own 32-bit pixels. At one
// window pixel per picture pixel the primary is converted straight into
// them: one pass instead of an upload and a converting blit. Scaled, it is
// converted into a texture of the window's format, which SDL stretches
// without converting again. False where neither applies. Where the last
// present's picture is still in place only the changed rows are converted.
static bool PresentDirect(HostRenderer* r, HostSurface* primary, const uint8_t* changed, bool* scaled) {
  *scaled = false;
  if (!r->software) return false;
  SDL_Surface* out = SDL_GetWindowSurface(r->window);
  if (!out || out->format->BytesPerPixel != 4) return false;
  Uint32 source = 0;
  if (SDL_QueryTexture(primary->texture->texture, &source, nullptr, nullptr, nullptr) != 0) return false;
  if (!MakeTable(r, source, out->format)) return false;
  const int32_t w = primary->width, h = primary->height;
  if (out->w != w || out->h != h) {
    if (!r->arithmetic) return false;  // the layout ConvertRow writes is not the window's
    if (r->picture && (r->pictureW != w || r->pictureH != h)) {
      SDL_DestroyTexture(r->picture);
      r->picture = nullptr;
    }
    if (!r->picture) {
      r->picture = SDL_CreateTexture(r->renderer, out->format->format, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!r->picture) return false;
      r->pictureW = w, r->pictureH = h;
    }
    // A locked part of a streaming texture is written whole; the rest keeps its pixels.
    if (!StillShown(r, primary, r->picture, w, h, 0, out->format->format)) changed = nullptr;
    r->shownAt = nullptr;
    for (int32_t top = 0, bottom = 0; NextChangedRun(changed, h, bottom, &top, &bottom);) {
      const SDL_Rect rows{0, top, w, bottom - top};
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(r->picture, &rows, &pixels, &pitch) != 0) return false;
      ConvertPicture(r, primary, top, bottom, pixels, pitch, true);
      SDL_UnlockTexture(r->picture);
    }
    Shown(r, primary, r->picture, w, h, 0, out->format->format);
    *scaled = true;
    return false;
  }
  if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
  if (!StillShown(r, primary, out->pixels, out->w, out->h, out->pitch, out->format->format)) changed = nullptr;
  for (int32_t top = 0, bottom = 0; NextChangedRun(changed, h, bottom, &top, &bottom);)
    ConvertPicture(r, primary, top, bottom, static_cast<uint8_t*>(out->pixels) + size_t(top) * size_t(out->pitch),
                   out->pitch, false);
  Shown(r, primary, out->pixels, out->w, out->h, out->pitch, out->format->format);
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  SDL_UpdateWindowSurface(r->window);
  return true;
}

// The primary's changed rows into its 16-bit texture (all of them unless the
// texture holds the last present's picture).
static void UploadPrimary(HostRenderer* r, HostSurface* primary, const uint8_t* changed) {
  SDL_Texture* t = primary->texture->texture;
  if (!StillShown(r, primary, t, primary->width, primary->height, primary->pitch, 0)) changed = nullptr;
  r->shownAt = nullptr;
  for (int32_t top = 0, bottom = 0; NextChangedRun(changed, primary->height, bottom, &top, &bottom);) {
    const SDL_Rect rows{0, top, primary->width, bottom - top};
    const auto* from = reinterpret_cast<const uint8_t*>(primary->pixels) + size_t(top) * size_t(primary->pitch);
    if (SDL_UpdateTexture(t, &rows, from, primary->pitch) != 0) return;
  }
  Shown(r, primary, t, primary->width, primary->height, primary->pitch, 0);
}

bool HostDirectRows(HostRenderer* r, HostSurface* primary, HostRowTarget* target) {
  if (!r || !r->software || !r->arithmetic || !primary || !primary->texture || HostDisplayGone()) return false;
  if (std::this_thread::get_id() != r->owner) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(r->window, &w, &h);
  if (w != r->seenW || h != r->seenH || (SDL_GetWindowFlags(r->window) & WatchedFlags) != r->seenFlags) return false;
  SDL_Surface* out = SDL_GetWindowSurface(r->window);
  if (!out || SDL_MUSTLOCK(out) || out->format->BytesPerPixel != 4 || out->w != primary->width ||
      out->h != primary->height || out->format->format != r->tableTarget)
    return false;
  Uint32 source = 0;
  if (SDL_QueryTexture(primary->texture->texture, &source, nullptr, nullptr, nullptr) != 0 || source != r->tableSource)
    return false;
  if (!StillShown(r, primary, out->pixels, out->w, out->h, out->pitch, out->format->format)) return false;
  const HostTexture* t = primary->texture;
  if (t->behindCount && (t->ahead != out->pixels || t->aheadPitch != out->pitch)) return false;
  *target = {static_cast<uint8_t*>(out->pixels), out->pitch, source == SDL_PIXELFORMAT_RGB555, r->alpha,
             primary, r};
  return true;
}

void HostCopyRow(const HostRowTarget& target, const uint16_t* from, int32_t x, int32_t y, int32_t n) {
  Uint32* shown = reinterpret_cast<Uint32*>(target.pixels + size_t(y) * size_t(target.pitch)) + x;
  HostSurface* primary = target.primary;
  uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(primary->pixels) + size_t(y) * size_t(primary->pitch));
  if (target.is555) {  // the top bit is not shown: the primary keeps the pixels themselves
#if defined(BF_HAVE_AVX2_ROW)
    if (HaveAvx512Row()) {
      ConvertRowAvx512<RowPass::Copy>(from, row + x, shown, n, true, false, target.alpha);
      return;
    }
#endif
    std::memcpy(row + x, from, size_t(n) * 2);
    ConvertRow(from, shown, n, true, false, target.alpha);
    return;
  }
  HostTexture* t = primary->texture;
  int32_t start = 0;
  if (t->behind[size_t(y)]) {
    start = FirstDifference(from, shown, n, false, target.alpha);
    if (start == n) {  // unchanged: the primary takes the row back, to be compared as it is from now on
      UnconvertRow(reinterpret_cast<const Uint32*>(target.pixels + size_t(y) * size_t(target.pitch)), row,
                   primary->width);
      t->behind[size_t(y)] = 0;
      if (--t->behindCount == 0 && target.renderer) target.renderer->behindOf = nullptr;
      return;
    }
  } else {
    if (t->behindCount++ == 0) {
      t->ahead = target.pixels, t->aheadPitch = target.pitch;
      if (target.renderer) target.renderer->behindOf = primary;
    }
    t->behind[size_t(y)] = 1;
  }
  if (start < n) ConvertRow(from + start, shown + start, n - start, false, false, target.alpha);
}

const uint8_t* HostRowsBehind(const HostSurface* primary) {
  return primary && primary->texture && primary->texture->behindCount ? primary->texture->behind.data() : nullptr;
}

void HostFillPrimary(HostSurface* primary) {
  HostTexture* t = primary ? primary->texture : nullptr;
  if (!t || !t->behindCount) return;
  for (int32_t y = 0; y < primary->height; y++) {
    if (!t->behind[size_t(y)]) continue;
    UnconvertRow(reinterpret_cast<const Uint32*>(t->ahead + size_t(y) * size_t(t->aheadPitch)),
                 reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(primary->pixels) + size_t(y) * size_t(primary->pitch)),
                 primary->width);
    t->behind[size_t(y)] = 0;
  }
  t->behindCount = 0;
  for (HostRenderer* r : Renderers)
    if (r->behindOf == primary) r->behindOf = nullptr;
}

uint16_t* HostPrimaryForWriting(HostRenderer* r, HostSurface* primary) {
  if (!primary) return nullptr;
  HostFillPrimary(primary);
  if (r) r->shownAt = nullptr;
  return primary->pixels;
}

// The renderer's logical size is the picture's, so SDL also turns mouse
// positions into picture coordinates; whole multiples are used where they fit.
bool HostPresent(HostRenderer* r, HostSurface* primary, const uint8_t* changedRows) {
  if (!r || !primary || !primary->texture || HostDisplayGone()) return false;
  if (std::this_thread::get_id() != r->owner) return false;
  CheckWindowSize(r);
  // Rows only the window holds stay so while it keeps them and only the
  // listed rows are converted; a present that converts the whole primary,
  // or not into those pixels, takes them back first.
  if (!changedRows || r->shownAt != primary->texture->ahead) HostFillPrimary(primary);
  bool scaled = false;
  if (PresentDirect(r, primary, changedRows, &scaled)) return true;
  HostTexture* tex = primary->texture;
  if (!scaled) UploadPrimary(r, primary, changedRows);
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
  if (r->picture) SDL_SetTextureScaleMode(r->picture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (d[0] > 0 || d[1] > 0 || d[2] < ow || d[3] < oh) {  // black borders
    SDL_SetRenderDrawColor(r->renderer, 0, 0, 0, 255);
    SDL_RenderClear(r->renderer);
  }
  SDL_RenderCopy(r->renderer, scaled ? r->picture : tex->texture, nullptr, nullptr);
  SDL_RenderPresent(r->renderer);
  return true;
}

void HostMessageBox(HostWindowHandle* owner, const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return;
  if (HostDisplayGone()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, owner ? owner->window : nullptr);
}
