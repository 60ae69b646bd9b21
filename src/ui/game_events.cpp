// The control panel's events: page buttons open screens, order buttons queue
// commands for the selected men, house buttons repair, upgrade and sell, the
// top-bar buttons jump, and a drag on the radar scrolls the map.
#include "ui/game_events.h"

#include "game/game_state.h"
#include "game/house_events.h"
#include "game/house_values.h"
#include "game/team_money.h"
#include "media/map_render.h"
#include "media/sound.h"
#include "media/sprite_numbers.h"
#include "media/sound_ids.h"
#include "media/work_screen.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/mode_stack.h"
#include "sim/characters.h"
#include "sim/police.h"
#include "ui/buttons.h"
#include "ui/game_messages.h"
#include "ui/help_boxes.h"
#include "ui/input_codes.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/pop_up_buttons.h"
#include "ui/radar.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/ui_state.h"
#include "world/fence_types.h"
#include "world/chain_walks.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/tenant_class_ids.h"

// Turns button codes of the play screen into page changes, view jumps, pop-up questions and
// orders. ProcessGameEvent is the way in: presses on the map view go to ProcessMapMouse and other
// codes to Serve, which returns 0 for a code it used up and hands back one it did not. Orders to
// men and houses are not carried out here; they are written word by word with AddCommandWord and
// sent by SendCommands, so the order of the words matters. Questions and cash checks come before
// the first word is written. A radar drag and the pointer's refusal animation carry on over later
// calls.
int32_t RadarZoom = 256;
int32_t fRadarDrag;
HOUSE* NextComplaintHouse;

