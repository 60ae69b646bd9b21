/*
 * Writes a house's fence into the overlay map and moves tenants into and out of houses. An overlay
 * value is a row of the item table times five plus the team, so a team's variant of an item is
 * found by arithmetic alone. AddTenant and RemoveTenant are counterparts: both reset the house's
 * class, flags, rent and change time, and both may put a walking person on the map. That person
 * counts against the team's limit, so the tenancy itself has to go through when no person can be
 * made.
 */
#include "world/fences_tenants.h"

#include "game/game_tables.h"
#include "game/house_values.h"
#include "game/mission_tables.h"
#include "game/team_money.h"
#include "media/map_origin.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/scheduler.h"
#include "sim/tasks.h"
#include "ui/name_tables.h"
#include "world/fence_types.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"
#include "world/world_state.h"

int32_t NewTenantMarks;

namespace {

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }

// Unlike Lay, this leaves the cell's COLD_BROKEN bit alone; SetHouseSign uses it for cells of the
// ring that Lay has already gone over.
void PutItem(int32_t x, int32_t y, int32_t v) {
  if (OnMap(x, y)) SpfxMap[y * MapWidth + x] = uint16_t(v);
}
void Lay(int32_t x, int32_t y, int32_t v) {
  if (!OnMap(x, y)) return;
  SpfxMap[y * MapWidth + x] = uint16_t(v);
  Cold[y * MapWidth + x] &= uint8_t(~COLD_BROKEN);
}

// Tenant persons a team has out (types 3 to 5 share one counter) and may have.
bool TenantPersonsBelowLimit(int32_t team) {
  return TeamOk(team) && TeamRecords[team].PeopleCount[PeopleSlot(ctTenantM)] < CharTypeCost(ctTenantM, team);
}

// Sets every form of the position together, so that cell and screen place agree with the point. A
// cell is 16 units wide: the point (100, 60) gives cell (6, 3), scrnx 40 and screen y 80.
void MoveTo(OPPN* p, int32_t x, int32_t y) {
  p->xpos = x;
  p->ypos = y;
  p->blkxpos = x >> 4;
  p->blkypos = y >> 4;
  p->scrnx = x - y;
  SetScrnY(p, (x + y) >> 1);
}

// The task is started first and the destination written after it, so the door of dest is what
// stands when this returns.
void SendTo(OPPN* p, HOUSE* dest, int32_t task, ActListRef list) {
  StartTask(p, task, list);
  HouseDoorPosn(dest, &p->DestnX, &p->DestnY, 0);
  p->destSite = dest;
}

}  // namespace

