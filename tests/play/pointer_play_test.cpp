// The pointer as a player uses it: a refused click shakes the pointer, and
// the next click still does what it is for.
#include <gtest/gtest.h>

#include <functional>

#include "play_steps.h"
#include "world/team_data.h"

namespace {

enum : int32_t { Loan = 677, Repay = 678, Back = 565 };

// The refusal's shaking pointer lasts about two thirds of a second; a click
// made while it shakes acts at once.
TEST(PointerPlay, AClickRightAfterARefusalActs) {
  struct Case {
    const char* name;
    int32_t next;
    std::function<bool()> done;
  };
  const Case cases[] = {
      {"Back leaves the page", Back, [] { return CurrMode == gmScrollMap; }},
      {"a loan is taken", Loan, [] { return TeamRecords[MyTeam].Loan > 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayGame({}, [&](Player& p) {
      play::StartCampaign(p);
      ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
      ASSERT_TRUE(p.WaitForMode(gmHomebase));
      p.Frames(2);
      ASSERT_EQ(TeamRecords[MyTeam].Loan, 0);
      ASSERT_TRUE(p.ClickButton(Repay));  // no loan to repay: refused
      ASSERT_TRUE(p.WaitForText("You have no loan"));
      ASSERT_TRUE(p.ClickButton(c.next));
      EXPECT_TRUE(p.WaitFor(c.done, 30, c.name));
    });
  }
}

}  // namespace
