// Braziers: their lit levels and the control map they stamp; and the arrival
// of a computer team: its block, its headquarters and its people.
#include "sim/braziers.h"

#include "game/computer_teams.h"
#include "game/game_reset.h"
#include "game/mission_tables.h"
#include "game/placed_objects.h"
#include "media/map_origin.h"
#include "media/map_render.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/char_types.h"
#include "sim/characters.h"
#include "sim/intelligence.h"
#include "sim/sat_cases.h"
#include "world/chain_walks.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_ids.h"
#include "world/team_info.h"
#include "world/world_setup.h"
#include "world/world_state.h"

// UpdateBrazierMap clears this even when there is no control map, so a request made then is not
// kept for later.
int32_t fBrazierMapRebuild;

namespace {

// The same bits that PickUpItem and DropItem set and clear in carried_items.cpp, which declares
// its own copies. A change to one must be made in the other.
constexpr uint32_t Carried = 0x80, Falling = 0x2000;  // flags2
// The two belong together: at level 10 the strength falls to 0 at distance 10, so a smaller Reach
// would cut off the widest stamp. The control map's border of 10 cells on each side, written as +
// 10 and + 20 below, fits the same distance.
constexpr int32_t MaxLevel = 10, Reach = 10;
constexpr int32_t FullTargetCells = 12;  // a brazier this close to its headquarters aims for the top level

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }

// Braziers in chain order.
template <typename F>
void ForEachBrazier(F f) {
  // The next link is read after f returns, so f must not take b out of the chain.
  for (OPPN* b = FirstBrazier(); b; b = NextBrazier(b)) f(b);
}

}  // namespace

// k is the distance in cells plus what the level lacks to 10. At level 10 the strength is 3 out to
// distance 7, then 2, 1 and 0 at distances 8, 9 and 10. At level 1, k starts at 9, which gives 1
// on the brazier's own cell, 0 on the ring around it and nothing beyond.
int32_t BrazierStrength(int32_t k) {
  if (k <= 7) return 3;
  if (k <= 10) return 10 - k;
  return -1;
}

// One level is lost for each whole cell beyond 12. For example d = 240 is 15 cells and gives 10 -
// 3 = 7, while 22 cells or more give 0.
int32_t BrazierTarget(int32_t d) {
  const int32_t cells = d / 16;
  int32_t t = MaxLevel;
  if (cells > FullTargetCells) t -= cells - FullTargetCells;
  return t < 0 ? 0 : t;
}

// Moves each brazier's level (taskcount) gradually towards a target (stopRange) that comes from
// its headquarters or from braziers of the same team that pass it on. The level is also held under
// a cap (experience), which StampBrazierLevel works out from rival cells on the map, so the cap
// used here dates from the last stamping.
void CalcBrazierLevels() {
  if (!OppnList) return;
  // A team without a headquarters keeps 0, 0, so its braziers are measured from the map's origin.
  int32_t cx[TeamCount] = {}, cy[TeamCount] = {};
  for (int32_t t = 0; t < TeamCount; t++)
    if (TeamRecords && TeamRecords[t].HQ) {
      const HOUSE* hq = TeamRecords[t].HQ;
      cx[t] = (hq->cornerx - 2) * 16;
      cy[t] = (hq->cornery - 2) * 16;
    }
  ForEachBrazier([&](OPPN* b) {
    const int32_t t = TeamOk(b->teamno) ? b->teamno : 0;
    const int32_t d = Max(Abs(b->xpos - cx[t]), Abs(b->ypos - cy[t]));
    b->stopRange = BrazierTarget(d);
    // In this first half sqf_update means that the brazier is supplied and can pass supply on. It
    // is cleared further down and used again to mark a changed level.
    b->sqf_update = b->stopRange != 0;
  });
  // Passes repeat until no target rises. This ends because a target only goes up here and stops at
  // MaxLevel. The passes read taskcount but leave it alone, so the levels used stay the same
  // throughout.
  for (bool changed = true; changed;) {
    changed = false;
    ForEachBrazier([&](OPPN* p) {
      if (!p->sqf_update || (p->flags2 & (Carried | Falling))) return;
      ForEachBrazier([&](OPPN* q) {
        if (q == p || q->teamno != p->teamno || q->stopRange >= MaxLevel) return;
        const int32_t e = Max(Abs(p->xpos - q->xpos), Abs(p->ypos - q->ypos)) / 16;
        // This limit keeps the target below at 1 or more: at the last distance let through,
        // taskcount + 10, it is 10 - 9 = 1.
        if (e >= p->taskcount + 11) return;
        // Full target up to taskcount + 1 cells, then one less per cell. A level 10 brazier gives
        // 10 to a neighbour 11 cells away and 10 - (14 - 1 - 10) = 7 to one 14 cells away.
        const int32_t t = e > p->taskcount + 1 ? MaxLevel - (e - 1 - p->taskcount) : MaxLevel;
        if (t > q->stopRange) {
          q->stopRange = t;
          q->sqf_update = 1;
          changed = true;
        }
      });
    });
  }
  bool any = false;
  ForEachBrazier([&](OPPN* b) { b->sqf_update = 0; });
  ForEachBrazier([&](OPPN* b) {
    const int32_t before = b->taskcount;
    // A carried or dead brazier loses one level per call down to 0. One that is still falling
    // keeps its level until it has settled.
    if ((b->flags2 & Carried) || !b->htk) {
      if (b->taskcount > 0) b->taskcount -= 1;
    } else if (!(b->flags2 & Falling)) {
      if (b->taskcount < b->experience && b->taskcount < b->stopRange) {
        b->taskcount += 1;
      } else {
        // Both steps can apply in one call, so the level may drop by two: level 8 with target 5
        // and cap 4 goes to 6.
        if (b->taskcount > b->stopRange) b->taskcount -= 1;
        if (b->taskcount > b->experience) b->taskcount -= 1;
      }
    }
    if (b->taskcount != before) {
      b->sqf_update = 1;
      any = true;
    }
  });
  if (any || fBrazierMapRebuild) UpdateBrazierMap();
}

