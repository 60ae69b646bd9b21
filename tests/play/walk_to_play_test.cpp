// A man sent to a spot on the map with a right click, the way a player sends
// him from the street: into his headquarters' garden behind its fence, onto
// the fence itself, onto the estate's bare ground, where nobody can stand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "media/work_screen.h"
#include "play_steps.h"
#include "sim/characters.h"
#include "sim/movement.h"
#include "ui/map_view.h"
#include "ui/world_radar.h"
#include "world/map_file.h"

namespace {

// Where the right click lands, worked out from the headquarters' plot and the
// estate round it, and what the man does about it.
enum class Outcome {
  InTheCell,      // he walks in (by the gate) and stands in the cell itself
  NearestCell,    // nobody stands there: he stands on the nearest cell a man can, and is done
  Refused,        // nothing a man can stand on near it: the order is not given, he stays put
};
struct Spot {
  const char* what;
  int32_t x, y;
  Outcome outcome;
};

constexpr int32_t NudgeReach = 4;  // cells the pointer looks round a spot nobody can stand on
constexpr int32_t DayLimit = 30;   // the longest walk here takes a third of that

bool Walkable(int32_t x, int32_t y) { return ColdAt(x, y) & COLD_FREE; }

std::string Where(const OPPN* w) {
  return std::to_string(w->xpos >> 4) + "," + std::to_string(w->ypos >> 4) + " (" +
         (w->infostr ? static_cast<const char*>(w->infostr.get()) : "-") + ", subaction " +
         std::to_string(w->subaction) + ")";
}

// The man picked with a left click and sent to the cell with a right click.
void Send(Player& p, OPPN* w, int32_t x, int32_t y) {
  ASSERT_TRUE(p.WaitFor([&] { return play::ClickCell(p, w->xpos >> 4, w->ypos >> 4) && CurrOppn == w; }, 40,
                        "the man picked"));
  const std::optional<ScreenRect> at = p.CellOnScreen(x, y);
  ASSERT_TRUE(at) << "cell " << x << "," << y << " in view";
  p.RightClick(at->cx(), at->cy());
}

// Game days pass until the man stands idle, at most DayLimit of them; whether he did.
bool WaitIdle(Player& p, const OPPN* w) {
  p.Frames(3);
  for (int32_t d = 0; d < DayLimit && GetOppnState(w) != osIdle; d++) p.WaitDays(1);
  return GetOppnState(w) == osIdle;
}

TEST(WalkToPlay, AManSentFromTheStreetStandsWhereHeWasSentOrAsNearAsAManCanStand) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    const HOUSE* hq = TeamRecords[MyTeam].HQ;
    const HBlk& estate = play::HomeEstate();
    // The plot's fence runs round x0..x1, y0..y1; the garden lies inside it.
    const int32_t x0 = hq->farx - hq->sizex, x1 = hq->farx, y0 = hq->fary - hq->sizey, y1 = hq->fary;
    const int32_t midx = (x0 + x1) / 2, midy = (y0 + y1) / 2, side = hq->doorside & 3;
    // The estate's own fence runs one cell inside its frame; its ground beyond that.
    const int32_t ex = estate.x0 + 2, ey = (estate.y0 + estate.y1) / 2;
    const Spot spots[] = {
        {"the garden's corner just inside the fence, far side", x0 + 1, y0 + 1, Outcome::InTheCell},
        {"the garden's corner just inside the fence, +x side", x1 - 1, y0 + 1, Outcome::InTheCell},
        {"the garden's corner just inside the fence, +y side", x0 + 1, y1 - 1, Outcome::InTheCell},
        {"the garden's corner just inside the fence, near side", x1 - 1, y1 - 1, Outcome::InTheCell},
        {"the garden inside the door", hq->doorx - DirDX[side], hq->doory - DirDY[side], Outcome::InTheCell},
        {"the fence on the garden's -x side", x0, midy, Outcome::NearestCell},
        {"the fence on the garden's +x side", x1, midy, Outcome::NearestCell},
        {"the fence on the garden's -y side", midx, y0, Outcome::NearestCell},
        {"the fence on the garden's +y side", midx, y1, Outcome::NearestCell},
        {"the estate's ground just inside its fence", ex, ey, Outcome::NearestCell},
        {"the estate's ground beside the garden's fence", x0 - 1, midy, Outcome::NearestCell},
        {"the estate's ground far from anywhere a man stands", estate.x0 + 5, estate.y0 + 5, Outcome::Refused},
    };
    // Each walk starts from the street beyond the estate's far side.
    const int32_t sx = (estate.x0 + estate.x1) / 2, sy = estate.y0 - 2;
    ASSERT_TRUE(Walkable(sx, sy) && !(ColdAt(sx, sy) & COLD_CLAIMED)) << "the street at " << sx << "," << sy;

