#include "media/printers.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "media/colour_tables.h"
#include "media/sprite_banks.h"
#include "platform/errors.h"

uint16_t* PrintTarget;
int32_t PrintPitch = WorkPitch;
int32_t ClipLeft, ClipTop, ClipRight = ScreenWidth, ClipBottom = ScreenHeight;
int32_t DepthOffset;
int32_t PrintDepth;
int32_t PrintTeam = 1;
int32_t PrintColourShift;
int32_t PartOffset;
int32_t fWriteDepth;
int32_t fNoDepthTest = 1;
int32_t fPortablePixels;
int32_t fModeClip, ModeClipLeft, ModeClipRight;

namespace {

constexpr int32_t DepthSize = DepthPitch * DepthRows;
constexpr int32_t MaxSpan = 4096;

// The column profile of the sprite being printed, one byte per source column.
uint8_t Profile[32768];
// Depth bytes for rows that lie outside the DepthMap: read as 0, writes dropped.
uint8_t OffMapDepth[MaxSpan];

struct Rect {
  int32_t x, y, w, h;
};

// Depth bytes of one target row from screen column lo to hi (inclusive).
uint8_t* DepthRow(int32_t y, int32_t lo, int32_t hi) {
  const int64_t first = static_cast<int64_t>(y) * DepthPitch + lo - DepthOffset;
  const int64_t last = first + (hi - lo);
  if (DepthMap && first >= 0 && last < DepthSize) return DepthMap + first;
  std::memset(OffMapDepth, 0, static_cast<size_t>(hi - lo + 1));
  return OffMapDepth;
}

// The depth rows of a print from row top on, columns lo to hi: straight from
// the DepthMap when all of them lie in it, else row by row through DepthRow.
struct DepthSpan {
  uint8_t* first = nullptr;
  int32_t top, lo, hi;
  DepthSpan(int32_t t, int32_t rows, int32_t l, int32_t h) : top(t), lo(l), hi(h) {
    const int64_t start = static_cast<int64_t>(t) * DepthPitch + l - DepthOffset;
    const int64_t end = start + static_cast<int64_t>(rows - 1) * DepthPitch + (h - l);
    if (DepthMap && start >= 0 && end < DepthSize) first = DepthMap + start;
  }
  uint8_t* Row(int32_t row) const { return first ? first + row * DepthPitch : DepthRow(top + row, lo, hi); }
};

inline uint16_t* TargetRow(int32_t y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(PrintTarget) + static_cast<int64_t>(y) * PrintPitch);
}

// Moves p and its source column k on through a run-length row until k
// reaches `to` (or the first run past it).
inline void SkipColumns(const uint8_t*& p, int32_t& k, int32_t to) {
  while (k < to) {
    uint8_t b = *p++;
    if (b)
      k++;
    else
      k += *p++;
  }
}

// Skips one run-length row of width w.
inline const uint8_t* SkipRow(const uint8_t* p, int32_t w) {
  int32_t k = 0;
  SkipColumns(p, k, w);
  return p;
}

struct Colours {
  const uint16_t* plain;
  const uint16_t* shadowed;  // the half-brightness companion
};

// The pixel rules, one per mode; k is the source column, D the depth byte.
struct WriteUnclipped {
  static void Pixel(uint16_t& t, uint8_t& d, uint8_t c, int32_t k, int32_t, const Colours& col) {
    if (Profile[k] > d) {
      t = col.plain[c];
      d = Profile[k];
    }
  }
};
struct WriteClipped {
  static void Pixel(uint16_t& t, uint8_t& d, uint8_t c, int32_t k, int32_t D, const Colours& col) {
    if (d < D) {
      t = col.plain[c];
      d = Profile[k];
    }
  }
};
struct NoTest {
  static void Pixel(uint16_t& t, uint8_t&, uint8_t c, int32_t, int32_t, const Colours& col) { t = col.plain[c]; }
};
struct ProfileTest {
  static void Pixel(uint16_t& t, uint8_t& d, uint8_t c, int32_t k, int32_t, const Colours& col) {
    if (d < Profile[k]) t = col.plain[c];
  }
};
struct DefaultTest {
  static void Pixel(uint16_t& t, uint8_t& d, uint8_t c, int32_t, int32_t D, const Colours& col) {
    if (d < D) t = (d & 1 ? col.shadowed : col.plain)[c];
  }
};

struct RowJob {
  const uint8_t* codes;  // the first visible row's codes
  const uint8_t* end;    // the end of the sprite's file
  int32_t width;
  int32_t kl, kr;        // visible source columns [kl, kr)
  int32_t base;          // screen column of source column 0
  int32_t top, rows;     // first visible screen row, visible rows
  int32_t d;
  Colours colours;
};

// One loop for each mode and direction: Dir is +1, or -1 for a mirrored sprite.
template <class Mode, int Dir, bool Depth>
void PrintRows(const RowJob& j) {
  const uint8_t* p = j.codes;
  const int32_t lo = Dir > 0 ? j.base + j.kl : j.base - (j.kr - 1);
  const int32_t hi = Dir > 0 ? j.base + j.kr - 1 : j.base - j.kl;
  uint8_t dummy = 0;
  for (int32_t row = 0; row < j.rows; row++) {
    const int32_t y = j.top + row;
    uint16_t* t = TargetRow(y) + lo;  // screen column lo
    uint8_t* dp = Depth ? DepthRow(y, lo, hi) : &dummy;
    // Offsets from lo of source column k: k - kl forwards, (kr - 1) - k mirrored.
    int32_t k = 0;
    SkipColumns(p, k, j.kl);
    while (k < j.kr) {
      uint8_t b = *p++;
      if (b) {
        const int32_t at = Dir > 0 ? k - j.kl : (j.kr - 1) - k;
        Mode::Pixel(t[at], Depth ? dp[at] : dummy, b, k, j.d, j.colours);
        k++;
      } else {
        k += *p++;
      }
    }
    SkipColumns(p, k, j.width);
  }
}

