/*
 * Runs the council's periodic business: tax, police, material stocks, fatigue and road works. Each
 * check makes one sweep over teams, houses, people or blocks and returns; what takes longer, such
 * as a walk to a cell, stays in the records for a later sweep to pick up. A police case holds its
 * officer and paying team, and a block holds its worker, position and next tile. People are sent
 * off by starting an action list and then writing the destination.
 */
#include "game/council_events.h"

#include <algorithm>
#include <cstring>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/housekeeping.h"
#include "game/team_money.h"
#include "media/map_origin.h"
#include "media/sound_ids.h"
#include "net/command_log.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/end_game_reasons.h"
#include "net/lockstep.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/programs.h"
#include "sim/tasks.h"
#include "sim/tool_types.h"
#include "ui/game_messages.h"
#include "ui/screen_state.h"
#include "ui/text_ids.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/world_setup.h"
#include "world/chain_walks.h"

namespace {

// Day 0 divides by every period, so the 30, 90 and 360 day steps run at GameTime 0 too unless they
// test for it themselves.
bool DayIs(int32_t every) { return GameTime % every == 0; }

bool HumanTeam(int32_t t) { return TeamInfo[t].Active && !TeamInfo[t].Computer; }

// The house's door position in map units.
void DoorOf(HOUSE* h, int32_t* x, int32_t* y) { HouseDoorPosn(h, x, y, 0); }

// Sends a character home to the house: the go-home list towards its door.
void SendHome(OPPN* p, HOUSE* home) {
  StartTask(p, tkWork, ActListAt(alGoHome));
  if (!home) return;
  DoorOf(home, &p->DestnX, &p->DestnY);
  p->destSite = home;
}

void QueueEndGame(int32_t team, uint16_t reason) {
  if (!IsServer()) return;
  AddCommandWord(cmdEndGameForPlayer);
  AddCommandWord(uint16_t(team));
  AddCommandWord(reason);
  SendCommands();
}

// Tax, loan interest and the warnings of the 30-day step.
void MonthlyTax(int32_t t) {
  TeamData& d = TeamRecords[t];
  ChargeMoney(LoanInterest(t), t, SpendLoanInterest);
  int32_t days = GameTime - d.TaxDueDate;
  // From day 90 on, interest is worked on TaxOwed alone, so it does not compound. The rate is in
  // hundredths of a percent: 5000 owed at rate 200 adds 5000 * 200 / 10000 = 100.
  if (days > 89) d.TaxInterest = ClampMoney(int64_t(d.TaxInterest) + int64_t(d.TaxOwed) * TaxInterestRatePC100 / 10000);
  // The window is as wide as the gap between calls, so one monthly step falls in days 1800 to 1829
  // and the demand comes once. The slowdown is not tied to MyTeam.
  if (days >= TaxWarningDay && days < TaxWarningDay + 30) {
    if (t == MyTeam) AddMessage(7, 0, t, 0, 0, TXT_TAX_FINAL_DEMAND, SND_TENTO5, 0, 0);
    SetNormalSpeed();
  }
  if (days >= TaxLimitDay) QueueEndGame(t, ReasonTaxUnpaid);
}

HOUSE* PoliceHome() {
  if (HOUSE* h = PoliceHQ) return h;
  return TeamRecords[0].HQ;
}

void ReleaseHeld(OPPN* officer) {
  OPPN* held = officer->destOppn;
  if (!held || held->id == 0) return;
  held->flags &= ~0xC00u;
  if (held->htk > 0 && held->oppntype >= 0 && held->oppntype < CharTypeCount) {
    held->flags |= uint32_t(CharTypes[held->oppntype].flags) & 0x85u;
  }
  StartTask(held, tkWork, ActListAt(alPrisoner2));
}

// A case's officer goes back to the police and leaves the paying team.
void RecallOfficer(PoliceRecord& r, OPPN* o) {
  // The held person is let go while destOppn still names them, before SendHome starts the officer
  // on a new task.
  ReleaseHeld(o);
  HOUSE* home = o->owner;
  if (!home) home = PoliceHome();
  o->flags2 &= ~0x4000u;
  o->teamremap = 0;
  // The head counts move together with teamno, one off the old team and one onto team 0. An
  // officer already in team 0 is not counted again.
  if (o->teamno != 0) {
    CountPerson(o->teamno, ctPolice, -1);
    o->teamno = 0;
    CountPerson(0, ctPolice, 1);
  }
  SendHome(o, home);
  r.PayingTeam = -1;
  r.Recall = 0;
}

void Pursue(OPPN* o, OPPN* target) {
  StartTask(o, tkPatrol, ActListAt(alPatrol));
  if (target) {
    o->DestnX = target->xpos;
    o->DestnY = target->ypos;
  }
}

void SendOfficer(PoliceRecord& r, int32_t index) {
  HOUSE* home = PoliceHome();
  if (!home) return;
  int32_t x, y;
  DoorOf(home, &x, &y);
  OPPN* o = CreateChar(r.PayingTeam, ctPolice, x, y);
  // A failure leaves r.Officer null, so PoliceCases tries again on its next sweep while a team
  // still pays.
  if (!o) return;
  o->policeindex = index;
  o->taskcount = -999;
  r.Officer = o;
  r.Since = GameTime;
  r.ArrestDay = 0;
  o->currSite = home;
  EnterHouse(o, 0);
  o->owner = home;
  Pursue(o, r.Target);
}

void PoliceCases() {
  if (!PoliceList) return;
  for (int32_t i = 0; i < PoliceListSize; i++) {
    PoliceRecord& r = PoliceList[i];
    OPPN* o = r.Officer;
    // With the target gone the record drops its officer, but o still points to him, so the branch
    // for no paying team recalls him in this same sweep.
    if (!r.Target) {
      if (!o) continue;
      r.PayingTeam = -1;
      r.Recall = 1;
      r.Officer = nullptr;
      o->policeindex = -1;
    }
    int32_t p = r.PayingTeam;
    if (p >= TeamCount) p = r.PayingTeam = -1;
    if (p >= 0 && DayIs(30)) ChargeMoney(PolicePay, p, SpendPolice);
    if (p < 0) {
      if (o && o->id && o->htk > 0 && r.Recall) RecallOfficer(r, o);
    } else if (!o) {
      SendOfficer(r, i);
    } else if (o->teamno != p && !o->destOppn) {
      o->teamremap = p;
      o->teamno = p;
      Pursue(o, r.Target);
    }
  }
}

// The contentment of a team's let houses, 0..100 (50 with none).
int32_t Contentment(int32_t t) {
  if (!pHouseList) return 50;
  int64_t sum = 0;
  int32_t count = 0;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (h->team != t || (h->FLAGS & 0x82) != 0x82) continue;
    // A house adds 0 to 2000, and the mean divided by 20 gives 0 to 100. Houses at 500 and -1000
    // add 1500 and 0; 1500 / 40 gives 37.
    sum += 1000 + std::clamp(h->StressTotal, -1000, 1000);
    count++;
  }
  return count ? int32_t(sum / (int64_t(count) * 20)) : 50;
}

