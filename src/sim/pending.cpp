// Placeholder bodies for functions that later work fills in.
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/programs.h"

void ReportCrime(OPPN*) {}
bool ChooseFencePosn(OPPN*, HOUSE*) { return false; }



#include "sim/characters.h"
#include "sim/undes_acts.h"

void EnterHouse(OPPN*, int32_t) {}
void StartPoliceRaid(HOUSE*) {}
void EndLoopUnlessTargetFlagged(OPPN*) {}
void ChooseIdleSeq(OPPN*) {}
void DestroyFence(OPPN*) {}
void TakeOverHouse(OPPN*) {}


#include "platform/errors.h"
#include "sim/house_work.h"
#include "sim/intelligence.h"
#include "sim/police.h"
#include "sim/sat_cases.h"
#include "ui/map_view.h"
#include "world/house.h"
#include "world/map_file.h"

int32_t SendDelivery(HOUSE*, OPPN*, OPPN*) { return 0; }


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

void SatIntoHouse(OPPN* p, bool& again) { PendingSat(p, again); }
void SatVisitHouse(OPPN* p, bool& again) { PendingSat(p, again); }
void SatGoHome(OPPN* p, bool& again) { PendingSat(p, again); }
void SatGoHomeMaybe(OPPN* p, bool& again) { PendingSat(p, again); }
void SatAppearOutOfHouse(OPPN* p, bool& again) { PendingSat(p, again); }
void SatPicket(OPPN* p, bool& again) { PendingSat(p, again); }
void SatUnPicket(OPPN* p, bool& again) { PendingSat(p, again); }
void SatMaraud(OPPN* p, bool& again) { PendingSat(p, again); }
void SatUnMaraud(OPPN* p, bool& again) { PendingSat(p, again); }
void SatArson(OPPN* p, bool& again) { PendingSat(p, again); }
void SatUnArson(OPPN* p, bool& again) { PendingSat(p, again); }
void SatSignalUndesAct(OPPN* p, bool& again) { PendingSat(p, again); }
void SatBodgePlumbing(OPPN* p, bool& again) { PendingSat(p, again); }
void SatIgniteHouse(OPPN* p, bool& again) { PendingSat(p, again); }
void SatInfestBlock(OPPN* p, bool& again) { PendingSat(p, again); }
void SatUnInfestBlock(OPPN* p, bool& again) { PendingSat(p, again); }
void SatPossessPerson(OPPN* p, bool& again) { PendingSat(p, again); }
void SatUnPossessOther(OPPN* p, bool& again) { PendingSat(p, again); }
void SatFindDancer(OPPN* p, bool& again) { PendingSat(p, again); }
void SatAnnoyBlock(OPPN* p, bool& again) { PendingSat(p, again); }
void SatUnAnnoyBlock(OPPN* p, bool& again) { PendingSat(p, again); }
void SatUnParty(OPPN* p, bool& again) { PendingSat(p, again); }
void SatUnHaunt(OPPN* p, bool& again) { PendingSat(p, again); }
void SatFindWaste(OPPN* p, bool& again) { PendingSat(p, again); }
void SatRemoveWaste(OPPN* p, bool& again) { PendingSat(p, again); }
void SatMoreWaste(OPPN* p, bool& again) { PendingSat(p, again); }
void SatGoPrison(OPPN* p, bool& again) { PendingSat(p, again); }
void SatCollectPerson(OPPN* p, bool& again) { PendingSat(p, again); }
void SatArrestPerson(OPPN* p, bool& again) { PendingSat(p, again); }
void SatCagePerson(OPPN* p, bool& again) { PendingSat(p, again); }
void SatWaitForHeli(OPPN* p, bool& again) { PendingSat(p, again); }
void SatCallHeli(OPPN* p, bool& again) { PendingSat(p, again); }
void SatDropToGround(OPPN* p, bool& again) { PendingSat(p, again); }
void SatImprison(OPPN* p, bool& again) { PendingSat(p, again); }
void SatSentence(OPPN* p, bool& again) { PendingSat(p, again); }
void SatRelease(OPPN* p, bool& again) { PendingSat(p, again); }
void SatHidePerson(OPPN* p, bool& again) { PendingSat(p, again); }
void SatSummonSiteResponse(OPPN* p, bool& again) { PendingSat(p, again); }
void SatSummonSingleSiteResponse(OPPN* p, bool& again) { PendingSat(p, again); }
void SatSummonResponse(OPPN* p, bool& again) { PendingSat(p, again); }
void SatAlertPolice(OPPN* p, bool& again) { PendingSat(p, again); }
void SatSummonTelephone(OPPN* p, bool& again) { PendingSat(p, again); }
void SatFindKennel(OPPN* p, bool& again) { PendingSat(p, again); }
void SatFindUndesOnSite(OPPN* p, bool& again) { PendingSat(p, again); }
void SatSummonTenant(OPPN* p, bool& again) { PendingSat(p, again); }
void SatUnRaid(OPPN* p, bool& again) { PendingSat(p, again); }
void SatRemoveTenant(OPPN* p, bool& again) { PendingSat(p, again); }
void SatBeatOnDoor(OPPN* p, bool& again) { PendingSat(p, again); }
void SatPickLock(OPPN* p, bool& again) { PendingSat(p, again); }
void SatFreePrisoners(OPPN* p, bool& again) { PendingSat(p, again); }
void SatKidnap(OPPN* p, bool& again) { PendingSat(p, again); }
void SatUnKidnap(OPPN* p, bool& again) { PendingSat(p, again); }
void SatFollowCaptor(OPPN* p, bool& again) { PendingSat(p, again); }
void SatSendTen2Jail(OPPN* p, bool& again) { PendingSat(p, again); }
void SatTenantEscape(OPPN* p, bool& again) { PendingSat(p, again); }

OPPN* StartUndesAct(HOUSE*, int32_t) { return nullptr; }

#include "sim/product_types.h"
int32_t ProductNameText(int32_t) { return 0; }

#include "sim/house_work.h"
OPPN* SpawnUndesAct(int32_t, HOUSE*, int32_t) { return nullptr; }
void WhereToWander(HOUSE*, OPPN*) {}
