#include "sim/char_types.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

CharType CharTypes[CharTypeCount] = {
    {.name = "Worker"},   {.name = "Fixer"},   {.name = "Gangster"}, {.name = "Cousin"},
    {.name = "TenantM"},  {.name = "TenantF"}, {.name = "Child1"},   {.name = "Child2"},
    {.name = "Child3"},   {.name = "Bruto"},   {.name = "Priest"},   {.name = "Sabot"},
    {.name = "Ghost"},    {.name = "Hoods"},   {.name = "Hooker"},   {.name = "Zombie"},
    {.name = "Police"},   {.name = "Cockroach"}, {.name = "Dog"},    {.name = "Delivery"},
    {.name = "TenantM"},  {.name = "TenantF"}, {.name = "Brazier"},  {.name = "Bomb"},
    {.name = "Waster"},   {.name = "Beacon"},  {.name = "Bribe"},    {.name = "Dummy"},
};
