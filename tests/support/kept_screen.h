// The work screen's setting as the process had it, put back when the holder
// goes: a test that sets up the screen buffers of its own and frees them
// again leaves the work screen named and the map view and panel where the
// set-up put them, and the next test then draws (and starts the view
// panel's films) as though a screen were there.
#pragma once
#include <cstdint>

#include "media/work_screen.h"

class KeptWorkScreen {
 public:
  KeptWorkScreen()
      : screen_(WorkScreen),
        origin_(BackgroundOrigin),
        pitch_(LockedPitch),
        pitchPixels_(LockedPitchPixels),
        view_{MapViewX, MapViewY, MapViewW, MapViewH},
        panel_{PanelX, PanelY, PanelW, PanelH} {}
  ~KeptWorkScreen() {
    WorkScreen = screen_;
    BackgroundOrigin = origin_;
    LockedPitch = pitch_;
    LockedPitchPixels = pitchPixels_;
    MapViewX = view_[0], MapViewY = view_[1], MapViewW = view_[2], MapViewH = view_[3];
    PanelX = panel_[0], PanelY = panel_[1], PanelW = panel_[2], PanelH = panel_[3];
  }
  KeptWorkScreen(const KeptWorkScreen&) = delete;
  KeptWorkScreen& operator=(const KeptWorkScreen&) = delete;

 private:
  uint16_t* screen_;
  int32_t origin_, pitch_, pitchPixels_;
  int32_t view_[4], panel_[4];
};
