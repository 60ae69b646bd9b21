/*
 * Gives scripts their named hooks: conditions that hand back arg or 0, effects that change the
 * object or the map, and accessors for two globals. The plain conditions run a small test through
 * IfOwner or IfCurrSite, which deal with a missing house. A name becomes an index through
 * FindSeqCallback or FindScriptGlobal, and the index picks a table row holding the function
 * pointers. Three of the branch callbacks do more than test: they write activitycount, step the
 * drawing offsets, or raise the shared AmbientLevel.
 */
#include "sim/seq_callbacks.h"

#include <cstdlib>
#include <cstring>

#include "media/map_origin.h"
#include "media/sound.h"
#include "media/work_screen.h"
#include "world/fence_types.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/team_ids.h"
#include "world/tenant_class_ids.h"
#include "world/world_state.h"

int32_t fHoldHouseAnims;

namespace {

// arg when the owner house exists and passes the test, else 0.
template <class F>
int32_t IfOwner(OPPN* p, int32_t arg, F test) {
  HOUSE* h = p->owner;
  return h && test(*h) ? arg : 0;
}
template <class F>
int32_t IfCurrSite(OPPN* p, int32_t arg, F test) {
  HOUSE* h = p->currSite;
  return h && test(*h) ? arg : 0;
}

}  // namespace

int32_t SeqIfOwnerUpgrading(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return h.STATE == 5; });
}
int32_t SeqIfOwnerFlag800(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return (h.FLAGS & 0x800) != 0; });
}
// Looks at two overlay cells past the corner: for a corner at (10, 20) these are (11, 19) and (11,
// 18), and one non-zero cell is enough.
int32_t SeqIfOwnerSpfxBehind(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) {
    return SpfxAt(h.cornerx + 1, h.cornery - 1) != 0 || SpfxAt(h.cornerx + 1, h.cornery - 2) != 0;
  });
}
int32_t SeqIfCurrSiteParty(OPPN* p, int32_t arg) {
  return IfCurrSite(p, arg, [](const HOUSE& h) { return h.PartyStart != 0; });
}
// Written out instead of using IfCurrSite, because a missing house has to give arg here and the
// helper would give 0.
int32_t SeqIfCurrSiteNotHaunted(OPPN* p, int32_t arg) {
  HOUSE* h = p->currSite;
  return !h || !(h->FLAGS & 0x400000) ? arg : 0;
}
int32_t SeqIfCurrSiteFree(OPPN* p, int32_t arg) {
  return IfCurrSite(p, arg, [](const HOUSE& h) {
    // A house whose tenant character has another currSite counts as taken. With the tenant in this
    // same house it is free unless bit 0x40000000, the one SeqIfOwnerKidnapped tests, is set.
    OPPN* t = h.tenantOppn;
    return !t || (t->currSite == &h && !(h.FLAGS & 0x40000000));
  });
}
int32_t SeqIfOwnerEmpty(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return h.tenantclass == TC_EMPTY; });
}
int32_t SeqIfOwnerCockroaches(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return h.tenantclass == TC_COCKROACH; });
}
int32_t SeqIfOwnerCouncil(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return h.team == TEAM_COUNCIL && (h.FLAGS2 & 0x100000); });
}
int32_t SeqIfOwnerWaterSpout(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return (h.FLAGS & 0x40000) != 0; });
}
int32_t SeqIfOwnerHaunted(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return (h.FLAGS & 0x400000) != 0; });
}
int32_t SeqIfOwnerCount(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return h.newtenantmark >= 1; });
}
int32_t SeqIfOwnerKidnapped(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return (h.FLAGS & 0x40000000) != 0; });
}
int32_t SeqIfOwnerGateShut(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return (h.FLAGS2 & 0x200) != 0; });
}
int32_t SeqIfOwnerUpgrading2(OPPN* p, int32_t arg) { return SeqIfOwnerUpgrading(p, arg); }
int32_t SeqIfOwnerByteSet(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return h.PendingIndoor != 0; });
}
int32_t SeqIfOwnerPicketed(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return h.Picket != 0; });
}
// With FLAGS bit 0x80 clear, both this and SeqIfOwnerLetSettingNot8 give 0, so one failing does
// not mean that the other holds.
int32_t SeqIfOwnerLetSetting8(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return (h.FLAGS & 0x80) && h.OccupantType == 8; });
}
int32_t SeqIfOwnerLetSettingNot8(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return (h.FLAGS & 0x80) && h.OccupantType != 8; });
}
int32_t SeqIfOwnerPrisonersNotHoods(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return h.prisoners != 0 && h.kind != HK_HOODS; });
}
int32_t SeqIfDestOppnInHouse(OPPN* p, int32_t arg) {
  OPPN* d = p->destOppn;
  return d && d->sqf_inhouse ? arg : 0;
}
int32_t SeqIfOwnerPrisonersHoods(OPPN* p, int32_t arg) {
  return IfOwner(p, arg, [](const HOUSE& h) { return h.prisoners != 0 && h.kind == HK_HOODS; });
}

