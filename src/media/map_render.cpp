#include "media/map_render.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "media/colour_tables.h"
#include "media/map_origin.h"
#include "media/printers.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "platform/errors.h"
#include "platform/file_thread.h"
#include "platform/mode_stack.h"
#include "ui/mouse_pointer.h"
#include "ui/frame_pacing.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"

uint16_t* TileColours;
int32_t ViewScrnX, ViewScrnY;
int32_t fAltHouseView;
uint32_t MovedRenders;

namespace {

constexpr int32_t TileRows = 15;
constexpr int32_t DepthBorder = 254;
constexpr int32_t EstateMarker = spr::Id(spr::BankStatus2, spr::Status2EstateMarker);  // 0xA6007

constexpr int32_t RowGroups(int32_t k) { return k <= 7 ? k + 1 : 15 - k; }
constexpr int32_t RowStart(int32_t k) { return k <= 7 ? -2 * k : -2 * (14 - k); }

struct TileShapes {
  TileRow shape[4][16];
};

// Shape s: bit 0 flipped (rows from the bottom up), bit 1 mirrored (rows
// written right to left, from 3 pixels right of the anchor).
constexpr TileShapes BuildShapes() {
  TileShapes t{};
  for (int32_t s = 0; s < 4; s++) {
    const bool flip = s & 1, mirror = s & 2;
    int32_t x = mirror ? 3 : 0, y = 0;
    for (int32_t j = 0; j < TileRows; j++) {
      const int32_t k = flip ? 14 - j : j;
      const int32_t n = 4 * RowGroups(k);
      const int32_t first = mirror ? RowStart(k) + n - 1 : RowStart(k);
      const int32_t dx = first - x, dy = k - y;
      t.shape[s][j] = {RowGroups(k), dy * BackgroundPitch + 2 * dx, dy * WorkPitch + 2 * dx, dy * DepthPitch + dx};
      x = mirror ? first - n : first + n;
      y = k;
    }
    t.shape[s][TileRows] = {0, 0, 0, 0};
  }
  return t;
}
constexpr TileShapes Shapes = BuildShapes();
static_assert(Shapes.shape[0][1].step1664 == 1652 && Shapes.shape[0][7].step1664 == 1604);
static_assert(Shapes.shape[0][8].step1664 == 1604 && Shapes.shape[0][14].step1664 == 1652);
static_assert(Shapes.shape[1][0].step1664 == 23296 && Shapes.shape[1][0].step1600 == 22400);
static_assert(Shapes.shape[1][0].step832 == 11648 && Shapes.shape[0][0].step1664 == 0);

// The shape of a tile value: flip is bit 0, mirror bit 1.
inline const TileRow* ShapeOf(uint16_t tile) {
  return Shapes.shape[((tile & TileFlip) ? 1 : 0) | ((tile & TileMirror) ? 2 : 0)];
}

// The 256 bytes of a tile; a number the tile set does not hold gives tile 0,
// no tile set gives null.
const uint8_t* TileData(uint16_t tile) {
  if (!MapTiles || MapTileCount <= 0) return nullptr;
  int32_t n = tile & TileNumberMask;
  if (n >= MapTileCount) n = 0;
  return MapTiles + size_t(n) * TileBytes;
}

// The whole box of a tile anchored at pixel index a lies in a buffer of
// `pixels` pixels with rows of `width` pixels.
inline bool TileFits(int64_t a, int32_t width, int64_t pixels) {
  return a - 14 >= 0 && a + int64_t(14) * width + 17 < pixels;
}

// Row steps in pixels for a target of the given pitch.
inline int32_t StepPixels(const TileRow& r, int32_t pitch) {
  return (pitch == WorkPitch ? r.step1600 : r.step1664) / 2;
}

int32_t LastOwnerBlock;

// Owner of the block whose frame holds the cell (block 0 when none does); the
// block last found is tried first while the cell lies strictly inside it.
int32_t BlockOwnerAt(int32_t cx, int32_t cy) {
  if (!HBlkList || HBlkCount <= 0) return -1;
  if (LastOwnerBlock >= 0 && LastOwnerBlock < HBlkCount) {
    const HBlk& b = HBlkList[LastOwnerBlock];
    if (b.x0 < cx && cx < b.x1 && b.y0 < cy && cy < b.y1) return b.Owner;
  }
  int32_t n = FindHBlk(cx, cy);
  if (n < 0 || n >= HBlkCount) n = 0;
  LastOwnerBlock = n;
  return HBlkList[n].Owner;
}

// Interior of a claimed block, not laid: the cells that show an estate marker.
inline bool MarkedCell(int32_t cx, int32_t cy) {
  const uint8_t c = ColdAt(cx, cy);
  return OnMap(cx, cy) && (c & COLD_CLAIMED) && !(c & COLD_LAID);
}

// The estate marker of a cell at (x, y) of the current target; an unowned
// block shows none.
void PrintEstateMarker(int32_t cx, int32_t cy, int32_t x, int32_t y) {
  const int32_t owner = BlockOwnerAt(cx, cy);
  if (owner < 0) return;
  PrintTeam = owner;
  PrintFrame(EstateMarker, x, y);
}

// The picture of an overlay value: frame id, team colours and part offset;
// false when the value shows nothing.
bool OverlayPicture(uint16_t v, int32_t* id, int32_t* team, int32_t* offset) {
  *offset = 0;
  if (v < SPFX_HOUSE) {
    const int32_t row = v / 5;
    if (row >= SpfxTypeCount) return false;
    const SpfxType& t = SpfxTypes[row];
    if (!t.picture) return false;
    *id = t.picture;
    if (fAltHouseView) {
      *offset = t.picture2 - t.buildframe;
      *id |= int32_t(spr::UsePartOffset);
    }
    *team = v % 5;
    return true;
  }
  if (v >= SPFX_PICTURE) return false;
  const uint32_t index = v - SPFX_HOUSE;
  const HOUSE* h = HouseAt(index);
  if (!h || !SlotUsed(HouseArea->FreeMap, index) || h->STATE < 2) return false;
  if (h->kind < 0 || h->kind >= spr::HouseKindCount) return false;
  *id = spr::HouseFrame(h->kind);
  *team = h->Picket ? 5 : (h->FLAGS & HF_HQ) ? h->team : 1;
  if (fAltHouseView) {
    *offset = spr::HouseAltView;
    *id |= int32_t(spr::UsePartOffset);
  }
  return true;
}

// One overlay value at its hot spot (x, y) of the background buffer.
void PrintOverlay(uint16_t v, int32_t x, int32_t y) {
  int32_t id, team, offset;
  if (!OverlayPicture(v, &id, &team, &offset)) return;
  PrintTeam = team;
  PartOffset = offset;
  PrintFrame(id, x, y);
  PartOffset = 0;
}

void FillDepthMap(int32_t w, int32_t h) {
  for (int32_t r = 0; r < 8; r++) {
    std::memset(DepthMap + r * DepthPitch, DepthBorder, size_t(w + 32));
    std::memset(DepthMap + (h + 8 + r) * DepthPitch, DepthBorder, size_t(w + 32));
  }
  for (int32_t Y = 0; Y < h; Y++) {
    uint8_t* row = DepthMap + (Y + 8) * DepthPitch;
    std::memset(row, DepthBorder, 16);
    std::memset(row + 16, (Y >> 2) * 2, size_t(w));
    std::memset(row + 16 + w, DepthBorder, 16);
  }
}

// The colour table of a cell's tile; cells off the map keep the one before.
inline uint16_t* CellColours(int32_t cx, int32_t cy, uint16_t* before) {
  if (!ColourTables) return before;
  int32_t v = ControlAt(cx, cy);
  if (2 * v + 2 > 48) v = 0;  // only the map's 24 tables and their companions
  return ColourTable(2 * v + 1);
}

// The ground tiles of a view w x h at origin (X0, Y0) in drawing order:
// f(x, y, tile, colours, cx, cy, r, i) with anchor (x, y), row r, place i.
// Cells off the map take the table of the cell before them; the first ones
// the plain map table.
template <class F>
void ForGround(int32_t X0, int32_t Y0, int32_t w, int32_t h, F&& f) {
  uint16_t* colours = ColourTables ? ColourTable(1) : nullptr;
  int32_t cx0 = X0, cy0 = Y0;
  for (int32_t r = 0; r <= 2 * (h / 16); r++) {
    const bool odd = r & 1;
    const int32_t n = odd ? w / 32 : w / 32 + 1;
    int32_t x = odd ? 30 : 14, cx = cx0, cy = cy0;
    for (int32_t i = 0; i < n; i++, x += 32, cx++, cy--) {
      uint16_t tile = 0;
      if (OnMap(cx, cy)) {
        colours = CellColours(cx, cy, colours);
        tile = Map[cy * MapWidth + cx];
      }
      f(x, 8 * r, tile, colours, cx, cy, r, i);
    }
    if (odd)
      cy0++;
    else
      cx0++;
  }
}

// The row and place at which ForGround at origin (X0, Y0) draws a cell; false when it does not.
bool GroundPlace(int32_t cx, int32_t cy, int32_t X0, int32_t Y0, int32_t w, int32_t h, int32_t* r, int32_t* i) {
  *r = cx + cy - X0 - Y0;
  if (*r < 0 || *r > 2 * (h / 16)) return false;
  *i = cx - (X0 + (*r + 1) / 2);
  return *i >= 0 && *i < ((*r & 1) ? w / 32 : w / 32 + 1);
}

void DrawGround(int32_t w, int32_t h) {
  ForGround(Xorigin, Yorigin, w, h, [](int32_t x, int32_t y, uint16_t tile, uint16_t* colours, int32_t, int32_t, int32_t, int32_t) {
    TileColours = colours;
    DrawTile(x, y, tile);
  });
}

void DrawEstateMarkers(int32_t w, int32_t h) {
  int32_t cx0 = Xorigin, cy0 = Yorigin - 1;
  for (int32_t r = 0; r < 2 * (h / 16) + 3; r++) {
    int32_t cx = cx0, cy = cy0;
    for (int32_t i = 0; i < w / 32 + 2; i++, cx++, cy--) {
      if (!MarkedCell(cx, cy)) continue;
      const int32_t sx = (cx - Xorigin - (cy - Yorigin)) * 16, sy = (cx - Xorigin + cy - Yorigin) * 8;
      PrintEstateMarker(cx, cy, 2 + sx, 7 + sy);
    }
    if (r & 1)
      cx0++;
    else
      cy0++;
  }
}

// The overlay values of a view w x h at origin (X0, Y0) in drawing order:
// f(v, x, y, cx, cy) with the hot spot (x, y); the print depth is y - 6.
template <class F>
void ForOverlays(int32_t X0, int32_t Y0, int32_t w, int32_t h, F&& f) {
  int32_t cx0 = X0 - 3, cy0 = Y0 + 1;
  for (int32_t r = -2; r <= 2 * (h / 16) + 21; r++) {
    const bool odd = r & 1;
    const int32_t y = 8 * (r + 2);
    int32_t x = odd ? -32 : -48, cx = cx0, cy = cy0;
    for (int32_t i = 0; i < w / 32 + 6; i++, x += 32, cx++, cy--) {
      const uint16_t v = SpfxAt(cx, cy);
      if (v) f(v, x, y, cx, cy);
    }
    if (odd)
      cy0++;
    else
      cx0++;
  }
}

// ForOverlays at origin (X0, Y0) visits the cell.
bool OverlayPlace(int32_t cx, int32_t cy, int32_t X0, int32_t Y0, int32_t w, int32_t h) {
  const int32_t r = cx + cy - X0 - Y0;
  if (r < -2 || r > 2 * (h / 16) + 21) return false;
  const int32_t i = cx - (X0 - 3 + (r + 3) / 2);
  return i >= 0 && i < w / 32 + 6;
}

void DrawOverlay(int32_t w, int32_t h) {
  ForOverlays(Xorigin, Yorigin, w, h, [](uint16_t v, int32_t x, int32_t y, int32_t, int32_t) {
    PrintDepth = y - 6;
    PrintOverlay(v, x, y);
  });
}

// A tile's colour table held in registers: a row of up to 32 of its bytes
// looked up at once, mirrored when asked.
struct WideColours {
  __m512i t[8];
  [[gnu::target("avx512f,avx512bw,avx512vl"), gnu::always_inline]] explicit WideColours(const uint16_t* col) {
    for (int32_t i = 0; i < 8; i++) t[i] = _mm512_loadu_si512(col + 32 * i);
  }
  [[gnu::target("avx512f,avx512bw,avx512vl"), gnu::always_inline]] __m512i Row(const uint8_t* src, int32_t n,
                                                                              bool mirror) const {
    const __mmask32 m = n >= 32 ? ~__mmask32(0) : __mmask32((1u << n) - 1);
    __m512i idx = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(m, src));
    if (mirror) {
      const __m512i lanes = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                             13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
      idx = _mm512_permutexvar_epi16(_mm512_sub_epi16(_mm512_set1_epi16(int16_t(n - 1)), lanes), idx);
    }
    const __mmask32 b6 = _mm512_test_epi16_mask(idx, _mm512_set1_epi16(64));
    const __mmask32 b7 = _mm512_test_epi16_mask(idx, _mm512_set1_epi16(128));
    const __m512i lo = _mm512_mask_blend_epi16(b6, _mm512_permutex2var_epi16(t[0], idx, t[1]),
                                               _mm512_permutex2var_epi16(t[2], idx, t[3]));
    const __m512i hi = _mm512_mask_blend_epi16(b6, _mm512_permutex2var_epi16(t[4], idx, t[5]),
                                               _mm512_permutex2var_epi16(t[6], idx, t[7]));
    return _mm512_mask_blend_epi16(b7, lo, hi);
  }
};

