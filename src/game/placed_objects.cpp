/*
 * Takes a product order from a map cell to an installed item, strips a team of its people, houses
 * and blocks, and keeps a linked list of protected houses per team. AddPlacedObject claims an
 * entry in the team's delivery ring and counts the item as pending in the house under the cell;
 * InstallPlacedObject later turns that pending count into an installed one. Both go through
 * PlacedObjectType, so they touch the same count. List membership lives in two places, the
 * protnext chain and the Protected bit, which have to change together.
 */
#include "game/placed_objects.h"

#include <cstring>

#include "game/game_state.h"
#include "game/mission_tables.h"
#include "platform/errors.h"
#include "platform/game_constants.h"
#include "sim/combat.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/script_data.h"
#include "ui/screen_state.h"
#include "ui/ui_state.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/chain_walks.h"
#include "world/tenant_class_ids.h"

namespace {

constexpr int32_t TubeSiteProduct = 9;
constexpr int32_t MouseTrapProduct = 19;
constexpr int32_t GhostGunkProduct = 21;
constexpr int32_t PlacedProducts = PROD_PLACED_COUNT;  // products 0..29 can be placed
constexpr uint32_t StressFree = 0x100;
constexpr uint32_t Protected = 0x800000;  // FLAGS2

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }

// The mask works because the ring size is a power of two; it also turns -1 into 63, which the
// backward scan in FindRingSlot relies on.
int32_t Wrap(int32_t i) { return i & (DeliveryRingEntries - 1); }

// Pending items in the low four bits, installed ones in the high four; each
// count stays within its four bits.
void AddPending(uint8_t& b) {
  // At 15 the count stops, since one more would carry into the installed half: 0x2f would become
  // 0x30.
  if ((b & 0xf) < 0xf) b = uint8_t(b + 1);
}
// 0x21 (two installed, one pending) becomes 0x30. With nothing pending the installed count still
// rises, so 0x20 also gives 0x30.
void PendingToInstalled(uint8_t& b) {
  int32_t pending = b & 0xf, installed = b >> 4;
  if (pending > 0) pending--;
  if (installed < 15) installed++;
  b = uint8_t(installed << 4 | pending);
}

// The slot a new order goes into, and the write index after it; -1 when every entry is pending.
int32_t FindRingSlot(const TeamData& d, int32_t team, int32_t* newWrite) {
  int32_t w = Wrap(d.DeliveryWrite), r = Wrap(d.DeliveryRead);
  int32_t n = Wrap(w + 1);
  // One entry is kept free, so equal read and write indexes mean an empty ring and never a full
  // one.
  if (n != r) {
    *newWrite = n;
    return w;
  }
  // With no room ahead, a finished entry is reused, newest first, stopping before the read index.
  // The write index then stays put. With read 0 and write 63, entries 62 down to 1 are tried.
  for (int32_t i = Wrap(w - 1); i != r; i = Wrap(i - 1))
    if (DeliveryAt(team, i)->product < 0) {
      *newWrite = w;
      return i;
    }
  return -1;
}

// Moves x left in steps of a cell until it is left of the rectangle.
void MoveLeftOf(int32_t& x, int32_t left) {
  while (x >= left) x -= 16;
}

// The right and bottom edges are excluded, so a point on the border of two cells belongs to just
// one of them.
bool Inside(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
  return x >= l && x < r && y >= t && y < b;
}

}  // namespace

// Wraps the index but checks neither the team nor its buffer; the caller must have done so.
DeliveryEntry* DeliveryAt(int32_t team, int32_t i) {
  return reinterpret_cast<DeliveryEntry*>(TeamDeliveryBuffers[team]) + Wrap(i);
}

int32_t PlacedObjectType(int32_t p) {
  if (p == PROD_PINETREE1 || p == PROD_PINETREE2) return PROD_PINETREE1;
  if (p >= PROD_APPLETREE1 && p <= PROD_APPLETREE6) return PROD_APPLETREE1;
  return p > 0 && p < PlacedProducts ? p : 0;
}

OPPN* ObjectInTheWay(int32_t p, int32_t x, int32_t y, bool characters) {
  if (p < 0 || p >= ProductTypeCount || !OppnList) return nullptr;
  const ProductType& pt = ProductTypes[p];
  if (!pt.clearw || !pt.clearh) return nullptr;
  // The cell is the bottom right corner of the area: a clear width of 3 at x = 10 covers columns
  // 8, 9 and 10.
  for (OPPN* o = characters ? FirstChar() : FirstObject(); o; o = characters ? NextChar(o) : NextObject(o))
    if (!(o->flags & OF_LOCAL) && o->blkxpos > x - pt.clearw && o->blkxpos <= x && o->blkypos > y - pt.clearh &&
        o->blkypos <= y)
      return o;
  return nullptr;
}

