#include "sim/movement.h"

#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/house_work.h"
#include "sim/intelligence.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/chain_walks.h"
#include "world/team_info.h"
#include "world/world_state.h"

namespace {

// Draws of a random search that finds no fitting cell end here; the same on every computer.
constexpr int32_t SearchCap = 1000;
constexpr uint32_t OF_UNDESIRABLE = 0x800000;  // flags: an undesirable
// Turns back on a plot walk's last leg (counted in subcount from the leg's
// start; the walk does not use it otherwise) after which the walker is taken
// to be pacing.
constexpr int32_t PocketTurns = 8;

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
int32_t Rnd(int32_t n) { return int32_t(Random(uint32_t(n > 0 ? n : 0))); }
uint8_t CellAt(int32_t x, int32_t y) { return ColdAt(x >> 4, y >> 4); }
bool OnMapPos(int32_t x, int32_t y) { return OnMap(x >> 4, y >> 4); }

void Step(OPPN* p) { StepOn(p); }

void Done(OPPN* p, bool& again) {
  p->fetchNext = 1;
  again = true;
}

bool InPlot(const HOUSE* h, int32_t cx, int32_t cy) {
  return cx >= h->farx - h->sizex && cx <= h->farx && cy >= h->fary - h->sizey && cy <= h->fary;
}

void SetDest(OPPN* p, int32_t x, int32_t y, HOUSE* site) {
  p->DestnX = x;
  p->DestnY = y;
  p->destSite = site;
}

// --- steering ------------------------------------------------------------------

// The neighbour values of one decision.
struct Around {
  int32_t cx, cy;
  uint8_t own;     // the own cell's raw flags
  uint8_t nb[4];   // the neighbours' raw flags
  uint8_t cell(int32_t x, int32_t y) const { return ColdAt(x, y); }
  uint8_t at(int32_t d, int32_t n) const { return ColdAt(cx + DirDX[d] * n, cy + DirDY[d] * n); }
};

// A road walker's view of a cell: 0x53 bits, none on claimed ground.
uint8_t RoadBits(uint8_t f) { return f & COLD_CLAIMED ? 0 : f & 0x53; }
int32_t Rev(int32_t d) { return d >= 4 ? d : d ^ 2; }

struct Wanted {
  int32_t p, q, back, lng, shrt;
  bool aligned;
  int32_t dx, dy;  // leg-end cell minus own cell
};

// Worked out without branches: the way to the leg's end differs from one
// walker to the next.
Wanted WantedDirs(const OPPN* o, const Around& a) {
  Wanted w{};
  w.back = o->direction >= 4 ? DirNone : o->direction ^ 2;
  w.dx = (o->saDestX >> 4) - a.cx;
  w.dy = (o->saDestY >> 4) - a.cy;
  const int32_t ax = Abs(w.dx), ay = Abs(w.dy);
  const bool alongX = ay < ax;  // p on the x axis, q on the y axis; else the other way round
  const int32_t ahead = alongX ? w.dx : w.dy, side = alongX ? w.dy : w.dx;
  w.p = int32_t(!alongX) + 2 * int32_t(ahead <= 0);
  w.lng = alongX ? ax : ay;
  w.shrt = alongX ? ay : ax;
  // q turns towards the side; level with the end it keeps the way it came.
  const int32_t qPlus = int32_t(alongX), qMinus = qPlus + 2;
  w.aligned = side == 0;
  w.q = qPlus + 2 * int32_t((side < 0) | (w.aligned & (w.back == qMinus)));
  return w;
}

int32_t PlotSteer(const OPPN* o, const Around& a, const Wanted& w) {
  auto open = [&](int32_t d) { return d >= 4 || (a.nb[d] & COLD_FREE); };
  int32_t d = o->direction;
  if (d < 4 && (d == Rev(w.p) || d == Rev(w.q))) {  // choice A
    const int32_t other = d == Rev(w.p) ? w.q : w.p;
    if (open(other)) d = other;
  }
  if (!open(d)) {  // choice B
    if (Rev(d) == w.p && open(w.q)) d = w.q;
    else if (Rev(d) == w.q && open(w.p)) d = w.p;
    else d = DirNone;
  }
  if (d == DirNone) {
    if (open(w.p) && w.p != w.back) d = w.p;
    else if (open(w.q)) d = w.q;
    else if (open(Rev(w.q))) d = Rev(w.q);
    else if (open(Rev(w.p))) d = Rev(w.p);
    else if (open(w.p)) d = w.p;
    else d = DirNone;
  }
  return d;
}

bool Road(uint8_t f) { return f & (COLD_OPEN | COLD_FRAME); }

int32_t RoadSteer(OPPN* o, const Around& a, const Wanted& w) {
  uint8_t n[4];
  for (int32_t d = 0; d < 4; d++) n[d] = RoadBits(a.nb[d]);
  const uint8_t own = RoadBits(a.own);
  if (!(a.own & COLD_EDGE)) o->flags2 &= ~0x6u;
  auto open = [&](int32_t d) { return d >= 4 || n[d] != 0; };
  auto frame = [&](int32_t d) { return d >= 4 || (n[d] & COLD_FRAME); };
  auto edge = [&](int32_t d) { return d < 4 && (n[d] & COLD_EDGE); };
  const bool fOwn = own & COLD_FRAME, ownEdge = a.own & COLD_EDGE;
  const int32_t p = w.p, q = w.q;
  int32_t d = o->direction;
  auto choiceA = [&] {
    if (d < 4 && (d == Rev(p) || d == Rev(q))) {
      const int32_t other = d == Rev(p) ? q : p;
      if (open(other)) d = other;
    }
  };
  auto choiceB = [&] {
    if (Rev(d) == p && open(q)) d = q;
    else if (Rev(d) == q && open(p)) d = p;
    else d = DirNone;
  };

  // 1. Along a frame line: keep to the axis whose line reaches further.
  if (fOwn && frame(p) && frame(q) && p != q && (d == p || d == q) && p < 4 && q < 4) {
    int32_t lp = 0, lq = 0;
    for (int32_t i = 1; i <= w.lng; i++) {
      if (!Road(a.at(p, i))) break;
      if (Road(a.cell(a.cx + DirDX[p] * i + DirDX[q], a.cy + DirDY[p] * i + DirDY[q]))) lp = i;
    }
    for (int32_t i = 1; i <= w.shrt; i++) {
      if (!Road(a.at(q, i))) break;
      if (Road(a.cell(a.cx + DirDX[q] * i + DirDX[p], a.cy + DirDY[q] * i + DirDY[p]))) lq = i;
    }
    if (d == p && lp < lq) d = q;
    else if (d == q && lq < lp) d = p;
  }
  // 2. Keeping to the frame line when the way ahead leaves it.
  if (fOwn && d < 4 && open(d) && !frame(d)) {
    int32_t alt = -1;
    if (frame(p) && p != w.back) alt = p;
    else if (frame(q) && q != w.back && !w.aligned) alt = q;
    if (alt >= 0 && alt < 4) {
      const int32_t na = (alt & 1) ? Abs(w.dy) : Abs(w.dx), nd = (d & 1) ? Abs(w.dy) : Abs(w.dx);
      int32_t x = a.cx, y = a.cy;
      bool free = true;
      for (int32_t i = 0; i < na && free; i++) {
        x += DirDX[alt];
        y += DirDY[alt];
        free = a.cell(x, y) & COLD_FREE;
      }
      for (int32_t i = 0; i < nd && free; i++) {
        x += DirDX[d];
        y += DirDY[d];
        free = a.cell(x, y) & COLD_FREE;
      }
      if (free) d = alt;
    }
  }
  // 3. Turning back.
  const bool following = o->flags2 & 0x6;
  if (d < 4 && (d == Rev(p) || d == Rev(q))) {
    if (!(following && ownEdge && !w.aligned)) {
      choiceA();
    } else if (!edge(d)) {
      const int32_t side = (o->flags2 & 0x2) ? 1 : -1;
      if (edge((d + side) & 3)) d = (d + side) & 3;
      else if (edge((d - side) & 3)) d = (d - side) & 3;
      else choiceA();
    }
  }
  // 4. Blocked ahead: turn, or follow the edge of the free ground.
  if (!open(d)) {
    if (!ownEdge) {
      choiceB();
    } else if (!(o->flags2 & 0x6)) {
      int32_t first = (d - 1) & 3, bit = 0x2, other = (d + 1) & 3, otherBit = 0x4;
      if (first != p && first != q) {
        first = (d + 1) & 3;
        bit = 0x4;
        other = (d - 1) & 3;
        otherBit = 0x2;
      }
      if (edge(first)) {
        d = first;
        o->flags2 |= uint32_t(bit);
      } else if (edge(other)) {
        d = other;
        o->flags2 |= uint32_t(otherBit);
      } else {
        choiceB();
      }
    } else {
      const int32_t side = (o->flags2 & 0x2) ? -1 : 1;
      if (edge((d + side) & 3)) d = (d + side) & 3;
      else if (edge((d - side) & 3)) d = (d - side) & 3;
      else choiceB();
    }
  }
  // 5. No direction yet.
  if (d == DirNone) {
    bool straight = open(p) && open(q) && !frame(p) && frame(q) && !w.aligned;
    for (int32_t i = 0; straight && i <= w.shrt; i++) straight = a.at(q, i) & COLD_FREE;
    for (int32_t i = 0; straight && i <= w.lng; i++) straight = a.at(p, i) & COLD_FREE;
    if (straight) {
      d = q;
    } else if (open(p) && p != w.back) {
      d = p;
    } else if (open(q) && open(Rev(q))) {
      // 6. The side scan: which way along q the road opens towards p.
      d = q;
      const int32_t rq = Rev(q);
      bool decided = false;
      for (int32_t i = 0; i <= w.shrt; i++) {
        const int32_t x = a.cx + DirDX[q] * i, y = a.cy + DirDY[q] * i;
        if (!Road(a.cell(x, y))) {
          d = rq;
          decided = true;
          break;
        }
        if (Road(a.cell(x + DirDX[p], y + DirDY[p]))) {
          decided = true;
          break;
        }
      }
      const int32_t ax = a.cx + DirDX[p], ay = a.cy + DirDY[p];
      for (int32_t k = 1; !decided && k <= 32; k++) {
        const int32_t j = w.shrt + k;
        if (Road(a.cell(ax + DirDX[q] * j, ay + DirDY[q] * j))) break;
        if (Road(a.cell(ax + DirDX[rq] * k, ay + DirDY[rq] * k))) {
          d = rq;
          break;
        }
      }
    } else if (open(q)) {
      d = q;
    } else if (open(Rev(q))) {
      d = Rev(q);
    } else if (open(Rev(p))) {
      d = Rev(p);
    } else if (open(p)) {
      d = p;
    } else {
      d = DirNone;
    }
  }
  return d;
}

// --- legs ----------------------------------------------------------------------

void LegToGate(OPPN* p, const HOUSE* h) { HouseGate(h, &p->saDestX, &p->saDestY); }

void TravelPoints(OPPN* p) {
  if (NumTubeSites <= 1 || (p->flags2 & 0x4100)) return;
  const int32_t cx = p->xpos >> 4, cy = p->ypos >> 4, ex = p->saDestX >> 4, ey = p->saDestY >> 4;
  const int32_t d = Abs(ex - cx) + Abs(ey - cy);
  int32_t d1 = 0, d2 = 0;
  const int32_t t1 = NearestTravelPoint(p->teamno, cx, cy, &d1);
  if (t1 < 0 || t1 >= NumTubeSites || d1 >= d) return;
  const int32_t t2 = NearestTravelPoint(p->teamno, ex, ey, &d2);
  if (t2 < 0 || t2 >= NumTubeSites) return;
  if (d1 + d2 + (d1 + d2) / 8 < d && t1 != t2 && (ColdAt(ex, ey) & (COLD_OPEN | COLD_FRAME))) {
    if (d1 == 0) {
      p->xpos = TubeList[t2].cellx * 16 + 8;
      p->ypos = TubeList[t2].celly * 16 + 8;
      p->blkxpos = p->xpos >> 4;
      p->blkypos = p->ypos >> 4;
      p->count = 1000;
    } else {
      p->saDestX = TubeList[t1].cellx * 16 + 8;
      p->saDestY = TubeList[t1].celly * 16 + 8;
      p->repSubaction = 1;
      p->infostr = InfoText(InfoStr::Tube);
    }
  }
}

void FinalLeg(OPPN* p, InfoStr info) {
  p->saDestX = p->DestnX;
  p->saDestY = p->DestnY;
  p->repSubaction = 0;
  p->infostr = InfoText(info);
}

// A target house the subaction needs; stops the program without one.
HOUSE* Target(OPPN* p, const char* what) {
  CheckPtr(p, p->targetSite, what);
  return p->targetSite;
}

}  // namespace

