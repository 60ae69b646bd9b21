// Placeholder bodies for functions that later work fills in.
#include "media/display.h"

int32_t fAppActive = 1;  // window procedure
int32_t fSuspended;      // window procedure

#include "platform/sine_table.h"

int16_t* SineTable;  // game initialisation

#include <cstdio>
#include <cstring>

#include "platform/errors.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "world/services_pending.h"

uint32_t RndSeed;
uint32_t RndSeed2;
static uint32_t NextRandom(uint32_t& seed, uint32_t n) {
  seed = seed * 13u + 7u;
  uint32_t t = ((seed << 16) | (seed >> 16)) ^ seed;
  return uint32_t((uint64_t(t) * n) >> 32);
}
uint32_t Random(uint32_t n) { return NextRandom(RndSeed, n); }
uint32_t Random2(uint32_t n) { return NextRandom(RndSeed2, n); }

char DataDir[200] = "DATA/";
uint8_t* LoadFile(const char* directory, const char* name, void*, int32_t, int32_t) {
  char path[600];
  std::snprintf(path, sizeof path, "%s%s", directory, name);
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    MsgCopy("Unable to open file ");
    MsgAppend(path);
    FatalError(ErrorMsg, 0);
  }
  std::fseek(f, 0, SEEK_END);
  long n = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  auto* b = static_cast<uint8_t*>(MemAlloc(size_t(n) + 4, "file"));
  uint32_t len = uint32_t(n);
  std::memcpy(b, &len, 4);
  if (std::fread(b + 4, 1, size_t(n), f) != size_t(n)) len = 0;
  std::fclose(f);
  return b + 4;
}
void FreeFile(void* data) {
  if (!data) return;
  uint32_t len;
  std::memcpy(&len, static_cast<uint8_t*>(data) - 4, 4);
  MemFree(static_cast<uint8_t*>(data) - 4, size_t(len) + 4);
}
