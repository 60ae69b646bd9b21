// The first mission won from the main menu the way a player wins it, with
// clicks and keys alone, to the next mission's briefing: a worker sent home and made a tenant, a diner bought
// on a plot dragged to its largest, built, let, and its tenants set to turn
// out workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "play_steps.h"
#include "game/house_values.h"
#include "sim/char_types.h"
#include "ui/house_screens.h"
#include "sim/characters.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/oppn.h"

namespace {

// The panel buttons the player presses.
enum : int32_t { Back = 565, FirstProduct = 576 };

TEST(MissionOnePlay, WonFromTheMainMenuWithClicksAndKeys) {
  int32_t days = -1;
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    const int32_t firstDay = p.Day();

    HOUSE* diner = nullptr;
    play::LetTheFirstDiner(p, &diner);
    ASSERT_TRUE(diner);

    // Its tenants set to turn out workers: the button with the worker's picture.
    int32_t choices[3];
    HouseProductChoices(diner, choices);
    const int32_t* workers = std::find(choices, choices + 3, OccWorkers);
    ASSERT_NE(workers, choices + 3) << "the diner's tenants can turn out workers";
    const int32_t raiseWorkers = FirstProduct + int32_t(workers - choices);
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(raiseWorkers).has_value(); }, 60, "the workers' button"));
    ASSERT_TRUE(p.ClickButton(raiseWorkers));
    ASSERT_TRUE(p.WaitForText("Tenants now raise workers"));
    ASSERT_TRUE(p.ClickButton(Back));

    // Won: the level-complete step leads on to the second mission's briefing.
    ASSERT_TRUE(p.WaitFor([] { return LevelNo == 1 && CurrMode == gmBriefing; }, 3000, "the next mission's briefing"));
    days = p.Day() - firstDay;
    ASSERT_TRUE(p.WaitForText("Ground Work"));
  });
  std::printf("mission 1 won in %d game days\n", days);
  EXPECT_GT(days, 0);
}

}  // namespace
