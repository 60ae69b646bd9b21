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
#include "platform/random.h"
#include "sim/char_types.h"
#include "sim/house_work.h"
#include "world/house_kinds.h"
#include "world/house_kind_ids.h"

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

// Two travel points at least are open after the set-up: undesirables ride
// between them, and walkers use them only when there are two.
Faults TwoTubeSites() {
  Faults out;
  int32_t open = 0;
  for (int32_t i = 0; i < NumTubeSites; i++) open += TubeList[i].state != 0 ? 1 : 0;
  if (open < 2) out.push_back(std::to_string(open) + " open tube sites of " + std::to_string(NumTubeSites));
  return out;
}

int32_t gChapter = 0;

// The abode kinds (38..43, bit k - 38) that the chapter's missions name: the
// computer teams' abode figures and functions in the timed arrivals, and the
// abodes the missions' goals ask the player to hold.
uint32_t AbodeKindsUsed(int32_t mission, bool* byPlayer) {
  struct Goal {
    int32_t mission;
    uint32_t kinds;
  };
  constexpr auto bit = [](int32_t k) { return 1u << (k - HK_HOODS); };
  static const Goal goals[] = {
      {9, bit(HK_HOODS)},    {12, bit(HK_HOOKER)},  {17, bit(HK_NUTTER)}, {27, bit(HK_SABOTR)},
      {30, bit(HK_HOOKER)},  {31, bit(HK_GHOST)},   {35, bit(HK_SABOTR)}, {38, bit(HK_PRIEST)},
      {39, bit(HK_PRIEST)},  {50, bit(HK_SABOTR)},
      {52, bit(HK_HOODS) | bit(HK_GHOST) | bit(HK_HOOKER) | bit(HK_SABOTR)},
  };
  uint32_t kinds = 0;
  *byPlayer = false;
  for (const Goal& g : goals)
    if (g.mission == mission) kinds |= g.kinds, *byPlayer = true;
  for (int32_t i = FindTriggerSection(mission); const int32_t* row = TriggerRowAt(i); i += TriggerRowWords) {
    for (int32_t k = 0; k < 6; k++)
      if (row[TrgPairs + 2 * k] > 0 || row[TrgPairs + 2 * k + 1] > 0) kinds |= 1u << k;
    const int32_t f = row[TrgFunction];
    if (f == 1) kinds |= bit(HK_HOODS);
    if (f == 2) kinds |= bit(HK_PRIEST) | bit(HK_GHOST);
    if (f == 3) kinds |= bit(HK_HOOKER);
  }
  return kinds;
}

// Every abode kind a mission of the chapter names may be bought by the
// player where the mission's goals ask for it, and a plot for it is found on
// the map near a team's headquarters (claiming more ground as a team does).
// Builds houses: run last.
Faults AbodesCanBeBuilt() {
  Faults out;
  const int32_t first = ChapterFirstMission[gChapter];
  const int32_t end = gChapter + 1 < ChapterCount ? ChapterFirstMission[gChapter + 1] : 54;
  uint32_t all = 0;
  const int32_t level = LevelNo;
  for (int32_t m = first; m < end; m++) {
    bool byPlayer = false;
    const uint32_t kinds = AbodeKindsUsed(m, &byPlayer);
    all |= kinds;
    if (!byPlayer) continue;
    LevelNo = m;
    for (int32_t k = 0; k < 6; k++)
      if ((kinds >> k & 1) && CanBuyHouseType(HK_HOODS + k, HouseKinds[HK_HOODS + k].buymask, 0) != 1)
        out.push_back("mission " + std::to_string(m) + " asks for an abode of kind " + std::to_string(HK_HOODS + k) +
                      " that the player may not buy");
  }
  LevelNo = level;
  const int32_t team = TeamOrder[1];
  for (int32_t k = 0; k < 6; k++) {
    if (!(all >> k & 1)) continue;
    HOUSE* h = CreateTeamHouse(HK_HOODS + k, team);
    if (!h) {
      out.push_back("no plot for an abode of kind " + std::to_string(HK_HOODS + k));
      continue;
    }
    if (HouseKinds[h->kind].undestype != k) out.push_back("abode of kind " + std::to_string(h->kind) + " houses another kind");
    if (!(h->FLAGS & HF_PRODUCES)) out.push_back("abode of kind " + std::to_string(h->kind) + " is not marked as one");
  }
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
    {"tube sites", TwoTubeSites},
    {"abodes", AbodesCanBeBuilt},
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
    gChapter = GetParam();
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

// What a set-up leaves: every house and object record on the lists, the map
// layers, the blocks, the travel points, the teams' headquarters and the seed.
struct SetUpBytes {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> parts;
  void Add(const std::string& what, const void* d, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(d);
    parts.push_back({what, std::vector<uint8_t>(b, b + n)});
  }
};

SetUpBytes SetUpWorld(int32_t mission, uint32_t seed) {
  FreeMapData();
  FreshObjectWorld();
  ReadKVFile();
  LevelNo = mission;
  RndSeed = seed;
  LoadMap(mission, 1);
  SetUpBytes s;
  int32_t n = 0;
  for (HOUSE* h = pHouseList; h; h = h->next) s.Add("house " + std::to_string(n++), h, sizeof *h);
  n = 0;
  for (OPPN* p = OppnList; p; p = p->next) s.Add("object " + std::to_string(n++), p, sizeof *p);
  const size_t cells = size_t(MapWidth) * MapHeight;
  s.Add("ground", Map, cells * sizeof *Map);
  s.Add("cell flags", Cold, cells);
  s.Add("overlay", SpfxMap, cells * sizeof *SpfxMap);
  s.Add("blocks", HBlkList, size_t(HBlkCount) * sizeof *HBlkList);
  s.Add("tube sites", TubeList, size_t(NumTubeSites) * sizeof *TubeList);
  for (int32_t t = 0; t < 5; t++) {
    const int32_t hq[2] = {TeamRecords[t].HQ ? TeamRecords[t].HQ->id : -1, TeamRecords[t].HQBlock};
    s.Add("team " + std::to_string(t), hq, sizeof hq);
  }
  const uint32_t tail[] = {RndSeed, uint32_t(HBlkCount), uint32_t(NumTubeSites)};
  s.Add("seed and counts", tail, sizeof tail);
  return s;
}

// Two set-ups of the chapter's map from one seed build the same world byte
// for byte (every computer of a network game builds it alone); another seed
// lays the borders' random tiles otherwise.
TEST_P(ChapterMap, OneSeedSetsUpOneWorld) {
  const int32_t mission = LevelNo;
  const SetUpBytes a = SetUpWorld(mission, 4711), b = SetUpWorld(mission, 4711), c = SetUpWorld(mission, 4712);
  ASSERT_EQ(a.parts.size(), b.parts.size()) << MapFileName;
  for (size_t i = 0; i < a.parts.size(); i++) {
    ASSERT_EQ(a.parts[i].first, b.parts[i].first) << MapFileName;
    EXPECT_TRUE(a.parts[i].second == b.parts[i].second) << MapFileName << ": " << a.parts[i].first << " differs";
  }
  bool other = a.parts.size() != c.parts.size();
  for (size_t i = 0; i < a.parts.size() && !other; i++) other = a.parts[i].second != c.parts[i].second;
  EXPECT_TRUE(other) << MapFileName << ": the seed reaches the set-up";
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, ChapterMap, ::testing::Range(0, 7));

}  // namespace
