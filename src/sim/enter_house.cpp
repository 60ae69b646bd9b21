// Characters arriving at houses, going home and coming out again.
#include <string>

#include "game/council_tasks.h"
#include "game/game_tables.h"
#include "game/placed_objects.h"
#include "game/house_values.h"
#include "game/team_money.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "platform/errors.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/house_work.h"
#include "sim/intelligence.h"
#include "sim/police.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/sat_cases.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "sim/undes_acts.h"
#include "ui/game_messages.h"
#include "ui/select_box.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "world/chain_walks.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/resource_ids.h"
#include "world/team_data.h"
#include "world/team_ids.h"
#include "world/team_info.h"
#include "world/world_setup.h"
#include "world/world_state.h"

namespace {

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }
const HouseKind& KindOf(const HOUSE* h) { return HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HK_BUILDING]; }
// Null for a type outside the table.
const uint16_t* InHouseScript(int32_t type) { return type >= 0 && type < CharTypeCount ? InHouseSeqs[type] : nullptr; }

// Asks for the next subaction of the list and tells the caller to go on at once instead of waiting
// for the next turn.
void Next(OPPN* p, bool& again) {
  p->fetchNext = 1;
  again = true;
}

void PlayNear(OPPN* p, int32_t sound) {
  if (IsNearView(p->xpos, p->ypos)) PlaySound(sound, 0);
}

// The flee-home list, at the character's slow speed.
void SendAway(OPPN* p) {
  // The task is started before the speed is set, so the slow speed is the one that holds.
  // Forgetting the aggressor ends the quarrel.
  StartTask(p, tkWork, ActListAt(alFleeHome));
  SetSlowMoveSpeed(p);
  p->aggressor = nullptr;
}

// The character's inside count of the house for its type, for types 0 to 5.
void CountInside(HOUSE* h, OPPN* p) {
  // Tests sqf_inhouse, so it has to run before EnterHouse sets that flag; a character already
  // inside is not counted twice.
  if (!p->sqf_inhouse && p->oppntype >= 0 && p->oppntype < 6) h->InsideCount[p->oppntype]++;
}

// A character standing on the plot goes inside: its team's outside count to the inside count.
void MoveInside(HOUSE* h, OPPN* p) {
  // Like CountInside, this relies on the flag still being clear. The outside count stops at 0
  // while the inside count rises regardless.
  if (p->sqf_inhouse || !TeamOk(p->teamno)) return;
  if (h->OutsideCount[p->teamno]) h->OutsideCount[p->teamno]--;
  h->teampresent[p->teamno]++;
}

void LastEventOnBlock(const HOUSE* h) {
  if (h->hblk >= 0 && h->hblk < HBlkCount) HBlkList[h->hblk].LastEvent = GameTime;
}

// Every object the character carries is dropped; what happens to it then depends on its type.
void DropCarriedObjects(OPPN* p, HOUSE* h) {
  // Something is carried by p when its flags2 has 0x80 and its targetOppn is p. The following
  // object is read first because the body may drop or kill the current one.
  p->flags2 &= ~0x100u;
  for (OPPN *o = FirstObject(), *nx; o; o = NotTail<&OPPN::next>(nx)) {
    nx = o->next;
    if (o != p && (o->flags2 & 0x80) && o->targetOppn.get() == p) {
      DropItem(o);
      switch (o->oppntype) {
        case ctBrazier:
        case ctBeacon: break;
        case ctBribe: {
          // A bribe keeps its sum in taskcount. The house's team receives it, and it is added to
          // the takings totals only if the bribe came from another team.
          const int32_t amount = o->taskcount;
          if (TeamOk(h->team)) {
            SpendMoney(-amount, h->team, SpendBribes);
            if (h->team != o->teamno) {  // paid in by another team: the house owner's takings
              TeamData& d = TeamRecords[h->team];
              d.TakingsTotal = ClampMoney(int64_t(d.TakingsTotal) + amount);
              d.TakingsMission = ClampMoney(int64_t(d.TakingsMission) + amount);
            }
          }
          KillCharacter(o);
          // Has to follow KillCharacter, which starts the dying animation: the empty script then
          // replaces it, and the money effect is what shows.
          InitSeq(o, EmptyScript);
          if (OPPN* e = CreateEffect(o->xpos + 16, o->ypos + 16, MoneyScript)) e->zadjust -= 40;
          // A bribe brought to a council town hall or police house earns the carrier's team a
          // beacon at its headquarters, as long as it has fewer than 8 and a headquarters to start
          // from.
          if ((h->kind == HK_TOWNHALL || h->kind == HK_POLICE) && h->team == TEAM_COUNCIL && TeamOk(p->teamno) &&
              TeamRecords[p->teamno].PeopleCount[ctBeacon] < 8 && TeamRecords[p->teamno].HQ)
            StartChar(1, p->teamno, ctBeacon, TeamRecords[p->teamno].HQ, nullptr, TypesOwnTool);
          break;
        }
        default:
          // Another character that was carried ends up inside the house; a waster starts his round
          // afresh.
          if (o->oppntype == ctWaster) StartTask(o, tkWasterRound, ActListAt(alWasterBusiness));
          o->sqf_inhouse = 1;
          o->seq_reploop = 0;
          if (o->subaction == satUnconscious && !o->sqf_gp0) o->count = GameTime;
          break;
      }
    }
  }
}