namespace {

// Button codes of the frame and the control panel.
enum : int32_t {
  // These numbers fill the low 16 bits of an input code. Serve matches them bare for a press, and
  // with InFired or InToggledOff added for the later events of the same button.
  btSlower = 524, btFaster = 525, btPause = 526, btOptions = 527, btRadar = 530, btCentreMan = 531,
  btRadarType = 533, btAltFrames = 534, btPagesUp = 535, btPanelArea = 536,
  btCement = 538, btBrick = 539, btSteel = 540, btHomebase = 541, btWorldRadar = 542, btCityHall = 543,
  btBriefing = 544, btFactory = 545, btComplaint = 546, btAlert = 547, btEvents = 548,
  btWait = 551, btAutoRepair = 554, btDemolish = 555, btDeselect = 556, btRepair = 557, btReturnHome = 559,
  btHospital = 560, btBack = 565, btWorkerToDoor = 566, btWorkerInto = 567, btUpgrade = 574,
  btExplain = 575, btSell = 580, btAbort = 583, btToolShop = 592, btEditGadgets = 631, btPolice = 642,
  btMessages = 647, btEstateAgent = 656, btAllMen = 690, btMissions = 718, btHousePicture = 721,
  btTenants = 724,
};

// Texts of the status line and the pop-ups.
enum : int32_t {
  txWorkerSent = 52, txWorkerSentToo = 53, txNoWorker = 54, txWaiting = 290, txDemolishChoose = 691,
  txPlainSelect = 287, txCantAffordRepair = 694, txNoMaterialHouse = 695, txNoComplaintHere = 697,
  txNoComplaint = 698, txNoAlert = 699, txNoEvents = 700, txAlertShown = 704, txEventShown = 705,
  txAbortDone = 706, txGoingHome = 707, txGroupGoingHome = 708, txUnderRepair = 307, txFenceRepair = 308,
  txNothingToRepair = 309, txRepair = 310, txUninfest = 311, txFloodRepair = 312, txSell = 317,
  txWorthless = 318, txKidnapped = 319, txUpgrade = 324, txUpgradeCash = 325, txUpgradeMaterials = 326,
  txHintComplaint = 574, txHintUninfest = 575, txHintUpgrade = 583, txHintBack = 582,
};
// Entries of Flags[] that mark a tutorial hint as shown.
constexpr int32_t HintComplaintFlag = 104, HintUninfestFlag = 105, HintBackFlag = 115, HintUpgradeFlag = 116;

// Pop-up kinds.
constexpr uint32_t PopPlain = 0, PopWarning = 2, PopComplaint = 5, PopComplaintSeen = 6;
constexpr int32_t CtrlKey = 500;
// Start value of the nearest searches, 6710886 in decimal. A candidate must be strictly nearer
// than this to be taken at all.
constexpr int32_t FarAway = 0x666666;
constexpr int32_t PointerHelpBox = 1;
constexpr int32_t RefusalSteps = 10;
constexpr int32_t SlowestSpeed = 1, FastestSpeed = 16;

constexpr uint32_t OF_SHOWNONRADAR = 0x10;
constexpr uint32_t OF_TAKESORDERS = 0x80;
constexpr uint32_t OF_NOTSENTHOME = 0x800000;  // undesirables and delivery men
constexpr uint32_t AC_BUSY = 0x200;
constexpr uint32_t HF2_SEEN = 0x80;
constexpr uint32_t HF2_BEINGREPAIRED = 0x8;
constexpr int32_t TaskAutoRepair = 11;
constexpr int32_t FunctionPlain = 0, FunctionDemolish = 6, FunctionAbort = 7;

constexpr int32_t CaptionGoThere = 30, CaptionClose = 61, CaptionNext = 62;
// The complaint box's answers: go to the house, close, next; without go-to for the current house.
BUTTON ComplaintButtons[] = {PopUpButton(PopUpAnswer1, CaptionGoThere), PopUpButton(PopUpClose, CaptionClose),
                             PopUpButton(PopUpAnswer2, CaptionNext), PopUpPanelAreaButton(), EndOfButtons()};
BUTTON ComplaintButtonsHere[] = {PopUpButton(PopUpClose, CaptionClose), PopUpButton(PopUpAnswer2, CaptionNext),
                                 PopUpPanelAreaButton(), EndOfButtons()};
// A box without buttons.
BUTTON NoButtons[] = {PopUpPanelAreaButton(), EndOfButtons()};

// The pointer's refusal animation: steps left and the tick of the last step.
int32_t RefusalLeft, RefusalTick;

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
bool Ctrl() { return TestKeyState(CtrlKey) != 0; }
bool Mine(const HOUSE* h) { return h && h->team == MyTeam; }
bool Complete(const HOUSE* h) { return h->FLAGS & HF_COMPLETE; }

// Null while the team records are not loaded or MyTeam lies outside 0 to 4.
TeamData* MyData() { return TeamRecords && MyTeam >= 0 && MyTeam <= 4 ? &TeamRecords[MyTeam] : nullptr; }

// Puts a number into the immediate message slot. Callers do this before they open the box, and
// again when the number changes, as RepairHouse does once fence costs are added.
void SetArg(int32_t v) {
  if (MessageRing) MessageRing[MessageImmediate].arg = v;
}
int32_t PopUp(uint32_t kind, int32_t text, int32_t sound, BUTTON* buttons) {
  return ShowMessageNow(kind, 0, MyTeam, 0, 0, text, sound, 0, buttons);
}
// Both answer 1 and PopUpOk count as yes; every other answer, closing included, counts as no.
bool Confirm(int32_t text) {
  const int32_t a = PopUp(PopPlain, text, SND_INFO, YesNoButtons);
  return a == 1 || a == PopUpOk;
}
void Status(int32_t text) { SetMessage(GetMessageText(text), nullptr, nullptr); }
void Release(int32_t button) { SetButtonStateById(uint32_t(button), 0); }

// The selected men of an order, each as its id and OPPN index, closed by 0.
void QueueMen(bool (*also)(const OPPN*)) {
  // The filter may be null, which takes every selected man who passes the common tests. The
  // closing 0 is written even when nobody qualifies. Each man goes as id first and index second,
  // the reverse of QueueChar and QueueHouse, so the helpers cannot stand in for one another.
  for (OPPN* o = FirstChar(); o; o = NextChar(o))
    if (o->sqf_selected && o->htk != 0 && o->teamno == MyTeam && (o->flags & OF_TAKESORDERS) && (!also || also(o))) {
      AddCommandWord(uint16_t(o->id));
      AddCommandWord(uint16_t(OppnIndex(o)));
    }
  AddCommandWord(0);
}
void QueueHouse(const HOUSE* h) {
  AddCommandWord(uint16_t(HouseIndex(h)));
  AddCommandWord(uint16_t(h->id));
}
void QueueChar(const OPPN* o) {
  AddCommandWord(uint16_t(OppnIndex(o)));
  AddCommandWord(uint16_t(o->id));
}

void Push(int32_t mode) { PushMode(mode); }
void Page(int32_t mode) {
  PlayTone0();
  Push(mode);
}
// Keeps pointer and id in step, since SendWorker refuses to act when they disagree. A null house
// leaves the old id standing.
void MakeCurrent(HOUSE* h) {
  CurrHouse = h;
  if (h) CurrHouseID = h->id;
}

// The men sent home: not idle inside the headquarters already.
bool NotIdleAtHome(const OPPN* o) {
  // A man counts as idle at home when he is inside his team's headquarters with no subaction list.
  // Without team data nobody counts as such, so the order still reaches the men.
  if (o->flags & OF_NOTSENTHOME) return false;
  const TeamData* d = MyData();
  const bool home = o->sqf_inhouse && d && o->currSite.get() == d->HQ.get() && !o->subactionList;
  return !home;
}
int32_t SelectedCount() {
  int32_t n = 0;
  for (OPPN* o = FirstChar(); o; o = NextChar(o))
    if (o->sqf_selected && o->htk != 0 && o->teamno == MyTeam && (o->flags & OF_TAKESORDERS) && NotIdleAtHome(o)) n++;
  return n;
}
// Says nothing for 0 men. For exactly one man the first selected man of the team also speaks; a
// group gets the status text alone.
void SayGoingHome(int32_t n) {
  if (n == 1) {
    Status(txGoingHome);
    for (OPPN* o = FirstChar(); o; o = NextChar(o))
      if (o->sqf_selected && o->teamno == MyTeam) {
        PlayOrderSpeech(o);
        break;
      }
  } else if (n > 1) {
    Status(txGroupGoingHome);
  }
}

void MaterialHouse(int32_t material) {
  HOUSE* best = nullptr;
  int32_t bestD = FarAway;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (!Mine(h) || !Complete(h) || h->kind < 0 || h->kind >= HouseKindCount) continue;
    if (HouseKinds[h->kind].resource != material) continue;
    const int32_t d = Abs(h->cornerx - (Xorigin + ViewW / 16)) + Abs(h->cornery - Yorigin);
    // Distance is the sum of both axes in map cells, without a square root. With ViewW at 640 the
    // reference point is Xorigin + 40, Yorigin. On a tie the house met first in the chain stays.
    if (d < bestD) best = h, bestD = d;
  }
  if (!best) {
    Status(txNoMaterialHouse);
    return;
  }
  // Tested before the mode jump, so a second press with this yard's page already open does not
  // close and reopen it.
  if (best == CurrHouse && CurrMode == gmResource) return;
  JumpToMode(gmScrollMap);
  PlayTone3();
  if (Ctrl()) {
    CentreOnHouse(best);
  } else {
    MakeCurrent(best);
    Push(gmResource);
  }
}

