#include "sim/product_types.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#define DUMMY {.name = "DefaultDummy"}
ProductType ProductTypes[ProductTypeCount] = {
    DUMMY,                    {.name = "PineTree"},  {.name = "PineTree"},     {.name = "AppleTree"},
    {.name = "AppleTree"},    {.name = "AppleTree"}, {.name = "AppleTree"},    {.name = "AppleTree"},
    {.name = "AppleTree"},    {.name = "TubeSite"},  {.name = "Gas"},          {.name = "Computer"},
    {.name = "Curtain"},      {.name = "Light"},     {.name = "Generator"},    {.name = "Medicine"},
    {.name = "Casher"},       {.name = "Bed"},       {.name = "TenantDIY"},    {.name = "MouseTrap"},
    {.name = "Trapdoor"},     {.name = "GhostGunk"}, {.name = "Telephone"},    {.name = "SteelDoor"},
    {.name = "Safe"},         {.name = "BurglarAlarm"}, {.name = "DogKennel"}, {.name = "CafeMachine"},
    {.name = "Audio"},        {.name = "Pinhole"},   DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY,
    DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY,
};
#undef DUMMY
