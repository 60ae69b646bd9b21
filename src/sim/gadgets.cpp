// Gadgets: their wear, their removal from the map and from houses, the
// delivery of ordered ones, the travel points and the near-the-view test.
#include "game/placed_objects.h"
#include "media/map_origin.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "media/work_screen.h"
#include "platform/game_constants.h"
#include "sim/carried_items.h"
#include "sim/char_types.h"
#include "sim/intelligence.h"
#include "sim/product_types.h"
#include "sim/sat_cases.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "ui/language_text.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/spfx_codes.h"
#include "world/spfx_types.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_state.h"

namespace {

constexpr uint16_t ItemLimit = 0x6000;     // overlay values below this are items
constexpr uint16_t EffectRunning = 0xC000;  // added while the delivery effect builds the item
constexpr int32_t TxtOrderCancelled = 706;

// The products counted inside a house (the rest stand on its plot).
bool CountedInside(int32_t p) {
  // These kinds have no map cell to look for, so WearGadget lowers their count directly; for the
  // others it searches the plot and lets RemoveGadget do the counting.
  switch (p) {
    case PROD_GAS: case PROD_COMPUTER: case PROD_CURTAIN: case PROD_MEDICINE: case PROD_CASHER:
    case PROD_BED: case PROD_MOUSETRAP: case PROD_STEELDOOR: case PROD_SAFE: case PROD_BURGLARALARM:
    case PROD_CAFEMACHINE: case PROD_AUDIO: case PROD_PINHOLE:
      return true;
    default:
      return false;
  }
}

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }

// A cell with EffectRunning added lies above ItemLimit and yields 0, so an item still being built
// counts neither as an order nor as removable.
int32_t ItemCode(uint16_t v) {
  const int32_t row = v < ItemLimit ? SpfxItemRow(v) : 0;
  return row ? SpfxTypes[row].code : 0;
}

// One installed gadget of the kind less; the charge follows the count.
void OneGadgetLess(HOUSE* h, int32_t kind) {
  // The high four bits count installed gadgets and the low four count pending orders, so one
  // gadget is 16. 0x21 becomes 0x11 and the next gadget starts at charge 100; 0x11 becomes 0x01
  // and the charge drops to 0.
  uint8_t& n = h->ObjectBytes[kind];
  n = uint8_t(n >= 16 ? n - 16 : 0);
  h->GadgetCondition[kind] = n < 16 ? 0 : 100;
}

// The target cell of removal and delivery: one step in direction taskcount, or the own cell.
void TargetCell(const OPPN* p, int32_t* x, int32_t* y) {
  static const int32_t dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
  *x = p->xpos >> 4;
  *y = p->ypos >> 4;
  // A taskcount outside 0 to 3 means the worker's own cell.
  if (p->taskcount >= 0 && p->taskcount < 4) {
    *x += dx[p->taskcount];
    *y += dy[p->taskcount];
  }
}

// Settles an order whether it was delivered or dropped. The entry stays in the ring marked -1
// until SkipDoneOrders moves the read index past it, so callers must copy the product first.
void CancelOrder(int32_t team, DeliveryEntry* e) {
  TeamData& d = TeamRecords[team];
  const int32_t p = e->product;
  e->product = -1;
  if (d.PlacedObjectCount > 0) d.PlacedObjectCount -= 1;
  if (p >= 0 && p < ProductTypeCount && d.ProductOrdered[p] > 0) d.ProductOrdered[p] -= 1;
}

}  // namespace

// Moves the read index over settled entries up to the first live one or the write index. With read
// 62, write 2 and entries 62 and 63 settled, it stops at 0. A settled entry behind a live one
// waits its turn.
void SkipDoneOrders(int32_t team) {
  if (!TeamOk(team) || !TeamDeliveryBuffers[team]) return;
  TeamData& d = TeamRecords[team];
  for (int32_t n = 0; n < 64 && (d.DeliveryRead & 63) != (d.DeliveryWrite & 63); n++) {
    if (DeliveryAt(team, d.DeliveryRead)->product >= 0) break;
    d.DeliveryRead = (d.DeliveryRead + 1) & 63;
  }
}

