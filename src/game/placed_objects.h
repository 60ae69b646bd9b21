// Placed objects (products ordered onto cells and into houses), the teams'
// delivery rings, a team's removal and the teams' protected-house lists.
#pragma once
#include <cstdint>

struct HOUSE;
struct OPPN;

constexpr int32_t DeliveryRingEntries = 64;  // orders a team's delivery ring holds
// One order of a team's delivery ring: the product (negative once done) and its cell.
struct DeliveryEntry {
  int32_t product, x, y;
};
// Entry i (0..63) of the team's delivery ring.
DeliveryEntry* DeliveryAt(int32_t team, int32_t i);

// The placed-object type of a product: 1 the pine trees, 3 the apple trees,
// the product itself for the rest below 30, 0 for the empty rows.
int32_t PlacedObjectType(int32_t product);

// The object standing in the product's clear area ending at the cell
// (x - clear width < column <= x, y - clear height < row <= y), or null;
// with characters only, the first character there. Objects this computer
// keeps for itself (the Local pool: markers, the cursor, sounds) stand in
// nobody's way, so every computer finds the same.
OPPN* ObjectInTheWay(int32_t product, int32_t x, int32_t y, bool characters = false);

// Orders a product onto a cell for the team: 1 placed, 0 refused (ring full,
// or the tube-site list full).
int32_t AddPlacedObject(int32_t product, int32_t x, int32_t y, int32_t team);
// The item of an order has arrived at its cell.
void InstallPlacedObject(int32_t product, int32_t x, int32_t y, int32_t team);
// Sends the character to the n-th puddle cell (from 0) of the house's plot.
void FindPlacePosition(OPPN* character, HOUSE* house, int32_t n);

// Adds a house to its team's protected list (a member stays once).
void ProtectAdd(HOUSE* house);
// Takes a house off its team's list: 1 removed, 0 not a member.
int32_t ProtectRemove(HOUSE* house);
// The first house of the team's protected list, or null.
HOUSE* GetProtectList(int32_t team);
// The protected list as a house changing hands leaves and joins it.
void TakeOffProtectedList(HOUSE* house, int32_t team);
void PutOnProtectedList(HOUSE* house, int32_t team);

// A computer team's abode targets for a mission (row: a MissionTriggers row index).
void RequireHoodsAbode(int32_t row);
void RequirePriestGhostAbodes(int32_t row);
void RequireHookerAbode(int32_t row);
