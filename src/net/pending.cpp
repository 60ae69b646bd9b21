// Placeholder bodies for functions that later work fills in.
#include "net/net_modes.h"
#include "net/network.h"
#include "platform/mode_stack.h"

// Until the set-up screen lands, every game is a local one and starts at once.
void NetGame() {
  PullMode();
  PushMode(gmStartGame);
}
#include "net/setup_block.h"
#include "net/world_commands.h"


// House, economy and character commands: read whole and checked by DoCommands,
// then skipped alike on every computer until their executors land.
void DoPlaceHouse(const Command&) {}
void DoRepairFence(const Command&) {}
void DoUpgrade(const Command&) {}
void DoBuyTenant(const Command&) {}
void DoChangeChildType(const Command&) {}
void DoWakeTenant(const Command&) {}
void DoSetBribe(const Command&) {}
void DoPayBribe(const Command&) {}
void DoSellHouse(const Command&) {}
void DoPlaceObject(const Command&) {}
void DoManufacture(const Command&) {}
void DoStopManufacture(const Command&) {}
void DoSupplyLoan(const Command&) {}
void DoRepayLoan(const Command&) {}
void DoPayTax(const Command&) {}
void DoWorldRadarBuy(const Command&) {}
void DoBuyWorker(const Command&) {}
void DoTenant2Worker(const Command&) {}
void DoWorker2Tenant(const Command&) {}
void DoWrkr2Fixer(const Command&) {}
void DoBuyTool(const Command&) {}
void DoAddCadets(const Command&) {}
void DoCommandUndes(const Command&) {}
void DoAutoRepair(const Command&) {}
void DoKillHouse(const Command&) {}
void DoRemoveObject(const Command&) {}
void DoAbortTask(const Command&) {}
void DoTakeOver(const Command&) {}
void DoGoPickup(const Command&) {}
void DoMoveUndes(const Command&) {}
void DoTargetUndes(const Command&) {}
void DoMove(const Command&) {}
void DoReturnHome(const Command&) {}
void DoWait(const Command&) {}
void DoAttack(const Command&) {}
void DoAttackHouse(const Command&) {}
void DoGroupTeam(const Command&) {}
