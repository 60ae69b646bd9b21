// The destructor programs: what a dying object gives back of its counts,
// links and references. Reason bit 1 releases the house counts and carried
// goods, bit 2 the team counts and links, bit 4 the chains and references.
#include <cstring>

#include "game/game_tables.h"
#include "game/mission_end.h"
#include "game/team_money.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/carried_items.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/house_work.h"
#include "sim/product_ids.h"
#include "sim/product_types.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/tasks.h"
#include "ui/radar.h"
#include "ui/select_box.h"
#include "world/chain_walks.h"
#include "world/fence_types.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/team_info.h"
#include "world/world_state.h"

namespace {

constexpr uint32_t TagOppn = 0x4000;  // a council-task entry naming a character
constexpr int32_t TaskRefAt = 16;     // byte position of that reference in the entry
constexpr int32_t TaskLostAt = 28;    // the entry's marker-lost flag
constexpr int32_t ProductGas = PROD_GAS, ProductCurtains = PROD_CURTAIN, ProductKennel = PROD_DOGKENNEL;
constexpr int32_t ViewPanelMap = 72;
constexpr int32_t SoundQuake = SND_EXPLO1;
// Map units, measured as the x and y distances added together; at 16 units to a cell this is 32
// cells.
constexpr int32_t QuakeReach = 512;

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }

// A kind outside the table is read as HK_BUILDING, so callers may use the result without a check
// of their own.
const HouseKind& KindOf(const HOUSE* h) {
  return HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HK_BUILDING];
}

// Turns a negative span into 0 before the cast; cast directly, -5 would become a bound of over
// four thousand million.
uint32_t Range(int32_t n) { return n > 0 ? uint32_t(n) : 0u; }

// Stops at 0, since a byte lowered once more would wrap to 255.
void Dec(uint8_t& b) {
  if (b) b--;
}

// The undesirable kinds named here share one chain, while workers, fixers, gangsters and braziers
// have one each. A type not named is left as it is.
void UnlinkKindChain(OPPN* p) {
  switch (p->oppntype) {
    case ctWorker: ChainUnlink<&OPPN::nextworker, &OPPN::prevworker>(p); break;
    case ctFixer: ChainUnlink<&OPPN::nextfixer, &OPPN::prevfixer>(p); break;
    case ctGangster: ChainUnlink<&OPPN::nextgangster, &OPPN::prevgangster>(p); break;
    case ctBruto:
    case ctPriest:
    case ctSabot:
    case ctHoods:
    case ctHooker:
    case ctZombie: ChainUnlink<&OPPN::nextundes, &OPPN::prevundes>(p); break;
    case ctBrazier: ChainUnlink<&OPPN::nextbrazier, &OPPN::prevbrazier>(p); break;
    default: break;
  }
}

// Walks the whole object list for those aiming at p. When p is a gangster, a target-holder with
// strength left is sent fleeing home; otherwise its target is just cleared. A pending return to an
// interrupted act is cancelled if its saved target was p, so that act is not resumed against a
// dead object.
void ForgetReferences(OPPN* p) {
  for (OPPN* o = FirstObject(); o; o = NextObject(o)) {
    if (o == p) continue;
    if (o->destOppn.get() == p) {
      if (p->oppntype == ctGangster && o->htk)
        StartTask(o, tkWork, ActListAt(alFleeHome));
      else
        ClearDestOppn(o);
    }
    if (o->sqf_interrupted && o->savdestOppn.get() == p) o->sqf_interrupted = 0;
  }
}

// Centre of a house in map units.
void HouseCentre(const HOUSE* h, int32_t* x, int32_t* y) {
  // The corner is the cell with the highest coordinates, so half the footprint is taken off. With
  // cornerx 20 and footw 6 the result is (20 - 3) * 16 + 8 = 280, the middle of cell 17.
  const HouseKind& k = KindOf(h);
  *x = (h->cornerx - k.footw / 2) * 16 + 8;
  *y = (h->cornery - k.footh / 2) * 16 + 8;
}

