// House fences and the tenants who move in and out.
#pragma once
#include <cstdint>

struct HOUSE;
struct OPPN;

extern int32_t NewTenantMarks;  // new tenants the player has not looked at yet

// Lays the fence of the house's plot in its team's colour, with the door gap,
// gates and, on a building site, the team's sign.
void SetHouseSign(HOUSE* house, int32_t fence);
// Lets the house to a tenant class; setup 1 for tenants the map or the game
// places, 0 for a bought one (whose person walks in from the headquarters).
void AddTenant(HOUSE* house, int32_t tenantclass, int32_t setup);
// Empties a letting house: the person or effect that leaves, or null; 0 for a
// house that may not be let.
OPPN* RemoveTenant(HOUSE* house, const uint16_t* script, int32_t evict);