// Writes the brazier's square of cells without taking any cell a rival already holds, so between
// rivals the one stamped earlier keeps the ground. DropItem moves a brazier to the end of the
// chain, which puts it behind the others when the map is stamped again.
void StampBrazierLevel(OPPN* b) {
  // The cap starts again from the top at each stamping, so it can rise once a rival's cells are
  // gone.
  b->experience = MaxLevel;
  if (!ControlMap) return;
  const int32_t L = b->taskcount, T = b->teamno & 0x3F;
  const int32_t bx = b->xpos >> 4, by = b->ypos >> 4, pitch = MapWidth + 20;
  for (int32_t dy = -Reach; dy <= Reach; dy++) {
    // The whole row can be skipped, as no cell in it is nearer than |dy| and strength never grows
    // with distance.
    if (BrazierStrength(Abs(dy) + MaxLevel - L) < 0) continue;
    const int32_t gy = by + dy + 10;
    if (gy < 0 || gy >= MapHeight + 20) continue;
    for (int32_t dx = -Reach; dx <= Reach; dx++) {
      const int32_t gx = bx + dx + 10;
      if (gx < 0 || gx >= pitch) continue;
      const int32_t s = BrazierStrength(Max(Abs(dx), Abs(dy)) + MaxLevel - L);
      if (s < 0) continue;
      uint8_t& c = ControlMap[gy * pitch + gx];
      if (c == 0) {
        // A cell packs the team above two bits of strength: team 5 at strength 3 is 23, and
        // dividing by 4 gives the team back. Team 0 at strength 0 is stored as 0, the same as an
        // unclaimed cell.
        c = uint8_t(T * 4 + s);
      } else if (c / 4 == T) {
        if (c % 4 < s) c = uint8_t(T * 4 + s);
      } else {
        // The rival's cell stays as it is, and its distance becomes this brazier's cap, which
        // CalcBrazierLevels applies on its next call.
        b->experience = Max(Abs(dx), Abs(dy));
      }
    }
  }
}

// Clears the squares of all braziers before stamping the first one. Doing both in a single pass
// would wipe parts of a neighbour's fresh stamp where squares overlap. Only squares around the
// braziers' present positions are cleared.
void UpdateBrazierMap() {
  fBrazierMapRebuild = 0;
  if (!ControlMap) return;
  const int32_t pitch = MapWidth + 20;
  ForEachBrazier([&](OPPN* b) {
    const int32_t bx = (b->xpos >> 4) + 10, by = (b->ypos >> 4) + 10;
    for (int32_t y = by - Reach; y <= by + Reach; y++)
      for (int32_t x = bx - Reach; x <= bx + Reach; x++)
        if (x >= 0 && y >= 0 && x < pitch && y < MapHeight + 20) ControlMap[y * pitch + x] = 0;
  });
  ForEachBrazier([&](OPPN* b) {
    // An unlit brazier is not stamped, so its cap keeps the value it had.
    if (b->taskcount) StampBrazierLevel(b);
  });
  // A pending redraw of the whole map makes the cell redraws needless. Otherwise only squares of
  // braziers whose level CalcBrazierLevels marked as changed are drawn again.
  if (fRedrawMap || !Map) return;
  ForEachBrazier([&](OPPN* b) {
    if (!b->sqf_update) return;
    const int32_t bx = b->xpos >> 4, by = b->ypos >> 4;
    for (int32_t y = by - Reach; y <= by + Reach; y++)
      for (int32_t x = bx - Reach; x <= bx + Reach; x++)
        if (OnMap(x, y)) RedrawMapCell(Map[y * MapWidth + x], x, y, 1, 0);
  });
}

