// Hand-made pieces of a world for the game tests that drive one character or
// house at a time: a complete house on its own ring, a small map the game's
// map globals point at, and one subaction case run afresh.
#pragma once
#include <cstdint>
#include <vector>

#include "world/oppn.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"

// A complete house of the team and kind with its corner at cell (x, y), its own ring.
inline HOUSE* MakeHouse(int32_t team, int32_t kind, int32_t x = 10, int32_t y = 10) {
  HOUSE* h = AllocHouse();
  h->team = team;
  h->kind = kind;
  h->STATE = HS_COMPLETE;
  h->FLAGS = HF_COMPLETE;
  h->cornerx = x;
  h->cornery = y;
  h->farx = x + 2;
  h->fary = y + 2;
  h->sizex = h->sizey = 5;
  h->doorx = x;
  h->doory = y + 1;
  h->doorside = 1;
  h->maxhtk = h->HTK = 1000;
  h->ringnext = h->ringprev = h;
  return h;
}

// The house list: the houses between the two sentinels, in list order.
inline void HouseList(const std::vector<HOUSE*>& houses) {
  HOUSE* head = AllocHouse();
  HOUSE* tail = AllocHouse();
  HOUSE* last = head;
  for (HOUSE* h : houses) {
    last->next = h;
    h->prev = last;
    last = h;
  }
  last->next = tail;
  tail->prev = last;
  pHouseList = head;
}

// The house list of the houses as above, the houses also in one block ring.
inline void RingedHouseList(const std::vector<HOUSE*>& houses) {
  HouseList(houses);
  for (size_t i = 0; i < houses.size(); i++) {
    houses[i]->ringnext = houses[(i + 1) % houses.size()];
    houses[i]->ringprev = houses[(i + houses.size() - 1) % houses.size()];
  }
}

// A house list of one house; the house its own ring.
inline HOUSE* OneHouseList() {
  HOUSE* h = AllocHouse();
  RingedHouseList({h});
  return h;
}

// A 32 x 32 map of free cells and empty overlay values, for the test's scope.
struct SmallMap {
  std::vector<uint8_t> cold = std::vector<uint8_t>(32 * 32, COLD_FREE);
  std::vector<uint16_t> spfx = std::vector<uint16_t>(32 * 32, 0);
  SmallMap() {
    Cold = cold.data();
    SpfxMap = spfx.data();
    MapWidth = MapHeight = 32;
  }
  ~SmallMap() {
    Cold = nullptr;
    SpfxMap = nullptr;
    MapWidth = MapHeight = 0;
  }
};

// Runs one subaction case on the character as a fresh subaction; whether it asks to run again.
inline bool RunSat(void (*sat)(OPPN*, bool&), OPPN* p) {
  bool again = false;
  p->newSubaction = 1;
  p->fetchNext = 0;
  sat(p, again);
  return again;
}
