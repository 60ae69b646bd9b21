// The headquarters screen: loan, houses, men, yearly accounts and the statistics graph.
#pragma once
#include <cstdint>

#include "ui/panel_screens.h"

struct HOUSE;

extern int32_t HomebasePage;  // 0 men, 1 money, 2 statistics
extern int32_t StatsKind;     // the statistic the graph shows, 0..4
extern int32_t fStatsBars;    // the graph draws bars (1) or lines (0)

// The graph's scale for a largest sample m of a statistic kind.
int32_t StatsScale(int32_t m, int32_t kind);
// The graph's columns, first tick label and column step for the samples shown.
struct StatsColumns {
  int32_t shown = 0;    // samples drawn, at most 79
  int32_t columns = 0;  // tick count
  int32_t label = 0;    // the label of the rightmost tick
  int32_t step = 0;     // pixels between ticks
};
StatsColumns StatsGraphColumns(int32_t samplesSoFar, int32_t width, bool bars);
// The height in pixels of a value on a graph of that scale.
int32_t StatsHeight(int32_t v, int32_t scale);
// A one-pixel line in a colour of the current colour table, both ends plotted.
void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
// Draws the graph of StatsKind on the statistics page.
void DrawStatsGraph(int32_t bars);

// The men page's figures for MyTeam: men out and at home by character type
// (0..5), and per cadet type the occupied houses whose tenants are of it and
// the growth its houses' occupants add (its step for each house growing it).
struct HomebaseFigures {
  int32_t out[6] = {}, home[6] = {};
  int32_t houses[10] = {}, growing[10] = {};
};
HomebaseFigures CountHomebaseFigures(const HOUSE* hq);
// Whether a figure flashes: a limit that is set and lies below what is held plus what is growing.
inline bool HomebaseOverLimit(int32_t limit, int32_t held, int32_t growing) { return limit != 0 && limit < held + growing; }

// The headquarters page's takings of a team's let houses: the rent of those
// let for their rent, and the income of them all.
struct HomebaseTakings {
  int32_t rent = 0, income = 0;
};
HomebaseTakings CountHomebaseTakings(int32_t team);

// The headquarters screen's buttons that buy a worker and turn workers into a fixer or a gangster.
constexpr int32_t pbBuyWorker = 703, pbMakeFixer = 699, pbMakeGangster = 700;

// The headquarters screen.
class HomebaseScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override;
  void BeforePicture() override;
  void Draw() override;
  int32_t ReadInput() override;
  bool Handle(int32_t code) override;
  HOUSE* House() override { return hq; }
  void Leave() override;
  HOUSE* hq = nullptr;
  int32_t yearOffset = 0;  // the money page's year, back from this one
  char film[16] = {};      // the view-panel animation started, "" before the first
};
