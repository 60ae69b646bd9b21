/*
 * Loads seven maps in a row through LoadMap and compares the colour tables each load builds with
 * tables rebuilt here from MapPalette. The tables live in a buffer the test allocates, and
 * ColourTables has to point at it before the first LoadMap, which fills it. Each load follows the
 * last with no FreeMapData between them; the one call at the end must leave the map pointers null.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "media/colour_tables.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "support/map_fixture.h"
#include "support/object_world.h"
#include "support/paths.h"
#include "world/hblk_list.h"
#include "world/map_file.h"
#include "world/services_pending.h"

namespace {

// Every chapter's map, loaded the way a game start loads it: by the mission's
// chapter, from the data folder, through LoadFile.
TEST(LoadMap, EveryChapterLoadsFromTheDataFolder) {
  FreshObjectWorld();
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", GameDataDir().string().c_str());
  // One table is 256 entries of two bytes, hence 512.
  const size_t tablesSize = size_t(ColourTableCount) * 512;
  uint16_t* savedTables = ColourTables;
  ColourTables = static_cast<uint16_t*>(MemAlloc(tablesSize, "test colour tables"));
  PixelFormat = 2;
  LoadFromSlot = 0;
  ReadKVFile();
  const int firstMission[7] = {0, 11, 21, 29, 37, 43, 49};
  const int blocks[7] = {9, 20, 12, 16, 24, 20, 30};
  for (int ch = 0; ch < 7; ch++) {
    LevelNo = firstMission[ch];
    LoadMap(LevelNo, 1);
    char name[16];
    std::snprintf(name, sizeof name, "LEV%02d.DAT", ch + 1);
    EXPECT_STREQ(MapFileName, name);
    auto bytes = ReadBytes(GameDataDir() / "DATA" / name);
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(HBlkCount, blocks[ch]) << name;
    EXPECT_GT(MapWidth, 60);
    EXPECT_NE(SpfxMap, nullptr);
    EXPECT_NE(ControlMap, nullptr);
    EXPECT_EQ(HBlkList[0].NameText, ChapterFirstBlockText());
    // Table 1 is the map palette untinted, table 2 its half-brightness companion.
    SetPaletteLUT(MapPalette, ColourTableCount - 2, 256);
    // The last two tables serve as scratch, so they must lie beyond the tables under comparison;
    // the highest of those is 2 * (4 * 5 + 3) + 1 = 47.
    EXPECT_EQ(std::memcmp(ColourTable(1), ColourTable(ColourTableCount - 2), 512), 0) << name;
    StainPalette(ColourTableCount - 2, ColourTableCount - 1);
    EXPECT_EQ(std::memcmp(ColourTable(2), ColourTable(ColourTableCount - 1), 512), 0) << name;
    EXPECT_NE(std::memcmp(ColourTable(1), ColourTable(2 * (4 * 2 + 3) + 1), 512), 0) << "a red tint differs";
    // Colour c at strength t lands in table 2 (4c + t) + 1.
    if (ch == 0)
      for (int c = 0; c < 6; c++)
        for (int t = 0; t < 4; t++) {
          uint8_t pal[768];
          // The palette holds three bytes for each of 256 colours, so i % 3 is the channel.
          for (int i = 0; i < 768; i++) pal[i] = uint8_t(TintChannel(MapPalette[i], c, t, i % 3));
          SetPaletteLUT(pal, ColourTableCount - 2, 256);
          EXPECT_EQ(std::memcmp(ColourTable(2 * (4 * c + t) + 1), ColourTable(ColourTableCount - 2), 512), 0)
              << "colour " << c << " strength " << t;
        }
  }
  FreeMapData();
  EXPECT_EQ(MapImage, nullptr);
  EXPECT_EQ(SpfxMap, nullptr);
  EXPECT_EQ(HBlkList, nullptr);
  EXPECT_EQ(ColdAt(1, 1), 0);
  MemFree(ColourTables, tablesSize);
  // The test's buffer is gone by now, so the global must stop pointing at it.
  ColourTables = savedTables;
}

}  // namespace
