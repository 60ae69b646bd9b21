// The map file reader: any input either loads or ends in the reader's fatal
// error; nothing may read or write out of bounds.
#include <cstring>

#include "fuzz_support.h"
#include "platform/memory.h"
#include "world/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = (FuzzSetUp("map"), true);
  (void)once;
  auto* b = static_cast<uint8_t*>(MemAlloc(size + 4, "fuzz map"));
  uint32_t n = uint32_t(size);
  std::memcpy(b, &n, 4);
  if (size) std::memcpy(b + 4, data, size);
  FuzzRun([&] { ReadMapImage(b + 4, "FUZZ.DAT", true); });
  FreeMapData();
  return 0;
}
