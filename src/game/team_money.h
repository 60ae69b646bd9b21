// Team money, cadets and the team counters.
#pragma once
#include <cstdint>

struct OPPN;
struct HOUSE;

// Spending categories: a row of TeamData::Spending. Incomes are booked as
// negative spending; category -1 books nothing.
enum SpendCategory : int32_t {
  SpendNone = -1,
  SpendRent = 0,          // rent and visitors' payments (income)
  SpendHouseSales = 1,    // income
  SpendPlotRefunds = 2,   // income
  SpendBlockShare = 3,    // a block owner's half of a price built on its block (income)
  SpendBuilding = 4,
  SpendUpgrades = 5,
  SpendBlocks = 6,
  SpendFences = 7,        // fence repairs and pest removal
  SpendRepairs = 8,
  SpendFitting = 9,       // fitting delivered products
  SpendProduction = 10,   // factory production
  SpendTools = 11,
  SpendPolice = 12,
  SpendLoanInterest = 13,
  SpendTax = 14,
  SpendBribes = 15,
  SpendCategoryCount = 16,
};

// While this cheat bit is set a payment the team cannot afford is reported as
// made, and nothing is taken.
constexpr uint32_t CheatFreeSpending = 0x80000;
constexpr uint32_t CheatFreeUpgrades = 0x1000;

// v held within the 32-bit range: team money and spending saturate there
// rather than wrap.
int32_t ClampMoney(int64_t v);

// Takes a payment the team must be able to afford: 1 when paid; a refusal
// leaves the team's money unchanged and gives CheatMask & CheatFreeSpending.
uint32_t SpendMoney(int32_t amount, int32_t team, int32_t category);
// Takes the amount unconditionally (a negative amount pays the team).
void ChargeMoney(int32_t amount, int32_t team, int32_t category);
// The team's cash; 0 for a team out of range.
int32_t GetTeamCash(int32_t team);
// The interest on the team's loan at the bank's rate.
int32_t LoanInterest(int32_t team);
// The bank lends and takes back a step at a time. It lends while the loan is
// below the difficulty's limit, or past it while this cheat bit is set.
constexpr int32_t LoanStep = 5000;
constexpr uint32_t CheatLoans = 0x40;
bool BankLends(int32_t team);
// A repayment is taken only out of a loan of at least a step.
bool BankTakesRepayment(int32_t team);
// The value scaled up for a rich team (1.5 times from 200000 cash on).
int32_t WealthFactor(int32_t value, int32_t team);
// The most characters of a type the team may have (workers: more with a bigger headquarters).
int32_t CharTypeLimit(int32_t type, int32_t team);
// The same figure under the name the training screens use.
inline int32_t CharTypeCost(int32_t type, int32_t team) { return CharTypeLimit(type, team); }
// How many men of a type the team's headquarters asks for now.
uint32_t MenNeededAtHQ(int32_t type, int32_t team);

// One training step of the team for a cadet type.
void AddCadet(int32_t team, int32_t type, OPPN* character);
// A council character of the type, come out of the town hall.
OPPN* SpawnAtHQ(int32_t type);

// People counters: the counter slot of a character type (Cousins and both
// tenant types count in slot 4, the three children in slot 6), and a change
// of a team's count when a character is created, killed or changes team.
int32_t PeopleSlot(int32_t type);
void CountPerson(int32_t team, int32_t type, int32_t delta);

// House counters. A house's creation counts it as held and unfinished (the
// world's AddHouseToHBlk); AddHouseToTeam counts its completion. A house that
// changes hands leaves its old team's counts of completed or unfinished,
// abode and business houses and joins the new team's (from or to < 0: none);
// UpdateKindCounters then marks what the new team owns. A house removed
// leaves every count.
void AddHouseToTeam(HOUSE* house);
void MoveHouseCounts(HOUSE* house, int32_t from, int32_t to);
void UpdateKindCounters(HOUSE* house);
void CountHouseRemoved(const HOUSE* house);
// The business group (0..4) of a business kind, -1 for other kinds.
int32_t BusinessGroup(int32_t kind);

// Opens the research-menu entries of what the player's team has completed.
void SetResearchMenus();
// What a house of the kind must have fitted before it may be upgraded.
struct UpgradeNeed {
  int32_t kind;
  int32_t has[5];            // placed-object types of the gadgets that must be fitted, 0 ends the list
  int32_t counted, atLeast;  // a gadget that must be installed atLeast times, 0 none
};
// The gadgets the kind needs for its upgrade; null when it lists none.
const UpgradeNeed* FindUpgradeNeed(int32_t kind);
// 1 may upgrade now, -1 may not yet, 0 the house cannot be upgraded.
int32_t CanUpgradeHouse(const HOUSE* house);
// The team's stock of a product: made less ordered, plus what its factory's person carries.
int32_t TeamGadgetStock(int32_t product, int32_t team);
// Built-up share of the team's house blocks, in percent.
int32_t TeamBuiltPercent(int32_t team);