bool ActTargetGone(OPPN* p) {
  if (p->targetSite || !(p->flags & OF_UNDESIRABLE)) return false;
  RestartGroupAction(p);
  return true;
}

namespace {

// A random point drawn by `draw` until `fits`, at most SearchCap draws; false when none fitted.
template <class Draw, class Fits>
bool DrawPoint(int32_t* x, int32_t* y, Draw draw, Fits fits) {
  for (int32_t i = 0; i < SearchCap; i++) {
    draw(x, y);
    if (fits(*x, *y)) return true;
  }
  return false;
}

}  // namespace

void HouseGate(const HOUSE* h, int32_t* x, int32_t* y) {
  const int32_t d = h->doorside & 3;
  int32_t cx = h->doorx, cy = h->doory;
  for (int32_t i = 0; i < MaxMapSide && !(ColdAt(cx, cy) & COLD_FRAME); i++) {
    if (!OnMap(cx + DirDX[d], cy + DirDY[d])) break;
    cx += DirDX[d];
    cy += DirDY[d];
  }
  *x = cx * 16 + 8;
  *y = cy * 16 + 8;
}

namespace {

// Final approach inside the destination's cell.
[[gnu::noinline]] int32_t FinalApproach(OPPN* p) {
  const int32_t s = p->movespeed;
  const int32_t dx = p->DestnX - p->xpos, dy = p->DestnY - p->ypos;
  if (Abs(dx) < s && Abs(dy) < s) return 1;
  int32_t d = p->direction;
  if (d == DirNone) d = Abs(dx) < Abs(dy) ? (dy < 0 ? 3 : 1) : (dx < 0 ? 2 : 0);
  if ((d == 0 && dx < s) || (d == 2 && dx > -s)) {
    if (dy > s - 1) d = 1;
    else if (dy < -(s - 1)) d = 3;
  } else if ((d == 1 && dy < s) || (d == 3 && dy > -s)) {
    if (dx > s - 1) d = 0;
    else if (dx < -(s - 1)) d = 2;
  }
  p->direction = d;
  Step(p);
  return 0;
}

// Most decisions keep the way, and this says so without the steering rules:
// the walker faces the leg's end along its axis (so it is not turning back),
// the cell ahead is open, and on a road walk along a frame line the line goes
// on ahead but not to the side the end lies to (the two frame-line rules). c
// is the own cell in the layer, its four neighbours on the map. The facing
// and the cells differ from one walker to the next, so the tests are worked
// as masks, not branches.
[[gnu::always_inline]] inline bool KeepsTheWay(const OPPN* p, const uint8_t* c, int32_t cx, int32_t cy) {
  const int32_t d = p->direction;
  if (uint32_t(d) >= 4) return false;
  const int32_t dx = (p->saDestX >> 4) - cx, dy = (p->saDestY >> 4) - cy;
  const int32_t onY = -(d & 1);      // all ones facing along y
  const int32_t back = -(d >> 1);    // all ones facing -x or -y
  const int32_t along = dx ^ ((dx ^ dy) & onY);   // the end's offset along the way faced
  const int32_t across = dy ^ ((dx ^ dy) & onY);  // and across it
  if (((along ^ back) - back) <= 0) return false;
  // The neighbours' offsets in the layer: ahead, and to the side wanted.
  const int32_t unit = 1 ^ ((1 ^ MapWidth) & onY), other = MapWidth ^ ((1 ^ MapWidth) & onY);
  const int32_t ahead = (unit ^ back) - back;
  const int32_t left = across >> 31;  // all ones when the end lies to the minus side
  const int32_t side = (other ^ left) - left;
  const uint32_t at = c[ahead];
  if (p->subaction == satMoveSite) return at & COLD_FREE;
  const uint32_t a = RoadBits(uint8_t(at)), own = RoadBits(c[0]), beside = RoadBits(c[side]);
  // Open ahead, and off a frame line or the line goes on ahead and not to the side.
  return (a != 0) & (((own & COLD_FRAME) == 0) | (((a & COLD_FRAME) != 0) & ((beside & COLD_FRAME) == 0)));
}

// The way to steer at a decision, by the rules, from the own cell and its
// four neighbours.
[[gnu::noinline]] void Steer(OPPN* p, int32_t cx, int32_t cy) {
  Around a;
  a.cx = cx;
  a.cy = cy;
  if (Cold && cx > 0 && cy > 0 && cx < MapWidth - 1 && cy < MapHeight - 1) {
    // All five cells on the map: read round the own cell's index.
    const uint8_t* c = Cold + cy * MapWidth + cx;
    a.own = c[0];
    a.nb[0] = c[1];
    a.nb[1] = c[MapWidth];
    a.nb[2] = c[-1];
    a.nb[3] = c[-MapWidth];
  } else {
    a.own = ColdAt(cx, cy);
    for (int32_t d = 0; d < 4; d++) a.nb[d] = ColdAt(cx + DirDX[d], cy + DirDY[d]);
  }
  const Wanted w = WantedDirs(p, a);
  p->direction = p->subaction == satMoveSite ? PlotSteer(p, a, w) : RoadSteer(p, a, w);
}

// A plot walk's last leg to a spot of its house's plot that has led the
// walker back out through the door (a garden object just inside it bars the
// way in): the plot rules would take him round the streets for ever, so the
// walk is over at the gate. Only the gate itself, on the way in, is off the plot.
[[gnu::noinline]] bool OutOfThePlot(const OPPN* p, int32_t cx, int32_t cy) {
  const HOUSE* h = p->destSite;
  if (!h || InPlot(h, cx, cy) || !InPlot(h, p->DestnX >> 4, p->DestnY >> 4)) return false;
  int32_t gx, gy;
  HouseGate(h, &gx, &gy);
  return cx != gx >> 4 || cy != gy >> 4 || p->direction == (h->doorside & 3);
}

// The decision on entering a cell: the leg's end, or the way to steer.
[[gnu::always_inline]] inline int32_t Decide(OPPN* p, int32_t cx, int32_t cy) {
  const int32_t s = p->movespeed;
  p->count = 0;
  if (!(((p->xpos ^ p->saDestX) | (p->ypos ^ p->saDestY)) >> 4)) {  // in the leg end's cell
    // At the leg's end: step on only within its cell, or the next leg, worked
    // out from the cell beyond, leads back here and the walker sways for ever.
    const int32_t d = p->direction >= 0 && p->direction < 4 ? p->direction : DirNone;
    if ((p->xpos + DirDX[d] * s) >> 4 == cx && (p->ypos + DirDY[d] * s) >> 4 == cy) Step(p);
    return 1;
  }
  // A plot walk's last leg ending on ground it may not enter (a garden object
  // stands on the door's cell): beside that cell the walk is over, or the
  // walker turns there and paces round it for ever.
  if (p->subaction == satMoveSite && p->repSubaction == 0 &&
      ((!(CellAt(p->saDestX, p->saDestY) & COLD_FREE) && Abs(cx - (p->saDestX >> 4)) + Abs(cy - (p->saDestY >> 4)) == 1) ||
       OutOfThePlot(p, cx, cy)))
    return 2;
  if (Cold && cx > 0 && cy > 0 && cx < MapWidth - 1 && cy < MapHeight - 1) {
    const uint8_t* c = Cold + cy * MapWidth + cx;
    if (KeepsTheWay(p, c, cx, cy)) {
      if (p->subaction != satMoveSite && !(c[0] & COLD_EDGE)) p->flags2 &= ~0x6u;  // as RoadSteer
      Step(p);
      return 0;
    }
  }
  const int32_t was = p->direction;
  Steer(p, cx, cy);
  // A plot walk's last leg that keeps turning back is caught in a pocket of
  // the garden (a garden object beside the house): the plot rules would lead
  // it in and out of it for ever, so the walk is over where it stands.
  if (p->subaction == satMoveSite && p->repSubaction == 0 && was < 4 && p->direction == (was ^ 2) &&
      ++p->subcount > PocketTurns)
    return 2;
  Step(p);
  return 0;
}

// One step towards the destination (MoveToDestn).
[[gnu::always_inline]] inline int32_t StepToDestn(OPPN* p) {
  const int32_t cx = p->xpos >> 4, cy = p->ypos >> 4;
  if (!(((p->xpos ^ p->DestnX) | (p->ypos ^ p->DestnY)) >> 4)) return FinalApproach(p);  // in the end's cell
  // Between decisions: one decision per cell crossed.
  if (p->count < p->intellicount) {
    p->count++;
    Step(p);
    return 0;
  }
  return Decide(p, cx, cy);
}

}  // namespace

