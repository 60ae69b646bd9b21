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
    int32_t mode = 0;
    for (const auto& p : at) {
      // Every printer mode in turn: no depth test, depth tests, depth writes.
      fNoDepthTest = mode % 3 == 0;
      fWriteDepth = mode % 3 == 2;
      mode++;
      PrintTeam = int32_t(i % 5);
      PrintFrame(spr::Id(bank, int32_t(i)), p[0], p[1]);
      PrintFrame(spr::Id(bank, int32_t(i)) | 0x10000000, p[0], p[1]);
      PrintFrame(spr::Id(bank, int32_t(i)) | 0x8000000, p[0], p[1]);
    }
    int32_t x, y;
    SpriteHotSpot(spr::Id(bank, int32_t(i)), &x, &y);
  }
  fNoDepthTest = 1;
  fWriteDepth = 0;
}

// The composite frames, measured and printed on what the banks hold now.
static void PrintFrames() {
  ResetFrameBounds();
  CalcSpriteGroupBounds();
  for (int32_t n = 0; n < FrameCount; n++) {
    PrintFrame(spr::FrameId(n), 400, 300);
    PrintFrame(spr::FrameId(n) | 0x10000000, 5, 590);
    int32_t x, y;
    SpriteHotSpot(spr::FrameId(n), &x, &y);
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
    RegisterSpriteFile(file, -spr::Id(bank, 0), shadow, SpriteSetSlot, stain, recolour, rows, "FUZZ.SPR");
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
      {spr::BankObjects, 0, SpriteSetSlot + 1, GreySpriteSlot, RowsAuto},
      {spr::BankObjects + 1, 1, -1, -1, RowsAuto},
      {spr::BankMice, 0, -1, -1, RowsRaw},
      {spr::BankFonts, 0, -1, -1, RowsGlyphs},
  };
  uint8_t* files[4];
  bool taken[4];
  for (int k = 0; k < 4; k++) {
    const Form& f = forms[k];
    files[k] = FuzzBuffer(data, size);
    taken[k] = Register(files[k], f.bank, f.shadow, f.stain, f.recolour, f.rows);
  }
  if (taken[0]) PrintBank(forms[0].bank);
  if (taken[1]) PrintBank(forms[1].bank);
  if (taken[0] || taken[1]) PrintFrames();
  if (taken[2]) GetSprite(spr::PointerSprite);
  if (taken[3]) PrintFonts();
  for (int k = 0; k < 4; k++) {
    FreeSpriteFile(files[k]);
    SpriteBanks[forms[k].bank] = SpriteBank{};
    FuzzFreeBuffer(files[k]);
  }
  return 0;
}
