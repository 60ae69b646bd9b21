// The packed-file reader on one input: opening in both modes, every member
// read, seeks, and LoadFile through the sound folder's packed file.
#include <cstdio>
#include <vector>

#include "fuzz_support.h"
#include "platform/install_paths.h"
#include "platform/packed_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp("packed");
  std::snprintf(SfxDir, DirSize, "SFX\\");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWrite("SFX/DATA.FIL", data, size);
  for (int32_t handles = 0; handles < 2; handles++) {
    FfsArchive* a = FfsOpen("SFX\\DATA.FIL", 2, handles);
    if (!a) continue;
    std::vector<uint8_t> buf(4096);
    // The count comes from the opened archive, so the cap of 64 bounds the work one input can
    // cause.
    for (int32_t i = 0; i < a->count && i < 64; i++) {
      FfsMember* m = FfsOpenFile(a, a->directory[i].name);
      if (!m) continue;
      // Items of 3 bytes do not divide the buffer evenly: each call asks for 1365 of them, 4095
      // bytes.
      while (FfsRead(buf.data(), 3, int32_t(buf.size() / 3), m) > 0) {
      }
      // For an empty member this asks for position -1.
      FfsSeek(m, FfsFileSize(m) - 1, 0);
      FfsSeek(m, -1, 1);
      FfsSeek(m, 0, 2);
      FfsRead(buf.data(), 1, 16, m);
      FfsCloseFile(m);
    }
    if (!handles) {
      // LoadFile finds the archive through this global, so it is cleared again before FfsClose.
      // FuzzRun catches a fatal error in each load, so the clearing is still reached.
      SFX = a;
      for (int32_t i = 0; i < a->count && i < 8; i++) {
        std::string name = a->directory[i].name;
        FuzzRun([&] { FreeFile(LoadFile(SfxDir, name.c_str(), nullptr, 0)); });
      }
      FuzzRun([] { FreeFile(LoadFile(SfxDir, "TITLE.WAV", nullptr, 100)); });
      SFX = nullptr;
    }
    FfsClose(a);
  }
  return 0;
}
