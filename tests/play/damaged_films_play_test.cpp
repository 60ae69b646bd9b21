// Damaged films as a player meets them: the chapter's film before the first
// mission is cut short, runs past the file's end or is no FLC file; the map
// intro and the briefing come up without it and the campaign starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "play_steps.h"
#include "support/player.h"

namespace {

namespace fs = std::filesystem;

void Damage(const fs::path& file, const std::function<void(std::string&)>& how) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 200u) << file;
  how(bytes);
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(DamagedFilmsPlay, ADamagedChapterFilmIsLeftOutAndTheCampaignStarts) {
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut in half", [](std::string& f) { f.resize(f.size() / 2); }},
      {"first chunk past the end", [](std::string& f) { f.replace(128 + 16, 4, "\xF0\xFF\xFF\x7F", 4); }},
      {"another magic", [](std::string& f) { f.replace(4, 2, "xx"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayOptions how;
    how.prepare = [&](const fs::path& folder) { Damage(folder / "FLICS/MAPINT_1.FLC", c.damage); };
    const PlayEnd end = PlayGame(how, [&](Player& p) {
      play::StartCampaign(p);
      p.Frames(30);
      EXPECT_EQ(p.Mode(), gmScrollMap);
    });
    EXPECT_FALSE(end.programEnded) << end.errorLog;
    EXPECT_EQ(end.errorLog, "");
  }
}

// The opening film after the title, damaged: the default animation plays in
// its place and the main menu comes up.
TEST(DamagedFilmsPlay, ADamagedOpeningFilmGivesWayToTheMainMenu) {
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut in half", [](std::string& f) { f.resize(f.size() / 2); }},
      {"another magic", [](std::string& f) { f.replace(0, 4, "RIFX"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayOptions how;
    how.prepare = [&](const fs::path& folder) { Damage(folder / "FLICS/INTRO_.AVI", c.damage); };
    const PlayEnd end = PlayGame(how, [&](Player& p) {
      ASSERT_TRUE(play::ToMainMenu(p));
      EXPECT_TRUE(p.WaitForText("New campaign")) << p.TextDump();
    });
    EXPECT_FALSE(end.programEnded) << end.errorLog;
    EXPECT_EQ(end.errorLog, "");
  }
}

}  // namespace
