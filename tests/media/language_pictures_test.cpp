// The pictures that carry words follow the language the game runs in: whole
// loads, spooled animations and the sprite banks take the language's own
// copy from the data set, every other picture is the one shared file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "media/spool.h"
#include "platform/install_paths.h"
#include "platform/language_table.h"
#include "platform/packed_file.h"
#include "sprite_fixture.h"
#include "support/paths.h"

namespace {

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Loaded(const char* dir, const char* name) {
  uint8_t* data = LoadFile(dir, name, nullptr, 0);
  uint32_t n;
  std::memcpy(&n, data - 4, 4);
  std::string out(reinterpret_cast<const char*>(data), n);
  FreeFile(data);
  return out;
}

// The file of the language's folder when the language has one, else the shared one.
std::filesystem::path Own(const char* folder, const char* file, int32_t lang) {
  if (lang == 0) return GameDataDir() / folder / file;
  return GameDataDir() / folder / LanguageTable[lang].textCode / file;
}

class LanguagePictures : public SpriteTest {
 protected:
  void TearDown() override {
    Language = 0;
    SpriteTest::TearDown();
  }
};

TEST_F(LanguagePictures, EachLanguageLoadsItsOwnWordedPicturesAndSharesTheRest) {
  // Pictures whose words differ in every language.
  const struct {
    const char* dir;
    const char* name;
    const char* folder;
    const char* file;
  } worded[] = {{GfxDir, "TEAM1S.", "GFX", "TEAM1S.FLC"},
                {GfxDir, "BGGAMEMN.", "GFX", "BGGAMEMN.FLC"},
                {FlicsDir, "STATUS.", "FLICS", "STATUS.FLC"},
                {DataDir, "BUTTONS.SPR", "DATA", "BUTTONS.SPR"}};
  for (const auto& w : worded) {
    std::set<std::string> seen;
    for (int32_t lang = 0; lang < LanguageCount; lang++) {
      Language = lang;
      const std::string got = Loaded(w.dir, w.name);
      ASSERT_TRUE(std::filesystem::exists(Own(w.folder, w.file, lang))) << lang << " " << w.file;
      EXPECT_EQ(got, Bytes(Own(w.folder, w.file, lang))) << lang << " " << w.file;
      seen.insert(got);
    }
    EXPECT_EQ(seen.size(), size_t(LanguageCount)) << w.file;  // seven languages, seven pictures
  }
  // Pictures without words, and files that are no pictures, are the same for every language.
  for (int32_t lang = 0; lang < LanguageCount; lang++) {
    Language = lang;
    EXPECT_EQ(Loaded(GfxDir, "ANIMWIND."), Bytes(GameDataDir() / "GFX/ANIMWIND.FLC")) << lang;
    EXPECT_EQ(Loaded(DataDir, "HOUSES01.SPR"), Bytes(GameDataDir() / "DATA/HOUSES01.SPR")) << lang;
    EXPECT_EQ(Loaded(DataDir, "KV.INI"), Bytes(GameDataDir() / "DATA/KV.INI")) << lang;
  }
}

TEST_F(LanguagePictures, SpooledAnimationsComeFromTheLanguagesFolder) {
  for (int32_t lang : {0, 2, 6}) {
    Language = lang;
    for (const char* name : {"MAPINT_3.", "ANIMWIND."}) {
      const char* dir = std::strcmp(name, "ANIMWIND.") == 0 ? GfxDir : FlicsDir;
      InitSpoolFlic(dir, name, 0, 0, 0);
      const std::string opened = SpoolFileName();
      CloseSpoolFlic();
      const std::string file = std::string(name) + "FLC";
      const bool own = lang != 0 && std::strcmp(name, "MAPINT_3.") == 0;
      EXPECT_EQ(opened, std::string(dir) + (own ? std::string(LanguageTable[lang].textCode) + "\\" : "") + file)
          << lang;
    }
  }
}

TEST_F(LanguagePictures, TheSpriteBanksHoldTheLanguagesButtonPictures) {
  const SpriteBank& b = SpriteBanks[spr::BankButtons];
  ASSERT_NE(b.pData, nullptr);
  const uint32_t english = b.nSprites;
  std::string before(reinterpret_cast<const char*>(b.pData), Bytes(GameDataDir() / "DATA/BUTTONS.SPR").size());
  for (int32_t lang : {2, 6}) {
    FreeFonts();
    FreePanelAnimations();
    FreeAllSpriteBanks();
    Language = lang;
    LoadSprites();
    ASSERT_NE(b.pData, nullptr);
    EXPECT_EQ(b.nSprites, english);
    const std::string own = Bytes(Own("DATA", "BUTTONS.SPR", lang));
    uint32_t n;
    std::memcpy(&n, b.pData - 4, 4);
    ASSERT_EQ(n, own.size()) << lang;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.pData), n), own) << lang;
    EXPECT_NE(std::string(reinterpret_cast<const char*>(b.pData), n), before) << lang;
  }
}

}  // namespace