// Tiles kept as display pixels: per tile bytes, colour table and mirror, the
// rows as the table lookup gives them, ready to store. An entry serves while
// the tile's bytes and the table's stamp are those it was made from.
struct ConvertedTile {
  alignas(64) const uint8_t* src;
  const uint16_t* col;
  uint32_t stamp;
  uint32_t span;  // the held span its bytes were last compared in
  bool mirror;
  alignas(64) uint16_t pixels[TileBytes];
  uint8_t bytes[TileBytes];
};
constexpr int32_t ConvertedTileBits = 11;
ConvertedTile ConvertedTiles[size_t(1) << ConvertedTileBits];

[[gnu::target("avx512f,avx512bw,avx512vl")]] bool SameBytes(const uint8_t* a, const uint8_t* b) {
  __mmask64 differ = 0;
  for (int32_t i = 0; i < TileBytes; i += 64)
    differ |= _mm512_cmpneq_epi8_mask(_mm512_load_si512(a + i), _mm512_loadu_si512(b + i));
  return !differ;
}

// The display pixels of a tile's bytes through a table, mirrored rows reversed.
[[gnu::target("avx512f,avx512bw,avx512vl")]] const uint16_t* ConvertedTilePixels(const uint8_t* src, const uint16_t* col,
                                                                              const TileRow* r, bool mirror) {
  // Within a held span a table's stamp holds: the last one is kept.
  static const uint16_t* lastCol;
  static uint32_t lastSpan, lastStamp;
  const uint32_t span = HeldSpan();
  if (!span || span != lastSpan || col != lastCol) {
    lastStamp = ColourTableStamp(col);
    lastCol = col;
    lastSpan = span;
  }
  const uint32_t stamp = lastStamp;
  const uintptr_t key = reinterpret_cast<uintptr_t>(src) ^ (reinterpret_cast<uintptr_t>(col) << 7) ^ uintptr_t(mirror);
  ConvertedTile* set = ConvertedTiles + ((key * 0x9E3779B97F4A7C15ull >> (64 - ConvertedTileBits)) & ~uintptr_t(1));
  for (int32_t w = 0; w < 2; w++) {
    ConvertedTile& e = set[w];
    if (e.src != src || e.col != col || e.mirror != mirror || e.stamp != stamp) continue;
    if (span && e.span == span) return e.pixels;
    if (SameBytes(e.bytes, src)) {
      e.span = span;
      return e.pixels;
    }
  }
  // A new one takes the second place and moves the second to the first.
  set[0] = set[1];
  ConvertedTile& e = set[1];
  std::memcpy(e.bytes, src, TileBytes);
  e.src = src;
  e.col = col;
  e.stamp = stamp;
  e.span = span;
  e.mirror = mirror;
  const WideColours colours(col);
  uint16_t* out = e.pixels;
  for (const uint8_t* b = e.bytes; r->groups; r++) {
    const int32_t n = 4 * r->groups;
    const __mmask32 m = n >= 32 ? ~__mmask32(0) : __mmask32((1u << n) - 1);
    _mm512_mask_storeu_epi16(out, m, colours.Row(b, n, mirror));
    out += n;
    b += n;
  }
  return e.pixels;
}

