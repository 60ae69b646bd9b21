// The houses: HOUSES.SPR/.SHD (fences and corners shared by all houses) and
// HOUSES01..27 .SPR/.SHD (each kind's house, alternative view, building site
// and ruin, with their shadows). Houses stand with their hot spot at the bottom
// corner of the front cell; the footprint runs up-left (x) and up-right (y).
#include <algorithm>
#include <cstdio>

#include "art.h"
#include "house_art.h"
#include "media/sprite_numbers.h"
#include "sprite_file.h"
#include "writers.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  int r, g, b;
};

// Wall and roof colours: the three material works, ten business lines, the
// public buildings, abodes and headquarters.
Rgb WallOf(int kind) {
  static const Rgb Lines[10] = {{220, 200, 160}, {200, 120, 90}, {170, 190, 210}, {230, 220, 120}, {160, 200, 150},
                                {210, 170, 200}, {190, 160, 120}, {230, 230, 230}, {150, 170, 120}, {210, 150, 100}};
  if (kind <= HK_STEEL)
    return kind == HK_CEMENT ? Rgb{180, 180, 170} : kind == HK_BRICK ? Rgb{170, 80, 60} : Rgb{120, 130, 150};
  if (kind <= HK_HORSE3) return Lines[(kind - HK_DINER1) / 3];
  switch (kind) {
    case HK_GADGET: return {200, 200, 90};
    case HK_HOSPITAL: return {240, 240, 240};
    case HK_CEMETERY: return {140, 140, 140};
    case HK_POLICE: return {60, 80, 160};
    case HK_PRISON: return {110, 110, 110};
    case HK_TOWNHALL: return {230, 220, 190};
    case HK_BUILDING: return {160, 130, 90};
  }
  switch (kind) {
    case HK_HOODS: return {120, 90, 70};     // a shack of old boards
    case HK_PRIEST: return {235, 230, 215};  // whitewashed chapel
    case HK_GHOST: return {120, 130, 115};   // mouldy grey
    case HK_HOOKER: return {230, 140, 180};  // pink
    case HK_NUTTER: return {200, 120, 60};   // brick
    case HK_SABOTR: return {110, 125, 140};  // corrugated iron
  }
  return {200, 200, 200};
}

Rgb RoofOf(int kind) {
  if (kind <= HK_STEEL) return {90, 90, 100};
  if (kind <= HK_HORSE3) {
    static const Rgb Roofs[3] = {{170, 60, 40}, {120, 70, 50}, {60, 70, 90}};
    return Roofs[(kind - HK_DINER1) % 3];
  }
  if (kind == HK_HOSPITAL) return {200, 40, 40};
  if (kind == HK_POLICE) return {30, 40, 90};
  switch (kind) {
    case HK_HOODS: return {95, 90, 85};
    case HK_PRIEST: return {70, 75, 95};
    case HK_GHOST: return {40, 40, 45};
    case HK_HOOKER: return {170, 30, 60};
    case HK_NUTTER: return {90, 90, 95};
    case HK_SABOTR: return {80, 85, 75};
  }
  return {100, 70, 60};
}

struct Box {
  int fw, fh, height;
  int unit = 16;  // half a cell's width in pixels
  // Ground corners from the hot spot.
  int lx() const { return -unit * fw; }
  int ly() const { return -unit / 2 * fw; }
  int rx() const { return unit * fh; }
  int ry() const { return -unit / 2 * fh; }
  int tx() const { return unit * (fh - fw); }
  int ty() const { return -unit / 2 * (fw + fh); }
};

Picture Canvas(const Box& b, int extra) {
  int left = b.lx() - 2, right = b.rx() + 2;
  int top = b.ty() - b.height - extra - 2;
  return Picture(right - left + 1, -top + 3, left, top);
}

using Map = uint8_t (*)(int r, int g, int b, int percent);

