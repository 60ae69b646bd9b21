/*
 * Holds the product table and two lookups that check their index before reading it. A row's
 * position is its ProductId, so moving or inserting a row renumbers the products after it; rows 1
 * to 29 are real, while row 0 and rows 30 to 42 are placeholders. In a real row the name text is
 * offset by the number less one and the picture by the number itself. A cell suits a product when
 * its masked bits equal cellValue: for a kennel, 0x5c & 0x3c gives 0x1c and fits, but 0x3c does
 * not. Fields not named here, such as values and spfxrow, start at 0.
 */
#include "sim/product_types.h"

#include <cstring>

#include "media/sprite_numbers.h"
#include "ui/text_ids.h"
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
    {.name = "PineTree", .nameText = TXT_PRODUCT_NAMES + 0, .picture = spr::CarriedItem(1), .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_PINETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "PineTree", .nameText = TXT_PRODUCT_NAMES + 1, .picture = spr::CarriedItem(2), .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_PINETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .nameText = TXT_PRODUCT_NAMES + 2, .picture = spr::CarriedItem(3), .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .nameText = TXT_PRODUCT_NAMES + 3, .picture = spr::CarriedItem(4), .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .nameText = TXT_PRODUCT_NAMES + 4, .picture = spr::CarriedItem(5), .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .nameText = TXT_PRODUCT_NAMES + 5, .picture = spr::CarriedItem(6), .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .nameText = TXT_PRODUCT_NAMES + 6, .picture = spr::CarriedItem(7), .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "AppleTree", .nameText = TXT_PRODUCT_NAMES + 7, .picture = spr::CarriedItem(8), .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_APPLETREE, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "TubeSite", .nameText = TXT_PRODUCT_NAMES + 8, .picture = spr::CarriedItem(9), .footw = 1, .footh = 1, .cellMask = 0x0c, .spfxcode = SPFX_TUBE_DONE, .cellValue = 0x04, .clearw = 1, .clearh = 1},
    {.name = "Gas", .nameText = TXT_PRODUCT_NAMES + 9, .picture = spr::CarriedItem(10), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Computer", .nameText = TXT_PRODUCT_NAMES + 10, .picture = spr::CarriedItem(11), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Curtain", .nameText = TXT_PRODUCT_NAMES + 11, .picture = spr::CarriedItem(12), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Light", .nameText = TXT_PRODUCT_NAMES + 12, .picture = spr::CarriedItem(13), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Generator", .nameText = TXT_PRODUCT_NAMES + 13, .picture = spr::CarriedItem(14), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Medicine", .nameText = TXT_PRODUCT_NAMES + 14, .picture = spr::CarriedItem(15), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Casher", .nameText = TXT_PRODUCT_NAMES + 15, .picture = spr::CarriedItem(16), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Bed", .nameText = TXT_PRODUCT_NAMES + 16, .picture = spr::CarriedItem(17), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "TenantDIY", .nameText = TXT_PRODUCT_NAMES + 17, .picture = spr::CarriedItem(18), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "MouseTrap", .nameText = TXT_PRODUCT_NAMES + 18, .picture = spr::CarriedItem(19), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Trapdoor", .nameText = TXT_PRODUCT_NAMES + 19, .picture = spr::CarriedItem(20), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "GhostGunk", .nameText = TXT_PRODUCT_NAMES + 20, .picture = spr::CarriedItem(21), .cellMask = 0x10, .cellValue = 0x10},
    {.name = "Telephone", .nameText = TXT_PRODUCT_NAMES + 21, .picture = spr::CarriedItem(22), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "SteelDoor", .nameText = TXT_PRODUCT_NAMES + 22, .picture = spr::CarriedItem(23), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Safe", .nameText = TXT_PRODUCT_NAMES + 23, .picture = spr::CarriedItem(24), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "BurglarAlarm", .nameText = TXT_PRODUCT_NAMES + 24, .picture = spr::CarriedItem(25), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "DogKennel", .nameText = TXT_PRODUCT_NAMES + 25, .picture = spr::CarriedItem(26), .footw = 1, .footh = 1, .cellMask = 0x3c, .spfxcode = SPFX_KENNEL, .cellValue = 0x1c, .clearw = 1, .clearh = 1},
    {.name = "CafeMachine", .nameText = TXT_PRODUCT_NAMES + 26, .picture = spr::CarriedItem(27), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Audio", .nameText = TXT_PRODUCT_NAMES + 27, .picture = spr::CarriedItem(28), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    {.name = "Pinhole", .nameText = TXT_PRODUCT_NAMES + 28, .picture = spr::CarriedItem(29), .cellMask = 0x20, .cellValue = 0x20, .indoor = 1},
    DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY, DUMMY,
};
#undef DUMMY

// The range test comes first so that a bad number never reaches the table, and the null test
// protects strcmp. A placeholder is then recognised by the text of its name and not by its number,
// so the string here has to match the one in the DUMMY macro; if the two differed, row 0 and rows
// 30 to 42 would count as products. For example, 26 (the kennel) gives true, 0 and 35 are refused
// by name, and -1 and 43 by range.
bool ProductDefined(int32_t p) {
  return p >= 0 && p < ProductTypeCount && ProductTypes[p].name && std::strcmp(ProductTypes[p].name, "DefaultDummy") != 0;
}

// Product 5 gives TXT_PRODUCT_NAMES + 4, as the texts start with product 1. A placeholder row sets
// no nameText and so gives 0, the same answer as a number outside the table; a caller that has to
// tell the two apart must check the range itself.
int32_t ProductNameText(int32_t p) { return p >= 0 && p < ProductTypeCount ? ProductTypes[p].nameText : 0; }
