/*
 * Hands out zeroed memory by moving ArenaUsed up through one fixed block. Nothing is freed singly:
 * a later ArenaInit clears the used bytes and starts again, so pointers and offsets from before
 * must not be kept.
 */
#include "world/arena.h"

#include <cstring>

#include "platform/errors.h"

alignas(4096) uint8_t ArenaMemory[ArenaMaxSize];
uint32_t ArenaUsed = 0;
uint32_t ArenaSize = 0;
uint32_t ArenaGeneration = 0;

void ArenaInit(uint32_t size) {
  if (!ArenaSize) {
    if (size > ArenaMaxSize) FatalError("Unable to reserve the game arena", 0);
    ArenaSize = size;
  } else {
    std::memset(ArenaBase, 0, ArenaUsed);
  }
  ArenaUsed = 16;  // offset 0 stays null
  ArenaGeneration++;
}

void* ArenaAlloc(uint32_t size, const char* purpose, const char* failure) {
  if (!ArenaSize) ArenaInit();
  uint32_t at = (ArenaUsed + 15u) & ~15u;
  // Subtracting size from ArenaSize, once size is known to fit, avoids the wrap that at + size
  // could suffer.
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
