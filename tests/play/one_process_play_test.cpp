// Several starts of the program in one process, each ended where a player
// may leave it: every start finds the program as a fresh installation does,
// and none leaves memory behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/memory.h"
#include "play_steps.h"

namespace {

namespace fs = std::filesystem;

// The main menu as it shows a few frames after the title was skipped.
Picture MenuPicture(Player& p) {
  EXPECT_TRUE(play::ToMainMenu(p));
  p.MoveTo(20, 20);  // off every button
  p.Frames(10);
  return p.Screen();
}

int32_t Differing(const Picture& a, const Picture& b) {
  int32_t n = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i++) n += a.pixels[i] != b.pixels[i];
  return n;
}

TEST(OneProcessPlay, EachStartFindsAFreshProgramAndLeavesNoMemory) {
  const int64_t before = MemTotal;  // what earlier tests of this process left
  Picture fresh;
  PlayGame({}, [&](Player& p) { fresh = MenuPicture(p); });
  ASSERT_EQ(fresh.pixels.size(), size_t(800 * 600));

  // Ended on the options screen, with the menu's title picture damaged.
  PlayOptions damaged;
  damaged.prepare = [](const fs::path& folder) {
    std::fstream f(folder / "GFX/BKFTITLE.FLC", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    f.write("xx", 2);
  };
  PlayGame(damaged, [](Player& p) {
    MenuPicture(p);
    ASSERT_TRUE(p.ClickButton(mcOptions));
    ASSERT_TRUE(p.WaitForMode(gmChangeOpts));
  });
  EXPECT_EQ(MemTotal, before) << "bytes left by a program ended on the options screen";

  // Ended on the set-up screen, with the gangs' pictures up.
  PlayGame({}, [](Player& p) {
    MenuPicture(p);
    ASSERT_TRUE(p.ClickButton(mcCampaign));
    ASSERT_TRUE(p.WaitForMode(gmNetGame));
    p.Frames(10);
  });
  EXPECT_EQ(MemTotal, before) << "bytes left by a program ended on the set-up screen";

  // Ended inside a game.
  PlayGame({}, [](Player& p) { play::StartCampaign(p); });
  EXPECT_EQ(MemTotal, before) << "bytes left by a program ended inside a game";

  // The next start: the menu with its title picture, and a quit box that
  // goes when the player stays.
  PlayGame({}, [&](Player& p) {
    const Picture menu = MenuPicture(p);
    EXPECT_LT(Differing(menu, fresh), 800 * 600 / 50) << "the menu looks as on a fresh start";
    ASSERT_TRUE(p.ClickButton(mcQuit));
    ASSERT_TRUE(p.WaitForText("Quit Brickfeud 2?"));
    p.Key(SDLK_n);
    p.MoveTo(20, 20);
    p.Frames(3);
    EXPECT_EQ(p.Mode(), gmMainMenu);
    EXPECT_FALSE(p.Shows("Quit Brickfeud 2?"));
    EXPECT_LT(Differing(p.Screen(), menu), 800 * 600 / 50) << "the box is gone from the menu";
  });
}

}  // namespace
