// Crime and the police: raids, arrests, prison, site responses, tenants and kidnaps.
#include "sim/police.h"

#include "game/mission_end.h"
#include "net/network.h"
#include "game/team_money.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/house_work.h"
#include "sim/intelligence.h"
#include "sim/movement.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/programs.h"
#include "sim/sat_cases.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "sim/undes_acts.h"
#include "ui/game_messages.h"
#include "ui/select_box.h"
#include "world/chain_walks.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/spfx_types.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"
#include "world/world_state.h"

namespace {

constexpr int32_t ArrestReward = 2000;  // mission 29: paid for each of designated team 3's people arrested

// Checked before a team number indexes TeamRecords, TeamInfo or a house's per-team counters, since
// a character's or house's team may lie outside 0 to TeamCount - 1.
bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }
// A type number out of range falls back to the ctDummy row, so the lookup stays inside CharTypes.
const CharType& TypeOf(const OPPN* p) {
  return CharTypes[p->oppntype >= 0 && p->oppntype < CharTypeCount ? p->oppntype : ctDummy];
}

// Unlike Ends, this also sets the caller's again flag, so the next subaction need not wait for
// another tick.
void Next(OPPN* p, bool& again) {
  p->fetchNext = 1;
  again = true;
}
// Done; the next subaction runs in the next tick.
void Ends(OPPN* p) { p->fetchNext = 1; }

void PlayNear(OPPN* p, int32_t sound) {
  if (IsNearView(p->xpos, p->ypos)) PlaySound(sound, 0);
}

// Turns game days into LoopCounter steps. It multiplies before dividing to keep the fraction until
// the end: with a GTU of 100 and 8 ticks per sync, 3 days give 37. A zero TicksPerSync gives 0
// instead of a division by zero.
int32_t DayTicks(int32_t days) { return TicksPerSync > 0 ? days * GTU / TicksPerSync : 0; }

// The knocking and picking animation (action 20); its script signals its end
// with the trigger before it goes back to standing.
void Knock(OPPN* p) {
  // Cleared before the animation starts, or a trigger left from the previous round would make
  // KnockDone report an end at once.
  p->sqf_trigger = 0;
  SetAction(p, 20);
}
// A character with no sequence running also counts as done, so a lost animation can't leave the
// caller waiting for a trigger.
bool KnockDone(const OPPN* p) { return p->sqf_trigger || !p->seq_ptr; }

// Accepts a null character, which lets callers pass the Officer of an empty police slot directly.
bool OnPlot(const OPPN* o, const HOUSE* h) { return o && o->currSite.get() == h && !o->sqf_inhouse; }

// Gives an undesirable-free character its flee-home walk.
void FleeHome(OPPN* p) { StartTask(p, tkWork, ActListAt(alFleeHome)); }

// The character is one of the house's inside counts again.
void GoesInside(HOUSE* h, OPPN* p) {
  if (!TeamOk(p->teamno)) return;
  h->teampresent[p->teamno]++;
  // The outside count stops at zero, so a character that was never counted outside can't drive it
  // below.
  if (h->OutsideCount[p->teamno]) h->OutsideCount[p->teamno]--;
}
void GoesOutside(HOUSE* h, OPPN* p) {
  if (!TeamOk(p->teamno)) return;
  if (h->teampresent[p->teamno]) h->teampresent[p->teamno]--;
  h->OutsideCount[p->teamno]++;
}

// Site response: o's men on the plot go for the attacker (one, or all).
void SiteResponse(OPPN* p, bool single) {
  HOUSE* h = p->currSite;
  if (!h || h->team == TEAM_COUNCIL || !TeamOk(h->team)) return;
  const int32_t o = h->team;
  // The dog goes first. When all men are called, a dog that was sent is answer enough; a single
  // response sends a man as well.
  const bool dog = SendDelivery(h, p, nullptr) != 0;
  if (!single && dog) return;
  // The men answer for a computer team attacked by another team, or where bits 2 to 4 of the
  // control value at the house's corner hold the owner's number: 0x0C gives 3, so team 3 answers
  // there.
  const bool answers = (o != p->teamno && TeamInfo[o].Computer) || ((ControlAt(h->cornerx, h->cornery) >> 2) & 7) == o;
  if (!answers) return;
  for (OPPN* m = TeamRecords[o].ManList; m; m = m->nextteam) {
    if (m->currSite.get() != h || m->sqf_inhouse || (m->flags & 0x82) != 0x82 || m->task == tkDefendHouse) continue;
    StartAttackOppn(m, p, 1);
    // The task also marks the man as taken: the test above skips him when a later response looks
    // for defenders.
    m->task = tkDefendHouse;
    if (single) return;
  }
}

}  // namespace

