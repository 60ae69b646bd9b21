// Text layout: escapes, wrapping and measuring in a font of 6-pixel glyphs,
// and the number printers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "media/fonts.h"
#include "media/sprite_numbers.h"
#include "net/command_rings.h"
#include "platform/errors.h"
#include "net/do_commands.h"
#include "ui/game_messages.h"
#include "ui/language_text.h"
#include "ui/text_layout.h"
#include "world/arena.h"
#include "game/game_reset.h"
#include "world/team_info.h"

namespace {

// Every glyph 6 pixels wide, lines 10 pixels high.
struct FixedFont {
  SpriteFont font{};
  SpriteHeader glyph{0, 0, 6, 8};
  const SpriteHeader* glyphs[GlyphEntries];
  FixedFont() {
    for (auto& g : glyphs) g = &glyph;
    font.pGlyphs = glyphs;
    font.lineHeight = 10;
    font.fReady = 1;
  }
};

// A text table for the texts the formatter names, with the texts as their own numbers.
class Formatting : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFont = CurrFont;
    CurrFont = &fixed.font;
    savedTable = MessageTable;
    for (int32_t i = 0; i < MessageTableEntries; i++) {
      words[i] = "<" + std::to_string(i) + ">";
      table[i] = words[i].c_str();
    }
    MessageTable = table;
    ArenaInit();
    InitTeamRecords();
    const char* names[] = {"Council", "Greens", "Reds", "Blues", "Yellows"};
    for (int32_t t = 0; t < TeamCount; t++) {
      StrCopy(TeamInfo[t].name, TeamNameSize, names[t]);
      TeamInfo[t].Active = 1;
    }
    MyTeam = 1;
    fDoubleByteText = 0;
  }
  void TearDown() override {
    CurrFont = savedFont;
    MessageTable = savedTable;
    fDoubleByteText = 0;
    for (int32_t& f : ObjectiveFlags) f = 0;
  }
  FixedFont fixed;
  SpriteFont* savedFont;
  const char** savedTable;
  std::string words[MessageTableEntries];
  const char* table[MessageTableEntries];
};

std::string Visible(const char* s) {
  std::string out;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(s); *p; p++) {
    if (*p < 32) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", *p);
      out += b;
    } else {
      out += char(*p);
    }
  }
  return out;
}

