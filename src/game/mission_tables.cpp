/*
 * Holds the campaign's fixed records and switches the game between them. SetMissionTables checks
 * LevelNo and Difficulty, then points the mission, chapter, difficulty and brazier pointers at the
 * matching entries, so it has to run again whenever LevelNo, Difficulty or fDemo changes. The
 * timed arrivals are written as typed sections and flattened at compile time into one array of
 * words. A reader takes a start index from FindTriggerSection and steps by TriggerRowWords through
 * TriggerRowAt until that returns null.
 */
#include "game/mission_tables.h"

#include <array>

#include "game/game_state.h"
#include "game/level_defs.h"

namespace {

// Mission texts: a chapter's missions use runs of consecutive text ids.
constexpr MissionDef Mission(uint32_t level, uint32_t text, uint32_t mask, const char* voice, uint32_t chapter) {
  // The name's text id follows from the mission number: mission 11 gets 906 + 11 = 917. The demo
  // rows cannot go through here, because row 55 must also give 917, so they spell out the whole
  // record.
  return {906 + level, text, mask, voice, chapter};
}

}  // namespace

// Indexed by LevelNo, so the order of the rows matters, and the first argument of each Mission row
// has to equal its index or the wrong name is shown. The mask is read bit by bit: 0xc is 4 + 8,
// slots 2 and 3, while 0x8 is slot 3 alone.
const MissionDef MissionDefs[MissionCount] = {
    Mission(0, 490, 0x0, "V_MT01", 0),   Mission(1, 491, 0x0, "V_MT02", 0),   Mission(2, 492, 0x0, "V_MT03", 0),
    Mission(3, 493, 0x0, "V_MT04", 0),   Mission(4, 494, 0x0, "V_MT05", 0),   Mission(5, 495, 0x0, "V_MT06", 0),
    Mission(6, 496, 0x8, "V_MT07", 0),   Mission(7, 498, 0x8, "V_MT08", 0),   Mission(8, 499, 0x8, "V_MT09", 0),
    Mission(9, 500, 0x8, "V_MT10", 0),   Mission(10, 501, 0x8, "V_MT11", 0),  Mission(11, 504, 0xc, "V_MC01", 1),
    Mission(12, 505, 0xc, "V_MC02", 1),  Mission(13, 506, 0xc, "V_MC03", 1),  Mission(14, 507, 0xc, "V_MC04", 1),
    Mission(15, 508, 0xc, "V_MC05", 1),  Mission(16, 509, 0xc, "V_MC06", 1),  Mission(17, 510, 0xc, "V_MC07", 1),
    Mission(18, 511, 0xc, "V_MC08", 1),  Mission(19, 512, 0xc, "V_MC09", 1),  Mission(20, 513, 0xc, "V_MC10", 1),
    Mission(21, 517, 0x8, "V_MR01", 2),  Mission(22, 518, 0x8, "V_MR02", 2),  Mission(23, 520, 0x8, "V_MR03", 2),
    Mission(24, 521, 0x8, "V_MR04", 2),  Mission(25, 522, 0x8, "V_MR05", 2),  Mission(26, 523, 0x8, "V_MR06", 2),
    Mission(27, 524, 0x8, "V_MR07", 2),  Mission(28, 525, 0x8, "V_MR08", 2),  Mission(29, 529, 0x10, "V_MD01", 3),
    Mission(30, 530, 0x10, "V_MD03", 3), Mission(31, 531, 0x10, "V_MD02", 3), Mission(32, 532, 0x10, "V_MD04", 3),
    Mission(33, 533, 0x10, "V_MD05", 3), Mission(34, 534, 0x10, "V_MD06", 3), Mission(35, 535, 0x10, "V_MD07", 3),
    Mission(36, 536, 0x10, "V_MD08", 3), Mission(37, 540, 0x1b, "V_ME01", 4), Mission(38, 541, 0x1b, "V_ME02", 4),
    Mission(39, 542, 0x1b, "V_ME03", 4), Mission(40, 543, 0x1b, "V_ME04", 4), Mission(41, 544, 0x1b, "V_ME05", 4),
    Mission(42, 545, 0x10, "V_ME06", 4), Mission(43, 548, 0xf, "V_MI01", 5),  Mission(44, 549, 0xf, "V_MI02", 5),
    Mission(45, 550, 0xf, "V_MI03", 5),  Mission(46, 551, 0xf, "V_MI04", 5),  Mission(47, 552, 0xf, "V_MI05", 5),
    Mission(48, 553, 0xf, "V_MI06", 5),  Mission(49, 557, 0x1f, "V_MP01", 6), Mission(50, 558, 0x1f, "V_MP02", 6),
    Mission(51, 559, 0x1f, "V_MP03", 6), Mission(52, 560, 0x1f, "V_MP04", 6), Mission(53, 561, 0x1f, "V_MP05", 6),
    // The demo repeats the first mission of chapters 0..4.
    {906, 490, 0x1e, "V_MT01", 0},       {917, 504, 0x1e, "V_MC01", 1},       {927, 517, 0x1e, "V_MR01", 2},
    {935, 529, 0x1e, "V_MD01", 3},       {943, 540, 0x1e, "V_ME01", 4},
};

