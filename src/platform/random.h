// The game's random numbers.
#pragma once
#include <cstdint>

// Lockstep generator: every computer of a network game draws the same numbers.
extern uint32_t RndSeed;
// Same kind, for what only this computer shows.
extern uint32_t RndSeed2;

// 0 <= result < n (0 when n is 0); the seed advances on every call.
uint32_t Random(uint32_t n);
uint32_t Random2(uint32_t n);

// Not synchronised, for screen transitions only: 0 <= result < n.
int32_t CrtRandom(int32_t n);
