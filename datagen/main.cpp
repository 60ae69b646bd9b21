// Writes a complete installation tree for the game.
#include <cstdio>
#include <exception>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "art.h"
#include "art_words.h"
#include "canvas.h"
#include "writers.h"

int main(int argc, char** argv) {
  // The installation's language: its number in INSTALL.DAT. The pictures are
  // written in English and, where they carry words, in every other language.
  static const char* const codes[] = {"ENG", "FRE", "GER", "ITA", "SPA", "POR", "TAI"};
  std::vector<std::string> args;
  int language = 0;
  static const char usage[] =
      "usage: bfdatagen [--language CODE] OUTPUT-FOLDER [RENDERED-MUSIC-FOLDER]\n"
      "  Writes the game's data set into OUTPUT-FOLDER; the music is taken from\n"
      "  RENDERED-MUSIC-FOLDER (the build's music folder), without it the data\n"
      "  set gets simple tones.\n"
      "  --language CODE  the installation's language: ENG FRE GER ITA SPA POR TAI\n"
      "  -h, --help       print this and end\n";
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc) {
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
    fs::create_directories(root);
    WriteInstallFile(root, language);
    WriteSystemIni(root);
    WriteGameConstants(root);
    WriteSoundFiles(root, args.size() == 2 ? fs::path(args[1]) : fs::path());
    WritePalettes(root);
    WriteHouseSprites(root);
    WritePeopleSprites(root);
    WriteObjectSprites(root);
    WritePanelSprites(root);
    WriteFontSprites(root);
    WritePanelAnimations(root);
    WriteMaps(root);
    WriteTextFile(root);
    WriteLanguagePictures(root);
    ReportMissingArt();
    ReportUntranslatedArtWords();
    ReportTextsTooWide();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bfdatagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
