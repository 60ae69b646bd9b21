// The map view renderer: tile shapes, the full render into the background
// buffer and depth map, overlay items, houses, estate markers and the redraw
// of single cells.
#include <gtest/gtest.h>

#include "platform/file_thread.h"
#include "support/fatal_catch.h"
#include "view_fixture.h"

namespace {

constexpr int RowGroups(int k) { return k <= 7 ? k + 1 : 15 - k; }
constexpr int RowStart(int k) { return k <= 7 ? -2 * k : -2 * (14 - k); }

class MapRender : public MapViewTest {
 protected:
  // Background pixels are cleared to this before a print.
  static constexpr uint16_t Clear = 0xFFFF;
  void ClearBackground() {
    for (int i = 0; i < 832 * 1000; i++) BackgroundBuffer[i] = Clear;
  }
  // The view of the work screen against the view in the background buffer.
  static int ViewDifferences(const std::vector<uint16_t>& work, const std::vector<uint16_t>& back) {
    int n = 0;
    for (int y = 0; y < MapViewH; y++)
      for (int x = 0; x < MapViewW; x++) {
        n += work[size_t(y + MapViewY) * ScreenWidth + x] != WorkScreen[(y + MapViewY) * ScreenWidth + x];
        n += back[size_t(y + 8) * 832 + x + 16] != Back(x + 16, y + 8);
      }
    return n;
  }
  static std::vector<uint16_t> WorkCopy() { return {WorkScreen, WorkScreen + ScreenWidth * ScreenHeight}; }
  static std::vector<uint16_t> BackCopy() { return {BackgroundBuffer, BackgroundBuffer + 832 * 440}; }
};

TEST_F(MapRender, TileShapesPlaceTheRampAsTheirFlagsSay) {
  for (int k = 0; k < 256; k++) tiles_[256 + k] = uint8_t(k);
  TileColours = ColourTable(1);
  for (uint16_t flags : {uint16_t(0), TileFlip, TileMirror, uint16_t(TileFlip | TileMirror)}) {
    ClearBackground();
    const int ax = 100, ay = 50;
    DrawTile(ax, ay, uint16_t(1 | flags));
    int drawn = 0;
    for (int r = 0; r < 15; r++) {
      const int s = (flags & TileFlip) ? 14 - r : r;  // source row shown on screen row r
      int base = 0;
      for (int i = 0; i < s; i++) base += 4 * RowGroups(i);
      const int n = 4 * RowGroups(r);
      for (int x = ax - 16; x < ax + 20; x++) {
        const int j = x - (ax + RowStart(r));
        const uint16_t got = Back(x, ay + r);
        if (j < 0 || j >= n) {
          EXPECT_EQ(got, Clear) << "outside the diamond, flags " << flags << " row " << r << " x " << x;
          continue;
        }
        const int src = base + ((flags & TileMirror) ? n - 1 - j : j);
        EXPECT_EQ(got, TileInk + src) << "flags " << flags << " row " << r << " column " << j;
        drawn++;
      }
    }
    EXPECT_EQ(drawn, 256);
    EXPECT_EQ(Back(ax, ay - 1), Clear);
    EXPECT_EQ(Back(ax, ay + 15), Clear);
  }
}

// A tile drawn into the work screen shows where the depth byte is below
// (PrintDepth >> 2) * 2, from the half-brightness companion where the byte's
// low bit is set, and leaves the depth map as it was.
TEST_F(MapRender, DrawTileDepthTestsEachPixelAgainstItsDepthByte) {
  enum Shown { None, Plain, Half };
  struct Case {
    int printDepth;
    uint8_t depth;
    Shown shown;
  } cases[] = {{40, 18, Plain}, {40, 19, Half}, {40, 20, None}, {40, 21, None}, {43, 19, Half},
               {43, 20, None},  {44, 21, Half}, {44, 22, None}, {44, 0, Plain}, {500, 254, None}};
  const int ax = 400, ay = 200;
  TileColours = ColourTable(1);
  SetClipRect(MapViewX, MapViewY, MapViewW, MapViewH, 0);
  for (const Case& c : cases) {
    std::memset(DepthMap, c.depth, DepthMapSize);
    for (int y = ay; y < ay + 15; y++)
      for (int x = ax - 14; x <= ax + 17; x++) WorkScreen[y * ScreenWidth + x] = 0;
    PrintDepth = c.printDepth;
    DrawTileDepth(ax, ay, 1);
    int plain = 0, half = 0, other = 0;
    for (int y = ay; y < ay + 15; y++)
      for (int x = ax - 14; x <= ax + 17; x++) {
        const uint16_t p = Work(x, y);
        if (!p) continue;
        (p >= TileInk && p < TileInk + 0x100 ? plain : p >= TileInk + 0x100 && p < TileInk + 0x200 ? half : other)++;
      }
    EXPECT_EQ(plain, c.shown == Plain ? 256 : 0) << c.printDepth << " over " << int(c.depth);
    EXPECT_EQ(half, c.shown == Half ? 256 : 0) << c.printDepth << " over " << int(c.depth);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(Work(ax, ay), c.shown == None ? 0 : (c.shown == Plain ? TileInk : TileInk + 0x100) + tiles_[256]);
    for (int i = 0; i < DepthMapSize; i += 997) ASSERT_EQ(DepthMap[i], c.depth) << "no depth is written";
  }
}

// The wide pixel loops draw every tile as the portable ones do: random tile
// bytes and colours, every shape, anchors at the buffer's first and last
// places a tile fits, and a full render of random ground.
TEST_F(MapRender, WideAndPortableTileLoopsDrawTheSamePixels) {
  uint32_t v = 12345;
  auto next = [&] { return v = v * 1664525u + 1013904223u, v >> 8; };
  tiles_.assign(64 * 256, 0);
  for (uint8_t& b : tiles_) b = uint8_t(next());
  MapTiles = tiles_.data();
  MapTileCount = 64;
  for (int s = 1; s <= 48; s++)
    for (int i = 0; i < 256; i++) ColourTable(s)[i] = uint16_t(next());
  for (int y = 0; y < MapHeight; y++)
    for (int x = 0; x < MapWidth; x++) {
      Tile(x, y) = uint16_t((next() % 70) | (next() & (TileFlip | TileMirror)));
      Control(x, y) = uint8_t(next() % 30);
    }
  struct At {
    int x, y;
  };
  // The first and last anchors that fit, and two that do not.
  const At anchors[] = {{14, 0}, {100, 50}, {817, 7}, {401, 300}, {14, 1177}, {815, 1177}, {13, 0}, {816, 1178}};
  const size_t pixels = (ScreenBuffersSize - DepthMapSize) / 2;
  auto draw = [&](int portable) {
    fPortablePixels = portable;
    std::fill(BackgroundBuffer, BackgroundBuffer + pixels, Clear);
    for (int i = 0; i < 64; i++) {
      TileColours = ColourTable(1 + 2 * (i % 24));
      const At& a = anchors[i % std::size(anchors)];
      const int shift = a.x == 100 || a.x == 401 ? 37 * (i / 8) : 0;
      DrawTile(a.x + shift, a.y + shift / 2, uint16_t(i | (i & 3) << 13));
    }
    std::vector<uint16_t> tiles(BackgroundBuffer, BackgroundBuffer + pixels);
    Xorigin = 7, Yorigin = 3;
    DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
    fPortablePixels = 0;
    std::vector<uint16_t> ground = BackCopy();
    return std::make_pair(tiles, ground);
  };
  const auto portable = draw(1), wide = draw(0);
  ASSERT_EQ(portable.first.size(), wide.first.size());
  for (size_t i = 0; i < portable.first.size(); i++)
    ASSERT_EQ(portable.first[i], wide.first[i]) << "tiles: pixel " << i % 832 << "," << i / 832;
  for (size_t i = 0; i < portable.second.size(); i++)
    ASSERT_EQ(portable.second[i], wide.second[i]) << "ground: pixel " << i % 832 << "," << i / 832;
  // The tiles drew and the ground is no single colour.
  EXPECT_NE(portable.first[100 + 50 * 832], Clear);
  EXPECT_NE(portable.second[20 + 20 * 832], portable.second[500 + 300 * 832]);
}

// The wide loops keep tiles converted through their colour tables: a change
// to a table or to a tile's bytes shows in the next print, of a tile alone or
// in a full render, as the portable loops draw it.
TEST_F(MapRender, ATilesKeptPixelsFollowItsTableAndItsBytes) {
  struct Change {
    const char* what;
    int slot, entry;  // a colour table entry written (slot 0 none; entry -1 the one the tile's first byte picks)
    int tile, byte;   // a tile byte written, tile -1 none
  } changes[] = {
      {"nothing", 0, 0, -1, 0},
      {"the tile's table", 1, -1, -1, 0},
      {"the table's last entry", 1, 255, -1, 0},
      {"the other tile's table", 3, -1, -1, 0},
      {"a table no tile uses", 5, -1, -1, 0},
      {"the tile's first byte", 0, 0, 1, 0},
      {"the tile's last byte", 0, 0, 1, 255},
      {"a byte inside a row", 0, 0, 2, 100},
      {"table and byte", 1, -1, 2, 17},
  };
  const uint16_t tiles[] = {1, uint16_t(1 | TileMirror), uint16_t(2 | TileFlip), uint16_t(2 | TileFlip | TileMirror)};
  tiles_[size_t(1) * 256 + 255] = 255;
  const std::vector<uint8_t> bytes = tiles_;
  std::vector<uint16_t> tables(ColourTable(1), ColourTable(49));
  const size_t pixels = (ScreenBuffersSize - DepthMapSize) / 2;
  for (int render : {0, 1})
    for (const Change& c : changes)
      for (uint16_t tile : tiles) {
        tiles_ = bytes;
        std::copy(tables.begin(), tables.end(), ColourTable(1));
        auto draw = [&](int portable) {
          fPortablePixels = portable;
          std::fill(BackgroundBuffer, BackgroundBuffer + pixels, Clear);
          if (render) {
            for (int y = 0; y < MapHeight; y++)
              for (int x = 0; x < MapWidth; x++) Tile(x, y) = tile;
            Xorigin = 3, Yorigin = 3;
            fRedrawMap = 1;
            DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
          } else {
            TileColours = ColourTable(1);
            DrawTile(100, 50, tile);
            TileColours = ColourTable(3);
            DrawTile(300, 90, tile);
          }
          fPortablePixels = 0;
          return std::vector<uint16_t>(BackgroundBuffer, BackgroundBuffer + pixels);
        };
        draw(0);  // keeps the tile's pixels
        const std::vector<uint16_t> before = draw(1);
        const int t = tile & TileNumberMask;
        if (c.slot) ColourTable(c.slot)[c.entry >= 0 ? c.entry : tiles_[size_t(t) * 256]] ^= 0x1234;
        if (c.tile >= 0) tiles_[size_t(c.tile) * 256 + c.byte] ^= 0x5A;
        const std::vector<uint16_t> wide = draw(0), portable = draw(1);
        for (size_t i = 0; i < pixels; i++)
          ASSERT_EQ(wide[i], portable[i]) << c.what << ", tile " << std::hex << tile << std::dec
                                          << (render ? " in a render" : "") << ": pixel " << i % 832 << "," << i / 832;
        const bool shows = (c.slot == 1 && (c.entry < 0 || t == 1)) || (c.slot == 3 && !render) || c.tile == t;
        EXPECT_EQ(before != portable, shows) << c.what << ", tile " << std::hex << tile;
      }
}

TEST_F(MapRender, ATileNumberBeyondTheTileSetDrawsTileZero) {
  TileColours = ColourTable(1);
  DrawTile(100, 50, 0x1FFF);
  EXPECT_EQ(Back(100, 50), TileInk + tiles_[0]);
  DrawTile(100, 80, 2);
  EXPECT_EQ(Back(100, 80), TileInk + tiles_[2 * 256]);
}

TEST_F(MapRender, FullRenderFillsTheViewTheDepthMapAndItsBorder) {
  Xorigin = 5, Yorigin = 5;
  ClearBackground();
  DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
  EXPECT_EQ(fRedrawMap, 0);
  EXPECT_EQ(fFullRedraw, 1);
  EXPECT_EQ(fWriteDepth, 0);
  EXPECT_EQ(PrintTarget, WorkScreen);
  EXPECT_EQ(ClipRight, ScreenWidth);
  EXPECT_EQ(ViewScrnX, 0);
  EXPECT_EQ(ViewScrnY, 88);
  // The depth map: ground depth in the view, 254 around it.
  for (int y = 0; y < 432; y++)
    for (int x = 0; x < 832; x++) {
      const bool view = y >= 8 && y < 424 && x >= 16 && x < 816;
      ASSERT_EQ(Depth(x, y), view ? ((y - 8) >> 2) * 2 : 254) << x << "," << y;
    }
  // 53 half-rows: the last tile of an even half-row ends at column 831, the
  // last row of the last half-row is row 430.
  EXPECT_NE(Back(831, 7), Clear);
  EXPECT_NE(Back(0, 7), Clear);
  EXPECT_NE(Back(14, 430), Clear);
  EXPECT_EQ(Back(14, 431), Clear);
  // The work screen's view is the rendered background.
  for (int y = MapViewY; y < MapViewY + MapViewH; y += 7)
    for (int x = 0; x < MapViewW; x += 5) ASSERT_EQ(Work(x, y), Back(x + 16, y - 24)) << x << "," << y;
  // The top-left cell (5, 5) shows its tile: (5 + 5) % 3 + 1 = 2; its top row is at (14..17, 0).
  EXPECT_EQ(Back(14, 0), TileInk + tiles_[2 * 256]);
}

TEST_F(MapRender, CellsBeyondTheMapDrawTileZero) {
  Xorigin = -3, Yorigin = 5;  // half-row 0: cells (-3, 5), (-2, 4), ... (0, 2) ... (3, -1)
  DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
  EXPECT_EQ(Back(14, 0), TileInk + tiles_[0]);                 // (-3, 5): off the map
  EXPECT_EQ(Back(14 + 3 * 32, 0), TileInk + tiles_[3 * 256]);  // (0, 2): tile (0 + 2) % 3 + 1
  EXPECT_EQ(Back(14 + 6 * 32, 0), TileInk + tiles_[0]);        // (3, -1): off the map
}

// A house of kind 3 whose pictures are test boxes: the house (colour 55) and
// its alternative view (colour 66); its shadow file holds nothing.
class MapOverlay : public MapRender {
 protected:
  void SetUp() override {
    MapRender::SetUp();
    house_.entries.assign(8, {0, 0, 0, 0, 0});
    house_.entries[size_t(spr::HousePlace(3) * 4)] = {-12, -40, 24, 40, 55};
    house_.entries[size_t(spr::HousePlace(3) * 4 + 1)] = {-12, -40, 24, 40, 66};
    RegisterSpriteFile(house_.Build(), -(spr::HouseBank(3) << 13), 0, TestSlot, 0, 0);
    shadow_.shadow = true;
    shadow_.entries.assign(8, {0, 0, 0, 0, 0});
    RegisterSpriteFile(shadow_.Build(), -((spr::HouseBank(3) + 1) << 13), 1, TestSlot, 0, 0);
    saved_ = SpfxTypes[200];
    SpfxTypes[200].picture = TestSprite(3);
    SpfxTypes[200].picture2 = TestSprite(3);
  }
  void TearDown() override {
    SpfxTypes[200] = saved_;
    MapRender::TearDown();
  }
  // A house of kind 3 anchored at the cell.
  HOUSE* PlaceHouse(int cx, int cy, int state) {
    HOUSE* h = AllocHouse();
    h->kind = HK_DINER1;
    h->STATE = state;
    Spfx(cx, cy) = uint16_t(SPFX_HOUSE + HouseIndex(h));
    return h;
  }
  // Background position of a cell's hot spot for the origin (5, 5).
  static int HotX(int cx, int cy) { return 16 + (cx - cy) * 16; }
  static int HotY(int cx, int cy) { return 16 + (cx - 5 + cy - 5) * 8; }
  TestSpriteFile house_, shadow_;
  SpfxType saved_;
};

TEST_F(MapOverlay, ItemsAndHousesDrawWithTheirDepthAndBadValuesDrawNothing) {
  Xorigin = 5, Yorigin = 5;
  Spfx(10, 9) = 200 * 5 + 2;    // an item
  Spfx(12, 9) = 0x8000 + 77;    // a plain overlay value: nothing
  Spfx(14, 9) = 0x5FFF;         // beyond the item table: nothing
  Spfx(16, 9) = SPFX_HOUSE + 400;  // beyond the house pool: nothing
  Spfx(18, 9) = SPFX_HOUSE + 300;  // a free house slot: nothing
  PlaceHouse(16, 12, 1);        // being built: only its ground
  PlaceHouse(18, 10, 0);        // its plot only: only its ground
  PlaceHouse(14, 14, 2);        // just completed: drawn
  DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
  const int ix = HotX(10, 9), iy = HotY(10, 9) - 10;
  EXPECT_EQ(Back(ix, iy), TestInk + 33);
  // An item prints at depth d from the print y - 6 and writes its column
  // profile: d within 3 columns of its hot spot, 2 less from 4 to 11 columns
  // out (the sprite spans columns -10 .. 9).
  const int d = ((HotY(10, 9) - 6) >> 2) * 2 + 4;
  ASSERT_EQ(d, 44);
  for (int r : {-3, 0, 3}) EXPECT_EQ(Depth(ix + r, iy), d) << "column " << r;
  for (int r : {-10, -4, 4, 9}) EXPECT_EQ(Depth(ix + r, iy), d - 2) << "column " << r;
  for (int cx : {12, 14, 16, 18}) {
    const uint16_t p = Back(HotX(cx, 9), HotY(cx, 9) - 10);
    EXPECT_GE(p, TileInk) << cx;
    EXPECT_EQ(Depth(HotX(cx, 9), HotY(cx, 9) - 10), ((HotY(cx, 9) - 18) >> 2) * 2) << cx;
  }
  EXPECT_GE(Back(HotX(16, 12), HotY(16, 12) - 20), TileInk) << "a house in STATE 1 shows only its ground";
  EXPECT_GE(Back(HotX(18, 10), HotY(18, 10) - 20), TileInk) << "a house in STATE 0 shows only its ground";
  EXPECT_EQ(Back(HotX(14, 14), HotY(14, 14) - 20), TestInk + 55);
  EXPECT_EQ(ErrorCode, 0u);
  fAltHouseView = 1;
  DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
  EXPECT_EQ(Back(HotX(14, 14), HotY(14, 14) - 20), TestInk + 66) << "the alternative view";
  EXPECT_EQ(PartOffset, 0);
}

// A moved picture matches a full render where the move alone would not give
// it: tiles off the map that take another cell's colours, items so wide that
// their far columns reach the nearest depth, so low that their depth is the
// farthest, and items cut by the view's edges, for steps in every direction
// from views over the map's corners and middle, with the wide and the
// portable pixel loops.
TEST_F(MapOverlay, AMovedViewMatchesAFullRenderAtDepthLimitsAndOffTheMap) {
  TestSpriteFile items;
  items.entries = {{0, 0, 0, 0, 0}, {-150, -16, 300, 16, 77}, {-20, -220, 40, 220, 88}, {-40, -60, 80, 60, 99}};
  constexpr int32_t Bank = TestBank + 1;
  RegisterSpriteFile(items.Build(), -(Bank << 13), 0, TestSlot, 0, 0);
  const SpfxType saved[3] = {SpfxTypes[201], SpfxTypes[202], SpfxTypes[203]};
  for (int i = 0; i < 3; i++) SpfxTypes[201 + i].picture = spr::Id(Bank, i + 1);
  uint32_t v = 99;
  auto next = [&] { return v = v * 1664525u + 1013904223u, v >> 8; };
  for (int y = 0; y < MapHeight; y++)
    for (int x = 0; x < MapWidth; x++) {
      Control(x, y) = uint8_t(next() % 24);
      const uint32_t k = next() % 12;
      if (k < 3) Spfx(x, y) = uint16_t((201 + k) * 5 + next() % 5);
      // Tall items on the last row of cells the view at (-20, 2) draws, which
      // a move up takes out of its drawing.
      if (x + y == -20 + 2 + 2 * (MapViewH / 16) + 21) Spfx(x, y) = 202 * 5;
    }
  struct Step {
    int dx, dy;
  };
  const Step steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {2, -2}, {3, 0}, {0, -3}};
  const Step origins[] = {{-3, 8}, {5, 5}, {12, -2}, {20, 10}, {-20, 2}};
  auto view = [] {
    std::vector<uint16_t> back;
    for (int y = 8; y < 8 + MapViewH; y++) back.insert(back.end(), BackgroundBuffer + y * 832 + 16, BackgroundBuffer + y * 832 + 16 + MapViewW);
    return std::make_pair(back, std::vector<uint8_t>(DepthMap, DepthMap + DepthMapSize));
  };
  uint32_t moved = 0, runs = 0;
  for (int portable : {0, 1})
  for (const Step& o : origins)
    for (const Step& s : steps) {
      fPortablePixels = portable;
      Xorigin = o.dx, Yorigin = o.dy;
      fRedrawMap = 1;
      DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
      Xorigin += s.dx, Yorigin += s.dy;
      fRedrawMap = RedrawScrolled;
      const uint32_t before = MovedRenders;
      DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
      moved += MovedRenders - before;
      runs++;
      const auto got = view();
      fRedrawMap = 1;
      DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
      const auto want = view();
      EXPECT_TRUE(got.first == want.first) << "origin " << o.dx << "," << o.dy << " step " << s.dx << "," << s.dy << " portable " << portable;
      EXPECT_TRUE(got.second == want.second) << "origin " << o.dx << "," << o.dy << " step " << s.dx << "," << s.dy << " portable " << portable;
    }
  fPortablePixels = 0;
  EXPECT_GT(moved, runs / 2) << "most steps move the picture";
  for (int i = 0; i < 3; i++) SpfxTypes[201 + i] = saved[i];
}

