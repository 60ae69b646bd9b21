// House blocks: finding them on the map, neighbours, ownership, borders.
#include "world/hblk_list.h"

#include <cstring>
#include <span>

#include "game/level_defs.h"
#include "game/placed_objects.h"
#include "game/team_money.h"
#include "media/map_origin.h"
#include "media/sound.h"
#include "platform/errors.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "world/chain_walks.h"
#include "world/arena.h"
#include "world/fence_types.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/spfx_codes.h"
#include "ui/language_text.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_state.h"

HBlk* HBlkList;
int32_t HBlkCount;
PoliceRecord* PoliceList;
TubeSite TubeList[MaxTubeSites];
int32_t NumTubeSites;

namespace {

int32_t LeaveDebris(int32_t x, int32_t y, uint16_t value);

// Steps for directions 0 to 3: +x, +y, -x, -y. Direction4 and HBlk::Neighbour use the same
// numbering, and adding 1 or 3 modulo 4 gives the two sideways directions.
const int32_t kDx[4] = {1, 0, -1, 0};
const int32_t kDy[4] = {0, 1, 0, -1};

inline uint8_t Raw(int32_t x, int32_t y) { return Cold[y * MapWidth + x]; }
inline bool InFrame(const HBlk& b, int32_t x, int32_t y) {
  return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
}

// The block whose frame holds (x, y) among the first n found, or -1.
int32_t FoundBlockAt(int32_t n, int32_t x, int32_t y) {
  for (int32_t i = 0; i < n; i++)
    if (InFrame(HBlkList[i], x, y)) return i;
  return -1;
}

// For each side, starts four cells outside its middle and moves outward for up to 32 sweeps,
// stopping at the first block met. It tests bit 0x04 of the raw map codes, so it has to run before
// RecodeCold replaces them.
void FindNeighbours() {
  for (int32_t i = 0; i < HBlkCount; i++) {
    HBlk& b = HBlkList[i];
    for (int32_t d = 0; d < 4; d++) {
      int32_t sx, sy, span;
      switch (d) {
        case 0: sx = b.x1 + 4; sy = (b.y0 + b.y1) / 2; span = b.y1 - b.y0; break;
        case 1: sx = (b.x0 + b.x1) / 2; sy = b.y1 + 4; span = b.x1 - b.x0; break;
        case 2: sx = b.x0 - 4; sy = (b.y0 + b.y1) / 2; span = b.y1 - b.y0; break;
        default: sx = (b.x0 + b.x1) / 2; sy = b.y0 - 4; span = b.x1 - b.x0; break;
      }
      int32_t found = -1;
      for (int32_t k = 0; k < 32 && found < 0; k++) {
        for (int32_t j = 0; j < span; j++) {
          // Odd and even steps fan out to opposite sides of the middle. For a block from 10 to 20
          // on both axes, direction 0 starts at (24, 15) with span 10, so j / 2 runs from 0 to 4
          // and the sweep covers y 11 to 19.
          int32_t side = (j & 1) ? (d + 3) & 3 : (d + 1) & 3;
          int32_t x = sx + k * kDx[d] + (j / 2) * kDx[side];
          int32_t y = sy + k * kDy[d] + (j / 2) * kDy[side];
          if (!OnMap(x, y) || !(Raw(x, y) & 0x04)) continue;
          int32_t n = FindHBlk(x, y);
          if (n < 0) break;  // ground of no block ends this sweep
          found = n;
          break;
        }
      }
      b.Neighbour[d] = found;
    }
  }
}

// Turns the raw codes into the COLD_ flags in place, so a second run would misread its own output.
// Bit 0x08 is kept unless the low three bits are 0: raw 0x0D becomes 0x19, while raw 0x08 becomes
// 0.
void RecodeCold() {
  int32_t cells = MapWidth * MapHeight;
  for (int32_t i = 0; i < cells; i++) {
    uint8_t code = Cold[i];
    switch (code & 7) {
      case 0: Cold[i] = 0; break;
      case 1: case 4: case 5: Cold[i] = uint8_t(0x11 | (code & 0x08)); break;
      default: Cold[i] = uint8_t(0x12 | (code & 0x08)); break;
    }
  }
  // Ground within a block's frame is not open, so DrawHBlkBorder does not take a neighbouring
  // block for verge.
  for (int32_t n = 0; n < HBlkCount; n++) {
    const HBlk& b = HBlkList[n];
    for (int32_t y = b.y0; y <= b.y1; y++)
      for (int32_t x = b.x0; x <= b.x1; x++) Cold[y * MapWidth + x] &= uint8_t(~COLD_OPEN);
  }
  // The outermost cells are not used as centres, which keeps the 3 by 3 neighbourhood on the map.
  // Free cells touching a cell that is not free, diagonally too, get the edge flag.
  for (int32_t y = 1; y <= MapHeight - 2; y++)
    for (int32_t x = 1; x <= MapWidth - 2; x++) {
      if (Cold[y * MapWidth + x] & COLD_FREE) continue;
      for (int32_t j = y - 1; j <= y + 1; j++)
        for (int32_t i = x - 1; i <= x + 1; i++)
          if ((i != x || j != y) && (Cold[j * MapWidth + i] & COLD_FREE)) Cold[j * MapWidth + i] |= COLD_EDGE;
    }
}

}  // namespace