// ---- The same loops over whole opaque runs, 32 pixels at a time ----

enum WideMode { WideWriteUnclipped, WideWriteClipped, WideNoTest, WideProfileTest, WideDefaultTest };

// 256 colours held in eight registers, looked up for 32 indexes at once.
struct WideTable {
  __m512i t[8];
};

[[gnu::target("avx512f,avx512bw,avx512vl")]] inline void LoadWideTable(WideTable& w, const uint16_t* colours) {
  for (int32_t i = 0; i < 8; i++) w.t[i] = _mm512_loadu_si512(colours + 32 * i);
}

[[gnu::target("avx512f,avx512bw,avx512vl")]] inline __m512i WideLookup(const WideTable& w, __m512i idx) {
  const __mmask32 b6 = _mm512_test_epi16_mask(idx, _mm512_set1_epi16(64));
  const __mmask32 b7 = _mm512_test_epi16_mask(idx, _mm512_set1_epi16(128));
  const __m512i lo = _mm512_mask_blend_epi16(b6, _mm512_permutex2var_epi16(w.t[0], idx, w.t[1]),
                                             _mm512_permutex2var_epi16(w.t[2], idx, w.t[3]));
  const __m512i hi = _mm512_mask_blend_epi16(b6, _mm512_permutex2var_epi16(w.t[4], idx, w.t[5]),
                                             _mm512_permutex2var_epi16(w.t[6], idx, w.t[7]));
  return _mm512_mask_blend_epi16(b7, lo, hi);
}

// Widened bytes: n of them from p, the other lanes 0.
[[gnu::target("avx512f,avx512bw,avx512vl")]] inline __m512i WideBytes(const uint8_t* p, __mmask32 m) {
  return _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(m, p));
}

// n pixels (n <= 32) with codes q from source column k; at is the offset from
// lo of the leftmost target pixel. All n are opaque, or with Holes those of
// code 0 are transparent.
template <int Mode, int Dir, bool Holes = false>
[[gnu::target("avx512f,avx512bw,avx512vl")]] inline void WideRun(const uint8_t* q, int32_t n, int32_t k, uint16_t* t, uint8_t* dp,
                                                        int32_t at, int32_t D, const WideTable& plain,
                                                        const WideTable& shadowed) {
  __mmask32 m = n >= 32 ? ~__mmask32(0) : __mmask32((1u << n) - 1);
  if constexpr (Mode == WideDefaultTest && Dir > 0) {
    // Codes and depths tested as bytes; only the pixels that show are widened and looked up.
    const __m256i codes = _mm256_maskz_loadu_epi8(m, q);
    if constexpr (Holes) {
      m &= _mm256_test_epi8_mask(codes, codes);
      if (!m) return;
    }
    const __m256i dep = _mm256_maskz_loadu_epi8(m, dp + at);
    const __mmask32 pass = _mm256_cmplt_epu8_mask(dep, _mm256_set1_epi8(static_cast<char>(D))) & m;
    if (!pass) return;
    const __m512i idx = _mm512_cvtepu8_epi16(codes);
    _mm512_mask_storeu_epi16(t + at, pass, WideLookup(plain, idx));
    const __mmask32 odd = _mm256_test_epi8_mask(dep, _mm256_set1_epi8(1)) & pass;
    if (odd) _mm512_mask_storeu_epi16(t + at, odd, WideLookup(shadowed, idx));
    return;
  }
  __m512i idx = WideBytes(q, m);
  __m512i prof = _mm512_setzero_si512();
  if constexpr (Mode == WideWriteUnclipped || Mode == WideWriteClipped || Mode == WideProfileTest)
    prof = WideBytes(Profile + k, m);
  if constexpr (Dir < 0) {
    const __m512i lanes = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                           13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m512i rev = _mm512_sub_epi16(_mm512_set1_epi16(int16_t(n - 1)), lanes);
    idx = _mm512_permutexvar_epi16(rev, idx);
    if constexpr (Mode == WideProfileTest) prof = _mm512_permutexvar_epi16(rev, prof);
  }
  if constexpr (Holes) {
    m = _mm512_test_epi16_mask(idx, idx) & m;
    if (!m) return;
  }
  if constexpr (Mode == WideNoTest) {
    _mm512_mask_storeu_epi16(t + at, m, WideLookup(plain, idx));
    return;
  } else {
    const __m512i dep = WideBytes(dp + at, m);
    __mmask32 pass;
    if constexpr (Mode == WideWriteUnclipped)
      pass = _mm512_cmpgt_epu16_mask(prof, dep);
    else if constexpr (Mode == WideProfileTest)
      pass = _mm512_cmplt_epu16_mask(dep, prof);
    else
      pass = _mm512_cmplt_epu16_mask(dep, _mm512_set1_epi16(int16_t(D)));
    pass &= m;
    if (!pass) return;  // all hidden: nothing to look up
    const __m512i colour = WideLookup(plain, idx);
    if constexpr (Mode == WideDefaultTest) {
      const __mmask32 odd = _mm512_test_epi16_mask(dep, _mm512_set1_epi16(1)) & pass;
      _mm512_mask_storeu_epi16(t + at, pass, colour);
      if (odd) _mm512_mask_storeu_epi16(t + at, odd, WideLookup(shadowed, idx));
    } else {
      _mm512_mask_storeu_epi16(t + at, pass, colour);
    }
    if constexpr (Mode == WideWriteUnclipped || Mode == WideWriteClipped)
      _mm256_mask_storeu_epi8(dp + at, pass, _mm512_cvtepi16_epi8(prof));
  }
}

