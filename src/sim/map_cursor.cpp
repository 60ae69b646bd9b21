// The map cursor object: the pointer picture for what a click would do, the
// object a click would act on, and the plot or object outline being placed.
// It draws no random numbers and changes no shared game state.
#include "sim/map_cursor.h"

#include <cstdlib>

#include "game/computer_teams.h"
#include "media/map_render.h"
#include "media/sprite_numbers.h"
#include "platform/mode_stack.h"
#include "sim/char_types.h"
#include "sim/product_types.h"
#include "sim/programs.h"
#include "sim/seq.h"
#include "sim/undes_acts.h"
#include "sim/undes_ids.h"
#include "ui/mouse_pointer.h"
#include "ui/select_box.h"
#include "ui/ui_state.h"
#include "world/chain_walks.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/map_view_hooks.h"
#include "world/pools.h"
#include "world/spfx_codes.h"
#include "world/world_state.h"

// Map position under the pointer in fine units, 16 to a cell. Cursor_prg refreshes both on the
// last subtick, before it calls NearestObject, which measures from them.
int32_t PointerMapX, PointerMapY;
// Null unless the last full cursor run found a house under the pointer in the default branch; the
// attack-house, buying, placing and demolishing modes leave it null.
HOUSE* HoverHouse;
// Shared by house buying and object placing: kind holds a house kind in the first and a product
// number in the second. farx and fary are the far corner, and the other sides are worked out back
// from it.
HousePlot PlayerPlot;

