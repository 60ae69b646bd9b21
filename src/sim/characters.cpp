/*
 * Turns newly allocated objects into characters and keeps team lists, people counters and house
 * counts in step as they appear or change sides. CreateChar is the common path: it places the
 * object, copies the type's row through SetCharType, then links it into the chains and starts its
 * standing task. CreateTenantChar and CreateChild call it and then add the house's names, links
 * and presence counts. CharTypes supplies the values, and its speech counters are shared by all
 * characters of a type.
 */
#include "sim/characters.h"

#include <cstring>

#include "game/housekeeping.h"
#include "game/team_money.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "media/sprite_numbers.h"
#include "platform/errors.h"
#include "platform/window_proc.h"
#include "sim/act_lists.h"
#include "sim/mov.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "ui/name_tables.h"
#include "ui/radar.h"
#include "ui/select_box.h"
#include "world/chain_walks.h"
#include "world/house.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"
#include "world/world_state.h"

namespace {

constexpr uint32_t TagOppn = 0x4000, TagHouse = 0x6000;  // the slot tags of references
// Byte positions in a council-task record of the references to its marker.
constexpr int32_t MarkerOppnAt = 16, MarkerHouseAt = 20;

int32_t AtLeastOne(int32_t v) { return v < 1 ? 1 : v; }

const CharType& TypeOf(const OPPN* p) {
  return CharTypes[p && p->oppntype >= 0 && p->oppntype < CharTypeCount ? p->oppntype : ctDummy];
}

bool TeamOk(int32_t team) { return team >= 0 && team < TeamCount; }

// Type below 0 counts as a Worker; one past the table is a fault of the caller.
int32_t CheckedType(int32_t type) {
  if (type < 0) return ctWorker;
  if (type >= CharTypeCount) {
    MsgCopy("Illegal character type in CreateChar: ");
    MsgAppendNumber(type);
    FatalError(ErrorMsg, 0);
  }
  return type;
}

// The first trapdoor cell on the inner cells of the house's plot, or false.
bool TrapdoorCell(const HOUSE* h, int32_t* cx, int32_t* cy) {
  if (!SpfxMap) return false;
  const int32_t row = ProductTypes[PROD_TRAPDOOR].spfxrow;
  // Only cells strictly inside the plot are searched: with farx 20 and sizex 4, x runs from 17 to
  // 19. Five consecutive map values share one spfxrow, so row 3 is matched by 15 to 19.
  for (int32_t x = h->farx - h->sizex + 1; x <= h->farx - 1; x++)
    for (int32_t y = h->fary - h->sizey + 1; y <= h->fary - 1; y++)
      if (OnMap(x, y) && SpfxMap[y * MapWidth + x] / 5 == row) {
        *cx = x;
        *cy = y;
        return true;
      }
  return false;
}

// The nearest trapdoor of the house's team in its block, by city-block
// distance to the house's door; a house with strangers on it counts 1000 further.
bool NearestTrapdoor(const HOUSE* home, int32_t* cx, int32_t* cy) {
  int32_t dx, dy;
  HouseDoorPosn(home, &dx, &dy, 0);
  dx /= 16;
  dy /= 16;
  int32_t best = 6710886;
  bool found = false;
  for (const HOUSE* h = FirstRingmate(home); h; h = NextRingmate(home, h)) {
    if (h->team != home->team || !h->GadgetCondition[PROD_TRAPDOOR]) continue;
    int32_t x, y;
    if (!TrapdoorCell(h, &x, &y)) continue;
    // A clear house 30 cells away scores 30 and beats one 2 cells away with strangers, which
    // scores 1002; the latter is still taken when nothing better exists.
    int32_t d = (x > dx ? x - dx : dx - x) + (y > dy ? y - dy : dy - y) + (h->strangers ? 1000 : 0);
    if (d < best) {
      best = d;
      *cx = x;
      *cy = y;
      found = true;
    }
  }
  return found;
}

// Branches on oppntype, so SetCharType must have run. Types without a case join no chain of their
// own kind.
void LinkChain(OPPN* p) {
  switch (p->oppntype) {
    case ctWorker: ChainInsertAfter<&OPPN::nextworker, &OPPN::prevworker>(OppnList, p); break;
    case ctFixer: ChainInsertAfter<&OPPN::nextfixer, &OPPN::prevfixer>(OppnList, p); break;
    case ctGangster: ChainInsertAfter<&OPPN::nextgangster, &OPPN::prevgangster>(OppnList, p); break;
    case ctBruto:
    case ctPriest:
    case ctSabot:
    case ctHoods:
    case ctHooker:
    case ctZombie: ChainInsertAfter<&OPPN::nextundes, &OPPN::prevundes>(OppnList, p); break;
    case ctGhost: InitMov(p, GhostFloatMov); break;
    case ctPolice: p->policeindex = -1; break;
    case ctBrazier: ChainInsertAfter<&OPPN::nextbrazier, &OPPN::prevbrazier>(OppnList, p); break;
    default: break;
  }
}

void Speech(OPPN* p, int32_t group, bool select) {
  CharType& t = CharTypes[p && p->oppntype >= 0 && p->oppntype < CharTypeCount ? p->oppntype : ctDummy];
  const int32_t* g = group == 0 ? t.selectSpeech : group == 1 ? t.orderSpeech : group == 2 ? t.orderSpeech2 : t.orderSpeech3;
  int32_t& c = t.speechCounters[group];
  // Steps through the group's sounds in turn: with 3 sounds the offsets go 1, 2, 0, 1 from a
  // counter of 0. A first id of 0 stays silent, yet the counter moves and the selection steps
  // below still run.
  c = c + 1 >= g[1] ? 0 : c + 1;
  if (g[0] != 0) {
    if (!select || !p || p->teamno == MyTeam)
      PlaySound(g[0] + c, 0);
    else
      PlaySound(p->flags & 0x400000 ? SND_SLNMEF : SND_SLNME1 + (c & 1), 0);
  }
  if (!select) return;
  constexpr int32_t FlagSelectHint = 112;  // the hint of selecting a man is over
  Flags[FlagSelectHint] = -1;
  if (NumSelected == 1) {
    SetVPmode(0, 0, nullptr, 0, 0);
    if (CurrOppn) SetVPmode(105, 0, CurrOppn, 0, 0);
  }
}

}  // namespace