// What the character carries is handed over at the house.
void HandOverGoods(OPPN* p, HOUSE* h) {
  // The item number falls in one of four ranges: material, money, waste or product. The load is
  // emptied at the end whichever applied, even if nobody could receive it.
  const int32_t item = p->objcarried, n = p->numcarried;
  if (item >= ITEM_MATERIAL && item < ITEM_MATERIAL + int32_t(RES_COUNT)) {
    if (TeamOk(p->teamno)) {
      TeamData& t = TeamRecords[p->teamno];
      // Stock may rise to twice the capacity. With capacity 50 and 95 in stock, a load of 10
      // leaves 100; stock already at or over the limit is not cut.
      const int32_t m = item - ITEM_MATERIAL, cap = 2 * t.ResourceCapacity[m];
      if (t.ResourceStock[m] < cap) t.ResourceStock[m] = t.ResourceStock[m] + n > cap ? cap : t.ResourceStock[m] + n;
    }
  } else if (item >= ITEM_MONEY && item < ITEM_MONEY + int32_t(TEAM_COUNT)) {
    // The number says whose money it was, but the team of the house entered receives it; a
    // negative charge pays in.
    if (TeamOk(h->team)) ChargeMoney(-n, h->team, SpendNone);
  } else if (item == ITEM_WASTE) {
    PlayNear(p, SND_FLUSHD);
  } else if (item >= 0 && item < PROD_PLACED_COUNT) {
    // Products go back on the shelf only in the carrier's own factory, and only if his action has
    // bit 0x200 or he is fleeing home.
    const bool stock = h == p->owner.get() && (h->FLAGS & HF_FACTORY) &&
                       ((p->actioncode & 0x200) || p->subactionLoop.get() == ActListAt(alFleeHome));
    if (stock) {
      if (TeamOk(h->team)) {
        const int32_t k = item;
        // Held at 127: 120 made plus 10 brought gives 127.
        TeamRecords[h->team].ProductMade[k] = uint8_t(TeamRecords[h->team].ProductMade[k] + n > 127 ? 127 : TeamRecords[h->team].ProductMade[k] + n);
      }
    } else if (ProductTypes[item].indoor && p->oppntype == ctDelivery && TeamOk(p->teamno)) {
      TeamData& t = TeamRecords[p->teamno];
      DeliveryEntry* e = DeliveryAt(p->teamno, p->activitycount);
      // The order is looked up again by the entry number kept in activitycount, and both product
      // and house must match before anything is installed.
      if (e && e->product == item && HouseAtMapPos(e->x * 16, e->y * 16) != h) {
        // He came in anywhere but the house the gadget was ordered for.
        GiveUpDelivery(p);
      } else if (e && e->product == item) {
        // Marking the entry empty and lowering both counts go together; its x and y stay valid for
        // the installation just below.
        e->product = -1;
        if (t.PlacedObjectCount > 0) t.PlacedObjectCount--;
        if (t.ProductOrdered[item]) t.ProductOrdered[item]--;
        InstallPlacedObject(item, e->x, e->y, p->teamno);
        // A share of the house's price (the kind's baseprice, the built price a house is valued at).
        const int64_t cost = int64_t(KindOf(h).baseprice) * ProductFitPercent(item) / 100;
        // With a baseprice of 20000 and a fitting share of 5 percent the team pays 1000, before
        // rounding. The product is taken in 64 bits.
        ChargeMoney(RoundForDisplay(int32_t(cost)), p->teamno, SpendFitting);
        h->FLAGS2 |= 0x20000;
        SkipDoneOrders(p->teamno);
      }
    }
  }
  p->numcarried = 0;
}

