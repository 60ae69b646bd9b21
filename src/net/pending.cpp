// Placeholder bodies for functions that later work fills in.
#include "net/command_log.h"
#include "net/setup_block.h"
#include "net/world_commands.h"

// Command and network logs: logging is off.
int32_t fLogging = 0;
void OpenLogFiles() {}
void CloseLogFiles() {}
void LogCommand(int32_t, const OPPN*, const HOUSE*, const char*) {}
void NetLogWord(uint16_t) {}
void ResetNetLogCounter() {}


// Character commands: read whole and checked by DoCommands, then skipped
// alike on every computer until their executors land.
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
