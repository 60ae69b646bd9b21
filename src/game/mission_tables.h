// The campaign's tables: missions, chapters, difficulty records in use, the
// brazier thresholds and the timed arrivals.
#pragma once
#include <cstdint>

#include "game/game_tables.h"

// A mission: its name and text, the team slots that play, its voice and chapter.
struct MissionDef {
  uint32_t NameText;
  uint32_t MissionText;
  uint32_t TeamMask;  // bit s: team slot s (2..4) takes part
  const char* Voice;
  uint32_t Chapter;   // 0..6
};

// A chapter: its texts, films, map, speech, object sprites, headquarters blocks and stocks.
struct LevelDef {
  uint32_t FirstBlockText;  // the map's n-th house block is named by this + n - 1
  uint32_t IntroText;
  uint32_t EndText;
  const char* IntroAnim;
  uint32_t Number;  // not read
  const char* EndAnim;
  const char* MapFile;
  const char* IntroSpeech;
  const char* EndSpeech;
  const char* ObjSprites[4];  // first object sprites, shadows, second sprites, shadows
  int32_t SpriteOffset;
  int32_t HQBlock[5];  // per team slot, -1 none
  int32_t Stock[3];    // starting cement, brick, steel
};

constexpr int32_t MissionCount = 59;  // 0..53 the campaign, 54..58 the demo
// Missions of the campaign, and chapters.
constexpr int32_t CampaignMissions = 54;
constexpr int32_t ChapterCount = 7;
// Every mission, and every chapter.
extern const MissionDef MissionDefs[MissionCount];
extern const LevelDef LevelDefs[ChapterCount];
// The first mission of each chapter.
extern const int32_t ChapterFirstMission[ChapterCount];

// The mission, chapter and difficulty records in use.
extern const MissionDef* pMissionDef;
extern const LevelDef* pLevelDef;
extern const DifficultyDef* pDifficultyDef;
// Word 1..16 of the difficulty record in use.
inline int32_t DifficultyWord(int32_t word) { return pDifficultyDef->words[word - 1]; }

// A team earns its next brazier when HouseCount reaches the entry indexed by
// its number of braziers; 999 ends a list.
constexpr int32_t BrazierListEnd = 999;
extern const int32_t* BrazierThresholdsHuman;
extern const int32_t* BrazierThresholdsComputer;
// The threshold for a team holding `braziers` braziers: 999 past a list's end.
int32_t BrazierThreshold(const int32_t* list, int32_t braziers);

// Timed arrivals: sections of a marker word, the section's LevelNo and rows of
// 23 words; a section with a negative LevelNo ends the table.
constexpr int32_t TriggerMarker = 0x12345;
constexpr int32_t TriggerRowWords = 23;
// Row words: 0 the day from MissionStartTime, 1 the team slot, 3..6 Workers,
// Fixers, Gangsters and Wasters, 7 the computer team's value, 8 a mission
// function number (0 none), 9..22 seven byte pairs for the team's figures.
enum TriggerWord : int32_t { TrgDay = 0, TrgSlot = 1, TrgMen = 3, TrgValue = 7, TrgFunction = 8, TrgPairs = 9 };
extern const int32_t* const MissionTriggers;
extern const int32_t MissionTriggerWords;
// Index of the first row of LevelNo's section, or of the end marker when the
// mission has no section.
int32_t FindTriggerSection(int32_t levelNo);
// The row at a word index, null unless it is a whole row inside the table.
const int32_t* TriggerRowAt(int32_t index);

// Picks the mission, chapter and difficulty records and the threshold lists
// from LevelNo, Difficulty and fDemo. Refused (false, nothing changed) when
// LevelNo or Difficulty is out of range, as a damaged saved game may have them.
bool SetMissionTables();
