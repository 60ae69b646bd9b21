// Compares PrintFrame with a slow, obvious reference printer, pixel by pixel
// and depth byte by depth byte, over a table of sprites, positions, clips
// (some with the columns that pick the depth rule set apart), mirror and
// depth cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "media/colour_tables.h"
#include "platform/packed_file.h"
#include "platform/memory.h"
#include "media/sprite_numbers.h"
#include "sprite_bytes.h"
#include "sprite_fixture.h"

namespace {

// Checks PrintFrame against a second, plain implementation run from the same starting state. Both
// use the same print globals, WorkScreen and DepthMap, so a test prints once, copies the result
// aside, puts the buffers and globals back, and then runs RefPrintFrame and compares.
// RefPrintFrame takes a single sprite or walks a frame's parts; RefPrintSprite decodes each
// through RefLookup and hands shadows to RefShadow. The globals must be set again before the
// second print, because a print resets PrintTeam and PrintColourShift. One test walks a table of
// cases, the other changes colour tables or sprite bytes between prints.
constexpr int FixtureBank = 100;

// ---- The reference: one pixel at a time, straight from the rules ----

int RefAdjust(int r, bool flat) {
  if (flat) return -2;
  // Columns 0 to 3 from the hot spot give -2, column 4 gives -4 and column 12 gives -2 * (16 / 8)
  // - 2 = -6. Distances past 639 stay at that column's -162.
  int a = std::min(std::abs(r), 639);
  return -2 * ((a + 4) / 8) - 2;
}

// xoff and yoff lead from the hot spot to the picture's top left corner, so they are usually
// negative. A mirrored print uses -xoff for its rightmost column instead.
struct RefSprite {
  const SpriteBank* bank;
  int xoff, yoff, w, h;
  std::vector<uint8_t> px;  // decoded: w x h colour indexes, or 0/1 for shadows
};

// The low 13 bits of an id are the index and the ten above them the bank; flag bits are masked
// away. A bank from 128 up, or an index past the bank's count, falls back to sprite 0 of bank 0.
// False means there is no picture, either because bank 0 is empty or because the offset is zero,
// and then out must not be used.
bool RefLookup(uint32_t id, RefSprite* out) {
  uint32_t bank = (id & 0x7FFFFF) >> 13, index = id & 0x1FFF;
  if (bank >= 128 || index >= SpriteBanks[bank].nSprites) bank = 0, index = 0;
  const SpriteBank& b = SpriteBanks[bank];
  if (index >= b.nSprites) return false;
  uint32_t off;
  std::memcpy(&off, b.pData + 4 + 4 * index, 4);
  if (!off) return false;
  const uint8_t* p = b.pData + off;
  int16_t hdr[4];
  std::memcpy(hdr, p, 8);
  out->bank = &b;
  out->xoff = hdr[0], out->yoff = hdr[1], out->w = hdr[2], out->h = hdr[3];
  out->px.assign(size_t(out->w) * out->h, 0);
  p += 8;
  for (int y = 0; y < out->h; y++) {
    if (b.fShadow) {
      // Shadow rows are whole bytes, highest bit first. A width of 27 takes 4 bytes, and the last
      // 5 bits are padding that must not become pixels.
      int bytes = (out->w + 7) / 8;
      for (int x = 0; x < 8 * bytes; x++)
        if (p[x / 8] & (0x80 >> (x % 8)) && x < out->w) out->px[size_t(y) * out->w + x] = 1;
      p += bytes;
      continue;
    }
    int x = 0;
    // A nonzero byte is one pixel; a zero is followed by a count of transparent pixels. With width
    // 7, the row 10, 0, 2, 20, 21, 0, 200 sets columns 0, 3 and 4, and the last run takes x from 5
    // to 205. The excess is dropped, not carried into the next row, which starts at the next byte.
    while (x < out->w) {
      uint8_t c = *p++;
      if (c) {
        out->px[size_t(y) * out->w + x] = c;
        x++;
      } else {
        x += *p++;
      }
    }
  }
  return true;
}

struct Box {
  int x, y, w, h;
};

// How often each printing mode (and the shadow printer, writing or not) drew.
int ModeUse[7];

// Depth rows are 832 bytes wide while screen rows are 800 pixels, so the two buffers need separate
// addressing. Callers test InClip first; there is no range check here.
uint8_t& RefDepth(int x, int y) { return DepthMap[y * 832 + x - DepthOffset]; }
// PrintPitch counts bytes, hence the byte pointer and the 2 * x.
uint16_t& RefPixel(int x, int y) {
  return *reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(PrintTarget) + y * PrintPitch + 2 * x);
}
// The right and bottom edges are exclusive, so ClipRight - ClipLeft is the width.
bool InClip(int x, int y) { return x >= ClipLeft && x < ClipRight && y >= ClipTop && y < ClipBottom; }