// Has to agree with the chapter column above: an entry is the first campaign row of its chapter.
// Chapter 2 starts at 21 and runs to 28, the row before chapter 3's entry, 29.
const int32_t ChapterFirstMission[ChapterCount] = {0, 11, 21, 29, 37, 43, 49};

// Indexed by the Chapter of a mission record, which the demo rows share with the campaign. The
// first number is the base for block names: block 3 of chapter 1 is text 973 + 3 - 1 = 975.
const LevelDef LevelDefs[ChapterCount] = {
    {960, 489, 502, "MAPINT_1.", 26, "MAPINT_1.", "LEV01.DAT", "V_MAPT", "V_MT99",
     {"OBJ01A.SPR", "OBJ01A.SHD", "OBJ03A.SPR", "OBJ03A.SHD"}, 0, {-1, -1, -1, -1, -1}, {25, 25, 25}},
    {973, 503, 514, "MAPINT_2.", 27, "MAPINT_2.", "LEV02.DAT", "V_MAPC", "V_MC99",
     {"OBJ01A.SPR", "OBJ01A.SHD", "OBJ03A.SPR", "OBJ03A.SHD"}, 32, {3, 9, 16, 1, -1}, {25, 25, 25}},
    {989, 516, 526, "MAPINT_3.", 26, "MAPINT_3.", "LEV03.DAT", "V_MAPR", "V_MR99",
     {"OBJ01B.SPR", "OBJ01B.SHD", "OBJ03B.SPR", "OBJ03B.SHD"}, 16, {3, 5, -1, -1, 6}, {25, 25, 25}},
    {1002, 528, 537, "MAPINT_4.", 28, "MAPINT_4.", "LEV04.DAT", "V_MAPD", "V_MD99",
     {"OBJ01B.SPR", "OBJ01B.SHD", "OBJ03B.SPR", "OBJ03B.SHD"}, 48, {11, 13, -1, -1, 12}, {20, 20, 20}},
    {1036, 539, 546, "MAPINT_5.", 29, "MAPINT_5.", "LEV05.DAT", "V_MAPE", "V_ME99",
     {"OBJ01C.SPR", "OBJ01C.SHD", "OBJ03C.SPR", "OBJ03C.SHD"}, 64, {11, 12, 15, 4, 5}, {20, 20, 20}},
    {1052, 547, 554, "MAPINT_6.", 29, "MAPINT_6.", "LEV06.DAT", "V_MAPI", "V_MI99",
     {"OBJ01C.SPR", "OBJ01C.SHD", "OBJ03C.SPR", "OBJ03C.SHD"}, 64, {11, 12, 5, 8, 10}, {20, 20, 20}},
    {1066, 556, 562, "MAPINT_7.", 29, "MAPINT_7.", "LEV07.DAT", "V_MAPP", "V_MP99",
     {"OBJ01E.SPR", "OBJ01E.SHD", "OBJ03E.SPR", "OBJ03E.SHD"}, 64, {11, 12, 20, 5, 3}, {15, 15, 15}},
};

