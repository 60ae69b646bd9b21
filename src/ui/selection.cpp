// The selection and the map mouse: clicks and the band box select men, the
// right button orders them through CurrFunction. Orders go out as commands;
// nothing here changes the world. Selection markers are Local-pool objects.
#include <cstdio>

#include "game/game_state.h"
#include "platform/window_proc.h"
#include "media/colour_tables.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "media/sprite_banks.h"
#include "media/work_screen.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/mode_stack.h"
#include "ui/panel_screens.h"
#include "sim/characters.h"
#include "sim/movement.h"
#include "sim/programs.h"
#include "sim/scheduler.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "sim/product_types.h"
#include "sim/undes_acts.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/frame_pacing.h"
#include "ui/game_messages.h"
#include "ui/help_boxes.h"
#include "ui/name_tables.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/map_view.h"
#include "ui/modal_exit.h"
#include "ui/mouse_pointer.h"
#include "ui/panel_gadgets.h"
#include "ui/radar.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/chain_walks.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/spfx_codes.h"
#include "world/spfx_types.h"
#include "world/team_data.h"
#include "world/team_ids.h"
#include "world/team_info.h"

// Counts the characters whose sqf_selected bit is set. Code here that flips the bit changes the
// count along with it, and the limit of 40 relies on that.
int32_t NumSelected;
OPPN* CurrOppn;
int32_t CurrOppnID;
int32_t CurrFunction;
HOUSE* CurrHouse;
int32_t CurrHouseID;
HOUSE* PendingCentreHouse;
OPPN* PickupTarget;
OPPN* LastSoundOppn;
int32_t OrderSpeechTime;
int32_t DragMode, DragStartX, DragStartY;
SelectBoxState SelectBox;

namespace {
// The mode stack's view of the chosen house.
int32_t ChosenHouseState() {
  if (!CurrHouse) return 0;
  // 1 means still the same house, ours and below STATE 6; 2 means a house is chosen but one of
  // these has failed.
  return CurrHouse->id == CurrHouseID && CurrHouse->team == MyTeam && CurrHouse->STATE < 6 ? 1 : 2;
}
void DropChosenHouse(bool closePanel) {
  CurrHouse = nullptr;
  if (closePanel) ExitPanel();
}
// The comma expression installs both hooks while the program's static objects are set up; the
// constant itself is just the means to run it.
[[maybe_unused]] const bool ModeHouseHooksSet = (ModeHouseState = ChosenHouseState, ModeHouseDrop = DropChosenHouse, true);
}  // namespace

namespace {

constexpr uint32_t OF_SELECTABLE = 0x1;      // flags: a click can pick it
constexpr uint32_t OF_TARGET = 0x4;          // flags: it can be attacked
constexpr uint32_t OF_TAKESORDERS = 0x80;
constexpr uint32_t OF_FIGHTS = 0x2;
constexpr uint32_t OF_ANYTARGET = 0x200;     // flags: attackable by anyone
constexpr uint32_t OF_ACTOR = 0x8000;
constexpr uint32_t OF_UNDES = 0x800000;      // flags: an undesirable
constexpr uint32_t OF_KNOCKEDOUT = 0x4000000;
constexpr uint32_t OF_BANDABLE = 0x8000001;  // flags: both bits for the band box
constexpr uint32_t OF2_UNSELECTABLE = 0x80;
constexpr uint32_t OF2_CARRIES = 0x100;
constexpr uint32_t OF2_CARRIER = 0x400;      // flags2: it can pick things up
constexpr uint32_t OF2_PICKUP = 0x800;       // flags2: anyone may pick it up
constexpr uint32_t OF2_PICKUPOWN = 0x1000;   // flags2: its own team may pick it up
// The two pick-up bits together, so a thing on the ground loses against a man at about the same
// place.
constexpr uint32_t OF2_FARTHER = 0x1800;     // flags2: counted 8 farther by a click
constexpr uint32_t HF_ACTABLE = 0x2000000;
constexpr uint32_t HF2_UNATTACKABLE = 0x20000000;
constexpr uint32_t HF_NAMED = 0x20002;       // FLAGS: a tenant with a name may be shown
constexpr uint32_t AC_BUSY = 0x300;
constexpr uint32_t CM_ANYTARGET = 0x80000;   // CheatMask: Shift picks any target
constexpr uint32_t CM_PICKUPANY = 0x4;       // CheatMask: pick up what is bound to another team
constexpr uint8_t COLD_WALKABLE = COLD_FREE, COLD_OBJECT = COLD_FREE | COLD_CLAIMED;  // both: a placed object
constexpr int32_t MaxSelected = 40;
constexpr int32_t NearEnough = 32;
constexpr int32_t BandMinimum = 6;
constexpr int32_t FnNone = 0, FnDemolish = 6, FnUndesOrder = 7;
// Negative functions are what SetCurrFunction works out from the pointer's place, and it drops
// them at its next run; positive ones it leaves alone.
constexpr int32_t FnMove = -1, FnAttack = -2, FnAttackHouseGang = -6, FnUndes = -7, FnAttackHouse = -8,
                  FnPickup = -9;
constexpr int32_t PagePlain = 0, PageMan = 0x210, PageGroup = 0x211;
constexpr int32_t VpMan = 0x69, VpManDown = 0x49, VpGroup = 0x4A;
constexpr int32_t DemolishButton = 555;
constexpr int32_t ItemLimit = 0x6000;
// Texts of the status line.
constexpr int32_t TextOnTheWay = 288, TextAttackOrdered = 289, TextUndesOrderedOther = 457,
                  TextUndesOrderedHooker = 458, TextUndesOrderedHoods = 459, TextNobodyToAttack = 701,
                  TextManName = 709, TextGroupMoving = 710, TextHouseAttacked = 711, TextDemolishOrdered = 712,
                  TextRemoveOrdered = 713;
// Sounds.
constexpr int32_t SoundPickup = SND_GOPICK, SoundRefused = SND_ILLEGL, SoundForeign = SND_KNOCK;
constexpr int32_t HouseKindNoInfoA = HK_POLICE, HouseKindNoInfoB = HK_TOWNHALL;
constexpr int32_t TwoDays = 2;

TeamData* MyTeamData() {
  const int32_t t = MyTeam;
  return TeamRecords && t >= 0 && t <= 4 ? &TeamRecords[t] : nullptr;
}
const char* NameAt(const char* const* table, int32_t size, int32_t i) {
  return i > 0 && i < size && table[i] ? table[i] : "";
}
// The map cursor's picture and place, which the undesirable orders read.
int32_t CursorPicture() { return (ActionPointerSprite >> 13) == 87 ? ActionPointerSprite & 0x1fff : -1; }
int32_t CursorMapX() { return CursorOppn ? CursorOppn->xpos : 0; }
int32_t CursorMapY() { return CursorOppn ? CursorOppn->ypos : 0; }

bool InMapView() { return CurrMode == gmScrollMap; }
bool Alive(const OPPN* o) { return o->htk != 0; }
bool Mine(const OPPN* o) { return o->teamno == MyTeam; }
// Another gang's man, or one of theirs a ghost of ours holds.
bool Foe(const OPPN* o) { return !Mine(o) || TeamBeforePossession(o) != MyTeam; }

// The object list with its Local objects left out.
OPPN* SkipLocal(OPPN* o) {
  while (o && (o->flags & OF_LOCAL)) o = NextObject(o);
  return o;
}
// Passes over objects such as the selection markers that SelectOppn makes, so that these are not
// offered for a pick-up.
OPPN* FirstSharedObject() { return SkipLocal(FirstObject()); }
OPPN* NextSharedObject(OPPN* o) { return SkipLocal(NextObject(o)); }

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
// Tested per axis: 31 away in both x and y is near, 32 in one is not, although Distance gives 62
// for the first.
bool Near(const OPPN* o, int32_t x, int32_t y) {
  return Abs(o->xpos - x) < NearEnough && Abs(o->ypos - y) < NearEnough;
}
int32_t Distance(const OPPN* o, int32_t x, int32_t y) { return Abs(o->xpos - x) + Abs(o->ypos - y); }

// The nearest character of the chain that passes the test, and its distance.
template <class Test>
OPPN* NearestChar(int32_t x, int32_t y, int32_t* distance, Test ok) {
  // On a tie the earlier character in the chain stays. When nobody passes, the distance is set to
  // 0, so the returned pointer must be tested before the distance is used.
  OPPN* best = nullptr;
  int32_t bestD = 0;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    if (!ok(o)) continue;
    const int32_t d = Distance(o, x, y);
    if (!best || d < bestD) best = o, bestD = d;
  }
  if (distance) *distance = bestD;
  return best;
}