void StatsSample() {
  NumStatsSoFar += 1;
  for (int32_t t = 0; t < TeamCount; t++) {
    TeamData& d = TeamRecords[t];
    // Row 0 is a working row: once it is filled the table moves down one row and row 0 is cleared,
    // so the newest sample ends up in row 1 and the oldest drops off.
    int32_t* row = d.Stats[0];
    row[0] = std::max(d.Cash, -10000);
    row[1] = d.HouseCount;
    row[2] = Contentment(t);
    row[3] = d.BuiltArea;
    std::memmove(d.Stats[1], d.Stats[0], sizeof d.Stats - sizeof d.Stats[0]);
    std::memset(d.Stats[0], 0, sizeof d.Stats[0]);
  }
}

int32_t MenOf(const TeamData& d) {
  return d.PeopleCount[PeopleSlot(ctWorker)] + d.PeopleCount[PeopleSlot(ctFixer)] +
         d.PeopleCount[PeopleSlot(ctGangster)];
}

void YearEnd() {
  if (GameTime != 0) {
    for (int32_t t = 1; t < TeamCount; t++) {
      TeamData& d = TeamRecords[t];
      int64_t tax = int64_t(WealthFactor(d.TaxPerHouse, t)) * d.HouseCount +
                    int64_t(WealthFactor(d.TaxPerMan, t)) * MenOf(d) +
                    int64_t(WealthFactor(d.TaxPerAbode, t)) * d.AbodeCount +
                    int64_t(WealthFactor(d.TaxPerEstateArea, t)) * (d.EstateArea / 10);
      d.TaxOwed = ClampMoney(d.TaxOwed + tax);
      int32_t days = GameTime - d.TaxDueDate;
      // As this runs once in 360 days, the notice comes at the year end within 30 days of the due
      // date, not at later ones.
      if (days >= 0 && days < 30) {
        GameMsg* m = AddMessage(8, 0, t, 0, 0, TXT_TAX_DUE, SND_INFO, 0, 0);
        if (m) m->arg = ClampMoney(int64_t(d.TaxOwed) + d.TaxInterest);
        SetNormalSpeed();
      }
    }
  }
  for (int32_t t = 1; t < TeamCount; t++) {
    TeamData& d = TeamRecords[t];
    // Row 0 holds the period just ended and must reach the totals before the rows move down, since
    // it is cleared afterwards.
    for (int32_t c = 0; c < SpendCategoryCount; c++) d.SpendingTotals[c] = ClampMoney(int64_t(d.SpendingTotals[c]) + d.Spending[0][c]);
    std::memmove(d.Spending[1], d.Spending[0], sizeof d.Spending - sizeof d.Spending[0]);
    std::memset(d.Spending[0], 0, sizeof d.Spending[0]);
  }
}

