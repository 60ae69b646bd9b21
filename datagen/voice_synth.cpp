/*
 * Builds speech-like sounds with no real words by passing a pulsing source through three
 * resonances per vowel. Speak chooses the sounds, pitch and length of each syllable, has Consonant
 * and Source render them, and mixes them along a running time offset. Its random choices and noise
 * seeds come from one generator, so the same style, syllable count and contour repeat the same
 * phrase.
 */
#include "voice_synth.h"

#include <cmath>

namespace synth {

namespace {

struct Formants {
  double f1, f2, f3;
};

Formants FormantsOf(char v) {
  switch (v) {
    case 'a': return {730, 1090, 2440};
    case 'e': return {530, 1840, 2480};
    case 'i': return {300, 2200, 3000};
    case 'o': return {570, 840, 2410};
    default: return {320, 870, 2240};  // u
  }
}

// A glottal source gliding from f0 to f1, with vibrato and breath.
Wave Source(double f0, double f1, double seconds, double vibrato, double breath, uint32_t seed) {
  Wave w(size_t(Samples(seconds)));
  Noise n(seed);
  double phase = 0;
  // At least 1, so an empty wave cannot cause a division by zero.
  const double len = std::max<double>(1.0, double(w.size()));
  for (size_t i = 0; i < w.size(); i++) {
    const double t = double(i) / Rate;
    double f = f0 * std::pow(f1 / f0, double(i) / len);
    f *= 1 + vibrato * std::sin(2 * M_PI * 5.5 * t);
    // Adding up the phase keeps the wave continuous while the pitch glides; computing it from time
    // and the current pitch would make it jump.
    phase += f / Rate;
    phase -= std::floor(phase);
    const double pulse = phase < 0.4 ? std::sin(M_PI * phase / 0.4) : 0.0;  // open, then closed
    w[i] = pulse * (1 - breath) + n.Next() * breath * 0.6;
  }
  return w;
}

Wave ThroughFormants(const Wave& source, char vowel, double throat) {
  const Formants f = FormantsOf(vowel);
  Wave out(source.size(), 0.0);
  const double freq[3] = {f.f1 * throat, f.f2 * throat, f.f3 * throat};
  const double gain[3] = {1.0, 0.6, 0.3};
  for (int k = 0; k < 3; k++) {
    Wave band = source;
    // The cap of 0.45 * Rate, about 9922 Hz, keeps a formant raised by throat below half the
    // sample rate. The second pass narrows the band further.
    BandPass(band, std::min(freq[k], 0.45 * Rate), 6);
    BandPass(band, std::min(freq[k], 0.45 * Rate), 6);
    for (size_t i = 0; i < out.size(); i++) out[i] += band[i] * gain[k];
  }
  return out;
}

Wave Consonant(char c, double seconds, uint32_t seed) {
  Wave w = WhiteNoise(seconds, seed);
  switch (c) {
    case 's': HighPass(w, 4000); break;
    case 'h': BandPass(w, 1500, 1); for (double& s : w) s *= 0.4; break;
    case 't': BandPass(w, 3500, 2); Decay(w, 0.002, seconds); break;
    case 'k': BandPass(w, 2000, 3); Decay(w, 0.002, seconds); break;
    case 'p': LowPass(w, 800); Decay(w, 0.001, seconds); break;
    default: BandPass(w, 2800, 1.5); break;  // sh, ch
  }
  return w;
}

}  // namespace

Wave Vowel(char vowel, double f0, double f1, double seconds, double throat, double vibrato) {
  Wave w = ThroughFormants(Source(f0, f1, seconds, vibrato, 0.05, uint32_t(f0 * 13)), vowel, throat);
  Fade(w, 0.02, seconds * 0.3);
  Normalise(w, 0.8);
  return w;
}

Wave Speak(const VoiceStyle& v, int32_t syllables, Contour contour) {
  Noise pick(v.seed);
  const char vowels[] = "aeiou";
  const char consonants[] = "stkphx";
  Wave out;
  double at = 0.02;
  for (int32_t s = 0; s < syllables; s++) {
    const double x = syllables > 1 ? double(s) / (syllables - 1) : 0.0;  // where in the phrase
    double f = v.pitch, g = v.pitch;
    double len = (0.10 + 0.08 * pick.Uniform()) / v.pace;
    double loud = 1.0;
    switch (contour) {
      case Contour::Statement: f = v.pitch * (1.1 - 0.25 * x); g = f * 0.95; break;
      // Only the last syllable rises strongly: at pitch 100 it starts at 105 and ends near 142
      // when there are several.
      case Contour::Question: f = v.pitch * (0.95 + 0.1 * x); g = f * (s == syllables - 1 ? 1.35 : 1.02); break;
      case Contour::Shout: f = v.pitch * 1.4; g = f * 1.1; loud = 1.2; len *= 0.8; break;
      case Contour::Moan: f = v.pitch * (1.0 - 0.2 * x); g = f * 0.8; len *= 2.2; break;
      case Contour::Laugh: f = v.pitch * (1.5 - 0.3 * x); g = f * 0.9; len = 0.11 / v.pace; break;
    }
    const char vowel = contour == Contour::Laugh ? 'a' : vowels[int32_t(pick.Uniform() * 5) % 5];
    const char cons = contour == Contour::Laugh ? 'h' : consonants[int32_t(pick.Uniform() * 6) % 6];
    if (contour == Contour::Laugh || pick.Uniform() < 0.7) {
      const double cl = cons == 's' || cons == 'x' || cons == 'h' ? 0.06 : 0.025;
      Mix(out, Consonant(cons, cl / v.pace, pick.state), at, 0.25);
      // Moves on by only 80% of the consonant, so the vowel starts over its tail.
      at += cl * 0.8 / v.pace;
    }
    Wave body = ThroughFormants(Source(f, g, len, 0.01, v.breath, pick.state), vowel, v.throat);
    Fade(body, 0.015, len * 0.35);
    Mix(out, body, at, loud);
    at += len + (contour == Contour::Laugh ? 0.05 : 0.02 + 0.03 * pick.Uniform()) / v.pace;
  }
  Mix(out, Silence(0.03), at);
  Normalise(out, 0.85);
  return out;
}

}  // namespace synth
