#include "world/fence_types.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

FenceType FenceTypes[FenceTypeCount] = {
    {.name = "Hedgerow"}, {.name = "Picket"},    {.name = "Panel"},    {.name = "DryStone"},
    {.name = "Monolith"}, {.name = "Brick"},     {.name = "BrkHed"},   {.name = "Utility"},
    {.name = "Railings"}, {.name = "Privet"},    {.name = "Stone"},    {.name = "Site"},
    {.name = "Construct"}, {.name = "Arched"},   {.name = "Grey"},     {.name = "Electric"},
    {.name = "Beamed"},   {.name = "Broken"},    {.name = "Posts"},    {.name = "Kerb"},
    {.name = "Abode"},    {.name = "FNC4"},      {.name = "Cordon"},
};
