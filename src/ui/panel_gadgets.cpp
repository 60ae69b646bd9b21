// The control panel's gadget pages: the button set of the current situation
// (no selection, one character by type, a group, a panel screen) and which of
// its buttons show; and whether a gadget may be made now.
#include <algorithm>
#include "ui/panel_gadgets.h"
#include "ui/homebase.h"

#include <vector>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/team_money.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "net/lockstep.h"
#include "net/network.h"
#include "platform/install_paths.h"
#include "platform/user_settings.h"
#include "sim/char_types.h"
#include "sim/product_types.h"
#include "ui/buttons.h"
#include "ui/language_text.h"
#include "ui/mouse_pointer.h"
#include "ui/radar.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_blocks.h"
#include "world/house_kind_ids.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/chain_walks.h"
#include "world/team_data.h"
#include "world/tenant_class_ids.h"

namespace {

constexpr uint32_t T = 0x2, S = 0x3, P = 0, H = 0x1;
constexpr int32_t PagePointer = spr::Id(spr::BankMice, ptrButton);
constexpr int32_t MapPointer = spr::Id(spr::BankMice, ptrMapView);
constexpr uint32_t PageFace = uint32_t(spr::Id(spr::BankButtons, spr::ButtonsPageFace));

uint32_t Caption(int32_t code) { return uint32_t(spr::Id(spr::BankStatus, spr::PageCaption(code))); }

// A switch held pressed while its flag is set, with the caption that says so.
void ShowSwitch(int32_t code, bool set) {
  // Both states write a caption, because ResetToStored brings back only the visible and enabled
  // fields and would leave the last caption standing. When the code is not found the caption is
  // skipped, but the state is still sent.
  if (BUTTON* b = FindMessage(code))
    b->caption = uint32_t(spr::Id(spr::BankStatus, set ? spr::SwitchOffCaption(code) : spr::PageCaption(code)));
  SetButtonStateById(uint32_t(code), set);
}

// A 43 x 43 page button at a place relative to the panel's corner.
BUTTON At(int32_t code, int32_t x, int32_t y, uint32_t flags, uint32_t radio = 0, int32_t anchor = AnchorPanel) {
  BUTTON b = Button(PagePointer, code, x, y, 43, 43, anchor, PageFace, Caption(code), flags, radio);
  b.hx = 2, b.hy = 2, b.hw = 40, b.hh = 40;
  return b;
}
// Row k of the panel's left column. The 44 pixel step leaves one pixel between buttons 43 high;
// row 8, where Back sits, starts at 9 + 44 * 8 = 361.
BUTTON L(int32_t k, int32_t code, uint32_t flags, uint32_t radio = 0) { return At(code, 4, 9 + 44 * k, flags, radio); }
// Slot k of a row fixed to the screen instead of the panel: a step of 53 leaves 10 pixels between
// buttons, so slots 0 to 5 begin at x 247 to 512.
BUTTON O(int32_t k, int32_t code, uint32_t flags, uint32_t radio = 0) {
  return At(code, 247 + 53 * k, 491, flags, radio, AnchorAbsolute);
}
// The width is given as -1 - x so that left edge and width add up to -1 whatever x is: 1 gives -2,
// and 64 gives -65.
BUTTON Area(int32_t code, int32_t x = 1) {
  return Button(-1, code, x, 1, -1 - x, -1, AnchorPanelSized, 0, 0, 0x13);
}
BUTTON MapArea(int32_t code) { return Button(MapPointer, code, 1, 1, -2, -1, AnchorViewSized, 0, 0, 0x13); }
BUTTON Hot(int32_t code, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags, uint32_t radio = 0) {
  BUTTON b = Button(PagePointer, code, x, y, w, h, AnchorPanel, 0, 0, flags, radio, 0);
  b.hx = 0, b.hy = 28, b.hw = 0, b.hh = 0;
  return b;
}
BUTTON Back() { return L(8, 565, T); }

// The page lists, built once.
struct Lists {
  std::vector<BUTTON> empty, worker, fixer, gangster, people, undes, other, group, worldRadar, cityHall, missions,
      house, houseClosed, site, siteOther, resource, factory, noFactory, utility, abode, toolShop, assign, gadgets,
      police, prison, messages, estateSet, estateClear, allMen, homebase, tenants;
};

// Installed keeps a bare pointer without a length, so the closing entry is what marks where a list
// stops; append nothing after it.
std::vector<BUTTON> End(std::vector<BUTTON> v) {
  v.push_back(EndOfButtons());
  return v;
}

// Built at the first call and handed out for writing, since installing a page changes its buttons
// in place. The vectors must not grow or be reassigned afterwards: Installed points straight into
// the storage of one of them.
Lists& Pages() {
  static Lists l = [] {
    Lists p;
    BUTTON radar = Button(PagePointer, 530, 6, 454, 140, 140, AnchorAbsolute, 0, 0, 0x10, 0, 0);
    p.empty = End({radar});
    p.worker = End({O(0, 551, S, 1), O(2, 560, T, 1), O(3, 559, T, 1), O(4, 531, T), O(5, 556, T, 1)});
    p.fixer = End({O(0, 551, S, 1), O(1, 555, T, 1), O(2, 554, T), O(3, 559, T, 1), O(4, 531, T), O(5, 556, T, 1)});
    p.gangster =
        End({O(0, 551, S, 1), O(1, 592, S, 1), O(2, 560, T, 1), O(3, 559, T, 1), O(4, 531, T), O(5, 556, T, 1)});
    p.people = End({O(0, 551, S, 1), O(3, 559, T, 1), O(4, 531, T), O(5, 556, T, 1)});
    p.undes = End({O(3, 583, T, 1), O(4, 531, T), O(5, 556, T, 1)});
    p.other = End({O(4, 531, T), O(5, 556, T, 1)});
    p.group = End({O(0, 551, S, 1), O(2, 560, T, 1), O(3, 559, T, 1), O(5, 556, T, 1)});
    p.worldRadar = End({At(705, 12, 11, T), At(706, 12, 312, T), At(565, 12, 355, T), Area(704)});
    p.cityHall = End({L(4, 689, S), Back(), Area(536)});
    p.missions = End({L(0, 532, T), Back(), Hot(708, 80, 63, 300, 40, P), Area(704)});
    {
      BUTTON slider = Button(PagePointer, 591, 128, 320, 128, 14, AnchorPanel, uint32_t(spr::Id(spr::BankSliders, 0)),
                             uint32_t(spr::Id(spr::BankSliders, 1)), 0x20);
      slider.hx = 0, slider.hy = 0, slider.hw = 128, slider.hh = 14;
      slider.max = 100;
      BUTTON picture = Hot(721, 62, 37, 116, 95, H);
      picture.hy = 0;
      p.house = End({L(0, 566, T), L(1, 574, S), L(1, 575, S), L(2, 604, S), L(3, 590, T), L(4, 580, T),
                     L(6, 631, S, 1), L(7, 557, S), Back(), Hot(576, 60, 225, 43, 43, H), Hot(577, 101, 225, 43, 43, H),
                     Hot(578, 142, 225, 43, 43, H), picture, slider, Area(536)});
    }
    p.houseClosed = End({Back(), Area(536)});
    p.site = End({L(0, 566, T), Back(), Area(536)});
    p.siteOther = End({Back(), Area(536)});
    p.resource = End({L(0, 567, T), L(4, 580, T), L(6, 631, S, 1), L(7, 557, S), Back(), Area(536)});
    {
      std::vector<BUTTON> f = {MapArea(663), L(0, 567, T), L(1, 672, S), L(2, 570, T), L(6, 631, S, 1), L(7, 557, S),
                               Back()};
      // Four tabs, codes 673 to 676, at y 92, 163, 234 and 305. They carry the radio value 4 while
      // the five products below carry 2, which keeps the two choices apart.
      for (int i = 0; i < 4; i++) {
        BUTTON tab = At(673 + i, 51, 92 + 71 * i, S, 4);
        tab.tw = 30, tab.th = 60;
        tab.face = uint32_t(spr::Id(spr::BankButtons, 0));
        tab.hx = 1, tab.hy = 1, tab.hw = 32, tab.hh = 61;
        f.push_back(tab);
      }
      for (int i = 0; i < 5; i++) f.push_back(Hot(664 + i, 87, i == 0 ? 51 : i == 1 ? 123 : i == 2 ? 196 : i == 3 ? 268 : 340, 82, 68, P, 2));
      f.push_back(O(3, 583, T, 1));
      f.push_back(O(4, 571, T));
      f.push_back(Area(536));
      p.factory = End(f);
    }
    p.noFactory = End({Back(), Area(536)});
    p.utility = End({L(0, 567, T), L(6, 631, S, 1), L(7, 557, S), Back(), Area(536)});
    p.abode = End({L(3, 581, T), L(4, 583, T), L(5, 582, T), L(6, 631, S, 1), L(7, 557, S), Back(),
                   Hot(584, 66, 200, 126, 190, P, 2), Hot(585, 198, 200, 126, 190, P, 2), Area(536)});
    p.toolShop = End({L(4, 603, T, 1), Back(), Hot(593, 108, 37, 77, 79, P, 2), Hot(594, 237, 37, 77, 79, P, 2),
                      Hot(595, 108, 135, 77, 79, P, 2), Hot(596, 237, 135, 77, 79, P, 2), Area(602)});
    p.assign = End({L(4, 630, T, 1), Back(), Hot(613, 72, 8, 100, 90, P, 2), Hot(614, 176, 8, 100, 90, P, 2),
                    Hot(611, 124, 84, 100, 90, P, 2), Hot(612, 228, 84, 100, 90, P, 2), Hot(609, 72, 160, 100, 90, P, 2),
                    Hot(610, 176, 160, 100, 90, P, 2), Hot(607, 124, 236, 100, 90, P, 2),
                    Hot(608, 228, 236, 100, 90, P, 2), Hot(605, 72, 312, 100, 90, P, 2),
                    Hot(606, 176, 312, 100, 90, P, 2), Area(629)});
    {
      std::vector<BUTTON> g = {L(4, 640, T), L(5, 641, T), Back()};
      for (int i = 0; i < 6; i++) g.push_back(Hot(632 + i, 70, 17 + 60 * i, 70, 60, P, 2));
      g.push_back(Area(639));
      p.gadgets = End(g);
    }
    p.police = End({Back(), Area(536)});
    p.prison = End({L(1, 646, T), L(7, 557, S), Back(), Area(645, 64), Area(536)});
    p.messages = End({L(0, 649, T), L(1, 650, T), L(2, 651, T), L(4, 652, T), Back(), Area(648)});
    // Two variants of one page: set 0 has caption 2 and its list at x 200, set 1 has caption 3 and
    // x 72. The codes are the same in both, so ApplyRules need not know which one ListOf chose.
    for (int set = 0; set < 2; set++) {
      BUTTON info = L(0, 654, S);
      info.caption = uint32_t(spr::Id(spr::BankStatus, set == 0 ? 2 : 3));
      std::vector<BUTTON> e = {MapArea(655), info};
      for (int i = 0; i < 5; i++) e.push_back(At(657 + i, 4, 75 + 44 * i, S, 1));
      e.push_back(L(7, 653, S));
      e.push_back(Back());
      BUTTON list = Button(PagePointer, 662, set == 0 ? 200 : 72, 14, 80, 388, AnchorPanel, 0, 0, T);
      e.push_back(list);
      e.push_back(Area(536));
      (set == 0 ? p.estateSet : p.estateClear) = End(e);
    }
    p.allMen = End({L(0, 695, T), L(1, 692, T), L(3, 694, T), L(4, 560, T, 1), L(5, 559, T, 1), L(6, 696, T),
                    L(7, 693, T), Back(), Area(691, 64), Area(536)});
    // Several buttons share a place: 574 and 575 in slot 2, 679 to 681 in slot 3, 687 and 688 at
    // (80, 348). ApplyRules chooses among them, so a button added to a shared place needs a rule
    // there.
    p.homebase = End({L(0, 567, T), L(1, 701, S, 1), L(2, 699, S), L(3, 700, S), L(4, 702, S, 1), L(5, 703, S),
                      L(6, 631, S, 1), L(7, 557, S, 1), Back(), O(0, 677, T), O(1, 678, T), O(2, 574, S),
                      O(2, 575, S), O(3, 679, S, 1), O(3, 680, S, 1), O(3, 681, S, 1), O(5, 589, T),
                      At(687, 80, 348, S, 4), At(688, 80, 348, S, 4), At(682, 136, 348, S, 2),
                      At(683, 180, 348, S, 2), At(684, 224, 348, S, 2), At(685, 268, 348, S, 2),
                      At(686, 312, 348, S, 2), Area(536)});
    {
      BUTTON list = Area(728, 64);
      list.flags = 0x3;
      p.tenants = End({L(3, 726, S), L(4, 727, T, 1), L(5, 725, S), Back(), list, Area(536)});
    }
    return p;
  }();
  return l;
}

// The lists as stored: every install starts from their shown and enabled states.
const Lists& Stored() {
  // The copy is made at the first reset, which SetPanelGadgets runs before it has installed any
  // page, so it catches the lists unaltered. A button changed through Pages() earlier than that
  // would have its change frozen in.
  static const Lists stored = Pages();
  return stored;
}
// The list has to be a member of Pages(). Its byte distance from the start of that struct, added
// to the start of Stored(), gives the same member in the copy, so Lists must hold its vectors
// directly.
void ResetToStored(std::vector<BUTTON>* list) {
  const size_t at = size_t(reinterpret_cast<char*>(list) - reinterpret_cast<char*>(&Pages()));
  const auto* stored = reinterpret_cast<const std::vector<BUTTON>*>(reinterpret_cast<const char*>(&Stored()) + at);
  for (size_t i = 0; i < list->size() && i < stored->size(); i++) {
    (*list)[i].visible = (*stored)[i].visible;
    (*list)[i].enabled = (*stored)[i].enabled;
  }
}

BUTTON* Installed;  // the page list in front of the chain

TeamData* Mine() { return TeamRecords && MyTeam >= 0 && MyTeam <= 4 ? &TeamRecords[MyTeam] : nullptr; }
bool HasHospital() {
  const TeamData* d = Mine();
  return d && d->KindComplete[HK_HOSPITAL] != 0;
}
// Counting stops at two because the caller only tells none, one and more than one apart.
int32_t SelectedUpTo2() {
  int32_t n = 0;
  for (OPPN* o = FirstChar(); o && n < 2; o = NextChar(o))
    if (o->sqf_selected) n++;
  return n;
}
bool ActBusy(const OPPN* o) { return o && (o->actioncode & 0x200); }

std::vector<BUTTON>* ManPage() {
  Lists& p = Pages();
  const OPPN* c = CurrOppn;
  // These tests come before the type: another team's character, or one of ours with action 12 or
  // htk 0, gets the two buttons of the other list whatever its type. No current character leads
  // there too.
  if (!c || c->teamno != MyTeam || c->action == 12 || c->htk == 0) return &p.other;
  switch (c->oppntype) {
    case ctWorker: return &p.worker;
    case ctFixer: return &p.fixer;
    case ctGangster: return &p.gangster;
    case 3:
    case 4:
    case 5: return &p.people;
    case 16: return &p.other;
    case 19: return &p.undes;
    // Types 9 to 14 join type 19 on the undes list. ApplyRules repeats this range for button 583,
    // so the two must change together.
    default: return c->oppntype >= 9 && c->oppntype <= 14 ? &p.undes : &p.other;
  }
}

// The list of a page, or null for a page id the table does not hold.
std::vector<BUTTON>* ListOf(int32_t page, int32_t a, int32_t b) {
  Lists& p = Pages();
  HOUSE* h = CurrHouse;
  switch (page) {
    case 0:
    case 556: return &p.empty;
    case 528: return ManPage();
    case 529: return &p.group;
    case 542: return &p.worldRadar;
    case 543: return &p.cityHall;
    case 544: return &p.missions;
    // No house, another team's house and FLAGS2 bit 0x200 all lead to the bare list. ApplyRules
    // makes the same test before it touches the buttons that only the full list has.
    case 563: return h && h->team == MyTeam && !(h->FLAGS2 & 0x200) ? &p.house : &p.houseClosed;
    case 564: return h && h->team == MyTeam ? &p.site : &p.siteOther;
    case 568: return &p.resource;
    case 569: return b == 0 ? &p.noFactory : &p.factory;
    case 572: return &p.utility;
    case 573: return &p.abode;
    case 592: return &p.toolShop;
    case 604: return &p.assign;
    case 631: return &p.gadgets;
    case 642: return &p.police;
    case 644: return &p.prison;
    case 647: return &p.messages;
    case 656: return fEstateInfo ? &p.estateSet : &p.estateClear;
    case 690: return &p.allMen;
    case 698: return &p.homebase;
    case 724: return &p.tenants;
  }
  (void)a;
  return nullptr;
}

void Show(int32_t code, bool on) { ShowButton(code, on ? 1 : 0); }
void Press(int32_t code) { SetButtonStateById(uint32_t(code), 1); }

// A product counts in two ways: the house is set to it and has some work done, or one of the
// team's first four orders has an amount other than zero for it. A house set to the product with
// WorkDone 0 and no such order gives false.
bool ProductInProduction(const HOUSE* h, int32_t product) {
  if (h && h->ProductionProduct == product && h->WorkDone > 0) return true;
  const TeamData* d = Mine();
  if (!d) return false;
  for (int32_t i = 0; i < d->OrderCount && i < 4; i++)
    if (d->OrderProduct[i] == product && d->OrderAmount[i] != 0) return true;
  return false;
}

// Runs once the page's list is in the chain, as Show and Press know a button only by its code.
// Buttons not named for a page keep their stored state. Some pages also set the view or radar mode
// here, and pages 0 and 556 drop the current character.
void ApplyRules(int32_t page, int32_t a, int32_t b) {
  HOUSE* h = CurrHouse;
  const TeamData* d = Mine();
  switch (page) {
    case 0:
      SetVPmode(79, 16, nullptr, 0, 0);
      CurrOppn = nullptr;
      CurrFunction = 0;
      break;
    case 556:
      CurrOppn = nullptr;
      CurrFunction = 0;
      break;
    case 528:
      if (CurrOppn) {
        const OPPN* c = CurrOppn;
        if ((c->oppntype >= 9 && c->oppntype <= 14) || c->oppntype == 19) Show(583, !ActBusy(c));
        if (c->oppntype == ctFixer) SetButtonStateById(554, c->tool == 11);
      }
      Show(560, HasHospital());
      Press(535);
      break;
    case 529:
      SetVPmode(74, 16, nullptr, 0, 0);
      Show(560, HasHospital());
      break;
    case 542:
      Show(705, HBlkList && a >= 0 && a < HBlkCount && HBlkList[a].Owner < 0);
      SetVPmode(77, 0, nullptr, 0, 0);
      Press(542);
      break;
    case 543:
      Show(689, d && d->TaxDueDate <= GameTime);
      Press(543);
      break;
    case 544:
      Show(532, a >= 0 && a <= 4 && d);
      SetVPmode(66, 0, nullptr, 0, 0);
      break;
    case 563:
      if (h && h->team == MyTeam && !(h->FLAGS2 & 0x200)) {
        // The sign carries the answer: above zero shows 574, below zero 575, and zero hides both,
        // which is how the two buttons can share row 1.
        const int32_t up = CanUpgradeHouse(h);
        Show(574, up > 0);
        Show(575, up < 0);
        const int32_t c = h->tenantclass;
        Show(590, !h->tenantOppn && c >= 0 && c < TenantClassCount && TenantClasses[c].SpecialClass == 0);
        Show(591, (h->FLAGS & 0x80) && h->STATE != 5);
      }
      break;
    case 564: SetVPmode(66, 0, nullptr, 0, 0); break;
    case 569:
      Press(545);
      if (b != 0 && h) {
        const OPPN* out = h->tenantOppn;
        Show(571, out != nullptr);
        Show(583, out && !ActBusy(out));
        int32_t available = 0;
        for (int32_t g = 0; g < ProductTypeCount; g++) available += IsGadgetAvailable(g);
        // The page has five product places, so the tabs appear from six available products on.
        // GadgetOffset / 5 is the tab: offset 10 presses 673 + 2 = 675.
        for (int32_t t = 0; t < 4; t++) Show(673 + t, available >= 6);
        if (available >= 6) Press(673 + GadgetOffset / 5);
        Show(570, a >= 0 && ProductInProduction(h, a));
        Show(672, a >= 0);
      }
      break;
    case 572: SetVPmode(80, 0, nullptr, 0, 0); break;
    case 573: {
      const OPPN* out = h ? h->tenantOppn.get() : nullptr;
      Show(581, a >= 0 && h && !out && !(h->FLAGS2 & 0x1));
      Show(582, out != nullptr);
      Show(583, out && !ActBusy(out));
      break;
    }
    case 592:
      Show(603, a != b);
      for (int32_t w = 593; w <= 596; w++) Show(w, true);  // the four weapons' buttons
      break;
    case 604:
      // The cheat bit replaces only the cadet test, not the limits on a and the tenant class.
      // Without it, a must be at least 0 and its CadetType within 0 to 9 before Cadets is read,
      // and that count must not be zero.
      Show(630, a < 14 && h && h->tenantclass >= 14 &&
                    ((CheatMask & 0x10) || (d && a >= 0 && TenantClasses[a].CadetType >= 0 &&
                                            TenantClasses[a].CadetType < 10 && d->Cadets[TenantClasses[a].CadetType])));
      SetVPmode(66, 0, nullptr, 0, 0);
      break;
    case 631:
      Show(640, a > 0);
      // Tests for rows below the six shown: with b = 8, a = 1 gives 7 < 8 and shows 641, while a =
      // 2 gives 8 < 8 and hides it.
      Show(641, a + 6 < b);
      break;
    case 642: Press(642); break;
    case 644: Show(646, a != 0); break;
    case 647:
      Press(647);
      ShowSwitch(649, fIgnoreHelpMess != 0);
      ShowSwitch(650, fIgnoreHints != 0);
      ShowSwitch(651, fIgnoreHelpBox != 0);
      Show(652, NumNodes >= 2 || (CheatMask & 0x80000));
      SetVPmode(66, 0, nullptr, 0, 0);
      break;
    case 656: {
      Press(656);
      SetVPmode(69, 0, nullptr, 0, 0);
      // Single bits, one for each button from 657 on, so 659 stands for set 4. The order has to
      // match the buttons of the estate lists.
      static const int32_t sets[5] = {1, 2, 4, 8, 16};
      for (int32_t s = 0; s < 5; s++) {
        bool any = false;
        for (int32_t k = 0; k <= HK_BUILDING && !any; k++) any = CanBuyHouseType(k, sets[s], 0) != 0;
        Show(657 + s, any);
        if (CurrHouseSet == sets[s]) Press(657 + s);
      }
      break;
    }
    case 690: {
      const int32_t n = SelectedUpTo2();
      Show(695, n > 0 && CurrHouse);
      Show(696, n == 1);
      Show(694, n > 0);
      Show(559, n > 0);
      Show(692, b > 0);
      // Here b is the offset and a the total, the other way round from pages 631 and 724. With a =
      // 10, b = 0 gives 9 < 10 and shows 693; b = 1 hides it.
      Show(693, b + 9 < a);
      Show(560, n > 0 && HasHospital());
      Press(690);
      SetRadarMode(2);
      break;
    }
    case 698: {
      Press(541);
      // Both counts must be under 2: one cadet and two workers hide the button. Without a team
      // record only the cheat bit shows it.
      Show(703, (d && d->Cadets[0] < 2 && d->PeopleCount[ctWorker] < 2) || (CheatMask & 0x2));
      // One page button at a time, the next page's; the graph's buttons only on the graph page.
      Show(680, HomebasePage == 0);
      Show(681, HomebasePage == 1);
      Show(679, HomebasePage == 2);
      const bool graph = HomebasePage == 2;
      for (int32_t id = 682; id <= 686; id++) Show(id, graph);
      Show(687, graph && !fStatsBars);
      Show(688, graph && fStatsBars);
      // The clamp keeps the code inside 682 to 686 even for a StatsKind out of range; kind 3
      // presses 685.
      if (graph) Press(682 + std::clamp(StatsKind, 0, 4));
      if (h) {
        const int32_t up = CanUpgradeHouse(h);
        Show(574, up > 0);
        Show(575, up < 0);
      }
      break;
    }
    case 724:
      Press(724);
      SetRadarMode(6);
      Show(726, a >= 1 && a <= 999);
      Show(725, a + 8 < b);
      Show(727, b != 0);
      break;
  }
}

}  // namespace