int32_t MoveToDestn(OPPN* p) { return StepToDestn(p); }

int32_t SidestepOppn(OPPN* p) {
  if ((p->flags2 & 0x8) || p->direction >= 4) return 1;
  const uint32_t next = NextSatWord(p);
  if (next == satIntoHouse || next == satVisitHouse || next == satPickup || next == satDropObject) return 1;
  const int32_t sx = p->xpos - p->ypos, sy = (p->xpos + p->ypos) >> 1;
  OPPN* o = p;
  while (o->prev && o->prev->prev && (o->prev->scrny > sy - 16 || (o->prev->flags & OF_LOCAL))) o = o->prev;
  bool blocked = false;
  for (; o->next; o = o->next) {
    const bool local = o->flags & OF_LOCAL;
    if (!local && o->scrny >= sy + 16) break;
    if (o == p || local || !o->prev || o->action <= 1 || (o->flags2 & 0x80)) continue;
    if (Abs(o->scrnx - sx) < 16 && Abs(o->scrny - sy) < 16) {
      blocked = true;
      break;
    }
  }
  if (!blocked) return 1;
  const int32_t d = p->direction;
  const int32_t nx = p->saDestX + DirDX[d] * 16, ny = p->saDestY + DirDY[d] * 16;
  const uint8_t there = CellAt(nx, ny), leg = CellAt(p->saDestX, p->saDestY);
  if (!(there & COLD_FREE) || (there & COLD_CLAIMED) != (leg & COLD_CLAIMED)) return 1;
  p->saDestX = p->DestnX = nx;
  p->saDestY = p->DestnY = ny;
  Step(p);
  return 0;
}

