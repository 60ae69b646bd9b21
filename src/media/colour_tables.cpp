/*
 * Turns 8-bit RGB palettes into tables of 16-bit display pixels and alters pixels already drawn on
 * the work screen. InitPalettes allocates the block of tables and fills the fixed slots from
 * palette files, deriving the team, grey and half-bright sets from them. PixelFormat and HalveMask
 * steer the conversions, so the display format has to be known before the slots are filled. Stamps
 * tell users of a table whether its pixels have changed. The rest greys, shades or fades the
 * picture by working on the 16-bit pixels.
 */
#include "media/colour_tables.h"

#include <cstring>

#include "host/timer.h"
#include "media/display.h"
#include "media/map_render.h"
#include "media/work_screen.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/packed_file.h"
#include "platform/sine_table.h"

uint16_t* ColourTables;
uint8_t* WorkPalette;

// Column j means the same shade in each row. InitPalettes uses row 1 as the entries to replace and
// row t as the entries to take the replacements from.
const int32_t SpriteColours[5][5] = {
    {74, 76, 137, 75, 136},   // Council
    {62, 203, 207, 202, 204}, // Green: the colours the sprite art is drawn in
    {66, 212, 210, 213, 211}, // Red
    {122, 64, 171, 168, 56},  // Blue
    {8, 9, 61, 39, 219},      // Yellow
};

namespace {

// The tables stamped lately, each with the copy its stamp stands for: a slot
// of the block in its own place, any other table in a place of its address.
struct StampedTable {
  // Tells apart tables that share a place; the place is empty while stamp is 0.
  const uint16_t* at;
  uint32_t stamp;
  uint32_t span;  // the held span it was last compared in
  uint16_t copy[256];
};
constexpr int32_t OtherTables = 64;
StampedTable Stamped[ColourTableCount + OtherTables];
uint32_t LastStamp;
uint32_t Held, HeldDepth, LastSpan;

// Byte offset 1536 in the block is slot 3. An address below the block wraps to a huge unsigned
// offset, so one comparison covers both ends. Other addresses are hashed: the shift by 58 leaves 6
// bits, 0 to 63, and must change together with OtherTables. Two tables that fall on one place push
// each other out, which costs a fresh stamp but never gives a stale one.
StampedTable& StampPlace(const uint16_t* table) {
  const uintptr_t off = reinterpret_cast<uintptr_t>(table) - reinterpret_cast<uintptr_t>(ColourTables);
  if (ColourTables && off < uintptr_t(ColourTablesSize) && off % 512 == 0) return Stamped[off / 512];
  return Stamped[ColourTableCount + ((reinterpret_cast<uintptr_t>(table) >> 1) * 0x9E3779B97F4A7C15ull >> 58)];
}

}  // namespace

// Within a held span the first call compares and notes the span, and later calls return at once
// while the table keeps its place. Outside a span Held is 0, so the 512 bytes are compared on each
// call. A change, or another table in the place, takes a new copy and the next number.
uint32_t ColourTableStamp(const uint16_t* table) {
  StampedTable& e = StampPlace(table);
  if (e.at == table && e.stamp && Held && e.span == Held) return e.stamp;
  if (e.at != table || !e.stamp || std::memcmp(e.copy, table, sizeof e.copy) != 0) {
    e.at = table;
    std::memcpy(e.copy, table, sizeof e.copy);
    e.stamp = ++LastStamp;
  }
  e.span = Held;
  return e.stamp;
}

ColourTablesHeld::ColourTablesHeld() {
  // Only the outermost holder opens a span; nested ones just count. The second increment skips 0
  // when the counter wraps, because 0 means that no span is held.
  if (HeldDepth++ == 0) Held = ++LastSpan ? LastSpan : ++LastSpan;
}

ColourTablesHeld::~ColourTablesHeld() {
  if (--HeldDepth == 0) Held = 0;
}

uint32_t HeldSpan() { return Held; }

