// The building site of a house still being built, and the choice of a
// tenant class for an empty house.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/house_values.h"
#include "media/colour_tables.h"
#include "media/fonts.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/sound_ids.h"
#include "media/sprite_banks.h"
#include "media/sprite_numbers.h"
#include "media/work_screen.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "sim/char_types.h"
#include "sim/tool_types.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/game_messages.h"
#include "ui/house_screens.h"
#include "ui/input_codes.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/modal_exit.h"
#include "ui/name_tables.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/radar.h"
#include "ui/text_ids.h"
#include "ui/text_layout.h"
#include "ui/ui_modes.h"
#include "ui/ui_state.h"
#include "world/chain_walks.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/team_data.h"
#include "world/team_info.h"

namespace {

constexpr int32_t White = 144, Red = 80, LevelOwn = 64;
// Full length in pixels of a comparison bar, and the upper limit of ProgressBarWidth.
constexpr int32_t BarWidth = 68;
constexpr int32_t ClassCount = 10;
// Any value from ClassCount up means that no class is picked; the tests on chosen rely on 14 being
// beyond the ten classes.
constexpr int32_t NoClass = 14;
constexpr uint32_t CheatAnyTenant = 0x10;
constexpr int32_t HintTenantBought = 102;  // Flags[] mark of the tenant choice's hints

const char* Text(int32_t id) { return GetMessageText(id); }
// Gives null for a missing house, an unloaded team table or a team number out of range, so callers
// test the result before reading from it.
TeamData* TeamOf(const HOUSE* h) {
  return TeamRecords && h && h->team >= 0 && h->team < TeamCount ? &TeamRecords[h->team] : nullptr;
}
// Works from the current text line, so it has to be called after the heading is printed and before
// PrintNewLine moves on.
void Underline(int32_t w) { DrawBox(TextLineX, TextY + (CurrFont ? CurrFont->lineHeight : 16) - 2, w, 1, 1); }
void Print(const char* t) { PrintString(t); }

// The next character is read only after f returns, so f must not free or unlink the one it is
// given.
template <class F>
void ForEachCharacter(F f) {
  for (OPPN* o = FirstChar(); o; o = NextChar(o)) f(o);
}

}  // namespace

// Scales value linearly onto 0 to 68 pixels: 25 between 0 and 100 gives 25 * 68 / 100 = 17, and
// 150 gives 102, cut to 68. The product is taken in 64 bits so large amounts can't overflow. An
// empty range gives a full bar and avoids dividing by zero.
int32_t ProgressBarWidth(int32_t value, int32_t min, int32_t max) {
  if (max == min) return BarWidth;
  return int32_t(std::clamp<int64_t>((int64_t(value) - min) * BarWidth / (int64_t(max) - min), 0, BarWidth));
}

// Returns the text id of the first obstacle found, or 0 when the house can be let. The order
// decides which message wins when several apply.
int32_t TenantBuyRefusal(const HOUSE* h) {
  if (h->tenantclass == TC_COCKROACH) return TXT_CLEAR_COCKROACHES_FIRST;
  if (h->Picket) return TXT_HOUSE_PICKETED;
  if ((h->FLAGS & HF_SPOUT) || h->PartyStart || h->Intimidate) return TXT_HOUSE_IN_TROUBLE;
  return 0;
}

// Building site.

void SiteScreen::Enter() {
  house = CurrHouse;
  SetPanelGadgets(hbSite, 0, 0);
  fRedrawPanelScreen = 1;
  rate = state = 0;
}

