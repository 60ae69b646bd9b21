/*
 * Mixes the playing sounds and one streamed track into 16-bit stereo at HostMixerRate, pulled by
 * SDL through DeviceCallback. Callers reach the buffers through the HostMixer table: Create or
 * CreateInPlace links one into the Sounds list, the setters and Play change its fields, and
 * HostMixerRender walks the list and advances each playing sound. The callback runs on the
 * device's thread, so the list, the sounds' state and Film are touched under MixLock.
 * HostMixerRender itself needs no open device.
 */
#include "host/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

// att, pan and frequency are the settings; gainL, gainR and step are what Recompute derives from
// them, so a change to a setting must be followed by Recompute or the mixer goes on with the old
// values.
struct HostSound {
  const int16_t* samples;  // frames x channels, 16-bit
  bool ownSamples;         // false: the caller's, played in place
  uint32_t frames;
  uint16_t channels;
  uint16_t blockAlign;  // bytes per frame in the original format
  uint32_t rate;
  int32_t att, pan;
  uint32_t frequency;   // 0: rate
  int32_t gainL, gainR; // Q16
  uint32_t step;        // Q16 frames per output frame
  // 64 bits, because a 32-bit Q16 position would wrap after 65536 frames, about 3 seconds at
  // 22050.
  uint64_t pos;         // Q16 frame position
  bool playing, loop;
  HostSound *prev, *next;
};

