/*
 * Opens and closes the sound device, converts volumes and turns WAV images into device buffers.
 * SoundDevice is the device to try; lpDS points to it only while it is open, and fSoundOff is the
 * flag the other calls test before using lpDS. Volumes of 0..255 pass through DBTable on the way
 * to a buffer and are looked up in reverse on the way back.
 */
#include "media/sound_device.h"

#include <cmath>
#include <thread>

#include "media/music.h"
#include "media/sound.h"
#include "media/spool.h"
#include "media/wave_file.h"
#include "platform/debug_log.h"
#include "platform/user_settings.h"

const HostAudioOps* SoundDevice = &HostMixer;
const HostAudioOps* lpDS;
int32_t fSoundOff = 1;
int32_t fSoundOpen;
int32_t DBTable[DBTableSize];

static bool DBTableBuilt;

static void BuildDBTable() {
  DBTable[0] = -10000;
  // The natural logarithm times 1000, cut towards zero: 255 gives 0, 128 gives -689 and 1 gives
  // -5541. Zero has no logarithm, so entry 0 is set by hand.
  for (int32_t v = 1; v < DBTableSize; v++) DBTable[v] = int32_t(std::trunc(1000.0 * std::log(v / 255.0)));
  DBTableBuilt = true;
}

int32_t InitSoundSystem() {
  InitDirectSound();
  fSoundOpen = 1;
  // Returns 0 even if no device opened; fSoundOff tells the difference.
  return 0;
}

void InitDirectSound() {
  // The music state is reset on every call, even when the device is already open.
  MusicLevel = MusicVolume;
  MusicTrackNo = 0;
  if (lpDS) return;
  if (SoundDevice && SoundDevice->Open()) {
    lpDS = SoundDevice;
    fSoundOff = 0;
  } else {
    fSoundOff = 1;
  }
}

int32_t CloseSound() {
  // Buffers are released while lpDS is still valid, and the device closes only after
  // bCloseSpoolFile has cleared.
  FreeSFX();
  CloseSpoolFlic();
  while (bCloseSpoolFile) std::this_thread::yield();
  ReleaseDirectSound();
  fSoundOpen = 0;
  return 1;
}

void ReleaseDirectSound() {
  if (!lpDS) return;
  lpDS->Close();
  lpDS = nullptr;
  fSoundOff = 1;  // nothing can play any more
}

int32_t VolumeToDB(int32_t volume) {
  if (!DBTableBuilt) BuildDBTable();
  if (volume < 0) volume = 0;
  if (volume > 255) volume = 255;
  return DBTable[volume];
}

void SetSoundVolume(int32_t index, int32_t volume) {
  if (fSoundOff || index < 0 || index >= SND_COUNT || !SfxTable[index].buffer) return;
  lpDS->SetVolume(SfxTable[index].buffer, VolumeToDB(volume));
}

int32_t GetSoundVolume(int32_t index) {
  if (fSoundOff || index < 0 || index >= SND_COUNT || !SfxTable[index].buffer) return 0;
  const int32_t att = lpDS->GetVolume(SfxTable[index].buffer);
  // Called only to make sure the table is built before the loop reads it.
  VolumeToDB(0);
  // The loudest volume whose attenuation the buffer reaches: a volume set reads back as itself.
  int32_t v = 0;
  while (v < 255 && DBTable[v + 1] <= att) v++;
  return v;
}

HostSound* ReadSound(const uint8_t* image) {
  if (fSoundOff) return nullptr;
  // 16-bit samples are played from the image itself, which outlives its buffer.
  if (lpDS->CreateInPlace) {
    WaveFile* file = nullptr;
    uint8_t* format = nullptr;
    WaveChunk riff, data;
    if (WaveOpenFile(image, &file, &format, &riff) == WAVE_OK) {
      const auto u16 = [&](int32_t at) { return uint16_t(format[at] | format[at + 1] << 8); };
      // The offsets follow the standard wave format block: tag, channels, rate, block size and
      // bits, with the byte rate at 8 left out. A rate of 96000 is stored as 0x7700 and 1, joined
      // as 1 << 16 | 0x7700.
      HostWaveFormat f{u16(0), u16(2), uint32_t(u16(4) | u16(6) << 16), u16(12), u16(14)};
      HostSound* buffer = nullptr;
      if (WaveStartDataRead(file, &data, &riff) == WAVE_OK)
        buffer = lpDS->CreateInPlace(&f, image + data.dataOffset, data.size);
      WaveCloseReadFile(&file, &format);
      if (buffer) return buffer;
    }
  }
  uint32_t size;
  uint8_t *format, *data;
  if (WaveLoadFile(image, &size, &format, &data) != WAVE_OK) return nullptr;
  const auto u16 = [&](int32_t at) { return uint16_t(format[at] | format[at + 1] << 8); };
  HostWaveFormat f{u16(0), u16(2), uint32_t(u16(4) | u16(6) << 16), u16(12), u16(14)};
  HostSound* buffer = lpDS->Create(&f, data, size);
  if (!buffer) SoundError("ReadSound", DSERR_BADFORMAT);
  // The loaded samples and format are freed whether or not a buffer was made.
  WaveFreeData(data, size);
  WaveFreeFormat(format);
  return buffer;
}

const char* SoundErrorText(uint32_t result) {
  switch (result) {
    case DSERR_ALLOCATED: return "Resources already in use\n";
    case DSERR_CONTROLUNAVAIL: return "Requested controller is not available\n";
    case DSERR_INVALIDPARAM: return "Got a parameter wrong fool\n";
    case DSERR_INVALIDCALL: return "Your call was wrong\n";
    case DSERR_GENERIC: return "Undocumented error\n";
    case DSERR_PRIOLEVELNEEDED: return "Insufficient priority for request\n";
    case DSERR_NOAGGREGATION: return "The object does not support aggregation\n";
    case DSERR_UNSUPPORTED: return "Function called is not supported on this device\n";
    case DSERR_OUTOFMEMORY: return "Out of memory for sound buffers\n";
    case DSERR_BADFORMAT: return "Bad wave format !!!!!!\n";
    // A lost buffer has no text, which makes SoundError return 1 and log nothing; other codes are
    // logged and return 0.
    case DSERR_BUFFERLOST: return nullptr;
    default: return "Unknown error message\n";
  }
}

int32_t SoundError(const char* text, uint32_t result) {
  const char* why = SoundErrorText(result);
  if (!why) return 1;
  ErrLog("ERR.TXT", "%s: %s", text, why);
  return 0;
}

// The film's track streams through the mixer beside the effects.
void FilmSoundStart(int32_t rate, int32_t channels) {
  // The stream belongs to HostMixer, so no film sound starts with another device or with sound
  // off.
  if (!fSoundOff && SoundDevice == &HostMixer) HostStreamStart(rate, channels);
}

void FilmSoundQueue(const int16_t* samples, int32_t frames) { HostStreamQueue(samples, frames); }

void FilmSoundStop() { HostStreamStop(); }