namespace {

// What a click does (CurrFunction), as the cursor reads it.
constexpr int32_t FnPickup = -9, FnAttackHouse = -8, FnUndes = -7, FnAttackHouseGang = -6, FnAttack = -2,
                  FnMove = -1, FnNone = 0, FnWork = 1, FnFight = 2, FnBuyHouse = 3, FnPlaceObject = 4,
                  FnDemolish = 6, FnUndesOrder = 7;
// Input codes ScreenToMap gives under the pointer.
constexpr int32_t CodeMap = MapViewButton, CodePlaceHouse = 655, CodePlaceObject = 663;
constexpr int32_t Reach = 32;  // a marked object lies closer than this on both axes

constexpr uint32_t OF_CLICKABLE = 0x01, OF_FIGHTABLE = 0x04, OF_SEVERAL = 0x80, OF_ANYFIGHT = 0x200;
constexpr uint32_t OF2_CARRIEDITEM = 0x80, OF2_PICKUP = 0x800, OF2_PICKUPOWN = 0x1000;
constexpr uint32_t CM_PICKUPANY = 0x04, CM_FIGHTOWN = 0x80000;  // CheatMask bits
constexpr uint32_t HF2_NOACTS = 0x20000000, HF2_NOGADGETS = 0x4000;
constexpr int32_t ProductOnHouse = PROD_COUNT;  // no product is placed on a house by itself

int32_t Mice(int32_t index) { return spr::Id(spr::BankMice, index); }
int32_t Sync() { return SyncCount.load(); }

// An 8-frame back-and-forth run over five pictures from first.
int32_t Swing(int32_t first, bool fast) {
  // With Sync at 13 the fast run takes step 5, picture first + 3; the slow run halves it to 6 and
  // takes step 6, picture first + 2.
  static const int8_t kSwing[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  const int32_t f = (fast ? Sync() : Sync() / 2) & 7;
  return Mice(first + kSwing[f]);
}
// The 16-frame run: eight pictures forward, then back.
int32_t Spin(int32_t variant) {
  static const int8_t kFirst[4] = {81, 89, 73, 89};
  // Step 10 shows picture 15 - 10 = 5. Steps 7 and 8 both show picture 7, and steps 15 and 0 both
  // show picture 0, so each end is held for two counts.
  const int32_t f = Sync() & 15;
  return Mice(kFirst[variant & 3] + (f < 8 ? f : 15 - f));
}
int32_t PlacingObject() { return Mice(ptrObjectFirst + (Sync() / 2) % 6); }

// Accepts null, so callers can pass the result of a house lookup unchecked. The destroyed state
// itself is already outside the range.
bool Complete(const HOUSE* h) { return h && h->STATE >= HS_COMPLETE && h->STATE < HS_DESTROYED; }
bool LargeBoxDragged() { return DragMode == 1 && SelectBox.drawn; }
bool Several() { return NumSelected > 1 || (CurrOppn && (CurrOppn->flags & OF_SEVERAL)); }

// Whether a product row may be taken away again (outdoor items with a footprint).
bool RemovableCode(int32_t code) {
  // Row 0 is skipped, and a code of 0 matches nothing, so products without a map code can't make
  // an empty value look removable.
  for (int32_t i = 1; i < ProductTypeCount; i++)
    if (ProductTypes[i].footw > 0 && ProductTypes[i].spfxcode == code && code != 0) return true;
  return false;
}
bool RemovableItem(uint16_t v) {
  // Row 0 means the value belongs to no item row. A placed order counts as removable even when no
  // product row carries its code.
  const int32_t row = SpfxItemRow(v);
  if (!row) return false;
  const int32_t code = SpfxTypes[row].code;
  return code == SPFX_PLACED_ORDER || RemovableCode(code);
}

// Whether the act suits the house under the pointer.
bool ActSuitsHouse(int32_t act, const HOUSE* h, const OPPN* actor) {
  // The house must not be null, since its flags are read at once. The actor is read only for the
  // delivery act.
  const bool complete = Complete(h);
  const uint32_t f = h->FLAGS;
  switch (act) {
    case ACT_HOOD1_EXTORT: case ACT_GHOST1_HAUNT: case ACT_HOOKER6_PARTY: case ACT_BRUTO3_FENCE:
      return complete && (f & HF_LET);
    case ACT_HOOD5_ARSON: case ACT_BRUTO1_DESTROY:
      return complete && !(f & HF_HQ) && !(h->FLAGS2 & HF2_NOACTS);
    // Either bit is enough here, whereas the tests that compare with the mask again, as in the
    // kidnap case, need both bits set.
    case ACT_HOOD6_PICKET: return complete && (f & 0x4010000u);
    case ACT_HOOD7_KIDNAP: return complete && (f & 0x82u) == 0x82u;
    case ACT_PRIEST1_RESOURCE: return complete && (f & 0x10000u);
    case ACT_PRIEST3_MONEY: return (f & HF_HQ) && h->team != 0;
    case ACT_PRIEST5_FREE: return (f & 0x1000000u) != 0;
    // Also true for a house in the destroyed state, because that lies outside the complete range.
    case ACT_BRUTO2_RAMPAGE: return !complete;
    case ACT_SABOT2_BOMB: return complete && (f & 0x800012u);
    case ACT_SABOT3_FLOOD: return (f & 0x4002u) == 0x4002u;
    // The carried object must be numbered 0 to 29; a negative number fails, as does anything from
    // 30 up.
    case ACT_DELIVER_GOODS: return (f & 0x4002u) == 0x4002u && actor->objcarried >= 0 && actor->objcarried <= 29;
    default: return false;
  }
}

// The object of the next chain nearest to the pointer that the test accepts,
// when it lies within reach on both axes.
template <class Test>
OPPN* NearestObject(Test ok) {
  OPPN* best = nullptr;
  int32_t bestD = 0;
  for (OPPN* o = FirstObject(); o; o = NextObject(o)) {
    if (!ok(o)) continue;
    // Candidates are ranked by the sum of both axis distances: 10 across and 5 down gives 15. On a
    // tie the earlier object in the chain stays, as only a smaller sum replaces it.
    const int32_t d = std::abs(o->xpos - PointerMapX) + std::abs(o->ypos - PointerMapY);
    if (!best || d < bestD) {
      best = o;
      bestD = d;
    }
  }
  // Reach is tested once, on the winner, and on each axis apart: 31 by 31 passes, 32 by 0 does
  // not.
  if (best && (std::abs(best->xpos - PointerMapX) >= Reach || std::abs(best->ypos - PointerMapY) >= Reach)) return nullptr;
  return best;
}

// A tile of a brush, 0 when the map's brush is too small to have it.
uint16_t CursorTile(int32_t brush, int32_t i) {
  // The tests run left to right, so the list, the brush and the index are all checked before a
  // tile is read.
  return BrushList && BrushList[brush] && i < BrushWidth(brush) * BrushHeight(brush) ? BrushTile(brush, i) : 0;
}

void DrawCell(int32_t x, int32_t y, uint16_t tile, int32_t restore) {
  // Restoring ignores the given tile and redraws the map's own one; cells off the map get tile 0
  // instead of an index outside the row-by-row array.
  if (restore) tile = OnMap(x, y) ? Map[y * MapWidth + x] : 0;
  RedrawMapCell(tile, x, y, 0, 0);
}

// The object rectangle CursorFitObject last chose.
int32_t ObjX0, ObjY0, ObjX1 = -1, ObjY1 = -1;

// The smallest plot, with the house's far corner on cell x, y. footw and footh must be set first.
// With footw 4 the sides lie at x - 5 and x + 2 and the house fills x - 3 to x, leaving one clear
// column on either side.
void SetPlotDefault(HousePlot& p, int32_t x, int32_t y) {
  p.cornerdx = p.cornerdy = 2;
  p.sizex = p.footw + 3;
  p.sizey = p.footh + 3;
  p.farx = x + 2;
  p.fary = y + 2;
}

// The plot's sides: low x, low y (far corner less size), far x, far y.
int32_t LowX(const HousePlot& p) { return p.farx - p.sizex; }
int32_t LowY(const HousePlot& p) { return p.fary - p.sizey; }
// The far corner cell of the house; its footprint runs back from here. Adding the same amount to
// farx and cornerdx moves the far side and leaves the house where it is.
int32_t HouseX(const HousePlot& p) { return p.farx - p.cornerdx; }
int32_t HouseY(const HousePlot& p) { return p.fary - p.cornerdy; }

bool Free(const HousePlot& p) { return PlotIsFree(p, p.farx, p.fary) != 0; }
// A size is the distance between two sides, so the plot covers one cell more. With footw 4,
// marginx 2 and extrax 3, SX is 9 and the plot may be 12 cells wide, a sizex of 11.
bool WithinLargest(const HousePlot& p, int32_t SX, int32_t SY, const HouseKind& k) {
  return p.sizex + 1 <= SX + k.extrax && p.sizey + 1 <= SY + k.extray;
}

}  // namespace

// Works by fitphase. Phase 0 searches for a free spot near the cell and stretches the plot to one
// side of its block, phase 1 regrows the plot towards the pointer, and phase 2 moves the house
// inside a fixed plot. Without dragging, phases 1 and 2 only test the plot again. The result is
// also kept in placed, which picks the drawing tiles.
int32_t CursorFitHouse(int32_t x, int32_t y, int32_t dragging) {
  HousePlot& p = PlayerPlot;
  // A kind outside the table falls back to HK_BUILDING, so the row read is always a real one.
  const HouseKind& k = HouseKinds[p.kind >= 0 && p.kind < HouseKindCount ? p.kind : HK_BUILDING];
  p.footw = k.footw;
  p.footh = k.footh;
  const int32_t SX = k.marginx + k.footw + 3, SY = k.marginy + k.footh + 3;
  // These two fields serve here as a cell's x and y; a zero in either leaves the direction as it
  // was.
  const bool lastDrag = p.teamslot != 0 && p.tenantclass != 0;
  if (p.fitphase == 0) {
    SetPlotDefault(p, x, y);
    if (lastDrag) {
      // The longer axis decides, and a tie goes to x. With the pointer at 20, 20 and the stored
      // cell at 30, 22, dx is 10 and dy is 2, giving direction 0, towards higher x.
      const int32_t dx = p.teamslot - x, dy = p.tenantclass - y;
      if (std::abs(dx) < std::abs(dy))
        CurrDirn = dy > 0 ? 1 : 3;
      else
        CurrDirn = dx > 0 ? 0 : 2;
    }
    // Directions 0 to 3 are +x, +y, -x and -y, so d ^ 2 is the opposite of d, and d + 1 and d + 3
    // are the two sideways ones.
    static const int32_t kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, 1, 0, -1};
    const int32_t d = CurrDirn & 3;
    bool found = Free(p);
    // The spot at the pointer is tried first, then rings 1 to 3 cells out. Along each ring side
    // the sideways step j / 2 runs 0, 1, 1, 2, 2 and so on, odd j to one hand and even j to the
    // other.
    for (int32_t r = 1; r <= 3 && !found; r++)
      for (int32_t j = 1; j <= 2 * r + 1 && !found; j++) {
        // At equal distance the spot opposite the direction wins, then the one along it, then the
        // sideways ones. For d 0, r 1, j 1 the first far corner tried is x + 1, y + 2.
        const int32_t order[4] = {d ^ 2, d, (d + 1) & 3, (d + 3) & 3};
        for (int32_t t : order) {
          const int32_t side = (j & 1) ? ((t + 1) & 3) : ((t + 3) & 3);
          const int32_t fx = x + 2 + r * kDx[t] + (j / 2) * kDx[side];
          const int32_t fy = y + 2 + r * kDy[t] + (j / 2) * kDy[side];
          // The candidate corner is passed in separately, so the plot itself changes only once a
          // spot is free.
          if (PlotIsFree(p, fx, fy)) {
            p.farx = fx;
            p.fary = fy;
            found = true;
            break;
          }
        }
      }
    // The default plot is put back so that the refused outline still follows the pointer.
    if (!found) {
      SetPlotDefault(p, x, y);
      p.placed = 0;
      return 0;
    }
    // The house's far corner must lie in a block; a negative index means there is none, and it
    // must not reach HBlkList.
    const int32_t block = FindHBlk(HouseX(p), HouseY(p));
    if (block < 0) {
      p.placed = 0;
      return 0;
    }
    p.fitblock = block;
    const HBlk& b = HBlkList[block];
    switch (d) {
      case 0: {
        // The far side moves to one cell inside the block's edge while the house stays put: with
        // farx 22 and b.x1 30, grow is 7 and farx becomes 29. A negative grow takes the size below
        // the minimum and is refused below.
        const int32_t grow = b.x1 - 1 - p.farx;
        p.farx += grow, p.cornerdx += grow, p.sizex += grow;
        break;
      }
      case 1: {
        const int32_t grow = b.y1 - 1 - p.fary;
        p.fary += grow, p.cornerdy += grow, p.sizey += grow;
        break;
      }
      // Only the size changes, since the low side is farx less sizex; it ends at b.x0 + 1.
      case 2: p.sizex += LowX(p) - (b.x0 + 1); break;
      default: p.sizey += LowY(p) - (b.y0 + 1); break;
    }
    if (p.sizex >= k.footw + 3 && p.sizey >= k.footh + 3 && Free(p) && WithinLargest(p, SX, SY, k)) {
      p.placed = 1;
      return 1;
    }
    SetPlotDefault(p, x, y);
    p.placed = 0;
    return 0;
  }
  // The sides stay fixed and only the corner offsets change; a larger offset moves the house to
  // lower x or y. One clear cell is kept inside each side: with footw 4 and sizex 10, cornerdx
  // stays between 2 and 5.
  if (p.fitphase == 2 && dragging) {
    // The house slides within its plot towards the pointer.
    while (x < HouseX(p) && p.cornerdx + p.footw + 1 < p.sizex) p.cornerdx++;
    while (x > HouseX(p) && p.cornerdx >= 3) p.cornerdx--;
    while (y < HouseY(p) && p.cornerdy + p.footh + 1 < p.sizey) p.cornerdy++;
    while (y > HouseY(p) && p.cornerdy >= 3) p.cornerdy--;
    // Back to phase 0, so the next fit searches for a new spot.
    if (!Free(p)) p.fitphase = 0;
  } else if (p.fitphase == 1 && dragging) {
    const int32_t d = CurrDirn & 3;
    // The smallest plot on every side but the door's.
    if (d != 0) {
      // Taking the same amount from all three fields keeps the house and the low side in place.
      // With farx 25, sizex 12 and cornerdx 5 the house is at 20; afterwards they are 22, 9 and 2,
      // and it is still at 20.
      const int32_t shrink = p.cornerdx - 2;
      p.farx -= shrink, p.sizex -= shrink, p.cornerdx = 2;
    }
    if (d != 1) {
      const int32_t shrink = p.cornerdy - 2;
      p.fary -= shrink, p.sizey -= shrink, p.cornerdy = 2;
    }
    // Must follow the far side's shrinking, because it uses the new cornerdx. It pulls the low
    // side in to one clear cell from the house.
    if (d != 2) p.sizex = p.footw + p.cornerdx + 1;
    if (d != 3) p.sizey = p.footh + p.cornerdy + 1;
    if (Free(p)) {
      // It grows one cell at a time towards the pointer: low x, low y, far x,
      // far y. The house keeps its cell, so the same pointer gives the same
      // plot at the next step.
      for (bool grew = true; grew;) {
        // Passes repeat until no side can move. Each side gains at most one cell a pass, so a
        // blocked side doesn't stop the others and no side uses up the size limit first.
        grew = false;
        for (int32_t side = 0; side < 4; side++) {
          // The step is tried on a copy, so a refused one leaves the plot untouched.
          HousePlot q = p;
          if (side == 0 && x < LowX(q)) q.sizex++;
          else if (side == 1 && y < LowY(q)) q.sizey++;
          else if (side == 2 && x > q.farx) q.farx++, q.sizex++, q.cornerdx++;
          else if (side == 3 && y > q.fary) q.fary++, q.sizey++, q.cornerdy++;
          else continue;
          if (!Free(q) || !WithinLargest(q, SX, SY, k)) continue;
          p = q;
          grew = true;
        }
      }
    } else {
      p.fitphase = 0;
    }
  }
  // Phases 1 and 2 end here whatever happened above, so placed reflects the plot as it now stands.
  p.placed = Free(p) && FindHBlk(HouseX(p), HouseY(p)) >= 0 ? 1 : 0;
  return p.placed;
}

