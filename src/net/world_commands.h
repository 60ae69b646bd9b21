// Executors of the house, economy and character commands, reached through
// their rows of the command table. DoCommands has read the whole command and
// run the row's checks of every reference and index it carries before it
// calls one of these; person lists are checked per person by the executor.
#pragma once

struct Command;

void DoPlaceHouse(const Command& c);  // builds a house on a plot
void DoRepairFence(const Command& c);  // repairs a house and, with the flag, its fence
void DoUpgrade(const Command& c);  // upgrades a house
void DoBuyTenant(const Command& c);  // lets a house to a tenant class
void DoChangeChildType(const Command& c);  // sets a house's rent by its child type
void DoWakeTenant(const Command& c);  // sends a house's tenant out
void DoSetBribe(const Command& c);  // sets a house's bribe level
void DoPayBribe(const Command& c);  // pays a bribe at a team's headquarters
void DoSellHouse(const Command& c);  // sells a house
void DoPlaceObject(const Command& c);  // places a product on the map
void DoManufacture(const Command& c);  // orders one more batch of a product
void DoStopManufacture(const Command& c);  // cancels a product
void DoSupplyLoan(const Command& c);  // lends a team 5000
void DoRepayLoan(const Command& c);  // pays 5000 of a team's loan back
void DoPayTax(const Command& c);  // pays a team's tax
void DoWorldRadarBuy(const Command& c);  // buys a house block
void DoBuyWorker(const Command& c);  // buys a Worker
void DoTenant2Worker(const Command& c);  // turns two tenant cadet levels into a Worker
void DoWorker2Tenant(const Command& c);  // turns spare Workers into a tenant cadet level
void DoWrkr2Fixer(const Command& c);  // turns spare Workers into a character of another type
void DoBuyTool(const Command& c);  // buys a character a tool
void DoAddCadets(const Command& c);  // adds a cadet level
void DoCommandUndes(const Command& c);  // sends an undesirable from its abode on an act

void DoAutoRepair(const Command& c);  // switches a Fixer's automatic repair
void DoKillHouse(const Command& c);  // sends a character to demolish or attack a house
void DoRemoveObject(const Command& c);  // sends a character to remove a placed object
void DoAbortTask(const Command& c);  // starts a group's act over
void DoTakeOver(const Command& c);  // sends a character to take a house over
void DoGoPickup(const Command& c);  // sends a character to pick another up
void DoMoveUndes(const Command& c);  // moves an undesirable
void DoTargetUndes(const Command& c);  // starts an undesirable's act at a place
void DoMove(const Command& c);  // Move and Flee: walks characters somewhere
void DoReturnHome(const Command& c);  // sends characters home
void DoWait(const Command& c);  // stops characters
void DoAttack(const Command& c);  // sets characters on a character
void DoAttackHouse(const Command& c);  // sets characters on a house
void DoGroupTeam(const Command& c);  // forms a group
