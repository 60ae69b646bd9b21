/*
 * Runs the recurring work on houses: ageing and damage, tenant life, building, fencing, upgrading,
 * ground painting and production. ProgressHouseWork resets each house's MenAtWork and the helpers
 * count it up again; UpdateHouses later reads it to spare a manned site from decay. UpdateHouses
 * applies all damage first and only then runs TenantsDay, so stress is figured from the day's
 * strength. WorkAt supplies the labour for both outside work and production, marking the
 * characters it counts. Several fields serve two purposes: GrowthSteps counts growth in a let
 * house but batches left in a factory, and WorkDone is likewise shared by sites and factories.
 */
#include "game/house_work.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/house_values.h"
#include "game/housekeeping.h"
#include "game/team_money.h"
#include "media/map_origin.h"
#include "media/map_render.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "net/lockstep.h"
#include "platform/game_constants.h"
#include "platform/random.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/combat.h"
#include "sim/house_work.h"
#include "sim/product_types.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/tasks.h"
#include "sim/tool_types.h"
#include "ui/game_messages.h"
#include "ui/name_tables.h"
#include "world/fence_types.h"
#include "world/fences_tenants.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/chain_walks.h"

namespace {

constexpr uint32_t TenantPresent = 0x80;
constexpr uint32_t Growing = 0x400;
constexpr uint32_t ClosedUntil = 0x200;      // FLAGS2
constexpr uint32_t StoreFull = 0x40000000;   // FLAGS2
constexpr uint32_t WorkedToday = 0x20;       // a character's flags2
constexpr uint32_t ReportsCrime = 0x10;      // a character's flags2: a crime is reported when it goes
constexpr uint32_t Producing = 0x2000;       // a character's flags
constexpr int32_t SiteBrush = 6;
constexpr int32_t SndHouseDone = SND_SCAFF1;
constexpr int32_t SndTenantLeft = SND_STRESS;
constexpr int32_t SndInfo = SND_INFO;
constexpr int32_t TxtLeaseEnded = 359;
constexpr int32_t TxtNoTenantCadets = 360;
constexpr int32_t TxtTenantFled = 361;
constexpr int32_t CheatAllTenants = 0x10;
constexpr int32_t FlagBuildingSeen = 108, FlagUpgradeSeen = 117, FlagMaterialSeen = 118;

bool TeamOk(int32_t t) { return t >= 0 && t < TeamCount; }

const HouseKind& KindOf(const HOUSE* h) {
  return HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HouseKindCount - 1];
}
const TenantClass* ClassOf(const HOUSE* h) {
  return h->tenantclass >= 0 && h->tenantclass < TenantClassCount ? &TenantClasses[h->tenantclass] : nullptr;
}

int32_t Clamp(int64_t v) { return ClampMoney(v); }

// What one worker of the team does in an event: the team's tool times its experience.
int64_t WorkerRate(int32_t team, const OPPN* p) {
  // A tool outside the table gives rate 0, so the worker is counted and marked but adds no work.
  int32_t tool = TeamRecords[team].WorkTool;
  int32_t rate = tool >= 0 && tool < ToolTypeCount ? ToolTypes[tool].WorkRate : 0;
  return int64_t(rate) * p->experience;
}

// The work of the team's workers at the house (inside it or outside it), a
// tenth of their rates; each is marked with mark in flags2 (or flags for
// producing) and counted in MenAtWork.
enum class Where { Outside, Inside };
// The tenth is taken from the sum, not from each worker, so fractions are pooled: two rates of 15
// give 3, not 2. MenAtWork is added to and never reset here; ProgressHouseWork clears it.
int32_t WorkAt(HOUSE* h, Where where, bool needStrength, bool producing) {
  if (!OppnList || !TeamOk(h->team)) return 0;
  int64_t w = 0;
  for (OPPN* p = FirstWorker(); p; p = NextWorker(p)) {
    if (p->teamno != h->team || p->currSite != h) continue;
    if ((where == Where::Inside) != (p->sqf_inhouse != 0)) continue;
    if (needStrength && p->htk <= 0) continue;
    if (producing)
      p->flags |= Producing;
    else
      p->flags2 |= WorkedToday;
    h->MenAtWork += 1;
    w += WorkerRate(h->team, p);
  }
  return Clamp(w / 10);
}

