// The seven chapter maps "LEV01.DAT".."LEV07.DAT": our own city layouts.
//
// Each map is a grid of house blocks (a frame line of cells round an interior)
// separated by streets, inside a verge of open ground. Blocks of one grid row
// share their top row, so the game finds them row by row, left to right, and
// block index = row x columns + column. Headquarters start markers name the
// blocks of the team slots: those the chapter record names (chapter 0's
// record names none, so its map names all five). The council slot's block is
// made large enough for the town hall and the police headquarters.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ground_art.h"
#include "world/spfx_codes.h"
#include "world/team_ids.h"
#include "world/tenant_class_ids.h"
#include "writers.h"

namespace {

// Ground tiles of the BLKS chunk (tile 0 is cleared by the game).
enum Tile : uint16_t {
  T_NONE = 0,
  T_GRASS = 1,
  T_GRASS2 = 2,
  T_ROAD = 3,
  T_ROADLINE = 4,
  T_PAVING = 5,
  T_KERB = 6,
  T_EARTH = 7,
  T_EARTH2 = 8,
  T_GRAVEL = 9,
  T_LAWN = 10,
  T_FLOWERS = 11,
  T_SITE = 12,
  T_WET = 13,
  T_VERGE = 14,
  T_VERGE2 = 15,
  T_BORDER = 16,  // 20 x 2 border tiles from here: 16..55
  T_CURSOR = 56,  // 10 cursor tiles: refused outline by door side, refused, accepted outline by side, accepted
  T_COUNT = 66,
};

// Cell codes of the EORD chunk.
constexpr uint8_t E_STREET = 1 | 0x08;  // laid road
constexpr uint8_t E_OPEN = 1;
constexpr uint8_t E_INSIDE = 4;
constexpr uint8_t E_INSIDE2 = 5;
constexpr uint8_t E_FRAME = 6;

struct Rng {
  uint32_t s;
  uint32_t Next(uint32_t n) {
    s = s * 1103515245u + 12345u;
    return (s >> 8) % n;
  }
};

struct Bytes {
  std::vector<uint8_t> b;
  void U8(uint32_t v) { b.push_back(uint8_t(v)); }
  void Le16(uint32_t v) { U8(v); U8(v >> 8); }
  void Be32(uint32_t v) { U8(v >> 24); U8(v >> 16); U8(v >> 8); U8(v); }
  void Tag(const char* t) { for (int i = 0; i < 4; i++) U8(uint8_t(t[i])); }
  void Append(const std::vector<uint8_t>& o) { b.insert(b.end(), o.begin(), o.end()); }
};

void Chunk(Bytes& out, const char* tag, const Bytes& data) {
  out.Tag(tag);
  out.Be32(uint32_t(data.b.size()));
  out.Append(data.b);
  if (data.b.size() & 1) out.U8(0);
}

// A chapter layout.
struct Layout {
  int cols, rows;
  std::vector<int> colw, rowh;  // interior widths and heights
  int street;                   // street width between frames
  int margin;                   // open ground round the grid
  int hq[5];                    // block of each team slot's headquarters start marker, -1 none;
                                // the council's (slot 0) has the widest column and tallest row
  int police;                   // block of the pre-placed police headquarters
  int special[2][2];            // mission houses for team slot 3: block and house-marker code, -1 none
  int density;                  // items per 100 open cells
  uint32_t seed;
  std::vector<int> missionBlocks;  // blocks a mission's start claims for a team: no public building there
};

struct Block {
  int x0, y0, x1, y1;  // frame
};

struct MapBuild {
  int w, h;
  std::vector<uint16_t> tiles;
  std::vector<uint8_t> codes;
  std::vector<Block> blocks;
  // SPFX entries per column: (y, code) runs
  std::vector<std::vector<std::pair<uint16_t, uint16_t>>> spfx;
  std::vector<uint8_t> used;  // overlay cells taken