// The council worker of a block's works, come out of the town hall.
OPPN* CouncilWorker(int32_t type) {
  OPPN* p = SpawnAtHQ(type);
  if (!p) return nullptr;
  p->flags2 |= 0x8;
  if (type == ctWorker) SetOppnTool(p, 2);
  return p;
}

bool WorkerArrived(const OPPN* w) {
  return w->id && w->htk > 0 && !w->sqf_interrupted && w->subaction == 0 && w->activity == 15 &&
         (w->flags & 0x80) && !(w->flags & 0x200000);
}

bool IsUnbuiltTubeSite(uint16_t v) {
  int32_t row = SpfxItemRow(v);
  return row > 0 && SpfxTypes[row].kind == 2 && v % 5 == 0 && v / 5 == row;
}

// Lays the tile the worker came for at the cell under it.
void RelayCell(const OPPN* w, uint16_t tile) {
  // A cell is 16 map units wide. StartWorks aims at the middle, so cell 10 is 168 and 168 >> 4
  // gives 10 again.
  int32_t cx = w->xpos >> 4, cy = w->ypos >> 4;
  if (!OnMap(cx, cy)) return;
  int32_t i = cy * MapWidth + cx;
  if (SpfxMap && IsUnbuiltTubeSite(SpfxMap[i])) {
    SpfxMap[i] = uint16_t(SpfxMap[i] + 10);
    for (int32_t k = 0; k < NumTubeSites; k++) {
      if (TubeList[k].cellx == cx && TubeList[k].celly == cy) TubeList[k].state = 1;
    }
  }
  Map[i] = tile;
  Cold[i] |= COLD_LAID;
  RedrawIfTileOnScreen(cx, cy);
}

void StartWorks(OPPN* w, int32_t cx, int32_t cy) {
  StartTask(w, tkWork, ActListAt(alRoadWorks));
  w->DestnX = cx * 16 + 8;
  w->DestnY = cy * 16 + 8;
}

