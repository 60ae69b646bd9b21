/*
 * Runs one tick of a character: Intelligence_prg tries PlainWalk, a shortcut for an undisturbed
 * walk, and otherwise calls FullTick for health, carrying, recoil, task checks, blows and the
 * action list. An action list is a row of words, each step's code followed by the operands which
 * that step reads itself, moving subactionList along. A fetched step starts with newSubaction set;
 * it ends by setting fetchNext, and sets `again` as well if the next step is to run in the same
 * tick. DispatchSat starts or works the step, and FullTick then does the continuing work of
 * standing idle, walking, stopping and repairing. Afterwards the character's plot and picture are
 * brought up to date. Steps share fields such as activitycount and taskcount, so a list or task
 * that uses one for two purposes at once loses the first value.
 */
#include "sim/intelligence.h"

#include <cstring>

#include "game/game_tables.h"
#include "game/placed_objects.h"
#include "game/team_money.h"
#include "media/object_drawing.h"
#include "platform/errors.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/house_work.h"
#include "sim/mov.h"
#include "sim/movement.h"
#include "sim/police.h"
#include "sim/programs.h"
#include "sim/sat_cases.h"
#include "sim/scheduler.h"
#include "sim/seq.h"
#include "sim/seq_step.h"
#include "sim/tasks.h"
#include "sim/tool_ids.h"
#include "ui/select_box.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/chain_walks.h"
#include "world/team_data.h"
#include "world/team_ids.h"
#include "world/team_info.h"
#include "world/world_state.h"

// Looked up by step code, so a new name has to stand at the same position as its code. Too few
// entries would leave null pointers at the end.
const char* const SatNames[SatCount] = {
    "satNone", "satStartMove", "satMoveRoad", "satMoveSite", "satContMove", "satStop", "satAttackPerson",
    "satAttackHouse", "satIntoHouse", "satVisitHouse", "satKillCharacter", "satDie", "satUnconscious",
    "satAfterKnockout", "satBuild", "satDoneRoad", "satVanish", "satRepairHouse", "satFaceTarget", "satCondemnSite",
    "satDetonate", "satDemolish", "satPerformAction", "satPerformSeq", "satPerformSeq2", "satInitSeq", "satGoHome",
    "satGoHomeMaybe", "satGoPrison", "satWaitTrigger", "satNewDestn", "satFollowLeader", "satInitAction",
    "satPicket", "satUnPicket", "satFindLHS", "satFindRHS", "satStartTime", "satRepeatTill", "satStealWeapon",
    "satChooseHseAttPosn", "satRepHouseDestroy", "satChoosePosnOnSite", "satMaraud", "satUnMaraud", "satArson",
    "satUnArson", "satSignalUndesAct", "satSuccess", "satFindTargetDoor", "satFindTargetGate", "satFindTargetSide",
    "satFindTargetDoorOff", "satBodgePlumbing", "satIgniteHouse", "satInfestBlock", "satUnInfestBlock",
    "satChooseBlkDest", "satFaceSite", "satFaceBuilding", "satCollectPerson", "satSetHFlags", "satClrHFlags",
    "satChooseFencePosn", "satAttackFence", "satCall", "satUntilFlag", "satPossessPerson", "satUnPossessOther",
    "satChooseRandomPosn", "satFindDancer", "satNextTraverse", "satAnnoyBlock", "satUnAnnoyBlock", "satSetTask",
    "satUnParty", "satUnHaunt", "satPatrol", "satFirstPatrol", "satJump", "satSetLoop", "satArrestPerson",
    "satResetMoveSpeed", "satNewActLst", "satCagePerson", "satWaitForHeli", "satCallHeli", "satAppearOutOfHouse",
    "satDropToGround", "satLocateSite", "satImprison", "satSentence", "satRelease", "satDummy", "satDeselect",
    "satFinish", "satFaceTask", "satRemoveObject", "satHidePerson", "satMonitorSeq", "satDeliverObject",
    "satSummonSiteResponse", "satSummonSingleSiteResponse", "satSummonResponse", "satAlertPolice",
    "satSummonTelephone", "satAvoid", "satFindKennel", "satFaceDestOppn", "satFindUndesOnSite", "satSummonTenant",
    "satUnRaid", "satRemoveTenant", "satBeatOnDoor", "satPickLock", "satFreePrisoners", "satKidnap", "satUnKidnap",
    "satFollowCaptor", "satWaylay", "satFrontGarden", "satThisGarden", "satWhirl", "satFindWaste", "satRemoveWaste",
    "satMoreWaste", "satPickup", "satDropObject", "satDropMe", "satOperateBrazier", "satOperateBeacon",
    "satOperateBribe", "satFlyUp", "satCountdown", "satFindNearby", "satNextBusiness", "satGotoGate",
    "satGotoTargetOppn", "satGotoEstate", "satSetupDestn", "satSendTen2Jail", "satTenantEscape", "sat2Delay",
    "sat2FindFreeEstate", "sat2PlaceHQ", "sat2StartPeople",
};

namespace {

// House kinds, tools and gadgets the character program tests.
constexpr int32_t KindHospital = HK_HOSPITAL, KindCemetery = HK_CEMETERY, KindHomebase1 = HK_HOMEBASE1, KindHomebase3 = HK_HOMEBASE3;
constexpr int32_t ToolFixer = TOOL_FIXERTOOL, ToolAuto = TOOL_AUTOTOOL;
constexpr int32_t GadgetKennel = 26;

// One text for each InfoStr value, in the same order. InfoText copies them into the arena;
// characters refer to the copies.
constexpr const char* InfoTexts[int32_t(InfoStr::Count)] = {"Stopped",  "->Road pos", "Go onto site", "Goto gate",
                                                             "->Tube",   "On site",    "Site->",     "Attacking"};

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }
// A team number outside the table counts as not computer-run, which also lets callers index the
// team tables once this is true.
bool Computer(int32_t t) { return TeamOk(t) && TeamInfo[t].Computer; }
// An unknown type falls back to the ctDummy row, so the caller gets a valid reference in either
// case.
const CharType& TypeOf(const OPPN* p) {
  return CharTypes[p->oppntype >= 0 && p->oppntype < CharTypeCount ? p->oppntype : ctDummy];
}
int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
bool IsLocal(const OPPN* p) { return p->flags & OF_LOCAL; }
// The character list has an extra node at each end, recognised by the missing neighbour. List
// walks must not treat those two as people.
bool IsSentinel(const OPPN* p) { return !p->next || !p->prev; }

// Both edges belong to the plot: with farx 20 and sizex 4 the cells 16 to 20 match.
bool InPlot(const HOUSE* h, int32_t cx, int32_t cy) {
  return cx >= h->farx - h->sizex && cx <= h->farx && cy >= h->fary - h->sizey && cy <= h->fary;
}

void ContinueOrStand(OPPN* k) {
  if (k->sqf_interrupted)
    ContinueTask(k);
  else
    StartTask(k, tkWork, ActListAt(alStand));
}

// --- daily health ---------------------------------------------------------