// An own, alive undesirable whose act is ready.
bool UndesReady(const OPPN* o) {
  return o && (o->flags & OF_UNDES) && !(o->actioncode & AC_BUSY) && Mine(o) && Alive(o);
}

// The person list of an order: every selected, alive own man who takes
// orders and is no undesirable. Returns how many were queued.
int32_t QueueSelectedMen() {
  // Must follow the head words of a command. The list is id and index pairs closed by 0, which is
  // written for an empty list too; the callers test the count before they confirm the order to the
  // player.
  int32_t n = 0;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    if (!o->sqf_selected || !Alive(o) || !Mine(o) || !(o->flags & OF_TAKESORDERS) || (o->flags & OF_UNDES)) continue;
    AddCommandWord(uint16_t(o->id));
    AddCommandWord(uint16_t(OppnIndex(o)));
    n++;
  }
  AddCommandWord(0);
  return n;
}

void Say(int32_t text) { SetMessage(GetMessageText(text), CurrOppn, nullptr); }

// A marker of a map click at a place; display only.
void ShowMarker(int32_t x, int32_t y) { CreateEffectTop(x, y, ClickMarkScript); }

// The pointer refuses an order.
void Refuse() {
  PointerMessage(0);
  PlaySound(SoundRefused, 0);
}

// The status line and view panel for the current character.
void ShowCurrOppn() {
  if (!CurrOppn) return;
  SetVPmode(Alive(CurrOppn) || (CurrOppn->flags & OF_KNOCKEDOUT) ? VpMan : VpManDown, 0, CurrOppn, 0, 0);
  // In the men list just the view panel changes; the gadgets and the status line are left.
  if (CurrMode == gmAllMen) return;
  // The status line below shows the first that applies: the act of an undesirable who is ready,
  // the man's own message, his name.
  SetPanelGadgets(PageMan, 0, 0);
  if (UndesReady(CurrOppn) && (CurrOppn->actioncode & 0xff) < UndesActCount)
    SetMessage(GetMessageText(UndesActs[CurrOppn->actioncode & 0xff].nameText), CurrOppn, nullptr);
  else if (CurrOppn->oppnmesstoken)
    SetMessage(GetMessageText(CurrOppn->oppnmesstoken), CurrOppn, nullptr);
  else
    SetMessage(GetMessageText(TextManName), CurrOppn, nullptr);
}

// Step 5 of a left click: the panel after the selection changed.
void AfterSelection(int32_t before) {
  // Brings CurrOppn in line with the count: null for none or several, the one man for one. Callers
  // pass the count from before their change, so a click that had nothing to clear leaves the page
  // alone.
  if (CurrMode == gmAllMen) fPanelChanged = 1;
  if (NumSelected == 0) {
    if (before && CurrMode != gmAllMen) SetPanelGadgets(PagePlain, 0, 0);
    CurrOppn = nullptr;
    return;
  }
  if (NumSelected == 1 && !CurrOppn) {
    // BandSelect leaves CurrOppn null when the one man selected is dead. With two men it was null
    // already, so after one is taken out the other is looked up here.
    for (OPPN* o = FirstChar(); o; o = NextChar(o))
      if (o->sqf_selected) {
        CurrOppn = o;
        break;
      }
  } else if (NumSelected > 1) {
    CurrOppn = nullptr;
    if (CurrMode == gmAllMen) SetVPmode(VpGroup, 0x10, nullptr, 0, 0);
    else SetPanelGadgets(PageGroup, 0, 0);
  }
  if (CurrOppn) {
    CurrOppnID = CurrOppn->id;
    ShowCurrOppn();
  }
}