// The time line near the top uses the rate and state left by the previous Draw, because the roster
// that works them out is printed last. On entry state is 0 (no worker counted) or 1 (at least
// one); 2 (materials short) and 3 (held up) exist only within one pass.
void SiteScreen::Draw() {
  HOUSE* h = house;
  if (!h) return;
  // OwnRedrawTest reads this mark, so leaving it set would ask for another redraw on every test.
  h->Redraw = 0;
  RedrawButtons();
  DarkenRect(PanelX + 61, PanelY + 31, PanelW - 81, 366);
  CurrFont = pBodyFont;
  TextColour = White;
  TextBack = TextBackNone;
  const HouseKind& k = HouseKinds[h->kind];
  const TeamData* owner = TeamOf(h);
  const int32_t left = PanelX + 64;
  SetTextPosn(left, PanelY + 32);
  PrintNewLine();
  Print(Text(TXT_SITE_TITLE));
  Underline(140);
  PrintNewLine();
  Print(Text(TXT_SITE_BUILDING));
  Print(Text(k.nametext));
  PrintNewLine();
  PrintNewLine();
  Print(Text(TXT_SITE_TIME));
  const int32_t cost = UpgradeCost(h, 0);
  if ((state == 0 || h->MenAtWork == 0 || rate == 0) && h->STATE < HS_COMPLETE) {
    Print(Text(TXT_SITE_NO_WORKERS));
  } else if (h->WorkDone < cost && h->STATE < HS_COMPLETE && rate > 0) {
    Print(IntToStr((cost - h->WorkDone) / rate));
    Print(Text(TXT_DAYS));
  } else {
    Print(Text(TXT_SITE_SOON));
  }
  PrintNewLine();
  PrintNewLine();
  bool anyNeed = false;
  // Materials the house kind doesn't need are skipped, and the heading is printed with the first
  // one that is needed.
  for (int32_t m = 0; m < 3; m++) {
    if (k.materials[m] <= 0) continue;
    if (!anyNeed) Print(Text(TXT_SITE_MATERIALS)), PrintNewLine();
    anyNeed = true;
    Print(Text(ResourceTypes[m].nameText));
    TextX = left + 64;
    Print(": ");
    char line[64];
    // Only a stock of exactly zero during building switches to the shortage form, which prints
    // what is still to be delivered: 20 needed and 5 delivered gives 15. Without a team record the
    // plain delivered-of-needed form is used.
    if (h->STATE == HS_BUILDING && owner && owner->ResourceStock[m] == 0) {
      std::snprintf(line, sizeof line, "\x11\x03 %d%s ", k.materials[m] - h->MaterialsDelivered[m], Text(TXT_SITE_SHORT));
      state = 2;
    } else {
      std::snprintf(line, sizeof line, "%d%s%d", h->MaterialsDelivered[m], Text(TXT_SITE_OF), k.materials[m]);
    }
    Print(line);
    PrintNewLine();
  }
  if (anyNeed) {
    PrintNewLine();
    Print(Text(TXT_SITE_STOCK));
    PrintNewLine();
    for (int32_t m = 0; m < 3; m++) {
      if (k.materials[m] <= 0) continue;
      Print(Text(ResourceTypes[m].nameText));
      TextX = left + 64;
      Print(": ");
      Print(IntToStr(owner ? owner->ResourceStock[m] : 0));
      Print(Text(TXT_SITE_SHORT));
      PrintNewLine();
    }
  } else {
    Print(Text(TXT_SITE_NO_MATERIALS));
    PrintNewLine();
  }
  PrintNewLine();
  // A hold replaces both the shortage and the working state, so just one of the three notices
  // below is printed.
  if (h->WorkHold) state = 3;
  if (state == 1) Print(Text(h->MenAtWork ? TXT_SITE_WORK_GOES_ON : TXT_SITE_NOBODY)), PrintNewLine();
  if (state == 2) Print(Text(TXT_SITE_WAITING_MATERIALS)), PrintNewLine();
  if (state == 3) Print(IntToStr(h->WorkHold)), Print(Text(TXT_SITE_HELD_UP)), PrintNewLine();
  PrintNewLine();
  // Both column headings share this line; the cursor is put back to the left column at this height
  // before the roster starts underneath.
  const int32_t headY = TextY;
  Print(Text(TXT_SITE_MEN));
  Underline(140);
  SetTextPosn(left + 170, headY);
  Print(Text(TXT_SITE_SHARE));
  Underline(70);
  SetTextPosn(left, headY);
  PrintNewLine();
  // Cleared only after the notices have used it. The roster sets it to 1 again if it finds a
  // worker, and that value waits for the next Draw.
  state = 0;
  int32_t total = 0;
  bool worker = false;
  const int32_t lh = CurrFont ? CurrFont->lineHeight : 16;
  // A missing team record or a tool number outside the table counts as a rate of 0, which makes
  // every worker's share 0.
  const int32_t rateTool = owner && owner->WorkTool >= 0 && owner->WorkTool < ToolTypeCount ? ToolTypes[owner->WorkTool].WorkRate : 0;
  ForEachCharacter([&](OPPN* o) {
    if (o->currSite.get() != h || o->teamno != h->team) return;
    // Rows that would run below the panel are not printed, but their workers still count towards
    // total, so the rate doesn't depend on the panel's height.
    const bool fits = TextY + lh <= PanelTextBottom;
    auto name = [&] {
      const char* f = o->forename >= 0 && o->forename < ForenameTableSize ? ForenameTable[o->forename] : nullptr;
      const char* s = o->surname >= 0 && o->surname < SurnameTableSize ? SurnameTable[o->surname] : nullptr;
      char line[48];
      std::snprintf(line, sizeof line, "%s %s", f ? f : "", s ? s : "");
      Print(line);
    };
    if (o->oppntype == ctWorker && !o->sqf_inhouse) {
      // With a tool rate of 4 and experience of 500, p is 2000: the row shows 20% and the worker
      // adds 2000 / 10 = 200 to the daily rate.
      const int32_t p = rateTool * o->experience;
      total += p;
      state = 1;
      worker = true;
      if (fits) {
        name();
        TextX = left + 170;
        Print(IntToStr(p / 100));
        Print("%");
        PrintNewLine();
      }
    } else if ((o->oppntype == ctFixer || o->oppntype == ctGangster) && fits) {
      name();
      TextX = left + 170;  // the job in the share column, apart from the name
      Print(Text(o->oppntype == ctFixer ? TXT_SITE_FIXER : TXT_SITE_GANGSTER));
      PrintNewLine();
    }
  });
  rate = total / 10;
  if (!worker) Print(Text(TXT_SITE_NO_WORKER)), PrintNewLine();
  DrawHouseBar(h);
}

