/*
 * Carries out fights between people and attacks on houses and fences, from the blow to knock-out,
 * recovery or death. The Sat functions are steps of a person's action list: one that is still
 * waiting returns without setting `again`, Fetch moves on to the next step, and some send the
 * person back to walking or onto a new list. KnockOut sets htk to 0 and a wake-up time in count;
 * SatUnconscious waits for that time and calls ReviveOppn. A fatal blow goes through KillCharacter
 * instead, and SatDie removes the object. Attack steps pace themselves by subcount, and
 * sqf_trigger tells them that a house or fence stage is over.
 */
#include "sim/combat.h"

#include "game/mission_end.h"
#include "game/mission_tables.h"
#include "game/team_money.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "platform/game_constants.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/house_work.h"
#include "sim/intelligence.h"
#include "sim/movement.h"
#include "sim/product_ids.h"
#include "sim/sat_cases.h"
#include "sim/product_types.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "sim/tool_types.h"
#include "sim/undes_acts.h"
#include "ui/buttons.h"
#include "ui/game_messages.h"
#include "ui/panel_gadgets.h"
#include "ui/radar.h"
#include "ui/select_box.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/chain_walks.h"
#include "world/map_view_hooks.h"
#include "world/resource_ids.h"
#include "world/team_ids.h"
#include "world/team_info.h"
#include "world/world_state.h"

namespace {

// Animation actions.
constexpr int32_t ActStand = 2, ActDying = 12, ActKnockedOut = 14, ActAttack = 16;
constexpr int32_t ActFencePlayer = 22, ActFenceComputer = 23;
constexpr int32_t ActSpecial = 7;    // the waylaying character's own animation
constexpr int32_t ActHeld = 22;      // a victim already held by someone
// Control-panel page and view-panel mode of a knocked-out or revived current character.
constexpr int32_t PanelKnockedOut = 528, VPKnockedOut = 73;
constexpr int32_t ButtonAbortAct = 583;
constexpr int32_t TextAttackWarning = 1113, SoundAttackWarning = SND_TENTO5;
constexpr int32_t SoundCash = SND_CASH1;
constexpr int32_t ProductCurtains = PROD_CURTAIN;
constexpr int32_t ItemFirstMaterial = ITEM_MATERIAL, ItemLastMaterial = ITEM_MATERIAL + RES_COUNT - 1;
constexpr int32_t ItemFirstMoney = ITEM_MONEY, ItemLastMoney = ITEM_MONEY + TEAM_COUNT - 1;
constexpr int32_t ItemStolenWeapon = ITEM_STOLEN_WEAPON;  // + 0, 1, 2 for tools 7, 8, 9
// Lies above the low byte that holds the act number, so setting it leaves the act readable.
constexpr uint32_t ActAborted = 0x200;

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }

const CharType& TypeOf(const OPPN* p) {
  return CharTypes[p->oppntype >= 0 && p->oppntype < CharTypeCount ? p->oppntype : ctDummy];
}
const ToolType& ToolOf(const OPPN* p) { return ToolTypes[p->tool >= 0 && p->tool < ToolTypeCount ? p->tool : 0]; }

// Done, and the next subaction runs in the same tick.
void Fetch(OPPN* p, bool& again) {
  p->fetchNext = 1;
  again = true;
}

// Back to the nearest satStartMove word at or before the list position (walk after the target).
void WalkAgain(OPPN* p, bool& again) {
  BackToStartMove(p);
  Fetch(p, again);
}

int32_t Distance(const OPPN* a, int32_t x, int32_t y, int32_t* dir) {
  int32_t d = 0;
  *dir = Direction4(a->xpos, a->ypos, x, y, &d);
  return d;
}

void PanelUpdate(OPPN* p) {
  if (p == CurrOppn && CurrMode == gmScrollMap) {
    SetPanelGadgets(PanelKnockedOut, 0, 0);
    SetVPmode(VPKnockedOut, 0x800, p, 0, 0);
  }
}