// The file's length lies in the 4 bytes before the data; at least 776 are needed, 8 of header and
// 768 of colours. The result points into TempBuffer, so it must be used before the next load.
uint8_t* LoadPalette(const char* name) {
  uint8_t* data = LoadFile(PalettesDir, name, TempBuffer, 0);
  int32_t length;
  std::memcpy(&length, data - 4, 4);
  if (length < PaletteFileHeader + PaletteBytes) {
    MsgCopy("Palette file ");
    MsgAppend(name);
    MsgAppend(" is too short");
    FatalError(ErrorMsg, 0);
  }
  return data + PaletteFileHeader;
}

// The product is a 16-bit component whose top bits are kept: 255 at intensity 256 is 65280, which
// gives 31 in five bits. Intensities above 256 brighten up to the clamp: 200 at 512 would be
// 102400 and becomes 65535. With any other pixel format the table is left as it was.
uint16_t* PaletteToLUT16(const uint8_t* palette, uint16_t* table, int32_t intensity) {
  if (PixelFormat != 1 && PixelFormat != 2) return table;
  for (int i = 0; i < 256; i++) {
    int32_t c[3];
    for (int k = 0; k < 3; k++) {
      c[k] = intensity * palette[3 * i + k];
      if (c[k] > 65535) c[k] = 65535;
      if (c[k] < 0) c[k] = 0;
    }
    if (PixelFormat == 1)
      table[i] = uint16_t(((c[0] >> 11) & 31) << 10 | ((c[1] >> 11) & 31) << 5 | ((c[2] >> 11) & 31));
    else
      table[i] = uint16_t((c[0] & 0xF800) | ((c[1] >> 10) & 63) << 5 | ((c[2] >> 11) & 31));
  }
  return table;
}

uint16_t* SetPaletteLUT(const uint8_t* palette, int slot, int32_t intensity) {
  return PaletteToLUT16(palette, ColourTable(slot), intensity);
}

void StainPalette(int slotA, int slotB) {
  const uint16_t* a = ColourTable(slotA);
  uint16_t* b = ColourTable(slotB);
  // The mask drops each component's lowest bit, which the shift would otherwise push into the
  // component below. In RGB565, white 0xFFFF becomes 0xF7DE and then 0x7BEF.
  for (int e = 0; e < 256; e++) b[e] = uint16_t((a[e] & HalveMask) >> 1);
}

// Marks a grey, which has no hue. It lies outside 0 to 360, and HLSToRGB tests for exactly this
// value.
static constexpr float UndefinedHue = -400.0f;

void RGBToHLS(const uint8_t* rgb, float* h, float* l, float* s) {
  float r = rgb[0] / 255.0f, g = rgb[1] / 255.0f, b = rgb[2] / 255.0f;
  float max = r > g ? (r > b ? r : b) : (g > b ? g : b);
  float min = r < g ? (r < b ? r : b) : (g < b ? g : b);
  *l = (max + min) / 2;
  if (max == min) {
    *s = 0;
    *h = UndefinedHue;
    return;
  }
  float d = max - min;
  *s = *l <= 0.5f ? d / (max + min) : d / (2 - max - min);
  float hue;
  // The largest component picks the third of the colour circle, and the other two move the hue up
  // to 60 degrees either way. Pure blue gives 4 + 0, so 240; a red that leans to blue comes out
  // negative and is wrapped by 360.
  if (r == max)
    hue = (g - b) / d;
  else if (g == max)
    hue = 2 + (b - r) / d;
  else
    hue = 4 + (r - g) / d;
  hue *= 60;
  if (hue < 0) hue += 360;
  *h = hue;
}

// The component climbs from m1 to m2 over the first 60 degrees, stays there to 180, falls back by
// 240 and then rests at m1. One wrap is enough, as HLSToRGB shifts a hue by 120 at most.
float HueToRGB(float m1, float m2, float h) {
  if (h > 360)
    h -= 360;
  else if (h < 0)
    h += 360;
  if (h < 60) return m1 + (m2 - m1) * h / 60;
  if (h < 180) return m2;
  if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
  return m1;
}

