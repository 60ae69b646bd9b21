// The message boxes as a player answers them: a box closes on what the
// player does to close it, and that key or click does nothing more.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "play_steps.h"
#include "ui/ui_state.h"

namespace {

constexpr int32_t Repair = 557;  // the headquarters' repair order

bool BoxUp() { return GameWindowMode == 2; }

// The headquarters' page open and its repair order given: the headquarters
// are unworn, so a box without buttons says there is nothing to repair.
void AskForARepair(Player& p) {
  ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
  ASSERT_TRUE(p.WaitForMode(gmHomebase));
  ASSERT_TRUE(p.ClickButton(Repair));
  ASSERT_TRUE(p.WaitForText("Nothing to repair."));
  ASSERT_TRUE(BoxUp());
  ASSERT_TRUE(p.WaitFor([&] { return !p.ButtonRect(Repair); }, 20, "the page's buttons under the box"));
}

TEST(PopUpPlay, ABoxWithoutButtonsClosesOnWhatThePlayerDoesAndThatDoesNothingMore) {
  struct Case {
    const char* name;
    std::function<void(Player&)> close;
  };
  const Case cases[] = {
      {"Return", [](Player& p) { p.Key(SDLK_RETURN); }},
      {"Esc", [](Player& p) { p.Key(SDLK_ESCAPE); }},
      {"space", [](Player& p) { p.Key(SDLK_SPACE); }},
      {"a left click on the box",
       [](Player& p) {
         const std::optional<ScreenRect> at = p.WhereIs("Nothing to repair.");
         ASSERT_TRUE(at);
         p.Click(at->cx(), at->cy());
       }},
      {"a quick left click on the box",
       [](Player& p) {
         const std::optional<ScreenRect> at = p.WhereIs("Nothing to repair.");
         ASSERT_TRUE(at);
         p.QuickClick(at->cx(), at->cy());
       }},
      {"a left click beside the box", [](Player& p) { p.Click(60, 120); }},
      {"a right click", [](Player& p) { p.RightClick(400, 300); }},
  };
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      AskForARepair(p);
      if (testing::Test::HasFatalFailure()) return;
      c.close(p);
      if (testing::Test::HasFatalFailure()) return;
      EXPECT_TRUE(p.WaitFor([] { return !BoxUp(); }, 10, "the box closed"));
      // The same press acts once: the page stays open, its buttons back.
      p.Frames(10);
      EXPECT_EQ(p.Mode(), gmHomebase);
      EXPECT_FALSE(BoxUp());
      EXPECT_TRUE(p.ButtonRect(Repair).has_value());
      ASSERT_TRUE(p.ClickButton(play::Back));
      ASSERT_TRUE(p.WaitForMode(gmScrollMap));
      p.Frames(4);
    }
  });
}

}  // namespace