// A Gangster inside throws an intruder out; a charged burglar alarm sends some away.
bool Defended(OPPN* p, HOUSE* h) {
  // A gangster takes precedence: with one inside, the alarm is neither tried nor worn. He throws
  // out brutos, sabots, hoods and hookers but lets a priest pass, while the alarm stops a priest
  // and lets a sabot pass.
  const int32_t t = p->oppntype;
  if (h->InsideCount[ctGangster] != 0) {
    if (t == ctBruto || t == ctSabot || t == ctHoods || t == ctHooker) {
      // The intruder is left with a strength of 1, alive but at the next blow's mercy. The flee
      // list is started first and the recoil action and movement are laid over it.
      p->htk = 1;
      SendAway(p);
      p->action = 8;
      SetAction(p, 8);
      const uint16_t* recoil = RecoilMovs[0];
      if (recoil) {
        p->mov_ptr = p->mov_start = recoil;
      }
      // Flipping bit 1 turns side 0 into 2 and 1 into 3, the side opposite the door side.
      p->direction = h->doorside ^ 2;
      return true;
    }
    return false;
  }
  if (h->GadgetCondition[PROD_BURGLARALARM] != 0 && (t == ctBruto || t == ctPriest || t == ctHoods || t == ctHooker)) {
    WearGadget(h, PROD_BURGLARALARM, ProductWear(PROD_BURGLARALARM));
    PlayNear(p, SND_SIREN1);
    SendAway(p);
    return true;
  }
  return false;
}

// The undesirable's act on arrival; false when no script is to start.
bool UndesActOnArrival(OPPN* p, HOUSE* h, const uint16_t** script, bool* announce) {
  // The low byte of the action code selects the act; the higher bits are flags. The caller passes
  // in the ordinary in-house script, which haunting and partying replace, and posts a message if
  // announce is set.
  const int32_t act = p->actioncode & 0xFF;
  const int32_t owner = h->team;
  switch (act) {
    case ACT_HOOD1_EXTORT:
      if (h->GadgetCondition[PROD_SAFE] == 0) {
        h->FLAGS |= HF_EXTORTED;
        if (h->FLAGS & HF_LOWCLASS) {
          int32_t x, y;
          HouseDoorCell(h, &x, &y);
          if (OPPN* e = CreateEffect(x, y, MoneyScript)) e->zadjust -= 32;
        }
      } else {
        // A safe defeats the extortion: the house is not marked, but the safe wears.
        WearGadget(h, PROD_SAFE, ProductWear(PROD_SAFE));
      }
      break;
    case ACT_HOOD7_KIDNAP:
      p->flags &= ~0x1u;
      Deselect(p);
      // The kidnapper keeps the animation he came with; the caller still books him as inside.
      return false;
    case ACT_PRIEST1_RESOURCE: {
      const int32_t m = KindOf(h).resource;
      if (m < 0 || m >= RES_COUNT || !TeamOk(owner)) break;
      if (TeamRecords[owner].HasResourceHouse[m] == 0) {
        p->oppnmesstoken = TXT_NOTHING_THERE;
        break;
      }
      int32_t amount = ResourceTypes[m].values[0];
      // A computer team yields the full amount and its stock is untouched. For a player's team the
      // haul is limited to the stock: wanting 30 with 12 there takes 12 and leaves 0.
      if (!TeamInfo[owner].Computer) {
        if (amount > TeamRecords[owner].ResourceStock[m]) amount = TeamRecords[owner].ResourceStock[m];
        if (amount < 0) amount = 0;
        TeamRecords[owner].ResourceStock[m] -= amount;
      }
      if (amount == 0) {
        p->oppnmesstoken = TXT_NOTHING_TO_COLLECT;
      } else {
        CreateCarriedItem(p, ITEM_MATERIAL + m, amount);
        p->oppnmesstoken = TXT_COLLECTING;
        *announce = true;
      }
      break;
    }
    case ACT_PRIEST3_MONEY:
      if (h->GadgetCondition[PROD_SAFE] == 0) {
        if (TeamOk(owner)) {
          // The thief carries the money as an item numbered after the owner's team, so the sum
          // leaves the owner at once and reaches another team only when it is handed over.
          TeamRecords[owner].Cash = ClampMoney(int64_t(TeamRecords[owner].Cash) - TheftAmount);
          CreateCarriedItem(p, ITEM_MONEY + owner, TheftAmount);
        }
        p->oppnmesstoken = TXT_COLLECTING;
        *announce = true;
      } else {
        WearGadget(h, PROD_SAFE, ProductWear(PROD_SAFE));
        int32_t x, y;
        HouseDoorCell(h, &x, &y);
        if (OPPN* e = CreateEffect(x, y, SparksScript)) e->zadjust -= 32;
      }
      break;
    case ACT_GHOST1_HAUNT:
      h->FLAGS |= HF_HAUNTED;
      // The ground mark is wiped unless a spout or flood is using the plot.
      if (!(h->FLAGS & (HF_SPOUT | HF_FLOODED))) h->groundmark = 0;
      PlayNear(p, SND_FOREBD);
      p->flags &= ~0x1u;
      *script = HauntScript;
      *announce = true;
      break;
    case ACT_HOOKER6_PARTY:
      // A nonzero start also makes WasterArrives turn wasters away from this house.
      h->PartyStart = GameTime;
      h->Redraw = 1;
      PlayNear(p, SND_FOREBD);
      p->flags &= ~0x1u;
      *script = PartyScript;
      *announce = true;
      break;
    default: break;
  }
  return true;
}