int32_t HouseKindText(int32_t kind) { return kind >= 0 && kind < HouseKindCount ? HouseKinds[kind].nametext : 0; }

bool Unseen(const HOUSE* h) { return !(h->FLAGS2 & HF2_SEEN); }
bool Complains(const HOUSE* h) { return h->ComplaintKind >= 1; }

// The next complaining house after h, wrapping; unseen ones first.
HOUSE* NextComplaint(HOUSE* from) {
  // The first pass accepts unseen complaints, the second seen ones too. Each walk starts after the
  // given house, wraps at the end of the chain and stops on coming back, so that house itself is
  // never returned: if it alone complains, the result is null.
  for (int pass = 0; pass < 2; pass++) {
    HOUSE* h = from;
    for (;;) {
      h = NextHouse(h);
      if (!h) h = FirstHouse();
      if (!h || h == from) break;
      if (Mine(h) && Complains(h) && (pass == 1 || Unseen(h))) return h;
    }
  }
  return nullptr;
}

void ShowComplaints() {
  HOUSE* h = nullptr;
  // Order of choice: the house left by the box's next button, then the current house, then the
  // first of the player's houses with an unseen complaint, then the first with a complaint of
  // either sort.
  if (NextComplaintHouse && Complains(NextComplaintHouse)) {
    h = NextComplaintHouse;
    // Used once and cleared, so a later press of the button starts the choice afresh.
    NextComplaintHouse = nullptr;
  } else if (CurrHouse && Complains(CurrHouse)) {
    h = CurrHouse;
  } else {
    for (HOUSE* o = FirstHouse(); o && !h; o = NextHouse(o))
      if (Mine(o) && Complains(o) && Unseen(o)) h = o;
    for (HOUSE* o = FirstHouse(); o && !h; o = NextHouse(o))
      if (Mine(o) && Complains(o)) h = o;
  }
  if (!h) {
    Status(txNoComplaint);
    PlayTone3();
    return;
  }
  Flags[HintComplaintFlag] = -1;
  SetArg(h->id);
  // Read before the seen flag is set a few lines down; the other way round, a new complaint would
  // get the box kind of an old one.
  const bool seen = !Unseen(h);
  static BUTTON* const lists[2] = {ComplaintButtons, ComplaintButtonsHere};
  // A kind beyond the table falls back to entry 0 instead of reading past the end.
  const int32_t kind = h->ComplaintKind < ComplaintKindCount ? h->ComplaintKind : 0;
  h->FLAGS2 |= HF2_SEEN;
  const int32_t answer =
      PopUp(seen ? PopComplaintSeen : PopComplaint, ComplaintTexts[kind], SND_PAPER, lists[h == CurrHouse]);
  if (answer == PopUpAnswer1) {
    JumpToMode(gmScrollMap);
    Push(gmHouseData);
    MakeCurrent(h);
    CentreOnHouse(h);
  } else if (answer == PopUpAnswer2) {
    if (HOUSE* n = NextComplaint(h)) {
      NextComplaintHouse = n;
      // Queues a press of the complaint button instead of calling itself, so the next box opens
      // from a fresh event and finds its house in NextComplaintHouse.
      QueuedCode = LeftPressCode(btComplaint);
    }
  }
}

void HousePicture() {
  if (!CurrHouse) return;
  // The sign decides: 1 and up is an open complaint, 0 means nothing to show, and a negative value
  // is shown as the text of its positive twin, so -3 uses ComplaintTexts[3]. That last box offers
  // no answers.
  const int32_t k = CurrHouse->ComplaintKind;
  if (k >= 1) return ShowComplaints();
  if (k == 0) return Status(txNoComplaintHere);
  SetArg(CurrHouse->id);
  const bool seen = !Unseen(CurrHouse);
  CurrHouse->FLAGS2 |= HF2_SEEN;
  PopUp(seen ? PopComplaintSeen : PopComplaint, -k < ComplaintKindCount ? ComplaintTexts[-k] : 0, SND_PAPER,
        NoButtons);
}

