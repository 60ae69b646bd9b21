/*
 * Moves the houses and the people tied to them forward in a set of passes: damage and effects,
 * outings, zombies, undesirables, complaints and beaten computer teams. Timing comes from
 * GameTime, by modulo or by difference from a stored start, and from house countdowns that a pass
 * lowers by one per call. The passes share the FLAGS bits, the ring of neighbouring houses and
 * tenantOppn, which, while set, keeps a house from sending out another tenant, delivery man or
 * undesirable. Within Chk_HseState the order matters, since spouts mark neighbours that a later
 * sweep reads.
 */
#include "world/house_kind_ids.h"
#include "sim/product_ids.h"
#include "game/house_events.h"
#include "world/team_ids.h"

#include <algorithm>
#include <vector>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/housekeeping.h"
#include "game/placed_objects.h"
#include "game/team_money.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/end_game_reasons.h"
#include "platform/errors.h"
#include "platform/game_constants.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/house_work.h"
#include "sim/product_types.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/tasks.h"
#include "sim/undes_acts.h"
#include "ui/game_messages.h"
#include "game/screen_counts.h"
#include "ui/text_ids.h"
#include "ui/ui_state.h"
#include "sim/char_types.h"
#include "world/fence_types.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/fences_tenants.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/map_view_hooks.h"
#include "world/pools.h"
#include "world/chain_walks.h"

namespace {

// The residents' lists by role.
constexpr ActPos alPartyGoer = alErrand1;
constexpr ActPos alCockroach = alErrand2;
constexpr ActPos alIndoorDelivery = alErrand3;
constexpr ActPos alOutdoorDelivery = alErrand4;
constexpr ActPos alPuddle = alWasteHome;

// These are row numbers of TenantClasses. Rows 0 to 13 are real tenants, so a test for less than
// ClassEmpty picks inhabited houses.
constexpr int32_t ClassEmpty = 14, ClassCockroach = 15;
// The house whose plot holds the cell, or null.
HOUSE* HouseOnCell(int32_t x, int32_t y) {
  if (!pHouseList) return nullptr;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (h->STATE == HS_DESTROYED) continue;
    // Both ends are inclusive, so a sizex of 5 spans six columns.
    if (x <= h->farx && x >= h->farx - h->sizex && y <= h->fary && y >= h->fary - h->sizey) return h;
  }
  return nullptr;
}

// Per house slot: the last day the house was not next to water, and the id
// of the house it was kept for. The house record has no room left for it, so
// it is kept here and not saved: a slot that holds another house, or a day
// still to come (a game loaded or started since), starts again from today.
struct WaterSafeMark {
  int32_t since;
  uint32_t owner;
};
WaterSafeMark WaterSafeDays[HouseSlots];
// Returns a reference, so callers use it both to read the day and to restart it. Even a plain read
// can restart a mark that belongs to another house.
int32_t& WaterSafeSince(const HOUSE* h) {
  static int32_t none;
  uint32_t i = HouseArea ? HouseIndex(h) : HouseSlots;
  // A house without a valid slot gets one shared dummy, which keeps the index inside the array but
  // remembers nothing per house.
  if (i >= HouseSlots) return none;
  WaterSafeMark& m = WaterSafeDays[i];
  if (m.owner != uint32_t(h->id) || m.since > GameTime) m = {GameTime, uint32_t(h->id)};
  return m.since;
}

template <class F>
void ForEachHouse(F f) {
  for (HOUSE *h = FirstHouse(), *next; h; h = NotTail(next)) {
    // The link is read before f runs, so f may take h itself off the list without breaking the
    // walk.
    next = h->next;
    f(h);
  }
}

// Only the high four bits count: 0x30 is installed, 0x0F is not.
bool Installed(const HOUSE* h, int32_t product) { return (h->ObjectBytes[product] >> 4) != 0; }

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }

// Strength in tenths, 10 for a house that takes no damage.
int32_t StrengthTenths(const HOUSE* h) { return h->maxhtk > 0 ? h->HTK * 10 / h->maxhtk : 10; }

void Redraw(HOUSE* h) {
  h->Redraw = 1;
  RedrawIfHouseOnScreen(h);
}

// The plot's cells with cell flag 0x10, one of them drawn with Random; false when there is none.
bool RandomWalkableCell(const HOUSE* h, int32_t* cx, int32_t* cy, bool outsideFootprint = false) {
  std::vector<int32_t> cells;
  // An unknown kind gets a footprint of 0 by 0, so the footprint test below excludes nothing.
  int32_t fw = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].footw : 0;
  int32_t fh = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].footh : 0;
  for (int32_t dy = 1; dy <= h->sizey + 1; dy++) {
    for (int32_t dx = 1; dx <= h->sizex + 1; dx++) {
      int32_t x = h->farx - dx, y = h->fary - dy;
      if (!(ColdAt(x, y) & COLD_FREE)) continue;
      // The corner is the footprint's highest column and row: cornerx 10 with a width of 3 rules
      // out columns 8 to 10.
      if (outsideFootprint && x > h->cornerx - fw && x <= h->cornerx && y > h->cornery - fh && y <= h->cornery) continue;
      // Cells that already carry a ground effect are left out, so a new puddle does not replace an
      // old one.
      if (outsideFootprint && SpfxAt(x, y)) continue;
      cells.push_back(y * MapWidth + x);
    }
  }
  // Leaves before the draw, so Random is not asked to choose from zero cells; cx and cy stay
  // unset.
  if (cells.empty()) return false;
  int32_t c = cells[Random(uint32_t(cells.size()))];
  *cx = c % MapWidth;
  *cy = c / MapWidth;
  return true;
}