namespace {

// Entry b is the HouseCount a team with b braziers needs for its next one. In BraziersLate a team
// with none or one needs 4 and with two needs 7; with eight it meets the end mark. A new list must
// close with BrazierListEnd, as the search in BrazierThreshold has no other bound.
constexpr int32_t BraziersDemo[] = {3, 5, 7, 9, 11, 13, 15, 20, BrazierListEnd};
constexpr int32_t BraziersLate[] = {4, 4, 7, 10, 13, 16, 20, 25, BrazierListEnd};
constexpr int32_t BraziersEarly[] = {7, 7, 10, 13, 16, 20, BrazierListEnd};

// One timed arrival. Abode figures are per abode kind (Hoods .. Sabotr), -1 keeps the
// team's figure.
struct Arrival {
  // The day counts from the start of the mission, not from the start of the game. The slot is a
  // place in the mission's team order, not a team number.
  int32_t day, slot;
  int32_t men[4];  // Workers, Fixers, Gangsters, Wasters
  int32_t value;
  int32_t function;  // 1 hoods abode, 2 priest and ghost abodes, 3 hooker abode
  int32_t minimum[6], target[6];
};
// The rows field says how many of the three places are filled; the rest stay zero and are not
// copied to the table. A mission with a fourth arrival needs a larger row array first.
struct Section {
  int32_t level;
  int32_t rows;
  Arrival row[3];
};

constexpr int32_t Keep[6] = {-1, -1, -1, -1, -1, -1};
// The lists are references to arrays of exactly six, so a named list of another length does not
// compile. Value and function stand before them, which is why a row with abode figures has to
// write those two out. Row(1, 3, 4, 2, 6, 0, 0, 0, OnePriest, OnePriest) is day 1, slot 3, with 4
// Workers, 2 Fixers, 6 Gangsters and no Wasters.
constexpr Arrival Row(int32_t day, int32_t slot, int32_t w, int32_t f, int32_t g, int32_t x, int32_t value = 0,
                      int32_t function = 0, const int32_t (&minimum)[6] = Keep, const int32_t (&target)[6] = Keep) {
  Arrival a{day, slot, {w, f, g, x}, value, function, {}, {}};
  for (int i = 0; i < 6; i++) {
    a.minimum[i] = minimum[i];
    a.target[i] = target[i];
  }
  return a;
}

constexpr int32_t MinHoods[6] = {1, 0, 0, 0, 0, 0};
constexpr int32_t AimHoods[6] = {2, 1, 0, 1, 0, 0};
constexpr int32_t MinSpirits[6] = {0, 1, 1, 0, 0, 0};
constexpr int32_t AimSpirits[6] = {1, 2, 2, 1, 0, 1};
constexpr int32_t MinPriests[6] = {0, 2, 1, 0, 0, 0};  // two priests' abodes whose keepers the player locks up
constexpr int32_t MinHookers[6] = {1, 0, 0, 1, 0, 0};
constexpr int32_t AimHookers[6] = {2, 1, 1, 2, 1, 1};
// One priest's abode, built before any other house: of his acts the money
// act always finds a target, a player's headquarters.
constexpr int32_t OnePriest[6] = {0, 1, 0, 0, 0, 0};
// One hooker's abode first: her party finds a target in any let house.
constexpr int32_t OneHooker[6] = {0, 0, 0, 1, 0, 0};

// From chapter 1 on a rival arrives with five Workers or more: with fewer
// it lets its houses to Workers rather than for their rent. Mission 21's
// rival and chapter 3's keep the gangs their missions were set for.
constexpr Section Sections[] = {
    // Chapter 0: a rival arrives in the later lessons, then tops up its gang.
    {4, 1, {Row(1, 2, 3, 1, 1, 0)}},
    {5, 1, {Row(1, 2, 3, 1, 1, 0)}},
    {6, 1, {Row(15, 3, 4, 1, 2, 0)}},
    {7, 1, {Row(15, 3, 4, 1, 2, 0)}},
    {9, 1, {Row(15, 3, 4, 2, 2, 0)}},
    // Chapter 1: two rivals from the start.
    {11, 2, {Row(1, 2, 5, 1, 2, 0), Row(1, 3, 5, 1, 2, 0)}},
    {12, 2, {Row(1, 2, 5, 1, 2, 0), Row(1, 3, 5, 1, 2, 0)}},
    {13, 2, {Row(1, 2, 5, 1, 2, 0), Row(1, 3, 5, 1, 2, 0)}},
    {14, 2, {Row(1, 2, 5, 1, 2, 0), Row(1, 3, 5, 1, 2, 0)}},
    {15, 3, {Row(1, 2, 5, 1, 2, 0), Row(1, 3, 5, 1, 2, 0), Row(15, 2, 4, 2, 3, 0)}},
    {16, 3, {Row(1, 2, 5, 1, 2, 0), Row(1, 3, 5, 1, 2, 0), Row(15, 2, 4, 2, 3, 0)}},
    {17, 3, {Row(1, 2, 5, 2, 2, 0), Row(1, 3, 5, 2, 2, 0), Row(15, 3, 4, 2, 3, 0)}},
    {18, 3, {Row(1, 2, 5, 2, 2, 0), Row(1, 3, 5, 2, 2, 0), Row(15, 3, 4, 2, 3, 0)}},
    {19, 3, {Row(1, 2, 5, 2, 2, 0), Row(1, 3, 5, 2, 2, 0), Row(15, 2, 5, 2, 4, 0)}},
    {20, 3, {Row(1, 2, 5, 2, 2, 0), Row(1, 3, 5, 2, 2, 0), Row(15, 2, 5, 2, 4, 0)}},
    // Chapter 2: one rival, a second gang arrives in the later missions.
    {21, 1, {Row(1, 3, 4, 2, 6, 0, 0, 0, OnePriest, OnePriest)}},  // enough Gangsters for the mission's raids
    {22, 1, {Row(1, 3, 5, 2, 4, 0)}},  // more Gangsters than the three the mission asks killed
    {23, 1, {Row(1, 3, 5, 2, 2, 0)}},
    {24, 2, {Row(1, 3, 5, 2, 2, 0), Row(10, 4, 5, 1, 1, 0, 512)}},
    {25, 2, {Row(1, 3, 5, 2, 2, 0), Row(10, 4, 5, 1, 1, 0, 512)}},
    {26, 2, {Row(1, 3, 5, 2, 3, 0), Row(10, 4, 5, 1, 2, 0, 512)}},
    {27, 2, {Row(1, 3, 5, 2, 3, 0), Row(10, 4, 5, 1, 2, 0, 512)}},
    {28, 2, {Row(1, 3, 5, 2, 3, 0), Row(10, 4, 5, 2, 2, 0, 512)}},
    // Chapter 3: the rival builds hoods' abodes.
    {29, 1, {Row(1, 4, 4, 2, 3, 1, 0, 1, MinHoods, AimHoods)}},
    {30, 1, {Row(1, 4, 4, 2, 3, 1, 0, 1, MinHoods, AimHoods)}},
    {31, 2, {Row(1, 4, 4, 2, 3, 1, 0, 1, MinHoods, AimHoods), Row(1, 3, 3, 1, 2, 0)}},
    {32, 1, {Row(1, 4, 4, 2, 3, 1, 0, 1, MinHoods, AimHoods)}},
    {33, 2, {Row(1, 4, 4, 2, 3, 1, 0, 1, MinHoods, AimHoods), Row(1, 2, 3, 1, 2, 0, 512)}},
    {34, 2, {Row(1, 4, 4, 2, 3, 1, 0, 1, MinHoods, AimHoods), Row(15, 2, 3, 1, 2, 0, 512)}},
    {35, 2, {Row(1, 4, 5, 2, 3, 1, 0, 1, MinHoods, AimHoods), Row(15, 2, 3, 1, 2, 0, 512)}},
    {36, 2, {Row(1, 4, 5, 2, 3, 1, 0, 1, MinHoods, AimHoods), Row(15, 2, 3, 1, 2, 0, 512)}},
    // Chapter 4: two rivals, a third arrives.
    {37, 3,
     {Row(1, 3, 5, 2, 3, 0, 0, 0, OnePriest, OnePriest), Row(1, 4, 5, 2, 3, 0, 0, 0, OnePriest, OnePriest),
      Row(5, 2, 5, 1, 2, 0, 512, 0, OnePriest, OnePriest)}},
    {38, 3, {Row(1, 3, 5, 2, 3, 0), Row(1, 4, 5, 2, 3, 0), Row(5, 2, 5, 1, 2, 0, 512)}},
    {39, 3, {Row(1, 3, 5, 2, 3, 0), Row(1, 4, 5, 2, 3, 0), Row(5, 2, 5, 1, 2, 0, 512)}},
    {40, 3, {Row(1, 3, 5, 2, 3, 0), Row(1, 4, 5, 2, 3, 0), Row(5, 2, 5, 1, 2, 0, 512)}},
    {41, 3, {Row(1, 3, 5, 2, 3, 0), Row(1, 4, 5, 2, 3, 0), Row(5, 2, 5, 1, 2, 0, 512)}},
    {42, 2, {Row(1, 4, 5, 3, 3, 1), Row(10, 3, 5, 1, 2, 0, 512)}},
    // Chapter 5: spirits' abodes.
    {43, 3,
     {Row(1, 2, 5, 2, 3, 1, 0, 2, MinSpirits, AimSpirits), Row(1, 3, 0, 0, 0, 0, 0, 0, OnePriest, OnePriest),
      Row(10, 4, 5, 1, 2, 0, 512, 0, OnePriest, OnePriest)}},
    {44, 2, {Row(1, 2, 5, 2, 3, 1, 0, 2, MinSpirits, AimSpirits), Row(10, 4, 5, 1, 2, 0, 512)}},
    {45, 2, {Row(1, 2, 5, 2, 3, 1, 0, 2, MinSpirits, AimSpirits), Row(10, 4, 5, 1, 2, 0, 512)}},
    {46, 2, {Row(1, 2, 5, 2, 3, 1, 0, 2, MinSpirits, AimSpirits), Row(10, 4, 5, 2, 2, 0, 512)}},
    {47, 2, {Row(1, 2, 5, 2, 3, 1, 0, 2, MinPriests, AimSpirits), Row(10, 4, 5, 2, 2, 0, 512)}},
    {48, 2, {Row(1, 2, 5, 3, 3, 1, 0, 2, MinSpirits, AimSpirits), Row(10, 4, 5, 2, 2, 0, 512)}},
    // Chapter 6: three rivals with every abode.
    {49, 3,
     {Row(1, 2, 5, 2, 3, 1, 0, 3, MinHookers, AimHookers), Row(1, 3, 5, 2, 3, 1, 0, 0, OnePriest, OnePriest),
      Row(1, 4, 5, 2, 3, 1, 0, 0, OneHooker, OneHooker)}},
    {50, 3, {Row(1, 2, 5, 2, 3, 1, 0, 3, MinHookers, AimHookers), Row(1, 3, 5, 2, 3, 1), Row(1, 4, 5, 2, 3, 1)}},
    {51, 3, {Row(1, 2, 5, 3, 3, 1, 0, 3, MinHookers, AimHookers), Row(1, 3, 5, 3, 3, 1), Row(1, 4, 5, 3, 3, 1)}},
    {52, 3, {Row(1, 2, 5, 3, 4, 1, 0, 3, MinHookers, AimHookers), Row(1, 3, 5, 3, 4, 1), Row(1, 4, 5, 3, 4, 1)}},
    {53, 3, {Row(1, 2, 6, 3, 4, 1, 0, 3, MinHookers, AimHookers), Row(1, 3, 6, 3, 4, 1), Row(1, 4, 6, 3, 4, 1)}},
    // The demo: three small rivals.
    {54, 3, {Row(1, 2, 2, 1, 1, 0), Row(1, 3, 2, 1, 1, 0), Row(1, 4, 2, 1, 1, 0)}},
    {55, 3, {Row(1, 2, 2, 1, 1, 0), Row(1, 3, 2, 1, 1, 0), Row(1, 4, 2, 1, 1, 0)}},
    {56, 3, {Row(1, 2, 2, 1, 1, 0), Row(1, 3, 2, 1, 1, 0), Row(1, 4, 2, 1, 1, 0)}},
    {57, 3, {Row(1, 2, 2, 1, 1, 0), Row(1, 3, 2, 1, 1, 0), Row(1, 4, 2, 1, 1, 0)}},
    {58, 3, {Row(1, 2, 2, 1, 1, 0), Row(1, 3, 2, 1, 1, 0), Row(1, 4, 2, 1, 1, 0)}},
};

// Must count exactly what BuildTriggers writes. A section with two rows takes 2 + 2 * 23 = 48
// words. Too small a size stops the build, since constant evaluation may not write past the array;
// too large a size leaves zero words behind the end marker, which FindTriggerSection expects in
// the last two words.
constexpr int32_t TriggerWordsNeeded() {
  int32_t n = 2;  // the closing section
  for (const Section& s : Sections) n += 2 + s.rows * TriggerRowWords;
  return n;
}

// Flattens the sections in order. The first one, for mission 4, fills words 0 and 1 with the
// marker and the number 4 and words 2 to 24 with its row, so the section for mission 5 starts at
// word 25.
constexpr std::array<int32_t, TriggerWordsNeeded()> BuildTriggers() {
  std::array<int32_t, TriggerWordsNeeded()> t{};
  int32_t i = 0;
  for (const Section& s : Sections) {
    t[i++] = TriggerMarker;
    t[i++] = s.level;
    for (int32_t r = 0; r < s.rows; r++) {
      const Arrival& a = s.row[r];
      int32_t* w = &t[i];
      w[TrgDay] = a.day;
      w[TrgSlot] = a.slot;
      // Arrival has no field for this word, so it gets the same -1 in every row.
      w[2] = -1;
      for (int m = 0; m < 4; m++) w[TrgMen + m] = a.men[m];
      w[TrgValue] = a.value;
      w[TrgFunction] = a.function;
      // Minimum and target alternate: abode kind 1 has its minimum in word 9 + 2 = 11 and its
      // target in word 12.
      for (int k = 0; k < 6; k++) {
        w[TrgPairs + 2 * k] = a.minimum[k];
        w[TrgPairs + 2 * k + 1] = a.target[k];
      }
      // The six abode kinds fill words 9 to 20. The seventh pair of the row format has no abode
      // kind here and stays at -1.
      w[21] = w[22] = -1;
      i += TriggerRowWords;
    }
  }
  // The closing section has a negative level number and no rows. It is what stops the search for a
  // mission that has no arrivals.
  t[i++] = TriggerMarker;
  t[i++] = -1;
  return t;
}

constexpr auto TriggerTable = BuildTriggers();

}  // namespace

