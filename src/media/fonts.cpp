/*
 * Prints and measures text on the work screen, either with sprite glyphs or with a system font
 * drawn on lpDDSText and copied over. PrintString and TextWidth choose the path by the same test,
 * whether CurrFont has an hGdiFont, so a text is measured the way it is printed. Both paths read
 * the control bytes 16 to 23 and share the pen position TextX, TextY. The sprite bank and
 * ColourTables must be loaded before InitFonts, which takes glyph pointers and colours from them
 * and then sizes the system fonts by the sprite line heights.
 */
#include "media/fonts.h"

#include <cstdio>
#include <cstring>

#include "host/text.h"
#include "host/video.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "media/work_screen.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/language_table.h"

SpriteFont Fonts[7];
SpriteFont* CurrFont;
SpriteFont* pBodyFont;
SpriteFont* pSmallFont;
SpriteFont* pTitleFont;

// TextLineX is the column a line break returns to and column bytes count from. TextRight is used
// for centring by control byte 22 and does not wrap or cut text.
int32_t TextX, TextY, TextLineX, TextRight = ScreenWidth;
// The lasting settings, copied to PenColour and PenBack at the start of each PrintString. Control
// bytes change the pen copies, so a colour change ends with its text.
int32_t TextColour, TextBack = TextBackNone;
int32_t fTextShadow = 1;
uint8_t DollarChar = '$';
int32_t fDoubleByteText;

namespace {

const int32_t GdiFontHeightAdjust[7] = {-1, -1, -1, -2, -3, -2, 1};
const int32_t GdiFontWeight[7] = {0, 0, 0, 0, 700, 700, 0};
const int32_t GdiRowAdjust[7] = {0, 0, 0, -1, 0, 0, 0};

// The colour and background while a text is printed.
int32_t PenColour, PenBack;
// Remembers which font RowAdjust belongs to, so PrintWithPen looks the value up again when the
// font changes.
HostFont* LastGdiFont;
int32_t RowAdjust;

// Entry 0 belongs to code 31, so 'A' (65) takes entry 34. Codes outside the range get the missing
// glyph, whose width still moves the pen.
const SpriteHeader* Glyph(const SpriteFont* f, uint8_t c) {
  if (c == '$') c = DollarChar;
  // Codes below 31 and above 175 have no glyph of their own.
  int32_t i = c >= 31 && c <= 175 ? c - 31 : -1;
  const SpriteHeader* g = i >= 0 ? f->pGlyphs[i] : nullptr;
  return g ? g : &f->missingGlyph;
}

// The same sum as the advance in PrintFontString; if one changes without the other, centred text
// shifts.
int32_t GlyphAdvance(const SpriteFont* f, const SpriteHeader* g) { return f->xAdjust + g->xoff + g->width + f->spacing; }

// A sprite of bank 86 at an index the file holds, or null.
const SpriteHeader* FontSprite(int32_t id) {
  // The low 13 bits are the index and the ten bits above them the bank: 704517 is 86 * 8192 + 5,
  // so bank 86, sprite 5.
  const SpriteBank& b = SpriteBanks[(id & 0x7FFFFF) >> 13];
  const uint32_t index = id & 0x1FFF;
  if (!b.pData || index >= b.nSprites) return nullptr;
  // The bank's data has a table of 32-bit offsets from byte 4 on, counted from the start of the
  // data. An offset of 0 marks an index without a sprite.
  uint32_t off;
  std::memcpy(&off, b.pData + 4 + 4 * index, 4);
  return off ? reinterpret_cast<const SpriteHeader*>(b.pData + off) : nullptr;
}

// Work-screen pixel for a colour index counted across the whole ColourTables block.
bool BlockColour(int32_t index, uint16_t* out) {
  // The index runs on over the tables of 256 colours: 300 is colour 44 of table 1. When refused,
  // out is left as it was.
  if (!ColourTables || index < 0 || index >= ColourTableCount * 256) return false;
  *out = ColourTables[index];
  return true;
}

inline void PutPixel(int32_t x, int32_t y, uint16_t c) {
  if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) WorkScreen[y * ScreenWidth + x] = c;
}