namespace {

// The lists live in the arena, which has no free: they are reserved once per
// arena and zeroed again at every map load.
HBlk* HBlkStore;
PoliceRecord* PoliceStore;
// The arena generation the two stores were reserved in. When it differs from the current one the
// old pointers are stale, and FindHouseBlocks reserves again.
uint32_t StoreGeneration;

}  // namespace

int32_t FindBlockFrames(const uint8_t* raw, int32_t W, int32_t H, HBlkFrame* out) {
  auto at = [&](int32_t x, int32_t y) { return raw[y * W + x]; };
  int32_t n = 0;
  for (int32_t y = 0; y <= H - 2; y++) {
    for (int32_t x = 0; x <= W - 2; x++) {
      // A top left corner is a marked cell whose right and lower neighbours are marked as well.
      if (!(at(x, y) & 2) || !(at(x + 1, y) & 2) || !(at(x, y + 1) & 2)) continue;
      int32_t inside = -1;
      for (int32_t i = 0; i < n && inside < 0; i++)
        if (x >= out[i].x0 && x <= out[i].x1 && y >= out[i].y0 && y <= out[i].y1) inside = i;
      if (inside >= 0) {
        // Jumps to the right side of the block already found; the loop's own increment then steps
        // past it.
        x = out[inside].x1;
        continue;
      }
      // Follows the top edge until a marked cell appears beneath it, which is where the right side
      // comes down. The left edge is followed in the same way to find the bottom.
      int32_t x1 = x + 1;
      while (x1 < W - 1 && (at(x1, y) & 2) && !(at(x1, y + 1) & 2)) x1++;
      int32_t y1 = y + 1;
      while (y1 < H - 1 && (at(x, y1) & 2) && !(at(x + 1, y1) & 2)) y1++;
      // A side must span at least seven cells with its corners, which leaves five inside.
      if (x1 - x < 6 || y1 - y < 6) continue;
      bool closed = true;
      // The top and left edges were proved by walking them, so only the bottom and right ones
      // remain to be checked.
      for (int32_t i = x; i <= x1 && closed; i++) closed = at(i, y1) & 2;
      for (int32_t j = y; j <= y1 && closed; j++) closed = at(x1, j) & 2;
      if (!closed) continue;
      // Reached only when one more frame turns up than out can hold; exactly MaxHBlks blocks are
      // still accepted.
      if (n == MaxHBlks) return -1;
      out[n++] = {x, y, x1, y1};
      x = x1;
    }
  }
  return n;
}

// Only forgets the records, whose memory stays with the arena. With the list null and the count 0,
// FindHBlk answers -1 and the functions taking a block index turn every index down.
void FreeHouseBlocks() {
  HBlkList = nullptr;
  PoliceList = nullptr;
  HBlkCount = 0;
  NumTubeSites = 0;
}

