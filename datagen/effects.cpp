// The sound effects, one recipe per name: bells, blows, tools, weapons,
// engines, sirens, water, fire and the people's cries.
#include "effects.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "voice_synth.h"

using namespace synth;

namespace {

// FNV-1a over the bytes of the name, so a name gets the same seed, and with it the same noise, in
// each run; std::hash does not promise that. The cast to uint8_t keeps a signed char from
// spreading its sign bit into the upper 24 bits.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

// A tone whose frequency follows f(t), t in seconds.
Wave Sweep(const std::function<double(double)>& f, double seconds, Shape shape = Shape::Sine) {
  Wave w(size_t(Samples(seconds)));
  double phase = 0;
  for (size_t i = 0; i < w.size(); i++) {
    // The phase is summed sample by sample, f / Rate cycles at a time, not worked out from t. A
    // jump in f then changes the pitch without breaking the wave, which would be heard as a click.
    phase += f(double(i) / Rate) / Rate;
    phase -= std::floor(phase);
    w[i] = Oscillate(shape, phase);
  }
  return w;
}

// Mixes src into a loop of dst's length, wrapping what passes its end.
void MixWrap(Wave& loop, const Wave& src, double at, double gain = 1.0) {
  const size_t start = size_t(Samples(at));
  // Needs a loop that is not empty, as its length is the divisor, and an at of 0 or more. In a
  // loop of 2 s, a voice 0.6 s long placed at 1.61 s has its last 0.21 s added to the loop's
  // start.
  for (size_t i = 0; i < src.size(); i++) loop[(start + i) % loop.size()] += src[i] * gain;
}

// Adds four sine partials that are not whole multiples of f, which gives the metallic ring. Higher
// ones are quieter and get a shorter decay: in a bell of 1.2 s the partial at 2.76 f gets 1.2 /
// 1.66 = 0.72 s, the one at 8.93 f about 0.4 s.
Wave Bell(double f, double seconds) {
  Wave w;
  const double partials[] = {1, 2.76, 5.4, 8.93};
  const double gains[] = {1, 0.5, 0.25, 0.12};
  for (int i = 0; i < 4; i++) {
    Wave p = Tone(f * partials[i], f * partials[i], seconds);
    Decay(p, 0.002, seconds / std::sqrt(partials[i]));
    Mix(w, p, 0, gains[i]);
  }
  return w;
}

// Harsher than Bell: the partials lie closer, alternate between sine and triangle, and sag by half
// a percent. Their gains run 1, 1/2, 1/3, 1/4, 1/5, and the last one's decay is seconds / 2.6.
Wave Clang(double f, double seconds) {
  Wave w;
  const double partials[] = {1, 1.48, 2.31, 3.7, 5.1};
  for (int i = 0; i < 5; i++) {
    Wave p = Tone(f * partials[i], f * partials[i] * 0.995, seconds, i % 2 ? Shape::Triangle : Shape::Sine);
    Decay(p, 0.001, seconds / (1 + 0.4 * i));
    Mix(w, p, 0, 1.0 / (1 + i));
  }
  return w;
}

// A falling tone gives the body and a shorter noise burst the impact. With f = 100 the tone slides
// from 220 to 70 Hz and the noise is filtered at 600 Hz, so a lower f dulls both together.
Wave Thud(double f, double seconds, double noise, uint32_t seed) {
  Wave w = Tone(f * 2.2, f * 0.7, seconds);
  Decay(w, 0.002, seconds);
  Wave n = WhiteNoise(seconds, seed);
  LowPass(n, f * 6);
  LowPass(n, f * 6);
  Decay(n, 0.001, seconds * 0.5);
  // Levelled after the filters and the decay, so the noise argument sets the burst's share
  // whatever the filters took away.
  Normalise(n, 1.0);
  Mix(w, n, 0, noise);
  return w;
}

// Keeps the treble of the noise, so it can be laid over a Thud, Boom or Vowel to sharpen the
// attack without adding bass.
Wave Crack(double seconds, uint32_t seed, double cutoff = 2500) {
  Wave w = WhiteNoise(seconds, seed);
  HighPass(w, cutoff);
  Decay(w, 0.0005, seconds);
  return w;
}

// Three layers: filtered noise for the rumble, a tone dropping from 90 to 28 Hz for the push, and
// a short Crack for the edge. The Crack takes seed + 1 so that it is not cut from the same noise
// as the rumble.
Wave Boom(double seconds, double cutoff, uint32_t seed) {
  Wave w = WhiteNoise(seconds, seed);
  LowPass(w, cutoff);
  LowPass(w, cutoff);
  Normalise(w, 1.0);
  Decay(w, 0.004, seconds);
  Wave low = Tone(90, 28, seconds);
  Decay(low, 0.002, seconds * 0.6);
  Mix(w, low, 0, 0.8);
  Mix(w, Crack(0.08, seed + 1, 1500), 0, 0.7);
  return w;
}

// Noise through a low-pass filter whose cutoff glides from c0 to c1.
Wave Whoosh(double seconds, double c0, double c1, uint32_t seed) {
  Wave w = WhiteNoise(seconds, seed);
  double y = 0, y2 = 0;
  for (size_t i = 0; i < w.size(); i++) {
    // The cutoff moves by equal ratios in equal times, as the ear hears pitch: from 300 to 3000 Hz
    // it stands near 949 Hz halfway, not at 1650. Both ends must be above zero.
    const double c = c0 * std::pow(c1 / c0, double(i) / double(w.size()));
    // The coefficient of a one-pole low-pass for this cutoff, worked out anew for each sample
    // because the cutoff moves. It stays between 0 and 1, so the filter cannot run away. The
    // second stage, y2, doubles the slope.
    const double a = 1 - std::exp(-2 * M_PI * c / Rate);
    y += a * (w[i] - y);
    y2 += a * (y - y2);
    w[i] = y2;
  }
  Normalise(w, 1.0);
  // Half a sine wave over the whole length makes the sound swell and die away, loudest in the
  // middle. It must follow Normalise, which evens out the level first.
  for (size_t i = 0; i < w.size(); i++) w[i] *= std::sin(M_PI * double(i) / double(w.size()));
  return w;
}

// Clicks at a rate, each a short burst of noise around f Hz.
Wave Rattle(double rate, double seconds, double f, uint32_t seed) {
  Wave w = Silence(seconds);
  Noise jitter(seed);
  // The last click starts more than 0.02 s before the end, which leaves room for its 0.015 s and a
  // shift of up to 0.004 s.
  for (double t = 0; t < seconds - 0.02; t += 1.0 / rate) {
    // The start time in milliseconds goes into the seed, so clicks differ from one another but
    // repeat exactly in the next run. At rate 45 the first three get seed, seed + 22 and seed +
    // 44.
    Wave c = WhiteNoise(0.015, seed + uint32_t(t * 1000));
    BandPass(c, f * (0.9 + 0.2 * jitter.Uniform()), 3);
    Decay(c, 0.0005, 0.015);
    Mix(w, c, t + 0.004 * jitter.Uniform());
  }
  return w;
}

// Plays pairs of frequency and length one after another; a frequency of 0 is a rest that only
// moves the time on. hold is the part of the length that sounds: at 0.95 a note of 0.5 s sounds
// for 0.475 s, while the next still starts after the full 0.5 s.
Wave Notes(const std::vector<std::pair<double, double>>& notes, Shape shape, double cutoff, double hold) {
  Wave w;
  double at = 0;
  for (auto [f, len] : notes) {
    if (f > 0) {
      Wave n = Tone(f, f, len * hold, shape);
      LowPass(n, cutoff);
      Fade(n, 0.01, len * 0.4);
      Mix(w, n, at);
    }
    at += len;
  }
  return w;
}

// Weight makes a shot longer and duller: 0.8 gives 0.2 s at a cutoff of 2250 Hz, 1.0 gives 0.25 s
// at 1800 Hz. At 14 shots a second they start 0.071 s apart, so their tails overlap. Shot i takes
// seed + i, so eight shots from 66 use 66 to 73.
Wave Shots(int32_t count, double rate, double weight, uint32_t seed) {
  Wave w;
  for (int32_t i = 0; i < count; i++) Mix(w, Boom(0.25 * weight, 1800 / weight, seed + uint32_t(i)), i / rate);
  return w;
}

// One stretch of band-passed noise, cut into strokes by the tremolo: rate is strokes per second
// and centre the pitch of the scraping. Normalise comes before the tremolo because the band-pass
// leaves the level unknown.
Wave Strokes(double rate, double seconds, double centre, uint32_t seed) {
  Wave w = WhiteNoise(seconds, seed);
  BandPass(w, centre, 1.2);
  Normalise(w, 1.0);
  Tremolo(w, rate, 0.05, 1.0);
  Fade(w, 0.02, 0.1);
  return w;
}

// Shorthand for recipes that need a speaker without a row in Speaker's table. Breath is fixed at
// 0.05.
Wave Voice(double pitch, double throat, int32_t syllables, Contour c, uint32_t seed, double pace = 1.0) {
  return Speak({pitch, throat, pace, 0.05, seed}, syllables, c);
}

// The times count from the start of the whole sound, not from the end of the part before, so parts
// may overlap and add up. In BELL3 the second stroke comes at 0.25 s while the first, 0.6 s long,
// still rings.
Wave Seq(std::initializer_list<std::pair<double, Wave>> parts) {
  Wave w;
  for (const auto& [at, part] : parts) Mix(w, part, at);
  return w;
}

Wave Rave() {
  // A crowd around a thumping beat; two seconds that loop without a seam.
  Wave loop = Silence(2.0);
  // Four beats at 0.5 s fill the 2 s exactly, so the beat runs on evenly over the loop point.
  // Another loop length needs another count or spacing. The hat falls halfway between the kicks.
  for (int32_t beat = 0; beat < 4; beat++) {
    Wave kick = Tone(120, 45, 0.3);
    Decay(kick, 0.002, 0.3);
    MixWrap(loop, kick, beat * 0.5, 0.9);
    Wave hat = Crack(0.05, 50u + uint32_t(beat), 6000);
    MixWrap(loop, hat, beat * 0.5 + 0.25, 0.3);
  }
  for (uint32_t v = 0; v < 8; v++) {
    // Eight speakers from 100 to 275 Hz, odd ones with the smaller-sounding throat of 1.2. Numbers
    // 0, 3 and 6 laugh and the rest talk. They come in 0.23 s apart, the last at 1.61 s, which is
    // why MixWrap is needed to carry their tails to the front.
    Wave talk = Voice(100 + 25 * v, v % 2 ? 1.2 : 1.0, 6, v % 3 ? Contour::Statement : Contour::Laugh, 900 + v, 1.2);
    MixWrap(loop, talk, 0.23 * v, 0.25);
  }
  return loop;
}

Wave Council() {
  // The council's call: brass stabs over a bell, four seconds that loop.
  Wave loop = Silence(4.0);
  // One chord of three notes for each bar of one second; the loop below indexes it by bar, so rows
  // and bars must agree in number.
  const double stab[][3] = {{262, 330, 392}, {294, 349, 440}, {262, 330, 392}, {247, 294, 392}};
  for (int32_t bar = 0; bar < 4; bar++) {
    for (double f : stab[bar]) {
      Wave n = Tone(f, f, 0.45, Shape::Saw);
      LowPass(n, 1800);
      Fade(n, 0.02, 0.2);
      MixWrap(loop, n, bar * 1.0, 0.3);
      // The same chord again at half the level, half a second later. The last of these ends at 3.5
      // + 0.45 = 3.95 s, just inside the loop.
      MixWrap(loop, n, bar * 1.0 + 0.5, 0.15);
    }
  }
  MixWrap(loop, Bell(523, 1.8), 0, 0.5);
  MixWrap(loop, Bell(392, 1.8), 2.0, 0.5);
  // A held drone under it: whole cycles in the loop's four seconds, so it meets itself.
  for (double f : {131.0, 196.0}) {
    Wave drone = Tone(f, f, 4.0, Shape::Triangle);
    // The tremolo has to close as well: at 1.0 a second it makes four full swings in 4 s. A rate
    // of 1.1 would stop at 4.4 swings and leave a step in the loudness at the seam.
    Tremolo(drone, 1.0, 0.6, 1.0);
    MixWrap(loop, drone, 0, 0.2);
  }
  return loop;
}

// Built at the first call and kept for the program's life. The table holds functions, not waves,
// so a sound is synthesised only when asked for. A name entered twice raises no error: one of the
// two recipes is silently dropped.
const std::map<std::string, std::function<Wave()>>& Recipes() {
  static const std::map<std::string, std::function<Wave()>> r = {
      {"BELL1", [] { return Bell(880, 1.2); }},
      {"BELL2", [] { return Bell(660, 1.3); }},
      {"BELL3", [] { return Seq({{0, Bell(1175, 0.6)}, {0.25, Bell(1175, 0.8)}}); }},
      {"BELL4", [] { return Seq({{0, Bell(659, 0.9)}, {0.4, Bell(523, 1.2)}}); }},
      {"BFENCE", [] { return Seq({{0, Thud(190, 0.25, 0.6, 1)}, {0.22, Thud(210, 0.2, 0.6, 2)}}); }},
      {"BFLESH", [] { return Thud(85, 0.2, 1.0, 3); }},
      {"BSTART", [] { return Seq({{0, Clang(900, 0.2)}, {0.2, Clang(950, 0.2)}, {0.4, Thud(160, 0.3, 0.5, 4)}}); }},
      {"BSTEEL", [] { return Clang(420, 0.9); }},
      {"BWHIRL", [] {
         // The pitch climbs from 300 to 1200 Hz at 0.4 s and comes back to 300 at 0.8 s. The 0.8
         // inside the sine must match the length, or the swing stops partway.
         Wave w = Sweep([](double t) { return 300 + 900 * std::sin(M_PI * t / 0.8); }, 0.8);
         Tremolo(w, 12, 0.3, 1.0);
         Mix(w, Whoosh(0.8, 300, 3000, 5), 0, 0.5);
         return w;
       }},
      {"BUYLND", [] { return Seq({{0, Thud(120, 0.2, 0.8, 6)}, {0.18, Bell(1568, 0.6)}}); }},
      {"CAPTUR", [] { return Notes({{523, 0.1}, {659, 0.1}, {784, 0.1}, {1047, 0.35}}, Shape::Triangle, 4000, 1.0); }},
      {"CASH1", [] {
         // The drawer runs out, the bell rings.
         return Seq({{0, Rattle(45, 0.25, 3000, 7)}, {0.22, Bell(2093, 0.8)}, {0.24, Bell(2637, 0.8)},
                     {0.3, Thud(140, 0.15, 0.8, 8)}});
       }},
      {"CHOPPR", [] {
         Wave w = WhiteNoise(1.5, 9);
         LowPass(w, 500);
         Normalise(w, 1.0);
         // Noise and rotor get the same 13 beats a second, so the two pulse together as one set of
         // blades. Change both or neither.
         Tremolo(w, 13, 0.1, 1.0);
         Wave rotor = Tone(80, 80, 1.5, Shape::Saw);
         LowPass(rotor, 300);
         Tremolo(rotor, 13, 0.3, 1.0);
         Mix(w, rotor, 0, 0.6);
         Fade(w, 0.2, 0.3);
         return w;
       }},
      {"COCKDI", [] {
         // Three pieces: a rise from 600 to 900 Hz in 0.2 s, a wavering 900 +- 100 Hz until 0.9 s,
         // and a fall to 700 Hz at 1.3 s. The pieces do not meet at the same frequency, but
         // Sweep's running phase keeps the joins free of clicks.
         Wave w = Sweep([](double t) { return t < 0.2 ? 600 + 1500 * t : t < 0.9 ? 900 + 100 * std::sin(20 * t) : 900 - 500 * (t - 0.9); },
                        1.3, Shape::Saw);
         BandPass(w, 1400, 1.5);
         Fade(w, 0.03, 0.3);
         return w;
       }},
      {"CMPLNT", [] { return Voice(100, 1.0, 6, Contour::Moan, 11, 1.2); }},
      {"CONVWK", [] {
         Wave w = Rattle(14, 1.2, 1100, 12);
         Wave hum = Tone(60, 60, 1.2, Shape::Saw);
         LowPass(hum, 200);
         Mix(w, hum, 0, 0.4);
         return w;
       }},
      {"DEATH1", [] { return Vowel('o', 180, 70, 1.1, 1.0, 0.03); }},
      {"DOGYLP", [] {
         Wave y = Sweep([](double t) { return 1400 - 2500 * t; }, 0.22, Shape::Saw);
         BandPass(y, 1500, 2);
         Fade(y, 0.01, 0.08);
         return Seq({{0, y}, {0.3, y}});
       }},
      {"DOGBRK", [] {
         Wave b = Vowel('a', 380, 260, 0.14, 1.5);
         Mix(b, Crack(0.05, 13, 1200), 0, 0.4);
         return Seq({{0, b}, {0.25, b}});
       }},
      {"DRILL2", [] {
         Wave w = Tone(170, 200, 1.0, Shape::Square);
         LowPass(w, 2500);
         Tremolo(w, 30, 0.6, 1.0);
         Wave n = WhiteNoise(1.0, 14);
         HighPass(n, 3000);
         // Added after the tremolo, so the hiss stays steady while the motor tone pulses.
         Mix(w, n, 0, 0.2);
         Fade(w, 0.05, 0.1);
         return w;
       }},
      {"DROP", [] { return Thud(150, 0.3, 0.7, 15); }},
      {"ELEC1", [] {
         Wave w = Tone(60, 60, 0.7, Shape::Square);
         Mix(w, Rattle(40, 0.7, 5000, 16), 0, 1.5);
         // Applied after the crackle is mixed in, so hum and crackle surge together.
         Tremolo(w, 7, 0.4, 1.0);
         Fade(w, 0.01, 0.2);
         return w;
       }},
      {"EXPLO1", [] { return Boom(1.5, 700, 17); }},
      {"EXPLO2", [] { return Seq({{0, Boom(2.0, 350, 18)}, {0.3, Rattle(12, 1.0, 2500, 19)}}); }},
      {"EXPLSM", [] { return Boom(0.6, 1400, 20); }},
      {"FANFAR", [] {
         return Notes({{392, 0.15}, {523, 0.15}, {659, 0.15}, {784, 0.5}, {659, 0.15}, {784, 0.7}}, Shape::Saw, 2500, 0.95);
       }},
      {"FILE1", [] { return Strokes(4, 1.0, 3200, 21); }},
      {"FIRE1", [] {
         Wave w = WhiteNoise(1.6, 22);
         LowPass(w, 400);
         // The bed of noise is held at half level so that the crackles, mixed in at 1.2, stand out
         // from it.
         Normalise(w, 0.5);
         Mix(w, Rattle(9, 1.6, 2500, 23), 0, 1.2);
         Fade(w, 0.2, 0.4);
         return w;
       }},
      {"FLING", [] { return Whoosh(0.35, 300, 4000, 24); }},
      {"FLOOD", [] {
         Wave w = WhiteNoise(2.0, 25);
         LowPass(w, 1100);
         Normalise(w, 1.0);
         Tremolo(w, 0.7, 0.4, 1.0);
         // Ten bubbles, each a quick upward chirp and each higher than the last: the first goes
         // from 500 to 900 Hz at 0.05 s, the tenth from 1310 to 1980 Hz at 1.4 s.
         for (int i = 0; i < 10; i++) {
           Wave b = Tone(500 + 90 * i, 900 + 120 * i, 0.05);
           Fade(b, 0.005, 0.03);
           Mix(w, b, 0.15 * i + 0.05, 0.3);
         }
         Fade(w, 0.3, 0.5);
         return w;
       }},
      {"FLUSHD", [] {
         Wave w = WhiteNoise(1.6, 26);
         BandPass(w, 800, 0.8);
         Normalise(w, 1.0);
         Fade(w, 0.4, 0.8);
         // Six gurgles from 0.9 to 1.4 s, ending at 700 Hz from ever higher starts. They are mixed
         // in after the fade, so they keep their level while the rush of water dies down.
         for (int i = 0; i < 6; i++) {
           Wave b = Tone(300 + 50 * i, 700, 0.07);
           Fade(b, 0.005, 0.04);
           Mix(w, b, 0.9 + 0.1 * i, 0.4);
         }
         return w;
       }},
      {"FOREBD", [] {
         // The tones at 55 and 58 Hz beat three times a second, which gives the uneasy throb; 82.4
         // Hz lies about a fifth above the lower one.
         Wave w = Tone(55, 55, 2.0, Shape::Saw);
         Mix(w, Tone(58, 58, 2.0, Shape::Saw), 0);
         Mix(w, Tone(82.4, 82.4, 2.0, Shape::Saw), 0, 0.5);
         LowPass(w, 400);
         Fade(w, 0.8, 0.6);
         return w;
       }},
      {"FREEZE", [] {
         Wave w = Tone(2200, 600, 1.0);
         Tremolo(w, 18, 0.3, 1.0);
         Wave n = WhiteNoise(1.0, 27);
         HighPass(n, 6000);
         Mix(w, n, 0, 0.3);
         Fade(w, 0.02, 0.4);
         return w;
       }},
      {"GHOST", [] {
         Wave w = Sweep([](double t) { return 300 + 60 * std::sin(2 * M_PI * 1.2 * t) + 15 * std::sin(2 * M_PI * 6 * t); }, 1.6);
         Fade(w, 0.4, 0.6);
         return w;
       }},
      {"GLASS1", [] {
         Wave w = Crack(0.25, 28, 3000);
         Noise n(29);
         for (int i = 0; i < 12; i++) Mix(w, Bell(2500 + 3500 * n.Uniform(), 0.3), 0.05 + 0.5 * n.Uniform(), 0.3);
         return w;
       }},
      {"GOPICK", [] { return Clang(1250, 0.3); }},
      {"HAMMR1", [] { return Seq({{0, Clang(900, 0.2)}, {0, Thud(220, 0.1, 0.5, 30)}}); }},
      {"HAMMR2", [] { return Seq({{0, Clang(800, 0.2)}, {0.25, Clang(820, 0.2)}}); }},
      {"HAMMR3", [] { return Seq({{0, Clang(600, 0.2)}, {0.2, Clang(610, 0.2)}, {0.4, Clang(590, 0.25)}}); }},
      {"HAMMR4", [] { return Seq({{0, Thud(260, 0.15, 0.6, 31)}, {0.3, Thud(250, 0.15, 0.6, 32)}}); }},
      {"HAMMR5", [] { return Clang(300, 0.7); }},
      {"ILLEGL", [] {
         Wave b = Tone(110, 110, 0.3, Shape::Square);
         LowPass(b, 1500);
         Fade(b, 0.01, 0.03);
         return Seq({{0, b}, {0.4, b}});
       }},
      {"INFO", [] { return Seq({{0, Bell(1047, 0.5)}, {0.18, Bell(1319, 0.7)}}); }},
      {"JACK2", [] {
         Wave w;
         // Blows 0.04 s apart, the last at 1.16 s. The divisor must stay 25.0: with the integer 25
         // the division would drop the fraction and pile the blows up at 0 and 1 s.
         for (int i = 0; i < 30; i++) Mix(w, Thud(110, 0.05, 1.0, 33 + uint32_t(i)), i / 25.0);
         return w;
       }},
      {"JIGSAW", [] {
         Wave w = Tone(95, 95, 1.0, Shape::Saw);
         LowPass(w, 3000);
         Mix(w, Strokes(9, 1.0, 2200, 34), 0, 0.5);
         // The same rate as the Strokes above, so the motor's pulse and the rasp of the blade
         // share one rhythm.
         Tremolo(w, 9, 0.5, 1.0);
         Fade(w, 0.03, 0.1);
         return w;
       }},
      {"KNOCK", [] { return Seq({{0, Thud(230, 0.12, 0.8, 35)}, {0.18, Thud(230, 0.12, 0.8, 36)}, {0.36, Thud(225, 0.14, 0.8, 37)}}); }},
      {"LAUGH", [] { return Voice(140, 1.0, 6, Contour::Laugh, 38); }},
      {"LEAK", [] {
         Wave d = Tone(1100, 2200, 0.04);
         Fade(d, 0.002, 0.03);
         return Seq({{0, d}, {0.35, d}, {0.7, d}, {1.05, d}});
       }},
      {"LOWER", [] {
         Wave w = Tone(300, 140, 1.0, Shape::Square);
         LowPass(w, 900);
         Mix(w, Rattle(18, 1.0, 1800, 39), 0, 0.6);
         Fade(w, 0.05, 0.15);
         return w;
       }},
      {"OOH1", [] { return Vowel('u', 220, 160, 0.6, 1.0); }},
      {"OOH3", [] { return Vowel('o', 260, 200, 0.7, 1.1); }},
      {"OUCH1", [] { return Voice(230, 1.0, 2, Contour::Shout, 40, 1.4); }},
      {"OUCH2", [] { return Voice(190, 1.0, 2, Contour::Shout, 41, 1.3); }},
      {"OUCH3", [] { return Voice(260, 1.15, 2, Contour::Shout, 42, 1.5); }},
      {"OW1", [] { return Vowel('a', 320, 220, 0.3, 1.0); }},
      {"OW3", [] { return Vowel('o', 260, 180, 0.35, 1.05); }},
      {"PAPER", [] {
         Wave w = Rattle(30, 0.5, 5000, 43);
         Mix(w, Strokes(6, 0.5, 4500, 44), 0, 0.5);
         return w;
       }},
      {"PATROL", [] {
         Wave w = Sweep([](double t) { return 2700 + 250 * std::sin(2 * M_PI * 28 * t); }, 0.8);
         Fade(w, 0.02, 0.1);
         return w;
       }},
      {"BEACON", [] {
         Wave b = Tone(1000, 1000, 0.1, Shape::Square);
         LowPass(b, 3000);
         return Seq({{0, b}, {0.25, b}, {0.5, b}});
       }},
      {"PICKUP", [] { return Tone(400, 900, 0.12, Shape::Triangle); }},
      {"PULLUP", [] {
         Wave w = Tone(90, 45, 1.3, Shape::Saw);
         LowPass(w, 500);
         Fade(w, 0.1, 0.3);
         // Mixed in after the 500 Hz low-pass, which would have swallowed it. It runs from 0.8 to
         // 1.15 s, within the 1.3 s of the engine.
         Wave squeal = Tone(2100, 1800, 0.35);
         Fade(squeal, 0.05, 0.1);
         Mix(w, squeal, 0.8, 0.3);
         return w;
       }},
      {"RACHET", [] { return Rattle(20, 0.6, 2600, 45); }},
      {"RATRAP", [] { return Seq({{0, Crack(0.06, 46)}, {0.01, Thud(300, 0.15, 0.5, 47)}}); }},
      {"RAVE", Rave},
      {"SAW1", [] { return Strokes(2.5, 1.2, 1800, 48); }},
      {"SAW3", [] { return Strokes(3.2, 1.2, 1400, 49); }},
      {"SAW5", [] { return Strokes(4.0, 1.2, 2300, 50); }},
      {"SCAFF1", [] { return Seq({{0, Clang(500, 0.5)}, {0.15, Clang(760, 0.4)}}); }},
      {"SCREAF", [] { return Vowel('a', 900, 1150, 1.0, 1.25, 0.04); }},
      {"SCREAM", [] { return Vowel('a', 520, 700, 1.1, 1.0, 0.05); }},
      {"DOORSHUT", [] { return Seq({{0, Thud(95, 0.35, 1.0, 51)}, {0.02, Rattle(40, 0.1, 1500, 52)}}); }},
      {"SIREN1", [] {
         // Rises from 650 to 1100 Hz and back once a second; the 2 s hold two whole wails, so the
         // sound ends on the pitch it began with.
         Wave w = Sweep([](double t) { return 650 + 450 * (0.5 - 0.5 * std::cos(2 * M_PI * t / 1.0)); }, 2.0, Shape::Square);
         LowPass(w, 2500);
         Fade(w, 0.05, 0.2);
         return w;
       }},
      {"SLEDGE", [] { return Seq({{0, Thud(70, 0.5, 1.0, 53)}, {0, Clang(220, 0.4)}}); }},
      {"SPLAT", [] {
         Wave w = WhiteNoise(0.3, 54);
         LowPass(w, 1500);
         Normalise(w, 1.0);
         Decay(w, 0.002, 0.3);
         Wave t = Tone(140, 55, 0.3);
         Decay(t, 0.002, 0.3);
         Mix(w, t, 0, 0.6);
         return w;
       }},
      {"STRESS", [] {
         Wave w = Tone(220, 220, 1.0, Shape::Saw);
         // The two tones are about a semitone apart and beat 13 times a second, which makes the
         // sound grate.
         Mix(w, Tone(233, 233, 1.0, Shape::Saw), 0);
         LowPass(w, 1500);
         Tremolo(w, 8, 0.2, 1.0);
         Fade(w, 0.1, 0.2);
         return w;
       }},
      {"SUMMON", [] { return Clang(140, 2.0); }},
      {"TENTO5", [] { return Seq({{0, Bell(659, 0.5)}, {0.3, Bell(523, 0.5)}, {0.6, Bell(587, 0.5)}, {0.9, Bell(392, 0.9)}}); }},
      {"TICK", [] {
         Wave w = Tone(2000, 2000, 0.03, Shape::Square);
         Decay(w, 0.0005, 0.03);
         return w;
       }},
      {"TOCK", [] {
         Wave w = Tone(1100, 1000, 0.05, Shape::Triangle);
         Decay(w, 0.0005, 0.05);
         return w;
       }},
      {"THGDRK", [] {
         Wave g = Vowel('u', 150, 140, 0.09, 0.9);
         return Seq({{0, g}, {0.15, g}, {0.3, g}, {0.5, Vowel('a', 140, 110, 0.4, 1.0)}});
       }},
      {"THGFRT", [] {
         // The pitch sinks from 85 to 70 Hz over the half second, with a flutter of 10 Hz either
         // way about six times a second.
         Wave w = Sweep([](double t) { return 85 - 30 * t + 10 * std::sin(40 * t); }, 0.5, Shape::Saw);
         LowPass(w, 600);
         Fade(w, 0.01, 0.1);
         return w;
       }},
      {"THGJAB", [] { return Seq({{0, Whoosh(0.15, 500, 3000, 55)}, {0.12, Thud(120, 0.15, 1.0, 56)}}); }},
      {"THGTHR", [] { return Whoosh(0.3, 400, 2500, 57); }},
      {"THGPNT", [] { return Voice(150, 1.0, 1, Contour::Shout, 58); }},
      {"THGPOG", [] {
         Wave w = Sweep([](double t) { return 220 + 400 * t + 60 * std::sin(2 * M_PI * 9 * t); }, 0.5);
         Decay(w, 0.005, 0.5);
         return w;
       }},
      {"TONE0", [] {
         Wave w = Tone(1500, 1500, 0.025, Shape::Square);
         LowPass(w, 5000);
         Decay(w, 0.001, 0.025);
         return w;
       }},
      {"TONE3", [] {
         Wave w = Tone(880, 880, 0.05, Shape::Triangle);
         Mix(w, Tone(1760, 1760, 0.05), 0, 0.4);
         Decay(w, 0.001, 0.05);
         return w;
       }},
      {"WBLUND", [] { return Seq({{0, Whoosh(0.15, 300, 2000, 59)}, {0.12, Thud(130, 0.2, 1.0, 60)}}); }},
      {"WCHAIN", [] { return Seq({{0, Whoosh(0.2, 400, 3000, 61)}, {0.15, Rattle(35, 0.35, 4000, 62)}, {0.15, Clang(1400, 0.2)}}); }},
      {"WFPIST", [] { return Boom(0.35, 2500, 63); }},
      {"WGKNIF", [] {
         Wave shing = WhiteNoise(0.3, 64);
         BandPass(shing, 5500, 4);
         // A narrow band-pass leaves little of the noise, so the level is restored before the
         // decay shapes it.
         Normalise(shing, 1.0);
         Decay(shing, 0.01, 0.3);
         return Seq({{0, Whoosh(0.2, 800, 5000, 65)}, {0.12, shing}});
       }},
      {"WGMACH", [] { return Shots(8, 12, 1.0, 66); }},
      {"WGPIST", [] { return Boom(0.45, 2000, 74); }},
      {"WGSHOT", [] { return Seq({{0, Boom(0.8, 900, 75)}, {0.5, Rattle(25, 0.15, 1500, 76)}}); }},
      {"WHAND1", [] { return Thud(100, 0.15, 1.0, 77); }},
      {"WHAND2", [] { return Seq({{0, Thud(130, 0.15, 1.0, 78)}, {0, Crack(0.04, 79)}}); }},
      {"WHAND3", [] { return Seq({{0, Whoosh(0.12, 500, 3000, 80)}, {0.1, Thud(115, 0.15, 1.0, 81)}}); }},
      {"WHAND4", [] { return Seq({{0, Thud(90, 0.12, 1.0, 82)}, {0.15, Thud(140, 0.12, 1.0, 83)}}); }},
      {"WHBUTT", [] { return Seq({{0, Thud(80, 0.3, 1.0, 84)}, {0.05, Vowel('u', 140, 110, 0.2, 1.0)}}); }},
      {"WPMACH", [] { return Shots(10, 14, 0.8, 85); }},
      {"WWRKR", [] { return Seq({{0, Clang(700, 0.3)}, {0, Thud(160, 0.2, 0.8, 96)}}); }},
      {"WHSLAP", [] { return Crack(0.12, 97, 1200); }},
      {"COUNCIL", Council},
  };
  return r;
}

// How a character speaks, by the letters after the voice's two-letter kind.
VoiceStyle Speaker(const std::string& who, uint32_t seed) {
  struct S {
    const char* who;
    double pitch, throat, pace, breath;
  } const table[] = {
      {"WOR", 120, 1.0, 1.0, 0.05}, {"FIX", 140, 1.0, 1.15, 0.05}, {"GAN", 98, 0.95, 0.9, 0.1},
      {"TENM", 115, 1.0, 0.9, 0.05}, {"TENF", 210, 1.2, 1.0, 0.05}, {"COU", 165, 1.05, 1.1, 0.02},
      {"SABO", 130, 1.0, 1.3, 0.15}, {"GHOS", 90, 0.9, 0.6, 0.35}, {"GRO", 135, 1.0, 1.0, 0.05},
      {"BRUT", 80, 0.85, 0.8, 0.15}, {"PRST", 125, 1.0, 0.8, 0.03}, {"HOOD", 110, 0.95, 1.2, 0.08},
      {"HOOK", 230, 1.25, 1.0, 0.1},  {"CHLD", 320, 1.45, 1.3, 0.03}, {"NMEF", 215, 1.2, 1.0, 0.05},
      {"NME", 105, 0.95, 1.0, 0.05},  {"REST", 112, 1.0, 1.0, 0.05},
  };
  // The first row whose text begins the name wins, so a longer prefix must stand before a shorter
  // one: with NME ahead of NMEF, the latter would get a pitch of 105 instead of 215. Whatever
  // follows the prefix, such as a variant digit, is ignored. A name without a row gets the plain
  // voice below.
  for (const S& s : table)
    if (who.rfind(s.who, 0) == 0) return {s.pitch, s.throat, s.pace, s.breath, seed};
  return {125, 1.0, 1.0, 0.05, seed};
}

// The team's own colour of voice: council (no suffix) and teams 1 to 4.
VoiceStyle ForTeam(VoiceStyle v, const std::string& suffix) {
  struct T {
    const char* suffix;
    double pitch, throat, pace;
  } const table[] = {{"_F", 1.15, 1.03, 1.0}, {"_C", 0.88, 0.97, 0.95}, {"_G", 1.3, 1.05, 1.1}, {"_K", 0.78, 0.95, 0.9}};
  // The suffix must match as a whole; any other, or none, leaves the voice as it was. Factors
  // rather than fixed values keep the characters apart within a team: WOR at 120 Hz becomes 138
  // with _F and 93.6 with _K. Breath and seed stay untouched.
  for (const T& t : table)
    if (suffix == t.suffix) {
      v.pitch *= t.pitch;
      v.throat *= t.throat;
      v.pace *= t.pace;
    }
  return v;
}

}  // namespace

