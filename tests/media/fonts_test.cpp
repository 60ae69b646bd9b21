// Fonts and PrintString: control bytes, measuring, the missing glyph, the
// system-font path and clipping at every edge.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/text.h"
#include "media/colour_tables.h"
#include "media/sprite_numbers.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/packed_file.h"
#include "sprite_bytes.h"
#include "sprite_fixture.h"
#include "ui/language_text.h"

namespace {

constexpr uint16_t Paper = 0x2104;

class Text : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Clear();
    TextColour = 144;
    TextBack = TextBackNone;
    TextRight = 800;
    fTextShadow = 1;
    DollarChar = '$';
  }
  static void Clear() {
    for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = Paper;
  }
  static int Inked(int x, int y, int w, int h) {
    int n = 0;
    for (int j = std::max(0, y); j < std::min(600, y + h); j++)
      for (int i = std::max(0, x); i < std::min(800, x + w); i++) n += WorkScreen[j * 800 + i] != Paper;
    return n;
  }
  static int Count(uint16_t c) {
    int n = 0;
    for (int i = 0; i < 800 * 600; i++) n += WorkScreen[i] == c;
    return n;
  }
};

// The pen after printing a text in a font: both printers move it the same way.
struct PenCase {
  int font;
  const char* text;
  int x, lineX, right;
  int wantX;  // -1: not checked
  int wantLines;
};

TEST_F(Text, ControlBytesMoveThePen) {
  for (int font : {0, 2}) {
    CurrFont = &Fonts[font];
    // Tab: to the next multiple of 32 after the pen.
    SetTextPosn(300, 100);
    PrintString("\x13");
    EXPECT_EQ(TextX, 320) << font;
    PrintString("\x13");
    EXPECT_EQ(TextX, 352) << font;
    // 21 n: the line start plus n.
    SetTextPosn(40, 100);
    TextX = 300;
    PrintString("\x15\x07");
    EXPECT_EQ(TextX, 47) << font;
    // 16: a new line at the line start.
    SetTextPosn(40, 100);
    PrintString("ab\x10");
    EXPECT_EQ(TextX, 40) << font;
    EXPECT_EQ(TextY, 100 + Fonts[font].lineHeight) << font;
    // 22: centre the rest of the line between the line start and TextRight.
    SetTextPosn(100, 100);
    TextRight = 500;
    const char* rest = "Hello";
    const int w = TextWidth(rest, 1);
    EXPECT_GT(w, 10);
    PrintString((std::string("\x16") + rest + "\x10" + "the next line is not measured").c_str());
    EXPECT_EQ(TextY, 100 + Fonts[font].lineHeight) << font;
    SetTextPosn(100, 100);
    PrintString((std::string("\x16") + rest).c_str());
    EXPECT_EQ(TextX, (100 + 500 - w) / 2 + w) << font;
    TextRight = 800;
    // An operand byte that is the end of the text ends it.
    SetTextPosn(10, 100);
    PrintString("\x12");
    PrintString("\x11");
    EXPECT_EQ(TextX, 10);
  }
  // The centring of the example: line start 100, right 500, rest 120 wide -> 240.
  EXPECT_EQ((100 + 500 - 120) / 2, 240);
}

