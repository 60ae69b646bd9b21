// Saved slots: a running world written, read back and written again; damaged
// slots refused before anything live changes; failed saves that keep the old slot.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/housekeeping.h"
#include "net/net_team.h"
#include "ui/english_text.h"
#include "ui/ui_state.h"
#include "game/placed_objects.h"
#include "platform/game_constants.h"
#include "game/team_money.h"
#include "platform/install_paths.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/programs.h"
#include "sim/sat_cases.h"
#include "sim/script_data.h"
#include "support/slot_damage.h"
#include "support/slot_folder.h"
#include "support/walker_world.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/text_ids.h"
#include "world/hblk_list.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/saved_slots.h"
#include "world/team_data.h"
#include "world/world_state.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}
void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}

uint64_t Mix(uint64_t h, const void* d, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(d);
  for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

// Everything a slot restores, as one number.
uint64_t LiveDigest() {
  uint64_t h = 1469598103934665603ull;
  for (int32_t i = 0; i < SaveVarCount; i++) {
    const SaveVar& v = SaveVarTable[i];
    h = Mix(h, v.address, v.kind == SaveVarKind::OppnPtr || v.kind == SaveVarKind::HousePtr ? sizeof(void*) : 4);
  }
  h = Mix(h, Flags, sizeof Flags);
  h = Mix(h, OppnArea, sizeof *OppnArea);
  h = Mix(h, HouseArea, sizeof *HouseArea);
  h = Mix(h, TeamRecords, sizeof(TeamData) * TeamRecordCount);
  h = Mix(h, TeamInfo, sizeof TeamInfo);
  h = Mix(h, NetTeam, sizeof NetTeam);
  h = Mix(h, TubeList, sizeof TubeList);
  h = Mix(h, &NumTubeSites, 4);
  h = Mix(h, &OppnFreeCount, 4);
  h = Mix(h, &OppnLocalFreeCount, 4);
  if (Map) h = Mix(h, Map, size_t(MapWidth) * MapHeight * 2);
  if (SpfxMap) h = Mix(h, SpfxMap, size_t(MapWidth) * MapHeight * 2);
  if (HBlkList) h = Mix(h, HBlkList, sizeof(HBlk) * HBlkCount);
  const OPPN* list = OppnList;
  h = Mix(h, &list, sizeof list);
  return h;
}

class SavedSlots : public SlotFolderTest {
 protected:
  std::string SlotPath(int32_t slot) const { return SlotFile(slot).string(); }

  // A mission map with men walking, the map's houses and money moving, run
  // for a while through the game-logic step.
  void RunWorld(int32_t steps) {
    auto streets = LoadWalkerMap(11);
    CreateOPPNs1();
    StreetPicker pick{streets, 7};
    RndSeed = 777;
    men_ = AddWalkers(60, pick);
    for (int32_t s = 0; s < steps; s++) {
      Housekeeping();
      if (s % 40 == 0) ChargeMoney(125 + s, 1 + s % 4, SpendRent);
      if (s % 300 == 299)
        for (OPPN* p : men_)
          if (Arrived(p)) SendWalker(p, pick.Next());
    }
  }
  void Steps(int32_t n) {
    for (int32_t s = 0; s < n; s++) Housekeeping();
  }
  // The slot screen's load: the variables, then the map load reads the world.
  void LoadGameFrom(int32_t slot) {
    FreeMapData();
    ASSERT_EQ(ReadSlot(slot, ssStartLoad), 1) << SlotError;
    LoadFromSlot = 1;
    LoadMap(LevelNo, 1);
    EXPECT_EQ(LoadFromSlot, 0);
  }

  std::vector<OPPN*> men_;
};

TEST_F(SavedSlots, SaveLoadSaveGivesTheSameFile) {
  RunWorld(1500);
  MakeSlotHeader(AutoSaveSlot);
  std::snprintf(SlotDescription, sizeof SlotDescription, "walkers");
  ASSERT_EQ(WriteSlot(3), 1) << SlotError;
  const auto first = ReadBytes(SlotPath(3));
  ASSERT_GT(first.size(), 100000u);
  EXPECT_TRUE(CheckSlotImage(first.data(), first.size())) << SlotError;

  const int32_t cash = TeamRecords[2].Cash;
  LoadGameFrom(3);
  EXPECT_EQ(TeamRecords[2].Cash, cash);
  ASSERT_NE(CursorOppn, nullptr);
  EXPECT_EQ(CursorOppn->main_prg, PrgId::Cursor_prg);
  ASSERT_EQ(WriteSlot(4), 1) << SlotError;
  const auto second = ReadBytes(SlotPath(4));
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  // Seeds for the slot reader's fuzz target.
  if (const char* seeds = std::getenv("BF_SLOT_SEEDS")) WriteBytes(std::string(seeds) + "/walkers.dat", first);
}

// Where the command rings lie in the arena is this run's own: a slot holds
// their contents, never their place, so the same world saves the same bytes
// wherever its rings were put. The view panel's page is started anew by a
// load: it is the one saved value a load does not bring back.
TEST_F(SavedSlots, RingsMovedInTheArenaSaveTheSameBytes) {
  RunWorld(200);
  ASSERT_EQ(WriteSlot(1), 1) << SlotError;
  const auto first = ReadBytes(SlotPath(1));
  for (int32_t r = 0; r < NumNetTeams; r++) {
    ASSERT_NE(RingOf(r), nullptr);
    uint16_t* moved = ArenaNew<uint16_t>(RingBufferWords, "moved ring");
    std::memcpy(moved, RingOf(r), RingBufferBytes);
    NetTeam[r].Ring = RingRefOf(moved);
  }
  ASSERT_EQ(WriteSlot(2), 1) << SlotError;
  EXPECT_TRUE(ReadBytes(SlotPath(2)) == first);

  int32_t vp = -1;
  for (int32_t i = 0; i < SaveVarCount; i++)
    if (std::strcmp(SaveVarTable[i].name, "VPmode") == 0) vp = i;
  ASSERT_GE(vp, 0);
  VPmode = 5;
  ASSERT_EQ(WriteSlot(3), 1) << SlotError;
  LoadGameFrom(3);
  EXPECT_EQ(VPmode, 0);
  ASSERT_EQ(WriteSlot(4), 1) << SlotError;
  const auto before = ReadBytes(SlotPath(3)), after = ReadBytes(SlotPath(4));
  ASSERT_EQ(before.size(), after.size());
  const size_t vpAt = size_t(SlotSectionAt(before.data(), before.size(), ssVariables)) + 4 * size_t(vp);
  for (size_t i = 0; i < before.size(); i++)
    if (i < vpAt || i >= vpAt + 4) {
      ASSERT_EQ(before[i], after[i]) << "byte " << i;
    }
  EXPECT_EQ(Get32(before, vpAt), 5u);
  EXPECT_EQ(Get32(after, vpAt), 0u);
}

TEST_F(SavedSlots, ALoadedGameContinuesTheSameWorld) {
  auto workers = [] {
    int32_t n = 0;
    for (uint32_t i = 0; i < OppnMainSlots; i++) n += SlotUsed(OppnArea->FreeMap, i) && OppnArea->Slot[i].oppntype == ctWorker;
    return n;
  };
  RunWorld(1200);
  ASSERT_EQ(WriteSlot(1), 1) << SlotError;
  Steps(400);
  const uint32_t seed = RndSeed;
  const int32_t working = workers();  // the walkers and the workers of the map's houses
  ASSERT_EQ(WriteSlot(2), 1) << SlotError;
  const auto ahead = ReadBytes(SlotPath(2));

  LoadGameFrom(1);
  Steps(400);
  EXPECT_EQ(uint32_t(RndSeed), seed);
  ASSERT_EQ(WriteSlot(5), 1) << SlotError;
  const auto again = ReadBytes(SlotPath(5));
  ASSERT_EQ(ahead.size(), again.size());
  EXPECT_TRUE(ahead == again);
  EXPECT_GT(working, 50);  // men sent home may leave the world on the way
  EXPECT_EQ(workers(), working);
}

// A free cell that takes the product: a garden cell of a house plot, or for a
// tube site an open cell of a block; false when the map has none left.
bool FreeCellFor(int32_t product, int32_t* x, int32_t* y) {
  const ProductType& pt = ProductTypes[product];
  for (int32_t cy = 1; cy < MapHeight - 1; cy++)
    for (int32_t cx = 1; cx < MapWidth - 1; cx++) {
      if ((ColdAt(cx, cy) & pt.cellMask) != pt.cellValue || SpfxAt(cx, cy)) continue;
      if (product == PROD_TUBESITE ? FindHBlk(cx, cy) < 0 : !HouseAtMapPos(cx * 16, cy * 16)) continue;
      *x = cx;
      *y = cy;
      return true;
    }
  return false;
}

TEST_F(SavedSlots, DeliveredOutdoorGadgetsSaveAndLoadBack) {
  // The products linked with their item rows, as at start-up.
  std::snprintf(DataDir, sizeof DataDir, "%s/data/", BF_GAMEDATA);
  ReadKVFile();
  RunWorld(300);
  struct Placed {
    int32_t product, x, y, slot;
  };
  const int32_t outdoor[] = {PROD_PINETREE1, PROD_PINETREE2, PROD_APPLETREE1, PROD_APPLETREE6, PROD_TUBESITE,
                             PROD_DOGKENNEL};
  OPPN* courier = men_.at(0);
  const int32_t team = 1;
  ASSERT_NE(TeamDeliveryBuffers[team], nullptr);
  courier->teamno = team;
  std::vector<Placed> placed;
  for (int32_t p : outdoor) {
    SCOPED_TRACE(ProductTypes[p].name);
    int32_t x, y;
    ASSERT_TRUE(FreeCellFor(p, &x, &y));
    ASSERT_EQ(AddPlacedObject(p, x, y, team), 1);
    placed.push_back({p, x, y, int32_t(TeamRecords[team].DeliveryWrite - 1) & 63});
  }
  for (const Placed& g : placed) {
    SCOPED_TRACE(ProductTypes[g.product].name);
    SpfxMap[g.y * MapWidth + g.x] &= 0x3FFF;  // the order marker has come up
    // Delivered by a man standing on the cell.
    courier->xpos = g.x * 16 + 8;
    courier->ypos = g.y * 16 + 8;
    courier->taskcount = 4;
    courier->activitycount = g.slot;
    bool again = false;
    SatDeliverObject(courier, again);
    EXPECT_EQ(DeliveryAt(team, g.slot)->product, -1);
  }
  Steps(100);  // the build animations finish
  for (const Placed& g : placed) {
    SCOPED_TRACE(ProductTypes[g.product].name);
    const uint16_t v = SpfxAt(g.x, g.y);
    ASSERT_NE(SpfxItemRow(v), 0) << "value " << v;
    EXPECT_EQ(SpfxTypes[SpfxItemRow(v)].code, ProductTypes[g.product].spfxcode);
    EXPECT_EQ(v % 5, g.product == PROD_TUBESITE ? team : 1);
  }

  ASSERT_EQ(WriteSlot(3), 1) << SlotError;
  const auto first = ReadBytes(SlotPath(3));
  std::vector<uint16_t> cells;
  for (const Placed& g : placed) cells.push_back(SpfxAt(g.x, g.y));
  LoadGameFrom(3);
  for (size_t i = 0; i < placed.size(); i++) EXPECT_EQ(SpfxAt(placed[i].x, placed[i].y), cells[i]) << i;
  ASSERT_EQ(WriteSlot(4), 1) << SlotError;
  EXPECT_TRUE(ReadBytes(SlotPath(4)) == first);
}

TEST_F(SavedSlots, DamagedSlotsAreRefusedWithTheLiveGameUntouched) {
  RunWorld(600);
  ASSERT_EQ(WriteSlot(0), 1) << SlotError;
  const auto good = ReadBytes(SlotPath(0));
  const std::vector<DamageCase> cases = SlotDamages(good);
  ASSERT_STREQ(SaveVarTable[33].name, "MyTeam");
  ASSERT_STREQ(SaveVarTable[57].name, "LevelNo");
  ASSERT_STREQ(SaveVarTable[38].name, "CondCheckCount");
  ASSERT_STREQ(SaveVarTable[22].name, "CurrHouse");

  const uint64_t before = LiveDigest();
  for (const DamageCase& c : cases) {
    auto bad = good;
    c.damage(bad);
    WriteBytes(SlotPath(7), bad);
    EXPECT_FALSE(CheckSlotImage(bad.data(), bad.size())) << c.what;
    LoadFromSlot = 1;
    EXPECT_EQ(ReadSlot(7, ssStartLoad), 0) << c.what;
    EXPECT_NE(SlotError[0], 0) << c.what;
    EXPECT_EQ(LoadFromSlot, 0) << c.what;
    EXPECT_EQ(LiveDigest(), before) << c.what;
  }
  // The good image itself is accepted and changes nothing until its world is taken over.
  WriteBytes(SlotPath(7), good);
  EXPECT_EQ(ReadSlot(7, ssScan), 1) << SlotError;
  EXPECT_EQ(LiveDigest(), before);
}

TEST_F(SavedSlots, AMapOfAnotherSizeIsRefusedWhileTheWorldLoads) {
  RunWorld(50);
  ASSERT_EQ(WriteSlot(0), 1) << SlotError;
  auto b = ReadBytes(SlotPath(0));
  const size_t maps = size_t(SlotSectionAt(b.data(), b.size(), ssMaps));
  ASSERT_EQ(ReadSlot(0, ssStartLoad), 1) << SlotError;
  ASSERT_EQ(ReadSlot(0, ssFlags), 1);
  const int32_t w = MapWidth;
  MapWidth = w - 1;  // as though the mission's map had another width
  EXPECT_EQ(ReadSlot(0, ssMaps), 0);
  MapWidth = w;
  EXPECT_NE(SlotError[0], 0);
  EXPECT_EQ(ReadSlot(0, ssTeams), 0);  // the file was closed
  (void)maps;
}

TEST_F(SavedSlots, AFailedSaveKeepsTheOldSlot) {
  RunWorld(100);
  ASSERT_EQ(WriteSlot(2), 1) << SlotError;
  const auto old = ReadBytes(SlotPath(2));
  Steps(50);

  // The temporary file cannot be made: a folder stands in its way.
  fs::create_directory(SlotPath(2) + ".tmp");
  EXPECT_EQ(WriteSlot(2), 0);
  EXPECT_NE(SlotError[0], 0);
  EXPECT_TRUE(ReadBytes(SlotPath(2)) == old);
  fs::remove(SlotPath(2) + ".tmp");

  // The slot's own name is a folder holding a file: the rename fails.
  fs::create_directories(SlotPath(6));
  WriteBytes(SlotPath(6) + "/keep", {1, 2, 3});
  EXPECT_EQ(WriteSlot(6), 0);
  EXPECT_TRUE(fs::is_directory(SlotPath(6)));
  EXPECT_FALSE(fs::exists(SlotPath(6) + ".tmp"));

  // A folder that cannot be written (only when the permissions hold for us).
  if (geteuid() != 0) {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(WriteSlot(2), 0);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_TRUE(ReadBytes(SlotPath(2)) == old);
  }
  // A world the load would refuse: a team record names an object whose pool slot is free.
  uint32_t freeSlot = 0;
  while (freeSlot < OppnSlots && SlotUsed(OppnArea->FreeMap, freeSlot)) freeSlot++;
  ASSERT_LT(freeSlot, OppnSlots);
  TeamRecords[TeamRecordCount - 1].ManList = &OppnArea->Slot[freeSlot];
  EXPECT_EQ(WriteSlot(2), 0);
  EXPECT_NE(std::string(SlotError).find("team reference"), std::string::npos) << SlotError;
  EXPECT_TRUE(ReadBytes(SlotPath(2)) == old);
  TeamRecords[TeamRecordCount - 1].ManList = nullptr;

  // The old slot still loads.
  LoadGameFrom(2);
  EXPECT_EQ(GameTime, int32_t(Get32(old, size_t(SlotSectionAt(old.data(), old.size(), ssVariables)) + 4 * 8)));
}

TEST_F(SavedSlots, ScanShowsWrittenSlotsAndEmptiesTheRest) {
  RunWorld(30);
  MakeSlotHeader(AutoSaveSlot);
  EXPECT_EQ(SlotHeader[AutoSaveSlot].used, 1);
  EXPECT_EQ(SlotHeader[AutoSaveSlot].levelNo, 11);
  EXPECT_EQ(SlotHeader[AutoSaveSlot].cash, TeamRecords[MyTeam].Cash);
  std::snprintf(SlotDescription, sizeof SlotDescription, "my estate");
  ASSERT_EQ(WriteSlot(4), 1) << SlotError;
  ASSERT_EQ(WriteSlot(AutoSaveSlot), 1) << SlotError;
  WriteBytes(SlotPath(5), {'V', '2', '5', '0'});
  EnglishText english;
  ASSERT_TRUE(english.Read());
  english.Install();
  ScanSlots();
  for (int32_t s = 0; s < SlotCount; s++) {
    SCOPED_TRACE(s);
    const bool used = s == 4 || s == AutoSaveSlot;
    EXPECT_EQ(SlotHeader[s].used, used ? 1 : 0);
    if (s == 5) {
      EXPECT_STREQ(SlotHeader[s].desc, "Damaged saved game");  // never shown as empty
    } else if (!used) {
      EXPECT_STREQ(SlotHeader[s].desc, GetMessageText(TXT_SLOT_EMPTY));
    }
  }
  EXPECT_STREQ(SlotHeader[4].desc, "my estate");
  EXPECT_EQ(SlotHeader[4].gameTime, GameTime);
  EXPECT_STREQ(SlotHeader[AutoSaveSlot].desc, GetMessageText(TXT_SLOT_START_OF_MISSION));
  EXPECT_STRNE(GetMessageText(TXT_SLOT_EMPTY), "");
  english.Restore();
}

}  // namespace