// A house takes a team's colours only as a headquarters, grey under a picket,
// and team 1's otherwise, whatever the last print of the frame left behind.
TEST_F(MapOverlay, HousesTakeTheirTeamColoursOnlyAsHeadquartersOrUnderAPicket) {
  constexpr int TeamSlot = 54;
  RegisterSpriteFile(house_.Build(), -(spr::HouseBank(3) << 13), 0, TeamSlot, 0, 0);
  for (int t = 0; t <= 5; t++) ColourTable(TeamSlot + 2 * t)[55] = uint16_t(0x2000 + t);
  struct Case {
    uint32_t flags;
    int team, picket, shown;
  } cases[] = {{0, 3, 0, 1}, {HF_HQ, 3, 0, 3}, {HF_HQ, 3, 40, 5}, {0, 4, 40, 5}, {HF_HQ, 0, 0, 0}};
  Xorigin = 5, Yorigin = 5;
  HOUSE* h = PlaceHouse(14, 14, 3);
  for (const Case& c : cases) {
    h->FLAGS = c.flags;
    h->team = c.team;
    h->Picket = c.picket;
    PrintTeam = 4;  // left by an object drawn without a picture
    DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
    EXPECT_EQ(Back(HotX(14, 14), HotY(14, 14) - 20), 0x2000 + c.shown)
        << std::hex << c.flags << std::dec << " team " << c.team << " picket " << c.picket;
  }
}