// Draws a shadow by halving the pixels below it. The mirror flag has no effect here, which is why
// RefPrintFrame has to treat the shadows of mirrored frames apart.
bool RefShadow(const RefSprite& s, uint32_t flags, int x, int y, int d, Box* out) {
  int left = x + s.xoff, top = y + s.yoff, w8 = 8 * ((s.w + 7) / 8);
  if (left >= ClipRight || left + s.w <= ClipLeft || top >= ClipBottom || top + s.h <= ClipTop) return false;
  bool write = fWriteDepth && !(flags & 0x800000);
  // The ranges start inverted, so the first pixel inside the clip sets both ends.
  int x0 = 1 << 20, x1 = -(1 << 20), y0 = 1 << 20, y1 = -(1 << 20);
  for (int r = 0; r < s.h; r++)
    for (int k = 0; k < w8; k++) {
      int X = left + k, Y = top + r;
      if (!InClip(X, Y)) continue;
      // The range grows before the padding and bit tests, so it spans whole bytes and clear pixels
      // too. A 10 wide shadow at 200 with ClipLeft 205 reaches column 215, a width of 11.
      x0 = std::min(x0, X), x1 = std::max(x1, X), y0 = std::min(y0, Y), y1 = std::max(y1, Y);
      if (k >= s.w || !s.px[size_t(r) * s.w + k]) continue;
      uint8_t& dep = RefDepth(X, Y);
      // An odd depth byte marks a pixel already in shadow. When writing, the mark makes a second
      // shadow skip the pixel; without writing no mark is left, and overlapping shadows darken it
      // again.
      if (dep < d && !(dep & 1)) {
        RefPixel(X, Y) = uint16_t((RefPixel(X, Y) & HalveMask) >> 1);
        if (write) dep |= 1;
      }
    }
  // The cut is judged by the padded width, though the rejection above uses the real one. An uncut
  // shadow reports s.w columns, a cut one the visible part of its whole bytes.
  bool side = left < ClipLeft || left + w8 > ClipRight;
  ModeUse[5 + (write ? 1 : 0)]++;
  *out = side ? Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1} : Box{left, y0, s.w, y1 - y0 + 1};
  return true;
}

