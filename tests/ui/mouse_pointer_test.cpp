// The software pointer: its drawing into the primary with the pixels saved
// under it, clipping, limits and edge flags, the hovered button and the
// choice of image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/video.h"
#include "media/display.h"
#include "media/work_screen.h"
#include "platform/window_proc.h"
#include "ui/buttons.h"
#include "ui/mouse_pointer.h"

namespace {

// A shape of w x h with the index (x + y) % 4 at (x, y): index 0 is transparent.
struct TestShape {
  std::vector<uint8_t> bytes;
  explicit TestShape(int w, int h, int xoff = 0, int yoff = 0) : bytes(8 + size_t(w) * h) {
    const int16_t head[4] = {int16_t(xoff), int16_t(yoff), int16_t(w), int16_t(h)};
    std::memcpy(bytes.data(), head, 8);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) bytes[8 + size_t(y) * w + x] = uint8_t((x + y) % 4);
  }
  const PointerShape* get() const { return reinterpret_cast<const PointerShape*>(bytes.data()); }
};

uint16_t Pattern(int x, int y) { return uint16_t(x * 7 + y * 131); }

class Pointer : public ::testing::Test {
 protected:
  void SetUp() override {
    lpDDSPrimary = HostCreateSurface(ScreenWidth, ScreenHeight, nullptr);
    Fill(lpDDSPrimary->pixels);
    for (int i = 0; i < 256; i++) table_[i] = uint16_t(0xF000 + i);
    PointerColourTable = table_;
    MouseX = 100, MouseY = 100;
    MousePointer = MousePointerInit();
    ASSERT_EQ(MousePointerStatus(MousePointer), -1);
  }
  void TearDown() override {
    MousePointerDelete(MousePointer);
    MousePointer = nullptr;
    PointerColourTable = nullptr;
    HostFreeSurface(lpDDSPrimary);
    lpDDSPrimary = nullptr;
    MouseX = MouseY = 0;
  }
  static void Fill(uint16_t* p) {
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++) p[y * ScreenWidth + x] = Pattern(x, y);
  }
  static uint16_t Shown(int x, int y) { return lpDDSPrimary->pixels[y * ScreenWidth + x]; }
  // Pixels of the primary that differ from the pattern.
  static int Changed() {
    int n = 0;
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++) n += Shown(x, y) != Pattern(x, y);
    return n;
  }
  void MoveTo(int x, int y) {
    MouseX = x, MouseY = y;
    MouseUpdate(MousePointer);
  }
  uint16_t table_[256];
};

TEST_F(Pointer, SaveUnderRestoresThePrimaryExactlyWhereverItWasDrawn) {
  TestShape shape(20, 10, -5, -3);
  MouseSetShape(MousePointer, shape.get());
  MouseShow(MousePointer);
  ASSERT_EQ(MousePointer.load()->hideCount, 0);
  // Drawn at (95, 97): index 0 keeps the picture beneath, others come from the table.
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 20; x++) {
      const int i = (x + y) % 4;
      EXPECT_EQ(Shown(95 + x, 97 + y), i ? uint16_t(0xF000 + i) : Pattern(95 + x, 97 + y)) << x << "," << y;
    }
  EXPECT_EQ(Changed(), 150);
  // Every place, the screen's corners included (cut by the clip), leaves only the new drawing.
  struct At {
    int x, y, w, h;
  } places[] = {{300, 200, 20, 10}, {2, 1, 17, 8}, {790, 595, 15, 8}, {799, 599, 6, 4}, {0, 599, 15, 4}};
  for (const At& a : places) {
    MoveTo(a.x, a.y);
    EXPECT_EQ(MousePointer.load()->savedWidth, uint32_t(a.w)) << a.x << "," << a.y;
    EXPECT_EQ(MousePointer.load()->savedHeight, uint32_t(a.h)) << a.x << "," << a.y;
    int opaque = 0;
    for (uint32_t y = 0; y < MousePointer.load()->savedHeight; y++)
      for (uint32_t x = 0; x < MousePointer.load()->savedWidth; x++)
        opaque += MousePointer.load()->savedSource[y * MousePointer.load()->shapeStride + x] != 0;
    EXPECT_EQ(Changed(), opaque) << a.x << "," << a.y;
  }
  MouseHide(MousePointer);
  EXPECT_EQ(Changed(), 0);
}

TEST_F(Pointer, WorkScreenCopyIsTakenOutAgain) {
  std::vector<uint16_t> work(size_t(ScreenWidth) * ScreenHeight);
  Fill(work.data());
  uint16_t* const keep = WorkScreen;
  WorkScreen = work.data();
  TestShape shape(12, 12, -11, -11);  // the top-left corner is cut at (5, 5)
  MouseSetShape(MousePointer, shape.get());
  MouseShow(MousePointer);
  MoveTo(5, 5);
  DrawMousePointer();
  EXPECT_EQ(work[0], Pattern(0, 0));             // the shape's (6, 6): index 0
  EXPECT_EQ(work[1], uint16_t(0xF000 + 1));       // the shape's (7, 6): index 1
  RestoreUnderMousePointer();
  std::vector<uint16_t> expect(work.size());
  Fill(expect.data());
  EXPECT_EQ(work, expect);
  WorkScreen = keep;
}

