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
// The product's charge in the house falls by the amount; a used-up gadget goes.
void WearGadget(HOUSE* house, int32_t product, int32_t amount);
// 1 when the map point is near the middle of the map view (on screen).
int32_t IsNearView(int32_t x, int32_t y);
// Takes a gadget item at cell (x, y) off the map and out of the house's counts.
void RemoveGadget(int32_t product, HOUSE* house, int32_t x, int32_t y);
// A character that is lifted and carried as a whole: an undesirable.
bool IsCarriedPerson(const OPPN* object);
// Keeps a carried object with its carrier, or drops it when the carrier is gone.
void CheckCarried(OPPN* object);
// Drops one carried object where it is.
void DropItem(OPPN* object);
// Makes the carrier carry the object.
void PickUpItem(OPPN* carrier, OPPN* object);
