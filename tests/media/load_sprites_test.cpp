// The start-up load and the chapter load on the generated data set.
#include <gtest/gtest.h>

#include "game/level_defs.h"
#include "media/sprite_numbers.h"
#include "platform/errors.h"
#include "sprite_fixture.h"

namespace {

class StartupLoad : public SpriteTest {};

TEST_F(StartupLoad, FillsEveryStartupBankAndLeavesTheLevelBanksEmpty) {
  // Measuring frames on banks not loaded yet records no error.
  EXPECT_EQ(ErrorText, nullptr);
  EXPECT_EQ(ErrorValue, 0u);
  for (int bank = 0; bank < SpriteBankCount; bank++) {
    const bool level = bank == 56 || bank == 57 || bank == 60 || bank == 61;
    const bool startup = bank <= 87 && !level;
    EXPECT_EQ(SpriteBanks[bank].pData != nullptr, startup) << bank;
    if (!startup) continue;
    EXPECT_GT(SpriteBanks[bank].nSprites, 0u) << bank;
    EXPECT_EQ(SpriteBanks[bank].fOwnsFile, 1u) << bank;
  }
  // Shadow files by bank; the headquarters bank draws in the headquarters colours.
  for (int bank : {1, 3, 55, 59, 63, 69, 76, 81})
    EXPECT_EQ(SpriteBanks[bank].fShadow, 1u) << bank;
  EXPECT_EQ(SpriteBanks[80].fShadow, 0u);
  // Colour slots by bank: the numbered house files two slots a pair, the
  // headquarters bank in the headquarters set, the others as listed.
  struct Slot {
    int bank, slot;
  } slots[] = {{0, 93},   {1, 93},   {2, 94},   {3, 94},   {4, 96},   {5, 96},   {10, 148}, {11, 102},
               {12, 104}, {54, 146}, {55, 146}, {58, 160}, {59, 160}, {62, 164}, {63, 164}, {64, 166},
               {65, 167}, {66, 169}, {67, 170}, {68, 172}, {69, 172}, {70, 174}, {74, 178}, {75, 54},
               {76, 54},  {77, 54},  {78, 54},  {79, 70},  {80, 70},  {81, 70},  {82, 88},  {83, 54},
               {84, 86},  {85, 87},  {86, 54},  {87, 54}};
  for (const Slot& s : slots) EXPECT_EQ(SpriteBanks[s.bank].colourSlot, s.slot) << "bank " << s.bank;
  // The entries the game names exist.
  const int32_t named[] = {spr::PointerSprite, spr::RadarFrame, spr::Id(spr::BankMen2, spr::Men2Pointer),
                           spr::Id(spr::BankMen2, spr::Men2SpiritFirst + 9), spr::Id(spr::BankMisc, 225),
                           spr::Id(spr::BankMisc, 222), spr::Id(spr::BankStatus2, 7), spr::Id(spr::BankStatus2, 37),
                           spr::Id(spr::BankObj05, 9), spr::Id(spr::BankButtons, 59), spr::Id(spr::BankMice, 96)};
  for (int32_t id : named) {
    ErrorText = nullptr;
    EXPECT_NE(GetSprite(id), nullptr) << std::hex << id;
    EXPECT_EQ(ErrorText, nullptr) << std::hex << id;
  }
  const SpriteHeader* pointer = GetSprite(spr::PointerSprite);
  EXPECT_LT(pointer->width, 129);
  EXPECT_LT(pointer->height, 49);
  for (int i = spr::MiceCursorFirst; i < spr::MiceEntries; i++) EXPECT_NE(GetSprite(spr::Id(spr::BankMice, i)), nullptr);
  // Every character type but the dummy has all its frames, front and back.
  for (int t = 0; t < spr::CharTypeCount - 1; t++)
    for (int e = 0; e < spr::CharEnd; e++) EXPECT_NE(GetSprite(spr::CharFrame(t, 0, 0) + e), nullptr) << t << " " << e;
  // The animations, kept whole.
  ASSERT_NE(StatusAnimation, nullptr);
  ASSERT_NE(VPWindowPicture, nullptr);
  EXPECT_EQ(StatusAnimation[4] | StatusAnimation[5] << 8, 0xAF12);
  EXPECT_EQ(VPWindowPicture[4] | VPWindowPicture[5] << 8, 0xAF12);
  // Fonts: all ready, with their line heights and system fonts (font 2 has none).
  for (int f = 0; f < 7; f++) {
    EXPECT_EQ(Fonts[f].fReady, 1) << f;
    EXPECT_GT(Fonts[f].lineHeight, 6) << f;
    EXPECT_EQ(Fonts[f].hGdiFont != nullptr, f != 2) << f;
    EXPECT_EQ(Fonts[f].slot, f);
  }
  EXPECT_EQ(Fonts[1].fColourGlyphs, 1);
  EXPECT_EQ(Fonts[5].fColourGlyphs, 1);
  EXPECT_EQ(Fonts[1].xAdjust, -1);
  EXPECT_EQ(Fonts[4].spacing, 1);
  EXPECT_EQ(pBodyFont, &Fonts[1]);
  EXPECT_EQ(pSmallFont, &Fonts[0]);
  EXPECT_EQ(pTitleFont, &Fonts[5]);
  EXPECT_EQ(FrameCount, spr::FrameCount);
}

TEST_F(StartupLoad, FramesAreMeasuredAndTheLevelFramesAgainAfterTheChapterLoad) {
  // Frames of start-up banks have real boxes.
  for (int k = 0; k < spr::HouseKindCount; k++) {
    const FrameBounds* b = FrameTable[spr::FrameHouseFirst + k].pBounds;
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->w, 20) << k;
    EXPECT_GT(b->h, 10) << k;
  }
  const FrameBounds* winch = FrameTable[spr::FrameWinchFirst + 7].pBounds;
  EXPECT_GT(winch->h, FrameTable[spr::FrameWinchFirst].pBounds->h);
  // The level frames were measured on the stand-in sprite; the chapter load measures them again.
  // (A chapter load earlier in this process measured them already: the start-up's measure again.)
  *FrameTable[spr::FrameScenery1First].pBounds = {-1, -1, -1, -1};
  CalcSpriteGroupBounds();
  const FrameBounds before = *FrameTable[spr::FrameScenery1First].pBounds;
  LoadLevelSpriteFiles(CurrentLevelSpriteFiles());
  for (int bank : {56, 57, 60, 61}) EXPECT_NE(SpriteBanks[bank].pData, nullptr) << bank;
  EXPECT_EQ(SpriteBanks[56].colourSlot, 158);
  EXPECT_EQ(SpriteBanks[61].fShadow, 1u);
  const FrameBounds after = *FrameTable[spr::FrameScenery1First].pBounds;
  const SpriteHeader* tree = GetSprite(spr::Scenery1(0));
  ASSERT_NE(tree, nullptr);
  EXPECT_FALSE(before.x == after.x && before.y == after.y && before.w == after.w && before.h == after.h);
  EXPECT_LE(after.y, tree->yoff);
  EXPECT_GE(after.y + after.h, tree->yoff + tree->height);
  FreeLevelSprites();
  for (int bank : {56, 57, 60, 61}) EXPECT_EQ(SpriteBanks[bank].pData, nullptr) << bank;
}

}  // namespace