bool RefPrintSprite(uint32_t lookup, uint32_t flags, int x, int y, int d, Box* out) {
  RefSprite s;
  if (!RefLookup(lookup, &s) || d < 0) return false;
  // Depth steps of later parts can carry d past a byte: 254 plus one step is 256, which becomes
  // 254 again.
  if (d > 255) d = 254;
  if (s.bank->fShadow) return RefShadow(s, flags, x, y, d, out);
  int slot = s.bank->colourSlot;
  // These three slots hold team sets, two tables to a team: the plain one and its half-brightness
  // companion. Slot 70 with team 3 gives 76. PrintColourShift counts bytes, so 512 moves the
  // window on by one table of 256 entries.
  if (slot == 54 || slot == 70 || slot == 148) slot += 2 * PrintTeam;
  const uint16_t* table = ColourTables + slot * 256 + PrintColourShift / 2;
  const bool mirrored = flags & 0x10000000;
  const int left = x + s.xoff, right = x - s.xoff, top = y + s.yoff;
  // A sprite that ends exactly at ClipLeft passes this test. It has no column inside the clip, so
  // the empty range check after the loop turns it away.
  if (!mirrored && (left >= ClipRight || left + s.w < ClipLeft)) return false;
  if (mirrored && (right < ClipLeft || right - s.w + 1 >= ClipRight)) return false;
  if (top >= ClipBottom || (top < ClipTop && ClipTop - top >= s.h)) return false;
  // The depth rule follows the cut by the mode clip's columns where one is set.
  const int sideLeft = fModeClip ? ModeClipLeft : ClipLeft, sideRight = fModeClip ? ModeClipRight : ClipRight;
  // Only the choice of mode depends on this; the pixels are still cut by InClip. With clip columns
  // 100 to 164 and mode columns 0 to 800, a sprite across column 100 counts as uncut and keeps the
  // rule of the whole picture.
  const bool side = mirrored ? right >= sideRight || right - s.w + 1 < sideLeft : left < sideLeft || left + s.w > sideRight;
  const bool write = fWriteDepth && !(flags & 0x800000), noTest = fNoDepthTest || (flags & 0x20000000);
  const bool profileBit = flags & 0x8000000;
  // The order must match ModeUse, whose entries 5 and 6 belong to shadows. Unmirrored, writing
  // wins over no test, and that over the profile. Mirrored sprites neither write depth nor skip
  // the test, and use the profile only when uncut.
  enum { Write, WriteSide, NoTest, Profile, Default } mode;
  if (!mirrored)
    mode = write ? (side ? WriteSide : Write) : noTest ? NoTest : profileBit ? Profile : Default;
  else
    mode = profileBit && !side ? Profile : Default;
  int x0 = 1 << 20, x1 = -(1 << 20), y0 = 1 << 20, y1 = -(1 << 20);
  for (int r = 0; r < s.h; r++)
    for (int k = 0; k < s.w; k++) {
      int X = mirrored ? right - k : left + k, Y = top + r;
      if (!InClip(X, Y)) continue;
      x0 = std::min(x0, X), x1 = std::max(x1, X), y0 = std::min(y0, Y), y1 = std::max(y1, Y);
      uint8_t c = s.px[size_t(r) * s.w + k];
      if (!c) continue;
      // The distance is taken in the sprite's own columns, so a mirrored picture keeps its
      // profile. With d 54, column 12 gives 54 - 6 + 2 = 50. The floor is 2 and the highest value
      // 254, so it fits the byte.
      uint8_t prof = uint8_t(std::max(d + RefAdjust(s.xoff + k, flags & 0x80000000), 0) + 2);
      uint8_t& dep = RefDepth(X, Y);
      switch (mode) {
        case Write:
          // The stored value is even because d and the adjustment are, so writing also clears a
          // shadow mark.
          if (prof > dep) RefPixel(X, Y) = table[c], dep = prof;
          break;
        case WriteSide:
          // A cut sprite is tested against the flat d but still stores the profile. Where d is 54,
          // the profile 50 and the map holds 52, this draws and lowers the byte to 50, while the
          // uncut rule would reject the pixel.
          if (dep < d) RefPixel(X, Y) = table[c], dep = prof;
          break;
        case NoTest:
          RefPixel(X, Y) = table[c];
          break;
        case Profile:
          if (dep < prof) RefPixel(X, Y) = table[c];
          break;
        case Default:
          // Over a marked pixel the colour comes from the next table, 256 entries on, unless the
          // id ignores shadows.
          if (dep < d) RefPixel(X, Y) = (dep & 1) && !(flags & 0x4000000) ? table[c + 256] : table[c];
          break;
      }
    }
  // The range covers transparent pixels and those that failed the depth test, so a sprite can
  // report a box without changing a pixel.
  if (x1 < x0 || y1 < y0) return false;
  ModeUse[mode]++;
  *out = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return true;
}