void CallDestructor(OPPN* p, int32_t reason) {
  if (reason && p->destructor_prg != PrgId::None) PrgTable[PrgIndex(p->destructor_prg)].destr(p, reason);
}

bool HasCurtains(const HOUSE* h) { return h->ObjectBytes[ProductCurtains] > 15; }

}  // namespace

void KillCharacter(OPPN* p) {
  if ((p->oppntype == ctCousin || p->oppntype == ctTenantM || p->oppntype == ctTenantF) && p->owner) {
    HOUSE* home = p->owner;
    RemoveTenant(home, nullptr, 1);
    home->tenantOppn = nullptr;
  }
  if (!p->sqf_interrupted) p->savtargetSite = p->targetSite;
  StartTask(p, tkWork, ActListAt(alDie));
  p->flags &= ~0x400u;
  if (!p->sqf_inhouse)
    SetAction(p, ActDying);
  else
    ChangeSeq(p, EmptyScript);  // no dying is shown inside a house
  p->htk = 0;
  p->flags &= ~(0x80u | 0x8u);
  DropAllCarried(p);
  if (p->destructor_prg != PrgId::None) {
    int32_t reason = 0;
    // Each reason goes to the destructor once: someone already knocked out gets only 2 here,
    // anyone else 3. Both marks are set before the call, so a nested kill finds nothing left to
    // report.
    if (!(p->flags2 & OF2_DESTR1)) reason |= 1;
    if (!(p->flags2 & OF2_DESTR2)) reason |= 2;
    p->flags2 |= OF2_DESTR1 | OF2_DESTR2;
    CallDestructor(p, reason);
  }
}

void KnockOut(OPPN* p, int32_t blow) {
  // Only a blow costs a life or kills. With sqf_lives 2, two blows knock the person out and the
  // third kills; 99 never goes down.
  if (p->sqf_lives == 0 && blow) {
    KillCharacter(p);
    p->NextDestX = int16_t(p->xpos);
    p->NextDestY = int16_t(p->ypos);
    // Tells SatDie to report the death as a crime; KillCharacter called directly does not set it.
    p->flags2 |= 0x10;
  } else {
    if (blow) {
      StartTask(p, tkWork, ActListAt(alKnockedOut));
      if (p->sqf_lives != 99) p->sqf_lives--;
    }
    SetAction(p, ActKnockedOut);
    p->htk = 0;
    p->flags &= ~(0x80u | 0x8u | 0x4u | 0x2u);
    p->flags |= 0x4000000;
    if (p->destructor_prg != PrgId::None && !(p->flags2 & OF2_DESTR1)) {
      p->flags2 |= OF2_DESTR1;
      CallDestructor(p, 1);
    }
    p->count = GameTime + KnockoutTime;
  }
  PanelUpdate(p);
}

void ReviveOppn(OPPN* p) {
  const CharType& t = TypeOf(p);
  // Puts back the type's flag bits that KnockOut cleared, such as 0x80, without disturbing others
  // that are set. A type whose row lacks a bit does not gain it.
  p->flags |= uint32_t(t.flags);
  p->flags &= ~0x4000000u;
  p->flags2 &= ~OF2_DESTR1;
  p->flags2 |= uint32_t(t.flags2);
  // Half strength is rounded down, so 75 gives 37; a Waster gets full strength back.
  p->htk = p->oppntype == ctWaster ? t.maxHtk : t.maxHtk >> 1;
  p->teamremap = p->teamno;
  if (HOUSE* h = p->currSite) {
    if (h->team != p->teamno && !(p->flags & 0x100000)) h->strangers++;
    if (TeamOk(p->teamno)) {
      if (p->sqf_inhouse) {
        h->teampresent[p->teamno]++;
        if (p->oppntype >= 0 && p->oppntype < ctChild1) h->InsideCount[p->oppntype]++;
      } else {
        h->SiteMarks[p->teamno]++;
      }
    }
  }
  PanelUpdate(p);
}

