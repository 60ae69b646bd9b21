// The headquarters screen and the statistics graph.
#include "ui/homebase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/house_values.h"
#include "game/team_money.h"
#include "media/colour_tables.h"
#include "media/fonts.h"
#include "media/music.h"
#include "media/printers.h"
#include "media/sound.h"
#include "media/work_screen.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/mode_stack.h"
#include "sim/char_types.h"
#include "sim/house_work.h"
#include "ui/buttons.h"
#include "ui/game_events.h"
#include "ui/input.h"
#include "ui/input_codes.h"
#include "ui/keys.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/panel_gadgets.h"
#include "ui/panel_layout.h"
#include "ui/radar.h"
#include "ui/text_layout.h"
#include "ui/ui_state.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/pools.h"
#include "world/oppn.h"
#include "world/chain_walks.h"
#include "world/team_data.h"
#include "world/team_info.h"

// Page 0 shows the men and tenants, 1 the yearly accounts, anything else the graph. StatsKind
// picks one of five statistics, and a non-zero fStatsBars gives bars instead of lines. Being
// globals, they outlast a visit to the screen.
int32_t HomebasePage, StatsKind, fStatsBars;

namespace {

// pbPageFirst starts a run of three ids and pbKindFirst a run of five; Handle adds the page or
// kind to them, so the runs must stay consecutive.
constexpr int32_t pbHomebase = 698, pbLoan = 677, pbRepay = 678, pbPageFirst = 679, pbKindFirst = 682,
                  pbBars = 687, pbLines = 688, pbBribe = 589, pbMakeTenant = 701, pbTenantToWorker = 702;
constexpr int32_t DebitColour = 80, CreditColour = 64;
constexpr int32_t SndConvert = 17;
// Some ids are bases: TxtHome covers three pairs of column heads, TxtGraphTitle one title for each
// StatsKind, and the spending categories run on from TxtSpendFirst and, from the twelfth, from
// TxtSpendLater.
constexpr int32_t TxtTitle = 160, TxtUpgradeWaiting = 119, TxtUpgrading = 118, TxtPercentDone = 103, TxtLoan = TXT_HQ_LOAN,
                  TxtInterest = 208, TxtWorth = TXT_HQ_WORTH, TxtRent = 210, TxtIncome = 211, TxtHome = TXT_HQ_COLUMN_FIRST,
                  TxtRivals = 268, TxtThisYear = 212, TxtYear = 213, TxtTotal = 214, TxtTotals = 215,
                  TxtNoLoans = 228, TxtNoLoan = 229, TxtLowCash = 230, TxtNoCashBribe = 265, TxtWorkerBought = 263,
                  TxtNoCashWorker = 264, TxtFewWorkers = 255, TxtHaveAll = 256, TxtTraining = 257,
                  TxtTenantsComing = 258, TxtTenantsToWorkers = 259, TxtFewTenants = 260, TxtGraphTitle = 200,
                  TxtTooFewFigures = 205, TxtSpendFirst = 881, TxtSpendLater = 893;
constexpr int32_t FlagHintHomebase = 103;
constexpr int32_t CadetMen = 5;  // cadet types 5..7: Workers, Fixers, Gangsters
constexpr int32_t RepayAtLeast = 5000;
// The accounts page shows a year beside the one before it, so 18 is the last offset whose
// neighbour, 19, still has a row. The graph uses sample rows 1 to 79.
constexpr int32_t MostYears = 18, MostShown = 79;
constexpr int32_t GraphTop = 154, GraphHeight = 186;

int32_t Team() { return MyTeam; }
// Null without team records or with MyTeam out of range; callers must test it.
TeamData* Mine() { return TeamRecords && MyTeam >= 0 && MyTeam < TeamCount ? &TeamRecords[MyTeam] : nullptr; }

// Each word is cut to 16 bits, then the batch is sent. The screen changes no team data itself; it
// only queues commands.
void Queue(std::initializer_list<int32_t> words) {
  for (int32_t w : words) AddCommandWord(uint16_t(w));
  SendCommands();
}

void Print(int32_t colour, const char* text) {
  TextColour = colour;
  PrintString(text);
}
void PrintNum(int32_t colour, int32_t v) { Print(colour, IntToStr(v)); }
int32_t LineHeight() { return CurrFont ? CurrFont->lineHeight : 16; }

int32_t WorkersAtHome(const HOUSE* hq) {
  int32_t n = 0;
  for (OPPN* o = FirstChar(); o; o = NextChar(o))
    n += o->teamno == MyTeam && o->oppntype == ctWorker && o->sqf_inhouse && o->currSite.get() == hq;
  return n;
}

// Row and kind are clamped, the team is not: callers must pass a valid team index.
int32_t Sample(int32_t team, int32_t row) {
  return TeamRecords ? TeamRecords[team].Stats[std::clamp(row, 0, 79)][std::clamp(StatsKind, 0, 4)] : 0;
}

}  // namespace

