// The pause as a player meets it: while the game stands still the page
// buttons show the busy pointer and a click on one is dropped, not kept for
// after the pause.
#include <gtest/gtest.h>

#include "play_steps.h"
#include "net/lockstep.h"
#include "ui/ui_state.h"

namespace {

constexpr int32_t PauseButton = 526;
enum : int32_t { MessagesPage = 647, BriefingPage = 544 };

TEST(PausePlay, APageClickedDuringThePauseNeitherOpensNorOpensAfterIt) {
  struct Case {
    const char* name;
    int32_t page;
    bool quick;  // pressed and let go within one picture
  };
  const Case cases[] = {{"headquarters", play::HeadquartersPage, false},
                        {"messages", MessagesPage, true},
                        {"briefing", BriefingPage, false},
                        {"headquarters, quickly", play::HeadquartersPage, true}};
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(p.ClickButton(PauseButton));
      ASSERT_TRUE(p.WaitFor([] { return fGamePaused != 0; }, 20, "the game paused"));
      const int32_t day = p.Day();
      const ScreenRect r = *p.ButtonRect(c.page);
      c.quick ? p.QuickClick(r.cx(), r.cy()) : p.Click(r.cx(), r.cy());
      p.Frames(30);
      EXPECT_EQ(p.Mode(), gmScrollMap) << "the page opened while paused";
      EXPECT_EQ(p.Day(), day);
      ASSERT_TRUE(p.ClickButton(PauseButton));
      ASSERT_TRUE(p.WaitFor([] { return fGamePaused == 0; }, 20, "the game going on"));
      p.Frames(30);
      EXPECT_EQ(p.Mode(), gmScrollMap) << "the click acted after the pause";
      while (p.Mode() != gmScrollMap) {
        p.Key(SDLK_ESCAPE);
        p.Frames(10);
      }
    }
  });
}

}  // namespace
