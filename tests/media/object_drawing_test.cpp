// Object drawing: list order and depth, update and restore rectangles, the
// two passes, overlays and text objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/fonts.h"
#include "net/lockstep.h"
#include "platform/window_proc.h"
#include "support/fatal_catch.h"
#include "view_fixture.h"

// The numbers printed over objects, as the game's calls of PrintCentred
// reach it (tests/CMakeLists.txt) while `PrintedNumbers` is set.
struct PrintedNumber {
  std::string text;
  int32_t centre, top, font, colour, back;
};
std::vector<PrintedNumber>* PrintedNumbers;
extern "C" void __real__Z12PrintCentredPKci(const char* text, int32_t x);
extern "C" void __wrap__Z12PrintCentredPKci(const char* text, int32_t x) {
  if (PrintedNumbers)
    PrintedNumbers->push_back({text, x, TextY, int32_t(CurrFont - Fonts), TextColour, TextBack});
  __real__Z12PrintCentredPKci(text, x);
}

namespace {

class ObjectDrawing : public MapViewTest {
 protected:
  void SetUp() override {
    MapViewTest::SetUp();
    Xorigin = 5, Yorigin = 5;
    fRedrawMap = 1;
    Frame();
    UpdateCount = 0;
    fUpdateAll = 0;
  }
  // An object whose hot spot lies at view position (vx, vy) (vx even).
  OPPN* AtView(int32_t gfx, int vx, int vy) {
    OPPN* p = AddObject(gfx, 0, 0);
    PlaceAtView(p, vx, vy);
    return p;
  }
  static void PlaceAtView(OPPN* p, int vx, int vy) {
    const int sum = 2 * (vy + ViewScrnY);
    MoveObject(p, (sum + vx) / 2, (sum - vx) / 2);
  }
  static uint16_t View(int vx, int vy) { return Work(vx + MapViewX, vy + MapViewY); }
  // The numbers one frame prints over the objects.
  std::vector<std::string> NumbersOfAFrame() {
    std::vector<PrintedNumber> printed;
    PrintedNumbers = &printed;
    Frame();
    PrintedNumbers = nullptr;
    std::vector<std::string> texts;
    for (const PrintedNumber& n : printed) texts.push_back(n.text);
    return texts;
  }
  static void NewUpdateList() {
    UpdateCount = 0;
    fUpdateAll = 0;
  }
};

TEST_F(ObjectDrawing, AStepIsOneUpdateRectangleAJumpTwo) {
  OPPN* p = AtView(TestSprite(1), 200, 150);
  Frame();
  ASSERT_NE(p->pRegion, nullptr);
  const REGN first = *p->pRegion;
  EXPECT_EQ(first.x, 196);
  EXPECT_EQ(first.y, 150 + MapViewY - 12);
  NewUpdateList();
  PlaceAtView(p, 202, 150);
  Frame();
  ASSERT_EQ(UpdateCount, 1) << "a step of 2 pixels";
  EXPECT_EQ(UpdateList[0].x, 196);
  EXPECT_EQ(UpdateList[0].w, 10);
  EXPECT_EQ(UpdateList[0].h, 12);
  NewUpdateList();
  PlaceAtView(p, 500, 300);
  Frame();
  EXPECT_EQ(UpdateCount, 2) << "a jump";
  NewUpdateList();
  p->gfx = 0;
  Frame();
  EXPECT_EQ(UpdateCount, 1) << "the old rectangle only";
  EXPECT_EQ(p->pRegion, nullptr);
  NewUpdateList();
  Frame();
  EXPECT_EQ(UpdateCount, 0);
}

// The union is sent only when the new rectangle's centre lies inside the old
// one (left <= cx < right, top <= cy < bottom). The sprite's box is 8 x 12.
TEST_F(ObjectDrawing, AStepIsSentAsOneRectangleOnlyWhileItsCentreStaysInTheOldBox) {
  struct Step {
    int dx, dy, rects;
  } steps[] = {{2, 0, 1}, {4, 0, 2}, {-4, 0, 1}, {-6, 0, 2}, {0, 5, 1}, {0, 6, 2}, {0, -6, 1}, {0, -7, 2}};
  OPPN* p = AtView(TestSprite(1), 200, 150);
  for (const Step& s : steps) {
    PlaceAtView(p, 200, 150);
    Frame();
    NewUpdateList();
    PlaceAtView(p, 200 + s.dx, 150 + s.dy);
    Frame();
    EXPECT_EQ(UpdateCount, s.rects) << "step " << s.dx << "," << s.dy;
  }
}

// An object's depth byte is ((view y + 8) >> 2) * 2 + 4 whatever its zadjust:
// drawn over smaller depth bytes, from the companion over odd ones, hidden
// from its own depth on.
TEST_F(ObjectDrawing, ObjectDepthComesFromTheViewRowNotItsHeight) {
  enum Shown { Hidden, Plain, Half };
  struct Case {
    int vy, zadjust;
    uint8_t depth;
    Shown shown;
  } cases[] = {{102, 0, 56, Plain}, {102, 0, 57, Half},   {102, 0, 58, Hidden}, {100, 0, 57, Half},
               {98, 0, 55, Half},   {98, 0, 56, Hidden},  {102, -20, 57, Half}, {102, -20, 58, Hidden},
               {103, 0, 58, Hidden}, {104, 0, 58, Plain}};
  OPPN* p = AtView(TestSprite(1), 400, 100);
  for (const Case& c : cases) {
    PlaceAtView(p, 400, c.vy);
    p->zadjust = c.zadjust;
    const int top = c.vy + c.zadjust - 12;
    for (int y = top; y < top + 12; y++)
      for (int x = 396; x < 404; x++) DepthMap[(y + 8) * 832 + x + 16] = c.depth;
    WorkScreen[(top + 6 + MapViewY) * ScreenWidth + 400 + MapViewX] = 0;
    SetClipRect(ViewX, ViewY, ViewW, ViewH, 0);
    PrintNME();
    const uint16_t want = c.shown == Hidden ? 0 : c.shown == Plain ? TestInk + 11 : TestInk + 0x800 + 11;
    EXPECT_EQ(View(400, top + 6), want) << "view y " << c.vy << " zadjust " << c.zadjust << " over " << int(c.depth);
  }
}

TEST_F(ObjectDrawing, ObjectsCrossingAreDrawnInListOrderWithTheirDepth) {
  OPPN* a = AtView(TestSprite(1), 300, 150);
  OPPN* b = AtView(TestSprite(2), 304, 154);  // in front of a: greater scrny
  Frame();
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(View(302, 145), TestInk + 22) << "b covers a";
  EXPECT_EQ(View(298, 141), TestInk + 11);
  // a walks past b and is now in front.
  PlaceAtView(a, 300, 158);
  Frame();
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(View(302, 150), TestInk + 11) << "a covers b";
  EXPECT_EQ(View(306, 143), TestInk + 22);
}

TEST_F(ObjectDrawing, AnItemHidesWhatStandsBehindIt) {
  SpfxType saved = SpfxTypes[200];
  SpfxTypes[200].picture = TestSprite(3);
  Spfx(10, 9) = 200 * 5 + 1;  // hot spot at view (16, 80), box x 6..25, y 50..79
  fRedrawMap = 1;
  OPPN* behind = AtView(TestSprite(1), 16, 70);
  OPPN* front = AtView(TestSprite(2), 16, 92);
  Frame();
  EXPECT_EQ(View(16, 65), TestInk + 33) << "behind the item";
  EXPECT_EQ(View(16, 85), TestInk + 22) << "in front of it";
  EXPECT_NE(behind->pRegion, nullptr) << "a hidden picture still has its rectangle";
  (void)front;
  SpfxTypes[200] = saved;
}

TEST_F(ObjectDrawing, RestoreRectanglesLeaveNoTrail) {
  SpfxType saved = SpfxTypes[200];
  SpfxTypes[200].picture = TestSprite(3);
  Spfx(10, 9) = 200 * 5 + 1;
  Spfx(20, 12) = 200 * 5 + 1;
  fRedrawMap = 1;
  std::vector<OPPN*> objects;
  for (int i = 0; i < 12; i++) objects.push_back(AtView(TestSprite(1 + i % 4), 20 + 60 * i, 40 + 25 * i));
  Frame();
  for (int step = 0; step < 30; step++) {
    for (size_t i = 0; i < objects.size(); i++) {
      OPPN* p = objects[i];
      const int dx = int(i % 3) - 1, dy = int(i % 5) - 2;
      MoveObject(p, p->xpos + 3 * dx + (step % 7 == 0 ? 40 : 0), p->ypos + 2 * dy);
    }
    Frame();
    const std::vector<uint16_t> frame(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight);
    fRedrawMap = 1;  // the same frame drawn from a full render
    Frame();
    int differ = 0;
    for (int y = MapViewY; y < MapViewY + MapViewH; y++)
      for (int x = MapViewX; x < MapViewX + MapViewW; x++) differ += frame[size_t(y) * ScreenWidth + x] != Work(x, y);
    ASSERT_EQ(differ, 0) << "step " << step;
  }
  SpfxTypes[200] = saved;
}

TEST_F(ObjectDrawing, TheFirstPassComesFirstAndBit25HidesAnObject) {
  OPPN* back = AtView(TestSprite(1), 300, 150);
  OPPN* first = AtView(TestSprite(2), 302, 160);  // in front, but drawn in the first pass
  first->flags |= 0x1000000;
  Frame();
  EXPECT_EQ(View(300, 148), TestInk + 11) << "the ordinary object is drawn over it";
  back->flags |= 0x2000000;
  Frame();
  EXPECT_EQ(View(300, 148), TestInk + 22);
  EXPECT_GE(View(300, 140), TileInk) << "drawn by neither pass";
}

// The overlays' states are this view's own: drawing never changes the object
// record, which every computer of a game must hold alike.
TEST_F(ObjectDrawing, OverlayStatesLeaveTheRecordAlone) {
  using Texts = std::vector<std::string>;
  HOUSE* site = AllocHouse();
  OPPN* p = AtView(TestSprite(1), 200, 150);
  p->specialaction = 1;
  p->oppntype = 1;
  p->htk = 50;
  p->currSite = site;
  site->InsideCount[1] = 5;
  EXPECT_EQ(NumbersOfAFrame(), Texts{}) << "no game step has shown it yet";
  // The inside count: the two frames after each game step that shows the character.
  ShowInsideCount(p);
  EXPECT_EQ(NumbersOfAFrame(), Texts{"5"});
  EXPECT_EQ(NumbersOfAFrame(), Texts{"5"});
  EXPECT_EQ(NumbersOfAFrame(), Texts{}) << "a third frame with no step between";
  ShowInsideCount(p);
  EXPECT_EQ(NumbersOfAFrame(), Texts{"5"});
  fGamePaused = 1;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(NumbersOfAFrame(), Texts{"5"}) << "kept while paused";
  fGamePaused = 0;
  EXPECT_EQ(NumbersOfAFrame(), Texts{"5"});
  EXPECT_EQ(NumbersOfAFrame(), Texts{});
  EXPECT_EQ(p->specialaction, 1);

  // The aggressors: Ctrl starts this view's count again from the next frame on.
  p->specialaction = 4;
  p->numaggressors = 3;
  EXPECT_EQ(NumbersOfAFrame(), Texts{"3"});
  fCtrlKey = 1;
  EXPECT_EQ(NumbersOfAFrame(), Texts{"3"}) << "still drawn in the frame Ctrl is found in";
  fCtrlKey = 0;
  EXPECT_EQ(NumbersOfAFrame(), Texts{"0"});
  p->numaggressors += 2;
  EXPECT_EQ(NumbersOfAFrame(), Texts{"2"});
  EXPECT_EQ(p->numaggressors, 5);
  EXPECT_EQ(p->specialaction, 4);
  // Another object in the same slot does not inherit the reset.
  const uint32_t slot = OppnIndex(p);
  p->id += 1;
  EXPECT_EQ(NumbersOfAFrame(), Texts{"5"});
  EXPECT_EQ(OppnIndex(p), slot);
}

TEST_F(ObjectDrawing, TextObjectBoxes) {
  // Text objects without a picture keep their text box, cut to the view.
  struct Case {
    int vx, w;
    int x, width;  // recorded; width 0: nothing
  } cases[] = {{0, 30, 0, 30}, {-10, 30, 0, 20}, {790, 30, 790, 10}, {800, 30, 0, 0}, {100, 0, 0, 0}};
  for (const Case& c : cases) {
    OPPN* t = AddObject(0, 0, 0);
    PlaceAtView(t, c.vx, 100);
    t->specialaction = 5;
    t->tool = 9;  // no such font: nothing is printed
    t->blkxpos = c.w;
    t->blkypos = 10;
    Frame();
    if (!c.width) {
      EXPECT_EQ(t->pRegion, nullptr) << c.vx;
      continue;
    }
    ASSERT_NE(t->pRegion, nullptr) << c.vx;
    EXPECT_EQ(t->pRegion->x, c.x) << c.vx;
    EXPECT_EQ(t->pRegion->w, c.width) << c.vx;
    EXPECT_EQ(t->pRegion->y, 100 + MapViewY);
  }
}

// Overlays 1 to 4 print a number with font 2 in colour 144, centred on a
// point beside the object's hot spot (x, y); overlay 3 without a background.
TEST_F(ObjectDrawing, OverlayNumbersSitBesideTheObjectByTheirKind) {
  struct Case {
    const char* name;
    int32_t special, type, htk, inside, vx;
    const char* text;  // nullptr: nothing printed
    int32_t dx, dy, back;
  } cases[] = {
      {"the count inside the house", 1, 1, 50, 9, 200, "9", 2, -10, 0},
      {"a count above 9 two pixels further right", 2, 1, 50, 12, 200, "12", 4, -10, 0},
      {"one inside is no count", 1, 0, 50, 1, 200, nullptr, 0, 0, 0},
      {"a dead character shows none", 1, 2, 0, 5, 200, nullptr, 0, 0, 0},
      {"only workers, fixers, gangsters and cousins", 1, 4, 50, 5, 200, nullptr, 0, 0, 0},
      {"the task count", 3, 0, 50, 0, 200, "2000", -1, -3, TextBackNone},
      {"the aggressors", 4, 0, 50, 0, 200, "3", 1, -11, 0},
      {"too near the view's edge", 4, 0, 50, 0, 2, nullptr, 0, 0, 0},
      {"no such overlay", 6, 1, 50, 9, 200, nullptr, 0, 0, 0},
  };
  HOUSE* site = AllocHouse();
  for (const Case& c : cases) {
    ResetOppnList();
    OPPN* p = AtView(TestSprite(1), c.vx, 150);
    p->specialaction = c.special;
    if (c.special == 1 || c.special == 2) ShowInsideCount(p);
    p->oppntype = c.type;
    p->htk = c.htk;
    p->currSite = site;
    site->InsideCount[c.type] = c.inside;
    p->taskcount = 2000;
    p->numaggressors = 3;
    std::vector<PrintedNumber> printed;
    PrintedNumbers = &printed;
    Frame();
    PrintedNumbers = nullptr;
    if (!c.text) {
      EXPECT_TRUE(printed.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(printed.size(), 1u) << c.name;
    const PrintedNumber& n = printed[0];
    const int32_t x = c.vx + MapViewX, y = 150 + MapViewY;
    EXPECT_EQ(n.text, c.text) << c.name;
    EXPECT_EQ(n.centre, x + c.dx) << c.name;
    EXPECT_EQ(n.top, y + c.dy) << c.name;
    EXPECT_EQ(n.font, 2) << c.name;
    EXPECT_EQ(n.colour, 144) << c.name;
    EXPECT_EQ(n.back, c.back) << c.name;
  }
  // The view keeps the last count shown for its slot: a character there lets
  // it run out, so no later test's object finds it.
  ResetOppnList();
  AtView(TestSprite(1), 200, 150)->specialaction = 1;
  Frame();
}

TEST_F(ObjectDrawing, APendingErrorEndsTheProgramAtTheNextFrame) {
  AtView(0x400000 + 9999, 100, 100);  // no such composite frame
  Frame();
  EXPECT_NE(ErrorCode, 0u);
  EXPECT_EQ(FatalTextOf([] { PrintNME(); }), "Attempt to print illegal frame no.");
  ErrorCode = 0;
}

TEST_F(ObjectDrawing, ClearingTheRegionsForgetsEveryRectangle) {
  OPPN* a = AtView(TestSprite(1), 200, 150);
  OPPN* b = AtView(TestSprite(2), 400, 150);
  Frame();
  ASSERT_NE(a->pRegion, nullptr);
  ASSERT_GT(RestoreCount, 0);
  fRedrawMap = 0;
  ClearOppnRegions();
  EXPECT_EQ(a->pRegion, nullptr);
  EXPECT_EQ(b->pRegion, nullptr);
  EXPECT_EQ(RestoreCount, 0);
  EXPECT_EQ(fRedrawMap, 1);
  EXPECT_EQ(fRestoreOff, 1);
  EXPECT_EQ(fNoDepthTest, 1);
}

}  // namespace
