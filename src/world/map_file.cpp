// Map file reading, the map layers and the overlay items.
#include "world/map_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/game_reset.h"
#include "game/game_tables.h"
#include "game/level_defs.h"
#include "media/colour_tables.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "platform/errors.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/install_paths.h"
#include "platform/packed_file.h"
#include "sim/characters.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/map_view_hooks.h"
#include "world/pools.h"
#include "world/saved_slots.h"
#include "world/spfx_codes.h"
#include "world/team_ids.h"
#include "world/world_setup.h"

// Turns a map file into the layers the game runs on, and keeps the overlay items on them. LoadMap
// drives it: ReadMapImage reads tiles, brushes and cell layers, finds the house blocks and then
// reads the overlay list, after which the world comes from a saved slot or from SetUpNewWorld.
// Map, Cold, the palette, the tiles and the brushes point into MapImage, while SpfxMap and
// ControlMap are allocated from the map's size. FreeMapLayers must therefore run before MapWidth
// and MapHeight change. A malformed file ends in a fatal error, not a failed return.
uint8_t* MapImage;
char MapFileName[32];
int32_t MapWidth, MapHeight;
int32_t MapRowBytes;
uint16_t* Map;
uint8_t* Cold;
uint16_t* SpfxMap;
uint8_t* ControlMap;
uint8_t* MapPalette;
uint8_t* MapTiles;
int32_t MapTileCount;
// The array is allocated, but its entries point at brush records inside MapImage.
uint16_t** BrushList;
// The block of each team slot's headquarters, or -1 if the map names none.
int32_t HQBlkOfSlot[5] = {-1, -1, -1, -1, -1};
// Plots read from the map's house markers by MarkerToPlot, in the order of the overlay list.
HousePlot* PreloadedHouseList;
int32_t PreloadedHouseCount;
static int32_t PreloadedHouseCapacity;

// ---------------------------------------------------------------------------
// Overlay item types

