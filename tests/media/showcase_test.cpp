// Loads the generated data set, prints characters, houses, effects and text
// into the work screen, writes it to an image file and checks the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "media/sprite_numbers.h"
#include "sprite_fixture.h"
#include "support/paths.h"

namespace {

// Number of pixels in a rectangle that differ from the given colour.
int PixelsNot(uint16_t colour, int x, int y, int w, int h) {
  int n = 0;
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++) n += WorkScreen[j * ScreenWidth + i] != colour;
  return n;
}

class Showcase : public SpriteTest {};

TEST_F(Showcase, PrintsSpritesAndTextIntoTheWorkScreenAndItsImage) {
  const uint16_t back = 0x3186;
  for (int i = 0; i < ScreenWidth * ScreenHeight; i++) WorkScreen[i] = back;
  // Houses of a few kinds along the top.
  const int kinds[] = {3, 5, 34, 36, 44, 47, 0};
  for (int i = 0; i < 7; i++) {
    PrintTeam = 2;
    ASSERT_NE(PrintFrame(spr::HouseFrame(kinds[i]), 60 + i * 110, 150), nullptr) << kinds[i];
  }
  // Every character type walking, front and back, in team colours.
  for (int t = 0; t < spr::CharTypeCount - 1; t++) {
    for (int f = 0; f < 4; f++) {
      PrintTeam = 1 + t % 4;
      PrintFrame(spr::CharFrame(t, spr::CharWalk, f) + (f & 1), 20 + t * 28, 230 + f * 36);
    }
  }
  // A worker, a gangster and a police officer through all their actions.
  const int types[3] = {0, 2, 16};
  for (int k = 0; k < 3; k++)
    for (int e = 0; e < spr::CharEnd; e++) {
      PrintTeam = 2;
      PrintFrame(spr::CharFrame(types[k], 0, 0) + e, 14 + e * 17, 410 + k * 40);
    }
  for (int e = 0; e < 20; e++) PrintFrame(spr::FxSprite(spr::FxExplosion, e), 20 + e * 30, 560);
  for (int f = 0; f < 7; f++) {
    CurrFont = &Fonts[f];
    TextColour = 144;
    TextBack = -1;
    SetTextPosn(620, 400 + f * 24);
    PrintString("Font AaBb 0123");
  }
  const char* keep = std::getenv("BF_SHOWCASE");
  const auto dir = FreshTempDir("showcase");
  const std::string path = keep ? std::string(keep) : (dir / "work.bmp").string();
  WriteWorkScreenBmp(path);

  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bmp.size(), 54u + 3u * ScreenWidth * ScreenHeight);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(BmpPixel(bmp, 0, 0), back);
  // Each house covers a good part of its box; the space between rows stays empty.
  for (int i = 0; i < 7; i++) EXPECT_GT(PixelsNot(back, 40 + i * 110, 100, 40, 40), 400) << kinds[i];
  // The worker's yellow hard hat, the police officer's navy uniform and the gangster's black suit
  // make them look different: their standing frames differ in most drawn pixels.
  auto figure = [&](int t) {
    std::vector<uint16_t> v;
    for (int y = 0; y < 34; y++)
      for (int x = -8; x < 9; x++) v.push_back(WorkScreen[(410 + 40 * t - 32 + y) * ScreenWidth + 14 + 8 * 17 + x]);
    return v;
  };
  auto differ = [](const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
    return n;
  };
  EXPECT_GT(differ(figure(0), figure(1)), 80);
  EXPECT_GT(differ(figure(0), figure(2)), 80);
  EXPECT_GT(differ(figure(1), figure(2)), 80);
  // Text: the system fonts print in the text colour's pixel.
  const uint16_t ink = ColourTable(AllTextSlot)[144];
  int inked = 0;
  for (int y = 400; y < 420; y++)
    for (int x = 620; x < 800; x++) inked += WorkScreen[y * ScreenWidth + x] == ink;
  EXPECT_GT(inked, 40);
  // The sprite-only font 2 prints too.
  EXPECT_GT(PixelsNot(back, 620, 448, 150, 16), 40);
  // Reading the file gives the same pixels.
  for (int y = 0; y < ScreenHeight; y += 37)
    for (int x = 0; x < ScreenWidth; x += 41) ASSERT_EQ(BmpPixel(bmp, x, y), WorkScreen[y * ScreenWidth + x]);
}