int32_t SeqSetValueLevel(OPPN* p, int32_t arg) {
  HOUSE* h = p->owner;
  if (!h) return 0;
  int32_t v = h->PoliceInterest;
  bool raid = (h->FLAGS2 & 0x200000) != 0;
  // This exit leaves activitycount as it was, so a script that gets 0 back must not read a fresh
  // level from it. Past it, 60000 stores 0, 75000 stores 1 and 95000 stores 2, while the raid bit
  // stores 4 whatever the value.
  if (!raid && v <= 50000) return 0;
  if (raid)
    p->activitycount = 4;
  else if (v >= 70000 && v < 90000)
    p->activitycount = 1;
  else if (v >= 90000 && v < 110000)
    p->activitycount = 2;
  else
    p->activitycount = 0;
  return arg;
}

// Moves the offsets towards zero by 1 in x and 3 in z per call, and drops flag 0x2000 on the call
// that reaches zero in both. From xadjust 2 and zadjust -7 the calls give (1, -4), (0, -1) and (0,
// 0); the next call finds the flag clear and returns 0.
int32_t SeqSettleAdjust(OPPN* p, int32_t arg) {
  if (!(p->flags2 & 0x2000)) return 0;
  if (p->xadjust > 0) p->xadjust -= 1;
  else if (p->xadjust < 0) p->xadjust += 1;
  if (p->zadjust > 3) p->zadjust -= 3;
  else if (p->zadjust < -3) p->zadjust += 3;
  else p->zadjust = 0;
  if (p->xadjust == 0 && p->zadjust == 0) p->flags2 &= ~0x2000u;
  return arg;
}

// Returns arg on every path, so the branch is taken whether or not the object is heard. The screen
// position is worked out afresh because the distances below are measured from the middle of the
// view.
int32_t SeqNoteSoundLevel(OPPN* p, int32_t arg) {
  if (!MapViewW) return arg;
  p->scrnx = p->xpos - p->ypos;
  SetScrnY(p, (p->xpos + p->ypos) >> 1);
  int32_t viewScrnX = (Xorigin - Yorigin) * 16;
  int32_t viewScrnY = ((Xorigin + Yorigin + 1) * 16) / 2;
  int32_t dx = std::abs(p->scrnx - viewScrnX - MapViewW / 2);
  int32_t dy = std::abs(p->scrny - viewScrnY - MapViewH / 2);
  if (dx >= 650 || dy >= 475) return arg;
  int32_t full = p->scalevolume ? p->scalevolume : 65535;
  // Full volume holds up to 350 across and 175 down, then fades linearly to nothing at 650 and
  // 475. With full at 65535, dx 500 gives 65535 * 150 / 300 = 32767 and dy 400 gives 16383; the
  // smaller one counts.
  int32_t l = full;
  if (dx > 350) l = full * (650 - dx) / 300;
  if (dy > 175) {
    int32_t ly = full * (475 - dy) / 300;
    if (ly < l) l = ly;
  }
  // AmbientLevel is raised here but not lowered, so the loudest object noted so far decides it.
  if (l > AmbientLevel) AmbientLevel = l;
  return arg;
}

namespace {

// An overlay value above 0xC000 gets 0x4000 added (16-bit); true when it did.
bool RevealCell(int32_t x, int32_t y) {
  if (!SpfxMap || !OnMap(x, y)) return false;
  uint16_t& v = SpfxMap[y * MapWidth + x];
  if (v <= 0xC000) return false;
  // The sum wraps in 16 bits: 0xC001 becomes 0x0001 and 0xFFFF becomes 0x3FFF. A revealed value is
  // therefore below the threshold, and revealing the same cell again does nothing.
  v = uint16_t(v + 0x4000);
  return true;
}

}  // namespace

void SeqRevealSiteBorder(OPPN* p) {
  HOUSE* h = p->destSite;
  if (!h) return;
  // Both ends are inclusive, so a plot with farx 20 and sizex 4 covers columns 16 to 20. The first
  // loop takes the two rows with their corners, the second the columns between them.
  int32_t x0 = h->farx - h->sizex, y0 = h->fary - h->sizey, x1 = h->farx, y1 = h->fary;
  for (int32_t x = x0; x <= x1; x++) {
    RevealCell(x, y0);
    if (y1 != y0) RevealCell(x, y1);
  }
  for (int32_t y = y0 + 1; y < y1; y++) {
    RevealCell(x0, y);
    if (x1 != x0) RevealCell(x1, y);
  }
  RedrawIfHouseOnScreen(h);
}

