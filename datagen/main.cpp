// Writes a complete installation tree for the game.
#include <cstdio>
#include <filesystem>

#include "writers.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bfdatagen OUTPUT-FOLDER\n");
    return 2;
  }
  std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root);
  WritePalettes(root);
  WriteMaps(root);
  return 0;
}