// Draws the plot, or with restore puts the map's tiles back over the same cells. The restoring
// call must come before PlayerPlot changes, or the old outline would stay on screen.
void CursorDrawFootprint(int32_t restore) {
  const HousePlot& p = PlayerPlot;
  if (p.farx < 0) return;
  const bool ok = p.placed != 0;
  const int32_t hx = HouseX(p), hy = HouseY(p), d = CurrDirn & 3;
  for (int32_t y = hy - p.footh + 1; y <= hy; y++)
    for (int32_t x = hx - p.footw + 1; x <= hx; x++)
      DrawCell(x, y, CursorTile(CursorTileBrush, ok ? CursorFootprintOk : CursorRefused), restore);
  // The outline tile depends on the direction as well as on whether the plot fits.
  const uint16_t edge = CursorTile(CursorTileBrush, ok ? CursorOutlineOk + d : d);
  const int32_t x0 = LowX(p), y0 = LowY(p);
  for (int32_t x = x0; x <= p.farx; x++) {
    DrawCell(x, y0, edge, restore);
    DrawCell(x, p.fary, edge, restore);
  }
  // The corners were drawn with the rows above, so the columns leave them out.
  for (int32_t y = y0 + 1; y < p.fary; y++) {
    DrawCell(x0, y, edge, restore);
    DrawCell(p.farx, y, edge, restore);
  }
}

