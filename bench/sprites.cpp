// Sprite printing, the other hot path: 544 characters with their shadows,
// depth-tested against a depth map that holds ground, houses and shadows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "media/colour_tables.h"
#include "media/printers.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "platform/install_paths.h"
#include "world/arena.h"

namespace {

void Start() {
  static bool started = false;
  if (started) return;
  started = true;
  std::filesystem::current_path(BF_GAMEDATA);
  InitPaths();
  ArenaInit();
  InitScreenBuffers();
  LoadSprites();
  // Ground depth by row, with house-like blocks of greater depth and shadowed stripes.
  for (int y = 0; y < DepthRows; y++)
    for (int x = 0; x < DepthPitch; x++) {
      uint8_t d = uint8_t(((y - 8) >> 2) * 2);
      if ((x / 96 + y / 64) % 3 == 0) d = uint8_t(d + 20);
      if ((x + y) % 50 < 10) d |= 1;
      DepthMap[y * DepthPitch + x] = y < 8 || y >= 424 ? 254 : d;
    }
  for (int i = 0; i < 800 * 600; i++) WorkScreen[i] = uint16_t(i * 2654435761u >> 16);
}

// 544 characters of all kinds, walking in all directions, spread over the map view.
void BM_PrintCharacters(benchmark::State& state) {
  Start();
  const bool shadows = state.range(0);
  PrintTarget = WorkScreen;
  PrintPitch = WorkPitch;
  ClipLeft = MapViewX, ClipTop = MapViewY, ClipRight = MapViewX + MapViewW, ClipBottom = MapViewY + MapViewH;
  DepthOffset = (MapViewY - 8) * DepthPitch + MapViewX - 16;
  fNoDepthTest = 0;
  fWriteDepth = 0;
  fRestoreOff = 1;
  for (auto _ : state) {
    for (int n = 0; n < 544; n++) {
      const int type = n % 17, dir = n % 4;
      const int x = 8 + (n * 37) % 784, y = 48 + (n * 53) % 392;
      int32_t id = spr::CharFrame(type, spr::CharWalk, n % 4) + (dir >= 2 ? 1 : 0);
      if (dir == 1 || dir == 2) id |= spr::Mirror;
      PrintDepth = y - MapViewY + 8;
      if (shadows) PrintFrame(spr::ShadowMedium, x, y);
      PrintTeam = 1 + n % 4;
      benchmark::DoNotOptimize(PrintFrame(id, x, y));
    }
  }
  state.SetItemsProcessed(state.iterations() * 544);
}
BENCHMARK(BM_PrintCharacters)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Houses written into the background buffer with their depth, as the map render does.
void BM_PrintHousesWritingDepth(benchmark::State& state) {
  Start();
  PrintTarget = BackgroundBuffer;
  PrintPitch = BackgroundPitch;
  ClipLeft = 16, ClipTop = 8, ClipRight = 816, ClipBottom = 424;
  DepthOffset = 0;
  fNoDepthTest = 0;
  fWriteDepth = 1;
  for (auto _ : state) {
    for (int n = 0; n < 40; n++) {
      PrintDepth = 40 + (n * 31) % 380;
      PrintFrame(spr::HouseFrame(n % spr::HouseKindCount), 40 + (n * 97) % 760, PrintDepth + 8);
    }
  }
  fWriteDepth = 0;
}
BENCHMARK(BM_PrintHousesWritingDepth)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