// Band selection of the box drawn in the previous frame.
void BandSelect(bool adding) {
  const SelectBoxState& b = SelectBox;
  OPPN* counted = nullptr;
  int32_t count = 0;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    // With Xorigin 10 and Yorigin 4, 96 is taken off scrnx and 120 off scrny before the view's
    // corner is added.
    const int32_t sx = o->scrnx - (Xorigin - Yorigin) * 16 + ViewX;  // as the map view draws it
    const int32_t sy = o->scrny - ((Xorigin + Yorigin + 1) * 16) / 2 + ViewY;
    const bool inside = sx >= b.x && sx < b.x + b.w && sy >= b.y && sy < b.y + b.h &&
                        (o->flags & OF_BANDABLE) == OF_BANDABLE;
    // Own men in the box are added up to the limit. A foreign or unselectable character in the box
    // loses his bit in either case; one outside loses it unless he is ours and the band adds to
    // the selection.
    if (inside && Mine(o) && !(o->flags2 & OF2_UNSELECTABLE)) {
      if (!o->sqf_selected && NumSelected < MaxSelected) SelectOppn(o);
      if (o->sqf_selected && Alive(o)) counted = o, count++;
    } else if (inside || !(adding && Mine(o))) {
      if (o->sqf_selected) {
        o->sqf_selected = 0;
        NumSelected--;
      }
    }
  }
  // The count takes in men who were selected before, so the single voice is heard only if one
  // living man is in the box.
  if (count == 1) PlaySelectSpeech(counted);
  else if (count > 1) PlaySelectSpeech(nullptr);
  CurrOppn = NumSelected == 1 && counted ? counted : nullptr;
}

void ClickHouse(int32_t x, int32_t y, HOUSE* barredHouse);

// A point click on ground without a house.
void ClickGround(int32_t x, int32_t y, bool adding, HOUSE* barredHouse) {
  OPPN* c = nullptr;
  int32_t bestD = 0;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    if (!(o->flags & OF_SELECTABLE) || (o->flags2 & OF2_UNSELECTABLE)) continue;
    // A man 10 away beats a thing to pick up 5 away, which counts as 13. The 8 serves the choice
    // alone: Near below works on true positions.
    const int32_t d = Distance(o, x, y) + (o->flags2 & OF2_FARTHER ? 8 : 0);
    if (!c || d < bestD) c = o, bestD = d;
  }
  if (CurrMode == gmAllMen) fPanelChanged = 1;
  if (!c || !Near(c, x, y)) {
    // A plot or building site shows no house yet: its whole plot opens it.
    if (const HOUSE* site = HouseAtMapPos(x, y); site && site->STATE < 2) return ClickHouse(x, y, barredHouse);
    if (!adding && NumSelected) ClearSelection(0);
    LastSoundOppn = nullptr;
    return;
  }
  const int32_t before = NumSelected;
  OPPN* wasCurrent = CurrOppn;
  // After this no bit is set, so the branch that takes a character out is reached only when
  // adding. The page is left alone here because AfterSelection chooses it.
  if (!adding) ClearSelection(1);
  if (!c->sqf_selected) {
    if (NumSelected >= MaxSelected) return;
    // A character of another team can be added only while nothing else is selected.
    if (!Mine(c) && NumSelected) return;
    if (c != LastSoundOppn && Alive(c)) PlaySelectSpeech(c);
    LastSoundOppn = c;
    if (!NumSelected) CurrOppn = c;
    // SelectOppn would give him a second marker, so the bit and the count are set by hand.
    if (wasCurrent && c == wasCurrent && !adding) {
      c->sqf_selected = 1;  // its marker is still there
      NumSelected++;
    } else {
      SelectOppn(c);
    }
  } else {
    c->sqf_selected = 0;
    NumSelected--;
    if (c == CurrOppn) CurrOppn = nullptr;
    if (!NumSelected) SetPanelGadgets(PagePlain, 0, 0);
  }
  AfterSelection(before);
}

// A point click on a house cell.
void ClickHouse(int32_t x, int32_t y, HOUSE* barredHouse) {
  HOUSE* h = HouseAtMapPos(x, y);
  // barredHouse is the house that was current when the button went down in a mode that bars map
  // orders; the release must not open it again.
  if (!h || h == CurrHouse || h == barredHouse) return;
  CurrHouse = h;
  CurrHouseID = h->id;
  const bool own = h->team == MyTeam;
  if (h->STATE < 2) {
    if (own || h->SiteMarks[MyTeam & 3]) {
      Flags[HintMarkOwnSite] = -1;
      PushMode(gmSiteData);
      PendingCentreHouse = h;
      return;
    }
  } else if (own || h->kind == HouseKindNoInfoA || h->kind == HouseKindNoInfoB) {
    const int32_t mode = CurrMode;
    if (own && (h->FLAGS & HF_COMPLETE)) Flags[HintMarkOwnHouse] = -1;
    OpenHouseScreen(h);
    if (CurrMode != mode || ModeChanged) PendingCentreHouse = h;
    return;
  }
  // A foreign house: its owner and kind, and the tenant's name.
  char line[160];
  const char* team = TeamInfo[h->team & 3].name ? TeamInfo[h->team & 3].name.get() : "";
  int32_t n = std::snprintf(line, sizeof line, "%s : %s", team, GetMessageText(HouseKinds[h->kind >= 0 && h->kind < HouseKindCount ? h->kind : HK_CEMENT].nametext));
  // snprintf returns the length it wanted, so n can exceed the buffer after a cut; the test keeps
  // line + n inside and the size left above 0. The name appears only if both its parts are given.
  if (h->STATE >= 2 && (h->FLAGS & HF_NAMED) && h->forename && h->surname && n > 0 && n < int32_t(sizeof line))
    std::snprintf(line + n, sizeof line - size_t(n), "\x10\x16(%s %s)", NameAt(ForenameTable, ForenameTableSize, h->forename),
                  NameAt(SurnameTable, SurnameTableSize, h->surname));
  int32_t px = 0, py = 0;
  if (MousePointer) px = MousePointer.load()->x, py = MousePointer.load()->y;
  ShowHelp(1, line, px, py + 24, 0);
  PlaySound(SoundForeign, 0);
  // No screen was opened, so the choice is dropped; otherwise the test at the top would ignore a
  // second click on the same house.
  CurrHouse = nullptr;
}

