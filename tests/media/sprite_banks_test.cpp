#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/colour_tables.h"
#include "platform/packed_file.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "platform/errors.h"
#include "platform/memory.h"
#include "screen_fixture.h"
#include "sprite_bytes.h"
#include "support/fatal_catch.h"

namespace {

struct FileBuilder {
  std::vector<std::vector<uint8_t>> sprites;
  std::vector<uint8_t> palette;  // empty: none
  static std::vector<uint8_t> Sprite(int xoff, int yoff, int w, int h, std::vector<uint8_t> rows) {
    return SpriteBytes(xoff, yoff, w, h, rows);
  }
  std::vector<uint8_t> Bytes() const { return SpriteFileBytes(sprites, palette); }
};

uint8_t* Buffer(const std::vector<uint8_t>& bytes) { return FileBuffer(bytes); }

// A file of n sprites that all share one 1 x 1 sprite.
std::vector<uint8_t> ManySprites(uint32_t n) {
  std::vector<uint8_t> f(4 + 4 * n + 4 + 9);
  std::memcpy(f.data(), &n, 4);
  uint32_t off = 4 + 4 * n + 4;
  for (uint32_t i = 0; i < n; i++) std::memcpy(&f[4 + 4 * i], &off, 4);
  uint8_t sprite[9] = {0, 0, 0, 0, 1, 0, 1, 0, 7};
  std::memcpy(&f[off], sprite, 9);
  return f;
}

class SpriteBanks_ : public ScreenTest {
 protected:
  void TearDown() override {
    FreeAllSpriteBanks();
    ScreenTest::TearDown();
  }
};

TEST_F(SpriteBanks_, CountUpTo8192IsAcceptedAndOneMoreIsFatal) {
  uint8_t* ok = Buffer(ManySprites(spr::BankSize));
  EXPECT_EQ(FatalTextOf([&] { RegisterSpriteFile(ok, spr::Id(5, 0), 0, 54, -1, -1); }), "");
  EXPECT_EQ(SpriteBanks[5].nSprites, 8192u);
  EXPECT_NE(GetSprite(spr::Id(5, 8191)), nullptr);
  uint8_t* tooMany = Buffer(ManySprites(8193));
  EXPECT_EQ(FatalTextOf([&] { RegisterSpriteFile(tooMany, spr::Id(6, 0), 0, 54, -1, -1); }),
            "Too many sprites in database file (unnamed); run tools/play again to write the data set anew");
  EXPECT_EQ(SpriteBanks[6].pData, tooMany);  // the bank already points at the file
}

TEST_F(SpriteBanks_, BankPastTheTableIsFatal) {
  uint8_t* f = Buffer(ManySprites(1));
  EXPECT_EQ(FatalTextOf([&] { RegisterSpriteFile(f, spr::Id(128, 0), 0, 54, -1, -1); }), "Illegal Sprite Slot to be loaded");
  EXPECT_EQ(FatalTextOf([&] { RegisterSpriteFile(f, -spr::Id(130, 0), 0, 54, -1, -1); }), "Illegal Sprite Slot to be loaded");
  EXPECT_EQ(RegisterSpriteFile(f, spr::Id(127, 0), 0, 54, -1, -1), 127);
}

TEST_F(SpriteBanks_, OwnershipDecidesWhoFreesTheFile) {
  const int64_t before = MemTotal;
  uint8_t* kept = Buffer(ManySprites(3));
  const int64_t keptSize = MemTotal - before;
  EXPECT_EQ(RegisterSpriteFile(kept, -spr::Id(spr::BankPopUp, 0), 0, 89, -1, -1), spr::BankPopUp);
  EXPECT_EQ(SpriteBanks[spr::BankPopUp].fOwnsFile, 0u);
  FreeSpriteFile(kept);
  EXPECT_EQ(SpriteBanks[spr::BankPopUp].pData, nullptr);
  EXPECT_EQ(MemTotal - before, keptSize);  // the caller's buffer stays
  FreeFile(kept);
  EXPECT_EQ(MemTotal, before);

  // An owned bank frees its old file when a new one comes in; after an empty
  // (FreeSpriteFile) nothing is freed again.
  uint8_t* a = Buffer(ManySprites(2));
  RegisterSpriteFile(a, spr::Id(40, 0), 0, 54, -1, -1);
  const int64_t withA = MemTotal;
  uint8_t* b = Buffer(ManySprites(2));
  const int64_t bSize = MemTotal - withA;
  RegisterSpriteFile(b, spr::Id(40, 0), 0, 54, -1, -1);
  EXPECT_EQ(MemTotal, withA - (withA - before) + bSize);
  FreeSpriteFile(b);
  EXPECT_EQ(MemTotal, before);
  EXPECT_EQ(SpriteBanks[40].fOwnsFile, 1u);
  uint8_t* c = Buffer(ManySprites(2));
  const int64_t cSize = MemTotal - before;
  RegisterSpriteFile(c, spr::Id(40, 0), 0, 54, -1, -1);
  EXPECT_EQ(MemTotal - before, cSize);
  FreeSpriteFile(nullptr);  // nothing
  uint8_t elsewhere[8] = {};
  FreeSpriteFile(elsewhere + 4);  // in no bank: nothing
  EXPECT_EQ(SpriteBanks[40].pData, c);
}

TEST_F(SpriteBanks_, EmbeddedPaletteFillsTheSlotsAndNoPaletteLeavesThem) {
  std::vector<uint16_t> before(ColourTables + 160 * 256, ColourTables + 163 * 256);
  FileBuilder plain;
  plain.sprites.push_back(FileBuilder::Sprite(0, 0, 1, 1, {5}));
  RegisterSpriteFile(Buffer(plain.Bytes()), spr::Id(spr::BankObj02, 0), 0, 160, 161, 162);
  EXPECT_EQ(std::vector<uint16_t>(ColourTables + 160 * 256, ColourTables + 163 * 256), before);

  FileBuilder coloured = plain;
  coloured.palette.assign(768, 0);
  coloured.palette[3 * 5] = 255;  // entry 5 red
  coloured.palette[3 * 6 + 1] = 255, coloured.palette[3 * 6 + 2] = 255;  // entry 6 cyan
  RegisterSpriteFile(Buffer(coloured.Bytes()), spr::Id(spr::BankObj02, 0), 0, 160, 161, 162);
  EXPECT_EQ(ColourTable(160)[5], 0xF800);
  EXPECT_EQ(ColourTable(161)[5], (0xF800 & HalveMask) >> 1);  // the stained companion
  EXPECT_EQ(ColourTable(160)[6], 0x07FF);
  const uint16_t grey = ColourTable(162)[5];  // the recoloured copy is grey
  EXPECT_EQ(grey >> 11, (grey & 31));
  EXPECT_NE(grey, ColourTable(160)[5]);
}

TEST_F(SpriteBanks_, LookupFallsBackToSpriteZeroOfBankZero) {
  FileBuilder zero;
  zero.sprites.push_back(FileBuilder::Sprite(-1, -2, 2, 1, {3, 4}));
  zero.sprites.push_back({});
  uint8_t* f0 = Buffer(zero.Bytes());
  RegisterSpriteFile(f0, 0, 0, 93, -1, -1);
  FileBuilder other;
  other.sprites.push_back(FileBuilder::Sprite(0, 0, 1, 1, {9}));
  RegisterSpriteFile(Buffer(other.Bytes()), spr::Id(20, 0), 1, 54, -1, -1);
  const SpriteHeader* fallback = reinterpret_cast<const SpriteHeader*>(f0 + 4 + 4 * 2 + 4);

  ErrorText = nullptr;
  ErrorCode = 0;
  EXPECT_EQ(GetSprite(spr::Id(20, 0))->width, 1);
  EXPECT_EQ(CurrSpriteShadow, 1);
  EXPECT_EQ(ErrorText, nullptr);
  struct Bad {
    int32_t id;
    uint32_t index;
  } bad[] = {{spr::Id(20, 1), 1}, {spr::Id(20, 8191), 8191}, {spr::Id(21, 0), 0}, {spr::Id(200, 5), 5},
             {spr::Id(511, 3), 3}};
  for (const Bad& b : bad) {
    ErrorText = nullptr;
    EXPECT_EQ(GetSprite(b.id), fallback) << std::hex << b.id;
    EXPECT_STREQ(ErrorText, "Attempt to print illegal sprite no.");
    EXPECT_EQ(ErrorValue, b.index);
    EXPECT_EQ(ErrorCode, 0u);  // recorded, not an error that stops the program
    EXPECT_EQ(CurrSpriteShadow, 0);
    EXPECT_EQ(CurrSpriteSlot, 93);
  }
  EXPECT_EQ(GetSprite(spr::Id(0, 1)), nullptr);  // an empty entry
}

TEST_F(SpriteBanks_, DamagedFilesAreFatalNamingTheFile) {
  using Rows = std::vector<uint8_t>;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int shadow;
    SpriteRowForm form;
  };
  auto one = [](std::vector<uint8_t> sprite) {
    FileBuilder b;
    b.sprites.push_back(sprite);
    return b.Bytes();
  };
  std::vector<uint8_t> offsetPastEnd = one(FileBuilder::Sprite(0, 0, 1, 1, {1}));
  uint32_t far = 100000;
  std::memcpy(&offsetPastEnd[4], &far, 4);
  std::vector<uint8_t> headerCut = one(FileBuilder::Sprite(0, 0, 1, 1, {1}));
  headerCut.resize(headerCut.size() - 5);
  std::vector<uint8_t> paletteCut = one(FileBuilder::Sprite(0, 0, 1, 1, {1}));
  uint32_t palOff = uint32_t(paletteCut.size() - 100);
  std::memcpy(&paletteCut[8], &palOff, 4);
  std::vector<uint8_t> tableCut = {5, 0, 0, 0, 0, 0};
  std::vector<uint8_t> paletteWordMissing = {1, 0, 0, 0, 0, 0, 0, 0};  // one empty entry, then the end
  FileBuilder shortPalette;
  shortPalette.sprites.push_back(FileBuilder::Sprite(0, 0, 1, 1, {1}));
  shortPalette.palette.assign(767, 0);
  const Case cases[] = {
      {"offset past the end", offsetPastEnd, 0, RowsAuto},
      {"header cut short", headerCut, 0, RowsAuto},
      {"palette past the end", paletteCut, 0, RowsAuto},
      {"offsets table past the end", tableCut, 0, RowsAuto},
      {"palette offset word missing", paletteWordMissing, 0, RowsAuto},
      {"palette one byte short", shortPalette.Bytes(), 0, RowsAuto},
      {"negative width", one(FileBuilder::Sprite(0, 0, -3, 1, {1})), 0, RowsAuto},
      {"negative height", one(FileBuilder::Sprite(0, 0, 2, -1, {1, 1})), 0, RowsAuto},
      {"run-length rows past the end", one(FileBuilder::Sprite(0, 0, 4, 3, {1, 2, 3, 4, 0, 4, 7})), 0, RowsAuto},
      {"a run count missing at the end", one(FileBuilder::Sprite(0, 0, 4, 1, {1, 0})), 0, RowsAuto},
      {"huge width", one(FileBuilder::Sprite(0, 0, 30000, 1, Rows(200, 1))), 0, RowsAuto},
      {"shadow rows past the end", one(FileBuilder::Sprite(0, 0, 9, 3, {1, 2, 3, 4, 5})), 1, RowsAuto},
      {"raw rows past the end", one(FileBuilder::Sprite(0, 0, 5, 5, Rows(24, 1))), 0, RowsRaw},
  };
  for (const Case& c : cases) {
    uint8_t* f = Buffer(c.bytes);
    EXPECT_EQ(FatalTextOf([&] { RegisterSpriteFile(f, spr::Id(30, 0), c.shadow, 54, -1, -1, c.form, "BROKEN.SPR"); }),
              "Damaged sprite file BROKEN.SPR; run tools/play again to write the data set anew")
        << c.what;
    EXPECT_EQ(SpriteBanks[30].pData, nullptr) << c.what;
    FreeFile(f);
  }
  // The same rows that fit are accepted; a run may reach past a row's end.
  uint8_t* fine = Buffer(one(FileBuilder::Sprite(0, 0, 4, 2, {1, 0, 200, 0, 4})));
  EXPECT_EQ(FatalTextOf([&] { RegisterSpriteFile(fine, spr::Id(30, 0), 0, 54, -1, -1, RowsAuto, "FINE.SPR"); }), "");
}