// Can still return null when neither house exists, so callers test the result before using its
// door.
HOUSE* PoliceHQHouse() { return PoliceHQ ? PoliceHQ : (TeamRecords ? TeamRecords[TEAM_COUNCIL].HQ.get() : nullptr); }

// Has two effects: it raises the PoliceInterest of a let low-class house, and it adds to the
// shared PoliceResponse, which drops a beacon for a free police slot once it passes 10. Off any
// plot a crime adds 8, so from zero the second report reaches 16 and triggers it.
void ReportCrime(OPPN* p) {
  if (p->flags2 & 0x400000) return;
  HOUSE* h = p->currSite;
  int32_t count = 8;
  if (h) {
    // A tree on the plot halves the effect of a crime: interest rises by 10000 instead of 20000,
    // and the response by 2 instead of 4.
    const bool treeless = h->ObjectBytes[PROD_PINETREE1] + h->ObjectBytes[PROD_APPLETREE1] == 0;
    if ((h->FLAGS & (HF_LOWCLASS | HF_LET)) == (HF_LOWCLASS | HF_LET)) {
      h->PoliceInterest += treeless ? 20000 : 10000;
      if (PoliceList)
        for (int32_t i = 0; i < PoliceListSize; i++)
          if (OPPN* o = PoliceList[i].Officer; OnPlot(o, h)) {
            // One officer standing on the plot is enough; the break keeps further officers there
            // from adding to the interest again.
            h->PoliceInterest += treeless ? 40000 : 20000;
            break;
          }
    }
    if (LevelNo == 40 && h->kind == HK_CEMETERY && p->oppntype == ctGangster && p->teamno == MissionTeam(1))
      CemeteryDeaths++;
    count = (h->FLAGS2 & 0x4) ? 0 : (treeless ? 4 : 2);
  }
  PoliceResponse += count;
  if (PoliceResponse <= 10) return;
  // Reset before the checks below, so a crossing is used up even when the cell is unsuitable or no
  // slot is free, and the count starts over.
  PoliceResponse = 0;
  if (!(ColdAt(p->blkxpos, p->blkypos) & 0x10) || !PoliceList) return;
  for (int32_t i = 0; i < PoliceListSize; i++) {
    PoliceRecord& r = PoliceList[i];
    // A slot is free when it has neither an officer nor a target; one with a target alone is
    // already waiting for its beacon.
    if (r.Officer || r.Target) continue;
    OPPN* b = CreateChar(TEAM_COUNCIL, ctBeacon, p->xpos, p->ypos);
    if (!b) return;
    b->flags2 &= ~0x1800u;
    StartTask(b, tkWork, ActListAt(alBeaconDelivered));
    r.Target = b;
    r.HBlkIndex = -1;
    r.PayingTeam = TEAM_COUNCIL;
    r.Recall = 1;
    r.Level = 1;
    // Links the beacon back to its slot, as the slot's Target points to the beacon.
    b->policeindex = i;
    b->taskcount = 1;
    SetTargetCorners(i);
    PlaySound(SND_BEACON, 0);
    return;
  }
}

// Marks the house as raided and sends up to four officers out of the council's headquarters, each
// with its own action list for the door, left, right or gate. HF2_RAIDING then stays set until
// SatUnRaid clears it. Nothing is changed when the council has no headquarters.
void StartPoliceRaid(HOUSE* h) {
  if (!h || !TeamRecords) return;
  HOUSE* hq = TeamRecords[TEAM_COUNCIL].HQ;
  if (!hq) return;
  h->FLAGS2 |= HF2_RAIDING;
  h->RaidDay = GameTime;
  h->PoliceInterest = 0;
  static const ActPos roles[4] = {alRaidDoor, alRaidLeft, alRaidRight, alRaidGate};
  for (int32_t i = 0; i < 4; i++) {
    int32_t x, y;
    HouseDoorPosn(hq, &x, &y, 0);
    OPPN* o = CreateChar(TEAM_COUNCIL, ctPolice, x, y);
    if (!o) return;
    if (i == 0) o->actioncode = -1000;
    o->currSite = hq;  // it comes out of the council's headquarters
    EnterHouse(o, 0);
    StartTask(o, tkWork, ActListAt(roles[i]));
    o->targetSite = h;
  }
}

