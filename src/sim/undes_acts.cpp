/*
 * Runs the special acts of the undesirables: a table describes each act, StartUndesAct and
 * SpawnUndesAct create the character for it, and the Sat functions carry out single steps of its
 * action list. A step either calls Next to go on or returns without it to be run again. Most
 * effects come in pairs, a step that marks a house, block or person and an Un step that takes the
 * mark off, and the two share fields such as targetSite, destOppn and taskcount. SetUndesActLists
 * has to fill in the lists before the table's own lists can be used.
 */
#include "sim/undes_acts.h"

#include <cstdlib>

#include "game/mission_end.h"
#include "game/game_tables.h"
#include "game/placed_objects.h"
#include "media/map_origin.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/house_work.h"
#include "sim/intelligence.h"
#include "sim/movement.h"
#include "sim/product_ids.h"
#include "sim/sat_cases.h"
#include "ui/text_ids.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "ui/game_messages.h"
#include "ui/select_box.h"
#include "world/chain_walks.h"
#include "world/fence_types.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/map_view_hooks.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_setup.h"
#include "world/world_state.h"

// Rows name only the fields they set; the rest start at 0.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
constexpr int32_t Name(int32_t act) { return TXT_ACT_NAME_FIRST + act; }
// Event texts lie two apart: act 3 starts at the first event text plus 6.
constexpr int32_t Event(int32_t act) { return TXT_ACT_EVENT_FIRST + 2 * act; }
}  // namespace

// Indexed directly by act number, so the row order must agree with the ACT ids and with the rows
// in SetUndesActLists.
UndesAct UndesActs[UndesActCount] = {
    {.name = "Hood1Extort", .flic = "UA_BADBOYA.", .kind = UND_HOODS, .abodeText = TXT_ACT_EXTORT_ABOUT,
     .nameText = Name(ACT_HOOD1_EXTORT), .eventText = Event(ACT_HOOD1_EXTORT), .eventValue = 20},
    {.name = "Hood5Arson", .flic = "UA_BADBOYB.", .kind = UND_HOODS, .abodeText = TXT_ACT_ARSON_ABOUT,
     .nameText = Name(ACT_HOOD5_ARSON), .eventText = Event(ACT_HOOD5_ARSON), .eventValue = 40},
    {.name = "Hood6Picket", .flic = "UA_BADBOYC.", .kind = UND_HOODS, .abodeText = TXT_ACT_PICKET_ABOUT,
     .nameText = Name(ACT_HOOD6_PICKET), .eventText = Event(ACT_HOOD6_PICKET), .eventValue = 20},
    {.name = "Hood7Kidnap", .flic = "UA_BADBOYA.", .kind = UND_HOODS, .abodeText = TXT_ACT_KIDNAP_ABOUT,
     .nameText = Name(ACT_HOOD7_KIDNAP), .eventText = Event(ACT_HOOD7_KIDNAP), .eventValue = 50},
    {.name = "Priest1Resource", .flic = "UA_LEGA.", .kind = UND_PRIEST, .abodeText = TXT_ACT_STEAL_MATERIAL_ABOUT,
     .nameText = Name(ACT_PRIEST1_RESOURCE), .eventText = Event(ACT_PRIEST1_RESOURCE), .eventValue = 30},
    {.name = "Priest3Money", .flic = "UA_LEGA.", .kind = UND_PRIEST, .abodeText = TXT_ACT_STEAL_MONEY_ABOUT,
     .nameText = Name(ACT_PRIEST3_MONEY), .eventText = Event(ACT_PRIEST3_MONEY), .eventValue = 30},
    {.name = "Priest5Free", .flic = "UA_LEGB.", .kind = UND_PRIEST, .abodeText = TXT_ACT_FREE_PRISONERS_ABOUT,
     .nameText = Name(ACT_PRIEST5_FREE), .eventText = Event(ACT_PRIEST5_FREE), .eventValue = 40},
    {.name = "Ghost1Haunt", .flic = "UA_GHOSTA.", .kind = UND_GHOSTS, .abodeText = TXT_ACT_HAUNT_ABOUT,
     .nameText = Name(ACT_GHOST1_HAUNT), .eventText = Event(ACT_GHOST1_HAUNT), .eventValue = 30},
    {.name = "Ghost2Possess", .flic = "UA_GHOSTB.", .kind = UND_GHOSTS, .abodeText = TXT_ACT_POSSESS_ABOUT,
     .nameText = Name(ACT_GHOST2_POSSESS), .eventText = Event(ACT_GHOST2_POSSESS), .eventValue = 40},
    {.name = "Ghost3Zombie", .flic = "UA_GHOSTA.", .kind = UND_GHOSTS, .abodeText = TXT_ACT_ZOMBIE_ABOUT,
     .nameText = Name(ACT_GHOST3_ZOMBIE), .eventText = Event(ACT_GHOST3_ZOMBIE), .eventValue = 50},
    {.name = "Ghost4Invis", .flic = nullptr, .kind = UND_GHOSTS, .abodeText = TXT_ACT_HIDE_ABOUT,
     .nameText = Name(ACT_GHOST4_INVIS), .eventText = Event(ACT_GHOST4_INVIS), .eventValue = 20},
    {.name = "Hooker4Strip", .flic = "UA_SPICEA.", .kind = UND_HOOKER, .abodeText = TXT_ACT_STRIP_ABOUT,
     .nameText = Name(ACT_HOOKER4_STRIP), .eventText = Event(ACT_HOOKER4_STRIP), .eventValue = 20},
    {.name = "Hooker5Distract", .flic = "UA_SPICEB.", .kind = UND_HOOKER, .abodeText = TXT_ACT_DISTRACT_ABOUT,
     .nameText = Name(ACT_HOOKER5_DISTRACT), .eventText = Event(ACT_HOOKER5_DISTRACT), .eventValue = 20},
    {.name = "Hooker6Party", .flic = "UA_SPICEA.", .kind = UND_HOOKER, .abodeText = TXT_ACT_PARTY_ABOUT,
     .nameText = Name(ACT_HOOKER6_PARTY), .eventText = Event(ACT_HOOKER6_PARTY), .eventValue = 30},
    {.name = "Bruto1Destroy", .flic = "UA_MOTORA.", .kind = UND_BRUTO, .abodeText = TXT_ACT_DESTROY_ABOUT,
     .nameText = Name(ACT_BRUTO1_DESTROY), .eventText = Event(ACT_BRUTO1_DESTROY), .eventValue = 50},
    {.name = "Bruto2Rampage", .flic = "UA_MOTORB.", .kind = UND_BRUTO, .abodeText = TXT_ACT_RAMPAGE_ABOUT,
     .nameText = Name(ACT_BRUTO2_RAMPAGE), .eventText = Event(ACT_BRUTO2_RAMPAGE), .eventValue = 40},
    {.name = "Bruto3Fence", .flic = "UA_MOTORB.", .kind = UND_BRUTO, .abodeText = TXT_ACT_FENCE_ABOUT,
     .nameText = Name(ACT_BRUTO3_FENCE), .eventText = Event(ACT_BRUTO3_FENCE), .eventValue = 30},
    {.name = "Bruto5Dervish", .flic = "UA_MOTORA.", .kind = UND_BRUTO, .abodeText = TXT_ACT_DERVISH_ABOUT,
     .nameText = Name(ACT_BRUTO5_DERVISH), .eventText = Event(ACT_BRUTO5_DERVISH), .eventValue = 40},
    {.name = "Sabot2Bomb", .flic = "UA_CRAZYA.", .kind = UND_SABOT, .abodeText = TXT_ACT_BOMB_ABOUT,
     .nameText = Name(ACT_SABOT2_BOMB), .eventText = Event(ACT_SABOT2_BOMB), .eventValue = 50},
    {.name = "Sabot3Flood", .flic = "UA_CRAZYB.", .kind = UND_SABOT, .abodeText = TXT_ACT_FLOOD_ABOUT,
     .nameText = Name(ACT_SABOT3_FLOOD), .eventText = Event(ACT_SABOT3_FLOOD), .eventValue = 40},
    {.name = "DeliverGoods", .flic = "DEFAULT.", .kind = UND_DELIVERY, .abodeText = TXT_ACT_DELIVER_ABOUT,
     .nameText = Name(ACT_DELIVER_GOODS), .eventValue = 20},
    {.name = "RandomAppear", .flic = "DEFAULT.", .kind = UND_HOOKER, .abodeText = TXT_ACT_STROLL_ABOUT,
     .nameText = Name(ACT_RANDOM_APPEAR), .eventValue = 20},
};

