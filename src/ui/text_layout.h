// Text layout and number printing.
#pragma once
#include <cstdint>

// The text with its escapes expanded (and wrapped to width when nonzero).
const char* FormatText(const char* text, int32_t width, int32_t arg, int32_t maxLines);
// Pixel height of the last text formatted with a nonzero width.
extern int32_t FormattedHeight;
// Prints the text centred on x at the current text y.
void PrintCentred(const char* text, int32_t x);
// Nine digit sprites of the magnitude of v at (x, y).
void DrawNumber(int32_t v, int32_t x, int32_t y);
// The date of a day count as six digit sprites at (x, y).
void DrawDate(int32_t days, int32_t x, int32_t y);