void FillBackground(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (PenBack == TextBackNone || w <= 0) return;
  uint16_t c = 0;
  const bool darken = PenBack == TextBackDarken;
  if (!darken && !BlockColour(PenBack, &c)) return;
  const int32_t x0 = x < 0 ? 0 : x, x1 = x + w > ScreenWidth ? ScreenWidth : x + w;
  const int32_t y0 = y < 0 ? 0 : y, y1 = y + h > ScreenHeight ? ScreenHeight : y + h;
  for (int32_t yy = y0; yy < y1; yy++) {
    uint16_t* row = WorkScreen + yy * ScreenWidth;
    // The mask has to clear the lowest bit of each colour before the shift, or that bit would
    // slide into the colour beside it. Darkening works on what is on the screen, so printing twice
    // at one place darkens it twice.
    for (int32_t xx = x0; xx < x1; xx++) row[xx] = darken ? static_cast<uint16_t>((row[xx] & HalveMask) >> 1) : c;
  }
}

void DrawMaskGlyph(const SpriteFont* f, const SpriteHeader* g, int32_t x, int32_t y) {
  const uint16_t c = f->pTextColours[PenColour & 0xFF];
  // Rows are padded to whole bytes: a width of 11 takes 2. A row is gathered in a 32-bit word, so
  // a mask glyph may be at most 32 pixels wide.
  const int32_t bytes = (g->width + 7) / 8;
  const uint8_t* row = SpriteRows(g);
  for (int32_t r = 0; r < g->height; r++, row += bytes) {
    // Bit 0 of the little-endian row word is the leftmost pixel; only the row's own bytes are read.
    uint32_t bits = 0;
    for (int32_t b = 0; b < bytes; b++) bits |= static_cast<uint32_t>(row[b]) << (8 * b);
    while (bits) {
      // Takes the lowest set bit and clears it, so the loop runs once for each set pixel. The loop
      // condition keeps 0 away from __builtin_ctz, whose result would be undefined.
      const int32_t k = __builtin_ctz(bits);
      bits &= bits - 1;
      // Bits come in rising order, so the first one past the width is padding and ends the row.
      if (k >= g->width) break;
      // The shadow falls one row down and one column right. Rows are drawn from the top, so the
      // glyph's own pixels in the next row cover it where they meet.
      if (fTextShadow) PutPixel(x + k + 1, y + r + 1, 0);
      PutPixel(x + k, y + r, c);
    }
  }
}

void DrawColourGlyph(const SpriteFont* f, const SpriteHeader* g, int32_t x, int32_t y) {
  const uint8_t* p = SpriteRows(g);
  // The pen colour shifts the whole glyph through the table: colour 16 with sprite byte 3 gives
  // entry 19.
  const uint16_t* table = f->pTextColours + (PenColour & 0xFF);
  for (int32_t r = 0; r < g->height; r++) {
    for (int32_t k = 0; k < g->width;) {
      // A nonzero byte is one pixel; a zero is followed by a count of transparent pixels, so the
      // bytes 0, 5 leave five columns untouched.
      uint8_t b = *p++;
      if (b) {
        PutPixel(x + k, y + r, table[b]);
        k++;
      } else {
        k += *p++;
      }
    }
  }
}

// Width in pixels of the widest line of a sprite-font text; a column byte
// sets the width so far.
int32_t SpriteTextWidth(const SpriteFont* f, const uint8_t* p, bool stopAtLineEnd) {
  int32_t w = 0, widest = 0;
  for (; *p; p++) {
    const uint8_t c = *p;
    if (c == 16) {
      if (stopAtLineEnd) break;
      if (w > widest) widest = w;
      w = 0;
      continue;
    }
    if (c == 17 || c == 18 || c == 21) {
      // These bytes carry a value that must be stepped over, or it would be measured as a
      // character. A zero in its place is the end of the text.
      if (!p[1]) break;
      if (c == 21) w = p[1];
      p++;
      continue;
    }
    if (c < 16) break;
    // Bytes 19, 20, 22 and 23 add no width; how far 19 moves depends on where the pen stands when
    // printing.
    if (c < 24) continue;
    w += GlyphAdvance(f, Glyph(f, c));
  }
  return w > widest ? w : widest;
}

