// Fixed worlds run through the real game step end in known states: every
// object and house record, the map's cell layers and the random seed hash to
// the values below. A change to the game's logic that is meant to keep every
// world as it was must leave these values alone; a change that is meant to
// alter the game updates them, saying why in its commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "game/computer_teams.h"
#include "game/game_state.h"
#include "game/housekeeping.h"
#include "game/mission_tables.h"
#include "net/command_rings.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "support/walker_world.h"
#include "ui/mouse_pointer.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/team_info.h"

namespace {

struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Mix(const void* d, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(d);
    for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
  }
};

uint64_t WorldHash() {
  Hash h;
  int32_t objects = 0, houses = 0;
  for (OPPN* p = OppnList; p; p = p->next) {
    h.Mix(p, sizeof *p);
    objects++;
  }
  for (HOUSE* s = pHouseList; s; s = s->next) {
    h.Mix(s, sizeof *s);
    houses++;
  }
  h.Mix(Cold, size_t(MapWidth) * MapHeight);
  h.Mix(SpfxMap, size_t(MapWidth) * MapHeight * sizeof *SpfxMap);
  h.Mix(ControlMap, size_t(MapWidth + 20) * (MapHeight + 20));
  const int32_t tail[] = {int32_t(RndSeed), objects, houses, GameTime};
  h.Mix(tail, sizeof tail);
  return h.h;
}

class WorldIdentity : public ::testing::Test {
 protected:
  void SetUp() override {
    // The map cursor follows the mouse pointer: a fresh start has none.
    MousePointerDelete(MousePointer);
    MousePointer = nullptr;
    std::memcpy(saved_, CharTypes, sizeof saved_);
    SetWalkerType();
  }
  void TearDown() override {
    FreeMapData();
    std::memcpy(CharTypes, saved_, sizeof saved_);
  }
  CharType saved_[CharTypeCount];
};

// The step counters, the clock and the computer teams' switch as a fresh start
// has them, and the seed the map's own houses draw their names with.
void ResetCounters() {
  RndSeed = 1;
  GameTime = 0;
  fAIOff = 0;
  LoopCounter = 0;
  SyncCount = 0;
  AllowedSyncCount = 0;
  TimerSyncCount = 0;
  // The mission's timed rows as a new process starts them, whatever test ran before.
  StartTriggers = 0;
  MissionStartTime = 0;
}

void Step() {
  TimerSyncCount += 1;
  AddAdvanceSync();
  SyncStep(1);
}

// Workers on a chapter map with its houses, sent on again once a day when
// they have arrived.
uint64_t RunWalkerWorld(int32_t steps, int32_t mission = 21, int32_t walkers = 300, uint32_t pickSeed = 2024,
                        uint32_t seed = 77) {
  ResetCounters();
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();
  SetWalkerType();
  auto streets = LoadWalkerMap(mission);
  StreetPicker pick{streets, pickSeed};
  RndSeed = seed;
  auto men = AddWalkers(walkers, pick);
  for (int32_t s = 0; s < steps; s++) {
    Step();
    if (s % 20 == 19)
      for (OPPN* p : men)
        if (Arrived(p)) SendWalker(p, pick.Next());
  }
  return WorldHash();
}

// A chapter's first mission from a new game, its computer teams at work.
uint64_t RunComputerTeamsWorld(int32_t mission, int32_t steps, uint32_t seed = 4242) {
  ResetCounters();
  FreeMapData();
  uint32_t mask = 0;
  for (int32_t s = 2; s < 5; s++)
    if (MissionDefs[mission].TeamMask & (1u << s)) mask |= 1u << s;
  FreshGame(1, 1, mission, mask ? mask : 0x1c);
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();
  if (!ColourTables) ColourTables = static_cast<uint16_t*>(MemAlloc(ColourTablesSize, "identity colour tables"));
  PixelFormat = 2;
  LoadFromSlot = 0;
  LevelNo = mission;
  RndSeed = seed;
  LoadMap(mission, 1);
  fSettingUp = 0;
  fAIOff = 0;
  for (int32_t s = 0; s < steps; s++) Step();
  return WorldHash();
}

// The optimised and the checked build end these worlds in the same state.
TEST_F(WorldIdentity, WalkersOnAChapterMapEndAsBefore) {
  EXPECT_EQ(RunWalkerWorld(4000), 6476680966929358083ull);
}

TEST_F(WorldIdentity, ComputerTeamsGameEndsAsBefore) {
  EXPECT_EQ(RunComputerTeamsWorld(21, 4000), 8093990416907817658ull);
}

// Longer runs on other maps and seeds: the walkers' steering, steps and
// animation and the computer teams' work over some hundreds of days.
struct FixedWorld {
  const char* name;
  bool computerTeams;  // a mission's computer teams, else walkers
  int32_t mission;
  int32_t walkers;
  uint32_t pickSeed;
  uint32_t seed;
  int32_t days;
  uint64_t hash;
};

void PrintTo(const FixedWorld& w, std::ostream* os) { *os << w.name; }

class FixedWorlds : public WorldIdentity, public ::testing::WithParamInterface<FixedWorld> {};

TEST_P(FixedWorlds, EndAsBefore) {
  const FixedWorld& w = GetParam();
  const int32_t steps = w.days * SubTicksPerDay();
  const uint64_t hash = w.computerTeams ? RunComputerTeamsWorld(w.mission, steps, w.seed)
                                        : RunWalkerWorld(steps, w.mission, w.walkers, w.pickSeed, w.seed);
  EXPECT_EQ(hash, w.hash) << w.name;
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, FixedWorlds,
    ::testing::Values(FixedWorld{"Walkers21", false, 21, 300, 5, 4242, 400, 12461534905070052467ull},
                      FixedWorld{"Walkers49", false, 49, 420, 4048, 77, 300, 8590475573806642101ull},
                      FixedWorld{"Walkers1", false, 1, 150, 2929, 2929, 300, 8222722004045932548ull},
                      FixedWorld{"Computers1", true, 1, 0, 0, 77, 300, 8707273189379059623ull},
                      FixedWorld{"Computers37", true, 37, 0, 0, 2929, 300, 16740877429723080526ull}),
    [](const ::testing::TestParamInfo<FixedWorld>& i) { return std::string(i.param.name); });

}  // namespace
