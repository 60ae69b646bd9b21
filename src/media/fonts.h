// The seven fonts, the text state and text printing.
#pragma once
#include <cstdint>

#include "media/sprite_banks.h"

struct HostFont;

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

constexpr int32_t GlyphEntries = 145;
extern SpriteFont Fonts[7];
extern SpriteFont* CurrFont;
extern SpriteFont* pBodyFont;   // font 1: the panel screens' text
extern SpriteFont* pSmallFont;  // font 0
extern SpriteFont* pTitleFont;  // font 5: the panel screens' titles

// Text state.
extern int32_t TextX, TextY, TextLineX, TextRight;
extern int32_t TextColour, TextBack;  // TextBack: -1 none, 0x10000 darken, else a colour index
extern int32_t fTextShadow;
extern uint8_t DollarChar;

constexpr int32_t TextBackNone = -1;
constexpr int32_t TextBackDarken = 0x10000;

// Fonts 1 and 5 have run-length colour glyphs; the others one-bit masks.
bool FontHasColourGlyphs(int32_t font);

SpriteFont* SpriteFontInit(SpriteFont* font, int32_t firstSprite, int32_t colourSlot);
void SpriteFontFree(SpriteFont* font);
void SetFontSpacing(SpriteFont* font, int32_t xAdjust, int32_t spacing);
void CreateGdiFonts();
void FreeGdiFonts();
void InitFonts();  // builds the seven fonts from bank 86 and their system fonts
void FreeFonts();

void SetTextPosn(int32_t x, int32_t y);
void SetFontAndPrint(SpriteFont* font, const char* text, int32_t x, int32_t y);
void PrintString(const char* text);
void PrintFontString(const char* text);
// Width of a text in CurrFont, up to its end or, with stopAtLineEnd, the first 16.
int32_t TextWidth(const char* text, int32_t stopAtLineEnd);

const char* IntToStr(int32_t n);
void AppendKeyToString(char* text, int32_t key);
void DeleteLastChar(char* text);