TEST_F(MapOverlay, EstateMarkersShowOnClaimedCellsOfOwnedBlocksOnly) {
  TestSpriteFile markers;
  markers.entries.assign(8, {0, 0, 0, 0, 0});
  markers.entries[7] = {-2, -4, 4, 4, 44};
  RegisterSpriteFile(markers.Build(), -(spr::BankStatus2 << 13), 0, TestSlot, 0, 0);
  std::vector<HBlk> blocks(2);
  blocks[0].x0 = 6, blocks[0].y0 = 6, blocks[0].x1 = 12, blocks[0].y1 = 12, blocks[0].Owner = 2;
  blocks[1].x0 = 14, blocks[1].y0 = 6, blocks[1].x1 = 20, blocks[1].y1 = 12, blocks[1].Owner = -1;
  HBlkList = blocks.data();
  HBlkCount = 2;
  for (int y = 7; y < 12; y++)
    for (int x = 7; x < 20; x++) ColdCell(x, y) = COLD_CLAIMED;
  ColdCell(9, 8) = COLD_CLAIMED | COLD_LAID;
  Xorigin = 5, Yorigin = 5;
  auto marker = [&](int cx, int cy) { return Back(HotX(cx, cy) - 14, HotY(cx, cy) - 9 - 2); };
  CurrMode = gmScrollMap;
  DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
  EXPECT_NE(marker(10, 8), TestInk + 44) << "only in the estate agent";
  CurrMode = gmEstateAgent;
  DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
  EXPECT_EQ(marker(10, 8), TestInk + 44);
  EXPECT_EQ(marker(11, 9), TestInk + 44);
  EXPECT_NE(marker(9, 8), TestInk + 44) << "laid ground has no marker";
  EXPECT_NE(marker(16, 8), TestInk + 44) << "an unowned block has no marker";
  EXPECT_NE(marker(10, 13), TestInk + 44) << "outside the claimed ground";
}