void GiveUpDelivery(OPPN* p) {
  const int32_t t = p->teamno;
  if (p->oppntype != ctDelivery || !TeamOk(t) || !TeamDeliveryBuffers[t]) return;
  if (p->activitycount < 0 || p->activitycount >= DeliveryRingEntries) return;
  DeliveryEntry* e = DeliveryAt(t, p->activitycount);
  const int32_t prod = e->product;
  // The man must still carry the ordered product. Since the hands are emptied below, a second call
  // stops here and the counts go down once.
  if (prod <= PROD_NONE || prod >= PROD_PLACED_COUNT || p->numcarried <= 0 || p->objcarried != prod) return;
  const int32_t ex = e->x, ey = e->y;
  HOUSE* h = HouseAtMapPos(ex * 16, ey * 16);
  // An indoor order has no marker on the map, so only the house's pending counts are lowered.
  if (ProductTypes[prod].indoor) {
    if (h) {
      uint8_t& n = h->ObjectBytes[PlacedObjectType(prod)];
      if (n & 0xF) n = uint8_t(n - 1);
      if (h->PendingIndoor > 0) h->PendingIndoor -= 1;
      if (h == CurrHouse) fPanelChanged = 1;
    }
  } else {
    // The marker's remainder by 5 is its team. Checking it keeps another team's order on the same
    // cell from being cleared.
    const uint16_t v = SpfxAt(ex, ey);
    if (ItemCode(v) == SPFX_PLACED_ORDER && v % 5 == t) RemoveGadget(prod, h, ex, ey);
  }
  CancelOrder(t, e);
  // Teams not run by the computer get the product back into stock; the count is a byte and stops
  // at 255.
  if (!TeamInfo[t].Computer) {
    uint8_t& stock = TeamRecords[t].ProductMade[PlacedObjectType(prod)];
    if (stock < 255) stock += 1;
  }
  p->objcarried = 0;
  p->numcarried = 0;
  SkipDoneOrders(t);
  if (t == MyTeam) SetMessage(GetMessageText(ProductNameText(prod)), nullptr, GetMessageText(TxtOrderCancelled));
}

namespace {

// A delivery man whose walk ended away from his order's cell (its spot shut
// off from the way in) gives the order up, so the orders behind it are
// carried out.
void GiveUpUnreachedOrder(OPPN* p, int32_t x, int32_t y) {
  const int32_t t = p->teamno;
  if (!TeamOk(t) || !TeamDeliveryBuffers[t] || p->activitycount < 0 || p->activitycount >= DeliveryRingEntries) return;
  const DeliveryEntry* e = DeliveryAt(t, p->activitycount);
  // Standing on the order's own cell is not a failed walk, so the order is kept.
  if (e->x == x && e->y == y) return;
  GiveUpDelivery(p);
}

// Products whose items a worker may take off the map (the empty rows may not).
bool IsRemovableProduct(int32_t p) { return p > PROD_NONE && p < PROD_PLACED_COUNT; }

}  // namespace

void WearGadget(HOUSE* h, int32_t product, int32_t amount) {
  if (!h || product <= 0 || product >= PROD_PLACED_COUNT) return;
  const int32_t kind = PlacedObjectType(product);
  // The charge is a signed byte: it may pass below zero.
  h->GadgetCondition[kind] = uint8_t(h->GadgetCondition[kind] - uint8_t(amount));
  // Read as signed, an overdrawn charge counts as used up: 3 less 5 is stored as 254 and read as
  // -2.
  if (int8_t(h->GadgetCondition[kind]) < 1) {
    if (!CountedInside(product)) {
      const int32_t row = ProductTypes[product].spfxrow;
      // The plot is searched up to and including its far corner, and the first item of this row
      // goes. RemoveGadget lowers the count itself, hence the return before OneGadgetLess.
      for (int32_t y = h->fary - h->sizey; y <= h->fary; y++)
        for (int32_t x = h->farx - h->sizex; x <= h->farx; x++) {
          const uint16_t v = SpfxAt(x, y);
          if (v && v < ItemLimit && SpfxItemRow(v) == row && row) {
            RemoveGadget(product, h, x, y);
            return;
          }
        }
      return;
    }
    OneGadgetLess(h, kind);
  }
  if (h == CurrHouse) fPanelChanged = 1;
}