void RandomSpotNear(OPPN* p, HOUSE* house, int32_t x, int32_t y, int32_t* radius, int32_t acceptAny) {
  int32_t r = radius ? *radius : 0;
  if (r == 0) {
    SetDest(p, x, y, house);
    r = 48;
  } else {
    bool placed = false;
    for (int32_t attempt = 0; attempt < 101 && !placed; attempt++) {
      int32_t px = 0, py = 0;
      uint8_t f = 0;
      bool free = false;
      for (int32_t i = 0; i < 1000 && !free; i++) {
        px = x + Rnd(r) - r / 2;
        py = y + Rnd(r) - r / 2;
        f = CellAt(px, py);
        free = f & COLD_FREE;
      }
      if (!free) break;
      if (!(f & COLD_CLAIMED)) {
        if (!house || acceptAny) {
          SetDest(p, px, py, nullptr);
          placed = true;
        }
      } else if (house && HouseAtMapPos(px, py) == house) {
        SetDest(p, px, py, house);
        placed = true;
      }
    }
    if (!placed) SetDest(p, x, y, HouseAtMapPos(x, y));
    r += r <= 60 ? 6 : 3;
  }
  if (radius) *radius = r;
}

void SetTargetCorners(int32_t record) {
  if (!PoliceList || record < 0 || record >= PoliceListSize) return;
  PoliceRecord& r = PoliceList[record];
  OPPN* t = r.Target;
  if (!t) return;
  const int32_t cx = t->xpos >> 4, cy = t->ypos >> 4;
  int32_t px[4], py[4];
  if (r.Level == 1) {
    for (int32_t k = 0; k < 4; k++) {
      const int32_t d = k == 0 ? 2 : k == 1 ? 3 : k == 2 ? 0 : 1;
      int32_t x = cx, y = cy;
      for (int32_t i = 0; i < 3 && (ColdAt(x + DirDX[d], y + DirDY[d]) & COLD_FREE); i++) {
        x += DirDX[d];
        y += DirDY[d];
      }
      px[k] = x;
      py[k] = y;
    }
  } else if (r.Level == 0 || r.Level == 2) {
    const int32_t b = FindHBlk(cx, cy);
    if (b < 0 || b >= HBlkCount) return;
    const HBlk& k = HBlkList[b];
    px[0] = k.x1, py[0] = k.y1;
    px[1] = k.x0, py[1] = k.y1;
    px[2] = k.x0, py[2] = k.y0;
    px[3] = k.x1, py[3] = k.y0;
  } else {
    return;
  }
  r.NumPatrol = 4;
  for (int32_t k = 0; k < 4; k++) {
    r.PatrolX[k] = int16_t(px[k] * 16 + 8);
    r.PatrolY[k] = int16_t(py[k] * 16 + 8);
  }
}