void RecentEventsJump() {
  // A time of 0 marks an empty entry, and an empty first entry is taken as an empty list.
  if (!RecentEvents[0].time) return Status(txNoEvents);
  JumpToMode(gmScrollMap);
  const int32_t x0 = Xorigin, y0 = Yorigin;
  int32_t target = 0;
  for (int32_t s = 0; s < 3; s++) {
    if (!RecentEvents[s].time) continue;
    CentreMapOn(RecentEvents[s].cx, RecentEvents[s].cy, -1);
    // An unchanged origin means the view already stood on event s, so the next filled entry
    // becomes the target. Repeated presses thus step from event 0 to 1, 2 and 3. If no entry
    // matches, or the matching one has no successor, the target stays 0 and the round begins
    // again.
    if (Xorigin == x0 && Yorigin == y0 && RecentEvents[s + 1].time) {
      target = s + 1;
      break;
    }
  }
  CentreMapOn(RecentEvents[target].cx, RecentEvents[target].cy, -1);
  Status(txEventShown);
}

void RepairHouse() {
  HOUSE* h = CurrHouse;
  if (!h) return Release(btRepair);
  // Missing strength divided by strength per dollar, rounded down: 1000 at most, 400 left and 10
  // per dollar give 60. A rate of 0 gives cost 0 instead of a division by zero.
  int64_t cost = StrengthPerDollar > 0 ? (int64_t(h->maxhtk) - h->HTK) / StrengthPerDollar : 0;
  int32_t text = txRepair;
  const bool cockroach = h->tenantclass == TC_COCKROACH;
  if (cockroach) cost += UninfestCost, text = txUninfest;
  SetArg(int32_t(cost));
  if (h->FLAGS2 & HF2_BEINGREPAIRED) {
    PopUp(PopPlain, txUnderRepair, SND_INFO, NoButtons);
    return Release(btRepair);
  }
  const int32_t n = BrokenFenceCells(h);
  bool yes;
  // The order of the tests picks the question. Broken fences come first and add their price, then
  // a spout or flood asks whatever the cost, then plain damage or cockroaches from 50 upwards. At
  // 49, with whole fences and no water, the answer is that there is nothing to repair.
  if (n >= 1) {
    cost += int64_t(n) * FencePanelRepairCost;
    SetArg(int32_t(cost));
    yes = Confirm(txFenceRepair);
  } else if (h->FLAGS & (HF_SPOUT | HF_FLOODED)) {
    yes = Confirm(txFloodRepair);
  } else if (cost >= 50) {
    yes = Confirm(text);
  } else {
    PopUp(PopPlain, txNothingToRepair, SND_INFO, NoButtons);
    return Release(btRepair);
  }
  if (yes) {
    if (GetTeamCash(h->team) >= cost) {
      AddCommandWord(cmdRepairFence);
      // One command serves each sort of repair; the fence count is simply 0 when no fence is
      // broken.
      AddCommandWord(uint16_t(n));
      QueueHouse(h);
      SendCommands();
      PlaySound(SND_CASH1, 0);
      if (cockroach) Flags[HintUninfestFlag] = -1;
    } else {
      // PointerMessage releases the button itself, hence the return that skips the release below.
      PointerMessage(txCantAffordRepair, btRepair);
      return;
    }
  }
  Release(btRepair);
}

void UpgradeHouseButton() {
  HOUSE* h = CurrHouse;
  if (!h) return;
  // An upgrade leads to the very next entry of HouseKinds, so the order of that table matters. The
  // bound is tested before the entry is read.
  const int32_t next = h->kind + 1;
  SetArg(next);
  if (next >= HouseKindCount || GetTeamCash(h->team) < UpgradeCost(h, 1)) {
    PopUp(PopWarning, txUpgradeCash, SND_TENTO5, nullptr);
    return Release(btUpgrade);
  }
  const TeamData* d = MyData();
  // Stock that exactly equals the need is enough; one missing material out of the three refuses
  // the upgrade.
  for (int32_t m = 0; m < 3; m++)
    if (d && HouseKinds[next].materials[m] > d->ResourceStock[m]) {
      PopUp(PopWarning, txUpgradeMaterials, SND_TENTO5, nullptr);
      return Release(btUpgrade);
    }
  if (!Confirm(txUpgrade)) return Release(btUpgrade);
  AddCommandWord(cmdUpgrade);
  QueueHouse(h);
  SendCommands();
  Flags[HintUpgradeFlag] = -1;
}