// A percentage held to 0..100, so that the factor 100 - protection used by the earthquake never
// turns negative. An unknown fence protects nothing.
int32_t FenceProtection(int32_t fence) {
  int32_t pc = fence >= 0 && fence < FenceTypeCount ? FenceTypes[fence].columns[2] : 0;
  return pc < 0 ? 0 : pc > 100 ? 100 : pc;
}

}  // namespace

// The common end of the character destructors, which do their own work first and then pass the
// same reason on. The parts may come in one call or in several, so each block tests its own bit.
// Team and type are read once at the top, before anything is unlinked.
void DESTR_Kill_Character(OPPN* p, int32_t reason) {
  const int32_t type = p->oppntype, team = p->teamno;
  if (reason & 2) {
    CountPerson(team, type, -1);
    if (type == ctCousin && TeamOk(team)) {
      // The entry is a byte record, so the reference is copied in and out with memcpy rather than
      // read through a cast pointer. Each entry naming this cousin loses the reference and has its
      // lost flag set to 1.
      const uint32_t me = TagOppn + OppnIndex(p);
      for (uint8_t* entry : TeamRecords[team].TeamCouncilTasks) {
        uint32_t ref;
        std::memcpy(&ref, entry + TaskRefAt, 4);
        if (ref != me) continue;
        std::memset(entry + TaskRefAt, 0, 4);
        const int32_t lost = 1;
        std::memcpy(entry + TaskLostAt, &lost, 4);
      }
    }
    // The officer's target is let go: both hold flags are cleared, and if it still lives it gets
    // back those of the bits 0x80, 0x4 and 0x1 that its type has in the table, then heads home.
    if (type == ctPolice && p->destOppn && (p->destOppn->flags & 0x400)) {
      OPPN* d = p->destOppn;
      d->flags &= ~(0x400u | 0x800u);
      if (d->htk) {
        d->flags |= uint32_t(CharTypes[d->oppntype >= 0 && d->oppntype < CharTypeCount ? d->oppntype : ctDummy].flags) & 0x85u;
        StartTask(d, tkWork, ActListAt(alGoHome));
      }
    }
    // The record's target is cleared only while it is still this beacon, because the record may by
    // now point at another. The index is dropped either way.
    if (type == ctBeacon && PoliceList && p->policeindex >= 0 && p->policeindex < PoliceListSize) {
      PoliceRecord& r = PoliceList[p->policeindex];
      if (r.Target.get() == p) r.Target = nullptr;
      p->policeindex = -1;
    }
  }
  if (reason & 1) {
    // sqf_inhouse decides which count is given back: the team's presence and the type's inside
    // count for someone indoors, the site mark for someone on the plot. This must match the flag
    // as it stood when the count was taken.
    if (HOUSE* h = p->currSite) {
      if (h->team != team && !(p->flags & 0x100000) && h->strangers > 0) h->strangers--;
      if (TeamOk(team)) {
        if (p->sqf_inhouse) {
          Dec(h->teampresent[team]);
          if (type >= 0 && type < ctChild1 && h->InsideCount[type] > 0) h->InsideCount[type]--;
        } else {
          Dec(h->SiteMarks[team]);
        }
      }
    }
    if (p->numcarried && p->htk == 0) DeliverCarried(p, team);
  }
  if (reason & 4) {
    UnlinkKindChain(p);
    p->flags &= ~(0x80u | 0x4u | 0x1u);
    ForgetReferences(p);
  }
  if (reason & 2) {
    LeaveFollowGroup(p);
    RemoveFromTeamList(p);
    ChainUnlink<&OPPN::nextchar, &OPPN::prevchar>(p);
    // Unlinking mends the neighbours; clearing both links here keeps this object from pointing
    // into a chain it has left.
    p->nextchar = p->prevchar = nullptr;
  }
  if (reason & 4) {
    // Only a man who died counts: one who moves into his house or is used up
    // by training leaves the world alive.
    HOUSE* h = p->htk == 0 ? p->currSite.get() : nullptr;
    if (h) {
      if (type >= 0 && type < ctChild1) {
        if (h->DeathCounts[type] < 255) h->DeathCounts[type]++;
        // Deaths are counted per type and stop at 255. For a 9 by 9 plot the limit is (8 * 8 - 4)
        // / 4 = 15, so the fifteenth death of one type clears the bit.
        if (h->DeathCounts[type] >= ((h->sizex - 1) * (h->sizey - 1) - 4) / 4) h->FLAGS2 &= ~0x4u;
      }
      if (p->sqf_inhouse && (h->FLAGS & HF_LET)) h->FLAGS |= HF_INFESTED;
    }
    if (CurrOppn == p) {
      CurrOppn = nullptr;
      UpdateCurrOppn();
    }
  }
}

