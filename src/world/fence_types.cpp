/*
 * Holds the fixed tables that fence laying works from: a row of data per fence type and three rows
 * of six types each. FenceTypes is indexed by fence id, so its rows must stay in the order of the
 * FENCE_ ids; the initialisers name the id in each row but do not place the row by it. Only the
 * end picture, the overlay code and the name are set here. SetHouseSign and ClaimHBlk build item
 * values from postRow and endRow, so those must be filled in before any fence is laid.
 */
#include "world/fence_types.h"

#include "media/sprite_numbers.h"
#include "world/spfx_codes.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Fence type t has the t-th group of fence items of the map's item table:
// its post and four panels, and its end, whose picture (the fence's composite
// frame, a panel between two posts) is the end picture.
FenceType FenceTypes[FenceTypeCount] = {
    {.endPicture = spr::FenceFrame(FENCE_HEDGEROW), .spfxcode = FencePostCode(FENCE_HEDGEROW), .name = "Hedgerow"},
    {.endPicture = spr::FenceFrame(FENCE_PICKET), .spfxcode = FencePostCode(FENCE_PICKET), .name = "Picket"},
    {.endPicture = spr::FenceFrame(FENCE_PANEL), .spfxcode = FencePostCode(FENCE_PANEL), .name = "Panel"},
    {.endPicture = spr::FenceFrame(FENCE_DRYSTONE), .spfxcode = FencePostCode(FENCE_DRYSTONE), .name = "DryStone"},
    {.endPicture = spr::FenceFrame(FENCE_MONOLITH), .spfxcode = FencePostCode(FENCE_MONOLITH), .name = "Monolith"},
    {.endPicture = spr::FenceFrame(FENCE_BRICK), .spfxcode = FencePostCode(FENCE_BRICK), .name = "Brick"},
    {.endPicture = spr::FenceFrame(FENCE_BRKHED), .spfxcode = FencePostCode(FENCE_BRKHED), .name = "BrkHed"},
    {.endPicture = spr::FenceFrame(FENCE_UTILITY), .spfxcode = FencePostCode(FENCE_UTILITY), .name = "Utility"},
    {.endPicture = spr::FenceFrame(FENCE_RAILINGS), .spfxcode = FencePostCode(FENCE_RAILINGS), .name = "Railings"},
    {.endPicture = spr::FenceFrame(FENCE_PRIVET), .spfxcode = FencePostCode(FENCE_PRIVET), .name = "Privet"},
    {.endPicture = spr::FenceFrame(FENCE_STONE), .spfxcode = FencePostCode(FENCE_STONE), .name = "Stone"},
    {.endPicture = spr::FenceFrame(FENCE_SITE), .spfxcode = FencePostCode(FENCE_SITE), .name = "Site"},
    {.endPicture = spr::FenceFrame(FENCE_CONSTRUCT), .spfxcode = FencePostCode(FENCE_CONSTRUCT), .name = "Construct"},
    {.endPicture = spr::FenceFrame(FENCE_ARCHED), .spfxcode = FencePostCode(FENCE_ARCHED), .name = "Arched"},
    {.endPicture = spr::FenceFrame(FENCE_GREY), .spfxcode = FencePostCode(FENCE_GREY), .name = "Grey"},
    {.endPicture = spr::FenceFrame(FENCE_ELECTRIC), .spfxcode = FencePostCode(FENCE_ELECTRIC), .name = "Electric"},
    {.endPicture = spr::FenceFrame(FENCE_BEAMED), .spfxcode = FencePostCode(FENCE_BEAMED), .name = "Beamed"},
    {.endPicture = spr::FenceFrame(FENCE_BROKEN), .spfxcode = FencePostCode(FENCE_BROKEN), .name = "Broken"},
    {.endPicture = spr::FenceFrame(FENCE_POSTS), .spfxcode = FencePostCode(FENCE_POSTS), .name = "Posts"},
    {.endPicture = spr::FenceFrame(FENCE_KERB), .spfxcode = FencePostCode(FENCE_KERB), .name = "Kerb"},
    {.endPicture = spr::FenceFrame(FENCE_ABODE), .spfxcode = FencePostCode(FENCE_ABODE), .name = "Abode"},
    {.endPicture = spr::FenceFrame(FENCE_FNC4), .spfxcode = FencePostCode(FENCE_FNC4), .name = "FNC4"},
    {.endPicture = spr::FenceFrame(FENCE_CORDON), .spfxcode = FencePostCode(FENCE_CORDON), .name = "Cordon"},
};

// A type may stand in more than one row: brick, stone and arched are in both the second and the
// third, so the class cannot be told from the type. Keep six entries in each row, because a
// shorter one still compiles and its missing entries become 0, which reads as the fence type with
// id 0. The extern declaration in the header is what lets other files see this const array.
const int32_t FenceClassRows[FenceClassCount][6] = {
    {FENCE_HEDGEROW, FENCE_PICKET, FENCE_PANEL, FENCE_RAILINGS, FENCE_PRIVET, FENCE_POSTS},
    {FENCE_DRYSTONE, FENCE_BRICK, FENCE_BRKHED, FENCE_STONE, FENCE_ARCHED, FENCE_BEAMED},
    {FENCE_MONOLITH, FENCE_BRICK, FENCE_STONE, FENCE_ARCHED, FENCE_GREY, FENCE_ELECTRIC},
};
