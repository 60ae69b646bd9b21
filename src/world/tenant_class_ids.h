// The tenant classes by name, as they index TenantClasses and a house's
// tenantclass.
#pragma once
#include <cstdint>

// A tenant class, as the game names it.
enum TenantClassId : int32_t {
  TC_LEVEL1A = 0, TC_LEVEL1B, TC_LEVEL2A, TC_LEVEL2B, TC_LEVEL3A,
  TC_LEVEL3B = 5, TC_LEVEL4A, TC_LEVEL4B, TC_LEVEL5A, TC_LEVEL5B,
  TC_COUSINA = 10, TC_COUSINB, TC_COUSINC, TC_COUSIND,
  TC_EMPTY = 14,      // nobody lives there
  TC_COCKROACH = 15,  // a cockroach nest
  TC_RESTENANT = 16, TC_HQTENANT, TC_UTILITIES,
  TC_UNDESIRABLE = 19,  // 19 .. 24, all named Undesirable
  TC_COUNT = 25,
};