// The right button by CurrFunction.
void RightClick(bool onMap) {
  // Each case checks its conditions before it queues the first word and leaves by break, so a
  // refused order adds nothing to what SendCommands sends at the end. The commands name a
  // character or house by index and id together.
  int32_t x = 0, y = 0;
  ScreenToMap(0, 0, &x, &y);
  const int32_t cx = x >> 4, cy = y >> 4;
  const bool houseCell = ColdAt(cx, cy) & COLD_HOUSE;
  switch (CurrFunction) {
    case FnDemolish: {
      if (!onMap || !CurrOppn) break;
      if (!houseCell && (ColdAt(cx, cy) & COLD_OBJECT)) {
        static const int32_t probe[4][2] = {{0, 0}, {1, 1}, {0, 1}, {1, 0}};
        int32_t item = 0;
        for (const auto& d : probe)
          if ((item = SpfxAt(cx + d[0], cy + d[1])) != 0) break;
        if (item == 0 || item >= ItemLimit) break;
        // Five item numbers in a row share one type: 35 to 39 are type 7. Only a type with the
        // SPFX_PLACED_ORDER code or the row of a product can be removed this way, and product row
        // 0 does not count.
        const int32_t type = item / 5;
        bool known = type < SpfxTypeRows && SpfxTypes[type].code == SPFX_PLACED_ORDER;
        for (int32_t p = 0; p < ProductTypeCount && !known; p++) known = ProductTypes[p].spfxrow == type && type != 0;
        if (!known) break;
        ShowMarker((cx + 1) * 16, (cy + 1) * 16);
        // DirDX and DirDY step +x, +y, -x, -y for 0 to 3. The man is to stand one step back from
        // the object, so side 3 tries the cell at cy + 1 first. 4 means that no side was found
        // walkable.
        static const int32_t sides[4] = {3, 2, 0, 1};
        int32_t side = 4;
        for (int32_t s : sides)
          if (ColdAt(cx - DirDX[s], cy - DirDY[s]) & COLD_WALKABLE) {
            side = s;
            break;
          }
        const int32_t nx = cx - DirDX[side], ny = cy - DirDY[side];
        Say(TextRemoveOrdered);
        PlayOrderSpeech(CurrOppn);
        for (uint16_t w : {uint16_t(cmdRemoveObject), uint16_t(OppnIndex(CurrOppn)), uint16_t(CurrOppn->id),
                           uint16_t(nx), uint16_t(ny), uint16_t(side)})
          AddCommandWord(w);
      } else if (houseCell) {
        HOUSE* h = HouseAtMapPos(x, y);
        if (!h || h->STATE > 5) break;
        ShowMarker((h->cornerx + 1) * 16, (h->cornery + 1) * 16);
        Say(TextDemolishOrdered);
        PlayOrderSpeech(CurrOppn);
        for (uint16_t w : {uint16_t(cmdKillHouse), uint16_t(OppnIndex(CurrOppn)), uint16_t(CurrOppn->id),
                           uint16_t(HouseIndex(h)), uint16_t(h->id)})
          AddCommandWord(w);
      } else {
        break;
      }
      // Reached after an order has been queued, which ends demolishing and releases the button.
      // The breaks above skip this, so after a miss the player can click again.
      CurrFunction = FnNone;
      SetButtonStateById(DemolishButton, 0);
      break;
    }
    case FnPickup: {
      if (NumSelected != 1 || !CurrOppn || !(CurrOppn->flags2 & OF2_CARRIER)) break;
      OPPN* best = nullptr;
      int32_t bestD = 0;
      for (OPPN* o = FirstSharedObject(); o; o = NextSharedObject(o)) {
        if (o->flags2 & OF2_UNSELECTABLE) continue;
        if (!(o->flags2 & OF2_PICKUP) && !((o->flags2 & OF2_PICKUPOWN) && (Mine(o) || (CheatMask & CM_PICKUPANY))))
          continue;
        const int32_t d = Distance(o, x, y);
        if (!best || d < bestD) best = o, bestD = d;
      }
      if (!best || !Near(best, x, y) || OppnIndex(best) >= OppnMainSlots) break;
      for (uint16_t w : {uint16_t(cmdGoPickup), uint16_t(OppnIndex(CurrOppn)), uint16_t(CurrOppn->id),
                         uint16_t(OppnIndex(best)), uint16_t(best->id)})
        AddCommandWord(w);
      ShowMarker(best->xpos, best->ypos);
      Say(TextOnTheWay);
      PlayOrderSpeech(CurrOppn);
      PlaySound(SoundPickup, 0);
      break;
    }
    case FnAttackHouse:
    case FnAttackHouseGang:
    case FnAttack: {
      if (!houseCell) {
        const bool any = (CheatMask & CM_ANYTARGET) && fShiftKey;
        // Takes living characters outside houses who are not selected. Unless the cheat with Shift
        // lifts the limits, they must be marked as targets and be a foe, of oppntype above 5 or
        // open to anyone.
        OPPN* t = NearestChar(x, y, nullptr, [&](const OPPN* o) {
          return !o->sqf_selected && !o->sqf_inhouse && Alive(o) && OppnIndex(o) < OppnMainSlots &&
                 (any || ((o->flags & OF_TARGET) && (Foe(o) || o->oppntype > 5 || (o->flags & OF_ANYTARGET))));
        });
        if (!t || !Near(t, x, y)) break;
        AddCommandWord(cmdAttack);
        AddCommandWord(uint16_t(OppnIndex(t)));
        AddCommandWord(uint16_t(t->id));
        if (QueueSelectedMen()) {
          if (CurrOppn) Say(TextAttackOrdered);
          PlayOrderSpeech2(CurrOppn);
        }
      } else {
        HOUSE* h = HouseAtMapPos(x, y);
        if (!h || (h->FLAGS2 & HF2_UNATTACKABLE)) break;
        // Joins the flags of the same men that QueueSelectedMen will list, so the two conditions
        // must stay alike. Just the low 16 bits are sent: OF_FIGHTS and OF_ACTOR fit in them,
        // OF_UNDES would not.
        uint32_t mode = 0;
        for (OPPN* o = FirstChar(); o; o = NextChar(o))
          if (o->sqf_selected && Alive(o) && Mine(o) && (o->flags & OF_TAKESORDERS) && !(o->flags & OF_UNDES))
            mode |= o->flags;
        AddCommandWord(cmdAttackHouse);
        AddCommandWord(uint16_t(HouseIndex(h)));
        AddCommandWord(uint16_t(h->id));
        AddCommandWord(uint16_t(mode & 0xffff));
        if (QueueSelectedMen()) {
          Say(TextHouseAttacked);
          PlayOrderSpeech3(CurrOppn);
        } else {
          PointerMessage(TextNobodyToAttack);
        }
      }
      if (CurrFunction > 0) CurrFunction = FnNone;
      break;
    }
    case FnUndes:
    case FnUndesOrder: {
      if (!CurrOppn) {
        CurrFunction = FnNone;
        break;
      }
      // An order to a follower goes to his leader, whose index and act are sent.
      OPPN* actor = CurrOppn->leader ? CurrOppn->leader.get() : CurrOppn;
      // The cursor's picture decides between move and target, so the order matches what the player
      // sees; other pictures are refused.
      const int32_t picture = CursorPicture();
      if (picture == ptrOrderMove) {
        for (uint16_t w : {uint16_t(cmdMoveUndes), uint16_t(OppnIndex(actor)), uint16_t(actor->id),
                           uint16_t(CursorMapX()), uint16_t(CursorMapY())})
          AddCommandWord(w);
        ShowMarker(CursorMapX(), CursorMapY());
        // Speaks again after two units of GameTime: an order at 100 is heard, one at 101 is
        // silent, one at 102 is heard. The second test covers a GameTime that has gone back, where
        // the difference would be negative.
        if (GameTime - OrderSpeechTime >= TwoDays || GameTime < OrderSpeechTime) {
          PlayOrderSpeech(actor);
          OrderSpeechTime = GameTime;
        }
      } else if (picture == ptrOrderTarget) {
        const int32_t act = actor->actioncode & 0xff;
        for (uint16_t w : {uint16_t(cmdTargetUndes), uint16_t(OppnIndex(actor)), uint16_t(actor->id),
                           uint16_t(actor->actioncode), uint16_t(CursorMapX()), uint16_t(CursorMapY())})
          AddCommandWord(w);
        if (act != 8 && act != 10 && act != 12) ShowMarker(CursorMapX(), CursorMapY());
        Say(actor->oppntype == ctHoods    ? TextUndesOrderedHoods
            : actor->oppntype == ctHooker ? TextUndesOrderedHooker
                                          : TextUndesOrderedOther);
        PlayOrderSpeech2(actor);
      } else {
        Refuse();
      }
      ResetTutorialHints();
      break;
    }
    case FnMove: {
      int32_t tx = x, ty = y, door = 0;
      HOUSE* h = houseCell ? HouseAtMapPos(x, y) : nullptr;
      // A house past STATE 2 is approached at its door cell. A click elsewhere keeps its place, or
      // moves to a walkable cell close by if its own is blocked.
      if (h && h->STATE > 2) {
        int32_t dcx, dcy;
        HouseDoorCell(h, &dcx, &dcy);
        tx = dcx, ty = dcy;
        door = 1;
      } else if (!(ColdAt(cx, cy) & COLD_WALKABLE)) {
        if (!NudgeToWalkable(&tx, &ty)) {
          Refuse();
          break;
        }
      }
      // Without a door the house is looked up again at the final place, since the nudge may have
      // moved it out of a plot or into one. No house is sent as 0xffff in both words.
      if (!door) h = (ColdAt(tx >> 4, ty >> 4) & COLD_WALKABLE) ? HouseAtMapPos(tx, ty) : nullptr;
      AddCommandWord(cmdMove);
      AddCommandWord(h ? uint16_t(HouseIndex(h)) : 0xffff);
      AddCommandWord(h ? uint16_t(h->id) : 0xffff);
      AddCommandWord(uint16_t(tx));
      AddCommandWord(uint16_t(ty));
      AddCommandWord(uint16_t(door));
      if (QueueSelectedMen()) {
        ShowMarker(tx, ty);
        if (CurrOppn) {
          Say(TextOnTheWay);
          PlayOrderSpeech(CurrOppn);
        } else {
          SetMessage(GetMessageText(TextGroupMoving), nullptr, nullptr);
          PlayOrderSpeech(nullptr);
        }
      }
      ResetTutorialHints();
      if (CurrFunction > 0) CurrFunction = FnNone;
      break;
    }
    default: break;
  }
  SendCommands();
}

}  // namespace

