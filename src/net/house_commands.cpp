// Executors of the house and economy commands. The row of each has checked
// every house, character, team, table index and cell it carries; what only
// the player sees happens on the computer of the command's team alone.
#include <cstdint>

#include "game/game_tables.h"
#include "game/house_values.h"
#include "game/placed_objects.h"
#include "game/team_money.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "net/command_checks.h"
#include "net/commands.h"
#include "net/do_commands.h"
#include "net/world_commands.h"
#include "platform/game_constants.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/mov.h"
#include "sim/product_types.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/tasks.h"
#include "sim/tool_types.h"
#include "sim/undes_acts.h"
#include "sim/house_work.h"
#include "sim/carried_items.h"
#include "ui/buttons.h"
#include "ui/game_messages.h"
#include "ui/panel_gadgets.h"
#include "ui/game_events.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/text_ids.h"
#include "ui/ui_state.h"
#include "world/chain_walks.h"
#include "world/fences_tenants.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/tenant_class_ids.h"
#include "world/world_state.h"

namespace {

constexpr int32_t SndBuyLand = SND_BUYLND, SndCash = SND_CASH1, SndIllegal = SND_ILLEGL;
constexpr int32_t TxtBuilt = 293, TxtNewBribe = 266, TxtMoreBribe = 267, TxtNoObject = 702, TxtTooMany = 703,
                  TxtRepaired = 716, TxtObjectPlaced = 717;
constexpr int32_t TaxPeriod = 1800;
constexpr int32_t BribeHeldMost = 20000;
constexpr uint32_t CheatCompleteAtOnce = 0x200;
constexpr int32_t UpgradePage = 568;  // the gadget page an upgrade leaves the house screen on
// These are bits of a house's FLAGS word, not of FLAGS2.
constexpr uint32_t Vacant = 0x100, Flooded = 0x80000, WaterSpout = 0x40000, TenantAsleep = 0x80;

// A house reference takes two operand words, w and w + 1. The command's row has already checked
// it, so the executors use the result without a null test.
HOUSE* HouseAt(const Command& c, uint32_t w) { return CheckedHouse(c[w], c[w + 1]); }
// Sounds, messages and selection hang on this test. MyTeam differs from computer to computer, so
// game state changed behind it would no longer match on all of them.
bool Mine(int32_t team) { return team == MyTeam; }
void Refresh() { fPanelChanged = 1; }
int32_t Clamp(int64_t v) { return ClampMoney(v); }

int32_t SignState(const HOUSE* h) {
  // A kind outside the table and a kind with a negative entry both end up as -1 and get the
  // building site's sign.
  int32_t s = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].deffence : -1;
  return s < 0 ? FENCE_SITE : s;
}

// A new man of the type at the team's headquarters, gone inside.
OPPN* ManAtHQ(int32_t team, int32_t type) {
  HOUSE* hq = TeamRecords[team].HQ;
  if (!hq) return nullptr;
  int32_t x, y;
  HouseDoorPosn(hq, &x, &y, 0);
  OPPN* p = CreateChar(team, type, x, y);
  if (!p) return nullptr;
  // The man is created at the door and told which house he is at before EnterHouse takes him in.
  p->currSite = hq;
  EnterHouse(p, 0);
  return p;
}

void KillSpareWorkers(int32_t team, uint32_t count) {
  for (uint32_t i = 0; i < count; i++) {
    OPPN* p = FindSpareWorker(team);
    // Fewer spare workers than asked for is no error: the loop takes those it finds.
    if (!p) return;
    KillOppn(p);
  }
}

// The only selected character on the owner's computer, with its speech.
void SelectAlone(OPPN* p) {
  ClearSelection();
  SelectOppn(p);
  // SelectOppn may leave the man unselected, so CurrOppn follows only when his mark is set.
  if (p->sqf_selected) CurrOppn = p;
  PlaySelectSpeech(p);
}

// The money a bribe at a headquarters holds, paid out where it is carried in.
int32_t& BribeHeld(OPPN* p) { return p->taskcount; }

