/*
 * Tells how many operands follow a subaction number in an action list and of what kind each is,
 * from one switch over the numbers.
 */
#include "sim/subactions.h"

SatOperands OperandsOf(uint32_t sat) {
  using K = SatOperand;
  switch (sat) {
    case satPerformAction:
    case satInitAction:
    case satSetTask:
    case satSentence:
    case satWaylay:
    case satWhirl:
    case sat2Delay:
      return {1, {K::Number, K::Number}};
    case satRepeatTill:
      // The one case with two operands. Elsewhere the count is 1 or 0, and the second kind merely
      // fills the array.
      return {2, {K::Number, K::Label}};
    case satRepHouseDestroy:
    case satUntilFlag:
    case satJump:
    case sat2PlaceHQ:
      return {1, {K::Label, K::Label}};
    case satGoHomeMaybe:
    case satNewActLst:
    case satBeatOnDoor:
    case satPickLock:
    case satMoreWaste:
    case satPickup:
    case satSetupDestn:
      return {1, {K::List, K::List}};
    case satPerformSeq:
    case satPerformSeq2:
    case satInitSeq:
    case satMonitorSeq:
    case satOperateBrazier:
    case satOperateBeacon:
    case satOperateBribe:
    case satCountdown:
      return {1, {K::Script, K::Script}};
    case satCall:
      return {1, {K::Call, K::Call}};
    case satSetHFlags:
    case satClrHFlags:
      return {1, {K::Mask, K::Mask}};
    default:
      // A subaction not listed above takes no operands, so a new one that has some needs its own
      // case here.
      return {0, {K::Number, K::Number}};
  }
}