// Sets the outline rectangle and placed for the product in PlayerPlot.kind, which the caller must
// store first. An indoor product marks the whole house under the cell; others mark their own
// footprint, ending at the cell.
int32_t CursorFitObject(int32_t x, int32_t y) {
  HousePlot& p = PlayerPlot;
  const int32_t product = p.kind;
  p.farx = x;  // the cell a placed gadget is sent for
  p.fary = y;
  // The lookup takes fine map units, so the cell's centre is used: cell 5 gives 88.
  const HOUSE* h = HouseAtMapPos(x * 16 + 8, y * 16 + 8);
  bool fits;
  if (product < 0 || product >= ProductTypeCount) {
    ObjX0 = ObjX1 = x, ObjY0 = ObjY1 = y;
    fits = false;
  } else if (const ProductType& t = ProductTypes[product]; t.indoor) {
    if (h) {
      const HouseKind& k = HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HK_BUILDING];
      ObjX1 = h->cornerx + 1, ObjY1 = h->cornery + 1;
      // The rectangle is two cells larger than the footprint each way. With cornerx 20 and footw 4
      // it runs from 16 to 21.
      ObjX0 = ObjX1 - (k.footw + 2) + 1, ObjY0 = ObjY1 - (k.footh + 2) + 1;
      fits = Complete(h) && !(h->FLAGS2 & HF2_NOGADGETS);
    } else {
      ObjX0 = ObjX1 = x, ObjY0 = ObjY1 = y;
      fits = false;
    }
  } else {
    // A product without a footprint size still takes one cell.
    const int32_t w = t.footw > 0 ? t.footw : 1, ht = t.footh > 0 ? t.footh : 1;
    ObjX1 = x, ObjY1 = y, ObjX0 = x - w + 1, ObjY0 = y - ht + 1;
    // A house flagged HF2_NOGADGETS refuses the product, and PROD_TENANTDIY is refused on a house
    // that lacks HF_LET. Open ground passes both tests.
    fits = !(h && (h->FLAGS2 & HF2_NOGADGETS)) && !(product == PROD_TENANTDIY && h && !(h->FLAGS & HF_LET));
    // The margin cells must meet the same ground test as the footprint and hold no item; the first
    // bad cell ends both loops.
    for (int32_t cy = ObjY0 - t.marginy; fits && cy <= ObjY1 + t.marginy; cy++)
      for (int32_t cx = ObjX0 - t.marginx; fits && cx <= ObjX1 + t.marginx; cx++)
        if ((ColdAt(cx, cy) & t.cellMask) != t.cellValue || SpfxAt(cx, cy) != 0) fits = false;
  }
  p.placed = fits ? 1 : 0;
  return p.placed;
}

