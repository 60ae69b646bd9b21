// The palette-file reader on one input, through LoadFile from the palettes
// folder; what it accepts is turned into colour tables as the start-up does.
#include <cstdio>

#include "fuzz_support.h"
#include "media/colour_tables.h"
#include "platform/install_paths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp("palette");
  FuzzScreenSetUp();
  std::snprintf(PalettesDir, DirSize, "DATA\\");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWrite("DATA/FUZZ.COL", data, size);
  FuzzRun([] {
    uint8_t* rgb = LoadPalette("FUZZ.COL");
    SetPaletteLUT(rgb, SpriteSetSlot, 256);
    StainPalette(SpriteSetSlot, SpriteSetSlot + 1);
    RecolourPalette(rgb, GreySpriteSlot);
  });
  return 0;
}