// ---- The system-font path ----

// Prints one segment at the pen through the text surface and moves the pen on.
void PrintGdiText(const char* bytes, int32_t len) {
  if (len <= 0) return;
  HostFont* font = CurrFont->hGdiFont;
  int32_t w, h;
  HostMeasureText(font, bytes, len, &w, &h);
  HostSurface* text = lpDDSText;
  if (text && text->pixels && WorkScreen) {
    // The pitch is in bytes and the pixels are 16 bits wide, hence the half.
    const int32_t pitch = text->pitch / 2;
    uint16_t fg = CurrFont->pTextColours[PenColour & 0xFF], bg = 0;
    if (PenBack >= 0 && PenBack <= 15 && ColourTables) bg = ColourTables[PenBack];
    // Without a background, a pixel of value 0 counts as empty in the copy below, so black text
    // would vanish. It is drawn in 0xFFFF instead, and each nonzero pixel is stored as 0.
    const bool blackText = fg == 0 && bg == 0;
    if (blackText) fg = 0xFFFF;
    // Cut to the text surface, as a segment may measure wider or higher than its 800 x 50 pixels.
    const int32_t sw = w < text->width ? w : text->width;
    const int32_t sh = h < text->height ? h : text->height;
    HostDrawText(font, bytes, len, fg, bg, text->pixels, pitch, sw, sh);
    const int32_t x = TextX, y = TextY + RowAdjust;
    for (int32_t r = 0; r < sh; r++) {
      if (y + r < 0 || y + r >= ScreenHeight) continue;
      const uint16_t* from = text->pixels + r * pitch;
      uint16_t* to = WorkScreen + (y + r) * ScreenWidth;
      for (int32_t k = 0; k < sw; k++) {
        if (x + k < 0 || x + k >= ScreenWidth) continue;
        if (PenBack != TextBackNone)
          to[x + k] = from[k];
        else if (from[k])
          to[x + k] = blackText ? 0 : from[k];
      }
    }
  }
  // Moves by the full measured width even when the text was cut or could not be drawn, so what
  // follows stands where measuring expects it.
  TextX += w;
}

// Collects the bytes between control bytes into segments; a segment never
// splits a two-byte character and is flushed when full.
struct Segments {
  static constexpr int32_t Size = 304;
  char bytes[Size];
  int32_t len = 0;
  bool print;
  int32_t width = 0;

  void Flush() {
    if (len == 0) return;
    if (print) {
      PrintGdiText(bytes, len);
    } else {
      int32_t w, h;
      HostMeasureText(CurrFont->hGdiFont, bytes, len, &w, &h);
      width += w;
    }
    len = 0;
  }
  void Put(const uint8_t* c, int32_t n) {
    // Flushed before copying, so both bytes of a character land in the same segment: with 302
    // bytes held, two more would exceed 303 and start a new one.
    if (len + n > Size - 1) Flush();
    for (int32_t i = 0; i < n; i++) bytes[len++] = static_cast<char>(c[i]);
  }
};

