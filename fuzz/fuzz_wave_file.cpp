// The WAV reader on one input, as a loaded file: its piece-by-piece reads,
// and what it accepts made into a mixer buffer, played and mixed.
#include <vector>

#include "fuzz_support.h"
#include "host/audio.h"
#include "media/sound_device.h"
#include "media/wave_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp("wave");
  lpDS = &HostMixer;  // the mixer without a device: buffers are mixed by hand below
  fSoundOff = 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t* image = FuzzBuffer(data, size);
  WaveFile* file;
  uint8_t* format;
  WaveChunk riff, chunk;
  if (WaveOpenFile(image, &file, &format, &riff) == WAVE_OK) {
    if (WaveStartDataRead(file, &chunk, &riff) == WAVE_OK) {
      std::vector<uint8_t> part(7);
      uint32_t got;
      while (WaveReadFile(file, uint32_t(part.size()), part.data(), &chunk, &got) == WAVE_OK && got) {
      }
    }
    WaveCloseReadFile(&file, &format);
  }
  if (HostSound* s = ReadSound(image)) {
    std::vector<int16_t> out(2 * 600);
    HostMixer.SetFrequency(s, size > 0 ? uint32_t(data[0]) * 300 : 0);
    HostMixer.Play(s, size > 1 && (data[1] & 1));
    HostMixerRender(out.data(), 600);
    HostMixer.Release(s);
  }
  FuzzFreeBuffer(image);
  return 0;
}