namespace {

// Width and height in cells. BuildSpfxTypes deals these out in turn, so adding or moving a pair
// changes the footprint of many rows.
constexpr int16_t kPieceSizes[6][2] = {{4, 3}, {4, 4}, {5, 4}, {5, 5}, {6, 4}, {4, 6}};

// House-marker codes to house kinds.
constexpr int16_t MarkerKind(int32_t code) {
  // The tests go up through the marker codes, and each takes the earlier ranges as ruled out. The
  // code must be a house marker.
  if (code <= SPFX_MARKER_TOWNHALL) return int16_t(HK_HOMEBASE1 + code - SPFX_MARKER_HOMEBASE1);
  if (code <= SPFX_MARKER_BOOZE3) return int16_t(HK_BOOZE1 + code - SPFX_MARKER_BOOZE1);
  if (code <= SPFX_MARKER_DINER3) return int16_t(HK_DINER1 + code - SPFX_MARKER_DINER1);
  if (code <= SPFX_MARKER_HORSE3) {
    // groups of three, one per three-level kind
    constexpr int16_t first[8] = {HK_KNOCK1, HK_QUACK1, HK_UNDER1, HK_FILMS1,
                                  HK_PAPER1, HK_SPEAK1, HK_HOTEL1, HK_HORSE1};
    // For example SPFX_MARKER_KNOCK1 + 4 gives group 1 and remainder 1, so HK_QUACK1 + 1.
    int32_t g = (code - SPFX_MARKER_KNOCK1) / 3;
    return int16_t(first[g] + (code - SPFX_MARKER_KNOCK1) % 3);
  }
  constexpr int16_t single[14] = {HK_CEMENT,  HK_BRICK,    HK_STEEL,    HK_HOOKER, HK_PRIEST,
                                  HK_NUTTER,  HK_GHOST,    HK_HOODS,    HK_SABOTR, HK_CEMETERY,
                                  HK_POLICE,  HK_HOSPITAL, HK_PRISON,   HK_GADGET};
  return single[code - SPFX_MARKER_CEMENT];
}

// The picture of item row i in the game's sprite data: fences from the house
// bank (post, panels, and the end as a panel between two posts), scenery from
// the chapter's two object banks, markers from the house frames.
constexpr int32_t SpfxPicture(int32_t i, int32_t housekind) {
  if (i >= 1 && i <= 138) {
    // Each fence type has six rows: the post, four panels and the end. Row 8 gives t = 1 and k =
    // 1, a panel of type 1; row 12 gives k = 5, its end.
    int32_t t = (i - 1) / 6, k = (i - 1) % 6;
    return k == 0 ? spr::FencePost(t) : k == 5 ? spr::FenceFrame(t) : spr::FencePanel(t);
  }
  if (i >= 139 && i <= 146)  // the teams' signs, two rows a team
    return spr::Id(spr::BankMisc, (i - 139) % 2 ? spr::MiscSignAlongY : spr::MiscSignAlongX);
  if (i >= 148 && i <= 195) return spr::HouseFrame(housekind);
  if (i >= 342) return spr::Id(spr::BankMisc, spr::MiscMarkerFirst);
  // Row 147 takes its picture like the flat rows, although BuildSpfxTypes gives it a footprint of
  // one cell.
  bool flat = (i >= 217 && i <= 220) || (i >= 237 && i <= 260) || (i >= 282 && i <= 285) || i == 147 || i <= 146;
  // Odd rows draw from the first scenery bank and even rows from the second, wrapping at
  // SceneryCount.
  if (flat) return (i & 1) ? spr::Scenery1(i % spr::SceneryCount) : spr::Scenery2(i % spr::SceneryCount);
  return spr::FrameId(((i & 1) ? spr::FrameScenery1First : spr::FrameScenery2First) + i % spr::SceneryCount);
}

// Wraps the array because a function cannot return a plain one.
struct SpfxTable {
  SpfxType rows[SpfxTypeCount + 1];
};

// First lists the codes in row order, then derives the other fields from code and row number. The
// overlay map stores row numbers, so a longer or shorter run renumbers everything behind it and
// breaks the row tests below.
constexpr SpfxTable BuildSpfxTypes() {
  SpfxTable t{};
  int32_t codes[SpfxTypeCount + 1] = {};
  int32_t r = 1;
  auto run = [&](int32_t first, int32_t count) {
    for (int32_t c = first; c < first + count; c++) codes[r++] = c;
  };
  for (int32_t g = 0; g < FENCE_COUNT; g++) {
    run(FencePostCode(g), 5);
    codes[r++] = SPFX_FENCE_ENDS + g;
  }
  run(SPFX_TEAM_SIGNS, 8);                                     // 139..146
  codes[r++] = SPFX_LONE_PIECE;                                // 147
  run(SPFX_MARKER_HOMEBASE1, 4);                               // 148.. house markers
  run(SPFX_MARKER_DINER1, 3);
  run(SPFX_MARKER_BOOZE1, 3);
  run(SPFX_MARKER_KNOCK1, SPFX_MARKER_LAST + 1 - SPFX_MARKER_KNOCK1);  // ..195
  run(SPFX_ITEMS_SMALL, 11);                                   // 196..206
  run(SPFX_ITEMS_SMALL2 + 3, 5);                               // 207..
  codes[r++] = SPFX_ITEMS_SMALL2;
  codes[r++] = SPFX_ITEMS_SMALL2 + 2;
  codes[r++] = SPFX_ITEMS_SMALL2 + 8;
  codes[r++] = SPFX_PLACED_ORDER;
  codes[r++] = SPFX_ITEMS_SMALL2 + 1;                          // ..216
  run(SPFX_PUDDLE, 4);                                          // 217..220
  run(SPFX_PIECES, 16);                                        // 221..236
  run(SPFX_FLAT, 16);                                          // 237..252
  run(SPFX_FLAT2, 8);                                          // 253..260
  codes[r++] = SPFX_ITEM_LONE;                                 // 261
  run(SPFX_PIECES2, 80);                                       // 262..341
  run(SPFX_TUBE_OPEN, 3);                                      // 342..344

  // Row 0 stands for no item; FindSpfxType starts at 1 and passes over it.
  t.rows[0].code = -1;
  int32_t piece = 0;
  for (int32_t i = 1; i < SpfxTypeCount; i++) {
    SpfxType& s = t.rows[i];
    s.code = codes[i];
    s.kind = 0;
    if (s.code == SPFX_LONE_PIECE) s.kind = 1;
    if (s.code >= SPFX_MARKER_FIRST && s.code <= SPFX_MARKER_LAST) {
      // Kind 3 is a house marker, 2 a tube-site marker, 1 the lone piece and 0 the rest.
      // ReadSpfxList chooses its path by 2 and 3.
      s.kind = 3;
      s.housekind = MarkerKind(s.code);
    }
    if (s.code >= SPFX_TUBE_OPEN && s.code <= SPFX_TUBE_DONE) s.kind = 2;
    s.keep = (s.code == SPFX_PLACED_ORDER || (s.code >= SPFX_FLAT && s.code <= SPFX_FLAT_KEPT_LAST) || s.kind == 2) ? 1 : 0;
    bool flat = (i >= 217 && i <= 220) || (i >= 237 && i <= 260) || (i >= 282 && i <= 285);
    bool one = i <= 216 || i == 261 || i >= 342;
    if (flat) {
      // With a zero footprint the loops in PlaceSpfx and RemoveSpfx do not run, so flat items
      // leave COLD_FREE alone.
      s.footw = s.footh = 0;
    } else if (one) {
      s.footw = s.footh = 1;
    } else if (i == 281) {
      // This row stands outside the cycle of sizes and does not advance it.
      s.footw = s.footh = 2;
    } else {
      // Row 221 is piece 0, 4 x 3. Row 236 is piece 15, 5 x 5, and row 262 goes on as piece 16, 6
      // x 4.
      s.footw = kPieceSizes[piece % 6][0];
      s.footh = kPieceSizes[piece % 6][1];
      piece++;
    }
    s.picture = SpfxPicture(i, s.housekind);
    s.picture2 = s.picture;
    s.buildframe = spr::FxSprite(spr::FxBuild, 0);
  }
  // FindSpfxType returns this row's index when it finds no match.
  t.rows[SpfxTypeCount].code = 0;
  return t;
}

constexpr SpfxTable kSpfx = BuildSpfxTypes();
// These checks stop the build when a changed run shifts the rows on which the numbers above
// depend.
static_assert(kSpfx.rows[138].code == 15290 && kSpfx.rows[147].code == SPFX_LONE_PIECE);
static_assert(kSpfx.rows[148].code == SPFX_MARKER_HOMEBASE1 && kSpfx.rows[148].housekind == HK_HOMEBASE1);
static_assert(kSpfx.rows[195].code == SPFX_MARKER_GADGET && kSpfx.rows[195].housekind == HK_GADGET);
static_assert(kSpfx.rows[207].code == 15167 && kSpfx.rows[215].code == SPFX_PLACED_ORDER);
static_assert(kSpfx.rows[216].code == 15165 && kSpfx.rows[217].code == 15316);
static_assert(kSpfx.rows[261].code == SPFX_ITEM_LONE && kSpfx.rows[341].code == 15436);
static_assert(kSpfx.rows[344].code == SPFX_TUBE_DONE && kSpfx.rows[344].keep == 1);

}  // namespace