int32_t UnitsPerOrder(int32_t p) { return ProductTypes[p].values[4]; }
int32_t MostPerHouse(int32_t p) { return ProductTypes[p].values[5]; }

}  // namespace

// Word 1 is the team and words 2 to 17 are the plot fields, so f[8] comes from word 10. All the
// ground is tested before any money moves: a plot refused there costs nothing.
void DoPlaceHouse(const Command& c) {
  int32_t t = c[1];
  int32_t f[16];
  for (int32_t i = 0; i < 16; i++) f[i] = c[2 + uint32_t(i)];
  int32_t x = f[8], y = f[9];
  // The plot's far corner is (x, y) and the sizes count back from it, both ends included: x = 10
  // with f[12] = 2 tests columns 8, 9 and 10.
  for (int32_t cy = y - f[13]; cy <= y; cy++)
    for (int32_t cx = x - f[12]; cx <= x; cx++) {
      uint8_t cold = ColdAt(cx, cy);
      if (!OnMap(cx, cy) || !(cold & 0x4) || (cold & 0x8)) return;
    }
  HousePlot P{};
  P.kind = f[0];
  P.placed = f[1];
  // Built finished only while the cheat that offers it is on, alike on every computer.
  P.second = (CheatMask & CheatCompleteAtOnce) ? f[2] : 0;
  P.doorside = f[3];
  P.fitphase = f[4];
  P.fitblock = f[5];
  P.footw = f[6];
  P.footh = f[7];
  P.farx = x;
  P.fary = y;
  P.cornerdx = f[10];
  P.cornerdy = f[11];
  P.sizex = f[12];
  P.sizey = f[13];
  P.teamslot = f[14];
  P.tenantclass = f[15];
  int32_t price = HousePrice(&P, t);
  ChargeMoney(price, t, SpendBuilding);
  HOUSE* h;
  if (P.second) {
    int32_t sign = HouseKinds[P.kind].deffence;
    h = CreateHouse(&P, sign < 0 ? FENCE_SITE : sign, t);
    CompleteHouse(h);
    PaintHouseGround(h);
  } else {
    h = CreateHouse(&P, FENCE_SITE, t);
  }
  // Half the price goes to the owner of the block the house stands on, if that is another team. A
  // negative charge pays money out: a price of 1001 brings the owner 500. The value -1 stands for
  // no house or no valid block.
  int32_t o = h && h->hblk >= 0 && h->hblk < HBlkCount ? HBlkList[h->hblk].Owner : -1;
  if (o >= 0 && o < TeamCount && o != t) {
    ChargeMoney(-(price / 2), o, SpendBlockShare);
    if (Mine(o)) PlaySound(SndCash, 0);
  }
  if (Mine(t)) {
    ShowStatusText(TxtBuilt);
  } else if (h) {
    // Only the other computers get here: the door without the shared draw,
    // so that every computer draws the same random numbers.
    int32_t dx, dy;
    HouseDoorCell(h, &dx, &dy);
    if (IsNearView(dx, dy)) PlaySound(SndBuyLand, 0);
  }
}

void DoRepairFence(const Command& c) {
  uint32_t flag = c[1];
  HOUSE* h = HouseAt(c, 2);
  int32_t o = h->team;
  if (flag) SetHouseSign(h, SignState(h));
  // The flag word multiplies the panel cost, so 0 leaves only the strength part. With 120 points
  // missing and StrengthPerDollar at 10, that part is 12. It must be worked out before HTK is
  // filled up below, or the difference would be 0.
  int64_t cost = int64_t(flag) * FencePanelRepairCost;
  if (StrengthPerDollar > 0) cost += (int64_t(h->maxhtk) - h->HTK) / StrengthPerDollar;
  ChargeMoney(Clamp(cost), o, SpendFences);
  h->HTK = h->maxhtk;
  h->ExtraDamage = 0;
  h->RepairCount = uint8_t(h->RepairCount + 1);
  if (Mine(o)) {
    StartSoundSeq(AmbientSoundSeq, 0);
    ShowStatusText(TxtRepaired);
  }
  if (h->FLAGS & Vacant) {
    // The repair restarts the time the house counts as vacant, whether or not it was infested.
    h->VacantSince = GameTime;
    if (h->tenantclass != TC_EMPTY) {
      // Cleared as a mouse trap clears them: the year's wait for the next
      // nest starts again, or they would be back the next day.
      h->tenantclass = TC_EMPTY;
      h->changetime = GameTime;
      ChargeMoney(UninfestCost, o, SpendFences);
      h->FLAGS &= ~0x20u;
      RedrawIfHouseOnScreen(h);
    }
  }
  h->LastRepair = GameTime;
  // The flood mark goes only when there is no water spout: 0x80000 alone passes the test, while
  // 0xC0000, with both bits set, stays as it is.
  if ((h->FLAGS & (Flooded | WaterSpout)) == Flooded) h->FLAGS &= ~Flooded;
}