// --- the walk subactions ------------------------------------------------------------

void SatStartMove(OPPN* p, bool& again) {
  p->newSubaction = 1;
  HOUSE* h = p->currSite;
  if (p->sqf_inhouse && h) {
    if (LoopCounter - h->leavetime < 5) return;
    h->leavetime = LoopCounter + Rnd(10);
    p->sqf_inhouse = 0;
    const int32_t t = p->teamno;
    if (t >= 0 && t < TeamCount) {
      h->teampresent[t]--;
      h->SiteMarks[t]++;
    }
    HouseDoorPosn(h, &p->xpos, &p->ypos, 0);
    p->blkxpos = p->xpos >> 4;
    p->blkypos = p->ypos >> 4;
    if (p->oppntype >= 0 && p->oppntype < ctChild1) h->InsideCount[p->oppntype]--;
    if (p->specialaction == 1 || p->specialaction == 2) p->specialaction = 0;
  }
  p->subaction = satMoveRoad;
  SetAction(p, p->flags & 0x10000 ? 1 : 0);
  SatMoveLeg(p, again);
}

void SatMoveLeg(OPPN* p, bool&) {
  if (!p->newSubaction) return;
  p->newSubaction = 0;
  p->direction = DirNone;
  p->count = 1000;
  p->flags2 &= ~0x6u;
  HOUSE* here = p->currSite;
  if (!here) {
    p->subaction = satMoveRoad;
    if (HOUSE* dest = p->destSite) {
      LegToGate(p, dest);
      if (p->saDestX >> 4 == p->xpos >> 4 && p->saDestY >> 4 == p->ypos >> 4) {
        p->subaction = satMoveSite;
        FinalLeg(p, InfoStr::GoOntoSite);
        p->direction = (dest->doorside & 3) ^ 2;
      } else {
        p->repSubaction = 1;
        p->infostr = InfoText(InfoStr::GotoGate);
      }
    } else {
      FinalLeg(p, InfoStr::RoadPos);
    }
    TravelPoints(p);
  } else {
    if (here == p->destSite.get()) {
      FinalLeg(p, InfoStr::OnSite);
    } else {
      LegToGate(p, here);
      p->repSubaction = 1;
      p->infostr = InfoText(InfoStr::SiteOut);
    }
    p->subaction = satMoveSite;
  }
  // The turn-backs of a plot walk's last leg are counted afresh: an earlier
  // task leaves its own counts there.
  if (p->subaction == satMoveSite && p->repSubaction == 0) p->subcount = 0;
}