// The walls with windows and a door, and a hip roof.
void DrawHouse(Picture& p, const Box& b, int kind, bool hq, int wallHeight, bool roof, Map col) {
  const Rgb wall = WallOf(kind), rf = RoofOf(kind);
  const int H = wallHeight;
  const uint8_t wallL = col(wall.r, wall.g, wall.b, 100), wallR = col(wall.r, wall.g, wall.b, 75);
  p.Polygon({b.lx(), b.ly(), 0, 0, 0, -H, b.lx(), b.ly() - H}, wallL);
  p.Polygon({0, 0, b.rx(), b.ry(), b.rx(), b.ry() - H, 0, -H}, wallR);
  // Windows in rows on both walls.
  const uint8_t glass = col(120, 170, 220, 100), frame = col(60, 50, 40, 100);
  for (int row = 8; row + 5 < H; row += 10)
    for (int c = 0; c < 2 * b.fw; c++) {
      int x = b.lx() + 4 + c * 16 / 2 * 1;
      if (x + 4 > -2) break;
      int y = b.ly() + (x - b.lx()) / 2 - row;
      p.Polygon({x, y, x + 4, y + 2, x + 4, y - 3, x, y - 5}, glass);
    }
  for (int row = 8; row + 5 < H; row += 10)
    for (int c = 0; c < 2 * b.fh; c++) {
      int x = 4 + c * 8;
      if (x + 4 > b.rx() - 2) break;
      int y = -x / 2 - row;
      p.Polygon({x, y, x + 4, y - 2, x + 4, y - 7, x, y - 5}, col(120, 170, 220, 80));
    }
  // The door in the middle of the left wall.
  int dx = b.lx() / 2 - 3, dy = b.ly() / 2 + 2;
  if (H >= 12) p.Polygon({dx, dy - 1, dx + 6, dy + 2, dx + 6, dy - 9, dx, dy - 12}, frame);
  if (!roof) return;
  // Hip roof over the top diamond.
  const int rh = std::max(6, H / 2);
  const int ax = b.tx() / 2, apexY = b.ty() / 2 - H - rh;
  const uint8_t roofL = hq ? TeamRamp(6) : col(rf.r, rf.g, rf.b, 100);
  const uint8_t roofR = hq ? TeamRamp(4) : col(rf.r, rf.g, rf.b, 70);
  const uint8_t roofB = hq ? TeamRamp(2) : col(rf.r, rf.g, rf.b, 55);
  p.Polygon({b.lx(), b.ly() - H, b.tx(), b.ty() - H, ax, apexY}, roofB);
  p.Polygon({b.tx(), b.ty() - H, b.rx(), b.ry() - H, ax, apexY}, roofB);
  p.Polygon({b.lx(), b.ly() - H, 0, -H, ax, apexY}, roofL);
  p.Polygon({0, -H, b.rx(), b.ry() - H, ax, apexY}, roofR);
  if (hq) {
    // A flag pole with the team's flag.
    p.Fill(ax, apexY - 12, 1, 12, col(60, 60, 60, 100));
    p.Polygon({ax + 1, apexY - 12, ax + 9, apexY - 10, ax + 1, apexY - 8}, TeamRamp(7));
  }
  if (kind == HK_HOSPITAL) p.Fill(ax - 1, apexY + 2, 3, 7, col(255, 255, 255, 100)), p.Fill(ax - 3, apexY + 4, 7, 3, col(255, 255, 255, 100));
}

void DrawCemetery(Picture& p, const Box& b, Map col, bool lawn) {
  if (lawn) p.Polygon({b.lx(), b.ly(), 0, 0, b.rx(), b.ry(), b.tx(), b.ty()}, col(90, 130, 70, 100));
  for (int i = 1; i < 3 * b.fw; i++)
    for (int j = 1; j < 3 * b.fh; j++) {
      int x = (j - i) * 16 * b.fw / (3 * b.fw), y = -(i + j) * 8 / 3;
      p.Fill(x - 1, y - 5, 3, 5, col(170, 170, 170, 100));
      p.Fill(x - 2, y - 4, 5, 1, col(170, 170, 170, 100));
    }
}

bool IsAbode(int kind) { return kind >= HK_HOODS && kind <= HK_SABOTR; }

