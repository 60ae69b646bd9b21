#include "game/game_tables.h"

#include "media/sprite_numbers.h"
#include "sim/char_types.h"
#include "sim/undes_ids.h"
#include "ui/text_ids.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// A level's tenants are shown by the picture of the tenants they raise.
constexpr int32_t LevelPicture(int32_t level) { return spr::Id(spr::BankMisc, spr::MiscCadetFirst + level); }

// The program's own column: the occupant types a class holds (its usual one,
// the alternative, and the one in place of the usual in an upgraded house).
// No class has a running cost: a tenant leaves on the first day of too much
// stress.
// Each level's tenants raise children of their level, Workers or Fixers
// (Gangsters from level 4); cousins raise Gangsters.
TenantClass TenantClasses[TenantClassCount] = {
    {.picture = LevelPicture(0), .name = "Level1A", .QuestionText = TXT_TENANT_OTHER_LEVEL, .OccupantTypes = {0, 5, 1}},
    {.picture = LevelPicture(0), .name = "Level1B", .QuestionText = TXT_TENANT_OTHER_LEVEL, .OccupantTypes = {0, 6, 1}},
    {.picture = LevelPicture(1), .name = "Level2A", .QuestionText = TXT_TENANT_OTHER_LEVEL, .OccupantTypes = {1, 5, 2}},
    {.picture = LevelPicture(1), .name = "Level2B", .QuestionText = TXT_TENANT_OTHER_LEVEL, .OccupantTypes = {1, 6, 2}},
    {.picture = LevelPicture(2), .name = "Level3A", .QuestionText = TXT_TENANT_OTHER_LEVEL, .OccupantTypes = {2, 5, 3}},
    {.picture = LevelPicture(2), .name = "Level3B", .QuestionText = TXT_TENANT_OTHER_LEVEL, .OccupantTypes = {2, 6, 3}},
    {.picture = LevelPicture(3), .name = "Level4A", .QuestionText = TXT_TENANT_OTHER_LEVEL, .OccupantTypes = {3, 5, 4}},
    {.picture = LevelPicture(3), .name = "Level4B", .QuestionText = TXT_TENANT_OTHER_LEVEL, .OccupantTypes = {3, 7, 4}},
    {.picture = LevelPicture(4), .name = "Level5A", .QuestionText = TXT_TENANT_OTHER_LEVEL, .OccupantTypes = {4, 5, 4}},
    {.picture = LevelPicture(4), .name = "Level5B", .QuestionText = TXT_TENANT_OTHER_LEVEL, .OccupantTypes = {4, 7, 4}},
    {.name = "CousinA", .OccupantTypes = {7, 6, 7}},
    {.name = "CousinB", .OccupantTypes = {7, 6, 7}},
    {.name = "CousinC", .OccupantTypes = {7, 6, 7}},
    {.name = "CousinD", .OccupantTypes = {7, 6, 7}},
    {.name = "Empty", .OccupantTypes = {9, 9, 9}},
    {.name = "Cockroach", .OccupantTypes = {9, 9, 9}},
    {.name = "ResTenant", .OccupantTypes = {9, 9, 9}},
    {.name = "HQTenant", .OccupantTypes = {9, 9, 9}},
    {.name = "Utilities", .OccupantTypes = {9, 9, 9}},
    {.name = "Undesirable", .OccupantTypes = {9, 9, 9}},
    {.name = "Undesirable", .OccupantTypes = {9, 9, 9}},
    {.name = "Undesirable", .OccupantTypes = {9, 9, 9}},
    {.name = "Undesirable", .OccupantTypes = {9, 9, 9}},
    {.name = "Undesirable", .OccupantTypes = {9, 9, 9}},
    {.name = "Undesirable", .OccupantTypes = {9, 9, 9}},
};

// Name texts and the small icons of the yard and the top bar.
constexpr int32_t MaterialIcon(int32_t m) { return spr::Id(spr::BankStatus2, spr::Status2MaterialFirst + m); }
ResourceType ResourceTypes[ResourceTypeCount] = {{.name = "Cement", .nameText = TXT_MATERIAL_NAME_CEMENT, .icon = MaterialIcon(0)},
                                                 {.name = "Brick", .nameText = TXT_MATERIAL_NAME_BRICK, .icon = MaterialIcon(1)},
                                                 {.name = "Steel", .nameText = TXT_MATERIAL_NAME_STEEL, .icon = MaterialIcon(2)}};

