// The map view's help boxes as a player meets them: one at a time. The box at
// the pointer (a button's hint, a remark on a click) takes the place of the
// screen's tutorial hint, which comes back once the pointer's box has gone.
#include <gtest/gtest.h>

#include <functional>

#include "play_steps.h"
#include "ui/help_boxes.h"

namespace {

constexpr int32_t Repay = 678;  // the headquarters' repay button

// The boxes the last frame put on the display.
bool HintShown() { return HelpSlots[0].shownW > 0; }
bool PointerBoxShown() { return HelpSlots[1].shownW > 0; }

TEST(HelpBoxPlay, ThePointersBoxTakesThePlaceOfTheTutorialHint) {
  struct Case {
    const char* name;
    std::function<void(Player&)> open;  // the screen with its tutorial hint
    std::function<void(Player&)> ask;   // brings up a box at the pointer
    std::function<void(Player&)> leave; // lets it go
  };
  const Case cases[] = {
      {"a button's hint on the map view", [](Player&) {},
       [](Player& p) {
         const auto build = p.ButtonRect(play::BuildPage);
         ASSERT_TRUE(build.has_value());
         p.MoveTo(build->x + build->w / 2, build->y + build->h / 2);
       },
       [](Player& p) { p.MoveTo(400, 300); }},
      {"a refusal on the headquarters' page",
       [](Player& p) {
         ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
         ASSERT_TRUE(p.WaitForMode(gmHomebase));
       },
       [](Player& p) { ASSERT_TRUE(p.ClickButton(Repay)); },  // no loan to repay
       [](Player& p) { p.MoveTo(400, 300); }},  // off the button; the refusal's time runs out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayGame({}, [&](Player& p) {
      play::StartCampaign(p);
      if (testing::Test::HasFatalFailure()) return;
      c.open(p);
      if (testing::Test::HasFatalFailure()) return;
      ASSERT_TRUE(p.WaitFor(HintShown, 300, "the tutorial hint"));
      c.ask(p);
      if (testing::Test::HasFatalFailure()) return;
      ASSERT_TRUE(p.WaitFor(PointerBoxShown, 120, "the box at the pointer"));
      int32_t both = 0, frames = 0;
      for (; frames < 30 && PointerBoxShown(); frames++) {
        p.Frames(1);
        both += PointerBoxShown() && HintShown();
      }
      EXPECT_GT(frames, 0);
      EXPECT_EQ(both, 0) << "two help boxes at once";
      c.leave(p);
      EXPECT_TRUE(p.WaitFor([] { return HintShown() && !PointerBoxShown(); }, 400, "the tutorial hint back"));
    });
  }
}

}  // namespace
