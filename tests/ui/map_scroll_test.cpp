// Map-view scrolling: screen and map positions, scroll steps and their limits,
// edge scrolling, gliding, centring, redraw tests, map animations, events and
// the radar scale.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_state.h"
#include "net/lockstep.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "support/object_world.h"
#include "ui/buttons.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/select_box.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"

namespace {

// Puts a house right behind the list's head.
void LinkHouse(HOUSE* h) {
  // The old first node is read before the head's link is overwritten, and its prev is written
  // without a null test, so the list must have a node behind its head even when it holds no
  // houses. The house linked last is the first one a walk from the head meets.
  HOUSE* after = pHouseList->next;
  h->prev = pHouseList;
  h->next = after;
  after->prev = h;
  pHouseList->next = h;
}

// The scrolling code works on globals, so the fixture sets them afresh for each test: a 100 x 100
// map, the origin at cell (40, 40), no drag, no glide and the redraw flag down. Globals that SetUp
// leaves alone, such as SyncCount, LoopCounter and the block list, have to be put back by the test
// that changes them.
class MapScroll : public ::testing::Test {
 protected:
  void SetUp() override {
    MapWidth = MapHeight = 100;
    // The expected numbers below hang on this size: 800 / 64 = 12 and 416 / 32 = 13, so the centre
    // cell lies 12 + 13 = 25 columns and 13 - 12 = 1 row from the origin.
    MapViewX = 0, MapViewY = 32, MapViewW = 800, MapViewH = 416;
    ScrollSpeed = 1;
    fAutoScroll = 0;
    fLeftHeld = 0;
    DragMode = 0;
    Xorigin = Yorigin = 40;
    ScrollPendingX = ScrollPendingY = 0;
    fRedrawMap = 0;
    ModeChanged = 0;
    CurrMode = gmScrollMap;
    pointer_ = std::make_unique<MousePointerObject>();
    MousePointer = pointer_.get();
  }
  void TearDown() override {
    // The global only borrows the object that pointer_ owns, so it is cleared before the fixture
    // destroys that object.
    MousePointer = nullptr;
    MapWidth = MapHeight = 0;
  }
  std::unique_ptr<MousePointerObject> pointer_;
};

// With ox = offsetX and oy = offsetY + 8, x is 16 times the origin column plus ox / 2 + oy, y is
// 16 times the origin row plus oy - ox / 2, and both are clamped to 0..1599. Offset -3 halves to
// -1, giving 160 - 1 + 8 = 167 and 320 + 8 + 1 = 329. The caller's (6, -8) goes through the same
// conversion: 168 + 3 - 8 = 163 and 328 - 8 - 3 = 317.
TEST_F(MapScroll, ScreenToMapTable) {
  struct Case {
    int ox, oy, offx, offy, dx, dy, x, y;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 8, 8},          // the origin's corner
      {10, 20, 0, 0, 0, 0, 168, 328},    // origin in cells
      {10, 20, 100, 50, 0, 0, 268, 328}, // ox 100, oy 58: x = 50 + 58, y = 58 - 50
      {10, 20, -3, 0, 0, 0, 167, 329},   // ox / 2 truncates towards zero
      {0, 0, -40, 0, 0, 0, 0, 28},       // negative: clamped to 0
      {0, 0, 0, -30, 0, 0, 0, 0},
      {90, 90, 0, 400, 0, 0, 1599, 1599},  // beyond the far edge: clamped to the last unit
      {10, 20, 0, 0, 6, -8, 163, 317},     // the caller's offset in map units
      {-25, 2, 800, 0, 0, 0, 8, 0},        // the far left of a centred corner view
  };
  for (const Case& c : cases) {
    Xorigin = c.ox, Yorigin = c.oy;
    MousePointer.load()->offsetX = c.offx, MousePointer.load()->offsetY = c.offy;
    MousePointer.load()->hoveredCode = MapViewButton;
    // A clamped result is never negative, so an output left unwritten shows up as -1.
    int32_t x = -1, y = -1;
    EXPECT_EQ(ScreenToMap(c.dx, c.dy, &x, &y), MapViewButton);
    EXPECT_EQ(x, c.x) << c.ox << "," << c.oy << " offset " << c.offx << "," << c.offy;
    EXPECT_EQ(y, c.y) << c.ox << "," << c.oy << " offset " << c.offx << "," << c.offy;
  }
}

