/*
 * Builds a sine tone as a complete WAV file in a string, writing numbers low byte first whatever
 * the host's byte order.
 */
#include <cmath>

#include "writers.h"

static void Put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
static void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

std::string ToneWav(int32_t hz, int32_t milliseconds) {
  const uint32_t rate = 22050;
  const uint32_t samples = rate * uint32_t(milliseconds) / 1000;
  // The level ramps linearly over about an eighth of the tone at each end, which avoids clicks:
  // 1000 ms gives 22050 samples and ramps of 2757.
  const uint32_t fade = samples / 8 + 1;
  std::string data;
  for (uint32_t i = 0; i < samples; i++) {
    double env = 1.0;
    if (i < fade) env = double(i) / fade;
    if (samples - i < fade) env = double(samples - i) / fade;
    double v = std::sin(2.0 * M_PI * hz * double(i) / rate) * env * 8000.0;
    Put16(data, uint32_t(int32_t(std::lround(v))) & 0xFFFF);
  }
  std::string wav = "RIFF";
  // Counts everything after this field: the form name, the format chunk with its header, the data
  // header and the samples.
  Put32(wav, uint32_t(4 + 8 + 16 + 8 + data.size()));
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);         // PCM
  Put16(wav, 1);         // mono
  Put32(wav, rate);
  Put32(wav, rate * 2);  // bytes per second
  Put16(wav, 2);         // block align
  Put16(wav, 16);        // bits per sample
  wav += "data";
  Put32(wav, uint32_t(data.size()));
  return wav + data;
}