// Where row j of a tile's bytes lands, unflipped and flipped: its leftmost
// pixel's offset from the anchor in the background buffer and in a screen
// row, the row's place in the tile's bytes and its lanes.
struct TileRowPlace {
  int32_t at, dx, dy, from;
  uint32_t lanes;
};
struct TilePlaces {
  TileRowPlace row[2][TileRows];
};
constexpr TilePlaces BuildPlaces() {
  TilePlaces t{};
  for (int32_t flip = 0; flip < 2; flip++)
    for (int32_t j = 0, from = 0; j < TileRows; j++) {
      const int32_t k = flip ? 14 - j : j, n = 4 * RowGroups(k);
      t.row[flip][j] = {k * (BackgroundPitch / 2) + RowStart(k), RowStart(k), k, from,
                        n >= 32 ? ~0u : (1u << n) - 1};
      from += n;
    }
  return t;
}
constexpr TilePlaces Places = BuildPlaces();
static_assert(Places.row[0][14].from + 4 == TileBytes && Places.row[1][0].at == 14 * 832);

// Each row of a tile stored from its converted pixels with a masked store.
[[gnu::target("avx512f,avx512bw,avx512vl")]] void DrawTileWide(uint16_t* anchor, const uint8_t* src, const uint16_t* col,
                                                               const TileRow* r, bool mirror, bool flip) {
  const uint16_t* px = ConvertedTilePixels(src, col, r, mirror);
  const TileRowPlace* place = Places.row[flip];
  for (int32_t j = 0; j < TileRows; j++) {
    const __mmask32 m = place[j].lanes;
    _mm512_mask_storeu_epi16(anchor + place[j].at, m, _mm512_maskz_loadu_epi16(m, px + place[j].from));
  }
}

