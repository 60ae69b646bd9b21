// Placeholder bodies for functions that later work fills in.
#include "media/display.h"
#include "platform/errors.h"
#include "platform/hex_dump.h"
#include "platform/random.h"
#include "platform/sine_table.h"

int32_t fAppActive = 1;  // window procedure
int32_t fSuspended;      // window procedure

int16_t* SineTable;  // game initialisation

const char* WhereText;

void HexDumpToFile(const void*, const char*, int32_t) {}

uint32_t RndSeed;
uint32_t RndSeed2;
static uint32_t NextRandom(uint32_t& seed, uint32_t n) {
  seed = seed * 13u + 7u;
  uint32_t t = ((seed << 16) | (seed >> 16)) ^ seed;
  return uint32_t((uint64_t(t) * n) >> 32);
}
uint32_t Random(uint32_t n) { return NextRandom(RndSeed, n); }
uint32_t Random2(uint32_t n) { return NextRandom(RndSeed2, n); }