void FindHouseBlocks() {
  if (!HBlkStore || StoreGeneration != ArenaGeneration) {
    HBlkStore = ArenaNew<HBlk>(MaxHBlks, "estate buffers");
    PoliceStore = ArenaNew<PoliceRecord>(PoliceListSize, "Police buffers");
    StoreGeneration = ArenaGeneration;
  }
  std::memset(static_cast<void*>(HBlkStore), 0, sizeof(HBlk) * MaxHBlks);
  std::memset(static_cast<void*>(PoliceStore), 0, sizeof(PoliceRecord) * PoliceListSize);
  HBlkList = HBlkStore;
  HBlkCount = 0;
  PoliceList = PoliceStore;
  // Zeroing would leave 0 here, which is a valid team number, so no team has to be written as -1.
  for (int32_t i = 0; i < PoliceListSize; i++) PoliceList[i].PayingTeam = -1;

  HBlkFrame frames[MaxHBlks];
  const int32_t found = FindBlockFrames(Cold, MapWidth, MapHeight, frames);
  // With too many blocks the first MaxHBlks are still filled in, and the fatal error follows after
  // the loop.
  for (const HBlkFrame& f : std::span(frames, size_t(found < 0 ? MaxHBlks : found))) {
    HBlk& b = HBlkList[HBlkCount];
    std::memset(&b, 0, sizeof b);
    b.Number = HBlkCount + 1;
    b.x0 = f.x0;
    b.y0 = f.y0;
    b.x1 = f.x1;
    b.y1 = f.y1;
    b.State = 0;
    b.BorderVariant = int32_t(Random(2));
    // Counts the cells inside the frame: a frame from 10 to 20 on both axes gives 9 * 9 = 81.
    // Price and the teams' estate totals follow from it.
    b.Area = (f.x1 - f.x0 - 1) * (f.y1 - f.y0 - 1);
    b.NameText = ChapterFirstBlockText() + HBlkCount;
    b.Owner = -1;
    b.Price = b.Area * EstateCostPerTile;
    HBlkCount++;
  }
  if (found < 0) FatalError("Too Many HouseBlocks in MAP", 0);
  // All blocks must be listed before neighbours are looked up, and the raw codes must still be in
  // Cold.
  FindNeighbours();
  RecodeCold();
}

int32_t FindHBlk(int32_t x, int32_t y) {
  if (!HBlkList) return -1;
  return FoundBlockAt(HBlkCount, x, y);
}

// The longer axis decides, and a tie goes to y: from (0, 0) to (3, 3) is direction 1 at distance
// 6. Two equal points give direction 3 and distance 0.
int32_t Direction4(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* distance) {
  int32_t dx = x1 - x0, dy = y1 - y0;
  int32_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  if (distance) *distance = ax + ay;
  if (ax > ay) return dx > 0 ? 0 : 2;
  return dy > 0 ? 1 : 3;
}

// Takes the area from the old owner before giving it to the new one, so passing the same team
// again leaves its totals unchanged. A negative team leaves the block unowned; any other must be
// below TeamCount.
void SetHBlkOwner(int32_t block, int32_t team) {
  if (block < 0 || block >= HBlkCount) return;
  HBlk& b = HBlkList[block];
  if (b.Owner >= 0) {
    TeamData* t = &TeamRecords[b.Owner];
    t->EstateArea -= b.Area;
    t->EstateCount -= 1;
  }
  if (team >= 0) {
    TeamData* t = &TeamRecords[team];
    t->EstateArea += b.Area;
    t->EstateCount += 1;
  }
  b.Owner = team;
}

void DisableHBlk(int32_t block) {
  if (block < 0 || block >= HBlkCount) return;
  const HBlk& b = HBlkList[block];
  for (int32_t y = b.y0 + 1; y <= b.y1 - 1; y++)
    for (int32_t x = b.x0 + 1; x <= b.x1 - 1; x++) Cold[y * MapWidth + x] = 0;
}

