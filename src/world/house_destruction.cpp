// A house destroyed: its tenant, the people inside and bound to it, its plot,
// the block's fence, the ruin and the teams' reactions.
#include <cstring>

#include "game/house_events.h"
#include "game/mission_end.h"
#include "game/placed_objects.h"
#include "media/map_origin.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "net/command_log.h"
#include "net/network.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/combat.h"
#include "sim/movement.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/tasks.h"
#include "sim/tool_ids.h"
#include "world/chain_walks.h"
#include "world/fence_types.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/map_view_hooks.h"
#include "world/pools.h"
#include "world/team_info.h"
#include "world/world_state.h"

// Turns a standing house into a ruin and undoes what the rest of the world holds on it.
// DestroyHouse copies the house's team, kind, tenant class and plot first, then sends the tenant
// away, marks the house destroyed, and only then releases characters, orders, police cases and
// council tasks that refer to it. The map follows: plot cells, border items, then the block's
// fence. Last come the ruin object, stress for the block's ring of houses, sound, and the
// headquarters and mission outcomes. The helpers work on the shared maps and object list and rely
// on that order.
void (*HeadquartersLost)(int32_t team);

namespace {

constexpr uint32_t TagHouse = 0x6000;      // a council-task entry naming a house
constexpr int32_t TaskHouseAt = 20;        // byte position of that reference in the entry
constexpr int32_t TaskDoneAt = 8;          // byte position of the entry's done word
constexpr int32_t FireballCount = 16;

// Guards the indexing of TeamRecords by a house's team, which is a plain signed field.
bool ValidTeam(int32_t t) { return t >= 0 && t < TeamCount; }

// The border items of the plot: animations on a wet plot, else effects; the cells empty.
void ClearBorderItem(int32_t x, int32_t y, bool wet) {
  // Cells off the map or already empty are left alone, so a plot one cell wide or high, whose two
  // border passes meet the same cells, shows its effects once.
  if (!OnMap(x, y)) return;
  uint16_t& v = SpfxMap[y * MapWidth + x];
  if (!v) return;
  if (wet) {
    if (int32_t row = SpfxItemRow(v); row && OppnList) {
      if (OPPN* a = AllocOppnSpare()) {
        InsertOppn(OppnList, a, x * 16 + 7, y * 16 + 7);
        InitSeq(a, DebrisScript);
        a->frameno = SpfxTypes[row].buildframe | 0x8000000;
        // Cell codes are built as row * 5 + team, as in MendCell, so the remainder gives back the
        // colour: row 12 for team 3 is 63, and 63 % 5 is 3.
        a->teamremap = v % 5;
        a->main_prg = PrgId::Animate_prg;
        ResortOppn(a);
      }
    }
  } else {
    CreateEffectAtCell(x, y, DustScript);
  }
  // The code is cleared last because the wet case still needs it for the row and the team.
  v = 0;
  RedrawIfTileOnScreen(x, y);
}

// Lays one fence item of the block owner's colour, without animation.
void MendCell(int32_t row, int32_t team, int32_t x, int32_t y) {
  if (OnMap(x, y)) SetSpfxTile(uint16_t(row * 5 + team), x, y, 0);
}

// Mends the block's fence ring where the plot x0..x1 by y0..y1 lies against it.
void MendBlockFence(const HBlk& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // The ring runs one cell inside the block's frame: a frame from x 10 to 30 has its fence at x 11
  // and 29. Only a plot edge lying exactly on the ring gets mended. A block without a valid owner
  // uses team 0's colour.
  const FenceType& f = FenceTypes[FENCE_ELECTRIC];
  const int32_t team = b.Owner >= 0 && b.Owner < TeamCount ? b.Owner : 0;
  const int32_t rx0 = b.x0 + 1, ry0 = b.y0 + 1, rx1 = b.x1 - 1, ry1 = b.y1 - 1;
  auto column = [&](int32_t x, bool right) {
    for (int32_t y = y0; y <= y1; y++) {
      if (y < ry0 || y > ry1) continue;
      if (y == ry0 || y == ry1)
        MendCell(right ? f.endRow : f.postRow, team, x, y);
      else
        MendCell(f.postRow + 3 + int32_t(Random(2)), team, x, y);
    }
  };
  auto row = [&](int32_t y) {
    for (int32_t x = x0; x <= x1; x++) {
      if (x < rx0 || x > rx1) continue;
      if (x == rx1)
        MendCell(f.endRow, team, x, y);
      else if (x == rx0)
        MendCell(f.postRow, team, x, y);
      else
        MendCell(f.postRow + 1 + int32_t(Random(2)), team, x, y);
    }
  };
  // Columns go first, so where a column and a row share a corner the row's item is the one that
  // stays.
  if (x1 == rx1) column(x1, true);
  if (x0 == rx0) column(x0, false);
  if (y1 == ry1) row(y1);
  if (y0 == ry0) row(y0);
}

// What becomes of a character when the house it is in or bound to goes.
void ReleaseCharacter(OPPN* p, HOUSE* h, int32_t hx, int32_t hy, const HouseKind& k) {
  // A character on the site is killed, unless OF2_DESTR2 is set, in which case it only loses the
  // site. One that was indoors is first put at a random spot within the building's body, with its
  // screen position worked out anew: xpos 100 and ypos 60 give scrnx 40 and screen y 80.
  if (p->currSite.get() == h) {
    if (!(p->flags2 & OF2_DESTR2)) {
      if (p->sqf_inhouse) {
        p->sqf_inhouse = 0;
        p->xpos = hx * 16 + 15 - int32_t(Random(uint32_t(k.bodyw > 4 ? k.bodyw - 4 : 0)));
        p->ypos = hy * 16 + 15 - int32_t(Random(uint32_t(k.bodyh > 4 ? k.bodyh - 4 : 0)));
        p->scrnx = p->xpos - p->ypos;
        SetScrnY(p, (p->xpos + p->ypos) >> 1);
        p->direction = int32_t(Random(4));
      }
      KillCharacter(p);
    }
    p->currSite = nullptr;
    return;
  }
  // Characters elsewhere that were heading for the house or acting on it get a new task at once,
  // so they don't carry on towards a ruin.
  if (p->destSite.get() == h || p->targetSite.get() == h) {
    if (p->oppntype == ctFixer && p->tool == TOOL_AUTOTOOL)
      StartTask(p, tkWork, ActListAt(alStand));
    else
      StartTask(p, tkWork, ActListAt(alFleeHome));
  }
  // An interrupted character would take up its saved task later, so the saved copy is redirected
  // home and its references dropped as well.
  if (p->sqf_interrupted && (p->savdestSite.get() == h || p->savtargetSite.get() == h)) {
    p->savtask = tkWork;
    p->savsubactionLoop = ActListAt(alGoHome);
    p->savdestSite = nullptr;
    p->savtargetSite = nullptr;
    p->savdestOppn = nullptr;
  }
  if (p->owner.get() == h) {
    if (p->oppntype != ctPolice) LogCommand(-999, p, h, "DestroyHouse Owner");
    p->owner = nullptr;
  }
}

// Cancels the team orders that lie on the plot.
void CancelOrdersOnPlot(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // The plot bounds are inclusive. A product of -1 marks an entry as empty, and the team's placed
  // count drops with each cancelled order but not below zero.
  for (int32_t t = 0; t < TeamCount; t++)
    for (int32_t i = 0; i < DeliveryRingEntries; i++) {
      DeliveryEntry* e = DeliveryAt(t, i);
      if (!e || e->product < 0) continue;
      if (e->x < x0 || e->x > x1 || e->y < y0 || e->y > y1) continue;
      e->product = -1;
      if (TeamRecords[t].PlacedObjectCount > 0) TeamRecords[t].PlacedObjectCount--;
    }
}

// Throws sixteen fireballs, each of the eight cases twice: six leave on the +x side, six on the +y
// side and two on each far side. r2 is the reach outward and r1 the spread to both sides. The
// caller must have checked OppnList; a fireball without a spare slot is skipped.
void MakeFireballs(int32_t hx, int32_t hy, const HouseKind& k) {
  const int32_t w = k.footw * 8, h = k.footh * 8;
  for (int32_t i = 0; i < FireballCount; i++) {
    int32_t x = hx * 16, y = hy * 16;
    const int32_t r1 = int32_t(Random(256)) - 128, r2 = int32_t(Random(128));
    int32_t tx, ty;
    switch (i % 8) {
      case 1: case 3: case 5: y += 16; tx = r1; ty = r2; break;
      case 6: x -= w; y -= int32_t(Random(uint32_t(h))); tx = -r2; ty = r1; break;
      case 7: x -= int32_t(Random(uint32_t(w))); y -= h; tx = r1; ty = -r2; break;
      default: x += 16; tx = r2; ty = r1; break;
    }
    OPPN* f = AllocOppnSpare();
    if (!f) continue;
    InsertOppn(OppnList, f, x, y);
    InitSeq(f, FireballScripts[Random(3)]);
    f->main_prg = PrgId::Fireball_prg;
    f->saDestX = x;
    f->saDestY = y;
    f->DestnX = x + tx;
    f->DestnY = y + ty;
    f->count = 0;
    f->subcount = 40;
    f->intellicount = 30;
    ResortOppn(f);
  }
}


}  // namespace