TEST_F(Text, ColourControlsAndTheirReset) {
  CurrFont = &Fonts[2];  // sprite glyphs: colours are exact table entries
  const uint16_t* t = Fonts[2].pTextColours;
  SetTextPosn(10, 100);
  PrintString("A\x12\x09" "B\x14" "C");
  const int adv = TextWidth("A", 0);
  auto colourIn = [&](int x0, int x1, uint16_t c) {
    int n = 0;
    for (int y = 100; y < 100 + Fonts[2].lineHeight; y++)
      for (int x = x0; x < x1; x++) n += WorkScreen[y * 800 + x] == c;
    return n;
  };
  EXPECT_GT(colourIn(10, 10 + adv, t[144]), 5);
  EXPECT_EQ(colourIn(10, 10 + adv, t[9]), 0);
  EXPECT_GT(colourIn(10 + adv, 10 + 2 * adv, t[9]), 5);
  EXPECT_GT(colourIn(10 + 2 * adv, 10 + 3 * adv, t[144]), 5);
  // Background boxes: an index, and the darkening one.
  Clear();
  TextBack = 3;
  SetTextPosn(10, 200);
  PrintString("W");
  EXPECT_EQ(WorkScreen[200 * 800 + 10], ColourTables[3]);
  TextBack = TextBackDarken;
  SetTextPosn(100, 200);
  PrintString("W");
  EXPECT_EQ(WorkScreen[200 * 800 + 100], (Paper & HalveMask) >> 1);
  // Blink: colour 80 while bit 4 of the clock is clear.
  Clear();
  TextBack = TextBackNone;
  InternalClock = 0;
  SetTextPosn(10, 300);
  PrintString("\x17W");
  EXPECT_GT(Count(t[80]), 5);
  Clear();
  InternalClock = 16;
  SetTextPosn(10, 300);
  PrintString("\x17W");
  EXPECT_EQ(Count(t[80]), 0);
  InternalClock = 0;
  // "$" prints the language's currency character.
  Clear();
  DollarChar = 163;
  SetTextPosn(10, 300);
  PrintString("$");
  const int pound = Inked(0, 290, 100, 30);
  Clear();
  SetTextPosn(10, 300);
  PrintString("\xA3");
  EXPECT_EQ(Inked(0, 290, 100, 30), pound);
  EXPECT_GT(pound, 4);
}

TEST_F(Text, SpriteFontBottomBound) {
  CurrFont = &Fonts[2];
  const int lh = Fonts[2].lineHeight;
  SetTextPosn(10, 600 - lh);
  PrintString("WWW");
  EXPECT_EQ(Inked(0, 0, 800, 600), 0);
  EXPECT_EQ(TextX, 10);
  SetTextPosn(10, 599 - lh);
  PrintString("WWW");
  EXPECT_GT(Inked(0, 0, 800, 600), 0);
  // A new line that would pass the bottom ends the text: only the first W shows.
  Clear();
  SetTextPosn(10, 599 - lh);
  PrintString("W");
  const int one = Inked(0, 0, 800, 600);
  Clear();
  SetTextPosn(10, 599 - lh);
  PrintString("W\x10W");
  EXPECT_EQ(TextY, 599);
  EXPECT_EQ(Inked(0, 0, 800, 600), one);
}

TEST_F(Text, OutOfRangeCodesPrintTheMissingGlyph) {
  CurrFont = &Fonts[2];
  const SpriteFont& f = Fonts[2];
  const int missing = f.xAdjust + f.missingGlyph.xoff + f.missingGlyph.width + f.spacing;
  EXPECT_GT(missing, 0);
  for (int code : {24, 27, 30, 176, 200, 255}) {
    char text[2] = {char(code), 0};
    SetTextPosn(100, 100);
    PrintString(text);
    EXPECT_EQ(TextX, 100 + missing) << code;
    EXPECT_EQ(TextWidth(text, 0), missing) << code;
  }
  // Code 31 is entry 0, the empty glyph; codes 1..15 end a sprite-font text.
  SetTextPosn(100, 100);
  PrintString("\x1F");
  EXPECT_EQ(TextX, 100);
  PrintString("\x05W");
  EXPECT_EQ(TextX, 100);
}