// Lays the whole ring first, then overwrites the cells beside the door with gates, posts and the
// sign; the later steps count on the ring being there.
void SetHouseSign(HOUSE* h, int32_t type) {
  if (!h || !SpfxMap) return;
  if (type < 0 || type >= FenceTypeCount) type = FENCE_SITE;
  const int32_t t = TeamOk(h->team) ? h->team : 0;
  const int32_t x1 = h->farx, y1 = h->fary, x0 = x1 - h->sizex, y0 = y1 - h->sizey;
  // With postRow 100 and team 2, post is 502. Panels along x are then 507 or 512 and panels along
  // y 517 or 522, which is why the four panel rows must directly follow the post row.
  const int32_t post = FenceTypes[type].postRow * 5 + t, end = FenceTypes[type].endRow * 5 + t;
  const int32_t sign = TeamInfo[t].spfxindex * 5 + t;
  // A team whose sign code names no overlay row puts up no sign: its value would be no item.
  const auto signAt = [&](int32_t row) { return row > 0 && row < SpfxTypeRows; };
  const int32_t G = FenceTypes[FENCE_CORDON].postRow;
  const int32_t dx = h->doorx, dy = h->doory;
  h->fence = type;
  int32_t gate = 0;
  // A gate that is not shut stays 0, so putting it on a cell clears the cell and leaves an
  // opening.
  if (h->FLAGS2 & HF2_GATESHUT) gate = G * 5 + t + ((h->doorside & 1) ? 5 : 15);

  Lay(x1, y1, end);
  Lay(x0, y1, post);
  Lay(x1, y0, end);
  Lay(x0, y0, post);

  int32_t door = gate;
  // An item already in the doorway survives a new fence, unless it is from the four cordon rows
  // starting at G; those give way to the gate's present state.
  if (uint16_t v = SpfxAt(dx, dy); v && (v / 5 < G || v / 5 > G + 3)) door = v;
  for (int32_t x = x0 + 1; x <= x1 - 1; x++)
    for (int32_t y : {y1, y0}) Lay(x, y, x == dx && y == dy ? door : post + (1 + int32_t(Random(2))) * 5);
  for (int32_t y = y0 + 1; y <= y1 - 1; y++)
    for (int32_t x : {x1, x0}) Lay(x, y, x == dx && y == dy ? door : post + (3 + int32_t(Random(2))) * 5);

  const HouseKind& k = HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HK_BUILDING];
  int32_t kk = 0;
  if (h->doorside & 1) {
    // The door on a row: gate and sign beside it along x.
    if (h->sizex > k.footw + 5 && x0 + 1 < dx && dx < x1 - 1) {
      // On a wide plot the gap grows to three cells, and kk shifts everything placed beside the
      // door one cell further out.
      kk = 1;
      PutItem(dx - 1, dy, gate);
      PutItem(dx + 1, dy, gate);
    }
    if (dx + kk + 1 < x1) PutItem(dx + kk + 1, dy, dx + kk + 1 == x1 - 1 ? gate : post);
    if (dx - 1 - kk > x0) PutItem(dx - 1 - kk, dy, dx - 1 - kk == x0 + 1 ? gate : end);
    if (type == FENCE_SITE && signAt(TeamInfo[t].spfxindex)) {
      // The sign goes on the higher side of the door unless it would reach the cell next to the
      // corner. With x0 5, x1 20, dx 16 and kk 1, dx + 3 is 19, so it goes to the lower side, at
      // 12.
      int32_t m = kk + 2;
      if (dx + m >= x1 - 1) {
        if (dx - m > x0 + 1) m = kk + 3;
        PutItem(dx - m, dy, sign);
      } else {
        if (dx + m + 1 < x1 - 1) m = kk + 3;
        PutItem(dx + m, dy, sign);
      }
    }
  } else {
    // The door on a column: the same along y.
    if (h->sizey > k.footh + 5 && y0 + 1 < dy && dy < y1 - 1) {
      kk = 1;
      PutItem(dx, dy - 1, gate);
      PutItem(dx, dy + 1, gate);
    }
    if (dy + kk + 1 < y1) PutItem(dx, dy + kk + 1, dy + kk + 1 == y1 - 1 ? gate : post);
    if (dy - 1 - kk > y0) PutItem(dx, dy - 1 - kk, dy - 1 - kk == y0 + 1 ? gate : post);
    if (type == FENCE_SITE && signAt(TeamInfo[t].spfxindex + 1)) {
      int32_t m = kk + 2;
      if (dy + m >= y1 - 1) {
        if (dy - m > y0 + 1) m = kk + 3;
        PutItem(dx, dy - m, sign + 5);
      } else {
        if (dy + m + 1 < y1 - 1) m = kk + 3;
        PutItem(dx, dy + m, sign + 5);
      }
    }
  }
  h->fencetime = GameTime;
  h->FLAGS2 &= ~HF2_FENCEDAMAGED;
  RedrawIfHouseOnScreen(h);
}

