/*
 * Checks the drawing, copying and rectangle bookkeeping of an 800 x 600 work screen with 16-bit
 * pixels. The first tests run plain functions over tables of regions and pixels; the others use a
 * fixture that fills the work screen with a known value, runs one operation and reads pixels just
 * inside and just outside its edge. Pixels travel from the background to the work screen when
 * rectangles are restored, and from there to the locked surface when updates are presented. The
 * lists, flags and surface pointers are globals, so a test needs LockFake before it presents and
 * puts fRestoreOff back after changing it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/printers.h"
#include "screen_fixture.h"
#include "support/fatal_catch.h"

namespace {

TEST(NormaliseRegn, EvenPixelPairs) {
  struct {
    REGN in, out;
  } cases[] = {
      {{5, 10, 4, 2}, {4, 10, 6, 2}}, {{4, 10, 3, 2}, {4, 10, 4, 2}}, {{4, 10, 4, 2}, {4, 10, 4, 2}},
      {{1, 0, 0, 1}, {0, 0, 2, 1}},   {{-3, 7, 2, 1}, {-4, 7, 4, 1}}, {{799, 0, 1, 1}, {798, 0, 2, 1}},
  };
  // The left edge goes down to an even x and the right edge up to one. x 5, width 4 covers 5..8
  // and becomes 4..9, width 6. Negative x also rounds down: -3..-2 becomes -4..-1, where rounding
  // towards zero would lose a column.
  for (auto& c : cases) {
    REGN r = c.in;
    NormaliseRegn(r);
    EXPECT_EQ(r.x, c.out.x) << c.in.x << "," << c.in.w;
    EXPECT_EQ(r.y, c.out.y);
    EXPECT_EQ(r.w, c.out.w) << c.in.x << "," << c.in.w;
    EXPECT_EQ(r.h, c.out.h);
  }
}

TEST(ClipToScreen, Table) {
  struct {
    REGN in;
    bool left;
    REGN out;
  } cases[] = {
      {{10, 20, 30, 40}, true, {10, 20, 30, 40}},
      {{-10, -20, 30, 40}, true, {0, 0, 20, 20}},
      {{790, 590, 30, 40}, true, {790, 590, 10, 10}},
      {{-100, 0, 1000, 600}, true, {0, 0, 800, 600}},
      {{-30, 0, 30, 5}, false, {}},    // wholly left
      {{800, 0, 4, 4}, false, {}},     // wholly right
      {{0, 600, 4, 4}, false, {}},     // below
      {{10, 10, 0, 5}, false, {}},     // empty
      {{10, 10, 5, -5}, false, {}},    // negative height
      {{0x7FFFFFF0, 0, 0x7FFFFFF0, 1}, false, {}},  // no overflow
  };
  for (auto& c : cases) {
    REGN r = c.in;
    // Cutting the left or top edge must shrink the size as well as move the origin: x -10 with
    // width 30 becomes x 0 with width 20. The result is false when nothing is left, and the
    // region's contents are then not checked.
    ASSERT_EQ(ClipToScreen(r), c.left) << c.in.x << "," << c.in.y << "," << c.in.w << "," << c.in.h;
    if (!c.left) continue;
    EXPECT_EQ(r.x, c.out.x);
    EXPECT_EQ(r.y, c.out.y);
    EXPECT_EQ(r.w, c.out.w);
    EXPECT_EQ(r.h, c.out.h);
  }
}

TEST(Conv555To565, Pixels) {
  const uint16_t in[] = {0x7FFF, 0x0000, 0x001F, 0x7C00, 0x03E0, 0x0421};
  // Red and green move up one bit and blue stays put, which leaves the lowest of the six green
  // bits at 0. So white 0x7FFF gives 0xFFDF rather than 0xFFFF, and 0x0421, one in each colour,
  // gives 0x0841.
  const uint16_t want[] = {0xFFDF, 0x0000, 0x001F, 0xF800, 0x07C0, 0x0841};
  uint16_t out[6] = {};
  Conv555To565(out, in, 6);
  for (int i = 0; i < 6; i++) EXPECT_EQ(out[i], want[i]) << i;
  out[0] = 0x1234;
  // A count of 0 must leave the output as it was.
  Conv555To565(out, in, 0);
  EXPECT_EQ(out[0], 0x1234);
}

TEST(ConvertPixels, ThroughATable) {
  // The pixel value itself is the index, so the table needs an entry for all 65536 values.
  std::vector<uint16_t> table(65536);
  for (uint32_t v = 0; v < 65536; v++) table[v] = uint16_t(~v);
  const uint16_t in[] = {0, 1, 0xFFFF};
  uint16_t out[3];
  ConvertPixels(in, table.data(), out, 3);
  EXPECT_EQ(out[0], 0xFFFF);
  EXPECT_EQ(out[1], 0xFFFE);
  EXPECT_EQ(out[2], 0x0000);
}

class WorkScreenTest : public ScreenTest {
 protected:
  uint16_t& Px(int x, int y) { return WorkScreen[y * 800 + x]; }
  uint16_t& Bg(int x, int y) {  // the background pixel behind work (x, y)
    // Origin and pitch are in bytes, hence the byte pointer and the 2 * x. For work (0, 24),
    // -39904 + 24 * 1664 = 32 bytes, which is pixel 16 of the first row.
    return *reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(BackgroundBuffer) + BackgroundOrigin +
                                        y * BackgroundPitch + 2 * x);
  }
  void FillWork(uint16_t v) {
    for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = v;
  }
  // Starts at 0, so a pixel that was never copied can be told from the fill values.
  std::vector<uint16_t> surface_ = std::vector<uint16_t>(800 * 600, 0);
  void LockFake() {
    LockedSurface = surface_.data();
    // The same row length twice, in bytes and in pixels; the two must agree.
    LockedPitch = 1600;
    LockedPitchPixels = 800;
  }
  // The fake surface goes with the test: nothing later copies into it.
  void TearDown() override {
    LockedSurface = nullptr;
    ScreenTest::TearDown();
  }
};

TEST_F(WorkScreenTest, BuffersAndViewAtStart) {
  EXPECT_EQ(DepthMap, ScreenBuffers);
  // 359424 is 832 * 432: the 800 x 416 map view with 16 more columns and 8 more rows on either
  // side.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(BackgroundBuffer), ScreenBuffers + 359424);
  EXPECT_EQ(BackgroundOrigin, -39904);
  EXPECT_EQ(TempBuffer, SpoolBuffer + 98304);
  EXPECT_EQ(MapViewX, 0);
  EXPECT_EQ(MapViewY, 32);
  EXPECT_EQ(MapViewW, 800);
  EXPECT_EQ(MapViewH, 416);
  EXPECT_EQ(PanelX, 384);
  EXPECT_EQ(PanelW, 416);
  EXPECT_EQ(WorkScreen, gcWorkScreenMemory());
  EXPECT_TRUE(InArena(RestoreList) && InArena(RestoreList2) && InArena(UpdateList) && InArena(ScratchRegn));
  // Work (x, y) is background (x + 16, y - 24).
  EXPECT_EQ(&Bg(0, 24), BackgroundBuffer + 16);
  EXPECT_EQ(&Bg(10, 30), BackgroundBuffer + 6 * 832 + 26);
}

TEST_F(WorkScreenTest, PrintsGoToTheWholeWorkScreenAfterStartUp) {
  // Set up afresh from a print state that points elsewhere.
  FreePalettes();
  FreeScreenBuffers();
  // Every value set here differs from the one expected after InitScreenBuffers, so a variable it
  // failed to set would show.
  PrintTarget = BackgroundBuffer;
  PrintPitch = BackgroundPitch;
  ClipLeft = ClipTop = 5;
  ClipRight = ClipBottom = 6;
  // The offset expected below is 19952. Taken from 32 * 832 = 26624, the view's first pixel, it
  // leaves 6672, which is row 8, column 16 of the depth map.
  DepthOffset = 0;
  ArenaInit();
  InitScreenBuffers();
  EXPECT_EQ(PrintTarget, WorkScreen);
  EXPECT_EQ(PrintPitch, 1600);
  EXPECT_EQ(ClipLeft, 0);
  EXPECT_EQ(ClipTop, 0);
  EXPECT_EQ(ClipRight, 800);
  EXPECT_EQ(ClipBottom, 600);
  // The depth map frames the map view at (0, 32) with 16 columns and 8 rows.
  EXPECT_EQ(DepthOffset, (32 - 8) * 832 - 16);
}

TEST_F(WorkScreenTest, AdjustTables) {
  struct {
    int index;
    uint8_t value;
  } cases[] = {{0, 0},      {640, 0xFE},        {643, 0xFE}, {637, 0xFE}, {644, 0xFC}, {636, 0xFC},
               {651, 0xFC}, {652, 0xFA},        {1276, 0x5E}, {1279, 0x5E}, {4, 0x5E},  {1, 0x5E},
               {1147, 0x80}, {1148, uint8_t(-130)}};
  // The points from 644 up fit -4 - 2 * ((i - 644) / 8), stored in a byte. 1147 gives -128, or
  // 0x80; 1148 gives -130, which wraps to 0x7E; 1276 gives -162, which wraps to 0x5E. Index 0
  // stands apart with 0, although 1 and 4 hold 0x5E.
  for (auto& c : cases) EXPECT_EQ(PriorityAdjustTable[c.index], c.value) << c.index;
  EXPECT_EQ(DummyAdjustTable[0], 0);
  for (int i = 1; i < 1280; i++) ASSERT_EQ(DummyAdjustTable[i], 0xFE) << i;
  for (int i = 0; i < 256; i++) ASSERT_EQ(LargestSpriteAdjustTable[i], 0) << i;
}

TEST_F(WorkScreenTest, UpdateListAtItsLimit) {
  LockFake();
  FillWork(0x1111);
  // Fills the list exactly: 50 rectangles to a row and four rows, all on the screen and none
  // overlapping.
  for (int i = 0; i < 200; i++) AddUpdateRect(i % 50 * 16, i / 50 * 4, 2, 2);
  EXPECT_EQ(UpdateCount, 200);
  EXPECT_EQ(fUpdateAll, 0);
  // A guard record just past the list's end stays untouched by later adds.
  REGN* end = UpdateList + 200;
  REGN saved = *end;
  // The 201st rectangle is not stored. It sets fUpdateAll instead, and the next present then
  // copies the whole screen, so no change is lost.
  AddUpdateRect(700, 500, 2, 2);
  EXPECT_EQ(fUpdateAll, 1);
  EXPECT_EQ(UpdateCount, 200);
  AddUpdateRect(701, 501, 2, 2);
  EXPECT_EQ(std::memcmp(&saved, end, sizeof(REGN)), 0);
  PresentUpdateRects();  // the whole screen
  for (int i = 0; i < 800 * 600; i += 997) ASSERT_EQ(surface_[i], 0x1111) << i;
  // The steps of 997 end at 479557, so the last pixel, 479999, is read by itself.
  EXPECT_EQ(surface_[599 * 800 + 799], 0x1111);
  EXPECT_EQ(UpdateCount, 0);
  EXPECT_EQ(fUpdateAll, 0);
  // The list starts empty again: only the new rectangle is copied.
  FillWork(0x2222);
  AddUpdateRect(5, 10, 3, 2);
  // Columns 5..7 are recorded as the pairs 4..7, so pixel 4 is copied as well.
  EXPECT_EQ(UpdateList[0].x, 4);
  EXPECT_EQ(UpdateList[0].w, 4);
  PresentUpdateRects();
  EXPECT_EQ(surface_[10 * 800 + 4], 0x2222);
  EXPECT_EQ(surface_[11 * 800 + 7], 0x2222);
  // The neighbours still hold the value of the earlier full copy, which shows that fUpdateAll was
  // cleared and one rectangle alone was copied.
  EXPECT_EQ(surface_[10 * 800 + 8], 0x1111);
  EXPECT_EQ(surface_[12 * 800 + 4], 0x1111);
  EXPECT_EQ(surface_[10 * 800 + 3], 0x1111);
}

TEST_F(WorkScreenTest, PresentedRectanglesCutToTheScreen) {
  LockFake();
  FillWork(0x3333);
  struct {
    REGN r;
    int x, y;  // a pixel that must now be copied
  } cases[] = {
      {{-6, -6, 10, 10}, 0, 0},
      {{796, 596, 40, 40}, 799, 599},
      {{-1000, 300, 3000, 1}, 799, 300},
      {{790, -3, 20, 5}, 799, 1},
  };
  for (auto& c : cases) AddUpdateRect(c.r.x, c.r.y, c.r.w, c.r.h);
  AddUpdateRect(100, 100, 0, 10);  // empty records copy nothing
  AddUpdateRect(100, 100, 10, 0);
  AddUpdateRect(900, 100, 10, 10);
  PresentUpdateRects();
  for (auto& c : cases) EXPECT_EQ(surface_[c.y * 800 + c.x], 0x3333) << c.x << "," << c.y;
  // The first rectangle, cut to the screen, covers 0..3 both ways, so (5, 5) stays untouched.
  EXPECT_EQ(surface_[5 * 800 + 5], 0);
  EXPECT_EQ(surface_[100 * 800 + 100], 0);
  EXPECT_EQ(surface_[105 * 800 + 105], 0);
}

TEST_F(WorkScreenTest, RestoreListRecording) {
  // Recording off: the scratch record, as given.
  ASSERT_EQ(fRestoreOff, 1);
  // With recording off the caller still gets a record it can write to, but it is the shared
  // scratch one: the region is not widened to pairs and the count does not move.
  REGN* r = AddRestoreRect(5, 10, 3, 2);
  EXPECT_EQ(r, ScratchRegn);
  EXPECT_EQ(r->x, 5);
  EXPECT_EQ(r->w, 3);
  EXPECT_EQ(RestoreCount, 0);

  fRestoreOff = 0;
  REGN* first = AddRestoreRect(5, 10, 3, 2);
  // With recording on, the region is widened to pairs and the record's address is the next place
  // in the list.
  EXPECT_EQ(first, RestoreList);
  EXPECT_EQ(first->x, 4);
  EXPECT_EQ(first->w, 4);
  for (int i = 1; i < 200; i++) EXPECT_EQ(AddRestoreRect(i, 0, 1, 1), RestoreList + i);
  REGN guard = RestoreList[199];
  // A full list answers with the address of its first record, so the caller never has to deal with
  // null. Record 0 itself keeps its old contents, as the x of 4 below shows, and fRestoreAll
  // stands in for the rectangle that was not stored.
  EXPECT_EQ(AddRestoreRect(300, 300, 4, 4), RestoreList);  // the 201st
  EXPECT_EQ(fRestoreAll, 1);
  EXPECT_EQ(AddRestoreRect(302, 300, 4, 4), RestoreList);
  EXPECT_EQ(RestoreCount, 200);
  EXPECT_EQ(std::memcmp(&guard, &RestoreList[199], sizeof(REGN)), 0);
  EXPECT_EQ(RestoreList[0].x, 4);
  fRestoreOff = 1;
}

TEST_F(WorkScreenTest, RestoreBackgroundBranches) {
  // Rows above 24 lie before BackgroundBuffer but still inside ScreenBuffers: 359424 - 39904
  // leaves 319520 bytes in front of work (0, 0).
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) Bg(x, y) = 0xB000;
  fRestoreOff = 0;

  // The list: only its records come back.
  FillWork(0x0F0F);
  REGN* kept = AddRestoreRect(101, 200, 3, 2);
  // Kept before the call, because RestoreBackground exchanges RestoreList and RestoreList2.
  REGN* list = RestoreList;
  RestoreBackground();
  EXPECT_EQ(Px(100, 200), 0xB000);
  EXPECT_EQ(Px(103, 201), 0xB000);
  EXPECT_EQ(Px(104, 200), 0x0F0F);
  EXPECT_EQ(Px(100, 202), 0x0F0F);
  EXPECT_EQ(RestoreCount, 0);
  EXPECT_EQ(RestoreList2, list);  // swapped
  // The record stays valid through the next frame, and is overwritten in the one after.
  AddRestoreRect(10, 10, 2, 2);
  EXPECT_EQ(kept->x, 100);
  EXPECT_EQ(kept->y, 200);
  // The second exchange makes the first list current again, and from then on new records overwrite
  // the one kept points to. A pointer from AddRestoreRect may therefore be used until the second
  // RestoreBackground after it, and no longer.
  RestoreBackground();
  EXPECT_EQ(RestoreList, list);
  AddRestoreRect(20, 20, 2, 2);
  EXPECT_EQ(kept->x, 20);
  RestoreBackground();

  // All: the whole map view.
  FillWork(0x0F0F);
  // Equal rectangles are not merged: 200 copies fill the list and the 201st sets fRestoreAll.
  for (int i = 0; i < 201; i++) AddRestoreRect(0, 40, 2, 2);
  ASSERT_EQ(fRestoreAll, 1);
  RestoreBackground();
  EXPECT_EQ(fRestoreAll, 0);
  // The map view covers rows 32 to 447, so rows 31 and 448 must keep the fill value.
  EXPECT_EQ(Px(0, 32), 0xB000);
  EXPECT_EQ(Px(799, 447), 0xB000);
  EXPECT_EQ(Px(0, 31), 0x0F0F);
  EXPECT_EQ(Px(0, 448), 0x0F0F);

  // A full redraw: nothing restored, the next present copies everything.
  FillWork(0x0F0F);
  AddRestoreRect(100, 100, 4, 4);
  // The flag wins over the recorded rectangle: the list is emptied without copying, the flag is
  // cleared, and fUpdateAll passes the job on to the next present.
  fFullRedraw = 1;
  RestoreBackground();
  EXPECT_EQ(fFullRedraw, 0);
  EXPECT_EQ(fUpdateAll, 1);
  EXPECT_EQ(Px(100, 100), 0x0F0F);
  EXPECT_EQ(RestoreCount, 0);
  LockFake();
  PresentUpdateRects();
  EXPECT_EQ(surface_[599 * 800 + 799], 0x0F0F);
  fRestoreOff = 1;
}

TEST_F(WorkScreenTest, SaveAndRestoreRect) {
  FillWork(0x4444);
  Px(11, 40) = 0x5555;
  SaveRect(11, 40, 1, 1);
  EXPECT_EQ(Bg(10, 40), 0x4444);  // the pair
  EXPECT_EQ(Bg(11, 40), 0x5555);
  // Wiping the work screen proves that the pixels read below come from the background.
  FillWork(0);
  RestoreRect(11, 40, 1, 1);
  EXPECT_EQ(Px(10, 40), 0x4444);
  EXPECT_EQ(Px(11, 40), 0x5555);
  EXPECT_EQ(Px(12, 40), 0);
  // No pixel is compared here; the two calls only have to run with rectangles that cross the
  // screen's edges.
  RestoreRect(-10, -10, 20, 20);  // cut at the screen's edge
  SaveRect(790, 590, 50, 50);
}

TEST_F(WorkScreenTest, Fills) {
  ColourTable(0)[7] = 0xABCD;
  // A colour number is table * 256 + entry, so 3 * 256 + 1 = 769 finds this entry, and plain 7
  // finds entry 7 of table 0.
  ColourTable(3)[1] = 0x1357;
  FillWork(0);
  FillScreenRect(5, 5, 3, 1, 7);  // pairs: 4..7
  EXPECT_EQ(Px(4, 5), 0xABCD);
  EXPECT_EQ(Px(7, 5), 0xABCD);
  EXPECT_EQ(Px(8, 5), 0);
  FillPixelRegn(5, 7, 3, 1, 3 * 256 + 1);  // exact: 5..7
  EXPECT_EQ(Px(4, 7), 0);
  EXPECT_EQ(Px(5, 7), 0x1357);
  EXPECT_EQ(Px(7, 7), 0x1357);
  EXPECT_EQ(Px(8, 7), 0);
  // Half of the region lies off the screen; the part that is left starts at (0, 0).
  FillPixelRegn(-5, -5, 10, 10, 7);
  EXPECT_EQ(Px(0, 0), 0xABCD);
  FillPixelRegn(795, 598, 100, 100, 7);
  EXPECT_EQ(Px(799, 599), 0xABCD);
  FillPixelRegn(0, 100, 0, 5, 7);  // width 0 returns at once
  EXPECT_EQ(Px(0, 100), 0);
  // Set to something other than 0 first, so that the black written next can be seen.
  Px(0, 100) = 0x9999;
  FillScreenRect(0, 100, 4, 1, 0xFFFF);  // past the block: black
  EXPECT_EQ(Px(0, 100), 0);
}

TEST_F(WorkScreenTest, FillPixelRegnWithNegativeSizeIsFatal) {
  struct {
    int32_t x, w, h;
  } cases[] = {{12, -1, 5}, {0x3A, 5, -1}, {-2, -3, -3}};
  for (auto& c : cases) {
    ErrorValue = 0;
    // Stays at 99 if nothing is thrown, which fails the check on the code below.
    uint32_t code = 99;
    {
      CatchFatal guard;
      try {
        FillPixelRegn(c.x, 0, c.w, c.h, 0);
      } catch (const FatalThrown& e) {
        EXPECT_STREQ(e.what(), "Called FillPixelRegn with invalid pars.");
        code = e.code;
      }
    }
    EXPECT_EQ(code, 0u) << c.x;  // recorded as error code 1
    // The x is kept as unsigned bits, so -2 is expected as 0xFFFFFFFE.
    EXPECT_EQ(ErrorValue, uint32_t(c.x)) << c.x;  // the x the error log shows
  }
  ErrorValue = 0;
}

TEST_F(WorkScreenTest, DarkenInBothFormats) {
  UsePixelFormat(2);
  Px(50, 50) = 0xFFFF;
  Px(51, 50) = 0xFFFF;
  DarkenRect(50, 50, 1, 1);
  // Each colour is halved within its own bits: 31, 63, 31 become 15, 31, 15, which is 0x7BEF. In
  // the other format 31, 31, 31 become 15, 15, 15, or 0x3DEF. A plain shift of the word would let
  // bits slip into the next colour.
  EXPECT_EQ(Px(50, 50), 0x7BEF);
  // DarkenRect does not widen to pairs: a width of 1 leaves the neighbour alone.
  EXPECT_EQ(Px(51, 50), 0xFFFF);
  UsePixelFormat(1);
  Px(50, 50) = 0x7FFF;
  DarkenRect(50, 50, 1, 1);
  EXPECT_EQ(Px(50, 50), 0x3DEF);
  DarkenRect(-4, 598, 10, 10);
}

TEST_F(WorkScreenTest, MoveMatchesACopyWhenOverlapping) {
  struct {
    int sx, sy, w, h, dx, dy;  // x and width in bytes
  } cases[] = {
      {40, 10, 80, 20, 44, 10},  // same rows, right by two pixels
      {44, 10, 80, 20, 40, 10},  // left
      {40, 10, 80, 20, 40, 15},  // down
      {40, 15, 80, 20, 40, 10},  // up
      {40, 10, 80, 20, 60, 12},  // down and right
      {60, 12, 80, 20, 40, 10},  // up and left
      {40, 10, 80, 20, 40, 10},  // onto itself
  };
  for (auto& c : cases) {
    // Neighbouring pixels differ by 7, so a copy that is off by one pixel or takes an already
    // overwritten source shows up.
    for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t(i * 7 + 3);
    std::vector<uint16_t> before(WorkScreen, WorkScreen + 800 * 600);
    std::vector<uint16_t> want = before;
    // The expected picture is built from a separate copy, so overlap cannot disturb it. Comparing
    // all 960000 bytes afterwards also catches writes outside the target.
    for (int row = 0; row < c.h; row++)
      std::memcpy(reinterpret_cast<uint8_t*>(want.data()) + (c.dy + row) * 1600 + c.dx,
                  reinterpret_cast<uint8_t*>(before.data()) + (c.sy + row) * 1600 + c.sx, c.w);
    MoveScreenRect(c.sx, c.sy, c.w, c.h, c.dx, c.dy);
    ASSERT_EQ(std::memcmp(want.data(), WorkScreen, 960000), 0) << c.sx << "," << c.sy << " -> " << c.dx << "," << c.dy;
  }
  MoveScreenRect(1500, 590, 400, 40, -20, -10);  // cut to the screen
}

}  // namespace
