/*
 * Starts, restarts, interrupts and resumes the tasks of characters, and sends out attackers and
 * helicopters. StartTask wipes the targets and puts the action list at its start, so callers set
 * targets after it. InterruptTask saves the old task in the sav fields first, and ContinueTask
 * puts it back. The target's numaggressors is kept in balance by pairing SetDestOppn with
 * ClearDestOppn.
 */
#include "sim/tasks.h"

#include "platform/errors.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/mov.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tool_types.h"
#include "world/house.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_state.h"

namespace {

const char* TeamNameOf(int32_t team) {
  if (team < 0 || team >= TeamCount) return "?";
  const char* n = TeamInfo[team].name.get();
  return n ? n : TeamRowNames[team];
}

int32_t AggressorWeight(const OPPN* p) {
  return p->oppntype >= 0 && p->oppntype < CharTypeCount ? CharTypes[p->oppntype].aggressorWeight : 0;
}

}  // namespace

// Does not take the weight off a previous target, so call ClearDestOppn first when there may be
// one. The weight comes from oppntype at the time of the call: a type changed in between would
// leave numaggressors out of balance.
void SetDestOppn(OPPN* p, OPPN* target) {
  if (target) target->numaggressors += AggressorWeight(p);
  p->destOppn = target;
}

void ClearDestOppn(OPPN* p) {
  if (OPPN* d = p->destOppn) d->numaggressors -= AggressorWeight(p);
  p->destOppn = nullptr;
}

void StartTask(OPPN* p, int32_t task, ActListRef list) {
  p->subactionList = list;
  p->subactionLoop = list;
  p->fetchNext = 1;
  p->subaction = 0;
  p->task = task;
  p->saDestX = p->saDestY = 0;
  p->count = 1000;
  p->sqf_recoil = 0;
  p->stopRange = 1;
  p->targetSite = nullptr;
  ClearDestOppn(p);
  p->destSite = nullptr;
  p->targetOppn = nullptr;
  p->aggressor = nullptr;
  p->sqf_hostile = 0;
  p->sqf_waiting = p->sqf_interrupted = p->sqf_noresponse = 0;
  p->sqf_destmoved = 0;
  // The changed speed is kept while the character is on a site with flag 0x400000; elsewhere the
  // new task starts at normal speed.
  if ((p->flags & 0x10000) && !(p->currSite && (p->currSite->FLAGS & 0x400000))) {
    ResetMoveSpeed(p);
    p->flags &= ~0x10000u;
  }
  p->flags2 &= ~(0x80000u | 0x200000u);
  p->sqf_trigger = 0;
}

// Unlike StartTask, this keeps the task number and all targets; a dead character is left alone.
void RestartTask(OPPN* p) {
  if (p->htk == 0) return;
  p->subactionList = p->subactionLoop;
  p->fetchNext = 1;
  p->saDestX = p->saDestY = 0;
  p->count = 1000;
  p->sqf_recoil = 0;
}

bool InterruptTask(OPPN* p, int32_t task, ActListRef list) {
  if (p->sqf_noresponse) return false;
  if (!p->sqf_interrupted) {  // an interrupt of an interrupt keeps the first task
    p->savdestOppn = p->destOppn;
    p->savdestSite = p->destSite;
    p->savtargetOppn = p->targetOppn;
    p->savtargetSite = p->targetSite;
    p->savsubactionLoop = p->subactionLoop;
    p->savtask = p->task;
    p->savtaskcount = p->taskcount;
    p->savDestnX = p->DestnX;
    p->savDestnY = p->DestnY;
    p->savstopRange = p->stopRange;
    p->savNextDestX = p->NextDestX;
    p->savNextDestY = p->NextDestY;
  }
  // Has to come after the saving, since StartTask clears the targets and stopRange. It also clears
  // sqf_interrupted's companions and takes the weight off destOppn, which ContinueTask adds again.
  StartTask(p, task, list);
  p->sqf_interrupted = 1;
  return true;
}