bool NudgeToWalkable(int32_t* x, int32_t* y) {
  // Tries distance 1 in the four directions before distance 2, along straight lines only. On
  // failure x and y keep their values.
  const int32_t cx = *x >> 4, cy = *y >> 4;
  for (int32_t r = 1; r <= 4; r++) {
    for (int32_t d = 0; d < 4; d++) {
      const int32_t nx = cx + DirDX[d] * r, ny = cy + DirDY[d] * r;
      if (!OnMap(nx, ny) || !(ColdAt(nx, ny) & COLD_WALKABLE)) continue;
      // Changes just the axis of the step. From x 165, cell 10, a free cell 11 gives 176 and a
      // free cell 9 gives 159, the edges nearest to the start.
      switch (d) {
        case 0: *x = nx * 16, *y = *y; break;
        case 1: *y = ny * 16; break;
        case 2: *x = nx * 16 + 15; break;
        default: *y = ny * 16 + 15; break;
      }
      return true;
    }
  }
  return false;
}

void SelectOppn(OPPN* c) {
  // Acts on the character directly instead of by a command, so it is held to a game with one node;
  // with more, the change would be made on this one alone. It stands before the next test, so a
  // man already selected is affected too.
  if ((c->action == 2 || c->action == 3) && Mine(c) && (c->flags & OF_TAKESORDERS) && NumNodes == 1) SetAction(c, 7);
  if (c->sqf_selected) return;
  // If no slot is left, the man is selected without a marker.
  if (OPPN* m = AllocOppnLocal()) {
    InsertOppn(OppnList, m, c->xpos - 1, c->ypos - 1);
    m->flags |= OF_LOCAL | OF_SECONDPASS;
    m->oppntype = ctDummy;
    m->main_prg = PrgId::Highlight_prg;
    InitSeq(m, HighlightScript);
    m->destOppn = c;
  }
  c->sqf_selected = 1;
  NumSelected++;
}

