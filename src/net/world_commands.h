// Executors of the house, economy and character commands. DoCommands has read
// the whole command and checked every reference and index it carries before
// it calls one of these; person lists are checked per person by the executor.
#pragma once

struct Command;

void DoPlaceHouse(const Command& c);
void DoRepairFence(const Command& c);
void DoUpgrade(const Command& c);
void DoBuyTenant(const Command& c);
void DoChangeChildType(const Command& c);
void DoWakeTenant(const Command& c);
void DoSetBribe(const Command& c);
void DoPayBribe(const Command& c);
void DoSellHouse(const Command& c);
void DoPlaceObject(const Command& c);
void DoManufacture(const Command& c);
void DoStopManufacture(const Command& c);
void DoSupplyLoan(const Command& c);
void DoRepayLoan(const Command& c);
void DoPayTax(const Command& c);
void DoWorldRadarBuy(const Command& c);
void DoBuyWorker(const Command& c);
void DoTenant2Worker(const Command& c);
void DoWorker2Tenant(const Command& c);
void DoWrkr2Fixer(const Command& c);
void DoBuyTool(const Command& c);
void DoAddCadets(const Command& c);
void DoCommandUndes(const Command& c);

void DoAutoRepair(const Command& c);
void DoKillHouse(const Command& c);
void DoRemoveObject(const Command& c);
void DoAbortTask(const Command& c);
void DoTakeOver(const Command& c);
void DoGoPickup(const Command& c);
void DoMoveUndes(const Command& c);
void DoTargetUndes(const Command& c);
void DoMove(const Command& c);  // Move and Flee
void DoReturnHome(const Command& c);
void DoWait(const Command& c);
void DoAttack(const Command& c);
void DoAttackHouse(const Command& c);
void DoGroupTeam(const Command& c);