void DeliverCarried(OPPN* p, int32_t team) {
  const int32_t item = p->objcarried, n = p->numcarried;
  if (TeamOk(team)) {
    TeamData& d = TeamRecords[team];
    if (item >= ItemFirstMaterial && item <= ItemLastMaterial) {
      // Stock may reach twice the capacity: capacity 50 and stock 95 take 5 of a load of 10. The
      // rest is lost, and stock already over the limit is not cut.
      const int32_t m = item - ItemFirstMaterial, cap = 2 * d.ResourceCapacity[m];
      if (d.ResourceStock[m] < cap) {
        d.ResourceStock[m] += n;
        if (d.ResourceStock[m] > cap) d.ResourceStock[m] = cap;
      }
    } else if (item >= 0 && item < ItemFirstMaterial) {
      d.ProductMade[item] = uint8_t(d.ProductMade[item] + n);
    } else if (item >= ItemFirstMoney && item <= ItemLastMoney) {
      const int32_t owner = item - ItemFirstMoney;
      // A negative charge is income. A team gets its own money back in full but half of another
      // team's, rounded down: 101 becomes 50.
      ChargeMoney(-(owner == team ? n : n / 2), team, SpendNone);
      if (IsNearView(p->xpos, p->ypos)) PlaySound(SoundCash, 0);
    }
  }
  p->numcarried = 0;
  p->objcarried = 0;
}

void RestartGroupAction(OPPN* p) {
  // The whole group restarts whichever member is passed: the leader is found first, then the
  // worker links are followed.
  OPPN* l = p->leader ? p->leader.get() : p;
  const int32_t code = l->actioncode;
  l->actioncode |= int32_t(ActAborted);
  if (l->teamno == MyTeam) {
    ShowButton(ButtonAbortAct, 0);
    RedrawButtons();
    if (CurrHouse && CurrHouse->tenantOppn.get() == l) CurrHouse->Redraw = 1;
  }
  const int32_t act = code & 0xFF;
  const uint32_t* list = act < UndesActCount ? reinterpret_cast<const uint32_t*>(UndesActs[act].abortList.get()) : nullptr;
  for (OPPN* m = l; m; m = m->worker) {
    if (!m->htk || !(m->flags & 0x80)) continue;
    // StartTask begins afresh, so target, opponent and direction are saved and put back for the
    // abort list to work on.
    HOUSE* site = m->targetSite;
    OPPN* dest = m->destOppn;
    const int32_t dir = m->direction;
    StartTask(m, tkWork, list);
    m->targetSite = site;
    SetDestOppn(m, dest);
    m->direction = dir;
    if (!(m->flags2 & 0x100)) SetSlowMoveSpeed(m);
  }
}

void SatAttackPerson(OPPN* p, bool& again) {
  CheckPtr(p, p->destOppn.get(), "destOppn in satAttackPerson");
  OPPN* t = p->destOppn;
  if (t->htk == 0) {
    ClearDestOppn(p);
    p->task = tkWork;
    return Fetch(p, again);
  }
  int32_t dir;
  const int32_t d = Distance(p, t->xpos, t->ypos, &dir);
  p->direction = dir;
  // A Gangster may stay up to 36 away even with a shorter stopRange: at range 16 and distance 30
  // he attacks on while others walk after the target.
  if (d > p->stopRange && (p->oppntype != ctGangster || d > 36)) return WalkAgain(p, again);
  // A blow falls when subcount is 0, then the count runs down: blowInterval 10 means ten waiting
  // calls between blows.
  if (p->subcount == 0) {
    if (const ObjTemplate* shot = ToolOf(p).shotTemplate) {
      if (OPPN* s = CreateOppnFromTemplate(p, shot)) {
        s->destOppn = t;
        s->aggressor = p;
      }
    }
    SetAction(p, ActAttack);
    p->infostr = InfoText(InfoStr::Attacking);
    p->subcount = ToolOf(p).blowInterval;
    // The warning is due once; every computer clears it, this one shows it.
    if ((t->flags2 & 0x1000000) && TeamOk(p->teamno) && !TeamInfo[p->teamno].Computer) {
      t->flags2 &= ~0x1000000u;
      if (p->teamno == MyTeam)
        AddMessage(2, t->teamno, p->teamno, t->blkxpos, t->blkypos, TextAttackWarning, SoundAttackWarning, 0, 1);
    }
  } else {
    p->subcount--;
  }
}