// Result: whether a rectangle was recorded, and which.
bool RefPrintFrame(uint32_t id, int x, int y, Box* rec) {
  // PrintDepth 100 gives 25 * 2 + 4 = 54, and anything from 500 up gives 254. -12 gives -2, which
  // RefPrintSprite rejects. The result is always even, leaving bit 0 free for the shadow mark.
  int d = (std::min(PrintDepth, 501) >> 2) * 2 + 4;
  bool recorded = false;
  if ((id & 0x7FFFFF) < 0x400000) {
    recorded = RefPrintSprite(id, id, x, y, d, rec);
  } else {
    uint32_t n = (id & 0x7FFFFF) - 0x400000;
    const FrameEntry& f = FrameTable[n];
    // Pixels darkened by the (never mirrored) shadows of a mirrored frame.
    int sx0 = 1 << 20, sy0 = 1 << 20, sx1 = -(1 << 20), sy1 = -(1 << 20);
    for (const FramePart* p = f.pParts; p->id != 0xFFFFFFFF; p++) {
      // Exclusive or lets a mirrored part of a mirrored frame come out unmirrored. Only the top
      // eight bits are passed down, so 0x800000 on a frame's id does not reach its parts.
      uint32_t flags = p->id ^ (id & 0xFF000000);
      // The step adds up: it holds for this part and for those after it.
      d += 2 * p->depthStep;
      uint32_t lookup = flags & 0x40000000 ? flags + uint32_t(PartOffset) : flags;
      Box drawn;
      RefSprite s;
      // Mirroring turns the part's offset around as well as its picture. The second lookup finds
      // out whether the part drawn was a shadow.
      if (RefPrintSprite(lookup, flags, (id & 0x10000000) ? x - p->dx : x + p->dx, y + p->dy, d, &drawn) &&
          (id & 0x10000000) && RefLookup(lookup, &s) && s.bank->fShadow) {
        sx0 = std::min(sx0, drawn.x), sy0 = std::min(sy0, drawn.y);
        sx1 = std::max(sx1, drawn.x + drawn.w), sy1 = std::max(sy1, drawn.y + drawn.h);
      }
    }
    // A frame's rectangle comes from its stored bounds, not from what its parts drew. A frame
    // without bounds records nothing, and one whose parts all failed the depth test still records
    // its box.
    if (f.pBounds && f.pBounds->w >= 0) {
      const FrameBounds& b = *f.pBounds;
      int l = (id & 0x10000000) ? x - b.x - b.w : x + b.x;
      // The extra column is needed because a mirrored picture includes column x - b.x. With x 400,
      // b.x -10 and b.w 20, the plain box covers 390 to 409; the mirrored pixels lie in 391 to
      // 410, so r must be 411.
      int r = (id & 0x10000000) ? x - b.x + 1 : x + b.x + b.w;
      int t = y + b.y, bo = t + b.h;
      l = std::max(l, ClipLeft), r = std::min(r, ClipRight), t = std::max(t, ClipTop), bo = std::min(bo, ClipBottom);
      // A mirrored frame's shadows may lie outside the mirrored bounds, so their boxes are joined
      // in. If the clip leaves nothing of the bounds, the shadow box stands alone.
      if (sx1 > sx0) {
        if (r > l && bo > t)
          l = std::min(l, sx0), t = std::min(t, sy0), r = std::max(r, sx1), bo = std::max(bo, sy1);
        else
          l = sx0, t = sy0, r = sx1, bo = sy1;
      }
      if (r > l && bo > t) *rec = {l, t, r - l, bo - t}, recorded = true;
    }
  }
  // Team and shift last for one print, whether or not anything was drawn.
  PrintTeam = 1;
  PrintColourShift = 0;
  return recorded;
}

// ---- Fixture sprites with awkward rows ----

class ReferencePrinter : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // 0: 7 x 5 with runs that cross the row end; 1: 300 wide (a profile wider than 256);
    // 2: hot spot outside the picture, odd rows.
    std::vector<uint8_t> a;
    for (int r = 0; r < 5; r++) {
      uint8_t rows[] = {uint8_t(10 + r), 0, 2, 20, 21, 0, 200};  // the last run reaches far past the end
      a.insert(a.end(), rows, rows + sizeof rows);
    }
    // 300 columns with the hot spot in the middle put distances of up to 150 on both sides.
    // Colours run from 1 to 250, since a zero would be read as the start of a run.
    std::vector<uint8_t> wide;
    for (int r = 0; r < 3; r++)
      for (int k = 0; k < 300; k++) {
        if (k % 7 == 3)
          wide.insert(wide.end(), {0, 1});  // one transparent pixel
        else
          wide.push_back(uint8_t(1 + (k + r) % 250));
      }
    std::vector<uint8_t> odd;
    for (int r = 0; r < 9; r++) odd.insert(odd.end(), {0, 2, uint8_t(33 + r), 34, 35, 0, 1, 36});
    // Each row has 4 bytes for 27 columns: an empty first byte, then bits that differ from row to
    // row.
    std::vector<uint8_t> bits;
    for (int r = 0; r < 6; r++) bits.insert(bits.end(), {0x00, uint8_t(0xA5 ^ r), 0xF0, 0xC0});
    fixture_ = FileBuffer(SpriteFileBytes({SpriteBytes(-3, -4, 7, 5, a), SpriteBytes(-150, -2, 300, 3, wide), SpriteBytes(5, -20, 7, 9, odd), {}}));
    shadow_ = FileBuffer(SpriteFileBytes({SpriteBytes(-6, -3, 27, 6, bits)}));
    RegisterSpriteFile(fixture_, -spr::Id(FixtureBank, 0), 0, 54, -1, -1);
    RegisterSpriteFile(shadow_, -spr::Id(FixtureBank + 1, 0), 1, 54, -1, -1);
    CalcSpriteGroupBounds();
    fRestoreOff = 1;
  }
  // The files are unregistered before their memory is released. FreeSpriteFile leaves the buffer
  // itself usable, as the second test relies on when it rewrites one in place.
  void TearDown() override {
    FreeSpriteFile(fixture_);
    FreeSpriteFile(shadow_);
    FreeFile(fixture_);
    FreeFile(shadow_);
    SpriteTest::TearDown();
  }
  uint8_t* fixture_ = nullptr;
  uint8_t* shadow_ = nullptr;
};