// One council road worker's round over a block: arrival, the next cell, done.
template <class NextCell>
void RunWorks(HBlk& b, Ref<OPPN> HBlk::*worker, int32_t HBlk::*pos, bool countDone, NextCell next) {
  // One call makes at most one step. The position is that of the next cell to ask for, so while
  // the worker walks it is one past his own cell; -1 means the round is over. A block without a
  // worker gets one when its State is at least 1 and the position is not negative.
  OPPN* w = b.*worker;
  if (!w) {
    if (b.State < 1 || b.*pos < 0) return;
    w = CouncilWorker(ctWorker);
    if (!w) return;
    b.*worker = w;
  } else {
    if (b.*pos < 0) return;
    if (!WorkerArrived(w)) return;
    // The worker's destination was moved, so he is not where the tile belongs. The position goes
    // back by one and the same cell is asked for again: sent to cell 7 the position is 8, and
    // returns to 7.
    if (w->sqf_destmoved) {
      w->sqf_destmoved = 0;
      b.*pos -= 1;
    } else {
      RelayCell(w, uint16_t(b.NextTile));
    }
  }
  w->activity = 0;
  int32_t cx, cy, tile;
  while (next(b, b.*pos, &cx, &cy, &tile)) {
    b.*pos += 1;
    if (cx < 0) continue;
    b.NextTile = tile;
    StartWorks(w, cx, cy);
    return;
  }
  // A finished edge round raises the block's State, a verge round does not. The position of -1
  // makes later calls return early while the worker reference stays set.
  if (countDone) b.State += 1;
  b.*pos = -1;
  SendHome(w, TeamRecords[0].HQ);
}

}  // namespace

bool EdgeWorksCell(const HBlk& b, int32_t pos, int32_t* cx, int32_t* cy, int32_t* tile) {
  // Positions run down the x1 side, along y1, up x0 and back along y0, 2 * (h + w) in all. Each
  // side includes both its ends, so a corner comes up twice: with h 3, positions 2 and 3 are both
  // (x1, y1).
  int32_t w = b.x1 - b.x0 + 1, h = b.y1 - b.y0 + 1;
  if (w <= 0 || h <= 0 || pos < 0) return false;
  int32_t side, p;
  if (pos < h) side = 0, p = pos;
  else if (pos < h + w) side = 1, p = pos - h;
  else if (pos < 2 * h + w) side = 2, p = pos - h - w;
  else if (pos < 2 * (h + w)) side = 3, p = pos - 2 * h - w;
  else return false;
  int32_t len = side % 2 == 0 ? h : w;
  int32_t x, y;
  switch (side) {
    case 0: x = b.x1, y = b.y0 + p; break;
    case 1: y = b.y1, x = b.x1 - p; break;
    case 2: x = b.x0, y = b.y1 - p; break;
    default: y = b.y0, x = b.x0 + p; break;
  }
  static constexpr int32_t Corner[4] = {1, 2, 3, 0};
  // Entries 0 to 3 are corners, taken at a side's last cell; then come four variants a side, so
  // side 2 draws from 12 to 15. The draw precedes the test for passed-over cells, and moving it
  // would change the random sequence.
  int32_t entry = p == len - 1 ? Corner[side] : 4 + 4 * side + int32_t(Random(4));
  if ((ColdAt(x, y) & 0xA) != 2) {
    *cx = -1;
    return true;
  }
  *cx = x;
  *cy = y;
  const uint16_t* row = BrushList && BrushList[EdgeBrush] ? BrushList[EdgeBrush] : nullptr;
  // The brush holds entries per variant, then the number of variants, then the tiles. With 20
  // entries, variant 1 and entry 5 read row[27]; anything out of range gives tile 0.
  int32_t r = std::max(b.BorderVariant, 0);
  *tile = row && r < row[1] && entry < row[0] ? row[2 + r * row[0] + entry] : 0;
  return true;
}

