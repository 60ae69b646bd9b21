// Actions and their animations, and the blow of an attack animation.
#include "game/kills.h"
#include "media/sound.h"
#include "platform/random.h"
#include "sim/carried_items.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/mov.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tool_types.h"
#include "world/hblk_list.h"
#include "world/map_view_hooks.h"
#include "world/oppn.h"
#include "world/chain_walks.h"
#include "world/team_ids.h"
#include "world/world_state.h"

namespace {

// Chooses the animation script for a character's action and works out the result of a blow.
// SetAction picks a script, often at random among variants, from tables indexed by character type
// or tool, and mostly starts it through ChangeSeq. SeqStrike applies a blow to the striker's
// destOppn: it may wound or defeat the victim, make it flee when Flees says so, or give it a
// recoil through SetAction and InitMov.
const uint16_t* const NoScripts[ActionCount] = {};

const uint16_t* const* ActionRow(const OPPN* p) {
  // A type out of range gets a row of nulls, so callers can still index it by action, and the null
  // script stops the animation.
  return p->oppntype >= 0 && p->oppntype < CharTypeCount ? ActionSeqs[p->oppntype] : NoScripts;
}

// The tool's row of ToolActionSeqs; a character without such a tool uses its type's row.
const uint16_t* ToolScript(const OPPN* p, int32_t entry, int32_t typeAction) {
  if (p->tool >= 0 && p->tool < ToolActionTools) return ToolActionSeqs[p->tool][entry];
  return ActionRow(p)[typeAction];
}

void HitSound(const OPPN* p) {
  static const int32_t female[2] = {SND_OW1, SND_OW3};
  static const int32_t male[5] = {SND_OUCH1, SND_OUCH2, SND_OUCH3, SND_OOH1, SND_OOH3};
  if (p->oppntype == ctDog)
    PlaySound(SND_DOGYLP, 0);
  else if (p->flags & 0x400000)
    PlayRandomSound(2, female);
  else
    PlayRandomSound(5, male);
}

}  // namespace

int32_t SetAction(OPPN* p, int32_t action) {
  // An object with sqf_inhouse set keeps its script, but the action is still recorded below.
  if (!p->sqf_inhouse) {
    const uint16_t* const* t = ActionRow(p);
    switch (action) {
      case 3:
        ChangeSeq(p, t[3 + Random(4)]);
        break;
      case 8:  // a hit: the frame and the loop point stay
        // Bypasses ChangeSeq, so seq_start still names the interrupted animation and a seqRestart
        // in the hit script goes back to it.
        p->seq_ptr = t[8 + Random(4)];
        p->seq_repeats = 0;
        p->sqf_recoil = 1;
        if (p->pRegion && Random2(2) != 0) HitSound(p);
        break;
      case 12:
      case 14:
        ChangeSeq(p, t[action + Random(2)]);
        break;
      case 16:
        if (p->oppntype >= ctWorker && p->oppntype <= ctGangster) {
          uint32_t r = Random(4);
          // The tool row has four variants and the type row two: a draw of 3 takes tool entry 5 or
          // type action 17.
          ChangeSeq(p, ToolScript(p, 2 + int32_t(r), 16 + int32_t(r & 1)));
        } else {
          ChangeSeq(p, t[16 + Random(2)]);
        }
        break;
      case 19:
        if (p->oppntype >= ctWorker && p->oppntype <= ctFixer)
          ChangeSeq(p, ToolScript(p, int32_t(Random(2)), 19));
        else
          ChangeSeq(p, t[2]);
        break;
      default:
        if (action >= 0 && action < ActionCount) ChangeSeq(p, t[action]);
        break;
    }
  }
  // A hit is not recorded, so the character keeps the action it interrupted.
  if (action != 8) p->action = action;
  p->sqf_noflip = 0;
  return action;
}