  uint8_t& Code(int x, int y) { return codes[size_t(y) * w + x]; }
  uint16_t& TileAt(int x, int y) { return tiles[size_t(y) * w + x]; }
  void Item(int x, int y, uint16_t code) {
    spfx[x].push_back({uint16_t(y), code});
    used[size_t(y) * w + x] = 1;
  }
  // Extra data entries after an item (same y).
  void Data(int x, int y, uint16_t word) { spfx[x].push_back({uint16_t(y), word}); }
};

Layout ChapterLayout(int ch) {
  Layout L{};
  switch (ch) {
    case 0:  // the small first town: 3 x 3 roomy blocks
      L = {3, 3, {18, 26, 16}, {16, 24, 18}, 4, 8, {4, 0, 2, 6, 8}, 1, {{-1, 0}, {-1, 0}}, 3, 0x1001};
      break;
    case 1:  // a dense grid of 20 blocks
      L = {5, 4, {14, 16, 14, 26, 15}, {24, 14, 16, 15}, 3, 6, {3, 9, 16, 1, -1}, 7, {{2, SPFX_MARKER_KNOCK3}, {0, SPFX_MARKER_UNDER3}}, 5, 0x2002};
      break;
    case 2:  // a loose suburb, 12 blocks on wide streets
      L = {4, 3, {20, 16, 18, 26}, {26, 18, 20}, 6, 10, {3, 5, -1, -1, 6}, 0, {{9, SPFX_MARKER_DINER3}, {-1, 0}}, 2, 0x3003};
      break;
    case 3:  // 16 blocks; the first mission gives slot 4 houses on blocks 0, 7 and 8
      L = {4, 4, {16, 17, 15, 26}, {15, 16, 26, 15}, 4, 7, {11, 13, -1, -1, 12}, 5, {{-1, 0}, {-1, 0}}, 4, 0x4004, {0, 7, 8}};
      break;
    case 4:  // 24 blocks, narrow streets
      L = {6, 4, {14, 15, 14, 16, 15, 26}, {14, 26, 15, 14}, 3, 6, {11, 12, 15, 4, 5}, 8, {{-1, 0}, {-1, 0}}, 6, 0x5005};
      break;
    case 5:  // 20 blocks
      L = {5, 4, {16, 26, 16, 15, 16}, {15, 14, 26, 16}, 4, 8, {11, 12, 5, 8, 10}, 13, {{-1, 0}, {-1, 0}}, 3, 0x6006};
      break;
    default:  // the big city: 30 blocks
      L = {6, 5, {15, 14, 16, 15, 14, 26}, {14, 26, 14, 15, 16}, 3, 6, {11, 12, 20, 5, 3}, 8, {{-1, 0}, {-1, 0}}, 7, 0x7007};
      break;
  }
  return L;
}

void LayOut(const Layout& L, MapBuild& m) {
  int w = 2 * L.margin - L.street, h = 2 * L.margin - L.street;
  for (int c : L.colw) w += c + 2 + L.street;
  for (int r : L.rowh) h += r + 2 + L.street;
  m.w = w;
  m.h = h;
  m.tiles.assign(size_t(w) * h, T_GRASS);
  m.codes.assign(size_t(w) * h, E_OPEN);
  m.spfx.assign(size_t(w), {});
  m.used.assign(size_t(w) * h, 0);
  Rng rng{L.seed};
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (rng.Next(5) == 0) m.TileAt(x, y) = T_GRASS2;

  // Streets: a ring round the grid and the lanes between blocks.
  int y = L.margin;
  std::vector<int> colx, rowy;
  int x = L.margin;
  for (int c : L.colw) {
    colx.push_back(x);
    x += c + 2 + L.street;
  }
  for (int r : L.rowh) {
    rowy.push_back(y);
    y += r + 2 + L.street;
  }
  int gx0 = L.margin - L.street, gy0 = L.margin - L.street;
  int gx1 = w - L.margin + L.street - 1, gy1 = h - L.margin + L.street - 1;
  // Every lane has a dashed centre line; the junctions where two cross are clear.
  std::vector<bool> midRow(size_t(h), false), midCol(size_t(w), false);
  midRow[size_t(gy0 + L.street / 2)] = midCol[size_t(gx0 + L.street / 2)] = true;
  for (int r = 0; r < L.rows; r++) midRow[size_t(rowy[size_t(r)] + L.rowh[size_t(r)] + 2 + L.street / 2)] = true;
  for (int c = 0; c < L.cols; c++) midCol[size_t(colx[size_t(c)] + L.colw[size_t(c)] + 2 + L.street / 2)] = true;
  for (int j = gy0; j <= gy1; j++)
    for (int i = gx0; i <= gx1; i++) {
      m.Code(i, j) = E_STREET;
      const bool across = midRow[size_t(j)], along = midCol[size_t(i)];
      const bool dash = across != along && (across ? i : j) % 2 == 0;
      m.TileAt(i, j) = dash ? T_ROADLINE : T_ROAD;
    }

  for (int r = 0; r < L.rows; r++)
    for (int c = 0; c < L.cols; c++) {
      Block b{colx[c], rowy[r], colx[c] + L.colw[c] + 1, rowy[r] + L.rowh[r] + 1};
      m.blocks.push_back(b);
      for (int j = b.y0; j <= b.y1; j++)
        for (int i = b.x0; i <= b.x1; i++) {
          bool frame = i == b.x0 || i == b.x1 || j == b.y0 || j == b.y1;
          m.Code(i, j) = frame ? E_FRAME : ((i + j) % 7 ? E_INSIDE : E_INSIDE2);
          m.TileAt(i, j) = frame ? T_KERB : ((i * 3 + j) % 5 ? T_EARTH : T_EARTH2);
        }
    }
}

// Trees, lamps and the like on open ground and inside blocks.
void Scatter(const Layout& L, MapBuild& m) {
  Rng rng{L.seed * 7 + 1};
  for (int y = 1; y < m.h - 1; y++)
    for (int x = 1; x < m.w - 1; x++) {
      uint8_t c = m.Code(x, y);
      if (m.used[size_t(y) * m.w + x]) continue;
      if (c == E_OPEN && int(rng.Next(100)) < L.density) {
        m.Item(x, y, uint16_t(SPFX_ITEMS_SMALL + rng.Next(11)));  // 1 x 1 items
      } else if ((c == E_INSIDE || c == E_INSIDE2) && rng.Next(200) < 2) {
        m.Item(x, y, uint16_t(SPFX_ITEMS_SMALL2 + rng.Next(10)));
      }
    }
}

// The larger scenery pieces and their footprints (width, height) in the item
// table: the six sizes in turn.
constexpr int kFirstPiece = SPFX_PIECES, kPieceCount = 16;
constexpr int kPieceSize[6][2] = {{4, 3}, {4, 4}, {5, 4}, {5, 5}, {6, 4}, {4, 6}};

// One larger piece in each corner of the verge, the open ground outside the
// ring street: a piece no taller than the verge lies along its top or bottom
// strip, one no wider along a side strip. An item's footprint runs from its
// cell towards smaller x and y, so each piece's cell is its far corner. Then a
// plain picture on the top strip.
void VergeCorners(const Layout& L, MapBuild& m) {
  Rng rng{L.seed * 13 + 5};
  const int verge = L.margin - L.street;
  std::vector<int> fit;
  for (int i = 0; i < kPieceCount; i++)
    if (kPieceSize[i % 6][0] <= verge || kPieceSize[i % 6][1] <= verge) fit.push_back(i);
  if (fit.empty()) return;
  const bool right[4] = {false, true, false, true}, bottom[4] = {false, false, true, true};
  for (int k = 0; k < 4; k++) {
    int i = fit[rng.Next(uint32_t(fit.size()))];
    int pw = kPieceSize[i % 6][0], ph = kPieceSize[i % 6][1];
    int x = right[k] ? m.w - 1 : pw - 1, y = bottom[k] ? m.h - 1 : ph - 1;
    for (int j = y - ph + 1; j <= y; j++)
      for (int c = x - pw + 1; c <= x; c++) m.used[size_t(j) * m.w + c] = 1;
    m.Item(x, y, uint16_t(kFirstPiece + i));
  }
  m.Item(m.w / 2, verge / 2, 700);  // a plain picture (a code no item type lists)
}

// Headquarters start markers: a house marker on the block's bottom-right
// frame corner, then the team slot.
void HqMarkers(MapBuild& m, const int (&blockOfSlot)[5]) {
  for (int slot = 0; slot < 5; slot++) {
    if (blockOfSlot[slot] < 0) continue;
    const Block& b = m.blocks[size_t(blockOfSlot[slot])];
    m.Item(b.x1, b.y1, SPFX_MARKER_HOMEBASE1);
    m.Data(b.x1, b.y1, uint16_t(slot));
  }
}

// A pre-placed house: a house marker on its house cell and three posts that
// bound its plot (w x h cells) on the left, the right and the far side, in the
// bottom-left of the block, door on +y. The plot reaches the block's inner
// edge, so the door faces the street beyond the frame: the kerb two cells out
// from the door is street.
void PreplaceHouse(MapBuild& m, const Block& b, uint16_t code, int slot, int tenant, int w, int h, int left = 0) {
  const int s = h - 1;                    // plot height - 1
  int x0 = b.x0 + 1 + left, y1 = b.y1 - 1;  // plot corners
  int x1 = x0 + w - 1, y0 = y1 - s;
  int mx = x1 - 3, my = y1 - 5;           // the marker: the house cell
  for (int j = y0; j <= y1; j++)
    for (int i = x0; i <= x1; i++) m.used[size_t(j) * m.w + i] = 1;
  m.Item(x0, my, SPFX_FENCES_FIRST);
  m.Item(x1, my, SPFX_FENCES_FIRST);
  m.Item(mx, y0, SPFX_FENCES_FIRST);
  m.Item(mx, my, code);
  m.Data(mx, my, uint16_t(slot << 8 | 1 << 6 | s));
  m.Data(mx, my, uint16_t(tenant));
}

// The police headquarters for the council, an empty house: 13 x 14 cells.
void PreplacePolice(MapBuild& m, const Block& b) { PreplaceHouse(m, b, SPFX_MARKER_POLICE, TEAM_COUNCIL, TC_EMPTY, 13, 14); }

// The council's public buildings, empty: a hospital, a cemetery and a prison
// in the free blocks nearest the first player's headquarters (slot 1), so the
// town the player starts in has buildings of its own. The blocks a mission's
// start claims stay free (they still count as free blocks for the teams).
void PreplacePublic(const Layout& L, MapBuild& m) {
  struct Public {
    uint16_t code;
    int w, h;  // plot
  };
  static const Public Buildings[] = {{SPFX_MARKER_HOSPITAL, 10, 9}, {SPFX_MARKER_CEMETERY, 9, 9}, {SPFX_MARKER_PRISON, 10, 10}};
  std::vector<bool> taken(m.blocks.size(), false);
  for (int b : L.hq)
    if (b >= 0) taken[size_t(b)] = true;
  taken[size_t(L.police)] = true;
  for (const auto& special : L.special)
    if (special[0] >= 0) taken[size_t(special[0])] = true;
  const int home = L.hq[1] >= 0 ? L.hq[1] : L.hq[0];
  auto distance = [&](size_t b) {
    const int dr = int(b) / L.cols - home / L.cols, dc = int(b) % L.cols - home % L.cols;
    return dr * dr + dc * dc;
  };
  std::vector<size_t> order;
  for (size_t b = 0; b < m.blocks.size(); b++)
    if (!taken[b]) order.push_back(b);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distance(a) < distance(b); });
  // Blocks an arriving team can set its headquarters in (room for the largest
  // first headquarters and its garden); at least four and half of them stay
  // free, besides those the teams without start markers take.
  auto roomy = [&](const Block& b) { return b.x1 - b.x0 - 1 >= 9 && b.y1 - b.y0 - 1 >= 9; };
  int roomyFree = 0;
  for (size_t b : order) roomyFree += roomy(m.blocks[b]) ? 1 : 0;
  int unnamed = 0;  // team slots without a start marker: their teams take a free block each
  for (int b : L.hq) unnamed += b < 0 ? 1 : 0;
  const int keep = std::max(4, roomyFree / 2 + 1) + unnamed;
  std::vector<bool> mission(m.blocks.size(), false);
  for (int b : L.missionBlocks) mission[size_t(b)] = true;
  size_t next = 0;
  for (const Public& p : Buildings) {
    while (next < order.size()) {
      if (mission[order[next]]) {
        next++;
        continue;
      }
      const Block& b = m.blocks[order[next++]];
      if (b.x1 - b.x0 - 1 < p.w + 1 || b.y1 - b.y0 - 1 < p.h + 1) continue;  // too small for the plot
      if (roomy(b) && roomyFree <= keep) continue;
      PreplaceHouse(m, b, p.code, TEAM_COUNCIL, TC_EMPTY, p.w, p.h);
      roomyFree -= roomy(b) ? 1 : 0;
      break;
    }
  }
}

