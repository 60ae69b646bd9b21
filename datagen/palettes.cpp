// The ".COL" palettes: an 8-byte header, then 256 entries of red, green, blue.
#include "palettes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "writers.h"

const int SpriteColourIndex[5][5] = {
    {74, 76, 137, 75, 136}, {62, 203, 207, 202, 204}, {66, 212, 210, 213, 211},
    {122, 64, 171, 168, 56}, {8, 9, 61, 39, 219},
};

static const uint8_t TeamColour[6][3] = {
    {215, 215, 205}, // Council: off-white, no gang's colour
    {40, 170, 60},   // Green
    {205, 40, 40},   // Red
    {50, 90, 215},   // Blue
    {230, 200, 40},  // Yellow
    {150, 150, 150}, // grey
};

static void Set(Palette& p, int i, int r, int g, int b) {
  p.rgb[3 * i] = uint8_t(r);
  p.rgb[3 * i + 1] = uint8_t(g);
  p.rgb[3 * i + 2] = uint8_t(b);
}

static int Scale(int c, int percent) {
  int v = c * percent / 100;
  return v > 255 ? 255 : v;
}

// Five clearly different shades per team: full, dark, light, mid, darkest.
void TeamShade(int team, int shade, uint8_t rgb[3]) {
  static const int Percent[5] = {100, 60, 130, 80, 40};
  for (int k = 0; k < 3; k++) rgb[k] = uint8_t(Scale(TeamColour[team][k], Percent[shade]));
}

Palette BasePalette() {
  Palette p{};
  static const uint8_t Plain[15][3] = {
      {64, 64, 64}, {128, 128, 128}, {192, 192, 192}, {255, 255, 255}, {255, 0, 0},
      {0, 255, 0},  {0, 0, 255},     {255, 255, 0},   {0, 255, 255},   {255, 0, 255},
      {128, 0, 0},  {0, 128, 0},     {0, 0, 128},     {128, 96, 48},   {32, 32, 32},
  };
  for (int i = 1; i <= 15; i++) Set(p, i, Plain[i - 1][0], Plain[i - 1][1], Plain[i - 1][2]);
  for (int r = 0; r < 6; r++)
    for (int g = 0; g < 6; g++)
      for (int b = 0; b < 6; b++) Set(p, CubeIndex(r, g, b), r * 51, g * 51, b * 51);
  for (int i = 0; i < 16; i++) Set(p, GreyFirst + i, 8 + i * 16, 8 + i * 16, 8 + i * 16);
  for (int i = 0; i < 8; i++) Set(p, TeamRampFirst + i, 40 + i * 30, 40 + i * 30, 40 + i * 30);
  return p;
}

// The radar's, the estates map's and the graph's colours. The teams' entries
// (text, mark and house colour of each, fixed by the game) carry the team's
// colour: the mark bright, the house a little darker; the council's stands
// apart from every gang.
Palette SystemPalette() {
  Palette p = BasePalette();
  Set(p, SystemGraphBack, 24, 32, 48);  // under light text and the teams' graph lines
  static const int Text[5] = {32, 64, 96, 128, 160}, Mark[5] = {1, 2, 6, 4, 5}, House[5] = {33, 65, 97, 41, 73};
  for (int t = 0; t < 5; t++) {
    const uint8_t* c = TeamColour[t];
    Set(p, Text[t], c[0], c[1], c[2]);
    Set(p, Mark[t], Scale(c[0], 115), Scale(c[1], 115), Scale(c[2], 115));
    Set(p, House[t], Scale(c[0], 80), Scale(c[1], 80), Scale(c[2], 80));
  }
  Set(p, SystemBlock, 112, 92, 60);      // house blocks on the police and tenants radar: their earth
  Set(p, SystemInterest0, 70, 180, 70);  // police interest, and a man's energy: green, amber, red
  Set(p, SystemInterest1, 230, 170, 40);
  Set(p, SystemInterest2, 220, 60, 40);
  Set(p, SystemUnderText, 36, 42, 60);   // bars, boxes and message boxes light text is printed on: a dark slate
  Set(p, SystemViewPanel, 20, 24, 30);   // the view panel's empty page, and under a house kind: an unlit screen
  Set(p, SystemStrength, 70, 180, 70);   // a house's strength bar and its damage
  Set(p, SystemDamage, 170, 30, 30);
  return p;
}