TEST_F(Text, FontWithoutGlyphsStillPrints) {
  // Build a font from a bank of empty entries: space and missing glyphs are 0 wide.
  RegisterSpriteFile(FileBuffer(SpriteFileBytes(std::vector<std::vector<uint8_t>>(144))), spr::Id(110, 0), 0, 90, -1, -1);
  SpriteFont font{};
  SpriteFontInit(&font, spr::Id(110, 0), 90);
  EXPECT_EQ(font.fReady, 1);
  EXPECT_EQ(font.spaceGlyph.width, 0);
  EXPECT_EQ(font.missingGlyph.width, 0);
  EXPECT_EQ(font.lineHeight, 1);
  EXPECT_EQ(CurrFont, &font);
  SetTextPosn(50, 50);
  PrintString("Hello, world");
  EXPECT_EQ(TextX, 50);
  EXPECT_EQ(Inked(0, 0, 800, 600), 0);
  SpriteFontFree(&font);
  CurrFont = &Fonts[0];
}

TEST_F(Text, SpaceAndMissingGlyphWidthsComeFromTheGlyphs) {
  const SpriteFont& f = Fonts[0];
  int sum = 0, count = 0;
  for (int i = 1; i < GlyphEntries; i++)
    if (f.pGlyphs[i] != &f.spaceGlyph && f.pGlyphs[i] != &f.missingGlyph) sum += f.pGlyphs[i]->width, count++;
  ASSERT_GT(count, 90);
  EXPECT_EQ(f.pGlyphs[1], &f.spaceGlyph);  // code 32 has no sprite: the space
  EXPECT_EQ(f.spaceGlyph.width, sum / count);
  EXPECT_EQ(f.missingGlyph.width, sum / (2 * count));
  EXPECT_EQ(f.pGlyphs[0], &f.emptyGlyph);
}

TEST_F(Text, KeysAppendAsOneOrTwoBytes) {
  char text[16] = "ab";
  AppendKeyToString(text, 'c');
  EXPECT_STREQ(text, "abc");
  AppendKeyToString(text, 42145);
  EXPECT_EQ(uint8_t(text[3]), 164);
  EXPECT_EQ(uint8_t(text[4]), 161);
  EXPECT_EQ(text[5], 0);
  for (int key : {328, 315, 324, 331, 339, 389, 390}) {
    AppendKeyToString(text, key);
    EXPECT_EQ(std::strlen(text), 5u) << key;
  }
  DeleteLastChar(text);
  EXPECT_EQ(std::strlen(text), 4u);
  char empty[2] = "";
  DeleteLastChar(empty);
  EXPECT_STREQ(empty, "");
  EXPECT_STREQ(IntToStr(-1234), "-1234");
  EXPECT_STREQ(IntToStr(0), "0");
}

TEST_F(Text, TextIsClippedAtEveryEdge) {
  // Sprite and system fonts at positions off every edge: nothing outside the
  // screen is touched (the sanitizers watch), and what lies inside is drawn.
  const int positions[][2] = {{-30, 100}, {790, 100}, {300, -5}, {300, 590}, {-20, -4}, {785, 588}, {-2000, 300}};
  for (int font : {0, 1, 2, 5}) {
    for (const auto& p : positions) {
      Clear();
      CurrFont = &Fonts[font];
      SetTextPosn(p[0], p[1]);
      TextBack = 3;
      PrintString("WWWWW\x16WW\x10WW");
      TextBack = TextBackNone;
      // A sprite-font line past the bottom is not printed at all.
      const bool shown = p[0] > -100 && (font != 2 || p[1] + Fonts[2].lineHeight <= 599);
      if (shown) {
        EXPECT_GT(Inked(0, 0, 800, 600), 0) << font << " " << p[0] << "," << p[1];
      }
    }
  }
  // Centring a line wider than the space puts the pen left of 0.
  Clear();
  CurrFont = &Fonts[0];
  SetTextPosn(0, 100);
  TextRight = 100;
  std::string wide = "\x16" + std::string(60, 'W');
  PrintString(wide.c_str());
  EXPECT_GT(Inked(0, 95, 800, 30), 0);
  TextRight = 800;
}

