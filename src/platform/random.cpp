/*
 * Steps a separate seed for each generator and scales the output to the caller's range by multiply
 * and shift, not by remainder.
 */
#include "platform/random.h"

std::atomic<uint32_t> RndSeed{0};
std::atomic<uint32_t> RndSeed2{0};

static inline uint32_t Step(std::atomic<uint32_t>& state, uint32_t n) {
  uint32_t seed = state.load(std::memory_order_relaxed) * 13u + 7u;
  state.store(seed, std::memory_order_relaxed);
  uint32_t t = ((seed >> 16) | (seed << 16)) ^ seed;
  // The product's high half stays below n: seed 0 steps to 7, t is 458759, and n = 10000 gives 1.
  return uint32_t((uint64_t(t) * n) >> 32);
}

uint32_t Random(uint32_t n) { return Step(RndSeed, n); }
uint32_t Random2(uint32_t n) { return Step(RndSeed2, n); }

// A 15-bit generator of the classic runtime kind (0 ... 32767).
static uint32_t CrtSeed = 1;

static int32_t CrtRand() {
  CrtSeed = CrtSeed * 214013u + 2531011u;
  return int32_t((CrtSeed >> 16) & 0x7fff);
}

int32_t CrtRandom(int32_t n) { return int32_t((int64_t(CrtRand()) * n) >> 15); }
