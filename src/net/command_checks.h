// Checks of the references and indices a command carries. Command words come
// from other computers: every one is checked before it is used, and a command
// that fails is logged and skipped on every computer alike.
#pragma once
#include <cstdint>

#include "game/team_ids.h"
#include "game/tenant_class_ids.h"
#include "sim/product_ids.h"
#include "sim/tool_ids.h"
#include "sim/undes_ids.h"
#include "world/house_kind_ids.h"

struct OPPN;
struct HOUSE;

// Sizes of the tables commands index.
constexpr int32_t NumTeams = TEAM_COUNT;
constexpr int32_t NumTools = TOOL_COUNT;
constexpr int32_t NumTenantClasses = TC_COUNT;
constexpr int32_t NumCharTypes = 28;
constexpr int32_t NumCadetTypes = 10;
constexpr int32_t NumProducts = PROD_COUNT;
constexpr int32_t NumUndesActs = ACT_COUNT;
constexpr int32_t NumHouseKinds = HK_COUNT;
constexpr int32_t MainOppnSlots = 480;  // slots 480 and up differ per computer
constexpr int32_t CommandHouseSlots = 320;

inline bool TeamInRange(uint32_t t) { return t < uint32_t(NumTeams); }
inline bool GangInRange(uint32_t t) { return t >= TEAM_GREEN && t <= TEAM_YELLOW; }

// The character at a main-pool index when it has that id (and, when asked, strength left).
OPPN* CheckedOppn(uint16_t index, uint16_t id, bool needStrength);
// The house at an index when it has that id and is not destroyed.
HOUSE* CheckedHouse(uint16_t index, uint16_t id);
bool BlockInRange(uint32_t block);
bool CellInMap(uint32_t x, uint32_t y);        // map cells
bool MapPosInMap(uint32_t x, uint32_t y);      // map units, 16 to a cell

// The world as the checks see it: the pools (command_checks.cpp) and the map.
OPPN* WorldOppnWithId(int32_t index, uint16_t id);
int32_t WorldOppnStrength(const OPPN* o);
HOUSE* WorldHouseWithId(int32_t index, uint16_t id);
int32_t WorldHouseState(const HOUSE* h);
int32_t WorldBlockCount();
int32_t WorldMapWidth();
int32_t WorldMapHeight();