// A copy that can be changed at run time, spelled out because an array cannot be initialised from
// another. The macros name rows 0 to 345; if the table grows this list must grow too, or the new
// rows stay zero.
SpfxType SpfxTypes[SpfxTypeCount + 1] = {
#define R(i) kSpfx.rows[i]
#define R10(i) R(i), R(i + 1), R(i + 2), R(i + 3), R(i + 4), R(i + 5), R(i + 6), R(i + 7), R(i + 8), R(i + 9)
#define R100(i) R10(i), R10(i + 10), R10(i + 20), R10(i + 30), R10(i + 40), R10(i + 50), R10(i + 60), R10(i + 70), R10(i + 80), R10(i + 90)
    R100(0), R100(100), R100(200), R10(300), R10(310), R10(320), R10(330), R(340), R(341), R(342), R(343), R(344), R(345)
#undef R100
#undef R10
#undef R
};

// Compare the result with SpfxTypeCount for no match; it is not negative.
int32_t FindSpfxType(int32_t code) {
  for (int32_t i = 1; i < SpfxTypeCount; i++)
    if (SpfxTypes[i].code == code) return i;
  return SpfxTypeCount;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// Chunk lengths are big-endian, while the words inside the chunks are read with Le16.
uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// The length stands in the four bytes before the image, so the pointer must be the start of a
// loaded file and not a place inside it.
uint32_t ImageLength(const uint8_t* image) {
  uint32_t n;
  std::memcpy(&n, image - 4, 4);
  return n;
}

// The sizes stay set until the next load.
void ResetLayers() {
  Map = nullptr;
  Cold = nullptr;
  MapPalette = nullptr;
  MapTiles = nullptr;
  MapTileCount = 0;
}

}  // namespace

// Text beyond 199 characters is cut. Unlike MapFault, this does not put the map's name in front.
[[noreturn]] void MapFatal(const char* fmt, ...) {
  char text[200];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  MsgCopy(text);
  FatalError(ErrorMsg, 0);
}

// Puts MapFileName before the text, so that name must be set before any chunk is read.
[[noreturn]] void MapFault(const char* fmt, ...) {
  char text[200];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  MsgCopy(MapFileName[0] ? MapFileName : "map file");
  MsgAppend(": ");
  MsgAppend(text);
  FatalError(ErrorMsg, 0);
}

// Returns the chunk's data, past its 8-byte header, and does not return at all when the chunk is
// missing. Each search starts from the first chunk, so their order in the file is free. The length
// is the stored one, without padding.
uint8_t* FindChunk(uint8_t* image, const char* tag, uint32_t* length) {
  uint32_t filelen = ImageLength(image);
  // 12 bytes are the group's tag, length and type. The test also keeps filelen - 8 below from
  // wrapping.
  if (filelen < 12) MapFault("file of %u bytes is too short for a group", filelen);
  uint32_t n = Be32(image + 4);
  if (n > filelen - 8) MapFault("group length %u runs past the end of the file (%u bytes)", n, filelen);
  uint64_t groupEnd = 8 + uint64_t(n);
  // Walk the chunks from the first; every chunk must lie inside the group.
  int64_t remaining = int64_t((n + 1) & ~1u) - 4;
  uint64_t pos = 12;
  while (remaining >= 1) {
    if (pos + 8 > groupEnd) MapFault("chunk header at %llu runs past the group", (unsigned long long)pos);
    uint32_t m = Be32(image + pos + 4);
    // The header test above has made sure that this subtraction does not go below zero.
    if (m > groupEnd - pos - 8)
      MapFault("chunk %.4s of %u bytes is longer than the group", reinterpret_cast<char*>(image + pos), m);
    if (std::memcmp(image + pos, tag, 4) == 0) {
      if (length) *length = m;
      return image + pos + 8;
    }
    // Chunks are padded to an even length: 5 bytes of data take 6, plus 8 for the header, so the
    // next one is 14 bytes on.
    uint64_t step = ((uint64_t(m) + 1) & ~uint64_t(1)) + 8;
    remaining -= int64_t(step);
    pos += step;
  }
  MapFatal("Attempt to find chunk %.4s failed.", tag);
}