// Twenty steps are more than any of these runs needs, so the origin ends at its limit. The centre
// cell is held to 4..100 on both axes: -21 + 25 = 4 and 75 + 25 = 100 for columns, 3 + 1 = 4 and
// 99 + 1 = 100 for rows.
TEST_F(MapScroll, StepsKeepTheCentreCellOnTheMap) {
  // a = 12, b = 13: the centre cell is (X + 25, Y + 1).
  Xorigin = -15;
  for (int i = 0; i < 20; i++) ScrollMapStep(ScrollLeft);
  EXPECT_EQ(Xorigin, -21);
  Xorigin = 70;
  for (int i = 0; i < 20; i++) ScrollMapStep(ScrollBottomRight);
  EXPECT_EQ(Xorigin, 75);
  Yorigin = 10;
  for (int i = 0; i < 20; i++) ScrollMapStep(ScrollTopRight);
  EXPECT_EQ(Yorigin, 3);
  Yorigin = 90;
  for (int i = 0; i < 20; i++) ScrollMapStep(ScrollBottomLeft);
  EXPECT_EQ(Yorigin, 99);
  EXPECT_EQ(fRedrawMap, RedrawScrolled) << "a step asks for the picture moved";
  fRedrawMap = 1;
  ScrollMapStep(ScrollLeft);
  EXPECT_EQ(fRedrawMap, 1) << "a full redraw asked for before stands";
  // Each code moves as its table row says, ScrollSpeed steps a call.
  struct Move {
    uint32_t code;
    int dx, dy;
  } moves[] = {{513, -1, 0}, {514, -1, -1}, {515, 0, -1}, {516, 1, -1},
               {517, 1, 0},  {518, 1, 1},   {519, 0, 1},  {520, -1, 1}};
  ScrollSpeed = 3;
  for (const Move& m : moves) {
    Xorigin = Yorigin = 40;
    ScrollMapStep(m.code);
    EXPECT_EQ(Xorigin, 40 + 3 * m.dx) << m.code;
    EXPECT_EQ(Yorigin, 40 + 3 * m.dy) << m.code;
  }
}

TEST_F(MapScroll, EdgeButtonsScrollOnlyWithTheButtonHeldOrAutoScroll) {
  ScrollMap(ScrollUp);
  EXPECT_EQ(Xorigin, 40);
  EXPECT_EQ(Yorigin, 40);
  fLeftHeld = 1;
  ScrollPendingX = 5;
  ScrollMap(ScrollUp);
  EXPECT_EQ(Xorigin, 39);
  EXPECT_EQ(Yorigin, 39);
  EXPECT_EQ(ScrollPendingX, 0) << "a scroll drops the glide";
  fLeftHeld = 0;
  fAutoScroll = 1;
  // Right on the screen is one column up and one row down, so (39, 39) becomes (40, 38).
  ScrollMap(ScrollRight);
  EXPECT_EQ(Xorigin, 40);
  EXPECT_EQ(Yorigin, 38);
}

TEST_F(MapScroll, EdgeFlagsMapToScrollCodes) {
  // The index is the set of edge flags: 1 left, 2 right, 4 top, 8 bottom. Two adjoining edges make
  // a corner, such as 4 + 1 = 5 giving 513. No flag, opposite edges, or three and more give 0.
  const uint32_t codes[16] = {0, 520, 516, 0, 514, 513, 515, 0, 518, 519, 517, 0, 0, 0, 0, 0};
  for (uint32_t f = 0; f < 16; f++) EXPECT_EQ(EdgeScrollCode(f), codes[f]) << f;
}