namespace {

// 1 + the force of every character going for v whose blows count.
int32_t AttackerForce(const OPPN* v) {
  int32_t sum = 1;
  for (OPPN* c = FirstChar(); c; c = NextChar(c))
    if (c->destOppn == v && !(c->flags2 & 0x40000)) sum += c->force;
  return sum;
}

// The strength of v's group, or v's own without a leader.
int32_t DefenceOf(const OPPN* v) {
  if (!v->leader) return v->htk;
  int32_t sum = 0;
  for (OPPN* m = v->leader; m; m = m->worker) sum += m->htk;
  return sum;
}

bool Flees(const OPPN* a, const OPPN* v) {
  int32_t attackers = AttackerForce(v);
  // With v at htk 20 and no leader, attackers totalling 5, and a at htk 30 against a force of 3, d
  // is 4 and r is 10; 8 < 10, so v flees. The type and flag tests below can overrule this, and the
  // last one wins.
  int32_t d = DefenceOf(v) / (attackers > 0 ? attackers : 1);
  int32_t r = a->htk / (v->force > 0 ? v->force : 1);
  if (v->flags2 & 0x200000) d *= 2;
  bool flee = !(v->flags2 & 0x80000) && 2 * d < r;
  switch (v->oppntype) {
    case ctWorker:
      if (v->teamno == TEAM_COUNCIL) flee = false;
      break;
    case ctChild1:
    case ctChild2:
    case ctChild3:
    case ctDelivery:
    case ctTenantM2:
    case ctTenantF2:
      flee = true;
      break;
    case ctPolice:
    case ctDog:
    case ctWaster:
      flee = false;
      break;
  }
  if (a->oppntype == ctDog && v->destOppn != a) flee = true;
  if (v->flags2 & 0x4000000) flee = false;
  return flee;
}

const uint16_t* RecoilOf(const OPPN* a) {
  if (a->tool < 0 || a->tool >= ToolTypeCount) return nullptr;
  return reinterpret_cast<const uint16_t*>(ToolTypes[a->tool].recoilScript.get());
}

}  // namespace

void SeqStrike(OPPN* a) {
  OPPN* v = a->destOppn;
  if (!v) return;
  // From this blow on, a counts in AttackerForce, so the flag must be cleared before Flees is
  // asked.
  a->flags2 &= ~0x40000u;
  v->recoildirn = uint8_t(Direction4(v->xpos, v->ypos, a->xpos, a->ypos, nullptr));
  if (!(v->flags & 0x4)) return;
  if (v->teamno == MyTeam) MapView.FlashMapMarker(v->xpos / 16, v->ypos / 16, 0);
  if (v->action == 12 || v->htk == 0) return;
  v->aggressor = a;

  int32_t recoilTime = v->oppntype >= 0 && v->oppntype < CharTypeCount ? CharTypes[v->oppntype].recoilTime : 0;
  // Blows that are not full renew lastrecoiltime too: with a recoilTime of 10, after a full blow
  // at 100, ones at 106 and 112 both come too early.
  bool full = a->htk > 1 && LoopCounter - v->lastrecoiltime >= recoilTime;
  if (full) v->htk -= a->force;
  v->sqf_update = 1;

  if (v->htk <= 0) {  // defeated: the blow ends here
    v->htk = 0;
    if (a->oppntype == ctGangster && v->teamno != TEAM_COUNCIL) AddExperience(a, v);
    if (v->numcarried != 0) DeliverCarried(v, a->teamno);
    if (v->sqf_lives == 0) PersonKilled(a, v);
    KnockOut(v, 1);
    a->task = 0;
    return;
  }

  if (Flees(a, v) && !(v->flags & 0x200000)) {
    StartTask(v, 6, ActionList(ActRole::Flee));
    v->flags |= 0x10000;
    SetSlowMoveSpeed(v);
    v->taskcount = 60 + int32_t(Random(60));
    if (v->tool == TOOL_AUTOTOOL && v->teamno >= 0 && v->teamno < TeamCount && TeamInfo[v->teamno].Computer) {
      SetOppnTool(v, TOOL_FIXERTOOL);
      v->aivar = 0;
    }
  }
  if (full) {
    if (!v->sqf_noint) SetAction(v, 8);
    if (!(v->flags & 0x40000)) InitMov(v, RecoilOf(a));
  }
  // Striking costs a quarter of v's force, rounded down: a force of 7 costs 1, and 3 costs
  // nothing. The floor of 1 keeps the striker from falling by its own blow, but at 1 its blows no
  // longer wound.
  a->htk -= v->force / 4;
  a->sqf_update = 1;
  if (a->htk <= 0) a->htk = 1;
  v->lastrecoiltime = LoopCounter;
}
