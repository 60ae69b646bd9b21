// The mixer without a device: buffers mixed straight into a test's output.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/audio.h"

namespace {

const HostAudioOps& M = HostMixer;

// A 16-bit buffer of the given samples.
HostSound* Make16(const std::vector<int16_t>& samples, uint16_t channels = 1, uint32_t rate = HostMixerRate) {
  HostWaveFormat f{1, channels, rate, uint16_t(2 * channels), 16};
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); i++) {
    bytes[2 * i] = uint8_t(samples[i] & 0xFF);
    bytes[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
  }
  return M.Create(&f, bytes.data(), uint32_t(bytes.size()));
}

std::vector<int16_t> Render(int32_t frames) {
  std::vector<int16_t> out(size_t(2 * frames), 12345);
  HostMixerRender(out.data(), frames);
  return out;
}

std::vector<int16_t> Left(const std::vector<int16_t>& out) {
  std::vector<int16_t> l;
  for (size_t i = 0; i < out.size(); i += 2) l.push_back(out[i]);
  return l;
}

TEST(Mixer, RefusesFormatsItCannotPlay) {
  const uint8_t data[8] = {};
  const HostWaveFormat bad[] = {
      {2, 1, 22050, 2, 16},   // not PCM
      {1, 3, 22050, 6, 16},   // three channels
      {1, 1, 22050, 3, 24},   // 24-bit
      {1, 2, 22050, 2, 16},   // block align of a mono frame
      {1, 1, 0, 2, 16},       // no rate
  };
  for (const HostWaveFormat& f : bad) EXPECT_EQ(M.Create(&f, data, sizeof data), nullptr) << f.tag << " " << f.channels;
  HostWaveFormat ok{1, 1, 22050, 1, 8};
  HostSound* s = M.Create(&ok, data, sizeof data);
  EXPECT_NE(s, nullptr);
  M.Release(s);
}

// A buffer over the caller's 16-bit samples plays them where they lie, as a
// copied buffer plays them; other formats and odd addresses are refused.
TEST(Mixer, PlaysSixteenBitSamplesInPlace) {
  alignas(4) int16_t stereo[6] = {1000, -1000, 2000, -2000, 3000, -3000};
  HostWaveFormat f{1, 2, HostMixerRate, 4, 16};
  HostSound* s = M.CreateInPlace(&f, reinterpret_cast<const uint8_t*>(stereo), sizeof stereo);
  ASSERT_NE(s, nullptr);
  M.Play(s, false);
  EXPECT_EQ(Render(4), (std::vector<int16_t>{1000, -1000, 2000, -2000, 3000, -3000, 0, 0}));
  stereo[0] = 7;  // read in place, not copied
  M.Play(s, false);
  EXPECT_EQ(Render(1), (std::vector<int16_t>{7, -1000}));
  M.Release(s);
  alignas(4) uint8_t bytes[9] = {1, 0, 2, 0, 3, 0, 4, 0, 9};
  const HostWaveFormat eight{1, 1, 22050, 1, 8}, mono{1, 1, 22050, 2, 16}, bad{1, 2, 22050, 2, 16};
  EXPECT_EQ(M.CreateInPlace(&eight, bytes, 8), nullptr);
  EXPECT_EQ(M.CreateInPlace(&bad, bytes, 8), nullptr);
  EXPECT_EQ(M.CreateInPlace(&mono, bytes + 1, 8), nullptr);
  EXPECT_EQ(M.CreateInPlace(&mono, nullptr, 8), nullptr);
  s = M.CreateInPlace(&mono, bytes, 9);  // the odd byte is no frame
  ASSERT_NE(s, nullptr);
  M.Play(s, false);
  EXPECT_EQ(Left(Render(6)), (std::vector<int16_t>{1, 2, 3, 4, 0, 0}));
  EXPECT_FALSE(M.IsPlaying(s));
  M.Release(s);
}

TEST(Mixer, SilentWithoutPlayingSoundsAndPlaysOnceToItsEnd) {
  HostSound* s = Make16({1000, 2000, 3000, 4000, 5000});
  EXPECT_EQ(Render(4), std::vector<int16_t>(8, 0));  // made, not played
  EXPECT_FALSE(M.IsPlaying(s));
  M.Play(s, false);
  EXPECT_TRUE(M.IsPlaying(s));
  std::vector<int16_t> out = Render(8);
  // Mono goes to both sides at full volume; the last sample holds, then silence.
  EXPECT_EQ(Left(out), (std::vector<int16_t>{1000, 2000, 3000, 4000, 5000, 0, 0, 0}));
  for (size_t i = 0; i < out.size(); i += 2) EXPECT_EQ(out[i], out[i + 1]);
  EXPECT_FALSE(M.IsPlaying(s));
  // Played again after its end, it starts from the beginning.
  M.Play(s, false);
  EXPECT_EQ(Left(Render(2)), (std::vector<int16_t>{1000, 2000}));
  M.Release(s);
}

