// The fence types by name, as they index FenceTypes and a house's fence.
#pragma once
#include <cstdint>

// A fence type, as the game names it.
enum FenceTypeId : int32_t {
  FENCE_HEDGEROW = 0, FENCE_PICKET, FENCE_PANEL, FENCE_DRYSTONE, FENCE_MONOLITH,
  FENCE_BRICK = 5, FENCE_BRKHED, FENCE_UTILITY, FENCE_RAILINGS, FENCE_PRIVET,
  FENCE_STONE = 10, FENCE_SITE, FENCE_CONSTRUCT, FENCE_ARCHED, FENCE_GREY,
  FENCE_ELECTRIC = 15, FENCE_BEAMED, FENCE_BROKEN, FENCE_POSTS, FENCE_KERB,
  FENCE_ABODE = 20, FENCE_FNC4,
  FENCE_CORDON = 22,  // also the gates laid in a fence's door gap
  FENCE_COUNT = 23,
};
