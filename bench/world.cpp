// The world headless: a generated chapter map with its houses and 300
// Workers walking to random street cells (and the largest map with as many
// Workers as the object pool takes). One sub-tick of the objects'
// programs, and whole game days of the game step (markers, commands,
// housekeeping), also with a chapter's computer teams at work, against the
// full-screen copy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "app/game_hooks.h"
#include "game/computer_teams.h"
#include "game/mission_tables.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "game/housekeeping.h"
#include "net/command_rings.h"
#include "net/lockstep.h"
#include "platform/install_paths.h"
#include "sim/scheduler.h"
#include "support/full_copy.h"
#include "support/walker_world.h"
#include "world/pools.h"
#include "world/world_state.h"

namespace {

constexpr int32_t Walkers = 300;
// The real time a game day lasts at the normal speed: its sub-ticks, each
// one lockstep sync of TicksPerSync clock ticks (GTU clock ticks in all).
double SecondsPerDay() { return double(SubTicksPerDay()) * TicksPerSync * TickPeriodMs / 1000.0; }

std::vector<int32_t> Streets;
std::vector<OPPN*> Men;
StreetPicker* Pick;

void StartWorld() {
  static bool started = false;
  if (started) return;
  started = true;
  InstallGameHooks();
  StartDisplay();
  std::filesystem::current_path(BF_GAMEDATA);
  InitPaths();
  SetWalkerType();
  Streets = LoadWalkerMap(21);
  static StreetPicker pick{Streets, 2024};
  Pick = &pick;
  RndSeed = 77;
  Men = AddWalkers(Walkers, pick);
}

// Walkers that have arrived set off again.
void SendOnAgain() {
  for (OPPN* p : Men)
    if (Arrived(p)) SendWalker(p, Pick->Next());
}

int32_t Walking() {
  int32_t n = 0;
  for (OPPN* p : Men) n += p->subaction == satMoveRoad || p->subaction == satMoveSite;
  return n;
}

void BM_WalkerSubTick(benchmark::State& state) {
  StartWorld();
  int64_t walking = 0, ticks = 0;
  for (auto _ : state) {
    LoopCounter++;
    ProcessNME();
    if ((LoopCounter & 31) == 0) {
      SendOnAgain();
      walking += Walking();
      ticks++;
    }
  }
  state.counters["walkers"] = Walkers;
  state.counters["walking"] = ticks ? double(walking) / double(ticks) : 0;
}

// One game day, sub-tick by sub-tick as the lockstep allows it, the walkers
// sent on when they arrive.
void PlayDay(int32_t perDay) {
  for (int32_t s = 0; s < perDay; s++) {
    TimerSyncCount += 1;
    AddAdvanceSync();
    SyncStep(1);
  }
  SendOnAgain();
}

// One game day: 20 steps, each a marker through the master stream and the
// game step it allows.
void BM_GameDay(benchmark::State& state) {
  StartWorld();
  const int32_t perDay = SubTicksPerDay();
  for (auto _ : state) PlayDay(perDay);
  state.counters["days_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x_realtime"] =
      benchmark::Counter(double(state.iterations()) * SecondsPerDay(), benchmark::Counter::kIsRate);
  state.counters["walking"] = Walking();
  state.counters["us_per_walker"] = benchmark::Counter(
      double(state.iterations()) * Walkers * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same game day on the largest generated map, with as many Workers as
// the object pool takes (at most 2,000; the pool's 480 main slots keep a
// reserve of 32).
void BM_GameDayLargestMap(benchmark::State& state) {
  StartWorld();
  Streets = LoadWalkerMap(49);
  static StreetPicker pick{Streets, 4048};
  Pick = &pick;
  RndSeed = 77;
  Men.clear();
  for (int32_t i = 0; i < 2000 && OppnFreeCount > int32_t(OppnSpareReserve); i++) {
    const int32_t from = pick.Next();
    OPPN* p = CreateChar(1 + i % 4, ctWorker, (from % MapWidth) * 16 + 8, (from / MapWidth) * 16 + 8);
    SendWalker(p, pick.Next());
    Men.push_back(p);
  }
  const int32_t perDay = SubTicksPerDay();
  for (auto _ : state) PlayDay(perDay);
  const double walkers = double(Men.size());
  state.counters["walkers"] = walkers;
  state.counters["walking"] = Walking();
  state.counters["x_realtime"] =
      benchmark::Counter(double(state.iterations()) * SecondsPerDay(), benchmark::Counter::kIsRate);
  state.counters["us_per_walker"] = benchmark::Counter(
      double(state.iterations()) * walkers * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A chapter's first mission with its computer teams, from a new game.
void StartComputerTeamsGame(int32_t mission) {
  FreeMapData();
  uint32_t mask = 0;
  for (int32_t s = 2; s < 5; s++)
    if (MissionDefs[mission].TeamMask & (1u << s)) mask |= 1u << s;
  FreshGame(1, 1, mission, mask ? mask : 0x1c);
  ReadKVFile();
  LevelNo = mission;
  RndSeed = 4242;
  LoadMap(mission, 1);
  fSettingUp = 0;
  fAIOff = 0;
}

// One game day of the game step with the computer teams of chapter 3 at
// work; a new game every 300 days keeps the world young.
void BM_ComputerTeamsDay(benchmark::State& state) {
  StartWorld();
  constexpr int32_t Mission = 21;
  StartComputerTeamsGame(Mission);
  const int32_t perDay = SubTicksPerDay();
  int32_t days = 0;
  for (auto _ : state) {
    if (++days % 300 == 0) {
      state.PauseTiming();
      StartComputerTeamsGame(Mission);
      state.ResumeTiming();
    }
    for (int32_t s = 0; s < perDay; s++) {
      TimerSyncCount += 1;
      AddAdvanceSync();
      SyncStep(1);
    }
  }
  int32_t computers = 0;
  for (int32_t t = 1; t < 5; t++) computers += TeamInfo[t].Active && TeamInfo[t].Computer;
  state.counters["computer_teams"] = computers;
  state.counters["days_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x_realtime"] =
      benchmark::Counter(double(state.iterations()) * SecondsPerDay(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_FullCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkerSubTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerTeamsDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameDayLargestMap)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