template <int Mode, int Dir>
[[gnu::target("avx512f,avx512bw,avx512vl")]] void PrintRowsWide(const RowJob& j) {
  constexpr bool Depth = Mode != WideNoTest;
  WideTable plain, shadowed;
  LoadWideTable(plain, j.colours.plain);
  if constexpr (Mode == WideDefaultTest) LoadWideTable(shadowed, j.colours.shadowed);
  const uint8_t* p = j.codes;
  const int32_t lo = Dir > 0 ? j.base + j.kl : j.base - (j.kr - 1);
  const int32_t hi = Dir > 0 ? j.base + j.kr - 1 : j.base - j.kl;
  const DepthSpan depth(j.top, j.rows, lo, hi);
  for (int32_t row = 0; row < j.rows; row++) {
    const int32_t y = j.top + row;
    uint16_t* t = TargetRow(y) + lo;
    uint8_t* dp = Depth ? depth.Row(row) : nullptr;
    int32_t k = 0;
    SkipColumns(p, k, j.kl);
    while (k < j.kr) {
      if (!*p) {
        k += p[1];
        p += 2;
        continue;
      }
      // The opaque run: as many codes as follow without a 0, up to the last
      // visible column, read no further than the file's end.
      int32_t limit = j.kr - k < 32 ? j.kr - k : 32;
      if (j.end - p < limit) limit = j.end - p > 1 ? int32_t(j.end - p) : 1;
      const __mmask32 m = limit >= 32 ? ~__mmask32(0) : __mmask32((1u << limit) - 1);
      const __m256i codes = _mm256_maskz_loadu_epi8(m, p);
      const uint32_t zeros = _mm256_testn_epi8_mask(codes, codes) & m;
      const int32_t n = zeros ? __builtin_ctz(zeros) : limit;
      const int32_t at = Dir > 0 ? k - j.kl : (j.kr - 1) - k - (n - 1);
      WideRun<Mode, Dir>(p, n, k, t, dp, at, j.d, plain, shadowed);
      p += n;
      k += n;
    }
    SkipColumns(p, k, j.width);
  }
}

// Small sprites decoded once into a byte a pixel (0 transparent), so that a
// row is drawn without reading its runs; dropped when a sprite file comes or
// goes.
constexpr int32_t DecodedSlotBits = 13;
constexpr size_t DecodedPoolSize = size_t(1) << 21;
struct DecodedEntry {
  const SpriteHeader* sprite;
  uint32_t at;
};
DecodedEntry Decoded[1 << DecodedSlotBits];
uint8_t DecodedPool[DecodedPoolSize];
size_t DecodedUsed;
uint32_t DecodedGeneration;

uint32_t DecodedEpoch;  // counts the times the decoded sprites were dropped

void ForgetDecoded() {
  std::memset(Decoded, 0, sizeof Decoded);
  DecodedUsed = 0;
  DecodedEpoch++;
}

// The decoded pixels of a sprite up to 256 wide, or null.
const uint8_t* DecodedSprite(const SpriteHeader* s, const uint8_t* end) {
  const int32_t w = s->width, h = s->height;
  if (w <= 0 || h <= 0 || w > 256 || w * h > 32768) return nullptr;
  if (DecodedGeneration != SpriteFileGeneration) {
    ForgetDecoded();
    DecodedGeneration = SpriteFileGeneration;
  }
  // Two places a sprite may sit; a new one takes the second and moves the second to the first.
  DecodedEntry* set = Decoded + (((reinterpret_cast<uintptr_t>(s) * 0x9E3779B97F4A7C15ull) >> (64 - DecodedSlotBits)) & ~uintptr_t(1));
  if (set[0].sprite == s) return DecodedPool + set[0].at;
  if (set[1].sprite == s) return DecodedPool + set[1].at;
  set[0] = set[1];
  DecodedEntry& e = set[1];
  const size_t size = size_t(w) * size_t(h);
  if (DecodedUsed + size > DecodedPoolSize) ForgetDecoded();
  uint8_t* out = DecodedPool + DecodedUsed;
  std::memset(out, 0, size);
  const uint8_t* p = SpriteRows(s);
  for (int32_t r = 0; r < h; r++) {
    uint8_t* row = out + size_t(r) * size_t(w);
    for (int32_t k = 0; k < w;) {
      if (p >= end) return nullptr;
      const uint8_t b = *p++;
      if (b) {
        row[k++] = b;
      } else {
        if (p >= end) return nullptr;
        k += *p++;
      }
    }
  }
  e = {s, uint32_t(DecodedUsed)};
  DecodedUsed += size;
  return out;
}

// The visible rows of a decoded sprite, 32 columns at a time.
template <int Mode, int Dir>
[[gnu::target("avx512f,avx512bw,avx512vl")]] void PrintRowsDecoded(const RowJob& j, const uint8_t* codes) {
  constexpr bool Depth = Mode != WideNoTest;
  WideTable plain, shadowed;
  LoadWideTable(plain, j.colours.plain);
  if constexpr (Mode == WideDefaultTest) LoadWideTable(shadowed, j.colours.shadowed);
  const int32_t lo = Dir > 0 ? j.base + j.kl : j.base - (j.kr - 1);
  const int32_t hi = Dir > 0 ? j.base + j.kr - 1 : j.base - j.kl;
  const DepthSpan depth(j.top, j.rows, lo, hi);
  for (int32_t row = 0; row < j.rows; row++) {
    const int32_t y = j.top + row;
    uint16_t* t = TargetRow(y) + lo;
    uint8_t* dp = Depth ? depth.Row(row) : nullptr;
    const uint8_t* c = codes + size_t(row) * size_t(j.width);
    for (int32_t k = j.kl; k < j.kr; k += 32) {
      const int32_t n = j.kr - k < 32 ? j.kr - k : 32;
      const int32_t at = Dir > 0 ? k - j.kl : (j.kr - 1) - k - (n - 1);
      WideRun<Mode, Dir, true>(c + k, n, k, t, dp, at, j.d, plain, shadowed);
    }
  }
}

