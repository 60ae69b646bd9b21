/*
 * Builds the starting world of a level. SetUpNewWorld resets the objects, then CreateHouseList
 * makes the map's houses, headquarters for active teams without one, the police headquarters and
 * the mission houses, and CreateTeamOPPNs adds the gangs' characters through StartChar. The order
 * matters: characters start at TeamRecords[].HQ, which the house step fills, and the search for a
 * police site begins at the council's headquarters. New plots are laid out in the shared BuildPlot
 * and GamePlot, so a later call overwrites the last one.
 */
#include "world/world_setup.h"

#include <cstdio>

#include "game/computer_teams.h"
#include "game/mission_setup.h"
#include "game/mission_tables.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/house_work.h"
#include "sim/tasks.h"
#include "ui/name_tables.h"
#include "ui/select_box.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/map_view_hooks.h"
#include "world/pools.h"
#include "world/chain_walks.h"
#include "world/team_ids.h"
#include "world/team_info.h"
#include "world/tenant_class_ids.h"
#include "world/world_state.h"

int32_t fSettingUp;
HOUSE* PoliceHQ;
HousePlot BuildPlot;
HousePlot GamePlot;

namespace {

constexpr int32_t KindHomebase1 = HK_HOMEBASE1, KindTownHall = HK_TOWNHALL, KindPolice = HK_POLICE;

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }

const HouseKind& KindOf(const HOUSE* h) {
  return HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HK_BUILDING];
}

// Repeats a draw until the cell is frame or free ground; keeps the first
// point when no draw fits.
template <class Draw>
void DrawUntilWalkable(int32_t* x, int32_t* y, Draw draw) {
  for (int32_t i = 0; i < PlaceAttempts; i++) {
    int32_t px, py;
    draw(&px, &py);
    // Points have 16 units a cell, so >> 4 gives the cell: 168 lies in cell 10.
    if (ColdAt(px >> 4, py >> 4) & (COLD_FRAME | COLD_FREE)) {
      *x = px;
      *y = py;
      return;
    }
  }
}

uint32_t Range(int32_t n) { return n > 0 ? uint32_t(n) : 0u; }

// Whether a headquarters plot with far corner (x, y) may go in the block there.
int32_t HQBlockAt(const HousePlot& plot, int32_t x, int32_t y) {
  int32_t b = FindHBlk(x, y);
  if (b < 0 || HBlkList[b].pFirstHouse) return -1;
  // The two far edges must be on the map and free of frame cells. With sizex 9 and x 40 this row
  // covers 40 down to 31; the column below ends three cells sooner than sizey would give.
  for (int32_t i = x; i >= x - plot.sizex; i--)
    if (!OnMap(i, y) || (ColdAt(i, y) & COLD_FRAME)) return -1;
  for (int32_t j = y; j >= y - (plot.sizey - 3); j--)
    if (!OnMap(x, j) || (ColdAt(x, j) & COLD_FRAME)) return -1;
  return b;
}

[[noreturn]] void NoRoomForHQ(int32_t team) {
  char text[160];
  std::snprintf(text, sizeof text, "No house block of %s has room for the headquarters of %s", MapFileName,
                TeamNameForText(team));
  FatalError(text, 0);
}

// A cell of the police (or council) headquarters' plot where no beacon stands yet.
bool FreeBeaconCell(int32_t* x, int32_t* y) {
  HOUSE* h = PoliceHQ ? PoliceHQ : TeamRecords[TEAM_COUNCIL].HQ.get();
  if (!h) return false;
  const HouseKind& k = KindOf(h);
  for (int32_t cy = h->cornery + 2; cy <= h->fary - 1; cy++)
    for (int32_t cx = h->cornerx - k.footw + 1; cx <= h->cornerx; cx++) {
      bool taken = false;
      for (OPPN* p = FirstChar(); p && !taken; p = NextChar(p))
        taken = p->oppntype == ctBeacon && p->blkxpos == cx && p->blkypos == cy;
      if (!taken) {
        *x = cx * 16 + 8;
        *y = cy * 16 + 8;
        return true;
      }
    }
  return false;
}