bool ContinueTask(OPPN* p) {
  if (!p->sqf_interrupted) return false;
  if (p->htk == 0) {
    MsgCopy("Attempt to ContinueTask of dead ");
    MsgAppend(TeamNameOf(p->teamno));
    MsgAppend(" ");
    if (p->oppntype >= 0 && p->oppntype < ctDummy)
      MsgAppend(CharTypes[p->oppntype].name);
    else
      MsgAppendNumber(p->oppntype);
    MsgAppend(" from ActLst ");
    MsgAppendNumber(p->subactionLoop ? int32_t(ActListPos(p->subactionLoop)) : 0);
    MsgAppend(" to ");
    MsgAppendNumber(p->savsubactionLoop ? int32_t(ActListPos(p->savsubactionLoop)) : 0);
    FatalError(ErrorMsg, 0);
  }
  // The interrupting task's target gives its weight back before the saved one receives it.
  ClearDestOppn(p);
  SetDestOppn(p, p->savdestOppn);
  p->destSite = p->savdestSite;
  p->targetOppn = p->savtargetOppn;
  p->targetSite = p->savtargetSite;
  p->subactionLoop = p->savsubactionLoop;
  p->task = p->savtask;
  p->taskcount = p->savtaskcount;
  p->DestnX = p->savDestnX;
  p->DestnY = p->savDestnY;
  p->stopRange = p->savstopRange;
  p->NextDestX = p->savNextDestX;
  p->NextDestY = p->savNextDestY;
  p->subactionList = p->subactionLoop;
  p->sqf_interrupted = 0;
  p->sqf_noresponse = 0;
  p->fetchNext = 1;
  p->subaction = 0;
  return true;
}

bool StartAttackOppn(OPPN* p, OPPN* target, int32_t interrupt) {
  const uint32_t* list = ActListAt(alAttackPerson);
  if (!interrupt)
    StartTask(p, tkAttack, list);
  else if (!InterruptTask(p, tkAttack, list))
    return false;
  // Set after the task has started, because StartTask resets destOppn, stopRange and
  // sqf_noresponse. The last of these, set below, makes InterruptTask refuse until a task start or
  // ContinueTask clears it.
  p->DestnX = target->xpos;
  p->DestnY = target->ypos;
  SetDestOppn(p, target);
  const ToolType* t = p->tool >= 0 && p->tool < ToolTypeCount ? &ToolTypes[p->tool] : nullptr;
  p->stopRange = t ? t->reach + int32_t(Random(uint32_t(t->reachSpread > 0 ? t->reachSpread : 0))) : 1;
  p->sqf_noresponse = 1;
  p->flags2 |= 0x40000;
  return true;
}

void StartAttackHouse(OPPN* p, HOUSE* house) {
  StartTask(p, tkAttackHouse, ActListAt(alAttackHouse));
  p->targetSite = house;
  p->flags2 |= 0x40000;
}

bool RequestHelicopter(int32_t team, OPPN* target, int32_t kind) {
  if (kind != hkFetch && kind != hkBomb) FatalError("Illegal type of helicopter requested", 0);
  if (team < 0 || team >= TeamCount) return false;
  TeamData& d = TeamRecords[team];
  // The goal is a copy of the target's place at the time of the order; a bomb is aimed 48 units,
  // three cells, further in y.
  const int32_t gx = target->xpos, gy = target->ypos + (kind == hkBomb ? 48 : 0);
  OPPN* h = kind == hkFetch ? d.Helicopter.get() : d.HelicopterCargo.get();
  if (h) {
    if (!HeliTakesOrder(h->task)) return false;
  } else {
    h = AllocOppnSpare();
    if (!h) return false;
    // In at the map edge nearest the goal, 8 cells out.
    const int32_t cx = gx / 16, cy = gy / 16, W = MapWidth, H = MapHeight;
    // The nearer x edge is the first choice, and a y edge replaces it if closer still. On a 100 by
    // 100 map, goal cell (30, 10) has 30 cells to x but 10 to y, so entry is at y = -128.
    const bool minusX = cx < W / 2;
    const int32_t toX = minusX ? cx : W - cx;
    int32_t x = minusX ? -128 : (W + 8) * 16, y = gy;
    if (cy < H / 2 && cy < toX) {
      x = gx;
      y = -128;
    } else if (cy > H / 2 && H - cy < toX) {
      x = gx;
      y = (H + 8) * 16;
    }
    InsertOppn(OppnList, h, x, y);
    h->main_prg = PrgId::Zeppelin_prg;
    h->destructor_prg = PrgId::DESTR_Kill_Zeppelin;
    h->flags |= 0x4010;
    h->count = 10;
    h->teamno = team;
    if (kind == hkFetch) {
      InitSeq(h, HeliScript);
      InitMov(h, HeliMov);
      d.Helicopter = h;
    } else {
      InitSeq(h, BombHeliScript);
      InitMov(h, HeliMov);
      h->zadjust = -32;
      d.HelicopterCargo = h;
    }
  }
  h->DestnX = gx;
  h->DestnY = gy;
  if (kind == hkFetch) {
    ClearDestOppn(h);
    SetDestOppn(h, target);
    h->task = 0;
  } else {
    // Neither 0 nor 22 passes HeliTakesOrder, so a fresh order marks the helicopter as busy.
    h->task = 22;
  }
  h->taskcount = 0;
  return true;
}