[[gnu::noinline]] void DailyHealth(OPPN* k) {
  // The stamp is set before the other tests, so the work is tried once for each GameTime value. A
  // man who is outdoors at that moment is not looked at again until it changes.
  if (GameTime == k->lasttime) return;
  k->lasttime = GameTime;
  HOUSE* h = k->currSite;
  if (!k->htk || !k->sqf_inhouse || !h) return;
  const int32_t t = k->teamno;
  const CharType& type = TypeOf(k);
  // At home only a hospital or a homebase heals. In another team's house the types before ctChild1
  // lose strength instead.
  if (h->team == t) {
    if (h->kind == KindHospital)
      k->htk += HospitalRecoveryRate;
    else if (h->kind >= KindHomebase1 && h->kind <= KindHomebase3)
      k->htk += ManRecoveryRate;
  } else if (k->oppntype < ctChild1) {
    k->htk -= NMEBuildingEnergyLoss;
    // The stay alone does not kill: a man with 3 left and a loss of 5 ends at 1, not at -2, since
    // an htk of zero counts as dead.
    if (k->htk < 1) k->htk = 1;
    HOUSE* hq = TeamOk(t) ? TeamRecords[t].HQ.get() : nullptr;
    // Once weak, he leaves for his headquarters. The destination is filled in after StartTask, the
    // order used throughout this code.
    if (k->htk <= type.lowHtk && (k->flags & 0x80) && hq) {
      StartTask(k, tkWork, ActListAt(alWalkIn));
      HouseDoorPosn(hq, &k->DestnX, &k->DestnY, 0);
      k->destSite = hq;
    }
  }
  if (k->htk > type.maxHtk) k->htk = type.maxHtk;
}

// --- recoil ---------------------------------------------------------------

bool StandsFree(const OPPN* k) { return ColdAt(k->xpos >> 4, k->ypos >> 4) & 0x13; }

// Applies up to two moves, the push of the blow and then the walking step, each with its own way
// back. If a move ends on a cell where nobody can stand, the position from before that move is
// restored.
[[gnu::noinline]] void RecoilMovement(OPPN* k) {
  if (k->mov_ptr) {
    const int32_t x = k->xpos, y = k->ypos, d = k->direction;
    // The push runs along recoildirn, so the direction is swapped for this one call and put back.
    // The character goes on facing where he did.
    k->direction = k->recoildirn;
    ProcessMov(k);
    k->direction = d;
    if (!StandsFree(k)) {
      k->xpos = x;
      k->ypos = y;
    }
  }
  if (k->sqf_recoil && (k->subaction == satMoveRoad || k->subaction == satMoveSite) && k->direction < 4) {
    const int32_t x = k->xpos, y = k->ypos;
    MoveToDestn(k);
    // Only the position is put back; whatever else MoveToDestn changed stays.
    if (!StandsFree(k)) {
      k->xpos = x;
      k->ypos = y;
    }
  }
}

// --- task checks ----------------------------------------------------------

// Keeps a character after its destOppn: the destination follows the target.
void Following(OPPN* k) {
  OPPN* d = k->destOppn;
  const int32_t task = k->task;
  // The target is gone. A pursuer returns to patrol at normal speed, a computer team's man flees
  // home, and others resume their interrupted task or stand.
  if (!d) {
    if (task == tkPursue) {
      ResetMoveSpeed(k);
      StartTask(k, tkPatrol, ActListAt(alPatrol));
    } else if (Computer(k->teamno)) {
      StartTask(k, tkWork, ActListAt(alFleeHome));
    } else {
      ContinueOrStand(k);
    }
    return;
  }
  if (!d->sqf_inhouse) {
    // Undoes the wait begun below when the target went indoors: the list is wound back to its
    // satStartMove so the approach starts afresh.
    if (k->sqf_waiting) {
      k->sqf_waiting = 0;
      if (k->subactionList) {
        k->subactionList = FindLabelBack(k->subactionList, satStartMove);
        k->fetchNext = 1;
      }
    }
    // Off every plot there is nobody left to throw out, and a guard dog gives up.
    if (!d->currSite) {
      if (task == tkThrowOut || task == tkDefendHouse)
        StartTask(k, tkWork, ActListAt(alStand));
      else if (task == tkGuardDog)
        StartTask(k, tkWork, ActListAt(alDogGiveUp));
    }
    // A new move is about to be fetched, so the present one is not steered any more.
    if (k->fetchNext == 1 && NextSatWord(k) == satStartMove && k->subaction != satNone) return;
    if ((k->subaction >= 0 && k->subaction <= int32_t(satContMove)) || k->subaction == int32_t(satAttackPerson)) {
      if (k->destSite.get() == d->currSite.get()) {
        // saDest is the goal of the whole move and Destn that of the current leg. While they agree
        // there is no waypoint in between, and both move with the target; otherwise saDest keeps
        // its value.
        if (k->saDestX == k->DestnX && k->saDestY == k->DestnY) {
          k->saDestX = d->xpos;
          k->saDestY = d->ypos;
        }
      } else {
        // The target is on another site, so the step is started again with the new destination.
        k->newSubaction = 1;
      }
      k->DestnX = d->xpos;
      k->DestnY = d->ypos;
      k->destSite = d->currSite;
    }
    return;
  }
  HOUSE* h = d->currSite;
  switch (task) {
    case tkAttack:
    case tkHitBack:
      // sqf_waiting makes this happen once for each time the target goes in. The subaction becomes
      // satNone while subactionList is kept, so the attack can be taken up when the target comes
      // out.
      if (!k->sqf_waiting) {
        SetAction(k, 2);
        k->sqf_waiting = 1;
        k->subaction = satNone;
      }
      break;
    case tkThrowOut:
    case tkDefendHouse:
      // In his own team's house he goes to the door. In another team's house ContinueTask is tried
      // first, and the door is used only if that returns false.
      if (h && (h->team == k->teamno || !ContinueTask(k))) {
        // Compared in whole cells, so a new random point is drawn only when the destination is not
        // yet the door cell. Door cell 10 allows DestnX 160 to 175; comparing exact points would
        // draw again on each tick.
        if (k->DestnX / 16 != h->doorx || k->DestnY / 16 != h->doory) {
          k->DestnX = h->doorx * 16 + int32_t(Random(16));
          k->DestnY = h->doory * 16 + int32_t(Random(16));
        }
        k->destSite = h;
      }
      break;
    case tkPursue:
      k->DestnX = d->xpos;
      k->DestnY = d->ypos;
      k->destSite = d->currSite;
      break;
    case tkDefendGround:
      k->fetchNext = 1;
      break;
    case tkGuardDog:
      StartTask(k, tkWork, ActListAt(alDogGiveUp));
      break;
    default:
      break;
  }
}

bool CheatAllTeams() { return CheatMask & 0x80000; }
bool OnKind(const OPPN* o, int32_t kind) { return o->currSite && o->currSite->kind == kind; }
// A square test with open limits: for a range of 120, a difference of 119 on both axes passes and
// 120 on either fails.
bool InRange(const OPPN* a, const OPPN* b, int32_t r) {
  return Abs(a->xpos - b->xpos) < r && Abs(a->ypos - b->ypos) < r;
}

