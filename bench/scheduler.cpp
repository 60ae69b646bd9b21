// ProcessNME over a full object pool with trivial programs: one sub-tick.
#include <benchmark/benchmark.h>

#include "game/game_state.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "world/pools.h"

namespace {

// Drifts a little, so the re-sort has work to do, and lives on.
int32_t DriftPrg(OPPN* p) {
  p->xpos += (p->id & 1) ? 1 : -1;
  p->scrny = (p->xpos + p->ypos) >> 1;
  return 0;
}

void BM_ProcessNME(benchmark::State& state) {
  PrgEntry saved = PrgTable[PrgIndex(PrgId::Object_prg)];
  PrgTable[PrgIndex(PrgId::Object_prg)].prg = state.range(0) ? DriftPrg : Dummy_prg;
  ArenaInit();
  InitOppnPools();
  ResetOppnList();
  uint32_t seed = 1;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  while (OPPN* p = OppnFreeCount ? AllocOppn() : AllocOppnLocal()) {
    InsertOppn(OppnList, p, int32_t(next() % 4096), int32_t(next() % 4096));
    p->main_prg = PrgId::Object_prg;
    if ((next() & 15) == 0) p->flags |= OF_SECONDPASS;
  }
  for (auto _ : state) {
    ProcessNME();
    LoopCounter++;
  }
  state.counters["objects"] = double(OppnSlots);
  PrgTable[PrgIndex(PrgId::Object_prg)] = saved;
}
BENCHMARK(BM_ProcessNME)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
