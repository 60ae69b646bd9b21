#include "sim/tool_types.h"

#include "media/sprite_numbers.h"
#include "sim/scheduler.h"
#include "ui/text_ids.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

ToolType ToolTypes[ToolTypeCount] = {
    {.name = "Hands"},     {.name = "Drill"},    {.name = "Jack"},    {.name = "Hammer"},
    {.name = "Spray", .shotTemplate = &ObjTemplates[0]},     {.name = "Rivet", .shotTemplate = &ObjTemplates[0]},
    // The weapons: the tool shop's picture and animation, the strip's picture, name and description.
    {.name = "GKnife", .shotTemplate = &ObjTemplates[0], .buttonPicture = spr::Id(spr::BankMisc, spr::MiscWeaponFirst),
     .statusPicture = spr::Id(spr::BankMisc, spr::MiscWeaponSmallFirst), .panelAnim = "KNIFE.",
     .nameText = TXT_TOOL_KNIFE, .descText = TXT_TOOL_KNIFE_ABOUT},
    {.name = "GPistol", .buttonPicture = spr::Id(spr::BankMisc, spr::MiscWeaponFirst + 1),
     .statusPicture = spr::Id(spr::BankMisc, spr::MiscWeaponSmallFirst + 1), .panelAnim = "PISTOL.",
     .nameText = TXT_TOOL_PISTOL, .descText = TXT_TOOL_PISTOL_ABOUT},
    {.name = "GShotgun", .shotTemplate = &ObjTemplates[0], .buttonPicture = spr::Id(spr::BankMisc, spr::MiscWeaponFirst + 2),
     .statusPicture = spr::Id(spr::BankMisc, spr::MiscWeaponSmallFirst + 2), .panelAnim = "SHOTGUN.",
     .nameText = TXT_TOOL_SHOTGUN, .descText = TXT_TOOL_SHOTGUN_ABOUT},
    {.name = "GUzi", .shotTemplate = &ObjTemplates[0], .buttonPicture = spr::Id(spr::BankMisc, spr::MiscWeaponFirst + 3),
     .statusPicture = spr::Id(spr::BankMisc, spr::MiscWeaponSmallFirst + 3), .panelAnim = "MACHGUN.",
     .nameText = TXT_TOOL_MACHINE_GUN, .descText = TXT_TOOL_MACHINE_GUN_ABOUT},
    {.name = "FixerTool"}, {.name = "AutoTool"},
    {.name = "Tenant"},    {.name = "Cousin"},   {.name = "Children"}, {.name = "Bruto"},
    {.name = "Priest"},    {.name = "Sabot"},    {.name = "Ghost"},   {.name = "Hood"},
    {.name = "Hooker"},    {.name = "Zombie"},   {.name = "Police"},  {.name = "Cockroach"},
    {.name = "Dog"},       {.name = "Delivery"}, {.name = "Waster"},
};
