// The presenter with its help boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/colour_tables.h"
#include "frame_fixture.h"
#include "ui/help_boxes.h"
#include "ui/present_frame.h"

namespace {

TEST_F(Presenting, UpdateRectanglesReachTheDisplayAndTheListEmpties) {
  AddUpdateRect(11, 10, 20, 20);  // widened to even pairs: x 10..31
  PresentFrame();
  EXPECT_EQ(Shown(10, 10), Work(10, 10));
  EXPECT_EQ(Shown(31, 29), Work(31, 29));
  EXPECT_EQ(Shown(32, 10), 0);
  EXPECT_EQ(Shown(10, 30), 0);
  EXPECT_EQ(UpdateCount, 0);
  // While the game is not the active application nothing is copied.
  fAppActive = 0;
  AddUpdateRect(100, 100, 10, 10);
  PresentFrame();
  EXPECT_EQ(Shown(100, 100), 0);
  fAppActive = 1;
}

TEST_F(Presenting, HelpBoxesAreShownAndTakenOutOfTheWorkScreenAgain) {
  const std::vector<uint16_t> before(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight);
  HelpSlots[1] = HelpSlot{"Hint", 200, 300, 80, 40, 2, 240, 0, 0, 0, 0, 0};
  PresentFrame();
  EXPECT_EQ(std::memcmp(before.data(), WorkScreen, before.size() * 2), 0) << "the work screen is as it was";
  EXPECT_EQ(Shown(240, 320), ColourTables[0]) << "the box's inside, colour 0 without a hold time";
  EXPECT_EQ(Shown(199, 320), 0) << "nothing else was copied";
  HelpSlots[1].holdUntil = 500;
  PresentFrame();
  EXPECT_EQ(Shown(240, 320), ColourTables[3]) << "colour 3 while held";
  // A closed box is copied out once more, then no longer.
  HelpSlots[1].text = nullptr;
  PresentFrame();
  EXPECT_EQ(Shown(240, 320), Work(240, 320));
  EXPECT_EQ(HelpSlots[1].shownW, 0);
  // A box larger than its save area, or off the screen, is not drawn.
  HelpSlots[0] = HelpSlot{"Big", 0, 0, 400, 200, 2, 0, 0, 0, 0, 0, 0};
  HelpSlots[1] = HelpSlot{"Off", 900, 700, 50, 30, 2, 0, 0, 0, 0, 0, 0};
  std::memset(lpDDSPrimary->pixels, 0, size_t(ScreenWidth) * ScreenHeight * 2);
  PresentFrame();
  EXPECT_EQ(Shown(100, 100), 0);
  EXPECT_EQ(std::memcmp(before.data(), WorkScreen, before.size() * 2), 0);
}

// A box that moves (a hover hint taking the slot of a refusal shown at the
// pointer) is gone from its old place on the display, also where the two
// overlap, in either slot.
TEST_F(Presenting, AMovedBoxLeavesNothingWhereItStood) {
  const struct {
    int32_t slot;
    HelpSlot from, to;
    int32_t oldX, oldY;  // a pixel inside the old box only
  } cases[] = {
      {1, HelpSlot{"Refused", 100, 300, 90, 40, 2, 140, 0, 0, 0, 0, 0}, HelpSlot{"Hint", 400, 200, 80, 40, 2, 440, 0, 0, 0, 0, 0}, 120, 320},
      {1, HelpSlot{"Refused", 100, 300, 90, 40, 2, 140, 0, 0, 0, 0, 0}, HelpSlot{"Hint", 150, 290, 80, 40, 2, 190, 0, 0, 0, 0, 0}, 110, 320},
      {0, HelpSlot{"Tutorial", 20, 40, 100, 40, 2, 70, 0, 0, 0, 0, 0}, HelpSlot{"Other", 20, 40, 60, 30, 2, 50, 0, 0, 0, 0, 0}, 100, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from.text);
    for (HelpSlot& s : HelpSlots) s = HelpSlot{};
    std::memset(lpDDSPrimary->pixels, 0, size_t(ScreenWidth) * ScreenHeight * 2);
    HelpSlots[c.slot] = c.from;
    PresentFrame();
    ASSERT_NE(Shown(c.oldX, c.oldY), Work(c.oldX, c.oldY)) << "the first box is on the display";
    HelpSlots[c.slot] = c.to;
    HelpSlots[c.slot].shownX = c.from.x, HelpSlots[c.slot].shownY = c.from.y;
    HelpSlots[c.slot].shownW = c.from.w, HelpSlots[c.slot].shownH = c.from.h;
    PresentFrame();
    EXPECT_EQ(Shown(c.oldX, c.oldY), Work(c.oldX, c.oldY)) << "the old box is still on the display";
    EXPECT_NE(Shown(c.to.x + 20, c.to.y + 15), Work(c.to.x + 20, c.to.y + 15)) << "the new box is shown";
  }
}

}  // namespace