TEST_F(MapScroll, ABandBeingDraggedScrollsAtTheEdgesAndKeepsItsPlace) {
  DragMode = 1;
  DragStartX = 400, DragStartY = 200;
  MousePointer.load()->edgeFlags = EdgeTop | EdgeLeft;
  ScrollMap(0);
  EXPECT_EQ(Xorigin, 39) << "code 513";
  // One column less slides the picture 16 pixels right and 8 down, and the band's start goes with
  // it.
  EXPECT_EQ(DragStartX, 416);
  EXPECT_EQ(DragStartY, 208);
  EXPECT_EQ(MousePointer.load()->edgeFlags, 0u);
  // A band started near the left edge does not scroll right away from it.
  DragStartX = 20;
  MousePointer.load()->edgeFlags = EdgeRight;
  // Scrolling right would shift the start 32 pixels left, from 20 to -12, so the origin stays.
  ScrollMap(0);
  EXPECT_EQ(Xorigin, 39);
  EXPECT_EQ(Yorigin, 40);
  DragMode = 0;
}

// The band's start moves with the map, and the map only scrolls while the
// start stays inside the view; the edge flags that would pull the band's
// start out of the view are dropped. Boundaries of an 800 x 416 view.
TEST_F(MapScroll, ABandDragScrollsOnlyWhileItsStartStaysInTheView) {
  DragMode = 1;
  struct Step {
    uint32_t code;
    int sx, sy;
    int dx, dy;  // origin change
  } steps[] = {
      {ScrollTopLeft, 784, 408, -1, 0},     {ScrollTopLeft, 785, 408, 0, 0},      {ScrollTopLeft, 784, 409, 0, 0},
      {ScrollBottomRight, 16, 8, 1, 0},     {ScrollBottomRight, 15, 8, 0, 0},     {ScrollBottomRight, 16, 7, 0, 0},
      {ScrollTopRight, 16, 408, 0, -1},     {ScrollTopRight, 15, 408, 0, 0},      {ScrollTopRight, 16, 409, 0, 0},
      {ScrollBottomLeft, 784, 8, 0, 1},     {ScrollBottomLeft, 785, 8, 0, 0},     {ScrollBottomLeft, 784, 7, 0, 0},
  };
  // A step asked for directly accepts a start that lands exactly on 800 or 416: 784 + 16 and 408 +
  // 8 pass, one pixel more on either axis does not.
  for (const Step& s : steps) {
    Xorigin = Yorigin = 40;
    DragStartX = s.sx, DragStartY = s.sy;
    ScrollMapStep(s.code);
    EXPECT_EQ(Xorigin, 40 + s.dx) << s.code << " from " << s.sx << "," << s.sy;
    EXPECT_EQ(Yorigin, 40 + s.dy) << s.code << " from " << s.sx << "," << s.sy;
    const bool moved = s.dx || s.dy;
    // This formula relies on each row moving one axis at most: a column shifts the start by -16, a
    // row by +16. Origin change (0, 1) takes (784, 8) to (800, 0). A table row that moved both
    // axes would need the two terms added.
    EXPECT_EQ(DragStartX, s.sx + (moved ? (s.dx ? -16 * s.dx : 16 * s.dy) : 0)) << s.code;
    EXPECT_EQ(DragStartY, s.sy + (moved ? -8 * (s.dx + s.dy) : 0)) << s.code;
  }
  struct Edge {
    uint32_t flags;
    int sx, sy;
    int dx, dy;
  } edges[] = {
      {EdgeLeft, 767, 200, -1, 1}, {EdgeLeft, 768, 200, 0, 0},   {EdgeRight, 32, 200, 1, -1}, {EdgeRight, 31, 200, 0, 0},
      {EdgeTop, 400, 399, -1, -1}, {EdgeTop, 400, 400, 0, 0},    {EdgeBottom, 400, 16, 1, 1}, {EdgeBottom, 400, 15, 0, 0},
  };
  // A straight edge moves both axes, so the start shifts 32 pixels sideways or 16 up or down. Here
  // it must land below the view's size: 767 + 32 = 799 scrolls, 768 + 32 = 800 does not. On the
  // near sides landing on 0 still passes. The flags are used up either way.
  for (const Edge& e : edges) {
    Xorigin = Yorigin = 40;
    DragStartX = e.sx, DragStartY = e.sy;
    MousePointer.load()->edgeFlags = e.flags;
    ScrollMap(0);
    EXPECT_EQ(Xorigin, 40 + e.dx) << "flags " << e.flags << " from " << e.sx << "," << e.sy;
    EXPECT_EQ(Yorigin, 40 + e.dy) << "flags " << e.flags << " from " << e.sx << "," << e.sy;
    EXPECT_EQ(MousePointer.load()->edgeFlags, 0u);
  }
  DragMode = 0;
}

