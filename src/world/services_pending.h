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

// world (saved slots, new-game set-up)
#include "world/saved_slots.h"
#include "world/world_setup.h"
int32_t ReadSlot(int32_t slot, uint32_t sections);
void SetUpNewWorld();
void SetHouseSign(HOUSE* house, int32_t fence);
void StartChar(int32_t count, int32_t team, int32_t type, HOUSE* house, HOUSE* dest, int32_t tool);

// sim: the brazier map
void UpdateBrazierMap();
