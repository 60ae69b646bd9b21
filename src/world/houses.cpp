// Houses: creation, the block ring, completion, upgrade, prices and doors.
#include "world/houses.h"

#include "game/housekeeping.h"
#include "game/game_tables.h"
#include "game/team_money.h"
#include "media/map_origin.h"
#include "media/sound.h"
#include "net/network.h"
#include "platform/errors.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "sim/scheduler.h"
#include "sim/seq.h"
#include "world/chain_walks.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/map_file.h"
#include "world/map_view_hooks.h"
#include "world/pools.h"
#include "world/resource_ids.h"
#include "world/team_data.h"
#include "world/team_ids.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"
#include "world/world_setup.h"
#include "ui/name_tables.h"
#include "world/world_state.h"

// Carries a house through its life: placed on a plot, linked into its block's ring, completed,
// upgraded, and priced or refused on the way. CreateHouse turns a HousePlot into a HOUSE, stamps
// the overlay and ground-state layers, and calls AddHouseToHBlk for the counts and the ring.
// CompleteHouse and UpgradeHouse then move the same team, map and block counts, so a change to one
// has to be matched in the others. The house blocks must be found before a house is made, because
// strength and price depend on who owns the block.
HOUSE* pHouseList;

// Pass the last result back as `after` to walk through the matches. A house under upgrade still
// matches under its old kind, since UpgradeHouse leaves HF_COMPLETE set and changes the kind only
// in step 1.
HOUSE* FindTeamHouse(int32_t team, int32_t kind, HOUSE* after) {
  for (HOUSE* h = after ? NextHouse(after) : FirstHouse(); h; h = NextHouse(h))
    if (h->team == team && h->kind == kind && (h->FLAGS & HF_COMPLETE)) return h;
  return nullptr;
}

namespace {

// A kind outside the table falls back to the HK_BUILDING row, so callers can use the result
// without a range check.
const HouseKind& Kind(int32_t k) { return HouseKinds[k < 0 || k >= HouseKindCount ? HK_BUILDING : k]; }

// Layer writes that stay inside the map whatever the plot says.
void OrCold(int32_t x, int32_t y, uint8_t bits) {
  if (OnMap(x, y)) Cold[y * MapWidth + x] |= bits;
}
void ClearCold(int32_t x, int32_t y, uint8_t bits) {
  if (OnMap(x, y)) Cold[y * MapWidth + x] &= uint8_t(~bits);
}
void SetTile(int32_t x, int32_t y, uint16_t tile) {
  if (OnMap(x, y)) Map[y * MapWidth + x] = tile;
}
// Both corners are inclusive. BrushTileAt gets the map cell, not the offset inside the rectangle.
// A brush number out of range, or no brush list, lays nothing.
void LayBrush(int32_t brush, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (brush < 0 || brush >= BrushSlots || !BrushList) return;
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++)
      if (OnMap(x, y)) SetTile(x, y, BrushTileAt(brush, x, y));
}

// Null when hblk is no valid index, as on a map without blocks. AddHouseToHBlk stores 0 for a
// house that lies in no block, so such a house counts towards block 0.
HBlk* BlockOf(const HOUSE* h) {
  return h->hblk >= 0 && h->hblk < HBlkCount ? &HBlkList[h->hblk] : nullptr;
}

// Door further along than r on the shared side.
bool DoorBefore(const HOUSE* h, const HOUSE* r) {
  // True when h belongs before r. Sides compare by number first, then by position along the side:
  // +x by rising y, +y by falling x, -x by falling y, -y by rising x, which goes once round the
  // block. Equal doors give false.
  if (r->doorside != h->doorside) return r->doorside > h->doorside;
  switch (h->doorside) {
    case 0: return r->doory > h->doory;
    case 1: return r->doorx < h->doorx;
    case 2: return r->doory < h->doory;
    default: return r->doorx > h->doorx;
  }
}

// `at` must already be in a ring. A ring of one works too: prev is then `at` itself, and both its
// links end up pointing to h.
void RingInsertBefore(HOUSE* at, HOUSE* h) {
  HOUSE* prev = at->ringprev;
  h->ringnext = at;
  h->ringprev = prev;
  prev->ringnext = h;
  at->ringprev = h;
}

