// Every generated chapter map, loaded as a game start loads it, keeps what the
// world and the people on it rely on. Each check looks at the loaded world
// and returns one text per fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "media/colour_tables.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "support/object_world.h"
#include "support/paths.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/saved_slots.h"
#include "world/world_setup.h"

namespace {

using Faults = std::vector<std::string>;

std::string Cell(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

// Houses between the list's two sentinels.
std::vector<HOUSE*> Houses() {
  std::vector<HOUSE*> out;
  if (!pHouseList) return out;
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next) out.push_back(h);
  return out;
}

// The kerb cell two cells out from each door, where people wait for and
// leave a house, is open ground outside the blocks.
Faults DoorsHaveKerbs() {
  static const int32_t dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
  Faults out;
  for (HOUSE* h : Houses()) {
    int32_t x = h->doorx + 2 * dx[h->doorside & 3], y = h->doory + 2 * dy[h->doorside & 3];
    if (!(ColdAt(x, y) & COLD_OPEN))
      out.push_back("house of kind " + std::to_string(h->kind) + " with its door at " + Cell(h->doorx, h->doory) +
                    " has no kerb at " + Cell(x, y));
  }
  return out;
}

// Streets (laid open ground) are free to walk: no overlay item stands on
// them and no item's footprint reaches onto them.
Faults StreetsAreFree() {
  Faults out;
  int32_t streets = 0;
  for (int32_t y = 0; y < MapHeight; y++)
    for (int32_t x = 0; x < MapWidth; x++) {
      uint8_t c = ColdAt(x, y);
      if ((c & (COLD_OPEN | COLD_LAID)) != (COLD_OPEN | COLD_LAID)) continue;
      streets++;
      if (FindHBlk(x, y) >= 0) out.push_back("street cell " + Cell(x, y) + " lies in a block's frame");
      if (!(c & COLD_FREE)) out.push_back("street cell " + Cell(x, y) + " is covered by an item");
      if (SpfxAt(x, y)) out.push_back("street cell " + Cell(x, y) + " holds overlay value " + std::to_string(SpfxAt(x, y)));
    }
  if (streets == 0) out.push_back("the map has no street");
  return out;
}

struct MapCheck {
  const char* what;
  Faults (*run)();
};
const MapCheck kChecks[] = {
    {"doors", DoorsHaveKerbs},
    {"streets", StreetsAreFree},
};

class ChapterMap : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    FreeMapData();
    FreshObjectWorld();
    std::snprintf(DataDir, sizeof DataDir, "%s/data/", GameDataDir().string().c_str());
    savedTables_ = ColourTables;
    ColourTables = static_cast<uint16_t*>(MemAlloc(TablesSize(), "test colour tables"));
    PixelFormat = 2;
    LoadFromSlot = 0;
    static const int32_t firstMission[7] = {0, 11, 21, 29, 37, 43, 49};
    LevelNo = firstMission[GetParam()];
    LoadMap(LevelNo, 1);
    // Until the new-game set-up makes them, the map's own houses are made
    // here, as the set-up makes them.
    if (!pHouseList) {
      ResetHouseList();
      fSettingUp = 1;
      for (int32_t i = 0; i < PreloadedHouseCount; i++)
        CreateHouse(&PreloadedHouseList[i], -1, PreloadedHouseList[i].teamslot);
    }
  }
  void TearDown() override {
    FreeMapData();
    MemFree(ColourTables, TablesSize());
    ColourTables = savedTables_;
  }
  static size_t TablesSize() { return size_t(ColourTableCount) * 512; }
  uint16_t* savedTables_ = nullptr;
};

TEST_P(ChapterMap, KeepsWhatTheWorldNeeds) {
  ASSERT_STREQ(MapFileName, ("LEV0" + std::to_string(GetParam() + 1) + ".DAT").c_str());
  for (const MapCheck& c : kChecks) {
    Faults f = c.run();
    for (size_t i = 0; i < f.size() && i < 8; i++) ADD_FAILURE() << MapFileName << ", " << c.what << ": " << f[i];
    if (f.size() > 8) ADD_FAILURE() << MapFileName << ", " << c.what << ": " << f.size() - 8 << " more";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, ChapterMap, ::testing::Range(0, 7));

}  // namespace
