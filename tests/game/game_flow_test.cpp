// The game-flow modes on the generated first chapter: the modes StartGame
// stacks for a new, a restored, a network and a demo game, the mission's
// start and restart, and the way out through ExitGame and EndGame.
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "world/saved_slots.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "app/startup.h"
#include "game/game_modes.h"
#include "game/game_state.h"
#include "game/mission_setup.h"
#include "game/mission_tables.h"
#include "game_fixture.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "media/sound.h"
#include "media/screen_fixture.h"
#include "media/work_screen.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "platform/exit_routines.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/mode_stack.h"
#include "support/paths.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "support/kept_paths.h"

// A restored game's sections are read by the slots' code; here every read succeeds.
static bool SlotReadsSucceed;
extern "C" int32_t __real__Z8ReadSlotij(int32_t slot, uint32_t sections);
extern "C" int32_t __wrap__Z8ReadSlotij(int32_t slot, uint32_t sections) {
  return SlotReadsSucceed ? 1 : __real__Z8ReadSlotij(slot, sections);
}

namespace {

std::vector<int32_t> Stack() { return std::vector<int32_t>(ModeStack, ModeStack + ModeDepth); }

class GameFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    paths_.emplace();
    old_ = std::filesystem::current_path();
    routines_ = ExitRoutineCount();
    std::filesystem::current_path(GameDataDir());
    InitPaths();
    gcSetPixelFormat({0xF800, 0x07E0, 0x001F});
    FreshGame(1, 1, 0);
    FreePalettes();  // the screen's own tables, as at the start
    InitScreenBuffers();
    savedTables_ = ColourTables;
    ColourTables = static_cast<uint16_t*>(MemAlloc(TablesSize(), "test colour tables"));
    // As the set-up screen leaves it: the game's start over the main menu.
    ModeDepth = 0;
    ModeStack[ModeDepth++] = gmExit2Dos;
    ModeStack[ModeDepth++] = gmMainMenu;
    CurrMode = gmStartGame;
  }
  void TearDown() override {
    SlotReadsSucceed = false;
    LoadFromSlot = 0;
    fNetworkGame = 0;
    fDemo = 0;
    FreeMapData();
    MemFree(ColourTables, TablesSize());
    ColourTables = savedTables_;
    FreePalettes();
    FreeScreenBuffers();
    kept_.Restore();
    ForgetExitRoutines(routines_);
    std::filesystem::current_path(old_);
    paths_.reset();  // the folders as before the test
  }
  static size_t TablesSize() { return size_t(ColourTableCount) * 512; }
  std::filesystem::path old_;
  int32_t routines_ = 0;
  uint16_t* savedTables_ = nullptr;
  KeptScreenPlaces kept_;  // as before the test
  std::optional<KeptInstallPaths> paths_;
};