Palette TeamPalette(int team) {
  Palette p = BasePalette();
  for (int i = 0; i < 8; i++) {
    int percent = 35 + i * 15;  // 35% .. 140%
    Set(p, TeamRampFirst + i, Scale(TeamColour[team][0], percent), Scale(TeamColour[team][1], percent),
        Scale(TeamColour[team][2], percent));
  }
  return p;
}

Palette SpritePalette() {
  Palette p = BasePalette();
  for (int t = 0; t < 5; t++)
    for (int j = 0; j < 5; j++) {
      uint8_t c[3];
      TeamShade(t, j, c);
      Set(p, SpriteColourIndex[t][j], c[0], c[1], c[2]);
    }
  return p;
}

// Text palettes: sixteen rows of sixteen, each row one colour from light to
// dark, so that every colour a text names (64, 80, 112, 144, 176, ...) shows.
static Palette TextPalette(int variant) {
  static const uint8_t Rows[16][3] = {
      {255, 255, 255}, {255, 240, 120}, {120, 220, 255}, {255, 160, 60}, {255, 255, 255}, {255, 230, 0},
      {255, 90, 90},   {140, 200, 255}, {160, 255, 160}, {255, 255, 200}, {255, 140, 220}, {200, 200, 255},
      {180, 255, 120}, {255, 200, 150}, {220, 220, 220}, {255, 255, 0},
  };
  Palette p{};
  for (int i = 1; i < 256; i++) {
    int row = (i / 16 + variant) % 16, step = i % 16;
    int percent = 100 - step * 4;  // 100% .. 40%: never black
    Set(p, i, Scale(Rows[row][0], percent), Scale(Rows[row][1], percent), Scale(Rows[row][2], percent));
  }
  // The teams' text colours (32, 64, 96, 128, 160) are their colours, lightened
  // a little to read on the dark panels.
  for (int t = 0; t < 5; t++)
    for (int step = 0; step < 16; step++) {
      int c[3];
      for (int k = 0; k < 3; k++) c[k] = (TeamColour[t][k] * 3 + 255) / 4;
      const int percent = 100 - step * 4;
      Set(p, 32 * (t + 1) + step, Scale(c[0], percent), Scale(c[1], percent), Scale(c[2], percent));
    }
  return p;
}

static void WriteOne(const std::filesystem::path& dir, const char* name, const Palette& p) {
  std::filesystem::path path = dir / name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "bfdatagen: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  static const char Header[8] = {'B', 'F', 'C', 'O', 'L', 0, 1, 0};
  bool ok = std::fwrite(Header, 1, 8, f) == 8 && std::fwrite(p.rgb, 1, 768, f) == 768;
  if (std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "bfdatagen: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

void WritePalettes(const std::filesystem::path& root) {
  std::filesystem::path dir = root / "PALETTES";
  std::filesystem::create_directories(dir);
  WriteOne(dir, "SYSTEM.COL", SystemPalette());
  WriteOne(dir, "STATUS02.COL", BasePalette());
  WriteOne(dir, "MICE.COL", BasePalette());
  WriteOne(dir, "ALLTEXT.COL", TextPalette(0));
  WriteOne(dir, "SUPBOL22.COL", TextPalette(5));
  WriteOne(dir, "CHICCOLR.COL", TextPalette(9));
  WriteOne(dir, "SPRITE1.COL", SpritePalette());
  static const char* const Men[6] = {"MEN_PUR.COL", "MEN_GRN.COL", "MEN_RED.COL",
                                     "MEN_BLU.COL", "MEN_YEL.COL", "MEN_GRY.COL"};
  for (int t = 0; t < 6; t++) WriteOne(dir, Men[t], TeamPalette(t));
  static const char* const Hq[4] = {"HQ_GRN.COL", "HQ_RED.COL", "HQ_BLU.COL", "HQ_YEL.COL"};
  // The headquarters' own colours with each team's ramp.
  const Palette hq = HeadquartersPalette(root);
  for (int t = 0; t < 4; t++) {
    Palette p = TeamPalette(t + 1);
    std::copy(hq.rgb, hq.rgb + 3 * TeamRampFirst, p.rgb);
    WriteOne(dir, Hq[t], p);
  }
}
