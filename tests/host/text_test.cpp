// System-font text on SDL2_ttf: sizes, weights, code pages and opaque drawing.
#include <gtest/gtest.h>

#include <vector>

#include "host/text.h"

namespace {

int Width(HostFont* f, const char* text) {
  int w, h;
  HostMeasureText(f, text, int(std::char_traits<char>::length(text)), &w, &h);
  return w;
}

TEST(HostText, HeightsWeightsAndCodePages) {
  HostFont* small = HostOpenFont(-11, 0);
  HostFont* big = HostOpenFont(-19, 700);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big, nullptr);
  int w, h;
  HostMeasureText(small, "", 0, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  HostMeasureText(small, "Hg", 2, &w, &h);
  EXPECT_GE(h, 11);
  EXPECT_LE(h, 16);
  EXPECT_GT(Width(big, "Hello"), Width(small, "Hello"));
  // CP1252: bytes from 128 on are letters, not unknown bytes.
  HostSetTextCodePage("CP1252");
  EXPECT_GT(Width(small, "\xE9"), 0);
  const int accented = Width(small, "\xE9");
  HostSetTextCodePage("UTF-8");
  EXPECT_EQ(accented, Width(small, "\xC3\xA9"));  // the same letter as the UTF-8 text
  HostSetTextCodePage("CP1252");
  EXPECT_GT(Width(small, "caf\xE9"), Width(small, "caf"));
  EXPECT_NE(Width(big, "\x80"), Width(big, "?"));  // the euro sign
  // Big5: a byte pair that is no character becomes "?", the rest stays.
  HostSetTextCodePage("BIG5");
  EXPECT_EQ(Width(small, "A\xFF"), Width(small, "A?"));
  HostSetTextCodePage("CP1252");
  HostCloseFont(small);
  HostCloseFont(big);
}

TEST(HostText, DrawsOpaqueAndClipped) {
  HostFont* f = HostOpenFont(-20, 0);
  ASSERT_NE(f, nullptr);
  std::vector<uint16_t> surface(60 * 20, 0x1234);
  HostDrawText(f, "WWWWWWWW", 8, 0xFFFF, 0x0001, surface.data(), 60, 40, 10);
  int fg = 0, bg = 0, untouched = 0;
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 60; x++) {
      uint16_t p = surface[y * 60 + x];
      bool inside = x < 40 && y < 10;
      if (!inside) {
        untouched += p == 0x1234;
        continue;
      }
      fg += p == 0xFFFF;
      bg += p == 0x0001;
    }
  EXPECT_EQ(untouched, 60 * 20 - 40 * 10);
  EXPECT_GT(fg, 20);
  EXPECT_GT(bg, 20);
  EXPECT_EQ(fg + bg, 40 * 10);
  HostCloseFont(f);
}

}  // namespace
