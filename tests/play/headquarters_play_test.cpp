// The headquarters' page as a player reads it: its training buttons say what
// they take, for one worker as for several; its figures what the gang owns.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/team_money.h"
#include "play_steps.h"
#include "sim/char_types.h"
#include "world/team_info.h"

namespace {

TEST(HeadquartersPlay, TheTrainingButtonsSayHowManyWorkersAtHomeTheyTake) {
  struct Case {
    int32_t button, type;
    const char* words;
  };
  const Case cases[] = {{701, 4, "Make tenants"}, {699, ctFixer, "Train a fixer"}, {700, ctGangster, "Train a gangster"}};
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
    ASSERT_TRUE(p.WaitForMode(gmHomebase));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.words);
      const std::optional<ScreenRect> r = p.ButtonRect(c.button);
      ASSERT_TRUE(r);
      p.MoveTo(r->cx(), r->cy());
      const std::string n = std::to_string(MenNeededAtHQ(c.type, MyTeam));
      const std::string hint = std::string(c.words) + " (workers at home needed: " + n + ")";
      EXPECT_TRUE(p.WaitFor([&] { return play::ShowsWrapped(p, hint); }, 200, hint));
      EXPECT_FALSE(p.Shows("1 workers")) << p.TextDump();
      p.MoveTo(r->cx(), r->y + r->h + 60);  // off the button: its hint goes
      p.Frames(4);
    }
  });
}

// At the start the gang owns its headquarters alone: the page's houses
// figure is the worth of a built headquarters, no less than its plot's.
TEST(HeadquartersPlay, TheHousesFigureIsWhatTheHeadquartersAreWorth) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
    ASSERT_TRUE(p.WaitForMode(gmHomebase));
    // The houses' figure shares its line with the rent's, left of it (the
    // tutorial hint's box may stand over the labels of the left column).
    ASSERT_TRUE(p.WaitForText("Rent: $"));
    const ScreenRect rent = *p.WhereIs("Rent: $");
    std::string figure;
    for (const ShownText& t : p.Texts())
      if (t.rect.y == rent.y && t.rect.x < rent.x && !t.text.empty() && std::isdigit(uint8_t(t.text[0])))
        figure = t.text;
    ASSERT_FALSE(figure.empty()) << p.TextDump();
    const HOUSE* hq = TeamRecords[MyTeam].HQ;
    ASSERT_NE(hq, nullptr);
    EXPECT_GE(std::stol(figure), HouseKinds[hq->kind].baseprice / 4) << "the houses are worth $" << figure;
  });
}

// The men page's list of rivals holds the other gangs in the game and no one
// else: not the council, and no heading over an empty list. Once in the first
// mission, where the gang is alone, and once in the third chapter's first,
// against a rival.
TEST(HeadquartersPlay, TheRivalsListedAreTheOtherGangsInTheGame) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const Case cases[] = {{"alone", {}}, {"against a rival", {"-J3"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGame({c.args}, [&](Player& p) {
      play::StartCampaign(p);
      ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
      ASSERT_TRUE(p.WaitForMode(gmHomebase));
      p.MoveTo(100, 300);  // off the panel, where no hover hint covers it
      ASSERT_TRUE(p.WaitForText("Rent: $"));
      p.Frames(4);
      // The list's rows: the panel's foot, below the last tenant row.
      auto listed = [&](int32_t t) {
        const char* name = TeamInfo[t].name.get();
        if (!name || !*name) return false;
        for (const ShownText& s : p.Texts())
          if (s.text == name && s.rect.y >= 360 && s.rect.y < 440 && s.rect.x < 640) return true;
        return false;
      };
      int32_t rivals = 0;
      for (int32_t t = 0; t < TeamCount; t++) {
        const bool rival = t != 0 && t != MyTeam && TeamInfo[t].Active;
        rivals += rival;
        EXPECT_EQ(listed(t), rival) << "team " << t << " (" << TeamInfo[t].name.get() << ")\n" << p.TextDump();
      }
      if (c.args.empty()) EXPECT_EQ(rivals, 0) << "the first mission has a rival gang";
      else EXPECT_GT(rivals, 0) << "the third chapter has no rival gang";
      EXPECT_EQ(p.Shows("Rivals:"), rivals > 0) << p.TextDump();
    });
  }
}

}  // namespace