// Setting sqf_gp0 ends the loop of an officer whose raid is over: the target is gone, or SatUnRaid
// has cleared HF2_RAIDING.
void EndLoopUnlessTargetFlagged(OPPN* p) {
  const HOUSE* h = p->targetSite;
  if (!h || !(h->FLAGS2 & HF2_RAIDING)) p->sqf_gp0 = 1;
}

// Leaves x and y untouched when it returns 0, which SatFindKennel relies on to fall back to the
// door.
int32_t FindDeliverySpot(HOUSE* h, int32_t* x, int32_t* y) {
  if (h->GadgetCondition[PROD_DOGKENNEL] == 0) return 0;
  const int32_t kennel = ProductTypes[PROD_DOGKENNEL].spfxrow;
  // The scan leaves out the plot's outer edges: with fary 20 and sizey 6 it covers rows 15 to 19.
  for (int32_t cy = h->fary - h->sizey + 1; cy <= h->fary - 1; cy++)
    for (int32_t cx = h->farx - h->sizex + 1; cx <= h->farx - 1; cx++) {
      const uint16_t v = SpfxAt(cx, cy);
      // Five consecutive codes share one SpfxTypes row, so a kennel row of 7 matches codes 35 to
      // 39. Zero means no overlay and must be ruled out first, as 0 / 5 would match row 0.
      if (v && v / 5 == kennel) {
        *x = cx * 16 + 4;
        *y = cy * 16 + 16;
        return 1;
      }
    }
  return 0;
}

// Works in two ways. With no dog out it creates one at the kennel and sets HF2_DOGOUT, ignoring
// the dog passed in; with one out it redirects the given dog, or searches for the one on this
// site. Both ways end by aiming the dog at the intruder.
int32_t SendDelivery(HOUSE* h, OPPN* intruder, OPPN* dog) {
  if (!h || !intruder) return 0;
  if (!(h->FLAGS2 & HF2_DOGOUT)) {
    // A house that last had its dog on day 100 gets no new one before day 130.
    if (GameTime - h->DogDay < 30) return 0;
    int32_t x, y;
    if (!FindDeliverySpot(h, &x, &y)) return 0;
    dog = CreateChar(h->team, ctDog, x, y);
    if (!dog) return 0;
    dog->owner = h;
    dog->currSite = h;
    StartTask(dog, tkGuardDog, ActListAt(alDogOut));
    h->FLAGS2 |= HF2_DOGOUT;
  } else {
    if (!dog)
      for (OPPN* o = FirstChar(); o; o = NextChar(o))
        if (o->oppntype == ctDog && o->currSite.get() == h) {
          dog = o;
          break;
        }
    // A dog that already has a target is left to it, so a second intruder can't call it off the
    // first.
    if (!dog || dog->destOppn) return 0;
    StartTask(dog, tkGuardDog, ActListAt(alDogChase));
  }
  dog->stopRange = 16;
  SetDestOppn(dog, intruder);
  dog->DestnX = intruder->xpos;
  dog->DestnY = intruder->ypos;
  return 1;
}

// Sends the person in destOppn home: to the collector's own house or, if it has none, to the
// headquarters of the person's team. A person without flag 0x80 gets no new task, but the
// collector moves on in either case.
void SatCollectPerson(OPPN* p, bool& again) {
  CheckPtr(p, p->destOppn.get(), "destOppn in satCollectPerson");
  OPPN* v = p->destOppn;
  PlayNear(p, SND_FOREBD);
  if (v->flags & 0x80) {
    HOUSE* home = p->owner ? p->owner.get() : (TeamOk(v->teamno) ? TeamRecords[v->teamno].HQ.get() : nullptr);
    StartTask(v, tkWork, ActListAt(alWalkIn));
    if (home) {
      HouseDoorCell(home, &v->DestnX, &v->DestnY);
      v->destSite = home;
    }
    if (p->owner) v->flags &= ~0x80u;
  }
  p->task = tkWork;
  ClearDestOppn(p);
  Next(p, again);
}

