// The whirl: a character spinning across the map, breaking fences, items and
// buildings and throwing people down.
#include "media/map_origin.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "platform/random.h"
#include "platform/sine_table.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/combat.h"
#include "sim/mov.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "world/chain_walks.h"
#include "world/fence_types.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/spfx_types.h"
#include "world/world_state.h"

namespace {

constexpr uint32_t ItemLimit = 0x6000;
// A bit in a house's FLAGS2, set when the whirl breaks a fence at a point that belongs to the
// house.
constexpr uint32_t HF2_FENCE_BROKEN = 0x40;
constexpr int32_t MaxRadius = 32, HitReach = 7;

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
int32_t Sine(int32_t i) { return SineTable ? SineTable[i & 511] : 0; }
// Angles run 512 to a turn, so cosine reads a quarter turn (128 entries) ahead. The index reaches
// 639, so the table must extend past one full turn.
int32_t Cosine(int32_t i) { return SineTable ? SineTable[(i & 511) + 128] : 0; }

// The point one step out along the heading at the radius.
void StepPoint(const OPPN* p, int32_t heading, int32_t* x, int32_t* y) {
  *x = p->xpos + ((Sine(heading) * p->stopRange) >> 18);
  *y = p->ypos + ((Cosine(heading) * p->stopRange) >> 18);
}

bool Walkable(int32_t x, int32_t y) { return ColdAt(x >> 4, y >> 4) & COLD_FREE; }

// The fence type whose post rows hold the row, or -1.
int32_t FenceOfRow(int32_t row) {
  // Each type owns six consecutive rows from postRow: with postRow 10, rows 10 to 15 match. Types
  // whose postRow is zero or less are skipped.
  for (int32_t f = 0; f < FenceTypeCount; f++) {
    const int32_t p = FenceTypes[f].postRow;
    if (p > 0 && row >= p && row < p + 6) return f;
  }
  return -1;
}

void Debris(int32_t x, int32_t y, uint32_t frame) {
  if (OPPN* e = CreateEffect(x, y, DebrisScripts[Random(4)])) {
    e->direction = int32_t(Random(4));
    // A zero frame keeps the picture that the script set.
    if (frame) e->gfx = frame;
  }
}

// What the whirl does to the cell under the point.
void StrikeCell(int32_t x, int32_t y) {
  const int32_t cx = x >> 4, cy = y >> 4;
  if (!OnMap(cx, cy)) return;
  if ((ColdAt(cx, cy) & (COLD_FREE | COLD_HOUSE)) == COLD_HOUSE) {
    HOUSE* h = HouseAtMapPos(x, y);
    if (!h) return;
    // Every strike costs the same, a fortieth of the diner's htkown, whatever kind of house is
    // hit.
    h->HTK -= HouseKinds[HK_DINER1].htkown / 40;
    if (h->HTK < 1) {
      DestroyHouse(h, 0);
    } else {
      for (int32_t i = 0; i < 3; i++) Debris(x, y, 0);
      if (IsNearView(x, y)) PlaySound(SND_BSTEEL, 0);
    }
    return;
  }
  // A reference into the map, so assigning v below changes the cell itself.
  uint16_t& v = SpfxMap[cy * MapWidth + cx];
  const int32_t row = v >= 1 && v < ItemLimit ? SpfxItemRow(v) : 0;
  if (!row || SpfxTypes[row].keep) return;
  const int32_t fence = FenceOfRow(row);
  if (fence >= 0) {
    const int32_t post = FenceTypes[FENCE_BROKEN].postRow;
    // Each row spans five values. The offset from the first post row and the remainder are kept,
    // so the broken piece has the same shape: with posts at 10 and 40, row 12 becomes row 42.
    v = uint16_t((post + row - FenceTypes[fence].postRow) * 5 + v % 5);
    Cold[cy * MapWidth + cx] |= COLD_BROKEN;
    RedrawIfTileOnScreen(cx, cy);
    PlaySound(SND_SPLAT, 0);
    Debris(x, y, uint32_t(SpfxTypes[row].picture));
    if (HOUSE* h = HouseAtMapPos(x, y)) h->FLAGS2 |= HF2_FENCE_BROKEN;
  } else if (SpfxTypes[row].kind <= 1) {
    Debris(x, y, uint32_t(SpfxTypes[row].picture));
    v = 0;
    RedrawIfTileOnScreen(cx, cy);
    PlaySound(SND_BFENCE, 0);
  }
}

// Persons near the whirl, outside houses, are thrown down; true when one was hit.
bool HitVictims(OPPN* p) {
  bool hit = false;
  OPPN* o = FirstObject();
  while (o && ((o->flags & OF_LOCAL) || o->scrny < p->scrny - 8)) o = NextObject(o);
  for (; o; o = NextObject(o)) {
    if (o->flags & OF_LOCAL) continue;
    // Both the skip above and this break rely on the object list being sorted by scrny.
    if (o->scrny >= p->scrny + 8) break;
    if (o == p || o->oppntype > ctBribe || !(o->flags2 & 0x8000) || !o->htk || o->sqf_inhouse) continue;
    if (Abs(o->xpos - p->xpos) > HitReach || Abs(o->ypos - p->ypos) > HitReach) continue;
    CreateEffect(o->xpos, o->ypos, SparksScript);
    for (int32_t i = 0; i < 2; i++)
      if (OPPN* e = CreateEffect(o->xpos, o->ypos, DebrisScripts[Random(2)])) {
        e->zadjust -= 20;
        InitMov(e, FlyUpMov);
        e->direction = int32_t(Random(4));
        e->teamremap = o->teamremap;
      }
    o->sqf_noresponse = 0;
    InterruptTask(o, tkWork, ActListAt(alWhirl));
    KnockOut(o, 0);
    hit = true;
  }
  return hit;
}

}  // namespace

