#include "game/game_tables.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

TenantClass TenantClasses[TenantClassCount] = {
    {.name = "Level1A"},     {.name = "Level1B"},     {.name = "Level2A"},     {.name = "Level2B"},
    {.name = "Level3A"},     {.name = "Level3B"},     {.name = "Level4A"},     {.name = "Level4B"},
    {.name = "Level5A"},     {.name = "Level5B"},     {.name = "CousinA"},     {.name = "CousinB"},
    {.name = "CousinC"},     {.name = "CousinD"},     {.name = "Empty"},       {.name = "Cockroach"},
    {.name = "ResTenant"},   {.name = "HQTenant"},    {.name = "Utilities"},   {.name = "Undesirable"},
    {.name = "Undesirable"}, {.name = "Undesirable"}, {.name = "Undesirable"}, {.name = "Undesirable"},
    {.name = "Undesirable"},
};

ResourceType ResourceTypes[ResourceTypeCount] = {{.name = "Cement"}, {.name = "Brick"}, {.name = "Steel"}};

UndesType UndesTypes[UndesTypeCount] = {
    {.name = "Hoods"}, {.name = "Priest"}, {.name = "Ghosts"}, {.name = "Hooker"},
    {.name = "Bruto"}, {.name = "Sabot"},  {.name = "Delivery"},
};

CadetType CadetTypes[CadetTypeCount] = {
    {.name = "Tenant1", .nameText = 867, .tenantFlag = 1}, {.name = "Tenant2", .nameText = 868, .tenantFlag = 1},
    {.name = "Tenant3", .nameText = 869, .tenantFlag = 1}, {.name = "Tenant4", .nameText = 870, .tenantFlag = 1},
    {.name = "Tenant5", .nameText = 871, .tenantFlag = 1}, {.name = "Workers", .nameText = 872},
    {.name = "Fixers", .nameText = 873},                   {.name = "Gangsters", .nameText = 874},
    {.name = "Rent"},                                      {.name = "Invalid"},
};

// Words 1..16: starting cash, loan limit, the computer teams' raid timing
// (first raid base and range, wave delay base and range, raid delay base and
// range), the abode percentage, the delays of two computer-team tokens, the
// character program's percentage, two unread words, the least days between
// abode decisions, and the DIFFICULTY value of the game constants.
DifficultyDef DifficultyDefs[DifficultyCount] = {
    {"Easy", {300000, 150000, 36000, 360, 720, 360, 90, 60, 80, 120, 240, 150, 50, 10, 360, 0}},
    {"Medium", {200000, 100000, 2160, 720, 180, 180, 30, 30, 70, 90, 120, 100, 50, 40, 210, 0}},
    {"Difficult", {100000, 50000, 1080, 360, 90, 90, 15, 15, 60, 30, 60, 50, 50, 80, 120, 0}},
    {"Demo", {300000, 150000, 60, 60, 120, 90, 120, 60, 50, 120, 30, 150, 50, 10, 15, 0}},
};