// The top value of the graph's axis: the first of 10, 20, 50, 100, 200, 500 and so on that is not
// below m. For m = 450, s goes 10, 100, 500; for 130 it goes 10, 100, 200. Kind 2, the percentage,
// gets at least 100. The 1 << 29 bound stops s at 1,000,000,000, before 5 * s would overflow, so a
// larger m can exceed the scale.
int32_t StatsScale(int32_t m, int32_t kind) {
  if (kind == 2) m = std::max(m, 100);
  int32_t s = 10;
  while (m > s && s < (1 << 29)) {
    if (m < 2 * s)
      s *= 2;
    else if (m >= 5 * s)
      s *= 10;
    else
      s *= 5;
  }
  return s;
}

// Splits the width into columns. label is the sample number of the rightmost column and is not cut
// to 79, so the years stay right once old samples drop out: 90 samples as lines give 79 columns
// with label 90, the leftmost being 12.
StatsColumns StatsGraphColumns(int32_t soFar, int32_t width, bool bars) {
  StatsColumns c;
  c.shown = std::clamp(soFar, 0, MostShown);
  c.label = soFar;
  c.columns = c.shown;
  // A bar extends to the right of its column's x, so the last one needs a further column to stand
  // in.
  if (bars) {
    c.columns++;
    c.label++;
  }
  // At least nine columns, two years and a mark, so that a young game's graph is not stretched;
  // this also keeps the divisor below from being 0.
  if (c.columns < 9) {
    c.columns = 9;
    c.label = 9;
  }
  c.step = width / (c.columns - 1);
  return c;
}

// Pixels for v when s fills the 186 rows: 500 of 1000 gives 93. Above 100000 both are first
// divided by 1024, which loses a little: 100000 of 200000 gives 97 * 186 / 195 = 92. A negative v
// gives a negative height.
int32_t StatsHeight(int32_t v, int32_t s) {
  if (s > 100000) return int32_t(int64_t(v >> 10) * GraphHeight / (s >> 10));
  return int32_t(int64_t(GraphHeight) * v / std::max(s, 1));
}

// Steps one pixel at a time along the longer axis and adds the slope as a 16-bit fraction to acc;
// each carry moves the other axis by one. acc starts at one half, so positions are rounded: (0,0)
// to (4,2) visits rows 0, 1, 1, 2, 2. Both ends are drawn. Pixels are cut to the screen, not to
// the clip rectangle.
void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  if (!WorkScreen || !ColourTables) return;
  const uint16_t c = ColourTable(0)[colour & 0xFF];
  auto plot = [&](int32_t x, int32_t y) {
    if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) WorkScreen[y * ScreenWidth + x] = c;
  };
  const int32_t dx = x2 - x1, dy = y2 - y1, ax = std::abs(dx), ay = std::abs(dy);
  const int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  if (ax >= ay) {
    // ax is 0 here only when both ends coincide; the test avoids a division by zero and the loop
    // then plots a single point.
    const int32_t frac = ax ? int32_t((int64_t(ay) << 16) / ax) : 0;
    int32_t acc = 0x8000, y = y1;
    for (int32_t i = 0, x = x1; i <= ax; i++, x += sx) {
      plot(x, y);
      acc += frac;
      if (acc >= 0x10000) {
        acc -= 0x10000;
        y += sy;
      }
    }
  } else {
    const int32_t frac = int32_t((int64_t(ax) << 16) / ay);
    int32_t acc = 0x8000, x = x1;
    for (int32_t i = 0, y = y1; i <= ay; i++, y += sy) {
      plot(x, y);
      acc += frac;
      if (acc >= 0x10000) {
        acc -= 0x10000;
        x += sx;
      }
    }
  }
}

