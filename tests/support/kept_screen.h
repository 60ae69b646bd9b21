// The screen's places that setting the buffers up moves and freeing them
// leaves: kept when made, put back by Restore, so no later test draws (or
// starts the view panel's films) through a screen or a colour table that is
// gone.
#pragma once
#include <cstdint>

#include "media/sprite_banks.h"
#include "media/work_screen.h"

struct KeptScreenPlaces {
  uint16_t* work = WorkScreen;
  int32_t origin = BackgroundOrigin;
  int32_t pitch[2] = {LockedPitch, LockedPitchPixels};
  int32_t view[4] = {MapViewX, MapViewY, MapViewW, MapViewH};
  int32_t panel[4] = {PanelX, PanelY, PanelW, PanelH};
  uint16_t* spriteColours = CurrSpriteColours;  // the last drawn sprite's table
  void Restore() const {
    WorkScreen = work;
    BackgroundOrigin = origin;
    LockedPitch = pitch[0], LockedPitchPixels = pitch[1];
    MapViewX = view[0], MapViewY = view[1], MapViewW = view[2], MapViewH = view[3];
    PanelX = panel[0], PanelY = panel[1], PanelW = panel[2], PanelH = panel[3];
    CurrSpriteColours = spriteColours;
  }
};
