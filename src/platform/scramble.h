// The byte scrambling used by the packed files and the game-constants file.
//
// A keyed XOR over byte positions, so the same call scrambles and
// unscrambles. Plain constants and arithmetic only: the data-set generator
// includes this header too.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint8_t ScrambleKey(uint32_t pos) {
  uint32_t x = pos * 0x9E3779B9u + 0x7F4A7C15u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  return uint8_t(x | 0x01);  // never 0: no byte stays as it was
}

// Scrambles (or unscrambles) n bytes that stand at position pos of their file.
inline void ScrambleBytes(void* data, size_t n, uint32_t pos) {
  auto* p = static_cast<uint8_t*>(data);
  for (size_t i = 0; i < n; i++) p[i] ^= ScrambleKey(pos + uint32_t(i));
}

// A scrambled settings text never begins with ";", so it is never taken for plain.
static_assert((ScrambleKey(0) ^ uint8_t(';')) != uint8_t(';') && (ScrambleKey(0) ^ uint8_t('[')) != uint8_t(';'));
