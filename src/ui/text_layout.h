// Text layout and number printing.
#pragma once
#include <cstdint>

#include "media/fonts.h"  // PrintCentred

// The text with its escapes expanded into the pre-format buffer (overwritten
// by the next call) and, with a nonzero width, wrapped to it; with maxLines,
// the text is flowed into that many lines and ends in "..." when it needs more.
const char* FormatText(const char* text, int32_t width, int32_t arg, int32_t maxLines);
// Pixel height of the last text formatted with a nonzero width.
extern int32_t FormattedHeight;
// Lines of the text times the current font's line height.
int32_t TextHeight(const char* text);
// Prints the text ending at x; nothing when it would begin left of the screen.
void PrintRight(const char* text, int32_t x);
// Prints the text in the colour, then puts the text colour back.
void PrintInColour(int32_t colour, const char* text);
// Starts a new line at the text's line start.
void PrintNewLine();
// An amount rounded down for showing: to tens, hundreds, thousands, then to 5000s.
int32_t RoundForDisplay(int32_t v);
// n upper-case hexadecimal digits of v (a shared buffer).
const char* HexString(int32_t v, int32_t n);
// Nine digit sprites of the magnitude of v at (x, y): the money counter.
void DrawNumber(int32_t v, int32_t x, int32_t y);
// The sprites DrawNumber prints, most significant first (leading zeros blank).
void CounterSprites(int32_t v, int32_t ids[9]);
// The date of a day count as six digit sprites at (x, y): year, month, day.
void DrawDate(int32_t days, int32_t x, int32_t y);
// The sprites DrawDate prints.
void DateSprites(int32_t days, int32_t ids[6]);
// The same date as text, "yy/mm/dd", for a line of print (a shared buffer).
const char* DateText(int32_t days);
// A number of days as years and days (each has its own shared buffer and words);
// 0 with flag 0 is the text for no time.
const char* DurationText(int32_t v, int32_t flag);
const char* DurationText2(int32_t v, int32_t flag);