namespace {

std::mutex MixLock;  // guards the list and every sound's playing state
HostSound* Sounds;   // every buffer not yet released
SDL_AudioDeviceID Device;
std::atomic<uint64_t> Rendered{0};

int32_t ClampI(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Gains and step from the settings; under the lock.
void Recompute(HostSound* s) {
  const int32_t g = HostGainOf(s->att);
  // Pan only lowers the far side: pan 2000 gives the left HostGainOf(-2000) = 6554, a tenth, and
  // leaves the right at 65536.
  const int32_t left = s->pan > 0 ? HostGainOf(-s->pan) : 65536;
  const int32_t right = s->pan < 0 ? HostGainOf(s->pan) : 65536;
  s->gainL = int32_t((int64_t(g) * left) >> 16);
  s->gainR = int32_t((int64_t(g) * right) >> 16);
  const uint32_t hz = s->frequency ? s->frequency : s->rate;
  // A 44100 Hz sound gets 131072, two source frames per output frame; an 11025 Hz one gets 32768,
  // half a frame.
  s->step = uint32_t((uint64_t(hz) << 16) / HostMixerRate);
  if (s->step == 0) s->step = 1;
}

// A mono sound gives the same sample for both channels.
int32_t SampleAt(const HostSound* s, uint32_t frame, int32_t channel) {
  return s->samples[size_t(frame) * s->channels + (s->channels == 2 ? channel : 0)];
}

// Adds one sound into the accumulator; stops it at its end unless it loops.
void MixOne(HostSound* s, int32_t* acc, int32_t frames) {
  const uint64_t end = uint64_t(s->frames) << 16;
  for (int32_t i = 0; i < frames; i++) {
    if (s->pos >= end) {
      // The test for no frames also keeps the modulo below from dividing by zero. Leaving pos at
      // the end is how Play knows to start the sound again.
      if (!s->loop || s->frames == 0) {
        s->playing = false;
        s->pos = end;
        return;
      }
      // The remainder keeps the overshoot, so a loop whose length is no multiple of step does not
      // drift.
      s->pos %= end;
    }
    const uint32_t f = uint32_t(s->pos >> 16);
    const int32_t frac = int32_t(s->pos & 0xFFFF);
    uint32_t g = f + 1;
    const bool past = g >= s->frames;
    // After the last frame a looping sound blends towards frame 0, while one that plays once holds
    // its last sample.
    if (past) g = 0;
    for (int32_t c = 0; c < 2; c++) {
      const int32_t a = SampleAt(s, f, c);
      const int32_t b = past && !s->loop ? a : SampleAt(s, g, c);
      const int32_t v = a + int32_t((int64_t(b - a) * frac) >> 16);
      // v stays within 16 bits and a gain is at most 65536, so the product is never below -32768 *
      // 65536 = -2^31 and just fits int32_t. A larger gain would overflow.
      acc[2 * i + c] += (v * (c ? s->gainR : s->gainL)) >> 16;
    }
    s->pos += s->step;
  }
}

// The streamed sound: a ring of frames, always stereo inside.
struct Stream {
  static constexpr int32_t Seconds = 2;
  int16_t* ring = nullptr;  // capacity x 2 samples
  int32_t capacity = 0;     // frames
  int32_t read = 0, count = 0;
  int32_t channels = 0;
  uint32_t step = 0;  // Q16 frames per output frame
  uint32_t frac = 0;  // Q16 position between ring[read] and the next frame
  bool on = false;
} Film;

void MixStream(int32_t* acc, int32_t frames) {
  Stream& s = Film;
  // Blending needs a following frame, so the last one stays queued until more arrive. A stream
  // that runs dry adds silence, and its count rests at 1, not 0.
  for (int32_t i = 0; i < frames && s.count > 1; i++) {
    const int32_t a = s.read, b = (s.read + 1) % s.capacity;
    for (int32_t c = 0; c < 2; c++) {
      const int32_t x = s.ring[2 * a + c], y = s.ring[2 * b + c];
      acc[2 * i + c] += x + int32_t((int64_t(y - x) * s.frac) >> 16);
    }
    s.frac += s.step;
    const int32_t advance = int32_t(s.frac >> 16);
    s.frac &= 0xFFFF;
    // At 44100 Hz advance is 2; with two frames left only one is used, so read never passes the
    // queued frames.
    const int32_t used = std::min(advance, s.count - 1);
    s.read = (s.read + used) % s.capacity;
    s.count -= used;
  }
}

void DeviceCallback(void*, Uint8* stream, int len) {
  // A stereo frame of 16-bit samples takes 4 bytes.
  HostMixerRender(reinterpret_cast<int16_t*>(stream), len / 4);
}

bool Open() {
  if (Device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = HostMixerRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = DeviceCallback;
  Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the hardware
  if (!Device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The device opens paused, so the count is reset before the first callback can add to it.
  Rendered = 0;
  SDL_PauseAudioDevice(Device, 0);
  return true;
}

void Close() {
  if (Device) {
    // MixLock must not be held here: the callback takes it in HostMixerRender, and waiting for the
    // callback with the lock held would deadlock.
    SDL_CloseAudioDevice(Device);  // waits for the callback to return
    Device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::lock_guard lock(MixLock);
  for (HostSound* s = Sounds; s; s = s->next) s->playing = false;
}

// The blockAlign test ties the frame size to channels and bits (16-bit stereo: 2 * 2 = 4), which
// the sample indexing in Create relies on.
bool Playable(const HostWaveFormat* fmt) {
  return fmt && fmt->tag == 1 && (fmt->channels == 1 || fmt->channels == 2) && (fmt->bits == 8 || fmt->bits == 16) &&
         fmt->rate >= 100 && fmt->rate <= 200000 && fmt->blockAlign == uint32_t(fmt->channels) * (fmt->bits / 8);
}

// The new buffer's settings and its place in the list.
HostSound* Enlist(HostSound* s, const HostWaveFormat* fmt, uint32_t frames) {
  s->frames = frames;
  s->channels = fmt->channels;
  s->blockAlign = fmt->blockAlign;
  s->rate = fmt->rate;
  // No lock is needed yet, as the mixer cannot see the sound before it is linked below. The
  // caller's zeroed fields mean full volume, centre pan and the sound's own rate.
  Recompute(s);
  std::lock_guard lock(MixLock);
  s->next = Sounds;
  if (Sounds) Sounds->prev = s;
  Sounds = s;
  return s;
}

HostSound* Create(const HostWaveFormat* fmt, const uint8_t* data, uint32_t bytes) {
  if (!Playable(fmt)) return nullptr;
  if (!data) bytes = 0;
  // A trailing partial frame is dropped: 10 bytes of 4-byte frames make 2 frames. Without data the
  // buffer is valid but empty.
  const uint32_t frames = bytes / fmt->blockAlign;
  HostSound* s = new (std::nothrow) HostSound{};
  if (!s) return nullptr;
  int16_t* samples = new (std::nothrow) int16_t[size_t(frames) * fmt->channels + 1];
  if (!samples) {
    delete s;
    return nullptr;
  }
  const size_t count = size_t(frames) * fmt->channels;
  // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
  // 32512. 16-bit ones are put together low byte first.
  for (size_t i = 0; i < count; i++)
    samples[i] = fmt->bits == 8 ? int16_t((int32_t(data[i]) - 128) << 8)
                                : int16_t(uint16_t(data[2 * i] | (data[2 * i + 1] << 8)));
  s->samples = samples;
  s->ownSamples = true;
  return Enlist(s, fmt, frames);
}

HostSound* CreateInPlace(const HostWaveFormat* fmt, const uint8_t* data, uint32_t bytes) {
  static_assert(std::endian::native == std::endian::little, "samples are played as the file holds them");
  if (!Playable(fmt) || fmt->bits != 16 || !data || reinterpret_cast<uintptr_t>(data) % alignof(int16_t) != 0)
    return nullptr;
  HostSound* s = new (std::nothrow) HostSound{};
  if (!s) return nullptr;
  s->samples = reinterpret_cast<const int16_t*>(data);
  s->ownSamples = false;
  return Enlist(s, fmt, bytes / fmt->blockAlign);
}

void Release(HostSound* s) {
  if (!s) return;
  {
    // Once unlinked under the lock, the sound is out of the mixer's reach, so its memory can be
    // freed after the lock is dropped.
    std::lock_guard lock(MixLock);
    if (s->prev) s->prev->next = s->next;
    else Sounds = s->next;
    if (s->next) s->next->prev = s->prev;
  }
  if (s->ownSamples) delete[] s->samples;
  delete s;
}

void SetVolume(HostSound* s, int32_t att) {
  std::lock_guard lock(MixLock);
  s->att = ClampI(att, HostSilence, 0);
  Recompute(s);
}

int32_t GetVolume(HostSound* s) {
  std::lock_guard lock(MixLock);
  return s->att;
}

void SetPan(HostSound* s, int32_t pan) {
  std::lock_guard lock(MixLock);
  s->pan = ClampI(pan, -10000, 10000);
  Recompute(s);
}

void SetFrequency(HostSound* s, uint32_t hz) {
  std::lock_guard lock(MixLock);
  s->frequency = std::min<uint32_t>(hz, 200000);
  Recompute(s);
}

void Play(HostSound* s, bool loop) {
  std::lock_guard lock(MixLock);
  if (s->pos >= uint64_t(s->frames) << 16) s->pos = 0;  // a sound played to its end starts again
  s->loop = loop;
  s->playing = true;
}

void Stop(HostSound* s) {
  std::lock_guard lock(MixLock);
  s->playing = false;
}

void SetPosition(HostSound* s, uint32_t byteOffset) {
  std::lock_guard lock(MixLock);
  // The offset counts bytes of the original format, even where Create widened the samples: byte
  // 1000 is frame 1000 in 8-bit mono and frame 250 in 16-bit stereo. An offset past the end stands
  // at the end.
  s->pos = uint64_t(std::min(byteOffset / s->blockAlign, s->frames)) << 16;
}

bool IsPlaying(HostSound* s) {
  std::lock_guard lock(MixLock);
  return s->playing;
}

}  // namespace

// The entries are matched by position and must follow the member order of HostAudioOps. Several
// share a signature, such as SetVolume and SetPan, so a swap would still compile.
const HostAudioOps HostMixer = {Open,   Close,        Create, Release,     SetVolume,   GetVolume, SetPan,
                                SetFrequency, Play, Stop,   SetPosition, IsPlaying, CreateInPlace};

int32_t HostGainOf(int32_t att) {
  // The formula below would round to 1 at HostSilence, so silence is set apart.
  if (att <= HostSilence) return 0;
  if (att >= 0) return 65536;
  // 2000 hundredths of a decibel are a factor of ten; att -600 gives 32846, about half.
  return int32_t(std::lround(65536.0 * std::pow(10.0, att / 2000.0)));
}

void HostMixerRender(int16_t* out, int32_t frames) {
  constexpr int32_t Chunk = 256;
  int32_t acc[2 * Chunk];
  std::lock_guard lock(MixLock);
  // Sounds are summed in 32 bits and clamped only at the end, so two samples of 30000 give 32767
  // instead of wrapping. A device request of 512 frames takes two chunks under one lock, so
  // settings change only between calls.
  for (int32_t done = 0; done < frames; done += Chunk) {
    const int32_t n = std::min(Chunk, frames - done);
    std::memset(acc, 0, sizeof(int32_t) * 2 * size_t(n));
    for (HostSound* s = Sounds; s; s = s->next)
      if (s->playing) MixOne(s, acc, n);
    if (Film.on) MixStream(acc, n);
    for (int32_t i = 0; i < 2 * n; i++) out[2 * done + i] = int16_t(ClampI(acc[i], -32768, 32767));
  }
  Rendered += uint64_t(frames);
}

uint64_t HostMixerFramesRendered() { return Rendered; }

void HostStreamStart(int32_t rate, int32_t channels) {
  // The earlier stream ends even when the new rate or channel count is refused.
  HostStreamStop();
  if (rate < 100 || rate > 200000 || (channels != 1 && channels != 2)) return;
  const int32_t capacity = rate * Stream::Seconds;
  int16_t* ring = new (std::nothrow) int16_t[size_t(capacity) * 2];
  if (!ring) return;
  std::lock_guard lock(MixLock);
  Film.ring = ring;
  Film.capacity = capacity;
  Film.read = Film.count = 0;
  Film.channels = channels;
  Film.step = uint32_t((uint64_t(rate) << 16) / HostMixerRate);
  Film.frac = 0;
  Film.on = true;
}

void HostStreamQueue(const int16_t* samples, int32_t frames) {
  if (!samples || frames <= 0) return;
  std::lock_guard lock(MixLock);
  Stream& s = Film;
  if (!s.on) return;
  // Only the free room is filled, so frames not yet mixed are never overwritten.
  const int32_t n = std::min(frames, s.capacity - s.count);
  for (int32_t i = 0; i < n; i++) {
    const int32_t at = (s.read + s.count + i) % s.capacity;
    const int16_t left = samples[size_t(i) * s.channels];
    s.ring[2 * at] = left;
    s.ring[2 * at + 1] = s.channels == 2 ? samples[size_t(i) * 2 + 1] : left;
  }
  s.count += n;
}

void HostStreamStop() {
  int16_t* ring;
  {
    std::lock_guard lock(MixLock);
    ring = Film.ring;
    // The ring is detached under the lock and freed after it, when the mixer can no longer read
    // it.
    Film = Stream{};
  }
  delete[] ring;
}

int32_t HostStreamQueued() {
  std::lock_guard lock(MixLock);
  return Film.count;
}