// The Waster spends in a let house, or is turned away.
void WasterArrives(OPPN* p, HOUSE* h) {
  Deselect(p);
  // Of the three bits in the mask exactly HF2_UPGRADED must be set; if one of the others is set
  // too, the waster is turned away.
  if ((h->FLAGS & HF_LOWCLASS) && (h->FLAGS2 & 0x100600) == HF2_UPGRADED && h->PartyStart == 0) {
    const int32_t amount = (h->FLAGS & 0x400) ? 25 : h->rent / 2;
    if (amount != 0 && TeamOk(h->team)) {
      // Worked through: rent 200 gives amount 100. With a share of 30 the police interest rises by
      // (50 - 30) * 4000 / 100 = 800, and by 2000 more below. The team takes in 100, pays out 30,
      // and the effect shows 70. From a share of 50 up the first rise is 0.
      const int32_t share = h->wastershare;
      TeamData& d = TeamRecords[h->team];
      d.VisitIncome = ClampMoney(int64_t(d.VisitIncome) + amount);  // the owner's waster takings
      int32_t rise = (50 - share) * 4000 / 100;
      h->PoliceInterest += rise < 0 ? 0 : rise;
      ChargeMoney(share * amount / 100, h->team, SpendBribes);
      SpendMoney(-amount, h->team, SpendRent);
      int32_t x, y;
      HouseDoorCell(h, &x, &y);
      if (OPPN* e = CreateEffect(x, y, MoneyScript)) {
        e->zadjust -= 32;
        e->specialaction = 3;
        e->taskcount = amount - share * amount / 100;  // the number the effect shows
      }
      h->PoliceInterest += 2000;
    }
    InitSeq(p, InHouseScript(p->oppntype));
  } else {
    // Turned away: he goes on to the visiting list, shown with the visitor script.
    StartTask(p, tkWasterRound, ActListAt(alWasterVisit));
    InitSeq(p, VisitorScript);
  }
  // Only a zero is replaced, so a value taken on at an earlier house stays.
  if (p->teamremap == 0) p->teamremap = h->team;
}

// A cadet without a home trains at its team's headquarters; false when it is killed.
bool CadetArrives(OPPN* p) {
  // Without a valid team or a headquarters nothing is trained and the cadet lives on.
  if (!TeamOk(p->teamno)) return true;
  HOUSE* hq = TeamRecords[p->teamno].HQ;
  if (!hq) return true;  // left alone with its in-house script
  // Copied now because p is killed before the last use of both.
  const int32_t team = p->teamno, ct = p->cadettype;
  int32_t made = -1;
  if (ct >= 5 && ct <= 7) {
    // Cadet types 5 to 7 stand for character types 0 to 2, so 6 makes type 1.
    made = ct - 5;
    TeamRecords[team].Cadets[ct] = TeamRecords[team].PeopleCount[PeopleSlot(made)];
  }
  if (ct >= 0 && ct < CadetTypeCount) AddCadet(team, ct, p);
  KillOppn(p);
  // A new character appears only while the team has fewer of that type than CharTypeCost returns.
  if (made >= 0 && TeamRecords[team].PeopleCount[PeopleSlot(made)] < CharTypeCost(made, team)) {
    int32_t x, y;
    HouseDoorPosn(hq, &x, &y, 0);
    if (OPPN* m = CreateChar(hq->team, made, x, y)) {
      // Has to be set before EnterHouse, which stops the program for a character without a house.
      m->currSite = hq;
      EnterHouse(m, 0);
    }
  }
  return false;
}