const int32_t* const MissionTriggers = TriggerTable.data();
const int32_t MissionTriggerWords = int32_t(TriggerTable.size());

// The pointers start on real entries, so a read before the first SetMissionTables call finds
// mission 0 and chapter 0 instead of a null pointer.
const MissionDef* pMissionDef = &MissionDefs[0];
const LevelDef* pLevelDef = &LevelDefs[0];
const DifficultyDef* pDifficultyDef = &DifficultyDefs[0];
const int32_t* BrazierThresholdsHuman = BraziersEarly;
const int32_t* BrazierThresholdsComputer = BraziersEarly;

// Walks the list rather than indexing it, so a count beyond the list cannot read past its end.
// With BraziersEarly, 2 braziers give 10, and 6 or more give 999. A negative count is treated as
// none.
int32_t BrazierThreshold(const int32_t* list, int32_t braziers) {
  if (braziers < 0) braziers = 0;
  for (int32_t i = 0; list[i] != BrazierListEnd; i++)
    if (i == braziers) return list[i];
  return BrazierListEnd;
}

// Hops from marker to marker: two words over a header that does not match, 23 over a row. For
// mission 5 it goes from 0 to 2, then to 25, finds the number 5 in word 26 and returns 27. This
// works only while no row's day equals TriggerMarker.
int32_t FindTriggerSection(int32_t levelNo) {
  int32_t i = 0;
  while (i + 1 < MissionTriggerWords) {
    if (MissionTriggers[i] == TriggerMarker) {
      // Tested before the match, so a negative levelNo also ends at the closing marker and never
      // gets a row index.
      if (MissionTriggers[i + 1] < 0) return i;
      if (MissionTriggers[i + 1] == levelNo) return i + 2;
      i += 2;
    } else {
      i += TriggerRowWords;
    }
  }
  return MissionTriggerWords - 2;
}

