/*
 * Checks the colour side of the 16-bit screen: palettes of 8-bit components become tables of 256
 * pixels, and the shading, greying and fading effects work on those tables or on the screen's
 * pixels. Nearly everything hangs on one piece of global state, the pixel format, where 1 is 5-5-5
 * and 2 is 5-6-5. A format has to be chosen before a table is filled or a pixel is compared,
 * because the same colour has different bits in each. The plain tests choose it themselves, while
 * InitPalettesTest gets it from its parameter and compares the finished slots with palettes
 * converted here from the same files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sine_table.h"
#include "screen_fixture.h"
#include "support/fatal_catch.h"

namespace {

// One colour with the pixel expected in each format. Intensity is a fixed-point factor with 256 as
// 1.0, applied before the low bits are dropped: 120 at 512 becomes 240, and 240 >> 3 gives 30 in
// the red field.
struct LutCase {
  uint8_t r, g, b;
  int32_t intensity;
  uint16_t rgb555, rgb565;
};

TEST(PaletteToLUT16, KnownColoursInBothFormats) {
  const LutCase cases[] = {
      {255, 255, 255, 256, 0x7FFF, 0xFFFF},
      {8, 4, 8, 256, 0x0401, 0x0821},
      {0, 0, 0, 256, 0x0000, 0x0000},
      {255, 128, 0, 256, 0x7E00, 0xFC00},
      {0, 0, 255, 256, 0x001F, 0x001F},
      {128, 128, 128, 512, 0x7FFF, 0xFFFF},  // saturates at twice the intensity
      {120, 0, 0, 512, 30 << 10, 0xF000},
      {255, 255, 255, 128, 0x3DEF, 0x7BEF},  // half intensity
  };
  for (const LutCase& c : cases) {
    // Only entry 1 gets a colour, so entry 0 stays black and shows whether a component has been
    // read from the wrong triple.
    uint8_t pal[768] = {};
    pal[3] = c.r, pal[4] = c.g, pal[5] = c.b;  // entry 1
    uint16_t table[256] = {};
    UsePixelFormat(1);
    PaletteToLUT16(pal, table, c.intensity);
    EXPECT_EQ(table[1], c.rgb555) << int(c.r) << "," << int(c.g) << "," << int(c.b) << " at " << c.intensity;
    EXPECT_EQ(table[0], 0);
    UsePixelFormat(2);
    PaletteToLUT16(pal, table, c.intensity);
    EXPECT_EQ(table[1], c.rgb565) << int(c.r) << "," << int(c.g) << "," << int(c.b) << " at " << c.intensity;
  }
}

TEST(PaletteToLUT16, OtherFormatLeavesTheTable) {
  uint8_t pal[768];
  for (int i = 0; i < 768; i++) pal[i] = uint8_t(i);
  uint16_t table[256];
  // Each entry starts with its own value and the palette is not black, so a single converted entry
  // would show up.
  for (int i = 0; i < 256; i++) table[i] = uint16_t(0x1234 + i);
  UsePixelFormat(0);
  PaletteToLUT16(pal, table, 256);
  for (int i = 0; i < 256; i++) EXPECT_EQ(table[i], 0x1234 + i);
  // The format outlives the test, so it is put back to 2 for whatever runs next.
  UsePixelFormat(2);
}

// Red and green masks must both match a known pair: the third case joins the 5-6-5 red to the
// 5-5-5 green and gets format 0. HalveMask clears the lowest bit of each component, so that a
// shift right by one cannot push a bit into the neighbouring component.
TEST(PixelFormat, MaskTable) {
  struct Case {
    uint32_t red, green;
    int32_t format;
    uint32_t halve;
    uint32_t r, g, b;
  } cases[] = {
      {0xF800, 0x07E0, 2, 0xF7DE, 0xF800, 0x07E0, 0x001F},
      {0x7C00, 0x03E0, 1, 0x7BDE, 0x7C00, 0x03E0, 0x001F},
      {0xF800, 0x03E0, 0, 0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF},  // an unknown pair
      {0x00FF0000, 0x0000FF00, 0, 0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
  };
  for (const Case& c : cases) {
    gcSetPixelFormat({c.red, c.green, 0x1F});
    EXPECT_EQ(PixelFormat, c.format) << std::hex << c.red;
    EXPECT_EQ(HalveMask, c.halve);
    EXPECT_EQ(RedMask, c.r);
    EXPECT_EQ(GreenMask, c.g);
    EXPECT_EQ(BlueMask, c.b);
  }
  UsePixelFormat(2);
}

// Keeping the lightness and dropping hue and saturation gives the grey. Lightness is the mean of
// the largest and smallest component, so pure red and pure green both give 255 / 2, cut to 127.
TEST(RecolourPalette, GreysOfEqualLightness) {
  struct {
    uint8_t in[3], out;
  } cases[] = {
      {{255, 0, 0}, 127}, {{255, 255, 255}, 255}, {{0, 0, 0}, 0}, {{0, 255, 0}, 127},
  };
  for (auto& c : cases) {
    float h, l, s;
    uint8_t rgb[3];
    RGBToHLS(c.in, &h, &l, &s);
    HLSToRGB(0, l, 0, rgb);
    EXPECT_EQ(rgb[0], c.out) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]);
    EXPECT_EQ(rgb[1], c.out);
    EXPECT_EQ(rgb[2], c.out);
  }
}

TEST(HLS, RoundTripKeepsAColour) {
  const uint8_t in[3] = {200, 100, 50};
  float h, l, s;
  RGBToHLS(in, &h, &l, &s);
  // Hue is in degrees: 60 * (100 - 50) / (200 - 50) = 20.
  EXPECT_NEAR(h, 20.0f, 0.01f);
  uint8_t out[3];
  HLSToRGB(h, l, s, out);
  for (int k = 0; k < 3; k++) EXPECT_NEAR(out[k], in[k], 1);
}

class ColourTablesTest : public ScreenTest {};

// Staining halves each component. In 5-6-5, 0xFC00 & 0xF7DE is 0xF400, and half of that is 0x7A00;
// without the mask the result would be 0x7E00, with a red bit moved into green.
TEST_F(ColourTablesTest, StainHalvesInBothFormats) {
  for (int format : {1, 2}) {
    UsePixelFormat(format);
    ColourTable(10)[0] = 0xFFFF;
    ColourTable(10)[1] = 0x7FFF;
    ColourTable(10)[2] = format == 2 ? 0xFC00 : 0x7E00;
    StainPalette(10, 11);
    if (format == 2) {
      EXPECT_EQ(ColourTable(11)[0], 0x7BEF);
      EXPECT_EQ(ColourTable(11)[2], 0x7A00);
    } else {
      EXPECT_EQ(ColourTable(11)[1], 0x3DEF);
      EXPECT_EQ(ColourTable(11)[2], 0x3D00);
    }
  }
}

// In 5-5-5 the unused top bit survives, as 0xFC00 becomes 0xBDEF. In 5-6-5 white does not stay
// quite white: its green falls from 63 to 62.
TEST_F(ColourTablesTest, GreyOutInBothFormats) {
  struct {
    int format;
    uint16_t in, out;
  } cases[] = {
      {1, 0x7C00, 0x3DEF}, {1, 0xFC00, 0xBDEF}, {1, 0x7FFF, 0x7FFF}, {1, 0x0000, 0x0000},
      {2, 0xF800, 0x7BEF}, {2, 0xFFFF, 0xFFDF}, {2, 0x07E0, 0x7BEF}, {2, 0x0000, 0x0000},
  };
  for (auto& c : cases) {
    UsePixelFormat(c.format);
    WorkScreen[100 * 800 + 100] = c.in;
    WorkScreen[100 * 800 + 101] = c.in;  // outside the rectangle
    GreyOutRect(100, 100, 1, 1);
    EXPECT_EQ(WorkScreen[100 * 800 + 100], c.out) << c.format << " " << std::hex << c.in;
    EXPECT_EQ(WorkScreen[100 * 800 + 101], c.in);
  }
}

TEST_F(ColourTablesTest, GreyOutStaysOnTheScreen) {
  WorkScreen[0] = 0xF800;
  // The rectangle covers -5 to 0 both ways, so pixel (0, 0) is its only part on the screen.
  GreyOutRect(-5, -5, 6, 6);
  EXPECT_EQ(WorkScreen[0], 0x7BEF);
  GreyOutRect(790, 590, 100, 100);  // cut to the screen; ASan watches the edges
}

// The clock shade of an 8 x 8 white rectangle: '#' darkened, '.' left.
TEST_F(ColourTablesTest, ClockShadeQuarters) {
  std::vector<int16_t> sine(SineTableSize);
  for (int i = 0; i < SineTableSize; i++) {
    // A full turn is 512 steps. The peak at step 128 would be 32768, one more than int16_t holds,
    // hence the clamp.
    double v = std::sin(2 * M_PI * (i % 512) / 512) * 32768;
    sine[i] = int16_t(std::max(-32768.0, std::min(32767.0, std::trunc(v))));
  }
  SineTable = sine.data();
  struct {
    int angle;
    const char* rows;
  } cases[] = {
      {0, "####.###" "####.###" "####.###" "####.###" "########" "########" "########" "########"},
      {-7, "####.###" "####.###" "####.###" "####.###" "########" "########" "########" "########"},
      {128, "####...." "####...." "####...." "####...." "########" "########" "########" "########"},
      {256, "####...." "####...." "####...." "####...." "####...." "####...." "####...." "####...."},
      {384, "####...." "####...." "####...." "####...." "........" "........" "........" "........"},
      {600, "........" "........" "........" "........" "........" "........" "........" "........"},
  };
  // The light part grows clockwise from the top as the angle rises. Angles are clamped, not
  // wrapped: -7 looks like 0, and 600 is wholly light, where 600 - 512 = 88 would still leave most
  // of it dark.
  for (auto& c : cases) {
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) WorkScreen[(200 + y) * 800 + 300 + x] = 0xFFFF;
    ClockShadeRect(300, 200, 8, 8, c.angle);
    std::string got;
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) got += WorkScreen[(200 + y) * 800 + 300 + x] == 0xFFFF ? '.' : '#';
    EXPECT_EQ(got, c.rows) << "angle " << c.angle;
  }
  // The table is a local vector, so the global pointer must not outlive it.
  SineTable = nullptr;
}

TEST_F(ColourTablesTest, BrightenPaletteSaturates) {
  WorkPalette[0] = 100;
  WorkPalette[3] = 100;
  WorkPalette[4] = 200;
  WorkPalette[9] = 100;
  // The 50 is a percentage, not an amount to add: 200 becomes 300 and is cut to 255, where adding
  // 50 would give 250.
  BrightenPalette(50, 1, 2);
  EXPECT_EQ(WorkPalette[0], 100);  // entry 0 is outside the range
  EXPECT_EQ(WorkPalette[3], 150);
  EXPECT_EQ(WorkPalette[4], 255);
  EXPECT_EQ(WorkPalette[9], 100);  // entry 3 too
}

static std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Skips the 8 bytes ahead of the palette and converts at intensity 256, which leaves components
// unscaled. The result is in the current pixel format, so call it only once the format is set.
static std::vector<uint16_t> Lut(const std::vector<uint8_t>& file) {
  std::vector<uint16_t> t(256);
  PaletteToLUT16(file.data() + 8, t.data(), 256);
  return t;
}

// ASSERT_EQ leaves only this helper, so a wrong slot reports its first bad entry and the caller
// goes on to the next slot.
static void ExpectSlot(int slot, const std::vector<uint16_t>& want) {
  for (int e = 0; e < 256; e++) ASSERT_EQ(ColourTable(slot)[e], want[e]) << "slot " << slot << " entry " << e;
}

// A companion is the slot after a colour set and holds the same colours at half brightness.
static void ExpectCompanion(int slot) {
  for (int e = 0; e < 256; e++)
    ASSERT_EQ(ColourTable(slot + 1)[e], (ColourTable(slot)[e] & HalveMask) >> 1) << "slot " << slot << " entry " << e;
}

class InitPalettesTest : public ScreenTest, public ::testing::WithParamInterface<int> {
 protected:
  // Runs before each test, so the bodies find the slots already filled for the format under test.
  void SetUp() override { SetUpScreen(GetParam()); }
};

TEST_P(InitPalettesTest, SlotsFromTheGeneratedPalettes) {
  auto dir = GameDataDir() / "PALETTES";
  auto file = [&](const char* n) { return Lut(ReadFile(dir / n)); };
  ExpectSlot(0, file("SYSTEM.COL"));
  ExpectSlot(50, file("STATUS02.COL"));
  ExpectSlot(89, file("STATUS02.COL"));
  ExpectSlot(53, file("MICE.COL"));
  ExpectSlot(90, file("ALLTEXT.COL"));
  ExpectSlot(91, file("SUPBOL22.COL"));
  ExpectSlot(92, file("CHICCOLR.COL"));
  const char* men[] = {"MEN_PUR.COL", "MEN_GRN.COL", "MEN_RED.COL", "MEN_BLU.COL", "MEN_YEL.COL", "MEN_GRY.COL"};
  for (int k = 0; k < 6; k++) {
    ExpectSlot(70 + 2 * k, file(men[k]));
    ExpectCompanion(70 + 2 * k);
  }
  // The green file stands twice, so slots 148 and 150 hold the same colours.
  const char* hq[] = {"HQ_GRN.COL", "HQ_GRN.COL", "HQ_RED.COL", "HQ_BLU.COL", "HQ_YEL.COL"};
  for (int k = 0; k < 5; k++) {
    ExpectSlot(148 + 2 * k, file(hq[k]));
    ExpectCompanion(148 + 2 * k);
  }

  auto sprite = file("SPRITE1.COL");
  ExpectSlot(56, sprite);  // Green's own colours
  ExpectSlot(66, sprite);
  ExpectSlot(68, sprite);
  // The five sprite colours of each team: Council, Green, Red, Blue, Yellow.
  const int teamColours[5][5] = {{74, 76, 137, 75, 136},
                                 {62, 203, 207, 202, 204},
                                 {66, 212, 210, 213, 211},
                                 {122, 64, 171, 168, 56},
                                 {8, 9, 61, 39, 219}};
  for (int t = 0; t < 5; t++) {
    auto want = sprite;
    // A team's slot is the sprite palette with Green's five entries replaced by that team's. For
    // Red, t = 2, entry 62 of slot 58 takes the colour of entry 66. For Green the replacement
    // changes nothing, which is why slot 56 equals the plain palette.
    for (int j = 0; j < 5; j++) want[size_t(teamColours[1][j])] = sprite[size_t(teamColours[t][j])];
    ExpectSlot(54 + 2 * t, want);
    ExpectCompanion(54 + 2 * t);
  }
  ExpectCompanion(64);  // shadowed grey parts are not black
}

TEST_P(InitPalettesTest, TeamColoursDistinctAndGrey) {
  for (int j = 0; j < 5; j++) {
    int e = SpriteColours[1][j];
    for (int a = 0; a < 5; a++)
      for (int b = a + 1; b < 5; b++)
        EXPECT_NE(ColourTable(54 + 2 * a)[e], ColourTable(54 + 2 * b)[e]) << "teams " << a << "," << b << " entry " << e;
    EXPECT_NE(ColourTable(55 + 2 * 1)[e], 0);
  }
  // The grey set: each entry's components equal.
  for (int e = 1; e < 256; e++) {
    uint16_t p = ColourTable(64)[e];
    // Red and blue have five bits in both formats and compare directly; green is left out because
    // it has six in 5-6-5.
    int r = PixelFormat == 2 ? (p >> 11) : (p >> 10) & 31, b = p & 31;
    EXPECT_EQ(r, b) << e;
  }
  // The text colours the fonts use.
  for (int e : {144, 112, 176, 80, 64}) EXPECT_NE(ColourTable(90)[e], 0) << e;
}

INSTANTIATE_TEST_SUITE_P(Formats, InitPalettesTest, ::testing::Values(1, 2));

TEST_F(ColourTablesTest, PaletteFilesRefusedWhenShortOrMissing) {
  auto dir = FreshTempDir("palettes");
  std::filesystem::create_directories(dir / "PALETTES");
  {
    std::ofstream f(dir / "PALETTES" / "SHORT.COL", std::ios::binary);
    // One byte less than the 8 + 768 a palette file needs.
    f << std::string(8 + 767, '\x40');
  }
  {
    std::ofstream f(dir / "PALETTES" / "EXACT.COL", std::ios::binary);
    // The leading bytes differ from the palette bytes, so pal[0] == 0x40 below proves that they
    // were skipped.
    f << std::string(8, 'H') << std::string(768, '\x40');
  }
  std::filesystem::current_path(dir);
  // The name is relative, so the working directory has to be changed first. Its lower case and
  // backslash differ from the directory made above, and the load has to find the files all the
  // same.
  std::snprintf(PalettesDir, DirSize, "palettes\\");
  EXPECT_NE(FatalTextOf([] { LoadPalette("SHORT.COL"); }).find("SHORT.COL is too short"), std::string::npos);
  EXPECT_NE(FatalTextOf([] { LoadPalette("NONE.COL"); }).find("Error opening file"), std::string::npos);
  uint8_t* pal = nullptr;
  EXPECT_EQ(FatalTextOf([&] { pal = LoadPalette("EXACT.COL"); }), "");
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(pal[0], 0x40);
  EXPECT_EQ(pal[767], 0x40);
}

TEST_F(ColourTablesTest, ScreenFadeOfZeroDoesNothing) {
  BackgroundBuffer[5] = 0x1234;
  ScreenFade(0);
  EXPECT_EQ(BackgroundBuffer[5], 0x1234);
}

// Fading in, step k of N takes component value i to ((2i + 1) k) / (2N);
// fading out, to (i (N - k)) / N: the last step in shows the picture, the
// last step out is black.
TEST(ScreenFadeRamp, StepsOfTheFadeInAndOut) {
  // A negative n fades out over -n steps. For n = 3, k = 1, value 3 gives 7 * 1 / 6 = 1; for n =
  // -3, k = 1, value 31 gives 31 * 2 / 3 = 20.
  struct Case {
    int32_t n, k;
    std::vector<std::pair<int, int>> values;  // i, ramp[i]
  } cases[] = {
      {3, 1, {{0, 0}, {2, 0}, {3, 1}, {8, 2}, {31, 10}, {63, 21}}},
      {3, 2, {{0, 0}, {1, 1}, {2, 1}, {31, 21}, {63, 42}}},
      {3, 3, {{0, 0}, {1, 1}, {31, 31}, {62, 62}, {63, 63}}},
      {4, 1, {{3, 0}, {4, 1}, {11, 2}, {63, 15}}},
      {1, 1, {{0, 0}, {17, 17}, {63, 63}}},
      {-3, 1, {{1, 0}, {2, 1}, {31, 20}, {63, 42}}},
      {-3, 2, {{2, 0}, {3, 1}, {31, 10}, {63, 21}}},
      {-3, 3, {{1, 0}, {31, 0}, {63, 0}}},
      {-4, 1, {{1, 0}, {2, 1}, {4, 3}, {63, 47}}},
  };
  for (const Case& c : cases) {
    uint8_t ramp[64];
    FadeRamp(c.n, c.k, ramp);
    for (auto [i, v] : c.values) EXPECT_EQ(ramp[i], v) << "n " << c.n << " k " << c.k << " i " << i;
    // A brighter component must never come out darker than a dimmer one at the same step.
    for (int i = 1; i < 64; i++) EXPECT_GE(ramp[i], ramp[i - 1]) << "n " << c.n << " k " << c.k;
  }
}

TEST_F(ColourTablesTest, FreePalettesTwice) {
  FreePalettes();
  EXPECT_EQ(ColourTables, nullptr);
  // With ColourTables already null, a second call must simply return.
  FreePalettes();
}

}  // namespace
