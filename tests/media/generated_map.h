// A chapter map of the generated data set loaded for drawing: its houses
// built and complete, and characters standing about on it.
#pragma once
#include <vector>

#include "game/game_reset.h"
#include "media/sprite_numbers.h"
#include "platform/game_constants.h"
#include "sim/scheduler.h"
#include "support/object_world.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/services_pending.h"

// Empty object and house pools in an arena that already holds the screen's lists.
inline void FreshPools() {
  InitOppnPools();
  BufferID = 0;
  BufferIDLocal = 32768;
  ResetOppnList();
  ResetHouseList();
}

// Loads the chapter's map as a new game does, with the game constants of the
// data set: the new world's houses and starting men stand on it.
inline void LoadGeneratedMap(int32_t mission) {
  FreshPools();
  InitTeamRecords();
  ReadKVFile();
  LoadFromSlot = 0;
  LevelNo = mission;
  LoadMap(mission, 1);
}

// Complete houses of many kinds in a grid over every block's interior.
inline int32_t FillBlocksWithHouses() {
  int32_t n = 0;
  for (int32_t b = 0; b < HBlkCount; b++) {
    const HBlk& k = HBlkList[b];
    for (int32_t y = k.y0 + 5; y < k.y1; y += 6)
      for (int32_t x = k.x0 + 5; x < k.x1; x += 6) {
        if (SpfxAt(x, y) || !OnMap(x, y)) continue;
        HOUSE* h = AllocHouse();
        h->kind = 3 + (n * 7) % 45;
        h->STATE = 3;
        h->team = 1 + n % 4;
        h->cornerx = h->farx = x;
        h->cornery = h->fary = y;
        h->sizex = h->sizey = 4;
        if (spr::HouseIsHQ(h->kind)) h->FLAGS |= 0x20000;
        SpfxMap[y * MapWidth + x] = uint16_t(SPFX_HOUSE + HouseIndex(h));
        n++;
      }
  }
  return n;
}

// The cell with the most house and item values around it (a 25 x 25 square).
inline void DensestCell(int32_t* bx, int32_t* by) {
  int32_t best = -1;
  *bx = MapWidth / 2, *by = MapHeight / 2;
  for (int32_t y = 12; y < MapHeight - 12; y += 4)
    for (int32_t x = 12; x < MapWidth - 12; x += 4) {
      int32_t n = 0;
      for (int32_t j = -12; j <= 12; j++)
        for (int32_t i = -12; i <= 12; i++) n += SpfxAt(x + i, y + j) != 0;
      if (n > best) best = n, *bx = x, *by = y;
    }
}

// n characters of the generated sprite set spread over the cells around (cx, cy).
inline std::vector<OPPN*> AddCharacters(int32_t n, int32_t cx, int32_t cy) {
  std::vector<OPPN*> out;
  for (int32_t i = 0; i < n; i++) {
    OPPN* p = OppnFreeCount > 0 ? AllocOppn() : AllocOppnLocal();
    if (!p) break;
    const int32_t x = (cx - 14 + (i * 7) % 29) * 16 + (i * 5) % 16;
    const int32_t y = (cy - 14 + (i * 11) % 29) * 16 + (i * 3) % 16;
    OPPN* tail = OppnList;
    while (tail->next) tail = tail->next;
    InsertOppn(tail->prev, p, x, y);
    p->gfx = uint32_t(spr::CharFrame(i % (spr::CharTypeCount - 1), spr::CharWalk, i % 4) + (i & 1));
    p->teamremap = 1 + i % 4;
    ResortOppn(p);
    out.push_back(p);
  }
  return out;
}