// DrawTileWide with only the pixels in rows [top, bottom) and columns [left,
// right) of the background buffer written, for the tile anchored at (x, y).
[[gnu::target("avx512f,avx512bw,avx512vl")]] void DrawTileWideIn(int32_t x, int32_t y, const uint8_t* src,
                                                                 const uint16_t* col, const TileRow* r, bool mirror,
                                                                 bool flip, int32_t left, int32_t top, int32_t right,
                                                                 int32_t bottom) {
  constexpr int32_t width = BackgroundPitch / 2;
  const uint16_t* px = ConvertedTilePixels(src, col, r, mirror);
  const TileRowPlace* place = Places.row[flip];
  for (int32_t j = 0; j < TileRows; j++) {
    const int32_t row = y + place[j].dy, lane0 = x + place[j].dx;
    if (row < top || row >= bottom) continue;
    const int32_t lo = std::max(left - lane0, 0), hi = std::min(right - lane0, 32);
    if (hi <= lo) continue;
    const __mmask32 keep = place[j].lanes & (hi >= 32 ? ~__mmask32(0) : __mmask32((1u << hi) - 1)) & ~__mmask32((1u << lo) - 1);
    _mm512_mask_storeu_epi16(BackgroundBuffer + int64_t(row) * width + lane0, keep,
                             _mm512_maskz_loadu_epi16(keep, px + place[j].from));
  }
}