// The acts in each kind's list order (the abode screen offers the first two);
// an abode's undesirable goes out by itself on the random appearance.
// The abodes' panel pictures and the undesirables' own animations for the view panel.
UndesType UndesTypes[UndesTypeCount] = {
    {.name = "Hoods", .charType = ctHoods, .background = "BGHOODS.", .panelPicture = "CTBADBOY.", .panelAnimFlag = 1,
     .actCount = 4,
     .acts = {ACT_HOOD7_KIDNAP, ACT_HOOD5_ARSON, ACT_HOOD6_PICKET, ACT_HOOD1_EXTORT, -1}, .outingAct = ACT_RANDOM_APPEAR},
    {.name = "Priest", .charType = ctPriest, .background = "BGPRIEST.", .panelPicture = "CTLEG.", .panelAnimFlag = 1,
     .actCount = 3,
     .acts = {ACT_PRIEST1_RESOURCE, ACT_PRIEST5_FREE, ACT_PRIEST3_MONEY, -1, -1}, .outingAct = ACT_RANDOM_APPEAR},
    {.name = "Ghosts", .charType = ctGhost, .background = "BGGHOST.", .panelPicture = "CTGHOST.", .panelAnimFlag = 1,
     .actCount = 4,
     .acts = {ACT_GHOST2_POSSESS, ACT_GHOST4_INVIS, ACT_GHOST1_HAUNT, ACT_GHOST3_ZOMBIE, -1}, .outingAct = ACT_RANDOM_APPEAR},
    {.name = "Hooker", .charType = ctHooker, .background = "BGHOOKER.", .panelPicture = "CTSPICE.", .panelAnimFlag = 1,
     .actCount = 3,
     .acts = {ACT_HOOKER4_STRIP, ACT_HOOKER5_DISTRACT, ACT_HOOKER6_PARTY, -1, -1}, .outingAct = ACT_RANDOM_APPEAR},
    {.name = "Bruto", .charType = ctBruto, .background = "BGBRUTO.", .panelPicture = "CTMOTOR.", .panelAnimFlag = 1,
     .actCount = 4,
     .acts = {ACT_BRUTO5_DERVISH, ACT_BRUTO1_DESTROY, ACT_BRUTO2_RAMPAGE, ACT_BRUTO3_FENCE, -1}, .outingAct = ACT_RANDOM_APPEAR},
    {.name = "Sabot", .charType = ctSabot, .background = "BGSABOT.", .panelPicture = "CTCRAZY.", .panelAnimFlag = 1,
     .actCount = 2,
     .acts = {ACT_SABOT2_BOMB, ACT_SABOT3_FLOOD, -1, -1, -1}, .outingAct = ACT_RANDOM_APPEAR},
    {.name = "Delivery", .charType = ctDelivery, .actCount = 5,
     .acts = {ACT_DELIVER_GOODS, ACT_DELIVER_GOODS, ACT_DELIVER_GOODS, ACT_DELIVER_GOODS, ACT_DELIVER_GOODS},
     .outingAct = ACT_DELIVER_GOODS},
};

constexpr int32_t CadetPicture(int32_t type) { return spr::Id(spr::BankMisc, spr::MiscCadetFirst + type); }
CadetType CadetTypes[CadetTypeCount] = {
    {.name = "Tenant1", .nameText = 867, .tenantFlag = 1, .picture = CadetPicture(0)},
    {.name = "Tenant2", .nameText = 868, .tenantFlag = 1, .picture = CadetPicture(1)},
    {.name = "Tenant3", .nameText = 869, .tenantFlag = 1, .picture = CadetPicture(2)},
    {.name = "Tenant4", .nameText = 870, .tenantFlag = 1, .picture = CadetPicture(3)},
    {.name = "Tenant5", .nameText = 871, .tenantFlag = 1, .picture = CadetPicture(4)},
    {.name = "Workers", .nameText = 872, .picture = CadetPicture(5)},
    {.name = "Fixers", .nameText = 873, .picture = CadetPicture(6)},
    {.name = "Gangsters", .nameText = 874, .picture = CadetPicture(7)},
    {.name = "Rent", .picture = CadetPicture(8)},
    {.name = "Invalid", .picture = CadetPicture(9)},
};

// Words 1..16: starting cash, loan limit, the computer teams' raid timing
// (first raid base and range, wave delay base and range, raid delay base and
// range), the abode percentage, the delays of two computer-team tokens, the
// character program's percentage, two unread words, the least days between
// abode decisions, and the DIFFICULTY value of the game constants.
DifficultyDef DifficultyDefs[DifficultyCount] = {
    {"Easy", {300000, 150000, 36000, 360, 720, 360, 90, 60, 80, 120, 240, 150, 50, 10, 360, 0}},
    {"Medium", {200000, 100000, 2160, 720, 180, 180, 30, 30, 70, 90, 120, 100, 50, 40, 210, 0}},
    {"Difficult", {100000, 50000, 1080, 360, 90, 90, 15, 15, 60, 30, 60, 50, 50, 80, 120, 0}},
    {"Demo", {300000, 150000, 60, 60, 120, 90, 120, 60, 50, 120, 30, 150, 50, 10, 15, 0}},
};
