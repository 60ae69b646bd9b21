// Every generated chapter map, loaded as a game start loads it (with the new
// world set up on it), keeps what the world and the people on it rely on. Each check looks at the loaded world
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
#include "ui/map_view.h"
#include "game/mission_tables.h"
#include "platform/game_constants.h"
#include "sim/char_types.h"
#include "sim/house_work.h"
#include "world/house_kinds.h"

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

// Every plot has a front garden: a frame or free cell in the strip between
// the building and the plot's two far edges, where people come out.
Faults PlotsHaveGardens() {
  Faults out;
  for (HOUSE* h : Houses()) {
    bool found = false;
    for (int32_t y = h->fary - h->sizey; y <= h->fary && !found; y++)
      for (int32_t x = h->farx - h->sizex; x <= h->farx && !found; x++) {
        bool strip = x > h->cornerx || y > h->cornery;
        found = strip && (ColdAt(x, y) & (COLD_FRAME | COLD_FREE));
      }
    if (!found) out.push_back("house of kind " + std::to_string(h->kind) + " at " + Cell(h->cornerx, h->cornery) + " has no garden");
    // The garden draws take ranges from the plot: none may be empty.
    if (h->sizex < 2 || h->sizey < 2 || h->farx - h->cornerx < 2 || h->fary - h->cornery < 2)
      out.push_back("house of kind " + std::to_string(h->kind) + " at " + Cell(h->cornerx, h->cornery) +
                    " leaves a garden range of nothing");
  }
  return out;
}

// The council's town hall and the police headquarters stand.
Faults CouncilAndPolice() {
  Faults out;
  HOUSE* hall = TeamRecords[0].HQ;
  if (!hall || hall->kind != 47) out.push_back("no council headquarters (kind 47)");
  if (!PoliceHQ || PoliceHQ->kind != 36) out.push_back("no police headquarters (kind 36)");
  return out;
}

// Every team slot of the mission has its headquarters, and every playing
// gang its starting men, standing on its own headquarters' plot.
Faults TeamsHaveHeadquartersAndMen() {
  Faults out;
  for (int32_t slot = 0; slot < 5; slot++) {
    int32_t t = TeamOrder[slot];
    if (!TeamInfo[t].Active) continue;
    HOUSE* hq = TeamRecords[t].HQ;
    if (!hq) {
      out.push_back("team " + std::to_string(t) + " of slot " + std::to_string(slot) + " has no headquarters");
      continue;
    }
    if (!(HouseKinds[hq->kind].kflags & 0x20000)) out.push_back("team " + std::to_string(t) + "'s headquarters is no headquarters kind");
    if (TeamRecords[t].HQBlock != hq->hblk) out.push_back("team " + std::to_string(t) + "'s headquarters block is not noted");
    if (t == 0) continue;
    int32_t men = 0;
    for (OPPN* p = TeamRecords[t].ManList; p; p = p->nextteam) {
      men++;
      if (HouseAtMapPos(p->xpos, p->ypos) != hq)
        out.push_back("a man of team " + std::to_string(t) + " starts at " + Cell(p->blkxpos, p->blkypos) + " off its headquarters' plot");
    }
    if (men == 0) out.push_back("team " + std::to_string(t) + " starts without men");
  }
  return out;
}

// No two plots share a cell, and every plot lies inside its block's frame.
Faults PlotsDoNotOverlap() {
  Faults out;
  std::vector<HOUSE*> hs = Houses();
  for (size_t i = 0; i < hs.size(); i++) {
    HOUSE* a = hs[i];
    int32_t b = FindHBlk(a->farx, a->fary);
    if (b < 0 || a->farx - a->sizex <= HBlkList[b].x0 || a->fary - a->sizey <= HBlkList[b].y0 ||
        a->farx >= HBlkList[b].x1 || a->fary >= HBlkList[b].y1)
      out.push_back("house of kind " + std::to_string(a->kind) + " at " + Cell(a->cornerx, a->cornery) + " leaves its block");
    for (size_t j = i + 1; j < hs.size(); j++) {
      HOUSE* c = hs[j];
      bool apart = a->farx < c->farx - c->sizex || c->farx < a->farx - a->sizex || a->fary < c->fary - c->sizey ||
                   c->fary < a->fary - a->sizey;
      if (!apart)
        out.push_back("houses at " + Cell(a->cornerx, a->cornery) + " and " + Cell(c->cornerx, c->cornery) + " overlap");
    }
  }
  return out;
}

// A computer team arriving later finds an empty block that takes its headquarters.
Faults RoomForArrivingTeams() {
  Faults out;
  const HouseKind& k = HouseKinds[44];
  int32_t free = 0;
  for (int32_t i = 0; i < HBlkCount; i++) {
    const HBlk& b = HBlkList[i];
    if (!b.pFirstHouse && b.x1 - b.x0 - 1 >= k.footw + 6 && b.y1 - b.y0 - 1 >= k.footh + 6) free++;
  }
  int32_t computers = 0;
  for (int32_t t = 1; t < 5; t++) computers += TeamInfo[t].Computer ? 1 : 0;
  if (free < computers) out.push_back(std::to_string(free) + " free blocks for " + std::to_string(computers) + " computer teams");
  return out;
}

struct MapCheck {
  const char* what;
  Faults (*run)();
};
const MapCheck kChecks[] = {
    {"doors", DoorsHaveKerbs},
    {"streets", StreetsAreFree},
    {"gardens", PlotsHaveGardens},
    {"council and police", CouncilAndPolice},
    {"teams", TeamsHaveHeadquartersAndMen},
    {"plots", PlotsDoNotOverlap},
    {"arrivals", RoomForArrivingTeams},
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
    ReadKVFile();
    static const int32_t firstMission[7] = {0, 11, 21, 29, 37, 43, 49};
    LevelNo = firstMission[GetParam()];
    LoadMap(LevelNo, 1);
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