// Between calls, count holds the heading, activity the turn added per call, subcount the calls
// left before a new turn is picked, stopRange the step radius and activitycount the starting
// LoopCounter. Returns true once the time is up.
bool SatWhirl(OPPN* p) {
  if (p->newSubaction) {
    p->newSubaction = 0;
    p->flags &= ~0x4u;
    p->count = int32_t(Random(512));
    p->subcount = 10;
    p->activity = int32_t(Random(16)) - 8;
    p->stopRange = 1;
    p->activitycount = LoopCounter;
    InitSeq(p, WhirlScript);
  }
  if (p->subcount < 1) {
    p->count = (p->count + int32_t(Random(128)) - 64) & 511;
    p->subcount = 10 + int32_t(Random(20));
    p->activity = int32_t(Random(16)) - 8;
  } else {
    p->subcount -= 1;
  }
  // The mask also wraps negative headings: 3 - 8 gives 507.
  p->count = (p->count + p->activity) & 511;
  if (p->stopRange < MaxRadius) p->stopRange += 1;
  int32_t x, y;
  StepPoint(p, p->count, &x, &y);
  // Striking comes before the walk test, so a blocked step still does damage.
  StrikeCell(x, y);
  if (!Walkable(x, y)) {
    const int32_t first = p->count;
    const int32_t turn = Random(2) ? 128 : -128;
    // When blocked, the whirl stays put and turns a quarter to a random side, or to the other side
    // if that is blocked too. From 500, the choices are 116 and 372.
    p->count = (first + turn) & 511;
    StepPoint(p, p->count, &x, &y);
    if (!Walkable(x, y)) p->count = (first - turn) & 511;
    // Makes the next call pick a new turn at once.
    p->subcount = -1;
  } else {
    p->xpos = x;
    p->ypos = y;
  }
  if (HitVictims(p)) {
    if (!p->sqf_gp0) InitSeq(p, WhirlHitScript);
    if (IsNearView(p->xpos, p->ypos)) PlaySound(SND_BFLESH, 0);
    // A hit shrinks the step again, and it regrows by one per call up to MaxRadius.
    p->stopRange = 1;
  }
  const uint32_t word = p->subactionList ? *p->subactionList : ActNumber;
  // The list word holds the duration offset by ActNumber; a smaller word counts as zero.
  const int32_t d = word >= ActNumber ? int32_t(word - ActNumber) : 0;
  if (LoopCounter - p->activitycount > d) {
    p->task = 0;
    // Steps past the duration word, so the next fetch starts at the following entry.
    p->subactionList = p->subactionList.get() + 1;
    p->fetchNext = 1;
    return true;
  }
  return false;
}