// Deterministic depth and screen contents, made once per pattern.
struct Start {
  std::vector<uint16_t> screen = std::vector<uint16_t>(800 * 600);
  std::vector<uint8_t> depth = std::vector<uint8_t>(832 * 432);
};

void Fill(int pattern, uint32_t seed) {
  uint32_t v = seed * 2654435761u + 1;
  // A linear congruential generator that wraps at 32 bits. The upper half is returned because the
  // low bits of such a generator repeat after a short period.
  auto next = [&] { return v = v * 1664525u + 1013904223u, v >> 16; };
  for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t(next());
  for (int i = 0; i < 832 * 432; i++) {
    switch (pattern) {
      case 0: DepthMap[i] = 0; break;
      case 1: DepthMap[i] = uint8_t(next() & 0xFE); break;         // even depths
      case 2: DepthMap[i] = uint8_t(next()); break;                // shadowed pixels too
      // Row 100 gets 25 * 2 = 50, with bit 0 set in every other run of 37 bytes. As 832 is not a
      // multiple of 37, the stripes shift from row to row.
      default: DepthMap[i] = uint8_t(((i / 832) >> 2) * 2 | (i / 37 & 1)); break;  // ground ramp, striped shadow
    }
  }
}

// The shift is in bytes, and depth is the raw PrintDepth, before it is turned into d.
struct Globals {
  int writeDepth, noDepthTest, team, shift, depth;
};