void SatAttackHouse(OPPN* p, bool& again) {
  if (p->sqf_trigger) {
    p->sqf_trigger = 0;
    return Fetch(p, again);
  }
  if (p->subcount != 0) {
    p->subcount--;
    return;
  }
  CheckPtr(p, p->destSite.get(), "destSite in satAttackHouse");
  HOUSE* h = p->destSite;
  p->direction = h->cornery < p->blkypos ? 3 : 2;
  p->flags2 &= ~0x40000u;
  SetAction(p, ActAttack);
  p->infostr = InfoText(InfoStr::Attacking);
  p->subcount = ToolOf(p).blowInterval;
  if (p->oppntype == ctBruto) {
    static const int32_t sx[4] = {1, 0, -1, 0}, sy[4] = {0, 1, 0, -1};
    const int32_t d = p->direction & 3;
    for (int32_t i = 0; i < 3; i++)
      if (OPPN* e = CreateEffect(p->xpos + 12 * sx[d], p->ypos + 12 * sy[d], DebrisScripts[i]))
        e->direction = int32_t(Random(4));
  }
  if (h->team == MyTeam) MapView.FlashMapMarker(h->cornerx, h->cornery, (h->FLAGS & HF_HQ) ? 2 : 1);
  // Force 3 does 30 damage, or 60 from a Gangster at difficulty 0; curtains then take off their
  // percentage, so 25 would leave 22 of 30.
  int32_t damage = p->force * ((p->oppntype == ctGangster && Difficulty == 0) ? 20 : 10);
  if (HasCurtains(h)) damage = damage * (100 - CurtainProtectionPC) / 100;
  // Blows cannot bring HTK below HouseAttackFloor, and a house already at or under it is left as
  // it is.
  if (h->HTK > HouseAttackFloor) {
    h->HTK -= damage;
    if (h->HTK < HouseAttackFloor) h->HTK = HouseAttackFloor;
  }
  if (TeamOk(h->team) && TeamInfo[h->team].Computer) {
    // Zero means no alarm is running, so the first blow starts the clock. A man is sent only once
    // the kind's delay, scaled by a percentage, has passed: 200 at 50 percent is 100.
    if (h->AlarmDay == 0) h->AlarmDay = GameTime;
    const int32_t delay = HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HK_BUILDING].responsedelay;
    if (GameTime - h->AlarmDay >= delay * (pDifficultyDef ? DifficultyWord(12) : 100) / 100) {
      OPPN* best = nullptr;
      int32_t bestd = 0;
      for (OPPN* m = TeamRecords[h->team].ManList; m; m = m->nextteam) {
        if (m->task != tkWork || !m->htk || !(m->flags & 0x80) || m->sqf_noresponse) continue;
        int32_t dx = m->xpos - p->xpos, dy = m->ypos - p->ypos;
        int32_t d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) + (m->oppntype == ctFixer ? 1000 : 0);
        if (!best || d < bestd) {
          best = m;
          bestd = d;
        }
      }
      if (best && StartAttackOppn(best, p, 1)) best->task = tkDefendHouse;
      // The clock restarts even when nobody could answer, so the next try waits a full delay.
      h->AlarmDay = GameTime;
    }
  }
}

void SatKillCharacter(OPPN* p, bool& again) {
  KillCharacter(p);
  // fetchNext is left alone here, as KillCharacter has already started the dying list.
  again = true;
}

