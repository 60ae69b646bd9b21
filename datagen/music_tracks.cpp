// The music's WAV files: the build's stereo rendering of each whole piece,
// or, without a rendering, the same notes played by our own synthesiser
// (the same in both channels).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "music/compose.h"
#include "synth.h"
#include "writers.h"

using namespace synth;

namespace {

uint32_t Le(const std::string& s, size_t at, int32_t n) {
  uint32_t v = 0;
  for (int32_t i = n - 1; i >= 0; i--) v = v << 8 | uint8_t(s[at + size_t(i)]);
  return v;
}

// The channels of a rendered 16-bit WAV file, the piece's length each, what
// rings on after the end added to the start; empty when the file is
// missing or unusable.
bool WholePiece(const fs::path& file, double seconds, Wave& left, Wave& right) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (s.size() < 12 || s.compare(0, 4, "RIFF") || s.compare(8, 4, "WAVE")) return false;
  uint32_t channels = 0, rate = 0, bits = 0;
  size_t dataAt = 0, dataSize = 0;
  for (size_t at = 12; at + 8 <= s.size();) {
    const uint32_t size = Le(s, at + 4, 4);
    const size_t body = at + 8, avail = std::min<size_t>(size, s.size() - body);
    if (!s.compare(at, 4, "fmt ") && avail >= 16) {
      channels = Le(s, body + 2, 2);
      rate = Le(s, body + 4, 4);
      bits = Le(s, body + 14, 2);
    } else if (!s.compare(at, 4, "data")) {
      dataAt = body;
      dataSize = avail;
    }
    at = body + avail + (size & 1);
  }
  if (bits != 16 || channels < 1 || channels > 2 || rate != uint32_t(Rate) || !dataAt) return false;
  const size_t frames = dataSize / (2 * channels);
  const size_t length = size_t(Samples(seconds));
  if (frames < length) return false;
  left.assign(length, 0.0);
  right.assign(length, 0.0);
  for (size_t i = 0; i < frames; i++)
    for (uint32_t c = 0; c < 2; c++) {
      const double v = double(int16_t(Le(s, dataAt + 2 * (i * channels + std::min(c, channels - 1)), 2))) / 32768.0;
      (c ? right : left)[i % length] += v;
    }
  return true;
}

void AddWrapped(Wave& loop, const Wave& note, double at, double gain) {
  const size_t start = size_t(Samples(at));
  for (size_t i = 0; i < note.size(); i++) loop[(start + i) % loop.size()] += note[i] * gain;
}

// Our own instruments: enough to hear the melody, chords, bass and beat.
Wave Synthesised(const music::Piece& p) {
  Wave loop = Silence(p.LoopSeconds());
  const double beat = 60.0 / p.bpm;
  for (const music::Note& n : p.notes) {
    const double f = 440.0 * std::pow(2.0, (n.key - 69) / 12.0);
    const double len = n.beats * beat, v = n.velocity / 127.0;
    Wave w;
    if (n.channel == music::DrumChannel) {
      if (n.key == 35 || n.key == 36) {
        w = Tone(130, 45, 0.25);
        Decay(w, 0.002, 0.25);
      } else {
        w = WhiteNoise(n.key == 38 || n.key == 39 || n.key == 40 ? 0.18 : 0.06, uint32_t(n.key * 977 + int32_t(n.beat * 8)));
        HighPass(w, n.key == 38 || n.key == 39 || n.key == 40 ? 1200 : 6000);
        Decay(w, 0.001, double(w.size()) / Rate);
      }
      AddWrapped(loop, w, n.beat * beat, 0.5 * v);
      continue;
    }
    switch (n.channel) {
      case 0:  // melody: a plucked, slightly bright voice
        w = Tone(f, f, len + 0.3, Shape::Triangle);
        Mix(w, Tone(2 * f, 2 * f, len + 0.3), 0, 0.25);
        Decay(w, 0.01, len + 0.3);
        AddWrapped(loop, w, n.beat * beat, 0.45 * v);
        break;
      case 1:  // chords: a soft pad
        w = Tone(f, f, len + 0.2);
        Fade(w, 0.05, 0.25);
        AddWrapped(loop, w, n.beat * beat, 0.12 * v);
        break;
      default:  // bass and timpani
        w = Tone(f, f, len + 0.1, Shape::Triangle);
        Decay(w, 0.005, len + 0.1);
        AddWrapped(loop, w, n.beat * beat, 0.4 * v);
        break;
    }
  }
  return loop;
}

}  // namespace

std::vector<PackedMember> MusicFiles(const fs::path& renderDir) {
  std::vector<PackedMember> files;
  bool told = false;
  for (const music::Piece& p : music::Pieces()) {
    Wave left, right;
    if (!renderDir.empty() && WholePiece(renderDir / (p.name + ".wav"), p.LoopSeconds(), left, right)) {
      // Both channels scaled alike, the loudest at 0.8.
      double peak = 1e-9;
      for (const Wave* w : {&left, &right})
        for (double v : *w) peak = std::max(peak, std::fabs(v));
      for (Wave* w : {&left, &right})
        for (double& v : *w) v *= 0.8 / peak;
      files.push_back({p.name + ".WAV", StereoWavImage(left, right)});
      continue;
    }
    Wave w;
    {
      if (!told)
        std::fprintf(stderr, "bfdatagen: no rendered music in %s (fluidsynth or fluid-soundfont-gm missing?): "
                             "the music is our own synthesised tones\n",
                     renderDir.empty() ? "(none given)" : renderDir.c_str());
      told = true;
      w = Synthesised(p);
    }
    Normalise(w, 0.8);
    files.push_back({p.name + ".WAV", StereoWavImage(w, w)});
  }
  return files;
}