// Draws the graph for StatsKind from the left, oldest sample, to the right, where row 1 is the
// newest. All teams share one scale.
void DrawStatsGraph(int32_t bars) {
  const int32_t TL = PanelTextLeft, W = PanelTextWidth;
  FillPixelRegn(TL, 122, W, 250, 8);
  DrawThickBox(TL, 122, W, 250, 1);
  CurrFont = pBodyFont;
  TextColour = PanelBodyColour;
  SetTextPosn(TL, 128);
  PrintCentred(GetMessageText(TxtGraphTitle + std::clamp(StatsKind, 0, 4)), TL + W / 2);
  const int32_t x0 = TL + 32, width = W - 48, y0 = GraphTop, bottom = GraphTop + GraphHeight;
  const StatsColumns c = StatsGraphColumns(NumStatsSoFar, width, bars != 0);
  // A line needs two samples; with fewer, only bare axes and a notice are drawn.
  if (c.shown < 2) {
    DrawLine(x0, y0, x0, bottom, 1);
    DrawLine(x0, bottom, x0 + width, bottom, 1);
    SetTextPosn(x0, 247);
    PrintCentred(GetMessageText(TxtTooFewFigures), x0 + width / 2);
    return;
  }
  if (MyTeam == 0) return;
  // Marks run from the newest column back. There are four samples a year, so labels 1, 5, 9 get
  // the long mark and the years 1, 2, 3.
  int32_t label = c.label;
  for (int32_t i = c.columns; i >= 1; i--, label--) {
    const int32_t x = x0 + (i - 1) * c.step;
    if (label % 4 == 1) {
      DrawLine(x, bottom, x, bottom + 12, 1);
      const int32_t year = label / 4 + 1;
      // With columns of 6 pixels or less only even years are numbered, so that the numbers do not
      // run together.
      if (c.step > 6 || year % 2 == 0) {
        SetTextPosn(x, bottom + 12);
        PrintCentred(IntToStr(year), x);
      }
    } else {
      DrawLine(x, bottom, x, bottom + 6, 1);
    }
  }
  // The largest sample of every team but the council, inactive ones included; it starts at 0, so
  // negative samples do not affect the scale.
  int32_t m = 0;
  for (int32_t t = 1; t < TeamCount; t++)
    for (int32_t r = 1; r <= c.shown; r++) m = std::max(m, Sample(t, r));
  const int32_t s = StatsScale(m, StatsKind);
  const char* unit = StatsKind == 0 ? "$" : StatsKind == 2 ? "%" : StatsKind == 3 ? "?" : "";
  for (int32_t i = 0; i <= 10; i++) DrawLine(x0 - 6, y0 + GraphHeight - i * GraphHeight / 10, x0, y0 + GraphHeight - i * GraphHeight / 10, 1);
  int32_t order[4], teams = 0;
  // Starts with the team after MyTeam and ends with MyTeam, so the player's own line lies on top.
  // For MyTeam 2 the order is 3, 4, 1, 2.
  for (int32_t k = 1; k <= 4; k++) {
    const int32_t t = (MyTeam + k - 1) % 4 + 1;
    if (TeamInfo[t].Active) order[teams++] = t;
  }
  // The active teams stand side by side within a column. When the step is smaller than the number
  // of teams this is 0: the bars are then one pixel wide at the same x, and the last team drawn
  // covers the others.
  const int32_t barWidth = teams ? c.step / teams : 0;
  for (int32_t o = 0; o < teams; o++) {
    const int32_t t = order[o], colour = TeamInfo[t].graphColour;
    if (!bars) {
      int32_t px = x0, py = bottom - StatsHeight(Sample(t, c.shown), s);
      for (int32_t r = c.shown - 1; r >= 1; r--) {
        const int32_t x = x0 + (c.shown - r) * c.step, y = bottom - StatsHeight(Sample(t, r), s);
        DrawLine(px, py, x, y, colour);
        px = x;
        py = y;
      }
    } else {
      // Each team's bars are shifted right by its place in the order; negative values hang below
      // the axis.
      for (int32_t r = c.shown, x = x0 + o * barWidth; r >= 1; r--, x += c.step) {
        const int32_t h = StatsHeight(Sample(t, r), s);
        if (h > 0)
          FillPixelRegn(x, bottom - h, std::max(barWidth, 1), h, ColourTable(0) ? colour : colour);
        else if (h < 0)
          FillPixelRegn(x, bottom, std::max(barWidth, 1), -h, colour);
      }
    }
  }
  // The axes come after the data so that lines and bars do not cover them.
  DrawLine(x0, y0, x0, bottom, 1);
  DrawLine(x0, bottom, x0 + (c.columns - 1) * c.step, bottom, 1);
  SetTextPosn(x0 - 24, 247);
  PrintString(unit);
  const char* scale = IntToStr(s);
  const int32_t sw = TextWidth(scale, 0);
  // The number is centred over the axis up to 60 pixels of width; a wider one starts at x0 - 30
  // and grows to the right, as an 80 pixel one does: -40 + 10.
  SetTextPosn(x0 - sw / 2 + (sw >= 60 ? sw / 2 - 30 : 0), y0 - 17);
  PrintString(scale);
}