// Cells are 16 units wide and the effect goes to the middle: cell 3 becomes 56. Returns null when
// no effect could be created.
OPPN* EffectOnCell(int32_t cx, int32_t cy, const uint16_t* script, int32_t raise) {
  OPPN* e = CreateEffect(cx * 16 + 8, cy * 16 + 8, script);
  if (e) {
    e->zadjust -= raise;
    e->direction = int32_t(Random(4));
  }
  return e;
}

void HouseCentre(const HOUSE* h, int32_t* x, int32_t* y) { SetHouseCoords(h, x, y); }

void PaidRepairs(HOUSE* h) {
  if (!Installed(h, PROD_TENANTDIY) || !(h->FLAGS & HF_LOWCLASS)) return;
  if (GameTime % 30 == 0) WearGadget(h, PROD_TENANTDIY, 1);
  // A house within one day's repair of its maximum is neither charged nor repaired, so HTK cannot
  // pass maxhtk here.
  if (h->HTK + RepairsPerDay < h->maxhtk) {
    ChargeMoney(RepairCostPerDay, h->team, SpendRepairs);
    h->HTK += RepairsPerDay;
  }
}

// FlameLevel remembers the strength in tenths from the last call, and each tenth lost since then
// lights one flame. If MaxFlameLevel allows it, a fall from level 6 to 37 of 100 gives f = 3 and
// flames with counts 5, 4 and 3. A repaired house raises the level without any flame.
void Flames(HOUSE* h) {
  int32_t f = std::min(StrengthTenths(h), MaxFlameLevel);
  bool made = false;
  int32_t fw = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].footw : 1;
  for (int32_t level = std::min(h->FlameLevel - 1, MaxFlameLevel - 1); level >= f; level--) {
    // Keeps the last 31 free entries for other characters. FlameLevel is still lowered at the end,
    // so flames skipped here are not made up later.
    if (OppnFreeCount <= 31) break;
    // Spreads flames over the footprint's width: cornerx 10 and a width of 3 give x from 128 to
    // 175.
    int32_t x = h->cornerx * 16 + 15 - int32_t(Random(uint32_t(std::max(fw, 1) * 16)));
    int32_t y = h->cornery * 16 + 15;
    OPPN* flame = CreateEffect(x, y, FireScript);
    if (!flame) break;
    flame->main_prg = PrgId::Flames_prg;
    flame->destSite = h;
    flame->count = level;
    flame->zadjust -= h->STATE < HS_COMPLETE ? 6 : 4 + int32_t(Random(32));
    made = true;
    // Setting the flag to -1 makes this message appear once, for the first burning complete house
    // of the local player.
    if ((h->FLAGS & HF_COMPLETE) && h->team == MyTeam && Flags[FlagFirstFire] >= 0) {
      Flags[FlagFirstFire] = -1;
      int32_t cx, cy;
      HouseCentre(h, &cx, &cy);
      AddMessage(0x200, 0, h->team, cx, cy, TXT_FIRE_IN_HOUSE, SND_TENTO5, 0, 0);
    }
  }
  if (made) {
    WhereText = "Chk_HseState - Radar Flame";
    MapView.AddMapAnim(MAP_ANIM_BURNING, h->farx + 1 - h->sizex / 2, h->fary + 1 - h->sizey / 2, h->team);
  }
  h->FlameLevel = f;
}

void Cockroaches(HOUSE* h) {
  if (h->tenantclass != ClassEmpty) return;
  // A house must stand empty for more than 360 days before roaches come, unless it is already
  // marked as infested.
  if (GameTime - h->changetime <= 360 && !(h->FLAGS & HF_INFESTED)) return;
  if (!Installed(h, PROD_MOUSETRAP)) {
    h->tenantclass = ClassCockroach;
    h->OutingCountdown = 10 + int32_t(Random(30));
    Redraw(h);
  } else {
    // The trap wears by one and takes the infestation away. Resetting changetime starts the
    // 360-day wait again.
    WearGadget(h, PROD_MOUSETRAP, 1);
    h->FLAGS &= ~HF_INFESTED;
    h->changetime = GameTime;
    if (h == CurrHouse) {
      PlaySound(SND_RATRAP, 0);
      Redraw(h);
    }
  }
}