// An abode's sign in 9 x 9 units of s pixels about (cx, cy): the hoods' skull,
// the priests' cross, the ghosts' sheet, the hookers' heart, the brutos'
// dumbbell and the saboteurs' bomb.
void DrawEmblem(Picture& p, int kind, int cx, int cy, int s, Map col) {
  auto fill = [&](int x, int y, int w, int h, uint8_t c) { p.Fill(cx + x * s, cy + y * s, w * s, h * s, c); };
  auto disc = [&](int x, int y, int r, uint8_t c) { p.Ellipse(cx + x * s + s / 2, cy + y * s + s / 2, r * s, r * s, c); };
  const uint8_t dark = col(20, 20, 20, 100), white = col(245, 245, 240, 100);
  switch (kind) {
    case HK_HOODS:
      fill(-4, -4, 9, 9, dark);
      disc(0, -1, 2, white);
      fill(-1, 1, 3, 2, white);
      fill(-1, -1, 1, 1, dark), fill(1, -1, 1, 1, dark);
      break;
    case HK_PRIEST: {
      const uint8_t gold = col(240, 200, 50, 100);
      fill(-1, -4, 3, 9, gold);
      fill(-3, -2, 7, 3, gold);
      break;
    }
    case HK_GHOST: {
      const uint8_t sheet = col(225, 235, 255, 100);
      disc(0, -1, 3, sheet);
      fill(-3, -1, 7, 4, sheet);
      for (int x = -3; x <= 3; x += 2) fill(x, 3, 1, 1, sheet);
      fill(-2, -2, 1, 2, dark), fill(2, -2, 1, 2, dark), fill(0, 0, 1, 2, dark);
      break;
    }
    case HK_HOOKER: {
      const uint8_t red = col(220, 30, 70, 100);
      disc(-2, -2, 2, red), disc(2, -2, 2, red);
      p.Polygon({cx - 4 * s, cy - s, cx + 5 * s - 1, cy - s, cx + s / 2, cy + 5 * s - 1}, red);
      break;
    }
    case HK_NUTTER: {
      const uint8_t plate = col(50, 50, 60, 100), bar = col(180, 180, 190, 100);
      fill(-3, 0, 7, 1, bar);
      fill(-4, -2, 2, 5, plate), fill(3, -2, 2, 5, plate);
      break;
    }
    case HK_SABOTR:
      disc(-1, 1, 3, dark);
      fill(-2, 0, 1, 1, col(150, 150, 160, 100));
      fill(1, -3, 1, 2, col(150, 110, 60, 100));
      fill(2, -4, 1, 1, col(255, 220, 60, 100)), fill(3, -4, 1, 1, col(250, 120, 30, 100));
      fill(2, -3, 1, 1, col(250, 120, 30, 100));
      break;
  }
}

// An abode on the front of its plot, smaller than the plot so a lawn shows
// round it: the kind's walls and roof, and its sign above.
Picture DrawAbode(const Box& plot, int kind, Map col) {
  Box b{plot.fw, plot.fh, plot.height, 12};
  Picture p = Canvas(plot, plot.height / 2 + 16);
  const bool flat = kind == HK_HOODS || kind == HK_NUTTER || kind == HK_SABOTR;
  DrawHouse(p, b, kind, false, b.height, !flat, col);
  const int H = b.height, rh = std::max(6, H / 2);
  const int ax = b.tx() / 2, apexY = b.ty() / 2 - H - (flat ? 0 : rh);
  const Rgb rf = RoofOf(kind), wall = WallOf(kind);
  if (flat) p.Polygon({b.lx(), b.ly() - H, 0, -H, b.rx(), b.ry() - H, b.tx(), b.ty() - H}, col(rf.r, rf.g, rf.b, 90));
  const uint8_t dark = col(20, 20, 20, 100);
  switch (kind) {
    case HK_HOODS:  // boards nailed over the windows
      for (int x = b.lx() + 4; x < -4; x += 8) p.Line(x, b.ly() + (x - b.lx()) / 2 - 12, x + 5, b.ly() + (x - b.lx()) / 2 - 7, col(wall.r / 2, wall.g / 2, wall.b / 2, 100), 2);
      break;
    case HK_PRIEST: {  // a spire with the cross on top
      const uint8_t slate = col(rf.r, rf.g, rf.b, 100);
      p.Fill(ax - 3, apexY - 6, 7, 10, col(wall.r, wall.g, wall.b, 90));
      p.Polygon({ax - 4, apexY - 6, ax + 4, apexY - 6, ax, apexY - 18}, slate);
      DrawEmblem(p, kind, ax, apexY - 23, 1, col);
      return p;
    }
    case HK_GHOST:  // dark, broken windows
      for (int row = 8; row + 5 < H; row += 10) p.Fill(b.lx() / 2 - 10, b.ly() / 2 - row - 4, 4, 4, dark);
      DrawEmblem(p, kind, ax + 6, apexY - 12, 2, col);
      return p;
    case HK_HOOKER:  // a red lamp by the door
      p.Ellipse(b.lx() / 2 + 6, b.ly() / 2 - 10, 2, 2, col(255, 40, 40, 100));
      break;
    case HK_SABOTR:  // ribs of the iron walls
      for (int x = b.lx() + 2; x < 0; x += 4) p.Line(x, b.ly() + (x - b.lx()) / 2, x, b.ly() + (x - b.lx()) / 2 - H + 1, col(wall.r, wall.g, wall.b, 80));
      break;
  }
  // The sign on a post.
  const int cy = apexY - 14;
  p.Fill(ax, cy + 9, 1, apexY - cy - 7, col(60, 60, 60, 100));
  if (kind == HK_HOOKER) p.Fill(ax - 10, cy - 10, 21, 21, col(250, 230, 235, 100));
  if (kind == HK_NUTTER) p.Fill(ax - 10, cy - 10, 21, 21, col(240, 235, 210, 100));
  if (kind == HK_SABOTR) p.Fill(ax - 10, cy - 10, 21, 21, col(240, 200, 40, 100));
  DrawEmblem(p, kind, ax, cy, 2, col);
  return p;
}