// A man holds at most one block post here: the search ends at the first edge, verge or repair post
// that names him.
void DESTR_Kill_Council(OPPN* p, int32_t reason) {
  if ((reason & 2) && HBlkList) {
    for (int32_t i = 0; i < HBlkCount; i++) {
      HBlk& b = HBlkList[i];
      if (b.EdgeWorker.get() == p) {
        b.EdgeWorker = nullptr;
        break;
      }
      if (b.VergeWorker.get() == p) {
        b.VergeWorker = nullptr;
        break;
      }
      if (b.Repairer.get() == p) {
        b.Repairer = nullptr;
        break;
      }
    }
  }
  DESTR_Kill_Character(p, reason);
}

// An officer with a police record frees it and takes his beacon off the block's counts. HBlkIndex
// is then set to -1 so a second run cannot lower them again. Index -1000 marks an officer without
// a record, whose house, the saved target if there is one, stops being raided.
void DESTR_Kill_Police(OPPN* p, int32_t reason) {
  if (reason & 2) {
    if (p->policeindex >= 0 && p->policeindex < PoliceListSize && PoliceList) {
      PoliceRecord& r = PoliceList[p->policeindex];
      r.Officer = nullptr;
      if (r.HBlkIndex >= 0 && r.HBlkIndex < HBlkCount) {
        HBlk& b = HBlkList[r.HBlkIndex];
        b.Beacons--;
        if (TeamOk(p->teamno)) b.TeamBeacons[p->teamno]--;
        r.HBlkIndex = -1;
      }
    } else if (p->policeindex == -1000) {
      if (HOUSE* h = p->savtargetSite ? p->savtargetSite.get() : p->currSite.get()) h->FLAGS2 &= ~HF2_RAIDING;
    }
  }
  DESTR_Kill_Character(p, reason);
}

// The vacated home gets a fresh abodevalue, 20 plus a random part, before the common destructor
// runs.
void DESTR_Kill_Tenant(OPPN* p, int32_t reason) {
  if ((reason & 2) && p->owner) {
    p->owner->tenantOppn = nullptr;
    p->owner->abodevalue = 20 + int32_t(Random(50));
  }
  DESTR_Kill_Character(p, reason);
}

void DESTR_Kill_Delivery(OPPN* p, int32_t reason) {
  if ((reason & 2) && p->owner) {
    p->owner->tenantOppn = nullptr;
    p->owner->abodevalue = 3;
  }
  DESTR_Kill_Character(p, reason);
}

// The abode is touched only if p is still its tenant. A ghost at strength 0 is treated as having
// left, not died.
void DESTR_Kill_Undes(OPPN* p, int32_t reason) {
  if (reason & 2) {
    HOUSE* abode = p->owner;
    if (abode && abode->tenantOppn.get() == p) {
      abode->tenantOppn = nullptr;
      const bool died = p->htk == 0 && p->oppntype != ctGhost;
      const int32_t u = KindOf(abode).undestype;
      if (died) {
        abode->FLAGS2 |= 0x1;
        abode->buildwork = 0;
      }
      if (u >= 0 && u < UndesTypeCount) {
        // The table holds two low and high pairs: entries 0 and 1 for leaving, 2 and 3 for dying.
        // A pair of 10 and 30 gives 10 + Random(20).
        const int32_t a = UndesTypes[u].values[died ? 2 : 0], b = UndesTypes[u].values[died ? 3 : 1];
        abode->abodevalue = a + int32_t(Random(Range(b - a)));
      }
    }
    p->owner = nullptr;
    // A group's head is its own leader, and the followers hang on the worker links. The next
    // follower is read before the link is cleared; without that the walk would stop after one man.
    if (p->leader.get() == p) {
      OPPN* f = p->worker;
      while (f) {
        OPPN* next = f->worker;
        f->leader = nullptr;
        f->worker = nullptr;
        if (f->htk && (f->flags & 0x80)) StartTask(f, tkWork, ActListAt(alFleeHome));
        f = next;
      }
      p->worker = nullptr;
      p->leader = nullptr;
    }
  }
  DESTR_Kill_Character(p, reason);
}

