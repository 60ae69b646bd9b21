// The frame's screens: the work screen from the data set, filled with a
// pattern, and a display surface to present to.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "host/video.h"
#include "media/display.h"
#include "media/screen_fixture.h"
#include "platform/clock.h"
#include "platform/window_proc.h"
#include "ui/help_boxes.h"

// A patterned work screen and an empty display surface, the help slots empty.
class Presenting : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    lpDDSPrimary = HostCreateSurface(ScreenWidth, ScreenHeight, nullptr);
    std::memset(lpDDSPrimary->pixels, 0, size_t(ScreenWidth) * ScreenHeight * 2);
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++) WorkScreen[i] = uint16_t(i * 7 + 1);
    fAppActive = 1;
    UpdateCount = 0;
    fUpdateAll = 0;
    for (HelpSlot& s : HelpSlots) s = HelpSlot{};
  }
  void TearDown() override {
    for (HelpSlot& s : HelpSlots) s = HelpSlot{};
    HostFreeSurface(lpDDSPrimary);
    lpDDSPrimary = nullptr;
    ScreenTest::TearDown();
  }
  static uint16_t Shown(int x, int y) { return lpDDSPrimary->pixels[y * ScreenWidth + x]; }
  static uint16_t Work(int x, int y) { return WorkScreen[y * ScreenWidth + x]; }
};

// A frame wait that advances the clock by one tick and counts itself.
inline int FrameWaitCalls;
inline void TickingFrameWait() {
  FrameWaitCalls++;
  InternalClock++;
}