void Haunting(HOUSE* h) {
  if (!(h->FLAGS & HF_HAUNTED) || GameTime % 4 != 0 || (h->FLAGS2 & 0x1000000)) return;
  int32_t cx, cy;
  if (RandomWalkableCell(h, &cx, &cy)) EffectOnCell(cx, cy, DustScript, 0);
}

void Party(HOUSE* h) {
  if (!h->PartyStart) return;
  // PartyStart holds the starting time and 0 means no party. Infestation ends a party at once.
  if (GameTime - h->PartyStart >= 301 || (h->FLAGS & HF_INFESTED)) {
    h->PartyStart = 0;
    return;
  }
  int32_t x, y;
  HouseDoorPosn(h, &x, &y, 0);
  if (Random(2)) CreateEffect(x, y, SparksScript);
  if (Random(3) == 0 && TeamOk(h->team)) {
    int32_t type = Random(2) ? ctTenantF2 : ctTenantM2;
    OPPN* g = CreateChar(h->team, type, x, y);
    if (!g) return;
    g->owner = h;
    g->currSite = h;
    // The guest starts indoors, so it is entered in the house's count of people present as well.
    g->sqf_inhouse = 1;
    h->teampresent[h->team] += 1;
    StartTask(g, tkWork, ActListAt(alPartyGoer));
    FindFrontGarden(h, &g->DestnX, &g->DestnY, "Partygoer", g);
    // The garden is on the plot: without the house as the walk's end the
    // guest would make for the street and never find its way back in.
    g->destSite = h;
  }
}

void PicketEnds(HOUSE* h) {
  // Picket stores its starting time, with 0 for none: one begun at 100 is cleared at 121.
  // Intimidate works the same way.
  if (h->Picket && GameTime - h->Picket >= 21) {
    h->Picket = 0;
    Redraw(h);
  }
  if (h->Intimidate && GameTime - h->Intimidate >= 21) {
    h->Intimidate = 0;
    Redraw(h);
  }
}

// Plots touch when their ranges, stretched two cells past the far edge, overlap on both axes. With
// farx 20 for a and sizex 5 for b, b's farx may be at most 28, since 28 - 6 = 22.
bool PlotsTouch(const HOUSE* a, const HOUSE* b) {
  int32_t ax0 = a->farx - a->sizex - 1, ay0 = a->fary - a->sizey - 1;
  int32_t bx0 = b->farx - b->sizex - 1, by0 = b->fary - b->sizey - 1;
  return ax0 <= b->farx + 2 && bx0 <= a->farx + 2 && ay0 <= b->fary + 2 && by0 <= a->fary + 2;
}

int32_t FloodDelay(const HOUSE* h) {
  return h->fence >= 0 && h->fence < FenceTypeCount ? FenceTypes[h->fence].columns[4] : 0;
}

void WaterSpout(HOUSE* h, bool& splashed) {
  if (!(h->FLAGS & HF_SPOUT)) return;
  if ((GameTime & 7) == 5) {
    int32_t cx, cy;
    if (RandomWalkableCell(h, &cx, &cy)) {
      int32_t half = 5 * std::max(h->sizex, 1) / 2;
      // The raise varies with the plot: sizex 4 gives half = 10 and a spout height of 10 to 19.
      EffectOnCell(cx, cy, WaterScript, half + int32_t(Random(uint32_t(std::max(half, 1)))));
      // The flag is shared by all houses of one pass, so several spouts make a single sound.
      if (!splashed) PlaySound(SND_LEAK, 0);
      splashed = true;
    }
  }
  if (h->GroundTile < 0) {
    for (HOUSE* o = FirstRingmate(h); o; o = NextRingmate(h, o)) {
      if ((o->FLAGS & 0xE0000) || (o->FLAGS2 & 0x20000000) || !PlotsTouch(h, o)) continue;
      // The mark tells the last sweep of Chk_HseState to leave this house's dry day alone; without
      // it the waiting time would restart on each pass.
      o->FLAGS2 |= 0x8000000;
      // The fences of both houses add up: with delays of 10 and 5 and a dry day of 100, flooding
      // comes from 116 on.
      if (GameTime > WaterSafeSince(o) + FloodDelay(h) + FloodDelay(o)) {
        o->FLAGS |= HF_FLOODED;
        o->GroundTile = 0;
        WaterSafeSince(o) = GameTime;
      }
    }
  }
  // The queue grows by itself only after more than five puddles are placed, and stops at 20.
  if (GameTime % 4 == 0 && h->PuddlesPending < 20 && h->PuddlesPlaced > 5) h->PuddlesPending += 1;
  if (h->PuddlesPending > 0) {
    int32_t cx, cy;
    // With no free cell the pending count is kept, so the puddle is tried again on the next pass.
    if (!RandomWalkableCell(h, &cx, &cy, true)) return;
    int32_t area = (h->sizex + 1) * (h->sizey + 1);
    // The picture depends on how much of the plot is wet. On an area of 30, up to 7 puddles give
    // an offset of 0 or 5, 8 to 14 give 10, and more give 15.
    int32_t add = h->PuddlesPlaced * 4 < area ? 5 * int32_t(Random(2)) : h->PuddlesPlaced * 2 < area ? 10 : 15;
    SpfxMap[cy * MapWidth + cx] = uint16_t(PuddleSpfxBase + add);
    RedrawIfTileOnScreen(cx, cy);
    h->PuddlesPlaced += 1;
    h->PuddlesPending -= 1;
  }
}

