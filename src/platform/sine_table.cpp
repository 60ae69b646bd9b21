/*
 * Fills a caller's table with one circle of sines and repeats its first quarter.
 */
#include "platform/sine_table.h"

#include <cmath>
#include <numbers>

int16_t* SineTable;

void BuildSineTable(int16_t* table) {
  for (int32_t i = 0; i < 512; i++) {
    double v = std::sin(2 * std::numbers::pi * i / 512) * 32768;
    // Step 128 gives 32768, one more than int16_t holds.
    table[i] = int16_t(v >= 32767 ? 32767 : int32_t(v));  // cut toward zero
  }
  for (int32_t i = 512; i < SineTableSize; i++) table[i] = table[i - 512];
}
