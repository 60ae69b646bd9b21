// Combat: blows, knock-out, revival, death, and the fighting subactions.
#pragma once
#include <cstdint>

struct OPPN;

// Starts the character's death: dying list and animation, strength 0,
// carried things dropped, destructor parts 1 and 2 not yet run.
void KillCharacter(OPPN* p);
// Knocks the character out, or kills it when a blow finds no life left.
void KnockOut(OPPN* p, int32_t blow);
// Brings a knocked-out character back at half strength (a Waster at full).
void ReviveOppn(OPPN* p);
// Aborts the undesirable act of the character's group.
void RestartGroupAction(OPPN* p);

struct HOUSE;
// Holds the house an earthquake starts from by index and id, with the centre
// and strength its destructor needs, so a house freed meanwhile is never read.
void SetEarthquakeSite(OPPN* quake, HOUSE* site);

// Least strength an attack on a house leaves it.
constexpr int32_t HouseAttackFloor = 3000;
// Strength at or below which satRepHouseDestroy counts a house as beaten.
constexpr int32_t HouseBeatenStrength = 5000;
