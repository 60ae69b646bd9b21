// Speech-like sounds: syllables of vowels and consonants from a glottal
// pulse through formant filters. Not words, but voices told apart by pitch,
// throat size, pace and melody.
#pragma once
#include <cstdint>

#include "synth.h"

namespace synth {

enum class Contour { Statement, Question, Shout, Moan, Laugh };

struct VoiceStyle {
  double pitch;    // Hz at the start
  double throat;   // formant scale: 1 a man, about 1.2 a woman, 1.4 a child
  double pace;     // 1 ordinary, above 1 faster
  double breath;   // 0 .. 1: noise in the voice
  uint32_t seed;   // picks the vowels and consonants
};

// n syllables spoken in the style with the melody of the contour.
Wave Speak(const VoiceStyle& v, int32_t syllables, Contour contour);
// One held vowel ('a', 'e', 'i', 'o', 'u') whose pitch glides from f0 to f1.
Wave Vowel(char vowel, double f0, double f1, double seconds, double throat, double vibrato = 0);

}  // namespace synth