void SellHouseButton() {
  HOUSE* h = CurrHouse;
  if (!h) return Release(btSell);
  if (h->FLAGS & HF_KIDNAPPED) {
    PopUp(PopPlain, txKidnapped, SND_TENTO5, NoButtons);
    return Release(btSell);
  }
  // The value is worked out before the question because the box shows it. Below 1 the house is
  // called worthless and no sale is offered.
  const int32_t value = HouseValue(h);
  if (value < 1) {
    PopUp(PopPlain, txWorthless, SND_TENTO5, NoButtons);
    return Release(btSell);
  }
  SetArg(value);
  if (!Confirm(txSell)) return Release(btSell);
  AddCommandWord(cmdSellHouse);
  QueueHouse(h);
  SendCommands();
  // Leaves the house's page once the sale has been sent, as the house shown there is about to go.
  PullMode();
}

// Sends the nearest free worker to the current house: to its door or into it.
void SendWorker(bool into) {
  PlayTone3();
  Release(into ? btWorkerInto : btWorkerToDoor);
  HOUSE* h = CurrHouse;
  // The remembered id must still match the house behind the pointer; otherwise nothing is selected
  // or sent.
  if (!h || h->id != CurrHouseID) return;
  ClearSelection();
  int32_t tx, ty;
  HouseDoorCell(h, &tx, &ty);
  // Turns the door cell into the units of xpos and ypos, 16 to a cell: cell 20,30 becomes 320,480.
  tx *= 16, ty *= 16;
  const TeamData* d = MyData();
  // Set when a worker of the team is already busy at this house or on his way to it. It does not
  // stop the order and only changes the closing status text.
  bool bound = false;
  OPPN* best = nullptr;
  int32_t bestD = FarAway;
  for (OPPN* o = FirstWorker(); o; o = NextWorker(o)) {
    if (o->teamno != MyTeam) continue;
    int32_t penalty = 0;
    bool candidate = false;
    switch (GetOppnState(o)) {
      case osIdle:
      case osAtHQ: candidate = true; break;
      case osOnPlotBusy: bound |= o->currSite.get() == h; break;
      case osBusy: bound |= o->destSite.get() == h; break;
      case osInHouse:
      case osWorkingInFull: candidate = !(into && o->currSite.get() == h); break;
      case osWorkingIn: {
        const HOUSE* at = o->currSite;
        // A man working at a material yard may be taken only if the stock of its material covers
        // the demand. A house without one of the three materials gives no candidate.
        const int32_t r = at && at->kind >= 0 && at->kind < HouseKindCount ? HouseKinds[at->kind].resource : -1;
        candidate = r >= 0 && r < 3 && d->ResourceStock[r] >= d->ResourceDemand[r];
        // Equal to 4096 cells of 16 units, so a working man is chosen only if no free man is
        // nearer than his own distance plus that.
        penalty = 65536;
        break;
      }
      default: break;
    }
    if (!candidate) continue;
    // Passes over a man who already is where the order would put him: inside this house for the
    // order to enter, or at it but outside for the order to the door.
    if (o->currSite.get() == h && (o->sqf_inhouse != 0) == into) continue;
    const int32_t dist = Abs(o->xpos - tx) + Abs(o->ypos - ty) + penalty;
    if (dist < bestD) best = o, bestD = dist;
  }
  if (!best) {
    PointerMessage(txNoWorker);
    return;
  }
  // The move order is given no man, so the selection names him. That is why the old selection is
  // cleared above and the chosen worker selected before the order is sent.
  SelectOppn(best);
  PlaySound(SND_SUMMON, 0);
  SendMoveToHouse(h, into ? 1 : 0, 0, 0);
  Status(bound ? txWorkerSentToo : txWorkerSent);
}

void RightPress(int32_t code) {
  switch (code & 0xffff) {
    case InNoButton:
      if (fGamePaused) {
        AddCommandWord(cmdMainPause);
        SendCommands();
      }
      break;
    case btRadar:
      // Switches between 256 and 512, then has the map limits worked out for the new zoom.
      RadarZoom = RadarZoom == 512 ? 256 : 512;
      CalcMapLimits(RadarZoom);
      break;
    case btPanelArea:
      PullMode();
      Flags[HintBackFlag] = -1;
      break;
  }
}