int16_t* KindCounter(HBlk& b, int32_t kind) {
  switch (kind) {
    case HK_HOSPITAL: return &b.HospitalCount;
    case HK_CEMETERY: return &b.CemeteryCount;
    case HK_POLICE: return &b.PoliceStationCount;
    case HK_PRISON: return &b.PrisonCount;
    default: return nullptr;
  }
}

// The building plot's strength, or the kind's, for a plot in the owner's block or another's.
int32_t Strength(const HouseKind& k, const HOUSE* h, bool foreignOnlyWhenOwned) {
  const HBlk* b = BlockOf(h);
  // The two modes differ for a block without an owner. With Owner -1 and team 2, CreateHouse
  // passes false and gets htkforeign, while CompleteHouse passes true and gets htkown.
  bool foreign = foreignOnlyWhenOwned ? (b && b->Owner >= 0 && b->Owner != h->team)
                                      : !(b && b->Owner == h->team);
  return foreign ? k.htkforeign : k.htkown;
}

OPPN* CornerObject(HOUSE* h, int32_t x, int32_t y, int32_t frame, const uint16_t* script, uint8_t gp0) {
  if (!OppnList) return nullptr;
  OPPN* p = AllocOppn();
  InsertOppn(OppnList, p, x, y);
  p->main_prg = PrgId::AnimHouse_prg;
  p->owner = h;
  p->count = frame | 0x8000000;
  p->teamremap = h->team;
  InitSeq(p, script);
  p->sqf_gp0 = gp0;
  return p;
}

}  // namespace

// Every HOUSE pointer held elsewhere is stale after this, since the pool is emptied. The two
// sentinels take slots of the pool themselves.
void ResetHouseList() {
  pHouseList = nullptr;
  ResetHousePool();
  HOUSE* head = AllocHouse();
  HOUSE* tail = AllocHouse();
  head->next = tail;
  tail->prev = head;
  pHouseList = head;
}

// Footprint plus margins plus 4 cells each way. With a 4 x 3 footprint and no margins that is 8 *
// 7 = 56 cells.
int32_t StandardPlotArea(int32_t kind) {
  const HouseKind& k = Kind(kind);
  return (k.footw + k.marginx + 4) * (k.footh + k.marginy + 4);
}