    // Of the gang's two workers one is sent back in, so that nobody stands
    // where the other is sent.
    ASSERT_TRUE(p.WaitFor([] { return play::WorkersOutside().size() >= 2; }, 300, "the workers out of the headquarters"));
    OPPN* home = play::WorkersOutside()[1];
    ASSERT_TRUE(play::ClickCell(p, home->xpos >> 4, home->ypos >> 4));
    ASSERT_TRUE(p.ClickButton(play::ReturnHome));
    ASSERT_TRUE(p.WaitFor([&] { return home->sqf_inhouse != 0; }, 3000, "the worker at home"));
    OPPN* w = play::WorkersOutside()[0];
    for (const Spot& s : spots) {
      SCOPED_TRACE(s.what);
      Send(p, w, sx, sy);
      ASSERT_TRUE(WaitIdle(p, w)) << "on his way to the street: " << Where(w);
      ASSERT_EQ(w->xpos >> 4, sx);
      ASSERT_EQ(w->ypos >> 4, sy);
      ASSERT_EQ(Walkable(s.x, s.y), s.outcome == Outcome::InTheCell) << "the case's own cell " << s.x << "," << s.y;

      Send(p, w, s.x, s.y);
      const bool idle = WaitIdle(p, w);
      const int32_t cx = w->xpos >> 4, cy = w->ypos >> 4;
      switch (s.outcome) {
        case Outcome::InTheCell:
          EXPECT_TRUE(idle) << "still walking after " << DayLimit << " days, at " << Where(w);
          EXPECT_EQ(cx, s.x) << Where(w);
          EXPECT_EQ(cy, s.y) << Where(w);
          EXPECT_EQ(w->currSite.get(), hq) << "on the headquarters' plot";
          break;
        case Outcome::NearestCell: {
          EXPECT_TRUE(idle) << "still walking after " << DayLimit << " days, at " << Where(w);
          EXPECT_TRUE(Walkable(cx, cy)) << Where(w);
          // On the spot's row or column, no further than the pointer looks.
          const int32_t dx = cx - s.x, dy = cy - s.y;
          EXPECT_TRUE((dx == 0 || dy == 0) && std::abs(dx + dy) <= NudgeReach) << Where(w);
          EXPECT_EQ(cx, w->DestnX >> 4) << "stands where he was sent: " << Where(w);
          EXPECT_EQ(cy, w->DestnY >> 4) << "stands where he was sent: " << Where(w);
          break;
        }
        case Outcome::Refused:
          p.WaitDays(2);
          EXPECT_EQ(GetOppnState(w), osIdle) << Where(w);
          EXPECT_EQ(cx, sx) << "stays in the street: " << Where(w);
          EXPECT_EQ(cy, sy) << "stays in the street: " << Where(w);
          break;
      }
    }
  });
}

