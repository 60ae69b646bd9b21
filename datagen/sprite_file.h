// Pictures and the sprite-file container: count, offsets, palette offset, then
// each sprite's 8-byte header and rows (run-length, shadow bits, raw bytes or
// font masks).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "palettes.h"

// An 8-bit picture with its hot spot: (xoff, yoff) is the offset from the hot
// spot to the top-left pixel. Index 0 is transparent.
struct Picture {
  int w = 0, h = 0, xoff = 0, yoff = 0;
  std::vector<uint8_t> px;

  Picture() = default;
  Picture(int width, int height, int xo, int yo) : w(width), h(height), xoff(xo), yoff(yo), px(size_t(width) * height) {}
  // Drawing in hot-spot coordinates; anything outside the picture is dropped.
  void Set(int x, int y, uint8_t c);
  uint8_t Get(int x, int y) const;
  void Fill(int x, int y, int w, int h, uint8_t c);
  void Ellipse(int cx, int cy, int rx, int ry, uint8_t c);
  void Line(int x0, int y0, int x1, int y1, uint8_t c, int thick = 1);
  void Polygon(const std::vector<int>& xy, uint8_t c);  // x0, y0, x1, y1, ...
  void Outline(uint8_t c);  // a one-pixel edge around every opaque region
  Picture Mirrored() const;
  Picture Trimmed() const;  // cut to the opaque pixels, the hot spot kept
};

// A one-bit picture (shadow sprites, font masks).
struct Mask {
  int w = 0, h = 0, xoff = 0, yoff = 0;
  std::vector<uint8_t> bits;

  Mask() = default;
  Mask(int width, int height, int xo, int yo) : w(width), h(height), xoff(xo), yoff(yo), bits(size_t(width) * height) {}
  void Set(int x, int y);
  bool Get(int x, int y) const;
  void Ellipse(int cx, int cy, int rx, int ry);
  void Polygon(const std::vector<int>& xy);
};

// The ground shadow of a picture: its opaque pixels sheared onto the ground.
Mask ShadowOf(const Picture& p, int lean);

// Colour indexes of a palette, found by nearest colour; some entries (team
// colours) can be kept out of the search.
class ColourMap {
 public:
  explicit ColourMap(const Palette& p, const std::vector<int>& excluded = {});
  uint8_t operator()(int r, int g, int b) const;
  uint8_t Shade(int r, int g, int b, int percent) const;

 private:
  Palette pal_;
  std::vector<bool> skip_;
};

// Colours of the sprite set (slot 54 files): plain colours and the team shades.
const ColourMap& SpriteSet();
// Team shade 0 full, 1 dark, 2 light, 3 mid, 4 darkest, in the sprite set.
uint8_t TeamColour(int shade);
// Colours of files with a palette of their own (the base layout).
const ColourMap& BaseColours();
// Team ramp of the men and headquarters palettes, 0 dark .. 7 light.
inline uint8_t TeamRamp(int step) { return uint8_t(TeamRampFirst + step); }

class SpriteFile {
 public:
  explicit SpriteFile(int count) : entries_(size_t(count)) {}
  int Count() const { return int(entries_.size()); }
  void Put(int index, const Picture& p);       // run-length rows, trimmed
  void PutShadow(int index, const Mask& m);    // bit rows, bit 7 leftmost
  void PutRaw(int index, const Picture& p);    // width x height bytes
  void PutGlyph(int index, const Mask& m);     // rows read as LE words, bit 0 leftmost
  void PutRunLengthGlyph(int index, const Picture& p) { PutRows(index, p); }
  void SetPalette(const Palette& p) { palette_ = p; hasPalette_ = true; }
  void Write(const std::filesystem::path& path) const;
  std::string Bytes() const;  // the file image Write writes

 private:
  void PutRows(int index, const Picture& p);
  std::vector<std::vector<uint8_t>> entries_;
  Palette palette_{};
  bool hasPalette_ = false;
};

std::filesystem::path DataFolder(const std::filesystem::path& root);