// For a site stopped by lack of materials: its workers do nothing and get no mark, yet MenAtWork
// rises, which keeps UpdateHouses from decaying the site.
void CountWorkersOutside(HOUSE* h) {
  if (!OppnList) return;
  for (OPPN* p = FirstWorker(); p; p = NextWorker(p))
    if (p->teamno == h->team && p->currSite == h && !p->sqf_inhouse) h->MenAtWork += 1;
}

void Destroy(HOUSE* h) { DestroyHouse(h, 0); }

void SetTileAndRedraw(int32_t x, int32_t y, int32_t brush) {
  if (!OnMap(x, y) || brush < 0 || brush >= BrushSlots || !BrushList) return;
  uint16_t tile = BrushTileAt(brush, x, y);
  Map[y * MapWidth + x] = tile;
  RedrawIfTileOnScreen(x, y);
}

// Steps the value toward 0 by step, stopping there.
int32_t TowardZero(int32_t v, int32_t step) {
  // The last step is cut short so the value cannot swing past 0: 5 with step 3 goes to 2, then 0.
  if (v < 0) return v + step >= 0 ? 0 : v + step;
  if (v > 0) return v - step <= 0 ? 0 : v - step;
  return 0;
}

// The tenant's lease has ended: it leaves, and a new one of its class and
// occupant type moves in when the team has cadets of the class's level.
void LeaseEnds(HOUSE* h, const TenantClass& c) {
  // Read before the tenant is removed, since the successor is set up from them afterwards.
  int32_t cls = h->tenantclass, occupant = h->OccupantType;
  if (OPPN* p = h->tenantOppn) {
    // The link is cut before the character is killed. The effect and the crime report still need
    // its record, so KillOppn comes last.
    h->tenantOppn = nullptr;
    KillCharacter(p);
    CreateEffect(p->xpos, p->ypos, TenantLeaveScript);
    if (p->flags2 & ReportsCrime) ReportCrime(p);
    KillOppn(p);
  } else {
    RemoveTenant(h, TenantLeaveScript, 0);
  }
  h->HouseStatusText = TxtLeaseEnded;
  // With this cheat on, the house stays empty after a lease ends.
  if (CheatMask & CheatAllTenants) return;
  int32_t level = c.OccupantTypes[0];
  // The level indexes Cadets, so its range is tested first. Without a cadet the house stays empty
  // and the team gets a message at the house's corner.
  if (level < 0 || level >= 10 || !TeamOk(h->team) || TeamRecords[h->team].Cadets[level] == 0) {
    AddMessage(9, 0, h->team, -h->cornerx, h->cornery, TxtNoTenantCadets, SndInfo, 0, 0);
    return;
  }
  PickRandomName(c.NameSet, &h->forename, &h->surname);
  AddTenant(h, cls, 1);
  SetRent(h, occupant, -1);
}

// A grown child of a tenant level leaves for the headquarters to become a cadet.
void ChildLeaves(HOUSE* h) {
  HOUSE* hq = TeamOk(h->team) ? TeamRecords[h->team].HQ.get() : nullptr;
  OPPN* child = h->otherOppn;
  // A child already on the map is reused; otherwise one is created at the door. If that fails
  // nobody leaves, though the caller has already raised the growth step.
  if (!child) {
    int32_t x, y;
    HouseDoorPosn(h, &x, &y, 0);
    child = CreateChar(h->team, ctChild3, x, y);
    if (!child) return;
    child->surname = h->surname;
    child->currSite = h;
  } else {
    // The child is cut loose from the house and the countdown is set afresh.
    h->otherOppn = nullptr;
    h->ChildCountdown = 10 + int32_t(Random(30));
    child->owner = nullptr;
    child->oppntype = ctChild3;
  }
  child->cadettype = h->OccupantType;
  h->OccupantId = child->id;
  StartTask(child, 0, ActListAt(alGoHome));
  // Without a headquarters the child still starts the go-home task, but no destination is set
  // here.
  if (hq) {
    HouseDoorPosn(hq, &child->DestnX, &child->DestnY, 0);
    child->destSite = hq;
  }
}

