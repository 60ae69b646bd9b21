/*
 * Draws indexed pictures and one-bit masks around a hot spot and packs them into a sprite
 * container. Shapes are drawn through Set, which turns hot-spot coordinates into array positions
 * and clips, so they may overhang the edges. ColourMap finds the palette indexes to draw with. The
 * Put methods encode a picture or mask into its entry at once, so later drawing doesn't change it,
 * and Bytes joins the entries behind an offset table.
 */
#include "sprite_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "writers.h"

void Picture::Set(int x, int y, uint8_t c) {
  x -= xoff;
  y -= yoff;
  if (x >= 0 && x < w && y >= 0 && y < h) px[size_t(y) * w + x] = c;
}

uint8_t Picture::Get(int x, int y) const {
  x -= xoff;
  y -= yoff;
  return x >= 0 && x < w && y >= 0 && y < h ? px[size_t(y) * w + x] : 0;
}

void Picture::Fill(int x, int y, int fw, int fh, uint8_t c) {
  for (int j = 0; j < fh; j++)
    for (int i = 0; i < fw; i++) Set(x + i, y + j, c);
}

// The test is the ellipse equation multiplied out to avoid division. Both ends count, so rx 3 is 7
// pixels wide. The products are ints: rx * ry must not exceed 32767 or the corner tests overflow.
void Picture::Ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = -ry; y <= ry; y++)
    for (int x = -rx; x <= rx; x++)
      if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry) Set(cx + x, cy + y, c);
}

void Picture::Line(int x0, int y0, int x1, int y1, uint8_t c, int thick) {
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int steps = std::max(dx, dy);
  for (int s = 0; s <= steps; s++) {
    int x = steps ? x0 + (x1 - x0) * s / steps : x0;
    int y = steps ? y0 + (y1 - y0) * s / steps : y0;
    Fill(x - (thick - 1) / 2, y - (thick - 1) / 2, thick, thick, c);
  }
}

template <class Plot>
static void FillPolygon(const std::vector<int>& xy, Plot plot) {
  int n = int(xy.size()) / 2;
  if (n < 3) return;
  int ymin = xy[1], ymax = xy[1];
  for (int i = 0; i < n; i++) ymin = std::min(ymin, xy[2 * i + 1]), ymax = std::max(ymax, xy[2 * i + 1]);
  for (int y = ymin; y <= ymax; y++) {
    std::vector<int> xs;
    for (int i = 0; i < n; i++) {
      int x0 = xy[2 * i], y0 = xy[2 * i + 1], x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
      if (y0 == y1) continue;
      // An edge's lower end is left out so that a vertex joining two edges counts once and the
      // crossings stay paired. A square from 0 to 4 thus fills rows 0 to 3 but columns 0 to 4.
      if ((y >= std::min(y0, y1)) && (y < std::max(y0, y1)))
        xs.push_back(x0 + (y - y0) * (x1 - x0) / (y1 - y0));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = xs[i]; x <= xs[i + 1]; x++) plot(x, y);
  }
}

void Picture::Polygon(const std::vector<int>& xy, uint8_t c) {
  FillPolygon(xy, [&](int x, int y) { Set(x, y, c); });
}

void Picture::Outline(uint8_t c) {
  std::vector<uint8_t> out = px;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      if (px[size_t(y) * w + x]) continue;
      bool edge = false;
      for (int k = 0; k < 4 && !edge; k++) {
        int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
        // Neighbours already of colour c don't count, so a second call with the same colour adds
        // nothing. Only pixels inside the picture can become edge, so a shape touching the border
        // gets none there.
        edge = nx >= 0 && nx < w && ny >= 0 && ny < h && px[size_t(ny) * w + nx] && px[size_t(ny) * w + nx] != c;
      }
      if (edge) out[size_t(y) * w + x] = c;
    }
  px = out;
}