// Decoded sprites converted to display pixels through the tables of a print:
// each place's plain pixel, then each place's shadowed one. An entry serves
// while its decoded sprite and the tables' stamps are those it was made from.
constexpr int32_t ConvertedSlotBits = 12;
constexpr size_t ConvertedPoolSize = size_t(1) << 21;
struct ConvertedEntry {
  const uint8_t* decoded;
  const uint16_t* plain;
  const uint16_t* shadowed;
  uint32_t epoch, plainStamp, shadowedStamp, at;
};
ConvertedEntry ConvertedSprites[1 << ConvertedSlotBits];
uint16_t ConvertedPool[ConvertedPoolSize];
size_t ConvertedUsed;

// The converted pixels of a decoded sprite of `size` places, or null.
const uint16_t* ConvertedSprite(const uint8_t* decoded, size_t size, const Colours& col) {
  if (2 * size > ConvertedPoolSize) return nullptr;
  const uint32_t ps = ColourTableStamp(col.plain), ss = ColourTableStamp(col.shadowed);
  const uintptr_t key = reinterpret_cast<uintptr_t>(decoded) ^ (reinterpret_cast<uintptr_t>(col.plain) << 9) ^
                        (reinterpret_cast<uintptr_t>(col.shadowed) << 3);
  ConvertedEntry* set = ConvertedSprites + (((key * 0x9E3779B97F4A7C15ull) >> (64 - ConvertedSlotBits)) & ~uintptr_t(1));
  for (int32_t w = 0; w < 2; w++) {
    const ConvertedEntry& e = set[w];
    if (e.decoded == decoded && e.epoch == DecodedEpoch && e.plain == col.plain && e.shadowed == col.shadowed &&
        e.plainStamp == ps && e.shadowedStamp == ss)
      return ConvertedPool + e.at;
  }
  if (ConvertedUsed + 2 * size > ConvertedPoolSize) {
    std::memset(ConvertedSprites, 0, sizeof ConvertedSprites);
    ConvertedUsed = 0;
  }
  set[0] = set[1];
  ConvertedEntry& e = set[1];
  e = {decoded, col.plain, col.shadowed, DecodedEpoch, ps, ss, uint32_t(ConvertedUsed)};
  uint16_t* out = ConvertedPool + ConvertedUsed;
  for (size_t i = 0; i < size; i++) {
    out[i] = col.plain[decoded[i]];
    out[size + i] = col.shadowed[decoded[i]];
  }
  ConvertedUsed += 2 * size;
  return out;
}

// n places (n <= 32) of a converted row from source column k: codes q, plain
// pixels pl, shadowed pixels sh; at is the offset from lo of the target's first.
template <int Mode>
[[gnu::target("avx512f,avx512bw,avx512vl"), gnu::always_inline]] inline void ConvertedRun(
    const uint8_t* q, const uint16_t* pl, const uint16_t* sh, int32_t n, int32_t k, uint16_t* t, uint8_t* dp,
    int32_t at, __m256i depth) {
  __mmask32 m = n >= 32 ? ~__mmask32(0) : __mmask32((1u << n) - 1);
  const __m256i codes = _mm256_maskz_loadu_epi8(m, q);
  m = _mm256_mask_test_epi8_mask(m, codes, codes);
  if constexpr (Mode == WideNoTest) {
    _mm512_mask_storeu_epi16(t + at, m, _mm512_maskz_loadu_epi16(m, pl));
  } else {
    const __m256i dep = _mm256_maskz_loadu_epi8(m, dp + at);
    __m256i prof = _mm256_setzero_si256();
    if constexpr (Mode != WideDefaultTest) prof = _mm256_maskz_loadu_epi8(m, Profile + k);
    __mmask32 pass;
    if constexpr (Mode == WideWriteUnclipped)
      pass = _mm256_mask_cmpgt_epu8_mask(m, prof, dep);
    else if constexpr (Mode == WideProfileTest)
      pass = _mm256_mask_cmplt_epu8_mask(m, dep, prof);
    else
      pass = _mm256_mask_cmplt_epu8_mask(m, dep, depth);
    __m512i v = _mm512_maskz_loadu_epi16(pass, pl);
    if constexpr (Mode == WideDefaultTest)
      v = _mm512_mask_loadu_epi16(v, _mm256_mask_test_epi8_mask(pass, dep, _mm256_set1_epi8(1)), sh);
    _mm512_mask_storeu_epi16(t + at, pass, v);
    if constexpr (Mode == WideWriteUnclipped || Mode == WideWriteClipped) _mm256_mask_storeu_epi8(dp + at, pass, prof);
  }
}

// ConvertedRun for a mirrored sprite (the default and profile rules): the n
// places land right to left from at + n - 1.
template <int Mode>
[[gnu::target("avx512f,avx512bw,avx512vl"), gnu::always_inline]] inline void MirroredRun(
    const uint8_t* q, const uint16_t* pl, const uint16_t* sh, int32_t n, int32_t k, uint16_t* t, uint8_t* dp,
    int32_t at, __m256i depth) {
  const __mmask32 lanes = n >= 32 ? ~__mmask32(0) : __mmask32((1u << n) - 1);
  const __m512i rev = _mm512_sub_epi16(
      _mm512_set1_epi16(int16_t(n - 1)),
      _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7,
                       6, 5, 4, 3, 2, 1, 0));
  const __m512i codes = _mm512_permutexvar_epi16(rev, _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(lanes, q)));
  const __mmask32 m = _mm512_mask_test_epi16_mask(lanes, codes, codes);
  const __m256i dep = _mm256_maskz_loadu_epi8(m, dp + at);
  __mmask32 pass;
  if constexpr (Mode == WideProfileTest) {
    const __m512i prof = _mm512_permutexvar_epi16(rev, _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(lanes, Profile + k)));
    pass = _mm512_mask_cmplt_epu16_mask(m, _mm512_cvtepu8_epi16(dep), prof);
  } else {
    pass = _mm256_mask_cmplt_epu8_mask(m, dep, depth);
  }
  __m512i v = _mm512_permutexvar_epi16(rev, _mm512_maskz_loadu_epi16(lanes, pl));
  if constexpr (Mode == WideDefaultTest)
    v = _mm512_mask_blend_epi16(_mm256_mask_test_epi8_mask(pass, dep, _mm256_set1_epi8(1)), v,
                                _mm512_permutexvar_epi16(rev, _mm512_maskz_loadu_epi16(lanes, sh)));
  _mm512_mask_storeu_epi16(t + at, pass, v);
}