// A patrolling officer's look round for an offender, every 8th tick.
void Patrol(OPPN* k) {
  // Spreads the searches over eight ticks by character index: number 13 looks when the low three
  // bits of LoopCounter are 5.
  if ((OppnIndex(k) & 7) != (uint32_t(LoopCounter) & 7)) return;
  constexpr int32_t range = 120;
  OPPN* found = nullptr;
  for (OPPN* u = FirstInChain<&OPPN::nextundes>(); u && !found; u = NextInChain<&OPPN::nextundes>(u)) {
    if ((u->actioncode & 0x600) || !u->htk) continue;
    if (u->teamno == k->teamno && !CheatAllTeams()) continue;
    // Led characters are passed over; the leader himself, whose leader field points to him, is a
    // valid target.
    if (u->leader && u->leader.get() != u) continue;
    // Nobody is picked up on the site of his own home.
    if (u->currSite && u->currSite.get() == u->owner.get()) continue;
    if ((u->flags2 & 0x40001) || u->invisibility || OnKind(u, KindCemetery) || !InRange(u, k, range)) continue;
    found = u;
  }
  // Reached with nothing found in the first chain, so offenders there come before gangsters.
  // Gangsters count only while in one of these three fighting tasks.
  for (OPPN* g = FirstInChain<&OPPN::nextgangster>(); g && !found; g = NextInChain<&OPPN::nextgangster>(g)) {
    if (g->task != tkAttack && g->task != tkAttackHouse && g->task != tkDefendGround) continue;
    if (g->teamno == k->teamno && !CheatAllTeams()) continue;
    if ((g->flags2 & 0x40001) || g->invisibility || OnKind(g, KindCemetery)) continue;
    // One who is already going for this officer is left out.
    if (g->destOppn.get() == k || !InRange(g, k, range)) continue;
    found = g;
  }
  if (!found) return;
  // The officer gets one more than the offender's speed so that he can close in: against speed 4
  // an officer at 4 rises to 5, while one at 6 stays as he is. ResetMoveSpeed takes this back when
  // the pursuit is dropped.
  if (found->movespeed + 1 > k->movespeed) SetMoveSpeed(k, found->movespeed + 1, found->movespeed + 1);
  StartTask(k, tkPursue, ActListAt(alArrest));
  k->DestnX = found->xpos;
  k->DestnY = found->ypos;
  k->destSite = found->currSite;
  SetDestOppn(k, found);
  k->stopRange = 40;
}

// Works in two parts: first it ends tasks that have lost their reason, then it does the regular
// work of whichever task is left. The second part must read task and destOppn again, because the
// first may have replaced both.
[[gnu::noinline]] void TaskChecks(OPPN* k) {
  OPPN* d = k->destOppn;
  const int32_t t = k->teamno;
  if (k->task == tkHitBack) {
    // Hitting back ends as soon as the opponent is after somebody else.
    if (d && d->destOppn.get() != k) ContinueOrStand(k);
  } else if (k->task == tkHelpMate) {
    // targetOppn is the mate being helped, set in SendHelper. The help ends once the attacker
    // turns to someone else.
    if (d && (!k->targetOppn || k->targetOppn.get() != d->destOppn.get())) ContinueOrStand(k);
  } else if (k->task == tkDefendGround) {
    if (!k->subactionList) {
      k->task = tkWork;
    } else if (GroundOwner(k->blkxpos, k->blkypos) == t) {
      k->taskcount = 0;
    } else if (++k->taskcount > 20 && (!(k->flags2 & 0x40000) || k->taskcount > 50)) {
      ClearDestOppn(k);
      // Steps over the move and the attack still ahead in the list, so that the next fetch takes
      // what follows them.
      if (NextSatWord(k) == satStartMove) k->subactionList = k->subactionList + 1;
      if (NextSatWord(k) == satAttackPerson) k->subactionList = k->subactionList + 1;
      k->task = tkWork;
      k->fetchNext = 1;
    }
  }
  d = k->destOppn;
  switch (k->task) {
    case tkAttack:
    case tkHitBack:
    case tkHelpMate:
    case tkThrowOut:
    case tkDefendHouse:
    case tkDefendGround:
    case tkGuardDog:
      Following(k);
      break;
    case tkSlowed:
      // Here taskcount runs down to zero, unlike in tkDefendGround where it counts up. Flag
      // 0x10000 is cleared with the slowness; while set it also keeps AnswerBlow from reacting and
      // ends invisibility.
      if (k->taskcount == 0) {
        ResetMoveSpeed(k);
        k->task = tkWork;
        k->flags &= ~0x10000u;
      } else {
        k->taskcount--;
      }
      break;
    case tkPatrol:
      Patrol(k);
      break;
    case tkPursue:
      if (!d) {
        Following(k);
      } else if ((d->flags & 0x400) || (d->sqf_inhouse && d->currSite && (d->currSite->FLAGS & HF_HQ))) {
        ResetMoveSpeed(k);
        StartTask(k, tkPatrol, ActListAt(alPatrol));
      } else {
        Following(k);
      }
      break;
    default:
      break;
  }
}

// --- blows ----------------------------------------------------------------

bool CanHelp(const OPPN* m, const OPPN* k) {
  return m != k && !m->sqf_interrupted && !m->sqf_noresponse && m->htk && (m->flags & 0x80);
}

void SendHelper(OPPN* m, OPPN* a, OPPN* k) {
  // The task and targetOppn are set after StartAttackOppn, so that these values are the ones that
  // stay.
  StartAttackOppn(m, a, 1);
  m->task = tkHelpMate;
  m->targetOppn = k;
}

// The victim strikes back if he can, and besides that at most one helper is sent. The help does
// not depend on the victim's own answer: it is sought even if he is busy or dead.
[[gnu::noinline]] void AnswerBlow(OPPN* k) {
  OPPN* a = k->aggressor;
  if (!a || !(k->flags & 0x8) || (k->flags & 0x10000)) return;
  if (k->task != tkHitBack && k->task != tkDefendGround && !k->sqf_noresponse && k->htk) {
    StartAttackOppn(k, a, 1);
    k->task = tkHitBack;
  }
  // The group chain starts at the leader, or at the next member when there is no leader. The limit
  // of OppnSlots turns ends the walk even if the chain is closed into a ring.
  OPPN* m = k->leader ? k->leader.get() : k->worker.get();
  for (uint32_t n = 0; m && n < OppnSlots; m = m->worker, n++) {
    if (!CanHelp(m, k)) continue;
    SendHelper(m, a, k);
    return;
  }
  // Only computer teams go on to look for a helper outside the group, among team mates on the same
  // site.
  if (!k->currSite || !Computer(k->teamno)) return;
  for (OPPN* o = TeamRecords[k->teamno].ManList; o; o = o->nextteam) {
    if (o->currSite.get() != k->currSite.get() || !CanHelp(o, k) || (o->flags2 & 0x2000000)) continue;
    SendHelper(o, a, k);
    return;
  }
}

// --- satNone ----------------------------------------------------------------

// A gangster on its team's open ground goes for the nearest enemy man.
void GuardGround(OPPN* k) {
  // Relies on the character list being in order of scrny: the search goes back to the start of a
  // band 128 above him and then forward to 128 below, instead of through everyone. Local
  // characters do not stop the walk back, whatever their scrny.
  const int32_t sy = k->scrny;
  OPPN* start = k;
  while (start->prev && !IsSentinel(start->prev) && (start->prev->scrny > sy - 128 || IsLocal(start->prev)))
    start = start->prev;
  OPPN* best = nullptr;
  // The larger of the two axis distances counts, and it must be under 64: 30 across and 50 down
  // make 50. The strict test keeps the first of two equally near men.
  int32_t bestD = 64;
  for (OPPN* o = start; o->next && o->scrny < sy + 128; o = o->next) {
    if (o == k || IsSentinel(o) || o->teamno == k->teamno || !o->htk || o->invisibility) continue;
    const int32_t dx = Abs(o->scrnx - k->scrnx), dy = Abs(o->scrny - sy);
    if (o->oppntype == ctPolice) {
      // Police in the band and less than 144 across call the attack off, even if an enemy has
      // already been chosen.
      if (dx < 144) return;
      continue;
    }
    if (o->teamno == TEAM_COUNCIL || o->oppntype >= ctChild1 || o->oppntype < 0) continue;
    if ((o->flags & 0x5) != 0x5 || (o->flags & OF_LOCAL)) continue;
    const int32_t dist = dx > dy ? dx : dy;
    if (dist < bestD) {
      bestD = dist;
      best = o;
    }
  }
  if (!best || !StartAttackOppn(k, best, 0)) return;
  k->task = tkDefendGround;
  k->taskcount = 0;
  // Keeps the place where he stood, narrowed to 16 bits.
  k->NextDestX = int16_t(k->xpos);
  k->NextDestY = int16_t(k->ypos);
  // Set after StartAttackOppn, so this list is the one that runs.
  k->subactionList = k->subactionLoop = ActListAt(alDefendGround);
}

