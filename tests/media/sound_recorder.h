// A sound device that records what is asked of it, and a fixture that opens
// the sound system on it over the generated sound packs.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "media/sound.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/packed_file.h"
#include "platform/user_settings.h"
#include "support/paths.h"

namespace rec {

struct Buffer {
  uint32_t bytes;
  int32_t att = 0;
  bool playing = false, loop = false, released = false;
};

struct Call {
  std::string op;    // Create, Release, SetVolume, Play, Stop, SetPosition
  int32_t entry;     // the table entry holding the buffer, -1 for none
  int32_t value;     // attenuation, loop flag or position
};

inline std::deque<Buffer> Buffers;
inline std::vector<Call> Calls;
inline bool OpenFails;
inline bool CreateFails;

inline Buffer* Of(HostSound* s) { return reinterpret_cast<Buffer*>(s); }
inline int32_t EntryOf(HostSound* s) {
  for (int32_t i = 0; i < SND_COUNT; i++)
    if (SfxTable[i].buffer == s) return i;
  return -1;
}
inline void Log(const char* op, HostSound* s, int32_t value) { Calls.push_back({op, EntryOf(s), value}); }

inline const HostAudioOps Ops = {
    [] { return !OpenFails; },
    [] {},
    [](const HostWaveFormat*, const uint8_t*, uint32_t bytes) -> HostSound* {
      if (CreateFails) return nullptr;
      Buffers.push_back({bytes});
      Calls.push_back({"Create", -1, int32_t(bytes)});
      return reinterpret_cast<HostSound*>(&Buffers.back());
    },
    [](HostSound* s) {
      Log("Release", s, 0);
      Of(s)->released = true;
    },
    [](HostSound* s, int32_t att) {
      Log("SetVolume", s, att);
      Of(s)->att = att;
    },
    [](HostSound* s) { return Of(s)->att; },
    [](HostSound* s, int32_t pan) { Log("SetPan", s, pan); },
    [](HostSound* s, uint32_t hz) { Log("SetFrequency", s, int32_t(hz)); },
    [](HostSound* s, bool loop) {
      Log("Play", s, loop);
      Of(s)->playing = true;
      Of(s)->loop = loop;
    },
    [](HostSound* s) {
      Log("Stop", s, 0);
      Of(s)->playing = false;
    },
    [](HostSound* s, uint32_t at) { Log("SetPosition", s, int32_t(at)); },
    [](HostSound* s) { return Of(s)->playing; },
};

// The calls made on one entry's buffer, as "op value" texts.
inline std::vector<std::string> On(int32_t entry) {
  std::vector<std::string> out;
  for (const Call& c : Calls)
    if (c.entry == entry) out.push_back(c.op + " " + std::to_string(c.value));
  return out;
}

}  // namespace rec

// The sound system open on the recording device, the effects loaded from
// the generated packs (the working folder is the generated data set).
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(GameDataDir());
    InitPaths();
    OpenPackedFiles();
    memBefore_ = MemTotal;
    rec::Buffers.clear();
    rec::Calls.clear();
    rec::OpenFails = rec::CreateFails = false;
    SoundDevice = &rec::Ops;
    MusicVolume = 128;
    fSfxOn = 1;
    fMusicEnabled = 1;
    CurrentSound = LastExclusiveSound = -1;
    AmbientLevel = AmbientPlaying = 0;
    InitSoundSystem();
    LoadSFX();
    rec::Calls.clear();
  }
  void TearDown() override {
    CloseSound();
    EXPECT_EQ(MemTotal, memBefore_);  // every file given back
    for (const rec::Buffer& b : rec::Buffers) EXPECT_TRUE(b.released);
    SoundDevice = &HostMixer;
    ClosePackedFiles();
    std::filesystem::current_path(saved_);
  }
  // The image of a member of the effects pack.
  static std::string Member(const char* name) {
    uint8_t* f = LoadFile(SfxDir, name, nullptr, 0);
    const uint32_t n = uint32_t(f[-4] | f[-3] << 8 | f[-2] << 16 | f[-1] << 24);
    std::string s(reinterpret_cast<char*>(f), n);
    FreeFile(f);
    return s;
  }
  static std::string FileOf(int32_t entry) {
    const uint8_t* f = SfxTable[entry].file;
    if (!f) return "";
    const uint32_t n = uint32_t(f[-4] | f[-3] << 8 | f[-2] << 16 | f[-1] << 24);
    return std::string(reinterpret_cast<const char*>(f), n);
  }

  std::filesystem::path saved_;
  int64_t memBefore_ = 0;
};
