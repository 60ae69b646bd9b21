// Objects that characters carry: braziers, bombs, beacons and bribes picked
// up, carried, dropped and put down, and the bomb's countdown.
#include "sim/carried_items.h"

#include "media/sound.h"
#include "media/sound_ids.h"
#include "platform/game_constants.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/intelligence.h"
#include "sim/mov.h"
#include "sim/movement.h"
#include "sim/sat_cases.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/seq_callbacks.h"
#include "sim/tasks.h"
#include "ui/game_messages.h"
#include "ui/text_ids.h"
#include "ui/select_box.h"
#include "world/chain_walks.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/team_info.h"
#include "world/world_state.h"

namespace {

constexpr uint32_t Carried = 0x80, CarriedToo = 0x200, Falling = 0x2000;  // an object's flags2
constexpr uint32_t CarriesSomething = 0x100, MayCarry = 0x400;            // a carrier's flags2
constexpr uint32_t AnyoneMayTake = 0x800, TeamMayTake = 0x1000;
constexpr uint32_t CheatTakeAny = 0x4;
constexpr uint32_t UndesirableFlag = 0x10000000;  // a character's flags: an undesirable
constexpr int32_t PickupReach = 7;  // map units in x and in y
constexpr int32_t BombReach = 20;
constexpr int32_t BombAtOnce = 100000;

// The bomb's fuse: 100 days in sub-ticks.
int32_t BombFuseSubTicks() {
  const int32_t t = TicksPerSync > 0 ? int32_t(TicksPerSync) : 1;
  return int32_t(int64_t(GTU) * 100 / t);
}

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }
int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// The last brazier of the chain: the one before the tail sentinel.
void MoveToBrazierChainEnd(OPPN* b) {
  if (!OppnList || !b->prevbrazier || !b->nextbrazier) return;
  OPPN* tail = b;
  for (int32_t n = 0; tail->nextbrazier && n < 65536; n++) tail = tail->nextbrazier;
  if (tail == b || tail->prevbrazier.get() == b) return;
  ChainUnlink<&OPPN::nextbrazier, &OPPN::prevbrazier>(b);
  ChainInsertAfter<&OPPN::nextbrazier, &OPPN::prevbrazier>(tail->prevbrazier, b);
}

bool HqOfCouncilOrPolice(const HOUSE* h) { return h && (h->kind == HK_TOWNHALL || h->kind == HK_POLICE); }

void DropBeacon(OPPN* o) {
  PoliceRecord* list = PoliceList;
  PoliceRecord* e = list && o->policeindex >= 0 && o->policeindex < PoliceListSize ? &list[o->policeindex] : nullptr;
  if (e && e->HBlkIndex >= 0 && e->HBlkIndex < HBlkCount) {
    HBlk& b = HBlkList[e->HBlkIndex];
    if (b.Beacons > 0) b.Beacons -= 1;
    if (TeamOk(o->teamno) && b.TeamBeacons[o->teamno] > 0) b.TeamBeacons[o->teamno] -= 1;
    e->HBlkIndex = -1;
  }
  HOUSE* h = o->currSite;
  if (!HqOfCouncilOrPolice(h)) {
    int32_t level = 1;
    if (e) {
      e->PayingTeam = o->teamno;
      e->Recall = 1;
    }
    const int32_t block = h ? -1 : FindHBlk(o->xpos >> 4, o->ypos >> 4);
    if (block >= 0 && block < HBlkCount) {
      HBlk& b = HBlkList[block];
      b.Beacons += 1;
      if (TeamOk(o->teamno)) b.TeamBeacons[o->teamno] += 1;
      if (e) e->HBlkIndex = block;
      level = 2;
    }
    o->taskcount = level;
    if (e) {
      e->Level = level;
      SetTargetCorners(o->policeindex);
      if (OPPN* officer = e->Officer; officer && !officer->destOppn) {
        RestartTask(officer);
        officer->taskcount = -999;
      }
    }
    PlaySound(SND_PATROL, 0);
  } else {
    if (e) {
      e->PayingTeam = -1;
      e->Recall = 1;
      e->Level = 0;
    }
    o->taskcount = 0;
    ChangeOppnTeam(o, 0);
  }
}

}  // namespace

