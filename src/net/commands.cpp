/*
 * Describes the game's commands as data: a row of CommandDefs ties a code to its length rule, its
 * operand checks and its executor. The small constexpr builders keep the rows short and are
 * evaluated at compile time. Word numbers in a row count the code word as 0, so operands begin at
 * word 1. FindCommandDef turns a code into its row; DoCommands reads the whole command and runs
 * the row's checks before it calls the executor. A new command needs a row here and NumCommandDefs
 * raised to match.
 */
#include "net/commands.h"

#include "net/command_checks.h"
#include "net/control_commands.h"
#include "net/world_commands.h"

namespace {

// Fixed rows give their word count in the length column; rows with any of the other four rules put
// -1 there and are counted by the rule.
constexpr LengthRule Fixed = LengthRule::Fixed;
// The code word, the team and 16 fields make 18 words. Plot field f is word f + 2, so the far
// corner in fields 8 and 9 is checked from word 10.
constexpr LengthRule Plot = LengthRule::Plot;
// The list's pairs run (id, index), the reverse of the (index, id) order the operand checks read.
// Move has head 6, so two persons take words 6 to 9 and the closing 0 is word 10.
constexpr LengthRule Persons = LengthRule::PersonList;
// Four leading words, then two per pair: a count of 3 in word 3 makes 10 words.
constexpr LengthRule Pairs = LengthRule::CountedPairs;
// A byte count of 5 in word 3 makes 3 text words, 7 words in all.
constexpr LengthRule Text = LengthRule::Text;

constexpr const char* BadHouse = "Illegal house";
constexpr const char* BadPerson = "Illegal person";
constexpr const char* BadTeam = "Illegal team";
constexpr const char* BadIndex = "Illegal index";
constexpr const char* BadCell = "Illegal cell";
constexpr const char* BadText = "Wrong length of network string";

// PlaceHouse fills all four check places and has no None entry behind them, so code that walks a
// row's checks must stop at MaxOperandChecks as well as at None.
constexpr OperandCheck Check(CheckKind kind, uint8_t word, const char* why, uint16_t limit = 0) {
  // The struct takes limit before why, the reverse of the parameter order; own keeps its default
  // of false until Own sets it.
  return OperandCheck{kind, word, limit, why};
}
// House and person checks read two words, so the next operand starts two words further on:
// KillHouse checks words 1 and 2, then 3 and 4, which with the code word gives its length of 5.
constexpr OperandCheck House(uint8_t w, const char* why = BadHouse) { return Check(CheckKind::House, w, why); }
constexpr OperandCheck Person(uint8_t w, const char* why = BadPerson) { return Check(CheckKind::Person, w, why); }
constexpr OperandCheck Strong(uint8_t w, const char* why = BadPerson) {
  return Check(CheckKind::StrongPerson, w, why);
}
// A range test alone; whether the team is active is for the executor to test, as DoChangeTeam
// does.
constexpr OperandCheck Team(uint8_t w, const char* why = BadTeam) { return Check(CheckKind::Team, w, why); }
// Accepts 0 to n - 1. The limit is kept in 16 bits, so n must not exceed 65535.
constexpr OperandCheck Below(uint8_t w, int32_t n) { return Check(CheckKind::Below, w, BadIndex, uint16_t(n)); }
constexpr OperandCheck Cell(uint8_t w, const char* why = BadCell) { return Check(CheckKind::Cell, w, why); }
// Units are sixteen times finer than Cell's: x position 40 lies in cell 2, so the two kinds are
// not interchangeable.
constexpr OperandCheck MapPos(uint8_t w) { return Check(CheckKind::MapPos, w, BadCell); }
constexpr OperandCheck Block(uint8_t w) { return Check(CheckKind::Block, w, BadIndex); }
// The character or house the command acts through: the sending team's own.
constexpr OperandCheck Own(OperandCheck k) {
  // k is a copy, so the flag marks this one check. Targets go without it: TakeOver pairs
  // OwnPerson(1) with a plain House(3), which may be another team's.
  k.own = true;
  return k;
}
constexpr OperandCheck OwnHouse(uint8_t w) { return Own(House(w)); }
constexpr OperandCheck OwnPerson(uint8_t w) { return Own(Person(w)); }
constexpr OperandCheck OwnStrong(uint8_t w) { return Own(Strong(w)); }

}  // namespace

