// What the world code calls of other subsystems whose own headers have not
// landed yet. Each line moves to its owner's header when that lands; the
// placeholder bodies are in the owners' pending.cpp.
#pragma once
#include <cstdint>

struct TeamData;
struct HOUSE;
struct OPPN;

// game: globals, team records, the chapter record, money, per-kind counts
extern int32_t LevelNo;
extern int32_t Difficulty;
extern int32_t GameTime;
const char* ChapterMapName(int32_t mission);  // the map file of the mission's chapter
int32_t ChapterFirstBlockText();  // text id of the chapter's first block name
void ResetGameVariables(int32_t newgame);
void ChargeMoney(int32_t amount, int32_t team, int32_t category);
int32_t SpendMoney(int32_t amount, int32_t team, int32_t category);
extern int8_t KindCountOnMap[49];  // houses of each kind on the map
extern int8_t KindLimitOnMap[49];  // above it a kind is held back for teams without one
extern int32_t Flags[150];
void AddHouseToTeam(HOUSE* house);                 // the team counters of a completed house
void CreditMaterial(int32_t team, int32_t resource);  // a material works' output
void ApplyRentSetting(HOUSE* house);
void TakeOffProtectedList(HOUSE* house, int32_t team);
void PutOnProtectedList(HOUSE* house, int32_t team);
void UpdateKindCounters(HOUSE* house);
// The team's counts of completed or unfinished, production and letting houses:
// the house leaves team `from` (when >= 0) and joins team `to` (when >= 0).
void MoveHouseCounts(HOUSE* house, int32_t from, int32_t to);

// media: the chapter object sprites (LoadLevelSprites once the data set holds them), sounds
void LoadChapterSprites();
void FreeChapterSprites();
void PlaySound(int32_t index, int32_t volume);

// ui: status line, pop-ups and redraw requests
void ShowStatusText(int32_t text);
void PopUpTextAtPointer(int32_t text);
void ResetMapUi();
void MapAnimation(int32_t x, int32_t y, int32_t team);
void MarkFirstHouse();
void RefreshResearchMenus();
void PickRandomName(int32_t tenantclass, int32_t* forename, int32_t* surname);

// world (saved slots, new-game set-up)
extern int32_t LoadFromSlot;
extern int32_t fSettingUp;
int32_t ReadSlot(int32_t slot, uint32_t sections);
void SetUpNewWorld();
void SetHouseSign(HOUSE* house, int32_t fence);
void StartChar(int32_t count, int32_t team, int32_t type, HOUSE* house, HOUSE* dest, int32_t tool);

// sim: the brazier map
void UpdateBrazierMap();