// Each case prints with PrintFrame, then with the reference, from identical buffers and globals.
// The return value, the rectangle, the whole screen and the whole depth map must agree.
TEST_F(ReferencePrinter, MatchesPixelByPixelOverTheCaseTable) {
  const uint32_t sprites[] = {
      uint32_t(spr::CharFrame(0, spr::CharWalk, 1)),  // a worker, team coloured
      uint32_t(spr::CharFrame(16, spr::CharAttack, 2)),
      uint32_t(spr::HouseSprite(HK_DINER3, 0)),       // a house
      uint32_t(spr::HouseShadow(HK_DINER3, 0)),       // its shadow
      uint32_t(spr::Id(FixtureBank, 0)),
      uint32_t(spr::Id(FixtureBank, 1)),
      uint32_t(spr::Id(FixtureBank, 2)),
      uint32_t(spr::Id(FixtureBank, 3)),              // empty entry
      uint32_t(spr::Id(FixtureBank + 1, 0)),          // fixture shadow
      uint32_t(spr::Id(FixtureBank, 7)),              // past the file's count: the fallback sprite
      uint32_t(spr::Id(300, 2)),                      // bank past the table: the fallback sprite
      uint32_t(spr::HouseFrame(HK_DINER1)),           // frames: house and shadow
      uint32_t(spr::FrameId(spr::FrameHeliMirror)),   // a mirrored part and a depth step
      uint32_t(spr::FenceFrame(FENCE_MONOLITH)),
      uint32_t(spr::FrameId(spr::FrameExplosionFirst + 3)),
      uint32_t(spr::FrameId(spr::FrameWinchFirst + 2)),
  };
  const uint32_t flagSets[] = {0,          0x10000000, 0x8000000, 0x88000000, 0x20000000,
                               0x800000,   0x4000000,  0x18000000, 0x40000000, 0x10800000};
  struct Clip {
    int x, y, w, h;
    int modeLeft = 0, modeRight = 0;  // the columns that pick the depth rule, where set
  };
  const Clip clips[] = {{0, 32, 800, 416},
                        {100, 100, 64, 48},
                        {16, 40, 320, 200},
                        {100, 100, 64, 48, 0, 800},  // a part of a picture cut as the whole view is
                        {130, 36, 40, 400, 96, 170}};
  const int positions[][2] = {{400, 240}, {102, 130}, {160, 120}, {130, 101}, {130, 160}, {98, 98},
                              {170, 155}, {96, 240},  {700, 420}, {5, 300},   {795, 60},  {400, 445},
                              {64, 108},  {230, 36}};
  const Globals globals[] = {{0, 1, 1, 0, 100}, {0, 0, 1, 0, 100}, {1, 0, 1, 0, 300}, {0, 0, 3, 512, 2048},
                             {1, 0, 2, 0, 40},  {0, 0, 0, 0, -12}, {0, 1, 4, 512, 0}, {1, 1, 1, 0, 180}};
  // The four starts are kept so that both prints of a case begin from the same bytes.
  Start starts[4];
  for (int p = 0; p < 4; p++) {
    Fill(p, uint32_t(p + 1));
    std::memcpy(starts[p].screen.data(), WorkScreen, 960000);
    std::memcpy(starts[p].depth.data(), DepthMap, starts[p].depth.size());
  }
  std::vector<uint16_t> screen2(800 * 600);
  std::vector<uint8_t> depth2(832 * 432);
  int cases = 0, drawnCases = 0, recorded = 0;
  // The portable loops, then the wide ones where the processor has them.
  for (int portable : {1, 0})
  for (size_t si = 0; si < std::size(sprites); si++)
    for (size_t ci = 0; ci < std::size(clips); ci++)
      for (size_t pi = 0; pi < std::size(positions); pi++) {
        // Flags, globals and pattern are picked from k instead of crossed with everything, which
        // keeps the table at 2240 cases. Sprite 2, clip 1 and position 4 give k = 21: flag set 1,
        // globals 7 and pattern 1.
        const size_t k = si * 7 + ci * 3 + pi;
        const uint32_t flags = flagSets[k % std::size(flagSets)];
        const Globals& g = globals[(k / 3) % std::size(globals)];
        const uint32_t id = sprites[si] | flags;
        const int pattern = int(k % 4);
        const std::vector<uint16_t>& screen = starts[pattern].screen;
        const std::vector<uint8_t>& depth = starts[pattern].depth;
        std::memcpy(WorkScreen, screen.data(), 960000);
        std::memcpy(DepthMap, depth.data(), depth.size());
        // Called before each of the two prints, since the first one uses up the team and the
        // shift.
        auto setState = [&] {
          ClipLeft = clips[ci].x, ClipTop = clips[ci].y;
          ClipRight = clips[ci].x + clips[ci].w, ClipBottom = clips[ci].y + clips[ci].h;
          fModeClip = clips[ci].modeRight > 0;
          ModeClipLeft = clips[ci].modeLeft, ModeClipRight = clips[ci].modeRight;
          fWriteDepth = g.writeDepth, fNoDepthTest = g.noDepthTest;
          PrintTeam = g.team, PrintColourShift = g.shift, PrintDepth = g.depth;
          PartOffset = flags & 0x40000000 ? 1 : 0;
        };
        setState();
        fPortablePixels = portable;
        REGN* r = PrintFrame(int32_t(id), positions[pi][0], positions[pi][1]);
        const bool gotRect = r != nullptr;
        const REGN got = r ? *r : REGN{};
        // Put back before the comparisons below, which can leave the test early.
        fPortablePixels = 0;
        fModeClip = 0;
        EXPECT_EQ(PrintTeam, 1);
        EXPECT_EQ(PrintColourShift, 0);
        std::memcpy(screen2.data(), WorkScreen, 960000);
        std::memcpy(depth2.data(), DepthMap, depth.size());
        // The reference draws into the same buffers, so PrintFrame's result must already be copied
        // out here.
        std::memcpy(WorkScreen, screen.data(), 960000);
        std::memcpy(DepthMap, depth.data(), depth.size());
        setState();
        Box want{};
        const bool wantRect = RefPrintFrame(id, positions[pi][0], positions[pi][1], &want);
        fModeClip = 0;
        const std::string what = "case " + std::to_string(k) + ": id 0x" + [&] {
          char b[16];
          std::snprintf(b, sizeof b, "%08X", id);
          return std::string(b);
        }() + " at " + std::to_string(positions[pi][0]) + "," + std::to_string(positions[pi][1]) + " clip " +
                                 std::to_string(ci) + " globals " + std::to_string((k / 3) % std::size(globals)) +
                                 (portable ? " portable" : " wide");
        // This stops the test, as the rectangles can only be compared when both printers agree
        // that there is one.
        ASSERT_EQ(gotRect, wantRect) << what;
        if (wantRect) {
          EXPECT_EQ(got.x, want.x) << what;
          EXPECT_EQ(got.y, want.y) << what;
          EXPECT_EQ(got.w, want.w) << what;
          EXPECT_EQ(got.h, want.h) << what;
          recorded++;
        }
        if (std::memcmp(screen2.data(), WorkScreen, 960000) != 0) {
          // The search needs no bound, because memcmp has just shown that a difference exists.
          int at = 0;
          while (screen2[size_t(at)] == WorkScreen[at]) at++;
          FAIL() << what << ": first different pixel at " << at % 800 << "," << at / 800;
        }
        if (std::memcmp(depth2.data(), DepthMap, depth.size()) != 0) {
          int at = 0;
          while (depth2[size_t(at)] == DepthMap[at]) at++;
          FAIL() << what << ": first different depth byte at " << at % 832 << "," << at / 832;
        }
        drawnCases += std::memcmp(screen2.data(), screen.data(), 960000) != 0;
        cases++;
      }
  // The table reaches every mode and both drawn and rejected prints.
  for (int m = 0; m < 7; m++) EXPECT_GT(ModeUse[m], 2) << "mode " << m;
  // Two printers that draw nothing would also agree, so at least 747 of the 2240 cases must change
  // the screen and as many must record a rectangle.
  EXPECT_GT(drawnCases, cases / 3);
  EXPECT_GT(recorded, cases / 3);
  EXPECT_LT(drawnCases, cases);
}