// Takes away only the bit, the count and the current character; the marker object is not touched
// here.
void Deselect(OPPN* c) {
  if (!c) return;
  if (c->sqf_selected) {
    NumSelected--;
    c->sqf_selected = 0;
  }
  if (c == CurrOppn) {
    CurrOppn = nullptr;
    LastSoundOppn = nullptr;
    if (InMapView() && GameWindowMode == 0) SetPanelGadgets(PagePlain, 0, 0);
  }
}

void ClearSelection(int32_t keepPanel) {
  // With nothing selected and nobody current the walk and the page change are skipped.
  // LastSoundOppn is kept, so ClickGround, which calls this first, can still see that the same man
  // was clicked.
  if (NumSelected || CurrOppn) {
    for (OPPN* o = FirstChar(); o; o = NextChar(o)) o->sqf_selected = 0;
    if (InMapView() && GameWindowMode == 0 && !keepPanel) SetPanelGadgets(PagePlain, 0, 0);
  }
  NumSelected = 0;
  CurrOppn = nullptr;
}

void UpdateCurrOppn() {
  if (NumSelected <= 0) {
    if (InMapView()) SetPanelGadgets(PagePlain, 0, 0);
    return;
  }
  if (NumSelected == 1) {
    if (CurrOppn && !CurrOppn->sqf_selected) CurrOppn = nullptr;
    if (!CurrOppn)
      for (OPPN* o = FirstChar(); o; o = NextChar(o))
        if (o->sqf_selected) {
          CurrOppn = o;
          CurrOppnID = o->id;
          break;
        }
  } else {
    CurrOppn = nullptr;
  }
  // In other modes just CurrOppn is settled and the panel stays as it is.
  if (!InMapView()) return;
  if (!CurrOppn) {
    SetPanelGadgets(PageGroup, 0, 0);
    return;
  }
  SetPanelGadgets(PageMan, 0, 0);
  SetVPmode(VpMan, 0x800, CurrOppn, 0, 0);
  if (UndesReady(CurrOppn) && (CurrOppn->actioncode & 0xff) < UndesActCount)
    SetMessage(GetMessageText(UndesActs[CurrOppn->actioncode & 0xff].nameText), CurrOppn, nullptr);
}

void BeginBandSelect(int32_t minimum) {
  MousePointerObject* m = MousePointer;
  // Offsets inside the map-view button, the same units DrawSelectBox reads later, so the box is a
  // plain difference; originX and originY turn it into screen places.
  DragStartX = m ? m->offsetX : 0;
  DragStartY = m ? m->offsetY : 0;
  DragMode = 1;
  SelectBox.minimum = minimum;
  SelectBox.originX = ViewX + 1;
  SelectBox.originY = ViewY;
  if (m) {
    // Keeps the pointer in the view while the band is drawn. EndMouseDrag has to run afterwards to
    // free it.
    MouseSetLimits(m, ViewX + 1, ViewY + 1, ViewX + ViewW - 2, ViewY + ViewH - 1);
    m->edgeFlags = 0;
  }
}

void EndMouseDrag() {
  if (MousePointer) MouseSetLimits(MousePointer, 0, 0, 799, 599);
  DragMode = 0;
}

void DrawSelectBox() {
  static uint16_t dash[8];
  static bool dashReady;
  SelectBoxState& b = SelectBox;
  if (!dashReady && ColourTables) {
    const uint16_t* t = CurrSpriteColours ? CurrSpriteColours : ColourTables;
    for (int32_t i = 0; i < 8; i++) dash[i] = t[i < 4 ? 0 : 1];
    dashReady = true;
  }
  // Without a screen the box is still worked out, because BandSelect and ProcessMapMouse read it.
  const bool screen = WorkScreen && RestoreList && UpdateList;  // none in a headless step
  // The edges of the last box are reported so that its place is shown anew even if no box follows.
  if (b.drawn && screen) {
    AddUpdateRect(b.x, b.y, b.w, 1);
    AddUpdateRect(b.x, b.y + b.h - 1, b.w, 1);
    AddUpdateRect(b.x, b.y, 1, b.h);
    AddUpdateRect(b.x + b.w - 1, b.y, 1, b.h);
  }
  b.drawn = false;
  MousePointerObject* m = MousePointer;
  if (DragMode == 0 || !m) return;
  const int32_t ex = m->offsetX, ey = m->offsetY;
  // Both end points count: from 10 to 15 is 6, which just reaches BandMinimum. One side long
  // enough is sufficient, so a flat band is drawn too.
  const int32_t w = Abs(ex - DragStartX) + 1, h = Abs(ey - DragStartY) + 1;
  if (!((w >= b.minimum && h >= 1) || (h >= b.minimum && w >= 1))) return;
  b.x = b.originX + (ex < DragStartX ? ex : DragStartX);
  b.y = b.originY + (ey < DragStartY ? ey : DragStartY);
  b.w = w, b.h = h;
  b.drawn = true;
  if (!screen) return;
  {
    // Starting the dash at SyncCount shifts the pattern as the count moves on, so the line seems
    // to crawl.
    uint32_t k = uint32_t(int32_t(SyncCount));
    auto put = [&](int32_t px, int32_t py) {
      if (px >= 0 && px < 800 && py >= 0 && py < 600) WorkScreen[py * 800 + px] = dash[k & 7];
      k++;
    };
    // Once round the box, with the corners visited once so the dashes run on evenly: a 6 by 4 box
    // takes 6 + 3 + 5 + 2 = 16 pixels. The tests on w and h keep a line of one pixel from being
    // walked back over.
    for (int32_t i = 0; i < w; i++) put(b.x + i, b.y);
    for (int32_t i = 1; i < h; i++) put(b.x + w - 1, b.y + i);
    for (int32_t i = w - 2; i >= 0 && h > 1; i--) put(b.x + i, b.y + h - 1);
    for (int32_t i = h - 2; i >= 1 && w > 1; i--) put(b.x, b.y + i);
  }
  for (int32_t e = 0; e < 4; e++) {
    const int32_t rx = e == 3 ? b.x + w - 1 : b.x, ry = e == 1 ? b.y + h - 1 : b.y;
    const int32_t rw = e < 2 ? w : 1, rh = e < 2 ? 1 : h;
    AddRestoreRect(rx, ry, rw, rh);
    AddUpdateRect(rx, ry, rw, rh);
  }
}

