// Writes a complete installation tree for the game.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bfdatagen OUTPUT-FOLDER\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  return 0;
}