// The 16 brushes: 0 house ground, 2 and 3 plots, 7 the block border
// (20 x 2), 9 verges, 12 and 13 special plots, 15 claimed ground.
Bytes Brushes() {
  Bytes b;
  auto brush = [&](int w, int h, auto tile) {
    b.Le16(uint32_t(w));
    b.Le16(uint32_t(h));
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) b.Le16(tile(x, y));
  };
  brush(1, 1, [](int, int) { return T_PAVING; });                                      // 0
  brush(10, 1, [](int x, int) { return uint16_t(T_CURSOR + x); });                    // 1: the cursor tiles
  brush(2, 2, [](int x, int y) { return (x + y) & 1 ? T_LAWN : T_FLOWERS; });          // 2
  brush(2, 1, [](int x, int) { return x ? T_GRAVEL : T_EARTH2; });                     // 3
  brush(1, 1, [](int, int) { return T_ROAD; });                                        // 4
  brush(1, 1, [](int, int) { return T_ROADLINE; });                                    // 5
  brush(1, 1, [](int, int) { return T_KERB; });                                        // 6
  brush(20, 2, [](int x, int y) { return uint16_t(T_BORDER + 20 * y + x); });           // 7
  brush(1, 1, [](int, int) { return T_PAVING; });                                      // 8
  brush(2, 2, [](int x, int y) { return (x ^ y) & 1 ? T_VERGE : T_VERGE2; });          // 9
  brush(1, 1, [](int, int) { return T_GRASS; });                                       // 10
  brush(1, 1, [](int, int) { return T_EARTH; });                                       // 11
  brush(2, 2, [](int x, int y) { return (x + y) & 1 ? T_WET : T_EARTH2; });            // 12
  brush(2, 2, [](int x, int y) { return (x + y) & 1 ? T_WET : T_GRAVEL; });            // 13
  brush(1, 1, [](int, int) { return T_SITE; });                                        // 14
  brush(3, 3, [](int x, int y) { return (x + 2 * y) % 3 ? T_EARTH : T_SITE; });        // 15
  b.Le16(0);
  b.Le16(0);
  return b;
}