// An entry is free while it has neither Officer nor Target; -1 stands for no table or no free
// entry.
int32_t FreePoliceEntry() {
  if (!PoliceList) return -1;
  for (int32_t i = 0; i < PoliceListSize; i++)
    if (!PoliceList[i].Officer && !PoliceList[i].Target) return i;
  return -1;
}

void SetNames(HOUSE* h, const char* forename, const char* surname) {
  if (!h) return;
  FindNameIndex(forename, surname, &h->forename, &h->surname);
}

void MissionHouses() {
  if (fNetworkGame || fAIOff) return;
  if (LevelNo >= 11 && LevelNo <= 15) {
    const int32_t t = TeamOrder[3];
    ErrLog("ERR.TXT", "HOGBELL's team = %i", t);
    // A team that already has such a house complete, for instance from the map, gets no second
    // one. Failing to create it is tolerated here, while level 21 treats a failure as fatal.
    if (TeamOk(t) && TeamRecords[t].KindComplete[HK_KNOCK3] == 0) {
      if (HOUSE* h = CreateMissionHouse(HK_KNOCK3, t, TeamRecords[t].HQBlock, 2, 2, 0)) {
        AddTenant(h, TC_COUSINA, 1);
        SetNames(h, "Harold", "Hogbell");
      }
    }
    const int32_t t2 = TeamOrder[2];
    if (TeamOk(t2)) SetNames(TeamRecords[t2].HQ, "Walter", "Brand");
  } else if (LevelNo == 21) {
    const int32_t t = TeamOrder[3];
    if (TeamOk(t) && TeamInfo[t].Active && TeamRecords[t].KindHeld[HK_DINER3] == 0) {
      HOUSE* h = CreateMissionHouse(HK_DINER3, t, TeamRecords[t].HQBlock, 2, 4, 5);
      if (!h) FatalError("Unable to Create DORNBECK's house", 0);
      AddTenant(h, TC_COUSINA, 1);
      SetNames(h, "Otto", "Dornbeck");
    }
  }
}

}  // namespace

HousePlot HQPlot(int32_t kind) {
  const HouseKind& k = HouseKinds[kind];
  HousePlot plot{};
  plot.kind = kind;
  plot.placed = 1;
  plot.second = 1;
  plot.footw = k.footw;
  plot.footh = k.footh;
  plot.cornerdx = plot.cornerdy = 3;
  plot.sizex = k.footw + 5;
  plot.sizey = k.footh + 5;
  return plot;
}

// x and y are the far corner wanted for the plot; 0 in either means no wish and leads straight to
// the random search. On return the team has its HQ, since finding no block ends in FatalError.
void PlaceTeamHQ(int32_t team, int32_t x, int32_t y) {
  HousePlot& plot = BuildPlot;
  plot = HQPlot(team == TEAM_COUNCIL ? KindTownHall : KindHomebase1);
  if (HBlkCount <= 0) NoRoomForHQ(team);

  int32_t b = x && y ? HQBlockAt(plot, x, y) : -1;
  // Random blocks until one takes it; past the cap the first block that does.
  for (int32_t i = 0; b < 0 && i < 100 * HBlkCount; i++) {
    const HBlk& r = HBlkList[Random(uint32_t(HBlkCount))];
    x = r.x1 - 1;
    y = r.y1 - 1;
    b = HQBlockAt(plot, x, y);
  }
  for (int32_t i = 0; b < 0 && i < HBlkCount; i++) {
    x = HBlkList[i].x1 - 1;
    y = HBlkList[i].y1 - 1;
    b = HQBlockAt(plot, x, y);
  }
  if (b < 0) NoRoomForHQ(team);

  const HBlk& blk = HBlkList[b];
  const int32_t w = blk.x1 - blk.x0 - 1, h = blk.y1 - blk.y0 - 1;
  // Fits the plot to the block's inner depth h. With footh 4, sizey starts at 9: h of 17 or more
  // keeps it, h 16 gives sizey 8 and cornerdy 3, and h 14 takes the whole depth with sizey 13 and
  // cornerdy 8. Both changes keep cornerdy at sizey - footh - 1.
  if (plot.sizey + 1 > h - 7) {
    if (plot.sizey + 1 > h - 5) {
      plot.sizey = h - 1;
      plot.cornerdy = h - plot.footh - 2;
    } else {
      plot.sizey = h - 8;
      plot.cornerdy = plot.sizey - plot.footh - 1;
    }
  }
  // The width has no middle step: with footw 4 and w 16, sizex goes from 9 to 15 and cornerdx to
  // 10.
  if (plot.sizex + 1 > w - 7) {
    plot.sizex = w - 1;
    plot.cornerdx = w - plot.footw - 2;
  }
  ClaimHBlk(b, team, 0);
  plot.farx = x;
  plot.fary = y;
  plot.doorside = 1;
  HOUSE* house = CreateHouse(&plot, HouseKinds[plot.kind].deffence, team);
  CompleteHouse(house);
  TeamRecords[team].HQ = house;
  PaintHouseGround(house);
}

