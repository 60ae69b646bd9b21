/*
 * Gives characters their dealings with houses: points in and around a plot, tools and their force,
 * the next house to repair, and the steps that build, condemn, blow up or flag a site. The Sat
 * functions are steps of an action list, called by DispatchSat in intelligence.cpp with currSite
 * or targetSite already set. Most of them finish at once by setting fetchNext and `again`, so the
 * following word of the list runs in the same tick. Fatal texts are put together piece by piece in
 * ErrorMsg, so MsgCopy has to come before the first MsgAppend.
 */
#include "sim/house_work.h"

#include <cstdio>

#include "game/team_money.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/intelligence.h"
#include "sim/sat_cases.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "sim/char_types.h"
#include "sim/tool_ids.h"
#include "sim/tool_types.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/chain_walks.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"
#include "world/world_state.h"

namespace {

// Stops a negative span from turning into a huge unsigned bound: -16 cast straight to uint32_t
// would be 4294967280.
uint32_t Range(int32_t n) { return n > 0 ? uint32_t(n) : 0u; }

constexpr int32_t ActionStand = 2, ActionBuild = 19;

const char* TypeName(const OPPN* p) {
  return p && p->oppntype >= 0 && p->oppntype < ctDummy ? CharTypes[p->oppntype].name : nullptr;
}

void AppendWho(const OPPN* p) {
  if (!p) return;
  MsgAppend(TeamNameForText(p->teamno));
  if (const char* t = TypeName(p)) {
    MsgAppend(" ");
    MsgAppend(t);
  }
}

}  // namespace

const char* TeamNameForText(int32_t team) {
  if (team < 0 || team >= TeamCount) return "?";
  const char* n = TeamInfo[team].name.get();
  return n ? n : TeamRowNames[team];
}

// With a null character the text simply ends after "of ", because AppendWho adds nothing then.
void CheckPtr(OPPN* p, const void* ptr, const char* what) {
  if (ptr) return;
  MsgCopy("NULL ");
  MsgAppend(what);
  MsgAppend(" of ");
  AppendWho(p);
  FatalError(ErrorMsg, 0);
}

// Draws from two overlapping strips, both measured back from the far corner: one runs the full
// plot width between cornery and fary, the other the full plot height between cornerx and farx.
// With sizex 6 and fary three cells past cornery, the first strip gives dx 0..79 and dy 0..31 map
// units.
void FindFrontGarden(HOUSE* h, int32_t* x, int32_t* y, const char* caller, OPPN* p) {
  if (!h) FatalError("NULL hptr in FindFrontGarden()", 0);
  if (h->STATE > HS_UPGRADING) {
    MsgCopy(caller);
    MsgAppend(" attempted to find FrontGarden of Dying House");
    if (p) {
      MsgAppend(" by ");
      AppendWho(p);
    }
    FatalError(ErrorMsg, 0);
  }
  for (int32_t i = 0; i < PlaceAttempts; i++) {
    int32_t dx, dy;
    if (Random(2) == 0) {
      dx = int32_t(Random(Range((h->sizex - 1) * 16)));
      dy = int32_t(Random(Range((h->fary - h->cornery - 1) * 16)));
    } else {
      dx = int32_t(Random(Range((h->farx - h->cornerx - 1) * 16)));
      dy = int32_t(Random(Range((h->sizey - 1) * 16)));
    }
    *x = h->farx * 16 - dx;
    *y = h->fary * 16 - dy;
    if (ColdAt(*x >> 4, *y >> 4) & (COLD_FRAME | COLD_FREE)) return;
  }
  HouseDoorCell(h, x, y);
}

// The low two bits of doorside pick the way out: +x, +y, -x, -y. A door at (10, 20) with side 1
// gives cell (10, 22) and the point (168, 360).
void FindKerbside(const HOUSE* h, int32_t* x, int32_t* y) {
  static const int32_t dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
  if (!h || h->STATE > HS_UPGRADING) FatalError("Attempt to find Kerbside of Dying House", 0);
  int32_t cx = h->doorx + 2 * dx[h->doorside & 3], cy = h->doory + 2 * dy[h->doorside & 3];
  if (!(ColdAt(cx, cy) & COLD_OPEN)) {
    char text[64];
    std::snprintf(text, sizeof text, "House at 0x%X,0x%X has no kerb", unsigned(cx), unsigned(cy));
    MsgCopy(text);
    FatalError(ErrorMsg, 0);
  }
  *x = cx * 16 + 8;
  *y = cy * 16 + 8;
}