TEST_F(MapScroll, APendingScrollGlidesScrollSpeedCellsAFrame) {
  ScrollSpeed = 2;
  ScrollPendingX = 5;
  ScrollPendingY = -3;
  ScrollMap(0);
  EXPECT_EQ(Xorigin, 42);
  EXPECT_EQ(Yorigin, 38);
  // The axes run down separately and the last step is cut to what is left: x goes 42, 44, 45 and y
  // goes 38, 37, 37.
  ScrollMap(0);
  ScrollMap(0);
  EXPECT_EQ(Xorigin, 45);
  EXPECT_EQ(Yorigin, 37);
  EXPECT_EQ(ScrollPendingX, 0);
  EXPECT_EQ(ScrollPendingY, 0);
  ModeChanged = 1;
  ScrollPendingX = 4;
  ScrollMap(0);
  EXPECT_EQ(Xorigin, 45) << "no glide once the mode has changed";
  ModeChanged = 0;
}

TEST_F(MapScroll, CentringOnCellsHousesAndBlocks) {
  // The return value is the new Xorigin. Column 0 gives 0 - 25, but rows 0 and -5 both end at
  // Yorigin 2, where taking off 1 would give -1 and -6. Column 500 is first brought back to 100.
  EXPECT_EQ(CentreMapOn(0, 0, -1), -25);
  EXPECT_EQ(Yorigin, 2);
  // In this mode the view counts as 544 wide, so a drops from 12 to 8 and the origin becomes (29,
  // 55).
  EXPECT_EQ(CentreMapOn(50, 60, gmAllMen), 50 - 8 - 13) << "a = 544 / 64";
  EXPECT_EQ(Yorigin, 60 + 8 - 13);
  CentreMapOn(500, -5, -1);
  EXPECT_EQ(Xorigin, 100 - 25);
  EXPECT_EQ(Yorigin, 2);

  FreshObjectWorld();
  ResetHousePool();
  ResetHouseList();
  HOUSE* h = AllocHouse();
  h->cornerx = 30, h->cornery = 40, h->kind = HK_DINER1;
  int32_t hx, hy;
  SetHouseCoords(h, &hx, &hy);
  Xorigin = Yorigin = 10;
  // This leaves the origin alone and stores the distance as a glide for ScrollMap to work off,
  // while CentreOnHouse jumps there at once and clears the glide.
  KeepScrollOrigin(h);
  EXPECT_EQ(Xorigin, 10);
  EXPECT_EQ(Yorigin, 10);
  EXPECT_EQ(ScrollPendingX, hx - 25 - 10);
  EXPECT_EQ(ScrollPendingY, hy - 1 - 10);
  CentreOnHouse(h);
  EXPECT_EQ(Xorigin, hx - 25);
  EXPECT_EQ(ScrollPendingX, 0);

  std::vector<HBlk> blocks(1);
  blocks[0].x0 = 10, blocks[0].y0 = 20, blocks[0].x1 = 31, blocks[0].y1 = 40;
  HBlkList = blocks.data();
  HBlkCount = 1;
  int32_t cx, cy;
  // The halves are cut to whole cells: (10 + 31) / 2 = 20.
  HBlkCentre(0, &cx, &cy);
  EXPECT_EQ(cx, 20);
  EXPECT_EQ(cy, 30);
  CentreOnHBlk(0);
  EXPECT_EQ(Xorigin, 20 - 25);
  Xorigin = 7;
  CentreOnHBlk(5);  // no such block
  EXPECT_EQ(Xorigin, 7);
  // blocks is local, so the global must not keep pointing at its storage after the test ends.
  HBlkList = nullptr;
  HBlkCount = 0;
}