// The placement cursor's tiles: red for refused, green for accepted; an
// outline tile has a bright band on the side of the door.
// colours: accepted strong and weak, refused strong and weak.
uint8_t CursorPixel(int n, int x, int y, const uint8_t colours[4]) {
  const bool ok = n >= 5;
  const uint8_t strong = ok ? colours[0] : colours[2], weak = ok ? colours[1] : colours[3];
  if (n == 4 || n == 9) return (x + y) % 4 == 0 ? strong : weak;  // a footprint cell: hatched
  const int side = ok ? n - 5 : n;
  const bool band = side == 0 ? x >= 12 : side == 1 ? y >= 12 : side == 2 ? x < 4 : y < 4;
  const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
  return band || edge ? strong : weak;
}

// The palette entry nearest to a colour.
uint8_t NearestColour(const std::vector<uint8_t>& palette, int r, int g, int bl) {
  if (palette.size() < 768) return 0;
  int best = 0, bestD = 1 << 30;
  for (int i = 1; i < 256; i++) {
    const int dr = palette[size_t(i) * 3] - r, dg = palette[size_t(i) * 3 + 1] - g, db = palette[size_t(i) * 3 + 2] - bl;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestD) best = i, bestD = d;
  }
  return uint8_t(best);
}

// The ground tiles from the art set's textures, and their palette; empty
// when the art is missing.
struct GroundArt {
  std::vector<uint8_t> tiles, palette;
};
const GroundArt& ArtGround() {
  static const GroundArt art = [] {
    static const Ground First[16] = {Ground::None,  Ground::Grass,  Ground::Grass2, Ground::Road,   Ground::RoadLine, Ground::Paving,
                                     Ground::Kerb,  Ground::Earth,  Ground::Earth2, Ground::Gravel, Ground::Lawn,     Ground::Flowers,
                                     Ground::Site,  Ground::Water,  Ground::Verge,  Ground::Verge2};
    std::vector<Ground> grounds(First, First + 16);
    grounds.resize(T_COUNT, Ground::Border);
    GroundArt a;
    if (!ArtGroundTiles(grounds, a.tiles, a.palette)) a = {};
    return a;
  }();
  return art;
}

