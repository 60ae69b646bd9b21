// The sound table on a device that records its calls: loading, volumes,
// playing, the exclusive sound and its fade, the ambient sound.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/random.h"
#include "sound_recorder.h"
#include "support/fatal_catch.h"
#include "sim/char_types.h"
#include "sim/script_data.h"
#include "support/object_world.h"
#include "world/oppn.h"
#include "world/team_info.h"

namespace {

using Strings = std::vector<std::string>;

// Volumes run from 0 to 255 and anything outside is clamped to the nearer end: -1 gives the -10000
// of 0, and 256 and 100000 give the 0 of 255.
TEST(SoundVolume, TheTableOfAttenuations) {
  struct Case {
    int32_t volume, att;
  } cases[] = {{0, -10000}, {1, -5541}, {16, -2768}, {128, -689}, {255, 0}, {-1, -10000}, {256, 0}, {100000, 0}};
  for (const Case& c : cases) EXPECT_EQ(VolumeToDB(c.volume), c.att) << c.volume;
  // The table must rise strictly. Two equal neighbours would make two volumes sound alike and
  // leave no way to tell them apart from the attenuation.
  for (int32_t v = 2; v < 256; v++) EXPECT_GT(DBTable[v], DBTable[v - 1]) << v;
}

TEST_F(SoundTest, LoadsEveryEffectButTheTeamVoices) {
  EXPECT_EQ(SfxCount, SND_COUNT);
  EXPECT_EQ(SfxTable[SND_QUIET].file, nullptr);  // silence is never loaded
  const char* const teamVoices[] = {
      "ARREST", "ATWOR1", "ATFIX1", "ATGAN1", "ATTENM", "ATTENF", "ATCOU1", "ATCOU2", "ATSABO", "ATGHOS",
      "ATGRO1", "ATGRO2", "MVWOR1", "MVFIX1", "MVGAN1", "MVTENM", "MVTENF", "MVCOU1", "MVCOU2", "MVSABO",
      "MVGHOS", "MVGRO1", "MVGRO2", "MVGRO3", "MVGRO4", "SLWOR1", "SLWOR2", "SLFIX1", "SLFIX2", "SLFIX3",
      "SLFIX4", "SLGAN1", "SLGAN2", "SLGAN3", "SLGAN4", "SLCOUS", "SLHOOK", "SLGRO1", "SLGRO2", "SLGRO3",
      "SLGRO4", "TKWOR1", "TKFIX1", "TKGRO1", "TKGRO2", "KLGAN1", "KLGRO1"};
  std::set<std::string> voices(std::begin(teamVoices), std::end(teamVoices));
  // A name typed twice in the list would shrink the set, so this checks the list itself before the
  // table is compared with it.
  ASSERT_EQ(voices.size(), 47u);
  int32_t marked = 0;
  for (int32_t i = 1; i < SND_VOICE; i++) {
    const SfxEntry& e = SfxTable[i];
    ASSERT_NE(e.name, nullptr) << i;
    const bool voice = voices.count(e.name) > 0;
    EXPECT_EQ(e.fTeamVoice, voice) << e.name;
    marked += e.fTeamVoice;
    EXPECT_EQ(e.file != nullptr, !voice) << e.name;
    EXPECT_EQ(e.buffer != nullptr, !voice) << e.name;
    // The whole file images are compared, so an entry that loaded another entry's file fails here
    // even if it got a buffer.
    if (!voice) EXPECT_EQ(FileOf(i), Member((std::string(e.name) + ".WAV").c_str())) << e.name;
  }
  // The loop walks the table, so it cannot notice a listed voice that the table lacks; the total
  // does.
  EXPECT_EQ(marked, 47);
  EXPECT_STREQ(SfxTable[SND_DOORSHUT].name, "DOORSHUT");
  EXPECT_STREQ(SfxTable[SND_COUNCIL].name, "COUNCIL");
  EXPECT_EQ(SfxTable[SND_VOICE].name, nullptr);
  EXPECT_EQ(SfxTable[SND_MUSIC].name, nullptr);
  // The entries that differ from the rest.
  EXPECT_EQ(SfxTable[SND_JACK2].volume, 63u);
  EXPECT_EQ(SfxTable[SND_THGPOG].volume, 127u);
  EXPECT_EQ(SfxTable[SND_RAVE].loop, 999u);
  // COUNCIL is the one entry that is not shared. That makes it the exclusive sound, which the
  // tests of CurrentSound and of the fade rely on.
  EXPECT_EQ(SfxTable[SND_COUNCIL].fShared, 0);
  EXPECT_EQ(SfxTable[SND_MUSIC].loop, 999u);
  for (int32_t i = 0; i < SND_COUNT; i++)
    if (i != SND_COUNCIL) EXPECT_EQ(SfxTable[i].fShared, 1) << i;
}

// Teams 1 to 4 get their own suffix and 127, which is 255 halved and rounded down. Teams 0 and 5
// both take the plain file at full volume.
TEST_F(SoundTest, TeamVoicesCarryTheTeamSuffixAtHalfVolume) {
  struct Case {
    int32_t team;
    const char* file;
    uint32_t volume;
  } cases[] = {{0, "SLWOR1.WAV", 255}, {1, "SLWOR1_F.WAV", 127}, {2, "SLWOR1_C.WAV", 127},
               {3, "SLWOR1_G.WAV", 127}, {4, "SLWOR1_K.WAV", 127}, {5, "SLWOR1.WAV", 255}};
  for (const Case& c : cases) {
    LoadLanguageSFX(c.team);
    EXPECT_EQ(FileOf(SND_SLWOR1), Member(c.file)) << c.team;
    EXPECT_EQ(SfxTable[SND_SLWOR1].volume, c.volume) << c.team;
    EXPECT_NE(SfxTable[SND_ARREST].buffer, nullptr);
    EXPECT_NE(SfxTable[SND_KLGRO1].buffer, nullptr);
    EXPECT_EQ(SfxTable[SND_ATBRUT].volume, 255u);  // an ordinary effect, the same for every team
  }
  // Each load gave back the voices of the one before.
  int32_t released = 0;
  for (const rec::Call& c : rec::Calls) released += c.op == "Release";
  // SetUp loads no team voices, so the first of the six loads has nothing to release and the other
  // five release 47 each, 235 in all. The last set is released in TearDown, after this count.
  EXPECT_EQ(released, 5 * 47);
}

TEST_F(SoundTest, OnlyEntriesInTheTableWithABufferPlay) {
  // SND_COUNT is one past the last entry, and SND_QUIET is in the table but has no buffer. The
  // casts give the braced list a single element type, which the range-for needs.
  for (int32_t index : {int32_t(SND_QUIET), int32_t(SND_COUNT), -1, 100000}) {
    PlaySound(index, 0);
    EXPECT_TRUE(rec::Calls.empty()) << index;
  }
  fSfxOn = 0;
  PlaySound(SND_CASH1, 0);
  EXPECT_TRUE(rec::Calls.empty());
  fSfxOn = 1;
  PlaySound(SND_CASH1, 0);
  EXPECT_FALSE(rec::Calls.empty());
}

// A caller's volume is a fraction of 65536 applied to the entry's own volume: 255 * 0x8000 >> 16
// is 127, and 255 * 65535 >> 16 is 254. A volume of 0 does not mean silence but "use the master
// volume", where 128 is full: 64 is 8 steps of 16, so 255 * 8 / 16 gives 127.
TEST_F(SoundTest, LevelsFromTheCallerOrTheMasterVolume) {
  struct Case {
    int32_t index, volume, master;
    int32_t level;
  } cases[] = {
      {SND_CASH1, 0x8000, 128, 127},  // half of a full-scale entry
      {SND_CASH1, 0, 128, 255},       // the master volume at 128
      {SND_CASH1, 0, 64, 127},
      {SND_CASH1, 0, 7, 0},           // the master volume counts in steps of 8
      {SND_CASH1, 65535, 0, 254},
      {SND_JACK2, 0x8000, 128, 31},   // an entry at a quarter
      {SND_THGDRK, 0, 128, 127},
      {SND_CASH1, 0, 200, 255},       // a master volume above 135 stops at full volume
      {SND_CASH1, 0, 255, 255},
  };
  for (const Case& c : cases) {
    rec::Calls.clear();
    MusicVolume = c.master;
    PlaySound(c.index, c.volume);
    ASSERT_FALSE(rec::On(c.index).empty());
    // Just the first call is compared. The recorder never ends a sound by itself, so CASH1 is
    // still playing in the later rows and its second call is no longer Play.
    EXPECT_EQ(rec::On(c.index)[0], "SetVolume " + std::to_string(VolumeToDB(c.level)))
        << c.index << " " << c.volume << " " << c.master;
  }
}

// The device holds an attenuation, not a volume, so a value read back through it can match for all
// 256 volumes only while no two entries of DBTable are equal.
TEST_F(SoundTest, VolumesReadBackAsSet) {
  for (int32_t v = 0; v < 256; v++) {
    SetSoundVolume(SND_CASH1, v);
    EXPECT_EQ(GetSoundVolume(SND_CASH1), v);
  }
  EXPECT_EQ(GetSoundVolume(SND_ARREST), 0);  // no buffer
  SetSoundVolume(SND_ARREST, 100);           // does nothing
  EXPECT_TRUE(rec::On(SND_ARREST).empty());
}

TEST_F(SoundTest, ASoundStillPlayingStartsAgainInsteadOfPlayingTwice) {
  PlaySound(SND_CASH1, 0);
  PlaySound(SND_CASH1, 0);
  // Attenuation 0 is level 255, the full volume at master 128. The second request sets the volume
  // again and rewinds the buffer, with no second Play.
  EXPECT_EQ(rec::On(SND_CASH1), (Strings{"SetVolume 0", "Play 0", "SetVolume 0", "SetPosition 0"}));
  rec::Calls.clear();
  rec::Of(SfxTable[SND_CASH1].buffer)->playing = false;  // it ended
  PlaySound(SND_CASH1, 0);
  EXPECT_EQ(rec::On(SND_CASH1), (Strings{"SetVolume 0", "Play 0"}));
  rec::Calls.clear();
  PlaySound(SND_RAVE, 0);  // a looping entry
  EXPECT_EQ(rec::On(SND_RAVE), (Strings{"SetVolume 0", "Play 1"}));
}

TEST_F(SoundTest, OneExclusiveSoundAtATime) {
  PlaySound(SND_COUNCIL, 0);
  EXPECT_EQ(CurrentSound, SND_COUNCIL);
  EXPECT_EQ(LastExclusiveSound, SND_COUNCIL);
  EXPECT_EQ(rec::On(SND_COUNCIL), (Strings{"SetVolume 0", "Play 1"}));
  for (int32_t i = 0; i < 50; i++) UpdateSounds();
  EXPECT_EQ(FadeCount, 50);
  // Started again while it plays: stopped, started, its fade from the beginning.
  rec::Calls.clear();
  PlaySound(SND_COUNCIL, 0);
  // Unlike a shared sound, which is rewound, the exclusive one is stopped and played anew.
  EXPECT_EQ(rec::On(SND_COUNCIL), (Strings{"Stop 0", "SetVolume 0", "Play 1"}));
  EXPECT_EQ(FadeCount, 0);
  // Shared sounds play beside it.
  PlaySound(SND_CASH1, 0);
  EXPECT_EQ(CurrentSound, SND_COUNCIL);
  rec::Calls.clear();
  StopCurrentSound();
  EXPECT_EQ(rec::On(SND_COUNCIL), (Strings{"Stop 0"}));
  EXPECT_EQ(CurrentSound, -1);
  // Stopping clears CurrentSound but keeps LastExclusiveSound, so the two differ from here on.
  EXPECT_EQ(LastExclusiveSound, SND_COUNCIL);
  rec::Calls.clear();
  StopCurrentSound();
  EXPECT_TRUE(rec::Calls.empty());
}

TEST_F(SoundTest, TheExclusiveSoundFadesOutOnItsSchedule) {
  PlaySound(SND_COUNCIL, 0);
  rec::Calls.clear();
  // The expected volume is carried from step to step in whole numbers, each step rounded down: 255
  // * 95 / 100 is 242, then 242 * 95 / 100 is 229. Working from 255 afresh each time would drift
  // away from the expected calls.
  int32_t volume = 255;
  for (int32_t frame = 1; frame <= 1030; frame++) {
    const size_t before = rec::Calls.size();
    UpdateSounds();
    Strings made;
    for (size_t i = before; i < rec::Calls.size(); i++)
      if (rec::Calls[i].entry == SND_COUNCIL) made.push_back(rec::Calls[i].op + " " + std::to_string(rec::Calls[i].value));
    Strings want;
    // Frames 800 to 992 give 25 steps of 95 percent, one in every eight frames. Frame 1000 also
    // divides by 8 but lies outside this range, so it takes just the 90 percent step below, the
    // first of 21.
    if (frame >= 800 && frame <= 999 && frame % 8 == 0) volume = volume * 95 / 100;
    if (frame >= 1000 && frame <= 1020) volume = volume * 90 / 100;
    if ((frame >= 800 && frame <= 999 && frame % 8 == 0) || (frame >= 1000 && frame <= 1020))
      want.push_back("SetVolume " + std::to_string(VolumeToDB(volume)));
    if (frame == 1021) want.push_back("Stop 0");
    ASSERT_EQ(made, want) << "frame " << frame;
    EXPECT_EQ(CurrentSound, frame <= 1020 ? int32_t(SND_COUNCIL) : -1) << frame;
  }
}

TEST_F(SoundTest, TheAmbientSoundFollowsItsLevelAndDecays) {
  AmbientLevel = 65535;
  UpdateSounds();
  EXPECT_EQ(rec::On(SND_RAVE), (Strings{"SetVolume " + std::to_string(VolumeToDB(254)), "Play 1"}));
  EXPECT_EQ(AmbientPlaying, 65535);
  // Each figure is nine tenths of the one before, rounded down, less 500: 65535 gives 58981 - 500
  // = 58481. AmbientPlaying keeps the level that was played, from before the decay.
  const int32_t decay[] = {58481, 52132, 46418};
  EXPECT_EQ(AmbientLevel, decay[0]);
  // One update has already run, so the count starts at 1. The limit of 100 ends the loop if the
  // level never reaches 0.
  int32_t frames = 1;
  while (AmbientLevel > 0 && frames < 100) {
    UpdateSounds();
    frames++;
    if (frames <= 3) EXPECT_EQ(AmbientLevel, decay[frames - 1]);
  }
  EXPECT_EQ(frames, 26);  // to 0 in 26 frames without new input
  rec::Calls.clear();
  UpdateSounds();  // at 0 it stops
  EXPECT_EQ(rec::On(SND_RAVE), (Strings{"Stop 0"}));
  EXPECT_EQ(AmbientPlaying, 0);
  // Changes within one twentieth step are not passed on.
  AmbientLevel = 40000;
  UpdateSounds();
  rec::Calls.clear();
  // The update above has already let the level decay, so both values are set again to make the
  // difference exactly 10.
  AmbientLevel = 40010;
  AmbientPlaying = 40000;
  UpdateSounds();
  EXPECT_TRUE(rec::On(SND_RAVE).empty());
  AmbientLevel = 30000;
  UpdateSounds();
  // The sound is still playing, so a new level sends a volume and no second Play: 30000 * 255 >>
  // 16 is 116.
  EXPECT_EQ(rec::On(SND_RAVE), (Strings{"SetVolume " + std::to_string(VolumeToDB((30000 * 255) >> 16))}));
  EXPECT_EQ(AmbientPlaying, 30000);
}

TEST_F(SoundTest, LoudAmbienceLowersTheMusicLevel) {
  MusicLevel = MusicVolume = 128;
  AmbientLevel = 20000;
  UpdateSounds();
  EXPECT_EQ(MusicLevel, 2);
  while (AmbientLevel >= 1000) UpdateSounds();
  // An update acts on the level it finds and lowers it afterwards. The loop's last pass still saw
  // 1000 or more, so one further update is needed before the music comes back.
  UpdateSounds();
  EXPECT_EQ(MusicLevel, 128);
}

TEST_F(SoundTest, ARandomSoundIsDrawnFromRandom2Only) {
  const int32_t ids[] = {SND_OUCH1, SND_OUCH2, SND_OUCH3, SND_OOH1, SND_OOH3};
  for (int32_t round = 0; round < 20; round++) {
    const uint32_t seed = RndSeed, seed2 = RndSeed2;
    // The test draws first to learn which sound is due, then puts the seed back so that
    // PlayRandomSound makes the same draw.
    const uint32_t pick = Random2(5);
    RndSeed2 = seed2;
    rec::Calls.clear();
    PlayRandomSound(5, ids);
    EXPECT_EQ(RndSeed, seed);
    EXPECT_NE(RndSeed2, seed2);
    // Two calls are right for a repeated sound as well: SetVolume with Play the first time,
    // SetVolume with SetPosition while it is still marked as playing.
    ASSERT_EQ(rec::On(ids[pick]).size(), 2u) << round;
    EXPECT_EQ(rec::Calls.size(), 2u);
  }
  const uint32_t seed2 = RndSeed2;
  PlayRandomSound(0, ids);
  // With no sounds to choose from, no random number is used up.
  EXPECT_EQ(RndSeed2, seed2);
}

TEST_F(SoundTest, TheInterfaceTones) {
  PlayTone0();
  PlayTone3();
  EXPECT_EQ(rec::On(SND_TONE0).size(), 2u);
  EXPECT_EQ(rec::On(SND_TONE3).size(), 2u);
}

TEST_F(SoundTest, WithoutADeviceNothingLoadsOrPlays) {
  CloseSound();
  EXPECT_EQ(fSoundOff, 1);
  rec::OpenFails = true;
  // Closing logs a Release for each loaded buffer, so the log is emptied before the silent part
  // begins.
  rec::Calls.clear();
  InitSoundSystem();
  EXPECT_EQ(fSoundOff, 1);
  EXPECT_EQ(lpDS, nullptr);
  // fSoundOpen is set even though the device failed to open, so it does not tell whether sound is
  // available; fSoundOff and lpDS do.
  EXPECT_EQ(fSoundOpen, 1);
  LoadSFX();
  EXPECT_EQ(SfxCount, 0);
  PlaySound(SND_CASH1, 0);
  UpdateSounds();
  StopCurrentSound();
  LoadLanguageSFX(MyTeam);
  PlayMusicTrack(nullptr, 1);
  LoadSoundFile(SfxDir, "TITLE.WAV", 1, 0);
  EXPECT_TRUE(rec::Calls.empty());
  for (const SfxEntry& e : SfxTable) EXPECT_EQ(e.file, nullptr);
}

TEST_F(SoundTest, AFileThatGivesNoBufferStaysSilent) {
  CloseSound();
  rec::CreateFails = true;
  InitSoundSystem();
  LoadSFX();
  EXPECT_NE(SfxTable[SND_CASH1].file, nullptr);
  EXPECT_EQ(SfxTable[SND_CASH1].buffer, nullptr);
  rec::Calls.clear();
  PlaySound(SND_CASH1, 0);
  // The exclusive sound is noted in CurrentSound even when it has no buffer, so CurrentSound does
  // not prove that anything is heard.
  PlaySound(SND_COUNCIL, 0);  // still the current exclusive sound
  EXPECT_TRUE(rec::Calls.empty());
  EXPECT_EQ(CurrentSound, SND_COUNCIL);
}

TEST_F(SoundTest, AnImageThatIsNotAWaveFileGivesNoBuffer) {
  // The first four bytes are the image's length, 12, low byte first, as the loaded files carry it
  // just ahead of their data. ReadSound is therefore given the address after them. The image is a
  // RIFF file of another kind than WAVE.
  const uint8_t bytes[] = {12, 0, 0, 0, 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
  EXPECT_EQ(ReadSound(bytes + 4), nullptr);
  EXPECT_EQ(ReadSound(nullptr), nullptr);
  EXPECT_TRUE(rec::Calls.empty());
  // A readable image makes one buffer of its data's size.
  const std::string cash = Member("CASH1.WAV");
  std::vector<uint8_t> image(4 + cash.size());
  const uint32_t n = uint32_t(cash.size());
  std::memcpy(image.data(), &n, 4);
  std::memcpy(image.data() + 4, cash.data(), cash.size());
  HostSound* s = ReadSound(image.data() + 4);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(rec::Calls.size(), 1u);
  EXPECT_EQ(rec::Calls[0].op, "Create");
  EXPECT_EQ(uint32_t(rec::Calls[0].value), n - 44);  // the bytes after the plain 44-byte header
  // This buffer belongs to no table entry, so the test releases it itself; TearDown expects every
  // recorded buffer to have been released.
  lpDS->Release(s);
}

TEST_F(SoundTest, ASoundSequenceIsALocalObject) {
  // The checks below look at the first object in the list, so the list has to start out empty.
  FreshObjectWorld();
  const uint16_t* script = ExplosionScript;
  StartSoundSeq(nullptr, 100);
  // A null script adds no object: the head is still followed directly by the tail.
  EXPECT_EQ(OppnList->next, OppnTail());
  StartSoundSeq(script, 0x4000);
  OPPN* p = OppnList->next;
  ASSERT_NE(p, OppnTail());
  EXPECT_EQ(p->main_prg, PrgId::SoundSeq_prg);
  EXPECT_EQ(p->scalevolume, 0x4000);
  EXPECT_EQ(p->oppntype, ctDummy);
  EXPECT_NE(p->flags & OF_LOCAL, 0u);
  EXPECT_EQ(p->seq_ptr.get(), script);
}

}  // namespace
