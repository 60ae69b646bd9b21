// Houses: creation on a plot, their block ring, completion, upgrade, prices.
#pragma once
#include <cstdint>

#include "world/house.h"
#include "world/house_plot.h"

// HOUSE FLAGS and FLAGS2 bits this code sets or tests.
constexpr uint32_t HF_BUILD = 0x01;       // kind flag: may be built
constexpr uint32_t HF_LET = 0x02;         // may be let
constexpr uint32_t HF_PRODUCES = 0x10;
constexpr uint32_t HF_EMPTY = 0x100;
constexpr uint32_t HF_COMPLETE = 0x4000;
constexpr uint32_t HF_HQ = 0x20000;
constexpr uint32_t HF_SPOUT = 0x40000;
constexpr uint32_t HF_FLOODED = 0x80000;
constexpr uint32_t HF_HAUNTED = 0x400000;
constexpr uint32_t HF_FACTORY = 0x4000000;  // kind with production fields
constexpr uint32_t HF2_COMPLETE = 0x02;
constexpr uint32_t HF2_UPGRADED = 0x400;
constexpr uint32_t HF2_COUNCIL = 0x100000;
constexpr uint32_t HF2_LEVEL2 = 0x1000;
constexpr uint32_t HF2_LEVEL3 = 0x2000;

constexpr int32_t KindBuilding = 48;
constexpr int32_t FenceSite = 11;
constexpr int32_t FenceConstruct = 12;

// The house list: head and tail sentinels; houses go right behind the head.
extern HOUSE* pHouseList;
// Frees every house slot and makes the two sentinels.
void ResetHouseList();

HOUSE* CreateHouse(const HousePlot* plot, int32_t fence, int32_t team);
void AddHouseToHBlk(HOUSE* house);
void CompleteHouse(HOUSE* house);
// step 0 starts an upgrade, step 1 finishes it; 1 done, 0 refused.
int32_t UpgradeHouse(HOUSE* house, int32_t step);
// 1 when the house's kind has a next kind it may be upgraded to.
int32_t CanUpgradeKind(int32_t kind);

int32_t StandardPlotArea(int32_t kind);
int32_t HousePrice(const HousePlot* plot, int32_t team);
int32_t UpgradeCost(const HOUSE* house, int32_t step);
// 1 allowed, 0 not offered, -1 a limit reached.
int32_t CanBuyHouseType(int32_t kind, int32_t mask, int32_t force);

void HouseDoorPosn(const HOUSE* house, int32_t* x, int32_t* y, int32_t second);
void HouseDoorCell(const HOUSE* house, int32_t* x, int32_t* y);
void SetHouseCoords(const HOUSE* house, int32_t* x, int32_t* y);
int32_t HouseGroundBrush(const HOUSE* house);
void PaintHouseGround(HOUSE* house);