// Simple tile art: each tile a flat colour with a light diagonal pattern.
Bytes Tiles() {
  Bytes b;
  if (!ArtGround().tiles.empty()) {
    b.b = ArtGround().tiles;
    const std::vector<uint8_t>& pal = ArtGround().palette;
    const uint8_t colours[4] = {NearestColour(pal, 60, 220, 60), NearestColour(pal, 30, 130, 30),
                                NearestColour(pal, 240, 40, 40), NearestColour(pal, 150, 30, 30)};
    for (int t = T_CURSOR; t < T_COUNT && size_t(t + 1) * 256 <= b.b.size(); t++)
      for (int i = 0; i < 256; i++) b.b[size_t(t) * 256 + size_t(i)] = CursorPixel(t - T_CURSOR, i % 16, i / 16, colours);
    return b;
  }
  static const uint8_t base[16] = {0, 62, 60, 18, 18, 28, 24, 90, 92, 26, 61, 140, 88, 120, 63, 59};
  for (int t = 0; t < T_COUNT; t++) {
    uint8_t c = t < 16 ? base[t] : uint8_t(24 + (t - 16) % 4);
    for (int i = 0; i < 256; i++) {
      uint8_t p = c;
      if (t == T_ROADLINE && i % 16 == 8) p = 15;
      if (t >= T_BORDER && (i / 16) < 3) p = 22;  // the kerb edge of border tiles
      if (t == T_FLOWERS && i % 37 == 0) p = 66;
      static const uint8_t colours[4] = {63, 57, 100, 97};
      if (t >= T_CURSOR) p = CursorPixel(t - T_CURSOR, i % 16, i / 16, colours);
      b.U8(t == 0 ? 0 : p);
    }
  }
  return b;
}

