// The three materials by name, as they index ResourceTypes and the teams'
// material stocks.
#pragma once
#include <cstdint>

// A material, as the game names it.
enum ResourceId : int32_t {
  RES_NONE = -1,  // a house kind that makes no material
  RES_CEMENT = 0,
  RES_BRICK = 1,
  RES_STEEL = 2,
  RES_COUNT = 3,
};