// Returns null for a bad kind or team and when no site is found, so the caller decides whether
// that is fatal.
HOUSE* CreateTeamHouse(int32_t kind, int32_t team) {
  if (kind < 0 || kind >= HouseKindCount || !TeamOk(team)) return nullptr;
  const HouseKind& k = HouseKinds[kind];
  HousePlot& plot = GamePlot;
  plot = HousePlot{};
  plot.kind = kind;
  plot.placed = 1;
  plot.second = 1;
  plot.footw = k.footw;
  plot.footh = k.footh;
  plot.cornerdx = 2;
  plot.cornerdy = 4;
  plot.sizex = k.footw + 3;
  plot.sizey = k.footh + 7;
  const HOUSE* hq = TeamRecords[team].HQ;
  // The shared plot is filled before the search, and its far corner isn't set in this function.
  // Without a headquarters the search starts from block 0.
  int32_t b = FindBuildSite(team, hq ? hq->hblk : 0);
  // Up to 20 rounds of claiming another block and searching from it; a round in which AIClaimHBlk
  // finds none still counts. Blocks claimed in failed rounds aren't given back here.
  for (int32_t i = 0; b < 0 && i < 20; i++) {
    int32_t c = AIClaimHBlk(team);
    if (c < 0) continue;
    ClaimHBlk(c, team, 0);
    b = FindBuildSite(team, c);
  }
  if (b < 0) return nullptr;
  ClaimHBlk(b, team, 0);
  HOUSE* h = CreateHouse(&plot, k.deffence, team);
  CompleteHouse(h);
  return h;
}

void CreateHouseList() {
  ErrLog("ERR.TXT", "CreateHouseList()");
  PoliceHQ = nullptr;
  ResetHouseList();
  fSettingUp = 1;

  for (int32_t i = 0; i < PreloadedHouseCount; i++) {
    const HousePlot& plot = PreloadedHouseList[i];
    // teamslot is a position in TeamOrder, so the map names a seat and the game decides which team
    // sits there.
    const int32_t team = plot.teamslot >= 0 && plot.teamslot < 5 ? TeamOrder[plot.teamslot] : -1;
    if (!TeamOk(team) || !TeamInfo[team].Active) continue;
    const int32_t b = FindHBlk(plot.farx, plot.fary);
    if (b < 0) continue;
    // The first house in an unowned block claims it for its team; later houses there leave the
    // owner alone, except a headquarters, which sets it again below.
    if (HBlkList[b].Owner < 0) {
      ClaimHBlk(b, team, 0);
      DrawHBlkBorder(b);
    }
    const int32_t kind = plot.kind >= 0 && plot.kind < HouseKindCount ? plot.kind : HK_BUILDING;
    HOUSE* h = CreateHouse(&plot, HouseKinds[kind].deffence, team);
    CompleteHouse(h);
    PaintHouseGround(h);
    // Tenants move in only when the house is let and the row names a class below TC_EMPTY (14).
    if ((h->FLAGS & HF_LET) && plot.tenantclass < TC_EMPTY) AddTenant(h, plot.tenantclass, 1);
    if (HouseKinds[kind].kflags & int32_t(HF_HQ)) {
      TeamRecords[team].HQ = h;
      SetHBlkOwner(b, team);
    }
    if (kind == KindPolice) PoliceHQ = h;
  }

  for (int32_t slot = 0; slot < 5; slot++) {
    const int32_t team = TeamOrder[slot];
    if (!TeamOk(team) || !TeamInfo[team].Active) continue;
    TeamData& d = TeamRecords[team];
    // HasResourceHouse stays as the map's completed yards set it (the team
    // record was cleared before the houses were made).
    for (int32_t m = 0; m < 3; m++) {
      d.ResourceStock[m] = pLevelDef ? pLevelDef->Stock[m] : 0;
      d.ResourceDemand[m] = 0;
      d.ResourceWork[m] = 0;
    }
    if (!d.HQ) {
      // A block set in HQBlkOfSlot goes before the level's. With no valid block x and y stay 0,
      // and PlaceTeamHQ looks for one itself.
      int32_t b = HQBlkOfSlot[slot];
      if (b < 0 && pLevelDef) b = pLevelDef->HQBlock[slot];
      int32_t x = 0, y = 0;
      if (b >= 0 && b < HBlkCount) {
        x = HBlkList[b].x1 - 1;
        y = HBlkList[b].y1 - 1;
      }
      PlaceTeamHQ(team, x, y);
      DrawHBlkBorder(d.HQ->hblk);
      SetHBlkOwner(d.HQ->hblk, team);
    }
    // HQ is set by now, from the map or by PlaceTeamHQ. MissionHouses reads HQBlock, so it has to
    // run after this loop.
    d.HQBlock = d.HQ->hblk;
  }

  ErrLog("ERR.TXT", "About to Create PoliceHQ");
  if (!PoliceHQ) {
    PoliceHQ = CreateTeamHouse(KindPolice, 0);
    if (!PoliceHQ) FatalError("Unable to place Police HQ", 0);
  }
  ErrLog("ERR.TXT", "PoliceHQ created");
  MissionHouses();
  ErrLog("ERR.TXT", "Finished CreateHouseList()");
}