void DoUpgrade(const Command& c) {
  HOUSE* h = HouseAt(c, 1);
  bool shortOfMoney = false;
  UpgradeHouse(h, 0, &shortOfMoney);
  // UpgradeHouse reports a lack of money through the flag, and only the owner's player is told.
  if (shortOfMoney && h->team == MyTeam) PointerMessage(TXT_CANNOT_AFFORD);
  // The house screen that asked for it shows the upgrade's page.
  if (h == CurrHouse && FindMessage(cmdUpgrade)) SetPanelGadgets(UpgradePage, 0, 0);
}

void DoBuyTenant(const Command& c) {
  HOUSE* h = HouseAt(c, 1);
  // The names are written first, so they are already in the house when AddTenant runs.
  h->forename = c[4];
  h->surname = c[5];
  AddTenant(h, c[3], 0);
  if (h == CurrHouse) Refresh();
  RedrawIfHouseOnScreen(h);
}

// Sets the rent from word 3 and sends the house's second character, if it has one, home to this
// house.
void DoChangeChildType(const Command& c) {
  HOUSE* h = HouseAt(c, 1);
  SetRent(h, c[3], -1);
  if (OPPN* child = h->otherOppn) {
    StartTask(child, 0, ActListAt(alGoHome));
    child->destSite = h;
  }
  if (h == CurrHouse) Refresh();
}

void DoWakeTenant(const Command& c) {
  HOUSE* h = HouseAt(c, 1);
  // Nothing happens when the house already has a tenant character or its asleep mark is not set.
  if (h->tenantOppn || !(h->FLAGS & TenantAsleep)) return;
  OPPN* p = CreateTenantChar(h, 0);
  if (!p) return;
  StartTask(p, 0, ActListAt(alWander));
  FindFrontGarden(h, &p->DestnX, &p->DestnY, "mse_WakeTenant", p);
  p->destSite = h;
  if (Mine(h->team)) SelectAlone(p);
}

// Only the low byte counts: a word of 0x0105 sets level 5.
void DoSetBribe(const Command& c) { HouseAt(c, 1)->BribeLevel = uint8_t(c[3] & 0xff); }

// Adds BribeAmount to the team's bribe character at the headquarters door, or creates one there
// first. Without a headquarters nothing is charged.
void DoPayBribe(const Command& c) {
  int32_t t = c[1];
  HOUSE* hq = TeamRecords[t].HQ;
  if (!hq) return;
  int32_t x, y;
  HouseDoorCell(hq, &x, &y);
  OPPN* bribe = nullptr;
  // Only a living bribe of this team standing exactly at the door is topped up. One that has moved
  // away is passed over, and a new one is made.
  for (OPPN* p = FirstObject(); p && !bribe; p = NextObject(p))
      if (p->oppntype == ctBribe && p->teamno == t && p->htk > 0 && p->xpos == x && p->ypos == y) bribe = p;
  bool fresh = !bribe;
  if (fresh) {
    bribe = CreateChar(t, ctBribe, x, y);
    if (!bribe) return;
    StartTask(bribe, 0, ActListAt(alBribe));
  }
  // The limit is tested on what is held before this payment: at 19999 a full BribeAmount still
  // goes in, at 20000 the order ends without a charge.
  if (BribeHeld(bribe) >= BribeHeldMost) {
    if (Mine(t)) {
      PlaySound(SndIllegal, 0);
      SetMessage("", nullptr, nullptr);
    }
    return;
  }
  ChargeMoney(BribeAmount, t, SpendBribes);
  BribeHeld(bribe) = Clamp(int64_t(BribeHeld(bribe)) + BribeAmount);
  if (!(bribe->flags2 & 0x80) && bribe->mov_start) InitMov(bribe, bribe->mov_start);
  if (OPPN* e = CreateEffect(bribe->xpos + 16, bribe->ypos + 16, MoneyScript)) {
    e->zadjust = -32;
    e->teamremap = 3;
    // The effect carries the new total, not the amount just added. If no effect could be created,
    // the payment still stands.
    e->count = BribeHeld(bribe);
    e->destOppn = bribe;
  }
  if (Mine(t)) {
    ShowStatusText(fresh ? TxtNewBribe : TxtMoreBribe);
    PlaySound(SndCash, 0);
  }
}