namespace {

// Reads records of width, height and width * height tile words until a 0 x 0 record. MapTileCount
// must be set already, since each tile is checked against it.
void ReadBrushes(uint8_t* image) {
  uint32_t len;
  uint8_t* p = FindChunk(image, "BRSH", &len);
  uint16_t* found[BrushSlots] = {};
  int32_t count = 0;
  uint32_t pos = 0;
  for (;;) {
    // pos grows only by sizes that fit the chunk, so len - pos does not wrap.
    if (len - pos < 4) MapFault("brush list has no end record");
    uint32_t w = Le16(p + pos), h = Le16(p + pos + 2);
    if (w == 0 && h == 0) break;
    if (w == 0 || h == 0) MapFault("brush %d is %u x %u", count, w, h);
    // Needs 64 bits: two sides of 65535 give over 8 thousand million bytes, which would wrap in 32
    // bits and pass the test.
    uint64_t size = 4 + 2ull * w * h;
    if (size > len - pos) MapFault("brush %d of %u x %u runs past its chunk", count, w, h);
    const uint8_t* t = p + pos + 4;
    for (uint32_t i = 0; i < w * h; i++) {
      // The low 13 bits are the tile number; the upper three stay in the brush data unchecked.
      uint32_t tile = Le16(t + 2 * i) & 0x1FFF;
      if (int32_t(tile) >= MapTileCount)
        MapFault("brush %d tile %u is above the BLKS count %d", count, tile, MapTileCount);
    }
    // Brushes beyond the last slot are still checked, but not kept.
    if (count < BrushSlots) found[count] = reinterpret_cast<uint16_t*>(p + pos);
    count++;
    pos += uint32_t(size);
  }
  if (count == 0) MapFault("brush list is empty");
  BrushList = static_cast<uint16_t**>(MemAlloc(BrushSlots * sizeof(uint16_t*), "brush pointers"));
  // Slots the file does not fill repeat the last brush, so no entry is null. With 10 brushes,
  // slots 10 and up all get brush 9.
  for (int32_t i = 0; i < BrushSlots; i++) BrushList[i] = found[i < count ? i : count - 1];
  // The block border takes tiles 0..19 of row 0 or 1 of brush 7.
  if (BrushWidth(7) < 20 || BrushHeight(7) < 2)
    MapFault("brush 7 is %d x %d, the border needs 20 x 2", BrushWidth(7), BrushHeight(7));
}

// The tiles come before the brushes and the map because both are checked against MapTileCount. The
// sizes, Map and Cold are set only at the end, once both layers have passed.
void ReadLayers(uint8_t* image) {
  uint32_t len;
  MapPalette = FindChunk(image, "CMAP", &len);
  // 256 colours of three bytes each.
  if (len < 768) MapFault("CMAP of %u bytes is shorter than 768", len);
  MapTiles = FindChunk(image, "BLKS", &len);
  // A tile takes 256 bytes. The count is capped at 0x2000 because a tile number has 13 bits.
  MapTileCount = int32_t(len / 256);
  if (MapTileCount < 1) MapFault("BLKS holds no tile");
  if (MapTileCount > 0x2000) MapTileCount = 0x2000;
  std::memset(MapTiles, 0, 256);
  ReadBrushes(image);

  uint8_t* d = FindChunk(image, "MAPD", &len);
  if (len < 4) MapFault("MAPD of %u bytes has no size", len);
  int32_t w = Le16(d), h = Le16(d + 2);
  if (w < 1 || h < 1 || w > MaxMapSide || h > MaxMapSide)
    MapFault("map size %d x %d is outside 1..%d", w, h, MaxMapSide);
  if (len < 4 + 2u * uint32_t(w * h)) MapFault("MAPD of %u bytes is short for %d x %d", len, w, h);
  uint16_t* tiles = reinterpret_cast<uint16_t*>(d + 4);
  for (int32_t i = 0; i < w * h; i++) {
    uint16_t v = Le16(d + 4 + 2 * i);
    // Must come before the range test, where 65535 would count as tile 8191.
    if (v == 65535) v = 0;
    if ((v & 0x1FFF) >= MapTileCount)
      MapFault("tile %d at %d,%d is above the BLKS count %d", v & 0x1FFF, i % w, i / w, MapTileCount);
    // Writes each word back in its own place in the machine's byte order, so Map can be used as an
    // ordinary array of the image.
    tiles[i] = v;
  }
  // One byte per cell. This chunk itself becomes Cold, so later changes to the cells are made in
  // the image.
  uint8_t* e = FindChunk(image, "EORD", &len);
  if (len < uint32_t(w * h)) MapFault("EORD of %u bytes is short for %d x %d", len, w, h);
  MapWidth = w;
  MapHeight = h;
  MapRowBytes = 2 * w;
  Map = tiles;
  Cold = e;
}

// The list doubles from 16. `plot` must not refer to an entry of the list, because the old block
// is freed before the copy.
void AddPreloaded(const HousePlot& plot) {
  if (PreloadedHouseCount == PreloadedHouseCapacity) {
    int32_t cap = PreloadedHouseCapacity ? 2 * PreloadedHouseCapacity : 16;
    auto* list = static_cast<HousePlot*>(MemAlloc(sizeof(HousePlot) * cap, "Preloaded House list"));
    if (!list) FatalError("Not enough memory for Preloaded House List", 0);
    if (PreloadedHouseList) {
      std::memcpy(list, PreloadedHouseList, sizeof(HousePlot) * PreloadedHouseCount);
      MemFree(PreloadedHouseList, sizeof(HousePlot) * PreloadedHouseCapacity);
    }
    PreloadedHouseList = list;
    PreloadedHouseCapacity = cap;
  }
  PreloadedHouseList[PreloadedHouseCount++] = plot;
}

struct Marker {
  int32_t kind, x, y, data1, data2;
};
// House markers held until the whole list is read (freed with the map).
Marker* markers;
int32_t capmark;

void FreeMarkers() {
  if (markers) MemFree(markers, sizeof(Marker) * capmark);
  markers = nullptr;
  capmark = 0;
}

// Steps from (x, y) in direction d until a nonzero overlay cell; returns that cell.
void WalkToItem(int32_t& x, int32_t& y, int32_t d, int32_t mx, int32_t my) {
  // Directions are numbered like HousePlot's doorside. The walk steps before it looks, so the
  // starting cell does not count, and leaving the map is fatal.
  static const int32_t dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
  for (;;) {
    x += dx[d];
    y += dy[d];
    if (!OnMap(x, y)) MapFault("House SPFX - unbounded at %d,%d", mx, my);
    if (SpfxMap[y * MapWidth + x]) return;
  }
}

// Finds the plot by walking from the marker to the items around it on three sides; the door side
// is worked out from the stored depth. The whole overlay must be laid first.
void MarkerToPlot(const Marker& m) {
  HousePlot p{};
  p.kind = m.kind;
  p.placed = 1;
  p.second = 1;
  // data1 holds the depth in bits 0 to 5, the door side in bits 6 and 7 and the team slot above.
  // 0x0247 is depth 7, side +y, team slot 2.
  int32_t d = (m.data1 >> 6) & 3;
  int32_t s = m.data1 & 63;
  p.doorside = d;
  p.teamslot = m.data1 >> 8;
  p.tenantclass = m.data2;
  if (p.teamslot >= TEAM_COUNT) MapFault("Illegal TEAM info %d in house at %d,%d", p.teamslot, m.x, m.y);
  if (p.tenantclass >= TenantClassCount)
    MapFault("Illegal tenant class %d in house at %d,%d", p.tenantclass, m.x, m.y);
  int32_t mx = m.x, my = m.y;
  // bound[dir]: the side a walk in direction dir reaches (x1, y1, x0, y0).
  int32_t bound[4] = {mx, my, mx, my};
  auto walk = [&](int32_t dir) {
    int32_t wx = mx, wy = my;
    WalkToItem(wx, wy, dir, mx, my);
    bound[dir] = (dir & 1) ? wy : wx;
  };
  // First the two sides to the left and right of the door's direction, then the one opposite the
  // door.
  walk((d + 1) & 3);
  walk((d + 3) & 3);
  int32_t far = (d + 2) & 3;
  walk(far);
  // With the door on +y the far side is -y. If that walk ends at y = 20 and the depth is 7, y1
  // becomes 27, eight rows in all.
  bound[(far + 2) & 3] = bound[far] + (far < 2 ? -s : s);  // the plot runs s cells back from the far side
  int32_t x1 = bound[0], y1 = bound[1], x0 = bound[2], y0 = bound[3];
  if (m.kind >= HK_HOMEBASE1 && m.kind <= HK_TOWNHALL) {
    int32_t b = FindHBlk(mx, my);
    // A headquarters plot that starts 7 rows below its block's top is stretched towards it. With
    // the block's y0 at 10 and the plot's at 17, the plot moves up to 11 and the house 5 rows up.
    if (b >= 0 && HBlkList[b].y0 + 6 == y0 - 1) {
      y0 -= 6;
      my -= 5;
    }
  }
  // Tested after the shift above, which can push either the plot or the house off the map.
  if (!OnMap(x0, y0) || !OnMap(x1, y1) || x0 > x1 || y0 > y1 || !OnMap(mx, my))
    MapFault("house at %d,%d has its plot %d,%d..%d,%d off the map", m.x, m.y, x0, y0, x1, y1);
  if (mx < x0 || my < y0 || mx > x1 || my > y1)
    MapFault("house at %d,%d lies outside its plot", m.x, m.y);
  // CreateHouse subtracts these again, so its house cell comes out at (mx, my). footw and footh
  // stay 0, so it lays no plain ground.
  p.farx = x1;
  p.fary = y1;
  p.cornerdx = x1 - mx;
  p.cornerdy = y1 - my;
  p.sizex = x1 - x0;
  p.sizey = y1 - y0;
  AddPreloaded(p);
}

// The list is grouped by column: x, then pairs of y and code until 0xFFFF, then the next x, with
// 0xFFFF in its place at the end. Data words for a marker follow as further pairs with the same y.
// SpfxMap, Cold and the house blocks must be ready.
void ReadSpfxList(uint8_t* image) {
  uint32_t len;
  uint8_t* p = FindChunk(image, "SPFX", &len);
  uint32_t words = len / 2, w = 0;
  auto next = [&]() -> uint16_t {
    if (w >= words) MapFault("SPFX list runs past its chunk");
    return Le16(p + 2 * w++);
  };
  int32_t nmark = 0;
  uint16_t x = next();
  while (x != 0xFFFF) {
    uint16_t y = next();
    while (y != 0xFFFF) {
      uint32_t at = w;  // word index of the code
      uint16_t code = next();
      if (x >= MapWidth || y >= MapHeight) MapFatal("SPFX error at %x:%x = offset %x", x, y, at);
      int32_t row = FindSpfxType(code);
      // Looks at the next y without taking it, so a pair belonging to another cell is left for the
      // main loop.
      auto peekY = [&]() -> uint16_t {
        if (w >= words) MapFault("SPFX list runs past its chunk");
        return Le16(p + 2 * w);
      };
      if (row == SpfxTypeCount) {
        // A code that is no known item is taken as a picture number below 0x4000 and stored from
        // SPFX_PICTURE up.
        if (code >= 0x4000) MapFault("SPFX code 0x%x at %d,%d is not an overlay item", code, x, y);
        SpfxMap[y * MapWidth + x] = uint16_t(SPFX_PICTURE + code);
      } else if (SpfxTypes[row].kind == 2) {
        // tube-site marker: the block border lays it
      } else if (SpfxTypes[row].kind == 3 && (Cold[y * MapWidth + x] & COLD_FRAME)) {
        // A house marker on a block's frame names the headquarters block of a team slot and makes
        // no house. A second data pair may follow and is skipped.
        if (peekY() != y) FatalError("No data under HQ start", 0);
        next();
        uint16_t slot = next();
        if (slot >= TEAM_COUNT) FatalError("Illegal TEAM info under HQ", 0);
        if (peekY() == y) {
          next();
          next();
        }
        // The marker sits on the frame, so the block is looked up one cell back in both x and y.
        HQBlkOfSlot[slot] = FindHBlk(x - 1, y - 1);
      } else if (SpfxTypes[row].kind == 3) {
        // A house marker needs two data pairs, first side, depth and team, then the tenant class.
        // Without them the words that follow would be read as items.
        if (peekY() != y) MapFatal("House SPFX - no data 1 at 0x%X,0x%X", x, y);
        next();
        uint16_t d1 = next();
        if (peekY() != y) MapFatal("House SPFX - no data 2 at 0x%X,0x%X", x, y);
        next();
        uint16_t d2 = next();
        if (nmark == capmark) {
          int32_t cap = capmark ? capmark * 2 : 16;
          auto* m = static_cast<Marker*>(MemAlloc(sizeof(Marker) * cap, "house markers"));
          if (markers) {
            std::memcpy(m, markers, sizeof(Marker) * nmark);
            MemFree(markers, sizeof(Marker) * capmark);
          }
          markers = m;
          capmark = cap;
        }
        markers[nmark++] = {SpfxTypes[row].housekind, x, y, d1, d2};
      } else {
        const SpfxType& t = SpfxTypes[row];
        // Items are anchored at their greatest x and y. One 4 cells wide at x = 2 would start at
        // -1.
        if (x - t.footw + 1 < 0 || y - t.footh + 1 < 0)
          MapFault("SPFX item %d of %d x %d at %d,%d reaches off the map", code, t.footw, t.footh, x, y);
        PlaceSpfx(row, 1, x, y);
      }
      y = next();
    }
    x = next();
  }
  // Only now are the fences of later columns on the overlay, and the walks in MarkerToPlot need
  // them as bounds.
  for (int32_t i = 0; i < nmark; i++) MarkerToPlot(markers[i]);
  FreeMarkers();
}

}  // namespace

