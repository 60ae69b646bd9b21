// The whole load path (the slot check, then the map load taking the world
// over) under damaged slots: slots the game wrote on several chapter maps at
// several points of play, the damage table, then a fixed number of mutations
// drawn from a fixed seed. Each input either loads or is refused; none ends
// the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/housekeeping.h"
#include "support/fatal_catch.h"
#include "support/slot_damage.h"
#include "support/slot_folder.h"
#include "support/walker_world.h"
#include "world/saved_slots.h"

namespace fs = std::filesystem;

namespace {

// The mutations: small, local changes of the kinds a damaged file shows.
struct Mutator {
  uint64_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return uint32_t(state >> 11);
  }
  // A position past the version tag and build stamp, mostly outside the
  // large map layers (where the records and their references lie).
  size_t Pick(const std::vector<uint8_t>& b, size_t mapsEnd) {
    if (b.size() <= 8) return 0;
    if (Next() % 4 == 0 || mapsEnd >= b.size()) return 8 + Next() % (b.size() - 8);
    return mapsEnd + Next() % (b.size() - mapsEnd);
  }
  void Mutate(std::vector<uint8_t>& b, size_t mapsEnd) {
    static const uint32_t words[] = {0, 1, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, CNV_OPPN_START,
                                     CNV_OPPN_START + 1, CNV_HOUSE_START, CNV_HOUSE_START + 3, CNV_SEQ_START + 2,
                                     CNV_ACT_START, CNV_PRG_START + 1, 64, 1024, 0x6000, 0x8000};
    const int32_t changes = 1 + int32_t(Next() % 4);
    for (int32_t c = 0; c < changes && b.size() > 12; c++) {
      const size_t at = Pick(b, mapsEnd) & ~size_t(3);
      switch (Next() % 5) {
        case 0: b[at] ^= uint8_t(1u << (Next() % 8)); break;
        case 1: b[at] = uint8_t(Next()); break;
        case 2: {
          const uint32_t v = words[Next() % (sizeof words / sizeof words[0])];
          if (at + 4 <= b.size()) std::memcpy(&b[at], &v, 4);
          break;
        }
        case 3: {
          uint32_t v;
          if (at + 4 > b.size()) break;
          std::memcpy(&v, &b[at], 4);
          v += (Next() & 1) ? 1 : 0xFFFFFFFFu;
          std::memcpy(&b[at], &v, 4);
          break;
        }
        default: b.resize(at); break;
      }
    }
  }
};

class SlotLoadFuzz : public SlotFolderTest {
 protected:
  std::vector<uint8_t> SlotBytes(int32_t slot) const {
    std::ifstream f(SlotFile(slot), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
  }
  void PutSlot(int32_t slot, const std::vector<uint8_t>& b) const {
    std::ofstream f(SlotFile(slot), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }
  // The slot screen's load of slot 0, then the map load that takes the world over.
  // Returns whether it loaded; a fatal error is a failure.
  bool Load(const std::vector<uint8_t>& b, const std::string& what) {
    PutSlot(0, b);
    bool loaded = false;
    const std::string fatal = FatalTextOf([&] {
      if (!ReadSlot(0, ssStartLoad)) return;
      EXPECT_EQ(SlotError[0], 0) << what;
      LoadFromSlot = 1;
      LoadMap(LevelNo, 1);
      loaded = true;
    });
    EXPECT_EQ(fatal, "") << what;
    if (!loaded) {
      EXPECT_NE(SlotError[0], 0) << what;
    }
    return loaded;
  }
};

TEST_F(SlotLoadFuzz, EveryInputLoadsOrIsRefusedAndNoneEndsTheProgram) {
  struct Point {
    int32_t mission, steps;
  };
  const Point points[] = {{3, 0}, {11, 400}, {25, 150}};
  constexpr int32_t MutantsPerSlot = 500;
  int32_t loaded = 0, refused = 0;
  for (const Point& pt : points) {
    SCOPED_TRACE("mission " + std::to_string(pt.mission));
    auto streets = LoadWalkerMap(pt.mission);
    CreateOPPNs1();
    StreetPicker pick{streets, uint32_t(pt.mission)};
    RndSeed = 1234;
    AddWalkers(30, pick);
    for (int32_t s = 0; s < pt.steps; s++) Housekeeping();
    ASSERT_EQ(WriteSlot(1), 1) << SlotError;
    const std::vector<uint8_t> good = SlotBytes(1);
    ASSERT_TRUE(Load(good, "the written slot"));

    for (const DamageCase& c : SlotDamages(good)) {
      auto bad = good;
      c.damage(bad);
      EXPECT_FALSE(Load(bad, c.what)) << c.what;
    }
    const size_t maps = size_t(SlotSectionAt(good.data(), good.size(), ssHouses));
    Mutator m{0x9E3779B97F4A7C15ull ^ uint64_t(pt.mission)};
    for (int32_t i = 0; i < MutantsPerSlot; i++) {
      auto bad = good;
      m.Mutate(bad, maps);
      (Load(bad, "mutant " + std::to_string(i)) ? loaded : refused)++;
    }
    // The world is whole after all that: the good slot still loads.
    ASSERT_TRUE(Load(good, "the written slot again"));
  }
  std::printf("mutants loaded %d, refused %d\n", loaded, refused);
  EXPECT_GT(refused, 0);
}

}  // namespace