// Houses written with their depth and shadows, then people in front of, behind
// and beside them, depth-tested as the map view draws them.
TEST_F(Showcase, PeopleBehindAHouseAreHiddenAndInItsShadowDarker) {
  const uint16_t grass = 0x3C84;
  for (int i = 0; i < ScreenWidth * ScreenHeight; i++) WorkScreen[i] = grass;
  for (int y = 0; y < DepthRows; y++)
    for (int x = 0; x < DepthPitch; x++)
      DepthMap[y * DepthPitch + x] = y < 8 || y >= 424 ? 254 : uint8_t(((y - 8) >> 2) * 2);
  ClipLeft = MapViewX, ClipTop = MapViewY, ClipRight = MapViewX + MapViewW, ClipBottom = MapViewY + MapViewH;
  fNoDepthTest = 0;
  auto depthAt = [](int screenY) { return screenY - MapViewY + 8; };
  // A row of houses; each is printed at the depth of its hot spot row less 6.
  fWriteDepth = 1;
  const int houseY = 300;
  for (int i = 0; i < 5; i++) {
    PrintDepth = depthAt(houseY) - 6;
    PrintTeam = 1 + i % 4;
    PrintFrame(spr::HouseFrame(3 + 3 * i), 100 + i * 150, houseY);
  }
  fWriteDepth = 0;
  // One man well behind the first house, one in front of it, one in the shadow of the second.
  const int manX = 100, behindY = houseY - 20, frontY = houseY + 40;
  auto man = [&](int type, int x, int y) {
    PrintDepth = depthAt(y);
    PrintTeam = 2;
    return PrintFrame(spr::CharFrame(type, spr::CharStand, 0), x, y);
  };
  const uint16_t before = WorkScreen[(behindY - 10) * 800 + manX];
  man(0, manX, behindY);
  EXPECT_EQ(WorkScreen[(behindY - 10) * 800 + manX], before);  // hidden by the house
  REGN* front = man(16, manX + 10, frontY);
  ASSERT_NE(front, nullptr);
  int drawn = 0;
  for (int y = front->y; y < front->y + front->h; y++)
    for (int x = front->x; x < front->x + front->w; x++) drawn += WorkScreen[y * 800 + x] != grass;
  EXPECT_GT(drawn, 60);
  // The shadow of the second house lies to its right: a man there is drawn from the dark table.
  const int shadowX = 250 + spr::HouseShapes[6].footh * 16 + 6, shadowY = houseY - 4;
  ASSERT_EQ(DepthMap[shadowY * 832 + shadowX - DepthOffset] & 1, 1);
  PrintDepth = depthAt(shadowY);
  REGN* dark = PrintFrame(spr::Id(spr::BankMen, 0), shadowX, shadowY);
  ASSERT_NE(dark, nullptr);
  const REGN d = *dark;
  const int lightY = shadowY + 110;  // the same man in the open
  PrintDepth = depthAt(lightY);
  PrintFrame(spr::Id(spr::BankMen, 0), shadowX, lightY);
  int darker = 0;
  for (int y = d.y; y < d.y + d.h; y++)
    for (int x = d.x; x < d.x + d.w; x++) {
      const uint16_t lit = WorkScreen[(y + 110) * 800 + x], here = WorkScreen[y * 800 + x];
      if (lit == grass || !(DepthMap[y * 832 + x - DepthOffset] & 1)) continue;
      EXPECT_EQ(here, uint16_t((lit & HalveMask) >> 1)) << x << "," << y;
      darker++;
    }
  EXPECT_GT(darker, 20);
  const char* keep = std::getenv("BF_STREET");
  const auto dir = FreshTempDir("street");
  WriteWorkScreenBmp(keep ? std::string(keep) : (dir / "street.bmp").string());
}

}  // namespace