// The order matters: a site past upgrading closes first, then a pending redraw is reported, and
// only after that are the viewer's right to look and the end of building tested.
bool SiteScreen::OwnRedrawTest() {
  HOUSE* h = house;
  if (!h) return false;
  if (h->STATE > HS_UPGRADING) {
    PullMode();
    return true;
  }
  if (fRedrawMap || h->Redraw) return true;
  // Another team's site stays open only while it carries a mark for this player's team; the mask
  // keeps the index within 0 to 3.
  if (h->team != MyTeam && !h->SiteMarks[MyTeam & 3]) {
    PullMode();
    return true;
  }
  // The site screen is pulled before the house's own screen is pushed, so the new one takes its
  // place and doesn't lie on top of it.
  if (h->STATE > HS_BUILDING) {
    PullMode();
    PushMode(HouseKindScreen(h->kind));
    return true;
  }
  return false;
}

void SiteData() {
  SiteScreen s;
  RunPanelScreen(s);
}

// Tenant choice.

void TenantChoiceScreen::Enter() {
  house = CurrHouse;
  chosen = NoClass;
  SetVPmode(0, 0, nullptr, 0, 0);
  // Drawing the names advances RndSeed. Putting it back leaves later random draws as if this
  // screen had never been opened. The names are drawn once here, so the one displayed is the one
  // sent with the purchase.
  const uint32_t seed = RndSeed;
  for (int32_t c = 0; c < ClassCount; c++) PickRandomName(TenantClasses[c].NameSet, &forename[c], &surname[c]);
  RndSeed = seed;
  fRedrawPanelScreen = 1;
}

