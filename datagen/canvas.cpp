#include "canvas.h"

#include <cctype>

#include "palettes.h"

namespace {

// 3 x 5 glyphs, rows from the top, "1" a set pixel.
const char* Glyph(char ch) {
  switch (std::toupper(static_cast<unsigned char>(ch))) {
    case 'A': return "010101111101101";
    case 'B': return "110101110101110";
    case 'C': return "011100100100011";
    case 'D': return "110101101101110";
    case 'E': return "111100110100111";
    case 'F': return "111100110100100";
    case 'G': return "011100101101011";
    case 'H': return "101101111101101";
    case 'I': return "111010010010111";
    case 'J': return "001001001101010";
    case 'K': return "101101110101101";
    case 'L': return "100100100100111";
    case 'M': return "101111111101101";
    case 'N': return "110101101101101";
    case 'O': return "010101101101010";
    case 'P': return "110101110100100";
    case 'Q': return "010101101110011";
    case 'R': return "110101110101101";
    case 'S': return "011100010001110";
    case 'T': return "111010010010010";
    case 'U': return "101101101101111";
    case 'V': return "101101101101010";
    case 'W': return "101101111111101";
    case 'X': return "101101010101101";
    case 'Y': return "101101010010010";
    case 'Z': return "111001010100111";
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "110001010100111";
    case '3': return "110001010001110";
    case '4': return "101101111001001";
    case '5': return "111100110001110";
    case '6': return "011100111101111";
    case '7': return "111001010010010";
    case '8': return "111101111101111";
    case '9': return "111101111001110";
    case '-': return "000000111000000";
    case '.': return "000000000000010";
    case '!': return "010010010000010";
    case ':': return "000010000010000";
    case '$': return "011110010011110";
    default: return "000000000000000";
  }
}

}  // namespace

int32_t BlockTextWidth(const std::string& text) { return text.empty() ? 0 : int32_t(text.size()) * 4 - 1; }

void Canvas::Box(int32_t x, int32_t y, int32_t bw, int32_t bh, uint8_t c) {
  for (int32_t yy = y; yy < y + bh; yy++)
    for (int32_t xx = x; xx < x + bw; xx++) Dot(xx, yy, c);
}

void Canvas::Frame(int32_t x, int32_t y, int32_t bw, int32_t bh, int32_t t, uint8_t c) {
  Box(x, y, bw, t, c);
  Box(x, y + bh - t, bw, t, c);
  Box(x, y, t, bh, c);
  Box(x + bw - t, y, t, bh, c);
}

void Canvas::Disc(int32_t cx, int32_t cy, int32_t r, uint8_t c) {
  for (int32_t y = -r; y <= r; y++)
    for (int32_t x = -r; x <= r; x++)
      if (x * x + y * y <= r * r) Dot(cx + x, cy + y, c);
}

void Canvas::Shade(uint8_t first, int32_t steps) {
  for (int32_t y = 0; y < h; y++) Box(0, y, w, 1, uint8_t(first + y * steps / (h > 0 ? h : 1)));
}

void Canvas::Text(const std::string& text, int32_t cx, int32_t y, int32_t scale, uint8_t c, bool centre) {
  int32_t x = centre ? cx - BlockTextWidth(text) * scale / 2 : cx;
  for (char ch : text) {
    const char* g = Glyph(ch);
    for (int32_t r = 0; r < 5; r++)
      for (int32_t k = 0; k < 3; k++)
        if (g[r * 3 + k] == '1') Box(x + k * scale, y + r * scale, scale, scale, c);
    x += 4 * scale;
  }
}

void Canvas::House(int32_t x, int32_t y, int32_t s, uint8_t wall, uint8_t roof) {
  Box(x, y + s / 2, s, s / 2, wall);
  for (int32_t r = 0; r < s / 2; r++) Box(x + s / 2 - r, y + r, 2 * r, 1, roof);
  Box(x + s / 2 - s / 10, y + s - s / 4, s / 5, s / 4, 14);
}

void Canvas::Person(int32_t x, int32_t y, int32_t s, uint8_t colour) {
  Disc(x, y + s / 6, s / 6, uint8_t(CubeIndex(5, 4, 3)));
  Box(x - s / 5, y + s / 3, 2 * s / 5, s / 3, colour);
  Box(x - s / 5, y + 2 * s / 3, s / 6, s / 3, 1);
  Box(x + s / 5 - s / 6, y + 2 * s / 3, s / 6, s / 3, 1);
}
