// Placeholder bodies for functions that later work fills in.
#include "media/sound.h"
#include "media/spool.h"
#include "platform/file_thread.h"

int32_t InitSoundSystem() { return 0; }
void StopCurrentSound() {}
void FreeSoundFile() {}
int32_t fSoundOpen;
void CloseSound() {}
void LoadSFX() {}

std::atomic<int32_t> bNewSpoolFile{0}, bCloseSpoolFile{0};
std::atomic<int32_t> bSpoolReady{0};
int32_t fStopModalFlic;
void RefillSpoolBuffer() { fFileRequest = 0; }
void CloseSpoolFlic() {}
std::atomic<int32_t> fFlicEnded{1};
void InitSpoolFlic(const char*, const char*, int32_t, int32_t, int32_t) {}
void UpdateSpoolFlic(int32_t, int32_t, int32_t) {}
void PlayFlicModal(const char*, const char*, int32_t, int32_t, int32_t) {}
#include "media/transitions.h"
void ScreenTransition(char, int32_t, int32_t, int32_t, int32_t, int32_t) {}





void UpdateSounds() {}

#include "media/flic.h"
void StartFlic(uint8_t*, int32_t, int32_t, int32_t, int32_t, uint8_t*) {}
void PlayFlicFrames(uint8_t*, int32_t, int32_t, int32_t) {}
int32_t FlicFrames(const uint8_t*) { return 0; }
int32_t FlicFrameNo(const uint8_t*) { return 0; }

#include "world/services_pending.h"

void PlaySound(int32_t, int32_t) {}
void PlayRandomSound(int32_t, const int32_t*) {}
void StartSoundSeq(const uint16_t*, int32_t) {}
int32_t AmbientLevel;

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

#include "media/screenshots.h"
void SaveScreenshot() {}
void SaveViewScreenshot() {}
