#include "net/command_checks.h"

#include "world/hblk_list.h"
#include "world/map_file.h"
#include "world/pools.h"

OPPN* CheckedOppn(uint16_t index, uint16_t id, bool needStrength) {
  if (index >= MainOppnSlots) return nullptr;
  OPPN* o = WorldOppnWithId(index, id);
  if (o && needStrength && WorldOppnStrength(o) == 0) return nullptr;
  return o;
}

HOUSE* CheckedHouse(uint16_t index, uint16_t id) {
  if (index >= CommandHouseSlots) return nullptr;
  HOUSE* h = WorldHouseWithId(index, id);
  if (h && WorldHouseState(h) >= 6) return nullptr;
  return h;
}

bool BlockInRange(uint32_t block) { return block < uint32_t(WorldBlockCount()); }

bool CellInMap(uint32_t x, uint32_t y) {
  return x < uint32_t(WorldMapWidth()) && y < uint32_t(WorldMapHeight());
}

bool MapPosInMap(uint32_t x, uint32_t y) { return CellInMap(x / 16, y / 16); }

// The one place that reads the pools.
OPPN* WorldOppnWithId(int32_t index, uint16_t id) { return OppnWithId(uint32_t(index), id); }
int32_t WorldOppnStrength(const OPPN* o) { return o->htk; }
HOUSE* WorldHouseWithId(int32_t index, uint16_t id) { return HouseWithId(uint32_t(index), id); }
int32_t WorldHouseState(const HOUSE* h) { return h->STATE; }
// With no map loaded there is no house block and no cell, so every command
// naming one is refused alike on every computer.
int32_t WorldBlockCount() { return HBlkCount; }
int32_t WorldMapWidth() { return Map ? MapWidth : 0; }
int32_t WorldMapHeight() { return Map ? MapHeight : 0; }
