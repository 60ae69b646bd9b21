// System-font text on SDL2_ttf: fonts of a pixel height and weight, measuring
// and opaque drawing into a 16-bit surface. Texts are in the language's code
// page and converted to UTF-8 here.
#pragma once
#include <cstdint>
#include <string>

struct HostFont;

// Opens DejaVu Sans (bold for a weight of 700 or more), or the CJK face while
// the code page is Big5, at a height in pixels;
// null when the font cannot be opened.
HostFont* HostOpenFont(int32_t pixelHeight, int32_t weight);
void HostCloseFont(HostFont* font);

// The code page of the texts: "CP1252" (the default) or "BIG5".
void HostSetTextCodePage(const char* codePage);
// True while the code page is the double-byte one.
bool HostTextIsDoubleByte();
// len bytes of text in the code page as UTF-8; a byte it cannot convert becomes "?".
std::string HostTextToUtf8(const char* text, int32_t len);
// The code of a Unicode character in the code page: one byte below 256, or a
// lead byte * 256 + trail byte; 0 when the code page lacks the character.
int32_t HostCharCode(uint32_t codePoint);

// Size in pixels of len bytes of text; 0 x 0 for an empty text.
void HostMeasureText(HostFont* font, const char* text, int32_t len, int32_t* w, int32_t* h);

// Draws the text at (0, 0) into surface (sw x sh pixels, pitch in pixels),
// opaque and clipped: fg under the glyphs, bg elsewhere in the text's box.
void HostDrawText(HostFont* font, const char* text, int32_t len, uint16_t fg, uint16_t bg, uint16_t* surface,
                  int32_t pitch, int32_t sw, int32_t sh);