void Bubbles(HOUSE* h) {
  if (!(h->FLAGS & 0xC0000) || h->GroundTile >= 0) return;
  int32_t cx, cy;
  if (RandomWalkableCell(h, &cx, &cy)) EffectOnCell(cx, cy, SplashScript, 4);
}

}  // namespace

void Chk_HseState() {
  WhereText = "Chk_HseState";
  // The marks are cleared in a sweep of their own. A spout may mark houses on either side of it in
  // the list, so clearing them in the main loop would lose some.
  ForEachHouse([](HOUSE* h) { h->FLAGS2 &= ~0x8000000u; });
  bool splashed = false;
  ForEachHouse([&](HOUSE* h) {
    if (GameTime % 20 == 0) h->FLAGS &= ~uint32_t(HF_REPAIRING | HF_CONDEMNED);
    if (h->STATE == HS_DESTROYED) return;
    PaidRepairs(h);
    WhereText = "Chk_HseState - Flames";
    Flames(h);
    if (h->FLAGS & HF_COMPLETE) {
      WhereText = "Chk_HseState - Roaches/Ghosts";
      Cockroaches(h);
      Haunting(h);
      WhereText = "Chk_HseState - Party damage";
      Party(h);
      PicketEnds(h);
      WhereText = "Chk_HseState - Water spout";
      WaterSpout(h, splashed);
      WhereText = "Chk_HseState - Bubbles";
      Bubbles(h);
    }
  });
  WhereText = "Chk_HseState - Waterproof";
  // Runs after every spout has had its turn: a house that none of them marked is dry today, and
  // its waiting time starts over.
  ForEachHouse([](HOUSE* h) {
    if (!(h->FLAGS2 & 0x8000000)) WaterSafeSince(h) = GameTime;
  });
  WhereText = "Housekeeping";
}