// ARREST begins with none of the kinds, so it is tested by itself. The recipes are asked before
// the prefixes because an effect's name may begin like a voice's; a new recipe of that sort needs
// no change here.
bool IsVoiceName(const std::string& name) {
  static const char* const kinds[] = {"AT", "MV", "SL", "TK", "KL"};
  if (name == "ARREST") return true;
  if (Recipes().count(name)) return false;  // SLEDGE
  for (const char* k : kinds)
    if (name.rfind(k, 0) == 0) return true;
  return false;
}

// Splits the name into two letters of kind and the character behind them; the kind picks the
// melody and the syllable count, the character and team pick the voice. Apart from ARREST, a name
// needs at least three characters, since back() must not be called on an empty string.
synth::Wave VoiceWave(const std::string& name, const std::string& suffix) {
  // The suffix is part of the seed, so the teams differ in the details of the speech as well as in
  // pitch.
  const uint32_t seed = Hash(name + suffix);
  if (name == "ARREST") return Speak(ForTeam({112, 1.0, 1.0, 0.05, seed}, suffix), 3, Contour::Shout);
  const std::string kind = name.substr(0, 2), who = name.substr(2);
  VoiceStyle v = ForTeam(Speaker(who, seed), suffix);
  // A last digit of 1 to 9 is the variant; a name ending in anything else, 0 included, counts as
  // variant 1.
  const int32_t variant = who.back() >= '1' && who.back() <= '9' ? who.back() - '0' : 1;
  // The remainder is taken first: variant 1 gives 1 + 1 + 1 = 3 syllables, variant 2 gives 2.
  if (kind == "AT") return Speak(v, 1 + variant % 2 + 1, Contour::Question);
  if (kind == "MV") return Speak(v, 2 + variant % 3, Contour::Statement);
  // Variant 1 is a question of two syllables, 2 a statement of three, 3 a question of one.
  if (kind == "SL") return Speak(v, 1 + variant % 3, variant % 2 ? Contour::Question : Contour::Statement);
  if (kind == "TK") return Speak(v, 2 + variant % 2, Contour::Statement);
  // Also reached by a kind that matched none of the tests above, as the kind is not checked.
  return Speak(v, 2, Contour::Shout);  // KL
}

