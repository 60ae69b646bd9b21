// The sound device: opening and closing it, turning a WAV image into a
// buffer of its own, and the program's volume scale 0..255 as attenuation in
// hundredths of a decibel. With fSoundOff set every sound operation does
// nothing.
#pragma once
#include <cstdint>

#include "host/audio.h"

// The device InitDirectSound opens: the SDL mixer unless a test puts its own here.
extern const HostAudioOps* SoundDevice;
// The open device, or null (the stand-in for the DirectSound object).
extern const HostAudioOps* lpDS;
extern int32_t fSoundOff;   // 1: no sound device (its value until the device opens)
extern int32_t fSoundOpen;  // the sound system is open

constexpr int32_t DBTableSize = 256;
// Attenuation for each volume 0..255: -10000, then trunc(1000 ln(v / 255)).
extern int32_t DBTable[DBTableSize];

// Opens the sound device; its failure never stops start-up. Returns 0.
int32_t InitSoundSystem();
// Sets the music level and track, then opens SoundDevice when no device is open.
void InitDirectSound();
// Frees the effects, closes the spooled film, releases the device. Returns 1.
int32_t CloseSound();
// Closes the device when one is open.
void ReleaseDirectSound();
// Attenuation of a volume; one outside 0..255 counts as its nearer end.
int32_t VolumeToDB(int32_t volume);
// Sets the volume 0..255 of a table entry's buffer, when it has one.
void SetSoundVolume(int32_t index, int32_t volume);
// The volume 0..255 of a table entry's buffer, the inverse of SetSoundVolume; 0 without one.
int32_t GetSoundVolume(int32_t index);
// A buffer holding the whole sound of a WAV image, or null (no device, not readable, not playable).
HostSound* ReadSound(const uint8_t* image);

// Device failure results reported by SoundError.
enum SoundResult : uint32_t {
  DSERR_ALLOCATED = 0x8878000A,
  DSERR_CONTROLUNAVAIL = 0x8878001E,
  DSERR_INVALIDPARAM = 0x80070057,
  DSERR_INVALIDCALL = 0x88780032,
  DSERR_GENERIC = 0x80004005,
  DSERR_PRIOLEVELNEEDED = 0x88780046,
  DSERR_NOAGGREGATION = 0x80040110,
  DSERR_UNSUPPORTED = 0x80004001,
  DSERR_OUTOFMEMORY = 0x8007000E,
  DSERR_BADFORMAT = 0x88780064,
  DSERR_BUFFERLOST = 0x88780096,
};
// The text SoundError logs for a result; null for a lost buffer.
const char* SoundErrorText(uint32_t result);
// Logs "text: error text" to the debug log; 1 for a lost buffer (nothing logged), else 0.
int32_t SoundError(const char* text, uint32_t result);