namespace {

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }
// Also covers the time before the block list exists, so callers can index HBlkList straight after
// it.
bool BlockOk(int32_t b) { return HBlkList && b >= 0 && b < HBlkCount; }
// A kind outside the table is treated as HK_BUILDING, so the result can be used without a further
// test.
const HouseKind& KindOf(const HOUSE* h) { return HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HK_BUILDING]; }

// Asks for the next subaction and for the caller to carry on at once. Steps that wait, such as
// SatFindDancer, return without calling it.
void Next(OPPN* p, bool& again) {
  p->fetchNext = 1;
  again = true;
}

void PlayNear(const OPPN* p, int32_t sound) {
  if (IsNearView(p->xpos, p->ypos)) PlaySound(sound, 0);
}

void LastEvent(const HOUSE* h) {
  if (h && BlockOk(h->hblk)) HBlkList[h->hblk].LastEvent = GameTime;
}

// The character type an abode's house kind houses.
int32_t AbodeCharType(const HOUSE* abode) {
  const int32_t k = KindOf(abode).undestype;
  return k >= 0 && k < UndesTypeCount ? UndesTypes[k].charType : ctHoods;
}

const uint32_t* ListOf(Ref<uint8_t> r) { return reinterpret_cast<const uint32_t*>(r.get()); }

// A new undesirable at the house's door, inside it and counted there.
OPPN* MakeInside(HOUSE* at, int32_t team, int32_t type, int32_t x, int32_t y) {
  OPPN* p = CreateChar(team, type, x, y);
  if (!p) return nullptr;
  p->currSite = at;
  p->destSite = at;
  p->sqf_inhouse = 1;
  // The team's count in the house goes together with sqf_inhouse; setting one without the other
  // would leave the count wrong.
  if (TeamOk(team)) at->teampresent[team]++;
  return p;
}

// Four more Hoods follow the leader; the leader runs before them. Each waits
// inside at the door cell and first walks out to a spot near the door: the
// spot is where it goes, with the house it lies on, so one on the abode's
// plot is reached on the plot (a walk there with no house leaves the plot
// for the road and never gets back), and one on the road is not where it
// stands while still inside (off the plot it would lose its house, and an
// undesirable inside no house never comes out).
void MakeGang(OPPN* lead, HOUSE* at, HOUSE* owner, int32_t act) {
  // The leader is its own leader, which is how ChooseIdleSeq tells it from the followers. The
  // worker links then form a chain from the leader through the followers in order of creation.
  lead->leader = lead;
  OPPN* last = lead;
  for (int32_t i = 0; i < 4; i++) {
    const int32_t x = at->doorx * 16 + 8, y = at->doory * 16 + 8;
    OPPN* f = MakeInside(at, lead->teamno, ctHoods, x, y);
    // With no character to be had the gang simply stays smaller; those already made remain linked.
    if (!f) break;
    // Comes before the spot is chosen, because StartTask clears destSite.
    StartTask(f, tkWork, ActListAt(alFollower));
    int32_t range = 30;
    RandomSpotNear(f, at, x, y, &range, 1);
    f->owner = owner;
    if (owner) {
      f->forename = owner->forename;
      f->surname = owner->surname;
    }
    f->actioncode = act;
    f->leader = lead;
    last->worker = f;
    last = f;
  }
  UnlinkOppn(lead);
  LinkOppn(OppnList, lead);
}

}  // namespace

