// The film player on one input: the bytes as a film file, opened, played on a
// clock that runs 66 ms a call and drawn at its size and stretched.
#include <string>

#include "fuzz_support.h"
#include "host/video.h"
#include "media/avi_player.h"

static uint32_t Now;
static uint32_t FakeClock() { return Now; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp("avi");
  AviClock = FakeClock;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWrite("FILM.AVI", data, size);
  static AviPlayer player;
  static HostSurface* target = HostCreateSurface(320, 240, nullptr);
  AviPlayerInit(&player);
  if (AviOpen(&player, "FILM.AVI", nullptr)) {
    AviPlay(&player);
    for (int k = 0; k < 40 && AviIsPlaying(&player); k++) {
      Now += 66;
      AviUpdate(&player, target, {0, 0, 160, 120});
      AviUpdate(&player, target, {-5, 200, 400, 300});
    }
    AviClose(&player);
  }
  return 0;
}