// farx and fary name a house's last cell, so the ruin covers 9..10 and the other house 9..12 on
// both axes. Cell (9, 9) lies in both: the search meets the ruin first, and its STATE 6 ends the
// search with null instead of passing on to the house behind.
TEST_F(MapScroll, HouseAtMapPosStopsAtADestroyedHouse) {
  FreshObjectWorld();
  ResetHousePool();
  ResetHouseList();
  HOUSE* later = AllocHouse();
  later->farx = 12, later->fary = 12, later->sizex = 4, later->sizey = 4, later->STATE = 3;
  LinkHouse(later);
  HOUSE* ruin = AllocHouse();
  ruin->farx = 10, ruin->fary = 10, ruin->sizex = 2, ruin->sizey = 2, ruin->STATE = 6;
  LinkHouse(ruin);  // first in the list
  EXPECT_EQ(HouseAtMapPos(9 * 16 + 3, 9 * 16), nullptr) << "the destroyed house covers the cell";
  EXPECT_EQ(HouseAtMapPos(12 * 16 + 15, 12 * 16), later);
  EXPECT_EQ(HouseAtMapPos(7 * 16, 7 * 16), nullptr);
}

// A tile lies at px = (cx - cy) * 16 and py = (cx + cy) * 8 - 320 in the view. The near edges are
// at 0, so (20, 19) with py -8 is out. The far edges reach 64 pixels past the view: (74, 20) at px
// 864 is in and 880 is out, (50, 50) at py 480 is in and 488 is out.
TEST_F(MapScroll, RedrawTestsRaiseTheFlagForWhatTheViewShows) {
  Xorigin = Yorigin = 20;  // vx = 0, vy = 320
  struct Tile {
    int cx, cy;
    bool shown;
  } tiles[] = {{20, 20, true}, {19, 20, false}, {45, 20, true}, {80, 20, false}, {40, 40, true}, {20, 19, false},
               {74, 20, true}, {75, 20, false}, {50, 50, true}, {51, 50, false}};  // the far edges: px 864, py 800
  for (const Tile& t : tiles) {
    fRedrawMap = 0;
    RedrawIfTileOnScreen(t.cx, t.cy);
    EXPECT_EQ(fRedrawMap, t.shown ? 1 : 0) << t.cx << "," << t.cy;
  }
  struct Rect {
    int x0, y0, x1, y1;
    bool shown;
  } rects[] = {{20, 20, 22, 22, true}, {0, 0, 5, 5, false}, {70, 10, 80, 15, false}, {18, 18, 20, 20, true}};
  for (const Rect& r : rects) {
    fRedrawMap = 0;
    RedrawIfRectOnScreen(r.x0, r.y0, r.x1, r.y1);
    EXPECT_EQ(fRedrawMap, r.shown ? 1 : 0) << r.x0 << "," << r.y0;
  }
  HOUSE h{};
  h.sizex = h.sizey = 3;
  h.farx = 25, h.fary = 25;
  fRedrawMap = 0;
  RedrawIfHouseOnScreen(&h);
  EXPECT_EQ(fRedrawMap, 1);
  h.farx = 80, h.fary = 25;
  fRedrawMap = 0;
  RedrawIfHouseOnScreen(&h);
  EXPECT_EQ(fRedrawMap, 0);
}

