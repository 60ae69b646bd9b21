/*
 * Draws text and simple shapes into a canvas of palette indexes. Text goes through code points:
 * Latin letters come from a built-in 3 x 5 font, with accents added as extra pixels, while wide
 * letters are rendered from a font file and cached. Measuring and drawing share Advance, so a
 * measured width agrees with what Text draws at the same scale and wide size. Text that runs over
 * the canvas is still drawn but noted in a list shared by all canvases, which ReportTextsTooWide
 * prints.
 */
#include "canvas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <map>
#include <stdexcept>
#include <vector>

#include "palettes.h"

namespace {

// 3 x 5 glyphs, rows from the top, "1" a set pixel.
const char* Glyph(char ch) {
  // The cast is needed because toupper is undefined for negative char values other than EOF. Small
  // letters share the capitals' shapes, and an unknown character is blank but still takes its
  // place in the line.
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
    case '?': return "110001010000010";
    case '\'': return "010010000000000";
    case ',': return "000000000010100";
    case '/': return "001001010100100";
    default: return "000000000000000";
  }
}

// The face for the double-byte language's letters.
const char* const WideFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The code points of a UTF-8 text.
std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = uint8_t(text[i]);
    // The first byte tells the length of the sequence and the mask below strips its length bits.
    // "É" is C3 89: n is 2, C3 leaves 3, and 3 << 6 | 9 gives 0xC9. A sequence cut off by the end
    // of the text yields what was read so far.
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < n && i + size_t(k) < text.size(); k++) cp = cp << 6 | (uint8_t(text[i + size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += size_t(n);
  }
  return out;
}

bool IsWide(uint32_t cp) { return cp >= 0x2E80; }

// A wide letter's height in pixels at a block-font scale.
int32_t WideSize(int32_t scale) { return std::max(12, 6 * scale); }

// A wide letter's pixels, size x size, from the CJK face.
const std::vector<uint8_t>& WideGlyph(uint32_t cp, int32_t size) {
  // Keyed by letter and size, as each size is a rendering of its own. The returned reference stays
  // valid while other glyphs are added, because a map does not move its elements.
  static std::map<std::pair<uint32_t, int32_t>, std::vector<uint8_t>> cache;
  // The faces opened, one per size, closed at exit.
  static struct Faces {
    std::map<int32_t, TTF_Font*> open;
    bool started = false;
    // The fonts must be closed before TTF_Quit, and the library is only shut down if it was
    // started here.
    ~Faces() {
      for (auto& [size, f] : open) TTF_CloseFont(f);
      if (started) TTF_Quit();
    }
  } faces;
  std::map<int32_t, TTF_Font*>& fonts = faces.open;
  auto found = cache.find({cp, size});
  if (found != cache.end()) return found->second;
  if (!faces.started) {  // the library counts its users
    if (TTF_Init() != 0) throw std::runtime_error("the font library does not start");
    faces.started = true;
  }
  // A reference to the map's slot, so the opened font is stored for later letters of this size. A
  // new slot holds null, and after a failed opening it stays null and the next call tries again.
  TTF_Font*& font = fonts[size];
  if (!font) font = TTF_OpenFont(WideFace, size);
  if (!font) throw std::runtime_error(std::string("cannot open the CJK face ") + WideFace);
  std::vector<uint8_t> px(size_t(size) * size, 0);
  std::string utf8;
  // Back to UTF-8 in its three-byte form, which covers 0x800 to 0xFFFF: 0x57CE becomes E5 9F 8E.
  utf8 += char(0xE0 | cp >> 12), utf8 += char(0x80 | (cp >> 6 & 0x3F)), utf8 += char(0x80 | (cp & 0x3F));
  if (SDL_Surface* g = TTF_RenderUTF8_Solid(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
    SDL_LockSurface(g);
    // Centres the rendered letter in the square: a surface 16 high for size 12 gives 2, so rows 2
    // to 13 are taken. For a lower surface it is negative and the test on sy leaves the outer rows
    // blank.
    const int32_t top = (g->h - size) / 2;
    for (int32_t y = 0; y < size; y++)
      for (int32_t x = 0; x < size && x < g->w; x++) {
        const int32_t sy = y + top;
        if (sy >= 0 && sy < g->h && static_cast<const uint8_t*>(g->pixels)[sy * g->pitch + x]) px[size_t(y) * size + x] = 1;
      }
    SDL_UnlockSurface(g);
    SDL_FreeSurface(g);
  }
  // A letter that could not be rendered is cached as well, as an empty square.
  return cache[{cp, size}] = std::move(px);
}

// A Latin letter as its plain letter and the mark drawn over or under it.
enum Mark { NoMark, Acute, Grave, Circumflex, Diaeresis, Tilde, Ring, Cedilla, Inverted };
char Plain(uint32_t cp, Mark& m) {
  m = NoMark;
  if (cp < 0x80) return char(cp);
  static const struct {
    uint32_t cp;
    char plain;
    Mark mark;
  } letters[] = {
      {0xC0, 'A', Grave},     {0xC1, 'A', Acute},     {0xC2, 'A', Circumflex}, {0xC3, 'A', Tilde},
      {0xC4, 'A', Diaeresis}, {0xC5, 'A', Ring},      {0xC7, 'C', Cedilla},    {0xC8, 'E', Grave},
      {0xC9, 'E', Acute},     {0xCA, 'E', Circumflex}, {0xCB, 'E', Diaeresis}, {0xCC, 'I', Grave},
      {0xCD, 'I', Acute},     {0xCE, 'I', Circumflex}, {0xCF, 'I', Diaeresis}, {0xD1, 'N', Tilde},
      {0xD2, 'O', Grave},     {0xD3, 'O', Acute},     {0xD4, 'O', Circumflex}, {0xD5, 'O', Tilde},
      {0xD6, 'O', Diaeresis}, {0xD9, 'U', Grave},     {0xDA, 'U', Acute},      {0xDB, 'U', Circumflex},
      {0xDC, 'U', Diaeresis}, {0xBF, '?', Inverted},  {0xA1, '!', Inverted},
  };
  for (const auto& l : letters)
    if (l.cp == cp) return m = l.mark, l.plain;
  // An accented letter missing from the table, small ones included, becomes a blank.
  return ' ';
}

// The mark's pixels (column, row) against the letter's 3 x 5 cell.
std::vector<std::pair<int, int>> MarkPixels(Mark m) {
  // The letter fills rows 0 to 4, so negative rows lie above it and 5 and 6 below. Inverted adds
  // no pixels, as Text turns the glyph over instead.
  switch (m) {
    case Acute: return {{1, -1}, {2, -2}};
    case Grave: return {{0, -2}, {1, -1}};
    case Circumflex: return {{1, -2}, {0, -1}, {2, -1}};
    case Diaeresis: return {{0, -1}, {2, -1}};
    case Tilde: return {{0, -1}, {1, -2}, {2, -1}};
    case Ring: return {{1, -2}};
    case Cedilla: return {{1, 5}, {0, 6}};
    default: return {};
  }
}

int32_t Advance(uint32_t cp, int32_t scale, int32_t wideSize = 0) {
  // A block letter is three columns and a gap, 8 pixels at scale 2; a wide one at that scale takes
  // 12 and a gap of 2. A wideSize of 0 means the size follows from the scale.
  return IsWide(cp) ? (wideSize ? wideSize : WideSize(scale)) + scale : 4 * scale;
}

int32_t ScaledWidth(const std::string& text, int32_t scale, int32_t wideSize = 0) {
  int32_t w = 0;
  for (uint32_t cp : CodePoints(text)) w += Advance(cp, scale, wideSize);
  // The gap after the last letter does not count: "BAR" at scale 2 is 24 - 2 = 22 pixels.
  return w > 0 ? w - scale : 0;
}

}  // namespace

bool HasWideLetters(const std::string& text) {
  for (uint32_t cp : CodePoints(text))
    if (IsWide(cp)) return true;
  return false;
}

// Measured at scale 1. Multiplying by a scale is right for block letters only, since wide letters
// do not grow in step with it.
int32_t BlockTextWidth(const std::string& text, int32_t wideSize) { return ScaledWidth(text, 1, wideSize); }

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
  // Multiplying before dividing spreads the steps evenly: with 100 rows and 16 steps, row 0 gets
  // first and row 99 gets first + 15.
  for (int32_t y = 0; y < h; y++) Box(0, y, w, 1, uint8_t(first + y * steps / (h > 0 ? h : 1)));
}

