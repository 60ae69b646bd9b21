// Placeholder bodies for functions that later work fills in.
#include "media/sound.h"

// The functions have empty bodies, apart from a constant 0 result here, so calls link and leave
// all state untouched, while the variables are real storage shared with other code.
int32_t InitSoundSystem() { return 0; }
void StopCurrentSound() {}
void FreeSoundFile() {}
int32_t fSoundOpen;
void CloseSound() {}
void LoadSFX() {}

void FilmSoundStart(int32_t, int32_t) {}
void FilmSoundQueue(const int16_t*, int32_t) {}
void FilmSoundStop() {}

void UpdateSounds() {}

#include "world/services_pending.h"

void PlaySound(int32_t, int32_t) {}
void PlayRandomSound(int32_t, const int32_t*) {}
void StartSoundSeq(const uint16_t*, int32_t) {}
int32_t AmbientLevel;

// Unlike the zero-initialised globals around them, both flags start at 1.
int32_t fSoundOn = 1;
int32_t fMusicOn = 1;
int32_t MusicLevel;
int32_t MusicTrackNo;
void PlayTone0() {}
void PlayTone3() {}
void PlayMusicTrack(int32_t, int32_t) {}
void FreeMusicTrack() {}
int32_t FadeCount;
void LoadLanguageSFX() {}
void LoadSoundFile(const char*, const char*, int32_t, int32_t) {}


