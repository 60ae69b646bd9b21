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

// A second campaign in the same run opens its set-up screen on the gang and
// the difficulty the first one was played with; the screen draws the
// difficulty row as it stood when the player chose.
TEST(MainMenuPlay, ANewCampaignOffersTheGangAndDifficultyOfTheLastOne) {
  constexpr int32_t Blues = 2, Medium = 1, PanelOptions = 527;
  constexpr ScreenRect DifficultyRow{130, 300, 540, 44};
  PlayGame({}, [&](Player& p) {
    ToMenu(p);
    ASSERT_TRUE(p.ClickButton(mcCampaign));
    ASSERT_TRUE(p.WaitForMode(gmNetGame));
    ASSERT_TRUE(p.ClickButton(play::GangPictureFirst + Blues));
    ASSERT_TRUE(p.ClickButton(play::DifficultyFirst + Medium));
    p.MoveTo(20, 20);  // no button lit under the pointer
    p.Frames(3);
    const int32_t team = MyTeamChoice;
    ASSERT_GE(team, 1);
    std::vector<uint32_t> chosen;
    {
      const Picture shot = p.Screen();
      for (int32_t y = DifficultyRow.y; y < DifficultyRow.y + DifficultyRow.h; y++)
        for (int32_t x = DifficultyRow.x; x < DifficultyRow.x + DifficultyRow.w; x++) chosen.push_back(shot.at(x, y));
    }
    ASSERT_TRUE(p.ClickButton(play::Start));
    for (int32_t i = 0; i < 100 && p.Mode() != gmScrollMap; i++) {
      p.Frames(10);
      if (p.ButtonRect(mcContinue)) p.ClickButton(mcContinue);
    }
    ASSERT_EQ(p.Mode(), gmScrollMap);
    EXPECT_EQ(MyTeam, team);
    EXPECT_EQ(Difficulty, Medium);

    // Out of the game by the in-game options, and a new campaign.
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(PanelOptions).has_value(); }, 300, "the Options button"));
    ASSERT_TRUE(p.ClickButton(PanelOptions));
    ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
    ASSERT_TRUE(p.ClickButton(mcLeaveGame));
    for (int32_t i = 0; i < 20 && p.Mode() != gmMainMenu; i++) {
      p.Frames(10);
      if (p.Shows("?")) p.Key(SDLK_y);
    }
    ASSERT_TRUE(p.WaitForMode(gmMainMenu));
    ASSERT_TRUE(p.ClickButton(mcCampaign));
    ASSERT_TRUE(p.WaitForMode(gmNetGame));
    p.MoveTo(20, 20);
    p.Frames(3);
    EXPECT_EQ(MyTeamChoice, team) << "the gang of the last campaign";
    EXPECT_EQ(CurrGame.Difficulty, Medium) << "the difficulty of the last campaign";
    const Picture shot = p.Screen();
    int32_t differ = 0;
    size_t k = 0;
    for (int32_t y = DifficultyRow.y; y < DifficultyRow.y + DifficultyRow.h; y++)
      for (int32_t x = DifficultyRow.x; x < DifficultyRow.x + DifficultyRow.w; x++) differ += shot.at(x, y) != chosen[k++];
    EXPECT_EQ(differ, 0) << "the difficulty row as the player left it";
  });
}

}  // namespace