int32_t AddPlacedObject(int32_t p, int32_t x, int32_t y, int32_t t) {
  if (!TeamOk(t) || p < 0 || p >= ProductTypeCount || !TeamDeliveryBuffers[t]) return 0;
  TeamData& d = TeamRecords[t];
  int32_t newWrite = 0;
  int32_t slot = FindRingSlot(d, t, &newWrite);
  if (slot < 0) return 0;
  // Everything that can refuse is decided before the ring changes.
  if (p == TubeSiteProduct && NumTubeSites >= MaxTubeSites) return 0;
  d.DeliveryWrite = newWrite;

  HOUSE* h = HouseAtMapPos(x * 16, y * 16);
  const ProductType& pt = ProductTypes[p];
  if (p == TubeSiteProduct) {
    AddTubeSite(x, y, 0, t);
    // A cell outside the blocks gives a negative index, which must not reach HBlkList.
    int32_t b = FindHBlk(x, y);
    if (b >= 0) HBlkList[b].TeamTubeSite[t] += 1;
  } else if (p != GhostGunkProduct && h) {
    AddPending(h->ObjectBytes[PlacedObjectType(p)]);
  }

  if (pt.footw && pt.footh) {
    // The footprint also ends at (x, y) and may reach over the map edge, hence the check on each
    // cell.
    for (int32_t cy = y - pt.footh + 1; cy <= y; cy++)
      for (int32_t cx = x - pt.footw + 1; cx <= x; cx++)
        if (OnMap(cx, cy)) Cold[cy * MapWidth + cx] &= uint8_t(~0x10);
    if (h) {
      int32_t l = (x - pt.footw + 1) * 16, top = (y - pt.footh + 1) * 16, r = (x + 1) * 16, b = (y + 1) * 16;
      // Whoever is heading for a spot under the new item is sent to its left in whole cells,
      // keeping the offset within the cell. For a footprint 2 wide at x = 10 the left edge is 144,
      // so a target of 168 goes to 152 and then 136.
      for (OPPN* o = FirstObject(); o; o = NextObject(o)) {
        if (o->destSite != h || !Inside(o->DestnX, o->DestnY, l, top, r, b)) continue;
        MoveLeftOf(o->DestnX, l);
        if (Inside(o->saDestX, o->saDestY, l, top, r, b)) MoveLeftOf(o->saDestX, l);
      }
    }
  }

  DeliveryEntry* e = DeliveryAt(t, slot);
  e->product = p;
  e->x = x;
  e->y = y;
  if (d.ProductOrdered[p] < 255) d.ProductOrdered[p] += 1;
  d.PlacedObjectCount += 1;

  if (!pt.indoor) {
    // The marker comes up out of the ground; the order can be delivered
    // once it stands.
    SetSpfxTile(uint16_t(GadgetMarkerSpfxType * 5 + t), x, y, OppnList != nullptr);
  } else if (h && h->PendingIndoor < 255) {
    // Indoor items get no marker; this count is lowered again when InstallPlacedObject runs.
    h->PendingIndoor += 1;
  }
  return 1;
}

void InstallPlacedObject(int32_t p, int32_t x, int32_t y, int32_t) {
  if (p < 0 || p >= PlacedProducts) return;
  HOUSE* h = HouseAtMapPos(x * 16, y * 16);
  if (p == TubeSiteProduct) {
    for (int32_t i = 0; i < NumTubeSites; i++)
      if (TubeList[i].cellx == x && TubeList[i].celly == y) {
        TubeList[i].state = 1;
        break;
      }
  }
  if (p == MouseTrapProduct && h) {
    if (h->FLAGS & StressFree) {
      h->changetime = GameTime;
      h->tenantclass = TC_EMPTY;
    }
    h->FLAGS &= ~0x20u;
  }
  // Nothing was counted as pending for this product when it was ordered, so there is nothing to
  // convert.
  if (p == GhostGunkProduct || !h) return;
  int32_t type = PlacedObjectType(p);
  PendingToInstalled(h->ObjectBytes[type]);
  // Only a condition of zero is raised to 100; a further item of the same type leaves a worn
  // condition as it is.
  if (h->GadgetCondition[type] == 0) h->GadgetCondition[type] = 100;
  if (ProductTypes[p].indoor && h->PendingIndoor > 0) h->PendingIndoor -= 1;
  if (h == CurrHouse) fPanelChanged = 1;
}

