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
    {.name = "Tenant1"}, {.name = "Tenant2"}, {.name = "Tenant3"},   {.name = "Tenant4"}, {.name = "Tenant5"},
    {.name = "Workers"}, {.name = "Fixers"},  {.name = "Gangsters"}, {.name = "Rent"},    {.name = "Invalid"},
};

DifficultyDef DifficultyDefs[DifficultyCount] = {
    {.name = "Easy"}, {.name = "Medium"}, {.name = "Difficult"}, {.name = "Demo"},
};
