#include "world/arena.h"

#include <sys/mman.h>

#include <cstring>

#include "platform/errors.h"

uint8_t* ArenaBase = nullptr;
uint32_t ArenaUsed = 0;
uint32_t ArenaSize = 0;
uint32_t ArenaGeneration = 0;

void ArenaInit(uint32_t size) {
  if (!ArenaBase) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) FatalError("Unable to reserve the game arena", 0);
    ArenaBase = static_cast<uint8_t*>(p);
    ArenaSize = size;
  } else {
    std::memset(ArenaBase, 0, ArenaUsed);
  }
  ArenaUsed = 16;  // offset 0 stays null
  ArenaGeneration++;
}

void* ArenaAlloc(uint32_t size, const char* purpose, const char* failure) {
  if (!ArenaBase) ArenaInit();
  uint32_t at = (ArenaUsed + 15u) & ~15u;
  if (size > ArenaSize || at > ArenaSize - size) {
    if (failure) FatalError(failure, 0);
    MsgCopy("Game arena full: ");
    MsgAppend(purpose);
    FatalError(ErrorMsg, 0);
  }
  ArenaUsed = at + size;
  std::memset(ArenaBase + at, 0, size);
  return ArenaBase + at;
}
