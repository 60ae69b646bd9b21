// The tests' entry: the game's hooks into the platform layer are in place
// before any test runs, as the start-up puts them, and SDL uses its dummy
// video and audio drivers unless told otherwise. Every test starts from the
// random seeds a fresh process has and without a map an earlier game left
// loaded, so a test run after others in one process sees what it sees alone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "app/game_hooks.h"
#include "game/computer_teams.h"
#include "game/game_state.h"
#include "media/work_screen.h"
#include "platform/mode_stack.h"
#include "world/house.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/saved_slots.h"

namespace {

// What the game's globals are when the process starts, put back before each
// test: the saved variables (the clocks, the random seeds, the mission's
// timed arrivals and the rest), the teams' slots, the computer teams'
// switch, the mode stack (a map load centres the view for the current
// mode's panel), the map view's place on the screen, and no map or map size.
class FreshStart : public testing::EmptyTestEventListener {
 public:
  FreshStart() {
    for (int32_t i = 0; i < SaveVarCount; i++) vars_[i] = Get(SaveVarTable[i]);
    for (int32_t s = 0; s < 5; s++) order_[s] = TeamOrder[s];
    aiOff_ = fAIOff;
    SaveModes(modes_);
    view_[0] = MapViewX, view_[1] = MapViewY, view_[2] = MapViewW, view_[3] = MapViewH;
  }
  void OnTestStart(const testing::TestInfo&) override {
    for (int32_t i = 0; i < SaveVarCount; i++) Put(SaveVarTable[i], vars_[i]);
    for (int32_t s = 0; s < 5; s++) TeamOrder[s] = order_[s];
    fAIOff = aiOff_;
    PutModes(modes_);
    MapViewX = view_[0], MapViewY = view_[1], MapViewW = view_[2], MapViewH = view_[3];
    if (MapImage) FreeMapData();
    MapWidth = MapHeight = 0;
  }

 private:
  static uintptr_t Get(const SaveVar& v) {
    switch (v.kind) {
      case SaveVarKind::Int: return uintptr_t(uint32_t(*static_cast<int32_t*>(v.address)));
      case SaveVarKind::AtomicInt: return uintptr_t(uint32_t(static_cast<std::atomic<int32_t>*>(v.address)->load()));
      case SaveVarKind::AtomicUint: return uintptr_t(static_cast<std::atomic<uint32_t>*>(v.address)->load());
      case SaveVarKind::OppnPtr: return reinterpret_cast<uintptr_t>(*static_cast<OPPN**>(v.address));
      case SaveVarKind::HousePtr: return reinterpret_cast<uintptr_t>(*static_cast<HOUSE**>(v.address));
    }
    return 0;
  }
  static void Put(const SaveVar& v, uintptr_t value) {
    switch (v.kind) {
      case SaveVarKind::Int: *static_cast<int32_t*>(v.address) = int32_t(uint32_t(value)); break;
      case SaveVarKind::AtomicInt: static_cast<std::atomic<int32_t>*>(v.address)->store(int32_t(uint32_t(value))); break;
      case SaveVarKind::AtomicUint: static_cast<std::atomic<uint32_t>*>(v.address)->store(uint32_t(value)); break;
      case SaveVarKind::OppnPtr: *static_cast<OPPN**>(v.address) = reinterpret_cast<OPPN*>(value); break;
      case SaveVarKind::HousePtr: *static_cast<HOUSE**>(v.address) = reinterpret_cast<HOUSE*>(value); break;
    }
  }
  struct Modes {
    int32_t curr, depth, changed, savedChanged;
    int32_t stack[ModeStackSize];
  };
  static void SaveModes(Modes& m) {
    m = {CurrMode, ModeDepth, ModeChanged, SavedModeChanged, {}};
    for (int32_t i = 0; i < ModeStackSize; i++) m.stack[i] = ModeStack[i];
  }
  static void PutModes(const Modes& m) {
    CurrMode = m.curr;
    ModeDepth = m.depth;
    ModeChanged = m.changed;
    SavedModeChanged = m.savedChanged;
    for (int32_t i = 0; i < ModeStackSize; i++) ModeStack[i] = m.stack[i];
  }
  Modes modes_;
  int32_t view_[4];
  uintptr_t vars_[SaveVarCount];
  int32_t order_[5];
  int32_t aiOff_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  InstallGameHooks();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
  return RUN_ALL_TESTS();
}
