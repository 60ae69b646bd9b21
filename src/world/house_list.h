// The live houses and the house blocks of the loaded map.
#pragma once
#include <cstdint>

struct HOUSE;
struct HBlk;

extern HOUSE* pHouseList;  // head sentinel of every live house; null while no map is loaded
extern HBlk* HBlkList;     // the map's house blocks
extern int32_t HBlkCount;

// The map position just outside the house's door (0, 0 for no house).
void HouseDoorCell(const HOUSE* house, int32_t* x, int32_t* y);
// A map position in front of the door.
void HouseDoorPosn(const HOUSE* house, int32_t* x, int32_t* y, int32_t spread);
// Restamps the house's sign with a fence type or sign state.
void SetHouseSign(HOUSE* house, int32_t fenceOrState);
// 1 the kind may be built now, 0 not, -1 a limit is reached.
int32_t CanBuyHouseType(int32_t kind, int32_t categoryMask, int32_t mode);