// Takes over the image, which FreeMapLayers frees later. Any earlier map is freed first, while
// MapWidth and MapHeight still hold the sizes it was allocated with.
void ReadMapImage(uint8_t* image, const char* name, bool readSpfx) {
  FreeMapLayers();
  std::snprintf(MapFileName, sizeof MapFileName, "%s", name);
  MapImage = image;
  ReadLayers(image);
  // A restored game goes on with the saved random sequence: the blocks' own
  // draws (their border rows come back with the slot) must not move it.
  uint32_t seed = RndSeed;
  // Needs the layers just read, and must come before the overlay list, which looks up blocks.
  FindHouseBlocks();
  if (!readSpfx) RndSeed = seed;
  SpfxMap = static_cast<uint16_t*>(MemAlloc(size_t(MapWidth) * MapHeight * 2, "spfx map"));
  if (!SpfxMap) FatalError("Not enough memory for Overlay Map", 0);
  // 20 cells wider and higher than the map; FreeMapLayers repeats this sum to free it.
  ControlMap = static_cast<uint8_t*>(MemAlloc(size_t(MapWidth + 20) * (MapHeight + 20), "Control area map"));
  if (!ControlMap) FatalError("Not enough memory for Control map", 0);
  NumTubeSites = 0;
  // Cleared on each load. When the overlay list is not read, the headquarters stay at -1 and the
  // preloaded houses at none.
  for (int32_t& b : HQBlkOfSlot) b = -1;
  PreloadedHouseCount = 0;
  if (readSpfx) ReadSpfxList(image);
}

