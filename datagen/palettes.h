// The colours of the data set. Every palette is 256 RGB entries; entry 0 is
// black. Layout shared by all palettes:
//   1..15    plain colours: 1-3 greys, 4 white, 5-10 red, green, blue,
//            yellow, cyan, magenta, 11-13 dark red, green, blue, 14 brown,
//            15 near black
//   16..231  a 6 x 6 x 6 colour cube: 16 + 36 r + 6 g + b, each 0..5
//   232..247 a grey ramp from dark to light
//   248..255 the palette's team ramp, dark to light (men and headquarters)
// SYSTEM (the panel's fills and lines) has a dark slate at 8, the statistics
// graph's background, instead of yellow, and the teams' colours at their
// text, mark and house colour entries.
// SPRITE1 also carries the five entries of each team at SpriteColours' indexes
// (they replace the entries of the layout there).
#pragma once
#include <cstdint>

struct Palette {
  uint8_t rgb[768];
};

constexpr int CubeFirst = 16;
constexpr int GreyFirst = 232;
constexpr int TeamRampFirst = 248;
constexpr int CubeIndex(int r, int g, int b) { return CubeFirst + 36 * r + 6 * g + b; }

// Teams 0..4 (Council, Green, Red, Blue, Yellow); 5 is grey.
Palette BasePalette();
constexpr int SystemGraphBack = 8;
constexpr int SystemBlock = 7;
constexpr int SystemUnderText = 3;
constexpr int SystemViewPanel = 14;  // the view panel with nothing to show
constexpr int SystemInterest0 = 110, SystemInterest1 = 109, SystemInterest2 = 108;
constexpr int SystemStrength = 106, SystemDamage = 107;
Palette SystemPalette();
Palette TeamPalette(int team);
Palette SpritePalette();
// Each team's sprite colours: the entry numbers and their colours.
extern const int SpriteColourIndex[5][5];
void TeamShade(int team, int shade, uint8_t rgb[3]);
