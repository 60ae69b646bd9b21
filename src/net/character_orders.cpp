// Orders to characters. An order never moves a character itself: it gives it
// a task and an action list, which its program carries out in the following
// ticks on every computer alike. The row's checks have run; the people of a
// person list are checked here one by one, and only main-pool characters
// are ever ordered.
#include "net/command_checks.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/world_commands.h"
#include "ui/screen_state.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/house_work.h"
#include "sim/movement.h"
#include "sim/tasks.h"
#include "sim/undes_acts.h"
#include "ui/ui_state.h"
#include "world/chain_walks.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/world_state.h"

namespace {

constexpr uint32_t OF_TAKESORDERS = 0x80;  // flags: the character takes orders
constexpr uint32_t OF_FIGHTS = 0x2;        // flags: it fights
constexpr uint32_t OF_ACTOR = 0x8000;      // flags: it acts on houses rather than walking in
constexpr uint32_t OF2_CARRIES = 0x100;    // flags2: it carries something
constexpr uint32_t OF2_ATTACKING = 0x80000;  // flags2: set on a target by an Attack order
constexpr uint32_t OF2_ACTBUSY = 0x8;      // flags2: the group is busy with an act
constexpr uint32_t HF_ACTABLE = 0x2000000; // house FLAGS: men may act on it
constexpr uint32_t AC_ACTING = 0x100;      // actioncode: the act has started
constexpr uint32_t AC_ABORTED = 0x200;     // actioncode: the act was aborted
constexpr uint32_t ModeFrontGarden = 0x8000;  // AttackHouse mode: Gangsters go to the front garden
constexpr uint8_t COLD_FLAG1 = COLD_OPEN, COLD_FLAG2 = COLD_FRAME, COLD_FLAG4 = COLD_CLAIMED;
constexpr uint16_t NoHouse = 0xffff;
constexpr int32_t MaxGroup = 40;
constexpr int32_t NearEnough = 32;  // a target search reaches less than this in x and in y
constexpr int32_t FixerTool = 10, AutoTool = 11;
constexpr int32_t AttackSpread = 48;
constexpr int32_t DirtyPanelCharTypes = 3;  // types below this one can be possessed

// The acts TargetUndes treats on their own.
enum : int32_t {
  actHood1Extort = 0,
  actGhost2Possess = 8,
  actGhost3Zombie = 9,
  actGhost4Invis = 10,
  actHooker4Strip = 11,
  actHooker5Distract = 12,
  actBruto5Dervish = 17,
  actDeliverGoods = 20,
};

bool TakesOrders(const OPPN* p) { return p->flags & OF_TAKESORDERS; }
ActListRef List(uint32_t pos) { return ActListAt(pos); }
ActListRef ListOf(Ref<uint8_t> list) { return ActListRef::FromOffset(list.off); }

// Runs f(id, index) for each pair of the person list that starts at word w;
// the list has been read whole and ends in its id word 0.
template <class F>
void ForEachPerson(const Command& c, uint32_t w, F f) {
  for (uint32_t i = w; i + 1 < c.count && c[i] != 0; i += 2) f(c[i], c[i + 1]);
}

// A listed character with that id at a main-pool index and of the sending
// team, or null after logging it.
OPPN* ListedPerson(const Command& c, uint16_t id, uint16_t index, const HOUSE* h, const char* why) {
  OPPN* p = CheckedOppn(index, id, false);
  if (!p) RefuseCommand(c, nullptr, h, why);
  if (p && !OwnedByOrigin(p)) {
    RefuseForeign(c, p, h);
    return nullptr;
  }
  return p;
}

// The door side's step out of the house: 0 +x, 1 +y, 2 -x, 3 -y.
void DoorStep(int32_t side, int32_t* dx, int32_t* dy) {
  *dx = DirDX[side & 3];
  *dy = DirDY[side & 3];
}

// |dx| + |dy| between two positions.
int32_t Distance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t dx = x1 - x0, dy = y1 - y0;
  return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

// The nearest character outside houses on the object list that passes the
// test, the first on a tie; null unless it is less than NearEnough away in x and y.
template <class Test>
OPPN* NearestNear(int32_t x, int32_t y, Test ok) {
  OPPN* best = nullptr;
  int32_t bestDistance = 0;
  for (OPPN* o = FirstObject(); o; o = NextObject(o)) {
    if (o->flags & OF_LOCAL || o->id == 0 || o->sqf_inhouse || o->oppntype == ctDummy || !ok(o)) continue;
    const int32_t d = Distance(x, y, o->xpos, o->ypos);
    if (!best || d < bestDistance) best = o, bestDistance = d;
  }
  if (!best) return nullptr;
  const int32_t dx = best->xpos - x, dy = best->ypos - y;
  if (dx <= -NearEnough || dx >= NearEnough || dy <= -NearEnough || dy >= NearEnough) return nullptr;
  return best;
}

// The first house block whose cell frame holds the cell, or -1.
int32_t BlockAtCell(int32_t cx, int32_t cy) {
  for (int32_t b = 0; b < HBlkCount; b++) {
    const HBlk& k = HBlkList[b];
    if (cx >= k.x0 && cx <= k.x1 && cy >= k.y0 && cy <= k.y1) return b;
  }
  return -1;
}

// The leader and its followers along worker are busy with an act.
void MarkGroupActing(OPPN* c) {
  int32_t n = 0;
  for (OPPN* m = c; m && n < int32_t(OppnSlots); m = m->worker, n++) {
    m->actioncode |= AC_ACTING;
    m->flags2 |= OF2_ACTBUSY;
  }
}

}  // namespace

