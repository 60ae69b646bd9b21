#include "fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/errors.h"

static void ThrowFatal(const char*, uint32_t) { throw FuzzFatal{}; }

void FuzzSetUp(const char* tag) {
  auto dir = std::filesystem::temp_directory_path() / (std::string("bf2-fuzz-") + tag + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "SETTINGS");
  std::filesystem::create_directories(dir / "DATA");
  std::filesystem::create_directories(dir / "SFX");
  std::filesystem::current_path(dir);
  SetFatalHandler(ThrowFatal);
}

void FuzzWrite(const std::string& rel, const uint8_t* data, size_t size) {
  std::ofstream out(rel, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}