// The palette offset may point into sprite rows: recolouring the palette must
// not change the rows the check passed (codes turned to 0 become run counts).
TEST_F(SpriteBanks_, RecolouringLeavesAPaletteThatSharesSpriteRowsAsChecked) {
  FileBuilder b;
  std::vector<uint8_t> rows;  // one row of 800 pixels, coloured 200 10 90 200 10 90 ...
  for (int i = 0; i < 800; i++) rows.push_back(uint8_t(i % 3 == 0 ? 200 : i % 3 == 1 ? 10 : 90));
  b.sprites.push_back(FileBuilder::Sprite(0, 0, 800, 1, rows));
  std::vector<uint8_t> bytes = b.Bytes();
  const uint32_t palette = 4 + 4 + 4 + 8;  // the first row byte
  std::memcpy(&bytes[8], &palette, 4);
  uint8_t* f = Buffer(bytes);
  EXPECT_EQ(FatalTextOf([&] { RegisterSpriteFile(f, spr::Id(30, 0), 0, 54, -1, GreySpriteSlot, RowsAuto, "SHARED.SPR"); }),
            "");
  EXPECT_EQ(std::memcmp(f, bytes.data(), bytes.size()), 0) << "the file is as it was checked";
}

TEST_F(SpriteBanks_, FontGlyphMasksAreCheckedByTheirFont) {
  FileBuilder b;
  b.sprites.resize(spr::FontsEntries);
  // Font 0 glyph of 33 pixels: too wide for a mask. Font 1 glyphs are run-length.
  b.sprites[5] = FileBuilder::Sprite(0, 0, 33, 1, {1, 2, 3, 4, 5});
  uint8_t* wide = Buffer(b.Bytes());
  EXPECT_EQ(FatalTextOf([&] { RegisterSpriteFile(wide, spr::Id(spr::BankFonts, 0), 0, 54, -1, -1, RowsGlyphs, "FONTS.SPR"); }),
            "Damaged sprite file FONTS.SPR; run tools/play again to write the data set anew");
  FreeFile(wide);
  b.sprites[5] = FileBuilder::Sprite(0, 0, 32, 2, std::vector<uint8_t>(8, 0xFF));
  b.sprites[144 + 5] = FileBuilder::Sprite(0, 0, 40, 1, {1, 0, 39});
  uint8_t* good = Buffer(b.Bytes());
  EXPECT_EQ(FatalTextOf([&] { RegisterSpriteFile(good, spr::Id(spr::BankFonts, 0), 0, 54, -1, -1, RowsGlyphs, "FONTS.SPR"); }), "");
  // The run-length glyph read as a mask would not fit: its form is its font's.
  b.sprites[144 + 5] = FileBuilder::Sprite(0, 0, 32, 4, {1, 0, 31, 1, 0, 31, 1, 0, 31, 1, 0, 31});
  uint8_t* colour = Buffer(b.Bytes());
  EXPECT_EQ(FatalTextOf([&] { RegisterSpriteFile(colour, spr::Id(spr::BankFonts, 0), 0, 54, -1, -1, RowsGlyphs, "FONTS.SPR"); }), "");
}

