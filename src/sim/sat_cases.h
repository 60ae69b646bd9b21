// The subaction cases of fighting, houses, police, undesirable acts, house
// work, gadgets and the computer teams' arrival (see intelligence.h for the
// conventions every case follows).
#pragma once

struct OPPN;

// Fighting, knock-out and death.
void SatAttackPerson(OPPN* p, bool& again);
void SatAttackHouse(OPPN* p, bool& again);
void SatKillCharacter(OPPN* p, bool& again);
void SatDie(OPPN* p, bool& again);
void SatUnconscious(OPPN* p, bool& again);
void SatAfterKnockout(OPPN* p, bool& again);
void SatVanish(OPPN* p, bool& again);
void SatStealWeapon(OPPN* p, bool& again);
void SatChooseHseAttPosn(OPPN* p, bool& again);
void SatRepHouseDestroy(OPPN* p, bool& again);
void SatChooseFencePosn(OPPN* p, bool& again);
void SatAttackFence(OPPN* p, bool& again);
void SatWaylay(OPPN* p, bool& again);

// Entering houses and going home.
void SatIntoHouse(OPPN* p, bool& again);
void SatVisitHouse(OPPN* p, bool& again);
void SatGoHome(OPPN* p, bool& again);
void SatGoHomeMaybe(OPPN* p, bool& again);
void SatAppearOutOfHouse(OPPN* p, bool& again);

// House work.
void SatBuild(OPPN* p, bool& again);
void SatDoneRoad(OPPN* p, bool& again);
void SatCondemnSite(OPPN* p, bool& again);
void SatDetonate(OPPN* p, bool& again);
void SatDemolish(OPPN* p, bool& again);
void SatSetHFlags(OPPN* p, bool& again);
void SatClrHFlags(OPPN* p, bool& again);

// Undesirable acts.
void SatPicket(OPPN* p, bool& again);
void SatUnPicket(OPPN* p, bool& again);
void SatMaraud(OPPN* p, bool& again);
void SatUnMaraud(OPPN* p, bool& again);
void SatArson(OPPN* p, bool& again);
void SatUnArson(OPPN* p, bool& again);
void SatSignalUndesAct(OPPN* p, bool& again);
void SatBodgePlumbing(OPPN* p, bool& again);
void SatIgniteHouse(OPPN* p, bool& again);
void SatInfestBlock(OPPN* p, bool& again);
void SatUnInfestBlock(OPPN* p, bool& again);
void SatPossessPerson(OPPN* p, bool& again);
void SatUnPossessOther(OPPN* p, bool& again);
void SatFindDancer(OPPN* p, bool& again);
void SatAnnoyBlock(OPPN* p, bool& again);
void SatUnAnnoyBlock(OPPN* p, bool& again);
void SatUnParty(OPPN* p, bool& again);
void SatUnHaunt(OPPN* p, bool& again);
void SatFindWaste(OPPN* p, bool& again);
void SatRemoveWaste(OPPN* p, bool& again);
void SatMoreWaste(OPPN* p, bool& again);

// Police, prison, site responses, tenants and kidnap.
void SatGoPrison(OPPN* p, bool& again);
void SatCollectPerson(OPPN* p, bool& again);
void SatArrestPerson(OPPN* p, bool& again);
void SatCagePerson(OPPN* p, bool& again);
void SatWaitForHeli(OPPN* p, bool& again);
void SatCallHeli(OPPN* p, bool& again);
void SatDropToGround(OPPN* p, bool& again);
void SatImprison(OPPN* p, bool& again);
void SatSentence(OPPN* p, bool& again);
void SatRelease(OPPN* p, bool& again);
void SatHidePerson(OPPN* p, bool& again);
void SatSummonSiteResponse(OPPN* p, bool& again);
void SatSummonSingleSiteResponse(OPPN* p, bool& again);
void SatSummonResponse(OPPN* p, bool& again);
void SatAlertPolice(OPPN* p, bool& again);
void SatSummonTelephone(OPPN* p, bool& again);
void SatFindKennel(OPPN* p, bool& again);
void SatFindUndesOnSite(OPPN* p, bool& again);
void SatSummonTenant(OPPN* p, bool& again);
void SatUnRaid(OPPN* p, bool& again);
void SatRemoveTenant(OPPN* p, bool& again);
void SatBeatOnDoor(OPPN* p, bool& again);
void SatPickLock(OPPN* p, bool& again);
void SatFreePrisoners(OPPN* p, bool& again);
void SatKidnap(OPPN* p, bool& again);
void SatUnKidnap(OPPN* p, bool& again);
void SatFollowCaptor(OPPN* p, bool& again);
void SatSendTen2Jail(OPPN* p, bool& again);
void SatTenantEscape(OPPN* p, bool& again);

// Gadgets, carried items and deliveries.
void SatRemoveObject(OPPN* p, bool& again);
void SatDeliverObject(OPPN* p, bool& again);
// The delivery man's order given up: its marker (or the house's wait for it)
// taken off, the entry cancelled, the gadget back in the team's stock and the
// player told.
void GiveUpDelivery(OPPN* p);
// The team's delivery ring read on past its done and cancelled entries.
void SkipDoneOrders(int32_t team);
void SatPickup(OPPN* p, bool& again);
void SatDropObject(OPPN* p, bool& again);
void SatDropMe(OPPN* p, bool& again);
void SatOperateBrazier(OPPN* p, bool& again);
void SatOperateBeacon(OPPN* p, bool& again);
void SatOperateBribe(OPPN* p, bool& again);
void SatFlyUp(OPPN* p, bool& again);
void SatCountdown(OPPN* p, bool& again);

// A computer team's arrival.
void Sat2FindFreeEstate(OPPN* p, bool& again);
void Sat2PlaceHQ(OPPN* p, bool& again);
void Sat2StartPeople(OPPN* p, bool& again);