TEST(Mixer, LoopsStopsKeepingItsPlaceAndRewinds) {
  HostSound* s = Make16({100, 200, 300});
  M.Play(s, true);
  EXPECT_EQ(Left(Render(7)), (std::vector<int16_t>{100, 200, 300, 100, 200, 300, 100}));
  EXPECT_TRUE(M.IsPlaying(s));
  M.Stop(s);
  EXPECT_FALSE(M.IsPlaying(s));
  EXPECT_EQ(Left(Render(2)), (std::vector<int16_t>{0, 0}));
  M.Play(s, true);  // goes on where it stopped
  EXPECT_EQ(Left(Render(2)), (std::vector<int16_t>{200, 300}));
  M.SetPosition(s, 2);  // byte offset: the second frame
  EXPECT_EQ(Left(Render(1)), (std::vector<int16_t>{200}));
  M.SetPosition(s, 0);
  EXPECT_EQ(Left(Render(1)), (std::vector<int16_t>{100}));
  M.SetPosition(s, 1000);  // past the end: at the end, so a loop wraps to the start
  EXPECT_EQ(Left(Render(1)), (std::vector<int16_t>{100}));
  M.Release(s);
}

TEST(Mixer, VolumeAndPanAttenuateInHundredthsOfADecibel) {
  HostSound* s = Make16(std::vector<int16_t>(64, 10000));
  struct Case {
    int32_t att, pan;
    int32_t left, right;  // expected, within 1
  } cases[] = {
      {0, 0, 10000, 10000},
      {-600, 0, 5012, 5012},      // -6 dB is about half
      {-2000, 0, 1000, 1000},     // -20 dB is a tenth
      {-10000, 0, 0, 0},          // silence
      {-20000, 0, 0, 0},          // below silence counts as silence
      {500, 0, 10000, 10000},     // above 0 counts as 0
      {0, 10000, 0, 10000},       // right only
      {0, -10000, 10000, 0},      // left only
      {0, 2000, 1000, 10000},     // the left side 20 dB down
      {-600, -2000, 5012, 501},
  };
  M.Play(s, true);
  for (const Case& c : cases) {
    M.SetVolume(s, c.att);
    M.SetPan(s, c.pan);
    std::vector<int16_t> out = Render(2);
    EXPECT_NEAR(out[2], c.left, 1) << c.att << " " << c.pan;
    EXPECT_NEAR(out[3], c.right, 1) << c.att << " " << c.pan;
  }
  EXPECT_EQ(M.GetVolume(s), -600);
  M.SetVolume(s, -20000);
  EXPECT_EQ(M.GetVolume(s), HostSilence);
  M.Release(s);
}

TEST(Mixer, SumsSoundsAndClipsTheSum) {
  HostSound* a = Make16(std::vector<int16_t>(8, 30000));
  HostSound* b = Make16(std::vector<int16_t>(8, 30000));
  HostSound* c = Make16(std::vector<int16_t>(8, -20000));
  M.Play(a, true);
  M.Play(b, true);
  EXPECT_EQ(Render(1)[0], 32767);
  M.Stop(b);
  M.Play(c, true);
  EXPECT_EQ(Render(1)[0], 10000);
  M.Stop(a);
  M.SetVolume(c, 0);
  M.Play(b, true);
  M.SetPosition(b, 0);
  EXPECT_EQ(Render(1)[0], 10000);
  M.Release(a);
  M.Release(b);
  M.Release(c);
  EXPECT_EQ(Render(1)[0], 0);  // released sounds are out of the mix
}