void BuyHBlk(int32_t team, int32_t block) {
  if (block < 0 || block >= HBlkCount || team < 0 || team >= TeamCount) return;
  HBlk& b = HBlkList[block];
  // ClaimHBlk turns down an owned block too, but the test has to come before the charge, or a team
  // could pay and get nothing.
  if (b.Owner >= 0) return;
  ChargeMoney(b.Price, team, SpendBlocks);
  ClaimHBlk(block, team, 1);
  TeamData* t = &TeamRecords[team];
  if (t->FreeBlockPurchases > 0) t->FreeBlockPurchases--;
  // State 1 marks a block whose border is still to be laid; DrawHBlkBorder moves it to 2.
  if (b.State == 0) {
    b.State = 1;
    b.VergePos = 0;
  }
  if (team == MyTeam) ShowStatusText(TXT_STATUS_BLOCK_BOUGHT);
}

void ClaimHBlk(int32_t block, int32_t team, int32_t animate) {
  if (block < 0 || block >= HBlkCount || team < 0 || team >= TeamCount) return;
  HBlk& b = HBlkList[block];
  if (b.Owner >= 0) return;
  SetHBlkOwner(block, team);
  for (int32_t y = b.y0 + 1; y <= b.y1 - 1; y++)
    for (int32_t x = b.x0 + 1; x <= b.x1 - 1; x++) {
      Cold[y * MapWidth + x] = COLD_CLAIMED;
      Map[y * MapWidth + x] = BrushTileAt(15, x, y);
    }
  if (animate) {
    // Objects and their destinations are moved off the ground before the fence is put round it.
    EvictFromRect(b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1);
    RedrawIfRectOnScreen(b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1);
  }
  int32_t debris = 0;
  for (int32_t y = b.y0 + 1; y <= b.y1 - 1; y++)
    for (int32_t x = b.x0 + 1; x <= b.x1 - 1; x++) {
      uint16_t v = SpfxMap[y * MapWidth + x];
      // The cell is emptied first; LeaveDebris works from the saved value v, not from the map.
      SpfxMap[y * MapWidth + x] = 0;
      if (animate && v != 0 && v < SPFX_HOUSE) debris += LeaveDebris(x, y, v);
    }
  if (debris) PlaySound(SND_GLASS1, 0x8000);
  // The frame ring: free ground again, items without the keep flag go.
  for (int32_t y = b.y0; y <= b.y1; y++)
    for (int32_t x = b.x0; x <= b.x1; x++) {
      if (x > b.x0 && x < b.x1 && y > b.y0 && y < b.y1) continue;
      Cold[y * MapWidth + x] |= COLD_FREE;
      uint16_t v = SpfxMap[y * MapWidth + x];
      if (int32_t row = SpfxItemRow(v); row && !SpfxTypes[row].keep) RemoveSpfx(x, y);
    }
  // The team's fence on the interior's outermost ring.
  const FenceType& f = FenceTypes[FENCE_ELECTRIC];
  auto item = [&](int32_t row) { return uint16_t(row * 5 + team); };
  SetSpfxTile(item(f.endRow), b.x1 - 1, b.y1 - 1, animate);
  SetSpfxTile(item(f.postRow), b.x0 + 1, b.y1 - 1, animate);
  SetSpfxTile(item(f.endRow), b.x1 - 1, b.y0 + 1, animate);
  SetSpfxTile(item(f.postRow), b.x0 + 1, b.y0 + 1, animate);
  for (int32_t x = b.x0 + 2; x <= b.x1 - 2; x++) {
    SetSpfxTile(item(f.postRow + 1 + int32_t(Random(2))), x, b.y0 + 1, animate);
    SetSpfxTile(item(f.postRow + 1 + int32_t(Random(2))), x, b.y1 - 1, animate);
  }
  for (int32_t y = b.y0 + 2; y <= b.y1 - 2; y++) {
    SetSpfxTile(item(f.postRow + 3 + int32_t(Random(2))), b.x0 + 1, y, animate);
    SetSpfxTile(item(f.postRow + 3 + int32_t(Random(2))), b.x1 - 1, y, animate);
  }
}

int32_t AddTubeSite(int32_t x, int32_t y, int32_t state, int32_t team) {
  if (NumTubeSites >= MaxTubeSites) return 0;
  TubeList[NumTubeSites++] = {x, y, state, team};
  return 1;
}