namespace {
std::vector<TooWide> TooWideTexts;
}  // namespace

void NoteTooWide(const std::string& text, int32_t width, int32_t room) {
  // One entry for each text and room, so the width kept is the first one measured.
  for (const TooWide& t : TooWideTexts)
    if (t.text == text && t.room == room) return;
  TooWideTexts.push_back({text, width, room});
}

const std::vector<TooWide>& TextsTooWide() { return TooWideTexts; }

void ReportTextsTooWide() {
  for (const TooWide& t : TooWideTexts)
    std::fprintf(stderr, "bfdatagen: \"%s\" does not fit: %d pixels in a room of %d\n", t.text.c_str(), t.width, t.room);
}

void Canvas::Text(const std::string& text, int32_t cx, int32_t y, int32_t scale, uint8_t c, bool centre,
                  int32_t wideSize) {
  const int32_t wideRows = wideSize ? wideSize : WideSize(scale);
  const int32_t width = ScaledWidth(text, scale, wideSize);
  int32_t x = centre ? cx - width / 2 : cx;
  if (x < 0 || x + width > w) NoteTooWide(text, width, w);
  // The rows the letters take: the double-byte letters are taller than the block font's.
  const bool wide = HasWideLetters(text);
  // Wide letters are centred on the block letters' rows, so mixed text lines up: at scale 2 and y
  // 10, 12 rows start at 9.
  const int32_t top = wide ? y + (5 * scale - wideRows) / 2 : y, rows = wide ? wideRows : 5 * scale;
  if (top < 0 || top + rows > h) NoteTooWide(text, top + rows - std::min(top, 0), h);
  for (uint32_t cp : CodePoints(text)) {
    if (IsWide(cp)) {
      const int32_t size = wideRows, top = y + (5 * scale - size) / 2;
      const std::vector<uint8_t>& g = WideGlyph(cp, size);
      for (int32_t r = 0; r < size; r++)
        for (int32_t k = 0; k < size; k++)
          if (g[size_t(r) * size + k]) Dot(x + k, top + r, c);
      x += Advance(cp, scale, wideSize);
      continue;
    }
    Mark mark;
    const char* g = Glyph(Plain(cp, mark));
    for (int32_t r = 0; r < 5; r++)
      for (int32_t k = 0; k < 3; k++) {
        // Reading the rows from the bottom up turns "?" and "!" into their Spanish opening forms.
        const int32_t row = mark == Inverted ? 4 - r : r;
        if (g[row * 3 + k] == '1') Box(x + k * scale, y + r * scale, scale, scale, c);
      }
    for (const auto& [k, r] : MarkPixels(mark)) Box(x + k * scale, y + r * scale, scale, scale, c);
    x += 4 * scale;
  }
}

void Canvas::House(int32_t x, int32_t y, int32_t s, uint8_t wall, uint8_t roof) {
  Box(x, y + s / 2, s, s / 2, wall);
  // Each row is two pixels wider than the one above: for s = 40 the roof grows from 0 to 38 over
  // the 20 rows above the wall.
  for (int32_t r = 0; r < s / 2; r++) Box(x + s / 2 - r, y + r, 2 * r, 1, roof);
  Box(x + s / 2 - s / 10, y + s - s / 4, s / 5, s / 4, 14);
}

// The x is the middle and y the top of the head. For s = 30 the head has radius 5, the body starts
// at y + 10 and the legs at y + 20, with two pixels between them.
void Canvas::Person(int32_t x, int32_t y, int32_t s, uint8_t colour) {
  Disc(x, y + s / 6, s / 6, uint8_t(CubeIndex(5, 4, 3)));
  Box(x - s / 5, y + s / 3, 2 * s / 5, s / 3, colour);
  Box(x - s / 5, y + 2 * s / 3, s / 6, s / 3, 1);
  Box(x + s / 5 - s / 6, y + 2 * s / 3, s / 6, s / 3, 1);
}
