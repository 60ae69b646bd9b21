/*
 * Builds sounds as arrays of double samples, nominally -1 to 1, and packs them into 16-bit WAV
 * images held in strings. A generator such as Tone or WhiteNoise makes a Wave, the filters and
 * envelopes rework it in place, and Mix lays one wave over another. Levels may pass 1 along the
 * way, so Normalise belongs after the mixing and before the WAV step, which clips whatever is
 * still too loud.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

double Noise::Next() { return Uniform() * 2.0 - 1.0; }

// A xorshift step scaled to 0 up to but not including 1. A state of zero maps to itself, so the
// generator would then return 0 for ever.
double Noise::Uniform() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return double(state) / 4294967296.0;
}

int32_t Samples(double seconds) { return std::max<int32_t>(0, int32_t(std::lround(seconds * Rate))); }

Wave Silence(double seconds) { return Wave(size_t(Samples(seconds)), 0.0); }

double Oscillate(Shape shape, double phase) {
  switch (shape) {
    case Shape::Sine: return std::sin(2 * M_PI * phase);
    case Shape::Square: return phase < 0.5 ? 0.7 : -0.7;
    case Shape::Saw: return 2 * phase - 1;
    case Shape::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
  }
  return 0;
}

Wave Tone(double f0, double f1, double seconds, Shape shape) {
  Wave w(size_t(Samples(seconds)));
  double phase = 0;
  const double n = std::max<double>(1.0, double(w.size()));
  for (size_t i = 0; i < w.size(); i++) {
    // The pitch glides by equal ratios: from 200 to 800 Hz it passes 400 at the midpoint. Both
    // frequencies must be above zero.
    const double f = f0 * std::pow(f1 / f0, double(i) / n);
    phase += f / Rate;
    // Oscillate expects a phase within one cycle, since it compares it with 0.5.
    phase -= std::floor(phase);
    w[i] = Oscillate(shape, phase);
  }
  return w;
}

Wave WhiteNoise(double seconds, uint32_t seed) {
  Noise n(seed);
  Wave w(size_t(Samples(seconds)));
  for (double& s : w) s = n.Next();
  return w;
}

void LowPass(Wave& w, double cutoff) {
  const double a = 1 - std::exp(-2 * M_PI * cutoff / Rate);
  double y = 0;
  for (double& s : w) s = y += a * (s - y);
}

void HighPass(Wave& w, double cutoff) {
  Wave low = w;
  LowPass(low, cutoff);
  for (size_t i = 0; i < w.size(); i++) w[i] -= low[i];
}

void BandPass(Wave& w, double centre, double q) {
  const double omega = 2 * M_PI * centre / Rate;
  const double alpha = std::sin(omega) / (2 * q);
  // The middle input coefficient of this two-pole filter is zero, which is why x1 is missing from
  // the sum below.
  const double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(omega), a2 = 1 - alpha;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (double& s : w) {
    const double y = (b0 * s + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1;
    x1 = s;
    y2 = y1;
    y1 = y;
    s = y;
  }
}

void Decay(Wave& w, double attack, double decay) {
  const double na = std::max(1.0, attack * Rate);
  // ln 1000 makes the level fall to a thousandth, or -60 dB, decay seconds after the attack ends.
  const double k = std::log(1000.0) / std::max(1.0, decay * Rate);
  for (size_t i = 0; i < w.size(); i++) {
    const double t = double(i);
    w[i] *= t < na ? t / na : std::exp(-k * (t - na));
  }
}

void Fade(Wave& w, double in, double out) {
  const double ni = std::max(1.0, in * Rate), no = std::max(1.0, out * Rate);
  for (size_t i = 0; i < w.size(); i++) {
    const double t = double(i), left = double(w.size() - i);
    if (t < ni) w[i] *= t / ni;
    if (left < no) w[i] *= left / no;
  }
}

void Tremolo(Wave& w, double hz, double lo, double hi) {
  for (size_t i = 0; i < w.size(); i++)
    w[i] *= lo + (hi - lo) * 0.5 * (1 - std::cos(2 * M_PI * hz * double(i) / Rate));
}

void Mix(Wave& dst, const Wave& src, double at, double gain) {
  const size_t start = size_t(Samples(at));
  // The target grows to hold a late sound but never shrinks.
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0);
  for (size_t i = 0; i < src.size(); i++) dst[start + i] += src[i] * gain;
}

void Normalise(Wave& w, double peak) {
  double m = 0;
  for (double s : w) m = std::max(m, std::fabs(s));
  // A silent wave is left alone, which avoids dividing by zero.
  if (m > 0)
    for (double& s : w) s *= peak / m;
}

static void Put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
static void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

std::string WavImage16(const std::vector<int16_t>& samples, uint32_t rate) {
  std::string wav = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 100 samples give 236 in a 244-byte image.
  Put32(wav, uint32_t(4 + 8 + 16 + 8 + 2 * samples.size()));
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, rate);
  Put32(wav, rate * 2);
  Put16(wav, 2);
  Put16(wav, 16);
  wav += "data";
  Put32(wav, uint32_t(2 * samples.size()));
  for (int16_t s : samples) Put16(wav, uint16_t(s));
  return wav;
}

std::string StereoWavImage(const Wave& left, const Wave& right) {
  // The longer channel loses its tail.
  const size_t n = std::min(left.size(), right.size());
  std::string wav = "RIFF";
  Put32(wav, uint32_t(4 + 8 + 16 + 8 + 4 * n));
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 2);  // stereo
  Put32(wav, uint32_t(Rate));
  Put32(wav, uint32_t(Rate) * 4);
  Put16(wav, 4);
  Put16(wav, 16);
  wav += "data";
  Put32(wav, uint32_t(4 * n));
  for (size_t i = 0; i < n; i++)
    for (const Wave* w : {&left, &right}) Put16(wav, uint16_t(int16_t(std::lround(std::clamp((*w)[i], -1.0, 1.0) * 32767))));
  return wav;
}

std::string WavImage(const Wave& w) {
  std::vector<int16_t> s(w.size());
  // Clamping comes first because a value past full scale would wrap round in 16 bits.
  for (size_t i = 0; i < w.size(); i++) s[i] = int16_t(std::lround(std::clamp(w[i], -1.0, 1.0) * 32767));
  return WavImage16(s, Rate);
}

}  // namespace synth