TEST_F(MapScroll, MapAnimationsTakeTheFirstFreeSlotAndDropThe49th) {
  ResetMapAnims();
  SyncCount = 100;
  static const int32_t list[] = {3, 11, 12, 13};
  // Each animation gets its slot's index as x, so x later tells who holds a slot. The list's first
  // entry is the frame count, and the frames follow it.
  for (int i = 0; i < MapAnimSlots; i++) AddMapAnim(list, i, 0, 1);
  AddMapAnim(list, 99, 0, 1);
  for (const MapAnimSlot& a : MapAnim) EXPECT_NE(a.x, 99);
  EXPECT_EQ(MapAnim[47].x, 47);
  EXPECT_EQ(MapAnim[0].frames, 3);
  EXPECT_EQ(MapAnim[0].list[0], 11);
  SyncCount = 105;  // (105 - 100) / 2 = 2 frames shown of 3: still busy
  AddMapAnim(list, 98, 0, 1);
  for (const MapAnimSlot& a : MapAnim) EXPECT_NE(a.x, 98);
  // (106 - 100) / 2 = 3 reaches the frame count, so slot 0 counts as free and is taken over.
  SyncCount = 106;
  AddMapAnim(list, 97, 0, 1);
  EXPECT_EQ(MapAnim[0].x, 97);
  EXPECT_EQ(MapAnim[0].start, 106);
  ResetMapAnims();
  SyncCount = 0;
}

TEST_F(MapScroll, RecentEventsOfOneSubTickFillTheSlotsInOrder) {
  FreshObjectWorld();
  ResetHousePool();
  ResetHouseList();
  ClearRecentEvents();
  HOUSE* h = AllocHouse();
  h->cornerx = 30, h->cornery = 40, h->kind = HK_DINER1;
  LoopCounter = 50;
  for (int i = 0; i < 5; i++) AddRecentEvent(h);
  for (const RecentEvent& e : RecentEvents) EXPECT_EQ(e.time, 50);
  EXPECT_EQ(fEventFlash, 1);
  EXPECT_EQ(EventIcon, 4);
  LoopCounter = 51;
  // A new LoopCounter value starts again at slot 0, while slot 1 keeps its older event.
  AddRecentEvent(h);
  EXPECT_EQ(RecentEvents[0].time, 51);
  EXPECT_EQ(RecentEvents[1].time, 50);
  // With 2 as the last argument, flash is set 5 past LoopCounter, 51 + 5 = 56. With 1 it is set to
  // 0.
  FlashMapMarker(3, 4, 2);
  EXPECT_EQ(AlertMarker.flash, 56);
  EXPECT_EQ(AlertMarker.time, 51);
  FlashMapMarker(3, 4, 1);
  EXPECT_EQ(AlertMarker.flash, 0);
  ClearRecentEvents();
  LoopCounter = 0;
}

TEST_F(MapScroll, RadarScaleFromTheMapSize) {
  Xorigin = 30, Yorigin = 10;
  CalcMapLimits(0);
  // ex = 3200, ey = 1600.
  EXPECT_EQ(RadarScaleX, 256 * 35840 / 3200);
  EXPECT_EQ(RadarScaleY, 256 * 35840 / 1600);
  EXPECT_EQ(RadarScaleX16, 256 * 573440 / 3200);
  EXPECT_EQ(RadarScaleY16, 256 * 573440 / 1600);
  // The shift rounds down, so the limits are not mirror images: the scale is 2867, and 2867 *
  // -1599 gives -70 while 2867 * 1599 gives 69.
  EXPECT_EQ(RadarMinX, (RadarScaleX * (1 - 1600)) >> 16);
  EXPECT_EQ(RadarMaxX, (RadarScaleX * 1599) >> 16);
  EXPECT_EQ(RadarMaxY, (RadarScaleY * 3198) >> 17);
  EXPECT_EQ(RadarOffsetY, 0);
  const int32_t left = int16_t((RadarScaleX16 * 20) >> 16);
  const int32_t right = left + ((800 * RadarScaleX) >> 16);
  // Here the lower limit wins: left is 13, the view adds 34, right is 47, and 47 - 140 = -93 lies
  // below RadarMinX, -70.
  EXPECT_EQ(RadarOffsetX, right - 140 > RadarMinX ? right - 140 : RadarMinX);
  const int32_t x512 = RadarScaleX;
  CalcMapLimits(512);
  // The doubling is exact for this map size because 2867.2 and 5734.4 are cut to 2867 and 5734.
  // Another size could be off by one.
  EXPECT_EQ(RadarScaleX, 2 * x512);
  MapWidth = MapHeight = 0;
  CalcMapLimits(256);  // no map: nothing to divide by
  EXPECT_EQ(RadarScaleX, 2 * x512);
}

}  // namespace