// The visible rows of a converted sprite, Dir -1 mirrored; codes and pixels
// from the first visible row on.
template <int Mode, int Dir>
[[gnu::target("avx512f,avx512bw,avx512vl")]] void PrintRowsConverted(const RowJob& j, const uint8_t* codes,
                                                                      const uint16_t* plain, size_t size) {
  constexpr bool Depth = Mode != WideNoTest;
  const int32_t w = j.width, kl = j.kl, kr = j.kr, rows = j.rows;
  const int32_t lo = Dir > 0 ? j.base + kl : j.base - (kr - 1), hi = Dir > 0 ? j.base + kr - 1 : j.base - kl;
  const DepthSpan depth(j.top, rows, lo, hi);
  const __m256i d = _mm256_set1_epi8(static_cast<char>(j.d));
  uint16_t* t = TargetRow(j.top) + lo;
  const int64_t pitch = PrintPitch / 2;
  auto run = [&](int32_t k, int32_t n, uint8_t* dp) __attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) {
    if constexpr (Dir > 0)
      ConvertedRun<Mode>(codes + k, plain + k, plain + size + k, n, k, t, dp, k - kl, d);
    else
      MirroredRun<Mode>(codes + k, plain + k, plain + size + k, n, k, t, dp, (kr - 1) - k - (n - 1), d);
  };
  if (kr - kl <= 32) {  // one run a row
    for (int32_t row = 0; row < rows; row++, t += pitch, codes += w, plain += w)
      run(kl, kr - kl, Depth ? depth.Row(row) : nullptr);
    return;
  }
  for (int32_t row = 0; row < rows; row++, t += pitch, codes += w, plain += w) {
    uint8_t* dp = Depth ? depth.Row(row) : nullptr;
    for (int32_t k = kl; k < kr; k += 32) run(k, kr - k < 32 ? kr - k : 32, dp);
  }
}

template <int Mode, int Dir>
void PrintWide(const RowJob& j, const uint8_t* decoded) {
  if (decoded)
    PrintRowsDecoded<Mode, Dir>(j, decoded);
  else
    PrintRowsWide<Mode, Dir>(j);
}

bool WideSprites() {
  static const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  return wide && !fPortablePixels;
}

// Both colour tables of a print lie inside the colour-table block.
bool TablesInBlock(const Colours& c) {
  const uint16_t* end = ColourTables + ColourTableCount * 256;
  return c.plain >= ColourTables && c.plain + 256 <= end && c.shadowed >= ColourTables && c.shadowed + 256 <= end;
}

// The profile of the visible columns; distances past the tables' ends use their last entries.
// Each entry is the low byte of a step from -2 down to -162, so it is read as
// that step (byte - 256): read as a signed byte, the steps past -128 would
// wrap and put columns far from the hot spot in front.
[[gnu::target("avx512f,avx512bw,avx512vl")]] void BuildProfileWide(const uint8_t* from, int32_t d, uint8_t* to,
                                                                   int32_t n) {
  const __m512i depth = _mm512_set1_epi16(static_cast<int16_t>(d)), two = _mm512_set1_epi16(2);
  const __m512i byteRange = _mm512_set1_epi16(256), zero = _mm512_setzero_si512();
  for (int32_t i = 0; i < n; i += 32) {
    const __mmask32 m = n - i >= 32 ? ~__mmask32(0) : __mmask32((1u << (n - i)) - 1);
    const __m512i t = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(m, from + i));
    const __m512i step = _mm512_maskz_sub_epi16(_mm512_test_epi16_mask(t, t), t, byteRange);
    const __m512i v = _mm512_add_epi16(_mm512_max_epi16(_mm512_add_epi16(depth, step), zero), two);
    _mm256_mask_storeu_epi8(to + i, m, _mm512_cvtepi16_epi8(v));
  }
}

void BuildProfile(const SpriteHeader* s, int32_t d, int32_t kl, int32_t kr, bool flat) {
  const uint8_t* table = flat ? DummyAdjustTable : PriorityAdjustTable;
  if (WideSprites() && s->xoff + kl >= -639 && s->xoff + kr - 1 <= 639) {
    BuildProfileWide(table + 640 + s->xoff + kl, d, Profile + kl, kr - kl);
    return;
  }
  for (int32_t k = kl; k < kr; k++) {
    int32_t r = s->xoff + k;
    r = r < -639 ? -639 : r > 639 ? 639 : r;
    const int32_t step = table[640 + r] ? table[640 + r] - 256 : 0;
    int32_t v = d + step;
    Profile[k] = static_cast<uint8_t>((v > 0 ? v : 0) + 2);
  }
}

// The bits of a byte in the other order: bit 7, the leftmost column, becomes bit 0.
constexpr struct Reversed {
  uint8_t v[256];
  constexpr Reversed() : v{} {
    for (int32_t i = 0; i < 256; i++)
      for (int32_t b = 0; b < 8; b++)
        if (i & (1 << b)) v[i] |= uint8_t(0x80 >> b);
  }
} ReversedBits;