void TenantsDay(HOUSE* h) {
  const TenantClass* cp = ClassOf(h);
  if (!cp) return;
  const TenantClass& c = *cp;
  // Stress is computed before Euphoria and Attitude fade, so today's total still holds their
  // values from before the fade.
  CalcHouseStress(h);
  h->Euphoria = TowardZero(h->Euphoria, EuphoriaLossPerDay);
  h->Attitude = TowardZero(h->Attitude, AttitudeLossPerDay);

  // A LeaseTime of 0 means no lease end. Both this departure and the flight below return at once,
  // because the rest would work on a tenant who has gone.
  if (c.LeaseTime && GameTime - h->changetime > c.LeaseTime && !(h->FLAGS2 & ClosedUntil)) {
    LeaseEnds(h, c);
    return;
  }
  // Every day above 999 uses up one of LeaveCountdown, and the tenant flees on the day that finds
  // it at 0: with 2 left, it goes on the third such day. Calmer days do not refill it here.
  if (h->StressTotal > 999) {
    if (h->LeaveCountdown == 0) {
      RemoveTenant(h, nullptr, 0);
      if (h->team == MyTeam) PlaySound(SndTenantLeft, 0);
      h->HouseStatusText = TxtTenantFled;
      return;
    }
    h->LeaveCountdown -= 1;
  }
  int32_t content = 100 - h->StressTotal / 10;
  if (content < 0) content = 0;
  // The unhappier the tenant, the closer the smoke puffs: stress 610 gives content 39 and a gap of
  // just over 26, stress 1000 gives content 0 and just over 7.
  if (content < 40 && int64_t(h->LastPuff) + (content + 14) / 2 < GameTime) {
    h->LastPuff = GameTime;
    CreateEffect(h->cornerx * 16, h->cornery * 16 - 16, SmokeScript);
  }

  // Settled every 30 days counted from changetime, so houses fall due on different days. A
  // difference of 0 also qualifies.
  if ((GameTime - h->changetime) % 30 == 0 && TeamOk(h->team)) {
    // Bribing below the level the police expect raises their interest, bribing above lowers it,
    // never under 0. Level 8 expected, 5 paid and 50 percent add 3 * 50 / 100 = 1.
    int64_t interest = h->PoliceInterest +
                       (int64_t(HouseQualityLevel(h)) - h->BribeLevel) * KindOf(h).policeinterestpct / 100;
    h->PoliceInterest = interest < 0 ? 0 : Clamp(interest);
    int32_t bribe = Clamp(int64_t(h->rent) * h->BribeLevel / 100);
    ChargeMoney(bribe, h->team, SpendBribes);
    TeamData& d = TeamRecords[h->team];
    d.BribesPaid = Clamp(int64_t(d.BribesPaid) + bribe);
    if (h->OccupantType == OccRentedOut) {
      // Rent comes in only with TenantPresent set and every other bit of the mask clear. The bribe
      // above is charged even when no rent is collected.
      if ((h->FLAGS & 0x48500280) == TenantPresent && !(h->FLAGS2 & ClosedUntil) && !h->PartyStart) {
        h->RentTakings = Clamp(int64_t(h->RentTakings) + h->rent);
        SpendMoney(Clamp(-int64_t(h->rent)), h->team, SpendRent);
        int32_t x, y;
        HouseDoorCell(h, &x, &y);
        if (OPPN* e = CreateEffect(x, y, MoneyScript)) e->count = Clamp(int64_t(h->rent) - bribe);
      }
      // The 0x8000000 bit moves to 0x20000000, replacing what was there, and is then cleared with
      // 0x200. This follows the rent test, so either bit blocks the rent of this settlement and
      // not of the next one by itself.
      h->FLAGS = (h->FLAGS & ~0x20000000u) | ((h->FLAGS & 0x8000000u) << 2);
      h->FLAGS &= ~(0x8000000u | 0x200u);
    }
  }

  if (h->StressTotal < c.GrowthStress && h->OccupantRent != 0) {
    int32_t r = AdjustedRent(h);
    if (h->OccupantType != OccRentedOut) {
      // Those bits or a closed house pause the count without losing it.
      if (!(h->FLAGS & 0x40600000) && !(h->FLAGS2 & ClosedUntil)) h->GrowthCounter += 1;
      h->FLAGS |= 0x600;
    }
    // The threshold is the stress-scaled rent: OccupantRent 100 at stress 500 needs a count of
    // 150, at stress 0 only 100.
    if (h->GrowthCounter >= r) {
      h->FLAGS &= ~Growing;
      h->GrowthCounter = 0;
      h->GrowthSteps += 1;
      // One more step of the same growth that SetRent applies GrowthSteps times, so a later
      // SetRent gives a matching rent. Each new step therefore tends to take longer than the last.
      h->OccupantRent = Clamp(int64_t(h->OccupantRent) * (int64_t(BirthSlowdownPC) + 100) / 100);
      int32_t type = h->OccupantType;
      // Types without tenantFlag join the team directly as cadets; those with it send a child
      // walking to the headquarters.
      if (type >= 0 && type < CadetTypeCount && !CadetTypes[type].tenantFlag)
        AddCadet(h->team, type, nullptr);
      else if (type >= 0 && type < CadetTypeCount)
        ChildLeaves(h);
    }
  }
}

