#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game_state.h"
#include "game/level_defs.h"
#include "game/mission_tables.h"

namespace {

struct TablesCase {
  int32_t level, difficulty, demo;
  const char* voice;
  uint32_t chapter, missionText, nameText, mask;
  const char* map;
  const char* difficultyName;
  int32_t firstThresholds[3];
};

class MissionTablesTest : public ::testing::TestWithParam<TablesCase> {};

TEST_P(MissionTablesTest, PicksTheRecordsOfTheMission) {
  const TablesCase& c = GetParam();
  LevelNo = c.level;
  Difficulty = c.difficulty;
  fDemo = c.demo;
  ASSERT_TRUE(SetMissionTables());
  EXPECT_STREQ(pMissionDef->Voice, c.voice);
  EXPECT_EQ(pMissionDef->Chapter, c.chapter);
  EXPECT_EQ(pMissionDef->MissionText, c.missionText);
  EXPECT_EQ(pMissionDef->NameText, c.nameText);
  EXPECT_EQ(pMissionDef->TeamMask, c.mask);
  EXPECT_STREQ(pLevelDef->MapFile, c.map);
  EXPECT_STREQ(CurrentLevelSpriteFiles()[0], pLevelDef->ObjSprites[0]);
  EXPECT_STREQ(pDifficultyDef->name, c.difficultyName);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(BrazierThresholdsHuman[i], c.firstThresholds[i]);
    EXPECT_EQ(BrazierThresholdsComputer[i], c.firstThresholds[i]);
  }
  fDemo = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Missions, MissionTablesTest,
    ::testing::Values(TablesCase{0, 0, 0, "V_MT01", 0, 490, 906, 0x0, "LEV01.DAT", "Easy", {7, 7, 10}},
                      TablesCase{7, 1, 0, "V_MT08", 0, 498, 913, 0x8, "LEV01.DAT", "Medium", {7, 7, 10}},
                      TablesCase{10, 2, 0, "V_MT11", 0, 501, 916, 0x8, "LEV01.DAT", "Difficult", {7, 7, 10}},
                      TablesCase{11, 1, 0, "V_MC01", 1, 504, 917, 0xc, "LEV02.DAT", "Medium", {4, 4, 7}},
                      TablesCase{22, 1, 0, "V_MR02", 2, 518, 928, 0x8, "LEV03.DAT", "Medium", {4, 4, 7}},
                      TablesCase{23, 1, 0, "V_MR03", 2, 520, 929, 0x8, "LEV03.DAT", "Medium", {4, 4, 7}},
                      TablesCase{30, 1, 0, "V_MD03", 3, 530, 936, 0x10, "LEV04.DAT", "Medium", {4, 4, 7}},
                      TablesCase{31, 1, 0, "V_MD02", 3, 531, 937, 0x10, "LEV04.DAT", "Medium", {4, 4, 7}},
                      TablesCase{42, 0, 0, "V_ME06", 4, 545, 948, 0x10, "LEV05.DAT", "Easy", {4, 4, 7}},
                      TablesCase{48, 0, 0, "V_MI06", 5, 553, 954, 0xf, "LEV06.DAT", "Easy", {4, 4, 7}},
                      TablesCase{53, 2, 0, "V_MP05", 6, 561, 959, 0x1f, "LEV07.DAT", "Difficult", {4, 4, 7}},
                      // The demo repeats the first missions of chapters 0..4 with every rival.
                      TablesCase{54, 2, 1, "V_MT01", 0, 490, 906, 0x1e, "LEV01.DAT", "Demo", {3, 5, 7}},
                      TablesCase{56, 0, 1, "V_MR01", 2, 517, 927, 0x1e, "LEV03.DAT", "Demo", {3, 5, 7}},
                      TablesCase{58, 1, 1, "V_ME01", 4, 540, 943, 0x1e, "LEV05.DAT", "Demo", {3, 5, 7}}));

TEST(MissionTables, OutOfRangeMissionOrDifficultyIsRefusedAndChangesNothing) {
  LevelNo = 21;
  Difficulty = 1;
  ASSERT_TRUE(SetMissionTables());
  const MissionDef* before = pMissionDef;
  for (auto [level, difficulty] : {std::pair{-1, 1}, {59, 1}, {5, -1}, {5, 3}}) {
    LevelNo = level;
    Difficulty = difficulty;
    EXPECT_FALSE(SetMissionTables()) << level << " " << difficulty;
    EXPECT_EQ(pMissionDef, before);
  }
  LevelNo = 0;
  Difficulty = 0;
}