void SatArrestPerson(OPPN* p, bool& again) {
  p->task = tkWork;
  OPPN* v = p->destOppn;
  // Someone already dead, or already arrested by another officer (flag 0x400, set below), can't be
  // arrested again, so this officer returns to patrol.
  if (!v || v->htk == 0 || (v->flags & 0x400)) {
    StartTask(p, tkWork, ActListAt(alBackToPatrol));
    return Next(p, again);
  }
  PlayNear(p, SND_ARREST);
  if (LevelNo == 29 && !fNetworkGame && v->teamno == MissionTeam(3)) {
    if (OPPN* e = CreateEffect(v->xpos, v->ypos, MoneyScript)) {
      e->zadjust -= 32;
      e->specialaction = 3;
      e->taskcount = ArrestReward;
    }
    // A negative charge is a payment: the arresting team gains the reward.
    ChargeMoney(-ArrestReward, p->teamno, SpendNone);
  }
  if (PoliceList && p->policeindex >= 0 && p->policeindex < PoliceListSize) PoliceList[p->policeindex].ArrestDay = GameTime;
  // SatFollowCaptor tests these two bits, so a kidnapped tenant stops following a captor who is
  // arrested.
  v->actioncode |= 0x600;
  v->flags = (v->flags & ~0x85u) | 0x400;
  Deselect(v);
  DeliverCarried(v, p->teamno);
  DropAllCarried(v);
  // The target site and, for undesirables, destOppn are saved before StartTask and put back after
  // it, so that the arrest list can still use them.
  HOUSE* site = v->targetSite;
  if (!(v->flags & 0x800000)) {
    StartTask(v, tkWork, ActListAt(alCaught));
  } else {
    OPPN* keep = v->destOppn;
    // The low byte selects the undesirable's act; the 0x600 bits added above lie outside it. An
    // act without its own arrest list uses the common one.
    const int32_t act = v->actioncode & 0xFF;
    const uint32_t* list = act < UndesActCount ? reinterpret_cast<const uint32_t*>(UndesActs[act].arrestList.get()) : nullptr;
    StartTask(v, tkWork, list ? list : ActListAt(alCaught));
    if (keep && !v->destOppn) SetDestOppn(v, keep);
  }
  v->targetSite = site;
  // The followers chained through worker lose their leader, so those alive and with flag 0x80 set
  // flee home.
  for (OPPN* f = v->worker; f; f = f->worker)
    if (f->htk && (f->flags & 0x80)) FleeHome(f);
  Next(p, again);
}

// The cage is a separate object tied to the person through destOppn. When no spare object is free
// the person simply goes on without one.
void SatCagePerson(OPPN* p, bool& again) {
  p->mov_ptr = nullptr;
  p->zadjust = 0;
  if (OPPN* c = AllocOppnSpare()) {
    InsertOppn(OppnList, c, p->xpos + 1, p->ypos + 1);
    c->main_prg = PrgId::Cage_prg;
    c->flags = 0x40004000;
    InitSeq(c, CageScript);
    c->destOppn = p;
  }
  Next(p, again);
}

void SatWaitForHeli(OPPN* p, bool& again) {
  OPPN* v = p->destOppn;
  if (!v) return Next(p, again);
  // Returning without Next keeps this subaction current, so the request is repeated until the
  // person is outdoors and a helicopter accepts.
  if (v->sqf_inhouse || !RequestHelicopter(p->teamno, v, hkFetch)) return;
  // The person leaves by air and not through the gate, so the plot's counts of strangers and
  // people outside are corrected here.
  if (HOUSE* h = v->currSite) {
    if (v->teamno != h->team && !(v->flags & 0x100000) && h->strangers > 0) h->strangers--;
    if (TeamOk(v->teamno) && h->OutsideCount[v->teamno]) h->OutsideCount[v->teamno]--;
    v->currSite = nullptr;
  }
  ClearDestOppn(p);
  Next(p, again);
}

void SatCallHeli(OPPN* p, bool& again) {
  if (RequestHelicopter(p->teamno, p, hkBomb)) Next(p, again);
}

void SatDropToGround(OPPN* p, bool&) {
  if (p->newSubaction) {
    p->newSubaction = 0;
    p->taskcount = 0;
  }
  // The fall speeds up by one each tick to at most 6. From a zadjust of -32 the ticks give -31,
  // -29, -26, -22, -17, -11, -5, and the eighth passes 0 and is clamped to the ground.
  if (p->taskcount < 6) p->taskcount++;
  p->zadjust += p->taskcount;
  if (p->zadjust >= 0) {
    p->zadjust = 0;
    Ends(p);
  }
}

