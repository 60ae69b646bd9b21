/*
 * Converts code-page text to UTF-8, then has SDL_ttf measure it or rasterise it into 16-bit
 * pixels. Measuring and drawing use the same conversion, so both see the same string. The code
 * page and one cached iconv descriptor are file-wide state with no lock, so callers must keep
 * conversions and page changes from overlapping. The page also picks the face when a font is
 * opened: set it first, since an open font keeps its face.
 */
#include "host/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

struct HostFont {
  TTF_Font* ttf;
};

namespace {

const char* const RegularFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const BoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const WideFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string CodePage = "CP1252";
// iconv's failure value doubles as "not open yet", so a failed open is tried again at the next
// conversion.
iconv_t Converter = reinterpret_cast<iconv_t>(-1);

iconv_t GetConverter() {
  if (Converter == reinterpret_cast<iconv_t>(-1)) Converter = iconv_open("UTF-8", CodePage.c_str());
  return Converter;
}

// The text in UTF-8; a byte the code page cannot convert becomes "?".
std::string ToUtf8(const char* text, int32_t len) {
  std::string out;
  iconv_t cd = GetConverter();
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (int32_t i = 0; i < len; i++) out += static_cast<unsigned char>(text[i]) < 128 ? text[i] : '?';
    return out;
  }
  // The descriptor is reused between texts; this clears any shift state the previous one left.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text);
  size_t inLeft = static_cast<size_t>(len);
  char buf[1024];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, static_cast<size_t>(o - buf));
    // E2BIG only means buf is full: in and inLeft have already advanced, so the loop carries on.
    // Any other error costs one byte and one "?", including a lone lead byte at the end of the
    // text.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += '?';
      in++;
      inLeft--;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

// UTF-32 to the code page, opened afresh: key presses are rare.
int32_t CharCode(uint32_t codePoint) {
  iconv_t cd = iconv_open(CodePage.c_str(), "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return codePoint < 128 ? int32_t(codePoint) : 0;
  // Laid out by hand to match UTF-32LE on any machine: U+20AC becomes AC 20 00 00, which CP1252
  // turns into the single byte 0x80.
  unsigned char in[4] = {uint8_t(codePoint), uint8_t(codePoint >> 8), uint8_t(codePoint >> 16), uint8_t(codePoint >> 24)};
  unsigned char out[8];
  char* i = reinterpret_cast<char*>(in);
  char* o = reinterpret_cast<char*>(out);
  size_t inLeft = sizeof in, outLeft = sizeof out;
  const size_t r = iconv(cd, &i, &inLeft, &o, &outLeft);
  iconv_close(cd);
  const size_t n = sizeof out - outLeft;
  if (r == static_cast<size_t>(-1) || n == 0 || n > 2) return 0;
  // The bytes A4 40 give 164 * 256 + 64 = 42048.
  return n == 1 ? out[0] : out[0] * 256 + out[1];
}

bool FontsReady() {
  if (TTF_WasInit()) return true;
  return TTF_Init() == 0;
}

}  // namespace

HostFont* HostOpenFont(int32_t pixelHeight, int32_t weight) {
  if (!FontsReady()) return nullptr;
  // The sign is dropped, so -16 opens the same size as 16; 0 becomes 1.
  if (pixelHeight < 0) pixelHeight = -pixelHeight;
  if (pixelHeight < 1) pixelHeight = 1;
  TTF_Font* f = nullptr;
  // The wide face ignores the weight; if it cannot be opened, the DejaVu faces are tried next.
  if (CodePage == "BIG5") f = TTF_OpenFont(WideFace, pixelHeight);
  if (!f) f = TTF_OpenFont(weight >= 700 ? BoldFace : RegularFace, pixelHeight);
  if (!f) return nullptr;
  return new HostFont{f};
}

void HostCloseFont(HostFont* font) {
  if (!font) return;
  TTF_CloseFont(font->ttf);
  delete font;
}

void HostSetTextCodePage(const char* codePage) {
  CodePage = codePage ? codePage : "CP1252";
  // The cached descriptor is bound to the old page and must go with it.
  if (Converter != reinterpret_cast<iconv_t>(-1)) iconv_close(Converter);
  Converter = reinterpret_cast<iconv_t>(-1);
}

bool HostTextIsDoubleByte() { return CodePage == "BIG5"; }

// The length check keeps a negative len from turning into a huge size_t in ToUtf8.
std::string HostTextToUtf8(const char* text, int32_t len) { return len > 0 ? ToUtf8(text, len) : std::string(); }

int32_t HostCharCode(uint32_t codePoint) { return CharCode(codePoint); }

void HostMeasureText(HostFont* font, const char* text, int32_t len, int32_t* w, int32_t* h) {
  *w = *h = 0;
  if (!font || len <= 0) return;
  std::string s = ToUtf8(text, len);
  int tw = 0, th = 0;
  if (TTF_SizeUTF8(font->ttf, s.c_str(), &tw, &th) == 0) {
    *w = tw;
    *h = th;
  }
}

void HostDrawText(HostFont* font, const char* text, int32_t len, uint16_t fg, uint16_t bg, uint16_t* surface,
                  int32_t pitch, int32_t sw, int32_t sh) {
  if (!font || len <= 0) return;
  std::string s = ToUtf8(text, len);
  int tw = 0, th = 0;
  if (TTF_SizeUTF8(font->ttf, s.c_str(), &tw, &th) != 0) return;
  const int32_t w = tw < sw ? tw : sw, h = th < sh ? th : sh;
  // The box is filled before rendering, so it is cleared even when no glyph surface can be made.
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) surface[y * pitch + x] = bg;
  SDL_Surface* glyphs = TTF_RenderUTF8_Solid(font->ttf, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) return;
  if (SDL_LockSurface(glyphs) == 0) {
    const int32_t gw = glyphs->w < w ? glyphs->w : w, gh = glyphs->h < h ? glyphs->h : h;
    for (int32_t y = 0; y < gh; y++) {
      const uint8_t* row = static_cast<const uint8_t*>(glyphs->pixels) + y * glyphs->pitch;
      // Solid rendering yields 8-bit palette indices with 0 as background, so only zero or
      // non-zero matters and the white passed above never shows.
      for (int32_t x = 0; x < gw; x++)
        if (row[x]) surface[y * pitch + x] = fg;
    }
    SDL_UnlockSurface(glyphs);
  }
  SDL_FreeSurface(glyphs);
}