// One row of a shadow from column c0 to c1, 32 columns at a time: bit i of a
// column mask is column j + i.
[[gnu::target("avx512f,avx512bw,avx512vl")]] void ShadowRowWide(const uint8_t* bits, int32_t c0, int32_t c1,
                                                                uint16_t* t, uint8_t* dp, int32_t d, uint16_t halve,
                                                                bool write) {
  const __m256i depth = _mm256_set1_epi8(static_cast<char>(d)), one = _mm256_set1_epi8(1);
  const __m512i keep = _mm512_set1_epi16(static_cast<int16_t>(halve));
  for (int32_t j = c0; j < c1; j += 32) {
    const int32_t n = c1 - j < 32 ? c1 - j : 32;
    const int32_t first = j >> 3, last = (j + n - 1) >> 3;
    uint64_t set = 0;
    for (int32_t b = first; b <= last; b++) set |= uint64_t(ReversedBits.v[bits[b]]) << (8 * (b - first));
    __mmask32 m = __mmask32(set >> (j & 7)) & (n >= 32 ? ~__mmask32(0) : __mmask32((1u << n) - 1));
    if (!m) continue;
    const int32_t at = j - c0;
    const __m256i dep = _mm256_maskz_loadu_epi8(m, dp + at);
    m &= _mm256_cmplt_epu8_mask(dep, depth) & _mm256_testn_epi8_mask(dep, one);
    if (!m) continue;
    const __m512i px = _mm512_maskz_loadu_epi16(m, t + at);
    _mm512_mask_storeu_epi16(t + at, m, _mm512_srli_epi16(_mm512_and_si512(px, keep), 1));
    if (write) _mm256_mask_storeu_epi8(dp + at, m, _mm256_or_si256(dep, one));
  }
}

// The shadow printer: halves the target under every set bit.
bool PrintShadow(const SpriteHeader* s, uint32_t flags, int32_t x, int32_t y, int32_t d, Rect* out) {
  const int32_t left = x + s->xoff, top = y + s->yoff;
  const int32_t bytes = (s->width + 7) / 8, w8 = 8 * bytes;
  if (left >= ClipRight || left + s->width <= ClipLeft || top >= ClipBottom || top + s->height <= ClipTop)
    return false;
  const int32_t r0 = top < ClipTop ? ClipTop - top : 0;
  const int32_t r1 = top + s->height > ClipBottom ? ClipBottom - top : s->height;
  const int32_t c0 = left < ClipLeft ? ClipLeft - left : 0;
  const int32_t c1 = left + w8 > ClipRight ? ClipRight - left : w8;
  if (r1 <= r0 || c1 <= c0 || c1 - c0 > MaxSpan) return false;
  const bool write = fWriteDepth && !(flags & 0x800000);
  const uint32_t mask = HalveMask;
  const bool wide = WideSprites();
  const uint8_t* rows = SpriteRows(s);
  for (int32_t r = r0; r < r1; r++) {
    const uint8_t* bits = rows + r * bytes;
    uint16_t* t = TargetRow(top + r) + left + c0;
    uint8_t* dp = DepthRow(top + r, left + c0, left + c1 - 1);
    if (wide) {
      ShadowRowWide(bits, c0, c1, t, dp, d, static_cast<uint16_t>(mask), write);
      continue;
    }
    for (int32_t j = c0; j < c1;) {
      const uint8_t byte = bits[j >> 3];
      if (!byte) {
        j = (j | 7) + 1;
        continue;
      }
      if (byte & (0x80 >> (j & 7))) {
        uint8_t& dep = dp[j - c0];
        if (dep < d && !(dep & 1)) {
          t[j - c0] = static_cast<uint16_t>((t[j - c0] & mask) >> 1);
          if (write) dep |= 1;
        }
      }
      j++;
    }
  }
  if (c0 == 0 && c1 == w8)
    *out = {left, top + r0, s->width, r1 - r0};
  else
    *out = {left + c0, top + r0, c1 - c0, r1 - r0};
  return true;
}

// The colour tables of a print: team colours and the one-shot shift.
bool PrintColours(Colours* col) {
  if (!ColourTables || !CurrSpriteColours) return false;
  int32_t slot = CurrSpriteSlot;
  if (slot == 54 || slot == 70 || slot == 148) slot += 2 * PrintTeam;
  const int64_t first = static_cast<int64_t>(slot) * 256 + PrintColourShift / 2;
  if (first < 0 || first + 512 > ColourTableCount * 256) {
    col->plain = CurrSpriteColours;
  } else {
    col->plain = ColourTables + first;
  }
  col->shadowed = col->plain + 256;
  return true;
}

// The source columns [kl, kr) of a sprite whose pixels lie between the clip
// columns [cl, cr), and the screen column of its column 0; false when the
// sprite lies wholly to one side.
struct Columns {
  int32_t base, kl, kr;
};
bool VisibleColumns(const SpriteHeader* s, bool mirrored, int32_t x, int32_t cl, int32_t cr, Columns* c) {
  const int32_t w = s->width;
  if (!mirrored) {
    const int32_t left = x + s->xoff;
    if (left >= cr || left + w < cl) return false;
    c->base = left;
    c->kl = left < cl ? cl - left : 0;
    c->kr = left + w > cr ? cr - left : w;
  } else {
    const int32_t right = x - s->xoff;
    if (right < cl || right - w + 1 >= cr) return false;
    c->base = right;
    c->kl = right >= cr ? right - cr + 1 : 0;
    c->kr = right - w + 1 < cl ? right - cl + 1 : w;
  }
  return true;
}