// A guard on its team's plot goes for an intruder there.
void GuardPlot(OPPN* k, HOUSE* plot) {
  // The strangers count, kept by EnterPlot and LeavePlot, spares the walk over all characters on a
  // plot without intruders.
  if (!plot->strangers || plot->team != k->teamno || k->sqf_inhouse || !(k->flags & 0x80)) return;
  OPPN* cand = nullptr;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    if (o->currSite.get() != plot || !o->htk || !(o->flags & 0x4) || o->oppntype == ctHooker || o->invisibility)
      continue;
    if (o->teamno == k->teamno) continue;
    // One police officer on the plot is enough to hold the guard back.
    if (o->oppntype == ctPolice) return;
    // Flag 0x100000 also keeps a character out of the strangers count. The last match of the walk
    // is taken, not the nearest.
    if (!(o->flags & 0x100000)) cand = o;
  }
  if (cand) {
    StartAttackOppn(k, cand, 0);
    k->task = tkThrowOut;
  }
}

// What a character with nothing to do notices round him. This is only the first half of idling:
// ContinueNone follows in the same tick, unless a task started here has set fetchNext.
void SatNoneCase(OPPN* k) {
  HOUSE* p = k->currSite;
  if (!p) {
    if (k->oppntype == ctGangster && GroundOwner(k->blkxpos, k->blkypos) == k->teamno) GuardGround(k);
    return;
  }
  switch (k->oppntype) {
    case ctWorker:
    case ctFixer:
      if ((k->flags2 & 0x20) && !k->sqf_inhouse) {
        StartTask(k, tkWork, ActListAt(alBuild));
        FindFrontGarden(p, &k->DestnX, &k->DestnY, "satNone Work", k);
        k->destSite = k->currSite;
      }
      // Comes after the build order above, so on an unfinished plot an intruder can still take
      // precedence over building.
      if (p->STATE != HS_COMPLETE) GuardPlot(k, p);
      break;
    case ctGangster:
      GuardPlot(k, p);
      break;
    case ctCousin:
    case ctTenantM:
    case ctTenantF:
      // Puddles are dealt with by one list in the character's own home and by another elsewhere.
      if (p->PuddlesPlaced) {
        StartTask(k, tkWork, ActListAt(p == k->owner.get() ? alWasteHome : alWasteOther));
        k->targetSite = p;
      }
      break;
    default:
      break;
  }
}

bool ReturnsHomeOnTrigger(int32_t type) {
  return (type >= ctCousin && type <= ctChild3) || (type >= ctDelivery && type <= ctTenantF2);
}

// A ladder of things to do when idle, roughly from duty to pastime: repairs, going home, and then
// ideas for computer teams only. Most rungs return after starting a task, so moving one changes
// which task wins.
[[gnu::noinline]] void ContinueNone(OPPN* k) {
  if (!k->htk) return;
  const int32_t t = k->teamno;
  HOUSE* here = k->currSite;
  if ((k->flags & 0x80) && !(k->flags & 0x200000)) {
    // Both bits are tested together: the house must be complete and not condemned.
    if (k->tool == ToolFixer && k->sqf_inhouse && here && (here->FLAGS & (HF_COMPLETE | HF_CONDEMNED)) == HF_COMPLETE) {
      StartTask(k, tkWork, ActListAt(alRepairHere));
      return;
    }
    if (k->tool == ToolAuto && !(k->flags2 & 0x100)) {
      // The block comes from the house he is on, or on a frame cell from his position. It stays -1
      // anywhere else, and then no search is made.
      int32_t block = -1;
      if (here)
        block = here->hblk;
      else if (ColdAt(k->blkxpos, k->blkypos) & COLD_FRAME)
        block = FindHBlk(k->blkxpos, k->blkypos);
      // The house he is on goes first, before any search along the block: bits 0x10000000 and
      // 0x4000 must be set and 0x2000 clear.
      if (here && here->team == t && (here->FLAGS & 0x10006000) == 0x10004000) {
        if (!k->sqf_inhouse) {
          StartTask(k, tkWork, ActListAt(alRepairHouse));
          HouseDoorPosn(here, &k->DestnX, &k->DestnY, 0);
          k->destSite = here;
          here->FLAGS |= HF_REPAIRING;
        } else {
          StartTask(k, tkWork, ActListAt(alRepairHere));
        }
        return;
      }
      if (block >= 0 && block < HBlkCount) {
        // May find nothing; the idle turn ends here all the same.
        PickHouseToRepair(k, HBlkList[block].pFirstHouse);
        return;
      }
    }
    if (k->sqf_inhouse && here && here->team != t && here->team != TEAM_COUNCIL) StartTask(k, tkWork, ActListAt(alGoHome));
  }
  if (ReturnsHomeOnTrigger(k->oppntype) && k->sqf_trigger) {
    StartTask(k, tkWork, ActListAt(alGoHome));
    return;
  }
  if (!Computer(t) || !(k->flags & 0x80) || (k->flags2 & 0x20)) return;
  // Random stands last so that a number is drawn only when the other conditions hold. Drawing it
  // earlier would shift the numbers that later callers get.
  if (here && here->HTK <= 3999 && (k->oppntype == ctWorker || k->oppntype == ctGangster) && Random(30) == 0) {
    StartTask(k, tkWork, ActListAt(alGoHome));
    return;
  }
  if (k->oppntype == ctWorker && (k->leader || k->worker)) return;
  if (k->aivar || (k->flags & 0x800000)) return;
  // Patience before a computer team's man moves: the first 200 passes that get this far only
  // count, and the next one acts.
  if (++k->count <= 200) return;
  HOUSE* prot = k->oppntype == ctGangster ? GetProtectList(t) : nullptr;
  // A gangster goes to the first house of the protect list unless he is already at a protected
  // one. Others wander up to 256 map units away on each axis.
  if (prot && !(here && (here->FLAGS2 & HF2_PROTECTED))) {
    StartTask(k, tkWork, ActListAt(alWalk));
    k->destSite = prot;
    FindFrontGarden(prot, &k->DestnX, &k->DestnY, "satNone Wander", k);
  } else {
    StartTask(k, tkWork, ActListAt(alWander));
    k->destSite = RandomPosnNear(k->xpos, k->ypos, 0, 256, &k->DestnX, &k->DestnY);
  }
}

// --- satStop, satRepairHouse ---------------------------------------------------