// A complete house that a day's repair would not overfill is marked as
// needing repair: the automatic repair tool looks for the mark.
void MarkRepairNeed(HOUSE* h) {
  if ((h->FLAGS & HF_COMPLETE) && h->HTK + RepairsPerDay < h->maxhtk)
    h->FLAGS |= HF_NEEDSREPAIR;
  else
    h->FLAGS &= ~HF_NEEDSREPAIR;
}

}  // namespace

void UpdateHouses() {
  for (HOUSE *h = FirstHouse(), *next; h; h = NotTail(next)) {
    // The successor is taken first, because Destroy may take this house out of the chain.
    next = h->next;
    h->Redraw = 1;
    // An unfinished house with men at work does not decay; an abandoned site does, and can be
    // lost.
    if (h->STATE == HS_DESTROYED || (h->STATE < HS_COMPLETE && h->MenAtWork > 0)) continue;
    const HouseKind& k = KindOf(h);
    // Decay grows with age up to the kind's maximum: age 720 at decayrate 3 takes 6.
    int64_t d = (int64_t(GameTime) - h->buildtime) * k.decayrate / 360;
    if (d > k.maxdecay) d = k.maxdecay;
    // A computer team's finished producing houses gain 10 instead of ageing; the cap below keeps
    // them within maxhtk.
    if ((h->FLAGS & HF_COMPLETE) && (h->FLAGS & HF_PRODUCES) && TeamOk(h->team) && TeamInfo[h->team].Computer) d = -10;
    int64_t htk = int64_t(h->HTK) - d;
    if (htk > h->maxhtk) htk = h->maxhtk;
    h->HTK = Clamp(htk);
    bool gone = h->HTK <= 0;
    if (!gone) {
      h->AgeDecayToday = Clamp(d);
      const TenantClass* c = ClassOf(h);
      h->StressDamageToday = 0;
      // StressTotal is still the one from the house's last stress calculation, as TenantsDay runs
      // further down.
      if (c && h->StressTotal > c->StressLimit) {
        h->HTK = Clamp(int64_t(h->HTK) - c->StressDamage);
        h->StressDamageToday = c->StressDamage;
        gone = h->HTK < 1;
      }
    }
    if (!gone) {
      h->FloodDamageToday = 0;
      if (h->FLAGS & HF_SPOUT) {
        h->HTK = Clamp(int64_t(h->HTK) - FloodDamage);
        h->FloodDamageToday = FloodDamage;
        gone = h->HTK <= 0;
      }
    }
    if (!gone && h->ExtraDamage) {
      h->HTK = Clamp(int64_t(h->HTK) - h->ExtraDamage);
      gone = h->HTK < 1;
      // Extra damage strikes once if the house stays above half strength, but otherwise repeats
      // every day until it is repaired above half or destroyed. With maxhtk 1000 and 100 extra,
      // 900 drops to 800 and is done; 550 drops to 450 and goes on losing.
      if (h->HTK > h->maxhtk / 2) h->ExtraDamage = 0;
    }
    if (gone) {
      Destroy(h);
    } else {
      MarkRepairNeed(h);
      if ((h->FLAGS & HF_COMPLETE) && (h->FLAGS & HF_LET)) TenantsDay(h);
    }
  }
}