// Each axis is drawn from -w..w-1 and then pushed away from zero by min. With min 32 and max 96 an
// offset is -96..-33 or 32..95. Both axes are pushed, so a min above zero leaves the four corner
// blocks of the ring.
HOUSE* RandomPosnNear(int32_t x, int32_t y, int32_t min, int32_t max, int32_t* ox, int32_t* oy) {
  const int32_t w = max - min;
  int32_t px = x, py = y;
  bool found = false;
  for (int32_t i = 0; i < PlaceAttempts && !found; i++) {
    int32_t a = int32_t(Random(Range(2 * w))) - w;
    int32_t dx = a < 0 ? a - min : a + min;
    a = int32_t(Random(Range(2 * w))) - w;
    int32_t dy = a < 0 ? a - min : a + min;
    px = x + dx;
    py = y + dy;
    // The map bounds are tested before the cell is read.
    found = px >= 0 && py >= 0 && px < MapWidth * 16 && py < MapHeight * 16 && (ColdAt(px >> 4, py >> 4) & COLD_FREE);
  }
  if (!found) {
    px = x;
    py = y;
  }
  *ox = px;
  *oy = py;
  return ColdAt(px >> 4, py >> 4) & COLD_CLAIMED ? HouseAtMapPos(px, py) : nullptr;
}

void SetOppnTool(OPPN* p, int32_t tool) {
  const int32_t type = p->oppntype >= 0 && p->oppntype < CharTypeCount ? p->oppntype : ctDummy;
  if (tool < 0) tool = type == ctWorker ? int32_t(Random(TOOL_RIVET + 1)) : CharTypes[type].defaultTool;
  // The knife becomes tool 6, 7 or 8 by the grade of the team's headquarters, and experience is
  // raised to that grade's floor but not lowered. A man with experience 40 and a HOMEBASE2
  // headquarters gets tool 7 and experience 56.
  if (tool == TOOL_GKNIFE) {
    int32_t level = 0;
    const HOUSE* hq = p->teamno >= 0 && p->teamno < TeamCount && TeamRecords ? TeamRecords[p->teamno].HQ.get() : nullptr;
    if (hq && hq->kind == HK_HOMEBASE2) level = 1;
    if (hq && hq->kind == HK_HOMEBASE3) level = 2;
    if (LevelNo < 11 && !fNetworkGame) level = 2;
    static const int32_t least[3] = {0, 56, 68};
    if (p->experience < least[level]) p->experience = least[level];
    tool = 6 + level;
  }
  if (tool < 0 || tool >= ToolTypeCount) tool = 0;
  p->tool = tool;
  p->force = CharTypes[type].forceBase * ToolTypes[tool].forceFactor;
  p->sqf_update = 1;
}


// Compares living Workers inside their own headquarters on three keys in turn: not led before led,
// then less experience, then the cheaper tool. A difference in one key settles it, so an unled man
// with experience 50 beats a led one with 10. On a full tie the first found stays.
OPPN* FindSpareWorker(int32_t team) {
  if (!OppnList || team < 0 || team >= TeamCount || !TeamRecords) return nullptr;
  const HOUSE* hq = TeamRecords[team].HQ;
  if (!hq) return nullptr;
  OPPN* best = nullptr;
  for (OPPN* p = FirstChar(); p; p = NextChar(p)) {
    if (p->oppntype != ctWorker || p->teamno != team || !p->htk || !p->sqf_inhouse || p->currSite.get() != hq) continue;
    if (!best) {
      best = p;
      continue;
    }
    const bool pLed = p->leader, bLed = best->leader;
    if (pLed != bLed) {
      if (!pLed) best = p;
      continue;
    }
    if (p->experience != best->experience) {
      if (p->experience < best->experience) best = p;
      continue;
    }
    auto price = [](const OPPN* o) { return o->tool >= 0 && o->tool < ToolTypeCount ? ToolTypes[o->tool].price : 0; };
    if (price(p) < price(best)) best = p;
  }
  return best;
}

