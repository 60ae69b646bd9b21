// Carried items, gadgets and deliveries.
#pragma once

#include <cstdint>

struct OPPN;

// Drops every object the character carries.
void DropAllCarried(OPPN* p);
// Hands what the character carries to a team.
void DeliverCarried(OPPN* p, int32_t team);
// The nearest active travel point usable by the team (0: any) from a cell,
// with its city-block distance in cells; -1 when there is none.
int32_t NearestTravelPoint(int32_t team, int32_t cellx, int32_t celly, int32_t* distance);
struct HOUSE;
// The product's charge in the house falls by the amount; a used-up gadget goes.
void WearGadget(HOUSE* house, int32_t product, int32_t amount);
// 1 when the map point is near the middle of the map view (on screen).
int32_t IsNearView(int32_t x, int32_t y);
