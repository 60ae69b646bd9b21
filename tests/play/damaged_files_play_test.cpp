// Damaged files the program can do without, as a player meets them: the main
// menu's title picture damaged, the menu comes up without it and plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/mode_stack.h"
#include "support/player.h"
#include "ui/front_end.h"

namespace {

namespace fs = std::filesystem;

TEST(DamagedFilesPlay, ADamagedTitlePictureLeavesTheMenuWithoutIt) {
  PlayOptions how;
  how.prepare = [](const fs::path& folder) {
    std::fstream f(folder / "GFX/BKFTITLE.FLC", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    f.write("xx", 2);  // no FLC file any more
  };
  const PlayEnd end = PlayGame(how, [&](Player& p) {
    while (p.Mode() == gmShowTitle) p.Key(SDLK_SPACE);
    ASSERT_TRUE(p.WaitForMode(gmMainMenu));
    EXPECT_TRUE(p.WaitForText("New campaign")) << p.TextDump();
    p.Frames(120);  // the menu's picture has been drawn and stays
    EXPECT_EQ(p.Mode(), gmMainMenu);
    EXPECT_TRUE(p.ButtonRect(mcCampaign).has_value());
    ASSERT_TRUE(p.ClickButton(mcOptions));
    EXPECT_TRUE(p.WaitForMode(gmChangeOpts));
  });
  EXPECT_FALSE(end.programEnded) << end.errorLog;
  EXPECT_EQ(end.errorLog, "");
}

}  // namespace