// Sends the character on its task's walk to the nearest travel point, where it
// vanishes; false when there is none.
bool LeaveByNearestTube(OPPN* p) {
  const int32_t tp = NearestTravelPoint(-1, p->blkxpos, p->blkypos, nullptr);
  if (tp < 0 || tp >= MaxTubeSites) return false;
  // The task number stays and only its list changes. The destination is written afterwards, at the
  // middle of the travel point's cell: cell 10 gives 168.
  StartTask(p, p->task, ActListAt(alWalkVanish));
  p->DestnX = TubeList[tp].cellx * 16 + 8;
  p->DestnY = TubeList[tp].celly * 16 + 8;
  return true;
}

// The walk home (satGoHome, satGoHomeMaybe): false when another list took over.
bool SetWalkHome(OPPN* p, HOUSE** home) {
  // Home is chosen in order: the owner house, the police headquarters for police, the team's
  // headquarters for types below 4 and ctChild3. Others try a travel point first and fall back on
  // the team's headquarters. On true the home may still be null, with the destination unchanged;
  // on false a vanishing list is already running.
  p->direction = 5;
  p->stopRange = 1;
  HOUSE* h = p->owner;
  if (!h) {
    if (p->oppntype == ctPolice) h = PoliceHQ;
    else if ((p->oppntype < 4 || p->oppntype == ctChild3) && TeamOk(p->teamno)) h = TeamRecords[p->teamno].HQ;
    if (!h && p->teamno == TEAM_COUNCIL && p->oppntype == ctWorker) {
      HOUSE* town = TeamRecords[TEAM_COUNCIL].HQ;
      StartTask(p, tkWork, ActListAt(alWalkVanish));
      if (town) {
        HouseDoorPosn(town, &p->DestnX, &p->DestnY, 0);
        p->destSite = town;
      }
      return false;
    }
  }
  if (!h) {
    if (LeaveByNearestTube(p)) return false;
    if (TeamOk(p->teamno)) h = TeamRecords[p->teamno].HQ;
  }
  if (h) {
    HouseDoorPosn(h, &p->DestnX, &p->DestnY, 0);
    p->destSite = h;
  }
  *home = h;
  return true;
}

}  // namespace

