// The sine table: 640 signed 16-bit entries, a circle of 512 steps; the
// cosine of step a is entry a + 128.
#pragma once
#include <cstdint>

constexpr int32_t SineTableSize = 640;
extern int16_t* SineTable;  // allocated by the game initialisation

// Fills a table of SineTableSize entries.
void BuildSineTable(int16_t* table);