// The sprite printer: lookupId names the sprite, flags carry the drawing bits.
bool PrintSprite(int32_t lookupId, uint32_t flags, int32_t x, int32_t y, int32_t d, Rect* out) {
  const SpriteHeader* s = GetSprite(lookupId);
  if (!s || d < 0) return false;
  if (d > 255) d = 254;
  if (CurrSpriteShadow) return PrintShadow(s, flags, x, y, d, out);
  const uint8_t* fileEnd = CurrSpriteFileEnd;
  Colours col;
  if (!PrintColours(&col)) return false;

  const bool mirrored = flags & 0x10000000;
  const int32_t w = s->width, h = s->height;
  const int32_t top = y + s->yoff;
  RowJob j;
  j.width = w;
  j.d = d;
  j.colours = col;
  Columns c;
  if (!VisibleColumns(s, mirrored, x, ClipLeft, ClipRight, &c)) return false;
  j.base = c.base;
  j.kl = c.kl;
  j.kr = c.kr;
  bool clipped = j.kl > 0 || j.kr < w;
  if (fModeClip) clipped = !VisibleColumns(s, mirrored, x, ModeClipLeft, ModeClipRight, &c) || c.kl > 0 || c.kr < w;
  if (top >= ClipBottom) return false;
  if (top < ClipTop && ClipTop - top >= h) return false;
  const int32_t skipRows = top < ClipTop ? ClipTop - top : 0;
  const int32_t rows = (top + h > ClipBottom ? ClipBottom - top : h) - skipRows;
  if (j.kr <= j.kl || rows <= 0 || j.kr - j.kl > MaxSpan) return false;
  // The first visible row's codes, found only where a loop reads the runs.
  auto findCodes = [&] {
    const uint8_t* codes = SpriteRows(s);
    for (int32_t r = 0; r < skipRows; r++) codes = SkipRow(codes, w);
    j.codes = codes;
  };
  j.end = fileEnd;
  j.top = top + skipRows;
  j.rows = rows;

  const bool write = fWriteDepth && !(flags & 0x800000);
  const bool noTest = fNoDepthTest || (flags & 0x20000000);
  const bool profile = flags & 0x8000000;
  if ((profile || write) && !PriorityAdjustTable) return false;
  if (profile || write) BuildProfile(s, d, j.kl, j.kr, flags & 0x80000000);
  if (flags & 0x4000000) j.colours.shadowed = j.colours.plain;
  if (WideSprites() && TablesInBlock(j.colours)) {
    const uint8_t* decoded = DecodedSprite(s, fileEnd);
    const size_t size = size_t(w) * size_t(h);
    const uint16_t* converted = decoded ? ConvertedSprite(decoded, size, j.colours) : nullptr;
    if (decoded)
      decoded += size_t(skipRows) * size_t(w);
    else
      findCodes();
    if (converted) converted += size_t(skipRows) * size_t(w);
    if (converted && !mirrored) {
      if (write && !clipped)
        PrintRowsConverted<WideWriteUnclipped, 1>(j, decoded, converted, size);
      else if (write)
        PrintRowsConverted<WideWriteClipped, 1>(j, decoded, converted, size);
      else if (noTest)
        PrintRowsConverted<WideNoTest, 1>(j, decoded, converted, size);
      else if (profile)
        PrintRowsConverted<WideProfileTest, 1>(j, decoded, converted, size);
      else
        PrintRowsConverted<WideDefaultTest, 1>(j, decoded, converted, size);
    } else if (converted) {
      if (profile && !clipped)
        PrintRowsConverted<WideProfileTest, -1>(j, decoded, converted, size);
      else
        PrintRowsConverted<WideDefaultTest, -1>(j, decoded, converted, size);
    } else if (!mirrored) {
      if (write && !clipped)
        PrintWide<WideWriteUnclipped, 1>(j, decoded);
      else if (write)
        PrintWide<WideWriteClipped, 1>(j, decoded);
      else if (noTest)
        PrintWide<WideNoTest, 1>(j, decoded);
      else if (profile)
        PrintWide<WideProfileTest, 1>(j, decoded);
      else
        PrintWide<WideDefaultTest, 1>(j, decoded);
    } else {
      if (profile && !clipped)
        PrintWide<WideProfileTest, -1>(j, decoded);
      else
        PrintWide<WideDefaultTest, -1>(j, decoded);
    }
  } else {
    findCodes();
    if (!mirrored) {
      if (write && !clipped)
        PrintRows<WriteUnclipped, 1, true>(j);
      else if (write)
        PrintRows<WriteClipped, 1, true>(j);
      else if (noTest)
        PrintRows<NoTest, 1, false>(j);
      else if (profile)
        PrintRows<ProfileTest, 1, true>(j);
      else
        PrintRows<DefaultTest, 1, true>(j);
    } else {
      if (profile && !clipped)
        PrintRows<ProfileTest, -1, true>(j);
      else
        PrintRows<DefaultTest, -1, true>(j);
    }
  }
  const int32_t lo = mirrored ? j.base - (j.kr - 1) : j.base + j.kl;
  *out = {lo, j.top, j.kr - j.kl, rows};
  return true;
}

REGN* Record(const Rect& r) { return AddRestoreRect(r.x, r.y, r.w, r.h); }

