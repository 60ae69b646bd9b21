// A generated chapter map as a game start loads it, with its houses, and
// Workers that StartTask sends walking to street cells.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/game_fixture.h"
#include "media/colour_tables.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/intelligence.h"
#include "sim/tasks.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/world_setup.h"

// The Worker values of the data set's game constants: strength and speeds.
inline void SetWalkerType() {
  CharType& t = CharTypes[ctWorker];
  t.maxHtk = 100;
  t.lives = 1;
  t.lowHtk = 30;
  t.moveSpeed = 4;
  t.slowMoveSpeed = 2;
  t.slowSpeed = 1;
}

constexpr int32_t HouseStrength = 10000;  // a house's strength in these worlds

// Loads the mission's chapter map for a single-computer game and makes the
// map's own houses. Returns the street cells (free open ground) by index.
inline std::vector<int32_t> LoadWalkerMap(int32_t mission) {
  FreeMapData();
  FreshGame(1);
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  if (!ColourTables) ColourTables = static_cast<uint16_t*>(MemAlloc(ColourTablesSize, "walker colour tables"));
  PixelFormat = 2;
  LoadFromSlot = 0;
  LevelNo = mission;
  LoadMap(mission, 1);
  if (!pHouseList) {
    ResetHouseList();
    fSettingUp = 1;
    for (int32_t i = 0; i < PreloadedHouseCount; i++)
      CreateHouse(&PreloadedHouseList[i], -1, PreloadedHouseList[i].teamslot);
    fSettingUp = 0;
  }
  // The data set's game constants are not loaded here: the houses get a
  // strength of their own, or the first day's decay check would pull them down.
  for (HOUSE* h = pHouseList->next; h && h->next; h = h->next)
    if (h->maxhtk <= 0) h->maxhtk = h->HTK = HouseStrength;
  std::vector<int32_t> streets;
  for (int32_t i = 0; i < MapWidth * MapHeight; i++)
    if ((Cold[i] & (COLD_OPEN | COLD_FREE | COLD_CLAIMED)) == (COLD_OPEN | COLD_FREE)) streets.push_back(i);
  return streets;
}

// The data set's game constants, then the mission's chapter map in play for
// team 1: the clock at 0 and the game running. The street cells by index.
inline std::vector<int32_t> PlayWalkerMap(int32_t mission) {
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();
  std::vector<int32_t> streets = LoadWalkerMap(mission);
  MyTeam = 1;
  InternalClock = 0;
  fGameActive = 1;
  fGamePaused = fGameHalted = 0;
  return streets;
}

// Picks street cells with a generator of the test's own.
struct StreetPicker {
  const std::vector<int32_t>& streets;
  uint32_t seed;
  int32_t Next() {
    seed = seed * 1103515245u + 12345u;
    return streets[(seed >> 8) % streets.size()];
  }
};

// Sends the walker to the centre of a street cell.
inline void SendWalker(OPPN* p, int32_t cell) {
  StartTask(p, tkWork, ActListAt(alWalk));
  p->DestnX = (cell % MapWidth) * 16 + 8;
  p->DestnY = (cell / MapWidth) * 16 + 8;
}

// n Workers of teams 1 to 4 on street cells, each sent to another.
inline std::vector<OPPN*> AddWalkers(int32_t n, StreetPicker& pick) {
  std::vector<OPPN*> out;
  for (int32_t i = 0; i < n; i++) {
    const int32_t from = pick.Next();
    OPPN* p = CreateChar(1 + i % 4, ctWorker, (from % MapWidth) * 16 + 8, (from / MapWidth) * 16 + 8);
    SendWalker(p, pick.Next());
    out.push_back(p);
  }
  return out;
}

// Whether the walker has ended its walk and stands idle.
inline bool Arrived(const OPPN* p) { return p->subaction == satNone && !p->subactionList; }
