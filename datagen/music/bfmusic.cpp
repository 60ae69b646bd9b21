// Writes the music as MIDI files, NAME.mid in the given folder, each piece
// played twice: the build renders them and the data-set generator cuts
// one loop from the second round, so the sound still ringing from the first
// round is where it will be when the loop comes round.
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
    out << music::MidiFile(p, 2);
    if (!out) {
      std::fprintf(stderr, "bfmusic: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