// Runs the recipe anew at each call and hands the caller a wave of its own. An unknown name
// throws, so a gap in the table stops the run instead of yielding silence.
synth::Wave EffectWave(const std::string& name) {
  auto it = Recipes().find(name);
  if (it == Recipes().end()) throw std::runtime_error("no recipe for the sound " + name);
  Wave w = it->second();
  // Recipes add their layers without minding the sum, so the level is set here, once, for the
  // finished sound. The two loops are kept lower than the single effects.
  Normalise(w, name == "RAVE" || name == "COUNCIL" ? 0.7 : 0.85);
  return w;
}

// The seed comes from the name alone, so two messages of equal length still sound different.
synth::Wave SpeechWave(const std::string& name, int32_t syllables) {
  return Speak({108, 1.0, 1.05, 0.04, Hash(name)}, syllables, Contour::Statement);
}

synth::Wave LanguageSpeechWave(const std::string& name, int32_t syllables, int32_t language) {
  static const double Pitch[] = {108, 118, 100, 124, 114, 104};
  static const double Pace[] = {1.05, 1.15, 0.95, 1.2, 1.25, 1.1};
  // Anything outside 1 to 5 falls back to row 0, whose pitch, pace and unchanged seed give just
  // what SpeechWave gives. This also keeps the index inside both tables.
  const int32_t l = language >= 1 && language <= 5 ? language : 0;
  // The odd constant moves the seed far away for each language; the product is unsigned, so it
  // wraps without harm.
  return Speak({Pitch[l], 1.0, Pace[l], 0.04, Hash(name) + uint32_t(l) * 0x9E3779B9u}, syllables, Contour::Statement);
}