TEST_F(Text, SystemFontsPrintAndMeasureAlike) {
  for (int font : {0, 1, 3, 4, 5, 6}) {
    CurrFont = &Fonts[font];
    ASSERT_NE(CurrFont->hGdiFont, nullptr);
    const char* text = "Tenants pay $20 a week";
    const int w = TextWidth(text, 0);
    EXPECT_GT(w, 60) << font;
    Clear();
    SetTextPosn(10, 100);
    PrintString(text);
    EXPECT_EQ(TextX, 10 + w) << font;
    const uint16_t ink = CurrFont->pTextColours[144];
    EXPECT_GT(Count(ink), 50) << font;
    // Only text pixels are copied with no background.
    EXPECT_EQ(Count(Paper) + Count(ink), 800 * 600) << font;
    // The row offset of font 3 lifts its text by one row.
    int top = 600;
    for (int y = 0; y < 600 && top == 600; y++)
      for (int x = 0; x < 800; x++)
        if (WorkScreen[y * 800 + x] == ink) {
          top = y;
          break;
        }
    EXPECT_GE(top, font == 3 ? 99 : 100) << font;
  }
  // Heights follow the fonts: font 5 is taller than font 0.
  int w0, h0, w5, h5;
  HostMeasureText(Fonts[0].hGdiFont, "Hg", 2, &w0, &h0);
  HostMeasureText(Fonts[5].hGdiFont, "Hg", 2, &w5, &h5);
  EXPECT_GT(h5, h0);
}

TEST_F(Text, SystemFontBackgroundsAndBlackText) {
  CurrFont = &Fonts[1];
  // An opaque background copies the whole box.
  TextBack = 3;
  SetTextPosn(20, 100);
  PrintString("Box");
  EXPECT_GT(Count(ColourTables[3]), 100);
  // Black text on no background is drawn black, not lost.
  Clear();
  TextBack = TextBackNone;
  uint16_t saved = CurrFont->pTextColours[5];
  CurrFont->pTextColours[5] = 0;
  TextColour = 5;
  SetTextPosn(20, 200);
  PrintString("Black");
  EXPECT_GT(Count(0), 50);
  CurrFont->pTextColours[5] = saved;
  // Without a back surface system text is not printed.
  Clear();
  HostSurface* back = lpDDSBack;
  lpDDSBack = nullptr;
  SetTextPosn(20, 200);
  PrintString("Gone");
  EXPECT_EQ(Inked(0, 0, 800, 600), 0);
  lpDDSBack = back;
}

TEST_F(Text, LongSegmentsAndTwoByteCodes) {
  CurrFont = &Fonts[0];
  // A run of 700 letters is printed whole, in segments of the collector's size.
  std::string letters;
  for (int i = 0; i < 700; i++) letters += char('a' + i % 26);
  const int w = TextWidth(letters.c_str(), 0);
  SetTextPosn(-3000, 300);
  PrintString(letters.c_str());
  EXPECT_EQ(TextX, -3000 + w);
  // A lead byte before the end does not take the end as its second byte.
  SetTextPosn(10, 300);
  PrintString("ab\xC4");
  const int x = TextX;
  EXPECT_GT(x, 10);
  // In a double-byte text a lead byte keeps its pair together: the byte after
  // it is not a control byte. In a single-byte text it is one letter, and the
  // new line after it starts a new line, in printing and in measuring.
  const int32_t keep = fDoubleByteText;
  for (int32_t doubleByte : {1, 0}) {
    fDoubleByteText = doubleByte;
    SetTextPosn(10, 300);
    PrintString("a\xC4\x10" "b");
    EXPECT_EQ(TextY, doubleByte ? 300 : 300 + CurrFont->lineHeight) << doubleByte;
    const int32_t whole = TextWidth("a\xC4\x10" "b", 0), first = TextWidth("a\xC4", 0);
    if (doubleByte)
      EXPECT_GT(whole, first);
    else
      EXPECT_EQ(whole, first);
  }
  fDoubleByteText = keep;
}

}  // namespace
