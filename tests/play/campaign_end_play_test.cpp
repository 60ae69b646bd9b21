// The end of the campaign as a player meets it: the last mission won, the
// level-complete screen's Continue, the winning film, and then the main menu,
// not the finished mission's map. (The mission end pulls the map mode before
// it shows the level-complete screen, so its Continue leaves the game.)
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "platform/mode_stack.h"
#include "play_steps.h"
#include "support/player.h"
#include "ui/front_end.h"

namespace {

constexpr int32_t LastMission = 53;

TEST(CampaignEndPlay, AfterTheLastMissionIsWonTheGameLeavesTheMapForTheMenu) {
  PlayGame({}, [&](Player& p) {
    ASSERT_TRUE(play::ToMainMenu(p));
    ASSERT_TRUE(p.ClickButton(mcCampaign));
    ASSERT_TRUE(play::OnToTheMap(p)) << "mode " << p.Mode();
    // The campaign's last mission, its goal met: every rival is out of the
    // city. (The test stands in for the campaign up to here.)
    LevelNo = LastMission;
    for (int32_t s = 2; s <= 4; s++) TeamRecords[TeamOrder[s]].Status |= 0x1;
    ASSERT_TRUE(p.WaitForMode(gmLevelComplete, 20000)) << "mode " << p.Mode();
    for (int32_t i = 0; i < 60 && p.Mode() == gmLevelComplete; i++) {
      if (p.ButtonRect(mcContinue)) p.ClickButton(mcContinue);
      p.Frames(30);
    }
    // The winning film plays out, then the game is left for the main menu:
    // the finished mission's map never shows again, and a new campaign would
    // start from the first mission.
    bool mapAgain = false;
    for (int32_t i = 0; i < 400 && p.Mode() != gmMainMenu; i++) {
      mapAgain |= p.Mode() == gmScrollMap;
      p.Frames(10);
    }
    EXPECT_FALSE(mapAgain) << "back on the finished mission's map";
    EXPECT_EQ(p.Mode(), gmMainMenu);
    EXPECT_EQ(LevelNo, 0);
  });
}

}  // namespace