const int32_t* TriggerRowAt(int32_t index) {
  // Words 0 and 1 are always a header. The upper bound also rejects the closing marker, so a
  // mission without a section gets null at its first step.
  if (index < 2 || index > MissionTriggerWords - TriggerRowWords) return nullptr;
  // Stepping past a section's last row lands on the next section's marker, and this null ends the
  // walk there. The index must come from FindTriggerSection plus whole rows, since a position
  // inside a row is not detected.
  if (MissionTriggers[index] == TriggerMarker) return nullptr;
  return &MissionTriggers[index];
}

bool SetMissionTables() {
  // All range checks come before the first assignment, so a refused call leaves the records in use
  // as a matching set.
  if (LevelNo < 0 || LevelNo >= MissionCount || Difficulty < 0 || Difficulty > 2) return false;
  pMissionDef = &MissionDefs[LevelNo];
  pLevelDef = &LevelDefs[pMissionDef->Chapter];
  // The demo takes the fourth difficulty record whatever Difficulty says, though Difficulty must
  // still be 0 to 2 to get this far.
  pDifficultyDef = &DifficultyDefs[fDemo ? 3 : Difficulty];
  if (fDemo)
    BrazierThresholdsHuman = BrazierThresholdsComputer = BraziersDemo;
  else if (LevelNo >= 11)
    BrazierThresholdsHuman = BrazierThresholdsComputer = BraziersLate;
  else
    BrazierThresholdsHuman = BrazierThresholdsComputer = BraziersEarly;
  return true;
}

// Points at the four names inside the chapter record in use. After a change of chapter the caller
// has to ask again to get the new ones.
const char* const* CurrentLevelSpriteFiles() { return pLevelDef->ObjSprites; }

// Goes by the mission passed in and leaves pLevelDef alone, so it can name the map of a mission
// that is not running. Demo mission 56 has chapter 2 and gives LEV03.DAT; a number out of range
// falls back to mission 0 and its LEV01.DAT.
const char* ChapterMapName(int32_t mission) {
  if (mission < 0 || mission >= MissionCount) mission = 0;
  return LevelDefs[MissionDefs[mission].Chapter].MapFile;
}

int32_t ChapterFirstBlockText() { return int32_t(pLevelDef->FirstBlockText); }
