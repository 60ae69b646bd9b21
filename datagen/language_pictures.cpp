// The pictures with words, once per language: a language's own copy of every
// picture whose words differ from the English one, in the language's folder
// below the picture's own folder (GFX/GER/TEAM1.FLC). The game looks there
// first for the language it runs in.
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "art_words.h"
#include "writers.h"

namespace {

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void WriteLanguagePictures(const fs::path& root) {
  static const char* const codes[] = {"ENG", "FRE", "GER", "ITA", "SPA", "POR", "TAI"};
  static const char* const folders[] = {"GFX", "FLICS", "DATA"};
  const int keep = ArtLanguage();
  for (int lang = 1; lang < 7; lang++) {
    for (const char* f : folders) fs::remove_all(root / f / codes[lang]);
    const fs::path scratch = root / (std::string("LANG-") + codes[lang] + ".TMP");
    fs::remove_all(scratch);
    SetArtLanguage(lang);
    WritePanelSprites(scratch);
    WritePanelAnimations(scratch);
    for (const auto& e : fs::recursive_directory_iterator(scratch)) {
      if (!e.is_regular_file()) continue;
      const fs::path rel = e.path().lexically_relative(scratch);
      const fs::path english = root / rel;
      if (!fs::exists(english)) throw std::runtime_error(rel.string() + " has no English picture");
      if (Bytes(e.path()) == Bytes(english)) continue;
      const fs::path own = root / rel.parent_path() / codes[lang] / rel.filename();
      fs::create_directories(own.parent_path());
      fs::rename(e.path(), own);
    }
    fs::remove_all(scratch);
  }
  SetArtLanguage(keep);
}
