// The sound output: our own mixer on one SDL audio device. Every sound is a
// buffer of its own holding all its samples, with volume (attenuation in
// hundredths of a decibel), pan and frequency; it plays once or looping,
// stops, rewinds and reports whether it plays. Mixing runs in integer
// arithmetic on the device's thread; the calls here only take the mixer's
// lock for a moment.
#pragma once
#include <cstdint>

struct HostSound;  // opaque: one sound's samples and its playing state

// What a sound's bytes are: the fields of a wave format that the mixer uses.
struct HostWaveFormat {
  uint16_t tag;       // 1: PCM, the only kind played
  uint16_t channels;  // 1 or 2
  uint32_t rate;      // samples per second
  uint16_t blockAlign;
  uint16_t bits;      // 8 (unsigned) or 16 (signed)
};

constexpr int32_t HostSilence = -10000;   // the lowest attenuation: nothing is heard
constexpr int32_t HostMixerRate = 22050;  // frames per second the mixer makes

// The operations of a sound device; tests put a device of their own in its place.
struct HostAudioOps {
  bool (*Open)();   // false when there is no sound output
  void (*Close)();  // stops every sound; buffers stay valid until released
  // A buffer with a copy of the bytes; null for a format it cannot play.
  HostSound* (*Create)(const HostWaveFormat* format, const uint8_t* data, uint32_t bytes);
  void (*Release)(HostSound* s);                    // stops and frees it
  void (*SetVolume)(HostSound* s, int32_t att);     // HostSilence .. 0, clamped
  int32_t (*GetVolume)(HostSound* s);               // as set
  void (*SetPan)(HostSound* s, int32_t pan);        // -10000 (left only) .. 10000 (right only)
  void (*SetFrequency)(HostSound* s, uint32_t hz);  // 0: the sound's own rate
  void (*Play)(HostSound* s, bool loop);            // from where it stands
  void (*Stop)(HostSound* s);                       // keeps its position
  void (*SetPosition)(HostSound* s, uint32_t byteOffset);
  bool (*IsPlaying)(HostSound* s);
  // A buffer that plays 16-bit PCM samples where they lie (two-byte aligned),
  // without a copy; they must stay until the buffer is released. Null for any
  // other format, or when the device has no such buffers (callers then copy).
  HostSound* (*CreateInPlace)(const HostWaveFormat* format, const uint8_t* data, uint32_t bytes);
};

// The SDL device and its mixer.
extern const HostAudioOps HostMixer;

// The one streamed sound (a film's track): started at its rate (100 ..
// 200000) and channels (1 or 2), fed with 16-bit interleaved frames as they
// are decoded (what finds no room in its two-second queue is dropped),
// mixed at full volume and stopped again. Queueing without a start does nothing.
void HostStreamStart(int32_t rate, int32_t channels);
void HostStreamQueue(const int16_t* samples, int32_t frames);
void HostStreamStop();
// Frames queued and not yet mixed.
int32_t HostStreamQueued();

// Mixes the next `frames` stereo frames of every playing sound into out (16-bit,
// left then right), advancing them; the device's thread calls it, tests too.
void HostMixerRender(int16_t* out, int32_t frames);
// Frames the device has asked the mixer for since it was opened.
uint64_t HostMixerFramesRendered();
// Q16 gain of an attenuation: 65536 at 0, 0 at HostSilence.
int32_t HostGainOf(int32_t att);
