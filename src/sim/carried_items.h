// Carried items, gadgets and deliveries.
#pragma once

#include <cstdint>

struct OPPN;

// Drops every object the character carries.
void DropAllCarried(OPPN* p);
// Hands what the character carries to a team.
void DeliverCarried(OPPN* p, int32_t team);
// The nearest active travel point of the team or of no team to the cell
// (its TubeList index, -1 for none) and its city-block distance in cells.
int32_t NearestTravelPoint(int32_t team, int32_t cx, int32_t cy, int32_t* distance);
// One tick of a whirl; true when the next subaction runs in the same tick.
bool SatWhirl(OPPN* p);

struct HOUSE;
// Wears an installed gadget of the house by the amount; worn out, it goes.
void WearGadget(HOUSE* house, int32_t product, int32_t amount);