// Sends an abode's own tenant out of its door, with the abode as owner and the act kept in
// actioncode. Returns null for a missing abode, an act outside the table or when no character can
// be created; up to that point the abode is unchanged.
OPPN* StartUndesAct(HOUSE* abode, int32_t act) {
  if (!abode || act < 0 || act >= UndesActCount) return nullptr;
  const int32_t type = AbodeCharType(abode);
  int32_t x, y;
  HouseDoorPosn(abode, &x, &y, 0);
  OPPN* p = CreateChar(abode->team, type, x, y);
  if (!p) return nullptr;
  p->forename = abode->forename;
  p->surname = abode->surname;
  p->currSite = p->owner = p->destSite = abode;
  abode->tenantOppn = p;
  abode->Redraw = 1;
  // Hiding that began less than 300 time units ago carries over from the abode to the character,
  // with its original start time.
  if (abode->InvisDay != 0 && GameTime - abode->InvisDay < 300) p->invisibility = abode->InvisDay;
  const UndesAct& a = UndesActs[act];
  // A row without a list falls back to the ordinary way out, so the character still has something
  // to do.
  StartTask(p, a.abodeTask, ListOf(a.abodeList) ? ListOf(a.abodeList) : ActListAt(alAbodeOut));
  // The walk out ends on the abode's own plot: without it as the walk's site
  // every leg leads to the gate, and one that starts within a step of the door
  // is over at once and planned again, for ever.
  p->destSite = abode;
  p->actioncode = act;
  p->DestnX = abode->doorx * 16 + 8;
  p->DestnY = abode->doory * 16 + 8;
  // The character starts indoors, so it is counted in the house just as MakeInside does it.
  p->sqf_inhouse = 1;
  if (TeamOk(p->teamno)) abode->teampresent[p->teamno]++;
  if (type == ctHoods) MakeGang(p, abode, abode, act);
  return p;
}

// Starts an act from the council's headquarters instead of an abode, going directly to the act's
// list. The character gets no owner or names, and the third parameter is ignored.
OPPN* SpawnUndesAct(int32_t act, HOUSE* target, int32_t) {
  if (act < 0 || act >= UndesActCount || !TeamRecords) return nullptr;
  HOUSE* hq = TeamRecords[TEAM_COUNCIL].HQ;
  if (!hq) return nullptr;
  const UndesAct& a = UndesActs[act];
  const int32_t type = a.kind >= 0 && a.kind < UndesTypeCount ? UndesTypes[a.kind].charType : ctHoods;
  int32_t x, y;
  HouseDoorPosn(hq, &x, &y, 0);
  OPPN* p = MakeInside(hq, TEAM_COUNCIL, type, x, y);
  if (!p) return nullptr;
  p->destSite = nullptr;
  StartTask(p, a.actTask, ListOf(a.actList) ? ListOf(a.actList) : ActListAt(alGoHome));
  p->actioncode = act;
  // Set after StartTask, which would have cleared it.
  p->targetSite = target;
  if (type == ctHoods) MakeGang(p, hq, nullptr, act);
  return p;
}

// Picks an outing for an idle undesirable by drawing until one is possible: a cemetery, a tube
// ride, a hospital, the garden, or staying at home. A draw that cannot be met goes round again.
// The destination is collected in local variables and stored at the end, since StartTask clears
// destSite.
void WhereToWander(HOUSE* abode, OPPN* p) {
  if (!abode || !p) return;
  HOUSE* dest = nullptr;
  int32_t x = 0, y = 0;
  const HBlk* blk = BlockOk(abode->hblk) ? &HBlkList[abode->hblk] : nullptr;
  for (int32_t tries = 0;; tries++) {
    // Choice 4 is the way out of the loop: it needs nothing but the abode, so forcing it after
    // PlaceAttempts draws guarantees an end. StayHome forces it on the first pass.
    const int32_t r = abode->StayHome > 0 || tries >= PlaceAttempts ? 4 : int32_t(Random(4));
    // Without a valid block, a draw of 0 matches none of the branches and falls through to the
    // stay-at-home case at the bottom.
    if (r == 0 && blk) {
      HOUSE* from = nullptr;
      // A cemetery in the abode's own block is looked for first. If there is none, the block
      // facing the door is tried, starting from its first house.
      if (blk->CemeteryCount) {
        from = abode;
      } else {
        const int32_t n = blk->Neighbour[abode->doorside & 3];
        if (BlockOk(n) && HBlkList[n].CemeteryCount) from = HBlkList[n].pFirstHouse;
      }
      HOUSE* found = nullptr;
      if (from) {
        HOUSE* h = from;
        do {
          if ((h->FLAGS & HF_COMPLETE) && h->kind == HK_CEMETERY) {
            found = h;
            break;
          }
          // The houses of a block form a ring, so the search ends on returning to its starting
          // house, or on a null link.
          h = h->ringnext;
        } while (h && h != from);
      }
      if (!found) continue;
      abode->HouseStatusText = 362;
      StartTask(p, tkWork, ActListAt(alUndesIdle1));
      FindFrontGarden(found, &x, &y, "WhereToWander", p);
      dest = found;
      break;
    }
    if (r == 1) {
      // The three child types do not ride; they draw again.
      if (p->oppntype >= ctChild1 && p->oppntype <= ctChild3) continue;
      if (NumTubeSites <= 0) continue;
      const int32_t tp = NearestTravelPoint(-1, abode->doorx, abode->doory, nullptr);
      if (tp < 0 || tp >= MaxTubeSites) continue;
      StartTask(p, tkWork, ActListAt(alTubeRide));
      x = TubeList[tp].cellx * 16 + 8;
      y = TubeList[tp].celly * 16 + 8;
      abode->HouseStatusText = 364;
      // dest stays null here: a tube station is a bare map position with no house.
      break;
    }
    if (r == 2) {
      // The count spares a walk through the ring when the block has no hospital. A hospital still
      // being built is counted as not found below.
      if (!blk || !blk->HospitalCount) continue;
      HOUSE* found = nullptr;
      for (HOUSE* h = FirstRingmate(abode); h; h = NextRingmate(abode, h))
        if ((h->FLAGS & HF_COMPLETE) && h->kind == HK_HOSPITAL) {
          found = h;
          break;
        }
      if (!found) continue;
      StartTask(p, tkWork, ActListAt(alUndesIdle4));
      HouseDoorPosn(found, &x, &y, 0);
      abode->HouseStatusText = 365;
      dest = found;
      break;
    }
    if (r == 3) {
      StartTask(p, tkWork, ActListAt(alUndesIdle1));
      FindFrontGarden(abode, &x, &y, "WhereToWander", p);
      dest = abode;
      break;
    }
    StartTask(p, tkWork, ActListAt(alUndesIdle2));
    FindFrontGarden(abode, &x, &y, "WhereToWander 4", p);
    dest = abode;
    break;
  }
  p->DestnX = x;
  p->DestnY = y;
  p->destSite = dest;
}