HOUSE* CreateHouse(const HousePlot* plot, int32_t fence, int32_t team) {
  const HouseKind& k = Kind(plot->kind);
  int32_t x1 = plot->farx, y1 = plot->fary;
  // The sizes are one less than the cell counts, so both corners belong to the plot: farx 20 with
  // sizex 7 gives x0 = 13, eight cells wide.
  int32_t x0 = x1 - plot->sizex, y0 = y1 - plot->sizey;
  // The house cell is the building's cell with the greatest x and y; the footprint runs back from
  // it, from hx - footw + 1 to hx.
  int32_t hx = x1 - plot->cornerdx, hy = y1 - plot->cornerdy;
  if (fence == -1) fence = k.deffence;

  HOUSE* h = AllocHouse();
  // New houses go right behind the head, so the newest comes first. Without a list the house is
  // still made, but stays unlinked.
  if (pHouseList) {
    HOUSE* after = pHouseList->next;
    h->prev = pHouseList;
    h->next = after;
    if (after) after->prev = h;
    pHouseList->next = h;
  }
  // After 32767 comes 1, so 0 is not handed out and ids can repeat in a long game.
  BufferID = BufferID >= 32767 ? 1 : BufferID + 1;
  h->id = BufferID;

  h->kind = plot->kind < 0 || plot->kind >= HouseKindCount ? HK_BUILDING : plot->kind;
  // The house starts with its kind's flag bits; states such as HF_COMPLETE are added to the same
  // words later.
  h->FLAGS = uint32_t(k.kflags);
  h->FLAGS2 = uint32_t(k.kflags2);
  h->cornerx = hx;
  h->cornery = hy;
  h->OccupantType = 8;
  h->STATE = HS_PLOT;
  h->fence = fence;
  h->FlameLevel = 1000;
  h->farx = x1;
  h->fary = y1;
  h->sizex = plot->sizex;
  h->sizey = plot->sizey;
  h->doorside = plot->doorside & 3;
  h->team = team;
  h->tenantclass = k.deftenant;
  const int32_t nameSet = h->tenantclass >= 0 && h->tenantclass < TenantClassCount ? TenantClasses[h->tenantclass].NameSet : 0;
  PickRandomName(nameSet, &h->forename, &h->surname);
  h->changetime = GameTime;

  // An offset of 0 or more runs back along y on the +x face, a negative one along x on the +y
  // face, in sixteenths of a cell. With hy 20 and d 40 on side 0 the door is at y = 18; with hx 10
  // and d -40 on side 1 it is at x = 8. Other pairings use the cell just past the house cell.
  int32_t d = k.dooroffset, n = d / 16;
  switch (h->doorside) {
    case 0: h->doorx = x1; h->doory = d >= 0 ? hy - n : hy + 1; break;
    case 1: h->doorx = d >= 0 ? hx + 1 : hx + n; h->doory = y1; break;
    case 2: h->doorx = x0; h->doory = hy + 1; break;
    default: h->doorx = hx + 1; h->doory = y0; break;
  }

  for (int32_t y = hy - plot->footh + 1; y <= hy; y++)
    for (int32_t x = hx - plot->footw + 1; x <= hx; x++) SetTile(x, y, BrushTile(0, 0));

  // The old overlay goes before the house cell and the sign are stamped; done later, this would
  // wipe them.
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++)
      if (OnMap(x, y)) SpfxMap[y * MapWidth + x] = 0;
  if (OnMap(hx, hy)) SpfxMap[hy * MapWidth + hx] = uint16_t(SPFX_HOUSE + HouseIndex(h));

  SetHouseSign(h, fence);

  if (!fSettingUp) {
    // StartItemBuild acts only on cells that hold an overlay item, so this comes after the sign is
    // stamped. World set-up skips the animation.
    if (OPPN* e = CreateEffect(0, 0, HouseBuildScript)) e->destSite = h;
    for (int32_t x = x0; x <= x1; x++) {
      StartItemBuild(x, y0);
      StartItemBuild(x, y1);
    }
    // The two rows above have already taken the corners.
    for (int32_t y = y0 + 1; y <= y1 - 1; y++) {
      StartItemBuild(x0, y);
      StartItemBuild(x1, y);
    }
  }

  for (int32_t y = y0 + 1; y <= y1 - 1; y++)
    for (int32_t x = x0 + 1; x <= x1 - 1; x++) OrCold(x, y, 0x14);
  // This uses the kind's footprint, not the plot's, which may be 0.
  for (int32_t y = hy - k.footh + 1; y <= hy; y++)
    for (int32_t x = hx - k.footw + 1; x <= hx; x++) {
      ClearCold(x, y, COLD_FREE);
      OrCold(x, y, COLD_HOUSE);
    }
  // Marks one more column and row on the low sides, without clearing COLD_FREE there. For house
  // cell (10, 10) and a 4 x 3 footprint that is x = 6 for y 7 to 9, and y = 7 for x 6 to 9.
  for (int32_t i = 0; i < k.footh; i++) OrCold(hx - k.footw, hy - 1 - i, COLD_HOUSE);
  for (int32_t i = 0; i < k.footw; i++) OrCold(hx - 1 - i, hy - k.footh, COLD_HOUSE);
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++) OrCold(x, y, COLD_LAID);
  for (int32_t x = x0; x <= x1; x++) {
    ClearCold(x, y0, 0x14);
    ClearCold(x, y1, 0x14);
  }
  for (int32_t y = y0; y <= y1; y++) {
    ClearCold(x0, y, 0x14);
    ClearCold(x1, y, 0x14);
  }
  // Must follow the clearing of the border, as the door lies on the plot's edge and would lose
  // these bits again.
  OrCold(h->doorx, h->doory, 0x14);

  h->buildtime = GameTime;
  h->BaseValue = k.baseprice;
  // Sets hblk, which Strength reads just below, and needs the corner and door fields filled in
  // above.
  AddHouseToHBlk(h);

  h->maxhtk = h->HTK = Strength(HouseKinds[HK_BUILDING], h, false);

  // A 10 x 8 plot has 80 cells. Against a standard area of 56 the extra area is 24, and the stress
  // starts at -24 * GardenStressRelief. A plot under the standard size turns both signs round.
  int32_t area = (plot->sizex + 1) * (plot->sizey + 1);
  if (team >= 0 && team < TeamCount) TeamRecords[team].BuiltArea += area;
  h->extraarea = area - StandardPlotArea(h->kind);
  h->stress = -h->extraarea * GardenStressRelief;

  // The two objects stand at opposite corners of the footprint, least x with greatest y and
  // greatest x with least y, in map positions of 16 to a cell.
  CornerObject(h, (hx + 1 - k.footw) * 16, (hy + 1) * 16, k.cornerframe1,
               reinterpret_cast<const uint16_t*>(k.cornerseq.get()), 0);
  CornerObject(h, (hx + 1) * 16, (hy + 1 - k.footh) * 16, k.cornerframe2, CornerScript2, 1);
  return h;
}

