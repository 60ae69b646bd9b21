// The chapter map file and the map layers built from it.
//
// A map file is an IFF-style group: lengths big-endian, chunk contents
// little-endian. Map and Cold live inside the file image; SpfxMap and
// ControlMap are allocated per map. Every layer is row-major, MapWidth x
// MapHeight cells (ControlMap has a margin of 10 cells on every side).
#pragma once
#include <cstdint>

#include "world/house_plot.h"
#include "world/spfx_types.h"

constexpr int32_t MaxMapSide = 1024;  // larger maps are refused
constexpr int32_t BrushSlots = 16;  // brushes of a map

// Cold bits after loading.
constexpr uint8_t COLD_OPEN = 0x01;     // open ground outside the blocks
constexpr uint8_t COLD_FRAME = 0x02;    // frame line of a house block
constexpr uint8_t COLD_CLAIMED = 0x04;  // claimed block ground, house plots
constexpr uint8_t COLD_LAID = 0x08;     // laid ground
constexpr uint8_t COLD_FREE = 0x10;     // free ground
constexpr uint8_t COLD_HOUSE = 0x20;    // building
constexpr uint8_t COLD_EDGE = 0x40;     // edge of the free ground
constexpr uint8_t COLD_BROKEN = 0x80;   // broken fence

// SpfxMap value ranges.
constexpr uint16_t SPFX_HOUSE = 0x6000;    // + HOUSE pool index: a house's corner cell
constexpr uint16_t SPFX_PICTURE = 0x8000;  // + code: a plain overlay picture
constexpr uint16_t SPFX_BUILDING = 0x4000; // an item whose build animation runs holds value - 0x4000

extern uint8_t* MapImage;       // the whole file, from LoadFile; the length stands in the 4 bytes before
extern char MapFileName[32];    // for error texts
extern int32_t MapWidth, MapHeight;  // the map's size in cells
extern int32_t MapRowBytes;     // 2 x MapWidth
extern uint16_t* Map;           // ground tile per cell: bits 0..12 tile, 0x2000 mirror, 0x4000 flip
extern uint8_t* Cold;           // cell flags
extern uint16_t* SpfxMap;       // overlay layer
extern uint8_t* ControlMap;     // (MapWidth + 20) x (MapHeight + 20)
extern uint8_t* MapPalette;     // the CMAP chunk, 256 RGB triples
extern uint8_t* MapTiles;       // the BLKS chunk, MapTileCount x 256 pixels
extern int32_t MapTileCount;  // ground tiles in MapTiles
extern uint16_t** BrushList;    // 16 slots; each points at a BRSH record {w, h, tiles...}

extern int32_t HQBlkOfSlot[5];  // the block each team slot's headquarters start marker names, -1 none
// The houses the map places before the game, and how many.
extern HousePlot* PreloadedHouseList;
extern int32_t PreloadedHouseCount;

// A brush's width and height in tiles.
inline int32_t BrushWidth(int32_t b) { return BrushList[b][0]; }
inline int32_t BrushHeight(int32_t b) { return BrushList[b][1]; }
// The tile of brush b for cell (x, y), repeating the brush over the map.
inline uint16_t BrushTileAt(int32_t b, int32_t x, int32_t y) {
  const uint16_t* r = BrushList[b];
  return r[2 + (y % r[1]) * r[0] + x % r[0]];
}
// Tile i of brush b, row by row.
inline uint16_t BrushTile(int32_t b, int32_t i) { return BrushList[b][2 + i]; }

// The cell lies on the map.
inline bool OnMap(int32_t x, int32_t y) {
  // The sides are never negative: one unsigned compare covers both ends.
  return uint32_t(x) < uint32_t(MapWidth) && uint32_t(y) < uint32_t(MapHeight);
}
// Cell flags at (x, y); 0 off the map or with no map loaded.
inline uint8_t ColdAt(int32_t x, int32_t y) {
  return Cold && OnMap(x, y) ? Cold[y * MapWidth + x] : 0;
}
// Control value at (x, y); 0 off the map (the margin is part of the layer).
inline uint8_t ControlAt(int32_t x, int32_t y) {
  if (!ControlMap || x < -10 || y < -10 || x >= MapWidth + 10 || y >= MapHeight + 10) return 0;
  return ControlMap[(y + 10) * (MapWidth + 20) + x + 10];
}
inline uint16_t SpfxAt(int32_t x, int32_t y) {
  return SpfxMap && OnMap(x, y) ? SpfxMap[y * MapWidth + x] : 0;
}

// Overlay item types: SpfxTypes rows 0..SpfxTypeRows - 1, then the end row.
constexpr int32_t SpfxTypeCount = SpfxTypeRows;
// The item row of an overlay value, or 0 when the value is no item (empty,
// a house corner, a plain picture, a running build, or past the table).
inline int32_t SpfxItemRow(uint16_t v) {
  return v >= 1 && v < SPFX_BUILDING && v / 5 < SpfxTypeCount ? v / 5 : 0;
}
// First row with the code, or the end row (SpfxTypeCount) when none has it.
int32_t FindSpfxType(int32_t code);

// Pointer to the data of the chunk with the tag (length out when given); fatal when absent.
uint8_t* FindChunk(uint8_t* image, const char* tag, uint32_t* length = nullptr);

// Builds the layers from a loaded map image (takes it over): chunks, brushes,
// layers, house blocks, overlay and tube-site state, and, for a new game, the
// SPFX list with the pre-placed houses. Fatal on any fault of the file.
void ReadMapImage(uint8_t* image, const char* name, bool readSpfx);

// Stops with a fatal error naming the map file and the fault.
[[noreturn]] void MapFault(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Stops with the game's own fatal text for a fault of the map data, as it stands.
[[noreturn]] void MapFatal(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Loads the mission's map and builds its world, new or from the saved slot.
void LoadMap(int32_t mission, int32_t newgame);
// Releases the map and everything that lives with it (pools, lists, sprites).
void FreeMapData();
// Releases only the map file, its layers and lists.
void FreeMapLayers();

// Puts an item of a row and team on a cell; its footprint is no longer free ground.
void PlaceSpfx(int32_t row, int32_t team, int32_t x, int32_t y);
// Clears a cell's overlay; an item's footprint is free ground again.
void RemoveSpfx(int32_t x, int32_t y);
// Writes an overlay value, with the build animation when asked.
void SetSpfxTile(uint16_t value, int32_t x, int32_t y, int32_t animate);
// The build animation of the item at a cell: an effect object, the cell lowered by 0x4000.
void StartItemBuild(int32_t x, int32_t y);

// The 24 tinted colour tables of the map palette (slots 1 to 48).
void MakeMapColourTables();
// Channel value v tinted with colour c at strength t.
int32_t TintChannel(int32_t v, int32_t c, int32_t t, int32_t channel);

// What a saved game must agree with: the size, ground tile count and house
// blocks of the map a mission is played on.
struct MapShape {
  int32_t width = 0, height = 0, tiles = 0, blocks = 0;
};
// Reads the mission's map file for its shape, leaving the loaded map alone.
MapShape ReadMapShape(int32_t mission);

