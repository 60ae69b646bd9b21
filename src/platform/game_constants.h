// The game-constants file "KV.INI" (in DataDir): the GLOBAL balance
// constants and the columns of fourteen type tables. Stored scrambled
// (platform/scramble.h) unless its first byte is ";".
#pragma once
#include <cstddef>
#include <cstdint>

extern int32_t ManRecoveryRate, HospitalRecoveryRate, NMEBuildingEnergyLoss, ActualDamageStress,
    DamageStrainPercentage, GardenStressRelief, BuildingSiteStress, RestockingStress, MaxWorkforce,
    StrengthPerDollar, RepairsPerDay, RepairCostPerDay, FencePanelRepairCost, DamageDevaluation,
    RentablePercentage, PavementPercentage, BankInterestRatePC100, TaxInterestRatePC100,
    CurtainProtectionPC, WorkPerResUnit, EuphoriaLossPerDay, AttitudeLossPerDay, ExplosionStress,
    PicketStress, IntimidateStress, AnnoyEstateStress, PresenceStress, FloodDamage, ArsonDamage,
    PolicePay, SellTimeToRemove, WorkerPurchaseCost, BirthSlowdownPC, UninfestCost, GasRepairCost,
    TheftAmount, EstateCostPerTile, TreeStressRelief, KnockoutTime, BribeAmount;
extern char BankManager[32];

// Overlay item types the game looks up once.
extern int32_t GadgetMarkerSpfxType;  // SpfxTypes row of the gadget marker (code SpfxCodeGadgetMarker)
extern int32_t PuddleSpfxBase;        // overlay value of the first puddle: 5 x the row of SpfxCodePuddle

// One GLOBAL key and the global it fills (DefaultTeam fills MyTeam).
struct GlobalKey {
  const char* key;
  int32_t* value;
};
constexpr int32_t GlobalKeyCount = 41;
extern const GlobalKey GlobalKeys[GlobalKeyCount];

// One table section: every row of a type table is found by its name field
// and its values fill consecutive 32-bit fields from firstField on.
struct TableSection {
  const char* section;
  void* rows;
  int32_t rowCount;
  size_t stride;
  size_t nameField;   // offset of the row's name (const char*)
  size_t firstField;  // offset of the first field filled
  int32_t values;     // values per row
  void (*afterRow)(void* row);
};
constexpr int32_t TableSectionCount = 14;
extern const TableSection TableSections[TableSectionCount];

// The SpfxTypes row of an SPFX code: the first row with that code, or the end row.
int32_t SpfxRowOfCode(int32_t code);

// Reads KV.INI into the globals and tables and links them with SpfxTypes.
void ReadKVFile();
// SYSTEM.INI, then KV.INI.
void ReadINIFiles();