namespace {

// Materials each of the three a plot needs at p thousandths of its work.
int32_t MaterialNeed(const HouseKind& k, int32_t m, int64_t p) {
  int64_t need = int64_t(k.materials[m]) * p / 1000;
  // Until the work is finished one unit more is asked, so material is needed from the start: of 20
  // units, 1 at p = 0, 11 at 500, and 20 at both 999 and 1000.
  if (p < 1000 && k.materials[m] > 0) need += 1;
  return Clamp(need);
}

// The sizes are one less than the cells across, so sizex 3 and sizey 2 make 12 cells. At least 1
// is returned because Progress divides by it.
int64_t PlotTotalWork(const HOUSE* h, const HouseKind& k) {
  int64_t total = int64_t(k.workpercell) * (h->sizex + 1) * (h->sizey + 1) + k.workextra;
  return total > 0 ? total : 1;
}

// Thousandths of the work done, at most the whole: a last day's work past the
// total asks for no more materials than the kind needs.
int64_t Progress(const HOUSE* h, int64_t total) { return std::min<int64_t>(int64_t(h->WorkDone) * 1000 / total, 1000); }

void Build(HOUSE* h, const HouseKind& k, int32_t& workOut) {
  int64_t total = PlotTotalWork(h, k);
  TeamData& d = TeamRecords[h->team];
  // HS_BUILDING here means the last event ran short. Work resumes only when deliveries plus stock
  // cover all three materials for the work already done; until then the men just wait.
  if (h->STATE == HS_BUILDING) {
    int64_t p = Progress(h, total);
    for (int32_t m = 0; m < 3; m++)
      if (int64_t(h->MaterialsDelivered[m]) + d.ResourceStock[m] < MaterialNeed(k, m, p)) {
        CountWorkersOutside(h);
        return;
      }
  }
  int32_t w = WorkAt(h, Where::Outside, true, false);
  if (w > 0 && h->team == MyTeam) Flags[FlagBuildingSeen] = -1;
  if (h->HTK < h->maxhtk) {
    // Repair comes before construction, each unit of work restoring two of strength. With 100
    // missing and 80 work, 50 goes on repair and 30 on building; with 200 missing, all 80 restores
    // 160.
    int32_t half = Clamp((int64_t(h->maxhtk) - h->HTK) / 2);
    if (half <= w) {
      h->HTK = h->maxhtk;
      w -= half;
    } else {
      h->HTK = Clamp(int64_t(h->HTK) + 2 * int64_t(w));
      w = 0;
    }
  }
  workOut = w;
  h->WorkDone = Clamp(int64_t(h->WorkDone) + w);
  int64_t p = Progress(h, total);
  bool computer = TeamInfo[h->team].Computer;
  bool short_ = false;
  for (int32_t m = 0; m < 3; m++) {
    int32_t need = MaterialNeed(k, m, p);
    if (h->MaterialsDelivered[m] >= need) continue;
    int64_t stock = int64_t(d.ResourceStock[m]) - (need - h->MaterialsDelivered[m]);
    // A computer team short of stock gets the full need regardless. Any other team hands over what
    // it has, and the site waits, keeping the work already counted.
    if (stock < 0) {
      if (computer) {
        h->MaterialsDelivered[m] = need;
      } else {
        h->MaterialsDelivered[m] = Clamp(int64_t(h->MaterialsDelivered[m]) + d.ResourceStock[m]);
        short_ = true;
      }
      d.ResourceStock[m] = 0;
    } else {
      d.ResourceStock[m] = int32_t(stock);
      h->MaterialsDelivered[m] = need;
    }
  }
  h->STATE = short_ ? HS_BUILDING : HS_PLOT;
  if (h->WorkDone < total) {
    int64_t perCell = k.workpercell > 0 ? k.workpercell : 1;
    int64_t area = int64_t(h->sizex + 1) * (h->sizey + 1);
    int64_t end = h->WorkDone / perCell;
    if (end > area) end = area;
    int32_t row = h->sizex + 1;
    // TilesDone is kept in work units, not cells. At 10 per cell, going from 25 to 47 paints cells
    // 2 and 3, left to right and then down. Work for workextra paints nothing, as the end is held
    // to the plot's area.
    for (int64_t i = h->TilesDone / perCell; i < end; i++) {
      int32_t x = h->farx - h->sizex + int32_t(i % row), y = h->fary - h->sizey + int32_t(i / row);
      // The building's footprint reaches footw cells left and footh cells up from the corner, the
      // corner included.
      bool foot = x >= h->cornerx - k.footw + 1 && x <= h->cornerx && y >= h->cornery - k.footh + 1 &&
                  y <= h->cornery;
      SetTileAndRedraw(x, y, foot ? SiteBrush : k.groundbrush);
    }
    h->TilesDone = h->WorkDone;
  } else if (!short_) {
    // A last day's work that passes the last unit's step leaves the house
    // waiting for it, as any other shortage does.
    CompleteHouse(h);
    PlaySound(SndHouseDone, 0);
    h->STATE = HS_JUSTBUILT;
    RedrawIfHouseOnScreen(h);
  }
}

void Upgrade(HOUSE* h, int32_t& workOut) {
  OPPN* out = h->tenantOppn;
  // A complaint halts the upgrade unless the tenant has a character who is away from the house.
  if (h->ComplaintKind > 0 && (!out || out->currSite == h)) return;
  int32_t w = WorkAt(h, Where::Outside, false, false);
  if (OppnList)
    for (OPPN* p = FirstWorker(); p; p = NextWorker(p)) {
      // Idle workers indoors are sent to the front garden. They add no work in this event, since
      // only those already outside were counted.
      if (p->teamno != h->team || p->currSite != h || !p->sqf_inhouse || p->subaction) continue;
      int32_t x, y;
      FindFrontGarden(h, &x, &y, "Exit Upgrade house", p);
      StartTask(p, 0, ActListAt(alWalk));
      p->DestnX = x;
      p->DestnY = y;
      p->destSite = h;
    }
  if (w > 0 && h->team == MyTeam) Flags[FlagUpgradeSeen] = -1;
  workOut = w;
  h->WorkDone = Clamp(int64_t(h->WorkDone) + w);
  if (h->WorkDone >= UpgradeCost(h, 1)) UpgradeHouse(h, 1);
}

}  // namespace