// The all-men page stays open over a still map while the player picks a man
// (on the page's list or on the map beside it) and right clicks the street:
// the man walks there and the page is still open.
TEST(WalkToPlay, AManChosenWithTheAllMenPageOpenWalksWhereTheRightClickSendsHim) {
  constexpr int32_t AllMenButton = 690;
  constexpr int32_t RowTop = 12, RowHeight = 44;  // the list's rows on the page
  constexpr int32_t WalkFrames = 900;
  enum class Choose { OnThePage, OnTheMap };
  const struct {
    const char* what;
    Choose choose;
  } cases[] = {
      {"chosen on the page's list", Choose::OnThePage},
      {"chosen on the map beside the page", Choose::OnTheMap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGame({}, [&](Player& p) {
      play::StartCampaign(p);
      ASSERT_TRUE(p.WaitFor([] { return play::WorkersOutside().size() >= 2; }, 300, "the workers out"));
      OPPN* w = play::WorkersOutside()[0];
      const int32_t viewX = Xorigin, viewY = Yorigin;
      ASSERT_TRUE(p.ClickButton(AllMenButton));
      ASSERT_TRUE(p.WaitForMode(gmAllMen));
      ASSERT_EQ(NumSelected, 0);

      if (c.choose == Choose::OnThePage) {
        // A worker's row, as the page lists the men now; he is the man chosen.
        OPPN* men[16];
        const int32_t n = ListMen(MyTeam, men, 16);
        int32_t row = -1;
        for (int32_t i = 0; i < n && i < 9 && row < 0; i++)
          if (men[i]->oppntype == ctWorker) row = i;
        ASSERT_GE(row, 0) << "a worker's row on the page";
        p.Click(PanelX + 100, PanelY + RowTop + row * RowHeight + RowHeight / 2);
        ASSERT_TRUE(p.WaitFor([&] { return CurrOppn != nullptr; }, 20, "a man chosen on the page"));
        w = CurrOppn;
        ASSERT_EQ(w->oppntype, ctWorker) << "the row clicked was a worker's";
        ASSERT_FALSE(w->sqf_inhouse) << "both workers are out";
      } else {
        ASSERT_TRUE(p.WaitFor(
            [&] {
              const std::optional<ScreenRect> at = p.CellOnScreen(w->xpos >> 4, w->ypos >> 4);
              if (!at || at->cx() >= PanelX) return false;
              p.Click(at->cx(), at->cy());
              return CurrOppn == w;
            },
            40, "the worker picked on the map"));
      }
      ASSERT_TRUE(p.WaitFor([&] { return w->sqf_selected && NumSelected == 1; }, 20, "the worker chosen"));
      ASSERT_EQ(p.Mode(), gmAllMen) << "the page stays open as the man is chosen";

      // An open street cell in view left of the page, a walk away from him.
      const HBlk& estate = play::HomeEstate();
      const int32_t wx = w->xpos >> 4, wy = w->ypos >> 4;
      std::optional<play::Cell> target;
      std::optional<ScreenRect> at;
      for (int32_t y = estate.y0 - 6; y <= estate.y1 + 6 && !target; y++)
        for (int32_t x = estate.x0 - 6; x <= estate.x1 + 6 && !target; x++) {
          const uint32_t cold = ColdAt(x, y);
          if (!(cold & COLD_FREE) || (cold & (COLD_CLAIMED | COLD_HOUSE)) || FindHBlk(x, y) >= 0) continue;
          const int32_t far = std::abs(x - wx) + std::abs(y - wy);
          if (far < 6 || far > 14) continue;
          at = p.CellOnScreen(x, y);
          if (at && at->x > 16 && at->x + at->w < PanelX - 16 && at->y > 16 && at->y + at->h < PanelY + PanelH - 16)
            target = play::Cell{x, y};
        }
      ASSERT_TRUE(target) << "a street cell in view near " << wx << "," << wy;

      p.RightClick(at->cx(), at->cy());
      p.Frames(3);
      EXPECT_EQ(p.Mode(), gmAllMen) << "the right click on the map left the page open";
      EXPECT_EQ(Xorigin, viewX) << "the map stays still";
      EXPECT_EQ(Yorigin, viewY) << "the map stays still";
      const bool there = p.WaitFor(
          [&] { return std::abs((w->xpos >> 4) - target->x) + std::abs((w->ypos >> 4) - target->y) <= 1; },
          WalkFrames, "the worker at the street cell");
      EXPECT_TRUE(there) << "sent from " << wx << "," << wy << " to " << target->x << "," << target->y
                         << ", now at " << Where(w) << ", bound for " << (w->DestnX >> 4) << ","
                         << (w->DestnY >> 4);
    });
  }
}

}  // namespace
