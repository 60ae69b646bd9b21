// Police, prison, site responses and deliveries to houses.
#pragma once
#include <cstdint>

struct OPPN;
struct HOUSE;

// The police headquarters house, or null.
extern HOUSE* PoliceHQ;

// Sends the house's guard dog (the given one, or the house's own) at an
// intruder; 0 when refused.
int32_t SendDelivery(HOUSE* house, OPPN* intruder, OPPN* dog);
// The police headquarters, or the council's headquarters when there is none.
HOUSE* PoliceHQHouse();
// The position of a dog kennel on the house's plot: 1 found, 0 none.
int32_t FindDeliverySpot(HOUSE* house, int32_t* x, int32_t* y);
// Days a prisoner serves in the house.
int32_t SentenceDays(const OPPN* prisoner, const HOUSE* house);
