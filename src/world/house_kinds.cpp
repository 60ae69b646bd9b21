#include "world/house_kinds.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

HouseKind HouseKinds[HouseKindCount] = {
    {.name = "Cement"},    {.name = "Brick"},     {.name = "Steel"},     {.name = "Diner1"},
    {.name = "Diner2"},    {.name = "Diner3"},    {.name = "Booze1"},    {.name = "Booze2"},
    {.name = "Booze3"},    {.name = "Knock1"},    {.name = "Knock2"},    {.name = "Knock3"},
    {.name = "Quack1"},    {.name = "Quack2"},    {.name = "Quack3"},    {.name = "Under1"},
    {.name = "Under2"},    {.name = "Under3"},    {.name = "Hotel1"},    {.name = "Hotel2"},
    {.name = "Hotel3"},    {.name = "Films1"},    {.name = "Films2"},    {.name = "Films3"},
    {.name = "Paper1"},    {.name = "Paper2"},    {.name = "Paper3"},    {.name = "Speak1"},
    {.name = "Speak2"},    {.name = "Speak3"},    {.name = "Horse1"},    {.name = "Horse2"},
    {.name = "Horse3"},    {.name = "Gadget"},    {.name = "Hospital"},  {.name = "Cemetery"},
    {.name = "Police"},    {.name = "Prison"},    {.name = "Hoods"},     {.name = "Priest"},
    {.name = "Ghost"},     {.name = "Hooker"},    {.name = "Nutter"},    {.name = "Sabotr"},
    {.name = "Homebase1"}, {.name = "Homebase2"}, {.name = "Homebase3"}, {.name = "TownHall"},
    {.name = "Building"},
};