struct StackCase {
  const char* name;
  bool restored, network, demo;
  int32_t current;
  std::vector<int32_t> stack;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

const std::vector<int32_t> GameBase = {gmExit2Dos, gmMainMenu, gmEndGame, gmExitGame, gmScrollMap};

std::vector<int32_t> Plus(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class StartGameStack : public GameFlow, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StartGameStack, StacksTheModesOfTheGame) {
  const StackCase& c = GetParam();
  SlotReadsSucceed = c.restored;
  LoadFromSlot = c.restored ? 1 : 0;
  fNetworkGame = c.network ? 1 : 0;
  fDemo = c.demo ? 1 : 0;
  ModeTable[gmStartGame].Handler();
  EXPECT_EQ(CurrMode, c.current);
  EXPECT_EQ(Stack(), c.stack);
  EXPECT_EQ(fGameActive, 1);
  EXPECT_STREQ(MapFileName, "LEV01.DAT");
  // The team's SignalReady is in the master stream.
  const std::vector<uint16_t> words = MasterWords();
  ASSERT_GE(words.size(), 2u);
  EXPECT_EQ(words[words.size() - 2], cmdSignalReady);
  EXPECT_EQ(words.back(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Games, StartGameStack,
    ::testing::Values(
        StackCase{"New", false, false, false, gmStartMission,
                  Plus(GameBase, {gmBriefing, gmMapIntro, gmReStartMission, gmSaveStart})},
        // A restored game skips the mission's set-up but is still saved and restarted.
        StackCase{"Restored", true, false, false, gmSaveStart, Plus(GameBase, {gmBriefing, gmMapIntro, gmReStartMission})},
        // No map intro and no briefing in a network game or in the demo.
        StackCase{"Network", false, true, false, gmStartMission, Plus(GameBase, {gmReStartMission, gmSaveStart})},
        StackCase{"Demo", false, false, true, gmStartMission, Plus(GameBase, {gmReStartMission, gmSaveStart})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFlow, TheMissionStartsIsSavedAndRestartsThenTheGameIsLeftToTheMenu) {
  StartGame();
  GameTime = 123;
  TeamRecords[1].Cash = 4321;
  TeamRecords[2].TakingsMission = 50;
  MissionCharKills[3] = 2;
  ASSERT_EQ(CurrMode, gmStartMission);
  MainLoopPass(ModeTable);
  EXPECT_EQ(MissionStartTime, 123);
  EXPECT_EQ(MissionCharKills[3], 0);
  EXPECT_EQ(TeamRecords[2].TakingsMission, 0);
  EXPECT_EQ(TeamRecords[5].Cash, TeamRecords[1].Cash);  // the team as the mission found it
  ASSERT_EQ(CurrMode, gmSaveStart);
  MainLoopPass(ModeTable);
  EXPECT_EQ(fMissionSaved, 1);  // the automatic slot is written at the mission start
  char slot[256];
  SlotFileName(AutoSaveSlot, slot, sizeof slot);
  EXPECT_TRUE(std::filesystem::exists(ResolvePath(slot))) << slot;
  ASSERT_EQ(CurrMode, gmReStartMission);
  MainLoopPass(ModeTable);
  EXPECT_EQ(StartTriggers, FindTriggerSection(0));
  EXPECT_EQ(MusicTrackNo, 0);
  ASSERT_EQ(CurrMode, gmMapIntro);

  // Leaving the map view: ExitGame asks to pull out and is done at once when alone.
  JumpToMode(gmScrollMap);
  PullMode();
  ASSERT_EQ(CurrMode, gmExitGame);
  const uint32_t before = NetTeam[0].E;
  MainLoopPass(ModeTable);
  EXPECT_EQ(fGameActive, 0);
  EXPECT_NE(NetTeam[0].E, before);
  ASSERT_EQ(CurrMode, gmEndGame);
  EndGameReason = ReasonBankrupt;
  MainLoopPass(ModeTable);
  EXPECT_EQ(CurrMode, gmShowEndGame);
  EXPECT_EQ(Stack(), (std::vector<int32_t>{gmExit2Dos, gmMainMenu}));
}

TEST_F(GameFlow, RestartPlaysTheMissionsMusicTrack) {
  const struct {
    int32_t level, track;
  } cases[] = {{0, 0}, {5, 5}, {10, 10}, {11, 12}, {53, 54}};
  for (const auto& c : cases) {
    LevelNo = c.level;
    CurrMode = gmReStartMission;
    ModeDepth = 1;
    ModeStack[0] = gmExit2Dos;
    ReStartMission();
    EXPECT_EQ(MusicTrackNo, c.track) << c.level;
    EXPECT_EQ(StartTriggers, FindTriggerSection(c.level)) << c.level;
    EXPECT_EQ(CurrMode, gmExit2Dos);
  }
}

TEST_F(GameFlow, MissionHousesNeedAnActiveTeamAndRoomOnTheBlock) {
  StartGame();
  TeamInfo[3].Active = 0;
  EXPECT_EQ(CreateMissionHouse(0, 3, 0, 2, 2, 0), nullptr);
  EXPECT_EQ(CreateMissionHouse(0, 7, 0, 2, 2, 0), nullptr);  // no such team
}

}  // namespace
