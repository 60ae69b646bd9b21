// The screen buffers with every generated sprite bank and font loaded, and
// helpers to look at what a print left in the work screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/video.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sprite_banks.h"
#include "platform/errors.h"
#include "screen_fixture.h"

// A sprite's opaque pixels by hot-spot position, read from its run-length rows.
inline std::map<std::pair<int, int>, uint8_t> OpaquePixels(const SpriteHeader* s) {
  std::map<std::pair<int, int>, uint8_t> at;
  const uint8_t* r = SpriteRows(s);
  for (int y = 0; y < s->height; y++)
    for (int x = 0; x < s->width;) {
      const uint8_t c = *r++;
      if (!c) {
        x += *r++;
        continue;
      }
      at[{x + s->xoff, y + s->yoff}] = c;
      x++;
    }
  return at;
}

class SpriteTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // System-font text needs the text surface and a back surface.
    lpDDSText = gcCreateOffscreen(800, 50, 1);
    lpDDSBack = gcCreateOffscreen(800, 600, 0);
    // An error text an earlier test left behind is not this load's.
    ErrorText = nullptr;
    ErrorValue = 0;
    LoadSprites();
    ResetPrintState();
  }
  void TearDown() override {
    FreeFonts();
    FreePanelAnimations();
    FreeAllSpriteBanks();
    // Empty banks as the start-up leaves them: no colour table of this test's.
    for (SpriteBank& b : SpriteBanks) b = SpriteBank{};
    HostFreeSurface(lpDDSText);
    HostFreeSurface(lpDDSBack);
    lpDDSText = lpDDSBack = nullptr;
    ScreenTest::TearDown();
  }
  static void ResetPrintState() {
    PrintTarget = WorkScreen;
    PrintPitch = WorkPitch;
    ClipLeft = ClipTop = 0;
    ClipRight = ScreenWidth;
    ClipBottom = ScreenHeight;
    DepthOffset = (MapViewY - 8) * DepthPitch + MapViewX - 16;
    PrintDepth = 0;
    PrintTeam = 1;
    PrintColourShift = 0;
    PartOffset = 0;
    fWriteDepth = 0;
    fNoDepthTest = 1;
  }
};

// The work screen as a 24-bit bottom-up BMP (RGB565 pixels).
inline void WriteWorkScreenBmp(const std::string& path) {
  const int w = ScreenWidth, h = ScreenHeight;
  std::vector<uint8_t> out(54 + 3 * w * h);
  auto u32 = [&](int at, uint32_t v) { std::memcpy(&out[size_t(at)], &v, 4); };
  auto u16 = [&](int at, uint16_t v) { std::memcpy(&out[size_t(at)], &v, 2); };
  out[0] = 'B', out[1] = 'M';
  u32(2, uint32_t(out.size()));
  u32(10, 54);
  u32(14, 40);
  u32(18, w);
  u32(22, h);
  u16(26, 1);
  u16(28, 24);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint16_t p = WorkScreen[y * w + x];
      uint8_t* o = &out[54 + 3 * (size_t(h - 1 - y) * w + x)];
      o[0] = uint8_t((p & 31) << 3);
      o[1] = uint8_t(((p >> 5) & 63) << 2);
      o[2] = uint8_t((p >> 11) << 3);
    }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
}

// Reads back one pixel of a BMP written above, as 565.
inline uint16_t BmpPixel(const std::vector<uint8_t>& bmp, int x, int y) {
  const uint8_t* o = &bmp[54 + 3 * (size_t(ScreenHeight - 1 - y) * ScreenWidth + x)];
  return uint16_t((o[2] >> 3) << 11 | (o[1] >> 2) << 5 | (o[0] >> 3));
}
