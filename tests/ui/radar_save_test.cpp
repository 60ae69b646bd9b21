// The save of the view-panel area.
#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "ui/radar_save.h"

namespace {

TEST_F(Presenting, TheViewPanelAreaIsSavedAndPutBack) {
  const uint16_t at = Work(652 + 5, 454 + 10), top = Work(657, 458);
  SaveRadarArea(0, 140);
  for (int y = 454; y < 594; y++)
    for (int x = 652; x < 792; x++) WorkScreen[y * ScreenWidth + x] = 0;
  RestoreRadarArea(5, 300);  // cut to the area's rows
  EXPECT_EQ(Work(657, 464), at);
  EXPECT_EQ(Work(657, 454 + 4), 0);
  RestoreRadarArea(-10, 15);  // rows 0 to 4
  EXPECT_EQ(Work(657, 458), top);
  EXPECT_EQ(Work(657, 459), uint16_t((459 * 800 + 657) * 7 + 1));
  EXPECT_EQ(Work(792, 464), uint16_t((464 * 800 + 792) * 7 + 1)) << "nothing right of the area";
}

}  // namespace
