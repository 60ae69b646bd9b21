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
#include "game/placed_objects.h"
#include "platform/game_constants.h"
#include "game/team_money.h"
#include "platform/install_paths.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/programs.h"
#include "sim/sat_cases.h"
#include "sim/script_data.h"
#include "support/walker_world.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/text_ids.h"
#include "world/hblk_list.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/saved_slots.h"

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
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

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

class SavedSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(savedTypes_, CharTypes, sizeof savedTypes_);
    SetWalkerType();
    dir_ = fs::temp_directory_path() / ("bf_slots_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::snprintf(SaveGameDir, sizeof SaveGameDir, "%s/", dir_.c_str());
  }
  void TearDown() override {
    FreeMapData();
    std::memcpy(CharTypes, savedTypes_, sizeof savedTypes_);
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  std::string SlotPath(int32_t slot) const { return (dir_ / ("SLOT" + std::to_string(slot) + ".DAT")).string(); }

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

  fs::path dir_;
  std::vector<OPPN*> men_;
  CharType savedTypes_[CharTypeCount];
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

// Offset of the first stored object record (after its index) and of field f in it.
size_t FirstOppn(const std::vector<uint8_t>& b, int32_t nth = 0) {
  size_t at = size_t(SlotSectionAt(b.data(), b.size(), ssOppns)) + 4;
  for (int32_t i = 0; i < nth; i++) at += 4 + sizeof(OPPN);
  return at;
}

TEST_F(SavedSlots, DamagedSlotsAreRefusedWithTheLiveGameUntouched) {
  RunWorld(600);
  ASSERT_EQ(WriteSlot(0), 1) << SlotError;
  const auto good = ReadBytes(SlotPath(0));
  const int64_t houses = SlotSectionAt(good.data(), good.size(), ssHouses);
  const int64_t hblks = SlotSectionAt(good.data(), good.size(), ssHBlks);
  const int64_t tubes = SlotSectionAt(good.data(), good.size(), ssTubes);
  const int64_t teams = SlotSectionAt(good.data(), good.size(), ssTeams);
  const int64_t vars = SlotSectionAt(good.data(), good.size(), ssVariables);
  const int64_t maps = SlotSectionAt(good.data(), good.size(), ssMaps);
  ASSERT_GT(houses, 0);
  ASSERT_GT(maps, 0);
  // The overlay value of the map's first cell.
  const size_t overlay = size_t(maps) + 8 + 3 * size_t(Get32(good, size_t(maps))) * Get32(good, size_t(maps) + 4);
  auto setOverlay = [overlay](std::vector<uint8_t>& b, uint16_t v) {
    b[overlay] = uint8_t(v);
    b[overlay + 1] = uint8_t(v >> 8);
  };
  ASSERT_GT(hblks, 0);
  const size_t obj = FirstOppn(good, 5);  // an object between the sentinels
  uint32_t operand = 0;
  while (IsSatWord(ActListAt(operand))) operand += 4;
  const uint32_t actOperand = CNV_ACT_START + operand;

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"truncated by half", [](auto& b) { b.resize(b.size() / 2); }},
      {"truncated by one byte", [](auto& b) { b.pop_back(); }},
      {"empty", [](auto& b) { b.clear(); }},
      {"missing end marker", [](auto& b) { b[b.size() - 1] = 'X'; }},
      {"bytes after the end", [](auto& b) { b.push_back(0); }},
      {"another version", [](auto& b) { b[3] = '1'; }},
      {"another build", [](auto& b) { b[4] ^= 1; }},
      {"house tag in an object link", [&](auto& b) { Set32(b, obj + 4 + 0, CNV_HOUSE_START + 1); }},
      {"object tag in a house field", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, destSite), CNV_OPPN_START + 2); }},
      {"object index out of the pool", [&](auto& b) { Set32(b, FirstOppn(b) + 0, 0x4000 + OppnSlots); }},
      {"object tag past the pool", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, targetOppn), CNV_OPPN_START + OppnSlots); }},
      {"house index out of the pool", [&](auto& b) { Set32(b, size_t(houses) + 8, HouseSlots); }},
      {"house index repeated", [&](auto& b) {
         const uint32_t first = Get32(b, size_t(houses) + 8);
         Set32(b, size_t(houses) + 8 + 4 + sizeof(HOUSE), first);
       }},
      {"object index -2", [&](auto& b) { Set32(b, FirstOppn(b), 0xFFFFFFFEu); }},
      {"program past the table", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, main_prg), CNV_PRG_START + PrgCount); }},
      {"program tag 99", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, main_prg), CNV_PRG_START + 99); }},
      {"destructor as program", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, main_prg), CNV_PRG_START + 0); }},
      {"no program on a running object", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, main_prg), 0); }},
      {"script start inside an item", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, seq_start), CNV_SEQ_START + 1); }},
      {"script position past the data", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, seq_ptr), CNV_SEQ_START + 0xFFFE); }},
      {"list position on an operand", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, subactionList), actOperand); }},
      {"object chain in a ring", [&](auto& b) {
         Set32(b, obj + 4 + offsetof(OPPN, nextteam), CNV_OPPN_START + Get32(b, obj));
       }},
      {"character type 28", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, oppntype), 28); }},
      {"team 5", [&](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, teamno), 5); }},
      {"house block count too large", [&](auto& b) { Set32(b, size_t(hblks), MaxHBlks + 1); }},
      {"tube site count too large", [&](auto& b) { Set32(b, size_t(tubes), MaxTubeSites + 1); }},
      {"order ring position 64", [&](auto& b) { Set32(b, size_t(teams) + 2 * sizeof(TeamData) + 132, 64); }},
      {"team reference of the wrong kind", [&](auto& b) { Set32(b, size_t(teams) + sizeof(TeamData) + 0, CNV_OPPN_START); }},
      {"player's team 7", [&](auto& b) { Set32(b, size_t(vars) + 4 * 33, 7); }},
      {"mission 99", [&](auto& b) { Set32(b, size_t(vars) + 4 * 57, 99); }},
      {"condition slot 150", [&](auto& b) { Set32(b, size_t(vars) + 4 * 38, 150); }},
      {"current house of the wrong kind", [&](auto& b) { Set32(b, size_t(vars) + 4 * 22, CNV_OPPN_START + 3); }},
      {"overlay item past the item rows", [&](auto& b) { setOverlay(b, uint16_t(SpfxTypeCount * 5 + 2)); }},
      {"overlay house with no record", [&](auto& b) { setOverlay(b, uint16_t(SPFX_HOUSE + HouseSlots - 1)); }},
  };
  ASSERT_STREQ(SaveVarTable[33].name, "MyTeam");
  ASSERT_STREQ(SaveVarTable[57].name, "LevelNo");
  ASSERT_STREQ(SaveVarTable[38].name, "CondCheckCount");
  ASSERT_STREQ(SaveVarTable[22].name, "CurrHouse");

  const uint64_t before = LiveDigest();
  for (const Case& c : cases) {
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
  ScanSlots();
  for (int32_t s = 0; s < SlotCount; s++) {
    SCOPED_TRACE(s);
    const bool used = s == 4 || s == AutoSaveSlot;
    EXPECT_EQ(SlotHeader[s].used, used ? 1 : 0);
    if (!used) {
      EXPECT_STREQ(SlotHeader[s].desc, GetMessageText(TXT_SLOT_EMPTY));
    }
  }
  EXPECT_STREQ(SlotHeader[4].desc, "my estate");
  EXPECT_EQ(SlotHeader[4].gameTime, GameTime);
  EXPECT_STREQ(SlotHeader[AutoSaveSlot].desc, GetMessageText(TXT_SLOT_START_OF_MISSION));
}

}  // namespace