void ChooseIdleSeq(OPPN* p) {
  // Followers go by where their leader is, so a gang changes its behaviour together even when its
  // members stand on different plots.
  HOUSE* site = p->leader ? p->leader->currSite.get() : p->currSite.get();
  // At the owner's house the mode is -1, idling at home. Elsewhere, or on no site, the low byte of
  // actioncode selects the act.
  const int32_t mode = !site || site != p->owner.get() ? (p->actioncode & 0xFF) : -1;
  const int32_t type = p->oppntype >= 0 && p->oppntype < CharTypeCount ? p->oppntype : ctDummy;
  p->action = 3;
  int32_t script = 0, sound = -1;
  // Home idling picks one of two animations; the first has a sound in about a quarter of its
  // plays, the second each time.
  auto atHome = [&] {
    if (Random(2) == 0) {
      script = 4;
      if (Random(4) == 0) sound = SND_THGFRT;
    } else {
      script = 5;
      sound = SND_THGPNT;
    }
  };
  switch (mode) {
    case ACT_HOOD1_EXTORT:
    case ACT_HOOD7_KIDNAP:
      // The leader, or someone with no leader, sticks to the first animation, while followers draw
      // one of three so that the gang does not move in step.
      if (p->leader.get() == p || !p->leader) {
        script = 1;
        sound = SND_THGJAB;
      } else {
        switch (Random(3)) {
          case 0: script = 1, sound = SND_THGJAB; break;
          case 1: script = 2, sound = SND_THGTHR; break;
          default: script = 3, sound = SND_THGDRK; break;
        }
      }
      break;
    case ACT_HOOD5_ARSON:
      if (!site) {
        atHome();
        break;
      }
      {
        const HouseKind& k = KindOf(site);
        // Turns him towards the building, whose columns run from cornerx - footw + 1 to cornerx.
        // With cornerx 20 and footw 3 they are 18 to 20: a man at 17 faces 0, or 3 if he is past
        // cornery, and a man at 21 faces 2. Directions 0 to 3 are +x, +y, -x and -y.
        if (p->blkxpos < site->cornerx - k.footw + 1) p->direction = site->cornery < p->blkypos ? 3 : 0;
        else if (p->blkxpos > site->cornerx) p->direction = 2;
        else if (p->blkypos < site->cornery - k.footh + 1) p->direction = 1;
        else p->direction = 3;
      }
      script = 2;
      sound = SND_THGTHR;
      break;
    case ACT_HOOD6_PICKET:
      script = 1;
      sound = SND_THGJAB;
      break;
    case -1: atHome(); break;
    // Other acts have no animation of their own here, and the function ends before script, which
    // is still 0, is used as an index.
    default: SetAction(p, 3); return;
  }
  // Scripts are numbered from 1, hence the - 1. A type without this animation keeps its current
  // one, but the sound is still played.
  if (const uint16_t* s = IdleSeqs[type][script - 1]) InitSeq(p, s);
  if (sound >= 0) PlayNear(p, sound);
}

void DestroyFence(OPPN* p) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satCall DestroyFence");
  p->targetSite->fence = FENCE_BROKEN;
}

namespace {

// The take-overs some missions count: let houses of designated team 3 in
// mission 40, Knock3s of team 2 in mission 44, let houses of team 2 in mission 50.
void MissionTakeOverCounts(int32_t taker, const HOUSE* h) {
  // Counts what the local player takes, and not in network games.
  if (fNetworkGame || taker != MyTeam) return;
  if (LevelNo == 40 && h->team == MissionTeam(3) && (h->FLAGS & HF_LET))
    Flags[141]++;
  else if (LevelNo == 44 && h->team == MissionTeam(2) && h->kind == HK_KNOCK3)
    Flags[141]++;
  else if (LevelNo == 50 && h->team == MissionTeam(2) && (h->FLAGS & HF_LET))
    Flags[142]++;
}

}  // namespace

// Gives targetSite to the character's team. Nothing happens when the house already belongs to that
// team or to the council, or when the team number is outside the table.
void TakeOverHouse(OPPN* p) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satCall TakeOverHouse");
  HOUSE* h = p->targetSite;
  if (h->team == p->teamno || h->team == TEAM_COUNCIL || !TeamOk(p->teamno)) return;
  // The old owner is noted before the changes below, as it is needed for the loss count at the
  // end.
  const int32_t loser = h->team;
  MissionTakeOverCounts(p->teamno, h);
  MissionHouseLost(h, p->teamno);  // read before the tenant leaves
  if (h->STATE == HS_FENCING) h->STATE = HS_COMPLETE;
  // The kind's usual fence is used for the new owner's sign, with a cordon for kinds that have
  // none.
  const int32_t fence = KindOf(h).deffence;
  SetHouseSign(h, fence > 0 ? fence : FENCE_CORDON);
  // A low-class tenant is removed on the change of owner; others stay with the house.
  if (h->FLAGS & HF_LOWCLASS) RemoveTenant(h, nullptr, 0);
  TeamRecords[p->teamno].HousesTaken++;
  if (TeamOk(loser)) TeamRecords[loser].HousesLost++;
  TransferHouseGadgets(h, p->teamno);
  h->FLAGS2 |= HF2_TAKENOVER;
  h->STATE = HS_COMPLETE;
}