TEST_F(Formatting, EscapesExpand) {
  const struct {
    const char* text;
    int32_t arg;
    std::string expanded;
  } cases[] = {
      {"{N}", -5, "-5"},
      {"a{X}b", 0, "ab"},                               // no such escape: gone with its braces
      {"{P}", 3, "Blues"},
      {"{P0}", 0, "Greens"},
      {"{P1}", 0, "Reds"},
      {"{P2}", 0, "Blues"},
      {"{P3}", 0, "Yellows"},                           // fewer others than asked: team 4
      {"{P}", 99, ""},                                  // a team that does not exist
      {"{D}", 725, "\\x12\x90" "2 <679><1097>5 <682>\\x14"},
      {"{E}", 361, "\\x12\x90" "1 <1118><1097>1 <1119>\\x14"},
      {"{S0}x{S1}y", 0, "\\x12Px\\x12Py"},
      {"{W}", 6, "<873>"},
      {"{W}", 10, ""},
      {"{B}", 0, ""},                                   // no blocks while no map is loaded
      {"{H}", 12345, ""},                               // no such house
      {"[{N}]\x12\x31z", 7, "[7]\\x121z"},
      {"tail{", 0, "tail"},                             // an escape that runs past the end
      {"tail{M", 0, "tail"},
      {"a{S", 0, "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Visible(FormatText(c.text, 0, c.arg, 0)), Visible(c.expanded.c_str())) << c.text;
  // {P2} with only team 2 active besides MyTeam gives team 4.
  TeamInfo[3].Active = 0;
  EXPECT_STREQ(FormatText("{P2}", 0, 0, 0), "Yellows");
  EXPECT_STREQ(FormatText(nullptr, 0, 0, 0), "");
  // A met objective shows no red.
  ObjectiveFlags[1] = 1;
  EXPECT_EQ(Visible(FormatText("{S0}{S1}.", 0, 0, 0)), "\\x12P.");
}

TEST_F(Formatting, TheTalkBufferIsReadOnlyInsideItself) {
  InitNetBuffers();
  std::memset(TalkBuffer, 'q', TalkBufferSize);
  std::memcpy(TalkBuffer + 10, "hello", 6);
  EXPECT_STREQ(FormatText("{I}", 0, 10, 0), "hello");
  EXPECT_STREQ(FormatText("{I}", 0, -1, 0), "");
  EXPECT_STREQ(FormatText("{I}", 0, int32_t(TalkBufferSize), 0), "");
  // A text that runs to the buffer's end without its terminator stops there.
  EXPECT_EQ(std::strlen(FormatText("{I}", 0, int32_t(TalkBufferSize) - 3, 0)), 3u);
}

struct WrapCase {
  const char* name;
  const char* text;
  int32_t width, maxLines;
  const char* wrapped;
  int32_t lines;
};

// 6 pixels a character: a width of 30 holds five.
const WrapCase WrapCases[] = {
    {"fits", "abc de", 36, 0, "abc de", 1},
    {"breaks at the last space", "abc def ghi", 42, 0, "abc def\\x10ghi", 2},
    {"an over-long word breaks before the character that overflows", "abcdefghijkl", 30, 0,
     "abcde\\x10" "fghij\\x10kl", 3},
    {"the second of two spaces becomes the first glyph", "abcd  ef", 24, 0, "abcd\\x10\\x1F" "ef", 2},
    {"a new line starts the count again", "abc\x10" "defgh ij", 30, 0, "abc\\x10" "defgh\\x10ij", 3},
    {"max lines ends the text with dots", "aaa bbb ccc ddd", 24, 2, "aaa\\x10bbb...", 2},
    {"max lines flows new lines", "ab\x10" "cd", 60, 2, "ab cd", 1},
    {"colour bytes take no width", "\x12\x90" "abcde\x14" "f", 36, 0, "\\x12\x90" "abcde\\x14" "f", 1},
    {"a column byte sets the width", "ab\x15\x14" "cde", 36, 0, "ab\\x15\\x14" "cd\\x10" "e", 2},
    {"a character alone on its line stays", "abc", 3, 0, "a\\x10" "b\\x10" "c", 3},
};

class Wrapping : public Formatting, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrapping, BreaksAndCountsLines) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(Visible(FormatText(c.text, c.width, 0, c.maxLines)), c.wrapped);
  EXPECT_EQ(FormattedHeight, c.lines * 10);
}

