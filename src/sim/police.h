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