// Walks a text on the system-font path: prints it, or only measures it (the
// widest line).
int32_t WalkGdiText(const uint8_t* p, bool print, bool stopAtLineEnd) {
  Segments seg;
  seg.print = print;
  int32_t widest = 0;
  for (;;) {
    const uint8_t c = *p++;
    // The text gathered so far belongs to the old colour and position, so it must go out before
    // the control byte changes them.
    if (c >= 16 && c <= 23) seg.Flush();
    switch (c) {
      case 0:
        seg.Flush();
        return seg.width > widest ? seg.width : widest;
      case 16:
        if (!print && stopAtLineEnd) return seg.width;
        if (!print) {
          if (seg.width > widest) widest = seg.width;
          seg.width = 0;
        }
        if (print) {
          TextX = TextLineX;
          TextY += CurrFont->lineHeight;
        }
        break;
      case 17:
      case 18:
      case 21:
        if (!*p) return seg.width;
        if (print) {
          if (c == 17) PenBack = *p;
          if (c == 18) PenColour = *p;
          if (c == 21) TextX = TextLineX + *p;
        } else if (c == 21) {
          seg.width = *p;  // measuring: the line goes on from that column
        }
        p++;
        break;
      case 19:
        // Goes to the next multiple of 32, a full step when already on one: 70 and 64 both become
        // 96.
        if (print) TextX = (TextX & ~31) + 32;
        break;
      case 20:
        if (print) {
          PenColour = TextColour;
          PenBack = TextBack;
        }
        break;
      case 22:
        // Measures the rest of the line from p with printing off, which leaves the pen alone. With
        // TextLineX 100, TextRight 700 and a width of 200 the text starts at (800 - 200) / 2 =
        // 300.
        if (print) TextX = (TextLineX + TextRight - WalkGdiText(p, false, true)) / 2;
        break;
      case 23:
        // Bit 4 of the clock flips every 16 counts, so text redrawn regularly blinks between its
        // own colour and colour 80.
        if (print && !(InternalClock.load() & 16)) PenColour = 80;
        break;
      case '$':
        seg.Put(&DollarChar, 1);
        break;
      default:
        // Two bytes a character only in a double-byte text: an accented
        // letter of a single-byte one must not take the control byte after it.
        if (c >= 128 && fDoubleByteText && *p) {
          seg.Put(p - 1, 2);
          p++;
        } else {
          seg.Put(p - 1, 1);
        }
    }
  }
}

// The line's lower edge must be on the screen: at 600 rows and a line height of 20, TextY may be
// at most 579. A line partly above the top still passes, and PutPixel and FillBackground cut it.
inline bool LineFits(const SpriteFont* f) {
  const int32_t bottom = TextY + f->lineHeight;
  return bottom >= 0 && bottom <= ScreenHeight - 1;
}

}  // namespace

// Has to name the same fonts InitFonts marks with fColourGlyphs.
bool FontHasColourGlyphs(int32_t font) { return font == 1 || font == 5; }

SpriteFont* SpriteFontInit(SpriteFont* f, int32_t base, int32_t row) {
  f->xAdjust = f->spacing = f->fColourGlyphs = 0;
  f->emptyGlyph = f->spaceGlyph = f->missingGlyph = SpriteHeader{0, 0, 0, 0};
  // A glyph array from an earlier call is used again, so a SpriteFont must be zeroed before its
  // first use.
  if (!f->pGlyphs)
    f->pGlyphs = static_cast<const SpriteHeader**>(MemAlloc(GlyphEntries * sizeof(SpriteHeader*), "font glyphs"));
  if (!f->pGlyphs) {
    f->fReady = 0;
    return f;
  }
  int32_t found = 0, sum = 0;
  for (int32_t i = 1; i < GlyphEntries; i++) {
    const SpriteHeader* g = FontSprite(base + i - 1);
    if (g) {
      found++;
      sum += g->width;
    } else {
      // The table points at glyphs inside f itself, so a SpriteFont must not be copied or moved
      // once set up. Sprite base + 0 is the space, at entry 1.
      g = i == 1 ? &f->spaceGlyph : &f->missingGlyph;
    }
    f->pGlyphs[i] = g;
  }
  f->pGlyphs[0] = &f->emptyGlyph;
  int32_t lh = 1;
  for (int32_t i = 0; i < GlyphEntries; i++) {
    // The line height is the lowest glyph edge plus one row, and at least 1.
    const int32_t v = f->pGlyphs[i]->yoff + f->pGlyphs[i]->height + 1;
    if (v > lh) lh = v;
  }
  f->lineHeight = lh;
  if (found) {
    // The space gets the average width and a missing glyph half of it: 100 glyphs with 900 pixels
    // in all give 9 and 4. Entries already in the table see the new widths because they point
    // here.
    f->spaceGlyph.width = static_cast<int16_t>(sum / found);
    f->missingGlyph.width = static_cast<int16_t>(sum / (2 * found));
  }
  f->pTextColours = ColourTables ? ColourTable(row) : nullptr;
  f->fReady = 1;
  // Each call changes the current font, so after InitFonts it is Fonts[6] until a caller picks
  // another.
  CurrFont = f;
  return f;
}