[[gnu::noinline]] void ContinueStop(OPPN* k) {
  if (!k->sqf_inhouse) SetAction(k, 2);
  // Set after the dispatch and without another turn of the loop, so the next step is fetched in
  // the next tick.
  k->fetchNext = 1;
  k->infostr = InfoText(InfoStr::Stopped);
}

// Marks the house as under repair on each tick, but does the actual repair on every eighth value
// of LoopCounter only. Each Fixer inside runs this for himself, so cost and strength add up over
// all of them.
[[gnu::noinline]] void ContinueRepair(OPPN* k) {
  HOUSE* h = k->currSite;
  if (!h) {
    k->fetchNext = 1;
    return;
  }
  h->FLAGS |= HF_REPAIRING;
  if (LoopCounter & 7) return;
  const int32_t t = k->teamno;
  if (h->team == t && h->HTK + RepairsPerDay < h->maxhtk && !(h->FLAGS2 & 0x8)) {
    ChargeMoney(RepairCostPerDay, t, SpendRepairs);
    const int32_t n = h->InsideCount[ctFixer];
    // Up to three Fixers each give the full amount; beyond that they share three men's work. At 40
    // a day three give 120, four give 30 each and six give 20 each. With n below 4 there is no
    // division, so a count of zero does no harm.
    h->HTK += n < 4 ? RepairsPerDay : RepairsPerDay * 3 / n;
    if (h->HTK < h->maxhtk && !(h->FLAGS & HF_HAUNTED)) return;
    h->HTK = h->maxhtk;
  }
  // Lifted once less than a day's work, or exactly that, is missing.
  if (h->HTK + RepairsPerDay >= h->maxhtk) h->FLAGS &= ~HF_NEEDSREPAIR;
  // With the automatic tool he moves on to another house of the block, but a hurt man stays in a
  // hospital until he is fully healed.
  if (k->tool == ToolAuto && !(h->kind == KindHospital && k->htk < TypeOf(k).maxHtk)) PickHouseToRepair(k, h);
}

// --- list control, timing and animation -------------------------------------

void Done(OPPN* k, bool& again) {
  k->fetchNext = 1;
  again = true;
}

// Moves back to the nearest earlier word equal to the label read at `at`.
void BackToLabel(OPPN* k, const uint32_t* at, uint32_t label) { k->subactionList = FindLabelBack(at, label); }

// The first pass reads the operand and starts the action. The test below runs in that same pass,
// so an action that leaves no sequence is finished at once.
void PerformAction(OPPN* k, bool& again) {
  if (k->newSubaction) {
    k->newSubaction = 0;
    SetAction(k, ReadSatNumber(k, "Illegal Action in Action List"));
  }
  if (!k->seq_ptr) Done(k, again);
}

// Unlike PerformAction it returns after starting, so the end is first tested on a later tick. With
// orTrigger a trigger ends the step before the sequence has run out.
void PerformSeq(OPPN* k, bool& again, bool orTrigger) {
  if (k->newSubaction) {
    k->newSubaction = 0;
    InitSeq(k, ActScriptOperand(ReadSatOperand(k)));
    return;
  }
  if (!k->seq_ptr || (orTrigger && k->sqf_trigger)) Done(k, again);
}

// Starts the sequence without waiting for its end: the list goes on at the next pass while the
// pictures are still running.
void InitSeqCase(OPPN* k, bool& again) {
  if (k->newSubaction) {
    k->newSubaction = 0;
    InitSeq(k, ActScriptOperand(ReadSatOperand(k)));
    return;
  }
  Done(k, again);
}

void WaitTrigger(OPPN* k, bool& again) {
  if (k->newSubaction) {
    k->newSubaction = 0;
    // Drops a trigger left from earlier, so that only one raised after this point ends the wait.
    k->sqf_trigger = 0;
    return;
  }
  if (k->sqf_trigger) Done(k, again);
}

// Measures from the tick that satStartTime stored in activitycount. With start 1000 and n 50 it
// jumps back up to tick 1049 and goes on at 1050. Both operands are read before the decision, so
// without a jump the list already stands behind them.
void RepeatTill(OPPN* k, bool& again) {
  const int32_t n = ReadSatNumber(k, "Illegal Timeout in Action List");
  const uint32_t* at = k->subactionList;
  const uint32_t label = ReadSatOperand(k);
  if (LoopCounter - k->activitycount < n) BackToLabel(k, at, label);
  Done(k, again);
}

// Credits the character's home: the work count goes up, and so does each of the five marks whose
// act equals the low byte of actioncode. A kind without a valid undestype gets no marks. The block
// where it happened is stamped separately.
void Success(OPPN* k, bool& again) {
  if (HOUSE* abode = k->owner) {
    abode->buildwork++;
    const int32_t kind = abode->kind >= 0 && abode->kind < HouseKindCount ? HouseKinds[abode->kind].undestype : -1;
    if (kind >= 0 && kind < UndesTypeCount)
      for (int32_t s = 0; s < 5; s++)
        if (UndesTypes[kind].acts[s] == (k->actioncode & 0xFF)) abode->AbodeMarks[s]++;
  }
  if (HOUSE* h = k->currSite)
    if (h->hblk >= 0 && h->hblk < HBlkCount) HBlkList[h->hblk].LastEvent = GameTime;
  Done(k, again);
}

void UntilFlag(OPPN* k, bool& again) {
  const uint32_t* at = k->subactionList;
  const uint32_t label = ReadSatOperand(k);
  if (!k->sqf_gp0) BackToLabel(k, at, label);
  Done(k, again);
}

void SetTask(OPPN* k, bool& again) {
  const uint32_t w = ReadSatOperand(k);
  // Tasks are written as ActNumber plus the task, 0 to 13: ActNumber + 3 sets task 3.
  if (w < ActNumber || w > ActNumber + 13) FatalError("Illegal Task in Action List", 0);
  k->task = int32_t(w - ActNumber);
  Done(k, again);
}

void Jump(OPPN* k, bool& again) {
  const uint32_t* at = k->subactionList;
  BackToLabel(k, at, ReadSatOperand(k));
  Done(k, again);
}

void Finish(OPPN* k, bool& again) {
  k->sqf_noresponse = 0;
  // The loop point is moved behind this step before ContinueTask, so an interrupted task can still
  // put its own list in place.
  k->subactionLoop = k->subactionList;
  if (k->sqf_interrupted) ContinueTask(k);
  Done(k, again);
}

// Plays a sequence beside destOppn for as long as he stays within stopRange. The distance is
// tested on the first pass too; if he is too far away, the list goes back to satStartMove to catch
// up with him.
void MonitorSeq(OPPN* k, bool& again) {
  CheckPtr(k, k->destOppn, "destOppn in satMonitorSeq");
  if (k->newSubaction) {
    k->newSubaction = 0;
    InitSeq(k, ActScriptOperand(ReadSatOperand(k)));
  } else if (!k->seq_ptr) {
    Done(k, again);
    return;
  }
  int32_t dist = 0;
  Direction4(k->xpos, k->ypos, k->destOppn->xpos, k->destOppn->ypos, &dist);
  if (dist > k->stopRange) {
    BackToStartMove(k);
    Done(k, again);
  }
}

void Delay(OPPN* k, bool& again) {
  if (k->newSubaction) {
    k->newSubaction = 0;
    // activitycount holds the end here, not the start: a delay of 10 begun at tick 100 stores 110
    // and ends at 111. A delay between satStartTime and satRepeatTill would overwrite the start
    // time.
    k->activitycount = LoopCounter + ReadSatNumber(k, "Illegal Delay Val in Action List");
    return;
  }
  if (LoopCounter > k->activitycount) Done(k, again);
}