// Gives a mission's map size, tile and block counts without replacing the loaded map. Results are
// kept by path, so a file is read once.
MapShape ReadMapShape(int32_t mission) {
  struct Known {
    std::string path;
    MapShape shape;
  };
  static std::vector<Known> known;  // the data set does not change under a running game
  const char* name = ChapterMapName(mission);
  std::string path = std::string(DataDir) + name;
  for (const Known& k : known)
    if (k.path == path) return k.shape;
  char loaded[sizeof MapFileName];
  // MapFault names the file in MapFileName, so the name is swapped for this reading and put back
  // at the end.
  std::memcpy(loaded, MapFileName, sizeof loaded);
  std::snprintf(MapFileName, sizeof MapFileName, "%s", name);
  uint8_t* image = LoadFile(DataDir, name, nullptr, 0, 0);
  MapShape s;
  uint32_t len;
  FindChunk(image, "BLKS", &len);
  // The same cap as in ReadLayers, so both report the same number of tiles.
  s.tiles = int32_t(len / 256) > 0x2000 ? 0x2000 : int32_t(len / 256);
  const uint8_t* d = FindChunk(image, "MAPD", &len);
  if (len < 4) MapFault("MAPD of %u bytes has no size", len);
  s.width = Le16(d);
  s.height = Le16(d + 2);
  if (s.width < 1 || s.height < 1 || s.width > MaxMapSide || s.height > MaxMapSide)
    MapFault("map size %d x %d is outside 1..%d", s.width, s.height, MaxMapSide);
  const uint8_t* e = FindChunk(image, "EORD", &len);
  if (len < uint32_t(s.width * s.height)) MapFault("EORD of %u bytes is short for %d x %d", len, s.width, s.height);
  HBlkFrame frames[MaxHBlks];
  s.blocks = FindBlockFrames(e, s.width, s.height, frames);
  if (s.blocks < 0) FatalError("Too Many HouseBlocks in MAP", 0);
  // The pointers from FindChunk end here; the shape holds plain numbers only.
  FreeFile(image);
  std::memcpy(MapFileName, loaded, sizeof loaded);
  known.push_back({std::move(path), s});
  return s;
}

