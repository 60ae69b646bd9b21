// The saved-slot reader: any input is either accepted whole or refused with a
// reason; nothing may read or write out of bounds. The build stamp after the
// version tag is set to this build's, so the rest of the file is reached.
// The check reads the mission's map from the generator's output named by
// BF_FUZZ_DATA. The whole load path (check and map load) runs in CI as
// tests/world/slot_load_fuzz_test.cpp.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "game/game_reset.h"
#include "net/setup_messages.h"
#include "platform/install_paths.h"
#include "sim/act_lists.h"
#include "sim/script_data.h"
#include "world/arena.h"
#include "world/pools.h"
#include "world/saved_slots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    FuzzSetUp("slot");
    const char* data = std::getenv("BF_FUZZ_DATA");
    if (!data) {
      std::fprintf(stderr, "BF_FUZZ_DATA must name the generator's output folder\n");
      std::exit(2);
    }
    std::snprintf(DataDir, DirSize, "%s/DATA/", data);
    ArenaInit();
    InitOppnPools();
    InitScriptData();
    InitActLists();
    InitTeamRecords();
    ResetOppnList();
    return true;
  }();
  (void)once;
  std::vector<uint8_t> b(data, data + size);
  if (b.size() >= 8) std::memcpy(&b[4], &BuildFingerprint, 4);
  FuzzRun([&] { CheckSlotImage(b.data(), b.size()); });
  return 0;
}