void DoSellHouse(const Command& c) {
  HOUSE* h = HouseAt(c, 1);
  int32_t o = h->team;
  // The house is valued while its tenant and gadgets are still in place; both are dealt with
  // further down.
  int32_t v = HouseValue(h);
  // A negative amount is income: a value of 3000 is booked as -3000. A value of 0 or less pays
  // nothing, but the sale goes on.
  if (v > 0) SpendMoney(-v, o, SpendHouseSales);
  TeamData& d = TeamRecords[o];
  if (h->FLAGS2 & 0x100)
    d.HousesSoldMarked += 1;
  else
    d.HousesSold += 1;
  RemoveTenant(h, nullptr, 0);
  TransferHouseGadgets(h, 0);
  h->SoldTime = GameTime;
  if (Mine(o)) PlaySound(SndCash, 0);
}

void DoPlaceObject(const Command& c) {
  int32_t t = c[1], p = c[2], x = c[3], y = c[4];
  const ProductType& pt = ProductTypes[p];
  // A gadget fitted indoors is sent for its house's corner cell, which
  // carries the house's own mark: that mark leaves room for it.
  auto overlayFree = [&pt](uint16_t v) {
    return v == 0 || (pt.indoor && v >= SPFX_HOUSE && v < SPFX_HOUSE + HouseSlots);
  };
  // A product without a footprint still needs its own cell to fit.
  int32_t w = pt.footw > 0 ? pt.footw : 1, hgt = pt.footh > 0 ? pt.footh : 1;
  // The footprint runs up and left from (x, y), and the margins widen it on both sides: x = 10,
  // width 2 and margin 1 test columns 8 to 11. One unfit cell ends the order before anything is
  // placed.
  for (int32_t cy = y - hgt + 1 - pt.marginy; cy <= y + pt.marginy; cy++)
    for (int32_t cx = x - w + 1 - pt.marginx; cx <= x + pt.marginx; cx++)
      if (!OnMap(cx, cy) || (ColdAt(cx, cy) & pt.cellMask) != pt.cellValue || !overlayFree(SpfxAt(cx, cy))) return;
  if (ObjectInTheWay(p, x, y)) return;
  if (!AddPlacedObject(p, x, y, t)) {
    // The refusals above are silent; only this failure is reported to the team's player.
    if (Mine(t)) PointerMessage(TxtNoObject);
    return;
  }
  if (Mine(t)) SetMessage(GetMessageText(ProductNameText(p)), nullptr, GetMessageText(TxtObjectPlaced));
}