REGN* PrintComposite(int32_t id, int32_t x, int32_t y, int32_t d) {
  const uint32_t n = (static_cast<uint32_t>(id) & 0x7FFFFF) - 0x400000;
  if (n >= static_cast<uint32_t>(FrameCount)) {
    SetError("Attempt to print illegal frame no.", 0);
    ErrorText = "Attempt to print illegal frame no.";
    ErrorValue = n;
    ErrorCode = 1;
    return nullptr;
  }
  const FrameEntry& f = FrameTable[n];
  const uint32_t frameFlags = static_cast<uint32_t>(id) & 0xFF000000u;
  const bool mirrored = id & 0x10000000;
  // Shadows are never mirrored: in a mirrored frame they lie outside the
  // mirrored box, so what they darkened is added to it.
  int32_t sl = INT32_MAX, st = INT32_MAX, sr = INT32_MIN, sb = INT32_MIN;
  for (const FramePart* p = f.pParts; p->id != 0xFFFFFFFFu; p++) {
    const uint32_t flags = p->id ^ frameFlags;
    const int32_t px = mirrored ? x - p->dx : x + p->dx;
    d += 2 * p->depthStep;
    const uint32_t lookup = flags & 0x40000000 ? flags + static_cast<uint32_t>(PartOffset) : flags;
    Rect drawn;
    if (PrintSprite(static_cast<int32_t>(lookup), flags, px, y + p->dy, d, &drawn) && mirrored && CurrSpriteShadow) {
      sl = std::min(sl, drawn.x);
      st = std::min(st, drawn.y);
      sr = std::max(sr, drawn.x + drawn.w);
      sb = std::max(sb, drawn.y + drawn.h);
    }
  }
  if (!f.pBounds) return nullptr;
  const FrameBounds& b = *f.pBounds;
  if (b.w < 0 || b.h < 0) return nullptr;
  // A mirrored box takes one column more, so the image's last column is covered.
  int32_t left = mirrored ? x - b.x - b.w : x + b.x;
  int32_t right = mirrored ? x - b.x + 1 : x + b.x + b.w;
  int32_t top = y + b.y, bottom = top + b.h;
  if (left < ClipLeft) left = ClipLeft;
  if (top < ClipTop) top = ClipTop;
  if (right > ClipRight) right = ClipRight;
  if (bottom > ClipBottom) bottom = ClipBottom;
  if (sr > sl) {
    if (right <= left || bottom <= top) {
      left = sl, top = st, right = sr, bottom = sb;
    } else {
      left = std::min(left, sl), top = std::min(top, st);
      right = std::max(right, sr), bottom = std::max(bottom, sb);
    }
  }
  if (right <= left || bottom <= top) return nullptr;
  return Record({left, top, right - left, bottom - top});
}

}  // namespace

REGN* PrintFrame(int32_t id, int32_t x, int32_t y) {
  const int32_t d = PrintDepthByte(PrintDepth);
  REGN* r = nullptr;
  if ((static_cast<uint32_t>(id) & 0x7FFFFF) < 0x400000) {
    Rect drawn;
    if (PrintSprite(id, static_cast<uint32_t>(id), x, y, d, &drawn)) r = Record(drawn);
  } else {
    r = PrintComposite(id, x, y, d);
  }
  PrintTeam = 1;
  PrintColourShift = 0;
  return r;
}

namespace {

// The most negative profile step of a sprite's columns: the steps grow more
// negative with the distance from the hot spot, so one of the end columns has it.
int32_t DeepestStep(const SpriteHeader* s, bool flat) {
  const uint8_t* table = flat ? DummyAdjustTable : PriorityAdjustTable;
  int32_t deepest = 0;
  for (int32_t r : {int32_t(s->xoff), s->xoff + s->width - 1}) {
    r = r < -639 ? -639 : r > 639 ? 639 : r;
    const int32_t step = table[640 + r] ? table[640 + r] - 256 : 0;
    deepest = std::min(deepest, step);
  }
  return deepest;
}

void MeasurePart(uint32_t lookup, uint32_t flags, int32_t x, int32_t y, int32_t d, int32_t part, PrintExtent& e) {
  const SpriteHeader* s = GetSprite(static_cast<int32_t>(lookup));
  if (!s) return;  // never drawn
  if (d < 0 || d > 255 || !PriorityAdjustTable || !DummyAdjustTable) {
    e.linear = false;
    return;
  }
  int32_t left = x + s->xoff, right = left + s->width, cut = 0;
  const int32_t top = y + s->yoff, bottom = top + s->height;
  bool shown;
  if (CurrSpriteShadow) {
    right = left + 8 * ((s->width + 7) / 8);
    shown = left < ClipRight && left + s->width > ClipLeft && top < ClipBottom && bottom > ClipTop;
  } else {
    if (d + DeepestStep(s, flags & 0x80000000) < 0) e.linear = false;
    const bool mirrored = flags & 0x10000000;
    if (mirrored) {
      right = x - s->xoff + 1;
      left = right - s->width;
    }
    Columns c;
    shown = VisibleColumns(s, mirrored, x, ClipLeft, ClipRight, &c) && c.kr > c.kl && top < ClipBottom && bottom > ClipTop;
    cut = shown && (c.kl > 0 || c.kr < s->width);
  }
  if (s->width <= 0 || s->height <= 0) return;
  const uint64_t bit = uint64_t(1) << (part < 63 ? part : 63);
  if (shown) e.shown |= bit;
  if (cut) e.cut |= bit;
  if (e.left >= e.right) {
    e.left = left, e.top = top, e.right = right, e.bottom = bottom;
  } else {
    e.left = std::min(e.left, left), e.top = std::min(e.top, top);
    e.right = std::max(e.right, right), e.bottom = std::max(e.bottom, bottom);
  }
}

}  // namespace

PrintExtent MeasureFrame(int32_t id, int32_t x, int32_t y, int32_t p) {
  PrintExtent e{0, 0, 0, 0, 0, 0, p < 501};
  int32_t d = PrintDepthByte(p);
  if ((static_cast<uint32_t>(id) & 0x7FFFFF) < 0x400000) {
    MeasurePart(static_cast<uint32_t>(id), static_cast<uint32_t>(id), x, y, d, 0, e);
    return e;
  }
  const uint32_t n = (static_cast<uint32_t>(id) & 0x7FFFFF) - 0x400000;
  if (n >= static_cast<uint32_t>(FrameCount)) return e;
  const uint32_t frameFlags = static_cast<uint32_t>(id) & 0xFF000000u;
  const bool mirrored = id & 0x10000000;
  int32_t part = 0;
  for (const FramePart* f = FrameTable[n].pParts; f->id != 0xFFFFFFFFu; f++, part++) {
    const uint32_t flags = f->id ^ frameFlags;
    d += 2 * f->depthStep;
    const uint32_t lookup = flags & 0x40000000 ? flags + static_cast<uint32_t>(PartOffset) : flags;
    MeasurePart(lookup, flags, mirrored ? x - f->dx : x + f->dx, y + f->dy, d, part, e);
  }
  return e;
}