INSTANTIATE_TEST_SUITE_P(Texts, Wrapping, ::testing::ValuesIn(WrapCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

TEST_F(Formatting, DoubleByteCharactersAreNeverSplit) {
  fDoubleByteText = 1;
  // Four two-byte characters, 12 pixels each in the sprite measure (two glyphs).
  const char text[] = "\xA4\x40\xA4\x41\xA4\x42\xA4\x43";
  const std::string wrapped = FormatText(text, 30, 0, 0);
  EXPECT_EQ(Visible(wrapped.c_str()), Visible("\xA4\x40\xA4\x41\x10\xA4\x42\xA4\x43"));
}

TEST_F(Formatting, TheBufferIsNeverOverrun) {
  // Expansions far beyond the buffer stop at its end; breaks inserted into a
  // full buffer push its last byte off.
  std::string longText;
  for (int32_t i = 0; i < 400; i++) longText += "{P3}";
  const char* out = FormatText(longText.c_str(), 0, 0, 0);
  EXPECT_EQ(std::strlen(out), size_t(MessageFormatSize - 1));
  out = FormatText(longText.c_str(), 30, 0, 0);
  EXPECT_LE(std::strlen(out), size_t(MessageFormatSize - 1));
  for (const char* p = out; *p; p++) ASSERT_TRUE(*p == 0x10 || std::strchr("Yelows", *p)) << int(*p);
  fDoubleByteText = 1;
  std::string wide;
  for (int32_t i = 0; i < 600; i++) wide += "\xA4\x40";
  out = FormatText(("x" + wide).c_str(), 0, 0, 0);
  EXPECT_EQ(std::strlen(out) % 2, 1u);  // "x" and whole characters only
}

TEST_F(Formatting, MeasuringAndHeights) {
  EXPECT_EQ(TextWidth("abc\x10" "abcdef\x10" "ab", 0), 36);  // the widest line
  EXPECT_EQ(TextWidth("abc\x10" "abcdef", 1), 18);
  EXPECT_EQ(TextWidth("ab\x15\x50" "c", 0), 86);
  EXPECT_EQ(TextHeight("one"), 10);
  EXPECT_EQ(TextHeight("one\x10two\x10"), 20);  // a last new line adds no line
  EXPECT_EQ(TextHeight("\x12\x10" "a"), 10);     // an argument byte is no new line
}

TEST(NumberTexts, RoundingHexAndDurations) {
  const std::pair<int32_t, int32_t> rounding[] = {{99, 99}, {1234, 1200}, {56789, 56000}, {123456, 120000},
                                                  {-500, -500}, {999, 990}, {100000, 100000}, {104999, 100000}};
  for (auto [v, r] : rounding) EXPECT_EQ(RoundForDisplay(v), r) << v;
  EXPECT_STREQ(HexString(0x1A2B, 4), "1A2B");
  EXPECT_STREQ(HexString(0x1A2B, 2), "2B");
  EXPECT_STREQ(HexString(-1, 3), "FFF");
  EXPECT_STREQ(HexString(5, 40), "000000000000005");  // cut to the buffer
}

TEST_F(Formatting, Durations) {
  const struct {
    int32_t v, flag;
    const char* text;
  } cases[] = {
      {725, 0, "2 <679><1097>5 <682>"}, {0, 0, "<678>"},     {0, 1, "0 <682>"},     {-4, 1, "0 <682>"},
      {1, 0, "1 <681>"},               {360, 0, "1 <680>"}, {720, 1, "2 <679>"},   {361, 0, "1 <680><1097>1 <681>"},
  };
  for (const auto& c : cases) EXPECT_STREQ(DurationText(c.v, c.flag), c.text) << c.v;
  EXPECT_STREQ(DurationText2(725, 0), "2 <1117><1097>5 <1120>");
  EXPECT_STREQ(DurationText2(0, 0), "<678>");
  // Each has its own buffer.
  const char* a = DurationText(1, 0);
  DurationText2(2, 0);
  EXPECT_STREQ(a, "1 <681>");
}

std::vector<int32_t> Counter(int32_t v) {
  int32_t ids[9];
  CounterSprites(v, ids);
  std::vector<int32_t> out;
  for (int32_t id : ids) out.push_back(id & 0x1FFF);
  return out;
}

TEST(NumberSprites, MoneyCounterAndDate) {
  EXPECT_EQ(Counter(0), (std::vector<int32_t>{50, 50, 50, 50, 50, 50, 50, 50, 40}));
  EXPECT_EQ(Counter(-1200), (std::vector<int32_t>{70, 70, 70, 70, 70, 61, 62, 60, 60}));
  EXPECT_EQ(Counter(1002003), (std::vector<int32_t>{50, 50, 41, 40, 40, 42, 40, 40, 43}));
  EXPECT_EQ(Counter(INT32_MIN), (std::vector<int32_t>{69, 69, 69, 69, 69, 69, 69, 69, 69}));
  EXPECT_EQ(Counter(2000000000), (std::vector<int32_t>{49, 49, 49, 49, 49, 49, 49, 49, 49}));
  int32_t ids[9];
  CounterSprites(7, ids);
  EXPECT_EQ(ids[8] >> 13, spr::BankButtons);
  auto date = [](int32_t days) {
    int32_t d[6];
    DateSprites(days, d);
    std::string s;
    for (int32_t id : d) s += char('0' + (id & 0x1FFF) - 40);
    return s;
  };
  EXPECT_EQ(date(0), "010101");
  EXPECT_EQ(date(36000), "010101");  // year 101
  EXPECT_EQ(date(359), "011230");
  EXPECT_EQ(date(360 * 98 + 45), "990216");
  // The saved games' rows print the counter's digits: year, month, day.
  for (int32_t days : {0, 36, 39, 359, 360 * 98 + 45, 36000}) {
    const std::string d = date(days);
    EXPECT_EQ(DateText(days), d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2)) << days;
  }
}

}  // namespace
