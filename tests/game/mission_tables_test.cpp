/*
 * Checks the mission, chapter, difficulty, cadet type and trigger tables against expected values,
 * along with the functions that look records up in them. The selection tests share one path: they
 * put a mission, a difficulty and the demo flag in the globals LevelNo, Difficulty and fDemo, call
 * SetMissionTables, then look at the records and brazier thresholds it has picked. Those globals
 * outlive a test, so fDemo is set back to 0 after demo cases. The table tests read the arrays
 * directly and need no selection first. The trigger tests walk one flat word array from section to
 * section.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/level_defs.h"
#include "game/mission_tables.h"

namespace {

// One input triple (level, difficulty, demo) followed by what the selected mission, chapter and
// difficulty records must then hold.
struct TablesCase {
  int32_t level, difficulty, demo;
  const char* voice;
  uint32_t chapter, missionText, nameText, mask;
  const char* map;
  const char* difficultyName;
  // Only the first three thresholds are compared, and the same three are expected for the human
  // and the computer lists.
  int32_t firstThresholds[3];
};

class MissionTablesTest : public ::testing::TestWithParam<TablesCase> {};

TEST_P(MissionTablesTest, PicksTheRecordsOfTheMission) {
  const TablesCase& c = GetParam();
  // All three globals must be set before SetMissionTables, which takes no arguments and reads its
  // choice from them.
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
  // CurrentLevelSpriteFiles must follow the chapter just selected, so it is compared with
  // pLevelDef rather than with a fixed name.
  EXPECT_STREQ(CurrentLevelSpriteFiles()[0], pLevelDef->ObjSprites[0]);
  EXPECT_STREQ(pDifficultyDef->name, c.difficultyName);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(BrazierThresholdsHuman[i], c.firstThresholds[i]);
    EXPECT_EQ(BrazierThresholdsComputer[i], c.firstThresholds[i]);
  }
  fDemo = 0;
}

// The campaign cases sit largely at chapter edges, such as 10 and 11, where the map changes from
// LEV01.DAT to LEV02.DAT. The demo cases carry difficulties 2, 0 and 1 yet all expect "Demo",
// which shows that the demo flag overrides the chosen difficulty.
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

// Every mission record, by the runs of the campaign's chapters.
TEST(MissionTables, EveryMissionRecord) {
  // Consecutive missions that share chapter, team mask and voice prefix. A chapter is split where
  // one of these changes: mission 42 stands alone because its mask is 0x10 while 37 to 41 have
  // 0x1b.
  struct Run {
    int32_t first, last;
    uint32_t chapter;
    std::vector<uint32_t> texts;  // mission text of each mission of the run
    uint32_t mask;
    const char* voice;  // voice prefix; the number counts on from voiceFirst
    int32_t voiceFirst;
  };
  // Both ends are included, so span(490, 495) yields six texts for the six missions 0 to 5.
  auto span = [](uint32_t a, uint32_t b) {
    std::vector<uint32_t> v;
    for (uint32_t i = a; i <= b; i++) v.push_back(i);
    return v;
  };
  // Bridges gaps in the text numbers: missions 6 and 7 use 496 and 498, so one span cannot
  // describe that run. The first list is taken by value, so appending changes only the copy.
  auto join = [](std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Run runs[] = {
      {0, 5, 0, span(490, 495), 0x0, "V_MT", 1},
      {6, 10, 0, join({496}, span(498, 501)), 0x8, "V_MT", 7},
      {11, 20, 1, span(504, 513), 0xc, "V_MC", 1},
      {21, 28, 2, join({517, 518}, span(520, 525)), 0x8, "V_MR", 1},
      {29, 36, 3, span(529, 536), 0x10, "V_MD", 1},
      {37, 41, 4, span(540, 544), 0x1b, "V_ME", 1},
      {42, 42, 4, {545}, 0x10, "V_ME", 6},
      {43, 48, 5, span(548, 553), 0xf, "V_MI", 1},
      {49, 53, 6, span(557, 561), 0x1f, "V_MP", 1},
  };
  // Counts the records visited, so that a run left out or cut short shows up in the comparison
  // with CampaignMissions.
  int32_t covered = 0;
  for (const Run& r : runs) {
    // Must stop the test on a mismatch, because the loop below indexes texts by the mission's
    // place in the run.
    ASSERT_EQ(r.texts.size(), size_t(r.last - r.first + 1));
    for (int32_t level = r.first; level <= r.last; level++) {
      const MissionDef& m = MissionDefs[level];
      int32_t n = r.voiceFirst + level - r.first;
      // Chapter 3's second and third missions play each other's voices.
      if (level == 30) n = 3;
      // Counting alone would give mission 30 voice 1 + 30 - 29 = 2 and mission 31 voice 3; the two
      // are swapped, so 30 expects V_MD03 and 31 expects V_MD02.
      if (level == 31) n = 2;
      char voice[16];
      std::snprintf(voice, sizeof voice, "%s%02d", r.voice, n);
      // Name texts run without a gap over the whole campaign, from 906 for mission 0 to 959 for
      // mission 53.
      EXPECT_EQ(m.NameText, uint32_t(906 + level)) << level;
      EXPECT_EQ(m.MissionText, r.texts[size_t(level - r.first)]) << level;
      EXPECT_EQ(m.TeamMask, r.mask) << level;
      EXPECT_STREQ(m.Voice, voice) << level;
      EXPECT_EQ(m.Chapter, r.chapter) << level;
      covered++;
    }
  }
  EXPECT_EQ(covered, CampaignMissions);
  // The demo repeats the first mission of chapters 0..4, with every rival.
  const int32_t demoOf[] = {0, 11, 21, 29, 37};
  // Demo records follow directly after the campaign records, so demo mission i is at
  // CampaignMissions + i. They share texts, voice and chapter with the campaign mission but not
  // its mask: mission 0 has 0x0, its demo twin 0x1e.
  for (int32_t i = 0; i < 5; i++) {
    const MissionDef& d = MissionDefs[CampaignMissions + i];
    const MissionDef& m = MissionDefs[demoOf[i]];
    EXPECT_EQ(d.NameText, m.NameText) << i;
    EXPECT_EQ(d.MissionText, m.MissionText) << i;
    EXPECT_STREQ(d.Voice, m.Voice) << i;
    EXPECT_EQ(d.Chapter, uint32_t(i)) << i;
    EXPECT_EQ(d.TeamMask, 0x1eu) << i;
  }
}

TEST(MissionTables, EveryChapterRecord) {
  // Expected chapter record in shortened form: anim is expected for both the intro and the end,
  // and stock for all three materials.
  struct Want {
    uint32_t texts[3];
    const char* anim;
    uint32_t number;
    const char* map;
    const char* speech[2];
    char letter;  // of the object sprite files
    int32_t offset;
    int32_t hq[5];
    int32_t stock;
  };
  const Want want[ChapterCount] = {
      {{960, 489, 502}, "MAPINT_1.", 26, "LEV01.DAT", {"V_MAPT", "V_MT99"}, 'A', 0, {-1, -1, -1, -1, -1}, 25},
      {{973, 503, 514}, "MAPINT_2.", 27, "LEV02.DAT", {"V_MAPC", "V_MC99"}, 'A', 32, {3, 9, 16, 1, -1}, 25},
      {{989, 516, 526}, "MAPINT_3.", 26, "LEV03.DAT", {"V_MAPR", "V_MR99"}, 'B', 16, {3, 5, -1, -1, 6}, 25},
      {{1002, 528, 537}, "MAPINT_4.", 28, "LEV04.DAT", {"V_MAPD", "V_MD99"}, 'B', 48, {11, 13, -1, -1, 12}, 20},
      {{1036, 539, 546}, "MAPINT_5.", 29, "LEV05.DAT", {"V_MAPE", "V_ME99"}, 'C', 64, {11, 12, 15, 4, 5}, 20},
      {{1052, 547, 554}, "MAPINT_6.", 29, "LEV06.DAT", {"V_MAPI", "V_MI99"}, 'C', 64, {11, 12, 5, 8, 10}, 20},
      {{1066, 556, 562}, "MAPINT_7.", 29, "LEV07.DAT", {"V_MAPP", "V_MP99"}, 'E', 64, {11, 12, 20, 5, 3}, 15},
  };
  for (int32_t ch = 0; ch < ChapterCount; ch++) {
    const LevelDef& l = LevelDefs[ch];
    const Want& w = want[ch];
    SCOPED_TRACE(testing::Message() << "chapter " << ch);
    EXPECT_EQ(l.FirstBlockText, w.texts[0]);
    EXPECT_EQ(l.IntroText, w.texts[1]);
    EXPECT_EQ(l.EndText, w.texts[2]);
    EXPECT_STREQ(l.IntroAnim, w.anim);
    EXPECT_STREQ(l.EndAnim, w.anim);
    EXPECT_EQ(l.Number, w.number);
    EXPECT_STREQ(l.MapFile, w.map);
    EXPECT_STREQ(l.IntroSpeech, w.speech[0]);
    EXPECT_STREQ(l.EndSpeech, w.speech[1]);
    const std::string a(1, w.letter);
    // The letter is the only part of the four names that varies: 'B' gives OBJ01B.SPR, OBJ01B.SHD,
    // OBJ03B.SPR and OBJ03B.SHD.
    EXPECT_EQ(std::string(l.ObjSprites[0]), "OBJ01" + a + ".SPR");
    EXPECT_EQ(std::string(l.ObjSprites[1]), "OBJ01" + a + ".SHD");
    EXPECT_EQ(std::string(l.ObjSprites[2]), "OBJ03" + a + ".SPR");
    EXPECT_EQ(std::string(l.ObjSprites[3]), "OBJ03" + a + ".SHD");
    EXPECT_EQ(l.SpriteOffset, w.offset);
    for (int i = 0; i < 5; i++) EXPECT_EQ(l.HQBlock[i], w.hq[i]) << "slot " << i;
    for (int i = 0; i < 3; i++) EXPECT_EQ(l.Stock[i], w.stock) << "material " << i;
  }
}

TEST(MissionTables, EveryDifficultyWord) {
  const char* names[DifficultyCount] = {"Easy", "Medium", "Difficult", "Demo"};
  // Rows: word 1..16; columns: Easy, Medium, Difficult, Demo.
  const int32_t words[16][DifficultyCount] = {
      {300000, 200000, 100000, 300000}, {150000, 100000, 50000, 150000}, {36000, 2160, 1080, 60},
      {360, 720, 360, 60},              {720, 180, 90, 120},             {360, 180, 90, 90},
      {90, 30, 15, 120},                {60, 30, 15, 60},                {80, 70, 60, 50},
      {120, 90, 30, 120},               {240, 120, 60, 30},              {150, 100, 50, 150},
      {50, 50, 50, 50},                 {10, 40, 80, 10},                {360, 210, 120, 15},
      {0, 0, 0, 0},
  };
  // The expected array is indexed by word first and the records by difficulty first, hence the
  // swapped indexes. Words are numbered from 1 in messages, so index 2 is reported as word 3.
  for (int32_t d = 0; d < DifficultyCount; d++) {
    EXPECT_STREQ(DifficultyDefs[d].name, names[d]);
    // Word 16 comes from the game constants; the program's own value is 0.
    for (int32_t w = 0; w < 15; w++) EXPECT_EQ(DifficultyDefs[d].words[w], words[w][d]) << names[d] << " word " << w + 1;
  }
}

TEST(MissionTables, CadetTypeRows) {
  const char* names[CadetTypeCount] = {"Tenant1", "Tenant2", "Tenant3", "Tenant4", "Tenant5",
                                       "Workers", "Fixers",  "Gangsters", "Rent",  "Invalid"};
  const int32_t texts[CadetTypeCount] = {867, 868, 869, 870, 871, 872, 873, 874, 0, 0};
  for (int32_t c = 0; c < CadetTypeCount; c++) {
    EXPECT_STREQ(CadetTypes[c].name, names[c]);
    EXPECT_EQ(CadetTypes[c].nameText, texts[c]) << names[c];
    // Only the first five rows, Tenant1 to Tenant5, carry the tenant flag.
    EXPECT_EQ(CadetTypes[c].tenantFlag, c < 5 ? 1 : 0) << names[c];
  }
}

TEST(MissionTables, OutOfRangeMissionOrDifficultyIsRefusedAndChangesNothing) {
  LevelNo = 21;
  Difficulty = 1;
  ASSERT_TRUE(SetMissionTables());
  // Mission 21 is selected first so that there is a known record which a refused call must leave
  // in place.
  const MissionDef* before = pMissionDef;
  // Each pair breaks one limit. Mission 59 is one past the last demo record, 58. Difficulty 3 is
  // the Demo row, which cannot be chosen through Difficulty while fDemo is 0.
  for (auto [level, difficulty] : {std::pair{-1, 1}, {59, 1}, {5, -1}, {5, 3}}) {
    LevelNo = level;
    Difficulty = difficulty;
    EXPECT_FALSE(SetMissionTables()) << level << " " << difficulty;
    EXPECT_EQ(pMissionDef, before);
  }
  // The last refused values would otherwise stay in the globals for later tests.
  LevelNo = 0;
  Difficulty = 0;
}

TEST(MissionTables, ChaptersStartAtTheirFirstMissions) {
  for (int32_t ch = 0; ch < ChapterCount; ch++) {
    int32_t first = ChapterFirstMission[ch];
    EXPECT_EQ(MissionDefs[first].Chapter, uint32_t(ch));
    // Chapter 0 starts at mission 0 and has no mission before it to compare. For chapter 2 the
    // pair is mission 21 in chapter 2 and mission 20 in chapter 1.
    if (first > 0) {
      EXPECT_EQ(MissionDefs[first - 1].Chapter, uint32_t(ch - 1));
    }
  }
  // Every chapter plays its intro animation again at its end.
  for (const LevelDef& l : LevelDefs) EXPECT_STREQ(l.IntroAnim, l.EndAnim);
}

TEST(MissionTables, DifficultyWordsOfTheRecordInUse) {
  // The word number counts from 1. With demo set, difficulty 1 must give the Demo value: word 15
  // is 15 there, not Medium's 210.
  struct {
    int32_t difficulty, demo, word, value;
  } cases[] = {{0, 0, 1, 300000}, {1, 0, 1, 200000}, {2, 0, 1, 100000}, {1, 1, 1, 300000},
               {0, 0, 3, 36000},  {1, 0, 3, 2160},   {2, 0, 15, 120},   {1, 1, 15, 15},
               {2, 0, 2, 50000},  {1, 0, 11, 120},   {0, 0, 14, 10},    {1, 1, 9, 50}};
  for (auto c : cases) {
    // Mission 54 is the first demo record, paired here with the demo flag.
    LevelNo = c.demo ? 54 : 0;
    Difficulty = c.difficulty;
    fDemo = c.demo;
    ASSERT_TRUE(SetMissionTables());
    EXPECT_EQ(DifficultyWord(c.word), c.value) << c.difficulty << " " << c.demo << " " << c.word;
  }
  fDemo = 0;
  LevelNo = 0;
}

// Mission 0 has six thresholds, so index 5 is the last real one and 6 onwards yields
// BrazierListEnd. A negative index gives the same value as index 0.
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
    // A section header takes two words, the marker and the mission number, so both must lie inside
    // the table before they are read.
    ASSERT_LT(i + 1, MissionTriggerWords);
    ASSERT_EQ(MissionTriggers[i], TriggerMarker) << "at word " << i;
    int32_t level = MissionTriggers[i + 1];
    if (level < 0) break;
    // insert reports false in second when the mission already had a section.
    EXPECT_TRUE(levels.insert(level).second) << "two sections for " << level;
    i += 2;
    // The lookup returns the index of the first word after the header, which is where the rows
    // begin.
    EXPECT_EQ(FindTriggerSection(level), i);
    while (i < MissionTriggerWords && MissionTriggers[i] != TriggerMarker) {
      const int32_t* row = TriggerRowAt(i);
      // Stops the test before the fields of a missing row are read.
      ASSERT_NE(row, nullptr);
      EXPECT_TRUE(row[TrgDay] == 1 || row[TrgDay] == 5 || row[TrgDay] == 10 || row[TrgDay] == 15);
      EXPECT_GE(row[TrgSlot], 1);
      EXPECT_LE(row[TrgSlot], 4);
      for (int m = 0; m < 4; m++) EXPECT_GE(row[TrgMen + m], 0);
      // Rows have a fixed length, so this step must land on another row or exactly on the next
      // marker.
      i += TriggerRowWords;
    }
  }
  // The walk stops on the closing header, whose two words must be the last in the table.
  EXPECT_EQ(i + 2, MissionTriggerWords);
  // Missions 0 to 3, 8 and 10 have no section; the demo missions 54 to 58 do.
  std::set<int32_t> want = {4, 5, 6, 7, 9};
  for (int32_t l = 11; l <= 58; l++) want.insert(l);
  EXPECT_EQ(levels, want);
}

TEST(MissionTriggersTable, MissionWithoutSectionFindsTheEndMarker) {
  // The closing header's marker is the second to last word. A mission without a section gets this
  // index, and TriggerRowAt answers it with null, so a caller sees an empty section. The last
  // index tried below would need a row reaching one word past the table.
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