// The abode set back from the front corner of its plot.
Picture AbodeOnPlot(const Box& plot, int kind, Map col) {
  Picture p = DrawAbode(plot, kind, col);
  p.yoff -= 4;
  return p;
}

void DrawSite(Picture& p, const Box& b, Map col) {
  const uint8_t ground = col(150, 120, 80, 100), pole = col(200, 170, 60, 100);
  p.Polygon({b.lx(), b.ly(), 0, 0, b.rx(), b.ry(), b.tx(), b.ty()}, ground);
  int H = std::max(12, b.height / 2);
  for (auto [x, y] : {std::pair{b.lx(), b.ly()}, {0, 0}, {b.rx(), b.ry()}, {b.tx(), b.ty()}}) p.Fill(x - 1, y - H, 2, H, pole);
  p.Line(b.lx(), b.ly() - H, 0, -H, pole);
  p.Line(0, -H, b.rx(), b.ry() - H, pole);
  p.Line(b.lx(), b.ly() - H / 2, 0, -H / 2, pole);
  p.Line(0, -H / 2, b.rx(), b.ry() - H / 2, pole);
  p.Fill(-6, -6, 5, 3, col(170, 80, 60, 100));
  p.Fill(4, -5, 6, 3, col(170, 80, 60, 100));
}

void DrawRuin(Picture& p, const Box& b, int kind, Map col) {
  const uint8_t rubble = col(100, 90, 80, 100), dark = col(50, 45, 40, 100);
  p.Polygon({b.lx(), b.ly(), 0, 0, b.rx(), b.ry(), b.tx(), b.ty()}, dark);
  DrawHouse(p, b, kind, false, 6, false, col);
  for (int i = 0; i < 10; i++) {
    int x = b.lx() / 2 + i * (b.rx() - b.lx()) / 14, y = -4 - (i * 7) % 9 - (b.fw + b.fh) * 2;
    p.Ellipse(x, y, 3 + i % 3, 2, rubble);
  }
}

// The shadow a house of height h throws on the ground to its right.
Mask HouseShadow(const Box& b, int h) {
  int s = std::max(6, h * 3 / 4);
  Mask m(b.rx() + s + 4, -(b.ty()) + 4, 0, b.ty() - 2);
  m.Polygon({0, 0, b.rx(), b.ry(), b.rx() + s, b.ry() + s / 4, s, s / 4});
  m.Polygon({b.rx(), b.ry(), b.tx() + 2, b.ty() + 2, b.tx() + s, b.ty() + s / 4, b.rx() + s, b.ry() + s / 4});
  return m;
}

