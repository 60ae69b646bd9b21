// Houses: creation on a plot, their block ring, completion, upgrade, prices.
#pragma once
#include <cstdint>

#include "world/fence_type_ids.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_plot.h"

// HOUSE FLAGS bits (the kind's flags to start with).
constexpr uint32_t HF_BUILD = 0x01;         // kind flag: may be built
constexpr uint32_t HF_LET = 0x02;           // may be let
constexpr uint32_t HF_PRODUCES = 0x10;       // an undesirables abode
constexpr uint32_t HF_INFESTED = 0x20;      // cockroaches
constexpr uint32_t HF_LOWCLASS = 0x80;      // let to a tenant class below 14
constexpr uint32_t HF_EMPTY = 0x100;
constexpr uint32_t HF_WORKING = 0x800;       // a yard or factory worked on this day
constexpr uint32_t HF_REPAIRING = 0x1000;
constexpr uint32_t HF_CONDEMNED = 0x2000;
constexpr uint32_t HF_COMPLETE = 0x4000;
constexpr uint32_t HF_MARAUDED = 0x8000;
constexpr uint32_t HF_HQ = 0x20000;
constexpr uint32_t HF_SPOUT = 0x40000;      // water spout: plumbing bodged
constexpr uint32_t HF_FLOODED = 0x80000;
constexpr uint32_t HF_HAUNTED = 0x400000;
constexpr uint32_t HF_TAKEOVER = 0x2000000;  // kind flag: men may take it over (the let kinds)
constexpr uint32_t HF_FACTORY = 0x4000000;  // kind with production fields
constexpr uint32_t HF_EXTORTED = 0x8000000;
constexpr uint32_t HF_NEEDSREPAIR = 0x10000000;
constexpr uint32_t HF_KIDNAPPED = 0x40000000;  // tenant kidnapped
// HOUSE FLAGS2 bits (the kind's second flags to start with).
constexpr uint32_t HF2_COMPLETE = 0x02;
constexpr uint32_t HF2_DOGOUT = 0x10;
constexpr uint32_t HF2_FENCEDAMAGED = 0x40;
constexpr uint32_t HF2_TAKENOVER = 0x100;
constexpr uint32_t HF2_GATESHUT = 0x200;
constexpr uint32_t HF2_UPGRADED = 0x400;
constexpr uint32_t HF2_LEVEL2 = 0x1000;     // kind flag: a level-2 kind
constexpr uint32_t HF2_LEVEL3 = 0x2000;     // kind flag: a level-3 kind
constexpr uint32_t HF2_PHONEWARNING = 0x8000;
constexpr uint32_t HF2_COUNCIL = 0x100000;  // owned by the council
constexpr uint32_t HF2_RAIDING = 0x200000;  // a police raid under way
constexpr uint32_t HF2_RAIDED = 0x400000;
constexpr uint32_t HF2_PROTECTED = 0x800000;  // on the team's protected list
constexpr uint32_t HF2_TENANTHOME = 0x4000000;  // the tenant lives in the house
constexpr uint32_t HF2_STOREFULL = 0x40000000;  // a yard whose material store is full

// HOUSE STATE values.
constexpr int32_t HS_PLOT = 0, HS_BUILDING = 1, HS_JUSTBUILT = 2, HS_COMPLETE = 3, HS_FENCING = 4,
                  HS_UPGRADING = 5, HS_DESTROYED = 6;

// The house list: head and tail sentinels; houses go right behind the head.
extern HOUSE* pHouseList;
// Frees every house slot and makes the two sentinels.
void ResetHouseList();

// Makes a house on the plot for a team, with its fence (-1: the kind's).
HOUSE* CreateHouse(const HousePlot* plot, int32_t fence, int32_t team);
// The next complete house of the team and kind after `after` (from the list's head when null), or null.
HOUSE* FindTeamHouse(int32_t team, int32_t kind, HOUSE* after);
// The first house of the list whose plot holds the cell of the map position
// (x, y); none when that house is destroyed.
HOUSE* HouseAtMapPos(int32_t x, int32_t y);
// Counts the new house and puts it into its block's ring.
void AddHouseToHBlk(HOUSE* house);
// The house is finished: its strength, counts, ground and fence.
void CompleteHouse(HOUSE* house);
// step 0 starts an upgrade, step 1 finishes it; 1 done, 0 refused.
// shortOfMoney, when given, is set when step 0 is refused for the money.
int32_t UpgradeHouse(HOUSE* house, int32_t step, bool* shortOfMoney = nullptr);
// 1 when the house's kind has a next kind it may be upgraded to.
int32_t CanUpgradeKind(int32_t kind);

// The plot area the kind's base price pays for.
int32_t StandardPlotArea(int32_t kind);
// The price of a house on the plot for a team.
int32_t HousePrice(const HousePlot* plot, int32_t team);
// The cost of the house's next upgrade step.
int32_t UpgradeCost(const HOUSE* house, int32_t step);
// 1 allowed, 0 not offered, -1 a limit reached.
int32_t CanBuyHouseType(int32_t kind, int32_t mask, int32_t force);

// A point at the house's door, drawn with Random (Random2 when second).
void HouseDoorPosn(const HOUSE* house, int32_t* x, int32_t* y, int32_t second);
// The door's point, without the draw.
void HouseDoorCell(const HOUSE* house, int32_t* x, int32_t* y);
// The cell in the middle of the house's building.
void SetHouseCoords(const HOUSE* house, int32_t* x, int32_t* y);
// The brush the house's ground is painted with.
int32_t HouseGroundBrush(const HOUSE* house);
// Paints the house's plot with that brush.
void PaintHouseGround(HOUSE* house);
// Destroys the house (way 0 by force, 1 demolished, 2 from the air).
void DestroyHouse(HOUSE* house, int32_t way);
// What DestroyHouse does when a gang's headquarters falls: the server ends the
// team's game and the team's people and houses go. Set by the start-up.
extern void (*HeadquartersLost)(int32_t team);