void HLSToRGB(float h, float l, float s, uint8_t* rgb) {
  float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
  float m1 = 2 * l - m2;
  float c[3];
  if (s == 0 && h == UndefinedHue) {
    c[0] = c[1] = c[2] = l;
  } else {
    c[0] = HueToRGB(m1, m2, h + 120);
    c[1] = HueToRGB(m1, m2, h);
    c[2] = HueToRGB(m1, m2, h - 120);
  }
  for (int k = 0; k < 3; k++) rgb[k] = uint8_t(int32_t(c[k] * 255));
}

// With saturation 0 both m1 and m2 equal the lightness, so the three components come out alike
// whatever the hue: 200, 100, 50 turns into a grey of about 125. The colours in the caller's
// palette are lost, so a coloured table has to be made from it first.
uint16_t* RecolourPalette(uint8_t* palette, int slot) {
  for (int i = 0; i < 256; i++) {
    float h, l, s;
    RGBToHLS(palette + 3 * i, &h, &l, &s);
    HLSToRGB(0, l, 0, palette + 3 * i);
  }
  return SetPaletteLUT(palette, slot, 256);
}

static uint16_t* PixelAt(int32_t x, int32_t y) { return WorkScreen + ptrdiff_t(y) * ScreenWidth + x; }

void GreyOutRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  REGN r{x, y, w, h};
  if ((PixelFormat != 1 && PixelFormat != 2) || !ClipToScreen(r)) return;
  for (int32_t row = 0; row < r.h; row++) {
    uint16_t* p = PixelAt(r.x, r.y + row);
    for (int32_t i = 0; i < r.w; i++) {
      uint32_t v = p[i];
      if (PixelFormat == 1) {
        uint32_t red = (v >> 10) & 31, green = (v >> 5) & 31, blue = v & 31;
        uint32_t mx = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
        uint32_t mn = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
        uint32_t g = (mx + mn) >> 1;
        p[i] = uint16_t((v & 0x8000) | g << 10 | g << 5 | g);
      } else {
        // Red and blue are doubled to green's six-bit scale before they are compared. Full red
        // alone gives 62 + 0 = 62, written back as 15, 31, 15.
        uint32_t red = 2 * ((v >> 11) & 31), green = (v >> 5) & 63, blue = 2 * (v & 31);
        uint32_t mx = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
        uint32_t mn = red < green ? (red < blue ? red : blue) : (green < blue ? green : blue);
        uint32_t g = mx + mn;
        p[i] = uint16_t((g >> 2) << 11 | (g >> 1) << 5 | (g >> 2));
      }
    }
  }
}

static void DarkenPixel(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return;
  uint16_t* p = PixelAt(x, y);
  *p = uint16_t((*p & HalveMask) >> 1);
}

