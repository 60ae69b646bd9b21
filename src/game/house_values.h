// House values, incomes, rents and stress: integer arithmetic over the house
// record, the house-kind and tenant-class tables and the balance constants,
// truncating toward zero, with 64-bit intermediates held to the 32-bit range.
#pragma once
#include <cstdint>

struct HOUSE;
struct OPPN;

// Occupant types a house can hold: 0..4 tenant levels, then these.
constexpr int32_t OccTenant1 = 0;  // the first tenant level; level n is OccTenant1 + n - 1
constexpr int32_t OccWorkers = 5;
constexpr int32_t OccFixers = 6;
constexpr int32_t OccGangsters = 7;
constexpr int32_t OccRentedOut = 8;  // the house is let for its rent
constexpr int32_t OccNone = 9;

// What a sale of the house pays (negative for a house with a water spout).
int32_t HouseValue(const HOUSE* house);
// The income a tenant class (the house's own for -1) pays; out the value
// after damage and the rentable value, when asked.
int32_t CalcHouseIncome(HOUSE* house, int32_t tenantclass, int32_t* afterDamage, int32_t* rentable);
// The rent of an occupant type: with a tenant class given only computed,
// with -1 stored in the house for its own class.
int32_t SetRent(HOUSE* house, int32_t occupant, int32_t tenantclass);
// The house's stored rent scaled by its stress: the threshold of its growth counter.
int32_t AdjustedRent(const HOUSE* house);
// Recomputes and stores the stress parts and the stress total.
void CalcHouseStress(HOUSE* house);
// The bribe level the police expect of the house, 0 or more.
int32_t HouseQualityLevel(const HOUSE* house);
// The kind's natural occupant when some tenant class holds it first, else 9.
uint32_t CheckTenantClass(int32_t kind);
// The occupant type of the kind's own tenants, -1 none.
int32_t KindNaturalOccupant(int32_t kind);
// a - b and the mean (a + b) shifted right by one; either output may be null.
void DiffAndMean(int32_t a, int32_t b, int32_t* diff, int32_t* mean);
// Moves a character's tenancy into another house: 1 done, 0 refused (the
// house is not empty and force is 0).
uint32_t ReplaceOccupant(OPPN* character, HOUSE* house, int32_t force);
// Rent figures again after an upgrade: the stored occupant type's rent.
void ApplyRentSetting(HOUSE* house);