int32_t HouseOccupancy(const HOUSE* h) {
  if (!h) return 0;
  int32_t r = 0;
  for (OPPN* p = FirstWorker(); p; p = NextWorker(p)) {
    if (p->currSite.get() != h || p->teamno != h->team) continue;
    r |= p->sqf_inhouse ? 2 : 1;
    if (r == 3) break;
  }
  return r;
}

// Walks the block's ring from the house after the given one, which therefore comes last. The first
// candidate ends the search at once if it is below half strength; otherwise a later one replaces
// it only when below half and weaker. After a first find at 80%, houses at 45% and then 30% each
// take over.
void PickHouseToRepair(OPPN* k, HOUSE* house) {
  if (!k || !k->htk || !house) return;
  HOUSE* found = nullptr;
  int32_t foundPct = 0;
  auto consider = [&](HOUSE* h) {
    // Bits 0x10000000 and 0x4000 must be set while 0x2000 and 0x1000 are clear.
    if (h->team != k->teamno || (h->FLAGS & 0x10007000) != 0x10004000) return false;
    const int32_t max = h->maxhtk > 0 ? h->maxhtk : 1;
    const bool low = int64_t(h->HTK) * 2 < max;
    const int32_t pct = int32_t(int64_t(h->HTK) * 100 / max);
    if (!found) {
      found = h;
      foundPct = pct;
      return low;
    }
    if (low && pct < foundPct) {
      found = h;
      foundPct = pct;
    }
    return false;
  };
  HOUSE* start = house->ringnext ? house->ringnext.get() : house;
  for (HOUSE* h = start;; h = h->ringnext) {
    if (!h || consider(h)) break;
    if (h == house) break;
  }
  if (!found) return;
  const bool haunted = k->currSite && (k->currSite->FLAGS & HF_HAUNTED);
  StartTask(k, tkWork, ActListAt(alRepairHouse));
  HouseDoorPosn(found, &k->DestnX, &k->DestnY, 0);
  k->destSite = found;
  found->FLAGS |= HF_REPAIRING;
  if (haunted) SetSlowMoveSpeed(k);
}

namespace {

void Next(OPPN* p, bool& again) {
  p->fetchNext = 1;
  again = true;
}

bool FleesCondemned(const OPPN* o, int32_t team) {
  return team == 0 || o->teamno == team || (o->teamno >= 0 && o->teamno < TeamCount && TeamInfo[o->teamno].Computer);
}

}  // namespace

// Acts only on the first pass after the fetch. When building is not possible it sets fetchNext
// without `again`, so the list moves on in the next tick.
void SatBuild(OPPN* p, bool&) {
  if (!p->newSubaction) return;
  p->newSubaction = 0;
  HOUSE* h = p->currSite;
  if (!h) {
    SetAction(p, ActionBuild);
  } else if (h->strangers == 0 && (p->flags2 & 0x20)) {
    SetAction(p, ActionBuild);
    if (p->oppntype == ctWorker) AddExperience(p, nullptr);
  } else {
    SetAction(p, ActionStand);
    p->fetchNext = 1;
  }
}

void SatDoneRoad(OPPN* p, bool& again) {
  p->activity = 15;
  Next(p, again);
}