void SpriteFontFree(SpriteFont* f) {
  if (f->pGlyphs) MemFree(f->pGlyphs, GlyphEntries * sizeof(SpriteHeader*));
  f->pGlyphs = nullptr;
  f->fReady = 0;
}

void SetFontSpacing(SpriteFont* f, int32_t xAdjust, int32_t spacing) {
  f->xAdjust = xAdjust;
  f->spacing = spacing;
}

void CreateGdiFonts() {
  // Texts are in the language's code page: Big5 for the double-byte language.
  const bool wide = Language >= 0 && Language < LanguageCount && LanguageTable[Language].fDoubleByte;
  HostSetTextCodePage(wide ? "BIG5" : "CP1252");
  for (int32_t slot = 0; slot < 7; slot++) {
    SpriteFont& f = Fonts[slot];
    // Closing the old font first lets this run again, for instance after Language has changed.
    HostCloseFont(f.hGdiFont);
    f.hGdiFont = nullptr;
    f.slot = slot;
    // Slot 2 stays without a system font, so its texts go on using sprites.
    if (slot == 2) continue;
    // The size follows the sprite line height, which must be final by now: in slot 4 a line height
    // of 14 opens at -(14 - 3) = -11.
    f.hGdiFont = HostOpenFont(-(f.lineHeight + GdiFontHeightAdjust[slot]), GdiFontWeight[slot]);
  }
  // A new font may get the address of a closed one; without this reset PrintWithPen would take it
  // for the same font and keep the old RowAdjust.
  LastGdiFont = nullptr;
}

void FreeGdiFonts() {
  for (SpriteFont& f : Fonts) {
    HostCloseFont(f.hGdiFont);
    f.hGdiFont = nullptr;
  }
  LastGdiFont = nullptr;
}

void InitFonts() {
  static const int32_t colourRow[7] = {90, 92, 90, 90, 90, 91, 90};
  for (int32_t n = 0; n < 7; n++) {
    SpriteFont* f = SpriteFontInit(&Fonts[n], spr::Id(spr::BankFonts, n * spr::FontGlyphs), colourRow[n]);
    if (!f->fReady) FatalError("Font not initialised", 0);
  }
  // These settings come after the loop because SpriteFontInit clears or recomputes them, and
  // before CreateGdiFonts because it reads lineHeight.
  Fonts[1].fColourGlyphs = 1;
  Fonts[1].xAdjust = -1;
  Fonts[1].lineHeight -= 1;
  Fonts[3].spacing = 1;
  Fonts[4].spacing = 1;
  Fonts[5].spacing = 1;
  Fonts[5].fColourGlyphs = 1;
  CreateGdiFonts();
  pBodyFont = &Fonts[1];
  pSmallFont = &Fonts[0];
  pTitleFont = &Fonts[5];
}

void FreeFonts() {
  FreeGdiFonts();
  for (SpriteFont& f : Fonts) SpriteFontFree(&f);
  // With no current font, PrintString and TextWidth return at once instead of using freed glyphs.
  CurrFont = nullptr;
}

void SetTextPosn(int32_t x, int32_t y) {
  TextX = TextLineX = x;
  TextY = y;
}

void SetFontAndPrint(SpriteFont* font, const char* text, int32_t x, int32_t y) {
  SetTextPosn(x, y);
  CurrFont = font;
  if (text) PrintString(text);
}

// Optional; when set, PrintString hands it the pen before and after each text, even if no pixel of
// it was drawn.
void (*PrintWitness)(const char* text, int32_t x, int32_t y, int32_t endX, int32_t endY, int32_t lineHeight);

static void PrintWithPen(const char* text) {
  PenColour = TextColour;
  PenBack = TextBack;
  if (!CurrFont->hGdiFont) {
    PrintFontString(text);
    return;
  }
  // Without a back surface nothing is printed and the pen stays where it is.
  if (!lpDDSBack) return;
  if (CurrFont->hGdiFont != LastGdiFont) {
    LastGdiFont = CurrFont->hGdiFont;
    RowAdjust = GdiRowAdjust[CurrFont->slot];
  }
  WalkGdiText(reinterpret_cast<const uint8_t*>(text), true, false);
}