// The days of a sentence in a house.
int32_t SentenceDays(const OPPN* p, const HOUSE* h) {
  int32_t days = h->kind == HK_POLICE ? 90 : h->kind == HK_PRISON ? (LevelNo == 39 ? 1000 : 500) : 1;
  // While the prisoner's own house is shut after a raid, its reopening day replaces the normal
  // term: on day 1000 with ReleaseDay 1250 the result is 250.
  if (const HOUSE* home = p->owner; home && (home->FLAGS2 & HF2_GATESHUT) && home->ReleaseDay > GameTime)
    days = home->ReleaseDay - GameTime;
  return days;
}

void SatImprison(OPPN* p, bool& again) {
  HOUSE* h = p->currSite;
  if (!h) return Next(p, again);
  const int32_t days = SentenceDays(p, h);
  if (TeamOk(p->teamno)) h->teampresent[p->teamno]++;
  p->seq_ptr = nullptr;
  h->prisoners++;
  p->flags = (p->flags | 0x800) & ~0x485u;
  // Holds the LoopCounter value at which the term ends, not a length. SatSentence adds to it, so
  // it has to run after this.
  p->activitycount = LoopCounter + DayTicks(days);
  Deselect(p);
  Ends(p);
}

void SatSentence(OPPN* p, bool&) {
  const int32_t days = ReadSatNumber(p, "Negative sentence in satSentence");
  p->activitycount += DayTicks(days);
  Ends(p);
}

void SatRelease(OPPN* p, bool& again) {
  CheckPtr(p, p->currSite.get(), "currSite in satRelease");
  HOUSE* h = p->currSite;
  if (h->prisoners > 0) h->prisoners--;
  // Undoes the flags of arrest and imprisonment, giving back just those of the 0x85 bits that the
  // character's type has.
  p->flags = (p->flags & ~0xC00u) | (uint32_t(TypeOf(p).flags) & 0x85);
  if (p->oppntype != ctGangster) p->flags2 |= 0x1;
  Next(p, again);
}

void SatHidePerson(OPPN* p, bool& again) {
  CheckPtr(p, p->destOppn.get(), "destOppn in satHidePerson");
  p->destOppn->invisibility = GameTime;
  ClearDestOppn(p);
  p->task = tkWork;
  Next(p, again);
}

void SatSummonSiteResponse(OPPN* p, bool& again) {
  SiteResponse(p, false);
  Next(p, again);
}

void SatSummonSingleSiteResponse(OPPN* p, bool& again) {
  SiteResponse(p, true);
  Next(p, again);
}

void SatSummonResponse(OPPN* p, bool& again) {
  HOUSE* h = p->currSite;
  // At difficulty 0 a computer team answers only after it has lost more than one house.
  if (h && TeamOk(h->team) && h->team != TEAM_COUNCIL && h->team != p->teamno && TeamInfo[h->team].Computer &&
      (Difficulty != 0 || TeamRecords[h->team].HousesLost > 1)) {
    const int32_t o = h->team;
    const bool ownsBlock = h->hblk >= 0 && h->hblk < HBlkCount && HBlkList[h->hblk].Owner == o;
    const int32_t wanted = ownsBlock && Difficulty > 0 ? 2 : 1;
    const int32_t cx = h->doorx * 16 + 8, cy = h->doory * 16 + 8;
    // Attackers the character already has count towards the number wanted, so one under attack may
    // draw nobody new. The loop also ends when no man qualifies or the attack can't be started.
    while (p->numaggressors < wanted) {
      OPPN* best = nullptr;
      int32_t bestd = 0;
      for (OPPN* m = TeamRecords[o].ManList; m; m = m->nextteam) {
        if ((m->flags & 0x82) != 0x82 || m->sqf_noresponse || m->sqf_interrupted || !m->htk || (m->flags2 & 0x2000000)) continue;
        // Distance is the sum of the horizontal and vertical gaps to the middle of the door cell:
        // a door at column 10 is measured from x 168.
        const int32_t d = (m->xpos > cx ? m->xpos - cx : cx - m->xpos) + (m->ypos > cy ? m->ypos - cy : cy - m->ypos);
        if (!best || d < bestd) {
          best = m;
          bestd = d;
        }
      }
      if (!best || !StartAttackOppn(best, p, 1)) break;
      best->task = tkDefendHouse;
    }
  }
  Next(p, again);
}