BUTTON* CurrentPageList() { return Installed; }

// The old list is taken out first because the new page may use the same list, which must not be
// linked in twice. Then the stored state is restored, the list installed and the rules applied, in
// that order, since the rules adjust only some buttons and would otherwise start from the last
// visit's state.
void SetPanelGadgets(int32_t page, int32_t a, int32_t b) {
  BUTTON* old = Installed;
  if (old) RemoveButtonList(old);
  std::vector<BUTTON>* list = ListOf(page, a, b);
  if (!list) {
    // An unknown page keeps the old one: Installed still names the old list, which goes back into
    // the chain without a reset or a run of the rules.
    if (old) AddButtonList(old);
    SetMessage("Null Mode initialised.....?....", nullptr, nullptr);
    if (WorkScreen) RedrawButtons();
    return;
  }
  ResetToStored(list);
  Installed = list->data();
  InitButtonList(Installed);
  ApplyRules(page, a, b);
  if (WorkScreen) RedrawButtons();
}

// Returns exactly 1 or 0, which ApplyRules relies on when it adds the results up. An undefined
// product is refused before the cheat bit or a network game can open it.
int32_t IsGadgetAvailable(int32_t g) {
  if (g < 0 || g >= ProductTypeCount) return 0;
  const ProductType& p = ProductTypes[g];
  if (!ProductDefined(g)) return 0;
  const int32_t condition = LevelNo < 11 ? p.researchEarly : p.researchLate;
  // Zero means available from the start; a positive condition is an index into Flags and must lie
  // below FlagCount. A negative one, or a flag not yet set, leaves only the cheat bit or a network
  // game.
  if ((CheatMask & 0x800) || condition == 0 || (condition > 0 && condition < FlagCount && Flags[condition] != 0))
    return 1;
  return fNetworkGame ? 1 : 0;
}
