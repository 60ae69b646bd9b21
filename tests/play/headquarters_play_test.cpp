// The headquarters' page as a player reads it: its training buttons say what
// they take, for one worker as for several; its figures what the gang owns.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "game/team_money.h"
#include "play_steps.h"
#include "sim/char_types.h"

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

}  // namespace
