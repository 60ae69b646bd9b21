// Writes a complete installation tree for the game.
#include <cstdio>
#include <exception>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art.h"
#include "art_words.h"
#include "canvas.h"
#include "writers.h"

// Turns the command line into one run of the data writers. Options are parsed first, then the
// writer names in --only are checked against the table, and only then is the output folder created
// and the chosen writers run in table order. Bad usage ends with 2 before anything is written, and
// an exception from a writer ends with 1.
int main(int argc, char** argv) {
  // The installation's language: its number in INSTALL.DAT. The pictures are
  // written in English and, where they carry words, in every other language.
  static const char* const codes[] = {"ENG", "FRE", "GER", "ITA", "SPA", "POR", "TAI"};
  std::vector<std::string> args;
  int language = 0;
  std::string only;  // the writers to run, by name, comma-separated; empty: all
  static const char usage[] =
      "usage: bfdatagen [--language CODE] [--only WRITER,...] OUTPUT-FOLDER [RENDERED-MUSIC-FOLDER]\n"
      "  Writes the game's data set into OUTPUT-FOLDER; the music is taken from\n"
      "  RENDERED-MUSIC-FOLDER (the build's music folder), without it the data\n"
      "  set gets simple tones.\n"
      "  --language CODE  the installation's language: ENG FRE GER ITA SPA POR TAI\n"
      "  --only WRITER,...  run only the named writers\n"
      "  -h, --help       print this and end\n";
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      return 0;
    }
    // As the last argument, with no value after it, this falls through to the unknown-option
    // error; --language does the same.
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      // The added commas let a name be matched whole: "maps" becomes ",maps,", so a part of a name
      // finds nothing.
      only = std::string(",") + argv[++i] + ",";
      continue;
    }
    if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc) {
      // -1 marks "no match yet"; a known code replaces it with its index, so GER gives 2. Case
      // matters.
      language = -1;
      for (int k = 0; k < 7; k++)
        if (std::strcmp(argv[i + 1], codes[k]) == 0) language = k;
      if (language < 0) {
        std::fprintf(stderr, "bfdatagen: unknown language \"%s\" (ENG FRE GER ITA SPA POR TAI)\n", argv[i + 1]);
        return 2;
      }
      i++;
    } else if (argv[i][0] == '-') {
      std::fprintf(stderr, "bfdatagen: unknown option \"%s\" (a folder name may not start with '-')\n%s", argv[i],
                   usage);
      return 2;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (args.size() != 1 && args.size() != 2) {
    std::fputs(usage, stderr);
    return 2;
  }
  try {
    fs::path root = args[0];
    const fs::path music = args.size() == 2 ? fs::path(args[1]) : fs::path();
    // Each writer by its name for --only, in the order they run.
    const std::vector<std::pair<const char*, std::function<void()>>> writers = {
        {"install", [&] { WriteInstallFile(root, language); }},
        {"system", [&] { WriteSystemIni(root); }},
        {"constants", [&] { WriteGameConstants(root); }},
        {"sounds", [&] { WriteSoundFiles(root, music); }},
        {"palettes", [&] { WritePalettes(root); }},
        {"houses", [&] { WriteHouseSprites(root); }},
        {"people", [&] { WritePeopleSprites(root); }},
        {"objects", [&] { WriteObjectSprites(root); }},
        {"panels", [&] { WritePanelSprites(root); }},
        {"fonts", [&] { WriteFontSprites(root); }},
        {"animations", [&] { WritePanelAnimations(root); }},
        {"maps", [&] { WriteMaps(root); }},
        {"text", [&] { WriteTextFile(root); }},
        {"pictures", [&] { WriteLanguagePictures(root); }},
    };
    // Known names are struck out of a copy. Each erase leaves the closing comma, which opens the
    // next name: ",maps,text," becomes ",text," and then ",". The inner loop also removes repeats.
    std::string unknown = only;
    for (const auto& w : writers) {
      const std::string key = std::string(",") + w.first + ",";
      for (size_t at; (at = unknown.find(key)) != std::string::npos;) unknown.erase(at, key.size() - 1);
    }
    if (unknown.find_first_not_of(',') != std::string::npos) {
      std::fprintf(stderr, "bfdatagen: --only names an unknown writer in \"%s\"\n", only.substr(1, only.size() - 2).c_str());
      return 2;
    }
    fs::create_directories(root);
    // Table order counts, not the order given in --only. "pictures" has to follow "panels" and
    // "animations", because it compares its copies with their English files and throws if one is
    // absent; run alone, it needs those files from an earlier run.
    for (const auto& [name, write] : writers)
      if (only.empty() || only.find(std::string(",") + name + ",") != std::string::npos) write();
    ReportMissingArt();
    ReportUntranslatedArtWords();
    ReportTextsTooWide();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bfdatagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
