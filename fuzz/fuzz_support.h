// What both fuzz targets share: a working folder of their own and fatal
// errors turned into exceptions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzFatal {};

// Makes and enters a fresh working folder; installs the throwing handler.
void FuzzSetUp(const char* tag);
// Writes the bytes to a file below the working folder.
void FuzzWrite(const std::string& rel, const uint8_t* data, size_t size);
// Runs f; a fatal error ends it early.
template <class F>
void FuzzRun(F&& f) {
  try {
    f();
  } catch (const FuzzFatal&) {
  }
}