// The map palette: a ramp of greys, greens, browns and a few strong colours.
Bytes Palette(int ch) {
  Bytes b;
  if (!ArtGround().palette.empty()) {
    for (size_t i = 0; i < 768; i++) {
      const int v = ArtGround().palette[i] + (i % 3 == 0 ? 4 * ch : 0);  // each chapter a little warmer
      b.U8(uint32_t(v > 255 ? 255 : v));
    }
    return b;
  }
  for (int i = 0; i < 256; i++) {
    int r = i, g = i, bl = i;
    if (i >= 56 && i < 64) { r = 40 + 8 * (i - 56); g = 120 + 12 * (i - 56); bl = 40; }
    if (i >= 88 && i < 96) { r = 120 + 8 * (i - 88); g = 90 + 6 * (i - 88); bl = 50; }
    if (i >= 16 && i < 32) { r = g = bl = 60 + 6 * (i - 16); }
    if (i >= 96 && i < 104) { r = 150 + 13 * (i - 96); g = 30; bl = 30; }  // reds of the refused cursor
    r = r + 4 * ch > 255 ? 255 : r + 4 * ch;  // each chapter a little warmer
    b.U8(uint32_t(r));
    b.U8(uint32_t(g));
    b.U8(uint32_t(bl));
  }
  return b;
}

std::vector<uint8_t> BuildMap(int ch) {
  Layout L = ChapterLayout(ch);
  MapBuild m;
  LayOut(L, m);
  HqMarkers(m, L.hq);
  PreplacePolice(m, m.blocks[size_t(L.police)]);
  // The houses of a mission's special characters, let to their special tenant class.
  for (const auto& special : L.special)
    if (special[0] >= 0) PreplaceHouse(m, m.blocks[size_t(special[0])], uint16_t(special[1]), 3, TC_COUSINA, 9, 9);
  PreplacePublic(L, m);
  VergeCorners(L, m);
  Scatter(L, m);

  Bytes mapd, eord, spfx;
  mapd.Le16(uint32_t(m.w));
  mapd.Le16(uint32_t(m.h));
  for (uint16_t t : m.tiles) mapd.Le16(t);
  for (uint8_t c : m.codes) eord.U8(c);
  for (int x = 0; x < m.w; x++) {
    if (m.spfx[x].empty()) continue;
    spfx.Le16(uint32_t(x));
    for (auto& e : m.spfx[x]) {
      spfx.Le16(e.first);
      spfx.Le16(e.second);
    }
    spfx.Le16(0xFFFF);
  }
  spfx.Le16(0xFFFF);

  Bytes body;
  body.Tag("PBM ");
  Chunk(body, "CMAP", Palette(ch));
  Chunk(body, "BLKS", Tiles());
  Chunk(body, "BRSH", Brushes());
  Chunk(body, "MAPD", mapd);
  Chunk(body, "EORD", eord);
  Chunk(body, "SPFX", spfx);
  Bytes file;
  file.Tag("FORM");
  file.Be32(uint32_t(body.b.size()));
  file.Append(body.b);
  return file.b;
}

}  // namespace

void WriteMaps(const std::filesystem::path& root) {
  std::filesystem::path dir = root / "DATA";
  std::filesystem::create_directories(dir);
  for (int ch = 0; ch < 7; ch++) {
    std::vector<uint8_t> bytes = BuildMap(ch);
    char name[16];
    std::snprintf(name, sizeof name, "LEV%02d.DAT", ch + 1);
    FILE* f = std::fopen((dir / name).string().c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
      std::fprintf(stderr, "bfdatagen: cannot write %s\n", (dir / name).string().c_str());
      std::exit(1);
    }
    std::fclose(f);
  }
}
