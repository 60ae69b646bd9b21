// The headquarters' page as a player reads it: its training buttons say what
// they take, for one worker as for several.
#include <gtest/gtest.h>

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

}  // namespace