// Takes a placed item or an order marker off the map and out of the counts of the house or travel
// point list. The cell is read first because its value decides which count drops and how the
// debris looks.
void RemoveGadget(int32_t product, HOUSE* h, int32_t x, int32_t y) {
  if (product < 0 || product >= ProductTypeCount) return;
  const uint16_t v = SpfxAt(x, y);
  const int32_t g = PlacedObjectType(product);
  const bool order = ItemCode(v) == SPFX_PLACED_ORDER;
  if (product == PROD_TUBESITE) {
    for (int32_t i = 0; i < NumTubeSites; i++) {
      if (TubeList[i].cellx != x || TubeList[i].celly != y) continue;
      const int32_t b = FindHBlk(x, y), t = TubeList[i].team;
      if (b >= 0 && b < HBlkCount && TeamOk(t) && HBlkList[b].TeamTubeSite[t] > 0) HBlkList[b].TeamTubeSite[t] -= 1;
      // The gap is closed because NearestTravelPoint scans the list without holes. Indexes of
      // later points shift down by one.
      for (int32_t j = i + 1; j < NumTubeSites; j++) TubeList[j - 1] = TubeList[j];
      NumTubeSites -= 1;
      break;
    }
  } else if (h && g > 0 && g < PROD_PLACED_COUNT) {
    // A marker lowers the pending count in the low four bits, an installed item the count in the
    // high four.
    if (order) {
      if (h->ObjectBytes[g] & 0xF) h->ObjectBytes[g] -= 1;
    } else {
      OneGadgetLess(h, g);
    }
  }
  if (!OnMap(x, y)) return;
  SpfxMap[y * MapWidth + x] = 0;
  const ProductType& pt = ProductTypes[product];
  // The footprint runs from the cell towards lower x and y: 2 wide and 1 high at (10, 7) frees
  // (10, 7) and (9, 7).
  for (int32_t j = 0; j < pt.footh; j++)
    for (int32_t i = 0; i < pt.footw; i++)
      if (OnMap(x - i, y - j)) Cold[(y - j) * MapWidth + x - i] |= COLD_FREE;
  RedrawIfTileOnScreen(x, y);
  if (product == PROD_TRAPDOOR && !order) return;
  if (OPPN* e = CreateEffect(x * 16 + 8, y * 16 + 8, DebrisScript)) {
    e->teamremap = v % 5;
    e->gfx = uint32_t(order ? SpfxTypes[GadgetMarkerSpfxType].picture : pt.picture);
  }
}