uint8_t SetColour(int r, int g, int b, int percent) { return BaseColours().Shade(r, g, b, percent); }

// A kind's four pictures in true colour: the set's renders where there are
// any, else our own drawings; the alternative view is always ours.
struct KindPictures {
  ColourPicture entry[spr::HouseEntries];
};

KindPictures DrawKind(int kind, bool hq) {
  const spr::HouseShape& s = spr::HouseShapes[kind];
  Box b{s.footw, s.footh, s.height};
  Map col = SetColour;
  const Palette base = BasePalette();
  KindPictures k;
  for (int e : {0, spr::HouseSite, spr::HouseRuin})
    if (ArtHousePicture(kind, e, k.entry[e])) {
      if (e == spr::HouseRuin) {
        Picture rubble = Canvas(b, 8);
        DrawRuin(rubble, b, kind, col);
        rubble.Outline(col(20, 20, 20, 100));
        k.entry[e].Over(rubble, base, TeamRampFirst);
      }
      if (kind == HK_CEMETERY && e == 0) {
        Picture stones = Canvas(b, b.height / 2 + 16);
        DrawCemetery(stones, b, col, false);
        k.entry[e].Over(stones, base, TeamRampFirst);
      }
      if (IsAbode(kind) && e == 0) {
        Picture abode = AbodeOnPlot(b, kind, col);
        abode.Outline(col(20, 20, 20, 100));
        k.entry[e].Over(abode, base, TeamRampFirst);
        // Shade the walls towards the ground so the drawing sits among the renders.
        for (int y = 0; y < abode.h; y++)
          for (int x = 0; x < abode.w; x++)
            if (abode.px[size_t(y) * abode.w + x]) {
              const int hy = y + abode.yoff, down = std::clamp(hy + 40, 0, 40);
              k.entry[e].Blend(x + abode.xoff, hy, 0, 0, 0, down * 2);
            }
      }
      continue;
    } else {
      Picture p = Canvas(b, e == 0 ? b.height / 2 + 16 : e == spr::HouseSite ? b.height / 2 : 8);
      if (e == spr::HouseRuin)
        DrawRuin(p, b, kind, col);
      else if (e == spr::HouseSite || kind == HK_BUILDING)
        DrawSite(p, b, col);
      else if (kind == HK_CEMETERY)
        DrawCemetery(p, b, col, true);
      else if (IsAbode(kind)) {
        p.Polygon({b.lx(), b.ly(), 0, 0, b.rx(), b.ry(), b.tx(), b.ty()}, col(90, 130, 70, 100));
        const Picture abode = AbodeOnPlot(b, kind, col);
        for (int y = 0; y < abode.h; y++)
          for (int x = 0; x < abode.w; x++)
            if (const uint8_t c = abode.px[size_t(y) * abode.w + x]) p.Set(x + abode.xoff, y + abode.yoff, c);
      }
      else
        DrawHouse(p, b, kind, hq, b.height, true, col);
      if (e != spr::HouseRuin) p.Outline(col(20, 20, 20, 100));
      k.entry[e] = ColourPicture::From(p, base, TeamRampFirst);
    }
  Picture alt = Canvas(b, 4);
  DrawHouse(alt, b, kind, false, std::min<int>(b.height, 10), false, col);
  alt.Outline(col(20, 20, 20, 100));
  k.entry[spr::HouseAltView] = ColourPicture::From(alt, base, TeamRampFirst);
  return k;
}

void WriteShadows(SpriteFile& shd, int place, int kind) {
  const spr::HouseShape& s = spr::HouseShapes[kind];
  Box b{s.footw, s.footh, s.height};
  const int base = place * spr::HouseEntries;
  shd.PutShadow(base, HouseShadow(b, b.height + b.height / 2));
  shd.PutShadow(base + spr::HouseAltView, HouseShadow(b, 10));
  shd.PutShadow(base + spr::HouseSite, HouseShadow(b, b.height / 3));
  shd.PutShadow(base + spr::HouseRuin, HouseShadow(b, 6));
}