void TenantChoiceScreen::Draw() {
  HOUSE* h = house;
  if (!h) return;
  SetPanelGadgets(hbNewTenant, chosen, 0);
  h->Redraw = 0;
  TextBack = TextBackNone;
  const TeamData* owner = TeamOf(h);
  const int32_t natural = KindNaturalOccupant(h->kind);
  const bool cheat = CheatMask & CheatAnyTenant;
  // Counts trainees of the class's first occupant type; no team record or a type outside 0 to 9
  // counts as none.
  auto cadets = [&](int32_t c) {
    const int32_t t = TenantClasses[c].OccupantTypes[0];
    return owner && t >= 0 && t < 10 ? owner->Cadets[t] : 0;
  };
  // Filled while the pictures are drawn and applied at the very end. A class with no button or
  // with its research undone stays closed.
  bool open[ClassCount] = {};
  for (int32_t k = 0; k < ClassCount; k++) {
    BUTTON* b = FindMessage(hbClassFirst + k);
    if (!b) continue;
    const TenantClass& c = TenantClasses[k];
    const int32_t cond = c.ResearchCondition;
    // A condition of 0 or less means the class needs no research.
    if (!cheat && cond > 0 && cond < FlagCount && Flags[cond] == 0) {
      PrintFrame(spr::Id(spr::BankMisc, spr::MiscNotAvailable), b->x + b->w / 2, b->y + b->h / 2);
      continue;
    }
    open[k] = true;
    // This affects only the picture's brightness: a class without trainees stays open, so it can
    // be picked and compared.
    const bool available = cheat || cadets(k) != 0;
    if (k == chosen) DrawThickBox(b->x + 15, b->y, b->w - 30, b->h, 1);
    // Classes come in pairs with one level number, printed at the odd member: k = 1 gives 1, k = 3
    // gives 2, k = 9 gives 5.
    if (k & 1) {
      CurrFont = pSmallFont;
      TextColour = c.OccupantTypes[0] == natural ? LevelOwn : Red;
      SetTextPosn(b->x - 7, b->y + 48);
      Print(IntToStr(k / 2 + 1));
    }
    int32_t hx = 0, hy = 0;
    SpriteHotSpot(c.picture, &hx, &hy);
    if (!available) {
      // The class's picture at half brightness over the button's own background.
      std::vector<uint16_t> under(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight);
      PrintFrame(c.picture, b->x + b->w / 2 + hx, b->y + b->h / 2 + hy);
      for (int32_t y = std::max(b->y, 0); y < std::min(b->y + b->h, ScreenHeight); y++)
        for (int32_t x = std::max(b->x, 0); x < std::min(b->x + b->w, ScreenWidth); x++) {
          uint16_t& px = WorkScreen[y * ScreenWidth + x];
          // A pixel that differs from the saved copy belongs to the picture; the rest is
          // background and keeps its brightness. The mask is applied before the shift so that bits
          // don't slide into the neighbouring colour.
          if (px != under[size_t(y) * ScreenWidth + x]) px = uint16_t((px & HalveMask) >> 1);
        }
    } else {
      PrintFrame(c.picture, b->x + b->w / 2 + hx, b->y + b->h / 2 + hy);
    }
  }
  CurrFont = pBodyFont;
  TextColour = White;
  SetTextPosn(PanelX + 276, PanelY + 182);
  // The column ends at the panel's right edge: longer lines wrap.
  auto fit = [](const char* t) { Print(FormatText(t, PanelX + PanelW - 8 - TextX, 0, 0)); };
  // Follows the choice, or the present tenant's class when nothing is chosen. For an empty house
  // it stays at NoClass, and the comparison bars are left out.
  int32_t shown = chosen;
  if (chosen < ClassCount) {
    const int32_t n = cadets(chosen);
    if (n == 0) {
      fit(Text(TXT_TENANT_NONE_YET));
      PrintNewLine();
    } else {
      char raised[96];
      std::snprintf(raised, sizeof raised, "%d %s", int(n), Text(TXT_TENANT_RAISED));
      fit(raised);
      PrintNewLine();
      const char* f = forename[chosen] < ForenameTableSize ? ForenameTable[forename[chosen]] : nullptr;
      const char* s = surname[chosen] < SurnameTableSize ? SurnameTable[surname[chosen]] : nullptr;
      char line[48];
      std::snprintf(line, sizeof line, "%s %s", f ? f : "", s ? s : "");
      fit(line);
      PrintNewLine();
      char pays[64];
      std::snprintf(pays, sizeof pays, "%s%d", Text(TXT_TENANT_PAYS), int(CalcHouseIncome(h, chosen, nullptr, nullptr)));
      fit(pays);
      PrintNewLine();
    }
  } else {
    if (h->FLAGS & HF_LOWCLASS) {
      fit(Text(TXT_TENANT_IN_HOUSE));
      shown = h->tenantclass;
    } else {
      fit(Text(TXT_TENANT_HOUSE_EMPTY));
    }
    PrintNewLine();
  }
  if (shown >= 0 && shown < TenantClassCount) {
    const TenantClass& c = TenantClasses[shown];
    const int32_t t0 = c.OccupantTypes[0], t1 = c.OccupantTypes[1];
    if (t0 >= 0 && t0 < CadetTypeCount) PrintFrame(CadetTypes[t0].picture, PanelX + 276, PanelY + 340);
    if (t1 != t0 && t1 >= 0 && t1 < CadetTypeCount) PrintFrame(CadetTypes[t1].picture, PanelX + 308, PanelY + 340);
  }
  if (shown >= 0 && shown < ClassCount) {
    int32_t income[ClassCount], upkeep[ClassCount];
    int32_t maxIncome = 0, maxUpkeep = 0, maxGrowth = 0, maxLease = 0, maxWear = 0;
    for (int32_t k = 0; k < ClassCount; k++) {
      const TenantClass& c = TenantClasses[k];
      income[k] = CalcHouseIncome(h, k, nullptr, nullptr);
      // Only classes up to the house's natural occupant set the income scale, so a higher class
      // may exceed it: 300 against 200 is cut to a full bar.
      if (c.OccupantTypes[0] <= natural) maxIncome = std::max(maxIncome, income[k]);
      const int32_t rent = SetRent(h, c.OccupantTypes[0], k);
      // Upkeep runs opposite to rent: a rent of 500 gives 200 and one of 1000 gives 100. A rent of
      // 0 gives 0 and is not divided by.
      upkeep[k] = rent ? 100000 / rent : 0;
      maxUpkeep = std::max(maxUpkeep, upkeep[k]);
      maxGrowth = std::max(maxGrowth, c.GrowthStress);
      maxLease = std::max(maxLease, c.LeaseTime);
      maxWear = std::max(maxWear, c.StressDamage);
    }
    const TenantClass& c = TenantClasses[shown];
    // A lease time of 0 takes the longest lease as its value, so its bar is drawn full.
    const struct {
      int32_t text, value, max;
    } bars[] = {{TXT_COMPARE_INCOME, income[shown], maxIncome},
                {TXT_COMPARE_UPKEEP, upkeep[shown], maxUpkeep},
                {TXT_COMPARE_GROWTH, c.GrowthStress, maxGrowth},
                {TXT_COMPARE_LEASE, c.LeaseTime ? c.LeaseTime : maxLease, maxLease},
                {TXT_COMPARE_WEAR, c.StressDamage, maxWear}};
    SetTextPosn(PanelX + 272, PanelY + 16);
    for (const auto& bar : bars) {
      Print(Text(bar.text));
      const int32_t w = ProgressBarWidth(bar.value, 0, bar.max);
      FillPixelRegn(PanelX + 336, TextY + 2, w, 7, 2);
      if (w < BarWidth) FillPixelRegn(PanelX + 336 + w, TextY + 2, BarWidth - w, 7, 6);
      PrintNewLine();
    }
  }
  SetPanelGadgets(hbNewTenant, chosen, 0);
  // Installing the page sets its buttons as stored: the classes' own states come after.
  for (int32_t k = 0; k < ClassCount; k++) EnableButton(hbClassFirst + k, open[k] ? 1 : 0);
}