namespace {

// The border walk of ChooseFencePosn: the first intact fence cell, or false.
bool FenceWalk(OPPN* p, const HOUSE* h, int32_t* ox, int32_t* oy, int32_t* odir) {
  const int32_t x0 = h->farx - h->sizex, y0 = h->fary - h->sizey, x1 = h->farx, y1 = h->fary;
  static const int32_t dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
  // Starts at the door and goes round the border, with each turn adding 1 to dir. The first
  // direction runs along the door's side: doorside 0 gives dir 1, which is +y.
  int32_t x = h->doorx, y = h->doory, dir = (h->doorside + 1) & 3;
  // This is the number of border cells. With sizex 4 and sizey 3 the plot is 5 by 4 cells and has
  // 14 of them, (4 + 3) * 2, so the walk ends on the door cell after one full round.
  const int32_t limit = (h->sizex + h->sizey) * 2;
  for (int32_t steps = 0; steps < limit;) {
    int32_t nx = x + dx[dir], ny = y + dy[dir];
    if (nx < x0 || nx > x1 || ny < y0 || ny > y1) {
      // Turning at a corner does not count as a step, otherwise the last cells of the round would
      // be missed.
      dir = (dir + 1) & 3;
      continue;
    }
    x = nx;
    y = ny;
    steps++;
    // Bit 0x80 marks cells already dealt with; the longer ChooseFencePosn sets it, so repeated
    // calls move on along the fence. A zero overlay means there is no fence piece here.
    if (!(ColdAt(x, y) & 0x80) && SpfxAt(x, y) != 0) {
      *ox = x;
      *oy = y;
      *odir = dir;
      // Keeps the outward side of the edge being walked: going in +x along the low y edge, dir 0
      // gives 3, which is -y.
      p->taskcount = (dir - 1) & 3;
      return true;
    }
  }
  (void)p;
  return false;
}

// Where a man stands to work at the fence cell (x, y), in map units: just
// inside the fence. Where that cell is no walking ground (the building comes
// up to the fence there), the free cell of the plot nearest the fence cell,
// or he would walk to and fro for ever; the spot inside when none is free.
void FenceStand(const HOUSE* h, int32_t x, int32_t y, int32_t* px, int32_t* py) {
  const int32_t x0 = h->farx - h->sizex, y0 = h->fary - h->sizey;
  // Moves the spot into the neighbouring cell inside the plot. A low edge at cell 10 gives 160 +
  // 18 = 178, in cell 11; a high edge at cell 14 gives 224 - 3 = 221, in cell 13. Away from an
  // edge, 8 is the middle of the cell.
  auto off = [](int32_t c, int32_t lo, int32_t hi) { return c == lo ? 18 : c == hi ? -3 : 8; };
  *px = x * 16 + off(x, x0, h->farx);
  *py = y * 16 + off(y, y0, h->fary);
  if (ColdAt(*px >> 4, *py >> 4) & COLD_FREE) return;
  int32_t best = -1;
  // The loops leave out the border itself. Distance is counted in cells along x plus y, and on a
  // tie the first cell found is kept.
  for (int32_t cy = y0 + 1; cy < h->fary; cy++)
    for (int32_t cx = x0 + 1; cx < h->farx; cx++) {
      const int32_t d = std::abs(cx - x) + std::abs(cy - y);
      if ((ColdAt(cx, cy) & COLD_FREE) && (best < 0 || d < best)) {
        best = d;
        *px = cx * 16 + 8;
        *py = cy * 16 + 8;
      }
    }
}

}  // namespace

// Plans the walk to the next fence cell without touching the fence. A character with flag 0x8000
// is refused at a house of its own team, and false also comes back once the round finds no cell
// left.
bool ChooseFencePosn(OPPN* p, HOUSE* h) {
  if (!h || (h->team == p->teamno && (p->flags & 0x8000))) return false;
  int32_t x, y, dir;
  if (!FenceWalk(p, h, &x, &y, &dir)) return false;
  FenceStand(h, x, y, &p->DestnX, &p->DestnY);
  p->destSite = h;
  return true;
}

// Does the work on the cell that the walk finds: it replaces the piece, marks the cell and reports
// it. It repeats the search instead of trusting the earlier choice, as another character may have
// dealt with that cell meanwhile.
bool ChooseFencePosn(OPPN* p, HOUSE* h, int32_t* outX, int32_t* outY) {
  if (!h || (h->team == p->teamno && (p->flags & 0x8000))) return false;
  int32_t x, y, dir;
  if (!FenceWalk(p, h, &x, &y, &dir)) return false;
  *outX = x;
  *outY = y;
  const bool builder = (p->flags & 0x8000) != 0;
  const int32_t x0 = h->farx - h->sizex, y0 = h->fary - h->sizey;
  const bool xEdge = y == y0 || y == h->fary, yEdge = x == x0 || x == h->farx;
  const int32_t ftype = builder ? FENCE_CORDON : FENCE_BROKEN;
  int32_t piece = FenceTypes[ftype].postRow;
  // Pieces follow the post in the fence type's rows: 1 or 2 for a y-running edge, 3 or 4 for an
  // x-running one, drawn at random. A corner lies on both edges and keeps the post.
  if (xEdge && !yEdge) piece += 3 + int32_t(Random(2));
  else if (yEdge && !xEdge) piece += 1 + int32_t(Random(2));
  // Without this mark FenceWalk would find the same cell again and the work would not move on.
  if (Cold && OnMap(x, y)) Cold[y * MapWidth + x] |= 0x80;
  // Tiles come in groups of five per piece, with the team choosing within the group: piece 12 and
  // team 2 give tile 62. A cordon shows the builder's team, broken fence that of the house.
  SetSpfxTile(uint16_t(piece * 5 + (builder ? p->teamno : h->team)), x, y, 0);
  CreateEffectAtCell(x, y, DustScript);
  if (h->team == MyTeam) MapView.FlashMapMarker(h->cornerx, h->cornery, 1);
  h->FLAGS2 |= HF2_FENCEDAMAGED;
  RedrawIfTileOnScreen(x, y);
  return true;
}

