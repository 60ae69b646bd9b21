// The map view: a full frame (render, restore, every object drawn) and a
// scroll step, on the largest generated map scrolled to its densest part,
// with the object pool full.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_hooks.h"
#include "host/video.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "media/fonts.h"
#include "media/map_render.h"
#include "media/object_drawing.h"
#include "media/printers.h"
#include "media/generated_map.h"
#include "platform/install_paths.h"
#include "support/full_copy.h"
#include "platform/mode_stack.h"
#include "platform/user_settings.h"
#include "ui/map_view.h"
#include "ui/ui_state.h"
#include "world/arena.h"

namespace {

int32_t Objects;

// Objects whose picture landed in the view in the last frame.
int32_t Drawn() {
  int32_t n = 0;
  for (OPPN* p = OppnList->next; p->next; p = p->next) n += p->pRegion != nullptr;
  return n;
}

void StartWorld() {
  static bool started = false;
  if (started) return;
  started = true;
  InstallGameHooks();
  std::filesystem::current_path(BF_GAMEDATA);
  InitPaths();
  gcSetPixelFormat({0xF800, 0x07E0, 0x001F});
  ArenaInit();
  InitScreenBuffers();
  lpDDSText = gcCreateOffscreen(800, 50, 1);
  lpDDSBack = gcCreateOffscreen(800, 600, 0);
  LoadSprites();
  GameWindowMode = 0;
  CurrMode = gmScrollMap;
  LoadGeneratedMap(49);
  FillBlocksWithHouses();
  int32_t cx, cy;
  DensestCell(&cx, &cy);
  CentreMapOn(cx, cy, gmScrollMap);
  ScrollSpeed = 1;  // a step moves the view one cell
  Objects = int32_t(AddCharacters(int32_t(OppnSlots), cx, cy).size());
}

void Frame() {
  ScrollMap(0);
  RestoreBackground();
  SetClipRect(ViewX, ViewY, ViewW, ViewH, 0);
  PrintNME();
  UpdateCount = 0;
  fUpdateAll = 0;
}

// A whole frame: the view rendered from the map, then every object drawn.
void BM_FullFrame(benchmark::State& state) {
  StartWorld();
  for (auto _ : state) {
    fRedrawMap = 1;
    Frame();
  }
  state.counters["objects"] = Objects;
  state.counters["drawn"] = Drawn();
}
BENCHMARK(BM_FullCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

// One scroll step and its redraw (back and forth, so the view stays put).
void BM_ScrollStep(benchmark::State& state) {
  StartWorld();
  int n = 0;
  const uint32_t moved = MovedRenders;
  for (auto _ : state) {
    ScrollMapStep(n++ & 1 ? ScrollLeft : ScrollRight);
    Frame();
  }
  state.counters["objects"] = Objects;
  state.counters["drawn"] = Drawn();
  // The share of the steps that moved the picture already drawn.
  state.counters["moved"] = n ? double(MovedRenders - moved) / n : 0;
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

// An ordinary frame: the objects' rectangles restored and the objects drawn.
void BM_ObjectFrame(benchmark::State& state) {
  StartWorld();
  fRedrawMap = 1;
  Frame();
  for (auto _ : state) Frame();
  state.counters["objects"] = Objects;
  state.counters["drawn"] = Drawn();
}
BENCHMARK(BM_ObjectFrame)->Unit(benchmark::kMillisecond);

// The same three with the portable pixel loops, where the processor has wider ones.
template <void (*Bench)(benchmark::State&)>
void Portable(benchmark::State& state) {
  fPortablePixels = 1;
  Bench(state);
  fPortablePixels = 0;
}
BENCHMARK(Portable<BM_FullFrame>)->Name("BM_FullFramePortable")->Unit(benchmark::kMillisecond);
BENCHMARK(Portable<BM_ScrollStep>)->Name("BM_ScrollStepPortable")->Unit(benchmark::kMillisecond);
BENCHMARK(Portable<BM_ObjectFrame>)->Name("BM_ObjectFramePortable")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