// Plot fields follow the team from word 2 on: 0 kind, 3 door side, 8 and 9
// the far corner, 12 and 13 the size - 1.
const CommandDef CommandDefs[NumCommandDefs + 1] = {
    {cmdAdvanceSync, "AdvanceSync", 6, Fixed, 0, {}, DoAdvanceSync},
    {cmdPlaceHouse, "PlaceHouse", -1, Plot, 0,
     {Team(1), Below(2, NumHouseKinds), Below(5, NumDoorSides), Check(CheckKind::PlotCorner, 10, BadCell)},
     DoPlaceHouse},
    {cmdRepair, "Repair", 3, Fixed, 0, {}, nullptr},
    {cmdRepairFence, "RepairFence", 4, Fixed, 0, {OwnHouse(2)}, DoRepairFence},
    {cmdAutoRepair, "AutoRepair", 3, Fixed, 0, {OwnPerson(1)}, DoAutoRepair},
    {cmdKillHouse, "KillHouse", 5, Fixed, 0, {OwnStrong(1), House(3)}, DoKillHouse},
    {cmdRemoveObject, "RemoveObject", 6, Fixed, 0, {OwnStrong(1), Cell(3)}, DoRemoveObject},
    {cmdSupplyLoan, "SupplyLoan", 2, Fixed, 0, {Team(1)}, DoSupplyLoan},
    {cmdRepayLoan, "RepayLoan", 2, Fixed, 0, {Team(1)}, DoRepayLoan},
    {cmdBuyTool, "BuyTool", 4, Fixed, 0, {OwnPerson(1), Below(3, NumTools)}, DoBuyTool},
    {cmdWrkr2Fixer, "Wrkr2Fixer", 4, Fixed, 0, {Team(1), Below(2, NumCharTypes)}, DoWrkr2Fixer},
    {cmdUpgrade, "Upgrade", 3, Fixed, 0, {OwnHouse(1)}, DoUpgrade},
    {cmdBuyTenant, "BuyTenant", 6, Fixed, 0, {OwnHouse(1), Below(3, NumTenantClasses)}, DoBuyTenant},
    {cmdChangeChildType, "ChangeChildType", 4, Fixed, 0, {OwnHouse(1), Below(3, NumCadetTypes)},
     DoChangeChildType},
    {cmdTenant2Worker, "Tenant2Worker", 2, Fixed, 0, {Team(1)}, DoTenant2Worker},
    {cmdWorker2Tenant, "Worker2Tenant", 3, Fixed, 0, {Team(1)}, DoWorker2Tenant},
    {cmdCommandUndes, "CommandUndes", 4, Fixed, 0, {OwnHouse(1), Below(3, NumUndesActs)}, DoCommandUndes},
    {cmdAbortTask, "AbortTask", 3, Fixed, 0, {OwnPerson(1)}, DoAbortTask},
    {cmdWakeTenant, "WakeTenant", 3, Fixed, 0, {OwnHouse(1)}, DoWakeTenant},
    {cmdSetBribe, "SetBribe", 4, Fixed, 0, {OwnHouse(1)}, DoSetBribe},
    {cmdPayBribe, "PayBribe", 2, Fixed, 0, {Team(1)}, DoPayBribe},
    {cmdAdjustSpeed, "AdjustSpeed", 2, Fixed, 0, {}, DoAdjustSpeed},
    {cmdFlee, "Flee", -1, Persons, 6, {Check(CheckKind::HouseOrNone, 1, "Illegal house destn"), MapPos(3)},
     DoMove},
    {cmdMove, "Move", -1, Persons, 6, {Check(CheckKind::HouseOrNone, 1, "Illegal house destn"), MapPos(3)},
     DoMove},
    {cmdReturnHome, "ReturnHome", -1, Persons, 1, {}, DoReturnHome},
    {cmdWait, "Wait", -1, Persons, 1, {}, DoWait},
    {cmdAttackHouse, "AttackHouse", -1, Persons, 4, {House(1, "Illegal destn house")}, DoAttackHouse},
    {cmdAttack, "Attack", -1, Persons, 3, {Strong(1, "Illegal person being attacked")}, DoAttack},
    {cmdTakeOver, "TakeOver", 5, Fixed, 0, {OwnPerson(1), House(3)}, DoTakeOver},
    {cmdGoPickup, "GoPickup", 5, Fixed, 0, {OwnPerson(1), Person(3)}, DoGoPickup},
    {cmdTargetUndes, "TargetUndes", 6, Fixed, 0, {OwnPerson(1), Below(3, NumUndesActs), MapPos(4)},
     DoTargetUndes},
    {cmdMoveUndes, "MoveUndes", 5, Fixed, 0, {OwnPerson(1), MapPos(3)}, DoMoveUndes},
    {cmdGroupTeam, "GroupTeam", -1, Pairs, 0, {Team(1)}, DoGroupTeam},
    {cmdReqPullout, "ReqPullout", 2, Fixed, 0, {Team(1)}, DoReqPullout},
    {cmdConfirmPullout, "ConfirmPullout", 2, Fixed, 0, {Team(1)}, DoConfirmPullout},
    {cmdKillNode, "KillNode", 2, Fixed, 0, {Team(1)}, DoKillNode},
    {cmdMainPause, "MainPause", 1, Fixed, 0, {}, DoMainPause},
    {cmdChangeServer, "ChangeServer", 2, Fixed, 0, {Team(1)}, DoChangeServer},
    {cmdSignalReady, "SignalReady", 2, Fixed, 0, {Team(1)}, DoSignalReady},
    {cmdSetView, "SetView", 3, Fixed, 0, {Cell(1, "Illegal view")}, DoSetView},
    {cmdChangeTeam, "ChangeTeam", 2, Fixed, 0, {Team(1)}, DoChangeTeam},
    {cmdSellHouse, "SellHouse", 3, Fixed, 0, {OwnHouse(1)}, DoSellHouse},
    {cmdPlaceObject, "PlaceObject", 5, Fixed, 0, {Team(1), Below(2, NumProducts), Cell(3)}, DoPlaceObject},
    {cmdBuyWorker, "BuyWorker", 2, Fixed, 0, {Team(1)}, DoBuyWorker},
    {cmdAddCadets, "AddCadets", 3, Fixed, 0, {Team(1), Below(2, NumCadetTypes)}, DoAddCadets},
    {cmdSendMessage, "SendMessage", -1, Text, 0, {Team(1, BadText), Check(CheckKind::Text, 3, BadText)},
     DoSendMessage},
    {cmdSetCheat, "SetCheat", 3, Fixed, 0, {}, DoSetCheat},
    {cmdWorldRadarBuy, "WorldRadarBuy", 3, Fixed, 0, {Team(1), Block(2)}, DoWorldRadarBuy},
    {cmdPayTax, "PayTax", 2, Fixed, 0, {Team(1)}, DoPayTax},
    {cmdManufacture, "Manufacture", 4, Fixed, 0, {OwnHouse(1), Below(3, NumProducts)}, DoManufacture},
    {cmdStopManufacture, "StopManufacture", 4, Fixed, 0, {OwnHouse(1), Below(3, NumProducts)},
     DoStopManufacture},
    {cmdEndGameForPlayer, "EndGameForPlayer", 3, Fixed, 0, {Team(1)}, DoEndGameForPlayer},
    {cmdIgnoreComplaints, "IgnoreComplaints", 2, Fixed, 0, {}, DoIgnoreComplaints},
    {cmdOutOfSync, "OutOfSync", 2, Fixed, 0, {Team(1)}, DoOutOfSync},
    {cmdNewTeam, "NewTeam", 2, Fixed, 0, {}, DoNewTeam},
    {cmdRunFrom, "RunFrom", 2, Fixed, 0, {Below(1, NumTeams)}, DoRunFrom},
    {0xffffffffu, nullptr, 0, Fixed, 0, {}, nullptr},
};

// If a code were listed twice, the earlier row would win. A row that is found may still have no
// executor (Repair), so callers must test run as well as the returned pointer.
const CommandDef* FindCommandDef(uint32_t code) {
  // The null name ends the search before the code is compared, so the closing row is not returned
  // even for 0xffffffff.
  for (const CommandDef* d = CommandDefs; d->name; ++d)
    if (d->code == code) return d;
  return nullptr;
}