// Expects the kind, team, corner and door fields to be set. Call it once per house, since each
// call raises the counts and links the house again.
void AddHouseToHBlk(HOUSE* h) {
  if (h->team >= 0 && h->team <= 4) {
    TeamData* t = &TeamRecords[h->team];
    t->KindHeld[h->kind]++;
    t->HousesBuilding++;
  }
  KindCountOnMap[h->kind]++;
  int32_t b = FindHBlk(h->cornerx, h->cornery);
  h->hblk = b < 0 ? 0 : b;
  HBlk* blk = BlockOf(h);
  if (!blk) return;  // a map without blocks
  HOUSE* first = blk->pFirstHouse;
  if (!first) {
    blk->pFirstHouse = h;
    h->ringnext = h;
    h->ringprev = h;
    blk->BlkFlags |= 0x01;
  } else {
    // Scans from pFirstHouse and stops at the first house that h belongs before. If there is none,
    // h goes in before pFirstHouse, which is the end of the ring. pFirstHouse itself does not
    // move.
    HOUSE* at = first;
    HOUSE* r = first;
    do {
      if (DoorBefore(h, r)) {
        at = r;
        break;
      }
      r = r->ringnext;
    } while (r != first);
    RingInsertBefore(at, h);
  }
  if (h->team >= 0 && h->team <= 4) blk->TeamHouses[h->team]++;
  if (int16_t* c = KindCounter(*blk, h->kind)) (*c)++;
  constexpr int32_t FlagFirstHouseHint = 101;  // the buying hints are over once the player has added a house
  if (h->team == MyTeam && !fSettingUp) Flags[FlagFirstHouseHint] = -1;
}