namespace {

// What a walk tick does after its step (StepToDestn's answer r).
[[gnu::always_inline]] inline void AfterTurn(OPPN* p, int32_t r) {
  if (r == 0) {
    if (NearWalkEnd(p)) p->fetchNext = 1;
  } else if (r == 2) {
    p->fetchNext = 1;  // an object, not a character, holds the end: no side-step
  } else if (p->repSubaction == 0) {
    if (SidestepOppn(p)) p->fetchNext = 1;
  } else {
    p->newSubaction = 1;
  }
}

}  // namespace

void ContinueMoveTurn(OPPN* p) { AfterTurn(p, StepToDestn(p)); }

void ContinueMoveDecide(OPPN* p) { AfterTurn(p, Decide(p, p->xpos >> 4, p->ypos >> 4)); }

void SatContMove(OPPN* p, bool& again) {
  p->newSubaction = 0;
  p->subaction = p->currSite ? satMoveSite : satMoveRoad;
  again = true;
}

// --- destinations and facings -------------------------------------------------------

void SatFaceTarget(OPPN* p, bool& again) {
  p->direction = (Target(p, "targetSite in satFaceTarget")->doorside & 3) ^ 2;
  Done(p, again);
}

void SatNewDestn(OPPN* p, bool& again) {
  int32_t x = p->xpos, y = p->ypos;
  const int32_t ox = p->xpos, oy = p->ypos;
  if (!DrawPoint(
          &x, &y,
          [&](int32_t* px, int32_t* py) {
            *px = ox - 128 + Rnd(256);
            *py = oy - 128 + Rnd(256);
          },
          [](int32_t px, int32_t py) { return OnMapPos(px, py) && (CellAt(px, py) & COLD_OPEN); })) {
    x = ox;
    y = oy;
  }
  RandomSpotNear(p, nullptr, x, y, nullptr, 1);
  BackToStartMove(p);
  Done(p, again);
}

void SatFollowLeader(OPPN* p, bool& again) {
  OPPN* l = p->leader;
  if (!l) {
    StartTask(p, tkWork, ActListAt(alFleeHome));
    again = true;
    return;
  }
  int32_t x = l->DestnX, y = l->DestnY;
  if (x == 0 || y == 0) {
    x = l->xpos;
    y = l->ypos;
  }
  HOUSE* h = CellAt(x, y) & COLD_CLAIMED ? HouseAtMapPos(x, y) : nullptr;
  int32_t radius = 48;
  RandomSpotNear(p, h, x, y, &radius, 1);
  BackToStartMove(p);
  Done(p, again);
}

void SatFindLHS(OPPN* p, bool& again) {
  const HOUSE* h = Target(p, "targetSite in satFindLHS");
  const int32_t fx = h->farx, fy = h->fary, w = h->sizex, d = h->sizey;
  int32_t x, y;
  switch (h->doorside & 3) {
    case 0: x = fx + 1, y = fy; break;
    case 1: x = fx - w, y = fy + 1; break;
    case 2: x = fx - w - 1, y = fy - d; break;
    default: x = fx, y = fy - d - 1; break;
  }
  SetDest(p, x * 16 + 8, y * 16 + 8, nullptr);
  Done(p, again);
}

void SatFindRHS(OPPN* p, bool& again) {
  const HOUSE* h = Target(p, "targetSite in satFindRHS");
  const int32_t fx = h->farx, fy = h->fary, w = h->sizex, d = h->sizey;
  int32_t x, y;
  switch (h->doorside & 3) {
    case 0: x = fx + 1, y = fy - d; break;
    case 1: x = fx, y = fy + 1; break;
    case 2: x = fx - w - 1, y = fy; break;
    default: x = fx - w, y = fy - d - 1; break;
  }
  SetDest(p, x * 16 + 8, y * 16 + 8, nullptr);
  Done(p, again);
}

void SatChoosePosnOnSite(OPPN* p, bool& again) {
  if (ActTargetGone(p)) return;
  HOUSE* h = Target(p, "targetSite in satChoosePosnOnSite");
  int32_t x, y;
  if (!DrawPoint(
          &x, &y,
          [&](int32_t* px, int32_t* py) {
            *px = h->farx * 16 - Rnd(h->sizex * 16);
            *py = h->fary * 16 - Rnd(h->sizey * 16);
          },
          [](int32_t px, int32_t py) { return CellAt(px, py) & COLD_FREE; }))
    HouseDoorPosn(h, &x, &y, 0);
  SetDest(p, x, y, h);
  Done(p, again);
}

void SatFindTargetDoor(OPPN* p, bool& again) {
  if (ActTargetGone(p)) return;
  HOUSE* h = Target(p, "targetSite in satFindTargetDoor");
  HouseDoorPosn(h, &p->DestnX, &p->DestnY, 0);
  p->destSite = h;
  Done(p, again);
}

void SatFindTargetGate(OPPN* p, bool& again) {
  if (ActTargetGone(p)) return;
  HOUSE* h = Target(p, "targetSite in satFindTargetGate");
  SetDest(p, h->doorx * 16 + 8, h->doory * 16 + 8, h);
  Done(p, again);
}

void SatFindTargetSide(OPPN* p, bool& again) {
  if (ActTargetGone(p)) return;
  HOUSE* h = Target(p, "targetSite in satFindTargetSide");
  const int32_t bodyh = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].bodyh : 0;
  SetDest(p, h->cornerx * 16 + 24, h->cornery * 16 - bodyh + 8, h);
  Done(p, again);
}