void SatAlertPolice(OPPN* p, bool& again) {
  HOUSE* h = p->currSite;
  if (h && h->team != p->teamno && PoliceList) {
    for (int32_t i = 0; i < PoliceListSize; i++) {
      OPPN* o = PoliceList[i].Officer;
      // An officer paid by the character's own team looks away; the first other one patrolling on
      // the plot makes the arrest.
      if (PoliceList[i].PayingTeam == p->teamno || !o || !o->htk || !OnPlot(o, h) || o->task != tkPatrol) continue;
      StartTask(o, tkWork, ActListAt(alArrestWait));
      StartTask(p, tkSlowed, ActListAt(alFleeHome));
      p->flags |= 0x10000;
      SetSlowMoveSpeed(p);
      p->taskcount = 60 + int32_t(Random(60));
      break;
    }
  }
  Next(p, again);
}

void SatSummonTelephone(OPPN* p, bool& again) {
  HOUSE* h = p->currSite;
  if (h && h->GadgetCondition[PROD_TELEPHONE] && TeamOk(h->team) && h->team != TEAM_COUNCIL && p->numaggressors < 1) {
    HOUSE* hq = TeamRecords[h->team].HQ;
    OPPN* pick = nullptr;
    for (OPPN* m = TeamRecords[h->team].ManList; m; m = m->nextteam) {
      // The call reaches idle men inside their team's headquarters. The first gangster found wins;
      // failing that, the first other man who qualifies goes.
      if (m->subaction != satNone || !hq || m->currSite.get() != hq || !m->sqf_inhouse) continue;
      if ((m->flags & 0x82) != 0x82 || m->oppntype == ctCousin || m->sqf_interrupted || !m->htk) continue;
      if (m->oppntype == ctGangster) {
        pick = m;
        break;
      }
      if (!pick) pick = m;
    }
    if (pick) {
      StartAttackOppn(pick, p, 1);
      pick->task = tkDefendHouse;
      pick->flags2 |= 0x80000;
    }
  }
  // The warning is shared: every computer clears it for a human caller, only the caller's shows it.
  if (h && (h->FLAGS2 & HF2_PHONEWARNING) && TeamOk(p->teamno) && !TeamInfo[p->teamno].Computer) {
    h->FLAGS2 &= ~HF2_PHONEWARNING;
    if (p->teamno == MyTeam) AddMessage(0, h->team, p->teamno, h->cornerx, h->cornery, 1112, -1, 0, 1);
  }
  Next(p, again);
}

void SatFindKennel(OPPN* p, bool& again) {
  HOUSE* home = p->owner;
  if (!home && TeamOk(p->teamno)) home = TeamRecords[p->teamno].HQ;
  if (home) {
    // The kennel is tried only for a dog with its own house; otherwise, or when the kennel is
    // gone, the door becomes the destination.
    if (!p->owner || !FindDeliverySpot(home, &p->DestnX, &p->DestnY)) HouseDoorPosn(home, &p->DestnX, &p->DestnY, 0);
    p->destSite = home;
  }
  p->stopRange = 1;
  Next(p, again);
}

void SatFindUndesOnSite(OPPN* p, bool&) {
  // Must come before SendDelivery, which refuses a dog that still has a target.
  ClearDestOppn(p);
  HOUSE* h = p->currSite;
  if (h)
    for (OPPN* o = FirstChar(); o; o = NextChar(o))
      if (o != p && OnPlot(o, h) && o->teamno != p->teamno && (o->flags & 0x100004) == 4 && !o->invisibility) {
        SendDelivery(h, o, p);
        break;
      }
  Ends(p);
}

void SatSummonTenant(OPPN* p, bool&) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satSummonTenant");
  HOUSE* h = p->targetSite;
  if (h->FLAGS & HF_EMPTY) return Ends(p);
  OPPN* t = h->tenantOppn;
  if (!t) {
    t = CreateTenantChar(h, 0);
    if (!t) return Ends(p);
    StartTask(t, tkWork, ActListAt(alWalk));
    FindFrontGarden(h, &t->DestnX, &t->DestnY, "satSummonTenant", t);
  }
  t->htk = 1;
  p->subactionLoop = p->subactionList;
  StartAttackOppn(p, t, 0);
  Ends(p);
}

void SatUnRaid(OPPN* p, bool&) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satUnRaid");
  HOUSE* h = p->targetSite;
  // Ends the raid in one step: the raiding officers' loops stop, and until ReleaseDay SentenceDays
  // makes arrested residents serve out the closure.
  h->FLAGS2 = (h->FLAGS2 & ~HF2_RAIDING) | HF2_RAIDED | HF2_GATESHUT;
  h->PoliceInterest = 0;
  h->ReleaseDay = GameTime + 200 + int32_t(Random(200));
  SetHouseSign(h, h->fence);
  Ends(p);
}

