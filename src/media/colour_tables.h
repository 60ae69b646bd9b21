// Colour tables: 256 display pixels per 8-bit palette, 188 slots.
#pragma once
#include <cstdint>

constexpr int ColourTableCount = 188;

extern uint16_t* ColourTables;  // ColourTableCount x 256 pixels; slot n at ColourTables + 256 n
extern uint8_t* WorkPalette;    // 256 x RGB
extern int32_t PixelFormat;     // 1 = RGB555, 2 = RGB565
extern uint16_t HalveMask;

inline uint16_t* ColourTable(int slot) { return ColourTables + 256 * slot; }

// Palette conversions into colour-table slots.
uint16_t* SetPaletteLUT(const uint8_t* rgb, int32_t slot, int32_t intensity);
void StainPalette(int32_t slotA, int32_t slotB);
uint16_t* RecolourPalette(uint8_t* rgb, int32_t slot);

void InitPalettes();
void FreePalettes();
