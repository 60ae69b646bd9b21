// The split between the map view and the panel.
#include <gtest/gtest.h>

#include "media/work_screen.h"
#include "ui/map_view.h"
#include "ui/panel_layout.h"

namespace {

// Derives the map view's width and the panel's text box from the panel width, on an 800-pixel
// screen: 416 leaves 384, 0 leaves 800, and 900 leaves 0, not a negative width.
TEST(PanelLayout, ViewAndPanelTextPositionsFollowThePanelWidth) {
  PanelY = 32, PanelH = 416;
  SetPanelLayout(416);
  EXPECT_EQ(MapViewW, 384);
  EXPECT_EQ(PanelX, 384);
  EXPECT_EQ(PanelTextLeft, 448);
  EXPECT_EQ(PanelTextWidth, 332);
  EXPECT_EQ(PanelTextCentre, 384 + 166 + 64);
  EXPECT_EQ(PanelTextTop, 48);
  EXPECT_EQ(PanelTextBottom, 432);
  SetPanelLayout(0);
  EXPECT_EQ(MapViewW, 800);
  SetPanelLayout(900);
  EXPECT_EQ(MapViewW, 0);
  SetPanelLayout(0);
}

}  // namespace