void ProgressHouseWork() {
  // Old marks go before any house is worked, so at the end only this event's workers carry
  // WorkedToday.
  if (OppnList)
    for (OPPN* p = FirstObject(); p; p = NextObject(p)) p->flags2 &= ~WorkedToday;
  OutsideWorkTime = LoopCounter;
  if (!pHouseList) return;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    h->MenAtWork = 0;
    h->WorkToday = 0;
    // The counters are reset before this test, so a held house shows no men and no work instead of
    // old figures.
    if (h->WorkHold || !TeamOk(h->team)) continue;
    int32_t w = 0;
    const HouseKind& k = KindOf(h);
    switch (h->STATE) {
      case HS_PLOT:
      case HS_BUILDING: Build(h, k, w); break;
      case HS_FENCING: {
        w = WorkAt(h, Where::Outside, false, false);
        h->WorkDone = Clamp(int64_t(h->WorkDone) + w);
        int32_t f = h->FenceToBuild;
        // The fence is done only when the work exceeds its figure, not when it equals it. A fence
        // type outside the table leaves the house in this state.
        if (f >= 0 && f < FenceTypeCount && h->WorkDone > FenceTypes[f].columns[1]) {
          h->STATE = HS_COMPLETE;
          SetHouseSign(h, f);
          RedrawIfHouseOnScreen(h);
        }
        break;
      }
      case HS_UPGRADING: Upgrade(h, w); break;
      default: break;
    }
    // Only work left after repairs is reported for a site, spread over the day's sub-ticks.
    h->WorkToday = w / SubTicksPerDay();
  }
}

void ProgressBuildingTiles() {
  if (!pHouseList) return;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    // One cell is painted per house and call, with GroundTile as the cursor and a negative value
    // meaning nothing to paint.
    if (!(h->FLAGS & HF_COMPLETE) || h->GroundTile < 0) continue;
    int32_t row = h->sizex + 1;
    if (int64_t(h->GroundTile) >= int64_t(row) * (h->sizey + 1)) {
      h->GroundTile = -1;
      // The spout starts only once the whole plot is painted; from then on UpdateHouses takes
      // flood damage and HouseValue turns negative.
      if ((h->FLAGS & (HF_SPOUT | HF_FLOODED)) == HF_FLOODED) h->FLAGS |= HF_SPOUT;
      continue;
    }
    int32_t i = h->GroundTile;
    SetTileAndRedraw(h->farx - h->sizex + i % row, h->fary - h->sizey + i / row, HouseGroundBrush(h));
    h->GroundTile += 1;
  }
}

