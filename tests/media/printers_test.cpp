// Edge cases of the printers: depth limits, team colours, clipping at the
// top, shadows, restore rectangles and bad ids.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/colour_tables.h"
#include "media/sprite_numbers.h"
#include "platform/errors.h"
#include "platform/memory.h"
#include "platform/packed_file.h"
#include "sprite_bytes.h"
#include "sprite_fixture.h"

namespace {

constexpr int Bank = 100, ShadowBank = 101, MenBank = 102;

class Printers : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // 0: a 4 x 3 block of colour 7, hot spot at its bottom left; 1: one pixel.
    std::vector<uint8_t> block(12, 7);
    RegisterSpriteFile(FileBuffer(SpriteFileBytes({SpriteBytes(0, -3, 4, 3, block), SpriteBytes(0, 0, 1, 1, {9})})), spr::Id(Bank, 0), 0, 93, -1, -1);
    // A 10 x 2 shadow with every bit set.
    RegisterSpriteFile(FileBuffer(SpriteFileBytes({SpriteBytes(0, 0, 10, 2, {0xFF, 0xC0, 0xFF, 0xC0})})), spr::Id(ShadowBank, 0), 1, 93, -1, -1);
    RegisterSpriteFile(FileBuffer(SpriteFileBytes({SpriteBytes(0, 0, 1, 1, {9})})), spr::Id(MenBank, 0), 0, 70, -1, -1);
    fRestoreOff = 1;
    fNoDepthTest = 0;
    std::memset(DepthMap, 0, 832 * 432);
    for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = 0x8410;
  }
  static uint16_t At(int x, int y) { return WorkScreen[y * 800 + x]; }
  static uint8_t& Depth(int x, int y) { return DepthMap[y * 832 + x - DepthOffset]; }
};

TEST_F(Printers, DepthLimits) {
  const uint16_t c = ColourTable(93)[9];
  // PrintDepth 2048 prints at 254: over every depth below, not over the 254 border.
  PrintDepth = 2048;
  Depth(100, 100) = 252;
  PrintFrame(spr::Id(Bank, 1), 100, 100);
  EXPECT_EQ(At(100, 100), c);
  Depth(101, 100) = 254;
  PrintFrame(spr::Id(Bank, 1), 101, 100);
  EXPECT_NE(At(101, 100), c);
  // -12 gives d = -2: nothing.
  PrintDepth = -12;
  EXPECT_EQ(PrintFrame(spr::Id(Bank, 1), 102, 100), nullptr);
  EXPECT_NE(At(102, 100), c);
  EXPECT_EQ(PrintDepthByte(2048), 254);
  EXPECT_EQ(PrintDepthByte(-12), -2);
  EXPECT_EQ(PrintDepthByte(100), 54);
}

TEST_F(Printers, DepthWritingFollowsTheColumnProfile) {
  // One-pixel sprites at distances r from their hot spots: each writes the
  // profile max(d + T(r), 0) + 2, T(r) = -2 * ((|r| + 4) / 8) - 2 up to 639.
  struct {
    int xoff, printDepth;
    uint32_t flags;
    int want;
  } cases[] = {
      {-2, 100, 0, 54},            // d 54, within 3 pixels: T = -2
      {12, 100, 0, 50},            // T = -6
      {-600, 0, 0, 2},             // d 4, T = -152: the floor
      {636, 2048, 0, 94},          // d 254, T = -162
      {-700, 100, 0, 2},           // past the table: as 639
      {-600, 100, spr::FlatProfile, 54},
  };
  std::vector<std::vector<uint8_t>> sprites;
  for (auto& c : cases) sprites.push_back(SpriteBytes(c.xoff, 0, 1, 1, {9}));
  uint8_t* file = FileBuffer(SpriteFileBytes(sprites));
  RegisterSpriteFile(file, spr::Id(103, 0), 0, 93, -1, -1);
  fWriteDepth = 1;
  for (size_t i = 0; i < std::size(cases); i++) {
    const int left = 100 + 20 * int(i), y = 200;
    PrintDepth = cases[i].printDepth;
    PrintFrame(int32_t(uint32_t(spr::Id(103, int32_t(i))) | cases[i].flags), left - cases[i].xoff, y);
    EXPECT_EQ(At(left, y), ColourTable(93)[9]) << cases[i].xoff;
    EXPECT_EQ(Depth(left, y), cases[i].want) << cases[i].xoff;
  }
  fWriteDepth = 0;
}