int32_t Serve(int32_t code) {
  // A right press is used up only on empty ground, the radar or the panel area; elsewhere the code
  // goes back to the caller unchanged.
  if (code & InRightPress) {
    const int32_t b = code & 0xffff;
    if (b == InNoButton || b == btRadar || b == btPanelArea) {
      RightPress(code);
      return 0;
    }
    return code;
  }
  // Only the press bit is removed. The fired and toggled-off bits stay, so those events reach
  // their own cases.
  const int32_t c = code & ~InLeftPress;
  switch (c) {
    case InNoButton:
      // A click on nothing resumes a paused game. The pause command is the same one the pause
      // button sends for both on and off, so without this test a stray click would send it in a
      // running game too.
      if (fGamePaused) {
        AddCommandWord(cmdMainPause);
        SendCommands();
      }
      return 0;
    case btRadar:
      fRadarDrag = 1;
      // Holds the pointer within the 140 by 140 radar, 6 to 145 across and 454 to 593 down, for
      // the length of the drag. The fired event gives it the full 800 by 600 screen back.
      if (MousePointer) MouseSetLimits(MousePointer, 6, 454, 145, 593);
      return 0;
    case InFired + btRadar:
      if (MousePointer) MouseSetLimits(MousePointer, 0, 0, 799, 599);
      fRadarDrag = 0;
      return 0;
    // The three codes follow one another, so the difference gives the material index: 538 is 0,
    // 539 is 1 and 540 is 2.
    case btCement:
    case btBrick:
    case btSteel: MaterialHouse(c - btCement); return 0;
    case btComplaint: ShowComplaints(); return 0;
    case btAlert:
      if (!AlertMarker.time) {
        Status(txNoAlert);
      } else {
        JumpToMode(gmScrollMap);
        CentreMapOn(AlertMarker.x, AlertMarker.y, -1);
        Status(txAlertShown);
      }
      return 0;
    case btEvents: RecentEventsJump(); return 0;
    case btMissions:
      PlayTone0();
      if (CurrMode == gmViewMissions) PullMode();
      else Push(gmViewMissions);
      return 0;
    case btHousePicture: HousePicture(); return 0;
    case InFired + btSlower:
      // Slower does not halve the speed but goes straight to 1.
      if (GameSpeed > SlowestSpeed) {
        PlayTone0();
        AddCommandWord(cmdAdjustSpeed);
        AddCommandWord(uint16_t(SlowestSpeed));
        SendCommands();
      }
      Release(btSlower);
      return 0;
    case InFired + btFaster:
      if (GameSpeed < FastestSpeed) {
        PlayTone0();
        AddCommandWord(cmdAdjustSpeed);
        // Faster doubles the speed: 1, 2, 4, 8, 16, and then the test above stops it.
        AddCommandWord(uint16_t(GameSpeed * 2));
        SendCommands();
      }
      Release(btFaster);
      return 0;
    case InFired + btPause:
    case InToggledOff + btPause:
      PlayTone0();
      AddCommandWord(cmdMainPause);
      SendCommands();
      return 0;
    case InFired + btOptions: Page(gmToInGameOpts); return 0;
    case InFired + btCentreMan:
      if (CurrOppn && CurrMode == gmScrollMap) CentreMapOn(CurrOppn->blkxpos, CurrOppn->blkypos, -1);
      Release(btCentreMan);
      return 0;
    case InFired + btRadarType:
    case InToggledOff + btRadarType: {
      PlayTone0();
      const bool down = (c & InFired) == InFired;
      RadarType = down ? 0 : 1;
      // Switches the radar at once only if it now shows the opposite of the two types, mode 1 on
      // press or 0 on release. In another mode the choice is stored and the picture left alone.
      if (RadarMode == (down ? 1 : 0)) SetRadarMode(RadarType);
      return 0;
    }
    case InFired + btAltFrames:
    case InToggledOff + btAltFrames:
      PlayTone0();
      fAltFrames = (c & InFired) == InFired ? 1 : 0;
      fRedrawMap = 1;
      return 0;
    case InFired + btHomebase:
      PlayTone0();
      JumpToMode(gmScrollMap);
      if (Ctrl()) {
        if (const TeamData* d = MyData(); d && d->HQ) CentreOnHouse(d->HQ);
        // With Ctrl no page opens, so the button is put back up by hand. The city hall, factory
        // and police buttons follow the same pattern.
        Release(btHomebase);
      } else {
        Push(gmHomebase);
      }
      return 0;
    case InFired + btWorldRadar: Page(gmWorldRadar); return 0;
    case InFired + btCityHall:
      PlayTone0();
      if (Ctrl()) {
        JumpToMode(gmScrollMap);
        // The headquarters of team 0 serves as the city hall.
        if (TeamRecords && TeamRecords[0].HQ) CentreOnHouse(TeamRecords[0].HQ);
        Release(btCityHall);
      } else {
        Push(gmCityHall);
      }
      return 0;
    case InFired + btBriefing: Page(gmBriefing2); return 0;
    case InFired + btFactory: {
      PlayTone0();
      HOUSE* h = NearestHouseOfKind(HK_GADGET);
      JumpToMode(gmScrollMap);
      if (h && Ctrl()) {
        CentreOnHouse(h);
        Release(btFactory);
      } else {
        // Without a gadget factory of the player's own the page still opens, with CurrHouse null,
        // and Ctrl has no effect.
        CurrHouse = h;
        if (h) CurrHouseID = h->id;
        Push(gmFactory);
      }
      return 0;
    }
    case InToggledOff + btHomebase:
    case InToggledOff + btWorldRadar:
    case InToggledOff + btCityHall:
    case InToggledOff + btBriefing:
    case InToggledOff + btFactory:
      PlayTone0();
      PullMode();
      // This hidden button shares the radio group of the page buttons, so the group keeps a
      // pressed member while no page is open.
      SetButtonStateById(btPagesUp, 1);
      return 0;
    case InFired + btWait:
      PlayTone3();
      CurrFunction = FunctionPlain;
      AddCommandWord(cmdWait);
      QueueMen(nullptr);
      SendCommands();
      if (CurrOppn) SetMessage(GetMessageText(txWaiting), CurrOppn, nullptr);
      Release(btWait);
      return 0;
    // Pressing and releasing send the same command, without the wanted state.
    case InFired + btAutoRepair:
    case InToggledOff + btAutoRepair:
      PlayTone3();
      if (CurrOppn) {
        AddCommandWord(cmdAutoRepair);
        QueueChar(CurrOppn);
        SendCommands();
      }
      return 0;
    case InFired + btDemolish:
      PlayTone3();
      CurrFunction = FunctionDemolish;
      Status(txDemolishChoose);
      return 0;
    case InToggledOff + btDemolish:
      PlayTone3();
      CurrFunction = FunctionPlain;
      Status(txPlainSelect);
      return 0;
    case InFired + btDeselect:
      // The first press only leaves a special function such as demolishing and keeps the men
      // selected. With no function active the press clears the selection.
      if (CurrFunction > 0) {
        CurrFunction = FunctionPlain;
        Status(txPlainSelect);
        Release(btDeselect);
      } else {
        ClearSelection();
      }
      return 0;
    case InFired + btRepair: RepairHouse(); return 0;
    case InFired + btReturnHome: {
      PlayTone3();
      // Counted with the same tests that QueueMen applies below, so the status text fits the
      // number of men sent.
      const int32_t n = SelectedCount();
      AddCommandWord(cmdReturnHome);
      QueueMen(NotIdleAtHome);
      SendCommands();
      SayGoingHome(n);
      Release(btReturnHome);
      CurrFunction = FunctionPlain;
      return 0;
    }
    case InFired + btHospital: {
      PlayTone3();
      HOUSE* hospital = nullptr;
      // Takes the first complete hospital in the chain, not the nearest. If there is none, no
      // order goes out, but the button still comes up.
      for (HOUSE* h = FirstHouse(); h && !hospital; h = NextHouse(h))
        if (Mine(h) && Complete(h) && h->kind == HK_HOSPITAL) hospital = h;
      if (hospital) {
        const int32_t n = SelectedCount();
        int32_t x, y;
        HouseDoorCell(hospital, &x, &y);
        AddCommandWord(cmdMove);
        QueueHouse(hospital);
        AddCommandWord(uint16_t(x));
        AddCommandWord(uint16_t(y));
        AddCommandWord(1);
        QueueMen(nullptr);
        SendCommands();
        SayGoingHome(n);
      }
      Release(btHospital);
      CurrFunction = FunctionPlain;
      return 0;
    }
    case InFired + btBack:
      PlayTone3();
      PullMode();
      return 0;
    case InFired + btWorkerToDoor: SendWorker(false); return 0;
    case InFired + btWorkerInto: SendWorker(true); return 0;
    case InFired + btUpgrade: UpgradeHouseButton(); return 0;
    case InFired + btExplain:
      if (CurrHouse) PopUp(PopPlain, HouseKindText(CurrHouse->kind), SND_TENTO5, nullptr);
      Release(btExplain);
      return 0;
    case InFired + btSell: SellHouseButton(); return 0;
    case InFired + btAbort: {
      // On the abode and factory pages the order concerns the tenant of the current house;
      // everywhere else, or without a current house, it concerns the current man.
      OPPN* o = (CurrMode == gmUndesAbodes || CurrMode == gmFactory) && CurrHouse ? CurrHouse->tenantOppn.get()
                                                                                  : CurrOppn;
      if (o) {
        PlayTone3();
        AddCommandWord(cmdAbortTask);
        QueueChar(o);
        SendCommands();
        if (CurrFunction == FunctionAbort) {
          CurrFunction = FunctionPlain;
          Status(txAbortDone);
        }
      }
      return 0;
    }
    case InFired + btToolShop:
      PlayTone3();
      Push(gmToolData);
      return 0;
    case InFired + btEditGadgets:
      PlayTone3();
      Push(gmEditGadgets);
      return 0;
    case InFired + btPolice:
      PlayTone0();
      // Ctrl without a police headquarters falls through to the page instead of jumping nowhere.
      if (Ctrl() && PoliceHQ) {
        JumpToMode(gmScrollMap);
        CentreOnHouse(PoliceHQ);
        Release(btPolice);
      } else {
        Push(gmPolice);
      }
      return 0;
    case InFired + btMessages: Page(gmMessages); return 0;
    case InFired + btEstateAgent: Page(gmEstateAgent); return 0;
    case InFired + btAllMen: Page(gmAllMen); return 0;
    case InFired + btTenants: Page(gmViewTenants); return 0;
  }
  return code;
}

}  // namespace

