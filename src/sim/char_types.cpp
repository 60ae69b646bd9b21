#include "sim/char_types.h"

#include "media/sound_ids.h"
#include "media/sprite_numbers.h"
#include "sim/programs.h"
#include "sim/tool_ids.h"
#include "sim/tool_types.h"

// Rows name only the fields they set; the rest start at 0. The CHARACTERS
// columns are filled from the game constants at start-up.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
constexpr int32_t Icon(int32_t index) { return spr::Id(spr::BankMisc, index); }
}  // namespace

CharType CharTypes[CharTypeCount] = {
    // ctWorker
    {.flags = 0x80080FF, .flags2 = 0x8400, .icon = Icon(spr::MiscIconWorker), .name = "Worker", .fileName = "CTWORKER.",
     .nameText = 793, .nameText2 = 794, .nameSet = 1, .height = 22,
     .selectSpeech = {SND_SLWOR1, 2}, .orderSpeech = {SND_MVWOR1, 1},
     .orderSpeech2 = {SND_ATWOR1, 1}, .orderSpeech3 = {SND_TKWOR1, 1},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = TOOL_HANDS},
    // ctFixer
    {.flags = 0x80080BF, .flags2 = 0x8400, .icon = Icon(spr::MiscIconFixer), .name = "Fixer", .fileName = "CTFIXER.",
     .nameText = 795, .nameText2 = 796, .nameSet = 1, .height = 22,
     .selectSpeech = {SND_SLFIX1, 4}, .orderSpeech = {SND_MVFIX1, 1},
     .orderSpeech2 = {SND_ATFIX1, 1}, .orderSpeech3 = {SND_TKFIX1, 1},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = TOOL_FIXERTOOL},
    // ctGangster
    {.flags = 0x80000BF, .flags2 = 0x8400, .icon = Icon(spr::MiscIconGangster), .name = "Gangster", .fileName = "CTKILLER.",
     .nameText = 797, .nameText2 = 798, .nameSet = 2, .height = 22,
     .selectSpeech = {SND_SLGAN1, 4}, .orderSpeech = {SND_MVGAN1, 1},
     .orderSpeech2 = {SND_ATGAN1, 1}, .orderSpeech3 = {SND_KLGAN1, 1},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = TOOL_GKNIFE},
    // ctCousin
    {.flags = 0x29F, .flags2 = 0x8400, .icon = 0, .name = "Cousin", .fileName = "CTMALE.",
     .nameText = 803, .nameText2 = 803, .nameSet = 3, .height = 21,
     .selectSpeech = {SND_SLCOUS, 1}, .orderSpeech = {SND_MVCOU1, 2},
     .orderSpeech2 = {SND_ATCOU1, 2}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Tenant, .defaultTool = TOOL_COUSIN},
    // ctTenantM
    {.flags = 0x29F, .flags2 = 0x8400, .icon = 0, .name = "TenantM", .fileName = "CTMALE.",
     .nameText = 799, .nameText2 = 800, .nameSet = 1, .height = 21,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVTENM, 1},
     .orderSpeech2 = {SND_ATTENM, 1}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Tenant, .defaultTool = TOOL_TENANT},
    // ctTenantF
    {.flags = 0x40029F, .flags2 = 0x8400, .icon = 0, .name = "TenantF", .fileName = "CTFEMALE.",
     .nameText = 801, .nameText2 = 802, .nameSet = 4, .height = 21,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVTENF, 1},
     .orderSpeech2 = {SND_ATTENF, 1}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Tenant, .defaultTool = TOOL_TENANT},
    // ctChild1
    {.flags = 0x81, .flags2 = 0x8000, .icon = 0, .name = "Child1", .fileName = "CTMALE.",
     .nameText = 805, .nameText2 = 806, .nameSet = 11, .height = 10,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVCHLD, 1},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Child, .defaultTool = TOOL_CHILDREN},
    // ctChild2
    {.flags = 0x81, .flags2 = 0x8000, .icon = 0, .name = "Child2", .fileName = "CTMALE.",
     .nameText = 807, .nameText2 = 808, .nameSet = 11, .height = 14,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVCHLD, 1},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Child, .defaultTool = TOOL_CHILDREN},
    // ctChild3
    {.flags = 0x81, .flags2 = 0x8000, .icon = 0, .name = "Child3", .fileName = "CTMALE.",
     .nameText = 809, .nameText2 = 810, .nameSet = 11, .height = 16,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVCHLD, 1},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Child, .defaultTool = TOOL_CHILDREN},
    // ctBruto
    {.flags = 0x1088009D, .flags2 = 0xC000, .icon = 0, .name = "Bruto", .fileName = "CTMOTOR.",
     .nameText = 811, .nameText2 = 812, .nameSet = 6, .height = 32,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVBRUT, 1},
     .orderSpeech2 = {SND_ATBRUT, 1}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = TOOL_BRUTO},
    // ctPriest
    {.flags = 0x1088009D, .flags2 = 0xC000, .icon = 0, .name = "Priest", .fileName = "CTLEG.",
     .nameText = 813, .nameText2 = 814, .nameSet = 10, .height = 25,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVPRST, 1},
     .orderSpeech2 = {SND_ATPRST, 1}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = TOOL_PRIEST},
    // ctSabot
    {.flags = 0x108A009D, .flags2 = 0xC000, .icon = 0, .name = "Sabot", .fileName = "CTCRAZY.",
     .nameText = 815, .nameText2 = 816, .nameSet = 5, .height = 25,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVSABO, 1},
     .orderSpeech2 = {SND_ATSABO, 1}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = TOOL_SABOT},
    // ctGhost
    {.flags = 0x10880099, .flags2 = 0x4000, .icon = 0, .name = "Ghost", .fileName = "CTGHOST.",
     .nameText = 817, .nameText2 = 818, .nameSet = 7, .height = 25,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVGHOS, 1},
     .orderSpeech2 = {SND_ATGHOS, 1}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = TOOL_GHOST},
    // ctHoods
    {.flags = 0x1088009D, .flags2 = 0xC000, .icon = 0, .name = "Hoods", .fileName = "CTBADBOY.",
     .nameText = 819, .nameText2 = 820, .nameSet = 1, .height = 26,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVHOOD, 1},
     .orderSpeech2 = {SND_ATHOOD, 1}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = TOOL_HOOD},
    // ctHooker
    {.flags = 0x10C8009D, .flags2 = 0xC000, .icon = 0, .name = "Hooker", .fileName = "CTSPICE.",
     .nameText = 821, .nameText2 = 822, .nameSet = 4, .height = 26,
     .selectSpeech = {SND_SLHOOK, 1}, .orderSpeech = {SND_MVHOOK, 1},
     .orderSpeech2 = {SND_ATHOOK, 1}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = TOOL_HOOKER},
    // ctZombie
    {.flags = 0x10980209, .flags2 = 0xC000, .icon = 0, .name = "Zombie", .fileName = "CTZOMBIE.",
     .nameText = 823, .nameText2 = 824, .nameSet = 7, .height = 26,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_QUIET, 0},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Undes, .defaultTool = TOOL_ZOMBIE},
    // ctPolice
    {.flags = 0x18011D, .flags2 = 0x8000, .icon = 0, .name = "Police", .fileName = "CTPOLICE.",
     .nameText = 825, .nameText2 = 826, .nameSet = 1, .height = 26,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_QUIET, 0},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Police, .defaultTool = TOOL_POLICE},
    // ctCockroach
    {.flags = 0x80205, .flags2 = 0x408000, .icon = 0, .name = "Cockroach", .fileName = "CTROACH.",
     .nameText = 827, .nameText2 = 828, .nameSet = 9, .height = 26,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_QUIET, 0},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Cockroach, .defaultTool = TOOL_COCKROACH},
    // ctDog
    {.flags = 0x80005, .flags2 = 0x408000, .icon = 0, .name = "Dog", .fileName = "CTDOG.",
     .nameText = 829, .nameText2 = 830, .nameSet = 8, .height = 26,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_QUIET, 0},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Dog, .defaultTool = TOOL_DOG},
    // ctDelivery
    {.flags = 0x880095, .flags2 = 0x8000, .icon = 0, .name = "Delivery", .fileName = "CTDELI.",
     .nameText = 831, .nameText2 = 832, .nameSet = 1, .height = 26,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_QUIET, 0},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Delivery, .defaultTool = TOOL_DELIVERY},
    // ctTenantM2
    {.flags = 0x1, .flags2 = 0x8000, .icon = 0, .name = "TenantM", .fileName = "CTMALE.",
     .nameText = 799, .nameText2 = 800, .nameSet = 1, .height = 21,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVTENM, 1},
     .orderSpeech2 = {SND_ATTENM, 1}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = TOOL_TENANT},
    // ctTenantF2
    {.flags = 0x40008F, .flags2 = 0x8000, .icon = 0, .name = "TenantF", .fileName = "CTFEMALE.",
     .nameText = 801, .nameText2 = 802, .nameSet = 4, .height = 21,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_MVTENF, 1},
     .orderSpeech2 = {SND_ATTENM, 1}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = TOOL_TENANT},
    // ctBrazier
    {.flags = 0x80001, .flags2 = 0x1000, .icon = 0, .name = "Brazier", .fileName = "DEFAULT.",
     .nameText = 833, .nameText2 = 834, .nameSet = 1, .height = 21,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_QUIET, 0},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = TOOL_TENANT},
    // ctBomb
    {.flags = 0x0, .flags2 = 0x800, .icon = 0, .name = "Bomb", .fileName = "DEFAULT.",
     .nameText = 0, .nameText2 = 0, .nameSet = 1, .height = 21,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_QUIET, 0},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = TOOL_TENANT},
    // ctWaster
    {.flags = 0x18021D, .flags2 = 0x8000, .icon = 0, .name = "Waster", .fileName = "CTWASTER.",
     .nameText = 835, .nameText2 = 836, .nameSet = 1, .height = 26,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_QUIET, 0},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = TOOL_WASTER},
    // ctBeacon
    {.flags = 0x180001, .flags2 = 0x800, .icon = 0, .name = "Beacon", .fileName = "CTBEACON.",
     .nameText = 837, .nameText2 = 838, .nameSet = 1, .height = 21,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_QUIET, 0},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = TOOL_TENANT},
    // ctBribe
    {.flags = 0x180001, .flags2 = 0x800, .icon = 0, .name = "Bribe", .fileName = "DEFAULT.",
     .nameText = 839, .nameText2 = 840, .nameSet = 1, .height = 21,
     .selectSpeech = {SND_QUIET, 0}, .orderSpeech = {SND_QUIET, 0},
     .orderSpeech2 = {SND_QUIET, 0}, .orderSpeech3 = {SND_QUIET, 0},
     .destructor = PrgId::DESTR_Kill_Character, .defaultTool = TOOL_TENANT},
    // ctDummy
    {.flags = 0x0, .flags2 = 0x0, .icon = 0, .name = "Dummy", .fileName = "DEFAULT.",
     .nameText = 0, .nameText2 = 0, .nameSet = 1, .height = 26,
     .selectSpeech = {SND_SLGRO1, 4}, .orderSpeech = {SND_MVGRO1, 2},
     .orderSpeech2 = {SND_ATGRO1, 2}, .orderSpeech3 = {SND_TKGRO1, 2},
     .destructor = PrgId::None, .defaultTool = TOOL_HANDS},
};