// The bytes of a tile to draw into the background buffer anchored at (x, y),
// or null when there is nothing to draw it with or its box does not fit.
const uint8_t* BackgroundTile(int32_t x, int32_t y, uint16_t tile) {
  const uint8_t* src = TileData(tile);
  if (!src || !BackgroundBuffer || !TileColours) return nullptr;
  const int64_t pixels = (ScreenBuffersSize - DepthMapSize) / 2;
  return TileFits(int64_t(y) * (BackgroundPitch / 2) + x, BackgroundPitch / 2, pixels) ? src : nullptr;
}

bool WidePixels() {
  static const bool wide =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  return wide && !fPortablePixels;
}

void CheckNoFileLoad(const char* text) {
  if (FileLoadDepth > 0) FatalError(text, 0);
}

}  // namespace

const TileRow (&TileShapeTable)[4][16] = Shapes.shape;

void SetTileColours(int32_t cx, int32_t cy) { TileColours = CellColours(cx, cy, TileColours); }

void DrawTile(int32_t x, int32_t y, uint16_t tile) {
  const uint8_t* src = BackgroundTile(x, y, tile);
  if (!src) return;
  const bool mirror = tile & TileMirror;
  uint16_t* p = BackgroundBuffer + int64_t(y) * (BackgroundPitch / 2) + x;
  const uint16_t* col = TileColours;
  if (WidePixels()) {
    DrawTileWide(p, src, col, ShapeOf(tile), mirror, tile & TileFlip);
    return;
  }
  p += mirror ? 3 : 0;
  for (const TileRow* r = ShapeOf(tile); r->groups; r++) {
    p += r->step1664 / 2;
    const int32_t n = 4 * r->groups;
    if (mirror) {
      for (int32_t i = 0; i < n; i++) p[-i] = col[src[i]];
      p -= n;
    } else {
      for (int32_t i = 0; i < n; i++) p[i] = col[src[i]];
      p += n;
    }
    src += n;
  }
}

void DrawTileDepth(int32_t x, int32_t y, uint16_t tile) {
  const uint8_t* src = TileData(tile);
  if (!src || !PrintTarget || !DepthMap || !TileColours) return;
  const int32_t width = PrintPitch / 2;
  const int64_t pixels = PrintTarget == WorkScreen ? int64_t(ScreenWidth) * ScreenHeight
                                                   : (ScreenBuffersSize - DepthMapSize) / 2;
  const int64_t anchor = int64_t(y) * width + x;
  const int64_t danchor = int64_t(y) * DepthPitch + x - DepthOffset;
  if (!TileFits(anchor, width, pixels) || !TileFits(danchor, DepthPitch, DepthMapSize)) return;
  const bool mirror = tile & TileMirror;
  uint16_t* p = PrintTarget + anchor + (mirror ? 3 : 0);
  const uint8_t* d = DepthMap + danchor + (mirror ? 3 : 0);
  const uint32_t limit = (uint32_t(PrintDepth) >> 2) * 2;
  const uint16_t* col = TileColours;
  const uint16_t* half = TileColours + 256;
  const int32_t dir = mirror ? -1 : 1;
  for (const TileRow* r = ShapeOf(tile); r->groups; r++) {
    p += StepPixels(*r, PrintPitch);
    d += r->step832;
    const int32_t n = 4 * r->groups;
    for (int32_t i = 0; i < n; i++) {
      const uint8_t depth = d[dir * i];
      if (depth < limit) p[dir * i] = (depth & 1 ? half : col)[src[i]];
    }
    p += dir * n;
    d += dir * n;
    src += n;
  }
}