// Picks at random among the unowned blocks that are large enough, buys the pick for the team and
// leaves its index in experience for Sat2PlaceHQ, or -1 when there is none.
void Sat2FindFreeEstate(OPPN* p, bool&) {
  const HouseKind& k = HouseKinds[HK_HOMEBASE1];
  const int32_t w = k.footw + 6, h = k.footh + 6;
  // The borders are not counted: x0 = 10 and x1 = 21 leave 10 cells. Both passes must use this
  // same test, or the random number would not match the blocks counted.
  auto fits = [&](const HBlk& b) { return b.Owner < 0 && b.x1 - b.x0 - 1 >= w && b.y1 - b.y0 - 1 >= h; };
  int32_t count = 0;
  for (int32_t i = 0; i < HBlkCount; i++)
    if (fits(HBlkList[i])) count++;
  if (!count) {
    p->experience = -1;
  } else {
    int32_t n = int32_t(Random(uint32_t(count)));
    for (int32_t i = 0; i < HBlkCount; i++) {
      if (!fits(HBlkList[i])) continue;
      if (n-- == 0) {
        p->experience = i;
        BuyHBlk(p->teamno, i);
        break;
      }
    }
  }
  p->fetchNext = 1;
}

// Sets up the team and its headquarters on the block left in experience, or on a searched site if
// that block is invalid or already has a house. A team that is already active is not set up twice:
// the character is removed instead.
void Sat2PlaceHQ(OPPN* p, bool&) {
  const int32_t t = p->teamno;
  if (!TeamOk(t) || TeamInfo[t].Active) {
    KillOppn(p);
    return;
  }
  // A reference, so the settings below go into the shared GamePlot before the site search runs.
  HousePlot& plot = GamePlot;
  plot = HQPlot(HK_HOMEBASE1);
  plot.doorside = 1;
  int32_t b = p->experience;
  const bool bought = b >= 0 && b < HBlkCount && !HBlkList[b].pFirstHouse;
  if (!bought) b = FindBuildSite(0, 0);
  // Kept from before the operand is read, so that the backward search cannot match the operand
  // word itself.
  const uint32_t* at = p->subactionList;
  const uint32_t label = ReadSatOperand(p);
  p->fetchNext = 1;
  if (b < 0 || b >= HBlkCount) {
    // Without a site the list goes back to its label and carries on from there. No team data has
    // been touched yet, so the team is still inactive on another attempt.
    p->subactionList = FindLabelBack(at, label);
    return;
  }
  InitTeamData(t);
  TeamInfo[t].Active = 1;
  TeamInfo[t].Computer = 1;
  MakeTeamLists();
  // The bought block is empty: the headquarters takes its far corner. A site
  // the search found keeps the place it was found at, clear of the houses
  // already standing there.
  if (bought) {
    plot.farx = HBlkList[b].x1 - 1;
    plot.fary = HBlkList[b].y1 - 1;
  }
  HOUSE* hq = CreateHouse(&plot, -1, t);
  if (!hq) return;
  TeamRecords[t].HQ = hq;
  TeamRecords[t].HQBlock = b;
  StartChar(1, t, ctBrazier, hq, nullptr, TypesOwnTool);
}

// Brings the team up to the numbers in the trigger row that taskcount selects, then applies the
// row's abode settings. Without an active team or a council headquarters no people start, but the
// abode settings still apply.
void Sat2StartPeople(OPPN* p, bool&) {
  p->fetchNext = 1;
  const int32_t t = p->teamno;
  const int32_t* row = TriggerRowAt(p->taskcount);
  if (!row || !TeamOk(t)) return;
  // The order must match the row's columns from TrgMen on, since i indexes both.
  static const int32_t types[4] = {ctWorker, ctFixer, ctGangster, ctWaster};
  HOUSE* council = TeamRecords[TEAM_COUNCIL].HQ;
  HOUSE* hq = TeamRecords[t].HQ;
  if (TeamInfo[t].Active && council)
    for (int32_t i = 0; i < 4; i++) {
      // Only the shortfall is started: a row asking for 5 when the team has 3 starts 2, and a team
      // at or over the number gets none.
      const int32_t n = row[TrgMen + i] - TeamRecords[t].PeopleCount[types[i]];
      if (n > 0) StartChar(n, t, types[i], council, hq, TypesOwnTool);
    }
  switch (row[TrgFunction]) {
    case 1: RequireHoodsAbode(p->taskcount); break;
    case 2: RequirePriestGhostAbodes(p->taskcount); break;
    case 3: RequireHookerAbode(p->taskcount); break;
    default: break;
  }
  TeamData& d = TeamRecords[t];
  for (int32_t k = 0; k < 6; k++) {
    // Six pairs of minimum and target. A value of -1 leaves the team's present setting alone.
    const int32_t a = row[TrgPairs + 2 * k], c = row[TrgPairs + 2 * k + 1];
    if (a != -1) d.AbodeMinimum[k] = uint8_t(a);
    if (c != -1) d.AbodeTarget[k] = uint8_t(c);
  }
}
