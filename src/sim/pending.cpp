// Placeholder bodies for functions that later work fills in.
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/programs.h"

void DropAllCarried(OPPN*) {}
int32_t NearestTravelPoint(int32_t, int32_t, int32_t, int32_t*) { return -1; }
void WearGadget(HOUSE*, int32_t, int32_t) {}
int32_t IsNearView(int32_t, int32_t) { return 0; }
void ReportCrime(OPPN*) {}
bool ChooseFencePosn(OPPN*, HOUSE*) { return false; }

int32_t AnimHouse_prg(OPPN*) { return 0; }
int32_t AnimHseObj_prg(OPPN*) { return 0; }
int32_t Bomb_prg(OPPN*) { return 0; }
int32_t Cage_prg(OPPN*) { return 0; }
int32_t Cursor_prg(OPPN*) { return 0; }
int32_t Fireball_prg(OPPN*) { return 0; }
int32_t Flames_prg(OPPN*) { return 0; }
int32_t Gunk_prg(OPPN*) { return 0; }
int32_t Highlight_prg(OPPN*) { return 0; }
int32_t Intelligence_prg(OPPN*) { return 0; }
int32_t Object_prg(OPPN*) { return 0; }
int32_t Pointer_prg(OPPN*) { return 0; }
int32_t Projectile_prg(OPPN*) { return 0; }
int32_t Shrapnel_prg(OPPN*) { return 0; }
int32_t Spirit_prg(OPPN*) { return 0; }
int32_t Text_prg(OPPN*) { return 0; }
int32_t Winch_prg(OPPN*) { return 0; }
int32_t Zeppelin_prg(OPPN*) { return 0; }

#include "sim/characters.h"
#include "sim/undes_acts.h"

void EnterHouse(OPPN*, int32_t) {}
void CalcBrazierLevels() {}
void StartPoliceRaid(HOUSE*) {}
void EndLoopUnlessTargetFlagged(OPPN*) {}
void ChooseIdleSeq(OPPN*) {}
void DestroyFence(OPPN*) {}
void TakeOverHouse(OPPN*) {}

#include "world/services_pending.h"

void UpdateBrazierMap() {}
