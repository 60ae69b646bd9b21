// An 8-bit picture to draw the data set's animations on: boxes, discs,
// frames and labels in a small block font, in the palettes' colour layout.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Canvas {
  int32_t w, h;
  std::vector<uint8_t> px;
  Canvas(int32_t width, int32_t height, uint8_t colour = 0) : w(width), h(height), px(size_t(width) * height, colour) {}
  void Dot(int32_t x, int32_t y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
  }
  void Box(int32_t x, int32_t y, int32_t bw, int32_t bh, uint8_t c);
  void Frame(int32_t x, int32_t y, int32_t bw, int32_t bh, int32_t thick, uint8_t c);
  void Disc(int32_t cx, int32_t cy, int32_t r, uint8_t c);
  // Vertical bands of the grey ramp from dark at the top to light.
  void Shade(uint8_t first, int32_t steps);
  // Text in the block font, each font pixel a scale x scale square; centred
  // on cx when centre is set, else starting at cx.
  // wideSize: the double-byte letters' height instead of the scale's (0 keeps it).
  void Text(const std::string& text, int32_t cx, int32_t y, int32_t scale, uint8_t c, bool centre = true,
            int32_t wideSize = 0);
  // A little house: a block with a roof and a door.
  void House(int32_t x, int32_t y, int32_t size, uint8_t wall, uint8_t roof);
  // A little person of the colour.
  void Person(int32_t x, int32_t y, int32_t size, uint8_t colour);
};

// The text holds double-byte letters, drawn taller than the block font.
bool HasWideLetters(const std::string& text);
// The width of a text in the block font at scale 1 (wideSize as for Canvas::Text).
int32_t BlockTextWidth(const std::string& text, int32_t wideSize = 0);

// A text drawn wider or taller than the room it was given (its picture, or a
// button face it was squeezed into): the text, its size and the room.
struct TooWide {
  std::string text;
  int32_t width, room;
};
// Notes a text that did not fit its room.
void NoteTooWide(const std::string& text, int32_t width, int32_t room);
// The texts that did not fit so far.
const std::vector<TooWide>& TextsTooWide();
// Names the texts that did not fit on stderr, if any.
void ReportTextsTooWide();