Picture Picture::Mirrored() const {
  // Mirrors about the hot spot, not the picture's middle: 5 pixels wide at xoff -1 covers -1 to 3,
  // and the mirror covers -3 to 1.
  Picture m(w, h, -(xoff + w - 1), yoff);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) m.px[size_t(y) * w + x] = px[size_t(y) * w + (w - 1 - x)];
  return m;
}

void Mask::Set(int x, int y) {
  x -= xoff;
  y -= yoff;
  if (x >= 0 && x < w && y >= 0 && y < h) bits[size_t(y) * w + x] = 1;
}

bool Mask::Get(int x, int y) const {
  x -= xoff;
  y -= yoff;
  return x >= 0 && x < w && y >= 0 && y < h && bits[size_t(y) * w + x];
}

void Mask::Ellipse(int cx, int cy, int rx, int ry) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = -ry; y <= ry; y++)
    for (int x = -rx; x <= rx; x++)
      if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry) Set(cx + x, cy + y);
}

void Mask::Polygon(const std::vector<int>& xy) {
  FillPolygon(xy, [&](int x, int y) { Set(x, y); });
}

Mask ShadowOf(const Picture& p, int lean) {
  // The picture's rows from the hot spot up are laid flat to the right and
  // squashed to half their height.
  int reach = (-p.yoff) * lean / 2 + 2;
  Mask m(p.w + reach, std::max(1, (-p.yoff) / 2 + 2), p.xoff, -((-p.yoff) / 2) - 1);
  for (int y = p.yoff; y < p.yoff + p.h; y++)
    for (int x = p.xoff; x < p.xoff + p.w; x++) {
      if (!p.Get(x, y)) continue;
      int up = -y;  // rows above the hot spot
      // With lean 1, a pixel 10 rows above the hot spot moves 5 to the right and lands in row -5.
      m.Set(x + up * lean / 2, -up / 2);
    }
  return m;
}

ColourMap::ColourMap(const Palette& p, const std::vector<int>& excluded) : pal_(p), skip_(256, false) {
  // Entry 0 means transparent, so no colour may resolve to it.
  skip_[0] = true;
  for (int i : excluded) skip_[size_t(i)] = true;
}

// Compares squared differences weighted 3, 4 and 2, green counting most. A tie keeps the lower
// index, and if every entry is excluded the answer is 1.
uint8_t ColourMap::operator()(int r, int g, int b) const {
  int best = 1, bestD = 1 << 30;
  for (int i = 1; i < 256; i++) {
    if (skip_[size_t(i)]) continue;
    int dr = pal_.rgb[3 * i] - r, dg = pal_.rgb[3 * i + 1] - g, db = pal_.rgb[3 * i + 2] - b;
    int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (d < bestD) bestD = d, best = i;
  }
  return uint8_t(best);
}

uint8_t ColourMap::Shade(int r, int g, int b, int percent) const {
  auto s = [&](int c) { return std::min(255, c * percent / 100); };
  return (*this)(s(r), s(g), s(b));
}

const ColourMap& SpriteSet() {
  static const ColourMap m = [] {
    std::vector<int> team;
    for (const auto& row : SpriteColourIndex)
      for (int i : row) team.push_back(i);
    return ColourMap(SpritePalette(), team);
  }();
  return m;
}

uint8_t TeamColour(int shade) { return uint8_t(SpriteColourIndex[1][shade]); }

const ColourMap& BaseColours() {
  // Built on the first call and kept. Leaving out the eight TeamRamp entries stops an ordinary
  // colour from landing on a team shade.
  static const ColourMap m = [] {
    std::vector<int> ramp;
    for (int i = 0; i < 8; i++) ramp.push_back(TeamRampFirst + i);
    return ColourMap(BasePalette(), ramp);
  }();
  return m;
}

static void Header(std::vector<uint8_t>& out, int w, int h, int xoff, int yoff) {
  // The offsets come before the size, each as 16 bits with the low byte first; -3 becomes FD FF.
  for (int v : {xoff, yoff, w, h}) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
  }
}