// Home base.

HomebaseFigures CountHomebaseFigures(const HOUSE* hq) {
  // Men count as home only when inside this headquarters; with a null hq they all count as out. A
  // house can count twice: under houses by the class of its tenants, and under growing by what its
  // occupants are becoming.
  HomebaseFigures f;
  const int32_t me = MyTeam;
  for (OPPN* o = FirstChar(); o; o = NextChar(o))
    if (o->teamno == me && o->oppntype >= 0 && o->oppntype < 6)
      (o->sqf_inhouse && hq && o->currSite.get() == hq ? f.home : f.out)[o->oppntype]++;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (h->team != me || h->STATE >= HS_DESTROYED) continue;
    if (h->tenantclass >= 0 && h->tenantclass < TC_EMPTY) {
      const int32_t c = TenantClasses[h->tenantclass].CadetType;
      if (c >= 0 && c < CadetTypeCount) f.houses[c]++;
    }
    // A house adds its cadet type's step, not 1, so growing is the number of people to come and
    // can be compared with the limits.
    if (h->OccupantType >= 0 && h->OccupantType < CadetTypeCount) f.growing[h->OccupantType] += CadetTypes[h->OccupantType].step;
  }
  return f;
}

// Clearing film makes the first Draw start the view panel's film, and the accounts open at the
// current year. The sound file loaded here is freed in Leave.
void HomebaseScreen::Enter() {
  TeamData* d = Mine();
  hq = d ? d->HQ.get() : nullptr;
  CurrHouse = hq;
  CurrHouseID = hq ? hq->id : 0;
  yearOffset = 0;
  film[0] = 0;
  LoadSoundFile(SfxDir, "HQ.WAV", 1, 1);
}

const char* HomebaseScreen::Picture() { return hq && hq->STATE == HS_UPGRADING ? "PLYWOOD." : "BGHQ."; }

void HomebaseScreen::BeforePicture() {}

int32_t HomebaseScreen::ReadInput() { return CheckMouse(ReadKeyWithHotkeys(0)); }