// The wide loops keep pictures converted through the tables of a print: a
// change to a table, its companion, the window a colour shift picks or to the
// sprite file (freed and registered again in place) shows in the next print
// as the reference draws it, with the print before it inside a held span or not.
TEST_F(ReferencePrinter, KeptPicturesFollowTheirTablesAndTheirFile) {
  // Plain alters the table the print reads, Companion the one after it, Shifted the one a shift of
  // 512 moves to, and File the sprite's own bytes.
  enum Change { None, Plain, Companion, Shifted, File };
  // Depth 900 prints in front of every depth byte but 254 and 255, the shadowed ones too.
  struct Case {
    const char* what;
    Change change;
    Globals g;
    bool shows;
  } cases[] = {
      {"nothing", None, {0, 0, 2, 0, 100}, false},
      {"the team's table", Plain, {0, 0, 2, 0, 900}, true},
      {"the team's table, writing depth", Plain, {1, 0, 2, 0, 300}, true},
      {"the team's table, no depth test", Plain, {0, 1, 3, 0, 100}, true},
      {"the companion", Companion, {0, 0, 2, 0, 900}, true},
      {"the companion, writing depth", Companion, {1, 0, 2, 0, 300}, false},
      {"the shifted window", Shifted, {0, 0, 1, 512, 900}, true},
      {"the sprite file", File, {0, 0, 1, 0, 900}, true},
      {"the sprite file, writing depth", File, {1, 0, 4, 0, 300}, true},
  };
  const uint32_t sprites[] = {uint32_t(spr::Id(FixtureBank, 0)), uint32_t(spr::Id(FixtureBank, 2)),
                              uint32_t(spr::CharFrame(0, spr::CharWalk, 1)), uint32_t(spr::HouseSprite(HK_DINER3, 0))};
  std::vector<uint16_t> tables(ColourTables, ColourTables + ColourTableCount * 256);
  // The fixture's first sprite with other codes: the first byte of each row.
  uint8_t* codes = fixture_ + 4 + 4 * 4 + 4 + 8;
  // Guards the offset worked out above. Rows of this sprite are 7 bytes long and begin with 10 +
  // r, so codes[7 * r] is the first pixel of row r.
  ASSERT_EQ(codes[0], 10);
  ASSERT_EQ(codes[7], 11);
  for (int held : {0, 1})
    for (const Case& c : cases)
      for (uint32_t id : sprites) {
        if (c.change == File && id != sprites[0]) continue;
        std::copy(tables.begin(), tables.end(), ColourTables);
        // An earlier File case left other codes behind. They are put back in the same order as
        // they were changed: unregister, write the bytes, register again.
        if (codes[0] != 10) {
          FreeSpriteFile(fixture_);
          for (int r = 0; r < 5; r++) codes[7 * r] = uint8_t(10 + r);
          RegisterSpriteFile(fixture_, -spr::Id(FixtureBank, 0), 0, 54, -1, -1);
          CalcSpriteGroupBounds();
        }
        RefSprite rs;
        ASSERT_TRUE(RefLookup(id, &rs));
        int slot = rs.bank->colourSlot;
        // Must follow the slot rule in RefPrintSprite, or the changes below would hit a table that
        // the print does not read.
        if (slot == 54 || slot == 70 || slot == 148) slot += 2 * c.g.team;
        Fill(2, 7);  // depths odd and even
        std::vector<uint16_t> screen(WorkScreen, WorkScreen + 800 * 600);
        std::vector<uint8_t> depth(DepthMap, DepthMap + 832 * 432);
        // Starts from the same screen and depths on each call and returns copies, so results from
        // before and after a change can be compared.
        auto print = [&](bool reference) {
          std::copy(screen.begin(), screen.end(), WorkScreen);
          std::copy(depth.begin(), depth.end(), DepthMap);
          SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
          fWriteDepth = c.g.writeDepth, fNoDepthTest = c.g.noDepthTest;
          PrintTeam = c.g.team, PrintColourShift = c.g.shift, PrintDepth = c.g.depth;
          Box box;
          if (reference) {
            RefPrintFrame(id, 400, 240, &box);
          } else if (held) {
            // The span lives only for this print and ends before the tables or the file are
            // changed.
            const ColourTablesHeld span;
            PrintFrame(int32_t(id), 400, 240);
          } else {
            PrintFrame(int32_t(id), 400, 240);
          }
          return std::make_pair(std::vector<uint16_t>(WorkScreen, WorkScreen + 800 * 600),
                                std::vector<uint8_t>(DepthMap, DepthMap + 832 * 432));
        };
        print(false);  // keeps the picture
        const auto before = print(true);
        switch (c.change) {
          case None: break;
          case Plain:
            // Flipping fixed bits changes each entry whatever it held, so any drawn pixel that
            // uses the table must change.
            for (int i = 0; i < 256; i++) ColourTable(slot)[i] ^= 0x0421;
            break;
          case Companion:
            for (int i = 0; i < 256; i++) ColourTable(slot + 1)[i] ^= 0x0421;
            break;
          case Shifted:  // the window at slot + 1: its plain half is the companion, its shadowed half the next slot
            // For the fixture, slot 54 with team 1 becomes 56, and the shift of 512 makes the
            // print read table 57, the one altered here.
            for (int i = 0; i < 256; i++) ColourTable(slot + 1)[i] ^= 0x0421;
            break;
          case File:
            FreeSpriteFile(fixture_);
            for (int r = 0; r < 5; r++) codes[7 * r] = uint8_t(40 + r);
            RegisterSpriteFile(fixture_, -spr::Id(FixtureBank, 0), 0, 54, -1, -1);
            CalcSpriteGroupBounds();
            break;
        }
        const auto got = print(false), want = print(true);
        const std::string what = std::string(c.what) + ", sprite " + std::to_string(id & 0x7FFFFF) + (held ? ", held" : "");
        ASSERT_TRUE(got.first == want.first) << what << ": pixels";
        ASSERT_TRUE(got.second == want.second) << what << ": depths";
        // Compares the reference with itself, to prove that the change can be seen at all; without
        // that, a stale picture would pass too. Prints that write depth read only the plain table,
        // so a changed companion must not show there.
        EXPECT_EQ(want.first != before.first, c.shows) << what << ": the change shows";
      }
  // The tables are global, so later tests need them as they were.
  std::copy(tables.begin(), tables.end(), ColourTables);
}

}  // namespace
