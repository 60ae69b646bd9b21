#include "sim/product_types.h"

#include <cstring>

#include "world/spfx_codes.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#define DUMMY {.name = "DefaultDummy"}
// The program's own columns: where a product goes. Trees and kennels take a
// garden cell of a plot (walkable, built on, no house), a tube site an open
// cell of a block, gunk any walkable cell; the rest are fitted inside houses.
// The products that stand on the map carry the item code of their overlay.
ProductType ProductTypes[ProductTypeCount] = {
    DUMMY,
    {.name = "PineTree", .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_PINETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "PineTree", .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_PINETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "TubeSite", .footw = 1, .footh = 1, .cellMask = 0x0c, .spfxcode = SPFX_TUBE_DONE, .cellValue = 0x04, .clearw = 1, .clearh = 1},
    {.name = "Gas", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Computer", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Curtain", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Light", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Generator", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Medicine", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Casher", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Bed", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "TenantDIY", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "MouseTrap", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Trapdoor", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "GhostGunk", .cellMask = 0x10, .cellValue = 0x10},
    {.name = "Telephone", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "SteelDoor", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Safe", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "BurglarAlarm", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "DogKennel", .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_KENNEL, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "CafeMachine", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Audio", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Pinhole", .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY,
};
#undef DUMMY

bool ProductDefined(int32_t p) {
  return p >= 0 && p < ProductTypeCount && ProductTypes[p].name && std::strcmp(ProductTypes[p].name, "DefaultDummy") != 0;
}