void SatFindTargetDoorOff(OPPN* p, bool& again) {
  if (ActTargetGone(p)) return;
  HOUSE* h = Target(p, "targetSite in satFindTargetDoorOff");
  const int32_t bx = h->cornerx * 16 + 15, by = h->cornery * 16 + 15;
  const int32_t o = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].dooroffset : 0;
  const int32_t r = Rnd(9);
  if (o < 0)
    SetDest(p, bx + o - 4 + r, by + 7, h);
  else
    SetDest(p, bx + 7, by - o - 4 + r, h);
  Done(p, again);
}

void SatChooseBlkDest(OPPN* p, bool& again) {
  const int32_t b = p->taskcount;
  if (b >= 0 && b < HBlkCount && HBlkList) {
    const HBlk& k = HBlkList[b];
    int32_t x, y;
    const int32_t ox = p->xpos, oy = p->ypos;
    if (DrawPoint(
            &x, &y,
            [&](int32_t* px, int32_t* py) {
              *px = ox - 192 + Rnd(384);
              *py = oy - 192 + Rnd(384);
            },
            [&](int32_t px, int32_t py) {
              const int32_t cx = px >> 4, cy = py >> 4;
              return OnMapPos(px, py) && (CellAt(px, py) & (COLD_FRAME | COLD_FREE)) && cx >= k.x0 && cx <= k.x1 &&
                     cy >= k.y0 && cy <= k.y1;
            }))
      SetDest(p, x, y, HouseAtMapPos(x, y));
    else
      SetDest(p, ox, oy, HouseAtMapPos(ox, oy));
  }
  Done(p, again);
}

void SatFaceSite(OPPN* p, bool& again) {
  p->direction = 1;
  Done(p, again);
}

void SatFaceBuilding(OPPN* p, bool& again) {
  const HOUSE* h = p->targetSite ? p->targetSite.get() : p->currSite.get();
  if (h && h->kind >= 0 && h->kind < HouseKindCount) p->direction = HouseKinds[h->kind].dooroffset < 0 ? 3 : 2;
  Done(p, again);
}

void SatChooseRandomPosn(OPPN* p, bool& again) {
  p->destSite = RandomPosnNear(p->xpos, p->ypos, 0, 64, &p->DestnX, &p->DestnY);
  Done(p, again);
}

void SatNextTraverse(OPPN* p, bool& again) {
  HOUSE* start = p->currSite;
  if (!start && p->taskcount >= 0 && p->taskcount < HBlkCount && HBlkList) start = HBlkList[p->taskcount].pFirstHouse;
  if (start) {
    HOUSE* found = nullptr;
    for (HOUSE* h = FirstRingmate(start); h; h = NextRingmate(start, h))
      if (h->FLAGS & HF_LET) {
        found = h;
        break;
      }
    if (found) {
      HouseDoorPosn(found, &p->DestnX, &p->DestnY, 0);
      p->destSite = found;
    } else {
      const int32_t d = start->doorside & 3;
      SetDest(p, (start->doorx + DirDX[d]) * 16 + 8, (start->doory + DirDY[d]) * 16 + 8, start);
    }
  }
  Done(p, again);
}

void SatPatrol(OPPN* p, bool& again) {
  p->flags2 |= 0x4000;
  SatFirstPatrol(p, again);
}

void SatFirstPatrol(OPPN* p, bool& again) {
  const int32_t ri = p->policeindex;
  if (!PoliceList || ri < 0 || ri >= PoliceListSize) {
    Done(p, again);
    return;
  }
  const PoliceRecord& r = PoliceList[ri];
  int32_t n = p->taskcount + 1;
  if (n < 0) {
    n = 0;
    if (OPPN* t = r.Target) {
      p->DestnX = t->xpos;
      p->DestnY = t->ypos;
    } else {
      p->DestnX = r.PatrolX[0];
      p->DestnY = r.PatrolY[0];
    }
  } else {
    if (n >= r.NumPatrol || n > 3) n = 0;
    const HOUSE* best = nullptr;
    if (r.Level == 2 && r.HBlkIndex >= 0 && r.HBlkIndex < HBlkCount && HBlkList) {
      const int32_t cx = p->xpos >> 4, cy = p->ypos >> 4;
      int32_t bestD = 39321;
      HOUSE* first = HBlkList[r.HBlkIndex].pFirstHouse;
      HOUSE* h = first;
      for (int32_t guard = 0; h && guard < 4096; guard++) {
        if (h->doorside == n && h != p->currSite.get() && h->PoliceInterest > 50000) {
          const int32_t dist = n == 0 ? h->doory - cy : n == 1 ? cx - h->doorx : n == 2 ? cy - h->doory : h->doorx - cx;
          if (dist > 0 && dist < bestD) {
            bestD = dist;
            best = h;
          }
        }
        h = h->ringnext;
        if (h == first) break;
      }
    }
    if (best) {
      if (best->PoliceInterest <= 80000) {
        p->DestnX = best->doorx * 16 + 8;
        p->DestnY = best->doory * 16 + 8;
      } else {
        HouseDoorCell(best, &p->DestnX, &p->DestnY);
      }
      n = p->taskcount;
    } else {
      p->DestnX = r.PatrolX[n];
      p->DestnY = r.PatrolY[n];
    }
  }
  p->taskcount = n;
  p->destSite = HouseAtMapPos(p->DestnX, p->DestnY);
  p->stopRange = 1;
  Done(p, again);
}

