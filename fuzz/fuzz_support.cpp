/*
 * Gives the fuzz targets their surroundings: a private working folder, a fatal handler that
 * throws, file images in memory and a screen to print on. FuzzSetUp comes first, since FuzzWrite's
 * relative paths depend on the folder it enters. The handler it installs throws FuzzFatal, which
 * FuzzRun catches, so a fatal error outside FuzzRun ends the process.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/game_hooks.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "media/printers.h"
#include "media/work_screen.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "world/arena.h"

static void ThrowFatal(const char*, uint32_t) { throw FuzzFatal{}; }

void FuzzSetUp(const char* tag) {
  InstallGameHooks();
  // The process id keeps targets running side by side out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / (std::string("bf2-fuzz-") + tag + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "SETTINGS");
  std::filesystem::create_directories(dir / "DATA");
  std::filesystem::create_directories(dir / "SFX");
  std::filesystem::current_path(dir);
  SetFatalHandler(ThrowFatal);
}

void FuzzWrite(const std::string& rel, const uint8_t* data, size_t size) {
  // Truncating matters because inputs reuse one name: a shorter one must not keep the tail of the
  // last.
  std::ofstream out(rel, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

uint8_t* FuzzBuffer(const uint8_t* data, size_t size) {
  auto* b = static_cast<uint8_t*>(MemAlloc(size + 4, "fuzz file"));
  uint32_t n = uint32_t(size);
  std::memcpy(b, &n, 4);
  // An empty input may come with a null pointer, which memcpy must not be given.
  if (size) std::memcpy(b + 4, data, size);
  return b + 4;
}

void FuzzFreeBuffer(uint8_t* file) {
  uint32_t n;
  // The block's size is recovered from the length in front of the data, so those 4 bytes must stay
  // unchanged until here.
  std::memcpy(&n, file - 4, 4);
  MemFree(file - 4, size_t(n) + 4);
}

void FuzzScreenSetUp() {
  InstallGameHooks();
  gcSetPixelFormat({0xF800, 0x07E0, 0x001F});
  ArenaInit();
  // The colour tables come from the generator's palettes.
  const char* data = std::getenv("BF_FUZZ_DATA");
  if (!data) {
    std::fprintf(stderr, "BF_FUZZ_DATA must name the generator's output folder\n");
    std::exit(2);
  }
  // A relative BF_FUZZ_DATA is resolved from the current folder, which FuzzSetUp has already
  // changed.
  std::snprintf(PalettesDir, DirSize, "%s/PALETTES/", data);
  InitScreenBuffers();
  // The print state's own start values clip to the whole screen.
  PrintTarget = WorkScreen;
  DepthOffset = (MapViewY - 8) * DepthPitch + MapViewX - 16;
}