namespace {

// What the background buffer and the depth map hold: the view drawn at an
// origin, with what its picture was drawn from.
struct KeptView {
  int32_t x, y, w, h, alt, markers;
  const uint16_t* map;
  const uint16_t* spfx;
  const uint8_t* tiles;
  const uint16_t* colours;
  int32_t mapW, mapH, tileCount;
  uint32_t sprites;
  bool operator==(const KeptView&) const = default;
};
KeptView Kept;
bool KeptValid;
int32_t KeptX, KeptY;  // the origin it was drawn at

KeptView ViewKey(int32_t x, int32_t y, int32_t w, int32_t h) {
  return {x, y, w, h, fAltHouseView, CurrMode == gmEstateAgent, Map, SpfxMap, MapTiles, ColourTables, MapWidth, MapHeight, MapTileCount,
          SpriteFileGeneration};
}

// A rectangle of the background buffer, right and bottom exclusive.
struct Area {
  int32_t l, t, r, b;
  bool Empty() const { return l >= r || t >= b; }
  Area Cut(const Area& o) const {
    return {l > o.l ? l : o.l, t > o.t ? t : o.t, r < o.r ? r : o.r, b < o.b ? b : o.b};
  }
};

// An overlay of the view: value, hot spot and where its picture lies.
struct Overlay {
  uint16_t v;
  int32_t x, y;
  Area box;
};

constexpr int32_t MaxAreas = 48;
constexpr int32_t GroundRows = 2 * ((DepthRows - 16) / 16) + 1, GroundPlaces = ScreenWidth / 32 + 1;
constexpr int32_t MaxOverlays = (GroundRows + 23) * (ScreenWidth / 32 + 6);

struct ScrollWork {
  Area areas[MaxAreas];
  int32_t count;
  uint16_t* oldColours[GroundRows][GroundPlaces];
  struct Tile {
    int32_t x;
    uint16_t tile;
    uint16_t* colours;
  } tiles[GroundRows][GroundPlaces];  // the view's ground at the origin
  int32_t places[GroundRows];
  Overlay overlays[MaxOverlays];
  int32_t overlayCount;
  bool Add(const Area& a, const Area& view) {
    const Area c = a.Cut(view);
    if (c.Empty()) return true;
    if (count == MaxAreas) return false;
    areas[count++] = c;
    return true;
  }
};
ScrollWork Work;

// A tile into the background buffer, only its pixels inside the area.
void DrawTileIn(int32_t x, int32_t y, uint16_t tile, const Area& a) {
  const uint8_t* src = BackgroundTile(x, y, tile);
  if (!src) return;
  const bool mirror = tile & TileMirror;
  if (WidePixels()) {
    DrawTileWideIn(x, y, src, TileColours, ShapeOf(tile), mirror, tile & TileFlip, a.l, a.t, a.r, a.b);
    return;
  }
  constexpr int32_t width = BackgroundPitch / 2;
  int64_t at = int64_t(y) * width + x + (mirror ? 3 : 0);
  for (const TileRow* r = ShapeOf(tile); r->groups; r++) {
    at += r->step1664 / 2;
    const int32_t n = 4 * r->groups;
    const int32_t row = int32_t(at / width), first = int32_t(at % width);
    if (row >= a.t && row < a.b) {
      // Source bytes i0..i1-1 land inside the area's columns.
      const int32_t i0 = std::max(mirror ? first - a.r + 1 : a.l - first, 0);
      const int32_t i1 = std::min(mirror ? first - a.l + 1 : a.r - first, n);
      uint16_t* p = BackgroundBuffer + int64_t(row) * width + first;
      if (mirror)
        for (int32_t i = i0; i < i1; i++) p[-i] = TileColours[src[i]];
      else
        for (int32_t i = i0; i < i1; i++) p[i] = TileColours[src[i]];
    }
    at += mirror ? -n : n;
    src += n;
  }
}

// The view's picture and depths inside one area drawn again as a full render
// draws them there: depth rows, ground, then the overlays that reach into it.
void RedrawArea(const Area& a, int32_t w, int32_t h) {
  for (int32_t Y = a.t; Y < a.b; Y++) std::memset(DepthMap + Y * DepthPitch + a.l, ((Y - 8) >> 2) * 2, size_t(a.r - a.l));
  const int32_t last = std::min((a.b - 1) / 8, 2 * (h / 16));
  for (int32_t r = std::max((a.t - 14 + 7) / 8, 0); r <= last; r++)
    for (int32_t i = 0; i < Work.places[r]; i++) {
      const ScrollWork::Tile& t = Work.tiles[r][i];
      if (t.x + 18 <= a.l || t.x - 14 >= a.r) continue;
      TileColours = t.colours;
      DrawTileIn(t.x, 8 * r, t.tile, a);
    }
  SetClipRect(a.l, a.t, a.r - a.l, a.b - a.t, 1);
  fModeClip = 1;
  ModeClipLeft = 16;
  ModeClipRight = 16 + w;
  fWriteDepth = 1;
  for (int32_t k = 0; k < Work.overlayCount; k++) {
    const Overlay& o = Work.overlays[k];
    if (o.box.Cut(a).Empty()) continue;
    PrintDepth = o.y - 6;
    PrintOverlay(o.v, o.x, o.y);
  }
  fWriteDepth = 0;
  fModeClip = 0;
}

// Moves the view's picture and depths by (mx, my) pixels; a depth byte moved
// by whole rows takes the depth of its new row. With work (the work-screen
// pixel of the view's top left), each moved row is copied on to the screen too.
void MoveView(int32_t mx, int32_t my, int32_t w, int32_t h, uint16_t* work) {
  const int32_t l = 16 + (mx > 0 ? mx : 0), r = 16 + w + (mx < 0 ? mx : 0);
  const int32_t t = 8 + (my > 0 ? my : 0), b = 8 + h + (my < 0 ? my : 0);
  const int32_t add = my / 2;
  const size_t n = size_t(r - l);
  for (int32_t k = 0; k < b - t; k++) {
    const int32_t Y = my > 0 ? b - 1 - k : t + k;  // the row written
    uint16_t* dst = BackgroundBuffer + int64_t(Y) * (BackgroundPitch / 2) + l;
    std::memmove(dst, dst - int64_t(my) * (BackgroundPitch / 2) - mx, n * 2);
    if (work) std::memcpy(work + int64_t(Y - 8) * (WorkPitch / 2) + (l - 16), dst, n * 2);
    uint8_t* d = DepthMap + int64_t(Y) * DepthPitch + l;
    std::memmove(d, d - int64_t(my) * DepthPitch - mx, n);
    if (add)
      for (size_t i = 0; i < n; i++) d[i] = uint8_t(d[i] + add);
  }
}

// The view drawn by moving the picture the background holds by the scroll
// since it was drawn and drawing again only what that cannot give: the strips
// the move exposed, the tiles whose colours came from another cell, and the
// overlays that enter or leave the drawing, change the depth rule they are
// cut by, or whose depths do not follow the move. False, with nothing done,
// where a full render is the one to do; true with the view also restored to
// the work screen.
bool DrawScrolled(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (fRedrawMap != RedrawScrolled || !KeptValid || !(Kept == ViewKey(x, y, w, h)) || CurrMode == gmEstateAgent ||
      !ColourTables || !MapTiles || w < 32 || h < 16)
    return false;
  const int64_t dX = int64_t(Xorigin) - KeptX, dY = int64_t(Yorigin) - KeptY;
  const int64_t mx64 = -16 * (dX - dY), my64 = -8 * (dX + dY);
  if (mx64 <= -w || mx64 >= w || my64 <= -h || my64 >= h) return false;
  const int32_t mx = int32_t(mx64), my = int32_t(my64);
  const Area view{16, 8, 16 + w, 8 + h}, kept{16 + mx, 8 + my, 16 + w + mx, 8 + h + my};
  Work.count = 0;
  bool fits = true;
  if (mx < 0) fits &= Work.Add({view.r + mx, view.t, view.r, view.b}, view);
  if (mx > 0) fits &= Work.Add({view.l, view.t, view.l + mx, view.b}, view);
  if (my < 0) fits &= Work.Add({view.l, view.b + my, view.r, view.b}, view);
  if (my > 0) fits &= Work.Add({view.l, view.t, view.r, view.t + my}, view);

  // Tiles drawn with another table than at the kept origin, or not drawn there.
  ForGround(KeptX, KeptY, w, h, [](int32_t, int32_t, uint16_t, uint16_t* colours, int32_t, int32_t, int32_t r, int32_t i) {
    Work.oldColours[r][i] = colours;
  });
  uint16_t* lastColours = TileColours;
  ForGround(Xorigin, Yorigin, w, h, [&](int32_t tx, int32_t ty, uint16_t tile, uint16_t* colours, int32_t cx, int32_t cy, int32_t row, int32_t place) {
    lastColours = colours;
    Work.tiles[row][place] = {tx, tile, colours};
    Work.places[row] = place + 1;
    int32_t r, i;
    if (GroundPlace(cx, cy, KeptX, KeptY, w, h, &r, &i) && Work.oldColours[r][i] == colours) return;
    fits &= Work.Add({tx - 14, ty, tx + 18, ty + 15}, kept.Cut(view));
  });

  // The overlays: each measured with the view's clip and depth now and at the kept origin.
  Work.overlayCount = 0;
  const int32_t keepPartOffset = PartOffset;
  auto measure = [&](uint16_t v, int32_t ox, int32_t oy, const Area& clip, int32_t p, PrintExtent* e) {
    int32_t id, team, offset;
    if (!OverlayPicture(v, &id, &team, &offset)) return false;
    SetClipRect(clip.l, clip.t, clip.r - clip.l, clip.b - clip.t, 1);
    PartOffset = offset;
    *e = MeasureFrame(id, ox, oy, p);
    PartOffset = keepPartOffset;
    return true;
  };
  ForOverlays(Xorigin, Yorigin, w, h, [&](uint16_t v, int32_t ox, int32_t oy, int32_t cx, int32_t cy) {
    PrintExtent now, then;
    if (!measure(v, ox, oy, view, oy - 6, &now)) return;
    const Area box{now.left, now.top, now.right, now.bottom};
    Work.overlays[Work.overlayCount++] = {v, ox, oy, box};
    if (!OverlayPlace(cx, cy, KeptX, KeptY, w, h)) {
      fits &= Work.Add(box, kept.Cut(view));
      return;
    }
    measure(v, ox, oy, kept, oy - 6 - my, &then);
    const bool sameRule = !((now.cut ^ then.cut) & now.shown & then.shown);
    const bool follows = my == 0 || (now.linear && then.linear);
    if (!sameRule || !follows) fits &= Work.Add(box, kept.Cut(view));
  });
  // Overlays drawn at the kept origin only.
  ForOverlays(KeptX, KeptY, w, h, [&](uint16_t v, int32_t ox, int32_t oy, int32_t cx, int32_t cy) {
    if (OverlayPlace(cx, cy, Xorigin, Yorigin, w, h)) return;
    PrintExtent then;
    if (measure(v, ox + mx, oy + my, kept, oy - 6, &then))
      fits &= Work.Add({then.left, then.top, then.right, then.bottom}, kept.Cut(view));
  });
  // Areas that overlap are drawn once as their bounding box where that is no
  // bigger than the two apart.
  auto size = [](const Area& a) { return int64_t(a.r - a.l) * (a.b - a.t); };
  for (bool merged = true; merged;) {
    merged = false;
    for (int32_t i = 0; i < Work.count && !merged; i++)
      for (int32_t j = i + 1; j < Work.count; j++) {
        const Area& a = Work.areas[i];
        const Area& b = Work.areas[j];
        const Area both{std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
        if (size(both) > size(a) + size(b)) continue;
        Work.areas[i] = both;
        Work.areas[j] = Work.areas[--Work.count];
        merged = true;
        break;
      }
  }
  int64_t area = 0;
  for (int32_t k = 0; k < Work.count; k++)
    area += int64_t(Work.areas[k].r - Work.areas[k].l) * (Work.areas[k].b - Work.areas[k].t);
  if (!fits || area > int64_t(w) * h / 2) return false;

  // Where the view's place in the background is the one the restore copies
  // from, the moved rows go on to the work screen as they move, and the
  // areas drawn again after them.
  const bool inPlace = reinterpret_cast<uint8_t*>(BackgroundBuffer) + BackgroundOrigin + int64_t(y) * BackgroundPitch + 2 * x ==
                           reinterpret_cast<uint8_t*>(BackgroundBuffer + 8 * (BackgroundPitch / 2) + 16) &&
                       x >= 0 && y >= 0 && !(x & 1) && !(w & 1) && x + w <= ScreenWidth && y + h <= ScreenHeight;
  MoveView(mx, my, w, h, inPlace ? WorkScreen + int64_t(y) * (WorkPitch / 2) + x : nullptr);
  for (int32_t k = 0; k < Work.count; k++) RedrawArea(Work.areas[k], w, h);
  if (inPlace) {
    for (int32_t k = 0; k < Work.count; k++) {
      const Area& a = Work.areas[k];
      RestoreRect(x + a.l - 16, y + a.t - 8, a.r - a.l, a.b - a.t);
    }
  } else {
    RestoreRect(x, y, w, h);
  }
  TileColours = lastColours;
  MovedRenders++;
  return true;
}

}  // namespace

void ForgetDrawnView() { KeptValid = false; }

void DrawScreen(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!DepthMap || !BackgroundBuffer) return;
  const ColourTablesHeld held;
  w = w < 0 ? 0 : w > ScreenWidth ? ScreenWidth : w;
  h = h < 0 ? 0 : h > DepthRows - 16 ? DepthRows - 16 : h;
  ViewScrnX = (Xorigin - Yorigin) * 16;
  ViewScrnY = ((Xorigin + Yorigin + 1) * 16) / 2;
  const bool moved = DrawScrolled(x, y, w, h);
  if (!moved) {
    FillDepthMap(w, h);
    TileColours = ColourTables ? ColourTable(1) : nullptr;
    DrawGround(w, h);
  }