namespace {

// On his feet outside, neither locked away nor inside a house, and walking
// or standing rather than at work on a site.
bool OutInTheOpen(const OPPN* o) {
  const OppnState s = GetOppnState(o);
  const int32_t sat = o->subaction;
  const bool walking = sat == satNone || sat == satStop || sat == satStartMove || sat == satMoveRoad ||
                       sat == satMoveSite || sat == satContMove;
  return !o->sqf_inhouse && walking && (s == osIdle || s == osBusy || s == osOnPlotBusy);
}

}  // namespace

bool IsCarriedPerson(const OPPN* o) { return o && (o->flags & UndesirableFlag); }

void CheckCarried(OPPN* o) {
  if (!(o->flags2 & Carried)) return;
  OPPN* c = o->targetOppn;
  if (!c || !c->htk || c->sqf_recoil) {
    DropItem(o);
    return;
  }
  o->xpos = c->xpos;
  o->ypos = c->ypos;
  // A carried man keeps his own site, which his walk over the plots keeps.
  if (!IsCarriedPerson(o)) o->currSite = c->currSite;
}

void DropAllCarried(OPPN* p) {
  if (!p || !(p->flags2 & CarriesSomething)) return;
  for (OPPN *o = FirstObject(), *next; o; o = NotTail<&OPPN::next>(next)) {
    next = o->next;
    if ((o->flags2 & Carried) && o->targetOppn.get() == p) DropItem(o);
  }
}

void DropItem(OPPN* o) {
  OPPN* c = o->targetOppn;
  o->mov_ptr = nullptr;
  o->flags2 = (o->flags2 | Falling) & ~(Carried | CarriedToo);
  if (IsCarriedPerson(o)) {
    // Put down on his feet, he goes on with his list: a walk under way is
    // planned again from where he now stands.
    o->flags2 &= ~Falling;
    o->zadjust = 0;
    if (o->subaction == satMoveRoad || o->subaction == satMoveSite || o->subaction == satContMove) {
      BackToStartMove(o);
      o->fetchNext = 1;
    }
  }
  if (c) c->flags2 &= ~CarriesSomething;
  o->targetOppn = nullptr;
  if (o->oppntype == ctBrazier) MoveToBrazierChainEnd(o);
  if (o->oppntype == ctBeacon) DropBeacon(o);
  if ((c && c->teamno == MyTeam) || IsNearView(o->xpos, o->ypos)) PlaySound(SND_DROP, 0);
}

void PickUpItem(OPPN* c, OPPN* o) {
  const int32_t height = c->oppntype >= 0 && c->oppntype < CharTypeCount ? CharTypes[c->oppntype].height : 0;
  o->zadjust = -4 - height;
  o->flags2 = (o->flags2 | Carried | CarriedToo) & ~Falling;
  o->targetOppn = c;
  InitMov(o, CarriedMov);
  if (o->sqf_selected) Deselect(o);
  c->flags2 |= CarriesSomething;
  if (o->oppntype == ctBomb) InitSeq(o, BombCarriedScript);
  if (o->oppntype == ctBeacon && o->teamno != c->teamno) ChangeOppnTeam(o, c->teamno);
  if (c->teamno == MyTeam || IsNearView(c->xpos, c->ypos)) PlaySound(SND_PICKUP, 0);
}