void LoadMap(int32_t mission, int32_t newgame) {
  ResetGameVariables(newgame);
  LoadLevelSpriteFiles(CurrentLevelSpriteFiles());
  const char* name = ChapterMapName(mission);
  uint8_t* image = LoadFile(DataDir, name, nullptr, 0, 0);
  // Kept in a local so that the steps below all follow one choice, whatever the calls between them
  // do to LoadFromSlot.
  const bool fromSlot = LoadFromSlot;
  ReadMapImage(image, name, !fromSlot);
  if (fromSlot) {
    static const struct {
      uint32_t bit;
      const char* text;
    } sections[] = {
        {16, "Problem reading Flags[] from saved slot"},
        {32, "Problem reading MAPS from saved slot"},
        {64, "Problem reading TeamData[] from saved slot"},
        {128, "Problem reading HOUSE buffers from saved slot"},
        {256, "Problem reading OPPN buffers from saved slot"},
        {512, "Problem reading HBlkList[] from saved slot"},
        {1024, "Problem reading TubeList[] from saved slot"},
        {2048, "Problem reading pMessages[] from saved slot"},
    };
    // Read in the order of the table, and the first part that fails ends the game with its own
    // message.
    for (const auto& s : sections)
      if (!ReadSlot(0, s.bit)) FatalError(s.text, 0);
  } else {
    SetUpNewWorld();
  }
  MapView.ResetMapUi();
  // The last part of the slot, bits 16384 and 32768 together, is read after ResetMapUi and not
  // with the sections above.
  if (fromSlot && !ReadSlot(0, 49152)) FatalError("Saved data out of sync at end", 0);
  MapView.CalcMapLimits(0);
  MakeMapColourTables();
  UpdateBrazierMap();
}

// ---------------------------------------------------------------------------
// Overlay items

void PlaceSpfx(int32_t row, int32_t team, int32_t x, int32_t y) {
  if (!OnMap(x, y) || row < 1 || row >= SpfxTypeCount) return;
  // Row and team share one word: row 8 for team 1 is 41, and 41 % 5 gives the team back. The team
  // must be 0 to 4 or it would spill into the next row.
  SpfxMap[y * MapWidth + x] = uint16_t(row * 5 + team);
  const SpfxType& t = SpfxTypes[row];
  // The footprint runs back from (x, y). Cells off the map are skipped, not treated as an error.
  for (int32_t j = y - t.footh + 1; j <= y; j++)
    for (int32_t i = x - t.footw + 1; i <= x; i++)
      if (OnMap(i, j)) Cold[j * MapWidth + i] &= uint8_t(~COLD_FREE);
}

// Clears whatever value the cell holds, but gives ground back only for an item. Pass the item's
// anchor cell; another cell of its footprint does not find it.
void RemoveSpfx(int32_t x, int32_t y) {
  if (!OnMap(x, y)) return;
  uint16_t v = SpfxMap[y * MapWidth + x];
  SpfxMap[y * MapWidth + x] = 0;
  int32_t row = SpfxItemRow(v);
  if (!row) return;  // only items own a footprint
  const SpfxType& t = SpfxTypes[row];
  for (int32_t j = y - t.footh + 1; j <= y; j++)
    for (int32_t i = x - t.footw + 1; i <= x; i++)
      if (OnMap(i, j)) Cold[j * MapWidth + i] |= COLD_FREE;
}