// --- plot tracking and drawing ---------------------------------------------------

// On ground that is no road nor frame: the plot the character has walked onto.
[[gnu::noinline]] void EnterPlot(OPPN* k, int32_t cx, int32_t cy) {
  const int32_t t = k->teamno;
  // The destination is the likeliest plot, so it is tried before the walk through all houses.
  HOUSE* h = k->destSite && InPlot(k->destSite, cx, cy) ? k->destSite.get() : nullptr;
  if (!h && pHouseList)
    for (HOUSE* q = FirstHouse(); q; q = NextHouse(q))
      if (InPlot(q, cx, cy)) {
        h = q;
        break;
      }
  if (!h) return;
  k->currSite = h;
  // LeavePlot takes back both counts under the same tests, so a change here needs its counterpart
  // there.
  if (h->team != t && !(k->flags & 0x100000)) {
    h->strangers++;
    // More than 15 kennel units and a visible stranger with flag 0x4 send out a delivery against
    // him.
    if (h->ObjectBytes[GadgetKennel] > 15 && !k->invisibility && (k->flags & 0x4)) SendDelivery(h, k, nullptr);
  }
  if (TeamOk(t)) h->SiteMarks[t]++;
}

// Back on a road or frame: the character leaves its plot.
[[gnu::noinline]] void LeavePlot(OPPN* k) {
  // The mirror of EnterPlot. The counts balance as long as the character's team, the house's team
  // and flag 0x100000 do not change in between.
  HOUSE* h = k->currSite;
  const int32_t t = k->teamno;
  if (h->team != t && !(k->flags & 0x100000) && h->strangers > 0) h->strangers--;
  if (TeamOk(t)) h->SiteMarks[t]--;
  k->currSite = nullptr;
}

[[gnu::always_inline]] inline void TrackPlot(OPPN* k) {
  // The cell is refreshed even for the dead and for those with flag 0x400, but their currSite
  // stays as it was.
  k->blkxpos = k->xpos >> 4;
  k->blkypos = k->ypos >> 4;
  if (!k->htk || (k->flags & 0x400)) return;
  const int32_t cx = k->blkxpos, cy = k->blkypos;
  if (!(ColdAt(cx, cy) & (COLD_OPEN | COLD_FRAME))) {
    if (!k->currSite) EnterPlot(k, cx, cy);
  } else if (k->currSite) {
    LeavePlot(k);
  }
}

[[gnu::noinline]] void InHouseDrawing(OPPN* k) {
  if (!k->sqf_inhouse) return;
  HOUSE* h = k->currSite;
  const int32_t type = k->oppntype;
  // Of each type one living man per house is shown in a tick: the first stamps ShownStamp and
  // draws the count, and those who come after find the stamp and lose their picture.
  if (h && type >= ctWorker && type <= ctCousin && h->ShownStamp[type] != LoopCounter) {
    if (k->htk) {
      h->ShownStamp[type] = LoopCounter;
      k->specialaction = 1;
      ShowInsideCount(k);
    }
    return;
  }
  k->gfx = 0;
}

[[gnu::noinline]] void Invisibility(OPPN* k) {
  if (!k->invisibility) return;
  const int32_t t = k->teamno;
  // invisibility holds the GameTime at which it began, and zero means visible. Begun at 1000, it
  // lasts through 1300 and ends at 1301, or earlier through a recoil or flag 0x10000.
  if (GameTime - k->invisibility < 301 && !k->sqf_recoil && !(k->flags & 0x10000)) {
    // The local player's own man stays on screen, his colours changing every four counts of
    // SyncCount. Other teams' men get no picture.
    if (t == MyTeam)
      k->teamremap = (SyncCount & 4) ? 5 : t;
    else
      k->gfx = 0;
  } else {
    k->invisibility = 0;
    k->teamremap = t;
  }
}

}  // namespace

// --- shared helpers --------------------------------------------------------------

uint32_t ReadSatOperand(OPPN* p) {
  // Operands must be read in the order in which the list holds them, and all of them: one left
  // unread would be fetched as the next step.
  const uint32_t* at = p->subactionList;
  if (!at) FatalError("Missing operand in Action List", 0);
  p->subactionList = at + 1;
  return *at;
}

// Lists store a plain number n as ActNumber + n. A smaller word is something else and stops the
// program with the caller's text; there is no upper limit here.
int32_t ReadSatNumber(OPPN* p, const char* fatal) {
  const int32_t n = int32_t(ReadSatOperand(p)) - int32_t(ActNumber);
  if (n < 0) FatalError(fatal, 0);
  return n;
}

void BackToStartMove(OPPN* p) {
  if (p->subactionList) p->subactionList = FindLabelBack(p->subactionList.get() + 1, satStartMove);
}

// Looks ahead without moving the list. No list reads as satNone.
uint32_t NextSatWord(const OPPN* p) { return p->subactionList ? *p->subactionList.get() : uint32_t(satNone); }

Ref<const char> InfoText(InfoStr which) {
  static char* texts = nullptr;
  static uint32_t generation = ~0u;
  static uint32_t at[int32_t(InfoStr::Count)];
  // Characters hold the texts as Ref, so the literals are copied into the arena on first use and
  // again whenever ArenaGeneration changes. All texts share one block with their start offsets in
  // `at`: "Stopped" takes 8 bytes with its zero, so the second begins at 8.
  if (!texts || generation != ArenaGeneration) {
    uint32_t size = 0;
    for (const char* t : InfoTexts) size += uint32_t(std::strlen(t) + 1);
    texts = static_cast<char*>(ArenaAlloc(size, "character info texts"));
    uint32_t pos = 0;
    for (int32_t i = 0; i < int32_t(InfoStr::Count); i++) {
      at[i] = pos;
      std::memcpy(texts + pos, InfoTexts[i], std::strlen(InfoTexts[i]) + 1);
      pos += uint32_t(std::strlen(InfoTexts[i]) + 1);
    }
    generation = ArenaGeneration;
  }
  return texts + at[int32_t(which)];
}

// The owner sits in bits 2 to 4 of the control value: 0x0D gives 3.
int32_t GroundOwner(int32_t cx, int32_t cy) { return (ControlAt(cx, cy) >> 2) & 7; }

