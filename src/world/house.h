// The house record (488 bytes), stored byte for byte in saved slots.
//
// The first seven fields are the references a slot converts. Fields without a
// name of their own carry the name the game logic knows them by. Where one
// field serves several roles, each role has its own name in a union; the
// reservedNNN slots (by byte position) hold nothing yet.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/arena.h"

struct OPPN;

struct HOUSE {
  Ref<HOUSE> next, prev;          // pHouseList, between two sentinels
  Ref<HOUSE> ringnext, ringprev;  // the block's ring of houses
  Ref<HOUSE> protnext;            // the team's protected-house list (ProtectNext)
  Ref<OPPN> tenantOppn;           // the tenant's person while out (PersonOut)
  Ref<OPPN> otherOppn;            // a further person bound to the house (ChildOut)
  int32_t OccupantId;             // id of the person last sent out
  int32_t hblk;                   // house block index
  int32_t id;                     // from BufferID, checked by game commands
  uint32_t FLAGS;
  uint32_t FLAGS2;
  int32_t STATE;  // 0 plot .. 3 complete, 4 fence, 5 upgrading, 6 destroyed
  int32_t team;
  int32_t kind;
  int32_t tenantclass;      // 14 Empty, 15 Cockroach
  int32_t HouseStatusText;  // first tenant value; an abode's outing text
  int32_t OccupantType;     // second tenant value: the tenant setting, 8 new or emptied
  int32_t OccupantRent;
  int32_t GrowthCounter;
  int32_t OccupantMisc;  // 0 when created
  int32_t forename, surname;
  int32_t cornerx, cornery;  // the house cell
  int32_t farx, fary;        // the plot's far corner
  int32_t sizex, sizey;      // plot width - 1, height - 1
  int32_t doorx, doory;
  int32_t doorside;     // 0 +x, 1 +y, 2 -x, 3 -y
  int32_t GrowthSteps;  // for a factory: production left
  int32_t maxhtk;
  int32_t HTK;
  int32_t StressTotal;
  int32_t BaseValue;
  int32_t buildtime;
  int32_t changetime;
  int32_t rent;
  int32_t RentTakings;
  int32_t fence;
  int32_t FlameLevel;  // 1000 when created
  int32_t stress;
  int32_t Euphoria;
  int32_t StressBase;
  int32_t StressDamage;
  int32_t StressClass;
  int32_t StressNeighbours;
  int32_t StressMisc;
  union {
    int32_t stressadd;  // stress added by events
    int32_t Attitude;   // the same, as a part of the stress total
  };
  int32_t StressDamageToday;
  union {
    int32_t LeaveCountdown;  // high-stress days the tenant still bears before leaving
    int32_t RunningCost;     // the same field as letting sets it from the tenant class
  };
  int32_t ExtraDamage;     // fire damage pending
  int32_t AgeDecayToday;
  int32_t FloodDamageToday;
  int32_t WorkToday;
  union {
    int32_t buildwork;       // work done on the plot
    int32_t WorkDone;        // the same; for a factory the work on its batch
    int32_t AbodeSuccesses;  // for an abode: its undesirable's successful acts
  };
  union {
    int32_t TilesDone;          // work up to which the plot is painted
    int32_t ProductionProduct;  // for a factory: the product it makes, -1 none
  };
  int32_t stamp;
  int32_t FenceToBuild;
  union {
    int32_t groundmark;  // 0 asks for the ground to be painted, -1 painted
    int32_t GroundTile;  // the same mark, as the ground repaint reads it
  };
  int32_t MenAtWork;
  int32_t leavetime;
  int32_t LastPuff;  // GameTime a stress effect last rose from the house
  int32_t ShownStamp[4];   // per type 0..3: LoopCounter last shown at the house
  int32_t InsideCount[6];  // per type 0..5: characters inside
  int32_t MaterialsDelivered[3];
  union {
    int32_t abodevalue;       // for an abode: drawn between its undesirable type's bounds
    int32_t OutingCountdown;  // the same value: days to the next outing
  };
  int32_t ChildCountdown;
  int32_t PartyStart;
  int32_t Picket;
  int32_t Intimidate;  // the arson day
  int32_t fencetime;
  int32_t extraarea;
  union {
    int32_t prisoners;  // persons imprisoned in the house
    int32_t SoldTime;   // GameTime of the house's sale
  };
  union {
    int32_t strangers;  // persons of other teams on the plot
    int32_t WorkHold;   // while nonzero the house's work does not progress
  };
  int32_t DogDay;
  int32_t AlarmDay;
  int32_t InvisDay;
  int32_t RaidDay;
  int32_t PoliceInterest;  // the crime value
  int32_t ReleaseDay;      // jail release, the end of the timed FLAGS2 state
  uint16_t PuddlesPending;  // the flood level
  uint16_t PuddlesPlaced;   // waste heaps on the plot
  int32_t ComplaintTime;
  union {
    int32_t newtenantmark;  // cleared when a tenant comes or goes
    int32_t ComplaintKind;  // complaint raised (positive kind) or acted on (negative), 0 none
    int32_t StayHome;       // for an abode: its undesirable's stay-home value
  };
  int32_t VacantSince;  // GameTime a repair last found the house vacant
  int32_t LastRepair;   // GameTime of the last repair
  uint8_t ComplaintHistory[2];
  uint8_t ActsOrdered[5];
  uint8_t AbodeMarks[5];  // per act slot: acts that succeeded
  uint8_t reserved404;    // cleared on letting
  uint8_t ComplaintCount;
  union {
    uint8_t SiteMarks[5];     // per team: the team may open this site's screen
    uint8_t OutsideCount[5];  // per team: persons on the plot outside the house
  };
  uint8_t teampresent[5];  // per team: persons inside (Presence)
  uint8_t DeathCounts[6];
  uint8_t ObjectBytes[30];      // per gadget kind: count in steps of 16
  uint8_t GadgetCondition[30];  // per product: its charge
  uint8_t PendingIndoor;
  uint8_t ProductionChanged;  // a factory's orders changed: its screen shows them again
  uint8_t Redraw;
  uint8_t upgraded;
  uint8_t RepairCount;  // repairs the house has had
  union {
    uint8_t wastershare;  // the kind's share (percent) of a waster's spending, set on completion
    uint8_t BribeLevel;   // 0..100: percent of the house's income paid as bribes
  };
};

