// The estate agent as a player meets it at the start of the second chapter:
// the list of house kinds and the hint under the pointer.
#include <gtest/gtest.h>

#include <string>

#include "platform/mode_stack.h"
#include "play_steps.h"
#include "support/player.h"
#include "ui/front_end.h"
#include "ui/hover_hints.h"
#include "ui/house_screens.h"
#include "ui/language_text.h"
#include "media/work_screen.h"
#include "sim/map_cursor.h"
#include "world/house_kinds.h"

namespace {

constexpr int32_t SetUpStart = 816;  // the set-up screen's Start
constexpr int32_t RowPitch = 76;     // the kind list: rows of 75 pixels and a gap

// From the title to the map view of the second chapter's first mission.
void StartCampaign(Player& p) {
  ASSERT_TRUE(play::ToMainMenu(p));
  ASSERT_TRUE(p.ClickButton(mcChapterTwo));
  ASSERT_TRUE(p.WaitForMode(gmNetGame));
  ASSERT_TRUE(p.ClickButton(SetUpStart));
  ASSERT_TRUE(p.WaitFor(
      [&] {
        const int32_t m = p.Mode();
        if ((m == gmMapIntro || m == gmBriefing || m == gmBriefing2) && p.ButtonRect(mcContinue))
          p.ClickButton(mcContinue);
        return m == gmScrollMap;
      },
      6000, "the map view"));
}

// Resting the pointer on a row of the kind list shows that kind's name as
// its hint, below the row.
TEST(EstateAgentPlay, RestingOnAHouseKindShowsItsName) {
  PlayOptions o;
  // The first chapter won: the menu offers the second.
  o.prepare = [](const std::filesystem::path& f) { play::ChangeSetting(f, "CDFlics=Yes", "CDFlics=No"); };
  PlayGame(o, [](Player& p) {
    StartCampaign(p);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(p.ClickButton(hbEstateAgent));
    ASSERT_TRUE(p.WaitForMode(gmEstateAgent));
    p.Frames(5);
    const auto list = p.ButtonRect(hbKindList);
    ASSERT_TRUE(list) << "no kind list";
    int32_t shown = 0;
    for (int32_t row = 0; row < 5; row++) {
      const int32_t top = list->y + row * RowPitch;
      p.MoveTo(list->x + list->w / 2, top + 30);
      p.Frames(2);
      const int32_t kind = HoverHintItem;
      if (kind < 0 || kind >= HouseKindCount) continue;  // no kind on this row
      const std::string name = GetMessageText(HouseKinds[kind].nametext);
      ASSERT_FALSE(name.empty()) << "kind " << kind;
      // The view panel below names the current kind too: the hint is the
      // text under the row, above the control panel.
      const bool hinted = p.WaitFor(
          [&] {
            for (const ShownText& t : p.Texts())
              if (t.text.find(name) != std::string::npos && t.rect.y >= top && t.rect.y < 448) return true;
            return false;
          },
          200, "the hint of " + name);
      EXPECT_TRUE(hinted) << "row " << row << ", kind " << kind;
      shown++;
    }
    EXPECT_GE(shown, 2) << "the chapter's first mission lists at least two kinds";
  });
}

// The first chapter's estate agent, opened from the control panel: the plot
// is not on the map yet, so the hint tells how to place it; only once the
// pointer shows it where it cannot stand does the hint say it does not fit.
TEST(EstateAgentPlay, TheHintSaysThePlotDoesNotFitOnlyWhereItDoesNot) {
  PlayGame({}, [](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(p.ClickButton(hbEstateAgent));
    ASSERT_TRUE(p.WaitForMode(gmEstateAgent));
    ASSERT_TRUE(p.WaitFor([&] { return play::ShowsWrapped(p, "Move the plot where you want the house"); }, 100,
                          "the hint to place the plot"));
    for (int32_t f = 0; f < 30; f++) {
      p.Frames(1);
      ASSERT_FALSE(play::ShowsWrapped(p, "does not fit")) << "frame " << f << " with the pointer on the panel";
    }
    // Over the map view until the plot shows where it does not fit.
    bool refused = false;
    for (int32_t y = 60; y < 430 && !refused; y += 24)
      for (int32_t x = 20; x < PanelX - 20 && !refused; x += 24) {
        p.MoveTo(x, y);
        p.Frames(1);
        refused = PlayerPlot.farx >= 0 && !PlayerPlot.placed;
      }
    ASSERT_TRUE(refused) << "no place in sight where the plot does not fit";
    EXPECT_TRUE(p.WaitFor([&] { return play::ShowsWrapped(p, "The plot does not fit here"); }, 200,
                          "the hint that the plot does not fit"));
  });
}

}  // namespace
