// A small sound synthesiser for the data set: oscillators, noise, filters
// and envelopes over mono samples at 22050 Hz, and the WAV writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int32_t Rate = 22050;  // samples per second
using Wave = std::vector<double>;  // samples in -1 .. 1

// A deterministic noise source of its own (the same data set on every run).
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
  double Next();            // -1 .. 1
  double Uniform();         // 0 .. 1
};

// Samples in a length of time.
int32_t Samples(double seconds);
// Silence of a length.
Wave Silence(double seconds);

// The oscillators' wave shapes.
enum class Shape { Sine, Square, Saw, Triangle };
// The shape's sample at a phase from 0 to 1 of its cycle.
double Oscillate(Shape shape, double phase);
// A tone gliding exponentially from f0 to f1 Hz over its length.
Wave Tone(double f0, double f1, double seconds, Shape shape = Shape::Sine);
// White noise.
Wave WhiteNoise(double seconds, uint32_t seed);

// Filters, in place: one-pole low and high pass, and a band pass.
void LowPass(Wave& w, double cutoffHz);
void HighPass(Wave& w, double cutoffHz);  // see LowPass
void BandPass(Wave& w, double centreHz, double q);  // see LowPass
// Envelopes, in place: attack then exponential decay to -60 dB at the end
// of `decay` seconds; a linear fade at both ends.
void Decay(Wave& w, double attack, double decay);
void Fade(Wave& w, double in, double out);  // see Decay
// Multiplies by a low-frequency wave between lo and hi.
void Tremolo(Wave& w, double hz, double lo, double hi);

// Adds src into dst at a time offset, scaled; dst grows as needed.
void Mix(Wave& dst, const Wave& src, double at, double gain = 1.0);
// Scales so the loudest sample is at peak.
void Normalise(Wave& w, double peak);

// A RIFF WAVE image of 16-bit mono PCM at Rate.
std::string WavImage(const Wave& w);
// The same from 16-bit samples.
std::string WavImage16(const std::vector<int16_t>& samples, uint32_t rate);
// A RIFF WAVE image of 16-bit stereo PCM at Rate (the channels of one length).
std::string StereoWavImage(const Wave& left, const Wave& right);

}  // namespace synth