// Adds one order of product p in the first place that fits: the house's running production, the
// team's waiting order for p, or a new entry among the team's four.
void DoManufacture(const Command& c) {
  HOUSE* h = HouseAt(c, 1);
  int32_t p = c[3], o = h->team;
  TeamData& d = TeamRecords[o];
  int64_t n = d.ProductMade[p], units = UnitsPerOrder(p), most = MostPerHouse(p);
  // The count is forced into 0 to 4 because it indexes the four order entries.
  int32_t orders = d.OrderCount < 0 ? 0 : d.OrderCount > 4 ? 4 : d.OrderCount;
  auto tooMany = [&](int64_t total) {
    if (total <= most) return false;
    if (Mine(o)) PointerMessage(TxtTooMany);
    return true;
  };
  if (h->ProductionProduct == p) {
    // The total includes the order now asked for: 3 made, 2 steps and 5 units per order give 3 + 3
    // * 5 = 18. A total equal to the limit is still accepted.
    if (tooMany(n + (int64_t(h->GrowthSteps) + 1) * units)) return;
    h->GrowthSteps += 1;
    h->ProductionChanged = 1;
    return;
  }
  for (int32_t i = 0; i < orders; i++)
    if (d.OrderProduct[i] == p) {
      if (tooMany(n + (int64_t(d.OrderAmount[i]) + 1) * units)) return;
      // The amount stops at 255 so that it cannot wrap to 0.
      if (d.OrderAmount[i] < 255) d.OrderAmount[i] += 1;
      h->ProductionChanged = 1;
      return;
    }
  // A fifth product is dropped without a message, since the full list is tested before tooMany can
  // speak.
  if (orders >= 4 || tooMany(n + units)) return;
  d.OrderProduct[orders] = uint8_t(p);
  d.OrderAmount[orders] = 1;
  d.OrderCount = orders + 1;
  h->ProductionChanged = 1;
}

void DoStopManufacture(const Command& c) {
  HOUSE* h = HouseAt(c, 1);
  int32_t p = c[3];
  TeamData& d = TeamRecords[h->team];
  // If the house is making p itself, its steps and the work done so far are lost; the team's
  // waiting orders for p go as well.
  if (h->ProductionProduct == p) {
    h->GrowthSteps = 0;
    h->WorkDone = 0;
    h->ProductionChanged = 1;
  }
  int32_t orders = d.OrderCount < 0 ? 0 : d.OrderCount > 4 ? 4 : d.OrderCount;
  // The orders that stay close up in their old sequence: 7, 3, 9 with 3 stopped becomes 7, 9.
  // Since kept never passes i, no entry is overwritten before it is read, and the entries left
  // over are cleared.
  int32_t kept = 0;
  for (int32_t i = 0; i < orders; i++) {
    if (d.OrderProduct[i] == p) {
      h->ProductionChanged = 1;
      continue;
    }
    d.OrderProduct[kept] = d.OrderProduct[i];
    d.OrderAmount[kept] = d.OrderAmount[i];
    kept++;
  }
  for (int32_t i = kept; i < 4; i++) d.OrderProduct[i] = d.OrderAmount[i] = 0;
  d.OrderCount = kept;
}

// A click sent again before the first has run, or a peer's own, meets the
// bank's rules here as well as on the headquarters' screen.
void DoSupplyLoan(const Command& c) {
  int32_t t = c[1];
  if (!BankLends(t)) return RefuseCommand(c, nullptr, nullptr, "Loan limit reached");
  TeamData& d = TeamRecords[t];
  // The debt and the team's money rise by the same LoanStep; the negative charge is the payout.
  d.Loan = Clamp(int64_t(d.Loan) + LoanStep);
  ChargeMoney(-LoanStep, t, SpendNone);
  Refresh();
}

void DoRepayLoan(const Command& c) {
  int32_t t = c[1];
  // Tested before either change, so that the debt and the money move together or not at all.
  if (!BankTakesRepayment(t)) return RefuseCommand(c, nullptr, nullptr, "Repayment above the loan");
  TeamData& d = TeamRecords[t];
  d.Loan = Clamp(int64_t(d.Loan) - LoanStep);
  ChargeMoney(LoanStep, t, SpendNone);
  Refresh();
}

