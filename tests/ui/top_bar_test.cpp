// The top bar: the rolling cash counter and where the cash and the date are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "media/colour_tables.h"
#include "net/lockstep.h"
#include "frame_fixture.h"
#include "media/sprite_fixture.h"
#include "media/fonts.h"
#include "ui/frame_pacing.h"
#include "ui/language_text.h"
#include "ui/screen_furniture.h"
#include "ui/screen_state.h"
#include "ui/top_bar.h"
#include "ui/ui_state.h"

namespace {

// Checks the top bar on three levels: the arithmetic that rolls the shown cash toward the real
// amount, the choice of ground colour and redraw through a full Display, and the pixels that
// DrawTopBar and DrawFurniture leave on WorkScreen. The drawing tests set shared globals such as
// SyncCount, ShownCash and GameTime, draw, then read WorkScreen back. Those globals outlive a
// test, so they are put back at the end of the test or in TearDown.
TEST(CashCounter, RollsInFourStepsAFrame) {
  // A call adds one step each of 1000, 100, 10 and 1 while the gap is wide enough, so 0 towards
  // 3000 gives 1111.
  EXPECT_EQ(RollCash(0, 3000), 1111);
  EXPECT_EQ(RollCash(1111, 3000), 2222);
  EXPECT_EQ(RollCash(0, -250), -111);
  EXPECT_EQ(RollCash(500, 500), 500);
  EXPECT_EQ(RollCash(2990, 3000), 2991) << "10 apart: only the step of 1";
  EXPECT_EQ(RollCash(2980, 3000), 2991) << "20 apart: a step of 10, then of 1";
  int32_t s = 0, frames = 0;
  // Each call must move forward without passing 3000; the limit of 100 frames ends the loop if the
  // roll stalls.
  while (s != 3000 && frames < 100) {
    const int32_t next = RollCash(s, 3000);
    EXPECT_LE(next, 3000);
    EXPECT_GT(next, s);
    s = next;
    frames++;
  }
  EXPECT_EQ(s, 3000);
  EXPECT_GT(frames, 2);
  // The gap here is 4294967285, which wraps to -11 in 32 bits and would roll the counter
  // downwards.
  EXPECT_EQ(RollCash(INT32_MIN + 5, INT32_MAX - 5), INT32_MIN + 5 + 1111);
}

TEST_F(Presenting, TheNegativeCashCounterAlternatesEveryFourSteps) {
  std::vector<TeamData> teams(6);
  TeamData* const saved = TeamRecords;
  TeamRecords = teams.data();
  MyTeam = 1;
  teams[1].Cash = -250;
  // Shown and real cash are equal, so no rolling changes the amount while the colour is tested.
  ShownCash = -250;
  CashShownDirty = 0;
  fCashChanged = 1;
  fGamePanel = 1;
  void (*hook)() = FrameWaitHook;
  FrameWaitHook = TickingFrameWait;
  // Bit 2 of SyncCount picks the ground: steps 0 and 8 have it clear and give table entry 14,
  // steps 4 and 12 have it set and give entry 3.
  for (int32_t step : {0, 4, 8, 12}) {
    SyncCount = step;
    Display();
    EXPECT_EQ(Work(28, 7), ColourTables[(step & 4) ? 3 : 14]) << step;
    EXPECT_EQ(fCashChanged, 1) << "a negative amount is drawn every frame";
  }
  teams[1].Cash = 100;
  ShownCash = 100;
  fCashChanged = 0;
  // A marker pixel planted in the counter's ground; a redraw would paint over it.
  WorkScreen[7 * ScreenWidth + 28] = 1;
  Display();
  EXPECT_EQ(Work(28, 7), 1) << "an unchanged amount is not drawn again";
  FrameWaitHook = hook;
  fGamePanel = 0;
  SyncCount = 0;
  TeamRecords = saved;
}

// The counters drawn with the data set's digit sprites: every digit lies in
// its box, and each digit place shows its own digit.
class TopBarDigits : public SpriteTest {
 protected:
  static constexpr uint16_t Untouched = 0x0841;
  void SetUp() override {
    SpriteTest::SetUp();
    Clear();
  }
  void TearDown() override {
    CashShownDirty = 0;
    fCashChanged = 0;
    SyncCount = 0;
    GameTime = 0;
    ShownCash = 0;
    SpriteTest::TearDown();
  }
  static void Clear() {
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++) WorkScreen[i] = Untouched;
  }
  // Setting ShownCash to the same amount skips the roll, and the dirty flag asks for the cash to
  // be drawn even if it equals the last case's.
  static void Draw(int32_t cash, int32_t sync, int32_t days) {
    TeamData team{};
    team.Cash = ShownCash = cash;
    SyncCount = sync;
    GameTime = days;
    CashShownDirty = 1;
    DrawTopBar(&team);
  }
  static bool InBox(int x, int y, int bx, int by, int bw, int bh) {
    return x >= bx && x < bx + bw && y >= by && y < by + bh;
  }
  // The pixels of one digit place over the 10 columns the last cash place has
  // in its box; the given background reads as 0.
  static std::vector<uint16_t> Place(int x0, int by, int bh, uint16_t back) {
    std::vector<uint16_t> v;
    for (int y = by; y < by + bh; y++)
      for (int x = x0; x < x0 + 10; x++) {
        const uint16_t p = WorkScreen[y * ScreenWidth + x];
        v.push_back(p == back ? 0 : p);
      }
    return v;
  }
  static int Lit(const std::vector<uint16_t>& v) {
    int n = 0;
    for (uint16_t p : v) n += p != 0;
    return n;
  }
  // The places show the symbols: alike where the symbols are, different elsewhere.
  static void ExpectPlaces(const std::vector<std::vector<uint16_t>>& places, const std::string& symbols) {
    for (size_t i = 0; i < places.size(); i++) {
      EXPECT_GT(Lit(places[i]), 4) << "place " << i << " is empty";
      for (size_t j = i + 1; j < places.size(); j++)
        EXPECT_EQ(places[i] == places[j], symbols[i] == symbols[j])
            << "places " << i << " and " << j << " of " << symbols;
    }
  }
};

