// Checks of the references and indices a command carries. Command words come
// from other computers: every one is checked before it is used, and a command
// that fails is logged and skipped on every computer alike.
#pragma once
#include <cstdint>

#include "sim/product_ids.h"
#include "sim/tool_ids.h"
#include "sim/undes_ids.h"
#include "world/house_kind_ids.h"
#include "world/team_ids.h"
#include "world/tenant_class_ids.h"

struct Command;
struct CommandDef;
enum class CheckKind : uint8_t;
struct OPPN;
struct HOUSE;

// Sizes of the tables commands index.
constexpr int32_t NumTeams = TEAM_COUNT;        // the council and four gangs
constexpr int32_t NumTools = TOOL_COUNT;        // tools
constexpr int32_t NumTenantClasses = TC_COUNT;  // tenant classes
constexpr int32_t NumCharTypes = 28;            // character types
constexpr int32_t NumCadetTypes = 10;           // cadet types
constexpr int32_t NumProducts = PROD_COUNT;     // products
constexpr int32_t NumUndesActs = ACT_COUNT;     // undesirable acts
constexpr int32_t NumHouseKinds = HK_COUNT;     // house kinds
constexpr int32_t NumDoorSides = 4;             // the sides a door can face
constexpr int32_t MainOppnSlots = 480;  // slots 480 and up differ per computer
constexpr int32_t CommandHouseSlots = 320;  // house slots a command may name

// A team number 0 (the council) to 4.
inline bool TeamInRange(uint32_t t) { return t < uint32_t(NumTeams); }
// A gang's team number, 1 to 4.
inline bool GangInRange(uint32_t t) { return t >= TEAM_GREEN && t <= TEAM_YELLOW; }

// The character at a main-pool index when it has that id (and, when asked, strength left).
OPPN* CheckedOppn(uint16_t index, uint16_t id, bool needStrength);
// The house at an index when it has that id and is not destroyed.
HOUSE* CheckedHouse(uint16_t index, uint16_t id);
// A house block of the loaded map.
bool BlockInRange(uint32_t block);
// A cell of the loaded map.
bool CellInMap(uint32_t x, uint32_t y);
// A position on the loaded map, in map units (16 to a cell).
bool MapPosInMap(uint32_t x, uint32_t y);

// The character or house is the sending team's (CommandOrigin): a man of
// its team or of one of its houses, a house of its team. For the server's
// own commands any is.
bool OwnedByOrigin(const OPPN* o);
bool OwnedByOrigin(const HOUSE* h);

// What a command's checks found: logged with a refusal.
struct CommandRefs {
  OPPN* o = nullptr;  // the first character named
  HOUSE* h = nullptr;  // the house named
  bool foreign = false;  // the check that failed found another team's character or house
  CheckKind failed{};  // the kind of the check that failed (None: all held)
};

// Runs the checks of a command's row in order: the text of the first that
// fails, nullptr when all hold.
const char* CheckOperands(const CommandDef& def, const Command& c, CommandRefs& refs);

// The world as the checks see it: the pools (command_checks.cpp) and the map.
OPPN* WorldOppnWithId(int32_t index, uint16_t id);  // the character at an index with that id
int32_t WorldOppnStrength(const OPPN* o);          // its strength left
HOUSE* WorldHouseWithId(int32_t index, uint16_t id);  // the house at an index with that id
int32_t WorldHouseState(const HOUSE* h);           // its state (6 and up: destroyed)
int32_t WorldBlockCount();                         // house blocks of the loaded map
int32_t WorldMapWidth();                           // cells across; 0 with no map
int32_t WorldMapHeight();                          // cells down; 0 with no map