// ---- Composite-frame bounds and hot spots ----

class FrameBounds_ : public SpriteBanks_ {
 protected:
  void SetUp() override {
    SpriteBanks_::SetUp();
    ResetFrameBounds();
  }
  void TearDown() override {
    if (saved_.pParts) FrameTable[spr::FrameCount - 1] = saved_;
    ResetFrameBounds();
    SpriteBanks_::TearDown();
  }
  // Puts a part list into the last frame of the table for the length of a test.
  void UseFrame(const std::vector<FramePart>& parts) {
    if (!saved_.pParts) saved_ = FrameTable[spr::FrameCount - 1];
    parts_ = parts;
    parts_.push_back({0xFFFFFFFFu, 0, 0, 0});
    bounds_ = {-1, -1, -1, -1};
    FrameTable[spr::FrameCount - 1] = {parts_.data(), &bounds_};
  }
  FrameEntry saved_{};
  std::vector<FramePart> parts_;
  FrameBounds bounds_{};
};

TEST_F(FrameBounds_, MirroredPartsAndEmptyPartsAndASecondRun) {
  FileBuilder b;
  b.sprites.push_back(FileBuilder::Sprite(-4, -6, 8, 5, std::vector<uint8_t>(40, 1)));
  b.sprites.push_back({});
  b.sprites.push_back(FileBuilder::Sprite(2, 1, 3, 2, std::vector<uint8_t>(6, 1)));
  RegisterSpriteFile(Buffer(b.Bytes()), 0, 0, 93, -1, -1);

  // Mirrored, dx 10, xoff -4, width 8: the image covers columns 7..14; the box
  // holds 6..14, the column the unwidened box would start at included.
  UseFrame({{0x10000000, 10, 0, 0}});
  CalcSpriteGroupBounds();
  EXPECT_EQ(bounds_.x, 6);
  EXPECT_EQ(bounds_.w, 9);
  EXPECT_EQ(bounds_.y, -6);
  EXPECT_EQ(bounds_.h, 5);
  EXPECT_EQ(FrameCount, spr::FrameCount);

  // Parts that are all empty entries keep -1.
  UseFrame({{1, 0, 0, 0}, {1, 5, 5, 0}});
  CalcSpriteGroupBounds();
  EXPECT_EQ(bounds_.x, -1);
  EXPECT_EQ(bounds_.w, -1);

  // Two parts; only the mirror bit counts, and a second run changes nothing.
  UseFrame({{0x40000002, 0, 0, 3}, {0x80800000, 20, -3, -2}});
  CalcSpriteGroupBounds();
  const FrameBounds first = bounds_;
  EXPECT_EQ(first.x, 2);
  EXPECT_EQ(first.y, -9);
  EXPECT_EQ(first.w, 24 - 2);
  EXPECT_EQ(first.h, 3 - -9);
  bounds_.w = 99;  // no longer all -1: left alone
  CalcSpriteGroupBounds();
  EXPECT_EQ(bounds_.w, 99);

  // A shadow part counts with its own box, as any part: the frame's centre,
  // and so its hot spot, is that of what an unmirrored print shows.
  FileBuilder shadows;
  shadows.sprites.push_back(FileBuilder::Sprite(3, 0, 6, 2, {0xFC, 0xFC}));
  RegisterSpriteFile(Buffer(shadows.Bytes()), 8192, 1, 93, -1, -1);
  UseFrame({{uint32_t(spr::Id(1, 0)), 0, 0, 0}});
  CalcSpriteGroupBounds();
  EXPECT_EQ(bounds_.x, 3);
  EXPECT_EQ(bounds_.y, 0);
  EXPECT_EQ(bounds_.w, 6);
  EXPECT_EQ(bounds_.h, 2);
  int32_t hx = 0, hy = 0;
  SpriteHotSpot(spr::FrameId(spr::FrameCount - 1), &hx, &hy);
  EXPECT_EQ(hx, -6);
  EXPECT_EQ(hy, -1);
}