void SetBorderTile(int32_t x, int32_t y, uint16_t tile) {
  if (!OnMap(x, y)) return;
  uint16_t& v = SpfxMap[y * MapWidth + x];
  if (v >= SPFX_PICTURE && v < 0xC000 && Difficulty == 0) {
    // At difficulty 0 the picture's own tile is laid instead of the border tile passed in. The low
    // 13 bits are checked as the tile index, but the value is laid with its higher bits.
    uint16_t picture = uint16_t(v - SPFX_PICTURE);
    if ((picture & 0x1FFF) < MapTileCount) tile = picture;  // a picture that is no tile is not laid
  } else if (SpfxItemRow(v) && SpfxTypes[SpfxItemRow(v)].code == SPFX_TUBE_OPEN) {
    // Adding a multiple of 5 changes the item's row and keeps its team, which is value % 5. This
    // relies on the rows of the two codes being as far apart as the codes themselves.
    v = uint16_t(v + 5 * (SPFX_TUBE_DONE - SPFX_TUBE_OPEN));  // the open site becomes the finished one
    for (int32_t i = 0; i < NumTubeSites; i++)
      if (TubeList[i].cellx == x && TubeList[i].celly == y) TubeList[i].state = 1;
  }
  Map[y * MapWidth + x] = tile;
  Cold[y * MapWidth + x] |= COLD_LAID;
}

void DrawHBlkBorder(int32_t block) {
  if (block < 0 || block >= HBlkCount) return;
  HBlk& b = HBlkList[block];
  // The border is laid once. A second pass would add another tube site for the same corner.
  if (b.State == 2) return;
  int32_t row = b.BorderVariant * BrushWidth(7);  // tile i of the row: index row + i of brush 7
  auto tile = [&](int32_t i) { return BrushTile(7, row + i); };
  // Within a variant, tiles 0 to 3 are the corners, then come four each for the right, bottom,
  // left and top sides, one of which is drawn at random for each cell.
  SetBorderTile(b.x1, b.y0, tile(0));
  SetBorderTile(b.x1, b.y1, tile(1));
  SetBorderTile(b.x0, b.y1, tile(2));
  SetBorderTile(b.x0, b.y0, tile(3));
  for (int32_t x = b.x0 + 1; x <= b.x1 - 1; x++) {
    SetBorderTile(x, b.y0, tile(16 + int32_t(Random(4))));
    SetBorderTile(x, b.y1, tile(8 + int32_t(Random(4))));
  }
  for (int32_t y = b.y0 + 1; y <= b.y1 - 1; y++) {
    SetBorderTile(b.x0, y, tile(12 + int32_t(Random(4))));
    SetBorderTile(b.x1, y, tile(4 + int32_t(Random(4))));
  }
  // How far the verge reaches out on each side (0..3 cells).
  int32_t mx = (b.x0 + b.x1) / 2, my = (b.y0 + b.y1) / 2;
  int32_t left = b.x0, right = b.x1, top = b.y0, bottom = b.y1;
  // Each side is probed only from its middle, and the furthest open cell wins. With x0 10, and 9
  // and 8 open but 7 not, left becomes 8.
  for (int32_t k = 1; k <= 3; k++) {
    if (ColdAt(b.x0 - k, my) & COLD_OPEN) left = b.x0 - k;
    if (ColdAt(b.x1 + k, my) & COLD_OPEN) right = b.x1 + k;
    if (ColdAt(mx, b.y0 - k) & COLD_OPEN) top = b.y0 - k;
    if (ColdAt(mx, b.y1 + k) & COLD_OPEN) bottom = b.y1 + k;
  }
  auto verge = [&](int32_t x, int32_t y) {
    if (OnMap(x, y) && (Cold[y * MapWidth + x] & 0x09) == COLD_OPEN) SetBorderTile(x, y, BrushTileAt(9, x, y));
  };
  // The side strips run the full height and so take in the corners; the strips above and below
  // keep to the block's width, so no cell is visited twice.
  for (int32_t y = top; y <= bottom; y++) {
    for (int32_t x = left; x <= b.x0 - 1; x++) verge(x, y);
    for (int32_t x = b.x1 + 1; x <= right; x++) verge(x, y);
  }
  for (int32_t x = b.x0; x <= b.x1; x++) {
    for (int32_t y = top; y <= b.y0 - 1; y++) verge(x, y);
    for (int32_t y = b.y1 + 1; y <= bottom; y++) verge(x, y);
  }
  b.State = 2;
  b.EdgePos = -1;
  b.VergePos = -1;
  // The finished tube item is put on the map only if the site list had room, so item and list
  // entry stay together.
  if (AddTubeSite(b.x1, b.y1, 1, 0)) SpfxMap[b.y1 * MapWidth + b.x1] = uint16_t(FindSpfxType(SPFX_TUBE_DONE) * 5);
}

