// Places round a house, tools and strength, follow groups and the null
// check that character code stops on.
#pragma once
#include <cstdint>

struct OPPN;
struct HOUSE;

// Draws that look for a fitting cell give up after this many tries, the same
// on every computer, and fall back to a fixed place.
constexpr int32_t PlaceAttempts = 1000;

// A random point of the house's front garden (map units). A dying house stops
// the program; a garden without a fitting cell gives the door position.
void FindFrontGarden(const HOUSE* house, int32_t* x, int32_t* y, const char* caller, const OPPN* p);
// The kerb cell two cells out from the door, as its centre in map units; fatal without one.
void FindKerbside(const HOUSE* house, int32_t* x, int32_t* y);
// A random free point in a square ring min..max round (x, y); the house there
// (on claimed ground) or null. Without a fitting cell: (x, y) itself.
HOUSE* RandomPosnNear(int32_t x, int32_t y, int32_t min, int32_t max, int32_t* ox, int32_t* oy);
// Gives the character a tool (negative: the type's choice) and its force.
void SetOppnTool(OPPN* p, int32_t tool);
// Takes the character out of its follow group.
void LeaveFollowGroup(OPPN* p);
// Stops the program with "NULL <what> of <team> <type>" when ptr is null.
void CheckPtr(const OPPN* p, const void* ptr, const char* what);
// The name of a team for fatal texts.
const char* TeamNameText(int32_t team);
