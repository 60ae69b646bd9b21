#include "sim/tool_types.h"

#include "sim/scheduler.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

ToolType ToolTypes[ToolTypeCount] = {
    {.name = "Hands"},     {.name = "Drill"},    {.name = "Jack"},    {.name = "Hammer"},
    {.name = "Spray", .shotTemplate = &ObjTemplates[0]},     {.name = "Rivet", .shotTemplate = &ObjTemplates[0]},    {.name = "GKnife", .shotTemplate = &ObjTemplates[0]},  {.name = "GPistol"},
    {.name = "GShotgun", .shotTemplate = &ObjTemplates[0]},  {.name = "GUzi", .shotTemplate = &ObjTemplates[0]},     {.name = "FixerTool"}, {.name = "AutoTool"},
    {.name = "Tenant"},    {.name = "Cousin"},   {.name = "Children"}, {.name = "Bruto"},
    {.name = "Priest"},    {.name = "Sabot"},    {.name = "Ghost"},   {.name = "Hood"},
    {.name = "Hooker"},    {.name = "Zombie"},   {.name = "Police"},  {.name = "Cockroach"},
    {.name = "Dog"},       {.name = "Delivery"}, {.name = "Waster"},
};