TEST_F(Pointer, UnchangedPointerIsNotDrawnAgain) {
  TestShape shape(8, 8);
  MouseSetShape(MousePointer, shape.get());
  MouseShow(MousePointer);
  // A pixel under the pointer changed behind its back stays as long as nothing moves.
  lpDDSPrimary->pixels[100 * ScreenWidth + 100] = 0x1234;
  MoveTo(100, 100);
  EXPECT_EQ(Shown(100, 100), 0x1234);
  MoveTo(101, 100);  // a move restores first, putting back what was saved
  EXPECT_EQ(Shown(100, 100), Pattern(100, 100));
}

TEST_F(Pointer, LimitsClampAndEdgeFlagsStayUntilRead) {
  struct Case {
    int x, y, cx, cy;
    uint32_t flags;
  } cases[] = {
      {400, 300, 400, 300, 0},          {0, 300, 0, 300, EdgeLeft},
      {799, 300, 799, 300, EdgeRight},  {400, 0, 400, 0, EdgeTop},
      {400, 599, 400, 599, EdgeBottom}, {0, 0, 0, 0, EdgeLeft | EdgeTop},
  };
  for (const Case& c : cases) {
    MousePointer.load()->edgeFlags = 0;
    MoveTo(c.x, c.y);
    EXPECT_EQ(MousePointer.load()->x, c.cx);
    EXPECT_EQ(MousePointer.load()->y, c.cy);
    EXPECT_EQ(MousePointer.load()->edgeFlags, c.flags) << c.x << "," << c.y;
    MoveTo(400, 300);
    EXPECT_EQ(MousePointer.load()->edgeFlags, c.flags) << "sticky";
  }
  MouseSetLimits(MousePointer, 100, 50, 200, 150);
  EXPECT_EQ(MousePointer.load()->x, 200);  // the new limits hold the old position at once
  MousePointer.load()->edgeFlags = 0;
  MoveTo(10, 400);
  EXPECT_EQ(MousePointer.load()->x, 100);
  EXPECT_EQ(MousePointer.load()->y, 150);
  EXPECT_EQ(MousePointer.load()->edgeFlags, EdgeLeft | EdgeBottom);
}

TEST_F(Pointer, OversizedShapesAreRefused) {
  const PointerShape* before = MousePointer.load()->shape;
  TestShape wide(129, 10), tall(10, 49), largest(128, 48);
  MouseSetShape(MousePointer, wide.get());
  EXPECT_EQ(MousePointer.load()->shape, before);
  MouseSetShape(MousePointer, tall.get());
  EXPECT_EQ(MousePointer.load()->shape, before);
  MouseSetShape(MousePointer, largest.get());
  EXPECT_EQ(MousePointer.load()->shape, largest.get());
}

TEST_F(Pointer, HoverFindsTheFirstEnabledButtonAndImagesGoByPriority) {
  TestShape normal(4, 4), own(5, 5), action(6, 6), busy(7, 7);
  MouseSetShape(MousePointer, normal.get());
  MouseShow(MousePointer);
  BUTTON front[] = {Button(1, 700, 90, 90, 20, 20), EndOfButtons()};
  BUTTON back[] = {Button(-1, 701, 0, 0, 800, 600), EndOfButtons()};
  AddButtonList(back);
  AddButtonList(front);
  front[0].pointerShape = own.get();
  MoveTo(100, 100);
  EXPECT_EQ(MousePointer.load()->hoveredCode, 700);
  EXPECT_EQ(MousePointer.load()->offsetX, 10);
  EXPECT_EQ(MousePointer.load()->savedWidth, 5u);
  MoveTo(110, 110);  // right and bottom edges belong to the next button
  EXPECT_EQ(MousePointer.load()->hoveredCode, 701);
  EXPECT_EQ(MousePointer.load()->savedWidth, 4u);
  front[0].enabled = 0;  // a disabled button is transparent
  MoveTo(100, 100);
  EXPECT_EQ(MousePointer.load()->hoveredCode, 701);
  front[0].enabled = 1;
  MousePointer.load()->shapeOverride = action.get();
  MoveTo(101, 100);
  EXPECT_EQ(MousePointer.load()->savedWidth, 6u);
  MousePointer.load()->animatedFrame = busy.get();
  MoveTo(102, 100);
  EXPECT_EQ(MousePointer.load()->savedWidth, 7u);
  ClearButtonLists();
}

}  // namespace
