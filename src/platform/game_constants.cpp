/*
 * Loads the game's balance from KV.INI into global constants and type tables, then checks the
 * result. GlobalKeys pairs a key with the variable it fills, and TableSections tells one generic
 * reader where a section's rows, names and values lie in memory. Both readers draw on the shared
 * settings block KvIni and stop the program at the first bad value. The globals come first,
 * because settling the teams needs the MyTeam they set; linking and range checks wait until the
 * tables are full.
 */
#include "platform/game_constants.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>

#include "game/game_tables.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/paths.h"
#include "platform/scramble.h"
#include "platform/settings_file.h"
#include "platform/user_settings.h"
#include "sim/char_types.h"
#include "sim/product_types.h"
#include "sim/tool_types.h"
#include "sim/undes_acts.h"
#include "world/fence_types.h"
#include "world/house_kinds.h"
#include "world/spfx_codes.h"
#include "world/spfx_types.h"
#include "world/team_info.h"
#include "world/world_state.h"

int32_t ManRecoveryRate, HospitalRecoveryRate, NMEBuildingEnergyLoss, ActualDamageStress,
    DamageStrainPercentage, GardenStressRelief, BuildingSiteStress, RestockingStress, MaxWorkforce,
    StrengthPerDollar, RepairsPerDay, RepairCostPerDay, FencePanelRepairCost, DamageDevaluation,
    RentablePercentage, PavementPercentage, BankInterestRatePC100, TaxInterestRatePC100,
    CurtainProtectionPC, WorkPerResUnit, EuphoriaLossPerDay, AttitudeLossPerDay, ExplosionStress,
    PicketStress, IntimidateStress, AnnoyEstateStress, PresenceStress, FloodDamage, ArsonDamage,
    PolicePay, SellTimeToRemove, WorkerPurchaseCost, BirthSlowdownPC, UninfestCost, GasRepairCost,
    TheftAmount, EstateCostPerTile, TreeStressRelief, KnockoutTime, BribeAmount;
char BankManager[32];
int32_t GadgetMarkerSpfxType, PuddleSpfxBase;

static int32_t DefaultTeam;

#define G(name) {#name, &name}
const GlobalKey GlobalKeys[GlobalKeyCount] = {
    G(DefaultTeam),          G(ManRecoveryRate),       G(HospitalRecoveryRate), G(NMEBuildingEnergyLoss),
    G(ActualDamageStress),   G(DamageStrainPercentage), G(GardenStressRelief),  G(BuildingSiteStress),
    G(RestockingStress),     G(MaxWorkforce),          G(StrengthPerDollar),    G(RepairsPerDay),
    G(RepairCostPerDay),     G(FencePanelRepairCost),  G(DamageDevaluation),    G(RentablePercentage),
    G(PavementPercentage),   G(BankInterestRatePC100), G(TaxInterestRatePC100), G(CurtainProtectionPC),
    G(WorkPerResUnit),       G(EuphoriaLossPerDay),    G(AttitudeLossPerDay),   G(ExplosionStress),
    G(PicketStress),         G(IntimidateStress),      G(AnnoyEstateStress),    G(PresenceStress),
    G(FloodDamage),          G(ArsonDamage),           G(PolicePay),            G(SellTimeToRemove),
    G(WorkerPurchaseCost),   G(BirthSlowdownPC),       G(UninfestCost),         G(GasRepairCost),
    G(TheftAmount),          G(EstateCostPerTile),     G(TreeStressRelief),     G(KnockoutTime),
    G(BribeAmount),
};
#undef G

// The bound is tested before the row is touched, so a table with neither a match nor an end row
// gives SpfxTypeRows. A row with code 0 ends the search, so looking for code 0 gives that row.
int32_t SpfxRowOfCode(int32_t code) {
  int32_t i = 0;
  while (i < SpfxTypeRows && SpfxTypes[i].code != code && SpfxTypes[i].code != 0) i++;
  return i;
}

static int32_t SpfxRowOfPicture(int32_t picture) {
  int32_t i = 0;
  while (i < SpfxTypeRows && SpfxTypes[i].picture != picture && SpfxTypes[i].code != 0) i++;
  return i;
}

static void LinkProduct(void* row) {
  auto* p = static_cast<ProductType*>(row);
  p->spfxrow = SpfxRowOfCode(p->spfxcode);
}

