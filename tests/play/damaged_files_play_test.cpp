// Damaged files the program can do without, as a player meets them: the main
// menu's title picture damaged, the menu comes up without it and plays on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/mode_stack.h"
#include "play_steps.h"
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
    ASSERT_TRUE(play::ToMainMenu(p));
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

// The pictures a player passes on the way into a game, all damaged at once:
// the logos, the options' and set-up screen's backgrounds, the gangs' pictures,
// the status animation and the headquarters page's picture. Each is left out
// with a line in the debug log, before its first frame is drawn, and the
// player plays on (a file shorter than a header was written past before).
TEST(DamagedFilesPlay, DamagedPicturesAreLeftOutAndThePlayerPlaysOn) {
  const char* const files[] = {"GFX/QORV.FLC",  "GFX/BKFLOGO.FLC", "GFX/BGSYSTMN.FLC", "GFX/BGTEAMSL.FLC",
                               "GFX/TEAM2.FLC", "GFX/TEAM1S.FLC",  "FLICS/STATUS.FLC", "GFX/BGHQ.FLC"};
  const struct {
    const char* what;
    const char* fault;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut to 20 bytes", "shorter than a header", [](std::string& f) { f.resize(20); }},
      {"another magic", "not a FLC file", [](std::string& f) { f.replace(4, 2, "xx"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayOptions how;
    how.prepare = [&](const fs::path& folder) {
      for (const char* name : files) {
        std::string bytes;
        {
          std::ifstream in(folder / name, std::ios::binary);
          bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_GT(bytes.size(), 200u) << name;
        c.damage(bytes);
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
      }
    };
    setenv("BRICKFEUD_DEBUG_LOG", "1", 1);
    ::testing::internal::CaptureStderr();
    const PlayEnd end = PlayGame(how, [&](Player& p) {
      ASSERT_TRUE(play::ToMainMenu(p));
      ASSERT_TRUE(p.ClickButton(mcOptions));
      ASSERT_TRUE(p.WaitForMode(gmChangeOpts));
      ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcBack).has_value(); }, 60, "the options' Back"));
      ASSERT_TRUE(p.ClickButton(mcBack));
      play::StartCampaign(p);
      ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
      ASSERT_TRUE(p.WaitForMode(gmHomebase));
      p.Frames(10);
      ASSERT_TRUE(p.ClickButton(565));
      ASSERT_TRUE(p.WaitForMode(gmScrollMap));
      EXPECT_TRUE(p.WaitDays(1)) << "the game goes on";
    });
    const std::string log = ::testing::internal::GetCapturedStderr();
    unsetenv("BRICKFEUD_DEBUG_LOG");
    EXPECT_FALSE(end.programEnded) << end.errorLog;
    EXPECT_EQ(end.errorLog, "");
    for (const char* name : files)
      EXPECT_NE(log.find(std::string(name) + " is damaged (" + c.fault + ")"), std::string::npos) << name << "\n" << log;
  }
}

}  // namespace