// While the headquarters is being upgraded only the progress line is shown in place of the figures
// and pages. Otherwise the money lines come first, then the page chosen by HomebasePage. Text is
// placed by moving the shared TextX and TextY, so the order of the prints matters.
void HomebaseScreen::Draw() {
  SetPanelGadgets(pbHomebase, 0, 0);
  const int32_t TL = PanelTextLeft;
  TeamData* d = Mine();
  TextBack = TextBackNone;
  CurrFont = pTitleFont;
  TextColour = PanelTitleColour;
  SetTextPosn(TL, 36);
  PrintCentred(GetMessageText(TxtTitle), PanelTextCentre);
  PrintNewLine();
  CurrFont = pBodyFont;
  if (hq && hq->STATE == HS_UPGRADING) {
    TextColour = PanelFigureColour;
    SetTextPosn(TL, 248);
    char line[96];
    if (!(HouseOccupancy(hq) & 2)) {
      TextBack = 3;
      std::snprintf(line, sizeof line, "%s ", GetMessageText(TxtUpgradeWaiting));
    } else {
      TextBack = 12;
      // Progress is measured against the kind being upgraded to; the last kind has no successor
      // and uses its own figure. 150 of 400 shows 37. The minimum of 1 avoids a division by zero,
      // and the result is capped at 100.
      const int32_t next = hq->kind + 1 < HouseKindCount ? hq->kind + 1 : hq->kind;
      const int32_t need = std::max(HouseKinds[next].upgradebase, 1);
      std::snprintf(line, sizeof line, "%s%d%s ", GetMessageText(TxtUpgrading), std::min(hq->WorkDone * 100 / need, 100),
                    GetMessageText(TxtPercentDone));
    }
    PrintCentred(line, PanelTextCentre);
    TextBack = TextBackNone;
  } else if (d) {
    SetTextPosn(TL, TextY + 8);
    int32_t worth = 0;
    // Every house of the team counts, whatever its state, with its value taken without sign.
    for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
      if (h->team == MyTeam) worth += std::abs(HouseValue(h));
    const HomebaseTakings takings = CountHomebaseTakings(MyTeam);
    const int32_t rent = takings.rent, income = takings.income;
    Print(PanelBodyColour, GetMessageText(TxtLoan));
    PrintNum(PanelFigureColour, d->Loan);
    TextX = TL + 130;
    Print(PanelBodyColour, GetMessageText(TxtInterest));
    PrintNum(PanelFigureColour, LoanInterest(MyTeam));
    PrintNewLine();
    Print(PanelBodyColour, GetMessageText(TxtWorth));
    PrintNum(PanelFigureColour, worth);
    TextX = TL + 130;
    Print(PanelBodyColour, GetMessageText(TxtRent));
    PrintNum(PanelFigureColour, rent);
    PrintNewLine();
    TextX = TL + 130;
    Print(PanelBodyColour, GetMessageText(TxtIncome));
    PrintNum(PanelFigureColour, income);
    PrintNewLine();
    if (HomebasePage == 0) {
      const HomebaseFigures f = CountHomebaseFigures(hq);
      int32_t y = 124;
      const int32_t cols[3] = {TL + 116, TL + 162, TL + 208};
      DarkenRect(TL + 64, y, 176, 24);
      TextColour = PanelBodyColour;
      for (int32_t i = 0; i < 3; i++) {
        SetTextPosn(cols[i], y);
        PrintCentred(GetMessageText(TxtHome + 2 * i), cols[i]);
        SetTextPosn(cols[i], y + LineHeight() - 3);
        PrintCentred(GetMessageText(TxtHome + 2 * i + 1), cols[i]);
      }
      // Changes colour every GameSpeed ticks of GameTime; the minimum of 1 avoids a division by
      // zero.
      const int32_t flash = (GameTime / std::max(GameSpeed, 1)) & 1 ? DebitColour : PanelFigureColour;
      // Draws one strip at the current y, which it reads by reference, so the caller moves y
      // between calls. The picture starts 10 pixels above the strip and is clipped to it; the clip
      // is lifted before the figures are printed. Only the third figure flashes when over is set.
      auto row = [&](int32_t picture, int32_t clipH, const char* first, int32_t second, int32_t third, bool over) {
        DarkenRect(TL + 64, y, 176, 24);
        SetClipRect(TL + 65, y, 174, clipH, 0);
        PrintTeam = MyTeam;  // the men in the gang's colours
        if (picture) PrintFrame(picture, TL + 60, y - 10);
        SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
        const char* figures[3] = {first, nullptr, nullptr};
        char b[2][16];
        std::snprintf(b[0], sizeof b[0], "%d", second);
        std::snprintf(b[1], sizeof b[1], "%d", third);
        figures[1] = b[0];
        figures[2] = b[1];
        for (int32_t i = 0; i < 3; i++) {
          TextColour = i == 2 && over ? flash : PanelFigureColour;
          SetTextPosn(cols[i], y + 7);
          PrintCentred(figures[i], cols[i]);
        }
      };
      y += 26;
      int32_t lastTop = y;
      for (int32_t t = 0; t < 3; t++, y += 26) {
        const int32_t c = CadetMen + t;
        char out[16];
        std::snprintf(out, sizeof out, "%d", f.out[t]);
        lastTop = y;
        // Flashes when the men in training would pass the limit: with a limit of 10, 8 men and 3
        // growing make 11.
        row(CharTypes[t].icon, 24, out, f.home[t], f.growing[c],
            CharTypeLimit(t, MyTeam) < f.growing[c] + d->PeopleCount[t]);
      }
      DarkenRect(TL + 64, lastTop + 24, 176, 2);
      y = lastTop + 30;
      // Cadet types without tenantFlag get no row. Types from 5 on show dashes instead of a house
      // count.
      for (int32_t c = 0; c < CadetTypeCount; c++) {
        if (!CadetTypes[c].tenantFlag) continue;
        char houses[16];
        std::snprintf(houses, sizeof houses, "%d", f.houses[c]);
        row(CadetTypes[c].picture, 25, c < 5 ? houses : "---", d->Cadets[c], f.growing[c],
            HomebaseOverLimit(CadetTypes[c].max, d->Cadets[c], f.growing[c]));
        y += 26;
      }
      CurrFont = pBodyFont;
      SetTextPosn(TL, 368);
      // The other gangs in the game; the council (team 0) is no rival.
      auto rival = [](int32_t t) { return t > 0 && t != MyTeam && TeamInfo[t].Active; };
      bool anyRival = false;
      for (int32_t t = 1; t < TeamCount; t++) anyRival = anyRival || rival(t);
      if (anyRival) Print(PanelBodyColour, GetMessageText(TxtRivals));
      for (int32_t t = 1; t < TeamCount; t++) {
        if (!rival(t)) continue;
        TextX = TL + 140;
        Print(PanelBodyColour, TeamInfo[t].name.get() ? TeamInfo[t].name.get() : "");
        TextX = TL + 252;
        Print(PanelBodyColour, ": $");
        PrintNum(PanelFigureColour, TeamRecords[t].TakingsMission);
        PrintNewLine();
      }
    } else if (HomebasePage == 1) {
      CurrFont = &Fonts[6];
      const int32_t y0 = GameTime / 360;
      const int32_t year = std::clamp(yearOffset, 0, MostYears);
      (void)y0;
      DarkenRect(TL - 2, 124, 321, LineHeight());
      DarkenRect(TL - 2, 124, 321, LineHeight());
      SetTextPosn(TL, 124);
      char head[48];
      // The two year columns are the chosen year and the one before it: offset 0 gives this year
      // and -1, offset 3 gives -3 and -4.
      TextColour = PanelBodyColour;
      if (year == 0)
        std::snprintf(head, sizeof head, "%s", GetMessageText(TxtThisYear));
      else
        std::snprintf(head, sizeof head, "%s%d", GetMessageText(TxtYear), -year);
      PrintRight(head, TL + 180);
      std::snprintf(head, sizeof head, "%s%d", GetMessageText(TxtYear), -(year + 1));
      PrintRight(head, TL + 248);
      PrintRight(GetMessageText(TxtTotal), TL + 316);
      PrintNewLine();
      // Summed in 64 bits, since the categories together may pass the 32-bit range of a single
      // one.
      int64_t sums[3] = {};
      for (int32_t k = 0; k < SpendCategoryCount; k++) {
        TextY += 3 + (k == 0 || k == 4 ? 2 : 0);
        if (k & 1) DarkenRect(TL - 2, TextY, 321, LineHeight());
        TextX = TL;
        // The text ids have a gap: categories 0 to 10 use 881 to 891, category 11 goes on at 893.
        Print(PanelBodyColour, GetMessageText(k < 11 ? TxtSpendFirst + k : TxtSpendLater + k - 11));
        // The total column adds the running year's row 0 to the stored totals, whichever year is
        // being viewed.
        const int64_t v[3] = {d->Spending[year][k], d->Spending[std::min(year + 1, 19)][k],
                              int64_t(d->SpendingTotals[k]) + d->Spending[0][k]};
        const int32_t at[3] = {TL + 180, TL + 248, TL + 316};
        for (int32_t i = 0; i < 3; i++) {
          sums[i] += v[i];
          // Spending is stored as a positive number, so the sign is turned: costs print negative
          // and takings positive.
          TextColour = PanelFigureColour;
          PrintRight(IntToStr(int32_t(-v[i])), at[i]);
        }
        PrintNewLine();
      }
      TextY += 3;  // the totals stand apart like the rows, clear of the last one's strip
      DarkenRect(TL - 2, TextY, 321, LineHeight() + 4);
      TextX = TL;
      Print(PanelBodyColour, GetMessageText(TxtTotals));
      const int32_t at[3] = {TL + 180, TL + 248, TL + 316};
      for (int32_t i = 0; i < 3; i++) {
        // The totals print without a sign and the colour tells the direction: a sum of 500 spent
        // and 700 taken is -200 and shows 200 in the credit colour. Zero counts as credit.
        TextColour = sums[i] >= 1 ? DebitColour : CreditColour;
        PrintRight(IntToStr(int32_t(std::llabs(sums[i]))), at[i]);
      }
    } else {
      DrawStatsGraph(fStatsBars);
    }
  }
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);
  DrawHouseBar(hq);
  const char* name = hq ? HouseFlicName(hq) : nullptr;
  if (!name || !*name) name = "DEFAULT.";
  // Only as many characters as film can hold are compared, because the copy is cut to that length;
  // a longer name would otherwise seem changed at every draw.
  if (std::strncmp(film, name, sizeof film - 1)) {  // started again only when the name changes
    std::snprintf(film, sizeof film, "%s", name);
    ShowViewPanelFilm(name, 0);
  }
  if (hq) hq->Redraw = 0;
}

