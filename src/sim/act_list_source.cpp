// The action-list table, list by list in table order. Every list starts at
// its fixed position (At); the words between lists are satNone (Reserve), so
// that every position stays where saved games expect it.
#include "sim/act_list_asm.h"

namespace {
constexpr int32_t WaylayTicks = 1000;  // how long a hooker holds an officer up at most
constexpr int32_t PartyTicks = 300;    // a party guest's dance
constexpr int32_t ZombieTicks = 400;   // a zombie's roaming
constexpr int32_t BombWaitTicks = 100;  // a saboteur waiting for the helicopter
}  // namespace

void WriteActListSource(ActAsm& a) {
  a.At(0x00);
  a.Put({satNone, satNone});
  a.At(alWalk);
  a.Put({satStartMove, satSetLoop, satStop, satNone});
  a.At(alWander);
  a.Put({satStartMove, satSetLoop, satStop, satNone});
  a.At(alWalkDrop);
  a.Put({satStartMove, satDropObject, satContMove, satSetLoop, satStop, satNone});
  a.At(alWalkIn);
  a.Put({satStartMove, satIntoHouse, satNone});
  a.At(alGoIn);
  a.Put({satIntoHouse, satNone});
  a.At(alGoHome);
  a.Put({satGoHome, satStartMove, satIntoHouse, satFinish, satStop, satNone});
  a.At(alPrison);
  a.Put({satGoPrison, satStartMove, satIntoHouse, satImprison, satSentence, N(10800), satDummy, satRepeatTill, N(1),
         L(satDummy), satRelease, satNewActLst, P(alGoHome)});
  a.At(alAttackPerson);
  a.Put({satStartMove, satAttackPerson, satFinish, satStop, satNone});
  a.At(alDefendGround);
  a.Put({satStartMove, satAttackPerson, satSetLoop, satSetupDestn, P(alBackToPost), satStartMove, satFinish, satStop,
         satNone});
  a.At(alAttackHouse);
  a.Put({satChooseHseAttPosn, satStartMove, satSummonTelephone, satAttackHouse, satSummonSingleSiteResponse,
         satChooseHseAttPosn, satStartMove, satAttackHouse, satSummonSingleSiteResponse, satAttackHouse,
         satRepHouseDestroy, L(satChooseHseAttPosn), satSetTask, N(0), satSuccess, satNewActLst, P(alGoHome)});
  a.At(alFrontGarden);
  a.Put({satFrontGarden, satStartMove, satFinish, satStop, satNone});
  a.Reserve(alStand);
  a.At(alStand);
  a.Put({satStop, satNone});
  a.At(alDie);
  a.Put({satDie, satNone});
  a.At(alPickup);
  a.Put({satStartMove, satPickup, P(alStand), satSetLoop, satStop, satNone});
  a.At(alKnockedOut);  // goes on into the building walk
  a.Put({satDropObject, satUnconscious, satAfterKnockout});
  a.At(alBuild);
  a.Put({satStartMove, satBuild, satStop, satNone});
  a.At(alWalkVanish);
  a.Put({satStartMove, satVanish, satNone});
  a.At(alRoadWorks);
  a.Put({satStartTime, satStartMove, satDoneRoad, satBuild, satRepeatTill, N(10000), L(satStartMove), satNone});
  a.At(alRepairHere);
  a.Put({satRepairHouse, satStop, satNone});
  a.At(alRepairHouse);
  a.Put({satStartMove, satIntoHouse, satRepairHouse, satStop, satNone});
  a.At(alBlowUp);
  a.Put({satStartMove, satFaceTarget, satCondemnSite, satPerformSeq, S(lsWorkAtHouse), satDetonate, satSetLoop,
         satPerformSeq, S(lsWorkAtHouse2), satSetLoop, satStop, satNone});
  a.At(alWorkAtHouse);
  a.Put({satStartMove, satFaceTarget, satPerformSeq, S(lsWorkAtHouse), satSetLoop, satPerformSeq, S(lsWorkAtHouse2),
         satSetLoop, satStop, satNone});
  a.At(alDemolish);
  a.Put({satStartMove, satFaceTarget, satCondemnSite, satPerformSeq, S(lsWorkAtHouse), satDemolish, satSetLoop,
         satPerformSeq, S(lsWorkAtHouse2), satSetLoop, satGoHome, satStartMove, satVanish, satNone});
  a.At(alRemoveObject);
  a.Put({satStartMove, satFaceTask, satPerformSeq, S(lsWorkAtHouse), satRemoveObject, satSetLoop, satPerformSeq,
         S(lsWorkAtHouse2), satSetLoop, satStop, satNone});
  a.At(alWorkAtObject);
  a.Put({satStartMove, satFaceTask, satPerformSeq, S(lsWorkAtHouse), satSetLoop, satPerformSeq, S(lsWorkAtHouse2),
         satSetLoop, satStop, satNone});
  a.At(alWalkVanish2);
  a.Put({satStartMove, satVanish, satNone});
  // An undesirable's idle wanderings: walk, stand, wait for its animation's signal, go home.
  a.At(alUndesIdle1);
  a.Put({satStartMove, satStop, satWaitTrigger, satNewActLst, P(alGoHome)});
  a.At(alUndesIdle2);  // loitering in the abode's garden
  a.Put({satStartMove, satStop, satInitAction, N(21), satWaitTrigger, satNewActLst, P(alGoHome)});
  a.At(alUndesIdle3);  // also a dancer drawn in by a hooker
  a.Put({satStartMove, satStop, satInitAction, N(18), satWaitTrigger, satNewActLst, P(alGoHome)});
  a.At(alUndesIdle4);  // a visit: in as a visitor until its stay is over
  a.Put({satStartMove, satVisitHouse, satWaitTrigger, satNewActLst, P(alGoHome)});
  a.At(alFleeHome);
  a.Put({satGoHomeMaybe, P(alFleeGarden), satStartMove, satIntoHouse, satFinish, satStop, satNone});
  a.At(alFleeGarden);
  a.Put({satStartMove, satFinish, satStop, satNone});
  // A tube ride: walk to the travel point, out of the player's hands, ride, then home.
  a.At(alTubeRide);
  a.Put({satStartMove, satDeselect, satPerformSeq, S(lsTubeRide), satNewActLst, P(alGoHome)});
  a.At(alPatrol);
  a.Put({satFirstPatrol, satStartMove, satStop, satWaitTrigger, satSetLoop, satPatrol, satStartMove, satStop,
         satWaitTrigger, satJump, L(satPatrol)});
  a.Reserve(alFollower);
  a.At(alFollower);
  a.Put({satStartMove, satStop, satCall, F(acChooseIdleSeq), satWaitTrigger, satFollowLeader, satNone});
  // The undesirable acts: each act's list, the list of its undesirable
  // leaving the abode, the clean-up of a broken-off act and of an arrest.
  a.At(alActArson);  // loiters on the plot, phones the owner, loiters again, sets the fire
  a.Put({satAvoid, satChoosePosnOnSite, satStartMove, satStop, satCall, F(acChooseIdleSeq), satWaitTrigger,
         satSummonTelephone, satChoosePosnOnSite, satStartMove, satStop, satCall, F(acChooseIdleSeq), satWaitTrigger,
         satSignalUndesAct, satStartTime, satArson, satChoosePosnOnSite, satStartMove, satSummonSiteResponse,
         satRepeatTill, N(2400), L(satArson), satSuccess, satUnArson, satNewActLst, P(alGoHome)});
  a.At(alActPicket);
  a.Put({satAvoid, satFindTargetGate, satStartMove, satSignalUndesAct, satPicket, satStartTime, satFindLHS,
         satStartMove, satPicket, satFindRHS, satStartMove, satRepeatTill, N(3600), L(satFindLHS), satUnPicket,
         satSuccess, satNewActLst, P(alGoHome)});
  a.At(alActExtort);
  a.Put({satAvoid, satFindTargetDoor, satStartMove, satAnnoyBlock, satIntoHouse, satSignalUndesAct, satStartTime,
         satNextTraverse, satStartMove, satIntoHouse, satRepeatTill, N(4000), L(satNextTraverse), satSuccess,
         satUnAnnoyBlock, satNewActLst, P(alGoHome)});
  a.At(alActKidnap);
  a.Put({satAvoid, satFindTargetDoor, satStartMove, satIntoHouse, satKidnap, satSignalUndesAct, satSuccess,
         satNewActLst, P(alGoHome)});
  a.Reserve(alToHQ);
  a.At(alToHQ);
  a.Put({satFindTargetDoor, satStartMove, satIntoHouse, satStartTime, satSetLoop, satDummy, satRepeatTill, N(100),
         L(satDummy), satNone});
  a.At(alActResource);
  a.Put({satAvoid, satFindTargetDoor, satStartMove, satBeatOnDoor, P(alGoHome), satIntoHouse, satStartTime, satDummy,
         satRepeatTill, N(100), L(satDummy), satSuccess, satNewActLst, P(alGoHome)});
  a.At(alAbodeOut);  // walk out of the abode and wait for orders
  a.Put({satStartMove, satStop, satNone});
  a.At(alActPossess);
  a.Put({satStartMove, satPossessPerson, satUnPossessOther, satSuccess, satNewActLst, P(alGoHome)});
  a.Reserve(alHouseState1);
  a.At(alHouseState1);
  a.Put({satStop, satNone});
  a.At(alActStrip);  // also the distraction: the show, then the dance that draws passers-by in
  a.Put({satStartMove, satStop, satPerformSeq, S(lsStrip1), satPerformSeq, S(lsStrip2), satPerformSeq, S(lsStrip3),
         satStartTime, satInitAction, N(18), satFindDancer, satRepeatTill, N(1000), L(satInitAction), satSuccess,
         satNewActLst, P(alGoHome)});
  a.Reserve(alWaylaid);
  a.At(alWaylaid);  // held each tick until the waylayer lets go by setting the flag
  a.Put({satDummy, satUntilFlag, L(satDummy), satFinish, satStop, satNone});
  a.At(alActRampage);  // loiters on the plot, then smashes about it
  a.Put({satAvoid, satChoosePosnOnSite, satStartMove, satStop, satCall, F(acChooseIdleSeq), satWaitTrigger,
         satSignalUndesAct, satStartTime, satMaraud, satPerformSeq, S(lsRampage), satChoosePosnOnSite, satStartMove,
         satRepeatTill, N(2400), L(satMaraud), satUnMaraud, satSuccess, satNewActLst, P(alGoHome)});
  a.Reserve(alActMoney);
  a.At(alActMoney);  // also the party
  a.Put({satAvoid, satFindTargetDoor, satStartMove, satIntoHouse, satStartTime, satDummy, satRepeatTill, N(100),
         L(satDummy), satSuccess, satNewActLst, P(alGoHome)});
  a.At(alActInvis);
  a.Put({satStartMove, satHidePerson, satSuccess, satNewActLst, P(alGoHome)});
  a.Reserve(alKidnapped);
  a.At(alKidnapped);
  a.Put({satStartTime, satFollowCaptor, satUnKidnap, satNewActLst, P(alGoHome)});
  a.At(alActFree);
  a.Put({satAvoid, satFindTargetDoor, satStartMove, satPickLock, P(alGoHome), satBeatOnDoor, P(alGoHome), satIntoHouse,
         satFreePrisoners, satSuccess, satNewActLst, P(alGoHome)});
  a.At(alActHaunt);
  a.Put({satAvoid, satFindTargetDoor, satStartMove, satIntoHouse, satWaitTrigger, satUnHaunt, satSuccess,
         satNewActLst, P(alGoHome)});
  a.Reserve(alActZombie);
  a.At(alActZombie);
  a.Put({satStartMove, satStop, satPerformSeq, S(lsZombieCall), satInfestBlock, satPerformSeq, S(lsZombieEnd),
         satSuccess, satNewActLst, P(alGoHome)});
  a.At(alActFence);
  a.Put({satAvoid, satChooseFencePosn, satStartMove, satAttackFence, satSignalUndesAct, satUntilFlag,
         L(satChooseFencePosn), satCall, F(acDestroyFence), satSuccess, satNewActLst, P(alGoHome)});
  a.At(alActDervish);
  a.Put({satAvoid, satFrontGarden, satStartMove, satSignalUndesAct, satPerformSeq, S(lsWhirlStart), satWhirl, N(1000),
         satSuccess, satNewActLst, P(alGoHome)});
  a.At(alActFlood);
  a.Put({satAvoid, satChooseHseAttPosn, satStartMove, satPerformSeq, S(lsFlood), satBodgePlumbing, satSignalUndesAct,
         satSuccess, satNewActLst, P(alGoHome)});
  a.At(alActDestroy);  // strikes first, announces himself, then attacks until the house is down
  a.Put({satAvoid, satNewActLst, P(alActDestroyStrike), satNone});
  a.At(alActDeliver);  // also a random appearance
  a.Put({satFindTargetDoor, satStartMove, satIntoHouse, satWaitTrigger, satNewActLst, P(alGoHome)});
  a.At(alAppearOut);  // a random appearance's way out
  a.Put({satStartMove, satStop, satWaitTrigger, satNone});
  a.At(alActDestroyStrike);
  a.Put({satChooseHseAttPosn, satStartMove, satSummonTelephone, satAttackHouse, satSummonSingleSiteResponse,
         satSignalUndesAct, satNewActLst, P(alAttackHouseAgain)});
  a.Reserve(alWasteHome);
  // A tenant clearing waste heaps: at home until it carries two, elsewhere
  // until it carries nine, then home with them and back while any are left.
  a.At(alWasteHome);
  a.Put({satFindWaste, satStartMove, satRemoveWaste, satUntilFlag, L(satFindWaste), satNewActLst, P(alGoHome)});
  a.At(alWasteOther);
  a.Put({satFindWaste, satStartMove, satRemoveWaste, satUntilFlag, L(satFindWaste), satGoHome, satStartMove,
         satIntoHouse, satMoreWaste, P(alWasteOther), satStop, satNone});
  a.Reserve(alErrand1);
  a.At(alErrand1);  // a party guest dancing in the front garden a while, then back in
  a.Put({satStartMove, satStop, satStartTime, satInitAction, N(18), satDummy, satRepeatTill, N(PartyTicks), L(satDummy),
         satNewActLst, P(alGoHome)});
  a.At(alAbortAnnoy);  // clean-up lists of broken-off acts
  a.Put({satUnAnnoyBlock, satNewActLst, P(alGoHome)});
  a.At(alAbortArson);
  a.Put({satUnArson, satNewActLst, P(alGoHome)});
  a.At(alAbortPicket);
  a.Put({satUnPicket, satNewActLst, P(alGoHome)});
  a.At(alAbortHaunt);
  a.Put({satUnHaunt, satNewActLst, P(alGoHome)});
  a.At(alAbortPossess);
  a.Put({satUnPossessOther, satNewActLst, P(alGoHome)});
  a.At(alAbortZombie);
  a.Put({satUnInfestBlock, satNewActLst, P(alGoHome)});
  a.At(alAbortParty);
  a.Put({satUnParty, satNewActLst, P(alGoHome)});
  a.At(alAbortRampage);
  a.Put({satUnMaraud, satNewActLst, P(alGoHome)});
  // Sent at a spot by the player: the whirl.
  a.At(alWhirlAct);
  a.Put({satStartMove, satSignalUndesAct, satSetLoop, satPerformSeq, S(lsWhirlStart), satStartTime, satSetLoop,
         satWhirl, N(1000), satSuccess, satNewActLst, P(alGoHome)});
  a.Reserve(alZombie);
  a.At(alZombie);  // a zombie roaming its house block a while
  a.Put({satStartTime, satChooseBlkDest, satStartMove, satRepeatTill, N(ZombieTicks), L(satChooseBlkDest), satVanish,
         satNone});
  a.Reserve(alHouseState2);
  a.At(alHouseState2);
  a.Put({satStop, satNone});
  a.At(alArrestAnnoy);  // arrested undesirables: clean up, then out into a cage
  a.Put({satUnAnnoyBlock, satNewActLst, P(alCaught)});
  a.At(alArrestArson);
  a.Put({satUnArson, satNewActLst, P(alCaught)});
  a.At(alArrestPicket);
  a.Put({satUnPicket, satNewActLst, P(alCaught)});
  a.At(alArrestHaunt);
  a.Put({satUnHaunt, satNewActLst, P(alCaught)});
  a.At(alArrestPossess);
  a.Put({satUnPossessOther, satNewActLst, P(alCaught)});
  a.At(alArrestZombie);
  a.Put({satUnInfestBlock, satNewActLst, P(alCaught)});
  a.At(alArrestParty);
  a.Put({satUnParty, satNewActLst, P(alCaught)});
  a.At(alArrestRampage);
  a.Put({satUnMaraud, satNewActLst, P(alCaught)});
  // Sent at a spot by the player: the distraction.
  a.At(alWaylay);
  a.Put({satStartMove, satSignalUndesAct, satStartTime, satWaylay, N(WaylayTicks), satSuccess, satNewActLst,
         P(alGoHome)});
  a.At(alActBomb);  // the bomb set down by a wall, the helicopter called, a wait for it
  a.Put({satAvoid, satFindTargetSide, satStartMove, satFaceBuilding, satPerformSeq, S(lsBombPlant1), satPerformSeq,
         S(lsBombPlant2), satCallHeli, satStartTime, satDummy, satRepeatTill, N(BombWaitTicks), L(satDummy),
         satSignalUndesAct, satSuccess, satNewActLst, P(alGoHome)});
  a.Reserve(alHouseState3);
  a.At(alHouseState3);
  a.Put({satStop, satNone});
  a.Reserve(alArrest);
  a.At(alArrest);
  a.Put({satPerformSeq, S(lsArrest), satStartMove, satArrestPerson, satSetLoop, satStop, satSetLoop, satWaitForHeli,
         satSetLoop, satWaitTrigger, satNewActLst, P(alBackToPatrol)});
  a.At(alArrestWait);
  a.Put({satSetLoop, satWaitTrigger, satNewActLst, P(alBackToPatrol)});
  a.At(alBackToPatrol);
  a.Put({satSetTask, N(7), satResetMoveSpeed, satNewActLst, P(alPatrol), satNone});
  a.At(alCarriedOff);
  a.Put({satDummy, satUntilFlag, L(satDummy), satDropToGround, satLocateSite, satStartMove, satImprison, satDummy,
         satRepeatTill, N(1), L(satDummy), satRelease, satNewActLst, P(alGoHome)});
  a.At(alCaught);
  a.Put({satAppearOutOfHouse, satStop, satCagePerson, satNewActLst, P(alCarriedOff)});
  a.At(alErrand2);  // a cockroach crawling into the house it was sent to
  a.Put({satStartMove, satIntoHouse, satNone});
  a.Reserve(alErrand3);
  a.At(alErrand3);  // a gadget taken into a house, then back to the factory
  a.Put({satStartMove, satIntoHouse, satNewActLst, P(alGoHome)});
  a.Reserve(alErrand4);
  a.At(alErrand4);  // a gadget put down beside its cell, then back to the factory
  a.Put({satStartMove, satFaceTask, satDeliverObject, satNewActLst, P(alGoHome)});
  a.Reserve(alTakeOver);
  // A computer team's (or the player's) attack on a team's fences: break the
  // fence, phone the owner, take the house at its door.
  a.At(alTakeOver);
  a.Put({satChooseFencePosn, satStartMove, satSummonTelephone, satAttackFence, satUntilFlag, L(satChooseFencePosn),
         satFindTargetDoor, satStartMove, satCall, F(acTakeOverHouse), satStop, satNone});
  a.Reserve(alDogOut);
  a.At(alDogOut);
  a.Put({satPerformSeq2, S(lsDogOut), satNewActLst, P(alDogChase)});
  a.At(alDogChase);
  a.Put({satStartMove, satSetTask, N(0), satSetLoop, satFaceDestOppn, satPerformSeq2, S(lsDogAttack), satNewActLst,
         P(alDogGiveUp)});
  a.At(alDogGiveUp);
  a.Put({satStop, satWaitTrigger, satFindUndesOnSite, satNewActLst, P(alDogKennel)});
  a.At(alDogKennel);
  a.Put({satFindKennel, satStartMove, satFindUndesOnSite, satPerformSeq2, S(lsDogHome), satVanish, satNone});
  a.At(alCadet);
  a.Put({satFindTargetDoorOff, satStartMove, satFaceBuilding, satPerformAction, N(20), satFindTargetGate,
         satStartMove, satSummonTenant, satGoHome, satStartMove, satVanish, satNone});
  a.At(alRaidDoor);
  a.Put({satFindTargetDoorOff, satStartMove, satFaceBuilding, satInitAction, N(20), satWaitTrigger, satTenantEscape,
         satInitAction, N(20), satWaitTrigger, satBeatOnDoor, P(alGoHome), satIntoHouse, satStartTime, satDummy, satRepeatTill,
         N(50), L(satDummy), satSendTen2Jail, satFindTargetGate, satStartMove, satUnRaid, satGoHome, satStartMove,
         satVanish, satNone});
  a.Reserve(alRaidLeft);
  a.At(alRaidLeft);
  a.Put({satFindLHS, satStartMove, satSetLoop, satInitAction, N(3), satWaitTrigger, satCall,
         F(acEndLoopUnlessTargetFlagged), satUntilFlag, L(satInitAction), satGoHome, satStartMove, satVanish, satNone});
  a.At(alRaidRight);
  a.Put({satFindRHS, satStartMove, satSetLoop, satInitAction, N(3), satWaitTrigger, satCall,
         F(acEndLoopUnlessTargetFlagged), satUntilFlag, L(satInitAction), satGoHome, satStartMove, satVanish, satNone});
  a.At(alRaidGate);
  a.Put({satFindTargetGate, satStartMove, satSetLoop, satInitAction, N(3), satWaitTrigger, satCall,
         F(acEndLoopUnlessTargetFlagged), satUntilFlag, L(satInitAction), satGoHome, satStartMove, satVanish, satNone});
  a.At(alPrisoner1);  // a tenant taken to jail: walk in, serve the sentence, go home
  a.Put({satStartMove, satIntoHouse, satImprison, satNewActLst, P(alPrisonWait)});
  a.Reserve(alPrisoner2);
  a.At(alPrisoner2);  // let out: home
  a.Put({satNewActLst, P(alGoHome)});
  a.Reserve(alBrazier);
  a.At(alBrazier);
  a.Put({satOperateBrazier, S(lsBrazier), satVanish, satNone});
  a.At(alBrazierCarrier);  // the council's man takes a new brazier to the team's headquarters
  a.Put({satPickup, P(alWalkVanish), satFrontGarden, satStartMove, satDropObject, satGoHome, satStartMove, satVanish,
         satNone});
  a.Reserve(alBeaconDeliver);
  a.At(alBeaconDeliver);
  a.Put({satGotoTargetOppn, satStartMove, satPickup, P(alGoHome), satGotoEstate, satStartMove, satDropObject,
         satNewActLst, P(alGoHome)});
  a.At(alBeaconReturn);
  a.Put({satGotoTargetOppn, satStartMove, satPickup, P(alGoHome), satFrontGarden, satStartMove, satDropObject,
         satNewActLst, P(alGoHome)});
  a.At(alBeacon);
  a.Put({satOperateBeacon, S(lsBeacon), satVanish, satNone});
  a.At(alBeaconDelivered);
  a.Put({satOperateBeacon, S(lsBeacon), satDropMe, satKillCharacter, satVanish, satNone});
  a.At(alBribe);
  a.Put({satOperateBribe, S(lsBribe), satVanish, satNone});
  a.At(alWhirl);
  a.Put({satDropObject, satFlyUp, satUnconscious, satNewActLst, P(alGoHome)});
  a.At(alBomb);
  a.Put({satCountdown, S(lsBombFuse), satVanish, satNone});
  a.At(alWasterLoiter);
  a.Put({satFindNearby, satStartMove, satInitAction, N(3), satWaitTrigger, satNewActLst, P(alWasterLoiter)});
  a.At(alWasterBusiness);
  a.Put({satNextBusiness, satStartMove, satIntoHouse, satWaitTrigger, satGotoGate, satStartMove, satNewActLst,
         P(alWasterBusiness)});
  a.At(alWasterVisit);  // turned away: out into the garden, a show of it, on to the next business
  a.Put({satWaitTrigger, satThisGarden, satStartMove, satInitAction, N(21), satWaitTrigger, satNewActLst,
         P(alWasterBusiness)});
  a.Reserve(alEscort);
  a.At(alEscort);
  a.Put({satGotoTargetOppn, satStartMove, satPickup, P(alGoHome), satSetupDestn, P(alGoHome), satStartMove,
         satDropObject, satNone});
  a.Reserve(alBackToPost);
  a.At(alBackToPost);  // a defender with no post to go back to stands
  a.Put({satSetLoop, satStop, satNone});
  a.At(alEscort3);
  a.Put({satStop, satNone});
  a.Reserve(alNewGang);
  a.At(alNewGang);
  a.Put({sat2FindFreeEstate, sat2Delay, N(10), sat2PlaceHQ, L(sat2FindFreeEstate), sat2StartPeople, satVanish,
         satNone});
  a.At(alReinforcement);
  a.Put({sat2StartPeople, satVanish, satNone});
}
