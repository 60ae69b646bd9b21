// The sprite-file check on one input, registered in each of its forms: an
// ordinary file with its palette, a shadow file, the raw pointer shapes and
// the fonts file. What registers is then printed (plain, mirrored, at the
// screen's edges) and the fonts print every code: nothing may read or write
// out of bounds.
#include <cstring>

#include "fuzz_support.h"
#include "media/colour_tables.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp("sprite");
  FuzzScreenSetUp();
  return 0;
}

static void PrintBank(int32_t bank) {
  const uint32_t n = SpriteBanks[bank].nSprites < 48 ? SpriteBanks[bank].nSprites : 48;
  static const int32_t at[][2] = {{400, 300}, {0, 0}, {799, 599}, {-3, 598}, {797, -2}};
  for (uint32_t i = 0; i < n; i++) {
    for (const auto& p : at) {
      PrintTeam = int32_t(i % 5);
      PrintFrame(spr::Id(bank, int32_t(i)), p[0], p[1]);
      PrintFrame(spr::Id(bank, int32_t(i)) | 0x10000000, p[0], p[1]);
    }
    int32_t x, y;
    SpriteHotSpot(spr::Id(bank, int32_t(i)), &x, &y);
  }
}

static void PrintFonts() {
  static const int32_t colourRow[7] = {90, 92, 90, 90, 90, 91, 90};
  char text[260];
  int32_t k = 0;
  for (int32_t c = 24; c < 256; c++) text[k++] = char(c);
  text[k++] = 16;
  text[k++] = 'A';
  text[k] = 0;
  for (int32_t n = 0; n < spr::FontCount; n++) {
    SpriteFont* f = SpriteFontInit(&Fonts[n], spr::Id(spr::BankFonts, n * spr::FontGlyphs), colourRow[n]);
    f->fColourGlyphs = FontHasColourGlyphs(n) ? 1 : 0;
    f->hGdiFont = nullptr;
    static const int32_t rows[] = {0, 300, 560, -5};
    for (int32_t y : rows) {
      TextColour = 3;
      TextBack = n == 2 ? TextBackDarken : n == 3 ? 7 : TextBackNone;
      SetFontAndPrint(f, text, -20 + 100 * (n & 1), y);
      TextWidth(text, 0);
    }
  }
}

// Registers one copy of the bytes; true when the file was taken.
static bool Register(uint8_t* file, int32_t bank, int32_t shadow, int32_t stain, int32_t recolour, SpriteRowForm rows) {
  bool ok = false;
  FuzzRun([&] {
    RegisterSpriteFile(file, -(bank * 8192), shadow, SpriteSetSlot, stain, recolour, rows, "FUZZ.SPR");
    ok = true;
  });
  return ok;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  struct Form {
    int32_t bank, shadow, stain, recolour;
    SpriteRowForm rows;
  };
  static const Form forms[] = {
      {30, 0, SpriteSetSlot + 1, GreySpriteSlot, RowsAuto},
      {31, 1, -1, -1, RowsAuto},
      {spr::BankMice, 0, -1, -1, RowsRaw},
      {spr::BankFonts, 0, -1, -1, RowsGlyphs},
  };
  for (const Form& f : forms) {
    uint8_t* file = FuzzBuffer(data, size);
    if (Register(file, f.bank, f.shadow, f.stain, f.recolour, f.rows)) {
      if (f.rows == RowsGlyphs)
        PrintFonts();
      else if (f.rows == RowsRaw)
        GetSprite(spr::PointerSprite);
      else
        PrintBank(f.bank);
    }
    FreeSpriteFile(file);
    SpriteBanks[f.bank] = SpriteBank{};
    FuzzFreeBuffer(file);
  }
  return 0;
}