// Distance is counted in cells along x plus along y. Team 0 on either side matches any team, and
// on a tie the lower index wins. With no match the result is -1 and the distance 1000000.
int32_t NearestTravelPoint(int32_t team, int32_t cx, int32_t cy, int32_t* distance) {
  int32_t best = -1, bestD = 1000000;
  const int32_t n = NumTubeSites < MaxTubeSites ? NumTubeSites : MaxTubeSites;
  for (int32_t i = 0; i < n; i++) {
    const TubeSite& s = TubeList[i];
    if (!s.state || !(s.team == 0 || team == 0 || s.team == team)) continue;
    const int32_t d = (cx > s.cellx ? cx - s.cellx : s.cellx - cx) + (cy > s.celly ? cy - s.celly : s.celly - cy);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  if (distance) *distance = bestD;
  return best;
}

int32_t IsNearView(int32_t x, int32_t y) {
  if (GameWindowMode != 0) return 0;
  // Map position to screen: x 320, y 160 gives 160 across and 240 down. The point must lie less
  // than 250 from the view's centre on both axes.
  const int32_t sx = x - y, sy = (x + y) >> 1;
  const int32_t vx = (Xorigin - Yorigin) * 16 + MapViewW / 2;
  const int32_t vy = ((Xorigin + Yorigin + 1) * 16) / 2 + MapViewH / 2;
  const int32_t dx = sx > vx ? sx - vx : vx - sx, dy = sy > vy ? sy - vy : vy - sy;
  return dx < 250 && dy < 250 ? 1 : 0;
}

void SatRemoveObject(OPPN* p, bool& again) {
  int32_t x, y;
  TargetCell(p, &x, &y);
  const uint16_t v = SpfxAt(x, y);
  const int32_t code = ItemCode(v);
  int32_t product = -1;
  // A marker tells only the team, not the product, so the product is looked up in that team's ring
  // by cell. If no live entry matches, product stays -1 and nothing is removed.
  if (code == SPFX_PLACED_ORDER) {
    const int32_t t = v % 5;
    if (TeamDeliveryBuffers[t]) {
      TeamData& d = TeamRecords[t];
      for (int32_t i = d.DeliveryRead & 63, n = 0; i != (d.DeliveryWrite & 63) && n < 64; i = (i + 1) & 63, n++) {
        DeliveryEntry* e = DeliveryAt(t, i);
        if (e->x != x || e->y != y || e->product < 0) continue;
        product = e->product;
        CancelOrder(t, e);
        break;
      }
    }
  } else if (code) {
    // A standing item is traced back to its product by its code; the first removable product with
    // that code is taken.
    for (int32_t i = 0; i < ProductTypeCount && product < 0; i++)
      if (IsRemovableProduct(i) && ProductTypes[i].spfxcode == code) product = i;
  }
  if (product >= 0) {
    RemoveGadget(product, HouseAtMapPos(x * 16, y * 16), x, y);
    if (IsNearView(x * 16, y * 16)) PlaySound(SND_EXPLSM, 0);
  }
  // Set whether or not something was removed, so an empty cell does not hold the worker up.
  p->fetchNext = 1;
  again = true;
}

void SatDeliverObject(OPPN* p, bool& again) {
  int32_t x, y;
  TargetCell(p, &x, &y);
  const int32_t t = p->teamno;
  // The marker may have been removed while the man walked; then there is nothing to install and
  // the order may have to be given up.
  if (ItemCode(SpfxAt(x, y)) == SPFX_PLACED_ORDER && TeamOk(t) && TeamDeliveryBuffers[t]) {
    DeliveryEntry* e = DeliveryAt(t, p->activitycount);
    const int32_t prod = e->product;
    if (prod >= 0 && prod < PROD_PLACED_COUNT) {
      // Here this closes a fulfilled order, lowering the outstanding counts before the item is
      // installed.
      CancelOrder(t, e);
      InstallPlacedObject(prod, x, y, t);
      // The remainder by 5 holds the team for a travel point and 1 for other items: row 20 for
      // team 3 is stored as 103.
      const int32_t digit = prod == PROD_TUBESITE ? t : 1;
      const ProductType& pt = ProductTypes[prod];
      OPPN* fx = CreateEffect(x * 16 + 8, y * 16 + 8, ItemBuildScript);
      if (fx) fx->gfx = uint32_t(pt.picture);
      if (OnMap(x, y)) {
        uint16_t& cell = SpfxMap[y * MapWidth + x];
        // While the effect runs the cell holds 103 + 0xC000 = 49255. Without an effect the
        // finished value is written at once, as nothing would complete it later. PROD_GHOSTGUNK
        // leaves the cell empty.
        cell = prod == PROD_GHOSTGUNK ? 0 : uint16_t(pt.spfxrow * 5 + digit + (fx ? EffectRunning : 0));
      }
    }
    p->objcarried = 0;
    p->numcarried = 0;
    // Must follow CancelOrder, which marks the entry this skips.
    SkipDoneOrders(t);
    RedrawIfTileOnScreen(x, y);
  } else {
    GiveUpUnreachedOrder(p, x, y);
  }
  p->fetchNext = 1;
  again = true;
}