void SetCurrFunction() {
  PickupTarget = nullptr;
  // Drops what the last hover found; a positive function is left and ends the work at the next
  // line.
  if (CurrFunction < 0) CurrFunction = FnNone;
  if (CurrFunction != FnNone || NumSelected == 0) return;
  // An undesirable alone gets none of the ordinary orders: he has FnUndes when his act is ready
  // and nothing otherwise.
  if (NumSelected == 1 && CurrOppn && (CurrOppn->flags & OF_UNDES)) {
    if (UndesReady(CurrOppn)) CurrFunction = FnUndes;
    return;
  }
  CurrFunction = FnMove;
  int32_t x = 0, y = 0;
  ScreenToMap(0, 0, &x, &y);
  const int32_t cx = x >> 4, cy = y >> 4;
  const TeamData* team = MyTeamData();
  if (!(ColdAt(cx, cy) & COLD_HOUSE)) {
    int32_t bestD = NearEnough;
    bool fighter = false;
    for (OPPN* o = team ? team->ManList.get() : nullptr; o && !fighter; o = o->nextteam)
      fighter = o->sqf_selected && Alive(o) && (o->flags & (OF_TAKESORDERS | OF_FIGHTS)) == (OF_TAKESORDERS | OF_FIGHTS);
    if (fighter) {
      const bool any = CheatMask && fShiftKey;
      int32_t d = 0;
      OPPN* t = NearestChar(x, y, &d, [&](const OPPN* o) {
        return Alive(o) && !o->sqf_inhouse &&
               (any || ((o->flags & OF_TARGET) && Foe(o)) || ((o->flags & OF_ANYTARGET) && !o->sqf_selected));
      });
      if (t && d < NearEnough) CurrFunction = FnAttack;
      // A pick-up below must be nearer than this: with a target at 20, a thing at 12 wins and one
      // at 25 does not. With no target the limit is 32.
      bestD = t ? d : NearEnough;
    }
    if (NumSelected == 1 && CurrOppn && Alive(CurrOppn) && Mine(CurrOppn) &&
        (CurrOppn->flags2 & (OF2_CARRIES | OF2_CARRIER)) == OF2_CARRIER) {
      OPPN* best = nullptr;
      int32_t bd = 0;
      for (OPPN* o = FirstSharedObject(); o; o = NextSharedObject(o)) {
        if (o->flags2 & OF2_UNSELECTABLE) continue;
        if (!(o->flags2 & OF2_PICKUP) && !((o->flags2 & OF2_PICKUPOWN) && (Mine(o) || (CheatMask & CM_PICKUPANY))))
          continue;
        if (!Near(o, x, y) || !(ColdAt(o->xpos >> 4, o->ypos >> 4) & COLD_WALKABLE)) continue;
        const int32_t d = Distance(o, x, y);
        if (!best || d < bd) best = o, bd = d;
      }
      if (best && bd < bestD) {
        CurrFunction = FnPickup;
        PickupTarget = best;
      }
    }
  } else if (HOUSE* h = HouseAtMapPos(x, y); h && h->team != MyTeam && h->team != TEAM_COUNCIL) {
    // A gangster ends the search and overrides the FnAttackHouse that an earlier man may have set;
    // other men need the actor bit and a complete house that allows it.
    for (OPPN* o = team ? team->ManList.get() : nullptr; o; o = o->nextteam) {
      if (!o->sqf_selected || !Alive(o) || !(o->flags & OF_TAKESORDERS) || (o->flags2 & OF2_CARRIES)) continue;
      if (o->oppntype == ctGangster) {
        CurrFunction = FnAttackHouseGang;
        break;
      }
      if ((o->flags & OF_ACTOR) && (h->FLAGS & HF_ACTABLE) && (h->FLAGS & HF_COMPLETE)) CurrFunction = FnAttackHouse;
    }
  }
}

int32_t ProcessMapMouse(int32_t code) {
  // Set at the press and used at the release, since the mode and CurrHouse may be different by
  // then. The release clears both.
  static int32_t barredAtPress = 0;
  static HOUSE* houseAtPress = nullptr;
  const bool adding = TestKeyState(500) != 0;
  SetButtonStateById(MapViewButton, 0);
  // Ends a drag for whatever code arrives; a press starts a new one below. SelectBox.drawn is left
  // as it is, so the release can still tell a band from a click.
  EndMouseDrag();
  const int32_t barred = ModeTable ? ModeTable[CurrMode].fNoMapOrders : 0;
  if (code & InLeftPress) {
    if (CurrFunction == FnDemolish) CurrFunction = FnNone;
    fMapJumpRequest = 1;
    // The press without InFired starts a band; the code with InFired ends it and does the
    // selecting.
    if (!(code & InFired)) {
      BeginBandSelect(BandMinimum);
      barredAtPress = barred;
      houseAtPress = CurrHouse;
      return 0;
    }
    const int32_t before = NumSelected;
    if (SelectBox.drawn) {
      BandSelect(adding);
      AfterSelection(before);
    } else {
      int32_t x = 0, y = 0;
      ScreenToMap(0, 0, &x, &y);
      HOUSE* barredHouse = barredAtPress ? houseAtPress : nullptr;
      if (!(ColdAt(x >> 4, y >> 4) & COLD_HOUSE)) ClickGround(x, y, adding, barredHouse);
      else ClickHouse(x, y, barredHouse);
    }
    barredAtPress = 0;
    houseAtPress = nullptr;
    ModeBeforeMapJump = -1;
    return 0;
  }
  if (code & InRightPress) {
    fPanelCloseRequest = 1;
    // The click that closes a panel screen is no order as well; the men
    // list stays open beside the map, and there the click is an order.
    if (barred || (CurrMode != gmScrollMap && CurrMode != gmAllMen)) return 0;
    // RightClick uses the flag for demolishing alone; the other orders ignore it.
    RightClick(MousePointer && MousePointer.load()->hoveredCode == MapViewButton);
  }
  return 0;
}