void SeqRevealTile(OPPN* p) {
  int32_t x = p->xpos / 16, y = p->ypos / 16;
  if (RevealCell(x, y)) RedrawIfTileOnScreen(x, y);
}

void SeqSetFenceRepeats(OPPN* p) {
  HOUSE* h = p->currSite;
  if (!h || h->fence < 0 || h->fence >= FenceTypeCount) {
    p->seq_reploop = 3;
    return;
  }
  // Whole 16-unit steps plus one: a value of 40 gives 40 / 16 + 1 = 3 repeats. A missing house or
  // a fence number outside the table gets 3 as well.
  p->seq_reploop = FenceTypes[h->fence].columns[2] / 16 + 1;
}

// Row order is part of the interface, as a row's index is what FindSeqCallback returns. Keep the
// row count equal to SeqCallbackCount: a missing row would have a null name, which the search
// hands to strcmp.
const SeqCallback SeqCallbacks[SeqCallbackCount] = {
    {"SeqIfOwnerUpgrading", nullptr, SeqIfOwnerUpgrading},
    {"SeqIfOwnerFlag800", nullptr, SeqIfOwnerFlag800},
    {"SeqIfOwnerSpfxBehind", nullptr, SeqIfOwnerSpfxBehind},
    {"SeqIfCurrSiteParty", nullptr, SeqIfCurrSiteParty},
    {"SeqIfCurrSiteNotHaunted", nullptr, SeqIfCurrSiteNotHaunted},
    {"SeqIfCurrSiteFree", nullptr, SeqIfCurrSiteFree},
    {"SeqIfOwnerEmpty", nullptr, SeqIfOwnerEmpty},
    {"SeqIfOwnerCockroaches", nullptr, SeqIfOwnerCockroaches},
    {"SeqIfOwnerCouncil", nullptr, SeqIfOwnerCouncil},
    {"SeqIfOwnerWaterSpout", nullptr, SeqIfOwnerWaterSpout},
    {"SeqIfOwnerHaunted", nullptr, SeqIfOwnerHaunted},
    {"SeqIfOwnerCount", nullptr, SeqIfOwnerCount},
    {"SeqIfOwnerKidnapped", nullptr, SeqIfOwnerKidnapped},
    {"SeqIfOwnerGateShut", nullptr, SeqIfOwnerGateShut},
    {"SeqIfOwnerUpgrading2", nullptr, SeqIfOwnerUpgrading2},
    {"SeqIfOwnerByteSet", nullptr, SeqIfOwnerByteSet},
    {"SeqIfOwnerPicketed", nullptr, SeqIfOwnerPicketed},
    {"SeqIfOwnerLetSetting8", nullptr, SeqIfOwnerLetSetting8},
    {"SeqIfOwnerLetSettingNot8", nullptr, SeqIfOwnerLetSettingNot8},
    {"SeqIfOwnerPrisonersNotHoods", nullptr, SeqIfOwnerPrisonersNotHoods},
    {"SeqIfDestOppnInHouse", nullptr, SeqIfDestOppnInHouse},
    {"SeqIfOwnerPrisonersHoods", nullptr, SeqIfOwnerPrisonersHoods},
    {"SeqSetValueLevel", nullptr, SeqSetValueLevel},
    {"SeqSettleAdjust", nullptr, SeqSettleAdjust},
    {"SeqNoteSoundLevel", nullptr, SeqNoteSoundLevel},
    {"SeqRevealSiteBorder", SeqRevealSiteBorder, nullptr},
    {"SeqRevealTile", SeqRevealTile, nullptr},
    {"SeqSetFenceRepeats", SeqSetFenceRepeats, nullptr},
};

const ScriptGlobal ScriptGlobals[ScriptGlobalCount] = {
    {"SyncCount", [] { return SyncCount.load(); }, [](int32_t v) { SyncCount = v; }},
    {"fHoldHouseAnims", [] { return fHoldHouseAnims; }, [](int32_t v) { fHoldHouseAnims = v; }},
};

int32_t FindSeqCallback(const char* name) {
  for (int32_t i = 0; i < SeqCallbackCount; i++)
    if (std::strcmp(SeqCallbacks[i].name, name) == 0) return i;
  return -1;
}

int32_t FindScriptGlobal(const char* name) {
  for (int32_t i = 0; i < ScriptGlobalCount; i++)
    if (std::strcmp(ScriptGlobals[i].name, name) == 0) return i;
  return -1;
}
