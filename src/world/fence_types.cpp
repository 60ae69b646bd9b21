#include "world/fence_types.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Fence type t has the t-th group of fence items of the map's item table:
// its post and four panels, and its end, whose picture (the fence's composite
// frame, a panel between two posts) is the end picture.
FenceType FenceTypes[FenceTypeCount] = {
    {.endPicture = 0x400093, .spfxcode = 14965, .name = "Hedgerow"},
    {.endPicture = 0x400094, .spfxcode = 14970, .name = "Picket"},
    {.endPicture = 0x400095, .spfxcode = 14975, .name = "Panel"},
    {.endPicture = 0x400096, .spfxcode = 14980, .name = "DryStone"},
    {.endPicture = 0x400097, .spfxcode = 14985, .name = "Monolith"},
    {.endPicture = 0x400098, .spfxcode = 14990, .name = "Brick"},
    {.endPicture = 0x400099, .spfxcode = 14995, .name = "BrkHed"},
    {.endPicture = 0x40009a, .spfxcode = 15000, .name = "Utility"},
    {.endPicture = 0x40009b, .spfxcode = 15005, .name = "Railings"},
    {.endPicture = 0x40009c, .spfxcode = 15010, .name = "Privet"},
    {.endPicture = 0x40009d, .spfxcode = 15015, .name = "Stone"},
    {.endPicture = 0x40009e, .spfxcode = 15020, .name = "Site"},
    {.endPicture = 0x40009f, .spfxcode = 15025, .name = "Construct"},
    {.endPicture = 0x4000a0, .spfxcode = 15210, .name = "Arched"},
    {.endPicture = 0x4000a1, .spfxcode = 15215, .name = "Grey"},
    {.endPicture = 0x4000a2, .spfxcode = 15220, .name = "Electric"},
    {.endPicture = 0x4000a3, .spfxcode = 15225, .name = "Beamed"},
    {.endPicture = 0x4000a4, .spfxcode = 15230, .name = "Broken"},
    {.endPicture = 0x4000a5, .spfxcode = 15235, .name = "Posts"},
    {.endPicture = 0x4000a6, .spfxcode = 15240, .name = "Kerb"},
    {.endPicture = 0x4000a7, .spfxcode = 15245, .name = "Abode"},
    {.endPicture = 0x4000a8, .spfxcode = 15250, .name = "FNC4"},
    {.endPicture = 0x4000a9, .spfxcode = 15255, .name = "Cordon"},
};