static int32_t AtLeastOne(int32_t v) { return v < 1 ? 1 : v; }

// Speeds divide and force factors multiply into a divisor: none may be 0.
static void CheckCharType(void* row) {
  // Values below 1 are raised without a message, unlike the range checks that stop the program: 0
  // and -3 both become 1, while 4 stays 4.
  auto* c = static_cast<CharType*>(row);
  c->moveSpeed = AtLeastOne(c->moveSpeed);
  c->slowMoveSpeed = AtLeastOne(c->slowMoveSpeed);
  c->slowSpeed = AtLeastOne(c->slowSpeed);
  c->forceBase = AtLeastOne(c->forceBase);
}

static void CheckTool(void* row) {
  auto* t = static_cast<ToolType*>(row);
  t->forceFactor = AtLeastOne(t->forceFactor);
}

// The row count comes from sizeof, so table must be a real array here, not a pointer. first is a
// byte offset and n counts 32-bit values from it, so the fields filled must stay adjacent and in
// the order of the file's values.
#define SECTION(sec, table, Type, first, n, after)                                                    \
  {sec, table, int32_t(sizeof table / sizeof table[0]), sizeof(Type), offsetof(Type, name), first, n, \
   after}
// HOUSES and MOREHOUSE fill two runs of fields in the same HouseKinds rows, as TENANTS and
// MORETENANTS do in TenantClasses. DIFFICULTY skips 15 words, 60 bytes, and fills one value per
// row.
const TableSection TableSections[TableSectionCount] = {
    SECTION("HOUSES", HouseKinds, HouseKind, offsetof(HouseKind, baseprice), 11, nullptr),
    SECTION("MOREHOUSE", HouseKinds, HouseKind, offsetof(HouseKind, materials), 14, nullptr),
    SECTION("TENANTS", TenantClasses, TenantClass, offsetof(TenantClass, Rents), 11, nullptr),
    SECTION("MORETENANTS", TenantClasses, TenantClass, offsetof(TenantClass, SpecialClass), 2, nullptr),
    SECTION("TOOLS", ToolTypes, ToolType, offsetof(ToolType, price), 7, CheckTool),
    SECTION("CHARACTERS", CharTypes, CharType, offsetof(CharType, maxHtk), 17, CheckCharType),
    SECTION("FENCES", FenceTypes, FenceType, offsetof(FenceType, columns), 5, nullptr),
    SECTION("RESOURCES", ResourceTypes, ResourceType, offsetof(ResourceType, values), 2, nullptr),
    SECTION("TEAMS", TeamInfo, TeamInfoRecord, offsetof(TeamInfoRecord, Active), 1, nullptr),
    SECTION("UNDESIRABLES", UndesTypes, UndesType, offsetof(UndesType, values), 4, nullptr),
    SECTION("UNDESACTIONS", UndesActs, UndesAct, offsetof(UndesAct, values), 2, nullptr),
    SECTION("CADETS", CadetTypes, CadetType, offsetof(CadetType, start), 3, nullptr),
    SECTION("PRODUCTS", ProductTypes, ProductType, offsetof(ProductType, values), 6, LinkProduct),
    SECTION("DIFFICULTY", DifficultyDefs, DifficultyDef, offsetof(DifficultyDef, words) + 15 * 4, 1, nullptr),
};
#undef SECTION

// The one settings block of the start-up reads, and the section being read.
static IniFile KvIni;
static const char* KvSection = "";

// KV.INI is the game's balance, written with the data set: a key that is
// missing, a value that is no number or one outside its range is refused
// with the file, the section, the key, the value and the range.
[[noreturn]] static void ConstantsFatal(const char* name, const std::string& what = "") {
  // FatalError does not return, so the block has to be closed before it is called.
  IniClose(&KvIni);
  MsgCopy("Error during reading variables for ");
  MsgAppend(name);
  MsgAppend(": ");
  MsgAppend(ShownPath(std::string(DataDir) + "KV.INI").c_str());
  MsgAppend(" [");
  MsgAppend(KvSection);
  MsgAppend("] ");
  MsgAppend(what.empty() ? (std::string(name) + " is missing or has too few values").c_str() : what.c_str());
  MsgAppend("; ");
  MsgAppend(DataSetAdvice);
  FatalError(ErrorMsg, 0);
}

