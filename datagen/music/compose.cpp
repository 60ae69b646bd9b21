#include "compose.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace music {

namespace {

enum class Mode { Major, Minor, Dorian };
enum class Drums { None, Light, Rock, Brush, Latin, Dance, Timpani };
enum class Comp { Pad, Strum, Arpeggio, Stabs };  // how the chords are played
enum class Bass { Roots, Walking, Octaves, Pizzicato };

struct Recipe {
  const char* name;
  int32_t bpm, bars;
  int32_t tonic;  // MIDI key of the key's tonic near middle C
  Mode mode;
  std::array<int32_t, 4> progression;  // scale degrees 0..6, one chord a bar
  int32_t melody, chords, bass;        // General MIDI programs
  Comp comp;
  Bass bassStyle;
  Drums drums;
  uint32_t seed;
};

// No synth leads (80..87), synth brass (62, 63) or synth basses (38, 39):
// the General MIDI sound font renders them with their stereo halves opposed,
// so they sound hollow and cancel on one speaker.
// clang-format off
const Recipe Recipes[] = {
  {"M_EXPLOR", 100,  8, 62, Mode::Dorian, {0, 6, 5, 6}, 73, 48, 32, Comp::Pad,      Bass::Roots,     Drums::Light,   1},
  {"M_EPOCH",  112, 12, 60, Mode::Major,  {0, 4, 5, 3}, 56,  0, 33, Comp::Strum,    Bass::Octaves,   Drums::Rock,    2},
  {"M_LIFE",    96,  8, 67, Mode::Major,  {0, 3, 0, 4}, 71, 24, 32, Comp::Arpeggio, Bass::Roots,     Drums::Brush,   3},
  {"M_BELLI",  132, 12, 64, Mode::Minor,  {0, 5, 6, 0}, 29, 16, 34, Comp::Stabs,    Bass::Octaves,   Drums::Rock,    4},
  {"M_GENT",    84,  8, 65, Mode::Major,  {0, 5, 3, 4},  0, 49, 32, Comp::Pad,      Bass::Roots,     Drums::None,    5},
  {"M_TITAN",  108, 12, 69, Mode::Minor,  {0, 3, 4, 0}, 60, 48, 45, Comp::Pad,      Bass::Pizzicato, Drums::Timpani, 6},
  {"M_COCO",   116, 12, 60, Mode::Major,  {0, 3, 4, 3}, 114, 24, 32, Comp::Strum,   Bass::Roots,     Drums::Latin,   7},
  {"M_DANCE",  124, 12, 69, Mode::Minor,  {0, 5, 2, 6}, 17, 89, 33, Comp::Stabs,    Bass::Octaves,   Drums::Dance,   8},
  {"M_SCREAM", 140, 12, 71, Mode::Minor,  {0, 6, 5, 4}, 30, 18, 34, Comp::Stabs,    Bass::Octaves,   Drums::Rock,    9},
  {"M_OPERA",   76,  8, 62, Mode::Minor,  {0, 3, 5, 4}, 68, 48, 42, Comp::Pad,      Bass::Pizzicato, Drums::Timpani, 10},
  {"TITLE",    110,  8, 60, Mode::Minor,  {0, 5, 2, 6}, 61, 48, 33, Comp::Pad,      Bass::Octaves,   Drums::Rock,    11},
  {"HQ",        92,  8, 65, Mode::Major,  {1, 4, 0, 5}, 11,  4, 32, Comp::Arpeggio, Bass::Walking,   Drums::Brush,   12},
  {"LEVEL1",   104,  8, 67, Mode::Major,  {0, 5, 1, 4}, 65,  0, 32, Comp::Strum,    Bass::Walking,   Drums::Brush,   13},
  {"LEVEL2",    98,  8, 64, Mode::Minor,  {0, 3, 6, 2}, 12, 48, 33, Comp::Pad,      Bass::Roots,     Drums::Light,   14},
  {"LEVEL3",   120,  8, 62, Mode::Major,  {0, 4, 3, 4}, 56, 27, 33, Comp::Strum,    Bass::Octaves,   Drums::Rock,    15},
};
// clang-format on

constexpr int32_t MelodyCh = 0, ChordCh = 1, BassCh = 2, TimpaniCh = 3;

struct Rng {
  uint32_t s;
  uint32_t Next() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
  int32_t Below(int32_t n) { return int32_t(Next() % uint32_t(n)); }
};

const int32_t* ScaleOf(Mode m) {
  static const int32_t major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int32_t minor[7] = {0, 2, 3, 5, 7, 8, 10};
  static const int32_t dorian[7] = {0, 2, 3, 5, 7, 9, 10};
  return m == Mode::Major ? major : m == Mode::Minor ? minor : dorian;
}

// The key of scale step `step` (any integer) above the tonic.
int32_t KeyOf(const Recipe& r, int32_t step) {
  const int32_t octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
  const int32_t degree = step - 7 * octave;
  return r.tonic + 12 * octave + ScaleOf(r.mode)[degree];
}

// The melody: two-bar phrases, the first repeated over the changing chords,
// every fourth bar an answer, the last bar home on the tonic.
void Melody(const Recipe& r, Rng& rng, std::vector<Note>& out) {
  static const std::vector<std::vector<double>> rhythms = {
      {1, 0.5, 0.5, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 0.5, 0.5, 1}, {2, 1, 1}, {1, 1, 0.5, 0.5, 1}, {0.5, 1, 0.5, 2}};
  std::vector<std::vector<int32_t>> motifs;  // scale-step offsets from the chord root, per phrase bar
  std::vector<std::vector<double>> motifRhythms;
  for (int32_t m = 0; m < 4; m++) {
    const std::vector<double>& rh = rhythms[size_t(rng.Below(int32_t(rhythms.size())))];
    std::vector<int32_t> steps;
    int32_t at = rng.Below(3) * 2;  // a chord tone to start
    for (size_t i = 0; i < rh.size(); i++) {
      steps.push_back(at);
      const int32_t move = rng.Below(5) - 2;
      at = std::clamp(at + (move == 0 ? 1 : move), -2, 7);
    }
    motifs.push_back(steps);
    motifRhythms.push_back(rh);
  }
  for (int32_t bar = 0; bar < r.bars; bar++) {
    const int32_t root = r.progression[size_t(bar % 4)];
    const bool last = bar == r.bars - 1;
    const int32_t phraseBar = bar % 4;
    // Bars 0, 1 and 2 of each four: the motif and its echo; bar 3: an answer.
    const int32_t which = phraseBar == 3 ? 2 + (bar / 4) % 2 : phraseBar % 2;
    if (last) {
      out.push_back({bar * 4.0, 1.0, KeyOf(r, 7 + 2), 90, MelodyCh});
      out.push_back({bar * 4.0 + 1, 3.0, KeyOf(r, 7), 96, MelodyCh});
      continue;
    }
    double beat = bar * 4.0;
    const std::vector<double>& rh = motifRhythms[size_t(which)];
    for (size_t i = 0; i < rh.size(); i++) {
      int32_t step = 7 + root + motifs[size_t(which)][i];
      if (std::fmod(beat, 2.0) == 0.0) step = 7 + root + ((step - 7 - root + 14) / 2 * 2 - 14);  // a chord tone on strong beats
      const int32_t velocity = std::fmod(beat, 4.0) == 0.0 ? 100 : 84 + rng.Below(10);
      if (!(i == rh.size() - 1 && phraseBar == 1 && rng.Below(3) == 0))  // now and then a breath
        out.push_back({beat, rh[i] * 0.95, KeyOf(r, step), velocity, MelodyCh});
      beat += rh[i];
    }
  }
}

void Chords(const Recipe& r, std::vector<Note>& out) {
  for (int32_t bar = 0; bar < r.bars; bar++) {
    const int32_t root = r.progression[size_t(bar % 4)];
    const int32_t keys[3] = {KeyOf(r, root), KeyOf(r, root + 2), KeyOf(r, root + 4)};
    const double b = bar * 4.0;
    switch (r.comp) {
      case Comp::Pad:
        for (int32_t k : keys) out.push_back({b, 4.0, k - 12, 62, ChordCh});
        break;
      case Comp::Strum:
        for (double at : {0.0, 1.5, 2.0, 3.0})
          for (int32_t i = 0; i < 3; i++) out.push_back({b + at + 0.02 * i, 0.9, keys[i] - 12, at == 0 ? 74 : 60, ChordCh});
        break;
      case Comp::Arpeggio:
        for (int32_t i = 0; i < 8; i++) {
          const int32_t order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
          out.push_back({b + 0.5 * i, 0.5, keys[order[i]] - (i % 4 == 0 ? 12 : 0), i % 2 ? 56 : 66, ChordCh});
        }
        break;
      case Comp::Stabs:
        for (double at : {0.0, 0.75, 2.0, 2.75, 3.5})
          for (int32_t k : keys) out.push_back({b + at, 0.35, k - 12, at == 0 || at == 2 ? 80 : 64, ChordCh});
        break;
    }
  }
}

void BassLine(const Recipe& r, std::vector<Note>& out) {
  for (int32_t bar = 0; bar < r.bars; bar++) {
    const int32_t root = r.progression[size_t(bar % 4)];
    const int32_t next = r.progression[size_t((bar + 1) % 4)];
    const int32_t low = KeyOf(r, root) - 24, fifth = KeyOf(r, root + 4) - 24;
    const double b = bar * 4.0;
    switch (r.bassStyle) {
      case Bass::Roots:
        out.push_back({b, 1.8, low, 96, BassCh});
        out.push_back({b + 2, 1.0, fifth, 84, BassCh});
        out.push_back({b + 3, 1.0, low, 84, BassCh});
        break;
      case Bass::Walking:
        for (int32_t i = 0; i < 4; i++) {
          const int32_t k = i == 3 ? KeyOf(r, next) - 24 + (KeyOf(r, next) > KeyOf(r, root) ? -1 : 1)
                                   : KeyOf(r, root + 2 * i) - 24;
          out.push_back({b + i, 0.9, k, i == 0 ? 96 : 82, BassCh});
        }
        break;
      case Bass::Octaves:
        for (int32_t i = 0; i < 8; i++) out.push_back({b + 0.5 * i, 0.45, low + (i % 2 ? 12 : 0), i % 2 ? 80 : 98, BassCh});
        break;
      case Bass::Pizzicato:
        for (int32_t i = 0; i < 4; i++) out.push_back({b + i, 0.5, i % 2 ? fifth : low, 90, BassCh});
        break;
    }
  }
}

void DrumPart(const Recipe& r, std::vector<Note>& out) {
  auto hit = [&](double beat, int32_t key, int32_t velocity) { out.push_back({beat, 0.25, key, velocity, DrumChannel}); };
  for (int32_t bar = 0; bar < r.bars; bar++) {
    const double b = bar * 4.0;
    switch (r.drums) {
      case Drums::None: break;
      case Drums::Light:
        hit(b, 36, 80);
        hit(b + 2.5, 36, 60);
        for (int32_t i = 0; i < 4; i++) hit(b + i, 42, 50);
        hit(b + 3, 37, 60);  // side stick
        break;
      case Drums::Rock:
        hit(b, 36, 100);
        hit(b + 2, 36, 90);
        hit(b + 2.5, 36, 70);
        hit(b + 1, 38, 96);
        hit(b + 3, 38, 96);
        for (int32_t i = 0; i < 8; i++) hit(b + 0.5 * i, 42, i % 2 ? 55 : 75);
        if (bar % 4 == 3) hit(b + 3.5, 38, 80);
        break;
      case Drums::Brush:
        hit(b, 36, 70);
        hit(b + 2, 36, 60);
        for (int32_t i = 0; i < 4; i++) hit(b + i, 51, 55);
        hit(b + 1, 40, 50);
        hit(b + 3, 40, 50);
        break;
      case Drums::Latin:
        for (int32_t i = 0; i < 8; i++) hit(b + 0.5 * i, 70, 50);
        for (double at : {0.0, 0.75, 1.5, 2.5, 3.0}) hit(b + at, 63, 80);
        for (double at : {1.0, 2.0, 3.5}) hit(b + at, 64, 70);
        hit(b, 36, 80);
        break;
      case Drums::Dance:
        for (int32_t i = 0; i < 4; i++) {
          hit(b + i, 36, 105);
          hit(b + i + 0.5, 46, 60);
        }
        hit(b + 1, 39, 85);
        hit(b + 3, 39, 85);
        break;
      case Drums::Timpani:
        out.push_back({b, 1.5, KeyOf(r, r.progression[size_t(bar % 4)]) - 24, 90, TimpaniCh});
        if (bar % 2) out.push_back({b + 3, 0.5, KeyOf(r, r.progression[size_t(bar % 4)] + 4) - 24, 80, TimpaniCh});
        break;
    }
  }
  if (r.drums != Drums::None && r.drums != Drums::Timpani) hit(0, 49, 80);  // a crash opens each round
}

}  // namespace