namespace {

int32_t TypeCount(int32_t team, int32_t type) { return TeamRecords[team].PeopleCount[PeopleSlot(type)]; }

void TenantOuting(HOUSE* h) {
  // Clearing puddles comes first and waits neither for the countdown nor for the limit on people.
  if (h->PuddlesPlaced) {
    OPPN* p = CreateTenantChar(h, 0);
    if (!p) return;
    h->HouseStatusText = TXT_CLEARING_WASTE;
    StartTask(p, tkWork, ActListAt(alPuddle));
    p->targetSite = h;
  } else if (h->OutingCountdown > 0) {
    h->OutingCountdown -= 1;
  } else if (TypeCount(h->team, ctTenantM) < CharTypeLimit(ctTenantM, h->team) && !(h->FLAGS2 & HF2_RAIDING)) {
    OPPN* p = CreateTenantChar(h, 1);
    if (p) WhereToWander(h, p);
  }
}

void NestOuting(HOUSE* h) {
  std::vector<HOUSE*> let;
  for (HOUSE* o = FirstRingmate(h); o; o = NextRingmate(h, o)) {
    // Only finished, let houses are targets. With none in the ring the countdown stands still.
    if ((o->FLAGS & (HF_COMPLETE | HF_LET)) == (HF_COMPLETE | HF_LET)) let.push_back(o);
  }
  if (let.empty()) return;
  // The roach leaves in the same call that brings the countdown to 0, whereas TenantOuting waits
  // for the next call.
  if (h->OutingCountdown > 0) h->OutingCountdown -= 1;
  if (h->OutingCountdown > 0) return;
  if (TypeCount(h->team, ctCockroach) >= CharTypeLimit(ctCockroach, h->team)) return;
  HOUSE* target = let[Random(uint32_t(let.size()))];
  int32_t x, y;
  HouseDoorPosn(h, &x, &y, 0);
  OPPN* c = CreateChar(h->team, ctCockroach, x, y);
  if (!c) return;
  c->sqf_inhouse = 1;
  c->owner = h;
  c->currSite = h;
  h->tenantOppn = c;
  h->teampresent[h->team] += 1;
  StartTask(c, tkWork, ActListAt(alCockroach));
  c->targetSite = target;
  HouseDoorPosn(target, &c->DestnX, &c->DestnY, 0);
}

void ChildOuting(HOUSE* h) {
  if (!(h->FLAGS & 0x400) || !(h->FLAGS2 & HF2_TENANTHOME) || h->otherOppn || h->tenantclass >= ClassEmpty) return;
  if (TypeCount(h->team, ctChild1) >= CharTypeLimit(ctChild1, h->team)) return;
  if (h->ChildCountdown > 0) h->ChildCountdown -= 1;
  if (h->ChildCountdown > 0) return;
  int32_t x, y;
  HouseDoorPosn(h, &x, &y, 0);
  if (OPPN* c = CreateChild(h, x, y)) WhereToWander(h, c);
}

// The first deliverable entry of the team's ring, -1 none.
int32_t FindDelivery(int32_t team) {
  TeamData& d = TeamRecords[team];
  const int32_t* ring = reinterpret_cast<const int32_t*>(TeamDeliveryBuffers[team]);
  if (!ring) return -1;
  // The mask wraps the positions, which needs a power of two as the entry count. Equal positions
  // mean an empty ring.
  int32_t r = d.DeliveryRead & (DeliveryRingEntries - 1), w = d.DeliveryWrite & (DeliveryRingEntries - 1);
  for (int32_t i = r; i != w; i = (i + 1) % DeliveryRingEntries) {
    // An entry is three numbers: product, cell x and cell y. Entries with an invalid product are
    // passed over so that a later one can be served.
    int32_t p = ring[i * 3];
    if (p <= 0 || p >= ProductTypeCount) continue;
    // Computer teams deliver without stock; other teams need at least one made product of the
    // type.
    if (TeamInfo[team].Computer || d.ProductMade[PlacedObjectType(p)] != 0) return i;
  }
  return -1;
}

void FactoryDelivery(HOUSE* h) {
  if (h->OutingCountdown > 0) {
    h->OutingCountdown -= 1;
    return;
  }
  // Set before the search, so a factory that finds nothing also waits five calls before it looks
  // again.
  h->OutingCountdown = 5;
  int32_t t = h->team;
  int32_t i = FindDelivery(t);
  if (i < 0) return;
  int32_t* ring = reinterpret_cast<int32_t*>(TeamDeliveryBuffers[t]);
  int32_t p = ring[i * 3], ex = ring[i * 3 + 1], ey = ring[i * 3 + 2];
  int32_t type = PlacedObjectType(p);
  if (!TeamInfo[t].Computer) TeamRecords[t].ProductMade[type] -= 1;
  int32_t x, y;
  HouseDoorPosn(h, &x, &y, 0);
  OPPN* m = CreateChar(t, ctDelivery, x, y);
  if (!m) return;
  m->flags2 |= 0x8;
  m->forename = h->forename;
  m->surname = h->surname;
  h->tenantOppn = m;
  m->currSite = h;
  m->owner = h;
  m->actioncode = 276;
  HOUSE* dest = nullptr;
  if (ColdAt(ex, ey) & COLD_HOUSE) dest = HouseOnCell(ex, ey);
  if (dest) {
    StartTask(m, tkWork, ActListAt(alIndoorDelivery));
    m->destSite = dest;
    HouseDoorPosn(dest, &m->DestnX, &m->DestnY, 0);
  } else {
    StartTask(m, tkWork, ActListAt(alOutdoorDelivery));
    // He stands on the first walkable cell beside the order and faces it:
    // one step along the side's direction from there is the order's cell.
    // A cell shut in by gadgets, the house and the fence is passed over: he
    // would walk round it for ever.
    static constexpr int32_t Sides[4] = {3, 2, 0, 1};
    static constexpr int32_t Dx[4] = {1, 0, -1, 0}, Dy[4] = {0, 1, 0, -1};
    auto reachable = [&](int32_t x, int32_t y) {
      if (!(ColdAt(x, y) & COLD_FREE)) return false;
      // The standing cell needs a free neighbour other than the order's own cell, or he could not
      // walk up to it.
      for (int32_t d = 0; d < 4; d++)
        if ((x + Dx[d] != ex || y + Dy[d] != ey) && (ColdAt(x + Dx[d], y + Dy[d]) & COLD_FREE)) return true;
      return false;
    };
    int32_t side = 4, sx = ex, sy = ey;
    // Side 3 is tried first: for an order at 10, 10 he stands at 10, 11 and faces up. If no side
    // fits, side stays 4 and he goes to the order's cell itself.
    for (int32_t s : Sides) {
      if (reachable(ex - Dx[s], ey - Dy[s])) {
        side = s;
        sx = ex - Dx[s];
        sy = ey - Dy[s];
        break;
      }
    }
    m->taskcount = side;
    m->DestnX = sx * 16 + 8;
    m->DestnY = sy * 16 + 8;
    // A spot on a plot is reached through the plot's gate, not from the road.
    m->destSite = HouseOnCell(sx, sy);
  }
  // The man carries the index of his ring entry; the entry itself is not changed here.
  m->activitycount = i;
  m->sqf_inhouse = 1;
  h->teampresent[t] += 1;
  CreateCarriedItem(m, p, 1);
}

}  // namespace

void Chk_Residents() {
  ForEachHouse([](HOUSE* h) {
    if (!(h->FLAGS & HF_COMPLETE) || !TeamOk(h->team)) return;
    bool nobodyOut = !h->tenantOppn;
    if ((h->FLAGS & HF_LET) && nobodyOut) {
      if (h->tenantclass < ClassEmpty) TenantOuting(h);
      else if (h->tenantclass == ClassCockroach) NestOuting(h);
    }
    ChildOuting(h);
    // tenantOppn is read afresh, because an outing started above may just have filled it.
    if ((h->FLAGS & HF_FACTORY) && !h->tenantOppn) FactoryDelivery(h);
  });
}