  PrintDepth = 2048;
  CheckNoFileLoad("Interrupts for Mouse during DrawScreen()");
  if (MousePointer) MouseUpdate(MousePointer);
  SetClipRect(16, 8, w, h, 1);
  if (!moved) {
    if (CurrMode == gmEstateAgent) DrawEstateMarkers(w, h);
    fWriteDepth = 1;
    DrawOverlay(w, h);
  }

  fFullRedraw = 1;
  fRedrawMap = 0;
  if (!moved) RestoreRect(x, y, w, h);
  fWriteDepth = 0;
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
  Kept = ViewKey(x, y, w, h);
  KeptX = Xorigin;
  KeptY = Yorigin;
  KeptValid = true;
  CheckNoFileLoad("Interrupts for Mouse during DrawScreen2()");
  if (MousePointer) MouseUpdate(MousePointer);
}

void RedrawMapCell(uint16_t tile, int32_t cx, int32_t cy, int32_t save, int32_t marker) {
  if (GameWindowMode) return;
  KeptValid = false;
  const int32_t dx = cx - Xorigin, dy = cy - Yorigin;
  const int32_t sx = (dx - dy) * 16, sy = (dx + dy) * 8;
  if (sx < 0 || sx > MapViewW || sy < 0 || sy > MapViewH) return;
  PrintDepth = sy + 8;
  const int32_t tx = sx + MapViewX - 2, ty = sy + MapViewY - 8;
  SetClipRect(MapViewX, MapViewY, MapViewW, MapViewH, 0);
  SetTileColours(cx, cy);
  DrawTileDepth(tx, ty, tile);

  int32_t left = tx - 14, right = left + 32;
  if (left < MapViewX) left = MapViewX;
  if (right > MapViewX + MapViewW) right = MapViewX + MapViewW;
  if (right > left) {
    AddUpdateRect(left, ty, right - left, 16);
    if (marker && CurrMode == gmEstateAgent && MarkedCell(cx, cy)) {
      PrintDepth = ty - 17;
      const int32_t keep = fNoDepthTest;
      fNoDepthTest = 0;
      PrintEstateMarker(cx, cy, tx - 12, ty + 7);
      fNoDepthTest = keep;
    }
    if (save) SaveRect(left, ty, right - left, 16);
  }
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
}