#define HOUSE_FIELDS(X)                                                                         \
  X(next, 0) X(prev, 4) X(ringnext, 8) X(ringprev, 12) X(protnext, 16) X(tenantOppn, 20)        \
  X(otherOppn, 24) X(OccupantId, 28) X(hblk, 32) X(id, 36) X(FLAGS, 40) X(FLAGS2, 44)           \
  X(STATE, 48) X(team, 52) X(kind, 56) X(tenantclass, 60) X(HouseStatusText, 64)                \
  X(OccupantType, 68) X(OccupantRent, 72) X(GrowthCounter, 76) X(OccupantMisc, 80)              \
  X(forename, 84) X(surname, 88) X(cornerx, 92) X(cornery, 96) X(farx, 100) X(fary, 104)        \
  X(sizex, 108) X(sizey, 112) X(doorx, 116) X(doory, 120) X(doorside, 124) X(GrowthSteps, 128)  \
  X(maxhtk, 132) X(HTK, 136) X(StressTotal, 140) X(BaseValue, 144) X(buildtime, 148)            \
  X(changetime, 152) X(rent, 156) X(RentTakings, 160) X(fence, 164) X(FlameLevel, 168)          \
  X(stress, 172) X(Euphoria, 176) X(StressBase, 180) X(StressDamage, 184) X(StressClass, 188)   \
  X(StressNeighbours, 192) X(StressMisc, 196) X(stressadd, 200) X(Attitude, 200)                \
  X(StressDamageToday, 204) X(LeaveCountdown, 208) X(RunningCost, 208) X(ExtraDamage, 212)      \
  X(AgeDecayToday, 216) X(FloodDamageToday, 220) X(WorkToday, 224) X(buildwork, 228)            \
  X(WorkDone, 228) X(AbodeSuccesses, 228) X(TilesDone, 232) X(ProductionProduct, 232) X(stamp, 236) X(FenceToBuild, 240)  \
  X(groundmark, 244) X(GroundTile, 244) X(MenAtWork, 248) X(leavetime, 252) X(LastPuff, 256)    \
  X(ShownStamp, 260) X(InsideCount, 276) X(MaterialsDelivered, 300) X(abodevalue, 312)          \
  X(OutingCountdown, 312) X(ChildCountdown, 316) X(PartyStart, 320) X(Picket, 324)              \
  X(Intimidate, 328) X(fencetime, 332) X(extraarea, 336) X(prisoners, 340) X(SoldTime, 340)     \
  X(strangers, 344) X(WorkHold, 344) X(DogDay, 348) X(AlarmDay, 352) X(InvisDay, 356)           \
  X(RaidDay, 360) X(PoliceInterest, 364) X(ReleaseDay, 368) X(PuddlesPending, 372)              \
  X(PuddlesPlaced, 374) X(ComplaintTime, 376) X(newtenantmark, 380) X(ComplaintKind, 380)       \
  X(StayHome, 380) X(VacantSince, 384) X(LastRepair, 388) X(ComplaintHistory, 392) X(ActsOrdered, 394)             \
  X(AbodeMarks, 399) X(reserved404, 404) X(ComplaintCount, 405) X(SiteMarks, 406)               \
  X(OutsideCount, 406) X(teampresent, 411) X(DeathCounts, 416) X(ObjectBytes, 422)              \
  X(GadgetCondition, 452) X(PendingIndoor, 482) X(ProductionChanged, 483) X(Redraw, 484)              \
  X(upgraded, 485) X(RepairCount, 486) X(wastershare, 487) X(BribeLevel, 487)

static_assert(sizeof(HOUSE) == 488);
#define HOUSE_ASSERT_OFFSET(f, pos) static_assert(offsetof(HOUSE, f) == pos, #f);
HOUSE_FIELDS(HOUSE_ASSERT_OFFSET)
#undef HOUSE_ASSERT_OFFSET