// Takes decimal digits with an optional minus, or 0x with hex digits. "-12" and "0x1F" pass; an
// empty text, "-", "0x", "+5" and "-0x1F" fail. The uint8_t casts keep characters above 127 from
// reaching isdigit as negative numbers, which is undefined.
static bool IsNumberText(const char* t) {
  const bool hex = t[0] == '0' && t[1] == 'x';
  const char* p = hex ? t + 2 : t[0] == '-' ? t + 1 : t;
  if (!*p) return false;
  for (; *p; p++)
    if (!(std::isdigit(uint8_t(*p)) || (hex && std::isxdigit(uint8_t(*p))))) return false;
  return true;
}

// The next number of the key's line, within lo .. hi.
static int32_t KvNumber(const char* key, int32_t item, int32_t lo = INT32_MIN, int32_t hi = INT32_MAX) {
  // The item's text is copied before the number is read, so the messages can quote what the file
  // holds. item is -1 for a key with a single value; otherwise it counts from 0 and is shown from
  // 1, so item 2 reads as "value 3".
  char text[40];
  int32_t v;
  if (!IniPeekItem(&KvIni, text, sizeof text) || !IniReadNumber(&KvIni, &v)) ConstantsFatal(key);
  const std::string shown = item < 0 ? std::string(key) + "=" + text
                                     : std::string(key) + " value " + std::to_string(item + 1) + " \"" + text + "\"";
  if (!IsNumberText(text)) ConstantsFatal(key, shown + " is not a number");
  if (v < lo || v > hi)
    ConstantsFatal(key, shown + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

// The range of every global value: a team for DefaultTeam, else a count, a
// rate or an amount, none of them negative.
constexpr int32_t GlobalLimit = 10000000;

static void ReadGlobals() {
  KvSection = "GLOBAL";
  if (!IniFindSection(&KvIni, "GLOBAL")) ConstantsFatal("GLOBAL", "the section is missing");
  for (const GlobalKey& g : GlobalKeys) {
    if (!IniFindKey(&KvIni, g.key)) ConstantsFatal(g.key);
    *g.value = KvNumber(g.key, -1, 0, g.value == &DefaultTeam ? 4 : GlobalLimit);
  }
  if (!IniGetString(&KvIni, "BankManager", BankManager, sizeof BankManager)) ConstantsFatal("BankManager");
  // KvNumber has held DefaultTeam to 0 to 4, which matters because SettleTeams uses MyTeam as an
  // index into TeamInfo.
  MyTeam = DefaultTeam;
}

static void ReadTable(const TableSection& t) {
  KvSection = t.section;
  if (!IniFindSection(&KvIni, t.section)) ConstantsFatal(t.section, "the section is missing");
  auto* base = static_cast<uint8_t*>(t.rows);
  for (int32_t r = 0; r < t.rowCount; r++) {
    // Rows are reached by byte arithmetic because their type is unknown here. Value k goes to
    // firstField + 4k, so the fourth value of a row lands 12 bytes after the first field.
    uint8_t* row = base + size_t(r) * t.stride;
    const char* name;
    if (t.rows == TeamInfo)
      name = TeamRowNames[r];  // the team's name field is a text buffer of its own
    else
      std::memcpy(&name, row + t.nameField, sizeof name);
    if (!IniFindKey(&KvIni, name)) ConstantsFatal(name);
    for (int32_t k = 0; k < t.values; k++) {
      const int32_t v = KvNumber(name, k);
      std::memcpy(row + t.firstField + size_t(k) * 4, &v, 4);
    }
    if (t.afterRow) t.afterRow(row);
  }
}

// Must run after TEAMS has filled Active, since Computer starts as a copy of it. The player's
// lines come last and win: MyTeam ends with Active 1 and Computer 0 even if the file gave it 0, or
// if it is the council.
static void SettleTeams() {
  for (TeamInfoRecord& t : TeamInfo) t.Computer = t.Active;
  TeamInfo[TEAM_COUNCIL].Active = TeamInfo[TEAM_COUNCIL].Computer = 1;
  TeamInfo[MyTeam].Computer = 0;
  TeamInfo[MyTeam].Active = 1;
}

static void LinkSpfxTypes() {
  for (FenceType& f : FenceTypes) {
    f.postRow = SpfxRowOfCode(f.spfxcode);
    f.endRow = SpfxRowOfPicture(f.endPicture);
  }
  for (TeamInfoRecord& t : TeamInfo) t.spfxindex = SpfxRowOfCode(t.spfxcode);
  GadgetMarkerSpfxType = SpfxRowOfCode(SPFX_PLACED_ORDER);
  // Overlay values go in steps of five per row, so a puddle code found in row 7 gives 35.
  PuddleSpfxBase = 5 * SpfxRowOfCode(SPFX_PUDDLE);
}

// Values that later divide, bound a random range or scale by a percentage:
// one that would divide by zero, give a negative range or leave 0..100 stops
// the program naming its key.
[[noreturn]] static void RangeFatal(const char* section, const char* key) {
  MsgCopy("Game constant out of range for ");
  if (section) {
    MsgAppend(section);
    MsgAppend(" ");
  }
  MsgAppend(key);
  MsgAppend(" in ");
  MsgAppend(ShownPath(std::string(DataDir) + "KV.INI").c_str());
  MsgAppend("; ");
  MsgAppend(DataSetAdvice);
  FatalError(ErrorMsg, 0);
}

static bool Percent(int32_t v) { return v >= 0 && v <= 100; }

// Works on the finished globals and tables, so it has to follow both the reading and the clamping
// done by the afterRow routines. The first value out of range ends the program.
static void CheckConstantRanges() {
  const struct {
    const char* key;
    int32_t value;
  } percents[] = {{"CurtainProtectionPC", CurtainProtectionPC},
                  {"RentablePercentage", RentablePercentage},
                  {"PavementPercentage", PavementPercentage}};
  for (const auto& p : percents)
    if (!Percent(p.value)) RangeFatal(nullptr, p.key);
  for (int32_t k = 0; k < HouseKindCount; k++) {
    const HouseKind& h = HouseKinds[k];
    if (h.htkown <= 0 || h.htkforeign <= 0) RangeFatal("HOUSES", h.name);
    if (h.fenceclass < 0 || h.fenceclass >= FenceClassCount) RangeFatal("HOUSES", h.name);
    // An upgrade's progress is its work over its cost, from either level's figures.
    const bool upgrades = k + 1 < HouseKindCount - 1 && (HouseKinds[k + 1].kflags2 & 0x3000);
    // A bit of 0x3000 marks a kind as the upgrade of the one before it, so both rows of the pair
    // are checked: if row 4 has a bit, rows 3 and 4 need an upgradebase above 0 and an upgradeunit
    // of at least 0. The last kind is left out of both tests.
    const bool upgraded = k > 0 && k < HouseKindCount - 1 && (h.kflags2 & 0x3000);
    if ((upgrades || upgraded) && (h.upgradebase <= 0 || h.upgradeunit < 0)) RangeFatal("HOUSES", h.name);
  }
  for (const FenceType& f : FenceTypes)
    if (!Percent(f.columns[2])) RangeFatal("FENCES", f.name);
  // The four values form two pairs of lower and upper bound. Equal bounds pass; an upper bound
  // below its lower one is refused.
  for (const UndesType& u : UndesTypes)
    if (u.values[1] < u.values[0] || u.values[3] < u.values[2]) RangeFatal("UNDESIRABLES", u.name);
  for (const ToolType& t : ToolTypes)
    if (t.reachSpread < 0 || t.blowInterval < 0) RangeFatal("TOOLS", t.name);
}

// DataDir must already be built, which InitPaths does.
void ReadKVFile() {
  if (!IniOpen(&KvIni, DataDir, "KV.INI")) FatalError("Unable to locate KV.INI file", 0);
  // Unscrambling happens in place and before any lookup, since sections and keys can't be found in
  // scrambled text. The length test keeps an empty file from having its first byte read.
  if (KvIni.length > 0 && KvIni.buffer[0] != ';') ScrambleBytes(KvIni.buffer, size_t(KvIni.length), 0);
  ReadGlobals();
  for (const TableSection& t : TableSections) {
    ReadTable(t);
    if (t.rows == TeamInfo) SettleTeams();
  }
  IniClose(&KvIni);
  LinkSpfxTypes();
  CheckConstantRanges();
}

void ReadINIFiles() {
  ReadSystemINI();
  ReadKVFile();
}
