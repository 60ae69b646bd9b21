// The new-game world set-up: houses the map places, every team's
// headquarters, the police headquarters and the starting characters.
#pragma once
#include <cstdint>

#include "world/house_plot.h"

struct HOUSE;

// Set while the world is being set up: new houses are made without build
// animations. The in-game view and the map load's reset clear it.
extern int32_t fSettingUp;
// The police headquarters (kind 36), null until the set-up makes it.
extern HOUSE* PoliceHQ;
// The plot of the headquarters placement and of the player's building.
extern HousePlot BuildPlot;
// The plot of the houses the game logic builds by itself (FindBuildSite fills it).
extern HousePlot GamePlot;

// The new-game branch of the map load: object list, houses, view, empty
// blocks disabled, starting characters.
void SetUpNewWorld();
// Houses of the map, headquarters, police headquarters and mission houses.
void CreateHouseList();
// The team's headquarters in the block at cell (x, y), or in a random empty
// block for (0, 0); fatal naming the map when no block can take one.
void PlaceTeamHQ(int32_t team, int32_t x, int32_t y);
// A headquarters' plot of the kind: its footprint and six cells more each
// way, the house three cells in from the plot's far corner.
HousePlot HQPlot(int32_t kind);
// A complete house of the kind for the team in its territory, or null.
HOUSE* CreateTeamHouse(int32_t kind, int32_t team);
// Every active team's starting characters at its headquarters.
void CreateTeamOPPNs();
// StartChar's tool for characters that keep their type's own.
constexpr int32_t TypesOwnTool = -1;
// Makes count characters of the type at or near the house (the team's
// headquarters for null), walking to dest when given, holding tool (or the
// type's own for TypesOwnTool).
void StartChar(int32_t count, int32_t team, int32_t type, HOUSE* house, HOUSE* dest, int32_t tool);