std::vector<Piece> Pieces() {
  std::vector<Piece> pieces;
  for (const Recipe& r : Recipes) {
    // A whole piece of at least a minute in sections of eight bars: the
    // theme, then in turn a second and a third section (the chords moved
    // round, new motifs) with the theme between them; each section ends on
    // the tonic that the theme starts from when the piece comes round again.
    const int32_t section = 8;
    int32_t bars = 4;
    while (bars * 4 * 60.0 / r.bpm < MinimumSeconds) bars += 4;
    Piece p{r.name, r.bpm, bars, {}, {}};
    p.parts = {{MelodyCh, r.melody, 110}, {ChordCh, r.chords, 80}, {BassCh, r.bass, 100}};
    if (r.drums == Drums::Timpani) p.parts.push_back({TimpaniCh, 47, 90});
    else if (r.drums != Drums::None) p.parts.push_back({DrumChannel, 0, 90});
    for (int32_t k = 0; k * section < bars; k++) {
      Recipe part = r;
      part.bars = std::min(section, bars - k * section);  // the last may be half a section
      if (k % 2) {  // the other sections: the progression turned, motifs of their own
        const int32_t turn = k % 4 == 1 ? 2 : 1;
        for (int32_t i = 0; i < 4; i++) part.progression[size_t(i)] = r.progression[size_t((i + turn) % 4)];
        part.seed = r.seed + 100u * uint32_t(k % 4);
      }
      std::vector<Note> notes;
      Rng rng{part.seed * 7919u + 17u};
      Melody(part, rng, notes);
      Chords(part, notes);
      BassLine(part, notes);
      DrumPart(part, notes);
      for (Note n : notes) {
        if (k > 0 && n.channel == DrumChannel && n.key == 49 && n.beat == 0) continue;  // one crash, at the start
        n.beat += k * section * 4.0;
        p.notes.push_back(n);
      }
    }
    pieces.push_back(p);
  }
  return pieces;
}

}  // namespace music