void CursorDrawOutline(int32_t restore) {
  // The rectangle starts out empty, with its far corner at -1, so nothing is drawn or restored
  // before the first fit.
  if (ObjX1 < ObjX0 || ObjY1 < ObjY0) return;
  const bool ok = PlayerPlot.placed != 0;
  const uint16_t tile = ok ? CursorTile(CursorObjectBrush, 0) : CursorTile(CursorTileBrush, CursorRefused);
  for (int32_t y = ObjY0; y <= ObjY1; y++) {
    DrawCell(ObjX0, y, tile, restore);
    // A rectangle one cell wide has a single column, which is not drawn twice.
    if (ObjX1 != ObjX0) DrawCell(ObjX1, y, tile, restore);
  }
  for (int32_t x = ObjX0 + 1; x < ObjX1; x++) {
    DrawCell(x, ObjY0, tile, restore);
    if (ObjY1 != ObjY0) DrawCell(x, ObjY1, tile, restore);
  }
}

static void ClampCell(int32_t& cx, int32_t& cy) {
  cx = cx < 0 ? 0 : cx >= MapWidth ? MapWidth - 1 : cx;
  cy = cy < 0 ? 0 : cy >= MapHeight ? MapHeight - 1 : cy;
}

// Refits the house plot without a full cursor run. It does nothing until Cursor_prg has taken over
// the chosen kind, since the sizes and phase would belong to another one.
void FitPlotAtPointer() {
  HousePlot& p = PlayerPlot;
  if (CurrFunction != FnBuyHouse || p.kind != CurrHouseNo || p.kind == HK_BUILDING) return;
  if (CanBuyHouseType(CurrHouseNo, -1, 0) <= 0) return;
  int32_t x = 0, y = 0;
  if (MapView.ScreenToMap(0, 0, &x, &y) != CodePlaceHouse) return;
  int32_t cx = x >> 4, cy = y >> 4;
  ClampCell(cx, cy);
  // Restore, fit, draw: the old outline has to go while the plot still holds its old cells.
  CursorDrawFootprint(1);
  CursorFitHouse(cx, cy, 1);
  CursorDrawFootprint(0);
}