void SatDie(OPPN* p, bool& again) {
  if (p->seq_ptr) {
    if ((p->flags2 & 0x80) && p->targetOppn) {
      OPPN* c = p->targetOppn;
      p->xpos = c->xpos;
      p->ypos = c->ypos;
      p->currSite = c->currSite;
    }
    return;
  }
  // Must come before KillOppn, which gives up the object that the report reads.
  if (p->flags2 & 0x10) ReportCrime(p);
  KillOppn(p);
}

void SatUnconscious(OPPN* p, bool& again) {
  if ((p->flags2 & 0x80) && p->targetOppn) {
    OPPN* c = p->targetOppn;
    p->xpos = c->xpos;
    p->ypos = c->ypos;
    p->currSite = c->currSite;
  }
  // Two waits in turn: first until GameTime passes count, then for the running animation to end,
  // and only then does the person revive.
  if (!p->sqf_gp0) {
    if (p->count < GameTime) p->sqf_gp0 = 1;
    return;
  }
  if (p->seq_ptr) return;
  ReviveOppn(p);
  return Fetch(p, again);
}

void SatAfterKnockout(OPPN* p, bool& again) {
  if (p->oppntype == ctWaster) {
    if (p->task == tkWork) {
      StartTask(p, tkWork, ActListAt(alWasterLoiter));
    } else {
      StartTask(p, tkWasterRound, ActListAt(alWasterBusiness));
      if (p->teamremap == 0 && p->currSite) p->teamremap = p->currSite->team;
    }
  } else {
    StartTask(p, tkWork, ActListAt(alGoHome));
  }
  again = true;
}

void SatVanish(OPPN* p, bool& again) {
  KillOppn(p);
}

void SatStealWeapon(OPPN* p, bool& again) {
  CheckPtr(p, p->destOppn.get(), "destOppn in satStealWeapon");
  OPPN* v = p->destOppn;
  v->experience = TypeOf(v).startExperience;
  if (v->tool >= 7 && v->tool <= 9) {
    // Tools 7, 8 and 9 map to the three stolen-weapon items in order, so tool 8 gives the second.
    // The tool must be read before SetOppnTool takes it away.
    CreateCarriedItem(p, ItemStolenWeapon + v->tool - 7, 1);
    SetOppnTool(v, -1);
  }
  v->sqf_newcaps = 1;
  p->task = tkWork;
  PostEventMessage(p, nullptr, v);
  return Fetch(p, again);
}

void SatChooseHseAttPosn(OPPN* p, bool& again) {
  if (ActTargetGone(p)) return;
  CheckPtr(p, p->targetSite.get(), "targetSite in satChooseHseAttPosn");
  HOUSE* h = p->targetSite;
  const HouseKind& k = HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HK_BUILDING];
  const int32_t a = k.bodyw - 8, b = k.bodyh - 8;
  // One random number covers two sides of the house. With bodyw 40 and bodyh 24, a is 32 and b is
  // 16: a draw of 10 gives v = -22, a point along x, and 40 gives 8, a point along y.
  const int32_t v = int32_t(Random(uint32_t(a + b > 0 ? a + b : 0))) - a;
  if (v < 0) {
    p->DestnX = h->cornerx * 16 + 8 + v;
    p->DestnY = h->cornery * 16 + 24;
  } else {
    p->DestnX = h->cornerx * 16 + 24;
    p->DestnY = h->cornery * 16 + 8 - v;
  }
  p->destSite = h;
  return Fetch(p, again);
}