// Returns 0 when the character has left the world, so the caller must not use it again, and 1
// otherwise, even if it was thrown out. Burdens are unloaded first, because several branches below
// kill the object. A nonzero visit skips homecoming, defence and acts, and just shows the visitor
// script.
int32_t EnterHouse(OPPN* p, int32_t visit) {
  HOUSE* h = p->currSite;
  if (!h) {
    std::string text = TeamNameForText(p->teamno);
    text += " ";
    text += p->oppntype >= 0 && p->oppntype < ctDummy ? CharTypes[p->oppntype].name : "?";
    text += " attempted to enter house off-site";
    FatalError(text.c_str(), 0);
  }
  if (p->flags2 & 0x100) DropCarriedObjects(p, h);
  if (p->numcarried != 0) HandOverGoods(p, h);

  const int32_t t = p->oppntype;
  if (!visit) {
    // Homecoming: the cases fall through from the fullest treatment to the plainest, so a cousin
    // gets the marker, gate, status and removal steps, a child only the removal. Their strength is
    // not zeroed here, so the destructor counts no death.
    if (h == p->owner.get()) {
      switch (t) {
        case ctCousin:
          MarkerMovesIn(p, h);  // a council task's marker is now the house
          [[fallthrough]];
        case ctTenantM:
        case ctTenantF:
          if (h->FLAGS2 & HF2_GATESHUT) {
            h->FLAGS2 &= ~HF2_GATESHUT;
            h->ReleaseDay = 0;
            SetHouseSign(h, h->fence);
            // Raised to at least 50000, never lowered: 12000 becomes 50000 and 60000 stays.
            if (h->PoliceInterest < 50000) h->PoliceInterest = 50000;
          }
          h->FLAGS2 |= HF2_TENANTHOME;
          [[fallthrough]];
        case ctBruto:
        case ctPriest:
        case ctSabot:
        case ctGhost:
        case ctHoods:
        case ctHooker:
        case ctDelivery:
          h->HouseStatusText = 0;
          h->Redraw = 1;
          h->InvisDay = p->invisibility;
          [[fallthrough]];
        case ctChild1:
        case ctChild2:
        case ctCockroach:
        case ctTenantM2:
        case ctTenantF2:
        case ctChild3:
          KillOppn(p);
          return 0;
        default: break;
      }
    } else if (!p->owner) {
      // A homeless tenant reaching a headquarters becomes a cadet of the kind his former tenant
      // class gives, and his object goes.
      if ((t == ctTenantM || t == ctTenantF) && (h->FLAGS & HF_HQ)) {
        const int32_t cls = p->oldtentype;
        if (TeamOk(h->team) && cls >= 0 && cls < TenantClassCount) {
          const int32_t ct = TenantClasses[cls].CadetType;
          if (ct >= 0 && ct < CadetTypeCount) TeamRecords[h->team].Cadets[ct]++;
        }
        KillOppn(p);
        return 0;
      }
      // The rest leave the world where they were sent home to: their team's headquarters.
      const bool home = TeamOk(p->teamno) && TeamRecords[p->teamno].HQ.get() == h;
      if (home && (t == ctChild1 || t == ctChild2 || (t >= ctBruto && t <= ctHooker) || t == ctCockroach ||
                   t == ctDelivery || t == ctTenantM2 || t == ctTenantF2)) {
        KillOppn(p);
        return 0;
      }
    }
    // Driven off but alive: none of the inside counts or flags below may be set for him.
    if (Defended(p, h)) return 1;

    switch (t) {
      case ctFixer:
        // The repair sound plays only if a further day's repair would still leave the house short
        // of full strength.
        if (p->tool == TOOL_AUTOTOOL && h->HTK + RepairsPerDay < h->maxhtk && IsNearView(p->xpos, p->ypos))
          StartSoundSeq(RepairSoundSeq, 0);
        InitSeq(p, InHouseScript(t));
        break;
      case ctCousin:
      case ctTenantM:
      case ctTenantF:
        if ((h->FLAGS & HF_EMPTY) && h->team == p->teamno && ReplaceOccupant(p, h, 0)) {
          // The marker has to be moved before the cousin's object is killed.
          if (t == ctCousin) MarkerMovesIn(p, h);
          KillOppn(p);
          return 0;
        }
        InitSeq(p, InHouseScript(t));
        break;
      case ctChild3:
        if (!p->owner && !CadetArrives(p)) return 0;
        InitSeq(p, InHouseScript(t));
        break;
      case ctBruto:
      case ctPriest:
      case ctSabot:
      case ctGhost:
      case ctHoods:
      case ctHooker: {
        bool announce = false;
        const uint16_t* script = InHouseScript(t);
        if (UndesActOnArrival(p, h, &script, &announce)) InitSeq(p, script);
        Deselect(p);
        // The undesirables return before the common end, so their move from the outside to the
        // inside count is made here, again before the flag is set.
        if (!p->sqf_inhouse && TeamOk(p->teamno)) {
          if (h->OutsideCount[p->teamno]) h->OutsideCount[p->teamno]--;
          h->teampresent[p->teamno]++;
        }
        p->sqf_inhouse = 1;
        LastEventOnBlock(h);
        if (announce) PostEventMessage(p, h, nullptr);
        return 1;
      }
      case ctCockroach:
        // Reached in a house that is neither its own nor the headquarters it was sent home to: the
        // cockroach infests it and is used up.
        h->FLAGS |= HF_INFESTED;
        KillOppn(p);
        return 0;
      case ctDelivery:
        InitSeq(p, InHouseScript(t));
        Deselect(p);
        break;
      case ctWaster: WasterArrives(p, h); break;
      default:
        // Types not named here keep the script they arrived with.
        if (t == ctWorker || t == ctGangster || t == ctChild1 || t == ctChild2 || t == ctPolice)
          InitSeq(p, InHouseScript(t));
        break;
    }
  } else {
    InitSeq(p, VisitorScript);
    Deselect(p);
  }

  // Common end.
  CountInside(h, p);
  if (t >= 0 && t < 4) {
    // The kinds give no inside spot per type yet: every type stands at the house cell.
    p->xpos = h->cornerx * 16 + 15;
    p->ypos = h->cornery * 16 + 15;
    // The position is the last unit of the corner cell, so the shift gives that cell back: cell 20
    // is 335, and 335 >> 4 is 20. Screen x and y are derived again from the new position, or the
    // figure would be drawn where it stood before.
    p->blkxpos = p->xpos >> 4;
    p->blkypos = p->ypos >> 4;
    p->scrnx = p->xpos - p->ypos;
    SetScrnY(p, (p->xpos + p->ypos) >> 1);
  }
  // The counting calls test the flag set on the next line, so this order must stay.
  MoveInside(h, p);
  p->sqf_inhouse = 1;
  if ((p->flags & 0x10000) && !(h->FLAGS & HF_HAUNTED)) ResetMoveSpeed(p);
  p->oppnmesstoken = 0;
  return 1;
}

