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

// The language text file's scrambling: each stored byte depends on its
// position and on the plain byte before it (0 before the first), through an
// addition, an exclusive-or and a subtraction.
constexpr uint8_t TextScrambleOffset(uint32_t pos) { return uint8_t(pos * 0x3Bu + 0x11u); }
constexpr uint8_t TextScrambleByte(uint8_t plain, uint32_t pos, uint8_t prevPlain) {
  return uint8_t((uint8_t(plain + prevPlain) ^ ScrambleKey(pos)) - TextScrambleOffset(pos));
}
constexpr uint8_t TextUnscrambleByte(uint8_t stored, uint32_t pos, uint8_t prevPlain) {
  return uint8_t((uint8_t(stored + TextScrambleOffset(pos)) ^ ScrambleKey(pos)) - prevPlain);
}
inline void ScrambleTextFile(uint8_t* p, size_t n) {
  uint8_t prev = 0;
  for (size_t i = 0; i < n; i++) {
    const uint8_t plain = p[i];
    p[i] = TextScrambleByte(plain, uint32_t(i), prev);
    prev = plain;
  }
}
inline void UnscrambleTextFile(uint8_t* p, size_t n) {
  uint8_t prev = 0;
  for (size_t i = 0; i < n; i++) prev = p[i] = TextUnscrambleByte(p[i], uint32_t(i), prev);
}
static_assert(TextUnscrambleByte(TextScrambleByte(0xA5, 7, 0x3C), 7, 0x3C) == 0xA5);