void Chk_Zombies() {
  if (!HBlkList) return;
  for (int32_t i = 0; i < HBlkCount; i++) {
    HBlk& b = HBlkList[i];
    // HauntTime is the starting time, with 0 for a block without a haunting. After 100 it is
    // cleared, and until then a zombie is tried on each fourth GameTime.
    if (!b.HauntTime) continue;
    if (GameTime - b.HauntTime > 100) {
      b.HauntTime = 0;
      continue;
    }
    if (GameTime % 4 != 0) continue;
    OPPN* z = CreateChar(TEAM_COUNCIL, ctZombie, b.HauntX, b.HauntY);
    if (!z) continue;
    if (Random(2)) z->teamremap = 5;
    StartTask(z, tkWork, ActListAt(alZombie));
    z->direction = int32_t(Random(4));
    // Ties the zombie to its block by index.
    z->taskcount = i;
  }
}

void Chk_UndesOutings() {
  ForEachHouse([](HOUSE* h) {
    // Both flags are required, and nobody from the house may be out already.
    if ((h->FLAGS & (HF_PRODUCES | HF_COMPLETE)) != (HF_PRODUCES | HF_COMPLETE) || h->tenantOppn) return;
    int32_t u = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].undestype : -1;
    if (u >= UndesTypeCount) u = -1;
    if (h->OutingCountdown > 0) {
      h->OutingCountdown -= 1;
      return;
    }
    // Bit 0x1 asks for a new wait and is used up here. Waits of 20 and 30 give 20 to 29. The floor
    // of 0 keeps a reversed pair from turning into a huge unsigned range.
    if (h->FLAGS2 & 0x1) {
      h->FLAGS2 &= ~0x1u;
      if (u >= 0) {
        const UndesType& row = UndesTypes[u];
        h->OutingCountdown = row.values[UndesLeastWait] +
                             int32_t(Random(uint32_t(std::max(row.values[UndesMostWait] - row.values[UndesLeastWait], 0))));
      }
    } else if (u >= 0 && UndesTypes[u].charType >= 0 && h->team != 0) {
      // Out by itself: a stroll, a visit or a ride, then home.
      if (OPPN* p = StartUndesAct(h, UndesTypes[u].outingAct)) WhereToWander(h, p);
    }
  });
}

int32_t MyComplaintCount;

int32_t ComplaintDayLimit(int32_t kind) { return kind >= 1 && kind < ComplaintKindCount ? ComplaintEscalationDays : 0; }

namespace {

// A house linked to itself is alone in its ring and has no neighbour, so this gives null.
HOUSE* RingPrev(HOUSE* h) { return h->ringprev && h->ringprev != h ? h->ringprev.get() : nullptr; }
HOUSE* RingNext(HOUSE* h) { return h->ringnext && h->ringnext != h ? h->ringnext.get() : nullptr; }

template <class F>
bool AnyInRing(HOUSE* h, F f) {
  for (HOUSE* o = FirstRingmate(h); o; o = NextRingmate(h, o)) {
    if (f(o)) return true;
  }
  return false;
}

bool WeakNeighbour(HOUSE* h, int32_t below, bool spout) {
  for (HOUSE* o : {RingPrev(h), RingNext(h)}) {
    // The masked flag is made a bool first, since its raw bit value would not compare equal to
    // true. The spout argument thus separates leaking neighbours from other weak ones.
    if (o && StrengthTenths(o) < below && bool(o->FLAGS & HF_SPOUT) == spout) return true;
  }
  return false;
}

bool TenantOccupant(const HOUSE* h) { return h->tenantclass >= 0 && h->tenantclass < ClassEmpty; }

bool NoTravelPointNear(const HOUSE* h) {
  int32_t cx, cy, dist = 0;
  SetHouseCoords(h, &cx, &cy);
  NearestTravelPoint(h->team, cx, cy, &dist);
  return dist > 30;
}

bool PersonHome(const HOUSE* h) {
  const OPPN* p = h->tenantOppn;
  // A house with nobody recorded as its person counts as home too.
  return !p || p->sqf_inhouse;
}

bool SeeThroughFence(const HOUSE* h) { return h->fence >= 0 && h->fence < FenceTypeCount && FenceTypes[h->fence].static5; }

// Whether the complaint of kind k arises (raise) or still stands at the house.
bool ComplaintHolds(HOUSE* h, int32_t k, bool raise) {
  bool let360 = GameTime - h->changetime >= 360;
  // Several kinds ask for more when a complaint arises than while it stands. Kind 1, for instance,
  // needs the gadget building and product only to arise, so losing them later does not settle it.
  switch (k) {
    case 1:
      if (raise && (!TeamRecords[h->team].KindComplete[HK_GADGET] || !IsGadgetAvailable(PROD_TUBESITE))) return false;
      return let360 && NoTravelPointNear(h);
    case 2: return StrengthTenths(h) < 4 && !(h->FLAGS & HF_SPOUT);
    case 3: return TenantOccupant(h) && WeakNeighbour(h, 4, false);
    case 4:
      // A fitted curtain settles kind 4 at once, whatever the neighbours do; kind 6 works the same
      // way.
      if (Installed(h, PROD_CURTAIN)) return false;
      if (raise) return IsGadgetAvailable(PROD_CURTAIN) && AnyInRing(h, [](HOUSE* o) { return bool(o->FLAGS2 & 0x40000000); });
      return AnyInRing(h, [](HOUSE* o) { return (o->FLAGS & 0x10000) && ((o->FLAGS & 0x800) || (o->FLAGS2 & 0x40000000)); });
    case 6:
      if (Installed(h, PROD_CURTAIN)) return false;
      return !raise || ((h->FLAGS2 & 0x20) && IsGadgetAvailable(PROD_CURTAIN));
    case 7: return h->FLAGS2 & HF2_FENCEDAMAGED;
    case 8:
      return LevelNo < 37 && TenantOccupant(h) && SeeThroughFence(h) &&
             AnyInRing(h, [](HOUSE* o) { return (o->FLAGS & 0x4010) == 0x4010; });
    case 9:
      return !Installed(h, PROD_MOUSETRAP) && AnyInRing(h, [](HOUSE* o) { return o->tenantclass == ClassCockroach; });
    case 10: {
      if (h->STATE != HS_UPGRADING || !PersonHome(h)) return false;
      if (!raise) return true;
      int32_t extra = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].workextra : 0;
      // The complaint is about slow work in the middle of the job. With workextra 1000, WorkDone
      // must lie between 201 and 799 and a full day at today's pace must come to less than 20.
      return h->WorkToday > 0 && h->WorkDone > extra / 5 && h->WorkDone < extra * 4 / 5 &&
             h->WorkToday * SubTicksPerDay() < extra / 50;
    }
    case 11: return StrengthTenths(h) < 8 && (h->FLAGS & HF_SPOUT);
    case 12: return WeakNeighbour(h, 8, true);
    default: return false;
  }
}