TEST_F(Printers, TeamColoursAreOneShot) {
  fNoDepthTest = 1;
  PrintTeam = 3;
  PrintFrame(spr::Id(MenBank, 0), 10, 100);
  EXPECT_EQ(At(10, 100), ColourTable(76)[9]);
  EXPECT_EQ(PrintTeam, 1);
  PrintFrame(spr::Id(MenBank, 0), 11, 100);
  EXPECT_EQ(At(11, 100), ColourTable(72)[9]);
  PrintColourShift = 512;
  PrintFrame(spr::Id(MenBank, 0), 12, 100);
  EXPECT_EQ(At(12, 100), ColourTable(73)[9]);
  EXPECT_EQ(PrintColourShift, 0);
  // A team number far outside the sets keeps the bank's own table.
  PrintTeam = 1000;
  PrintFrame(spr::Id(MenBank, 0), 13, 100);
  EXPECT_EQ(At(13, 100), ColourTable(70)[9]);
}

TEST_F(Printers, ClipTopByTheHeightRejectsAndOneRowLessDrawsTheLastRow) {
  fNoDepthTest = 1;
  ClipTop = 100;
  EXPECT_EQ(PrintFrame(spr::Id(Bank, 0), 50, 100), nullptr);  // rows 97..99 all above
  EXPECT_EQ(At(50, 99), 0x8410);
  REGN* r = PrintFrame(spr::Id(Bank, 0), 60, 101);  // rows 98..100: the last one shows
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->y, 100);
  EXPECT_EQ(r->h, 1);
  EXPECT_EQ(At(60, 100), ColourTable(93)[7]);
  EXPECT_EQ(At(60, 99), 0x8410);
}

TEST_F(Printers, ShadowsHalveTwiceOrOnceWhileWritingDepth) {
  const uint16_t base = At(200, 200);
  const uint16_t half = uint16_t((base & HalveMask) >> 1), quarter = uint16_t((half & HalveMask) >> 1);
  PrintDepth = 300;
  PrintFrame(spr::Id(ShadowBank, 0), 200, 200);
  PrintFrame(spr::Id(ShadowBank, 0), 200, 200);
  EXPECT_EQ(At(200, 200), quarter);
  EXPECT_EQ(At(209, 201), quarter);
  EXPECT_EQ(At(210, 201), base);  // past the set bits
  fWriteDepth = 1;
  PrintFrame(spr::Id(ShadowBank, 0), 300, 200);
  PrintFrame(spr::Id(ShadowBank, 0), 300, 200);
  EXPECT_EQ(At(300, 200), half);
  EXPECT_EQ(Depth(300, 200) & 1, 1);
  // A sprite drawn later over the marked pixel takes the half-brightness table.
  fWriteDepth = 0;
  PrintFrame(spr::Id(Bank, 1), 301, 200);
  EXPECT_EQ(At(301, 200), ColourTable(94)[9]);
  // ... unless its id ignores shadows.
  PrintFrame(spr::Id(Bank, 1) | spr::IgnoreShadow, 302, 200);
  EXPECT_EQ(At(302, 200), ColourTable(93)[9]);
}

TEST_F(Printers, ClippedShadowsRecordWhatTheyDarkened) {
  PrintDepth = 300;
  ClipLeft = 205;
  REGN* r = PrintFrame(spr::Id(ShadowBank, 0), 200, 200);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->x, 205);
  EXPECT_EQ(r->w, 11);  // to the end of the two whole bytes
  EXPECT_EQ(r->h, 2);
  ClipLeft = 0;
  ClipRight = 204;
  r = PrintFrame(spr::Id(ShadowBank, 0), 200, 300);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->x, 200);
  EXPECT_EQ(r->w, 4);
  // Every darkened pixel lies inside its recorded rectangle.
  for (int x = 195; x < 215; x++) EXPECT_EQ(At(x, 300) != 0x8410, x >= 200 && x < 204) << x;
  ClipRight = 800;
  r = PrintFrame(spr::Id(ShadowBank, 0), 400, 300);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->w, 10);
}

TEST_F(Printers, MirroredFrameBoxesCoverTheirLastColumn) {
  // Print real mirrored frames; no drawn pixel lies outside the recorded box.
  fNoDepthTest = 1;
  const int32_t frames[] = {spr::HouseFrame(HK_DINER2), spr::FrameId(spr::FrameHeli), spr::FenceFrame(FENCE_PANEL),
                            spr::CharFrame(0, spr::CharWalk, 0)};
  for (int32_t f : frames)
    for (uint32_t mirror : {0u, spr::Mirror}) {
      for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = 0x8410;
      REGN* r = PrintFrame(int32_t(f | mirror), 400, 300);
      ASSERT_NE(r, nullptr);
      const REGN box = *r;
      int outside = 0, inside = 0;
      for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) {
          if (At(x, y) == 0x8410) continue;
          bool in = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
          (in ? inside : outside)++;
        }
      EXPECT_EQ(outside, 0) << std::hex << f << " " << mirror;
      EXPECT_GT(inside, 0);
    }
}

