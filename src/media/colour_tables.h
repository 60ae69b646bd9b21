// Colour tables: 256 display pixels per 8-bit palette, 188 slots.
#pragma once
#include <cstdint>

// Colour-table slots; the tables' bytes; a palette file's header and its 256 RGB entries.
constexpr int ColourTableCount = 188;
constexpr int32_t ColourTablesSize = ColourTableCount * 512;  // 96,256 bytes
constexpr int32_t PaletteFileHeader = 8;
constexpr int32_t PaletteBytes = 768;

extern uint16_t* ColourTables;  // ColourTableCount x 256 pixels; slot n at ColourTables + 256 n
extern uint8_t* WorkPalette;    // 256 x RGB
extern int32_t PixelFormat;     // 1 = RGB555, 2 = RGB565, 0 = neither
extern uint32_t HalveMask;      // (pixel & HalveMask) >> 1 is the pixel at half brightness

// The 256 display pixels of a slot.
inline uint16_t* ColourTable(int slot) { return ColourTables + 256 * slot; }

// A number for the 256 pixels at `table` as they are now: the same while they
// stay the same, another once they differ (pixels converted through a table
// are kept while its stamp holds). Each call compares the table with the copy
// taken at its last change, except inside a ColourTablesHeld span, where each
// table is compared once: nothing writes a table (or a tile's bytes) while one
// lasts.
uint32_t ColourTableStamp(const uint16_t* table);
// The span held now, 0 when none: a number no earlier span had. Tile bytes
// are held with the tables.
uint32_t HeldSpan();
struct ColourTablesHeld {
  ColourTablesHeld();
  ~ColourTablesHeld();
  ColourTablesHeld(const ColourTablesHeld&) = delete;
  ColourTablesHeld& operator=(const ColourTablesHeld&) = delete;
};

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

// Allocates the colour tables and fills the fixed slots; FreePalettes gives them back.
void InitPalettes();
void FreePalettes();

// Reads a ".COL" file from PalettesDir into TempBuffer; the result is its 256
// RGB entries. A missing or short file is fatal.
uint8_t* LoadPalette(const char* name);

// A slot's table from an RGB palette at an intensity (256 full); the slot's address.
uint16_t* SetPaletteLUT(const uint8_t* palette, int slot, int32_t intensity);
// Converts the palette's 256 entries into display pixels at an intensity.
uint16_t* PaletteToLUT16(const uint8_t* palette, uint16_t* table, int32_t intensity);
// Slot b becomes slot a at half brightness: its companion.
void StainPalette(int slotA, int slotB);
// Greys the palette in place (equal lightness), then fills the slot from it.
uint16_t* RecolourPalette(uint8_t* palette, int slot);

// RGB to hue, lightness and saturation, and back; HueToRGB is one component.
void RGBToHLS(const uint8_t* rgb, float* h, float* l, float* s);
void HLSToRGB(float h, float l, float s, uint8_t* rgb);
float HueToRGB(float m1, float m2, float h);

// Every pixel of a work-screen rectangle becomes the grey of its lightness.
void GreyOutRect(int32_t x, int32_t y, int32_t w, int32_t h);
// Darkens what a clock hand turning from twelve has not yet reached of a rectangle.
void ClockShadeRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle);
// Fades the picture in (n > 0) or out (n < 0) in |n| steps.
void ScreenFade(int32_t n);
// A screen fade is due (set when a game starts).
extern int32_t fScreenFadeDue;
void ClearFadeFlag();
// Step k (1 .. |n|) of ScreenFade (n): the value each component value i (0 .. 63) takes.
void FadeRamp(int32_t n, int32_t k, uint8_t ramp[64]);
void BrightenPalette(int32_t percent, int32_t first, int32_t last);