void FindPlacePosition(OPPN* c, HOUSE* h, int32_t n) {
  if (!c || !h) return;
  // Searches from the far corner leftwards, then row by row upwards. If the plot has n or fewer
  // puddle cells, the character's destination is left unchanged.
  for (int32_t row = 0; row < h->sizey - 1; row++)
    for (int32_t col = 0; col < h->sizex - 1; col++) {
      int32_t x = h->farx - 1 - col, y = h->fary - 1 - row;
      uint16_t v = SpfxAt(x, y);
      if (v < PuddleSpfxBase || v > PuddleSpfxBase + 19) continue;
      if (n-- > 0) continue;
      // Half a cell is added to aim at the middle: column 10 gives 168.
      c->DestnX = x * 16 + 8;
      c->DestnY = y * 16 + 8;
      c->destSite = h;
      return;
    }
}

void KillTeamHoldings(int32_t t) {
  if (!TeamOk(t)) return;
  for (OPPN *p = FirstChar(), *next; p; p = NotTail<&OPPN::nextchar>(next)) {
    // The successor is read before the kill, so the walk does not depend on the links of a killed
    // character.
    next = p->nextchar;
    if (p->teamno == t && p->htk > 0 && !(p->flags2 & 0x20000)) {
      // People indoors are first put at the door and marked as outside, so that they die at a map
      // position.
      if (p->sqf_inhouse && p->currSite) {
        int32_t x, y;
        HouseDoorCell(p->currSite, &x, &y);
        p->xpos = x;
        p->ypos = y;
        p->sqf_inhouse = 0;
      }
      KillCharacter(p);
    }
  }
  if (pHouseList)
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
      if (h->team != t || h->STATE >= HS_DESTROYED) continue;
      TransferHouseGadgets(h, 0);
      // Dating the sale back by the full removal delay makes that delay count as already elapsed.
      h->SoldTime = GameTime - SellTimeToRemove;
      if (!(h->FLAGS & StressFree)) RemoveTenant(h, TenantLeaveScript, 0);
    }
  TeamData& d = TeamRecords[t];
  d.Cadets[0] = 0;
  d.Status |= 0x1;
  if (TeamInfo[t].Computer) {
    TeamInfo[t].Active = 0;
    MakeTeamLists();
  }
  for (int32_t b = 0; b < HBlkCount; b++)
    if (HBlkList[b].Owner == t) SetHBlkOwner(b, 0);
}

void ProtectAdd(HOUSE* h) {
  if (!h) FatalError("NULL hptr in ProtectAdd()", 0);
  // Inserting a member a second time would overwrite its link and could close the list into a
  // loop.
  if ((h->FLAGS2 & Protected) || !TeamOk(h->team)) return;
  TeamData& d = TeamRecords[h->team];
  h->protnext = d.ProtectList;
  d.ProtectList = h;
  h->FLAGS2 |= Protected;
}

int32_t ProtectRemove(HOUSE* h) {
  if (!h || !(h->FLAGS2 & Protected) || !TeamOk(h->team)) return 0;
  TakeOffProtectedList(h, h->team);
  return 1;
}

HOUSE* GetProtectList(int32_t t) { return TeamOk(t) ? TeamRecords[t].ProtectList.get() : nullptr; }

// The team is passed separately because the house's own team field may already name another owner.
// It must be the team whose list holds the house, as the link and the bit are cleared whether or
// not the house is found there.
void TakeOffProtectedList(HOUSE* h, int32_t t) {
  if (!h || !TeamOk(t)) return;
  TeamData& d = TeamRecords[t];
  if (d.ProtectList == h) {
    d.ProtectList = h->protnext;
  } else {
    for (HOUSE* p = d.ProtectList; p; p = p->protnext)
      if (p->protnext == h) {
        p->protnext = h->protnext;
        break;
      }
  }
  h->protnext = nullptr;
  h->FLAGS2 &= ~Protected;
}

void PutOnProtectedList(HOUSE* h, int32_t t) {
  if (!h || !TeamOk(t) || (h->FLAGS2 & Protected)) return;
  TeamData& d = TeamRecords[t];
  h->protnext = d.ProtectList;
  d.ProtectList = h;
  h->FLAGS2 |= Protected;
}

namespace {

// The abode's minimum 1 and target 3 for the team of the row's slot.
void RequireAbode(int32_t row, int32_t kind) {
  const int32_t* r = TriggerRowAt(row);
  if (!r) return;
  // The row names a slot, not a team; TeamOrder translates it.
  int32_t slot = r[TrgSlot];
  if (slot < 0 || slot > 4) return;
  int32_t t = TeamOrder[slot];
  if (!TeamOk(t)) return;
  int32_t i = kind - 38;  // the abode kinds 38..43
  TeamRecords[t].AbodeMinimum[i] = 1;
  TeamRecords[t].AbodeTarget[i] = 3;
}

}  // namespace

void RequireHoodsAbode(int32_t row) { RequireAbode(row, 38); }
void RequirePriestGhostAbodes(int32_t row) {
  RequireAbode(row, 39);
  RequireAbode(row, 40);
}
void RequireHookerAbode(int32_t row) { RequireAbode(row, 41); }