void WriteShared(const fs::path& dir) {
  SpriteFile spr(spr::HousesEntries), shd(spr::HousesEntries);
  Map col = SetColour;
  for (int t = 0; t < spr::FenceTypeCount; t++) {
    // Fence types differ by material and height: wood, white picket, brick, iron, hedge.
    static const int Colours[5][3] = {{150, 100, 50}, {240, 240, 230}, {180, 80, 60}, {60, 60, 70}, {50, 130, 50}};
    const int* c = Colours[t % 5];
    const int h = 6 + 2 * (t % 4);
    Picture post(5, h + 3, -2, -h - 1);
    post.Fill(-1, -h, 3, h + 1, col(c[0], c[1], c[2], 80));
    post.Outline(col(20, 20, 20, 100));
    spr.Put(spr::FencePost(t) & 0x1FFF, post);
    Picture panel(20, h + 12, -10, -h - 6);
    panel.Polygon({-8, -4, 8, 4, 8, 4 - h + 2, -8, -4 - h + 2}, col(c[0], c[1], c[2], 100));
    if (t % 5 == 1 || t % 5 == 3)
      for (int x = -6; x < 8; x += 3) panel.Fill(x, x / 2 - h + 2, 1, h - 2, col(c[0], c[1], c[2], 60));
    panel.Outline(col(20, 20, 20, 100));
    spr.Put(spr::FencePanel(t) & 0x1FFF, panel);
    Mask m(16, 6, 0, -2);
    m.Polygon({0, 0, 12, 0, 14, 3, 2, 3});
    shd.PutShadow(spr::FencePanel(t) & 0x1FFF, m);
  }
  // Entry 0 stands in for a picture that does not exist: a magenta block.
  Picture missing(9, 9, -4, -8);
  missing.Fill(-4, -8, 9, 9, col(255, 0, 255, 100));
  missing.Fill(-2, -6, 5, 5, col(40, 0, 40, 100));
  spr.Put(0, missing);
  Picture corner(7, 10, -3, -9);
  corner.Fill(-2, -8, 5, 9, col(120, 120, 120, 100));
  corner.Outline(col(20, 20, 20, 100));
  spr.Put(spr::HouseCorner & 0x1FFF, corner);
  for (int i = 49; i < spr::HousesEntries; i++) {  // garden pieces: bushes and flower beds
    Picture g(14, 10, -7, -8);
    g.Ellipse(0, -3, 6, 3, col(50 + 30 * (i - 49), 150, 60, 100));
    g.Set(-2, -4, col(250, 80, 80, 100));
    g.Set(3, -3, col(250, 250, 80, 100));
    spr.Put(i, g);
  }
  spr.SetPalette(BasePalette());
  spr.Write(dir / "HOUSES.SPR");
  shd.Write(dir / "HOUSES.SHD");
}

}  // namespace