void AddTenant(HOUSE* h, int32_t cls, int32_t setup) {
  if (!h) FatalError("AddTenant to NULL hptr", 0);
  if (cls < 0 || cls >= TenantClassCount) cls = 14;
  const int32_t team = h->team;
  h->newtenantmark = 0;
  // Only a bought tenant of the first ten classes uses up a cadet and sends a person walking from
  // the headquarters; the others are at home at once.
  const bool bought = cls < 10 && setup == 0;
  if (bought && TeamOk(team)) {
    int32_t cadet = TenantClasses[cls].CadetType;
    if (cadet >= 0 && cadet < CadetTypeCount && TeamRecords[team].Cadets[cadet] > 0) TeamRecords[team].Cadets[cadet]--;
  }
  h->tenantclass = cls;
  h->changetime = GameTime;
  ClearHouseMarkUnlessWet(h);
  // The tenant's values start again.
  h->HouseStatusText = 0;
  h->OccupantRent = 0;
  h->GrowthCounter = 0;
  h->GrowthSteps = 0;
  h->StressTotal = 0;
  h->RentTakings = 0;
  h->stressadd = 0;
  // The days of too much stress the new tenant bears: its class's running
  // cost at the difficulty's rate for computer or human teams.
  const int32_t rate = pDifficultyDef ? DifficultyWord(TeamOk(team) && TeamInfo[team].Computer ? 14 : 13) : 100;
  // The rate is a percentage, and the product is taken in 64 bits so it cannot overflow. The
  // division drops the fraction: 250 at a rate of 75 gives 187.
  h->RunningCost = int32_t(int64_t(TenantClasses[cls].RunningCost) * rate / 100);
  if (cls < 14) h->FLAGS |= HF_LOWCLASS;
  h->FLAGS &= ~(HF_EMPTY | 0x400u);
  h->rent = CalcHouseIncome(h, -1, nullptr, nullptr);
  SetRent(h, 8, -1);
  h->newtenantmark = 0;

  HOUSE* hq = TeamOk(team) ? TeamRecords[team].HQ.get() : nullptr;
  if (bought && hq && TenantPersonsBelowLimit(team)) {
    OPPN* p = CreateTenantChar(h, 0);
    int32_t x, y;
    HouseDoorPosn(hq, &x, &y, 0);
    MoveTo(p, x, y);
    p->currSite = hq;
    // The person starts inside the headquarters, so the presence count moves from h to hq along
    // with currSite. The test keeps the house's count from being lowered when it is 0.
    if (h->teampresent[team]) h->teampresent[team]--;
    hq->teampresent[team]++;
    SendTo(p, h, tkWork, ActListAt(alWalkIn));
    h->FLAGS2 &= ~HF2_TENANTHOME;
  } else {
    h->tenantOppn = nullptr;
    h->FLAGS2 |= HF2_TENANTHOME;
  }
}

OPPN* RemoveTenant(HOUSE* h, const uint16_t* script, int32_t evict) {
  if (!h || !(h->FLAGS & HF_LET)) return nullptr;
  const int32_t team = h->team;
  // The mark must be read before it is cleared, or the player's total of new tenants would no
  // longer match the houses.
  if (team == MyTeam && h->newtenantmark > 0) NewTenantMarks--;
  h->newtenantmark = 0;
  OPPN* out = nullptr;
  if (h->tenantclass < TC_EMPTY) {
    OPPN* person = h->tenantOppn;
    // Remembered before a person may be created below, because only one who was already out is
    // detached from the house further down.
    const bool wasOut = person != nullptr;
    if (!person && !script) {
      if (TenantPersonsBelowLimit(team)) person = CreateTenantChar(h, 0);
      HOUSE* hq = TeamOk(team) ? TeamRecords[team].HQ.get() : nullptr;
      if (person && person->htk) {
        // These leave for good, by the nearest travel point or, failing that, the headquarters
        // door. The remaining classes, when not evicted, go back into the headquarters.
        if (h->tenantclass < TC_COUSINA || evict) {
          StartTask(person, tkWork, ActListAt(alWalkVanish));
          int32_t cx, cy;
          int32_t tp = NearestTravelPoint(0, person->blkxpos, person->blkypos, nullptr);
          if (tp >= 0 && tp < NumTubeSites) {
            cx = TubeList[tp].cellx;
            cy = TubeList[tp].celly;
            person->DestnX = cx * 16 + 8;
            person->DestnY = cy * 16 + 8;
          } else if (hq) {
            HouseDoorPosn(hq, &person->DestnX, &person->DestnY, 0);
          }
        } else if (hq) {
          SendTo(person, hq, tkWork, ActListAt(alWalkIn));
        }
      }
      out = person;
    } else if (script && !person) {
      int32_t x, y;
      HouseDoorPosn(h, &x, &y, 0);
      out = CreateEffect(x, y, script);
    }
    if (wasOut) {
      if (evict) person->flags &= ~0x80u;
      person->owner = nullptr;
      h->tenantOppn = nullptr;
      out = person;
    }
  }
  if (OPPN* o = h->otherOppn) StartTask(o, tkWork, ActListAt(alGoHome));
  PickRandomName(TenantClasses[TC_EMPTY].NameSet, &h->forename, &h->surname);
  ClearHouseMarkUnlessWet(h);
  h->changetime = GameTime;
  h->HouseStatusText = 0;
  // The class changes only now, since the choices above still depend on the departing tenant's
  // class.
  h->tenantclass = TC_EMPTY;
  SetRent(h, 8, -1);
  h->FLAGS |= HF_EMPTY;
  h->FLAGS &= ~(HF_LOWCLASS | 0x400u | HF_KIDNAPPED);
  RedrawIfHouseOnScreen(h);
  return out;
}