void CompleteHouse(HOUSE* h) {
  const HouseKind& k = Kind(h->kind);
  MapView.AddMapAnim(MAP_ANIM_COMPLETED, h->farx + 1 - h->sizex / 2, h->fary + 1 - h->sizey / 2, h->team);
  h->STATE = HS_COMPLETE;
  h->FLAGS |= HF_COMPLETE;
  h->FLAGS2 |= HF2_COMPLETE;
  HBlk* b = BlockOf(h);
  if (b && h->team >= 0 && h->team <= 4) b->TeamComplete[h->team]++;
  // Replaces the building-site strength with the kind's own at full value, so damage taken during
  // construction is gone.
  h->maxhtk = h->HTK = Strength(k, h, true);
  h->wastershare = uint8_t(k.wastershare);
  h->changetime = GameTime;
  if (h->FLAGS & HF_LET) h->FLAGS |= HF_EMPTY;
  if (h->team >= 0 && h->team <= 4) {
    TeamData* t = &TeamRecords[h->team];
    t->KindCompletedEver[h->kind]++;
  }
  AddHouseToTeam(h);  // the completed and unfinished counts
  // Paints the building's footprint only; PaintHouseGround covers the whole plot.
  LayBrush(k.groundbrush, h->cornerx - k.footw + 1, h->cornery - k.footh + 1, h->cornerx, h->cornery);
  if (k.deffence >= 0 && k.deffence != h->fence) {
    h->fence = k.deffence;
    SetHouseSign(h, k.deffence);
  }
  h->fencetime = GameTime;
  if (k.undestype >= 0 && k.undestype < UndesTypeCount) {
    // An equal or reversed pair draws from 0, because a negative difference would turn into a huge
    // unsigned range.
    int32_t lo = UndesTypes[k.undestype].values[0], hi = UndesTypes[k.undestype].values[1];
    h->abodevalue = int32_t(Random(uint32_t(hi > lo ? hi - lo : 0))) + lo;
  }
  h->groundmark = -1;
  if (h->FLAGS & HF_FACTORY) {
    h->GrowthSteps = 0;
    h->buildwork = 0;
    h->TilesDone = -1;
  }
  if (h->FLAGS & HF_PRODUCES) h->buildwork = 0;
  h->stamp = LoopCounter;
}

// The levels of a kind are consecutive numbers. If the next number carries neither level flag it
// starts another group, so the top level gives 0.
int32_t CanUpgradeKind(int32_t kind) {
  if (kind < 0 || kind + 1 > HK_TOWNHALL) return 0;
  return (HouseKinds[kind + 1].kflags2 & int32_t(HF2_LEVEL2 | HF2_LEVEL3)) ? 1 : 0;
}

// Step 1 does not look at STATE, so the caller must have had a 1 from step 0 first. The kind,
// counts and strength change only in step 1.
int32_t UpgradeHouse(HOUSE* h, int32_t step, bool* shortOfMoney) {
  if (!h || !CanUpgradeKind(h->kind) || h->team < 0 || h->team > 4) return 0;
  const HouseKind& next = HouseKinds[h->kind + 1];
  TeamData* t = &TeamRecords[h->team];
  if (step == 0) {
    if (h->STATE != HS_COMPLETE) return 0;
    // Money is the one thing that can refuse the upgrade here, and it is taken before anything
    // else changes.
    if (!SpendMoney(next.baseprice, h->team, 5)) {
      if (shortOfMoney) *shortOfMoney = true;
      return 0;
    }
    for (int32_t m = 0; m < RES_COUNT; m++) {
      t->ResourceStock[m] -= next.materials[m];
      // Short materials do not stop the upgrade: a stock of 3 against a need of 5 ends at 0.
      if (t->ResourceStock[m] < 0) t->ResourceStock[m] = 0;
    }
    h->STATE = HS_UPGRADING;
    h->buildwork = 0;
    h->fence = FENCE_CONSTRUCT;
    SetHouseSign(h, FENCE_CONSTRUCT);
    return 1;
  }
  if (step != 1) return 0;
  int32_t old = h->kind, nk = old + 1;
  // The house moves from one kind's counts to the next, so the totals stay the same.
  // KindCompletedEver only rises and keeps the old kind's entry.
  t->KindHeld[old]--;
  t->KindHeld[nk]++;
  t->KindComplete[old]--;
  t->KindComplete[nk]++;
  KindCountOnMap[old]--;
  KindCountOnMap[nk]++;
  t->KindCompletedEver[nk]++;
  h->kind = nk;
  h->upgraded = 1;
  h->maxhtk = h->HTK = next.htkown;
  h->BaseValue = next.baseprice;
  h->buildtime = GameTime;
  PlaySound(SND_SCAFF1, 0);
  h->stamp = LoopCounter;
  // Step 0 accepts only HS_COMPLETE, so the next upgrade has to wait until STATE gets back there.
  h->STATE = HS_JUSTBUILT;
  h->fence = next.deffence >= 0 ? next.deffence : FENCE_SITE;
  SetHouseSign(h, h->fence);
  ApplyRentSetting(h);
  h->FLAGS2 |= HF2_UPGRADED;
  // Wasters follow upgraded houses: at least half (rounded up) of the team's
  // completed level-2 and level-3 houses.
  int32_t upper = 0;
  // KindComplete already includes this house. With 5 such houses the target is (5 + 1) / 2 = 3
  // wasters, and at most one start is asked for per finished upgrade.
  for (int32_t k = 0; k < HouseKindCount; k++)
    if (HouseKinds[k].kflags2 & int32_t(HF2_LEVEL2 | HF2_LEVEL3)) upper += t->KindComplete[k];
  if (TeamRecords[TEAM_COUNCIL].PeopleCount[ctWaster] < (upper + 1) / 2)
    StartChar(1, TEAM_COUNCIL, ctWaster, t->HQ, nullptr, TypesOwnTool);
  SetResearchMenus();
  RedrawIfHouseOnScreen(h);
  h->Redraw = 1;  // a panel showing the house draws it again
  return 1;
}