void SatIntoHouse(OPPN* p, bool& again) {
  HOUSE* h = p->currSite;
  // Without a finished house the step is skipped. If EnterHouse returns 0 the object is gone, so
  // no next subaction is asked for.
  if (h && (h->FLAGS & HF_COMPLETE) && !EnterHouse(p, 0)) return;
  Next(p, again);
}

void SatVisitHouse(OPPN* p, bool& again) {
  HOUSE* h = p->currSite;
  if (h && (h->FLAGS & HF_COMPLETE) && !EnterHouse(p, 1)) return;
  Next(p, again);
}

void SatGoHome(OPPN* p, bool& again) {
  HOUSE* home = nullptr;
  // The result is not needed: whether the walk was set or another list took over, the next entry
  // comes from the list now in force.
  SetWalkHome(p, &home);
  Next(p, again);
}

void SatGoHomeMaybe(OPPN* p, bool& again) {
  // Read first, because SetWalkHome may replace the list the operand stands in, and the operand
  // has to be consumed in either case.
  const uint32_t word = ReadSatOperand(p);
  HOUSE* home = nullptr;
  // Someone whose home is just his own team's headquarters goes to its front garden instead of the
  // door and carries on with the operand's list, both now and on each loop. The council is
  // excepted.
  if (SetWalkHome(p, &home) && home && TeamOk(p->teamno) && p->teamno != TEAM_COUNCIL &&
      home == TeamRecords[p->teamno].HQ.get()) {
    FindFrontGarden(home, &p->DestnX, &p->DestnY, "satGoHomeMaybe", p);
    const uint32_t* list = ActListOperand(word);
    p->subactionList = list;
    p->subactionLoop = list;
  }
  Next(p, again);
}

void SatGoPrison(OPPN* p, bool& again) {
  p->direction = 5;
  p->stopRange = 1;
  // The owner house comes before the police headquarters; with neither, the character leaves by a
  // travel point.
  HOUSE* h = p->owner ? p->owner.get() : PoliceHQ;
  if (!h) {
    if (LeaveByNearestTube(p)) return Next(p, again);
    // Neither a prison nor a travel point: the character stays where it is.
    p->DestnX = p->xpos;
    p->DestnY = p->ypos;
    p->destSite = p->currSite;
    return Next(p, again);
  }
  HouseDoorPosn(h, &p->DestnX, &p->DestnY, 0);
  p->destSite = h;
  Next(p, again);
}

void SatAppearOutOfHouse(OPPN* p, bool& again) {
  HOUSE* h = p->currSite;
  if (!h || !p->sqf_inhouse) return Next(p, again);
  int32_t x, y;
  HouseDoorPosn(h, &x, &y, 0);
  // Eight units, half a cell, beyond the door position, along y for a negative door offset and
  // along x otherwise.
  if (KindOf(h).dooroffset < 0) y += 8;
  else x += 8;
  p->DestnX = x;
  p->DestnY = y;
  p->destSite = h;
  // Switches straight to the walk without asking for the next entry, so the list is not advanced
  // until the move is done with.
  p->subaction = satStartMove;
  p->newSubaction = 1;
  again = true;
}