void SatLocateSite(OPPN* p, bool&) {
  const int32_t cx = p->xpos >> 4, cy = p->ypos >> 4;
  HOUSE* found = nullptr;
  if (pHouseList)
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
      if (InPlot(h, cx, cy)) {
        found = h;
        break;
      }
  if (!found || !(found->FLAGS & HF_COMPLETE)) {
    KillCharacter(p);
    return;
  }
  p->currSite = found;
  HouseDoorPosn(found, &p->DestnX, &p->DestnY, 0);
  p->destSite = found;
  p->fetchNext = 1;
  const int32_t t = p->teamno;
  if (found->team != t && !(p->flags & 0x100000) && found->strangers > 0) found->strangers--;
  if (t >= 0 && t < TeamCount) found->SiteMarks[t]--;
}

void SatFaceTask(OPPN* p, bool& again) {
  p->direction = p->taskcount & 3;
  Done(p, again);
}

void SatAvoid(OPPN* p, bool& again) {
  const int32_t t = p->teamno;
  if (t < 0 || t >= TeamCount || !TeamInfo[t].Computer || fDemoMode) {
    Done(p, again);
    return;
  }
  if (ActTargetGone(p)) return;
  HOUSE* h = Target(p, "targetSite in satAvoid");
  p->subactionLoop = p->subactionList;
  const int32_t ox = p->xpos >> 4, oy = p->ypos >> 4, gx = h->doorx, gy = h->doory;
  if (p->currSite.get() != h) {
    int32_t ax, ay, k, mx, my;
    if (Abs(oy - gy) < Abs(ox - gx)) {
      ax = 0, ay = 1;
      k = Rnd(Abs(ox - gx)) + Abs(ox - gx) / 4;
      mx = ox + (gx - ox) / 2;
      my = gy + (oy - gy) / 4;
    } else {
      ax = 1, ay = 0;
      k = Rnd(Abs(oy - gy)) + Abs(oy - gy) / 4;
      mx = gx + (ox - gx) / 4;
      my = oy + (gy - oy) / 2;
    }
    for (; k >= 0; k--) {
      int32_t x = mx + k * ax, y = my + k * ay;
      bool hit = OnMap(x, y) && (ColdAt(x, y) & COLD_FRAME);
      if (!hit) {
        x = mx - k * ax;
        y = my - k * ay;
        hit = x >= 0 && y >= 0 && (ColdAt(x, y) & COLD_FRAME);
      }
      if (hit) {
        SetDest(p, x * 16 + 8, y * 16 + 8, nullptr);
        p->subaction = satStartMove;
        p->subcount = 0;
        p->newSubaction = 1;
        p->fetchNext = 0;
        return;
      }
    }
  }
  Done(p, again);
}

void SatFaceDestOppn(OPPN* p, bool& again) {
  if (OPPN* d = p->destOppn) p->direction = Direction4(p->xpos, p->ypos, d->xpos, d->ypos);
  Done(p, again);
}

void SatFrontGarden(OPPN* p, bool& again) {
  HOUSE* h = Target(p, "targetSite in satFrontGarden");
  FindFrontGarden(h, &p->DestnX, &p->DestnY, "satFrontGarden", p);
  p->destSite = h;
  Done(p, again);
}

void SatThisGarden(OPPN* p, bool& again) {
  CheckPtr(p, p->currSite, "currSite in satThisGarden");
  HOUSE* h = p->currSite;
  FindFrontGarden(h, &p->DestnX, &p->DestnY, "satThisGarden", p);
  p->destSite = h;
  Done(p, again);
}

void SatFindNearby(OPPN* p, bool& again) {
  p->destSite = RandomPosnNear(p->xpos, p->ypos, 0, 256, &p->DestnX, &p->DestnY);
  Done(p, again);
}

void SatNextBusiness(OPPN* p, bool& again) {
  HOUSE* start = p->currSite ? p->currSite.get() : p->destSite.get();
  if (!start) {
    StartTask(p, tkWork, ActListAt(alWasterLoiter));
    again = true;
    return;
  }
  HOUSE* found = start;
  for (HOUSE* h = FirstRingmate(start); h; h = NextRingmate(start, h))
    if (h->STATE == HS_COMPLETE && !(h->FLAGS2 & 0x100200) && (h->FLAGS & HF_LET)) {
      found = h;
      break;
    }
  HouseDoorCell(found, &p->DestnX, &p->DestnY);
  p->destSite = found;
  p->fetchNext = 1;
  if (p->sqf_inhouse && p->currSite.get() == found && p->subactionList) p->subactionList = p->subactionList + 1;
  again = true;
}

void SatGotoGate(OPPN* p, bool& again) {
  if (HOUSE* h = p->currSite) SetDest(p, h->doorx * 16 + 8, h->doory * 16 + 8, h);
  Done(p, again);
}

void SatGotoTargetOppn(OPPN* p, bool& again) {
  if (OPPN* t = p->targetOppn) SetDest(p, t->xpos, t->ypos, t->currSite);
  Done(p, again);
}

void SatGotoEstate(OPPN* p, bool& again) {
  if (HBlkList && p->taskcount >= 0 && p->taskcount < HBlkCount) {
    const HBlk& k = HBlkList[p->taskcount];
    SetDest(p, k.x1 * 16 + 8, k.y1 * 16 + 8, nullptr);
  }
  Done(p, again);
}

void SatSetupDestn(OPPN* p, bool& again) {
  const uint32_t* list = ActListOperand(ReadSatOperand(p));
  const int32_t x = uint16_t(p->NextDestX), y = uint16_t(p->NextDestY);
  if (OnMapPos(x, y) && (CellAt(x, y) & COLD_FREE)) {
    SetDest(p, x, y, HouseAtMapPos(x, y));
    p->stopRange = 1;
  } else {
    p->subactionList = p->subactionLoop = list;
  }
  Done(p, again);
}