TEST(Mixer, StereoEightBitAndFrequency) {
  // Stereo keeps its sides apart.
  HostSound* st = Make16({1000, -1000, 2000, -2000}, 2);
  M.Play(st, false);
  EXPECT_EQ(Render(2), (std::vector<int16_t>{1000, -1000, 2000, -2000}));
  M.Release(st);
  // 8-bit samples are unsigned around 128.
  HostWaveFormat f8{1, 1, HostMixerRate, 1, 8};
  const uint8_t bytes[] = {128, 255, 0, 192};
  HostSound* s8 = M.Create(&f8, bytes, sizeof bytes);
  M.Play(s8, false);
  EXPECT_EQ(Left(Render(4)), (std::vector<int16_t>{0, 127 << 8, -128 << 8, 64 << 8}));
  M.Release(s8);
  // A sound at half the mixer's rate lasts twice as long, the samples between interpolated.
  HostSound* half = Make16({0, 1000, 2000, 3000}, 1, HostMixerRate / 2);
  M.Play(half, false);
  std::vector<int16_t> l = Left(Render(8));
  EXPECT_EQ(l, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000}));
  // The frequency control sets another rate: twice the mixer's skips every other sample.
  M.SetFrequency(half, 2 * HostMixerRate);
  M.Play(half, false);
  EXPECT_EQ(Left(Render(3)), (std::vector<int16_t>{0, 2000, 0}));
  M.SetFrequency(half, 0);  // back to its own rate
  M.Play(half, false);
  EXPECT_EQ(Left(Render(2)), (std::vector<int16_t>{0, 500}));
  M.Release(half);
}

TEST(Mixer, AnEmptySoundPlaysNothingAndEnds) {
  HostWaveFormat f{1, 1, HostMixerRate, 2, 16};
  HostSound* s = M.Create(&f, nullptr, 0);
  ASSERT_NE(s, nullptr);
  M.Play(s, true);
  EXPECT_EQ(Render(3), std::vector<int16_t>(6, 0));
  EXPECT_FALSE(M.IsPlaying(s));
  // An odd byte count plays its whole frames only.
  const uint8_t odd[] = {0x10, 0x00, 0x20};
  HostSound* o = M.Create(&f, odd, sizeof odd);
  M.Play(o, false);
  EXPECT_EQ(Left(Render(2)), (std::vector<int16_t>{0x10, 0}));
  M.Release(s);
  M.Release(o);
}

TEST(Mixer, GainsOfAttenuations) {
  EXPECT_EQ(HostGainOf(0), 65536);
  EXPECT_EQ(HostGainOf(HostSilence), 0);
  EXPECT_EQ(HostGainOf(-2000), 6554);
  EXPECT_EQ(HostGainOf(-4000), 655);
  EXPECT_GT(HostGainOf(-9999), 0);
}

// A film's track: queued as decoded, mixed at the mixer's rate, the last
// frame kept back as the partner of the next one.
TEST(MixerStream, QueuedFramesPlayInOrderAtTheirRate) {
  const int16_t mono[] = {100, 200, 300, 400};
  HostStreamQueue(mono, 4);  // no stream started: nothing
  EXPECT_EQ(HostStreamQueued(), 0);

  HostStreamStart(HostMixerRate, 1);
  HostStreamQueue(mono, 4);
  EXPECT_EQ(HostStreamQueued(), 4);
  std::vector<int16_t> out = Render(5);
  EXPECT_EQ(Left(out), (std::vector<int16_t>{100, 200, 300, 0, 0}));
  for (size_t i = 0; i < out.size(); i += 2) EXPECT_EQ(out[i], out[i + 1]) << "mono on both sides";
  EXPECT_EQ(HostStreamQueued(), 1);

  HostStreamStart(HostMixerRate / 2, 2);  // half the rate: every frame twice, halfway between
  const int16_t stereo[] = {100, -100, 300, -300, 500, -500};
  HostStreamQueue(stereo, 3);
  out = Render(5);
  EXPECT_EQ(Left(out), (std::vector<int16_t>{100, 200, 300, 400, 0}));
  EXPECT_EQ(out[1], -100);
  EXPECT_EQ(out[3], -200);

  // A queue never grows past two seconds; what finds no room is dropped.
  std::vector<int16_t> lots(size_t(HostMixerRate) * 3, 7);
  HostStreamStart(HostMixerRate, 1);
  HostStreamQueue(lots.data(), int32_t(lots.size()));
  EXPECT_EQ(HostStreamQueued(), 2 * HostMixerRate);
  HostStreamStop();
  EXPECT_EQ(HostStreamQueued(), 0);
  EXPECT_EQ(Render(3), std::vector<int16_t>(6, 0));
  HostStreamStart(50, 1);  // a rate it cannot play starts nothing
  HostStreamQueue(mono, 4);
  EXPECT_EQ(HostStreamQueued(), 0);
}

}  // namespace
