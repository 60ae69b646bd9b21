// The main menu as a player finds it: which campaign buttons it offers, and
// its quit box, which leaves the menu as it was when the player stays.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/user_settings.h"
#include "play_steps.h"
#include "ui/game_messages.h"

namespace {

void ToMenu(Player& p) {
  ASSERT_TRUE(play::ToMainMenu(p));
  p.Frames(3);
}

// The title skipped the way a player skips it, then one click on New
// campaign: the gang choice shows at once, the click not taken by the title.
TEST(MainMenuPlay, OneClickOnNewCampaignAfterTheTitleOpensTheGangChoice) {
  struct Skip {
    const char* name;
    std::function<void(Player&)> press;
  };
  const Skip skips[] = {
      {"keys", [](Player& p) { p.Key(SDLK_SPACE); }},
      {"clicks", [](Player& p) { p.Click(400, 300); }},
  };
  for (const Skip& s : skips) {
    SCOPED_TRACE(s.name);
    PlayGame({}, [&](Player& p) {
      while (p.Mode() == gmShowTitle) s.press(p);
      ASSERT_TRUE(p.WaitForMode(gmMainMenu));
      ASSERT_TRUE(p.WaitForText("New campaign"));
      ASSERT_TRUE(p.ClickButton(mcCampaign));
      EXPECT_TRUE(p.WaitForMode(gmNetGame, 5)) << "still in mode " << p.Mode() << " after one click";
    });
  }
}

// "Campaign from chapter two" only once the first chapter has been won (the
// setting the game clears when it is).
TEST(MainMenuPlay, ChapterTwoIsOfferedOnlyOnceTheFirstChapterIsWon) {
  struct Case {
    const char* installation;
    bool won;
  };
  for (const Case& c : {Case{"fresh", false}, Case{"chapter one won", true}}) {
    SCOPED_TRACE(c.installation);
    PlayOptions o;
    if (c.won) o.prepare = [](const std::filesystem::path& f) { play::ChangeSetting(f, "CDFlics=Yes", "CDFlics=No"); };
    PlayGame(o, [&](Player& p) {
      ToMenu(p);
      EXPECT_TRUE(p.ButtonRect(mcCampaign).has_value());
      EXPECT_EQ(p.ButtonRect(mcChapterTwo).has_value(), c.won);
      EXPECT_EQ(p.Shows("Campaign from chapter two"), c.won);
    });
  }
}

// The quit box answered "stay" in each of its ways: the box is gone from the
// screen, the menu shows as before it opened, and its buttons answer again.
TEST(MainMenuPlay, TheQuitBoxLeavesTheMenuAsItWasWhenThePlayerStays) {
  struct Way {
    const char* name;
    std::function<void(Player&)> answer;
  };
  const Way ways[] = {
      {"n", [](Player& p) { p.Key(SDLK_n); }},
      {"Esc", [](Player& p) { p.Key(SDLK_ESCAPE); }},
      {"the No button", [](Player& p) { p.ClickButton(PopUpClose); }},
  };
  PlayGame({}, [&](Player& p) {
    ToMenu(p);
    for (const Way& w : ways) {
      SCOPED_TRACE(w.name);
      p.MoveTo(20, 20);  // off every button
      p.Frames(3);
      const Picture menu = p.Screen();
      ASSERT_TRUE(p.ClickButton(mcQuit));
      ASSERT_TRUE(p.WaitForText("Quit Brickfeud 2?"));
      const std::optional<ScreenRect> box = p.WhereIs("Quit Brickfeud 2?");
      ASSERT_TRUE(box);
      w.answer(p);
      p.MoveTo(20, 20);
      p.Frames(3);
      ASSERT_EQ(p.Mode(), gmMainMenu);
      EXPECT_FALSE(p.Shows("Quit Brickfeud 2?"));
      const Picture after = p.Screen();
      int32_t changed = 0;
      for (int32_t y = box->y; y < box->y + box->h; y++)
        for (int32_t x = box->x; x < box->x + box->w; x++) changed += after.at(x, y) != menu.at(x, y);
      EXPECT_EQ(changed, 0) << "pixels of the box's text still on the screen";
    }
    // The menu's buttons answer again.
    ASSERT_TRUE(p.ClickButton(mcOptions));
    EXPECT_TRUE(p.WaitForMode(gmChangeOpts));
  });
}

// The option that switches scrolling at the screen's edge says so, and a
// click on it switches it.
TEST(MainMenuPlay, TheEdgeScrollingOptionSaysWhatItSwitches) {
  PlayGame({}, [&](Player& p) {
    ToMenu(p);
    ASSERT_TRUE(p.ClickButton(mcOptions));
    ASSERT_TRUE(p.WaitForMode(gmChangeOpts));
    ASSERT_EQ(fAutoScroll, 1) << "on in a fresh installation";
    EXPECT_TRUE(p.WaitForText("Scroll at the screen's edge: Yes"));
    ASSERT_TRUE(p.ClickButton(mcAutoScroll));
    EXPECT_TRUE(p.WaitForText("Scroll at the screen's edge: No"));
    EXPECT_EQ(fAutoScroll, 0);
  });
}

}  // namespace