void SatRemoveTenant(OPPN* p, bool&) {
  CheckPtr(p, p->currSite.get(), "currSite in satRemoveTenant");
  RemoveTenant(p->currSite, nullptr, 1);
  Ends(p);
}

void SatBeatOnDoor(OPPN* p, bool&) {
  CheckPtr(p, p->currSite.get(), "currSite in satBeatOnDoor");
  HOUSE* h = p->currSite;
  if (p->newSubaction) {
    p->newSubaction = 0;
    Knock(p);
    return;
  }
  if (!KnockDone(p)) return;
  // Each finished knock wears the steel door once, and another follows while any of its condition
  // remains.
  WearGadget(h, PROD_STEELDOOR, ProductWear(PROD_STEELDOOR));
  if (h->GadgetCondition[PROD_STEELDOOR] != 0) {
    Knock(p);
    return;
  }
  ReadSatOperand(p);
  Ends(p);
}

void SatPickLock(OPPN* p, bool&) {
  CheckPtr(p, p->currSite.get(), "currSite in satPickLock");
  HOUSE* h = p->currSite;
  if (p->newSubaction) {
    p->newSubaction = 0;
    // The number of animation rounds: 3 for an ordinary house, 5 for police, 7 for a prison. The
    // first starts here; with 3, the count then goes 2 and 1, each starting another round, and 0
    // opens the lock.
    p->subcount = h->kind == HK_POLICE ? 5 : h->kind == HK_PRISON ? 7 : 3;
    Knock(p);
    return;
  }
  if (!KnockDone(p)) return;
  if (--p->subcount > 0) {
    Knock(p);
    return;
  }
  ReadSatOperand(p);
  Ends(p);
}

void SatFreePrisoners(OPPN* p, bool& again) {
  CheckPtr(p, p->currSite.get(), "currSite in satFreePrisoners");
  HOUSE* h = p->currSite;
  bool noted[TeamCount] = {};
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    if (o->currSite.get() != h || !o->sqf_inhouse || o->teamno != p->teamno) continue;
    // Prisoners get an end of term one step ahead. Kidnapped people (flags2 bit 0x40) get 0, which
    // SatFollowCaptor takes as the sign to stop.
    if (o->flags & 0x800) o->activitycount = LoopCounter + 1;
    else if (o->flags2 & 0x40) o->activitycount = 0;
    else continue;
    if (TeamOk(o->teamno)) noted[o->teamno] = true;
  }
  const int32_t act = p->actioncode & 0xFF;
  for (int32_t t = 1; t < TeamCount; t++)
    if (noted[t] && TeamInfo[t].Active && !TeamInfo[t].Computer && act < UndesActCount)
      if (GameMsg* m = AddMessage(0, h->team, t, h->cornerx, h->cornery, UndesActs[act].eventText, -1, 0, 1))
        (void)m;
  p->actioncode |= 0x800;
  Next(p, again);
}

void SatKidnap(OPPN* p, bool&) {
  CheckPtr(p, p->currSite.get(), "currSite in satKidnap");
  HOUSE* h = p->currSite;
  // Returning without Ends retries this next tick, so the kidnapper waits indoors until the tenant
  // has no character of its own outside.
  if (!(h->FLAGS & HF_LOWCLASS) || h->tenantOppn) return;  // waits
  InitSeq(p, InHouseSeqs[p->oppntype >= 0 && p->oppntype < CharTypeCount ? p->oppntype : ctDummy]);
  if (OPPN* t = CreateTenantChar(h, 0)) {
    StartTask(t, tkWork, ActListAt(alKidnapped));
    t->seq_ptr = t->seq_start = CarriedItemScript;
    t->zadjust -= 32;
    SetDestOppn(t, p);
    // SatUnKidnap reverses these two flag changes and clears HF_KIDNAPPED on the tenant's own
    // house.
    t->flags &= ~0x85u;
    t->flags2 |= 0x40;
  }
  h->FLAGS |= HF_KIDNAPPED;
  Ends(p);
}