int32_t HousePrice(const HousePlot* plot, int32_t team) {
  const HouseKind& k = Kind(plot->kind);
  if (!plot->placed) return k.baseprice;
  // With a base price of 1000, a unit price of 10 and 80 cells against a standard 56, the price is
  // 1240. A smaller plot costs less than the base price.
  int32_t price = k.baseprice + k.unitprice * ((plot->sizex + 1) * (plot->sizey + 1) - StandardPlotArea(plot->kind));
  int32_t b = FindHBlk(plot->farx, plot->fary);
  if (b >= 0) {
    int32_t owner = HBlkList[b].Owner;
    // Building on another active team's block doubles the price, 1240 to 2480. Owner 0 or below
    // does not.
    if (owner > 0 && owner != team && owner < TeamCount && TeamInfo[owner].Active) price *= 2;
  }
  return price;
}

// Charges by the whole plot, not the footprint. The step is added to the present kind; a result
// outside the table costs 0.
int32_t UpgradeCost(const HOUSE* h, int32_t step) {
  int32_t k = h->kind + step;
  if (k < 0 || k >= HouseKindCount) return 0;
  return HouseKinds[k].upgradebase + HouseKinds[k].upgradeunit * (h->sizex + 1) * (h->sizey + 1);
}

int32_t CanBuyHouseType(int32_t kind, int32_t mask, int32_t force) {
  if (kind < 0 || kind >= HouseKindCount) return 0;
  const HouseKind& k = HouseKinds[kind];
  if (!(k.kflags & int32_t(HF_BUILD)) || !(k.buymask & mask)) return 0;
  // The cheat and `force` skip the level lists, limits and needed flag, but not the build flag and
  // category mask tested above.
  if ((CheatMask & 0x100) || force) return 1;
  if (!fNetworkGame) {
    static const int8_t m1[] = {HK_CEMENT, HK_DINER1, HK_GADGET, -1},
                        m2[] = {HK_CEMENT, HK_DINER1, HK_BOOZE1, HK_GADGET, -1},
                        m4[] = {HK_CEMENT, HK_DINER1, HK_BOOZE1, HK_GADGET, HK_HOSPITAL, -1},
                        m9[] = {HK_CEMENT, HK_BRICK, HK_DINER1, HK_BOOZE1, HK_GADGET, HK_HOSPITAL, HK_HOODS, -1};
    const int8_t* list = nullptr;
    static const int8_t m0[] = {HK_DINER1, -1};
    if (LevelNo == 0) list = m0;
    else if (LevelNo == 1) list = m1;
    else if (LevelNo == 2 || LevelNo == 3) list = m2;
    else if (LevelNo >= 4 && LevelNo <= 8) list = m4;
    else if (LevelNo == 9) list = m9;
    // Levels with no list of their own, such as 10 and up, leave it null and are not restricted
    // here.
    if (list) {
      bool ok = false;
      for (const int8_t* p = list; *p >= 0; p++) ok = ok || *p == kind;
      if (!ok) return 0;
    }
    if ((LevelNo == 29 || LevelNo == 30) && kind == HK_STEEL) return 0;
  }
  int32_t held = TeamRecords[MyTeam].KindHeld[kind];
  // Each other active team that holds none of the kind keeps one place free. With a limit of 10, 8
  // on the map and two such teams, 8 + 2 reaches the limit and the player gets -1, unless he holds
  // none himself.
  int32_t reserve = 0;
  for (int32_t t = TEAM_GREEN; t <= TEAM_YELLOW; t++) {
    if (t == MyTeam || !TeamInfo[t].Active) continue;
    int32_t c = TeamRecords[t].KindHeld[kind];
    if (c < 1) reserve += 1 - c;
  }
  if (KindCountOnMap[kind] + reserve >= KindLimitOnMap[kind] && held >= 1) return -1;
  if (held >= k.teamlimit) return -1;
  // Zero means no flag is needed. Otherwise the number must be 1 to 149 and that flag set.
  if (k.needflag == 0) return 1;
  return k.needflag > 0 && k.needflag < 150 && Flags[k.needflag] ? 1 : 0;
}

