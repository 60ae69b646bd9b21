// The generated sounds, read with the game's own WAV reader: every one the
// table, the team voices, the music and the speech name is there, sounds,
// differs from the others and, where it loops, loops without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "media/wave_file.h"
#include "sound_recorder.h"

namespace {

struct Pcm {
  std::vector<int16_t> samples;
  uint32_t rate = 0;
  uint16_t channels = 0, bits = 0;
};

Pcm Read(const char* dir, const std::string& name) {
  uint8_t* file = LoadFile(dir, name.c_str(), nullptr, 0);
  uint32_t size;
  uint8_t *format, *data;
  Pcm p;
  EXPECT_EQ(WaveLoadFile(file, &size, &format, &data), WAVE_OK) << name;
  if (format) {
    p.channels = uint16_t(format[2] | format[3] << 8);
    p.rate = uint32_t(format[4] | format[5] << 8 | format[6] << 16);
    p.bits = uint16_t(format[14] | format[15] << 8);
    for (uint32_t i = 0; i + 1 < size; i += 2) p.samples.push_back(int16_t(data[i] | data[i + 1] << 8));
    WaveFreeData(data, size);
    WaveFreeFormat(format);
  }
  FreeFile(file);
  return p;
}

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// Zero crossings a second: a rough pitch.
int32_t Crossings(const Pcm& p) {
  int32_t n = 0;
  for (size_t i = 1; i < p.samples.size(); i++) n += (p.samples[i - 1] < 0) != (p.samples[i] < 0);
  return int32_t(int64_t(n) * p.rate / int64_t(std::max<size_t>(1, p.samples.size())));
}

// The jump from the last sample back to the first, against the largest step inside.
void ExpectSeamless(const Pcm& p, const std::string& name) {
  int32_t steepest = 0;
  for (size_t i = 1; i < p.samples.size(); i++) steepest = std::max(steepest, std::abs(p.samples[i] - p.samples[i - 1]));
  EXPECT_LE(std::abs(p.samples.back() - p.samples.front()), steepest) << name;
}

// A loop that plays on without a pause: neither end fades out or stops.
void ExpectNoPauseAtTheSeam(const Pcm& p, const std::string& name) {
  const size_t tenth = p.rate / 10;
  ASSERT_GT(p.samples.size(), 2 * tenth) << name;
  const std::vector<int16_t> first(p.samples.begin(), p.samples.begin() + long(tenth));
  const std::vector<int16_t> last(p.samples.end() - long(tenth), p.samples.end());
  const double all = Rms(p.samples);
  EXPECT_GT(Rms(first), all / 4) << name;
  EXPECT_GT(Rms(last), all / 4) << name;
}

class SoundData : public SoundTest {};

TEST_F(SoundData, EveryEffectAndVoiceIsThereAudibleAndItsOwn) {
  std::map<std::string, Pcm> all;
  for (int32_t i = 1; i < SND_VOICE; i++) {
    const SfxEntry& e = SfxTable[i];
    for (const char* suffix : {"", "_F", "_C", "_G", "_K"}) {
      if (*suffix && !e.fTeamVoice) continue;
      const std::string name = std::string(e.name) + suffix + ".WAV";
      all[name] = Read(SfxDir, name);
    }
  }
  EXPECT_EQ(all.size(), 162u + 4 * 47);
  std::set<std::vector<int16_t>> distinct;
  std::set<int32_t> pitches;
  for (const auto& [name, p] : all) {
    EXPECT_EQ(p.channels, 1) << name;
    EXPECT_EQ(p.bits, 16) << name;
    EXPECT_EQ(p.rate, 22050u) << name;
    EXPECT_GT(p.samples.size(), 22050u / 100) << name;  // at least 10 ms
    EXPECT_LT(p.samples.size(), 22050u * 5) << name;    // short
    EXPECT_GT(Rms(p.samples), 1000) << name;            // not silence
    distinct.insert(p.samples);
    pitches.insert(Crossings(p) / 100);
  }
  EXPECT_EQ(distinct.size(), all.size());  // no two alike, a team's voice included
  EXPECT_GT(pitches.size(), 25u);          // not one tone in many guises
  for (const char* loop : {"RAVE.WAV", "COUNCIL.WAV"}) {
    ExpectSeamless(all[loop], loop);
    ExpectNoPauseAtTheSeam(all[loop], loop);
  }
}

TEST_F(SoundData, TheMusicIsLongLoudAndLoops) {
  std::vector<std::string> names;
  for (const MusicTrack& t : MusicTracks) names.push_back(t.file);
  for (const char* s : {"TITLE.WAV", "HQ.WAV", "LEVEL1.WAV", "LEVEL2.WAV", "LEVEL3.WAV"}) names.push_back(s);
  std::set<std::vector<int16_t>> distinct;
  for (const std::string& name : names) {
    Pcm p = Read(SfxDir, name);
    ASSERT_GE(p.channels, 1) << name;
    const double seconds = double(p.samples.size()) / p.channels / p.rate;
    EXPECT_EQ(p.channels, 2) << name;    // stereo
    EXPECT_GE(seconds, 60.0) << name;    // a whole piece, not a short loop
    EXPECT_LE(seconds, 90.0) << name;
    EXPECT_GT(Rms(p.samples), 1500) << name;
    ExpectNoPauseAtTheSeam(p, name);
    distinct.insert(p.samples);
    // The two channels in phase: played on one speaker they add up, not
    // cancel out (an instrument whose stereo halves oppose sounds hollow).
    if (p.channels == 2) {
      double ll = 0, rr = 0, lr = 0;
      for (size_t i = 0; i + 1 < p.samples.size(); i += 2) {
        const double l = p.samples[i], r = p.samples[i + 1];
        ll += l * l, rr += r * r, lr += l * r;
      }
      EXPECT_GT(lr / std::sqrt(std::max(ll * rr, 1.0)), 0.2) << name << ": its channels oppose each other";
    }
  }
  EXPECT_EQ(distinct.size(), names.size());
}

TEST_F(SoundData, TheSpeechIsInBothPacks) {
  for (const char* name : {"V_MT01.WAV", "V_MP05.WAV", "V_MAPT.WAV", "V_MT99.WAV", "L_BANK.WAV", "L_XDON.WAV"}) {
    Pcm speech = Read(LangSfxDir, name);
    EXPECT_GT(speech.samples.size(), 22050u / 2) << name;
    EXPECT_GT(Rms(speech.samples), 1000) << name;
    EXPECT_EQ(Read(SfxDir, name).samples, speech.samples) << name;
  }
}

}  // namespace