// --- the acts' subactions --------------------------------------------------

void SatPicket(OPPN* p, bool& again) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satPicket");
  HOUSE* h = p->targetSite;
  // The redraw is needed when the picket first appears; later calls just renew its time.
  if (h->Picket == 0) RedrawIfHouseOnScreen(h);
  h->Picket = GameTime;
  p->sqf_hostile = 1;
  LastEvent(h);
  Next(p, again);
}

void SatUnPicket(OPPN* p, bool& again) {
  // Accepts a missing target, as the house may be gone by the time the picket ends.
  if (HOUSE* h = p->targetSite; h && h->Picket) {
    h->Picket = 0;
    RedrawIfHouseOnScreen(h);
  }
  p->sqf_hostile = 0;
  Next(p, again);
}

void SatMaraud(OPPN* p, bool& again) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satMaraud");
  HOUSE* h = p->targetSite;
  h->FLAGS |= HF_MARAUDED;
  for (OPPN* o = FirstChar(); o; o = NextChar(o))
    if (o != p && o->currSite.get() == h && !o->sqf_inhouse && o->htk) {
      StartTask(o, tkWork, ActListAt(alFleeHome));
      // Follows StartTask, which may set the speed back to normal.
      SetSlowMoveSpeed(o);
    }
  Next(p, again);
}

void SatUnMaraud(OPPN* p, bool& again) {
  if (HOUSE* h = p->targetSite) h->FLAGS &= ~HF_MARAUDED;
  Next(p, again);
}

// Wears the house down over repeated calls until it catches fire. With maxhtk 1000, anything above
// 300 drops to 300 at once, then each call takes 20; after 13 of them it stands at 40, below 50,
// and the next call lights it.
void SatArson(OPPN* p, bool& again) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satArson");
  HOUSE* h = p->targetSite;
  h->Intimidate = GameTime;
  LastEvent(h);
  const int32_t max = h->maxhtk;
  if (h->HTK > max * 3 / 10) {
    h->HTK = max * 3 / 10;
  } else if (h->HTK < max / 20) {
    // A fire already burning keeps its strength.
    if (h->ExtraDamage == 0) h->ExtraDamage = ArsonDamage;
    p->activitycount = LoopCounter - 5000;
    // The fire is set: straight on to the loop's end, not about the burning plot once more.
    const uint32_t* end = ActListData + ActListWords;
    const uint32_t* w = p->subactionList;
    while (w && w < end && *w != satRepeatTill) w++;
    // The list position moves only when a satRepeatTill was found before the end of the data;
    // otherwise the list goes on from where it was.
    if (w && w < end) p->subactionList = w;
  } else {
    h->HTK -= max / 50;
    if (h->HTK < 1) DestroyHouse(h, 0);
  }
  Next(p, again);
}

void SatUnArson(OPPN* p, bool& again) {
  if (HOUSE* h = p->targetSite) h->Intimidate = 0;
  Next(p, again);
}

void SatSignalUndesAct(OPPN* p, bool& again) {
  PostEventMessage(p, p->targetSite, p->destOppn);
  LastEvent(p->currSite);
  Next(p, again);
}

void SatBodgePlumbing(OPPN* p, bool& again) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satBodgePlumbing");
  HOUSE* h = p->targetSite;
  // A house that is already spouting gets no second fountain; the visit merely counts as an event.
  if (!(h->FLAGS & HF_SPOUT)) {
    h->FLAGS |= HF_SPOUT;
    // A house that is already flooded keeps its mark.
    if (!(h->FLAGS & HF_FLOODED)) h->groundmark = 0;
    h->PuddlesPending = 20;
    // The effect may be refused, and then the house still floods but has no visible fountain.
    if (OPPN* e = CreateEffect(p->xpos - 1, p->ypos - 1, WaterScript)) e->owner = h;
  }
  LastEvent(h);
  Next(p, again);
}

void SatIgniteHouse(OPPN* p, bool& again) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satIgniteHouse");
  HOUSE* h = p->targetSite;
  // One blast cannot take the house below a tenth of maxhtk. With maxhtk 1000, HTK 500 and
  // strength 600, the loss of 540 is held at 100. The burning added below comes on top, even for a
  // house already under the limit.
  const int32_t floor = h->maxhtk / 10;
  if (h->HTK > floor) {
    const bool own = BlockOk(h->hblk) && HBlkList[h->hblk].Owner == h->team;
    const int32_t strength = own ? HouseKinds[HK_BOOZE1].htkown : HouseKinds[HK_BOOZE1].htkforeign;
    h->HTK -= strength * 9 / 10;
    if (h->HTK < floor) h->HTK = floor;
  }
  h->ExtraDamage += ArsonDamage;
  LastEvent(h);
  Next(p, again);
}

void SatInfestBlock(OPPN* p, bool& again) {
  // The block number travels in taskcount, from here through to SatUnInfestBlock.
  const int32_t b = p->taskcount;
  if (!BlockOk(b)) return Next(p, again);
  HBlk& k = HBlkList[b];
  // The first call records the haunting's time and place and clears flag 0x1. Later calls wait
  // until HauntTime is zero again, then restore the flag and go on.
  if (p->newSubaction) {
    p->newSubaction = 0;
    p->flags &= ~0x1u;
    Deselect(p);
    k.HauntTime = GameTime;
    k.HauntX = p->xpos;
    k.HauntY = p->ypos;
    k.LastEvent = GameTime;
    return;
  }
  if (k.HauntTime != 0) return;
  p->flags |= 0x1;
  Next(p, again);
}