namespace {

// The numbered house files and the headquarters file's palette, built once
// (the palettes are written first) or taken from the art cache.
struct HouseSet {
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  Palette hq{};
};

std::string Pack(const HouseSet& set) {
  std::string out(reinterpret_cast<const char*>(set.hq.rgb), 768);
  for (const auto& [name, bytes] : set.files) {
    out += name;
    out.push_back('\0');
    const uint32_t n = uint32_t(bytes.size());
    for (int i = 0; i < 4; i++) out.push_back(char(n >> (8 * i)));
    out += bytes;
  }
  return out;
}

bool Unpack(const std::string& in, HouseSet& set) {
  if (in.size() < 768) return false;
  std::copy(in.begin(), in.begin() + 768, set.hq.rgb);
  for (size_t at = 768; at < in.size();) {
    const size_t end = in.find('\0', at);
    if (end == std::string::npos || end + 5 > in.size()) return false;
    uint32_t n = 0;
    for (int i = 3; i >= 0; i--) n = n << 8 | uint8_t(in[end + 1 + size_t(i)]);
    if (n > in.size() - end - 5) return false;
    set.files.emplace_back(in.substr(at, end - at), in.substr(end + 5, n));
    at = end + 5 + n;
  }
  return set.files.size() == size_t(2 * spr::HouseFileCount + 1);
}

// The house scaled down to fit the lists' box, from its opaque bounds: the
// estate agent centres it in a row, the tenants' list puts its box's top
// left 16 right of and 24 below the point it prints at.
constexpr int ListBoxW = 72, ListBoxH = 48;
ColourPicture ListPicture(const ColourPicture& src) {
  int x0 = src.w, y0 = src.h, x1 = -1, y1 = -1;
  for (int y = 0; y < src.h; y++)
    for (int x = 0; x < src.w; x++)
      if (src.px[(size_t(y) * src.w + x) * 4 + 3] >= 128) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return ColourPicture(1, 1, 16, 24);
  const int sw = x1 - x0 + 1, sh = y1 - y0 + 1;
  const double f = std::min({double(ListBoxW) / sw, double(ListBoxH) / sh, 1.0});
  const int W = std::max(1, int(sw * f + 0.5)), H = std::max(1, int(sh * f + 0.5));
  ColourPicture out(W, H, 16 + (ListBoxW - W) / 2, 24 + (ListBoxH - H) / 2);
  for (int j = 0; j < H; j++)
    for (int i = 0; i < W; i++) {
      const int ax = x0 + int(i / f), bx = std::max(ax + 1, x0 + int((i + 1) / f));
      const int ay = y0 + int(j / f), by = std::max(ay + 1, y0 + int((j + 1) / f));
      int64_t r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int y = ay; y < by && y <= y1; y++)
        for (int x = ax; x < bx && x <= x1; x++) {
          const uint8_t* p = &src.px[(size_t(y) * src.w + x) * 4];
          r += p[0] * p[3], g += p[1] * p[3], b += p[2] * p[3], a += p[3];
          n++;
        }
      if (!n || !a) continue;
      uint8_t* d = &out.px[(size_t(j) * W + i) * 4];
      d[0] = uint8_t(r / a), d[1] = uint8_t(g / a), d[2] = uint8_t(b / a), d[3] = uint8_t(a / n);
      const int cx = std::min((ax + bx) / 2, x1), cy = std::min((ay + by) / 2, y1);
      const size_t c = size_t(cy) * src.w + cx;
      if (src.fixed[c] >= 0 && src.px[c * 4 + 3] >= 128) out.fixed[size_t(j) * W + i] = src.fixed[c];
    }
  return out;
}

// A kind's mark on the world radar, 9 x 9 about its centre: the material
// works, the factory, the public buildings, the abodes and the headquarters.
Picture RadarIcon(int kind) {
  Map col = SetColour;
  Picture p(9, 9, -4, -4);
  const uint8_t dark = col(20, 20, 20, 100), white = col(250, 250, 250, 100);
  switch (kind) {
    case HK_CEMENT: case HK_BRICK: case HK_STEEL: {
      const Rgb c = WallOf(kind);
      p.Fill(-3, -3, 7, 7, col(c.r, c.g, c.b, 100));
      break;
    }
    case HK_GADGET:
      p.Ellipse(0, 0, 3, 3, col(230, 200, 60, 100));
      p.Set(0, 0, dark);
      break;
    case HK_HOSPITAL:
      p.Fill(-3, -3, 7, 7, white);
      p.Fill(-1, -3, 3, 7, col(210, 30, 30, 100));
      p.Fill(-3, -1, 7, 3, col(210, 30, 30, 100));
      break;
    case HK_CEMETERY:
      p.Fill(0, -3, 1, 7, col(200, 200, 200, 100));
      p.Fill(-2, -1, 5, 1, col(200, 200, 200, 100));
      break;
    case HK_POLICE:
      p.Polygon({0, -4, 4, 0, 0, 4, -4, 0}, col(60, 90, 220, 100));
      p.Set(0, 0, white);
      break;
    case HK_PRISON:
      p.Fill(-3, -3, 7, 7, col(90, 90, 90, 100));
      for (int x = -2; x <= 2; x += 2) p.Fill(x, -3, 1, 7, dark);
      break;
    case HK_TOWNHALL:
      p.Polygon({-4, -1, 0, -4, 4, -1}, white);
      p.Fill(-3, -1, 7, 4, col(230, 220, 190, 100));
      break;
    default:
      if (IsAbode(kind)) {
        DrawEmblem(p, kind, 0, 0, 1, col);
      } else if (spr::HouseIsHQ(kind)) {
        p.Polygon({-4, 0, 0, -4, 4, 0}, col(240, 200, 40, 100));
        p.Fill(-3, 0, 7, 4, col(240, 200, 40, 100));
      }
  }
  p.Outline(dark);
  return p;
}