// Bits added to FLAGS while a complaint of the kind stands; 0 shows nothing. Chk_Complaints clears
// 0x300000 before it sets them again.
constexpr uint32_t ComplaintShown[ComplaintKindCount] = {0, 0x100000, 0x300000, 0, 0x100000, 0, 0, 0, 0, 0, 0x300000, 0, 0};

}  // namespace

const int32_t ComplaintTexts[ComplaintKindCount] = {0, 337, 338, 339, 340, 341, 342, 343, 344, 345, 346, 1126, 1127};

// Reads the positive kind from the house, so it must run before the caller negates it. It strikes
// at most one neighbour, the previous one in the ring being tried first.
void ComplaintAction(HOUSE* h) {
  int32_t k = h->ComplaintKind;
  if (k == 5) {
    for (HOUSE* o : {RingPrev(h), RingNext(h)}) {
      if (o && o->tenantclass == 2 && o->fence == 0) {
        SpawnUndesAct(ComplaintUndesAct, o, 0);
        return;
      }
    }
  } else if (k == 7) {
    for (HOUSE* o : {RingPrev(h), RingNext(h)}) {
      if (o && (o->FLAGS & HF_LET) && o->team == h->team && !(o->FLAGS2 & HF2_FENCEDAMAGED)) {
        SpawnUndesAct(ComplaintUndesAct, o, 0);
        return;
      }
    }
    // With no let neighbour of the same team whose fence is whole, the tenant leaves instead.
    RemoveTenant(h, nullptr, 0);
  }
}