// Runs the step's own code once. Walking and idling get further work in FullTick afterwards, and
// an unknown code does nothing and leaves the character on that step.
void DispatchSat(OPPN* k, uint32_t sat, bool& again) {
  switch (sat) {
    case satNone: SatNoneCase(k); break;
    case satStartMove: SatStartMove(k, again); break;
    case satMoveRoad:
    case satMoveSite: SatMoveLeg(k, again); break;
    case satContMove: SatContMove(k, again); break;
    // Nothing to start here; ContinueStop does the work after the dispatch, as ContinueRepair does
    // for satRepairHouse.
    case satStop: break;
    case satAttackPerson: SatAttackPerson(k, again); break;
    case satAttackHouse: SatAttackHouse(k, again); break;
    case satIntoHouse: SatIntoHouse(k, again); break;
    case satVisitHouse: SatVisitHouse(k, again); break;
    case satKillCharacter: SatKillCharacter(k, again); break;
    case satDie: SatDie(k, again); break;
    case satUnconscious: SatUnconscious(k, again); break;
    case satAfterKnockout: SatAfterKnockout(k, again); break;
    case satBuild: SatBuild(k, again); break;
    case satDoneRoad: SatDoneRoad(k, again); break;
    case satVanish: SatVanish(k, again); break;
    case satRepairHouse: break;
    case satFaceTarget: SatFaceTarget(k, again); break;
    case satCondemnSite: SatCondemnSite(k, again); break;
    case satDetonate: SatDetonate(k, again); break;
    case satDemolish: SatDemolish(k, again); break;
    case satPerformAction: PerformAction(k, again); break;
    case satPerformSeq: PerformSeq(k, again, false); break;
    case satPerformSeq2: PerformSeq(k, again, true); break;
    case satInitSeq: InitSeqCase(k, again); break;
    case satGoHome: SatGoHome(k, again); break;
    case satGoHomeMaybe: SatGoHomeMaybe(k, again); break;
    case satGoPrison: SatGoPrison(k, again); break;
    case satWaitTrigger: WaitTrigger(k, again); break;
    case satNewDestn: SatNewDestn(k, again); break;
    case satFollowLeader: SatFollowLeader(k, again); break;
    // Unlike satPerformAction this does not wait for the action to end.
    case satInitAction:
      SetAction(k, ReadSatNumber(k, "Illegal Action in Action List"));
      Done(k, again);
      break;
    case satPicket: SatPicket(k, again); break;
    case satUnPicket: SatUnPicket(k, again); break;
    case satFindLHS: SatFindLHS(k, again); break;
    case satFindRHS: SatFindRHS(k, again); break;
    case satStartTime:
      k->activitycount = LoopCounter;
      Done(k, again);
      break;
    case satRepeatTill: RepeatTill(k, again); break;
    case satStealWeapon: SatStealWeapon(k, again); break;
    case satChooseHseAttPosn: SatChooseHseAttPosn(k, again); break;
    case satRepHouseDestroy: SatRepHouseDestroy(k, again); break;
    case satChoosePosnOnSite: SatChoosePosnOnSite(k, again); break;
    case satMaraud: SatMaraud(k, again); break;
    case satUnMaraud: SatUnMaraud(k, again); break;
    case satArson: SatArson(k, again); break;
    case satUnArson: SatUnArson(k, again); break;
    case satSignalUndesAct: SatSignalUndesAct(k, again); break;
    case satSuccess: Success(k, again); break;
    case satFindTargetDoor: SatFindTargetDoor(k, again); break;
    case satFindTargetGate: SatFindTargetGate(k, again); break;
    case satFindTargetSide: SatFindTargetSide(k, again); break;
    case satFindTargetDoorOff: SatFindTargetDoorOff(k, again); break;
    case satBodgePlumbing: SatBodgePlumbing(k, again); break;
    case satIgniteHouse: SatIgniteHouse(k, again); break;
    case satInfestBlock: SatInfestBlock(k, again); break;
    case satUnInfestBlock: SatUnInfestBlock(k, again); break;
    case satChooseBlkDest: SatChooseBlkDest(k, again); break;
    case satFaceSite: SatFaceSite(k, again); break;
    case satFaceBuilding: SatFaceBuilding(k, again); break;
    case satCollectPerson: SatCollectPerson(k, again); break;
    case satSetHFlags: SatSetHFlags(k, again); break;
    case satClrHFlags: SatClrHFlags(k, again); break;
    case satChooseFencePosn: SatChooseFencePosn(k, again); break;
    case satAttackFence: SatAttackFence(k, again); break;
    case satCall:
      ActCallOperand(ReadSatOperand(k))(k);
      Done(k, again);
      break;
    case satUntilFlag: UntilFlag(k, again); break;
    case satPossessPerson: SatPossessPerson(k, again); break;
    case satUnPossessOther: SatUnPossessOther(k, again); break;
    case satChooseRandomPosn: SatChooseRandomPosn(k, again); break;
    case satFindDancer: SatFindDancer(k, again); break;
    case satNextTraverse: SatNextTraverse(k, again); break;
    case satAnnoyBlock: SatAnnoyBlock(k, again); break;
    case satUnAnnoyBlock: SatUnAnnoyBlock(k, again); break;
    case satSetTask: SetTask(k, again); break;
    case satUnParty: SatUnParty(k, again); break;
    case satUnHaunt: SatUnHaunt(k, again); break;
    case satPatrol: SatPatrol(k, again); break;
    case satFirstPatrol: SatFirstPatrol(k, again); break;
    case satJump: Jump(k, again); break;
    case satSetLoop:
      // The operandless step has already been passed, so the loop point is the word after it.
      k->subactionLoop = k->subactionList;
      Done(k, again);
      break;
    case satArrestPerson: SatArrestPerson(k, again); break;
    case satResetMoveSpeed:
      ResetMoveSpeed(k);
      Done(k, again);
      break;
    case satNewActLst: {
      const uint32_t* list = ActListOperand(ReadSatOperand(k));
      k->subactionList = k->subactionLoop = list;
      // Fetches the first word of the new list in this same tick.
      Done(k, again);
      break;
    }
    case satCagePerson: SatCagePerson(k, again); break;
    case satWaitForHeli: SatWaitForHeli(k, again); break;
    case satCallHeli: SatCallHeli(k, again); break;
    case satAppearOutOfHouse: SatAppearOutOfHouse(k, again); break;
    case satDropToGround: SatDropToGround(k, again); break;
    case satLocateSite: SatLocateSite(k, again); break;
    case satImprison: SatImprison(k, again); break;
    case satSentence: SatSentence(k, again); break;
    case satRelease: SatRelease(k, again); break;
    // Leaves `again` unset, so this step uses up one tick.
    case satDummy: k->fetchNext = 1; break;
    case satDeselect:
      Deselect(k);
      Done(k, again);
      break;
    case satFinish: Finish(k, again); break;
    case satFaceTask: SatFaceTask(k, again); break;
    case satRemoveObject: SatRemoveObject(k, again); break;
    case satHidePerson: SatHidePerson(k, again); break;
    case satMonitorSeq: MonitorSeq(k, again); break;
    case satDeliverObject: SatDeliverObject(k, again); break;
    case satSummonSiteResponse: SatSummonSiteResponse(k, again); break;
    case satSummonSingleSiteResponse: SatSummonSingleSiteResponse(k, again); break;
    case satSummonResponse: SatSummonResponse(k, again); break;
    case satAlertPolice: SatAlertPolice(k, again); break;
    case satSummonTelephone: SatSummonTelephone(k, again); break;
    case satAvoid: SatAvoid(k, again); break;
    case satFindKennel: SatFindKennel(k, again); break;
    case satFaceDestOppn: SatFaceDestOppn(k, again); break;
    case satFindUndesOnSite: SatFindUndesOnSite(k, again); break;
    case satSummonTenant: SatSummonTenant(k, again); break;
    case satUnRaid: SatUnRaid(k, again); break;
    case satRemoveTenant: SatRemoveTenant(k, again); break;
    case satBeatOnDoor: SatBeatOnDoor(k, again); break;
    case satPickLock: SatPickLock(k, again); break;
    case satFreePrisoners: SatFreePrisoners(k, again); break;
    case satKidnap: SatKidnap(k, again); break;
    case satUnKidnap: SatUnKidnap(k, again); break;
    case satFollowCaptor: SatFollowCaptor(k, again); break;
    case satWaylay: SatWaylay(k, again); break;
    case satFrontGarden: SatFrontGarden(k, again); break;
    case satThisGarden: SatThisGarden(k, again); break;
    case satWhirl: again = SatWhirl(k); break;
    case satFindWaste: SatFindWaste(k, again); break;
    case satRemoveWaste: SatRemoveWaste(k, again); break;
    case satMoreWaste: SatMoreWaste(k, again); break;
    case satPickup: SatPickup(k, again); break;
    case satDropObject: SatDropObject(k, again); break;
    case satDropMe: SatDropMe(k, again); break;
    case satOperateBrazier: SatOperateBrazier(k, again); break;
    case satOperateBeacon: SatOperateBeacon(k, again); break;
    case satOperateBribe: SatOperateBribe(k, again); break;
    case satFlyUp: SatFlyUp(k, again); break;
    case satCountdown: SatCountdown(k, again); break;
    case satFindNearby: SatFindNearby(k, again); break;
    case satNextBusiness: SatNextBusiness(k, again); break;
    case satGotoGate: SatGotoGate(k, again); break;
    case satGotoTargetOppn: SatGotoTargetOppn(k, again); break;
    case satGotoEstate: SatGotoEstate(k, again); break;
    case satSetupDestn: SatSetupDestn(k, again); break;
    case satSendTen2Jail: SatSendTen2Jail(k, again); break;
    case satTenantEscape: SatTenantEscape(k, again); break;
    case sat2Delay: Delay(k, again); break;
    case sat2FindFreeEstate: Sat2FindFreeEstate(k, again); break;
    case sat2PlaceHQ: Sat2PlaceHQ(k, again); break;
    case sat2StartPeople: Sat2StartPeople(k, again); break;
    default: break;
  }
}