TEST_F(Printers, FramePartsStepTheDepthForTheirLaterParts) {
  // The helicopter's rotor has a step of 1: it is drawn at d + 2, the body at d.
  PrintDepth = 100;  // d = 54
  const int x = 400, y = 300;
  PrintFrame(spr::FrameId(spr::FrameHeli), x, y);
  const int rotorY = y - 14 - 2;  // a row of the rotor above the body
  std::memset(DepthMap, 0, 832 * 432);
  for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = 0x8410;
  for (int xx = x - 30; xx < x + 30; xx++)
    for (int yy = y - 30; yy < y + 10; yy++) Depth(xx, yy) = 55;  // over the body's d, under the rotor's
  PrintFrame(spr::FrameId(spr::FrameHeli), x, y);
  int rotor = 0, body = 0;
  for (int xx = x - 24; xx < x + 24; xx++) rotor += At(xx, rotorY) != 0x8410;
  for (int yy = y - 12; yy < y; yy++) body += At(x - 2, yy) != 0x8410;
  EXPECT_GT(rotor, 20);
  EXPECT_EQ(body, 0);
}

TEST_F(Printers, BadFrameNumberIsAPendingErrorAndDrawsNothing) {
  ErrorCode = 0;
  ErrorText = nullptr;
  EXPECT_EQ(PrintFrame(spr::FrameId(spr::FrameCount), 100, 100), nullptr);
  EXPECT_EQ(ErrorCode, 1u);
  EXPECT_STREQ(ErrorText, "Attempt to print illegal frame no.");
  EXPECT_EQ(ErrorValue, uint32_t(spr::FrameCount));
  EXPECT_EQ(PrintTeam, 1);
  ErrorCode = 0;
  // A sprite id of a bank past the table draws the stand-in and stops nothing.
  fNoDepthTest = 1;
  EXPECT_NE(PrintFrame(spr::Id(300, 1), 100, 100), nullptr);
  EXPECT_EQ(ErrorCode, 0u);
  EXPECT_STREQ(ErrorText, "Attempt to print illegal sprite no.");
}

TEST_F(Printers, PrintsIntoTheBackgroundBufferThroughItsPitch) {
  fNoDepthTest = 1;
  PrintTarget = BackgroundBuffer;
  PrintPitch = BackgroundPitch;
  DepthOffset = 0;
  ClipLeft = 16, ClipTop = 8, ClipRight = 816, ClipBottom = 424;
  PrintFrame(spr::Id(Bank, 1), 820, 20);  // outside the clip: nothing
  PrintFrame(spr::Id(Bank, 1), 815, 423);
  EXPECT_EQ(BackgroundBuffer[423 * 832 + 815], ColourTable(93)[9]);
}

}  // namespace

namespace {

// A sprite file freed, rewritten in the same buffer and registered again
// draws its new pixels, in every bank that held it, whatever was drawn of it
// before.
TEST_F(Printers, AFileRegisteredAgainInTheSameBufferDrawsItsNewPixels) {
  constexpr int Reused = 103;
  const std::vector<uint8_t> first = SpriteFileBytes({SpriteBytes(0, 0, 5, 2, {1, 2, 0, 1, 3, 4, 5, 6, 7, 8, 9})});
  uint8_t* file = FileBuffer(first);
  fNoDepthTest = 1;
  const uint16_t* colours = ColourTable(93);
  auto row = [&](int y) {
    std::vector<uint16_t> v;
    for (int x = 200; x < 205; x++) v.push_back(At(x, y));
    return v;
  };
  RegisterSpriteFile(file, -spr::Id(Reused, 0), 0, 93, -1, -1);
  PrintFrame(spr::Id(Reused, 0), 200, 50);
  EXPECT_EQ(row(50), (std::vector<uint16_t>{colours[1], colours[2], 0x8410, colours[3], colours[4]}));
  FreeSpriteFile(file);
  // The same sizes, other pixels and runs.
  const std::vector<uint8_t> second = SpriteFileBytes({SpriteBytes(0, 0, 5, 2, {9, 0, 2, 10, 11, 12, 13, 14, 15, 0, 1})});
  ASSERT_LE(second.size(), first.size());
  std::memcpy(file, second.data(), second.size());
  for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = 0x8410;
  RegisterSpriteFile(file, -spr::Id(Reused, 0), 0, 93, -1, -1);
  PrintFrame(spr::Id(Reused, 0), 200, 50);
  EXPECT_EQ(row(50), (std::vector<uint16_t>{colours[9], 0x8410, 0x8410, colours[10], colours[11]}));
  EXPECT_EQ(row(51), (std::vector<uint16_t>{colours[12], colours[13], colours[14], colours[15], 0x8410}));
  FreeSpriteFile(file);
  FreeFile(file);
}

}  // namespace
