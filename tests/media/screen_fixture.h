// Sets up the screen buffers and colour tables from the generated data set,
// in a chosen pixel format, and takes them down again.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "media/colour_tables.h"
#include "media/display.h"
#include "media/spool.h"
#include "media/sprite_banks.h"
#include "media/work_screen.h"
#include "platform/exit_routines.h"
#include "platform/install_paths.h"
#include "support/kept_screen.h"
#include "support/paths.h"
#include "world/arena.h"

inline void UsePixelFormat(int format) {
  if (format == 2)
    gcSetPixelFormat({0xF800, 0x07E0, 0x001F});
  else if (format == 1)
    gcSetPixelFormat({0x7C00, 0x03E0, 0x001F});
  else
    gcSetPixelFormat({0, 0, 0});
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUpScreen(int format) {
    old_ = std::filesystem::current_path();
    routines_ = ExitRoutineCount();
    std::filesystem::current_path(GameDataDir());
    InitPaths();
    UsePixelFormat(format);
    ArenaInit();
    FreePalettes();  // the screen's own tables, as at the start
    InitScreenBuffers();
    fFullRedraw = 0;  // no whole-screen redraw asked for yet, as at the start
  }
  void SetUp() override { SetUpScreen(2); }
  void TearDown() override {
    CloseSpoolFlic();  // a film still playing reads the spool buffer freed below
    FreePalettes();
    FreeScreenBuffers();
    kept_.Restore();
    ForgetExitRoutines(routines_);
    std::filesystem::current_path(old_);
  }
  std::filesystem::path old_;
  int32_t routines_ = 0;
  KeptScreenPlaces kept_;  // as before the test
};