void HouseDoorPosn(const HOUSE* h, int32_t* x, int32_t* y, int32_t second) {
  if (!h) {
    *x = *y = 0;
    return;
  }
  // Drawn after the null test, so no number is used up when there is no house. A draw of 4 gives
  // HouseDoorCell's point; others shift it along the door's face.
  int32_t r = int32_t(second ? Random2(9) : Random(9));
  int32_t cx = h->cornerx * 16 + 15, cy = h->cornery * 16 + 15, d = Kind(h->kind).dooroffset;
  if (d >= 0) {
    *x = cx + 1;
    *y = cy - d + r - 4;
  } else {
    *x = cx + d + r - 4;
    *y = cy + 1;
  }
}

// Gives a map position, 16 to a cell, not a cell. For house cell (10, 20) an offset of 40 gives
// (176, 295), in cell (11, 18), and -40 gives (135, 336), in cell (8, 21).
void HouseDoorCell(const HOUSE* h, int32_t* x, int32_t* y) {
  if (!h) {
    *x = *y = 0;
    return;
  }
  int32_t cx = h->cornerx * 16 + 15, cy = h->cornery * 16 + 15, d = Kind(h->kind).dooroffset;
  if (d >= 0) {
    *x = cx + 1;
    *y = cy - d;
  } else {
    *x = cx + d;
    *y = cy + 1;
  }
}

// Gives cells, unlike the door functions. With house cell (10, 20) and a 4 x 3 footprint the
// result is (8, 19).
void SetHouseCoords(const HOUSE* h, int32_t* x, int32_t* y) {
  if (!h) FatalError("NULL hptr in SetHouseCoords()", 0);
  const HouseKind& k = Kind(h->kind);
  *x = h->cornerx - k.footw / 2;
  *y = h->cornery - k.footh / 2;
}

// The order is the priority: water beats haunting, and both beat the let and tenant brushes.
int32_t HouseGroundBrush(const HOUSE* h) {
  if (h->FLAGS & (HF_SPOUT | HF_FLOODED)) return 13;
  if (h->FLAGS & HF_HAUNTED) return 12;
  if (!(h->FLAGS & HF_LET)) return Kind(h->kind).groundbrush;
  if (h->tenantclass == TC_EMPTY || h->tenantclass == TC_COCKROACH) return 3;
  return 2;
}

void PaintHouseGround(HOUSE* h) {
  LayBrush(HouseGroundBrush(h), h->farx - h->sizex, h->fary - h->sizey, h->farx, h->fary);
  h->groundmark = -1;
}

// The search ends at the first plot that holds the cell, even if that house is destroyed and the
// answer is therefore null.
HOUSE* HouseAtMapPos(int32_t x, int32_t y) {
  if (!pHouseList) return nullptr;
  const int32_t cx = x >> 4, cy = y >> 4;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (cx >= h->farx - h->sizex && cx <= h->farx && cy >= h->fary - h->sizey && cy <= h->fary)
      return h->STATE >= 6 ? nullptr : h;
  }
  return nullptr;
}
