#include "net/command_checks.h"

#include "net/commands.h"
#include "net/do_commands.h"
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

bool OwnedByOrigin(const OPPN* o) {
  if (CommandOrigin == 0) return true;
  const HOUSE* home = o->owner.get();
  return o->teamno == CommandOrigin || (home && home->team == CommandOrigin);
}

bool OwnedByOrigin(const HOUSE* h) { return CommandOrigin == 0 || h->team == CommandOrigin; }

constexpr uint16_t NoHouse = 0xffff;

// A byte count n, then n bytes two to a word, low byte first: the closing 0
// must be the last byte and the only 0.
static bool TextIsWhole(const Command& c, uint32_t w) {
  uint32_t n = c[w];
  if (n == 0 || n > MaxTextBytes) return false;
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t word = c[w + 1 + i / 2];
    uint8_t b = uint8_t(i & 1 ? word >> 8 : word & 0xff);
    if ((b == 0) != (i == n - 1)) return false;
  }
  return true;
}

// One check; a character or house it names is kept unless one is kept
// already, also when it fails the check (destroyed, no strength left), so
// the refusal's log entry shows it.
static bool CheckHolds(const OperandCheck& k, const Command& c, CommandRefs& refs) {
  uint32_t w = k.word;
  switch (k.kind) {
    case CheckKind::None: return true;
    case CheckKind::HouseOrNone:
      if (c[w] == NoHouse) return true;
      [[fallthrough]];
    case CheckKind::House: {
      HOUSE* h = CheckedHouse(c[w], c[w + 1]);
      HOUSE* named = h || c[w] >= CommandHouseSlots ? h : WorldHouseWithId(c[w], c[w + 1]);
      if (named && !refs.h) refs.h = named;
      if (h && k.own && !OwnedByOrigin(h)) return !(refs.foreign = true);
      return h != nullptr;
    }
    case CheckKind::Person:
    case CheckKind::StrongPerson: {
      OPPN* o = CheckedOppn(c[w], c[w + 1], k.kind == CheckKind::StrongPerson);
      OPPN* named = o || c[w] >= MainOppnSlots ? o : WorldOppnWithId(c[w], c[w + 1]);
      if (named && !refs.o) refs.o = named;
      if (o && k.own && !OwnedByOrigin(o)) return !(refs.foreign = true);
      return o != nullptr;
    }
    case CheckKind::Team: return TeamInRange(c[w]);
    case CheckKind::Below: return c[w] < k.limit;
    case CheckKind::Cell: return CellInMap(c[w], c[w + 1]);
    case CheckKind::MapPos: return MapPosInMap(c[w], c[w + 1]);
    case CheckKind::Block: return BlockInRange(c[w]);
    case CheckKind::PlotCorner: {
      uint32_t x = c[w], y = c[w + 1];
      return CellInMap(x, y) && c[w + 4] <= x && c[w + 5] <= y;
    }
    case CheckKind::Text: return TextIsWhole(c, w);
  }
  return false;
}

// The refusal's text for another team's character or house.
static const char* ForeignText(CheckKind kind) {
  return kind == CheckKind::House ? "Another team's house" : "Another team's person";
}

const char* CheckOperands(const CommandDef& def, const Command& c, CommandRefs& refs) {
  for (const OperandCheck& k : def.checks) {
    if (k.kind == CheckKind::None) break;
    if (!CheckHolds(k, c, refs)) {
      refs.failed = k.kind;
      return refs.foreign ? ForeignText(k.kind) : k.why;
    }
  }
  return nullptr;
}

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