HouseSet BuildHouseSet() {
  HouseSet set;
  std::vector<ColourPicture> lists(spr::HouseKindCount);
  for (int file = 1; file <= spr::HouseFileCount; file++) {
    std::vector<int> kinds;
    for (int k = 0; k < spr::HouseKindCount; k++)
      if (spr::HouseFile(k) == file) kinds.push_back(k);
    // A file without kinds of its own still holds a plain house in every place.
    const bool spare = kinds.empty();
    if (spare) kinds = {HK_DINER1, HK_BOOZE1};
    std::vector<KindPictures> pictures;
    std::vector<const ColourPicture*> all;
    for (int kind : kinds) pictures.push_back(DrawKind(kind, spr::HouseIsHQ(kind)));
    if (!spare)
      for (size_t i = 0; i < kinds.size(); i++) lists[size_t(kinds[i])] = ListPicture(pictures[i].entry[0]);
    for (const KindPictures& k : pictures)
      for (const ColourPicture& c : k.entry) all.push_back(&c);
    // Each file's own palette; the team ramp stays at the end of it.
    const Palette pal = OptimisedPalette(all, TeamRampFirst, BasePalette());
    SpriteFile spr(int(kinds.size()) * spr::HouseEntries), shd(int(kinds.size()) * spr::HouseEntries);
    for (int place = 0; place < int(kinds.size()); place++) {
      const int kind = kinds[size_t(place)], at = spare ? place : spr::HousePlace(kind);
      for (int e = 0; e < spr::HouseEntries; e++)
        spr.Put(at * spr::HouseEntries + e, Quantise(pictures[size_t(place)].entry[e], pal, TeamRampFirst));
      WriteShadows(shd, at, kind);
    }
    spr.SetPalette(pal);
    if (file == spr::HouseHQFile) set.hq = pal;
    char name[32];
    std::snprintf(name, sizeof name, "HOUSES%02d.SPR", file);
    set.files.emplace_back(name, spr.Bytes());
    std::snprintf(name, sizeof name, "HOUSES%02d.SHD", file);
    set.files.emplace_back(name, shd.Bytes());
  }
  // The list pictures of every kind and the radar icons of the kinds that
  // have one, in a file of their own.
  std::vector<ColourPicture> icons;
  for (int k = 0; k < spr::HouseKindCount; k++)
    if (spr::HouseRadarIcon(k)) icons.push_back(ColourPicture::From(RadarIcon(k), BasePalette(), TeamRampFirst));
  std::vector<const ColourPicture*> all;
  for (const ColourPicture& c : lists) all.push_back(&c);
  for (const ColourPicture& c : icons) all.push_back(&c);
  const Palette pal = OptimisedPalette(all, TeamRampFirst, BasePalette());
  SpriteFile list(2 * spr::HouseKindCount);
  for (int k = 0; k < spr::HouseKindCount; k++) list.Put(k, Quantise(lists[size_t(k)], pal, TeamRampFirst));
  for (int k = 0, i = 0; k < spr::HouseKindCount; k++)
    if (spr::HouseRadarIcon(k)) list.Put(spr::HouseKindCount + k, Quantise(icons[size_t(i++)], pal, TeamRampFirst));
  list.SetPalette(pal);
  set.files.emplace(set.files.begin(), spr::HouseListFile, list.Bytes());  // the house files stay last
  return set;
}

const HouseSet& Houses(const fs::path& root) {
  static const HouseSet set = [&] {
    const ArtCache cache(root);
    std::string bytes;
    HouseSet s;
    if (cache.Get("houses", bytes) && Unpack(bytes, s)) return s;
    s = BuildHouseSet();
    cache.Put("houses", Pack(s));
    return s;
  }();
  return set;
}

}  // namespace

Palette HeadquartersPalette(const fs::path& root) { return Houses(root).hq; }

void WriteHouseSprites(const fs::path& root) {
  const fs::path dir = DataFolder(root);
  WriteShared(dir);
  for (const auto& [name, bytes] : Houses(root).files) WriteOut(dir, name, bytes);
}
