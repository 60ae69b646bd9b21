/*
 * Defines the shared table that gives each character type its flags, names, icon, speech, height,
 * destructor program and default tool. Code looks a row up by the type number held in a character,
 * as PickUpItem does to get the carrier's height. Carried objects such as braziers, bombs and
 * beacons have rows here as well, so they go through the same lookups as people. The table is not
 * const, because start-up code writes the remaining columns into it, and those columns read 0
 * until that has run.
 */
#include "sim/char_types.h"

#include "media/sprite_numbers.h"
#include "sim/programs.h"
#include "sim/tool_types.h"

// Rows name only the fields they set; the rest start at 0. The CHARACTERS
// columns are filled from the game constants at start-up.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
// Joins an index in the miscellaneous sprite bank with the bank itself, so that rows hold a
// complete sprite id. The worker, fixer and gangster rows use it; the other rows have icon 0.
constexpr int32_t Icon(int32_t index) { return spr::Id(spr::BankMisc, index); }
}  // namespace

// Rows are found by position alone, so their order must follow the ct constants; a missing row
// would shift the later ones and leave a zeroed row at the end. Some bits match those tested in
// carried_items.cpp: 0x10000000 in flags, set from ctBruto to ctZombie, marks an undesirable, and
// in flags2 0x400 lets a character carry, 0x800 lets anyone take an object and 0x1000 only its
// team. A worker's 0x8400 thus includes 0x400. Height places a carried object: a worker's 22 gives
// a zadjust of -4 - 22 = -26.
CharType CharTypes[CharTypeCount] = {
    // ctWorker
    {.flags = 0x80080FF, .flags2 = 0x8400, .icon = Icon(spr::MiscIcon64), .name = "Worker", .fileName = "CTWORKER.",
     .nameText = 793, .nameText2 = 794, .nameSet = 1, .height = 22,
     .selectSpeech = {122, 2}, .orderSpeech = {104, 1}, .orderSpeech2 = {89, 1}, .orderSpeech3 = {141, 1},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = 0},
    // ctFixer
    {.flags = 0x80080BF, .flags2 = 0x8400, .icon = Icon(spr::MiscIcon69), .name = "Fixer", .fileName = "CTFIXER.",
     .nameText = 795, .nameText2 = 796, .nameSet = 1, .height = 22,
     .selectSpeech = {124, 4}, .orderSpeech = {105, 1}, .orderSpeech2 = {90, 1}, .orderSpeech3 = {142, 1},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = 10},
    // ctGangster
    {.flags = 0x80000BF, .flags2 = 0x8400, .icon = Icon(spr::MiscIcon70), .name = "Gangster", .fileName = "CTKILLER.",
     .nameText = 797, .nameText2 = 798, .nameSet = 2, .height = 22,
     .selectSpeech = {128, 4}, .orderSpeech = {106, 1}, .orderSpeech2 = {91, 1}, .orderSpeech3 = {145, 1},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = 6},
    // ctCousin
    {.flags = 0x29F, .flags2 = 0x8400, .icon = 0, .name = "Cousin", .fileName = "CTMALE.",
     .nameText = 803, .nameText2 = 803, .nameSet = 3, .height = 21,
     .selectSpeech = {132, 1}, .orderSpeech = {109, 2}, .orderSpeech2 = {94, 2}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Tenant, .defaultTool = 13},
    // ctTenantM
    {.flags = 0x29F, .flags2 = 0x8400, .icon = 0, .name = "TenantM", .fileName = "CTMALE.",
     .nameText = 799, .nameText2 = 800, .nameSet = 1, .height = 21,
     .selectSpeech = {0, 0}, .orderSpeech = {107, 1}, .orderSpeech2 = {92, 1}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Tenant, .defaultTool = 12},
    // ctTenantF
    {.flags = 0x40029F, .flags2 = 0x8400, .icon = 0, .name = "TenantF", .fileName = "CTFEMALE.",
     .nameText = 801, .nameText2 = 802, .nameSet = 4, .height = 21,
     .selectSpeech = {0, 0}, .orderSpeech = {108, 1}, .orderSpeech2 = {93, 1}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Tenant, .defaultTool = 12},
    // ctChild1
    {.flags = 0x81, .flags2 = 0x8000, .icon = 0, .name = "Child1", .fileName = "CTMALE.",
     .nameText = 805, .nameText2 = 806, .nameSet = 11, .height = 10,
     .selectSpeech = {0, 0}, .orderSpeech = {111, 1}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Child, .defaultTool = 14},
    // ctChild2
    {.flags = 0x81, .flags2 = 0x8000, .icon = 0, .name = "Child2", .fileName = "CTMALE.",
     .nameText = 807, .nameText2 = 808, .nameSet = 11, .height = 14,
     .selectSpeech = {0, 0}, .orderSpeech = {111, 1}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Child, .defaultTool = 14},
    // ctChild3
    {.flags = 0x81, .flags2 = 0x8000, .icon = 0, .name = "Child3", .fileName = "CTMALE.",
     .nameText = 809, .nameText2 = 810, .nameSet = 11, .height = 16,
     .selectSpeech = {0, 0}, .orderSpeech = {111, 1}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Child, .defaultTool = 14},
    // ctBruto
    {.flags = 0x1088009D, .flags2 = 0xC000, .icon = 0, .name = "Bruto", .fileName = "CTMOTOR.",
     .nameText = 811, .nameText2 = 812, .nameSet = 6, .height = 32,
     .selectSpeech = {0, 0}, .orderSpeech = {112, 1}, .orderSpeech2 = {96, 1}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = 15},
    // ctPriest
    {.flags = 0x1088009D, .flags2 = 0xC000, .icon = 0, .name = "Priest", .fileName = "CTLEG.",
     .nameText = 813, .nameText2 = 814, .nameSet = 10, .height = 25,
     .selectSpeech = {0, 0}, .orderSpeech = {113, 1}, .orderSpeech2 = {97, 1}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = 16},
    // ctSabot
    {.flags = 0x108A009D, .flags2 = 0xC000, .icon = 0, .name = "Sabot", .fileName = "CTCRAZY.",
     .nameText = 815, .nameText2 = 816, .nameSet = 5, .height = 25,
     .selectSpeech = {0, 0}, .orderSpeech = {114, 1}, .orderSpeech2 = {98, 1}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = 17},
    // ctGhost
    {.flags = 0x10880099, .flags2 = 0x4000, .icon = 0, .name = "Ghost", .fileName = "CTGHOST.",
     .nameText = 817, .nameText2 = 818, .nameSet = 7, .height = 25,
     .selectSpeech = {0, 0}, .orderSpeech = {115, 1}, .orderSpeech2 = {99, 1}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = 18},
    // ctHoods
    {.flags = 0x1088009D, .flags2 = 0xC000, .icon = 0, .name = "Hoods", .fileName = "CTBADBOY.",
     .nameText = 819, .nameText2 = 820, .nameSet = 1, .height = 26,
     .selectSpeech = {0, 0}, .orderSpeech = {116, 1}, .orderSpeech2 = {100, 1}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = 19},
    // ctHooker
    {.flags = 0x10C8009D, .flags2 = 0xC000, .icon = 0, .name = "Hooker", .fileName = "CTSPICE.",
     .nameText = 821, .nameText2 = 822, .nameSet = 4, .height = 26,
     .selectSpeech = {133, 1}, .orderSpeech = {117, 1}, .orderSpeech2 = {101, 1}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = 20},
    // ctZombie
    {.flags = 0x10980209, .flags2 = 0xC000, .icon = 0, .name = "Zombie", .fileName = "CTZOMBIE.",
     .nameText = 823, .nameText2 = 824, .nameSet = 7, .height = 26,
     .selectSpeech = {0, 0}, .orderSpeech = {0, 0}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = 21},
    // ctPolice
    {.flags = 0x18011D, .flags2 = 0x8000, .icon = 0, .name = "Police", .fileName = "CTPOLICE.",
     .nameText = 825, .nameText2 = 826, .nameSet = 1, .height = 26,
     .selectSpeech = {0, 0}, .orderSpeech = {0, 0}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Police, .defaultTool = 22},
    // ctCockroach
    {.flags = 0x80205, .flags2 = 0x408000, .icon = 0, .name = "Cockroach", .fileName = "CTROACH.",
     .nameText = 827, .nameText2 = 828, .nameSet = 9, .height = 26,
     .selectSpeech = {0, 0}, .orderSpeech = {0, 0}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Cockroach, .defaultTool = 23},
    // ctDog
    {.flags = 0x80005, .flags2 = 0x408000, .icon = 0, .name = "Dog", .fileName = "CTDOG.",
     .nameText = 829, .nameText2 = 830, .nameSet = 8, .height = 26,
     .selectSpeech = {0, 0}, .orderSpeech = {0, 0}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Dog, .defaultTool = 24},
    // ctDelivery
    {.flags = 0x880095, .flags2 = 0x8000, .icon = 0, .name = "Delivery", .fileName = "CTDELI.",
     .nameText = 831, .nameText2 = 832, .nameSet = 1, .height = 26,
     .selectSpeech = {0, 0}, .orderSpeech = {0, 0}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Delivery, .defaultTool = 25},
    // ctTenantM2
    {.flags = 0x1, .flags2 = 0x8000, .icon = 0, .name = "TenantM", .fileName = "CTMALE.",
     .nameText = 799, .nameText2 = 800, .nameSet = 1, .height = 21,
     .selectSpeech = {0, 0}, .orderSpeech = {107, 1}, .orderSpeech2 = {92, 1}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = 12},
    // ctTenantF2
    {.flags = 0x40008F, .flags2 = 0x8000, .icon = 0, .name = "TenantF", .fileName = "CTFEMALE.",
     .nameText = 801, .nameText2 = 802, .nameSet = 4, .height = 21,
     .selectSpeech = {0, 0}, .orderSpeech = {108, 1}, .orderSpeech2 = {92, 1}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = 12},
    // ctBrazier
    {.flags = 0x80001, .flags2 = 0x1000, .icon = 0, .name = "Brazier", .fileName = "DEFAULT.",
     .nameText = 833, .nameText2 = 834, .nameSet = 1, .height = 21,
     .selectSpeech = {0, 0}, .orderSpeech = {0, 0}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = 12},
    // ctBomb
    {.flags = 0x0, .flags2 = 0x800, .icon = 0, .name = "Bomb", .fileName = "DEFAULT.",
     .nameText = 0, .nameText2 = 0, .nameSet = 1, .height = 21,
     .selectSpeech = {0, 0}, .orderSpeech = {0, 0}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = 12},
    // ctWaster
    {.flags = 0x18021D, .flags2 = 0x8000, .icon = 0, .name = "Waster", .fileName = "CTWASTER.",
     .nameText = 835, .nameText2 = 836, .nameSet = 1, .height = 26,
     .selectSpeech = {0, 0}, .orderSpeech = {0, 0}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = 26},
    // ctBeacon
    {.flags = 0x180001, .flags2 = 0x800, .icon = 0, .name = "Beacon", .fileName = "CTBEACON.",
     .nameText = 837, .nameText2 = 838, .nameSet = 1, .height = 21,
     .selectSpeech = {0, 0}, .orderSpeech = {0, 0}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = 12},
    // ctBribe
    {.flags = 0x180001, .flags2 = 0x800, .icon = 0, .name = "Bribe", .fileName = "DEFAULT.",
     .nameText = 839, .nameText2 = 840, .nameSet = 1, .height = 21,
     .selectSpeech = {0, 0}, .orderSpeech = {0, 0}, .orderSpeech2 = {0, 0}, .orderSpeech3 = {0, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = 12},
    // ctDummy
    {.flags = 0x0, .flags2 = 0x0, .icon = 0, .name = "Dummy", .fileName = "DEFAULT.",
     .nameText = 0, .nameText2 = 0, .nameSet = 1, .height = 26,
     .selectSpeech = {134, 4}, .orderSpeech = {118, 2}, .orderSpeech2 = {102, 2}, .orderSpeech3 = {143, 2},
     .destructor = PrgId::None, .defaultTool = 0},
};
