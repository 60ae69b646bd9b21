// Sound effects and speech: the table of every sound, loading it, playing an
// entry, the exclusive sound's fade and the ambient sound.
#pragma once
#include <cstdint>

#include "media/sound_ids.h"
#include "media/music.h"
#include "media/sound_device.h"

// One entry of the sound table.
struct SfxEntry {
  uint8_t* file;       // the loaded WAV image, owned by the entry
  HostSound* buffer;   // made from file, owned by the entry
  uint32_t volume;     // the volume scale in use, 0..255
  const char* name;    // base file name (".WAV", and for team voices a suffix, appended)
  int32_t fShared;     // 1: plays beside any other sound; 0: exclusive
  uint32_t defvolume;  // the volume scale at each load
  uint32_t loop;       // nonzero: plays looping
  int32_t fTeamVoice;  // a voice of the player's team, loaded per game
};

extern SfxEntry SfxTable[SND_COUNT];  // every sound, by SoundId
extern int32_t SfxCount;              // entries in use: SND_COUNT once loaded, 0 without a device
extern int32_t fSfxOn;                // the effects are switched on
extern int32_t CurrentSound;          // the exclusive sound playing, -1 for none
extern int32_t LastExclusiveSound;    // the last exclusive sound started, -1 for none
extern int32_t FadeCount;             // frames since the exclusive sound started
extern int32_t MusicLevel;            // MusicVolume, or 2 while the ambient sound is loud
extern int32_t AmbientLevel;          // loudness of the ambient sound this frame, 0..65535
extern int32_t AmbientPlaying;        // the level the ambient sound was last set to; 0: silent

constexpr int32_t SfxLoadLimit = 32800000;  // bytes one load takes at most

// Start-up: loads every sound that is not a team voice and makes its buffer.
void LoadSFX();
// Each game start: loads the voices of the player's team with its suffix.
void LoadLanguageSFX(int32_t team);
// The file suffix of a team's voices ("_F", "_C", "_G", "_K"; "" for any other team).
const char* TeamVoiceSuffix(int32_t team);
// Buffers for every entry that is not a team voice.
void CreateSfxBuffers();
// Buffers for the team voices.
void CreateLanguageSfxBuffers();
// Releases every entry's buffer.
void ReleaseSfxBuffers();
// Releases the buffers and frees every entry's file.
void FreeSFX();

// Plays sound `index` (a SoundId) of the effects table; volume 0 is the master volume,
// else a level from 0 to 65535.
void PlaySound(int32_t index, int32_t volume);
// Stops the exclusive sound now playing.
void StopCurrentSound();
// Once a frame: the exclusive sound's fade, the ambient sound, the music level.
void UpdateSounds();
// Plays one of the n sounds, chosen with Random2, at the master volume.
void PlayRandomSound(int32_t n, const int32_t* ids);
// The interface tones: TONE0 for page, top-bar and speed buttons,
void PlayTone0();
// TONE3 for orders, picks and Back.
void PlayTone3();
// A Local-pool object that runs the SEQ script of sounds at the volume.
void StartSoundSeq(const uint16_t* script, int32_t volume);

// Closes the sound device when it is open.
void CloseSoundSystem();

// The playing film's sound: started at the film's rate and channels (1 or 2),
// fed with 16-bit interleaved sample frames as they are decoded, stopped at
// the film's end or stop.
void FilmSoundStart(int32_t rate, int32_t channels);
void FilmSoundQueue(const int16_t* samples, int32_t frames);
void FilmSoundStop();
