// What start-up, shutdown and the window procedure use of the sound system.
#pragma once
#include <cstdint>

// Opens the sound device; its failure never stops start-up. Returns 0.
int32_t InitSoundSystem();
void StopCurrentSound();
// Releases the voice file and its buffer.
void FreeSoundFile();

extern int32_t fSoundOpen;  // the sound device is open
void CloseSound();
// Closes the sound device when it is open.
void CloseSoundSystem();
// Start-up: loads the sound effects of the effects table.
void LoadSFX();

// Plays sound `index` of the effects table; volume 0 is the master volume,
// else a level from 0 to 65535.
void PlaySound(int32_t index, int32_t volume);
// Plays one of the n sounds, chosen with Random2, at the master volume.
void PlayRandomSound(int32_t n, const int32_t* ids);
// A Local-pool object that runs the SEQ script of sounds at the volume.
void StartSoundSeq(const uint16_t* script, int32_t volume);
// The loudest ambient level heard near the map view this frame.
extern int32_t AmbientLevel;
// Advances the sound system once a frame.
void UpdateSounds();

extern int32_t fSoundOn;     // sound effects are played
extern int32_t fMusicOn;     // music tracks are loaded and played
extern int32_t MusicLevel;   // the current music volume
extern int32_t MusicTrackNo; // the music track that plays next
// The interface tones: page, top-bar and speed buttons; orders, picks and Back.
void PlayTone0();
void PlayTone3();
// Plays track MusicTrackNo mod 10 when the music is on.
void PlayMusicTrack(int32_t n, int32_t play);
// Releases the music entry's file and buffer.
void FreeMusicTrack();
extern int32_t FadeCount;  // frames since the exclusive sound started; 1000 and more fades it out
// Each game start: loads the team voices for MyTeam.
void LoadLanguageSFX();
// Loads a file into the voice entry and, when play is nonzero, plays it (looping when loop is nonzero).
void LoadSoundFile(const char* directory, const char* name, int32_t play, int32_t loop);

// The playing film's sound: started at the film's rate and channels (1 or 2),
// fed with 16-bit interleaved sample frames as they are decoded, stopped at
// the film's end or stop.
void FilmSoundStart(int32_t rate, int32_t channels);
void FilmSoundQueue(const int16_t* samples, int32_t frames);
void FilmSoundStop();