void DESTR_Kill_Child(OPPN* p, int32_t reason) {
  if ((reason & 2) && p->owner) {
    p->owner->otherOppn = nullptr;
    p->owner->ChildCountdown = 10 + int32_t(Random(30));
    p->owner = nullptr;
  }
  DESTR_Kill_Character(p, reason);
}

void DESTR_Kill_Cockroach(OPPN* p, int32_t reason) {
  if ((reason & 2) && p->owner) {
    p->owner->tenantOppn = nullptr;
    p->owner->abodevalue = 10 + int32_t(Random(30));
    p->owner = nullptr;
  }
  DESTR_Kill_Character(p, reason);
}

// The home is kept in a local because the owner link is cleared before the kennel is worn. Only a
// dog at strength 0 sets DogDay and wears the kennel; otherwise just the dog-out flag goes.
void DESTR_Kill_Dog(OPPN* p, int32_t reason) {
  if ((reason & 2) && p->owner) {
    HOUSE* home = p->owner;
    const bool dead = p->htk == 0;
    if (dead) home->DogDay = GameTime;
    home->FLAGS2 &= ~HF2_DOGOUT;
    p->owner = nullptr;
    if (dead) WearGadget(home, ProductKennel, ProductWear(ProductKennel));
  }
  DESTR_Kill_Character(p, reason);
}

// Does not run the common character destructor; it only clears the team's two references, and each
// only if it still names this object.
void DESTR_Kill_Zeppelin(OPPN* p, int32_t reason) {
  if (!(reason & 4) || !TeamOk(p->teamno)) return;
  TeamData& d = TeamRecords[p->teamno];
  if (d.Helicopter.get() == p) d.Helicopter = nullptr;
  if (d.HelicopterCargo.get() == p) d.HelicopterCargo = nullptr;
}

// The house hangs on the object's destSite, which is cleared first so that a repeated call finds
// nothing to do.
void DESTR_Kill_House(OPPN* p, int32_t reason) {
  if (!(reason & 4)) return;
  HOUSE* h = p->destSite;
  p->destSite = nullptr;
  if (!h || !h->prev) return;  // gone already, or a sentinel
  const int32_t t = h->team;
  CountHouseRemoved(h);
  HBlk* b = h->hblk >= 0 && h->hblk < HBlkCount ? &HBlkList[h->hblk] : nullptr;
  if (b && TeamOk(t)) {
    b->TeamHouses[t]--;
    if (h->FLAGS2 & HF2_COMPLETE) b->TeamComplete[t]--;
  }
  if (TeamOk(t)) TeamRecords[t].BuiltArea -= (h->sizex + 1) * (h->sizey + 1);
  // Out of the house list and the block's ring.
  if (HOUSE* n = h->next) n->prev = h->prev;
  if (HOUSE* v = h->prev) v->next = h->next;
  // If the block's first house goes, the next in the ring takes its place; a ring whose only
  // member points at itself leaves the block with none.
  if (b && b->pFirstHouse.get() == h) b->pFirstHouse = h->ringnext.get() == h ? nullptr : h->ringnext.get();
  if (h->ringnext && h->ringnext.get() != h) {
    h->ringnext->ringprev = h->ringprev;
    h->ringprev->ringnext = h->ringnext;
  }
  // Marks the record as gone: an earthquake still holding this pointer compares ids and then
  // ignores the house.
  h->id = 0;
  if (CurrHouse == h) {
    SetVPmode(0, 0, nullptr, 0, 0);
    CurrHouse = nullptr;
  }
  FreeHouseBuffer(h);
}