void SatRepHouseDestroy(OPPN* p, bool& again) {
  const uint32_t* op = p->subactionList;
  CheckPtr(p, p->currSite.get(), "currSite in satRepHouseDestroy");
  HOUSE* h = p->currSite;
  bool skip;
  if (h->team == p->teamno && !(p->flags & 0x800000)) {
    skip = true;
  } else if (h->HTK <= HouseBeatenStrength) {
    skip = true;
    h->ExtraDamage += 500;
    h->FLAGS2 |= 0x8;
    for (OPPN* o = FirstChar(); o; o = NextChar(o))
      if (o != p && o->currSite.get() == h && o->htk && (o->flags & 0x81) == 0x81)
        StartTask(o, tkWork, ActListAt(alFleeHome));
    if (LevelNo == 12 && !fNetworkGame && p->oppntype == ctGangster && p->teamno == MyTeam &&
        h->team == MissionTeam(1)) {
      ChargeMoney(-2000, MyTeam, SpendNone);
      MissCount[0]++;
      TimeOfCompletion = GameTime;
    }
  } else {
    skip = false;
  }
  // The word at op is a label: when finished it is stepped over, otherwise the list loops back to
  // that label for another round.
  if (op) p->subactionList = skip ? op + 1 : FindLabelBack(op, *op);
  return Fetch(p, again);
}

void SatChooseFencePosn(OPPN* p, bool& again) {
  if (ActTargetGone(p)) return;
  CheckPtr(p, p->targetSite.get(), "targetSite in satChooseFencePosn");
  if (!ChooseFencePosn(p, p->targetSite) && p->subactionList) {
    // No panel left: past the next satUntilFlag word and its label.
    const uint32_t* w = p->subactionList;
    const uint32_t* end = ActListData + ActListWords;
    while (w < end && *w != satUntilFlag) w++;
    if (w + 2 <= end) p->subactionList = w + 2;
  }
  return Fetch(p, again);
}

void SatAttackFence(OPPN* p, bool& again) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satAttackFence");
  if (p->sqf_trigger) {
    int32_t x, y;
    // A finished panel leads to the next one; with none left, sqf_gp0 is set.
    if (!ChooseFencePosn(p, p->targetSite, &x, &y)) p->sqf_gp0 = 1;
    p->sqf_trigger = 0;
    return Fetch(p, again);
  }
  if (p->subcount == 0) {
    // taskcount holds the direction in its lowest two bits and counts strokes above them: 6 means
    // direction 2, and adding 4 gives 10, still direction 2.
    p->direction = p->taskcount & 3;
    SetAction(p, TeamOk(p->teamno) && TeamInfo[p->teamno].Computer ? ActFenceComputer : ActFencePlayer);
    p->subcount = 100;
    p->taskcount += 4;
  } else {
    p->subcount--;
  }
}

void SatWaylay(OPPN* p, bool& again) {
  CheckPtr(p, p->destOppn.get(), "destOppn in satWaylay");
  OPPN* v = p->destOppn;
  if (p->newSubaction) {
    p->newSubaction = 0;
    InitSeq(p, ActionSeqs[p->oppntype >= 0 && p->oppntype < CharTypeCount ? p->oppntype : ctDummy][ActSpecial]);
  }
  // A victim already held or without strength is not interrupted; a successful interruption turns
  // the victim toward the waylayer.
  if (v->htk && v->action != ActHeld && InterruptTask(v, tkWork, ActListAt(alWaylaid))) {
    int32_t dir;
    Distance(v, p->xpos, p->ypos, &dir);
    v->direction = dir;
  }
  const uint32_t* op = p->subactionList;
  // The word is a number stored as an offset from ActNumber. With n 50 the step ends when 51 loops
  // have passed, or earlier if the animation stops.
  const int32_t n = op ? int32_t(*op - ActNumber) : 0;
  if (LoopCounter - p->activitycount > n || !p->seq_ptr) {
    p->task = tkWork;
    if (op) p->subactionList = op + 1;
    v->sqf_gp0 = 1;
    return Fetch(p, again);
  }
  int32_t dir;
  // A victim who has moved out of range is followed again from the walking step.
  if (Distance(p, v->xpos, v->ypos, &dir) > p->stopRange) return WalkAgain(p, again);
}
