// The seven fonts, the text state and text printing.
#pragma once
#include <cstdint>

#include "media/sprite_banks.h"

struct HostFont;

// A font: its glyph sprites, colours, spacing, line height and system font.
struct SpriteFont {
  const SpriteHeader** pGlyphs;  // 145 entries: code c (32..175) at c - 31; entry 0 empty
  uint16_t* pTextColours;        // the font's colour table
  int32_t xAdjust;               // added to each glyph's xoff
  int32_t spacing;               // pixels after each glyph
  int32_t lineHeight;
  int32_t fColourGlyphs;         // 1: run-length colour glyphs; 0: one-bit masks
  HostFont* hGdiFont;            // the system font, null = none
  int32_t slot;
  SpriteHeader emptyGlyph, spaceGlyph, missingGlyph;
  int32_t fReady;
};

// Glyph entries of a font: codes 32 .. 175 and the empty entry 0.
constexpr int32_t GlyphEntries = 145;
extern SpriteFont Fonts[7];  // the seven fonts
extern SpriteFont* CurrFont;  // the font PrintString prints in
extern SpriteFont* pBodyFont;   // font 1: the panel screens' text
extern SpriteFont* pSmallFont;  // font 0
extern SpriteFont* pTitleFont;  // font 5: the panel screens' titles

// Text state.
extern int32_t TextX, TextY, TextLineX, TextRight;
extern int32_t TextColour, TextBack;  // TextBack: -1 none, 0x10000 darken, else a colour index
extern int32_t fTextShadow;
extern uint8_t DollarChar;
// The language's text is double-byte (the language text load sets it).
extern int32_t fDoubleByteText;

// TextBack values: no background, darkened background.
constexpr int32_t TextBackNone = -1;
constexpr int32_t TextBackDarken = 0x10000;

// Fonts 1 and 5 have run-length colour glyphs; the others one-bit masks.
bool FontHasColourGlyphs(int32_t font);

// Builds the font's glyph table from the sprites at firstSprite and makes it current.
SpriteFont* SpriteFontInit(SpriteFont* font, int32_t firstSprite, int32_t colourSlot);
// Frees the font's glyph table when there is one.
void SpriteFontFree(SpriteFont* font);
// Sets the font's glyph offset and spacing.
void SetFontSpacing(SpriteFont* font, int32_t xAdjust, int32_t spacing);
// The system fonts of fonts 0, 1 and 3 to 6 (font 2 has none); FreeGdiFonts releases them.
void CreateGdiFonts();
void FreeGdiFonts();
void InitFonts();  // builds the seven fonts from bank 86 and their system fonts
// Frees every font.
void FreeFonts();

// The pen to (x, y), the line start to x.
void SetTextPosn(int32_t x, int32_t y);
// The pen to (x, y), CurrFont = font, then PrintString (text) unless it is null.
void SetFontAndPrint(SpriteFont* font, const char* text, int32_t x, int32_t y);
// Prints at the pen in CurrFont, through its system font when it has one.
void PrintString(const char* text);
// Prints the text centred on x at the current text y.
void PrintCentred(const char* text, int32_t x);
// Told of every text PrintString prints: the pen before and after, and the
// font's line height (the tests that play the program read the screen's
// texts through it); null: nobody.
extern void (*PrintWitness)(const char* text, int32_t x, int32_t y, int32_t endX, int32_t endY,
                            int32_t lineHeight);
// Prints at the pen with CurrFont's glyph sprites.
void PrintFontString(const char* text);
// Width of a text in CurrFont, up to its end or, with stopAtLineEnd, the first 16.
int32_t TextWidth(const char* text, int32_t stopAtLineEnd);

// n as "%d" in one static buffer, valid until the next call.
const char* IntToStr(int32_t n);
// Appends an input key to a text: one byte, two for a double-byte character, none for an editing key.
void AppendKeyToString(char* text, int32_t key);
// Removes the last byte of a text that is not empty.
void DeleteLastChar(char* text);
