// The game's music: compositions of our own, a melody over chords, bass
// and drums, each a whole piece of at least a minute that the game plays
// round and round. The composer is shared by the MIDI
// writer (rendered with a General MIDI sound font) and by the generator's
// own fallback synthesiser.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace music {

constexpr int32_t DrumChannel = 9;  // the General MIDI percussion channel

// One note of a piece.
struct Note {
  double beat;   // from the start of the loop
  double beats;  // length
  int32_t key;   // MIDI key
  int32_t velocity;
  int32_t channel;
};

// One instrument of a piece, on its channel.
struct Part {
  int32_t channel;
  int32_t program;  // General MIDI program, 0-based (ignored on the drum channel)
  int32_t volume;   // channel volume 0..127
};

constexpr double MinimumSeconds = 60;  // a piece's least length

// A composition, played whole and then again from its start.
struct Piece {
  std::string name;  // the WAV file's base name
  int32_t bpm;
  int32_t bars;      // of four beats: the whole piece
  std::vector<Part> parts;
  std::vector<Note> notes;
  // The piece's length in seconds.
  double LoopSeconds() const { return bars * 4 * 60.0 / bpm; }
};

// The ten tracks and the screen music (TITLE, HQ, LEVEL1 .. LEVEL3).
std::vector<Piece> Pieces();

// A standard MIDI file of the piece played `loops` times, then a bar of rest
// for the last notes to ring out.
std::string MidiFile(const Piece& p, int32_t loops);

}  // namespace music