TEST(MissionTables, ChaptersStartAtTheirFirstMissions) {
  for (int32_t ch = 0; ch < ChapterCount; ch++) {
    int32_t first = ChapterFirstMission[ch];
    EXPECT_EQ(MissionDefs[first].Chapter, uint32_t(ch));
    if (first > 0) EXPECT_EQ(MissionDefs[first - 1].Chapter, uint32_t(ch - 1));
  }
  // Every chapter plays its intro animation again at its end.
  for (const LevelDef& l : LevelDefs) EXPECT_STREQ(l.IntroAnim, l.EndAnim);
}

TEST(MissionTables, DifficultyWordsOfTheRecordInUse) {
  struct {
    int32_t difficulty, demo, word, value;
  } cases[] = {{0, 0, 1, 300000}, {1, 0, 1, 200000}, {2, 0, 1, 100000}, {1, 1, 1, 300000},
               {0, 0, 3, 36000},  {1, 0, 3, 2160},   {2, 0, 15, 120},   {1, 1, 15, 15},
               {2, 0, 2, 50000},  {1, 0, 11, 120},   {0, 0, 14, 10},    {1, 1, 9, 50}};
  for (auto c : cases) {
    LevelNo = c.demo ? 54 : 0;
    Difficulty = c.difficulty;
    fDemo = c.demo;
    ASSERT_TRUE(SetMissionTables());
    EXPECT_EQ(DifficultyWord(c.word), c.value) << c.difficulty << " " << c.demo << " " << c.word;
  }
  fDemo = 0;
  LevelNo = 0;
}

TEST(MissionTables, BrazierThresholdPastTheListEndIsNeverReached) {
  LevelNo = 0;
  Difficulty = 0;
  ASSERT_TRUE(SetMissionTables());
  EXPECT_EQ(BrazierThreshold(BrazierThresholdsHuman, 0), 7);
  EXPECT_EQ(BrazierThreshold(BrazierThresholdsHuman, 5), 20);
  EXPECT_EQ(BrazierThreshold(BrazierThresholdsHuman, 6), BrazierListEnd);
  EXPECT_EQ(BrazierThreshold(BrazierThresholdsHuman, 100), BrazierListEnd);
  EXPECT_EQ(BrazierThreshold(BrazierThresholdsHuman, -3), 7);
}

TEST(MissionTriggersTable, SectionsOfRowsEndedByANegativeSection) {
  std::set<int32_t> levels;
  int32_t i = 0;
  for (;;) {
    ASSERT_LT(i + 1, MissionTriggerWords);
    ASSERT_EQ(MissionTriggers[i], TriggerMarker) << "at word " << i;
    int32_t level = MissionTriggers[i + 1];
    if (level < 0) break;
    EXPECT_TRUE(levels.insert(level).second) << "two sections for " << level;
    i += 2;
    EXPECT_EQ(FindTriggerSection(level), i);
    while (i < MissionTriggerWords && MissionTriggers[i] != TriggerMarker) {
      const int32_t* row = TriggerRowAt(i);
      ASSERT_NE(row, nullptr);
      EXPECT_TRUE(row[TrgDay] == 1 || row[TrgDay] == 5 || row[TrgDay] == 10 || row[TrgDay] == 15);
      EXPECT_GE(row[TrgSlot], 1);
      EXPECT_LE(row[TrgSlot], 4);
      for (int m = 0; m < 4; m++) EXPECT_GE(row[TrgMen + m], 0);
      i += TriggerRowWords;
    }
  }
  EXPECT_EQ(i + 2, MissionTriggerWords);
  std::set<int32_t> want = {4, 5, 6, 7, 9};
  for (int32_t l = 11; l <= 58; l++) want.insert(l);
  EXPECT_EQ(levels, want);
}

TEST(MissionTriggersTable, MissionWithoutSectionFindsTheEndMarker) {
  int32_t end = MissionTriggerWords - 2;
  for (int32_t level : {0, 1, 8, 10, 59}) {
    EXPECT_EQ(FindTriggerSection(level), end) << level;
    EXPECT_EQ(TriggerRowAt(FindTriggerSection(level)), nullptr);
  }
  // Indexes outside the table or at a marker are no row.
  for (int32_t index : {-23, -1, 0, 1, end, MissionTriggerWords, MissionTriggerWords - TriggerRowWords + 1})
    EXPECT_EQ(TriggerRowAt(index), nullptr) << index;
}

}  // namespace
