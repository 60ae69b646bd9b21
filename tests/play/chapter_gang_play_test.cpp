// A chapter begun with each of the four gangs through the gang choice: its
// intro names the rival by the colour it plays in, never the player's own,
// and the mission runs on as it does for any gang.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_steps.h"
#include "net/end_game_reasons.h"
#include "ui/language_text.h"
#include "ui/text_ids.h"
#include "world/team_data.h"
#include "world/team_info.h"
#include "world/world_state.h"

namespace {

// The gangs whose names the shown texts hold.
std::vector<int32_t> GangsNamed(const Player& p) {
  std::vector<int32_t> named;
  for (int32_t t = 1; t < TeamCount; t++)
    if (play::ShowsWrapped(p, GetMessageText(TeamNameText(t)))) named.push_back(t);
  return named;
}

// The third chapter: the rival is a gang of the map's third slot, the
// mission lasts long past a month.
TEST(ChapterGangPlay, EveryGangPlaysTheThirdChapterAgainstARivalTheIntroNames) {
  for (int32_t gang = 1; gang < TeamCount; gang++) {
    SCOPED_TRACE("gang " + std::to_string(gang));
    PlayGame({{"-J3"}}, [&](Player& p) {
      while (p.Mode() == gmShowTitle) p.Key(SDLK_SPACE);
      ASSERT_TRUE(p.WaitForMode(gmMainMenu));
      ASSERT_TRUE(p.ClickButton(mcCampaign));
      ASSERT_TRUE(p.WaitForMode(gmNetGame));
      ASSERT_TRUE(p.ClickButton(play::GangPictureFirst + gang - 1));
      ASSERT_TRUE(p.ClickButton(play::DifficultyFirst + 2));
      ASSERT_TRUE(p.ClickButton(play::Start));
      ASSERT_TRUE(p.WaitForMode(gmMapIntro));
      ASSERT_EQ(int32_t(MyTeam), gang);
      ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcContinue).has_value(); }, 3000, "Continue"));
      p.Frames(120);  // the text typed out
      const std::vector<int32_t> named = GangsNamed(p);
      EXPECT_FALSE(named.empty()) << p.TextDump();
      for (int32_t t : named) {
        EXPECT_NE(t, gang) << "the intro names the player's own gang as the rival\n" << p.TextDump();
        EXPECT_TRUE(TeamInfo[t].Active && TeamInfo[t].Computer) << "the intro names gang " << t << ", who is not here";
      }
      ASSERT_TRUE(p.ClickButton(mcContinue));
      ASSERT_TRUE(p.WaitForMode(gmBriefing));
      ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcContinue).has_value(); }, 3000, "Continue"));
      ASSERT_TRUE(p.ClickButton(mcContinue));
      ASSERT_TRUE(p.WaitForMode(gmScrollMap));

      const int32_t start = p.Day();
      p.ExpectEnd();
      while (p.Day() - start < 60 && p.Mode() == gmScrollMap && !EndGameReason) p.WaitDays(1);
      EXPECT_EQ(EndGameReason, ReasonNone) << "the game ended on day " << p.Day() - start;
      EXPECT_EQ(TeamRecords[gang].Status & 1u, 0u) << "the player's gang is out";
      EXPECT_GE(p.Day() - start, 60);
    });
  }
}

}  // namespace