void Chk_Complaints() {
  if (fIgnoreComplaints) return;
  // These bits are cleared once per round of kinds, so 0x20 stays readable until kind 6 has its
  // turn.
  if (CurrComplaint == 0) ForEachHouse([](HOUSE* h) { h->FLAGS2 &= ~0x20020u; });
  // Each call tries to raise one kind only, but rechecks every complaint that already stands.
  int32_t k = CurrComplaint;
  if (k < 0 || k >= ComplaintKindCount) k = CurrComplaint = 0;
  int32_t mine = 0;
  bool raisedMine = false;
  ForEachHouse([&](HOUSE* h) {
    if (!(h->FLAGS & HF_COMPLETE) || !TeamOk(h->team)) return;
    h->FLAGS &= ~0x300000u;
    // A negative kind is the rest after an escalation. No new complaint can arise until it returns
    // to 0.
    if (h->ComplaintKind < 0 && GameTime - h->ComplaintTime >= ComplaintEscalationDays) h->ComplaintKind = 0;
    int32_t kind = h->ComplaintKind;
    // Counted before the checks below, so a complaint settled in this pass still counts until the
    // next one.
    if (kind > 0 && h->team == MyTeam) mine++;
    if (TeamInfo[h->team].Computer || h->tenantclass >= ClassEmpty) return;
    if (kind < 1) {
      if (kind < 0 || k == 0) return;
      if (h->FLAGS2 & HF2_GATESHUT) return;
      if (const OPPN* p = h->tenantOppn; p && !p->sqf_inhouse && !(p->flags & 0x80)) return;
      // A kind found in either of the two history entries is not raised again.
      if (h->ComplaintHistory[0] == k || h->ComplaintHistory[1] == k) return;
      if (!ComplaintHolds(h, k, true)) return;
      h->ComplaintKind = k;
      h->ComplaintTime = GameTime;
      h->ComplaintCount += 1;
      h->FLAGS2 &= ~0x80u;
      if (h->team == MyTeam) raisedMine = true;
      return;
    }
    if (kind >= ComplaintKindCount) {
      h->ComplaintKind = 0;
      return;
    }
    if (GameTime - h->ComplaintTime >= ComplaintDayLimit(kind)) {
      ComplaintAction(h);
      // The tenant goes first: its leaving clears the field the kind shares.
      RemoveTenant(h, nullptr, 0);
      // Kind 7 becomes -7, and the new ComplaintTime starts the rest period.
      h->ComplaintKind = -kind;
      h->ComplaintTime = GameTime;
      h->FLAGS2 &= ~0x80u;
      h->HouseStatusText = TXT_COMPLAINT_ACTED_ON;
    } else if (ComplaintHolds(h, kind, false)) {
      h->FLAGS |= ComplaintShown[kind];
    } else {
      h->ComplaintKind = 0;
      h->FLAGS2 &= ~0x80u;
    }
  });
  MyComplaintCount = mine;
  if (raisedMine) PlaySound(SND_CMPLNT, 0);
  CurrComplaint = k + 1;
  if (CurrComplaint >= ComplaintKindCount) {
    CurrComplaint = 0;
    ComplaintCycle += 1;
  }
}

uint32_t TeamGoneOutcome(int32_t team) {
  // Network games, team 0 and the local player's own team have no such outcome. Otherwise the
  // level and sometimes the team's place in TeamOrder decide: on level 12 only the team in slot 2
  // matters, on level 8 any other team does.
  if (fNetworkGame || team == 0 || team == MyTeam) return 0;
  int32_t text = 0;
  if (LevelNo >= 7 && LevelNo <= 9) text = TXT_TOLD_TO_LEAVE_ALONE;
  else if (LevelNo >= 11 && LevelNo <= 14 && team == TeamOrder[2]) text = TXT_TOLD_TO_LEAVE_ALONE;
  else if (LevelNo == 15 && team == TeamOrder[2] && Flags[90] >= 0 && Flags[90] == 0) text = TXT_ABODE_NOT_TO_TOUCH;
  else if (LevelNo >= 21 && LevelNo <= 27 && team == TeamOrder[3]) text = TXT_BLUES_PROTECTED;
  if (!text) return 0;
  ShowMessageNow(0, 0, MyTeam, 0, 0, text, SND_TENTO5, 0, nullptr);
  // The command word, the player and the reason form one command, so their order must be kept.
  AddCommandWord(cmdEndGameForPlayer);
  AddCommandWord(uint16_t(int32_t(MyTeam)));
  AddCommandWord(ReasonMissionFailed);
  SendCommands();
  return 1;
}

void Chk_TeamsLeft() {
  for (int32_t t = 1; t < TeamCount; t++) {
    TeamData& d = TeamRecords[t];
    // Status bit 1 marks a team already dealt with, so its removal and outcome happen once.
    if (!TeamInfo[t].Active || !TeamInfo[t].Computer || (d.Status & 1)) continue;
    // One worker, fixer or gangster is enough to keep the team in the game; other people do not
    // count.
    if (TypeCount(t, ctWorker) + TypeCount(t, ctFixer) + TypeCount(t, ctGangster) > 0) continue;
    for (OPPN *p = FirstObject(), *next; p; p = NotTail<&OPPN::next>(next)) {
      // KillOppn may unlink p, so the next link is taken first.
      next = p->next;
      if (p->id && p->teamno == t && p->oppntype != ctDummy && !(p->flags2 & 0x20000)) {
        // People indoors are moved to the door and marked as outside before they are killed.
        if (p->sqf_inhouse && p->currSite) {
          HouseDoorPosn(p->currSite, &p->xpos, &p->ypos, 0);
          p->sqf_inhouse = 0;
        }
        KillOppn(p);
      }
    }
    ForEachHouse([t](HOUSE* h) {
      if (h->team == t && (h->FLAGS & HF_LOWCLASS)) RemoveTenant(h, TenantLeaveScript, 0);
    });
    d.Status |= 1;
    TeamGoneOutcome(t);
  }
  // A demo leaves its mode after 540, but pulls it only when the jump to gmScrollMap succeeded.
  if (fDemo && GameTime > 540) {
    if (JumpToMode(gmScrollMap)) PullMode();
  }
}
