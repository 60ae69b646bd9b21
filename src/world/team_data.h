// The per-team record (3712 bytes), stored whole in saved slots.
//
// Its fields follow one another without gaps, so several 32-bit fields lie at
// odd positions: the record is packed, and its fields are read and written by
// name (never through a pointer to a field).
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/arena.h"

struct OPPN;
struct HOUSE;

#pragma pack(push, 1)
// One team's money, stocks, people, houses, orders, council tasks and statistics.
struct TeamData {
  Ref<HOUSE> HQ;
  Ref<HOUSE> ProtectList;
  Ref<OPPN> Helicopter;
  Ref<OPPN> HelicopterCargo;
  Ref<OPPN> ManList;  // first man of the nextteam chain
  uint32_t Status;    // 0x1 out of the game, 0x2 knocked out
  int32_t Cash;
  int32_t Loan;
  int32_t ResourceStock[3];
  int32_t ResourceCapacity[3];
  int32_t ResourceDemand[3];
  int32_t ResourceWork[3];
  int32_t StartTime;
  int32_t reserved84;
  int32_t HQBlock;
  int32_t WorkTool;
  int32_t FreeBlockPurchases;
  int32_t TeamStress;
  int32_t TaxPerHouse, TaxPerMan, TaxPerAbode, TaxPerEstateArea;
  int32_t TaxDueDate;
  int32_t TaxOwed;
  int32_t TaxInterest;
  int32_t DeliveryRead, DeliveryWrite;
  int32_t AIOrdinal;
  Ref<const int32_t> AIMenTargets;  // a pair of the computer teams' men targets
  int32_t Spending[20][16];
  int32_t SpendingTotals[16];
  int32_t Stats[80][5];
  int32_t reserved3092[5];
  int32_t Cadets[10];
  int8_t PeopleCount[28];
  uint8_t HasResourceHouse[3];
  int32_t HouseCount;
  int32_t AbodeCount;
  int32_t BusinessCount;
  int32_t HousesBuilding;
  int32_t EstateArea;
  int32_t BuiltArea;
  int32_t EstateCount;
  int32_t PlacedObjectCount;
  uint8_t KindHeld[49];
  uint8_t KindComplete[49];
  uint8_t KindCompletedEver[49];
  uint8_t ProductMade[43];
  uint8_t ProductOrdered[43];
  int32_t CouncilTaskCount;
  uint8_t TeamCouncilTasks[5][40];
  int32_t HousesTaken;
  int32_t HousesLost;
  int32_t HousesSold;
  int32_t HousesSoldMarked;
  int32_t OrderCount;
  int32_t VisitIncome;     // money taken in from visits to the team's houses (wasters' spending)
  int32_t TakingsTotal;    // money paid in at the team's houses by other teams' characters (bribes), whole game
  int32_t TakingsMission;  // the same since the mission began
  int32_t BribesPaid;      // the bribe shares charged on the tenants' income
  uint8_t OrderProduct[4];
  uint8_t OrderAmount[4];
  int32_t LastAbodeBuild;
  uint8_t AbodeMinimum[6];
  uint8_t AbodeTarget[6];
};
#pragma pack(pop)

static_assert(sizeof(TeamData) == 3712);
static_assert(offsetof(TeamData, ManList) == 16 && offsetof(TeamData, Cash) == 24);
static_assert(offsetof(TeamData, ResourceStock) == 32 && offsetof(TeamData, StartTime) == 80);
static_assert(offsetof(TeamData, TaxPerHouse) == 104 && offsetof(TeamData, DeliveryRead) == 132);
static_assert(offsetof(TeamData, DeliveryWrite) == 136 && offsetof(TeamData, AIMenTargets) == 144);
static_assert(offsetof(TeamData, Spending) == 148 && offsetof(TeamData, SpendingTotals) == 1428);
static_assert(offsetof(TeamData, Stats) == 1492 && offsetof(TeamData, Cadets) == 3112);
static_assert(offsetof(TeamData, PeopleCount) == 3152 && offsetof(TeamData, HouseCount) == 3183);
static_assert(offsetof(TeamData, KindHeld) == 3215 && offsetof(TeamData, ProductMade) == 3362);
static_assert(offsetof(TeamData, CouncilTaskCount) == 3448 && offsetof(TeamData, TeamCouncilTasks) == 3452);
static_assert(offsetof(TeamData, HousesTaken) == 3652 && offsetof(TeamData, OrderProduct) == 3688);
static_assert(offsetof(TeamData, LastAbodeBuild) == 3696 && offsetof(TeamData, AbodeTarget) == 3706);