// Only houses with both bits of 0x82 set count. Income takes the rent of each of them; rent takes
// only those let out with neither bit of 0x400200 set.
HomebaseTakings CountHomebaseTakings(int32_t team) {
  HomebaseTakings t;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h)) {
    if (h->team != team || (h->FLAGS & 0x82) != 0x82) continue;
    t.income += h->rent;
    // Let for its rent. (The house's stamp holds the day it was finished, so
    // it is no sign of a tenant who has not moved in.)
    if (!(h->FLAGS & 0x400200) && h->OccupantType == OccRentedOut) t.rent += h->rent;
  }
  return t;
}

// Returns true for the codes that change only what is shown: page, statistic, graph style and
// year. The buttons that queue commands return false, as unknown codes do. Requests are checked
// here against the current figures, and a refused one gets a text at the pointer.
bool HomebaseScreen::Handle(int32_t code) {
  TeamData* d = Mine();
  const int32_t me = Team();
  for (int32_t i = 0; i < 3; i++)
    if (code == LeftClickCode(pbPageFirst + i)) {
      PlayTone3();
      HomebasePage = i;
      return true;
    }
  for (int32_t i = 0; i < 5; i++)
    if (code == LeftClickCode(pbKindFirst + i)) {
      PlayTone3();
      StatsKind = i;
      return true;
    }
  if (code == LeftClickCode(pbBars) || code == LeftClickCode(pbLines)) {
    PlayTone3();
    fStatsBars = code == LeftClickCode(pbBars);
    return true;
  }
  // A larger offset is an older year, so left goes towards the present. The keys act whichever
  // page is open.
  if (code == keyLeft) {
    if (yearOffset > 0) yearOffset--;
    return true;
  }
  if (code == keyRight) {
    if (yearOffset < MostYears) yearOffset++;
    return true;
  }
  // The codes above need no team record; everything below reads one.
  if (!d) return false;
  const int32_t cash = GetTeamCash(me);
  if (code == LeftClickCode(pbLoan)) {
    PlayTone3();
    if (BankLends(me)) {
      Queue({cmdSupplyLoan, me});
      // The command has only been queued, so the loan in the team record is still the old one; the
      // button's state is reset at once.
      SetButtonStateById(pbLoan, 0);
    } else {
      PointerMessage(TxtNoLoans);
    }
    return false;
  }
  if (code == LeftClickCode(pbRepay)) {
    PlayTone3();
    // A missing debt is reported before a lack of cash, so a team with neither is told that it has
    // no loan.
    if (d->Loan == 0)
      PointerMessage(TxtNoLoan);
    else if (cash < RepayAtLeast)
      PointerMessage(TxtLowCash);
    else {
      Queue({cmdRepayLoan, me});
      SetButtonStateById(pbRepay, 0);
    }
    return false;
  }
  if (code == LeftClickCode(pbBribe)) {
    // The cash must exceed the price; exactly the amount is refused. The worker purchase below
    // follows the same rule.
    if (cash > BribeAmount) {
      Queue({cmdPayBribe, me});
      SetButtonStateById(pbBribe, 0);
    } else {
      PointerMessage(TxtNoCashBribe);
    }
    return false;
  }
  if (code == LeftClickCode(pbBuyWorker)) {
    PlayTone3();
    if (cash > WorkerPurchaseCost) {
      Queue({cmdBuyWorker, me});
      ShowStatusText(TxtWorkerBought);
    } else {
      PointerMessage(TxtNoCashWorker);
    }
    return false;
  }
  // Both trainings share one path and differ only in k. The workers must be inside the
  // headquarters: if three are needed and two are home, it is refused however many are outside.
  // The limit is tested after that, and n goes along with the command.
  if (code == LeftClickCode(pbMakeFixer) || code == LeftClickCode(pbMakeGangster)) {
    const int32_t k = code == LeftClickCode(pbMakeFixer) ? ctFixer : ctGangster;
    const int32_t n = int32_t(MenNeededAtHQ(k, me));
    if (WorkersAtHome(hq) < n)
      PointerMessage(TxtFewWorkers);
    else if (d->PeopleCount[k] < CharTypeLimit(k, me)) {
      Queue({cmdWrkr2Fixer, me, k, n});
      PlaySound(SndConvert, 0);
      ShowStatusText(TxtTraining);
    } else {
      PointerMessage(TxtHaveAll);
    }
    return false;
  }
  // Unlike the trainings, this has no upper limit to check, only the number of workers at home.
  if (code == LeftClickCode(pbMakeTenant)) {
    const int32_t n = int32_t(MenNeededAtHQ(4, me));
    if (WorkersAtHome(hq) < n) {
      PointerMessage(TxtFewWorkers);
    } else {
      Queue({cmdWorker2Tenant, me, n});
      PlaySound(SndConvert, 0);
      ShowStatusText(TxtTenantsComing);
    }
    return false;
  }
  if (code == LeftClickCode(pbTenantToWorker)) {
    // The two tenants needed may be of different kinds: the first five cadet types are added
    // together.
    int32_t cadets = 0;
    for (int32_t c = 0; c < 5; c++) cadets += d->Cadets[c];
    if (cadets < 2)
      PointerMessage(TxtFewTenants);
    else if (d->PeopleCount[ctWorker] < CharTypeLimit(ctWorker, me)) {
      Queue({cmdTenant2Worker, me});
      PlaySound(SndConvert, 0);
      ShowStatusText(TxtTenantsToWorkers);
    } else {
      PointerMessage(TxtHaveAll);
    }
    return false;
  }
  return false;
}

// Marks the headquarters hint in Flags and frees the sound file that Enter loaded.
void HomebaseScreen::Leave() {
  Flags[FlagHintHomebase] = -1;
  FreeSoundFile();
}

// The screen object lives only for this call, so the year offset and film name are lost on
// leaving, while the page and graph choices stay.
void Homebase() {
  HomebaseScreen s;
  RunPanelScreen(s);
}
