// Game command codes and the command table: one row per command, holding its
// code, name, length rule, operand checks and executor.
//
// A command is a code word followed by its operand words, all unsigned 16-bit.
// A 32-bit value travels as two words, low half first.
#pragma once
#include <cstdint>

struct Command;

// The code word of each command; the pause button carries cmdMainPause.
enum CommandCode : uint16_t {
  cmdAttack = 549,
  cmdAttackHouse = 550,
  cmdWait = 551,
  cmdMove = 552,
  cmdFlee = 553,
  cmdAutoRepair = 554,
  cmdKillHouse = 555,
  cmdRepair = 557,  // listed, but has no executor
  cmdRepairFence = 558,
  cmdReturnHome = 559,
  cmdTakeOver = 561,
  cmdGoPickup = 562,
  cmdAdjustSpeed = 523,
  cmdMainPause = 526,
  cmdUpgrade = 574,
  cmdChangeChildType = 576,
  cmdSellHouse = 580,
  cmdCommandUndes = 581,
  cmdAbortTask = 583,
  cmdPayBribe = 589,
  cmdWakeTenant = 590,
  cmdSetBribe = 591,
  cmdBuyTool = 603,
  cmdBuyTenant = 630,
  cmdSendMessage = 652,
  cmdPlaceHouse = 655,
  cmdPlaceObject = 663,
  cmdSupplyLoan = 677,
  cmdRepayLoan = 678,
  cmdPayTax = 689,
  cmdGroupTeam = 697,
  cmdWrkr2Fixer = 699,
  cmdWorker2Tenant = 701,
  cmdTenant2Worker = 702,
  cmdBuyWorker = 703,
  cmdWorldRadarBuy = 705,
  cmdAdvanceSync = 833,
  cmdReqPullout = 834,
  cmdConfirmPullout = 835,
  cmdKillNode = 836,
  cmdChangeServer = 837,
  cmdSignalReady = 838,
  cmdSetView = 839,
  cmdChangeTeam = 840,
  cmdTargetUndes = 841,
  cmdMoveUndes = 842,
  cmdAddCadets = 843,
  cmdSetCheat = 844,
  cmdRemoveObject = 845,
  cmdManufacture = 846,
  cmdStopManufacture = 847,
  cmdEndGameForPlayer = 848,
  cmdIgnoreComplaints = 849,
  cmdOutOfSync = 850,
  cmdNewTeam = 851,
  cmdRunFrom = 852,  // the server's mark: the commands after it came from that team's computer
};

// How the words of a command are counted (the code word included).
enum class LengthRule : uint8_t {
  Fixed,         // the row's length
  Plot,          // a team and the 16 plot fields
  PersonList,    // the row's head of words, then (id, index) pairs closed by an id word 0
  CountedPairs,  // team, group, a count n, then n pairs with no closing word
  Text,          // sender, recipient mask, a byte count n, then (n + 1) / 2 text words
};

// What one check requires of the operand words from its word on.
enum class CheckKind : uint8_t {
  None,          // closes a row's checks
  House,         // (index, id): a house that has that id and is not destroyed
  HouseOrNone,   // the same, or the index 0xffff for none
  Person,        // (index, id): a main-pool character that has that id
  StrongPerson,  // the same, with strength left
  Team,          // a team 0 to 4
  Below,         // a table index below the check's limit
  Cell,          // (x, y): a cell of the map
  MapPos,        // (x, y): a map position, 16 units to a cell
  Block,         // a house block of the map
  PlotCorner,    // (x, y): the far corner a cell, and the size words 4 on not beyond it
  Text,          // a byte count n, then n bytes whose closing 0 is the last and only one
};

// One check of a row: the first that fails refuses the command with its text.
struct OperandCheck {
  CheckKind kind = CheckKind::None;
  uint8_t word = 0;          // the operand word the check reads first
  uint16_t limit = 0;        // Below: the number of entries of the table indexed
  const char* why = nullptr;  // the text the refusal is logged with
  bool own = false;  // House, Person, StrongPerson: it must be the sending team's
};

// Checks a row holds at most.
constexpr int MaxOperandChecks = 4;

// A row of the command table.
struct CommandDef {
  uint32_t code;     // 0xffffffff closes the table
  const char* name;  // nullptr in the closing row
  int32_t length;    // words including the code word; -1 for a variable length
  LengthRule rule;
  uint8_t head;      // PersonList: the word the list starts at
  OperandCheck checks[MaxOperandChecks];
  void (*run)(const Command&);  // nullptr for a code that has no executor
};

// The command table: one row per command, then the closing row.
constexpr int NumCommandDefs = 56;
extern const CommandDef CommandDefs[NumCommandDefs + 1];

// The first row with that code, or nullptr for a code the table does not list.
const CommandDef* FindCommandDef(uint32_t code);