void SatUnInfestBlock(OPPN* p, bool& again) {
  if (BlockOk(p->taskcount)) HBlkList[p->taskcount].HauntTime = 0;
  p->flags |= 0x1;
  Next(p, again);
}

// The first call takes the victim over; the following ones keep the ghost beside him until the
// possession ends. SatUnPossessOther gives him back afterwards.
void SatPossessPerson(OPPN* p, bool& again) {
  CheckPtr(p, p->destOppn.get(), "destOppn in satPossessPerson");
  OPPN* v = p->destOppn;
  if (p->newSubaction) {
    p->newSubaction = 0;
    // A victim who has died or is already possessed is let go. With destOppn cleared, the later
    // SatUnPossessOther has nobody to return.
    if (v->htk == 0 || (v->flags & 0x200000)) {
      ClearDestOppn(p);
      p->task = tkWork;
      return Next(p, again);
    }
    PlayNear(p, SND_FOREBD);
    PostEventMessage(p, p->targetSite, v);
    if (LevelNo == 40 && v->oppntype == ctGangster && v->teamno == MissionTeam(2)) Flags[132] = 1;
    v->flags |= 0x200000;
    SetMoveSpeed(v, 2, 2);
    // The victim's own team has to be kept before ChangeOppnTeam overwrites it;
    // TeamBeforePossession and SatUnPossessOther both read it from here.
    p->taskcount = v->teamno;
    ChangeOppnTeam(v, p->teamno);
    LeaveFollowGroup(v);
    StartTask(v, tkWork, ActListAt(alStand));
    p->flags &= ~0x1u;
    Deselect(p);
    InitSeq(p, PossessScript);
    p->task = tkWork;
    p->destSite = nullptr;
    // The longest stay, in calls of this step: it is counted down once per call, and the
    // possession ends when it falls below zero.
    p->count = 6000;
    return;
  }
  p->count--;
  // Death, entering a house or flag 0x400 ends the possession early.
  if (v->htk && !v->sqf_inhouse && !(v->flags & 0x400) && p->count >= 0) {
    p->xpos = v->xpos + 2;
    p->ypos = v->ypos + 2;
    p->currSite = v->currSite;
    return;
  }
  // The ghost comes out where the victim stands, but keeps its last outdoor place if he has gone
  // inside.
  if (!v->sqf_inhouse) {
    p->xpos = v->xpos;
    p->ypos = v->ypos;
  }
  p->currSite = v->currSite;
  Next(p, again);
}

// Tells whose man a possessed character really is. The search accepts a ghost in either of the two
// possession steps, and without one the current team is the answer.
int32_t TeamBeforePossession(const OPPN* v) {
  if (!(v->flags & 0x200000)) return v->teamno;
  // The ghost keeps the team it took him from in its taskcount.
  for (OPPN* o = FirstChar(); o; o = NextChar(o))
    if (o->destOppn.get() == v && (o->subaction == satPossessPerson || o->subaction == satUnPossessOther))
      return o->taskcount;
  return v->teamno;
}

void SatUnPossessOther(OPPN* p, bool& again) {
  if (OPPN* v = p->destOppn) {
    // Drops the target first, while v still holds him for the steps below. His possession flag is
    // checked too, as it may have been cleared already.
    ClearDestOppn(p);
    if (v->flags & 0x200000) {
      ChangeOppnTeam(v, p->taskcount);
      v->flags &= ~0x200000u;
      // He goes home under his old team, so the team change has to come before this.
      if (v->htk && !(v->flags & 0x400)) StartTask(v, tkWork, ActListAt(alGoHome));
    }
  }
  p->flags |= 0x1;
  Next(p, again);
}

void SatFindDancer(OPPN* p, bool& again) {
  if (p->newSubaction) {
    p->newSubaction = 0;
    p->subcount = 0;
    return;
  }
  // The first call sets the counter, the next 50 wait, and the one after that does the search.
  if (++p->subcount <= 50) return;
  OPPN* best = nullptr;
  int32_t bestd = 0;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    // Leaves out those indoors, dead, of the council or of the dancer's own team. The last test
    // wants bit 0x80 set and bit 0x40000 clear.
    if (o == p || o->sqf_inhouse || o->action == 18 || o->teamno == TEAM_COUNCIL || o->teamno == p->teamno || !o->htk ||
        (o->flags & 0x40080) != 0x80)
      continue;
    const int32_t d = (o->xpos > p->xpos ? o->xpos - p->xpos : p->xpos - o->xpos) +
                      (o->ypos > p->ypos ? o->ypos - p->ypos : p->ypos - o->ypos);
    if (!best || d < bestd) {
      best = o;
      bestd = d;
    }
  }
  // Distance is x plus y in map units, 16 to a cell, so the nearest candidate must be within about
  // 12 cells.
  if (best && bestd < 200) {
    StartTask(best, tkWork, ActListAt(alUndesIdle3));
    if (bestd < 64) {
      // Someone already within 64 units, four cells, enters the list 8 words further on and needs
      // no destination. Those further off begin at the start and get a random spot near the
      // dancer.
      best->subactionList = ActListAt(alUndesIdle3 + 8);
      best->subactionLoop = best->subactionList;
    } else {
      best->destSite = RandomPosnNear(p->xpos, p->ypos, 0, 64, &best->DestnX, &best->DestnY);
    }
    // Set after StartTask, which clears destOppn.
    SetDestOppn(best, p);
    best->direction = int32_t(Random(4));
    PostEventMessage(p, p->targetSite, best);
  }
  Next(p, again);
}

void SatAnnoyBlock(OPPN* p, bool& again) {
  if (BlockOk(p->taskcount)) {
    HBlkList[p->taskcount].LastEvent = GameTime;
    HBlkList[p->taskcount].BlkFlags |= 0x2;
  }
  Next(p, again);
}

