// Writes a complete installation tree for the game.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "art.h"
#include "writers.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: bfdatagen OUTPUT-FOLDER [RENDERED-MUSIC-FOLDER]\n");
    return 2;
  }
  try {
    fs::path root = argv[1];
    fs::create_directories(root);
    WriteInstallFile(root);
    WriteSystemIni(root);
    WriteGameConstants(root);
    WriteSoundFiles(root, argc == 3 ? fs::path(argv[2]) : fs::path());
    WritePalettes(root);
    WriteHouseSprites(root);
    WritePeopleSprites(root);
    WriteObjectSprites(root);
    WritePanelSprites(root);
    WriteFontSprites(root);
    WritePanelAnimations(root);
    WriteMaps(root);
    WriteTextFile(root);
    ReportMissingArt();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bfdatagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