void StartItemBuild(int32_t x, int32_t y) {
  if (!OnMap(x, y)) return;
  uint16_t& v = SpfxMap[y * MapWidth + x];
  int32_t row = SpfxItemRow(v);
  if (!row) return;  // only items animate
  // If no effect can be made the item keeps its value and simply shows as finished.
  OPPN* p = CreateEffect(x * 16, y * 16, ItemBuildScript);
  if (!p) return;
  p->frameno = SpfxTypes[row].buildframe | 0x4000000;
  // Taken before the value is moved down by SPFX_BUILDING, since the remainder could differ
  // afterwards.
  p->teamremap = v % 5;
  v = uint16_t(v - SPFX_BUILDING);
}

// Stores the value as it is and does not touch Cold, unlike PlaceSpfx.
void SetSpfxTile(uint16_t value, int32_t x, int32_t y, int32_t animate) {
  if (!OnMap(x, y)) return;
  SpfxMap[y * MapWidth + x] = value;
  if (animate) StartItemBuild(x, y);
}

// ---------------------------------------------------------------------------
// Tinted colour tables

int32_t TintChannel(int32_t v, int32_t c, int32_t t, int32_t channel) {
  static const int32_t k[6][3] = {{0, 0, 0}, {-16, 24, -16}, {32, -16, -16},
                                  {-12, -12, 32}, {24, 24, -16}, {0, 32, 32}};
  // Scales in 256ths, stronger with each t. A value of 100 with c 2, t 1 and channel 0 gives 100 *
  // 320 / 256 = 125. The lowest factor is 192, so the result does not go negative; c 0 changes
  // nothing.
  int32_t r = v * (256 + (t + 1) * k[c][channel]) / 256;
  return r > 255 ? 255 : r;
}

// Makes six tints in four strengths. It needs both the map's palette and the colour tables, and
// does nothing while either is missing.
void MakeMapColourTables() {
  if (!MapPalette || !ColourTables) return;
  uint8_t pal[768];
  for (int32_t c = 5; c >= 0; c--)
    for (int32_t t = 0; t < 4; t++) {
      for (int32_t i = 0; i < 768; i++) pal[i] = uint8_t(TintChannel(MapPalette[i], c, t, i % 3));
      // Tint tables take the odd slots and their stained forms the even ones after them: c 0, t 0
      // uses 1 and 2, and c 5, t 3 uses 47 and 48.
      int32_t slot = 2 * (4 * c + t) + 1;
      SetPaletteLUT(pal, slot, 256);
      StainPalette(slot, slot + 1);
    }
}

// ---------------------------------------------------------------------------
// Freeing

void FreeMapLayers() {
  // Each pointer is tested and then cleared, so calling this twice or without a map does no harm.
  // The sizes are worked out again from MapWidth and MapHeight, which must still be those of the
  // map being freed.
  FreeMarkers();
  FreeHouseBlocks();
  if (ControlMap) {
    MemFree(ControlMap, size_t(MapWidth + 20) * (MapHeight + 20));
    ControlMap = nullptr;
  }
  if (SpfxMap) {
    MemFree(SpfxMap, size_t(MapWidth) * MapHeight * 2);
    SpfxMap = nullptr;
  }
  if (BrushList) {
    MemFree(BrushList, BrushSlots * sizeof(uint16_t*));
    BrushList = nullptr;
  }
  if (PreloadedHouseList) {
    MemFree(PreloadedHouseList, sizeof(HousePlot) * PreloadedHouseCapacity);
    PreloadedHouseList = nullptr;
    PreloadedHouseCapacity = 0;
  }
  PreloadedHouseCount = 0;
  // The layer pointers lead into this image, so they are cleared with it.
  if (MapImage) {
    FreeFile(MapImage);
    MapImage = nullptr;
    ResetLayers();
  }
}

// The object and house pools go with the map: every slot free again.
static void FreeWorldPools() {
  OppnList = nullptr;
  if (OppnArea) {
    // A set bit marks a free slot, 32 to a word: slot 37 is bit 5 of word 1. Objects are dropped
    // at once without being unlinked, which is why the list head is cleared first.
    for (uint32_t i = 0; i < OppnSlots; i++) OppnArea->FreeMap[i >> 5] |= 1u << (i & 31);
    OppnFreeCount = OppnMainSlots;
    OppnLocalFreeCount = OppnSlots - OppnMainSlots;
    ForgetSpareOppns();
  }
  pHouseList = nullptr;
  // This resets only the pool and makes no sentinels. pHouseList stays null until ResetHouseList
  // runs, and HouseAtMapPos and CreateHouse allow for that.
  if (HouseArea) ResetHousePool();
}

// Drops objects and houses before the layers, so none is left referring to a map that has gone.
void FreeMapData() {
  FreeWorldPools();
  FreeMapLayers();
  FreeChapterSprites();
}