namespace {

// The end of every tick that moved a character: its plot, its picture.
[[gnu::always_inline]] inline void PlaceAndPicture(OPPN* k) {
  TrackPlot(k);
  // The picture marked drawn before the two steps that may hide it, which
  // leave it alone otherwise.
  SeqStep(k, 0x4000000);
  if (k->sqf_inhouse) InHouseDrawing(k);
  if (k->invisibility) Invisibility(k);
}

// The plain walk tick, most characters on most sub-ticks: a leg under way,
// no day begun, nothing carried, struck or set to check. It does what the
// full tick below does then, without its tests one by one; false, with
// nothing changed, when the tick is not one of those.
[[gnu::always_inline]] inline bool PlainWalk(OPPN* k) {
  constexpr uint32_t Carried = 0x80;  // flags2
  // The fields that must be zero (or equal) or-ed together, tested once.
  const uint32_t set = uint32_t(GameTime ^ k->lasttime) | (k->flags2 & Carried) | k->mov_ptr.off | k->sqf_recoil |
                       uint32_t(k->task ^ tkWork) | k->aggressor.off | uint32_t(k->newSubaction) |
                       uint32_t(k->fetchNext);
  // The subtraction is unsigned, so a code below satMoveRoad wraps to a large value and one
  // comparison covers both ends. Any new condition that FullTick has to react to must be added to
  // these tests, or walking characters will not notice it.
  if (set || uint32_t(k->subaction - satMoveRoad) > uint32_t(satMoveSite - satMoveRoad) ||
      k->main_prg == PrgId::KillBuffer_prg)
    return false;
  ContinueMove(k);
  PlaceAndPicture(k);
  return true;
}

// Every other tick.
[[gnu::noinline]] int32_t FullTick(OPPN* k) {
  // The where-text and the crash fields tell an error report which character was being worked on.
  // Each return below has to put them back.
  const char* where = WhereText;
  WhereText = "In Intelligence_prg";
  CrashAction = -1;
  CrashOppn = k;

  // Each step below has nothing to do for most characters on most sub-ticks:
  // the test comes first, the work is out of line.
  if (GameTime != k->lasttime) DailyHealth(k);
  // A man being carried goes where his carrier goes; his list waits, to go
  // on where it was once he is put down.
  constexpr uint32_t Carried = 0x80;  // flags2
  if (k->flags2 & Carried) {
    CheckCarried(k);
    // Tested again because CheckCarried may have ended the carrying; the man then has a normal
    // tick.
    if (k->flags2 & Carried) {
      TrackPlot(k);
      SeqStep(k);
      WhereText = where;
      CrashAction = -1;
      CrashOppn = nullptr;
      return 0;
    }
  }
  if (k->mov_ptr || k->sqf_recoil) RecoilMovement(k);
  // Read anew after RecoilMovement. While the recoil lasts, neither the task nor the list moves
  // on, and an attack under way has its count set back to zero.
  if (k->sqf_recoil) {
    if (k->subaction == satAttackPerson) k->subcount = 0;
  } else {
    if (k->task != tkWork) TaskChecks(k);  // no check applies to plain work
    if (k->aggressor) AnswerBlow(k);
    // A walk leg under way, most characters on most sub-ticks, has nothing to
    // fetch or dispatch: one turn of the loop below, worked straight.
    const bool walking = (k->subaction == satMoveRoad || k->subaction == satMoveSite) && !k->newSubaction;
    bool again = !walking || k->fetchNext != 0 || k->main_prg == PrgId::KillBuffer_prg;
    if (!again && !k->sqf_recoil) {
      // AnswerBlow has dealt with this blow; left in place, it would be answered again in the next
      // tick.
      k->aggressor = nullptr;
      ContinueMove(k);
    }
    // Several steps can run in one tick, as long as each asks for another turn. A jump back in a
    // list therefore needs a step in between that waits, or this loop would not end.
    while (again && !k->sqf_recoil) {
      again = false;
      if (k->fetchNext == 1) {
        k->fetchNext = 0;
        if (const uint32_t* at = k->subactionList) {
          k->subaction = int32_t(*at);
          // satNone ends a list: the pointer is dropped, so nothing behind that word is read.
          // Without a list the subaction stays and only starts over through newSubaction.
          k->subactionList = *at == satNone ? nullptr : at + 1;
          k->subcount = 0;
        }
        k->newSubaction = 1;
      }
      // A walk leg already set up has nothing to start: skip the dispatch.
      const bool legUnderWay = (k->subaction == satMoveRoad || k->subaction == satMoveSite) && !k->newSubaction;
      if (!legUnderWay) DispatchSat(k, uint32_t(k->subaction), again);
      if (k->main_prg == PrgId::KillBuffer_prg) {  // killed (satDie, satVanish): nothing more runs
        WhereText = where;
        CrashAction = -1;
        CrashOppn = nullptr;
        return 0;
      }
      k->aggressor = nullptr;
      // A step that has just finished gets no continuing work; its successor is fetched first.
      if (k->fetchNext == 0) {
        if (legUnderWay) {  // the subaction is still the walk: nothing above changed it
          ContinueMove(k);
        } else {
          switch (k->subaction) {
            case satNone: ContinueNone(k); break;
            case satMoveRoad:
            case satMoveSite: ContinueMove(k); break;
            case satStop: ContinueStop(k); break;
            case satRepairHouse: ContinueRepair(k); break;
            default: break;
          }
        }
      }
    }
  }
  PlaceAndPicture(k);

  WhereText = where;
  CrashAction = -1;
  CrashOppn = nullptr;
  return 0;
}

}  // namespace

int32_t Intelligence_prg(OPPN* k) {
  if (!PlainWalk(k)) return FullTick(k);
  // The where-text is left as it was, as the full tick leaves it.
  CrashAction = -1;
  CrashOppn = nullptr;
  return 0;
}