void DoAutoRepair(const Command& c) {
  OPPN* p = CheckedOppn(c[1], c[2], false);
  if (p->tool == AutoTool) {
    SetOppnTool(p, FixerTool);
    if (TakesOrders(p)) StartTask(p, tkWork, List(alStand));
  } else {
    SetOppnTool(p, AutoTool);
  }
  if (p == CurrOppn) SetVPmode(73, 0x800, p, 0, 0);
}

void DoKillHouse(const Command& c) {
  OPPN* p = CheckedOppn(c[1], c[2], true);
  HOUSE* h = CheckedHouse(c[3], c[4]);
  if (!TakesOrders(p)) return;
  const bool own = h->team == p->teamno && !(h->FLAGS & HF_HQ);
  StartTask(p, tkWork, List(own ? alBlowUp : alWorkAtHouse));
  int32_t dx, dy;
  DoorStep(h->doorside, &dx, &dy);
  p->DestnX = (h->doorx + dx) * 16 + 8;
  p->DestnY = (h->doory + dy) * 16 + 8;
  p->targetSite = h;
}

void DoRemoveObject(const Command& c) {
  OPPN* p = CheckedOppn(c[1], c[2], true);
  const int32_t x = c[3], y = c[4];
  if (!TakesOrders(p)) return;
  HOUSE* h = HouseAtMapPos(x * 16, y * 16);
  StartTask(p, tkWork, List(!h || h->team == p->teamno ? alRemoveObject : alWorkAtObject));
  p->taskcount = c[5];
  p->destSite = h;
  p->DestnX = x * 16 + 8;
  p->DestnY = y * 16 + 8;
}

void DoAbortTask(const Command& c) { RestartGroupAction(CheckedOppn(c[1], c[2], false)); }

void DoTakeOver(const Command& c) {
  OPPN* p = CheckedOppn(c[1], c[2], false);
  HOUSE* h = CheckedHouse(c[3], c[4]);
  if (!TakesOrders(p)) return;
  StartTask(p, tkWork, List(alTakeOver));
  p->targetSite = h;
}

void DoGoPickup(const Command& c) {
  OPPN* p = CheckedOppn(c[1], c[2], false);
  OPPN* other = CheckedOppn(c[3], c[4], false);
  if (!TakesOrders(p)) return;
  StartTask(p, tkWork, List(alPickup));
  p->targetOppn = other;
  p->DestnX = other->xpos;
  p->DestnY = other->ypos;
  p->destSite = other->currSite;
}

void DoMoveUndes(const Command& c) {
  OPPN* p = CheckedOppn(c[1], c[2], false);
  if (!TakesOrders(p)) return RefuseCommand(c, p, nullptr, "Illegal person to move");
  const int32_t act = p->actioncode & 0xff;
  if (act >= UndesActCount) return RefuseCommand(c, p, nullptr, "Illegal act");
  const UndesAct& a = UndesActs[act];
  StartTask(p, a.abodeTask, ListOf(a.abodeList));
  p->DestnX = c[3];
  p->DestnY = c[4];
  p->destSite = HouseAtMapPos(c[3], c[4]);
}