TEST_F(MapRender, RedrawMapCellMatchesAFullRedrawAtTheViewEdges) {
  struct Case {
    int ox, oy, cx, cy;
    const char* where;
  } cases[] = {
      {5, 5, 5, 5, "top-left corner"},   {5, 5, 8, 8, "left edge"},  {5, 30, 30, 5, "right edge"},
      {5, 5, 31, 31, "bottom edge"},     {5, 5, 20, 20, "inside"},  {5, 30, 20, 30, "right, lower"},
  };
  for (const Case& c : cases) {
    Xorigin = c.ox, Yorigin = c.oy;
    Tile(c.cx, c.cy) = 1;
    DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
    const uint16_t changed = uint16_t(3 | TileMirror);
    Tile(c.cx, c.cy) = changed;
    UpdateCount = 0;
    fUpdateAll = 0;
    RedrawMapCell(changed, c.cx, c.cy, 1, 0);
    EXPECT_EQ(UpdateCount, 1) << c.where;
    const auto work = WorkCopy(), back = BackCopy();
    DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
    EXPECT_EQ(ViewDifferences(work, back), 0) << c.where;
    EXPECT_EQ(PrintTarget, WorkScreen);
    EXPECT_EQ(ClipRight, ScreenWidth);
  }
  // The cell at the right edge of the view: its left half is in the view, its
  // rectangle is cut at the view's edge.
  Xorigin = 5, Yorigin = 30;
  UpdateCount = 0;
  RedrawMapCell(2, 30, 5, 1, 0);
  ASSERT_EQ(UpdateCount, 1);
  EXPECT_EQ(UpdateList[0].x, 784);
  EXPECT_EQ(UpdateList[0].w, 16);
}

