// A map view to draw into: the screen buffers, a small map held in the map
// layers, hand-made sprite banks and an object world.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/map_render.h"
#include "media/object_drawing.h"
#include "media/printers.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "platform/mode_stack.h"
#include "generated_map.h"
#include "screen_fixture.h"
#include "sim/scheduler.h"
#include "support/object_world.h"
#include "ui/map_view.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"

// A sprite file built in memory: solid rectangles, or one-bit shadows.
struct TestSpriteFile {
  struct Entry {
    int16_t xoff, yoff, w, h;
    uint8_t colour;  // 0: an empty entry
  };
  std::vector<Entry> entries;
  bool shadow = false;
  std::vector<uint8_t> buffer;  // 4 length bytes, then the file

  uint8_t* Build() {
    std::vector<uint8_t> f;
    auto u32 = [&](uint32_t v) {
      for (int i = 0; i < 4; i++) f.push_back(uint8_t(v >> (8 * i)));
    };
    auto i16 = [&](int16_t v) {
      f.push_back(uint8_t(v));
      f.push_back(uint8_t(uint16_t(v) >> 8));
    };
    u32(uint32_t(entries.size()));
    for (size_t i = 0; i <= entries.size(); i++) u32(0);
    for (size_t i = 0; i < entries.size(); i++) {
      const Entry& e = entries[i];
      if (!e.colour) continue;
      const uint32_t off = uint32_t(f.size());
      std::memcpy(&f[4 + 4 * i], &off, 4);
      i16(e.xoff), i16(e.yoff), i16(e.w), i16(e.h);
      for (int r = 0; r < e.h; r++) {
        if (shadow)
          for (int b = 0; b < (e.w + 7) / 8; b++) f.push_back(0xFF);
        else
          for (int c = 0; c < e.w; c++) f.push_back(e.colour);
      }
    }
    buffer.assign(4, 0);
    const uint32_t n = uint32_t(f.size());
    std::memcpy(buffer.data(), &n, 4);
    buffer.insert(buffer.end(), f.begin(), f.end());
    return buffer.data() + 4;
  }
};

constexpr int32_t TestBank = 90;        // plain test sprites, colour slot 100
constexpr int32_t TestSlot = 100;
constexpr uint16_t TestInk = 0x1000;    // pixel of colour index i: TestInk + i
constexpr uint16_t TileInk = 0x4000;    // ground tiles through slot 1
inline int32_t TestSprite(int32_t i) { return spr::Id(TestBank, i); }

class MapViewTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    FreshPools();
    for (int i = 0; i < 256; i++) {
      ColourTable(TestSlot)[i] = uint16_t(TestInk + i);
      ColourTable(TestSlot + 1)[i] = uint16_t(TestInk + 0x800 + i);
      for (int s = 1; s <= 48; s++) ColourTable(s)[i] = uint16_t(TileInk + 0x100 * (s - 1) + i);
    }
    SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
    fNoDepthTest = 1;
    fRestoreOff = 1;
    fWriteDepth = 0;
    PartOffset = 0;
    PrintTeam = 1;
    GameWindowMode = 0;
    CurrMode = gmScrollMap;
    fAltHouseView = 0;
    ErrorCode = 0;
    MakeMap(40, 40);
    // Sprites 1.. of the test bank: solid boxes, hot spot at the bottom centre.
    sprites_.entries = {{0, 0, 0, 0, 0},      {-4, -12, 8, 12, 11}, {-4, -12, 8, 12, 22},
                        {-10, -30, 20, 30, 33}, {-2, -4, 4, 4, 44}};
    RegisterSpriteFile(sprites_.Build(), -(TestBank << 13), 0, TestSlot, 0, 0);
  }
  void TearDown() override {
    for (int b = 0; b < SpriteBankCount; b++)
      if (SpriteBanks[b].pData && !SpriteBanks[b].fOwnsFile) SpriteBanks[b] = SpriteBank{};
    Map = nullptr;
    Cold = nullptr;
    SpfxMap = nullptr;
    ControlMap = nullptr;
    MapTiles = nullptr;
    MapTileCount = 0;
    MapWidth = MapHeight = 0;
    HBlkList = nullptr;
    HBlkCount = 0;
    Xorigin = Yorigin = 0;
    ScreenTest::TearDown();
  }

  // A map of w x h cells: tile (x + y) % 3 + 1 everywhere; tile n is the
  // ramp n * 16 + k for its bytes k, so each tile and row tells itself apart.
  void MakeMap(int w, int h) {
    MapWidth = w;
    MapHeight = h;
    mapd_.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) mapd_[size_t(y) * w + x] = uint16_t((x + y) % 3 + 1);
    cold_.assign(size_t(w) * h, COLD_OPEN);
    spfx_.assign(size_t(w) * h, 0);
    control_.assign(size_t(w + 20) * (h + 20), 0);
    tiles_.assign(4 * 256, 0);
    for (int t = 0; t < 4; t++)
      for (int k = 0; k < 256; k++) tiles_[size_t(t) * 256 + k] = uint8_t(t * 16 + k % 16 + (k / 16) * 64 % 256);
    Map = mapd_.data();
    Cold = cold_.data();
    SpfxMap = spfx_.data();
    ControlMap = control_.data();
    MapTiles = tiles_.data();
    MapTileCount = 4;
  }
  uint16_t& Tile(int x, int y) { return mapd_[size_t(y) * MapWidth + x]; }
  uint16_t& Spfx(int x, int y) { return spfx_[size_t(y) * MapWidth + x]; }
  uint8_t& ColdCell(int x, int y) { return cold_[size_t(y) * MapWidth + x]; }
  uint8_t& Control(int x, int y) { return control_[size_t(y + 10) * (MapWidth + 20) + x + 10]; }

  // An object drawn as sprite gfx, standing at the map position (x, y) in map units.
  OPPN* AddObject(int32_t gfx, int32_t x, int32_t y) {
    OPPN* p = AllocOppn();
    InsertOppn(OppnTail()->prev, p, x, y);
    p->gfx = uint32_t(gfx);
    ResortOppn(p);
    return p;
  }
  // Moves an object and puts it back in drawing order.
  static void MoveObject(OPPN* p, int32_t x, int32_t y) {
    UnlinkOppn(p);
    LinkOppn(OppnTail()->prev, p);
    p->xpos = x;
    p->ypos = y;
    p->scrnx = x - y;
    p->scrny = (x + y) >> 1;
    ResortOppn(p);
  }

  // One frame of the map view as the game step draws it.
  static void Frame() {
    ScrollMap(0);
    RestoreBackground();
    SetClipRect(ViewX, ViewY, ViewW, ViewH, 0);
    PrintNME();
  }

  static uint16_t Work(int x, int y) { return WorkScreen[y * ScreenWidth + x]; }
  static uint16_t Back(int x, int y) { return BackgroundBuffer[y * 832 + x]; }
  static uint8_t Depth(int x, int y) { return DepthMap[y * 832 + x]; }

  TestSpriteFile sprites_;
  std::vector<uint16_t> mapd_, spfx_;
  std::vector<uint8_t> cold_, control_, tiles_;
};
