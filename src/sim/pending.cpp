// Placeholder bodies for functions that later work fills in.
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/programs.h"

void DropAllCarried(OPPN*) {}
void DropItem(OPPN*) {}
void WearGadget(HOUSE*, int32_t, int32_t) {}
int32_t IsNearView(int32_t, int32_t) { return 0; }

int32_t AnimHouse_prg(OPPN*) { return 0; }
int32_t AnimHseObj_prg(OPPN*) { return 0; }
int32_t Bomb_prg(OPPN*) { return 0; }
int32_t Cage_prg(OPPN*) { return 0; }
int32_t Cursor_prg(OPPN*) { return 0; }
int32_t Fireball_prg(OPPN*) { return 0; }
int32_t Flames_prg(OPPN*) { return 0; }
int32_t Gunk_prg(OPPN*) { return 0; }
int32_t Object_prg(OPPN*) { return 0; }
int32_t Pointer_prg(OPPN*) { return 0; }
int32_t Projectile_prg(OPPN*) { return 0; }
int32_t Shrapnel_prg(OPPN*) { return 0; }
int32_t Spirit_prg(OPPN*) { return 0; }

int32_t Winch_prg(OPPN*) { return 0; }
int32_t Zeppelin_prg(OPPN*) { return 0; }

#include "sim/characters.h"
#include "sim/undes_acts.h"

void CalcBrazierLevels() {}

void UpdateBrazierMap() {}

#include "platform/errors.h"
#include "sim/house_work.h"
#include "sim/intelligence.h"
#include "sim/police.h"
#include "sim/sat_cases.h"
#include "ui/map_view.h"
#include "world/house.h"
#include "world/map_file.h"

int32_t NearestTravelPoint(int32_t, int32_t, int32_t, int32_t* distance) {
  if (distance) *distance = 0;
  return -1;
}
bool SatWhirl(OPPN* p) {
  p->fetchNext = 1;
  return false;
}

void PickHouseToRepair(OPPN*, HOUSE*) {}

namespace {

// A subaction whose work is not built yet reads its operands and is done.
void PendingSat(OPPN* p, bool&) {
  if (p->newSubaction) {
    for (uint32_t i = 0; i < OperandsOf(uint32_t(p->subaction)).count; i++) ReadSatOperand(p);
    p->newSubaction = 0;
  }
  p->fetchNext = 1;
}

}  // namespace

void SatBuild(OPPN* p, bool& again) { PendingSat(p, again); }
void SatDoneRoad(OPPN* p, bool& again) { PendingSat(p, again); }
void SatCondemnSite(OPPN* p, bool& again) { PendingSat(p, again); }
void SatDetonate(OPPN* p, bool& again) { PendingSat(p, again); }
void SatDemolish(OPPN* p, bool& again) { PendingSat(p, again); }
void SatSetHFlags(OPPN* p, bool& again) { PendingSat(p, again); }
void SatClrHFlags(OPPN* p, bool& again) { PendingSat(p, again); }
void SatRemoveObject(OPPN* p, bool& again) { PendingSat(p, again); }
void SatDeliverObject(OPPN* p, bool& again) { PendingSat(p, again); }
void SatPickup(OPPN* p, bool& again) { PendingSat(p, again); }
void SatDropObject(OPPN* p, bool& again) { PendingSat(p, again); }
void SatDropMe(OPPN* p, bool& again) { PendingSat(p, again); }
void SatOperateBrazier(OPPN* p, bool& again) { PendingSat(p, again); }
void SatOperateBeacon(OPPN* p, bool& again) { PendingSat(p, again); }
void SatOperateBribe(OPPN* p, bool& again) { PendingSat(p, again); }
void SatFlyUp(OPPN* p, bool& again) { PendingSat(p, again); }
void SatCountdown(OPPN* p, bool& again) { PendingSat(p, again); }
void Sat2FindFreeEstate(OPPN* p, bool& again) { PendingSat(p, again); }
void Sat2PlaceHQ(OPPN* p, bool& again) { PendingSat(p, again); }
void Sat2StartPeople(OPPN* p, bool& again) { PendingSat(p, again); }

OPPN* FindSpareWorker(int32_t) { return nullptr; }

#include "sim/product_types.h"
int32_t ProductNameText(int32_t) { return 0; }

#include "sim/house_work.h"
