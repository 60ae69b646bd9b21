// One data set serves every language: each picture that carries words has a
// copy per language in the language's folder below its own, every picture
// without words is only the shared one, and the installation's language is
// the only thing a data set written for another language changes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/game_process.h"
#include "support/paths.h"

namespace fs = std::filesystem;

namespace {

const char* const Codes[] = {"FRE", "GER", "ITA", "SPA", "POR", "TAI"};

// Pictures whose words differ in every language, and pictures without words.
// The films tell their stories in pictures alone.
const char* const Worded[] = {"GFX/TEAM1S.FLC",   "GFX/TEAM2S.FLC",   "GFX/BGGAMEMN.FLC", "GFX/BGCITY.FLC",
                              "GFX/CTWORKER.FLC", "FLICS/STATUS.FLC", "FLICS/DINER2.FLC", "GFX/BKFTITLE.FLC",
                              "DATA/BUTTONS.SPR", "DATA/STATUS.SPR"};
const char* const Wordless[] = {"GFX/ANIMWIND.FLC", "GFX/BGHQ.FLC",   "FLICS/UA_GHOSTA.FLC", "DATA/HOUSES01.SPR",
                                "DATA/FONTS.SPR",   "DATA/MEN.SPR",   "FLICS/WIN_.AVI",      "FLICS/INTRO_.AVI"};

// The language's copy of a file: FOLDER/CODE/NAME.
fs::path Own(const fs::path& tree, const std::string& file, const char* code) {
  const fs::path f(file);
  return tree / f.parent_path() / code / f.filename();
}

TEST(DatagenLanguage, WordedPicturesHaveACopyPerLanguageAndTheRestIsShared) {
  const fs::path tree = GameDataDir();
  for (const char* f : Worded) {
    std::set<std::string> seen{ReadFile(tree / f)};
    for (const char* code : Codes) {
      const std::string mine = ReadFile(Own(tree, f, code));
      ASSERT_FALSE(mine.empty()) << code << " " << f;
      seen.insert(mine);
    }
    EXPECT_EQ(seen.size(), 7u) << f;  // English and six languages, each its own
  }
  for (const char* f : Wordless)
    for (const char* code : Codes) EXPECT_FALSE(fs::exists(Own(tree, f, code))) << code << " " << f;
  // A language folder holds only pictures the shared folder holds too.
  for (const char* folder : {"GFX", "FLICS", "DATA"})
    for (const char* code : Codes)
      for (const auto& e : fs::directory_iterator(tree / folder / code))
        EXPECT_TRUE(fs::exists(tree / folder / e.path().filename())) << e.path();
}

TEST(DatagenLanguage, TheInstallationsLanguageIsWhatADataSetForAnotherLanguageChanges) {
  const TempDir out = FreshTempDir("datagen-language");
  const fs::path tree = out / "TAI", log = out / "TAI.txt";
  // Only the writers of the files compared here, and of the worded pictures.
  const std::string command = DatagenBinary() + " --language TAI --only install,constants,panels,animations,maps,text,pictures " +
                              tree.string() + " 2>" + log.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(log);
  // Every picture word has its translations, and every word fits its picture.
  EXPECT_EQ(ReadFile(log).find("without a translation"), std::string::npos) << ReadFile(log);
  EXPECT_EQ(ReadFile(log).find("does not fit"), std::string::npos) << ReadFile(log);
  EXPECT_NE(ReadFile(tree / "SETTINGS/INSTALL.DAT").find("Language=6\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(GameDataDir() / "SETTINGS/INSTALL.DAT").find("Language=0\r\n"), std::string::npos);
  for (const char* f : Worded) {
    EXPECT_EQ(ReadFile(tree / f), ReadFile(GameDataDir() / f)) << f;
    EXPECT_EQ(ReadFile(Own(tree, f, "TAI")), ReadFile(Own(GameDataDir(), f, "TAI"))) << f;
  }
  for (const char* f : {"DATA/TEXT.TAI", "DATA/KV.INI", "DATA/LEV01.DAT"})
    EXPECT_EQ(ReadFile(tree / f), ReadFile(GameDataDir() / f)) << f;
  // A language the game does not know is refused.
  const std::string bad = DatagenBinary() + " --language XXX " + (out / "bad").string() + " 2>/dev/null";
  EXPECT_NE(std::system(bad.c_str()), 0);
  EXPECT_FALSE(fs::exists(out / "bad/SETTINGS/INSTALL.DAT"));
  // Nor is a writer it does not have.
  const std::string unknown = DatagenBinary() + " --only install,nothing " + (out / "unknown").string() + " 2>/dev/null";
  EXPECT_NE(std::system(unknown.c_str()), 0);
  EXPECT_FALSE(fs::exists(out / "unknown"));
}

}  // namespace

namespace {

// The generator's command line: --help prints it, a word starting with '-'
// is never taken for the output folder.
TEST(DatagenCommandLine, HelpPrintsTheUsageAndAnOptionIsNeverAFolder) {
  const TempDir out = FreshTempDir("datagen-cmdline");
  struct {
    std::string args;
    int exitCode;
    std::string output;  // in what it prints
  } cases[] = {
      {"--help", 0, "usage: bfdatagen [--language CODE] [--only WRITER,...] OUTPUT-FOLDER [RENDERED-MUSIC-FOLDER]\n"},
      {"-h", 0, "  --language CODE"},
      {"--folder", 2, "unknown option \"--folder\""},
      {"-x tree", 2, "a folder name may not start with '-'"},
      {"", 2, "usage: bfdatagen"},
  };
  for (const auto& c : cases) {
    const fs::path log = out / "log.txt";
    const std::string command =
        "cd " + out.string() + " && " + DatagenBinary() + " " + c.args + " >" + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args;
    EXPECT_NE(ReadFile(log).find(c.output), std::string::npos) << c.args << "\n" << ReadFile(log);
    fs::remove(log);
    // Nothing was written: no folder named after an option, no data set.
    EXPECT_TRUE(fs::is_empty(out)) << c.args;
  }
}

}  // namespace
