// What the world code calls of other subsystems whose own headers have not
// landed yet. Each line moves to its owner's header when that lands; the
// placeholder bodies are in the owners' pending.cpp.
#pragma once
#include <cstdint>

struct TeamData;

// platform: whole-file loading and the data folder
uint8_t* LoadFile(const char* directory, const char* name, void* buffer, int32_t maxLength,
                  int32_t capacity);
void FreeFile(void* data);
extern char DataDir[200];

// game: globals, constants, team records, chapter record, money
extern int32_t LevelNo;
extern int32_t Difficulty;
extern int32_t GameTime;
extern int32_t MyTeam;
extern int32_t LoadFromSlot;
extern int32_t EstateCostPerTile;
extern int32_t GardenStressRelief;
TeamData* TeamRecord(int32_t team);
int32_t TeamActive(int32_t team);
const char* ChapterMapName();      // the current chapter's map file name
int32_t ChapterFirstBlockText();   // text id of the chapter's first block name
void ResetGameVariables(int32_t newgame);
void ChargeMoney(int32_t amount, int32_t team, int32_t category);

// media: chapter object sprites, sounds
void LoadLevelSprites();
void FreeLevelSprites();
void PlaySound(int32_t index, int32_t volume);

// ui: status line and redraw requests
void ShowStatusText(int32_t text);
void RedrawMapArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// world (other Parts): the object pools and lists freed with the map
void FreeWorldPools();
// world (saved slots, new-game set-up)
int32_t ReadSlot(int32_t slot, uint32_t sections);
void SetUpNewWorld();
// ui: the reset after a map load and the scroll limits of the map view
void ResetMapUi();
void SetScrollLimits();
// sim: the brazier map
void UpdateBrazierMap();
// sim: the build animation of an overlay item at a cell
void StartItemBuild(int32_t x, int32_t y);
