// The house blocks found on the map, the police list and the tube sites.
#pragma once
#include <cstdint>

#include "world/house_blocks.h"

constexpr int32_t MaxHBlks = 64;
constexpr int32_t PoliceListSize = 32;
constexpr int32_t MaxTubeSites = 128;

extern HBlk* HBlkList;  // MaxHBlks records in the arena while a map is loaded
extern int32_t HBlkCount;
extern PoliceRecord* PoliceList;  // PoliceListSize records in the arena
extern TubeSite TubeList[MaxTubeSites];
extern int32_t NumTubeSites;

// Finds the blocks on the raw EORD codes, their neighbours, then recodes Cold.
void FindHouseBlocks();
void FreeHouseBlocks();

// First block whose frame rectangle (frame included) holds the cell, or -1.
int32_t FindHBlk(int32_t x, int32_t y);
// Direction 0..3 from the first point to the second; |dx| + |dy| into distance.
int32_t Direction4(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* distance = nullptr);

void BuyHBlk(int32_t team, int32_t block);
void ClaimHBlk(int32_t block, int32_t team, int32_t animate);
void DisableHBlk(int32_t block);
void SetHBlkOwner(int32_t block, int32_t team);
void DrawHBlkBorder(int32_t block);
void SetBorderTile(int32_t x, int32_t y, uint16_t tile);
void EvictFromRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void PushOutOfRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* x, int32_t* y);
void TransferHouseGadgets(HOUSE* house, int32_t team);

// Appends a tube site; refused (0) when the list is full.
int32_t AddTubeSite(int32_t x, int32_t y, int32_t state, int32_t team);
