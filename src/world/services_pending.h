// What the world code calls of other subsystems whose own headers have not
// landed yet. Each line moves to its owner's header when that lands; the
// placeholder bodies are in the owners' pending.cpp.
#pragma once
#include <cstdint>

struct TeamData;
struct HOUSE;
struct OPPN;

// game
#include "game/game_reset.h"
#include "game/game_state.h"
#include "game/level_defs.h"
#include "game/team_money.h"
void CreditMaterial(int32_t team, int32_t resource);  // a material works' output
void ApplyRentSetting(HOUSE* house);
void TakeOffProtectedList(HOUSE* house, int32_t team);
void PutOnProtectedList(HOUSE* house, int32_t team);
// A block with a free plot for HousePlotAI's kind (its far corner filled in), or -1.
int32_t FindBuildSite(int32_t team, int32_t block);
// A further block claimed for the team, or -1.
int32_t AIClaimHBlk(int32_t team);
// A complete house of the kind for the team in the block, or null.
HOUSE* CreateMissionHouse(int32_t kind, int32_t team, int32_t block, int32_t mx, int32_t my, int32_t tenant);
// Switch that keeps the computer teams from acting.
extern int32_t fAIOff;
// Mission 12: the target team, its houses destroyed, and the day it was done.
extern int32_t MissionTargetTeam, TargetHousesDestroyed, TimeOfCompletion;
// The first house of the team's protected-house list, or null.
HOUSE* GetProtectList(int32_t team);

// media: the chapter object sprites (LoadLevelSprites once the data set holds them), sounds
void LoadChapterSprites();
void FreeChapterSprites();
void PlaySound(int32_t index, int32_t volume);

// ui: status line, pop-ups and redraw requests
void PopUpTextAtPointer(int32_t text);
void ResetMapUi();
void MapAnimation(int32_t x, int32_t y, int32_t team);
void MarkFirstHouse();
void RefreshResearchMenus();
// The name-list index of a name text, for fixed names.
int32_t FindNameIndex(const char* name);
// New tenants the player has not looked at yet.
extern int32_t NewTenantMarks;

// world (saved slots, new-game set-up)
#include "world/saved_slots.h"
#include "world/fences_tenants.h"
#include "world/world_setup.h"
int32_t ReadSlot(int32_t slot, uint32_t sections);

// sim: the brazier map
void UpdateBrazierMap();
