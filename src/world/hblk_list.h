// The house blocks found on the map, the police list and the tube sites.
#pragma once
#include <cstdint>

#include "world/house_blocks.h"

// Blocks a map may have, police-list entries, tube sites.
constexpr int32_t MaxHBlks = 64;
constexpr int32_t PoliceListSize = 32;
constexpr int32_t MaxTubeSites = 128;

extern HBlk* HBlkList;  // MaxHBlks records in the arena while a map is loaded
extern int32_t HBlkCount;  // blocks of the loaded map
extern PoliceRecord* PoliceList;  // PoliceListSize records in the arena
// The tube sites, and how many there are.
extern TubeSite TubeList[MaxTubeSites];
extern int32_t NumTubeSites;

// A block's frame rectangle, in cells.
struct HBlkFrame {
  int32_t x0, y0, x1, y1;
};
// The block frames the raw EORD codes of a w x h map hold, in the order the
// blocks are numbered; -1 when there are more than MaxHBlks (the first
// MaxHBlks are written).
int32_t FindBlockFrames(const uint8_t* raw, int32_t w, int32_t h, HBlkFrame* out);
// Finds the blocks on the raw EORD codes, their neighbours, then recodes Cold.
void FindHouseBlocks();
// Forgets the blocks, the police list and the tube sites.
void FreeHouseBlocks();

// First block whose frame rectangle (frame included) holds the cell, or -1.
int32_t FindHBlk(int32_t x, int32_t y);
// Direction 0..3 from the first point to the second; |dx| + |dy| into distance.
int32_t Direction4(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* distance = nullptr);

// A team buys an unowned block: it pays the price and claims it.
void BuyHBlk(int32_t team, int32_t block);
// The block becomes the team's: claimed ground, its items cleared, the team's fence round it.
void ClaimHBlk(int32_t block, int32_t team, int32_t animate);
// Clears the Cold cells inside the block's frame.
void DisableHBlk(int32_t block);
// The block's owner, with both teams' estate area and count.
void SetHBlkOwner(int32_t block, int32_t team);
// Lays the block's border tiles and the verge round it; its tube site opens.
void DrawHBlkBorder(int32_t block);
// Lays a border tile on a cell, unless a picture lies there; an open tube site there is finished.
void SetBorderTile(int32_t x, int32_t y, uint16_t tile);
// Pushes every object, and every destination, out of a rectangle of cells.
void EvictFromRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Moves a point out of a rectangle across its nearest side.
void PushOutOfRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* x, int32_t* y);
// The house and its border items go over to another team, with every count.
void TransferHouseGadgets(HOUSE* house, int32_t team);

// Appends a tube site; refused (0) when the list is full.
int32_t AddTubeSite(int32_t x, int32_t y, int32_t state, int32_t team);
