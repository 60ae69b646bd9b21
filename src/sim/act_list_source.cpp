// The action-list table, list by list in table order. Every list starts at
// its fixed position (At); spans whose lists the subactions they run still
// have to write are kept as satNone words (Reserve), so that every later
// position stays where saved games expect it.
#include "sim/act_list_asm.h"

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
  a.At(alTakeOver);
  a.Put({satChooseFencePosn, satStartMove, satSummonTelephone, satAttackFence, satUntilFlag, L(satChooseFencePosn),
         satFindTargetDoor, satStartMove, satCall, F(acTakeOverHouse), satStop, satNone});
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
  a.At(alUndesIdle2);
  a.Put({satStartMove, satStop, satCall, F(acChooseIdleSeq), satWaitTrigger, satNewActLst, P(alGoHome)});
  a.At(alUndesIdle3);
  a.Put({satStartMove, satStop, satInitAction, N(18), satWaitTrigger, satNewActLst, P(alGoHome)});
  a.At(alUndesIdle4);
  a.Put({satStartMove, satStop, satWaitTrigger, satNewActLst, P(alGoHome)});
  a.At(alFleeHome);
  a.Put({satGoHomeMaybe, P(alFleeGarden), satStartMove, satIntoHouse, satFinish, satStop, satNone});
  a.At(alFleeGarden);
  a.Put({satStartMove, satFinish, satStop, satNone});
  a.At(alUndesIdle5);
  a.Put({satStartMove, satStop, satCall, F(acChooseIdleSeq), satWaitTrigger, satNone});
  a.At(alPatrol);
  a.Put({satFirstPatrol, satStartMove, satStop, satWaitTrigger, satSetLoop, satPatrol, satStartMove, satStop,
         satWaitTrigger, satJump, L(satPatrol)});
  a.Reserve(alFollower);
  a.At(alFollower);
  a.Put({satStartMove, satStop, satCall, F(acChooseIdleSeq), satWaitTrigger, satFollowLeader, satNone});
  a.Reserve(alToHQ);  // the undesirable acts' lists
  a.At(alToHQ);
  a.Put({satFindTargetDoor, satStartMove, satIntoHouse, satStartTime, satSetLoop, satDummy, satRepeatTill, N(100),
         L(satDummy)});
  a.Reserve(alHouseState1);
  a.At(alHouseState1);
  a.Reserve(alWaylaid);
  a.At(alWaylaid);
  a.Reserve(alKidnapped);  // and the undesirable acts' lists
  a.At(alKidnapped);
  a.Reserve(alWasteHome);
  a.At(alWasteHome);
  a.Reserve(alWasteOther);
  a.At(alWasteOther);
  a.Reserve(alErrand1);
  a.At(alErrand1);
  a.Reserve(alZombie);
  a.At(alZombie);
  a.Reserve(alHouseState2);
  a.At(alHouseState2);
  a.Reserve(alHouseState3);
  a.At(alHouseState3);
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
  a.At(alErrand2);
  a.Reserve(alErrand3);
  a.At(alErrand3);
  a.Reserve(alErrand4);
  a.At(alErrand4);
  a.Reserve(alAttackFences);
  a.At(alAttackFences);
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
  a.At(alPrisoner1);
  a.Reserve(alPrisoner2);
  a.At(alPrisoner2);
  a.Reserve(alBrazier);
  a.At(alBrazier);
  a.Put({satOperateBrazier, S(lsBrazier), satVanish, satNone});
  a.At(alBrazierCarrier);
  a.Reserve(alEscort1);
  a.At(alEscort1);
  a.Reserve(alBeacon);
  a.At(alBeacon);
  a.Put({satOperateBeacon, S(lsBeacon), satVanish, satNone});
  a.At(alBeaconDelivered);
  a.Put({satOperateBeacon, S(lsBeacon), satDropMe, satKillCharacter, satVanish, satNone});
  a.At(alBribe);
  a.Put({satOperateBribe, S(lsBribe), satVanish, satNone});
  a.At(alWhirl);
  a.Reserve(alBomb);
  a.At(alBomb);
  a.Put({satCountdown, S(lsBombFuse), satVanish, satNone});
  a.At(alWasterLoiter);
  a.Put({satFindNearby, satStartMove, satInitAction, N(3), satWaitTrigger, satNewActLst, P(alWasterLoiter)});
  a.At(alWasterBusiness);
  a.Put({satNextBusiness, satStartMove, satIntoHouse, satWaitTrigger, satGotoGate, satStartMove, satNewActLst,
         P(alWasterBusiness)});
  a.At(alWasterVisit);
  a.Reserve(alEscort2);
  a.At(alEscort2);
  a.Reserve(alBackToPost);
  a.At(alBackToPost);
  a.Reserve(alEscort3);
  a.At(alEscort3);
  a.Reserve(alNewGang);
  a.At(alNewGang);
  a.Put({sat2FindFreeEstate, sat2Delay, N(10), sat2PlaceHQ, L(sat2FindFreeEstate), sat2StartPeople, satVanish, satNone});
  a.At(alReinforcement);
  a.Put({sat2StartPeople, satVanish, satNone});
}