// Makes n characters of a type at house, or at the team's headquarters when house is null. The
// first switch picks each one's point, the second sets its task, with CreateChar in between.
void StartChar(int32_t n, int32_t team, int32_t type, HOUSE* house, HOUSE* dest, int32_t tool) {
  if (!house && TeamOk(team)) house = TeamRecords[team].HQ;
  if (!house) FatalError("No HQ in StartChar", 0);
  const int32_t X = house->farx * 16, Y = house->fary * 16;
  const int32_t W = (house->sizex - 1) * 16, H = (house->sizey - 1) * 16;
  const int32_t D = (house->fary - house->cornery - 1) * 16;
  const HouseKind& k = KindOf(house);
  // Wasters belong to team 0, but the change comes after the caller's team has picked the house.
  if (type == ctWaster) team = 0;
  for (int32_t i = 0; i < n; i++) {
    int32_t x, y, entry = -1;
    // This point stands when no draw below fits, and ctBribe uses it as it is.
    FindFrontGarden(house, &x, &y, "StartChar", nullptr);
    switch (type) {
      case ctWorker:
        DrawUntilWalkable(&x, &y, [&](int32_t* px, int32_t* py) {
          *px = X - W / 2 - int32_t(Random(Range(W / 2)));
          *py = Y - int32_t(Random(Range(D)));
        });
        break;
      case ctBrazier:
        x = (house->cornerx - k.footw / 2) * 16;
        y = (house->cornery - k.footh / 2) * 16;
        break;
      case ctWaster:
        if (dest)
          FindFrontGarden(dest, &x, &y, "StartChar ctWaster", nullptr);
        else
          RandomPosnNear(X - W / 2, Y - H / 2, 64, 192, &x, &y);
        break;
      case ctBeacon:
        // The entry is found before the character is made; a full police list ends the call,
        // leaving out the remaining ones too.
        entry = FreePoliceEntry();
        if (entry < 0) return;
        if (!FreeBeaconCell(&x, &y)) FindFrontGarden(house, &x, &y, "StartChar ctBeacon", nullptr);
        break;
      case ctBribe:
        break;
      default:
        DrawUntilWalkable(&x, &y, [&](int32_t* px, int32_t* py) {
          *px = X - int32_t(Random(Range(W / 2)));
          *py = Y - int32_t(Random(Range(D)));
        });
        break;
    }
    OPPN* p = CreateChar(team, type, x, y);
    p->experience = CharTypes[p->oppntype].value32;
    if (tool >= 0) SetOppnTool(p, tool);
    switch (type) {
      case ctBrazier:
        StartTask(p, tkWork, ActListAt(alBrazier));
        p->flags2 |= 0x100000;
        break;
      case ctWaster:
        p->direction = int32_t(Random(4));
        if (dest) {
          p->currSite = dest;
          EnterHouse(p, 0);
          StartTask(p, tkWasterRound, ActListAt(alWasterBusiness));
        } else {
          StartTask(p, tkWork, ActListAt(alWasterLoiter));
        }
        {
          const CharType& t = CharTypes[ctWaster];
          // One step slower than the type's own speeds, but a speed of 1 isn't lowered: 5 becomes
          // 4, 1 stays 1.
          SetMoveSpeed(p, t.moveSpeed > 1 ? t.moveSpeed - 1 : t.moveSpeed,
                       t.slowMoveSpeed > 1 ? t.slowMoveSpeed - 1 : t.slowMoveSpeed);
        }
        break;
      case ctBeacon:
        StartTask(p, tkWork, ActListAt(alBeacon));
        // Entry and character refer to each other, and Target also marks the entry as taken for
        // the next turn of this loop.
        PoliceList[entry].Target = p;
        PoliceList[entry].HBlkIndex = -1;
        p->policeindex = entry;
        p->teamremap = 0;
        break;
      case ctBribe:
        StartTask(p, tkWork, ActListAt(alBribe));
        break;
      default:
        if (type == ctCousin) p->cadettype = 10;
        p->direction = int32_t(Random(4));
        p->currSite = house;
        EnterHouse(p, 0);
        StartTask(p, tkWork, ActListAt(alWalk));
        if (dest) {
          FindFrontGarden(dest, &p->DestnX, &p->DestnY, "StartChar Destn", p);
          p->destSite = dest;
        } else {
          p->DestnX = x;
          p->DestnY = y;
          p->destSite = house;
        }
        break;
    }
  }
}

