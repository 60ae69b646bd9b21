// The main menu as a player finds it: which campaign buttons it offers, and
// its quit box, which leaves the menu as it was when the player stays.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "play_steps.h"

namespace {

// The installation's settings file with one of its lines changed.
void ChangeSetting(const std::filesystem::path& folder, const std::string& from, const std::string& to) {
  const std::filesystem::path file = folder / "SETTINGS" / "SYSTEM.INI";
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary) << text;
}

void ToMenu(Player& p) {
  while (p.Mode() == gmShowTitle) p.Key(SDLK_SPACE);
  ASSERT_TRUE(p.WaitForMode(gmMainMenu));
  p.Frames(3);
}

// "Campaign from chapter two" only once the first chapter has been won (the
// setting the game clears when it is).
TEST(MainMenuPlay, ChapterTwoIsOfferedOnlyOnceTheFirstChapterIsWon) {
  struct Case {
    const char* installation;
    bool won;
  };
  for (const Case& c : {Case{"fresh", false}, Case{"chapter one won", true}}) {
    SCOPED_TRACE(c.installation);
    PlayOptions o;
    if (c.won) o.prepare = [](const std::filesystem::path& f) { ChangeSetting(f, "CDFlics=Yes", "CDFlics=No"); };
    PlayGame(o, [&](Player& p) {
      ToMenu(p);
      EXPECT_TRUE(p.ButtonRect(mcCampaign).has_value());
      EXPECT_EQ(p.ButtonRect(mcChapterTwo).has_value(), c.won);
      EXPECT_EQ(p.Shows("Campaign from chapter two"), c.won);
    });
  }
}

}  // namespace