bool VergeWorksCell(const HBlk& b, int32_t pos, int32_t* cx, int32_t* cy, int32_t* tile) {
  if (pos < 0) return false;
  int32_t side = pos;
  // Each side runs three cells past the block's end and so takes in one corner square, without
  // overlap. A block 4 wide and 3 high gives sides of 18, 21, 18 and 21 positions, 78 cells in
  // all.
  int32_t across = (b.y1 - b.y0 + 4) * 3, along = (b.x1 - b.x0 + 4) * 3;
  int32_t lens[4] = {across, along, across, along};
  int32_t s = 0;
  while (s < 4 && side >= lens[s]) side -= lens[s++];
  if (s == 4) return false;
  int32_t step = side / 3, depth = side % 3;
  // Even steps go from the outside in and odd ones from the inside out, so the worker moves to a
  // neighbouring cell each time.
  if (step % 2 == 0) depth = 2 - depth;
  int32_t x, y;
  switch (s) {
    case 0: x = b.x1 + 1 + depth, y = b.y0 + step; break;
    case 1: y = b.y1 + 1 + depth, x = b.x1 - step; break;
    case 2: x = b.x0 - 1 - depth, y = b.y1 - step; break;
    default: y = b.y0 - 1 - depth, x = b.x0 + step; break;
  }
  if (!OnMap(x, y) || (ColdAt(x, y) & 0x9) != 1) {
    *cx = -1;
    return true;
  }
  *cx = x;
  *cy = y;
  uint16_t v = SpfxAt(x, y);
  if (v >= 32768 && v <= 49151) *tile = v - 32768;
  else *tile = BrushList && BrushList[VergeBrush] ? BrushTileAt(VergeBrush, x, y) : 0;
  return true;
}

// The monthly step comes before the year end, so on day 360 interest is worked on the old debt,
// before the new year's tax is added.
void Chk_TaxPolice() {
  if (DayIs(30)) {
    for (int32_t t = 1; t < TeamCount; t++) {
      if (HumanTeam(t)) MonthlyTax(t);
    }
    CashShownDirty = 1;
  }
  PoliceCases();
  if (DayIs(90)) StatsSample();
  if (DayIs(360)) {
    YearEnd();
    // Not on day 0: the logs opened with the game already hold its first steps.
    if (fLogging && !fOutOfSyncSent && GameTime > 0) {
      CloseLogFiles();
      OpenLogFiles();
    }
  }
}

void Chk_Resources() {
  for (int32_t t = 0; t < TeamCount; t++) {
    TeamData& d = TeamRecords[t];
    int32_t cap = 25;
    if (HOUSE* hq = d.HQ; hq && hq->kind >= 0 && hq->kind < HouseKindCount) {
      int32_t f = HouseKinds[hq->kind].kflags2;
      if (f & 0x2000) cap = 45;
      else if (f & 0x1000) cap = 35;
    }
    for (int32_t m = 0; m < ResourceTypeCount; m++) {
      d.ResourceCapacity[m] = cap;
      d.ResourceDemand[m] = 0;
    }
  }
  if (pHouseList) {
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
      if (h->STATE != HS_PLOT && h->STATE != HS_BUILDING) continue;
      if (h->team < 0 || h->team >= TeamCount || h->kind < 0 || h->kind >= HouseKindCount) continue;
      for (int32_t m = 0; m < ResourceTypeCount; m++) {
        int32_t need = HouseKinds[h->kind].materials[m] - h->MaterialsDelivered[m];
        if (need) TeamRecords[h->team].ResourceDemand[m] += need;
      }
    }
  }
  for (int32_t t = 0; t < TeamCount; t++) {
    TeamData& d = TeamRecords[t];
    for (int32_t m = 0; m < ResourceTypeCount; m++) {
      int32_t& stock = d.ResourceStock[m];
      int32_t cap = d.ResourceCapacity[m];
      if (stock >= cap) {
        d.ResourceWork[m] = 0;
        if (cap == 0) stock = 0;
        continue;
      }
      // Whole units go into stock and the rest of the work is kept: with 100 work a unit, 250 work
      // adds 2 and leaves 50. Work beyond a full stock is dropped.
      int32_t units = WorkPerResUnit > 0 ? d.ResourceWork[m] / WorkPerResUnit : 0;
      if (units <= 0) continue;
      stock += units;
      if (stock < cap) {
        d.ResourceWork[m] -= units * WorkPerResUnit;
      } else {
        stock = cap;
        d.ResourceWork[m] = 0;
      }
    }
  }
}

