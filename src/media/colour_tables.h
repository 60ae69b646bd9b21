// Colour tables: 256 display pixels per 8-bit palette, 188 slots.
#pragma once
#include <cstdint>

constexpr int ColourTableCount = 188;
constexpr int32_t ColourTablesSize = ColourTableCount * 512;  // 96,256 bytes
constexpr int32_t PaletteFileHeader = 8;
constexpr int32_t PaletteBytes = 768;

extern uint16_t* ColourTables;  // ColourTableCount x 256 pixels; slot n at ColourTables + 256 n
extern uint8_t* WorkPalette;    // 256 x RGB
extern int32_t PixelFormat;     // 1 = RGB555, 2 = RGB565, 0 = neither
extern uint32_t HalveMask;      // (pixel & HalveMask) >> 1 is the pixel at half brightness

inline uint16_t* ColourTable(int slot) { return ColourTables + 256 * slot; }

// Slots this part fills.
constexpr int SystemSlot = 0;
constexpr int StatusSlot = 50;
constexpr int MiceSlot = 53;
constexpr int SpriteSetSlot = 54;  // + 2 t for team t; + 1 the companion
constexpr int GreySpriteSlot = 64;
constexpr int MenSetSlot = 70;
constexpr int PopupSlot = 89;
constexpr int AllTextSlot = 90;
constexpr int SupBolSlot = 91;
constexpr int ChicSlot = 92;
constexpr int HqSetSlot = 148;

// The five sprite-palette entries that carry each team's colours.
extern const int32_t SpriteColours[5][5];

void InitPalettes();
void FreePalettes();

// Reads a ".COL" file from PalettesDir into TempBuffer; the result is its 256
// RGB entries. A missing or short file is fatal.
uint8_t* LoadPalette(const char* name);

uint16_t* SetPaletteLUT(const uint8_t* palette, int slot, int32_t intensity);
uint16_t* PaletteToLUT16(const uint8_t* palette, uint16_t* table, int32_t intensity);
void StainPalette(int slotA, int slotB);
uint16_t* RecolourPalette(uint8_t* palette, int slot);

void RGBToHLS(const uint8_t* rgb, float* h, float* l, float* s);
void HLSToRGB(float h, float l, float s, uint8_t* rgb);
float HueToRGB(float m1, float m2, float h);

void GreyOutRect(int32_t x, int32_t y, int32_t w, int32_t h);
void ClockShadeRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle);
void ScreenFade(int32_t n);
// A screen fade is due (set when a game starts).
extern int32_t fScreenFadeDue;
void ClearFadeFlag();
// Step k (1 .. |n|) of ScreenFade (n): the value each component value i (0 .. 63) takes.
void FadeRamp(int32_t n, int32_t k, uint8_t ramp[64]);
void BrightenPalette(int32_t percent, int32_t first, int32_t last);
