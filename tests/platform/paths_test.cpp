// The path resolver: "\" separators and letter case.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/paths.h"
#include "support/paths.h"

namespace {

TEST(Paths, ComponentsMatchInAnyCase) {
  auto root = FreshTempDir("paths");
  std::filesystem::create_directories(root / "SETTINGS");
  std::filesystem::create_directories(root / "SFX/ENG");
  std::ofstream(root / "SETTINGS/SYSTEM.INI") << "x";
  std::ofstream(root / "Mixed.Dat") << "x";
  std::string r = root.string();
  struct Case {
    std::string in, out;
  } cases[] = {
      {r + "/settings\\system.ini", r + "/SETTINGS/SYSTEM.INI"},
      {r + "\\SETTINGS\\SYSTEM.INI", r + "/SETTINGS/SYSTEM.INI"},
      {r + "/./sfx\\eng\\", r + "/./SFX/ENG/"},
      {r + "/mixed.dat", r + "/Mixed.Dat"},
      {r + "/settings\\new.ini", r + "/SETTINGS/new.ini"},  // a file to be made keeps its spelling
      {r + "/nothing/here", r + "/nothing/here"},
      {r + "//SETTINGS", r + "/SETTINGS"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.in), c.out) << c.in;
  std::FILE* f = OpenGameFile(r + "\\Settings\\System.Ini", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  auto saved = std::filesystem::current_path();
  std::filesystem::current_path(root);
  EXPECT_EQ(ResolvePath(".\\settings\\SYSTEM.INI"), "./SETTINGS/SYSTEM.INI");
  EXPECT_EQ(ResolvePath("settings\\"), "SETTINGS/");
  std::filesystem::current_path(saved);
}

// What a message shows: the path below the data folder the game runs in,
// with "/" and the folders' own spelling, whether the file is there or not.
TEST(Paths, ShownPathsAreTheDataFoldersOwn) {
  auto root = FreshTempDir("shown");
  std::filesystem::create_directories(root / "DATA");
  std::ofstream(root / "DATA/MEN.SPR") << "x";
  auto saved = std::filesystem::current_path();
  std::filesystem::current_path(root);
  struct Case {
    std::string in, out;
  } cases[] = {
      {".\\data\\MEN.SPR", "DATA/MEN.SPR"},
      {".\\data\\gone.spr", "DATA/gone.spr"},
      {".\\.\\data\\\\MEN.SPR", "DATA/MEN.SPR"},
      {"data/./MEN.SPR", "DATA/MEN.SPR"},
      {"settings\\INSTALL.DAT", "settings/INSTALL.DAT"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownPath(c.in), c.out) << c.in;
  std::filesystem::current_path(saved);
  EXPECT_EQ(ShownPath(root.string() + "\\data\\MEN.SPR"), root.string() + "/DATA/MEN.SPR");
}

}  // namespace