// B holds, for each column, the row where the hand crosses it. A full turn is 512 steps, so a +
// 128 reads the cosine and the sine table must reach index 639. With w = h = 64 and a = 64, t is
// 4096 (one row per column): column 40 crosses at row 32 - 8 = 24 and is darkened from there down,
// while the left half is dark throughout.
void ClockShadeRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t a) {
  constexpr int32_t MaxWidth = ScreenWidth;
  static int32_t B[MaxWidth];
  if (!SineTable || !WorkScreen || w <= 0 || h <= 0) return;
  if (w > MaxWidth) w = MaxWidth;
  if (h > ScreenHeight) h = ScreenHeight;
  if (a < 0) a = 0;
  if (a > 511) a = 511;
  int64_t s = SineTable[a], c = SineTable[a + 128];
  // t is the hand's slope times 4096. For an upright hand the sine is 0, and a steep positive
  // slope stands in: at the top it leaves the right half dark, at the bottom the left half. The
  // limit of h rows per column loses nothing, as one column from the centre is then already
  // outside.
  int64_t t = s != 0 ? (c * 4096) / s : (c < 0 ? -c : c) * 4096;
  if (t > 4096 * int64_t(h)) t = 4096 * int64_t(h);
  if (t < -4096 * int64_t(h)) t = -4096 * int64_t(h);
  int32_t half = w / 2;
  auto rowAt = [&](int32_t col) { return int64_t(h / 2) - (int64_t(col - half) * t) / 4096; };
  auto clampRow = [&](int64_t row) { return int32_t(row < 0 ? 0 : row > h ? h : row); };
  if (a < 256) {
    for (int32_t col = 0; col < half; col++) B[col] = h;
    for (int32_t col = half; col < w; col++) {
      int64_t row = rowAt(col);
      // Once the hand leaves the rectangle, the columns further out lie beyond the same edge, so
      // they take the same limit.
      if (row < 0 || row >= h) {
        for (int32_t k = col; k < w; k++) B[k] = clampRow(row);
        break;
      }
      B[col] = int32_t(row);
    }
  } else {
    for (int32_t col = half; col < w; col++) B[col] = h;
    for (int32_t col = half - 1; col >= 0; col--) {
      int64_t row = rowAt(col);
      if (row < 0 || row >= h) {
        for (int32_t k = col; k >= 0; k--) B[k] = clampRow(row);
        break;
      }
      B[col] = int32_t(row);
    }
  }
  // The left half is darkened from the top down to B and the right half from B to the bottom. That
  // is why B = h means all dark on the left and untouched on the right.
  for (int32_t col = 0; col < w; col++) {
    int32_t from = col < half ? 0 : B[col];
    int32_t to = col < half ? B[col] : h;
    for (int32_t row = from; row < to; row++) DarkenPixel(x + col, y + row);
  }
}

// Fading in rounds to the nearest value and ends on i itself: with n = 4, k = 2 turns 31 into 63 *
// 2 / 8 = 15, and k = 4 gives 31. Fading out rounds down and ends at 0: with n = -4, k = 1 turns
// 31 into 23.
void FadeRamp(int32_t n, int32_t k, uint8_t ramp[64]) {
  const int32_t N = n < 0 ? -n : n;
  for (int32_t i = 0; i < 64; i++)
    ramp[i] = uint8_t(N == 0 ? i : n > 0 ? ((2 * i + 1) * k) / (2 * N) : (i * (N - k)) / N);
}

void ScreenFade(int32_t n) {
  if (n == 0 || (PixelFormat != 1 && PixelFormat != 2) || !BackgroundBuffer) return;
  int32_t N = n < 0 ? -n : n;
  // The table needs one entry for each of the 65536 pixel values, so the buffer must hold that
  // many.
  uint16_t* table = BackgroundBuffer;  // the map background is lost: the caller redraws it
  ForgetDrawnView();
  for (int32_t k = 1; k <= N; k++) {
    uint8_t ramp[64];
    FadeRamp(n, k, ramp);
    for (uint32_t v = 0; v < 65536; v++) {
      if (PixelFormat == 1)
        table[v] = uint16_t((v & 0x8000) | (ramp[(v >> 10) & 31] & 31) << 10 | (ramp[(v >> 5) & 31] & 31) << 5 |
                            (ramp[v & 31] & 31));
      else
        table[v] = uint16_t((ramp[(v >> 11) & 31] & 31) << 11 | (ramp[(v >> 5) & 63] & 63) << 5 |
                            (ramp[v & 31] & 31));
    }
    // Each step converts the untouched work screen afresh, so rounding does not add up. When the
    // lock fails, the step is dropped together with its wait.
    LockPrimarySurface();
    if (LockedSurface) {
      for (int32_t row = 0; row < ScreenHeight; row++)
        ConvertPixels(WorkScreen + row * ScreenWidth, table, LockedSurface + row * LockedPitchPixels, ScreenWidth);
      UnlockPrimarySurface();
      // Each step is shown for about one display frame.
      HostSleep(16);
    }
  }
}