TEST_F(FrameBounds_, HotSpots) {
  FileBuilder b;
  b.sprites.push_back(FileBuilder::Sprite(-4, -10, 9, 7, std::vector<uint8_t>(63, 1)));
  b.sprites.push_back({});
  b.sprites.push_back(FileBuilder::Sprite(-7, 3, 4, 4, std::vector<uint8_t>(16, 1)));
  RegisterSpriteFile(Buffer(b.Bytes()), 8192, 0, 93, -1, -1);
  UseFrame({{uint32_t(spr::Id(1, 2)), 0, 0, 0}});
  CalcSpriteGroupBounds();
  struct Case {
    int32_t id;
    int x, y;
  } cases[] = {
      {0, 0, 0},  // id 0
      {spr::Id(1, 0), 0, 7},                       // cx = -4 + 9 / 2 = 0, cy = -10 + 3
      {spr::Id(1, 0) | 0x10000000, 0, 7},
      {spr::Id(1, 2), 5, -5},                      // cx = -7 + 2, cy = 3 + 2
      {spr::Id(1, 2) | 0x10000000, -5, -5},        // the mirror negates x
      {spr::Id(1, 1), 0, 0},                       // empty entry
      {spr::FrameId(spr::FrameCount - 1), 5, -5},  // the frame's box: x -7 w 4, y 3 h 4
      {spr::FrameId(spr::FrameCount - 1) | 0x10000000, -5, -5},
      {spr::FrameId(spr::FrameCount), 0, 0},       // past the table
      {spr::FrameId(0x3FFFFF), 0, 0},
      {spr::FrameId(250), 0, 0},                   // a frame without a bounds record
  };
  for (const Case& c : cases) {
    int32_t x = 99, y = 99;
    SpriteHotSpot(c.id, &x, &y);
    EXPECT_EQ(x, c.x) << std::hex << c.id;
    EXPECT_EQ(y, c.y) << std::hex << c.id;
    SpriteHotSpot(c.id, nullptr, &y);
    SpriteHotSpot(c.id, &x, nullptr);
  }
}

}  // namespace