void PrintString(const char* text) {
  if (!text || !CurrFont || !CurrFont->fReady) return;
  const int32_t x = TextX, y = TextY;
  PrintWithPen(text);
  if (PrintWitness) PrintWitness(text, x, y, TextX, TextY, CurrFont->lineHeight);
}

void PrintCentred(const char* text, int32_t x) {
  // Uses the widest line and moves TextX alone: a width of 51 around 400 starts at 375. Lines
  // after a break begin at TextLineX and are not centred.
  TextX = x - TextWidth(text, 0) / 2;
  PrintString(text);
}

void PrintFontString(const char* text) {
  const SpriteFont* f = CurrFont;
  if (!text || !f || !f->fReady || !WorkScreen || !f->pTextColours) return;
  // Tested here and after each line break; a line that does not fit ends the whole text, including
  // the lines after it.
  if (!LineFits(f)) return;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text);;) {
    const uint8_t c = *p++;
    if (c < 16) return;
    switch (c) {
      case 16:
        TextX = TextLineX;
        TextY += f->lineHeight;
        if (!LineFits(f)) return;
        continue;
      case 17:
      case 18:
      case 21:
        if (!*p) return;
        if (c == 17) PenBack = *p;
        if (c == 18) PenColour = *p;
        if (c == 21) TextX = TextLineX + *p;
        p++;
        continue;
      case 19:
        TextX = (TextX & ~31) + 32;
        continue;
      case 20:
        PenColour = TextColour;
        PenBack = TextBack;
        continue;
      case 22:
        TextX = (TextLineX + TextRight - SpriteTextWidth(f, p, true)) / 2;
        continue;
      case 23:
        if (!(InternalClock.load() & 16)) PenColour = 80;
        continue;
      default:
        break;
    }
    const SpriteHeader* g = Glyph(f, c);
    const int32_t left = f->xAdjust + g->xoff;
    const int32_t advance = left + g->width + f->spacing;
    // A glyph that does not move the pen, such as an empty one without spacing, is not drawn.
    if (advance == 0) continue;
    // The background goes first and over the full line height, since the glyph is drawn on top of
    // it.
    FillBackground(TextX, TextY, advance, f->lineHeight);
    if (f->fColourGlyphs)
      DrawColourGlyph(f, g, TextX + left, TextY + g->yoff);
    else
      DrawMaskGlyph(f, g, TextX + left, TextY + g->yoff);
    TextX += advance;
  }
}

int32_t TextWidth(const char* text, int32_t stopAtLineEnd) {
  if (!text || !CurrFont || !CurrFont->fReady) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  if (CurrFont->hGdiFont) return WalkGdiText(p, false, stopAtLineEnd);
  return SpriteTextWidth(CurrFont, p, stopAtLineEnd);
}

const char* IntToStr(int32_t n) {
  // One shared buffer: the next call overwrites the result, so copy it before converting a second
  // number. The longest value, -2147483648, needs 12 bytes with its end.
  static char buf[16];
  std::snprintf(buf, sizeof buf, "%d", n);
  return buf;
}

void AppendKeyToString(char* text, int32_t key) {
  static const int32_t ignored[] = {315, 316, 317, 318, 319, 320, 321, 322, 323, 324, 327, 328, 329,
                                    331, 333, 335, 336, 337, 338, 339, 389, 390};
  // The caller's buffer needs room for up to two more bytes and the closing zero.
  size_t n = std::strlen(text);
  if (key >= 0 && key < 256) {
    text[n++] = static_cast<char>(key);
    text[n] = 0;
    return;
  }
  for (int32_t k : ignored)
    if (k == key) return;
  // Larger codes are two-byte characters, stored high byte first: 42048 becomes 164, then 64.
  // Codes in the ignored list are left out before this.
  text[n++] = static_cast<char>((key / 256) & 0xFF);
  text[n++] = static_cast<char>(key % 256);
  text[n] = 0;
}

void DeleteLastChar(char* text) {
  size_t n = std::strlen(text);
  // Takes off a single byte; an empty text stays as it is.
  if (n) text[n - 1] = 0;
}