HOUSE* NearestHouseOfKind(int32_t kind) {
  HOUSE* best = nullptr;
  int32_t bestD = FarAway;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (!Mine(h) || !Complete(h) || h->kind != kind) continue;
    const int32_t d = Abs(h->cornerx - (Xorigin + ViewW / 16)) + Abs(h->cornery - Yorigin);
    if (d < bestD) best = h, bestD = d;
  }
  return best;
}

int32_t BrokenFenceCells(const HOUSE* h) {
  if (!h || !SpfxMap) return 0;
  // The map value divided by 5 gives an effect row, and a fence kind covers five rows from its
  // postRow. With a postRow of 20, rows 20 to 24 match, which are map values 100 to 124.
  const int32_t broken = FenceTypes[FENCE_BROKEN].postRow, cordon = FenceTypes[FENCE_CORDON].postRow;
  // A fence kind without an effect row (0) has no cells on the map.
  auto counts = [&](int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) return 0;
    const int32_t f = SpfxMap[y * MapWidth + x] / 5;
    return (broken > 0 && f >= broken && f <= broken + 4) || (cordon > 0 && f >= cordon && f <= cordon + 4) ? 1 : 0;
  };
  const int32_t x0 = h->farx - h->sizex, y0 = h->fary - h->sizey;
  int32_t n = 0;
  // The two rows include the corners and the columns below leave them out, so no corner counts
  // twice. A far corner of 10,10 with size 3 by 2 gives 2 times 4 plus 2 times 1, or 10 cells.
  for (int32_t x = x0; x <= h->farx; x++) n += counts(x, y0) + counts(x, h->fary);
  for (int32_t y = y0 + 1; y <= h->fary - 1; y++) n += counts(x0, y) + counts(h->farx, y);
  return n;
}

