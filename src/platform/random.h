// The two game random-number generators.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> RndSeed;  // kept equal on every computer by the markers
extern std::atomic<uint32_t> RndSeed2;  // this computer's own choices

// 0 <= result < n (0 for n = 0); advances the seed.
uint32_t Random(uint32_t n);
// The same from RndSeed2: for what only this computer sees.
uint32_t Random2(uint32_t n);
// A non-synchronised generator for visual effects: 0 <= result < n.
int32_t CrtRandom(int32_t n);