TEST_F(TopBarDigits, CashAndDateDigitsLieInsideTheirBoxes) {
  // Days count from 0 in years of 360 and months of 30, and each part is shown from 1: 11 * 360 +
  // 3 * 30 + 4 is year 12, month 4, day 5. Day 35999 falls in year 100, shown as 00.
  struct Case {
    int32_t cash, sync, days;
    const char* cashShown;  // b a blank digit
    const char* dateShown;
  } const cases[] = {
      {123456789, 0, 11 * 360 + 3 * 30 + 4, "123456789", "120405"},
      {-987654321, 4, 0, "987654321", "010101"},  // the second digit set, on the warning colour
      {-987654321, 0, 35999, "987654321", "001230"},  // shown as its magnitude
      {-1200, 4, 359, "bbbbb1200", "011230"},
      {0, 0, 98 * 360 + 8 * 30 + 8, "bbbbbbbb0", "990909"},
  };
  // Left edges of the places, in pixels from the box's edge. The date's wider gaps of 15 separate
  // year, month and day.
  const int cashAt[9] = {0, 12, 24, 37, 49, 61, 74, 86, 98};
  const int dateAt[6] = {0, 12, 27, 39, 54, 66};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cash);
    Clear();
    Draw(c.cash, c.sync, c.days);
    int outside = 0;
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++)
        if (WorkScreen[y * ScreenWidth + x] != Untouched &&
            !InBox(x, y, CashBoxX, CashBoxY, CashBoxW, CashBoxH) &&
            !InBox(x, y, DateBoxX, DateBoxY, DateBoxW, DateBoxH))
          outside++;
    EXPECT_EQ(outside, 0) << "pixels drawn outside the cash and date boxes";

    // The ground follows the sign and SyncCount, and must be known here so that Place can read it
    // as 0 and Lit counts only the digit's own pixels.
    const uint16_t back = ColourTables[c.cash < 0 && (c.sync & 4) ? 3 : 14];
    std::vector<std::vector<uint16_t>> cash, date;
    for (int at : cashAt) cash.push_back(Place(CashBoxX + at, CashBoxY, CashBoxH, back));
    for (int at : dateAt) date.push_back(Place(DateBoxX + at, DateBoxY, DateBoxH, Untouched));
    ExpectPlaces(cash, c.cashShown);
    ExpectPlaces(date, c.dateShown);
  }
}

TEST_F(TopBarDigits, ANewDateCoversTheOldOne) {
  Draw(0, 0, 11 * 360 + 3 * 30 + 4);
  Draw(0, 0, 98 * 360 + 8 * 30 + 8);
  // Copied before Clear wipes the screen; the same date drawn on a clean screen must then match it
  // pixel for pixel.
  std::vector<uint16_t> over(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight);
  Clear();
  Draw(0, 0, 98 * 360 + 8 * 30 + 8);
  EXPECT_EQ(std::vector<uint16_t>(WorkScreen, WorkScreen + ScreenWidth * ScreenHeight), over)
      << "the date drawn over another shows only itself";
}

// The status line keeps to its strip: letters that hang below it are cut at
// its edge, so a shorter text after a longer one leaves nothing behind.
TEST_F(TopBarDigits, TheStatusLineLeavesNoLettersBelowItsStrip) {
  constexpr int StripX = 178, StripY = 580, StripW = 445, StripH = 14;
  CurrFont = &Fonts[1];
  // Reads the rows from y 594 to the screen's foot, across the strip's width.
  auto below = [&] {
    std::vector<uint16_t> v;
    for (int y = StripY + StripH; y < ScreenHeight; y++)
      for (int x = StripX; x < StripX + StripW; x++) v.push_back(WorkScreen[y * ScreenWidth + x]);
    return v;
  };
  auto show = [](const char* text) {
    SetMessage(text, nullptr, nullptr);
    DrawFurniture();
  };
  show("");
  // The baseline is taken with an empty text, since the furniture itself may draw below the strip.
  const std::vector<uint16_t> empty = below();
  int lit = 0;
  // The g, q, y and J give the text letters likely to reach below the line.
  show("Setting fires: Mac Jones, jogging quickly");
  for (int y = StripY; y < StripY + StripH; y++)
    for (int x = StripX; x < StripX + StripW; x++) lit += WorkScreen[y * ScreenWidth + x] != ColourTables[14];
  // Without this check, a text that was not drawn at all would pass the comparisons below the
  // strip.
  EXPECT_GT(lit, 50) << "the text is not on the strip";
  EXPECT_TRUE(below() == empty) << "letters hang below the strip";
  show("");
  EXPECT_TRUE(below() == empty) << "the old text left pixels below the strip";
}

}  // namespace
