#include "media/map_render.h"

#include <immintrin.h>

#include <cstring>

#include "media/colour_tables.h"
#include "media/map_origin.h"
#include "media/printers.h"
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

// One overlay value at its hot spot (x, y) of the background buffer.
void PrintOverlay(uint16_t v, int32_t x, int32_t y) {
  if (v < SPFX_HOUSE) {
    const int32_t row = v / 5;
    if (row >= SpfxTypeCount) return;
    const SpfxType& t = SpfxTypes[row];
    if (!t.picture) return;
    int32_t id = t.picture;
    if (fAltHouseView) {
      PartOffset = t.picture2 - t.buildframe;
      id |= int32_t(spr::UsePartOffset);
    }
    PrintTeam = v % 5;
    PrintFrame(id, x, y);
    PartOffset = 0;
    return;
  }
  if (v >= SPFX_PICTURE) return;
  const uint32_t index = v - SPFX_HOUSE;
  const HOUSE* h = HouseAt(index);
  if (!h || !SlotUsed(HouseArea->FreeMap, index) || h->STATE < 2) return;
  if (h->kind < 0 || h->kind >= spr::HouseKindCount) return;
  int32_t id = spr::HouseFrame(h->kind);
  PrintTeam = h->Picket ? 5 : (h->FLAGS & HF_HQ) ? h->team : 1;
  if (fAltHouseView) {
    PartOffset = spr::HouseAltView;
    id |= int32_t(spr::UsePartOffset);
  }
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

void DrawGround(int32_t w, int32_t h) {
  int32_t cx0 = Xorigin, cy0 = Yorigin;
  for (int32_t r = 0; r <= 2 * (h / 16); r++) {
    const bool odd = r & 1;
    const int32_t n = odd ? w / 32 : w / 32 + 1;
    int32_t x = odd ? 30 : 14, cx = cx0, cy = cy0;
    for (int32_t i = 0; i < n; i++, x += 32, cx++, cy--) {
      if (OnMap(cx, cy)) {
        SetTileColours(cx, cy);
        DrawTile(x, 8 * r, Map[cy * MapWidth + cx]);
      } else {
        DrawTile(x, 8 * r, 0);
      }
    }
    if (odd)
      cy0++;
    else
      cx0++;
  }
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

void DrawOverlay(int32_t w, int32_t h) {
  int32_t cx0 = Xorigin - 3, cy0 = Yorigin + 1;
  for (int32_t r = -2; r <= 2 * (h / 16) + 21; r++) {
    const bool odd = r & 1;
    const int32_t y = 8 * (r + 2);
    int32_t x = odd ? -32 : -48, cx = cx0, cy = cy0;
    for (int32_t i = 0; i < w / 32 + 6; i++, x += 32, cx++, cy--) {
      const uint16_t v = SpfxAt(cx, cy);
      if (!v) continue;
      PrintDepth = y - 6;
      PrintOverlay(v, x, y);
    }
    if (odd)
      cy0++;
    else
      cx0++;
  }
}

// Each row of a tile looked up at once (at most 32 colours) from the table
// held in registers, and written with a masked store.
[[gnu::target("avx512f,avx512bw,avx512vl")]] void DrawTileWide(uint16_t* p, const uint8_t* src, const uint16_t* col,
                                                               const TileRow* r, bool mirror) {
  __m512i t[8];
  for (int32_t i = 0; i < 8; i++) t[i] = _mm512_loadu_si512(col + 32 * i);
  const __m512i bit6 = _mm512_set1_epi16(64), bit7 = _mm512_set1_epi16(128);
  const __m512i lanes = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                         13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  for (; r->groups; r++) {
    p += r->step1664 / 2;
    const int32_t n = 4 * r->groups;
    const __mmask32 m = n >= 32 ? ~__mmask32(0) : __mmask32((1u << n) - 1);
    __m512i idx = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(m, src));
    if (mirror) idx = _mm512_permutexvar_epi16(_mm512_sub_epi16(_mm512_set1_epi16(int16_t(n - 1)), lanes), idx);
    const __mmask32 b6 = _mm512_test_epi16_mask(idx, bit6), b7 = _mm512_test_epi16_mask(idx, bit7);
    const __m512i lo = _mm512_mask_blend_epi16(b6, _mm512_permutex2var_epi16(t[0], idx, t[1]),
                                               _mm512_permutex2var_epi16(t[2], idx, t[3]));
    const __m512i hi = _mm512_mask_blend_epi16(b6, _mm512_permutex2var_epi16(t[4], idx, t[5]),
                                               _mm512_permutex2var_epi16(t[6], idx, t[7]));
    const __m512i v = _mm512_mask_blend_epi16(b7, lo, hi);
    if (mirror) {
      _mm512_mask_storeu_epi16(p - (n - 1), m, v);
      p -= n;
    } else {
      _mm512_mask_storeu_epi16(p, m, v);
      p += n;
    }
    src += n;
  }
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

void SetTileColours(int32_t cx, int32_t cy) {
  if (!ColourTables) return;
  int32_t v = ControlAt(cx, cy);
  if (2 * v + 2 > 48) v = 0;  // only the map's 24 tables and their companions
  TileColours = ColourTable(2 * v + 1);
}

void DrawTile(int32_t x, int32_t y, uint16_t tile) {
  const uint8_t* src = TileData(tile);
  if (!src || !BackgroundBuffer || !TileColours) return;
  constexpr int32_t width = BackgroundPitch / 2;
  const int64_t pixels = (ScreenBuffersSize - DepthMapSize) / 2;
  const int64_t anchor = int64_t(y) * width + x;
  if (!TileFits(anchor, width, pixels)) return;
  const bool mirror = tile & TileMirror;
  uint16_t* p = BackgroundBuffer + anchor + (mirror ? 3 : 0);
  const uint16_t* col = TileColours;
  if (WidePixels()) {
    DrawTileWide(p, src, col, ShapeOf(tile), mirror);
    return;
  }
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

void DrawScreen(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!DepthMap || !BackgroundBuffer) return;
  w = w < 0 ? 0 : w > ScreenWidth ? ScreenWidth : w;
  h = h < 0 ? 0 : h > DepthRows - 16 ? DepthRows - 16 : h;
  FillDepthMap(w, h);
  ViewScrnX = (Xorigin - Yorigin) * 16;
  ViewScrnY = ((Xorigin + Yorigin + 1) * 16) / 2;
  // Cells off the map take the table of the cell before them; the first ones the plain map table.
  TileColours = ColourTables ? ColourTable(1) : nullptr;
  DrawGround(w, h);

  PrintDepth = 2048;
  CheckNoFileLoad("Interrupts for Mouse during DrawScreen()");
  if (MousePointer) MouseUpdate(MousePointer);
  SetClipRect(16, 8, w, h, 1);
  if (CurrMode == gmEstateAgent) DrawEstateMarkers(w, h);

  fWriteDepth = 1;
  DrawOverlay(w, h);

  fFullRedraw = 1;
  fRedrawMap = 0;
  RestoreRect(x, y, w, h);
  fWriteDepth = 0;
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
  CheckNoFileLoad("Interrupts for Mouse during DrawScreen2()");
  if (MousePointer) MouseUpdate(MousePointer);
}

void RedrawMapCell(uint16_t tile, int32_t cx, int32_t cy, int32_t save, int32_t marker) {
  if (GameWindowMode) return;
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
