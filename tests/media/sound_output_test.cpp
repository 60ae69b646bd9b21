// The real mixer on SDL's audio device (the dummy driver in headless runs):
// the title music and effects from the generated packs play and end.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sound_recorder.h"

namespace {

// Waits until the device has taken the frames, or a generous time has passed.
bool DeviceTakes(uint64_t frames) {
  const uint64_t start = HostMixerFramesRendered();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (HostMixerFramesRendered() - start < frames) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class SoundOutput : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    CloseSound();
    SoundDevice = &HostMixer;
    InitSoundSystem();
    ASSERT_EQ(fSoundOff, 0) << "no audio device";
    LoadSFX();
  }
  bool Playing(int32_t entry) { return SfxTable[entry].buffer && HostMixer.IsPlaying(SfxTable[entry].buffer); }
};

TEST_F(SoundOutput, TheTitleMusicLoopsWhileEffectsPlayAndEnd) {
  for (int32_t i = 1; i < SND_VOICE; i++)
    if (!SfxTable[i].fTeamVoice) EXPECT_NE(SfxTable[i].buffer, nullptr) << SfxTable[i].name;
  LoadSoundFile(SfxDir, "TITLE.WAV", 1, 9999);
  ASSERT_NE(SfxTable[SND_VOICE].buffer, nullptr);
  PlaySound(SND_CASH1, 0);
  PlaySound(SND_SIREN1, 0x8000);
  PlaySound(SND_EXPLO1, 0);
  EXPECT_TRUE(Playing(SND_VOICE));
  EXPECT_TRUE(Playing(SND_CASH1));
  ASSERT_TRUE(DeviceTakes(4 * HostMixerRate)) << "the device stands still";
  EXPECT_FALSE(Playing(SND_CASH1));  // a short effect has ended
  EXPECT_FALSE(Playing(SND_EXPLO1));
  EXPECT_TRUE(Playing(SND_VOICE));   // the title music loops
  FreeSoundFile();
  PlayMusicTrack(nullptr, 1);
  EXPECT_TRUE(Playing(SND_MUSIC));
  ASSERT_TRUE(DeviceTakes(HostMixerRate / 2));
  EXPECT_TRUE(Playing(SND_MUSIC));
  fMusicEnabled = 0;
  PlayMusicTrack(nullptr, 1);
  EXPECT_EQ(SfxTable[SND_MUSIC].buffer, nullptr);
}

}  // namespace
