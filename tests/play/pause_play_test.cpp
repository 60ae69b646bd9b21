// The pause as a player meets it: while the game stands still the page
// buttons show the busy pointer and a click on one is dropped, not kept for
// after the pause.
#include <gtest/gtest.h>

#include <optional>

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
    bool byKey;  // paused and let go on with the P key, not the pause button
  };
  const Case cases[] = {{"headquarters", play::HeadquartersPage, false, false},
                        {"messages", MessagesPage, true, false},
                        {"briefing", BriefingPage, false, true},
                        {"headquarters, quickly", play::HeadquartersPage, true, true}};
  const auto togglePause = [](Player& p, const Case& c) { c.byKey ? p.Key(SDLK_p) : (void)p.ClickButton(PauseButton); };
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      togglePause(p, c);
      ASSERT_TRUE(p.WaitFor([] { return fGamePaused != 0; }, 20, "the game paused"));
      const int32_t day = p.Day();
      const std::optional<ScreenRect> shown = p.ButtonRect(c.page);
      ASSERT_TRUE(shown);
      const ScreenRect r = *shown;
      c.quick ? p.QuickClick(r.cx(), r.cy()) : p.Click(r.cx(), r.cy());
      p.Frames(30);
      EXPECT_EQ(p.Mode(), gmScrollMap) << "the page opened while paused";
      EXPECT_EQ(p.Day(), day);
      togglePause(p, c);
      ASSERT_TRUE(p.WaitFor([] { return fGamePaused == 0; }, 20, "the game going on"));
      p.Frames(30);
      EXPECT_EQ(p.Mode(), gmScrollMap) << "the click acted after the pause";
      for (int32_t i = 0; i < 5 && p.Mode() != gmScrollMap; i++) {
        p.Key(SDLK_ESCAPE);
        p.Frames(10);
      }
      ASSERT_EQ(p.Mode(), gmScrollMap);

      // Going on, one click opens the page, as if the click in the pause
      // had never been.
      ASSERT_TRUE(p.ClickButton(c.page));
      EXPECT_TRUE(p.WaitFor([&] { return p.Mode() != gmScrollMap; }, 30, "the page open after one click"));
      for (int32_t i = 0; i < 5 && p.Mode() != gmScrollMap; i++) {
        p.Key(SDLK_ESCAPE);
        p.Frames(10);
      }
      ASSERT_EQ(p.Mode(), gmScrollMap);
    }
  });
}

}  // namespace