void SetEarthquakeSite(OPPN* quake, HOUSE* site) {
  quake->destSite = site;
  quake->aivar = site ? site->id : 0;
  if (!site) return;
  HouseCentre(site, &quake->DestnX, &quake->DestnY);
  // A fence protecting 30 percent gives (100 - 30) * 100 = 7000, and gas in the house doubles that
  // to 14000.
  int32_t strength = (100 - FenceProtection(site->fence)) * 100;
  if (site->GadgetCondition[ProductGas]) strength *= 2;
  quake->force = strength;
}

void DESTR_Earthquake(OPPN* p, int32_t reason) {
  if (!(reason & 4) || !pHouseList) return;
  // The starting house may be gone: only its copied centre and strength count.
  const HOUSE* s = p->destSite;
  // An id of 0 means freed, another id means the record was reused. The pointer serves only to
  // exempt the starting house from its own quake.
  if (s && (s->id == 0 || s->id != p->aivar)) s = nullptr;
  const int32_t strength = p->force, sx = p->DestnX, sy = p->DestnY;
  PlaySound(SoundQuake, 0);
  bool targetHit = false;
  HOUSE* next = nullptr;
  for (HOUSE* h = FirstHouse(); h; h = NotTail(next)) {
    // Read before the body, since DestroyHouse may take h out of the list.
    next = h->next;
    if (h == s || !(h->FLAGS & HF_COMPLETE) || (h->FLAGS2 & 0x20000000) || (h->FLAGS & HF_HQ)) continue;
    // This stands ahead of the distance test, so a house of the mission's target team counts, and
    // the money is booked, however far it lies from the centre.
    if (LevelNo == 12 && !fNetworkGame && p->teamno == MyTeam && h->team == MissionTeam(1)) {
      if (OPPN* e = CreateEffect((h->cornerx + 1) * 16, (h->cornery + 1) * 16, DebrisScripts[0])) {
        e->zadjust = -32;
        e->specialaction = 3;
        e->taskcount = 2000;
      }
      ChargeMoney(-2000, MyTeam, SpendNone);
      targetHit = true;
    }
    int32_t hx, hy;
    HouseCentre(h, &hx, &hy);
    const int32_t d = (hx > sx ? hx - sx : sx - hx) + (hy > sy ? hy - sy : sy - hy);
    if (d > QuakeReach) continue;
    // Falls off evenly with distance; 51200 is 512 * 100. Strength 10000 at distance 256 against
    // 20 percent protection gives 10000 * 256 * 80 / 51200 = 4000.
    int64_t damage = int64_t(strength) * (QuakeReach - d) * (100 - FenceProtection(h->fence)) / 51200;
    // Curtains are worn even when the damage left is too small to count below.
    if (h->ObjectBytes[ProductCurtains] > 15) {
      damage = damage * (100 - CurtainProtectionPC) / 100;
      WearGadget(h, ProductCurtains, ProductWear(ProductCurtains));
    }
    if (damage <= 1000) continue;
    // Damage of 4000 costs the house 16000 strength and, if it stands, picks debris script 1.
    h->HTK -= int32_t(4 * damage);
    if (h->HTK <= 0) {
      DestroyHouse(h, 0);
    } else {
      h->FLAGS2 |= 0x20;
      const uint16_t* debris = DebrisScripts[damage < 3000 ? 0 : damage < 5000 ? 1 : 3];
      if (OPPN* e = CreateEffectAtCell(h->cornerx + 1, h->cornery + 1, debris)) e->zadjust = -32;
    }
  }
  // Counted once per quake, however many target houses were met.
  if (targetHit) {
    MissCount[0]++;
    TimeOfCompletion = GameTime;
  }
}