void CreateTeamOPPNs() {
  ErrLog("ERR.TXT", "CreateOPPNs()");
  for (int32_t team = 1; team < TeamCount; team++) {
    if (!TeamInfo[team].Active) continue;
    for (int32_t type = 0; type < CharTypeCount; type++) {
      int32_t count = LevelNo < 11 ? CharTypes[type].startBelow11 : CharTypes[type].startFrom11;
      if (fDemoMode && LevelNo >= 54 && type == ctWorker) count = 6;
      // No gangsters for a player's team: in a network game every human team
      // alike, so that every computer starts from the same world.
      const bool player = team == MyTeam || (fNetworkGame && !TeamInfo[team].Computer);
      if (player && type == ctGangster) continue;
      if (count > 0) StartChar(count, team, type, TeamRecords[team].HQ, nullptr, TypesOwnTool);
    }
  }
  if (fDemoMode && OppnList) {
    // Workers walk in threes: each leaderless worker takes up to two more.
    for (OPPN* w = FirstWorker(); w; w = NextWorker(w)) {
      if (w->leader) continue;
      int32_t taken = 0;
      OPPN* f = NextWorker(w);
      bool end = false;
      while (taken < 2) {
        while (f && (f->leader || f->teamno != w->teamno)) f = NextWorker(f);
        if (!f) {
          end = true;
          break;
        }
        // Puts f at the front of w's worker chain, so after taking A and then B the chain runs w,
        // B, A.
        f->leader = w;
        f->worker = w->worker;
        w->worker = f;
        taken++;
        f = NextWorker(f);
      }
      // The head leads itself, so the leader tests above see it as grouped; a worker who found no
      // follower stays leaderless.
      if (taken) w->leader = w;
      if (end) break;
    }
  }
  NumSelected = 0;
}

void SetUpNewWorld() {
  ResetOppnList();
  CreateOPPNs1();
  CreateHouseList();
  if (TeamOk(MyTeam)) MapView.CentreOnHouse(TeamRecords[MyTeam].HQ);
  // Runs once the houses stand, as a block still without a house or an owner is one to disable.
  for (int32_t b = 0; b < HBlkCount; b++)
    if (!HBlkList[b].pFirstHouse || HBlkList[b].Owner < 0) DisableHBlk(b);
  CreateTeamOPPNs();
}