void ScrollToRadarPoint(int32_t px, int32_t py) {
  if (RadarScaleX16 <= 0 || RadarScaleY16 <= 0) return;
  // Scales the radar point to the map's diagonal axes and takes off half the view, so the point
  // lands in the middle. With both scales at 65536, offsets 0, a view of 640 by 480 and the point
  // 70,70, a is 50 and b is 55, which gives Xorigin 80 and Yorigin 30.
  const int32_t a = int32_t((int64_t(px + RadarOffsetX) * 65536) / RadarScaleX16) - ViewW / 32;
  const int32_t b = int32_t((int64_t(py + RadarOffsetY) * 65536) / RadarScaleY16) - ViewH / 32;
  Xorigin = b + a / 2;
  Yorigin = b - a / 2;
  // The cell in the middle of the view is Xorigin + w + h, Yorigin - w + h. The limits keep it
  // from 5 up to the last column and row, so the origin itself may be negative.
  const int32_t w = ViewW / 64, h = ViewH / 32;
  if (Xorigin > MapWidth - w - h - 1) Xorigin = MapWidth - w - h - 1;
  if (Xorigin < 5 - w - h) Xorigin = 5 - w - h;
  if (Yorigin < w - h + 5) Yorigin = w - h + 5;
  if (Yorigin > MapHeight + w - h - 1) Yorigin = MapHeight + w - h - 1;
  fRedrawMap = 1;
}

int32_t ProcessGameEvent(int32_t code) {
  if ((code & 0xffff) == MapViewButton && (code & (InLeftPress | InRightPress))) return ProcessMapMouse(code);
  const int32_t result = code ? Serve(code) : 0;
  // Runs even when the code is 0, so the map follows the pointer between events. 6 and 454 are the
  // radar's top left corner.
  if (const MousePointerObject* m = MousePointer; fRadarDrag && m) ScrollToRadarPoint(m->x - 6, m->y - 454);
  return result;
}

int32_t PointerMessage(int32_t text, int32_t button) {
  if (button) Release(button);
  if (const MousePointerObject* m = MousePointer; text && m) {
    SetHelpBox(PointerHelpBox, GetMessageText(text), m->x, m->y + 24, 0);
    // held for a while and then taken away, so a refusal does not stay on the map for good
    HelpSlots[PointerHelpBox].holdUntil = InternalClock + HelpHoldTicks;
    // A sum of exactly 0 is stored as 1, so the field is never left at 0 here.
    if (!HelpSlots[PointerHelpBox].holdUntil) HelpSlots[PointerHelpBox].holdUntil = 1;
  }
  RefusalLeft = RefusalSteps;
  RefusalTick = InternalClock;
  SetPointerPicture(spr::Id(spr::BankMice, ptrRefusedA));
  PlaySound(SND_ILLEGL, 0);
  return 0;
}

bool PointerRefusing() { return RefusalLeft > 0; }

void StepPointerRefusal() {
  if (RefusalLeft <= 0) return;
  const int32_t now = InternalClock;
  // A step takes at least 4 clock ticks, so the 10 steps last 40 ticks or more. The count left
  // picks the picture: 9 shows B, 8 shows A and so on, until 0 hands back picture 0.
  if (now - RefusalTick < 4) return;
  RefusalTick = now;
  if (--RefusalLeft == 0) return SetPointerPicture(0);
  SetPointerPicture(spr::Id(spr::BankMice, RefusalLeft & 1 ? ptrRefusedB : ptrRefusedA));
}

void RedrawGameScreenAndButtons() {
  RedrawGameScreen();
  if (WorkScreen) RedrawButtons();
  fRedrawMap = 1;
}
