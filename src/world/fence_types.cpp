#include "world/fence_types.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Fence type t has the t-th group of fence items of the map's item table:
// its post and four panels, and its end post, whose picture is the end picture.
FenceType FenceTypes[FenceTypeCount] = {
    {.endPicture = 0x400006, .spfxcode = 14965, .name = "Hedgerow"},
    {.endPicture = 0x40000c, .spfxcode = 14970, .name = "Picket"},
    {.endPicture = 0x400012, .spfxcode = 14975, .name = "Panel"},
    {.endPicture = 0x400018, .spfxcode = 14980, .name = "DryStone"},
    {.endPicture = 0x40001e, .spfxcode = 14985, .name = "Monolith"},
    {.endPicture = 0x400024, .spfxcode = 14990, .name = "Brick"},
    {.endPicture = 0x40002a, .spfxcode = 14995, .name = "BrkHed"},
    {.endPicture = 0x400030, .spfxcode = 15000, .name = "Utility"},
    {.endPicture = 0x400036, .spfxcode = 15005, .name = "Railings"},
    {.endPicture = 0x40003c, .spfxcode = 15010, .name = "Privet"},
    {.endPicture = 0x400042, .spfxcode = 15015, .name = "Stone"},
    {.endPicture = 0x400048, .spfxcode = 15020, .name = "Site"},
    {.endPicture = 0x40004e, .spfxcode = 15025, .name = "Construct"},
    {.endPicture = 0x400054, .spfxcode = 15210, .name = "Arched"},
    {.endPicture = 0x40005a, .spfxcode = 15215, .name = "Grey"},
    {.endPicture = 0x400060, .spfxcode = 15220, .name = "Electric"},
    {.endPicture = 0x400066, .spfxcode = 15225, .name = "Beamed"},
    {.endPicture = 0x40006c, .spfxcode = 15230, .name = "Broken"},
    {.endPicture = 0x400072, .spfxcode = 15235, .name = "Posts"},
    {.endPicture = 0x400078, .spfxcode = 15240, .name = "Kerb"},
    {.endPicture = 0x40007e, .spfxcode = 15245, .name = "Abode"},
    {.endPicture = 0x400084, .spfxcode = 15250, .name = "FNC4"},
    {.endPicture = 0x40008a, .spfxcode = 15255, .name = "Cordon"},
};