void DoTargetUndes(const Command& c) {
  OPPN* p = CheckedOppn(c[1], c[2], false);
  const int32_t act = c[3];
  int32_t x = c[4], y = c[5];
  if (!TakesOrders(p) || (p->actioncode & (AC_ACTING | AC_ABORTED)))
    return RefuseCommand(c, p, nullptr, "Illegal person to target");
  const int32_t cx = x >> 4, cy = y >> 4;
  const UndesAct& a = UndesActs[act];
  const ActListRef list = ListOf(a.actList);
  bool started = true;
  switch (act) {
    case actHood1Extort:
      if (ColdAt(cx, cy) & COLD_FLAG4) {
        HOUSE* h = HouseAtMapPos(x, y);
        StartTask(p, tkWork, list);
        p->taskcount = h ? h->hblk : -1;
        p->DestnX = x, p->DestnY = y;
        p->destSite = p->targetSite = h;
      } else {
        started = false;
      }
      break;
    case actGhost2Possess:
    case actGhost4Invis:
    case actHooker5Distract: {
      const int32_t team = p->teamno;
      OPPN* v = NearestNear(x, y, [&](const OPPN* o) {
        if (act == actGhost2Possess) return o->oppntype < DirtyPanelCharTypes && o->teamno != team;
        if (act == actHooker5Distract) return o->oppntype == ctPolice;
        return true;
      });
      if (!v) {
        started = false;
        break;
      }
      StartTask(p, tkAttack, act == actHooker5Distract ? List(alWaylay) : list);
      p->DestnX = v->xpos, p->DestnY = v->ypos;
      SetDestOppn(p, v);
      p->stopRange = act == actGhost2Possess ? 4 : act == actGhost4Invis ? 1 : 60;
      break;
    }
    case actGhost3Zombie:
      if (ColdAt(cx, cy) & COLD_FLAG2) {
        const int32_t b = BlockAtCell(cx, cy);
        StartTask(p, tkWork, list);
        p->taskcount = b;
        p->DestnX = x, p->DestnY = y;
      } else {
        started = false;
      }
      break;
    case actHooker4Strip: {
      int32_t tx = cx, ty = cy;
      if (!(ColdAt(cx - 1, cy) & COLD_FLAG1)) {
        if (!(ColdAt(cx + 1, cy) & COLD_FLAG1)) x = cx * 16 + 15;
        else x += 16, tx = cx + 1;
      }
      if (!(ColdAt(cx, cy - 1) & COLD_FLAG1)) {
        if (!(ColdAt(cx, cy + 1) & COLD_FLAG1)) y = cy * 16 + 15;
        else y += 16, ty = cy + 1;
      }
      if (ColdAt(tx, ty) & COLD_FLAG1) {
        StartTask(p, tkWork, list);
        p->DestnX = x, p->DestnY = y;
      } else {
        started = false;
      }
      break;
    }
    case actBruto5Dervish:
      StartTask(p, tkWork, List(alWhirlAct));
      p->targetSite = HouseAtMapPos(x, y);
      RandomSpotNear(p, HouseAtMapPos(x, y), x, y, nullptr, 0);
      break;
    default:
      if (act > actDeliverGoods) {
        StartTask(p, tkWork, List(alUndesIdle1));
        RandomSpotNear(p, HouseAtMapPos(x, y), x, y, nullptr, 0);
      } else {
        // With no house there (it fell between the click and the order) the
        // act's first step finds no target and sends the group home.
        StartTask(p, tkWork, list);
        p->targetSite = HouseAtMapPos(x, y);
        p->taskcount = 0;
      }
      break;
  }
  // An act that found nothing to work on leaves the group free for the next order.
  if (started) MarkGroupActing(p);
}

void DoMove(const Command& c) {
  HOUSE* h = c[1] == NoHouse ? nullptr : CheckedHouse(c[1], c[2]);
  const int32_t x = c[3], y = c[4], flag = c[5];
  int32_t spread = 0;
  ForEachPerson(c, 6, [&](uint16_t id, uint16_t index) {
    OPPN* p = ListedPerson(c, id, index, h, "Illegal person to move");
    if (!p || p->htk == 0) return;
    if (TakesOrders(p)) {
      if (flag == 0) {
        StartTask(p, tkWork, List(p->flags2 & OF2_CARRIES ? alWalkDrop : alWalk));
        RandomSpotNear(p, h, x, y, &spread, 0);
        p->destSite = h;
      } else if (!p->sqf_inhouse || p->currSite != h) {
        StartTask(p, tkWork, List(alWalkIn));
        p->DestnX = x, p->DestnY = y;
        p->destSite = h;
        if (c.code == cmdFlee) SetSlowMoveSpeed(p);
      } else if (p->subactionList) {
        StartTask(p, tkWork, List(alGoIn));
        p->DestnX = x, p->DestnY = y;
        p->destSite = h;
      }
    }
    p->oppnmesstoken = 0;
  });
}

void DoReturnHome(const Command& c) {
  ForEachPerson(c, 1, [&](uint16_t id, uint16_t index) {
    OPPN* p = ListedPerson(c, id, index, nullptr, "Illegal person to move");
    if (!p) return;
    if (TakesOrders(p)) {
      StartTask(p, tkWork, List(alGoHome));
      SetSlowMoveSpeed(p);
    }
    p->oppnmesstoken = 0;
  });
}