int32_t Cursor_prg(OPPN* cursor) {
  ProcessSeq(cursor);
  if (!cursor->sqf_active) cursor->gfx = 0;  // shown only while it marks something
  // The sequence above advances on every call, but the pointer and plot work is done once a tick,
  // on the last subtick.
  if (!fLastSubTick) return 0;
  int32_t fn = CurrFunction;
  if (fn == FnBuyHouse) {
    // Wipes the previous outline before anything below changes the plot.
    CursorDrawFootprint(1);
  } else if (fn == FnPlaceObject) {
    if (CurrObject >= 0)
      CursorDrawOutline(1);
    else
      fn = FnNone;
  }
  int32_t x = 0, y = 0;
  const int32_t code = MapView.ScreenToMap(0, 0, &x, &y);
  PointerMapX = x;
  PointerMapY = y;
  cursor->xpos = x;
  cursor->ypos = y;
  // 16 units make a cell, so 100 gives cell 6.
  int32_t cx = x >> 4, cy = y >> 4;
  CursorSprite = 0;
  // A starting value only; most branches below replace it.
  if (code == CodeMap && Several()) CursorSprite = Mice(ptrGroup);
  HoverHouse = nullptr;
  const uint8_t c = ColdAt(cx, cy);
  // Keeps the cursor object showing at the pointer itself even when no object is marked.
  bool keepGfx = false;
  OPPN* marked = nullptr;

  switch (fn) {
    case FnAttackHouse:
      if (code == CodeMap) {
        CursorSprite = Mice(ptrOrderRefused);
        const HOUSE* h = HouseAtMapPos(x, y);
        if ((c & COLD_HOUSE) && Complete(h) && h->team != MyTeam && h->team != 0 &&
            HouseKinds[h->kind].teamlimit >= 2)
          CursorSprite = Mice(ptrOrderTarget);
      }
      break;
    case FnBuyHouse:
      if (CanBuyHouseType(CurrHouseNo, -1, 0) > 0) {
        HousePlot& p = PlayerPlot;
        // A new kind drops any plot in progress and starts again at the search.
        if (p.kind != CurrHouseNo) {
          p.kind = CurrHouseNo;
          p.fitphase = 0;
        }
        ClampCell(cx, cy);
        if (p.kind != HK_BUILDING) {
          if (code == CodePlaceHouse) {
            CursorFitHouse(cx, cy, 1);
            CursorDrawFootprint(0);
            if (p.fitphase == 1) CursorSprite = Mice(ptrPlaceFirst);
            if (p.fitphase == 2) CursorSprite = Mice(ptrPlaceSecond);
          } else if (p.fitphase != 0) {
            // The pointer has left the placing area, so the plot is tested again and redrawn but
            // not dragged.
            CursorFitHouse(cx, cy, 0);
            CursorDrawFootprint(0);
          } else {
            // With no plot begun, only the sizes are reset; nothing is drawn.
            const HouseKind& k = HouseKinds[p.kind];
            p.footw = k.footw;
            p.footh = k.footh;
            p.cornerdx = p.cornerdy = 2;
            p.sizex = k.footw + 3;
            p.sizey = k.footh + 3;
          }
        } else {
          p.placed = 0;
        }
      } else {
        PlayerPlot.placed = 0;
        keepGfx = true;
      }
      break;
    case FnPlaceObject:
      if (code == CodePlaceObject) {
        // Must be set before the fit, which reads the product from it.
        PlayerPlot.kind = CurrObject;
        CursorFitObject(cx, cy);
        CursorDrawOutline(0);
        CursorSprite = PlacingObject();
      }
      break;
    case FnDemolish:
      if (code == CodeMap) {
        CursorSprite = Mice(ptrDemolish);
        if (c & COLD_HOUSE) CursorSprite = Mice(ptrDemolishHouse);
        if (c & COLD_FREE) {
          // The item may be recorded up to one cell further on in x and y, so four cells are tried
          // and the first that holds something is used. Values from SPFX_HOUSE up don't count as
          // items.
          uint16_t v = SpfxAt(cx, cy);
          if (!v) v = SpfxAt(cx + 1, cy + 1);
          if (!v) v = SpfxAt(cx, cy + 1);
          if (!v) v = SpfxAt(cx + 1, cy);
          if (v && v < SPFX_HOUSE && RemovableItem(v)) CursorSprite = Mice(ptrDemolishItem);
        }
      }
      break;
    default: {
      if (code != CodeMap) break;
      // In other modes the pointer still shows and marks things, but as if no function were
      // chosen.
      if (CurrMode != gmScrollMap && CurrMode != gmAllMen) fn = FnNone;
      HOUSE* h = (c & COLD_HOUSE) && !LargeBoxDragged() ? HouseAtMapPos(x, y) : nullptr;
      // A follower is judged by its leader's act and team.
      const OPPN* actor = CurrOppn ? (CurrOppn->leader ? CurrOppn->leader.get() : CurrOppn) : nullptr;
      // The act is the low byte. With no actor it is -1, which matches no act case, so the cases
      // that use the actor are not reached without one.
      const int32_t act = actor ? actor->actioncode & 0xff : -1;
      if (h) {
        // A house under the pointer settles the picture here, so no object is marked over it.
        HoverHouse = h;
        switch (fn) {
          case FnAttackHouseGang:
          case FnFight: CursorSprite = Swing(ptrAttackFirst, false); break;
          case FnWork: CursorSprite = Swing(Complete(h) ? ptrEnterFirst : ptrSiteFirst, false); break;
          case FnUndes:
          case FnUndesOrder:
            CursorSprite = Mice(ptrOrderRefused);
            if (actor && ActSuitsHouse(act, h, actor)) CursorSprite = Mice(ptrOrderTarget);
            break;
          default: CursorSprite = Mice(Several() ? ptrHouseGroup : ptrHouse); break;
        }
        break;
      }
      switch (fn) {
        case FnPickup: {
          int32_t variant = 0;
          if (const OPPN* t = PickupTarget)
            variant = t->oppntype == ctBrazier ? 1 : t->oppntype == ctBeacon ? 2 : t->oppntype == ctBribe ? 3 : 0;
          CursorSprite = Spin(variant);
          if (!LargeBoxDragged())
            marked = NearestObject([](const OPPN* o) {
              // Local or already carried objects are out. Of the rest, one flag lets anyone pick
              // the object up, the other only its own team, unless the cheat bit is set.
              if ((o->flags & OF_LOCAL) || (o->flags2 & OF2_CARRIEDITEM)) return false;
              return (o->flags2 & OF2_PICKUP) ||
                     ((o->teamno == MyTeam || (CheatMask & CM_PICKUPANY)) && (o->flags2 & OF2_PICKUPOWN));
            });
          break;
        }
        case FnUndes:
        case FnUndesOrder: {
          // The answer for bare ground; the act cases below replace it when they find a target.
          CursorSprite = Mice((c & COLD_FREE) ? ptrOrderMove : ptrOrderRefused);
          const HOUSE* under = HouseAtMapPos(x, y);
          switch (act) {
            case ACT_HOOD1_EXTORT:
              if ((c & COLD_CLAIMED) && Complete(under) && (under->FLAGS & HF_LET)) CursorSprite = Mice(ptrOrderTarget), keepGfx = true;
              break;
            case ACT_GHOST2_POSSESS:
              marked = NearestObject([&](const OPPN* o) {
                return (o->oppntype == ctWorker || o->oppntype == ctFixer || o->oppntype == ctGangster) &&
                       o->teamno != actor->teamno && !o->sqf_inhouse;
              });
              break;
            case ACT_GHOST3_ZOMBIE:
              if ((c & COLD_FRAME) && FindHBlk(cx, cy) >= 0) CursorSprite = Mice(ptrOrderTarget);
              break;
            case ACT_GHOST4_INVIS: marked = NearestObject([](const OPPN* o) { return !o->sqf_inhouse; }); break;
            case ACT_HOOKER4_STRIP:
              if (c & COLD_OPEN) CursorSprite = Mice(ptrOrderTarget);
              break;
            case ACT_HOOKER5_DISTRACT:
              marked = NearestObject([](const OPPN* o) { return o->oppntype == ctPolice && !o->sqf_inhouse; });
              break;
            case ACT_BRUTO5_DERVISH:
              if ((c & COLD_CLAIMED) && under) CursorSprite = Mice(ptrOrderTarget), keepGfx = true;
              break;
            // These acts need a house under the pointer, which the house branch above has judged,
            // so over open ground the picture set above stands.
            case ACT_HOOD5_ARSON: case ACT_HOOD6_PICKET: case ACT_HOOD7_KIDNAP: case ACT_PRIEST1_RESOURCE:
            case ACT_PRIEST3_MONEY: case ACT_PRIEST5_FREE: case ACT_GHOST1_HAUNT: case ACT_HOOKER6_PARTY:
            case ACT_BRUTO1_DESTROY: case ACT_BRUTO2_RAMPAGE: case ACT_BRUTO3_FENCE: case ACT_SABOT2_BOMB:
            case ACT_SABOT3_FLOOD: case ACT_DELIVER_GOODS: break;
            default: keepGfx = true; break;
          }
          if (marked) CursorSprite = Mice(ptrOrderTarget);
          break;
        }
        case FnAttack:
        case FnFight:
          CursorSprite = Swing(ptrRunFirst, true);
          marked = NearestObject([](const OPPN* o) {
            // Men inside houses are left out. One of our own men is skipped unless he was another
            // team's before possession, the cheat bit is set or he is flagged as open to any
            // fight.
            if (o->sqf_inhouse || !(o->flags & OF_FIGHTABLE)) return false;
            // A rival's man a ghost of ours holds is still fair game.
            const bool ownMan = o->teamno == MyTeam && o->oppntype >= 0 && o->oppntype < 6 &&
                                TeamBeforePossession(o) == MyTeam;
            return !ownMan || (CheatMask & CM_FIGHTOWN) || (o->flags & OF_ANYFIGHT);
          });
          break;
        case FnWork: CursorSprite = Swing(ptrSiteFirst, false); break;
        case FnMove:
        case FnNone:
          if (!LargeBoxDragged()) marked = NearestObject([](const OPPN* o) { return (o->flags & OF_CLICKABLE) != 0; });
          break;
        default: break;
      }
      break;
    }
  }
  // The next call reads this flag and clears the picture when it is 0.
  cursor->sqf_active = marked || keepGfx ? 1 : 0;
  if (marked) {
    // The marker moves from the pointer onto the marked object, copying its screen position too so
    // that both are drawn together.
    cursor->xpos = marked->xpos;
    cursor->ypos = marked->ypos;
    cursor->scrnx = marked->scrnx;
    SetScrnY(cursor, marked->scrny);
  } else if (!keepGfx) {
    cursor->gfx = 0;
  }
  return 0;
}