// The point must lie inside, since a negative distance would win the comparison. With a rectangle
// of 160 to 255 on both axes and the point (250, 200), the right side is nearest at 5; 250 + 21 =
// 271 rounds down to 256, the first unit outside. Ties are settled in the order bottom, right,
// top, left.
void PushOutOfRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* x, int32_t* y) {
  int32_t dist[4] = {right - *x, bottom - *y, *x - left, *y - top};
  static const int32_t order[4] = {1, 0, 3, 2};
  int32_t best = order[0];
  for (int32_t i = 1; i < 4; i++)
    if (dist[order[i]] < dist[best]) best = order[i];
  int32_t step = dist[best] + 16;
  switch (best) {
    case 0: *x = (*x + step) & ~15; break;
    case 1: *y = (*y + step) & ~15; break;
    case 2: *x = (*x - step) & ~15; break;
    default: *y = (*y - step) & ~15; break;
  }
}

// ---------------------------------------------------------------------------
// Objects on the blocks

namespace {

// Debris of an item cleared from a claimed block; 1 when any was made.
int32_t LeaveDebris(int32_t x, int32_t y, uint16_t value) {
  int32_t row = SpfxItemRow(value);
  if (!row) return 0;
  const SpfxType& t = SpfxTypes[row];
  OPPN* p = AllocOppnSpare();
  if (!p || !OppnList) return 0;
  InsertOppn(OppnList, p, x * 16 + 7, y * 16 + 7);
  InitSeq(p, DebrisScript);
  p->frameno = t.buildframe | 0x8000000;
  p->teamremap = value % 5;
  p->main_prg = PrgId::Animate_prg;
  p->zadjust = 8;
  if (PrgTable[uint32_t(p->main_prg) - 1].prg(p) == 0) ResortOppn(p);
  RedrawIfRectOnScreen(x, y, x, y);
  // Items wider than one cell get an extra effect for each further cell, stepped diagonally so
  // they spread sideways on the screen. The second loop does the same the other way for the other
  // footprint side.
  for (int32_t k = 1; k < t.footw; k++)
    if (OPPN* e = CreateEffect(x * 16 + 15 + 8 * k, y * 16 + 15 - 8 * k, DebrisScript)) e->zadjust = 4 - 8 * k;
  for (int32_t k = 1; k < t.footh; k++)
    if (OPPN* e = CreateEffect(x * 16 + 15 - 8 * k, y * 16 + 15 + 8 * k, DebrisScript)) {
      e->zadjust = 4 - 8 * k;
      e->direction = 1;
    }
  return 1;
}

bool InRect(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
  return x >= l && x <= r && y >= t && y <= b;
}

}  // namespace

void EvictFromRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // Cells become an inclusive range of units: cells 2 to 3 give 32 to 63.
  int32_t l = x0 * 16, t = y0 * 16, r = x1 * 16 + 15, b = y1 * 16 + 15;
  for (OPPN* p = FirstObject(); p; p = NextObject(p)) {
    if (InRect(p->xpos, p->ypos, l, t, r, b)) {
      PushOutOfRect(l, t, r, b, &p->xpos, &p->ypos);
      p->blkxpos = p->xpos >> 4;
      p->blkypos = p->ypos >> 4;
    }
    if (InRect(p->saDestX, p->saDestY, l, t, r, b)) {
      PushOutOfRect(l, t, r, b, &p->saDestX, &p->saDestY);
      p->sqf_destmoved = 1;
    }
    if (InRect(p->DestnX, p->DestnY, l, t, r, b)) {
      PushOutOfRect(l, t, r, b, &p->DestnX, &p->DestnY);
      p->sqf_destmoved = 1;
    }
    // The saved destination is looked at only while the object is interrupted. Moved destinations
    // set sqf_destmoved; a moved position alone does not.
    if (p->sqf_interrupted && InRect(p->savDestnX, p->savDestnY, l, t, r, b)) {
      PushOutOfRect(l, t, r, b, &p->savDestnX, &p->savDestnY);
      p->sqf_destmoved = 1;
    }
  }
}

void TransferHouseGadgets(HOUSE* h, int32_t team) {
  if (!h) return;
  int32_t old = h->team;
  if (team < 0 || team >= TeamCount || old < 0 || old >= TeamCount) return;
  // Items on the plot's border take the new team's colour.
  uint16_t delta = uint16_t(team - old);
  int32_t x1 = h->farx, y1 = h->fary, x0 = x1 - h->sizex, y0 = y1 - h->sizey;
  // An item whose build animation runs holds its value lowered by 0x4000.
  auto recolour = [&](int32_t x, int32_t y) {
    if (!OnMap(x, y)) return;
    uint16_t& v = SpfxMap[y * MapWidth + x];
    const uint16_t item = v > 0xC000 ? uint16_t(v + SPFX_BUILDING) : v;
    if (SpfxItemRow(item) && item % 5 == old) v = uint16_t(v + delta);
  };
  for (int32_t x = x0; x <= x1; x++) {
    recolour(x, y0);
    if (y1 != y0) recolour(x, y1);
  }
  for (int32_t y = y0 + 1; y <= y1 - 1; y++) {
    recolour(x0, y);
    if (x1 != x0) recolour(x1, y);
  }
  bool complete = h->FLAGS2 & HF2_COMPLETE;
  HBlk* b = h->hblk >= 0 && h->hblk < HBlkCount ? &HBlkList[h->hblk] : nullptr;
  TeamData* from = &TeamRecords[old];
  // The house leaves every count of the old team while h->team still names that team, and enters
  // the new team's counts after the change. Moving the assignment would upset the pairing.
  from->KindHeld[h->kind]--;
  if (complete) from->KindComplete[h->kind]--;
  MoveHouseCounts(h, old, -1);
  if (b) {
    b->TeamHouses[old]--;
    if (complete) b->TeamComplete[old]--;
  }
  bool prot = h->FLAGS2 & HF2_PROTECTED;
  if (prot) TakeOffProtectedList(h, old);
  h->stamp = old;
  h->team = team;
  TeamData* to = &TeamRecords[team];
  to->KindHeld[h->kind]++;
  to->KindCompletedEver[h->kind]++;
  if (complete) to->KindComplete[h->kind]++;
  MoveHouseCounts(h, -1, team);
  if (b) {
    b->TeamHouses[team]++;
    if (complete) b->TeamComplete[team]++;
  }
  if (prot) PutOnProtectedList(h, team);
  std::memset(h->ActsOrdered, 0, sizeof h->ActsOrdered);
  std::memset(h->AbodeMarks, 0, sizeof h->AbodeMarks);
  if (team == TEAM_COUNCIL)
    h->FLAGS2 |= HF2_COUNCIL;
  else
    h->FLAGS2 &= ~HF2_COUNCIL;
  UpdateKindCounters(h);
  h->MenAtWork = 0;
  h->strangers = 0;
  // Who counts as a stranger depends on the owner, so the people inside are counted afresh against
  // the new team.
  for (OPPN* p = FirstObject(); p; p = NextObject(p))
    if (p->currSite == h && p->teamno != team && !(p->flags & 0x100000)) h->strangers++;
  if (h->FLAGS & HF_PRODUCES) h->buildwork = 0;
  RedrawIfHouseOnScreen(h);
}
