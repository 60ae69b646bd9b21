// The FLIC player on one input: the bytes as a loaded animation, started in
// both sizes at the screen's middle and edges and played through 64 frames.
// A damaged animation must end in a fatal error, never in a read or write
// out of bounds or a loop that does not end.
#include "fuzz_support.h"
#include "media/flic.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp("flic");
  FuzzScreenSetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < FlicHeaderSize) return 0;
  static const int32_t at[][3] = {{-1, -1, 0}, {0, 0, FlicDoubleSize}, {790, 590, 0}, {652, 454, FlicNoPalette}};
  for (const auto& p : at) {
    uint8_t* file = FuzzBuffer(data, size);
    FuzzRun([&] {
      StartFlic(file, p[0], p[1], p[2], 60, nullptr);
      PlayFlicFrames(file, 0, 64, 0);
    });
    FuzzFreeBuffer(file);
  }
  return 0;
}