void Chk_Fatigue() {
  for (OPPN* p = FirstObject(); p; p = NextObject(p)) {
    if (p->id == 0 || p->oppntype < ctWorker || p->oppntype > ctTenantF) continue;
    const CharType& type = CharTypes[p->oppntype];
    if (!(p->flags & 0x211000)) {
      if (p->htk >= type.FitStrength) SetMoveSpeed(p, type.moveSpeed, type.slowMoveSpeed);
      else SetMoveSpeed(p, 1, 1);
    }
    int32_t t = p->teamno;
    if (t < 1 || t >= TeamCount || TeamInfo[t].Computer) continue;
    HOUSE* site = p->currSite;
    if (!site || site->STATE != HS_PLOT || site->WorkHold) continue;
    if (!(p->flags2 & 0x20) || p->htk <= 0 || !(p->flags & 0x80)) continue;
    int32_t fatigue = p->tool >= 0 && p->tool < ToolTypeCount ? ToolTypes[p->tool].Fatigue : 0;
    // Fatigue stops at 1, so work alone does not kill: strength 5 less 8 becomes 1.
    p->htk = std::max(1, p->htk - fatigue);
    if (p->htk < type.lowHtk) {
      SendHome(p, TeamRecords[t].HQ);
      p->oppnmesstoken = TXT_TIRED;
    }
  }
}

void Chk_BlockEdgeWorks() {
  if (!HBlkList) return;
  for (int32_t i = 0; i < HBlkCount; i++) {
    RunWorks(HBlkList[i], &HBlk::EdgeWorker, &HBlk::EdgePos, true, EdgeWorksCell);
  }
}

void Chk_BlockVergeWorks() {
  if (!HBlkList) return;
  for (int32_t i = 0; i < HBlkCount; i++) {
    RunWorks(HBlkList[i], &HBlk::VergeWorker, &HBlk::VergePos, false, VergeWorksCell);
  }
}

void Chk_CouncilRepairs() {
  if (!HBlkList) return;
  HOUSE* hall = TeamRecords[0].HQ;
  for (int32_t i = 0; i < HBlkCount; i++) {
    HBlk& b = HBlkList[i];
    OPPN* r = b.Repairer;
    // A living-slot repairer counts as busy unless he is on his go-home list towards the town
    // hall; then he can be sent out again without a new one being made.
    if (r && r->id && !(r->destSite == hall && r->subactionList == ActListAt(alGoHome))) continue;
    HOUSE* first = b.pFirstHouse;
    HOUSE* target = nullptr;
    for (HOUSE* h = first; h; h = h->ringnext) {
      // Only houses handed over by a sale; the council's own houses stand.
      if (h->team == 0 && h->STATE != HS_DESTROYED && h->SoldTime > 0 && !(h->FLAGS & HF_HQ) &&
          GameTime - h->SoldTime > SellTimeToRemove && (h->FLAGS2 & HF2_COUNCIL)) {
        target = h;
        break;
      }
      // The houses of a block form a ring, so the walk has to stop on coming back to the first.
      if (h->ringnext == first) break;
    }
    if (!target) continue;
    if (!r || !r->id) {
      r = SpawnAtHQ(ctFixer);
      if (!r) continue;
      b.Repairer = r;
    }
    StartTask(r, tkWork, ActListAt(alDemolish));
    int32_t cx, cy;
    HouseDoorCell(target, &cx, &cy);
    static constexpr int32_t Dx[4] = {1, 0, -1, 0}, Dy[4] = {0, 1, 0, -1};
    // The fixer is sent 16 units outwards from the door: side 0 adds to x, 1 to y, 2 and 3
    // subtract.
    int32_t side = target->doorside & 3;
    r->DestnX = cx + Dx[side] * 16;
    r->DestnY = cy + Dy[side] * 16;
    r->targetSite = target;
  }
}