void SatPickup(OPPN* p, bool& again) {
  const uint32_t list = ReadSatOperand(p);
  OPPN* o = p->targetOppn;
  // An object killed off since the order (its id cleared) is no object.
  bool fail = !o || !o->id || (p->flags2 & (CarriesSomething | MayCarry)) != MayCarry || (o->flags2 & Carried);
  // A team's man lifts what is marked for his team to take; an escort of
  // the computer teams also lifts his team's own undesirable, only out in
  // the open and on its feet: never out of a house, a cell or a fight.
  const bool escort = p->subactionLoop.get() == ActListAt(alEscort);
  const bool ownUndesirable = escort && o && o->teamno == p->teamno && IsCarriedPerson(o) && !o->sqf_inhouse &&
                              o->htk > 0 && !o->sqf_recoil && OutInTheOpen(o);
  if (p->teamno != 0 && o && IsCarriedPerson(o) && !ownUndesirable) fail = true;
  if (!fail && p->teamno != 0 && !(o->flags2 & AnyoneMayTake) && !ownUndesirable &&
      ((o->teamno != p->teamno && !(CheatMask & CheatTakeAny)) || !(o->flags2 & TeamMayTake)))
    fail = true;
  if (!fail && (Abs(o->xpos - p->xpos) > PickupReach || Abs(o->ypos - p->ypos) > PickupReach)) fail = true;
  if (fail) {
    p->subactionList = ActListOperand(list);
    p->subactionLoop = p->subactionList;
  } else {
    PickUpItem(p, o);
  }
  p->fetchNext = 1;
  again = true;
}

void SatDropObject(OPPN* p, bool& again) {
  DropAllCarried(p);
  p->fetchNext = 1;
  again = true;
}

void SatDropMe(OPPN* p, bool& again) {
  if (p->flags2 & Carried) DropItem(p);
  p->fetchNext = 1;
  again = true;
}

namespace {

// Braziers, beacons and bribes: the operand script once, then settle until it ends.
void OperateObject(OPPN* p, bool& again) {
  CheckCarried(p);
  if (p->newSubaction) {
    p->newSubaction = 0;
    InitSeq(p, ActScriptOperand(ReadSatOperand(p)));
    return;
  }
  if (p->seq_ptr) {
    SeqSettleAdjust(p, 0);
    return;
  }
  p->fetchNext = 1;
  again = true;
}

}  // namespace

void SatOperateBrazier(OPPN* p, bool& again) { OperateObject(p, again); }
void SatOperateBeacon(OPPN* p, bool& again) { OperateObject(p, again); }
void SatOperateBribe(OPPN* p, bool& again) { OperateObject(p, again); }

void SatFlyUp(OPPN* p, bool& again) {
  if (p->newSubaction) {
    p->newSubaction = 0;
    InitMov(p, FlyUpMov);
    return;
  }
  if (!p->mov_ptr) {
    p->fetchNext = 1;
    again = true;
  }
}

namespace {

// The bomb goes off: its house (unless a headquarters or a protected one) is
// destroyed, and everyone near it dies.
void ExplodeBomb(OPPN* p) {
  p->taskcount = 0;
  if (HOUSE* h = p->currSite; h && !(h->FLAGS & HF_HQ) && !(h->FLAGS2 & 0x20000000)) {
    int32_t x, y;
    SetHouseCoords(h, &x, &y);
    AddMessage(0, 0, h->team, x, y, TXT_BOMB_IN_HOUSE, SND_QUIET, 0, 0);
    h->FLAGS &= ~0x40000u;
    DestroyHouse(h, 0);
  }
  for (OPPN *o = FirstChar(), *next; o; o = NotTail<&OPPN::nextchar>(next)) {
    next = o->nextchar;
    if (o != p && o->htk && Abs(o->xpos - p->xpos) <= BombReach && Abs(o->ypos - p->ypos) <= BombReach)
      KillCharacter(o);
  }
  InitSeq(p, ExplosionScript);
}

}  // namespace

void SatCountdown(OPPN* p, bool& again) {
  CheckCarried(p);
  if (p->newSubaction) {
    p->newSubaction = 0;
    InitSeq(p, ActScriptOperand(ReadSatOperand(p)));
    return;
  }
  if (!p->seq_ptr) {
    p->fetchNext = 1;
    again = true;
    return;
  }
  const bool wasFalling = p->flags2 & Falling;
  SeqSettleAdjust(p, 0);
  if (wasFalling && !(p->flags2 & Falling)) p->taskcount = BombAtOnce;
  p->taskcount += 1;
  if (p->taskcount > BombFuseSubTicks()) ExplodeBomb(p);
}
