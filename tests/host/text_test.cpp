// System-font text on SDL2_ttf: sizes, weights, code pages and opaque drawing.
#include <gtest/gtest.h>

#include <string>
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

// The code points of a UTF-8 text.
std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; k++) cp = cp << 6 | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

// Typed characters become Big5 keys and the keys' bytes come back as the
// same text; the CJK face draws each character with its own glyph.
TEST(HostText, Big5RoundTripAndGlyphs) {
  HostSetTextCodePage("BIG5");
  EXPECT_TRUE(HostTextIsDoubleByte());
  EXPECT_EQ(HostCharCode(0x4F60), 0xA741);  // 你
  EXPECT_EQ(HostCharCode('A'), 'A');
  EXPECT_EQ(HostCharCode(0x1F600), 0);  // no Big5 code
  for (const std::string text : {"你的現金", "租金：$1200", "Brickfeud 2：黑幫分子出局了。", "榆樹巷"}) {
    std::string bytes;
    for (uint32_t cp : CodePoints(text)) {
      const int32_t key = HostCharCode(cp);
      ASSERT_NE(key, 0) << text;
      if (key > 255) {
        EXPECT_GE(key / 256, 0x81) << text;  // a lead byte
        bytes += char(key / 256);
      }
      bytes += char(key & 0xFF);
    }
    EXPECT_GT(bytes.size(), CodePoints(text).size() - 1) << text;
    EXPECT_EQ(HostTextToUtf8(bytes.data(), int32_t(bytes.size())), text);
  }
  HostFont* f = HostOpenFont(-16, 0);
  ASSERT_NE(f, nullptr);
  auto draw = [f](const char* big5) {
    std::vector<uint16_t> s(32 * 20, 0);
    HostDrawText(f, big5, 2, 1, 0, s.data(), 32, 32, 20);
    return s;
  };
  const std::vector<uint16_t> a = draw("\xA7\x41"), b = draw("\xAA\xF7");  // 你, 金
  int inked = 0;
  for (uint16_t p : a) inked += p;
  EXPECT_GT(inked, 20);
  EXPECT_NE(a, b);  // a missing-glyph box would look the same for both
  EXPECT_NE(draw("Ab"), draw("xy"));  // the face has the Latin letters too
  HostCloseFont(f);
  HostSetTextCodePage("CP1252");
  EXPECT_FALSE(HostTextIsDoubleByte());
  EXPECT_EQ(HostCharCode(0xE9), 0xE9);
  EXPECT_EQ(HostCharCode(0x20AC), 0x80);  // the euro sign
}

}  // namespace