void SatUnAnnoyBlock(OPPN* p, bool& again) {
  if (BlockOk(p->taskcount)) HBlkList[p->taskcount].BlkFlags &= ~0x2u;
  Next(p, again);
}

void SatUnParty(OPPN* p, bool& again) {
  // The party is ended from inside the house; a character outdoors leaves it running.
  if (HOUSE* h = p->currSite; h && p->sqf_inhouse) h->PartyStart = 0;
  Next(p, again);
}

void SatUnHaunt(OPPN* p, bool& again) {
  if (HOUSE* h = p->currSite; h && p->sqf_inhouse && (h->FLAGS & HF_HAUNTED)) {
    h->FLAGS &= ~HF_HAUNTED;
    h->groundmark = 0;
  }
  Next(p, again);
}

void SatFindWaste(OPPN* p, bool& again) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satFindWaste");
  HOUSE* h = p->targetSite;
  // The present place is the default goal, so with no puddles left there is nowhere to walk to.
  p->DestnX = p->xpos;
  p->DestnY = p->ypos;
  p->destSite = p->currSite;
  if (h->PuddlesPlaced) FindPlacePosition(p, h, int32_t(Random(h->PuddlesPlaced)));
  Next(p, again);
}

void SatRemoveWaste(OPPN* p, bool& again) {
  CheckPtr(p, p->currSite.get(), "currSite in satRemoveWaste");
  HOUSE* h = p->currSite;
  const uint16_t v = SpfxAt(p->blkxpos, p->blkypos);
  // Puddles use 20 consecutive tile numbers from PuddleSpfxBase. Another overlay, such as a fence
  // piece, is left as it is.
  if (v && v >= PuddleSpfxBase && v < PuddleSpfxBase + 20) {
    SetSpfxTile(0, p->blkxpos, p->blkypos, 0);
    CreateEffect(p->xpos, p->ypos, DustScript);
    RedrawIfTileOnScreen(p->blkxpos, p->blkypos);
    if (h->PuddlesPlaced) h->PuddlesPlaced--;
    // The first puddle creates the carried item, later ones raise its count.
    if (p->numcarried == 0) CreateCarriedItem(p, ITEM_WASTE, 1);
    else p->numcarried++;
    // The house counts as dry when no puddle lies there and none is still to come; a pending one
    // keeps the spout and flood flags up.
    if (h->PuddlesPlaced == 0 && h->PuddlesPending == 0) {
      h->groundmark = 0;
      h->FLAGS &= ~(HF_SPOUT | HF_FLOODED);
      h->fencetime = GameTime;
    }
  }
  // Signals that clearing should stop: the puddles are gone or the load is full. The load is full
  // at 2 in the character's own house and at 9 elsewhere.
  if (h->PuddlesPlaced == 0 || (h != p->owner.get() && p->numcarried > 8) || (h == p->owner.get() && p->numcarried > 1))
    p->sqf_gp0 = 1;
  Next(p, again);
}

void SatMoreWaste(OPPN* p, bool& again) {
  const uint32_t word = ReadSatOperand(p);
  CheckPtr(p, p->targetSite.get(), "targetSite in satMoreWaste");
  HOUSE* h = p->targetSite;
  // Goes back to the list given as operand while there is water, and clears the stop signal that
  // SatRemoveWaste set. Otherwise the current list goes on.
  if (h->PuddlesPlaced || (h->FLAGS & HF_FLOODED)) {
    const uint32_t* list = ActListOperand(word);
    p->subactionList = list;
    p->subactionLoop = list;
    p->sqf_gp0 = 0;
  }
  Next(p, again);
}

void SetUndesActLists() {
  struct Lists {
    ActPos act, abort, arrest;
  };
  // Rows follow the act numbers, as in UndesActs; several acts share a list, for instance the two
  // strip rows and the last two.
  static const Lists rows[UndesActCount] = {
      {alActExtort, alAbortAnnoy, alArrestAnnoy},    {alActArson, alAbortArson, alArrestArson},
      {alActPicket, alAbortPicket, alArrestPicket},  {alActKidnap, alGoHome, alCaught},
      {alActResource, alGoHome, alCaught},           {alActMoney, alGoHome, alCaught},
      {alActFree, alGoHome, alCaught},               {alActHaunt, alAbortHaunt, alArrestHaunt},
      {alActPossess, alAbortPossess, alArrestPossess}, {alActZombie, alAbortZombie, alArrestZombie},
      {alActInvis, alGoHome, alCaught},              {alActStrip, alGoHome, alCaught},
      {alActStrip, alGoHome, alCaught},              {alActMoney, alAbortParty, alArrestParty},
      {alActDestroy, alGoHome, alCaught},            {alActRampage, alAbortRampage, alArrestRampage},
      {alActFence, alGoHome, alCaught},              {alActDervish, alGoHome, alCaught},
      {alActBomb, alGoHome, alCaught},               {alActFlood, alGoHome, alCaught},
      {alActDeliver, alGoHome, alCaught},            {alActDeliver, alGoHome, alCaught},
  };
  // The table keeps its lists as byte references, so the pointer is cast here and ListOf casts it
  // back for StartTask.
  auto ref = [](ActPos p) { return Ref<uint8_t>(reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(ActListAt(p)))); };
  for (int32_t i = 0; i < UndesActCount; i++) {
    UndesAct& a = UndesActs[i];
    a.abodeList = ref(i == ACT_RANDOM_APPEAR ? alAppearOut : alAbodeOut);
    a.abodeTask = 0;
    a.actList = ref(rows[i].act);
    // 2 is tkAttack, given to the act that frees prisoners; the others run as 0, tkWork, where the
    // list alone decides.
    a.actTask = i == ACT_PRIEST5_FREE ? 2 : 0;
    a.abortList = ref(rows[i].abort);
    a.arrestList = ref(rows[i].arrest);
    a.flag = 0;  // no research condition: an abode's acts are open while it has uses left
  }
}