namespace {
// Where a move to the house leads: its door (door set) or the centre of its door cell.
void HouseMoveTarget(HOUSE* h, int32_t door, int32_t* x, int32_t* y) {
  if (door) {
    HouseDoorPosn(h, x, y, 1);
  } else {
    int32_t tx, ty;
    HouseDoorCell(h, &tx, &ty);
    *x = (tx >> 4) * 16 + 8;
    *y = (ty >> 4) * 16 + 8;
  }
}

// The words of a move to the house before its list of characters.
void QueueMoveHead(HOUSE* h, int32_t x, int32_t y, int32_t door) {
  // Same word order as the move in RightClick. The caller must add the id and index pairs and the
  // closing 0, then send.
  AddCommandWord(cmdMove);
  AddCommandWord(uint16_t(HouseIndex(h)));
  AddCommandWord(uint16_t(h->id));
  AddCommandWord(uint16_t(x));
  AddCommandWord(uint16_t(y));
  AddCommandWord(uint16_t(door));
}
}  // namespace

void SendMoveToHouse(HOUSE* h, int32_t door, int32_t x, int32_t y) {
  if (!h) return;
  if (x == 0 && y == 0) HouseMoveTarget(h, door, &x, &y);
  QueueMoveHead(h, x, y, door);
  // Unlike QueueSelectedMen, this list takes in undesirables who take orders.
  for (OPPN* o = FirstChar(); o; o = NextChar(o))
    if (o->sqf_selected && Mine(o) && Alive(o) && (o->flags & OF_TAKESORDERS)) {
      AddCommandWord(uint16_t(o->id));
      AddCommandWord(uint16_t(OppnIndex(o)));
    }
  AddCommandWord(0);
  SendCommands();
}

namespace {
constexpr int32_t TextGroup = 683, TextGroupSent = 686, TextGroupSelected = 687, TextGroupNone = 688;
constexpr int32_t GroupMask = 63, GroupAdd = 0x80;

void GroupStatus(int32_t group, int32_t then) {
  char line[256];
  std::snprintf(line, sizeof line, "%s %d", GetMessageText(TextGroup), int(group));
  SetMessage(line, nullptr, GetMessageText(then));
}

// Group keys do nothing while a function outside this list is active, for example demolishing, a
// pick-up or an undesirable's order.
bool GroupKeysServe(int32_t fn) {
  switch (fn) {
    case FnAttackHouse: case FnAttackHouseGang: case FnAttack: case FnMove: case FnNone: case 1: case 2: case 5:
      return true;
    default: return false;
  }
}

// The group goes to the current house: every alive own member who takes orders is listed.
void SendGroupToHouse(HOUSE* h, int32_t mark, bool adding) {
  if (!adding) ClearSelection(1);
  bool any = false;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) any = any || o->groups == mark;
  if (!any) return;
  // The door is used only from gmResource and only for a complete house; otherwise the target is
  // the centre of the door cell.
  const int32_t door = CurrMode == gmResource && h->STATE == HS_COMPLETE;
  int32_t x, y;
  HouseMoveTarget(h, door, &x, &y);
  QueueMoveHead(h, x, y, door);
  int32_t picked = 0;
  OPPN* last = nullptr;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    if (o->groups != mark || !Alive(o) || !Mine(o) || !(o->flags & OF_TAKESORDERS)) continue;
    // The limit holds for the selection alone: a member past the 40th is still sent to the house.
    if (NumSelected < MaxSelected) {
      if (!o->sqf_selected) picked++, last = o;
      SelectOppn(o);
      if (NumSelected == 1) CurrOppn = o, CurrOppnID = o->id;
      else CurrOppn = nullptr;
    }
    AddCommandWord(uint16_t(o->id));
    AddCommandWord(uint16_t(OppnIndex(o)));
  }
  AddCommandWord(0);
  SendCommands();
  if (picked == 1) PlayOrderSpeech(last);
  else if (picked > 1) PlayOrderSpeech(nullptr);
  GroupStatus(mark - 1, TextGroupSent);
}

OPPN* OnlySelected() {
  if (NumSelected != 1) return nullptr;
  for (OPPN* o = FirstChar(); o; o = NextChar(o))
    if (o->sqf_selected) return o;
  return nullptr;
}
}  // namespace

void SelectGroup(int32_t n) {
  const bool adding = (n & GroupAdd) != 0;
  // 0x83 is group 3 with the add bit, and its members carry 4 in groups.
  const int32_t g = n & GroupMask, mark = g + 1;
  if (GameWindowMode == 2 || fGamePaused || !GroupKeysServe(CurrFunction)) return;
  PlayTone3();
  if (CurrHouse && CurrMode != gmAllMen) {
    SendGroupToHouse(CurrHouse, mark, adding);
    return;
  }
  int32_t found = 0, fresh = 0;
  OPPN* newest = nullptr;
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) {
    // Dead members are not left out here, unlike in SendGroupToHouse, so the view panel's page
    // further down depends on Alive.
    if (Mine(o) && o->groups == mark && (o->flags & OF_SELECTABLE)) {
      found++;
      if (NumSelected < MaxSelected) {
        if (!o->sqf_selected) fresh++, newest = o;
        SelectOppn(o);
      }
    } else if (o->sqf_selected && !adding) {
      o->sqf_selected = 0;
      NumSelected--;
    }
  }
  if (!found) {
    if (InMapView() && NumSelected == 0) {
      CurrOppn = nullptr;
      SetPanelGadgets(PagePlain, 0, 0);
    }
    GroupStatus(g, TextGroupNone);
    return;
  }
  // Looked up after the walk, as the bits and the count are final only then; null when several are
  // selected.
  OPPN* only = OnlySelected();
  if (only) CurrOppn = only, CurrOppnID = only->id;
  // The number of newly selected men decides the voice and the page: 0 means the group was
  // selected already and nobody speaks, 1 gives that man's voice, more give the group's.
  if (fresh == 0) {
    if (InMapView()) SetPanelGadgets(PageMan, 0, 0);
  } else if (fresh == 1) {
    if (InMapView()) {
      PlaySelectSpeech(newest);
      if (only) {
        SetVPmode(Alive(only) ? VpMan : VpManDown, 0, only, 0, 0);
        SetPanelGadgets(PageMan, 0, 0);
      } else {
        CurrOppn = nullptr;
        SetPanelGadgets(PageGroup, 0, 0);
      }
    }
  } else {
    CurrOppn = nullptr;
    if (InMapView()) {
      SetPanelGadgets(PageGroup, 0, 0);
      PlaySelectSpeech(nullptr);
    }
  }
  GroupStatus(g, TextGroupSelected);
}
