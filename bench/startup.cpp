// Start-up as a player meets it: the real program (SDL's dummy video driver,
// the real 17 ms clock) from launch to the main menu's first frame, with a
// key pressed on each picture of the title; and the time to its first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "platform/mode_stack.h"
#include "support/full_copy.h"
#include "support/player.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void BM_LaunchToMenu(benchmark::State& state) {
  double first = 0, menu = 0;
  int32_t presses = 0;
  for (auto _ : state) {
    presses = 0;
    PlayOptions options;
    options.paced = true;
    options.turnsInReveals = true;
    options.tag = "bench-startup";
    // Launch is when the program starts in its prepared folder, not when the
    // harness copies the data set there.
    auto start = Clock::now();
    options.prepare = [&](const std::filesystem::path&) { start = Clock::now(); };
    PlayGame(options, [&](Player& p) {
      first = Since(start);
      while (p.Mode() == gmShowTitle && presses < 100) {
        p.Key(SDLK_SPACE);
        presses++;
      }
      if (!p.WaitForMode(gmMainMenu, 600)) state.SkipWithError("the main menu never came");
      menu = Since(start);
    });
    state.SetIterationTime(menu);
  }
  state.counters["first_frame_s"] = first;
  state.counters["menu_s"] = menu;
  state.counters["keys"] = presses;
}
BENCHMARK(BM_LaunchToMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK(BM_FullCopy)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