void SatUnKidnap(OPPN* p, bool& again) {
  p->flags |= 0x85;
  p->flags2 &= ~0x40u;
  if (HOUSE* home = p->owner) home->FLAGS &= ~HF_KIDNAPPED;
  p->zadjust = 0;
  p->mov_ptr = nullptr;
  // Takes back the prisoner count that SatFollowCaptor added where the captor left the tenant; the
  // tenant's own house is left out.
  if (HOUSE* h = p->currSite; h && p->sqf_inhouse && h != p->owner.get() && h->prisoners > 0) h->prisoners--;
  Next(p, again);
}

void SatFollowCaptor(OPPN* p, bool&) {
  OPPN* c = p->destOppn;
  // The tenant stops following when the captor is killed outdoors or arrested, when
  // SatFreePrisoners has zeroed activitycount, or when more than 2400 steps have passed since it.
  if ((c && c->htk == 0 && !c->sqf_inhouse) || (c && (c->actioncode & 0x600) == 0x600) || p->activitycount == 0 ||
      LoopCounter - p->activitycount > 2400)
    return Ends(p);
  // While the captor exists the tenant copies its position, and the cell is the position divided
  // by 16: x 168 is column 10. Once there is no captor, the code below makes the tenant a prisoner
  // of the current house.
  if (c) {
    p->xpos = c->xpos;
    p->ypos = c->ypos;
    p->blkxpos = p->xpos >> 4;
    p->blkypos = p->ypos >> 4;
    if (!c->sqf_inhouse && p->sqf_inhouse) {
      if (HOUSE* h = p->currSite) GoesOutside(h, p);
      p->sqf_inhouse = 0;
      if (p->specialaction == 1 || p->specialaction == 2) p->specialaction = 0;
    }
    return;
  }
  if (HOUSE* h = p->currSite) {
    GoesInside(h, p);
    h->prisoners++;
    p->sqf_inhouse = 1;
    p->seq_ptr = nullptr;
    p->frameno = 0;
    if (h->team == p->teamno) Ends(p);
  }
}

void SatSendTen2Jail(OPPN* p, bool& again) {
  HOUSE* h = p->currSite;
  if (!h || !(h->FLAGS & HF_LOWCLASS)) return Next(p, again);
  OPPN* t = h->tenantOppn;
  // A tenant who is away from the house or already kidnapped can't be taken, and the caller just
  // moves on.
  if (t && (t->currSite.get() != h || (h->FLAGS & HF_KIDNAPPED))) return Next(p, again);
  if (!t) t = CreateTenantChar(h, 0);
  if (!t) return Next(p, again);
  StartTask(t, tkWork, ActListAt(alPrisoner1));
  t->destSite = PoliceHQHouse();
  if (t->destSite) HouseDoorCell(t->destSite, &t->DestnX, &t->DestnY);
  t->flags &= ~0x84u;
  if (OPPN* c = AllocOppnSpare()) {
    InsertOppn(OppnList, c, t->xpos, t->ypos);
    c->main_prg = PrgId::Cage_prg;
    c->flags |= 0x40000000;
    InitSeq(c, CageScript);
    c->destOppn = t;
    // Negative values are higher up, so the cage starts 32 above the tenant's head: a height of 40
    // gives -72.
    c->zadjust = -(TypeOf(t).height + 32);
  }
  // The tenant takes over the caller's speeds, so the two keep pace on the way.
  t->movespeed = p->movespeed;
  t->slowmovespeed = p->slowmovespeed;
  t->flags |= 0x1000;
  if (h->newtenantmark > 0) h->newtenantmark = 0;
  h->FLAGS2 &= ~0x80u;
  Next(p, again);
}

void SatTenantEscape(OPPN* p, bool& again) {
  HOUSE* h = p->currSite;
  if (h && (h->FLAGS & HF_LOWCLASS) && !h->tenantOppn) {
    for (HOUSE* o = FirstRingmate(h); o; o = NextRingmate(h, o)) {
      // The way out is the first house of the same team in the ring with a working trapdoor. Just
      // that one is worn, as the loop stops there.
      if (o->team != h->team || o->GadgetCondition[PROD_TRAPDOOR] == 0) continue;
      if (OPPN* t = CreateTenantChar(h, 1)) {
        StartTask(t, tkWork, ActListAt(alWalk));
        if (TeamOk(h->team) && TeamRecords[h->team].HQ)
          FindFrontGarden(TeamRecords[h->team].HQ, &t->DestnX, &t->DestnY, "satTenantEscape", t);
      }
      WearGadget(o, PROD_TRAPDOOR, ProductWear(PROD_TRAPDOOR));
      break;
    }
  }
  Next(p, again);
}
