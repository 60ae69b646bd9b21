// Writes the music as MIDI files, NAME.mid in the given folder, each piece
// played once with a bar of rest after it: the build renders them and the
// data-set generator folds what still rings after the end into the start,
// where it sounds when the game plays the piece again.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "compose.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bfmusic OUTPUT-FOLDER\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  for (const music::Piece& p : music::Pieces()) {
    const std::filesystem::path file = std::filesystem::path(argv[1]) / (p.name + ".mid");
    std::ofstream out(file, std::ios::binary);
    out << music::MidiFile(p, 1);
    if (!out) {
      std::fprintf(stderr, "bfmusic: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