// Returns true only when a class is picked, the one case that changes what Draw shows on a screen
// that stays open.
bool TenantChoiceScreen::Handle(int32_t code) {
  HOUSE* h = house;
  if (!h) return false;
  if (code == RightPressCode(hbAssignArea)) {
    PullMode();
    return false;
  }
  for (int32_t k = 0; k < ClassCount; k++) {
    if (code == RightPressCode(hbClassFirst + k)) {
      PullMode();
      return false;
    }
    if (code == LeftPressCode(hbClassFirst + k)) {
      chosen = k;
      PlayTone3();
      return true;
    }
  }
  if (code != LeftClickCode(hbBuyTenant) || chosen >= ClassCount) return false;
  const TenantClass& c = TenantClasses[chosen];
  // Tested at the click, since the house may have changed while the screen was open. On refusal
  // the screen stays and the buy button is released.
  if (const int32_t refusal = TenantBuyRefusal(h)) {
    ShowMessageNow(4, 0, MyTeam, 0, 0, refusal, SND_TENTO5, c.picture, nullptr);
    SetButtonStateById(hbBuyTenant, 0);
    return false;
  }
  // The house's natural class is bought without a question; for others, any answer but 1 cancels.
  if (c.OccupantTypes[0] != KindNaturalOccupant(h->kind) &&
      ShowMessageNow(4, 0, MyTeam, 0, 0, c.QuestionText, SND_TENTO5, c.picture, YesNoButtons) != 1) {
    SetButtonStateById(hbBuyTenant, 0);
    return false;
  }
  // The house is not changed here; the purchase leaves as a command. Each word is cut to 16 bits,
  // and their order is part of the command's format.
  const int32_t words[] = {cmdBuyTenant, int32_t(HouseIndex(h)), h->id, chosen, forename[chosen], surname[chosen]};
  for (int32_t w : words) AddCommandWord(uint16_t(w));
  SendCommands();
  PlaySound(SND_CASH1, 0);
  PullMode();
  Flags[HintTenantBought] = -1;
  return false;
}

bool TenantChoiceScreen::OwnRedrawTest() {
  if (house && (house->FLAGS2 & HF2_GATESHUT)) PullMode();
  return false;
}

// Goes back to the house data screen without the panel's exit steps.
void AssignTenant() {
  TenantChoiceScreen s;
  FreePanelPicture();
  // Has to run before the first pass, because house, chosen and the names are set only there.
  s.Enter();
  while (!ModeChanged) PanelScreenPass(s);
  FreePanelPicture();
}