namespace {

int32_t MakeWork(int32_t p) { return ProductTypes[p].values[0]; }
int32_t BatchSize(int32_t p) { return ProductTypes[p].values[1]; }
int32_t MakeCost(int32_t p) { return ProductTypes[p].values[2]; }

// Needs at least one waiting order. The first goes to the factory and the rest move up, with the
// freed last slot cleared.
void TakeNextOrder(HOUSE* h, TeamData& d) {
  int32_t n = d.OrderCount;
  if (n > 4) n = 4;
  h->ProductionProduct = d.OrderProduct[0];
  // From here GrowthSteps counts the batches still to make, not tenant growth.
  h->GrowthSteps = d.OrderAmount[0];
  h->Redraw = 1;
  for (int32_t i = 0; i + 1 < 4; i++) {
    d.OrderProduct[i] = d.OrderProduct[i + 1];
    d.OrderAmount[i] = d.OrderAmount[i + 1];
  }
  d.OrderProduct[3] = 0;
  d.OrderAmount[3] = 0;
  d.OrderCount = n - 1;
}

}  // namespace

void UpdateProduction() {
  if (OppnList)
    for (OPPN* p = FirstObject(); p; p = NextObject(p)) p->flags &= ~Producing;
  if (!pHouseList) return;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (!(h->FLAGS & HF_COMPLETE) || !TeamOk(h->team)) continue;
    TeamData& d = TeamRecords[h->team];
    int32_t m = KindOf(h).resource;
    if (m >= 0 && m < 3) {
      h->FLAGS &= ~HF_WORKING;
      h->FLAGS2 &= ~StoreFull;
      // The flags were cleared first, so an upgrading or picketed producer shows as idle with its
      // store not full.
      if (h->STATE == HS_UPGRADING || h->Picket) continue;
      int32_t w = WorkAt(h, Where::Inside, false, true);
      if (w > 0) {
        if (h->team == MyTeam) Flags[FlagMaterialSeen] = -1;
        h->FLAGS |= HF_WORKING;
        d.ResourceWork[m] = Clamp(int64_t(d.ResourceWork[m]) + w);
      }
      // A full store changes the flags shown, but the work above has already been added to
      // ResourceWork.
      if (d.ResourceStock[m] >= d.ResourceCapacity[m]) {
        h->FLAGS2 |= StoreFull;
        h->FLAGS &= ~HF_WORKING;
      }
    } else if (h->FLAGS & HF_FACTORY) {
      h->FLAGS &= ~HF_WORKING;
      if (h->STATE == HS_UPGRADING || h->Picket) continue;
      // A new order is taken only when the current one is used up, so orders never mix in one
      // factory.
      if (h->GrowthSteps == 0 && d.OrderCount > 0) TakeNextOrder(h, d);
      if (h->GrowthSteps <= 0) continue;
      int32_t w = WorkAt(h, Where::Inside, false, true);
      if (w > 0) h->FLAGS |= HF_WORKING;
      int32_t p = h->ProductionProduct;
      if (p < 0 || p >= ProductTypeCount) continue;
      h->WorkDone = Clamp(int64_t(h->WorkDone) + w);
      // At most one batch per call, and only when the work exceeds the figure. Work beyond it is
      // dropped: with 100 needed, 90 plus 30 makes a batch and the extra 20 is lost.
      if (h->WorkDone > MakeWork(p)) {
        int32_t made = d.ProductMade[p] + BatchSize(p);
        // The made count stops at 127, so 120 plus a batch of 10 keeps 127, while the full batch
        // cost is still charged.
        d.ProductMade[p] = uint8_t(made > 127 ? 127 : made < 0 ? 0 : made);
        ChargeMoney(MakeCost(p), h->team, SpendProduction);
        h->WorkDone = 0;
        h->GrowthSteps -= 1;
        h->Redraw = 1;
      }
    }
  }
}
