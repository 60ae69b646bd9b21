#include "sim/undes_acts.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

UndesAct UndesActs[UndesActCount] = {
    {.name = "Hood1Extort"},     {.name = "Hood5Arson"},      {.name = "Hood6Picket"},
    {.name = "Hood7Kidnap"},     {.name = "Priest1Resource"}, {.name = "Priest3Money"},
    {.name = "Priest5Free"},     {.name = "Ghost1Haunt"},     {.name = "Ghost2Possess"},
    {.name = "Ghost3Zombie"},    {.name = "Ghost4Invis"},     {.name = "Hooker4Strip"},
    {.name = "Hooker5Distract"}, {.name = "Hooker6Party"},    {.name = "Bruto1Destroy"},
    {.name = "Bruto2Rampage"},   {.name = "Bruto3Fence"},     {.name = "Bruto5Dervish"},
    {.name = "Sabot2Bomb"},      {.name = "Sabot3Flood"},     {.name = "DeliverGoods"},
    {.name = "RandomAppear"},
};