// Way 0 adds an earthquake and fireballs for a complete, dry house; way 1 leaves those out; way 2
// also keeps the ground and the plot's inner items and shows neither debris nor the kind's ruin
// frame. A house with HF_SPOUT set counts as wet and takes the flood variants. The record itself
// is not freed here: the ruin keeps it.
void DestroyHouse(HOUSE* h, int32_t way) {
  // A ruin already stands for a destroyed house; a second one would free it twice.
  if (!h || !h->next || h->STATE >= HS_DESTROYED || way < 0 || way > 2) return;
  const bool wet = (h->FLAGS & HF_SPOUT) != 0;
  // Read before STATE is overwritten below. It also covers fenced and upgrading houses, whose
  // states lie above complete.
  const bool complete = h->STATE >= HS_COMPLETE;
  const int32_t team = h->team, kind = h->kind, tenantclass = h->tenantclass;
  const HouseKind& k = HouseKinds[kind >= 0 && kind < HouseKindCount ? kind : HK_BUILDING];
  // sizex and sizey are one less than the plot's width and height, so both corners are inclusive:
  // farx 20 with sizex 5 gives x 15 to 20, six cells.
  const int32_t x1 = h->farx, y1 = h->fary, x0 = x1 - h->sizex, y0 = y1 - h->sizey;
  const int32_t hx = h->cornerx, hy = h->cornery;

  MapView.AddMapAnim(MAP_ANIM_DESTROYED, x1 + 1 - h->sizex / 2, y1 + 1 - h->sizey / 2, team);
  if (wet)
    RemoveTenant(h, nullptr, 0);
  else
    RemoveTenant(h, Random(2) ? TenantLeaveScript : nullptr, 0);
  if (h->tenantOppn) {
    OPPN* q = h->tenantOppn;
    h->tenantOppn = nullptr;
    // The tenant's people hang together through worker; the slot count bounds the walk should the
    // chain loop.
    for (uint32_t n = 0; q && n < OppnSlots; q = q->worker, n++) q->owner = nullptr;
  }
  ProtectRemove(h);

  h->STATE = HS_DESTROYED;
  h->FLAGS &= ~HF_COMPLETE;
  h->HTK = 0;
  h->groundmark = -1;
  if (OnMap(hx, hy)) SpfxMap[hy * MapWidth + hx] = 0;
  RedrawIfHouseOnScreen(h);

  if (!wet && way != 2)
    for (int32_t y = y0; y <= y1; y++)
      for (int32_t x = x0; x <= x1; x++)
        if (OnMap(x, y)) Map[y * MapWidth + x] = BrushTileAt(3, x, y);
  // Only the inside of the plot is emptied here. The border keeps its codes until ClearBorderItem
  // has drawn its effects from them.
  if (way != 2)
    for (int32_t y = y0 + 1; y <= y1 - 1; y++)
      for (int32_t x = x0 + 1; x <= x1 - 1; x++)
        if (OnMap(x, y)) SpfxMap[y * MapWidth + x] = 0;

  // Objects that are not characters have no task to replace, so they just lose their references to
  // the house.
  for (OPPN* p = FirstObject(); p; p = NextObject(p)) {
    if (p->oppntype < ctDummy) {
      ReleaseCharacter(p, h, hx, hy, k);
    } else {
      if (p->destSite.get() == h) p->destSite = nullptr;
      if (p->targetSite.get() == h) p->targetSite = nullptr;
    }
  }

  CancelOrdersOnPlot(x0, y0, x1, y1);

  HBlk* b = h->hblk >= 0 && h->hblk < HBlkCount ? &HBlkList[h->hblk] : nullptr;
  if (b) {
    if (kind == HK_HOSPITAL) b->HospitalCount--;
    if (kind == HK_CEMETERY) b->CemeteryCount--;
    if (kind == HK_POLICE) b->PoliceStationCount--;
    if (kind == HK_PRISON) b->PrisonCount--;
  }
  if (kind == HK_GADGET && ValidTeam(team))
    std::memset(TeamRecords[team].ProductMade, 0, sizeof TeamRecords[team].ProductMade);
  // When the team's count of complete police houses is 1, the cases it pays for lose their payer
  // and are set to recall; with two or more they stay as they are.
  if (kind == HK_POLICE && team > 0 && ValidTeam(team) && TeamRecords[team].KindComplete[HK_POLICE] == 1 && PoliceList)
    for (int32_t i = 0; i < PoliceListSize; i++) {
      PoliceRecord& r = PoliceList[i];
      if (r.PayingTeam != team) continue;
      r.PayingTeam = -1;
      SetTargetCorners(i);
      r.Recall = 1;
    }

  // Task entries are raw bytes, hence the memcpy. House 5 is stored as 0x6005; a matching entry
  // loses the reference and is marked done, so it no longer names this house.
  const uint32_t me = TagHouse + HouseIndex(h);
  for (int32_t t = 1; t < TeamCount; t++) {
    if (!TeamInfo[t].Active) continue;
    for (uint8_t* task : TeamRecords[t].TeamCouncilTasks) {
      uint32_t ref;
      std::memcpy(&ref, task + TaskHouseAt, 4);
      if (ref != me) continue;
      const int32_t done = 1;
      std::memset(task + TaskHouseAt, 0, 4);
      std::memcpy(task + TaskDoneAt, &done, 4);
    }
  }

  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++)
      if (OnMap(x, y)) {
        uint8_t& c = Cold[y * MapWidth + x];
        c = uint8_t((c & ~(COLD_LAID | COLD_FREE | COLD_HOUSE)) | COLD_CLAIMED);
      }

  // Debris runs along the two front edges. Each step adds 8 to one coordinate and takes 8 from the
  // other, which moves it 16 sideways on screen and leaves its height unchanged.
  if (complete && !wet && way != 2) {
    for (int32_t n = 1; n < k.footh; n++)
      if (OPPN* e = CreateEffect(hx * 16 + 15 + 8 * n, hy * 16 + 15 - 8 * n, DebrisScripts[Random(4)]))
        e->zadjust = 4 - 8 * n;
    for (int32_t n = 1; n < k.footw; n++)
      if (OPPN* e = CreateEffect(hx * 16 + 15 - 8 * n, hy * 16 + 15 + 8 * n, DebrisScripts[Random(4)])) {
        e->zadjust = 4 - 8 * n;
        e->direction = 1;
      }
  }

  for (int32_t x = x0; x <= x1; x++) ClearBorderItem(x, y1, wet);
  for (int32_t x = x0; x <= x1; x++) ClearBorderItem(x, y0, wet);
  for (int32_t y = y0 + 1; y <= y1 - 1; y++) ClearBorderItem(x1, y, wet);
  for (int32_t y = y0 + 1; y <= y1 - 1; y++) ClearBorderItem(x0, y, wet);

  // Must follow the border clearing, which would otherwise wipe out the fence just laid.
  if (b) MendBlockFence(*b, x0, y0, x1, y1);

  // Made after the walk over the objects, because that walk drops references to the house and the
  // ruin must keep its destSite for DESTR_Kill_House. The kind's own ruin frame is used only for a
  // house that had been completed.
  if (OppnList) {
    OPPN* r = AllocOppn();
    InsertOppn(OppnList, r, hx * 16 + 7, hy * 16 + 7);
    InitSeq(r, RuinScript);
    if (complete && way != 2) {
      r->frameno = k.ruinframe | 0x8000000;
      if (h->FLAGS & HF_HQ) r->teamremap = team;
    }
    r->main_prg = PrgId::Animate_prg;
    r->destructor_prg = PrgId::DESTR_Kill_House;
    r->destSite = h;
    r->zadjust = 8;
    if (wet) r->sqf_hostile = 1;
    if (RunPrg(r) == 0) ResortOppn(r);
  }

  if (b && b->pFirstHouse) {
    HOUSE* first = b->pFirstHouse;
    HOUSE* o = first;
    // Adds the explosion's stress to each house of the ring once, stopping on return to the first;
    // the slot count guards against a ring that never closes.
    for (uint32_t n = 0; o && n < HouseSlots; n++) {
      o->stressadd += ExplosionStress;
      o = o->ringnext;
      if (o == first) break;
    }
  }

  PlaySound(way == 2 ? SND_CONVWK : wet ? SND_FLOOD : SND_EXPLO2, 0);

  if (way == 0 && !wet && complete && OppnList) {
    OPPN* q = AllocOppn();
    InsertOppn(OppnList, q, 0, 0);
    InitSeq(q, EarthquakeScript);
    q->main_prg = PrgId::Animate_prg;
    q->destructor_prg = PrgId::DESTR_Earthquake;
    q->teamno = team;
    SetEarthquakeSite(q, h);
    MakeFireballs(hx, hy, k);
  }

  // The hook is optional and runs before the team's HQ is replaced by that of team 0, so it can
  // still read the old value.
  if ((h->FLAGS & HF_HQ) && team != 0 && ValidTeam(team)) {
    if (HeadquartersLost) HeadquartersLost(team);
    TeamRecords[team].HQ = TeamRecords[0].HQ;
  }

  if (fNetworkGame) return;
  // The mission checks read the tenant class the house had before its tenant left.
  const int32_t classNow = h->tenantclass;
  h->tenantclass = tenantclass;
  const bool lost = MissionHouseLost(h, HouseDestroyed);
  h->tenantclass = classNow;
  // HF_HQ is still set on the ruined house. The team's own outcome is considered only if the
  // mission check has not already reported a loss.
  if (!lost && (h->FLAGS & HF_HQ)) TeamGoneOutcome(team);
}
