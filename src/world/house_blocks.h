// House blocks (estates), the police list and the tube sites: the records.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/arena.h"

struct OPPN;
struct HOUSE;

struct HBlk {
  Ref<HOUSE> pFirstHouse;  // first house of the ring, null while none
  int32_t Number;          // block index + 1
  int32_t x0, y0, x1, y1;  // the frame, in cells
  int32_t State;           // 0 new, 1 bought, 2 border laid (WorksCount)
  int32_t BorderVariant;   // row of brush 7 for the border (EdgeStyle)
  uint32_t BlkFlags;       // 0x01 first house added, 0x02 annoyed
  Ref<OPPN> EdgeWorker;
  Ref<OPPN> VergeWorker;
  Ref<OPPN> Repairer;
  int32_t LastEvent;  // GameTime of the last act that succeeded on the block
  int32_t EdgePos;    // council edge works: progress, -1 done
  int32_t VergePos;   // council verge works: progress, -1 done
  int32_t NextTile;
  int32_t NameText;
  int32_t Price;
  int32_t Area;
  int32_t Owner;  // -1 none, 0 the council
  int32_t Beacons;
  int32_t TeamBeacons[5];
  int32_t HauntTime;  // the infestation day, 0 none
  int32_t HauntX, HauntY;
  // Houses in the block of the kinds Hospital, Cemetery, Police and Prison.
  int16_t HospitalCount, CemeteryCount, PoliceStationCount, PrisonCount;
  int32_t Neighbour[4];  // nearest block in direction 0..3, -1 none
  int32_t TeamHouses[5];
  int32_t TeamComplete[5];
  int32_t TeamTubeSite[5];
};
static_assert(sizeof(HBlk) == 200);
static_assert(offsetof(HBlk, pFirstHouse) == 0 && offsetof(HBlk, x0) == 8 && offsetof(HBlk, State) == 24);
static_assert(offsetof(HBlk, EdgeWorker) == 36 && offsetof(HBlk, VergeWorker) == 40 && offsetof(HBlk, Repairer) == 44);
static_assert(offsetof(HBlk, LastEvent) == 48 && offsetof(HBlk, VergePos) == 56 && offsetof(HBlk, Owner) == 76);
static_assert(offsetof(HBlk, Beacons) == 80 && offsetof(HBlk, HauntTime) == 104 && offsetof(HBlk, HospitalCount) == 116);
static_assert(offsetof(HBlk, PrisonCount) == 122 && offsetof(HBlk, Neighbour) == 124 && offsetof(HBlk, TeamHouses) == 140);
static_assert(offsetof(HBlk, TeamComplete) == 160 && offsetof(HBlk, TeamTubeSite) == 180);

// One case of the police: an officer and what it pursues. Free while both
// references are null.
struct PoliceRecord {
  Ref<OPPN> Officer;
  Ref<OPPN> Target;
  int32_t Since;       // a day the computer teams read
  int32_t ArrestDay;
  int32_t PayingTeam;  // -1 none
  int32_t Recall;      // the active flag
  int32_t Level;       // 0 inside a headquarters, 2 on a block's open ground, 1 elsewhere
  int32_t HBlkIndex;   // block whose beacons count it, -1 none
  int32_t NumPatrol;
  int16_t PatrolX[4], PatrolY[4];
};
static_assert(sizeof(PoliceRecord) == 52);
static_assert(offsetof(PoliceRecord, Target) == 4 && offsetof(PoliceRecord, PayingTeam) == 16);
static_assert(offsetof(PoliceRecord, HBlkIndex) == 28 && offsetof(PoliceRecord, PatrolX) == 36);
static_assert(offsetof(PoliceRecord, PatrolY) == 44);

struct TubeSite {
  int32_t cellx, celly;
  int32_t state;
  int32_t team;
};
static_assert(sizeof(TubeSite) == 16);
