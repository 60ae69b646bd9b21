// The voice and music entries on the recording device.
#include <gtest/gtest.h>

#include "sound_recorder.h"
#include "support/fatal_catch.h"

namespace {

using Strings = std::vector<std::string>;

// Track numbers wrap into a table of ten from either side: 13 gives entry 3, and -1 gives entry 9,
// the same file as 19. A plain C++ remainder would leave -1 negative and index before the table.
TEST(MusicTracks, TheTrackOfATrackNumber) {
  struct Case {
    int32_t number;
    const char* file;
  } cases[] = {{0, "M_EXPLOR.WAV"}, {3, "M_BELLI.WAV"}, {10, "M_EXPLOR.WAV"}, {12, "M_LIFE.WAV"},
               {13, "M_BELLI.WAV"}, {19, "M_OPERA.WAV"}, {-1, "M_OPERA.WAV"}, {-10, "M_EXPLOR.WAV"}};
  // The number is a global and this test has no fixture, so it is put back by hand at the end.
  const int32_t kept = MusicTrackNo;
  for (const Case& c : cases) {
    MusicTrackNo = c.number;
    EXPECT_STREQ(MusicTracks[CurrentMusicTrack()].file, c.file) << c.number;
  }
  MusicTrackNo = kept;
}

TEST_F(SoundTest, TheCurrentTrackLoopsAtTheMasterVolumeInStepsOfEight) {
  MusicTrackNo = 13;
  MusicVolume = 100;
  // With no file name the track comes from MusicTrackNo, here 13, so entry 3.
  PlayMusicTrack(nullptr, 1);
  EXPECT_EQ(FileOf(SND_MUSIC), Member("M_BELLI.WAV"));
  EXPECT_EQ(SfxTable[SND_MUSIC].volume, 128u);
  // The master volume is cut down to a multiple of eight, 100 to 96, before the conversion; the
  // table entry's own volume stays 128.
  EXPECT_EQ(rec::On(SND_MUSIC), (Strings{"SetVolume " + std::to_string(VolumeToDB(96)), "Play 1"}));
  // A named file, loaded without playing, frees the track before it.
  HostSound* before = SfxTable[SND_MUSIC].buffer;
  rec::Calls.clear();
  PlayMusicTrack("LEVEL2.WAV", 0);
  EXPECT_TRUE(rec::Of(before)->released);
  EXPECT_EQ(FileOf(SND_MUSIC), Member("LEVEL2.WAV"));
  for (const rec::Call& c : rec::Calls) EXPECT_NE(c.op, "Play");
  FreeMusicTrack();
  EXPECT_EQ(SfxTable[SND_MUSIC].file, nullptr);
  EXPECT_EQ(SfxTable[SND_MUSIC].buffer, nullptr);
}

// The options slider changes the master volume while the track plays: the
// track takes the new level at once, without starting again.
TEST_F(SoundTest, ThePlayingTrackFollowsTheMasterVolume) {
  SetMusicTrackVolume();  // nothing plays: nothing to set
  EXPECT_TRUE(rec::Calls.empty());
  MusicVolume = 200;
  PlayMusicTrack(nullptr, 1);
  const struct {
    int32_t master, level;
  } cases[] = {{0, 0}, {7, 0}, {8, 8}, {100, 96}, {255, 248}};
  // Clearing the calls for each case makes the match exact: one SetVolume and no second Play.
  // Levels round down, so 7 is silent and 255 gives 248.
  for (const auto& c : cases) {
    rec::Calls.clear();
    MusicVolume = c.master;
    SetMusicTrackVolume();
    EXPECT_EQ(rec::On(SND_MUSIC), (Strings{"SetVolume " + std::to_string(VolumeToDB(c.level))})) << c.master;
  }
  fSoundOff = 1;
  rec::Calls.clear();
  SetMusicTrackVolume();
  EXPECT_TRUE(rec::Calls.empty());
  fSoundOff = 0;
}

TEST_F(SoundTest, MusicSwitchedOffOnlyFreesTheTrack) {
  PlayMusicTrack(nullptr, 1);
  ASSERT_NE(SfxTable[SND_MUSIC].file, nullptr);
  // The buffer is kept here because the table entry is null after the second call.
  HostSound* playing = SfxTable[SND_MUSIC].buffer;
  fMusicEnabled = 0;
  rec::Calls.clear();
  PlayMusicTrack(nullptr, 1);
  EXPECT_TRUE(rec::Of(playing)->released);
  EXPECT_EQ(SfxTable[SND_MUSIC].file, nullptr);
  EXPECT_EQ(SfxTable[SND_MUSIC].buffer, nullptr);
  for (const rec::Call& c : rec::Calls) EXPECT_NE(c.op, "Create");
}

TEST_F(SoundTest, AVoiceFileLoopsForOnePlayOnly) {
  LoadSoundFile(SfxDir, "TITLE.WAV", 1, 9999);
  EXPECT_EQ(FileOf(SND_VOICE), Member("TITLE.WAV"));
  EXPECT_EQ(rec::On(SND_VOICE), (Strings{"SetVolume 0", "Play 1"}));
  EXPECT_EQ(SfxTable[SND_VOICE].loop, 0u);  // put back
  HostSound* title = SfxTable[SND_VOICE].buffer;
  rec::Calls.clear();
  LoadSoundFile(LangSfxDir, "V_MT01.WAV", 1, 0);
  EXPECT_TRUE(rec::Of(title)->released);
  // The old voice is released before the new one is set up. Its Play 0 shows that the loop of the
  // title did not carry over.
  EXPECT_EQ(rec::On(SND_VOICE), (Strings{"Release 0", "SetVolume 0", "Play 0"}));
  // Freeing the voice gives the music its level back.
  MusicLevel = 2;
  // Freeing the voice copies this value over the 2. As 160 is already a multiple of eight, the
  // check says nothing about rounding.
  MusicVolume = 160;
  FreeSoundFile();
  EXPECT_EQ(MusicLevel, 160);
  EXPECT_EQ(SfxTable[SND_VOICE].file, nullptr);
  EXPECT_EQ(SfxTable[SND_VOICE].buffer, nullptr);
  // Loaded without play, it stays silent.
  rec::Calls.clear();
  // A nonzero last argument does not start the sound by itself.
  LoadSoundFile(SfxDir, "HQ.WAV", 0, 999);
  for (const rec::Call& c : rec::Calls) EXPECT_NE(c.op, "Play");
}

TEST_F(SoundTest, AMissingSoundFileIsFatalAndNamesTheFile) {
  // Only the file name is looked for, so the rest of the message may change freely.
  const std::string voice = FatalTextOf([] { LoadSoundFile(SfxDir, "NOSUCH.WAV", 1, 0); });
  EXPECT_NE(voice.find("NOSUCH.WAV"), std::string::npos) << voice;
  const std::string music = FatalTextOf([] { PlayMusicTrack("M_NONE.WAV", 1); });
  EXPECT_NE(music.find("M_NONE.WAV"), std::string::npos) << music;
}

}  // namespace
