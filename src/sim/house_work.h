// House work and house surroundings: places around a house, the repairer's
// next house, and the null checks of character code.
#pragma once
#include <cstdint>

struct OPPN;
struct HOUSE;

// A random point of the house's front garden, in map units.
void FindFrontGarden(HOUSE* house, int32_t* x, int32_t* y, const char* caller, OPPN* character);
// A random walkable point in a square ring (minimum .. maximum) around (x, y);
// the house there, or null.
HOUSE* RandomPosnNear(int32_t x, int32_t y, int32_t minimum, int32_t maximum, int32_t* outX, int32_t* outY);
// Sends the Fixer to the next house of the block that needs repair.
void PickHouseToRepair(OPPN* fixer, HOUSE* house);
// Stops the program with "NULL " + what + " of " + team + " " + type when ptr is null.
void CheckPtr(OPPN* character, const void* ptr, const char* what);

// Draws that look for a fitting cell give up after this many tries, the same
// on every computer, and fall back to a fixed place (FindFrontGarden: the
// door cell; RandomPosnNear: the point itself).
constexpr int32_t PlaceAttempts = 1000;
// The kerb cell two cells out from the door, as its centre in map units; fatal without one.
void FindKerbside(const HOUSE* house, int32_t* x, int32_t* y);
// Gives the character a tool (negative: the type's choice) and its force.
void SetOppnTool(OPPN* p, int32_t tool);
// Takes the character out of its follow group.
void LeaveFollowGroup(OPPN* p);
// The name of a team for fatal texts.
const char* TeamNameForText(int32_t team);
// A wandering resident's destination round its house.
void WhereToWander(HOUSE* house, OPPN* character);
// Bit 1: a Worker of the owner team is on the plot outside; bit 2: one is inside.
int32_t HouseOccupancy(const HOUSE* house);
// The name of the film the house's panel shows.
const char* HouseFlicName(const HOUSE* house);