void SetMoveSpeed(OPPN* p, int32_t speed, int32_t slow) {
  speed = AtLeastOne(speed);
  p->movespeed = speed;
  p->slowmovespeed = AtLeastOne(slow);
  // The interval shrinks as speed grows: speed 4 gives 16 / 4 - 1 = 3 and speed 8 gives 1. Speed 1
  // is treated as 2 here, giving 7, though movespeed keeps the 1.
  p->intellicount = 16 / (speed < 2 ? 2 : speed) - 1;
}

void ResetMoveSpeed(OPPN* p) {
  const CharType& t = TypeOf(p);
  SetMoveSpeed(p, t.moveSpeed, t.slowMoveSpeed);
}

void SetSlowMoveSpeed(OPPN* p) {
  const CharType& t = TypeOf(p);
  SetMoveSpeed(p, t.slowSpeed, t.slowSpeed);
  p->flags |= 0x10000;
}

// Overwrites flags and flags2 completely, so a mark such as the team-list bit 0x800000 is lost;
// call it before AddToTeamList. teamno must already be set because teamremap is copied from it.
void SetCharType(OPPN* p, int32_t type) {
  type = CheckedType(type);
  const CharType& t = CharTypes[type];
  p->flags = uint32_t(t.flags) | 0x4000;
  p->flags2 = uint32_t(t.flags2);
  p->oppntype = type;
  SetMoveSpeed(p, t.moveSpeed, t.slowMoveSpeed);
  p->teamremap = p->teamno;
  p->htk = t.maxHtk;
  p->experience = t.startExperience;
  p->sqf_lives = uint8_t(t.lives);
  p->destructor_prg = t.destructor;
  p->birthdate = GameTime;
}

void AddToTeamList(OPPN* p) {
  // The 0x800000 bit of flags2 means already listed, so a repeated call cannot link the man twice
  // and make the list circular.
  if (p->oppntype < 0 || p->oppntype >= ctChild1 || (p->flags2 & 0x800000) || !TeamOk(p->teamno)) return;
  TeamData& d = TeamRecords[p->teamno];
  OPPN* first = d.ManList;
  p->prevteam = nullptr;
  p->nextteam = first;
  if (first) first->prevteam = p;
  d.ManList = p;
  p->flags2 |= 0x800000;
}

void RemoveFromTeamList(OPPN* p) {
  if (p->oppntype < 0 || p->oppntype >= ctChild1 || !(p->flags2 & 0x800000)) return;
  OPPN* n = p->nextteam;
  OPPN* b = p->prevteam;
  if (b) b->nextteam = n;
  if (n) n->prevteam = b;
  // The list head is looked up by teamno, so the man must leave the list before his team changes.
  if (TeamOk(p->teamno) && TeamRecords[p->teamno].ManList.get() == p) TeamRecords[p->teamno].ManList = n;
  p->nextteam = p->prevteam = nullptr;
  p->flags2 &= ~0x800000u;
}