void DoPayTax(const Command& c) {
  int32_t t = c[1];
  TeamData& d = TeamRecords[t];
  // Both parts are charged before they are cleared, and added in 64 bits so that the sum cannot
  // overflow before it is clamped.
  ChargeMoney(Clamp(int64_t(d.TaxOwed) + d.TaxInterest), t, SpendTax);
  d.TaxOwed = 0;
  d.TaxInterest = 0;
  if (d.TaxDueDate < GameTime) {
    // Rounds the overdue time up to whole periods, so the new date is not in the past: due at 1000
    // and paid at 2801 gives (1801 + 1799) / 1800 = 2 periods and a new date of 4600. Tax paid in
    // time leaves the date alone.
    int64_t periods = (int64_t(GameTime) - d.TaxDueDate + TaxPeriod - 1) / TaxPeriod;
    d.TaxDueDate = Clamp(d.TaxDueDate + periods * TaxPeriod);
  }
  Refresh();
}

void DoWorldRadarBuy(const Command& c) {
  if (HBlkList) BuyHBlk(c[1], c[2]);
}

void DoBuyWorker(const Command& c) {
  int32_t t = c[1];
  // ManAtHQ cannot make a man without a headquarters, so this is tested before the money is taken.
  if (!TeamRecords[t].HQ) return;
  ChargeMoney(WorkerPurchaseCost, t, SpendNone);
  ManAtHQ(t, ctWorker);
  Refresh();
}

void DoTenant2Worker(const Command& c) {
  int32_t t = c[1];
  int32_t* cadets = TeamRecords[t].Cadets;
  // Takes up to two cadets, each from the group that is largest at that moment; a tie goes to the
  // lower index. Groups 3, 4, 0, 0, 0 become 3, 3, 0, 0, 0 and then 2, 3, 0, 0, 0.
  for (int32_t n = 0; n < 2; n++) {
    int32_t best = 0;
    for (int32_t i = 1; i < 5; i++)
      if (cadets[i] > cadets[best]) best = i;
    if (cadets[best] <= 0) break;
    cadets[best] -= 1;
  }
  ManAtHQ(t, ctWorker);
  Refresh();
}

// Trades spare workers, up to the number in word 2, for one cadet in group 0.
void DoWorker2Tenant(const Command& c) {
  int32_t t = c[1];
  TeamData& d = TeamRecords[t];
  d.Cadets[0] = Clamp(int64_t(d.Cadets[0]) + 1);
  KillSpareWorkers(t, c[2]);
  Refresh();
}

void DoWrkr2Fixer(const Command& c) {
  int32_t t = c[1];
  // The workers go before the new man is made, so he cannot be among those taken.
  KillSpareWorkers(t, c[3]);
  ManAtHQ(t, c[2]);
  Refresh();
}

void DoBuyTool(const Command& c) {
  OPPN* p = CheckedOppn(c[1], c[2], false);
  int32_t tool = c[3];
  // The command names no team: the team of the man who gets the tool pays.
  ChargeMoney(ToolTypes[tool].price, p->teamno, SpendTools);
  SetOppnTool(p, tool);
  Refresh();
}

void DoAddCadets(const Command& c) {
  AddCadet(c[1], c[2], nullptr);
  Refresh();
}

void DoCommandUndes(const Command& c) {
  HOUSE* h = HouseAt(c, 1);
  int32_t a = c[3], o = h->team;
  // A house without a valid team skips the statistics, but the act is still started.
  if (o >= 0 && o < TeamCount) {
    int32_t& acts = TeamRecords[o].Stats[0][4];  // row 0: the sample being gathered
    acts = Clamp(int64_t(acts) + 1);
  }
  OPPN* u = StartUndesAct(h, a);
  int32_t kind = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].undestype : -1;
  if (kind >= 0 && kind < UndesTypeCount)
    for (int32_t i = 0; i < 5; i++)
      if (UndesTypes[kind].acts[i] == a) {
        // The counter belongs to the act's place in the kind's list, not to its number: with acts
        // 12, 4, 9 and a = 9, ActsOrdered[2] rises. It stops at 255.
        if (h->ActsOrdered[i] < 255) h->ActsOrdered[i] += 1;
        break;
      }
  // StartUndesAct may return no character, and then there is nobody to select.
  if (u && Mine(o)) {
    SelectAlone(u);
    UpdateCurrOppn();  // its page and the act's name on the status line
  }
}
