// The frame path: a full-screen present and the 200-rectangle lists.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/video.h"
#include "host/window.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "media/work_screen.h"
#include "platform/install_paths.h"
#include "support/full_copy.h"
#include "world/arena.h"

namespace {

// Work screen -> primary -> texture -> window, the whole screen.
void BM_FullPresent(benchmark::State& state) {
  StartDisplay();
  for (auto _ : state) {
    fUpdateAll = 1;
    LockPrimaryForCopies();
    PresentUpdateRects();
    UnlockPrimarySurface();
  }
}
BENCHMARK(BM_FullPresent)->Unit(benchmark::kMicrosecond);

// The same with every row of the picture changed from one frame to the next:
// two pictures in turn.
void BM_FullPresentChanging(benchmark::State& state) {
  StartDisplay();
  std::vector<uint16_t> pictures[2] = {std::vector<uint16_t>(WorkScreen, WorkScreen + 800 * 600),
                                       std::vector<uint16_t>(800 * 600)};
  for (int i = 0; i < 800 * 600; i++) pictures[1][size_t(i)] = uint16_t(pictures[0][size_t(i)] ^ 0x0841);
  uint16_t* const screen = WorkScreen;
  int32_t n = 0;
  for (auto _ : state) {
    WorkScreen = pictures[++n & 1].data();
    fUpdateAll = 1;
    LockPrimaryForCopies();
    PresentUpdateRects();
    UnlockPrimarySurface();
  }
  WorkScreen = screen;
}
BENCHMARK(BM_FullPresentChanging)->Unit(benchmark::kMicrosecond);

// Only the copy of the whole screen into the locked primary.
BENCHMARK(BM_FullCopy)->Unit(benchmark::kMicrosecond);

// 200 sprite-sized rectangles added to the update list and copied.
void BM_UpdateList200(benchmark::State& state) {
  StartDisplay();
  for (auto _ : state) {
    for (int i = 0; i < 200; i++) AddUpdateRect(i % 20 * 39 + 1, i / 20 * 57 + 3, 33, 48);
    LockPrimaryForCopies();
    PresentUpdateRects();
    LockedSurface = nullptr;
  }
}
BENCHMARK(BM_UpdateList200)->Unit(benchmark::kMicrosecond);

// 200 rectangles recorded in the restore list and restored from the background.
void BM_RestoreList200(benchmark::State& state) {
  StartDisplay();
  fRestoreOff = 0;
  for (auto _ : state) {
    for (int i = 0; i < 200; i++) AddRestoreRect(i % 20 * 39 + 1, 32 + i / 20 * 40, 33, 48);
    RestoreBackground();
  }
  fRestoreOff = 1;
}
BENCHMARK(BM_RestoreList200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