OPPN* CreateChar(int32_t team, int32_t type, int32_t x, int32_t y) {
  type = CheckedType(type);
  OPPN* p = AllocOppn();
  InsertOppn(OppnList, p, x, y);
  ChainInsertAfter<&OPPN::nextchar, &OPPN::prevchar>(OppnList, p);
  p->teamno = team;
  p->currSite = HouseAtMapPos(x, y);
  p->main_prg = PrgId::Intelligence_prg;
  CountPerson(team, type, +1);
  SetCharType(p, type);
  SetOppnTool(p, -1);
  PickRandomName(CharTypes[type].nameSet, &p->forename, &p->surname);
  SetAction(p, 2);
  AddToTeamList(p);
  LinkChain(p);
  StartTask(p, tkWork, ActListAt(alStand));
  return p;
}

// Takes a shorter path than CreateChar: no type row is copied, no person is counted, and the
// object joins neither the character chain nor a man list.
OPPN* CreateCharacter(int32_t team, ActListRef list, int32_t x, int32_t y) {
  OPPN* p = AllocOppn();
  InsertOppn(OppnList, p, x, y);
  p->teamno = team;
  p->main_prg = PrgId::Intelligence_prg;
  StartTask(p, tkWork, list);
  return p;
}

// The parity test relies on the level classes having consecutive ids with each A even and each B
// odd. A class matched by no test becomes ctTenantM.
int32_t TenantCharType(int32_t tenantclass) {
  if (tenantclass >= TC_LEVEL1A && tenantclass <= TC_LEVEL5B)
    return tenantclass & 1 ? ctTenantF : ctTenantM;  // A male, B female
  if (tenantclass >= TC_COUSINA && tenantclass <= TC_COUSIND) return ctCousin;
  if (tenantclass == TC_COCKROACH) return ctCockroach;
  return ctTenantM;
}

OPPN* CreateTenantChar(HOUSE* house, int32_t hide) {
  const int32_t type = TenantCharType(house->tenantclass);
  int32_t x, y, cx = 0, cy = 0;
  // cx and cy are valid only when this is true. The search runs only for a hiding tenant whose
  // house has strangers or FLAGS2 bit 0x200000; otherwise the tenant starts at the door.
  const bool trapdoor =
      hide && (house->strangers != 0 || (house->FLAGS2 & 0x200000)) && NearestTrapdoor(house, &cx, &cy);
  if (trapdoor) {
    x = cx * 16;
    y = cy * 16;
    if (OPPN* e = CreateEffect(x + 16, y + 16, DustScript)) e->flags |= 0x1000000;
  } else {
    HouseDoorPosn(house, &x, &y, 0);
  }
  const int32_t team = house->team;
  OPPN* p = CreateChar(team, type, x, y);
  p->oldtentype = house->tenantclass;
  if (type == ctCousin && (house->FLAGS2 & 0x2000000)) p->flags2 |= 0x3000000;
  if (Difficulty == 0) p->htk = p->htk * 3 / 4;
  p->forename = house->forename;
  p->surname = house->surname;
  house->tenantOppn = p;
  p->owner = house;
  if (house->InvisDay && GameTime - house->InvisDay < 300) p->invisibility = house->InvisDay;
  // A tenant from a trapdoor stands outdoors, so only one starting at the door is entered in the
  // house's inside counts. Cockroaches are left out of InsideCount, which is kept for types below
  // ctChild1.
  if (!trapdoor) {
    p->sqf_inhouse = 1;
    if (type < ctChild1) house->InsideCount[type]++;
    if (TeamOk(team)) house->teampresent[team]++;
    InitSeq(p, nullptr);
  }
  if (house->FLAGS & 0x400000) {
    SetSlowMoveSpeed(p);
    p->teamremap = 5;
  }
  // A council task whose marker lives in this house now names the person.
  if (TeamOk(team)) {
    const uint32_t here = TagHouse + HouseIndex(house), who = TagOppn + OppnIndex(p);
    for (uint8_t* task : TeamRecords[team].TeamCouncilTasks) {
      uint32_t marker;
      std::memcpy(&marker, task + MarkerHouseAt, 4);
      if (marker != here) continue;
      // The house reference becomes a person reference and is then zeroed, so a later call for
      // this house no longer matches the task.
      std::memcpy(task + MarkerOppnAt, &who, 4);
      std::memset(task + MarkerHouseAt, 0, 4);
    }
  }
  return p;
}

