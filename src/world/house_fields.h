// The HOUSE fields the mode stack checks.
#pragma once
#include <cstdint>

struct HOUSE;

int32_t HouseId(const HOUSE* house);
int32_t HouseTeam(const HOUSE* house);
int32_t HouseState(const HOUSE* house);  // 6 and above: destroyed or dying