// What writes the background buffer outside the renderer (a saved screen
// area, a print into it, a cell redrawn and saved) leaves the next scroll
// step to draw the view whole, so nothing of it moves with the picture.
TEST_F(MapRender, AWriteToTheBackgroundHasTheNextScrollDrawTheViewWhole) {
  struct Case {
    const char* name;
    void (*write)();
  } cases[] = {
      {"a saved screen area", [] {
         FillScreenRect(100, 100, 200, 100, 0);
         SaveRect(100, 100, 200, 100);
       }},
      {"a print into the background", [] {
         SetClipRect(16, 8, MapViewW, MapViewH, 1);
         PrintFrame(TestSprite(3), 300, 200);
         SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
       }},
      {"a cell redrawn and saved", [] { RedrawMapCell(uint16_t(2 | TileMirror), 15, 12, 1, 0); }},
  };
  for (const Case& c : cases) {
    Xorigin = 5, Yorigin = 5;
    fRedrawMap = 1;
    DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
    c.write();
    Xorigin++;
    fRedrawMap = RedrawScrolled;
    const uint32_t before = MovedRenders;
    DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
    EXPECT_EQ(MovedRenders, before) << c.name;
    const auto work = WorkCopy(), back = BackCopy();
    const std::vector<uint8_t> depth(DepthMap, DepthMap + DepthMapSize);
    fRedrawMap = 1;
    DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
    EXPECT_EQ(ViewDifferences(work, back), 0) << c.name;
    EXPECT_TRUE(depth == std::vector<uint8_t>(DepthMap, DepthMap + DepthMapSize)) << c.name;
    // With nothing written in between, the same step moves the picture.
    Xorigin = 5, Yorigin = 5;
    DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
    Xorigin++;
    fRedrawMap = RedrawScrolled;
    DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
    EXPECT_EQ(MovedRenders, before + 1) << c.name;
  }
}

TEST_F(MapRender, RedrawMapCellOutsideTheViewOrOverAPopUpDoesNothing) {
  Xorigin = 5, Yorigin = 5;
  DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH);
  const auto work = WorkCopy(), back = BackCopy();
  UpdateCount = 0;
  fUpdateAll = 0;
  RedrawMapCell(3, 4, 5, 1, 0);    // sx = -16
  RedrawMapCell(3, 5, 4, 1, 0);    // sy = -8
  RedrawMapCell(3, 35, -16, 1, 0); // sx = 816
  RedrawMapCell(3, 32, 31, 1, 0);  // sy = 424
  GameWindowMode = 2;              // a pop-up covers the screen
  RedrawMapCell(3, 10, 10, 1, 0);
  GameWindowMode = 0;
  EXPECT_EQ(UpdateCount, 0);
  EXPECT_EQ(ViewDifferences(work, back), 0);
}

TEST_F(MapRender, AFullRenderDuringAFileLoadIsFatal) {
  FileLoadDepth = 1;
  EXPECT_EQ(FatalTextOf([] { DrawScreen(MapViewX, MapViewY, MapViewW, MapViewH); }),
            "Interrupts for Mouse during DrawScreen()");
  FileLoadDepth = 0;
}

}  // namespace