// Both ends of the range are included. At 40 percent 200 would be 280 and stops at 255; at -50 it
// becomes 100. Only WorkPalette changes: a table made from it has to be converted again.
void BrightenPalette(int32_t percent, int32_t first, int32_t last) {
  if (!WorkPalette) return;
  if (first < 0) first = 0;
  if (last > 255) last = 255;
  for (int32_t i = first * 3; i < (last + 1) * 3; i++) {
    int32_t c = WorkPalette[i] * (100 + percent) / 100;
    WorkPalette[i] = uint8_t(c > 255 ? 255 : c < 0 ? 0 : c);
  }
}

static void CopySlot(int from, int to) { std::memcpy(ColourTable(to), ColourTable(from), 512); }

static void LoadPaletteInto(const char* name, int slot) { SetPaletteLUT(LoadPalette(name), slot, 256); }

void InitPalettes() {
  ColourTables = static_cast<uint16_t*>(MemAlloc(ColourTablesSize, "RGB palettes"));
  if (!ColourTables) FatalError("Not enough mem for RGB palettes", 0);

  LoadPaletteInto("MICE.COL", MiceSlot);
  LoadPaletteInto("ALLTEXT.COL", AllTextSlot);
  LoadPaletteInto("SUPBOL22.COL", SupBolSlot);
  LoadPaletteInto("CHICCOLR.COL", ChicSlot);
  LoadPaletteInto("SYSTEM.COL", SystemSlot);
  LoadPaletteInto("STATUS02.COL", StatusSlot);
  LoadPaletteInto("STATUS02.COL", PopupSlot);

  uint8_t* sprite = LoadPalette("SPRITE1.COL");
  SetPaletteLUT(sprite, SpriteSetSlot, 256);
  // The grey slot 64 is among these copies; the next line overwrites it.
  for (int slot = SpriteSetSlot + 2; slot <= 68; slot += 2) CopySlot(SpriteSetSlot, slot);
  // Must stay ahead of the next palette load, which reuses the buffer that sprite points into.
  RecolourPalette(sprite, GreySpriteSlot);
  // The grey set is drawn in shadow too, from its companion.
  StainPalette(GreySpriteSlot, GreySpriteSlot + 1);

  static const char* const Men[6] = {"MEN_PUR.COL", "MEN_GRN.COL", "MEN_RED.COL",
                                     "MEN_BLU.COL", "MEN_YEL.COL", "MEN_GRY.COL"};
  for (int k = 0; k < 6; k++) {
    LoadPaletteInto(Men[k], MenSetSlot + 2 * k);
    StainPalette(MenSetSlot + 2 * k, MenSetSlot + 2 * k + 1);
  }
  static const char* const Hq[5] = {"HQ_GRN.COL", "HQ_GRN.COL", "HQ_RED.COL", "HQ_BLU.COL", "HQ_YEL.COL"};
  for (int k = 0; k < 5; k++) {
    LoadPaletteInto(Hq[k], HqSetSlot + 2 * k);
    StainPalette(HqSetSlot + 2 * k, HqSetSlot + 2 * k + 1);
  }

  const uint16_t* green = ColourTable(SpriteSetSlot + 2);
  // Red's entry 62, for instance, takes green's entry 66. For t = 1 the table is green itself and
  // each entry is copied onto itself, so the source stays whole for the later teams.
  for (int t = 0; t < 5; t++)
    for (int j = 0; j < 5; j++) ColourTable(SpriteSetSlot + 2 * t)[SpriteColours[1][j]] = green[SpriteColours[t][j]];
  // Comes after the team colours are in place, or the shadow companions would keep the green ones.
  for (int t = 0; t < 5; t++) StainPalette(SpriteSetSlot + 2 * t, SpriteSetSlot + 2 * t + 1);
}

// The null pointer makes a second call do nothing and lets InitPalettes run again.
void FreePalettes() {
  if (!ColourTables) return;
  MemFree(ColourTables, ColourTablesSize);
  ColourTables = nullptr;
}

int32_t fScreenFadeDue;
void ClearFadeFlag() { fScreenFadeDue = 0; }
