// The words drawn into the pictures: each language's own words, accented
// capitals with their marks, the double-byte language's letters from its face.
#include <gtest/gtest.h>

#include <string>

#include "art_words.h"
#include "canvas.h"

namespace {

// The pixels a text sets on an empty canvas, drawn from (x, 10).
Canvas Drawn(const std::string& text, int32_t scale = 1, int32_t x = 2) {
  Canvas c(200, 40, 0);
  c.Text(text, x, 10, scale, 1, false);
  return c;
}

int Inked(const Canvas& c, int32_t top = 0, int32_t bottom = 40) {
  int n = 0;
  for (int32_t y = top; y < bottom; y++)
    for (int32_t x = 0; x < c.w; x++) n += c.px[size_t(y) * c.w + x] != 0;
  return n;
}

struct LanguageGuard {
  ~LanguageGuard() { SetArtLanguage(0); }
};

TEST(PictureWords, EachLanguageDrawsItsOwnWordsAndKeepsNamesAndNumbers) {
  LanguageGuard guard;
  const char* const words[] = {"CHOSEN", "OPTIONS", "HEADQUARTERS", "ORDERS", "DEMOLISH", "CHAPTER", "YOU WIN"};
  SetArtLanguage(0);
  for (const char* w : words) EXPECT_EQ(ArtWord(w), w);
  for (int lang = 1; lang <= 6; lang++) {
    SetArtLanguage(lang);
    EXPECT_EQ(ArtLanguage(), lang);
    EXPECT_NE(ArtWord("CHOSEN"), "CHOSEN") << lang;
    EXPECT_NE(ArtWord("DEMOLISH"), "DEMOLISH") << lang;
    // The number after a word stays; the word before it is translated.
    const std::string gang = ArtWord("GANG 3");
    EXPECT_EQ(gang, ArtWord("GANG") + " 3") << lang;
    EXPECT_EQ(ArtWord("SET 5"), ArtWord("SET") + " 5") << lang;
    // Names, numbers and signs are the same in every language.
    for (const char* same : {"BRICKFEUD 2", "QORV", "BRUTO", "1", "$", ""}) EXPECT_EQ(ArtWord(same), same) << lang;
  }
  SetArtLanguage(2);
  EXPECT_EQ(ArtWord("CHOSEN"), "GEWÄHLT");
  SetArtLanguage(6);
  EXPECT_EQ(ArtWord("HOSPITAL"), "醫院");
  // A language number out of range draws English.
  SetArtLanguage(9);
  EXPECT_EQ(ArtWord("CHOSEN"), "CHOSEN");
}

TEST(PictureWords, UnknownWordsAreDrawnInEnglishAndListed) {
  LanguageGuard guard;
  SetArtLanguage(3);
  EXPECT_EQ(ArtWord("WOMBAT"), "WOMBAT");
  ArtWord("WOMBAT");
  int listed = 0;
  for (const std::string& w : UntranslatedArtWords()) listed += w == "WOMBAT";
  EXPECT_EQ(listed, 1);
}

TEST(PictureWords, AccentedCapitalsCarryTheirMarkAboveOrBelowTheLetter) {
  const Canvas plainA = Drawn("A");
  EXPECT_GT(Inked(plainA, 10, 15), 0);
  EXPECT_EQ(Inked(plainA, 0, 10) + Inked(plainA, 15, 40), 0);
  const struct {
    const char* accented;
    const char* plain;
    bool below;
  } cases[] = {{"Ä", "A", false}, {"É", "E", false}, {"È", "E", false}, {"Ô", "O", false},
               {"Ñ", "N", false}, {"Ü", "U", false}, {"Ç", "C", true},  {"Ã", "A", false}};
  for (const auto& k : cases) {
    const Canvas a = Drawn(k.accented), p = Drawn(k.plain);
    // The letter itself is the plain one, the mark lies outside its rows.
    for (int32_t y = 10; y < 15; y++)
      for (int32_t x = 0; x < a.w; x++) EXPECT_EQ(a.px[size_t(y) * a.w + x], p.px[size_t(y) * p.w + x]) << k.accented;
    EXPECT_GT(k.below ? Inked(a, 15, 40) : Inked(a, 0, 10), 0) << k.accented;
  }
  // Acute and grave lean apart.
  EXPECT_NE(Drawn("É").px, Drawn("È").px);
  // An accented letter takes one letter's room.
  EXPECT_EQ(BlockTextWidth("ÄÖÜ"), BlockTextWidth("AOU"));
}

TEST(PictureWords, DoubleByteLettersComeFromTheirFaceAndTakeTheirRoom) {
  const Canvas one = Drawn("醫"), other = Drawn("院");
  EXPECT_GT(Inked(one), 20);
  EXPECT_GT(Inked(other), 20);
  EXPECT_NE(one.px, other.px);
  // A letter 12 pixels across at scale 1, one pixel apart; bigger at larger scales.
  EXPECT_EQ(BlockTextWidth("工人"), 2 * 12 + 1);
  const Canvas big = Drawn("醫", 4);
  EXPECT_GT(Inked(big), Inked(one) * 3);
  // Mixed text: the Latin part still in the block font, after the wide letter.
  const Canvas mixed = Drawn("醫A");
  const Canvas a = Drawn("A", 1, 2 + 12 + 1);
  EXPECT_GT(Inked(mixed), Inked(one));
  for (int32_t y = 10; y < 15; y++)
    for (int32_t x = 15; x < 18; x++) EXPECT_EQ(mixed.px[size_t(y) * mixed.w + x] != 0, a.px[size_t(y) * a.w + x] != 0);
}

}  // namespace