// Adds the cut margins to the offsets so the hot spot stays put. A fully transparent picture
// becomes 0 x 0, which Put still stores as a bare header.
Picture Picture::Trimmed() const {
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (px[size_t(y) * w + x]) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) return Picture(0, 0, 0, 0);
  Picture t(x1 - x0 + 1, y1 - y0 + 1, xoff + x0, yoff + y0);
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) t.px[size_t(y - y0) * t.w + (x - x0)] = px[size_t(y) * w + x];
  return t;
}

void SpriteFile::Put(int index, const Picture& p) { PutRows(index, p.Trimmed()); }

void SpriteFile::PutRows(int index, const Picture& p) {
  std::vector<uint8_t> out;
  Header(out, p.w, p.h, p.xoff, p.yoff);
  for (int y = 0; y < p.h; y++) {
    int x = 0;
    while (x < p.w) {
      uint8_t c = p.px[size_t(y) * p.w + x];
      if (c) {
        out.push_back(c);
        x++;
        continue;
      }
      // A run's length must fit one byte, and runs end with the row: 300 transparent pixels become
      // 0 255 0 45.
      int run = 0;
      while (x < p.w && !p.px[size_t(y) * p.w + x] && run < 255) run++, x++;
      out.push_back(0);
      out.push_back(uint8_t(run));
    }
  }
  entries_[size_t(index)] = out;
}

// One-bit rows of (w + 7) / 8 bytes: shadows put bit 7 leftmost, font masks bit 0.
static std::vector<uint8_t> BitRows(const Mask& m, bool msbFirst) {
  std::vector<uint8_t> out;
  Header(out, m.w, m.h, m.xoff, m.yoff);
  int bytes = (m.w + 7) / 8;
  for (int y = 0; y < m.h; y++)
    for (int b = 0; b < bytes; b++) {
      uint8_t v = 0;
      for (int k = 0; k < 8; k++) {
        int x = b * 8 + k;
        // Pixel 9 of a row 10 wide falls in the second byte, as 0x40 with bit 7 leftmost or 0x02
        // with bit 0 leftmost. Padding bits stay 0.
        if (x < m.w && m.bits[size_t(y) * m.w + x]) v |= uint8_t(msbFirst ? 0x80 >> k : 1 << k);
      }
      out.push_back(v);
    }
  return out;
}

void SpriteFile::PutShadow(int index, const Mask& m) { entries_[size_t(index)] = BitRows(m, true); }

void SpriteFile::PutRaw(int index, const Picture& p) {
  std::vector<uint8_t> out;
  Header(out, p.w, p.h, p.xoff, p.yoff);
  out.insert(out.end(), p.px.begin(), p.px.end());
  entries_[size_t(index)] = out;
}

void SpriteFile::PutGlyph(int index, const Mask& m) { entries_[size_t(index)] = BitRows(m, false); }

static void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int k = 0; k < 4; k++) out[at + size_t(k)] = uint8_t(v >> (8 * k));
}

std::string SpriteFile::Bytes() const {
  const size_t n = entries_.size();
  // Room for the count, n offsets and the palette offset, zero until filled in; with two entries
  // the first sprite starts at byte 16.
  std::vector<uint8_t> out(4 + 4 * n + 4);
  PutU32(out, 0, uint32_t(n));
  for (size_t i = 0; i < n; i++) {
    // An entry never put keeps offset 0.
    if (entries_[i].empty()) continue;
    PutU32(out, 4 + 4 * i, uint32_t(out.size()));
    out.insert(out.end(), entries_[i].begin(), entries_[i].end());
  }
  if (hasPalette_) {
    PutU32(out, 4 + 4 * n, uint32_t(out.size()));
    out.insert(out.end(), palette_.rgb, palette_.rgb + 768);
  }
  return std::string(out.begin(), out.end());
}

void SpriteFile::Write(const std::filesystem::path& path) const {
  WriteOut(path.parent_path(), path.filename().string(), Bytes());
}

std::filesystem::path DataFolder(const std::filesystem::path& root) { return root / "DATA"; }
