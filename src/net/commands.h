// Game command codes and the command table.
//
// A command is a code word followed by its operand words, all unsigned 16-bit.
// A 32-bit value travels as two words, low half first.
#pragma once
#include <cstdint>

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
};

struct CommandDef {
  uint32_t code;     // 0xffffffff closes the table
  const char* name;  // nullptr in the closing row
  int32_t length;    // words including the code word; -1 for a variable length
};

constexpr int NumCommandDefs = 55;
extern const CommandDef CommandDefs[NumCommandDefs + 1];

// The first row with that code, or nullptr for a code the table does not list.
const CommandDef* FindCommandDef(uint32_t code);