// One pass over the characters, each getting at most one treatment: people on the site who must
// flee, then team mates heading for it, then team mates whose interrupted task points to it.
void SatCondemnSite(OPPN* p, bool& again) {
  CheckPtr(p, p->targetSite.get(), "targetSite in SatCondemnSite");
  HOUSE* h = p->targetSite;
  h->FLAGS |= HF_CONDEMNED;
  if (p->teamno == MyTeam) PlaySound(SND_SIREN1, 0);
  const int32_t t = p->teamno;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    if (o == p || (o->flags & 0x4020080) != 0x80) continue;
    if (o->currSite.get() == h && FleesCondemned(o, t)) {
      if (!(o->flags & 0x800000))
        StartTask(o, tkWork, ActListAt(alFleeHome));
      else
        RestartGroupAction(o);
    } else if (o->teamno == t && (o->destSite.get() == h || o->targetSite.get() == h)) {
      if (o->oppntype == ctFixer && o->tool == TOOL_AUTOTOOL && !(o->flags2 & 0x100))
        StartTask(o, tkWork, ActListAt(alStand));
      else if (o->oppntype != ctDummy)
        StartTask(o, tkWork, ActListAt(alFleeHome));
    } else if (o->teamno == t && o->sqf_interrupted &&
               (o->savdestSite.get() == h || o->savtargetSite.get() == h)) {
      // Only the saved task is rewritten; what the man does now goes on. Clearing the saved
      // pointers keeps the resumed task from leading back to this house.
      o->savtask = tkWork;
      o->savsubactionLoop = ActListAt(alGoHome);
      o->savdestSite = nullptr;
      o->savtargetSite = nullptr;
      o->savdestOppn = nullptr;
    }
  }
  Next(p, again);
}

// Destroys the target only if it belongs to the character's own team. The refund is booked as
// negative spending: a baseprice of 1000 gives SpendMoney(-250).
void SatDetonate(OPPN* p, bool& again) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satDetonate");
  HOUSE* h = p->targetSite;
  p->targetSite = nullptr;
  if (h->team == p->teamno) {
    // A quarter of the kind's baseprice, the site's price and the built price
    // a house is valued at alike (unitprice prices a plot's extra cells).
    const HouseKind& k = HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : 0];
    SpendMoney(-(k.baseprice / 4), p->teamno, SpendPlotRefunds);
    DestroyHouse(h, 1);
  }
  Next(p, again);
}

void SatDemolish(OPPN* p, bool& again) {
  CheckPtr(p, p->targetSite.get(), "targetSite in satDemolish");
  HOUSE* h = p->targetSite;
  p->targetSite = nullptr;
  DestroyHouse(h, 1);
  Next(p, again);
}

// The operand is the negated mask: 0xFFFFFFF0 sets bit 0x10.
void SatSetHFlags(OPPN* p, bool& again) {
  const uint32_t w = ReadSatOperand(p);
  CheckPtr(p, p->currSite.get(), "currSite in satSetHFlags");
  p->currSite->FLAGS |= 0u - w;
  Next(p, again);
}

// Since w - 1 is the complement of 0 - w, the same operand clears just the bits SatSetHFlags sets:
// 0xFFFFFFF0 becomes the mask 0xFFFFFFEF. The operand is read even without a house, so the list
// stays in step.
void SatClrHFlags(OPPN* p, bool& again) {
  const uint32_t w = ReadSatOperand(p);
  if (HOUSE* h = p->currSite) h->FLAGS &= w - 1;
  Next(p, again);
}

// Later tests overwrite earlier ones, so their order is the priority, with the spout highest. A
// haunted house under upgrade shows "WORKMEN.", and a party there turns that into "Default.".
const char* HouseFlicName(const HOUSE* h) {
  if (!h) return "DEFAULT.";
  const char* name = h->kind >= 0 && h->kind < HouseKindCount && HouseKinds[h->kind].flicname
                         ? HouseKinds[h->kind].flicname
                         : "DEFAULT.";
  if (h->FLAGS & HF_LOWCLASS)
    for (int32_t t = 0; t < TeamCount; t++)
      if (t != h->team && h->teampresent[t]) name = "HSEFIGHT.";
  if (h->tenantclass == TC_EMPTY) name = "HEMPTY_.";
  if (h->tenantclass == TC_COCKROACH) name = "INFESTED.";
  if (h->FLAGS & HF_HAUNTED) name = "Default.";
  if (h->STATE == HS_UPGRADING) name = "WORKMEN.";
  if (h->PartyStart) name = "Default.";
  if (h->FLAGS & HF_SPOUT) name = "HSEWATER.";
  return name;
}