void DoWait(const Command& c) {
  ForEachPerson(c, 1, [&](uint16_t id, uint16_t index) {
    OPPN* p = ListedPerson(c, id, index, nullptr, "Illegal person to stop");
    if (!p || !TakesOrders(p)) return;
    StartTask(p, tkWork, List(alStand));
    p->oppnmesstoken = 0;
  });
}

void DoAttack(const Command& c) {
  OPPN* target = CheckedOppn(c[1], c[2], true);
  HOUSE* h = target->currSite;
  int32_t spread = AttackSpread;
  ForEachPerson(c, 3, [&](uint16_t id, uint16_t index) {
    OPPN* p = ListedPerson(c, id, index, nullptr, "Illegal person doing attacking");
    if (!p || p->htk == 0 || !TakesOrders(p) || p == target) return;
    if (p->flags & OF_FIGHTS) {
      if (StartAttackOppn(p, target, 0)) p->flags2 |= OF2_ATTACKING;
    } else {
      StartTask(p, tkWork, List(alWalk));
      RandomSpotNear(p, h, target->xpos, target->ypos, &spread, 0);
      p->destSite = h;
    }
    p->oppnmesstoken = 0;
  });
}

void DoAttackHouse(const Command& c) {
  HOUSE* h = CheckedHouse(c[1], c[2]);
  uint32_t mode = c[3];
  if (!(h->FLAGS & HF_ACTABLE)) mode &= ~ModeFrontGarden;
  ForEachPerson(c, 4, [&](uint16_t id, uint16_t index) {
    OPPN* p = CheckedOppn(index, id, false);
    if (p && !OwnedByOrigin(p)) return RefuseForeign(c, p, h);
    if (!p || !TakesOrders(p)) return RefuseCommand(c, p, h, "Ilegal person to attack");
    if (p->oppntype == ctGangster) {
      if (mode & ModeFrontGarden) {
        StartTask(p, tkWork, List(alFrontGarden));
        p->targetSite = h;
      } else {
        StartAttackHouse(p, h);
      }
    } else if (!(p->flags & OF_ACTOR)) {
      const bool inside = p->sqf_inhouse && p->currSite == h;
      if (!inside || p->subactionList) {
        StartTask(p, tkWork, List(inside ? alGoIn : alWalkIn));
        int32_t x, y;
        HouseDoorPosn(h, &x, &y, 0);
        p->DestnX = x, p->DestnY = y;
        p->destSite = h;
      }
    } else {
      const bool takeOver = (h->FLAGS & HF_ACTABLE) && (h->FLAGS & HF_COMPLETE);
      StartTask(p, tkWork, List(takeOver ? alTakeOver : alFrontGarden));
      p->targetSite = h;
    }
    p->oppnmesstoken = 0;
  });
}

void DoGroupTeam(const Command& c) {
  const int32_t team = c[1], group = c[2];
  const uint32_t n = c[3];
  for (OPPN* o = FirstObject(); o; o = NextObject(o))
    if (!(o->flags & OF_LOCAL) && o->teamno == team && o->groups == group) LeaveFollowGroup(o);
  if (n == 0) return;
  // At most MaxGroup pairs are read into the group; the rest only pass.
  OPPN* members[MaxGroup];
  int32_t count = 0;
  for (uint32_t i = 0; i < n && count < MaxGroup; i++) {
    OPPN* p = CheckedOppn(c[5 + 2 * i], c[4 + 2 * i], false);
    if (i == 0 && !p) return RefuseCommand(c, nullptr, nullptr, "Illegal group leader");
    if (!p || p->teamno != team) {
      if (i == 0) return RefuseCommand(c, p, nullptr, "Illegal group leader");
      RefuseCommand(c, p, nullptr, "Illegal group member");
      continue;
    }
    bool twice = false;
    for (int32_t k = 0; k < count; k++) twice = twice || members[k] == p;
    if (!twice) members[count++] = p;
  }
  for (int32_t k = 0; k < count; k++) LeaveFollowGroup(members[k]);
  OPPN* lead = members[0];
  lead->leader = count > 1 ? lead : nullptr;
  lead->worker = nullptr;
  lead->groups = group;
  OPPN* last = lead;
  for (int32_t k = 1; k < count; k++) {
    OPPN* m = members[k];
    m->groups = group;
    m->leader = lead;
    m->worker = nullptr;
    last->worker = m;
    last = m;
  }
  if (team == MyTeam) fPanelChanged = 1;
}
