// A data set written for another language: its installation file names the
// language, the pictures that carry words are drawn again in that language's
// words, and every picture without words is the English set's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_process.h"
#include "support/paths.h"

namespace fs = std::filesystem;

namespace {

// Pictures with words, and pictures without.
const char* const Worded[] = {"GFX/TEAM1.FLC",      "GFX/TEAM2S.FLC",   "GFX/BGSYSTMN.FLC", "GFX/BGCITY.FLC",
                              "GFX/CTWORKER.FLC",   "FLICS/STATUS.FLC", "FLICS/MAPINT_3.FLC", "FLICS/DINER2.FLC",
                              "FLICS/WIN_.AVI",     "DATA/BUTTONS.SPR"};
const char* const Wordless[] = {"GFX/ANIMWIND.FLC", "GFX/BGHQ.FLC", "DATA/HOUSES01.SPR", "DATA/FONTS.SPR", "DATA/LEV01.DAT",
                                "DATA/TEXT.GER",    "DATA/KV.INI"};

TEST(DatagenLanguage, PicturesWithWordsAreDrawnInTheInstallationsLanguage) {
  const TempDir out = FreshTempDir("datagen-language");
  const struct {
    const char* code;
    int number;
  } languages[] = {{"GER", 2}, {"TAI", 6}};
  for (const auto& l : languages) {
    const fs::path tree = out / l.code, log = out / (std::string(l.code) + ".txt");
    const std::string command = DatagenBinary() + " --language " + l.code + " " + tree.string() + " 2>" + log.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(log);
    EXPECT_EQ(ReadFile(log).find("without a translation"), std::string::npos) << ReadFile(log);
    EXPECT_NE(ReadFile(tree / "SETTINGS/INSTALL.DAT").find("Language=" + std::to_string(l.number) + "\r\n"),
              std::string::npos);
    for (const char* f : Worded) {
      const std::string mine = ReadFile(tree / f);
      ASSERT_FALSE(mine.empty()) << l.code << " " << f;
      EXPECT_NE(mine, ReadFile(GameDataDir() / f)) << l.code << " " << f;
    }
    for (const char* f : Wordless) EXPECT_EQ(ReadFile(tree / f), ReadFile(GameDataDir() / f)) << l.code << " " << f;
  }
  for (const char* f : Worded) EXPECT_NE(ReadFile(out / "GER" / f), ReadFile(out / "TAI" / f)) << f;
  // A language the game does not know is refused.
  const std::string bad = DatagenBinary() + " --language XXX " + (out / "bad").string() + " 2>/dev/null";
  EXPECT_NE(std::system(bad.c_str()), 0);
  EXPECT_FALSE(fs::exists(out / "bad/SETTINGS/INSTALL.DAT"));
}

}  // namespace