OPPN* CreateChild(HOUSE* house, int32_t x, int32_t y) {
  int32_t a = AdjustedRent(house);
  if (a == 0) a = 1;
  // Growth against rent picks one of three ages: rent 60 and growth 25 give 75 / 60 = 1, ctChild2,
  // while growth 40 gives 2, ctChild3. Results outside 0 to 2 are clamped, and a zero rent counts
  // as 1 to avoid dividing by zero.
  int32_t age = house->GrowthCounter * 3 / a;
  const int32_t type = ctChild1 + (age < 2 ? (age < 0 ? 0 : age) : 2);
  OPPN* p = CreateChar(house->team, type, x, y);
  p->surname = house->surname;
  p->currSite = house;
  p->sqf_inhouse = 1;
  if (TeamOk(house->team)) house->teampresent[house->team]++;
  house->otherOppn = p;
  p->owner = house;
  return p;
}

void CreateCarriedItem(OPPN* p, int32_t item, int32_t count) {
  OPPN* o = AllocOppn();
  InsertOppn(OppnList, o, p->xpos, p->ypos);
  o->main_prg = PrgId::Object_prg;
  InitSeq(o, CarriedItemScript);
  o->frameno = item >= 0 && item < ITEM_COUNT ? spr::CarriedItem(item) : 0;
  o->destOppn = p;  // the carrier: no aggressor weight
  o->zadjust -= TypeOf(p).height;
  p->numcarried = count;
  p->objcarried = item;
}

void ChangeOppnTeam(OPPN* p, int32_t team) {
  const int32_t old = p->teamno;
  if (!(p->flags2 & 0x20000)) {
    CountPerson(old, p->oppntype, -1);
    CountPerson(team, p->oppntype, +1);
  }
  HOUSE* h = p->currSite;
  if (h && !(p->flags2 & 0x10000)) {
    if (!(p->flags & 0x100000)) {
      // A person counts as a stranger when the house belongs to another team. Moving from team 2
      // to 1 in a house of team 1 takes one off strangers, and moving back adds one.
      if (h->team != old && h->strangers > 0) h->strangers--;
      if (h->team != team) h->strangers++;
    }
    uint8_t* counts = p->sqf_inhouse ? h->teampresent : h->SiteMarks;
    if (TeamOk(old)) counts[old]--;
    if (TeamOk(team)) counts[team]++;
  }
  RemoveFromTeamList(p);
  p->teamno = p->teamremap = team;
  if (!(p->flags2 & 0x20000)) AddToTeamList(p);
}

void AddExperience(OPPN* p, OPPN* other) {
  // A win is worth the loser's killExperience, whatever the winner's type: 95 plus 10 is then cut
  // to 100.
  p->experience += other ? TypeOf(other).killExperience : TypeOf(p).workExperience;
  if (p->experience > ExperienceMax) p->experience = ExperienceMax;
}

OppnState GetOppnState(const OPPN* p) {
  // Strength is tested first, so a person at zero is reported as knocked out or dead even while
  // locked away or indoors.
  if (p->htk == 0) return p->flags & 0x4000000 ? osKnockedOut : osDead;
  if (p->flags & 0xC00) return osLockedAway;
  if (!(p->flags & 0x80)) return osNotAMan;
  const HOUSE* h = p->currSite;
  if (p->sqf_inhouse && h) {
    if (TeamOk(p->teamno) && TeamRecords[p->teamno].HQ.get() == h) return p->subaction == 1 ? osBusy : osAtHQ;
    if (!(p->flags & 0x2000)) return osInHouse;
    return h->FLAGS2 & 0x40000000 ? osWorkingInFull : osWorkingIn;
  }
  if (h && (p->flags2 & 0x20)) return osOnPlotBusy;
  return p->subaction == 0 ? osIdle : osBusy;
}

void PlaySelectSpeech(OPPN* p) { Speech(p, 0, true); }
void PlayOrderSpeech(OPPN* p) { Speech(p, 1, false); }
void PlayOrderSpeech2(OPPN* p) { Speech(p, 2, false); }
void PlayOrderSpeech3(OPPN* p) { Speech(p, 3, false); }

int32_t TestKeyState(int32_t code) { return code == 500 && fCtrlKey ? 1 : 0; }

void ClearHouseMarkUnlessWet(HOUSE* house) {
  if (!(house->FLAGS & (0x40000 | 0x80000))) house->groundmark = 0;
}

ActListRef ActionList(ActRole role) {
  switch (role) {
    case ActRole::NewGang: return ActListAt(alNewGang);
    case ActRole::Reinforcement: return ActListAt(alReinforcement);
    case ActRole::BrazierCarrier: return ActListAt(alBrazierCarrier);
    case ActRole::Brazier: return ActListAt(alBrazier);
    case ActRole::CouncilGangster: return ActListAt(alAttackHouse);
    case ActRole::Flee: return ActListAt(alFleeHome);
  }
  return nullptr;
}
